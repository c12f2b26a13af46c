/*
 * Implements the document's user-interface calls with modal Qt message boxes, file dialogs,
 * desktop services and detached processes, all parented to the given widget. The file dialogs
 * share one starting folder from DialogFolder, and each accepted choice updates m_lastFolder for
 * later dialogs. Filters arrive in the pipe-separated form and pass through ToQtFilter. A save
 * name without an extension gets one from WithFilterExtension.
 */
#include "app/CQtDocumentUi.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>
#include <QUrl>

QString ToQtFilter(const std::string& filter) {
    // Labels sit at even indices and patterns at odd ones. For example,
    // "WAV(*.wav)|*.wav|CSV(*.csv)|*.csv||" splits into four parts, with the empty ones skipped,
    // and gives "WAV(*.wav);;CSV(*.csv)".
    const QStringList parts = QString::fromStdString(filter).split('|', Qt::SkipEmptyParts);
    QStringList names;
    for (int i = 0; i < parts.size(); i += 2) names << parts.at(i);
    return names.join(QStringLiteral(";;"));
}

QString WithFilterExtension(const QString& path, const QString& nameFilter) {
    // Any dot in the file name counts as an extension, so "rec.v1" is kept as it is.
    if (QFileInfo(path).fileName().contains('.')) return path;
    const qsizetype star = nameFilter.indexOf(QStringLiteral("*."));
    if (star < 0) return path;
    QString ext;
    // Copies from the dot up to the first ')', ';', space or '|'. For example, "WAV(*.wav)" gives
    // ".wav", so "/d/out" becomes "/d/out.wav".
    for (qsizetype i = star + 1; i < nameFilter.size(); ++i) {
        const QChar c = nameFilter.at(i);
        if (c == ')' || c == ';' || c == ' ' || c == '|') break;
        ext += c;
    }
    // A filter of "*." alone yields ".", and "*.*" yields ".*"; both leave the path unchanged.
    if (ext.size() < 2 || ext.contains('*')) return path;
    return path + ext;
}

QString CQtDocumentUi::DialogFolder() const {
    // The document's folder wins while it still exists. With no source set, no path, or a deleted
    // folder, the last chosen folder is used, and that starts empty.
    if (m_documentPath) {
        const std::string path = m_documentPath();
        if (!path.empty()) {
            const QFileInfo info(QString::fromStdString(path));
            if (info.absoluteDir().exists()) return info.absolutePath();
        }
    }
    return m_lastFolder;
}

void CQtDocumentUi::ShowMessage(const std::string& text, MessageIcon icon) {
    ShowCaptionedMessage("Sonalyx", text, icon);
}

void CQtDocumentUi::ShowCaptionedMessage(const std::string& caption, const std::string& text,
                                         MessageIcon icon) {
    QMessageBox box(m_parent);
    box.setWindowTitle(QString::fromStdString(caption));
    box.setText(QString::fromStdString(text));
    switch (icon) {
    case MessageIcon::Error:
        box.setIcon(QMessageBox::Critical);
        break;
    case MessageIcon::Warning:
        box.setIcon(QMessageBox::Warning);
        break;
    case MessageIcon::Information:
        box.setIcon(QMessageBox::Information);
        break;
    case MessageIcon::Question:
        box.setIcon(QMessageBox::Question);
        break;
    case MessageIcon::None:
        break;
    }
    // Modal: returns only after the user closes the box, and MessageIcon::None leaves it without
    // an icon.
    box.exec();
}

bool CQtDocumentUi::AskYesNo(const std::string& text) {
    // Any answer other than Yes, including closing the box, counts as no.
    return QMessageBox::question(m_parent, QStringLiteral("Sonalyx"),
                                 QString::fromStdString(text)) == QMessageBox::Yes;
}

SaveChoice CQtDocumentUi::AskSaveChanges(const std::string& text) {
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Sonalyx"), QString::fromStdString(text),
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, m_parent);
    box.setObjectName(QStringLiteral("SaveChangesBox"));
    box.setDefaultButton(QMessageBox::Save);
    box.setEscapeButton(QMessageBox::Cancel);
    // Closing the box or pressing Escape gives Cancel through the default branch.
    switch (box.exec()) {
    case QMessageBox::Save:
        return SaveChoice::Save;
    case QMessageBox::Discard:
        return SaveChoice::Discard;
    default:
        return SaveChoice::Cancel;
    }
}

std::optional<std::string> CQtDocumentUi::AskSaveFileName(const std::string& title,
                                                          const std::string& filter) {
    QString chosenFilter;
    // chosenFilter receives the filter selected in the dialog, and that filter decides the
    // extension added below.
    QString path = QFileDialog::getSaveFileName(m_parent, QString::fromStdString(title),
                                                DialogFolder(), ToQtFilter(filter), &chosenFilter);
    // An empty path means the dialog was cancelled.
    if (path.isEmpty()) return std::nullopt;
    path = WithFilterExtension(path, chosenFilter);
    // Recorded after the extension is added, so the next dialog starts in the folder this file
    // went to.
    m_lastFolder = QFileInfo(path).absolutePath();
    return path.toStdString();
}

std::optional<std::string> CQtDocumentUi::AskOpenFileName(const std::string& title,
                                                          const std::string& filter) {
    return AskOpenFileNameIn(title, filter, std::string());
}

std::optional<std::string> CQtDocumentUi::AskOpenFileNameIn(const std::string& title,
                                                            const std::string& filter,
                                                            const std::string& folder) {
    // An explicit folder overrides DialogFolder for this dialog only, and m_lastFolder still
    // follows the choice.
    const QString start = folder.empty() ? DialogFolder() : QString::fromStdString(folder);
    const QString path = QFileDialog::getOpenFileName(m_parent, QString::fromStdString(title),
                                                      start, ToQtFilter(filter));
    if (path.isEmpty()) return std::nullopt;
    m_lastFolder = QFileInfo(path).absolutePath();
    return path.toStdString();
}

bool CQtDocumentUi::OpenWithSystem(const std::string& pathOrUrl) {
    const QString s = QString::fromStdString(pathOrUrl);
    // An existing local path becomes a file URL; anything else is parsed as a URL as given.
    const QUrl url = QFileInfo::exists(s) ? QUrl::fromLocalFile(s) : QUrl(s);
    return QDesktopServices::openUrl(url);
}

bool CQtDocumentUi::StartProgram(const std::string& program) {
    // Runs the program with no arguments, detached from this process. The result only tells
    // whether it started.
    return QProcess::startDetached(QString::fromStdString(program), {});
}

void CQtDocumentUi::SetWaitCursor(bool on) {
    // Qt stacks override cursors, so each call with on set must be paired with one that clears it.
    if (on)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

bool CQtDocumentUi::ReportProgress(long long, long long) {
    // The counts are ignored and the pass is never asked to stop. Only non-input events are
    // handled here, so clicks and keys wait until the pass ends.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    return true;
}
