#pragma once

#include "document/DocumentUi.h"

#include <QString>

#include <functional>
#include <string>

class QWidget;

// The document's messages and file dialogs as Qt message boxes and dialogs. File dialogs open
// in the folder of the document's file (the recording the work came from) when there is one,
// else in the folder of the last file chosen in any of them. A save dialog gives a name
// without an extension the one of the filter chosen in it.
class CQtDocumentUi : public IDocumentUi {
public:
    explicit CQtDocumentUi(QWidget* parent) : m_parent(parent) {}

    // Where the path of the document's file comes from (empty while it has none).
    void SetDocumentPathSource(std::function<std::string()> source) {
        m_documentPath = std::move(source);
    }
    // The folder the next file dialog opens in; empty for the working directory.
    QString DialogFolder() const;

    void ShowMessage(const std::string& text, MessageIcon icon) override;
    void ShowCaptionedMessage(const std::string& caption, const std::string& text,
                              MessageIcon icon) override;
    bool AskYesNo(const std::string& text) override;
    // A warning box with Save, Discard and Cancel (Escape cancels).
    SaveChoice AskSaveChanges(const std::string& text) override;
    std::optional<std::string> AskSaveFileName(const std::string& title,
                                               const std::string& filter) override;
    std::optional<std::string> AskOpenFileName(const std::string& title,
                                               const std::string& filter) override;
    std::optional<std::string> AskOpenFileNameIn(const std::string& title,
                                                 const std::string& filter,
                                                 const std::string& folder) override;
    bool OpenWithSystem(const std::string& pathOrUrl) override;
    bool StartProgram(const std::string& program) override;
    void SetWaitCursor(bool on) override;
    // Lets the window repaint during long passes (user input waits until the pass ends).
    bool ReportProgress(long long done, long long total) override;
    // Shows CKaiserDlg (app/dialogs/CKaiserDlg.cpp).
    std::optional<int> AskKaiserBeta(int current) override;
    // Shows CFirNoticeDlg with OK only.
    void ShowFirNotice(const std::string& text) override;
    // Shows CFilterConfirmDlg (app/dialogs/CFilterConfirmDlg.cpp).
    bool AskOkCancel(const std::string& title, const std::string& text) override;
    // Shows CMeasConditionDlg (sound/qt/CMeasConditionDlg.cpp).
    bool AskMeasConditions(CMeasConditions& conditions) override;

private:
    QWidget* m_parent;
    std::function<std::string()> m_documentPath;
    QString m_lastFolder;
};

// Turns the program's "label(*.wav)|*.wav||" filter into a Qt name filter "label(*.wav)".
QString ToQtFilter(const std::string& filter);
// `path` with the extension of the Qt name filter `nameFilter` ("label(*.csv)" gives ".csv")
// appended when its file name has no "."; unchanged otherwise or for a wildcard filter.
QString WithFilterExtension(const QString& path, const QString& nameFilter);
