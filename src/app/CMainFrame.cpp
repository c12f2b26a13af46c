/*
 * Builds the main window around a single CKymoDoc and routes menu, toolbar and shortcut actions
 * through OnCommand, which checks GetState before running the handler that FindAppCommand returns.
 * The document reports changes through its update listener. That listener redraws the view and
 * refreshes the title and each action's enabled and checked state. Opening and saving use the
 * document's own open and save calls, then record the path in the recent-file list, which is
 * written to the application settings each time it changes. Window placement, recent files and
 * sound settings are read at construction and written again when a close is accepted.
 */
#include "app/CMainFrame.h"

#include "app/AppCommands.h"
#include "app/CKymoView.h"
#include "app/CMainStatusBar.h"
#include "app/CQtDocumentUi.h"
#include "app/CommandActions.h"
#include "app/FrameSettings.h"
#include "app/PanelPlacement.h"
#include "app/ToolbarIcons.h"
#include "document/CKymoDoc.h"
#include "document/CommandIds.h"
#include "document/DocMessages.h"
#include "document/SaveModified.h"
#include "document/SavePath.h"
#include "resources/CommandTexts.h"
#include "resources/MenuLayout.h"
#include "sound/qt/CAppSound.h"
#include "sound/qt/SoundSettingsStore.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QMenuBar>
#include <QSettings>
#include <QToolBar>

namespace {
const char* const kWavFilter = msg::kWavSaveFilter;
} // namespace

CMainFrame::CMainFrame(IDocumentUi* ui) {
    // With no injected ui the frame owns a Qt one. Its path source reads m_doc only when called,
    // so dialogs open in the document file's folder once the document exists and has a path.
    if (!ui) {
        auto own = std::make_unique<CQtDocumentUi>(this);
        own->SetDocumentPathSource([this] { return m_doc ? m_doc->m_strPathName : std::string(); });
        m_ownUi = std::move(own);
        ui = m_ownUi.get();
    }
    m_pUi = ui;
    // The sound object is made before the document, which is handed a pointer to its player.
    m_sound = std::make_unique<CAppSound>(this);
    m_doc = std::make_unique<CKymoDoc>(*m_pUi, &m_sound->Player());
    m_doc->SetProgramDirectory(QCoreApplication::applicationDirPath().toStdString());
    setObjectName(QStringLiteral("MainFrame"));
    resize(1024, 720);

    // Menu and toolbar items share one action per id, and triggering any of them calls OnCommand
    // with that id.
    m_actions = new CCommandActions(this, [this](int id) { OnCommand(id); });
    m_actions->BuildMenuBar(*menuBar());
    // States are recomputed each time a menu opens, so an opening menu shows current enabling and
    // check marks.
    connect(m_actions, &CCommandActions::MenuAboutToShow, this, &CMainFrame::UpdateCommandStates);

    m_toolBar = new QToolBar(QString::fromUtf8("ﾂｰﾙ ﾊﾞｰ"), this);
    m_toolBar->setObjectName(QStringLiteral("ToolBar"));
    m_toolBar->setIconSize(QSize(kToolbarButtonWidth, kToolbarButtonHeight));
    m_toolBar->setAllowedAreas(Qt::AllToolBarAreas);
    m_actions->BuildToolBar(*m_toolBar);
    addToolBar(Qt::TopToolBarArea, m_toolBar);

    m_statusBar = new CMainStatusBar(this);
    setStatusBar(m_statusBar);

    m_view = new CKymoView(*m_doc, this);
    setCentralWidget(m_view);
    // From here on each document change calls OnDocumentUpdated. The view already exists, so the
    // listener can redraw it.
    m_doc->SetUpdateListener([this] { OnDocumentUpdated(); });
    // Instrument panels open beside the window, not over the plot they drive.
    qApp->installEventFilter(new CPanelPlacer(this));

    const auto settings = OpenAppSettings();
    // The returned flag is only stored here; ShowWithPlacement uses it when the window is first
    // shown.
    m_bStartMaximized = RestoreFrameState(*this, *settings);
    m_recent.Load(*settings);
    LoadSoundSettings(*m_doc, *settings);
    m_sound->Load(*settings);
    // Pushes the loaded list into the menu and also writes it back to the settings.
    RefreshRecentMenu();
    UpdateTitle();
    UpdateCommandStates();
}

CMainFrame::~CMainFrame() {
    // The view reads the document while it is destroyed with the window's children.
    m_doc->SetUpdateListener(nullptr);
    // Members are destroyed before the QMainWindow base deletes its child widgets. The view is
    // therefore deleted here, while m_doc still exists and after the listener is cleared, so
    // teardown cannot reach OnDocumentUpdated.
    delete m_view;
    m_view = nullptr;
}

QAction* CMainFrame::CommandAction(int id) const {
    return m_actions->FindAction(id);
}

CommandState CMainFrame::GetState(int id) const {
    using namespace cmd;
    switch (id) {
    case ID_VIEW_TOOLBAR:
        return {true, !m_toolBar->isHidden()};
    case ID_VIEW_STATUS_BAR:
        return {true, !m_statusBar->isHidden()};
    default:
        // Recent-file ids are enabled only for slots that hold a file. With two files,
        // ID_FILE_MRU_FILE1 and the next id are enabled and the remaining slots are not.
        if (id >= ID_FILE_MRU_FILE1 && id < ID_FILE_MRU_FILE1 + kRecentFileCount)
            return {id - ID_FILE_MRU_FILE1 < m_recent.Files().size()};
        // All other ids follow the document's rule.
        return GetCommandState(*m_doc, id);
    }
}

