#pragma once

#include <QDir>
#include <QImage>
#include <QString>
#include <QtGlobal>

#include <string>

// The opt-in picture gallery of the tests: pictures of views and dialogs are written only when
// $SONALYX_VIEW_GALLERY names a folder, so that a normal test run writes no pictures at all.
// Header only: the Qt-free core tests share the support library and never include it.

// Whether the gallery is on.
inline bool GalleryEnabled() {
    return !qEnvironmentVariableIsEmpty("SONALYX_VIEW_GALLERY");
}

// Saves `image` as NAME.png (NAME may already end in ".png") into the gallery when it is on.
inline void SaveToGallery(const QImage& image, const std::string& name) {
    if (!GalleryEnabled()) return;
    QString file = QString::fromStdString(name);
    if (!file.endsWith(QStringLiteral(".png"))) file += QStringLiteral(".png");
    const QDir dir(qEnvironmentVariable("SONALYX_VIEW_GALLERY"));
    image.save(dir.filePath(file), "PNG");
}
