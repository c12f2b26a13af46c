/*
 * Checks that SaveToGallery writes pictures only while SONALYX_VIEW_GALLERY names a folder, and
 * puts back the variable's earlier value so the rest of the run keeps it.
 */
#include "ViewTestSupport.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The gallery is opt-in: without SONALYX_VIEW_GALLERY a test run writes no pictures.
TEST(Gallery, SavesPicturesOnlyIntoTheFolderTheVariableNames) {
    EnsureTestGuiApp();
    const QByteArray before = qgetenv("SONALYX_VIEW_GALLERY");
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::red);

    qunsetenv("SONALYX_VIEW_GALLERY");
    EXPECT_FALSE(GalleryEnabled());
    SaveToGallery(image, "off");
    qputenv("SONALYX_VIEW_GALLERY", dir.path().toLocal8Bit());
    EXPECT_TRUE(GalleryEnabled());
    SaveToGallery(image, "on");
    SaveToGallery(image, "named.png");
    // qgetenv gives an empty array for an unset variable, so an unset or empty value comes back
    // unset.
    if (before.isEmpty())
        qunsetenv("SONALYX_VIEW_GALLERY");
    else
        qputenv("SONALYX_VIEW_GALLERY", before);

    // "off" left no file; "on" gained the .png suffix, while "named.png" kept its own.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files),
              QStringList({QStringLiteral("named.png"), QStringLiteral("on.png")}));
    EXPECT_EQ(QImage(dir.filePath(QStringLiteral("on.png"))).pixel(3, 3), QColor(Qt::red).rgb());
}

} // namespace