void CMainFrame::UpdateCommandStates() {
    for (const auto& [id, action] : m_actions->Actions()) {
        const CommandState state = GetState(id);
        action->setEnabled(state.enabled);
        if (action->isCheckable()) action->setChecked(state.checked);
    }
}

void CMainFrame::OnCommand(int id) {
    // Refreshing first makes the enabled check use current state, because a shortcut can fire
    // while no menu has opened to update it. A disabled command is ignored without a message.
    UpdateCommandStates();
    if (GetState(id).enabled) {
        if (const AppCommandHandler* handler = FindAppCommand(id)) {
            AppCommandContext ctx{*this, *m_doc, this};
            // A false result from the guarded run makes the document update all its views.
            if (!RunCommandGuarded(*m_pUi, [&] { (*handler)(ctx); })) m_doc->UpdateAllViews();
        } else {
            // Ids with no registered handler only show a message.
            m_pUi->ShowMessage(NotBuiltMessage(id), MessageIcon::Information);
        }
    }
    UpdateCommandStates();
}

void CMainFrame::OnDocumentUpdated() {
    if (m_view) m_view->OnUpdate();
    UpdateTitle();
    UpdateCommandStates();
}

bool CMainFrame::OpenDocumentFile(const QString& path) {
    if (!SaveModified(*m_doc)) return false;
    return LoadDocumentFile(path);
}

bool CMainFrame::LoadDocumentFile(const QString& path) {
    bool opened = false;
    // opened stays false unless OnOpenDocument ran inside the guard and returned true.
    RunCommandGuarded(*m_pUi, [&] { opened = m_doc->OnOpenDocument(path.toStdString()); });
    if (!opened) {
        // A failed open still refreshes title and states, and leaves the recent list and untitled
        // flag untouched.
        UpdateTitle();
        UpdateCommandStates();
        return false;
    }
    m_bUntitled = false;
    m_recent.Add(path);
    RefreshRecentMenu();
    UpdateTitle();
    UpdateCommandStates();
    return true;
}

void CMainFrame::OpenRecentFile(int index) {
    if (index < 0 || index >= m_recent.Files().size()) return;
    // The path is copied before SaveModified runs, so the file opened is the one picked from the
    // list at this moment.
    const QString path = m_recent.Files().at(index);
    if (!SaveModified(*m_doc)) return;
    if (!LoadDocumentFile(path)) {
        // A failed open drops the entry. A cancelled save question returns earlier and keeps it.
        m_recent.Remove(index);
        RefreshRecentMenu();
    }
}

bool CMainFrame::SaveDocument(bool askName) {
    // An untitled frame ignores the document's stored path, so saving after OnFileNew always goes
    // through the name dialog.
    std::string path = m_bUntitled ? std::string() : m_doc->m_strPathName;
    // A wave replaced by down-sampling does not overwrite its source without asking.
    if (!askName && !path.empty() && m_doc->m_bWaveReplaced &&
        !m_pUi->AskYesNo(path + msg::kOverwriteReplaced))
        askName = true;
    if (askName || path.empty()) {
        const auto chosen = AskSavePath(*m_pUi, msg::kSaveAsTitle, kWavFilter, {".wav"}, ".wav",
                                        msg::kWavExtension);
        // Cancelling the dialog returns false and nothing is written.
        if (!chosen) return false;
        path = *chosen;
    }
    // A failed write leaves the title, untitled flag and recent list as they were.
    if (!m_doc->OnSaveDocument(path)) return false;
    m_bUntitled = false;
    m_recent.Add(QString::fromStdString(path));
    RefreshRecentMenu();
    UpdateTitle();
    return true;
}

void CMainFrame::OnFileNew() {
    // Only the frame's flag changes; the document keeps its path, which UpdateTitle and
    // SaveDocument ignore while the flag is set.
    m_bUntitled = true;
    UpdateTitle();
}

void CMainFrame::UpdateTitle() {
    // For example, path /data/rec.wav gives "rec.wav - Sonalyx". An untitled frame or a pathless
    // document gives "Analyzer - Sonalyx", and a replaced wave adds a bracketed part with its
    // sample rate.
    QString name = m_bUntitled || m_doc->m_strPathName.empty()
                       ? QStringLiteral("Analyzer")
                       : QFileInfo(QString::fromStdString(m_doc->m_strPathName)).fileName();
    if (m_doc->m_bWaveReplaced && m_doc->HasWave())
        name += QString::fromUtf8(" [ﾀﾞｳﾝｻﾝﾌﾟﾘﾝｸﾞ後 %1Hz]").arg(m_doc->m_nSamplesPerSec);
    setWindowTitle(name + QStringLiteral(" - Sonalyx"));
}

void CMainFrame::RefreshRecentMenu() {
    // The list is written to the settings on every change, not only at close.
    m_actions->SetRecentFiles(m_recent.Files());
    const auto settings = OpenAppSettings();
    m_recent.Save(*settings);
}

void CMainFrame::ShowWithPlacement() {
    if (m_bStartMaximized)
        showMaximized();
    else
        show();
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    // Cancelling the save question keeps the window open and writes no settings.
    if (!SaveModified(*m_doc)) {
        event->ignore();
        return;
    }
    const auto settings = OpenAppSettings();
    SaveFrameState(*this, *settings);
    m_recent.Save(*settings);
    SaveSoundSettings(*m_doc, *settings);
    m_sound->Save(*settings);
    // Playback is stopped only once the close is certain.
    m_doc->OnStopPlay();
    event->accept();
}
