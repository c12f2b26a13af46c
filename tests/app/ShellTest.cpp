/*
 * Tests the main window shell. It covers parsing and persisting the window placement through the
 * app settings, remembering the toolbar state and the recent files, the status bar panes and
 * prompts, and the startup banner. It also covers the version dialog texts, command-line parsing
 * and the out-of-memory guard for commands. Finally it covers how failed opens, saves of
 * down-sampled waves and unsaved changes affect the title, the recent list and the questions
 * asked. Each test clears the settings first, so whatever one frame stores is read only by frames
 * built later in the same test. CScriptedUi records every message and question and hands out
 * queued answers.
 */
#include "AppTestSupport.h"

#include "app/AppCommands.h"
#include "app/CKymoApp.h"
#include "app/CMainFrame.h"
#include "app/CMainStatusBar.h"
#include "app/CStartupBanner.h"
#include "app/FrameSettings.h"
#include "app/dialogs/CVersionInfoDlg.h"
#include "document/CKymoDoc.h"
#include "document/CommandIds.h"
#include "document/ScriptedUi.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QToolBar>

#include <gtest/gtest.h>

#include <new>

namespace {

// Every test starts from the shared test application with empty settings. TearDown turns the
// banner off so a test that enabled it does not leave it on for the next.
class Shell : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureTestApp();
        ClearAppSettings();
    }
    void TearDown() override { CStartupBanner::EnableBanner(false); }
    // Records the messages, questions and opened addresses sent by the code under test, and hands
    // out the queued file, yes/no and save-changes answers.
    CScriptedUi ui;
};

// Writes raw placement text under the key the frame reads when it is built, so a test can feed it
// malformed text.
void StoreWindowPos(const char* text) {
    OpenAppSettings()->setValue(QStringLiteral("Settings/WindowPos"), QString::fromLatin1(text));
}

} // namespace

TEST_F(Shell, WindowPosParsesOnlyExactlyTenIntegers) {
    // Exactly ten colon-separated integers are accepted. The rejected cases are nine fields,
    // eleven fields, a non-number, empty text and a trailing colon leaving the tenth field empty.
    EXPECT_TRUE(ParseWindowPos(QStringLiteral("0:1:-1:-1:-1:-1:10:20:650:500")));
    const char* rejected[] = {"0:1:-1:-1:-1:-1:10:20:650", "0:1:-1:-1:-1:-1:10:20:650:500:7",
                              "0:1:-1:-1:-1:-1:10:20:650:x", "", "0:1:-1:-1:-1:-1:10:20:650:"};
    for (const char* text : rejected)
        EXPECT_FALSE(ParseWindowPos(QString::fromLatin1(text))) << text;
}

TEST_F(Shell, TenNumbersRestoreThePlacementNineAreIgnored) {
    // Fields seven to ten are left, top, right and bottom, so 100,120 to 740,600 gives a 640 x 480
    // rectangle at 100,120.
    StoreWindowPos("0:1:-1:-1:-1:-1:100:120:740:600");
    {
        CMainFrame frame(&ui);
        EXPECT_EQ(frame.geometry(), QRect(100, 120, 640, 480));
    }
    // With only nine numbers the stored text is ignored and the frame takes its default size of
    // 1024 x 720.
    StoreWindowPos("0:1:-1:-1:-1:-1:100:120:740");
    {
        CMainFrame frame(&ui);
        EXPECT_EQ(frame.size(), QSize(1024, 720));
    }
}

TEST_F(Shell, ClosingSavesPlacementAndMaximisedStateComesBack) {
    {
        CMainFrame frame(&ui);
        frame.setGeometry(50, 60, 700, 500);
        frame.show();
        // Maximising after a normal geometry and then closing makes the frame store both the
        // maximised show state and the restore-to-maximised flag.
        frame.showMaximized();
        QApplication::processEvents();
        frame.close();
    }
    const QString stored =
        OpenAppSettings()->value(QStringLiteral("Settings/WindowPos")).toString();
    const auto placement = ParseWindowPos(stored);
    ASSERT_TRUE(placement) << stored.toStdString();
    EXPECT_EQ(placement->Flags() & WindowPlacement::kRestoreToMaximized,
              WindowPlacement::kRestoreToMaximized);
    EXPECT_EQ(placement->ShowCommand(), WindowPlacement::kShowMaximized);

    CMainFrame again(&ui);
    // ShowWithPlacement, not plain show, applies the stored maximised state to the new frame.
    again.ShowWithPlacement();
    QApplication::processEvents();
    EXPECT_TRUE(again.isMaximized());
    again.close();
}

TEST_F(Shell, ToolbarVisibilityIsRemembered) {
    {
        CMainFrame frame(&ui);
        frame.show();
        // One toggle hides the toolbar. Closing stores that state, so the next frame starts with
        // the toolbar hidden.
        frame.OnCommand(cmd::ID_VIEW_TOOLBAR);
        frame.close();
    }
    CMainFrame again(&ui);
    EXPECT_TRUE(again.ToolBar().isHidden());
}

TEST_F(Shell, RecentFilesKeepFourMostRecentFirst) {
    CMainFrame frame(&ui);
    QStringList paths;
    // Five files opened in turn leave four entries, newest first (r4, r3, r2, r1). The fourth menu
    // slot therefore holds r1, and r0 has dropped out.
    for (int i = 0; i < 5; ++i) {
        paths << WriteTestWav(QStringLiteral("r%1.wav").arg(i), 1, 1024);
        ASSERT_TRUE(frame.OpenDocumentFile(paths.last()));
    }
    ASSERT_EQ(frame.RecentFiles().Files().size(), 4);
    EXPECT_TRUE(frame.RecentFiles().Files().first().endsWith(QStringLiteral("r4.wav")));
    EXPECT_TRUE(frame.CommandAction(cmd::ID_FILE_MRU_FILE1 + 3)->isVisible());
    EXPECT_TRUE(frame.CommandAction(cmd::ID_FILE_MRU_FILE1 + 3)->isEnabled());

    // Choosing the fourth slot reopens r1 and moves it to the front.
    frame.OnCommand(cmd::ID_FILE_MRU_FILE1 + 3); // r1.wav
    EXPECT_TRUE(frame.RecentFiles().Files().first().endsWith(QStringLiteral("r1.wav")));

    // The list lives in the settings, so a second frame built now lists the same files in the same
    // order.
    CMainFrame again(&ui);
    EXPECT_EQ(again.RecentFiles().Files(), frame.RecentFiles().Files());
}

TEST_F(Shell, StatusBarHasTheIndicatorPanesAndShowsPrompts) {
    CMainFrame frame(&ui);
    QStringList texts;
    for (QLabel* pane : frame.StatusBar().Indicators()) texts << pane->text();
    EXPECT_EQ(texts, (QStringList{QString::fromUtf8("ｶﾅ"), QStringLiteral("CAP"),
                                  QStringLiteral("NUM"), QStringLiteral("SCRL")}));
    EXPECT_EQ(frame.StatusBar().MessageText(), QString::fromUtf8("ﾚﾃﾞｨ"));
    // showStatusText puts the action's status tip in the message area in place of the idle prompt.
    frame.CommandAction(cmd::ID_FFT)->showStatusText(&frame);
    EXPECT_EQ(frame.StatusBar().MessageText(), QString::fromUtf8("高速フーリエ変換の実行"));
}

TEST_F(Shell, BannerClosesOnKeyOrMousePress) {
    CStartupBanner::EnableBanner(true);
    QWidget other;
    for (int round = 0; round < 2; ++round) {
        CStartupBanner::ShowBanner(nullptr);
        ASSERT_NE(CStartupBanner::Instance(), nullptr);
        // The banner is enabled, so the first call creates an instance. A second call while it is
        // shown must not create another.
        CStartupBanner::ShowBanner(nullptr); // one at most
        if (round == 0) {
            // Round 0 closes the banner with a key press sent to an unrelated widget, and round 1
            // with a right-button press.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
            QApplication::sendEvent(&other, &press);
        } else {
            QMouseEvent press(QEvent::MouseButtonPress, QPointF(1, 1), QPointF(1, 1),
                              Qt::RightButton, Qt::RightButton, Qt::NoModifier);
            QApplication::sendEvent(&other, &press);
        }
        EXPECT_EQ(CStartupBanner::Instance(), nullptr) << round;
        // Delivers the deferred deletion of the closed banner before the next round shows a new
        // one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(Shell, BannerIsSuppressedWhenDisabled) {
    CStartupBanner::EnableBanner(false);
    // With the banner disabled, ShowBanner creates nothing, so Instance stays null.
    CStartupBanner::ShowBanner(nullptr);
    EXPECT_EQ(CStartupBanner::Instance(), nullptr);
}

TEST_F(Shell, VersionDialogTextsAndHomePageFailure) {
    CVersionInfoDlg dlg(ui);
    EXPECT_EQ(dlg.windowTitle(), QString::fromUtf8("ﾊﾞｰｼﾞｮﾝ情報(Sonalyx)"));
    EXPECT_EQ(dlg.ProductText(), QString::fromUtf8("Sonalyx：1.1"));
    EXPECT_TRUE(dlg.MemoryText().startsWith(QString::fromUtf8("物理ﾒﾓﾘｰ容量：")));
    EXPECT_TRUE(dlg.MemoryText().endsWith(QStringLiteral(" KB")));
    EXPECT_TRUE(dlg.DiskText().startsWith(QString::fromUtf8("空きﾃﾞｨｽｸ容量：")));
    EXPECT_TRUE(dlg.DiskText().contains(QStringLiteral(" KB Free on /")));

    // When opening the address fails, the home-page button still hands the address to the UI
    // exactly once and then reports the failure as a message.
    ui.openSucceeds = false;
    dlg.findChild<QPushButton*>(QStringLiteral("hp"))->click();
    ASSERT_EQ(ui.opened.size(), 1u);
    EXPECT_EQ(ui.opened[0], CVersionInfoDlg::kWebAddress);
    EXPECT_EQ(ui.MessageTexts(), std::vector<std::string>{"ｲﾝﾀｰﾈｯﾄｴｸｽﾌﾟﾛｰﾗを開けませんでした！"});
    dlg.adjustSize();
    SaveGrabToGallery(dlg, "version");
}

TEST_F(Shell, DiskAndMemoryTextFormats) {
    // The KB counts are printed as given, with no scaling. A missing free-space value gives the
    // unavailable text instead of a number and path.
    EXPECT_EQ(PhysicalMemoryText(8123456UL), QString::fromUtf8("物理ﾒﾓﾘｰ容量：8123456 KB"));
    EXPECT_EQ(FreeDiskText(42UL, QStringLiteral("/home")),
              QString::fromUtf8("空きﾃﾞｨｽｸ容量：42 KB Free on /home"));
    EXPECT_EQ(FreeDiskText(std::nullopt, QStringLiteral("/")),
              QString::fromUtf8("空きﾃﾞｨｽｸ容量：Unavailable"));
}

TEST_F(Shell, GrabMainWindowWithStereoWave) {
    CMainFrame frame(&ui);
    ASSERT_TRUE(frame.OpenDocumentFile(WriteTestWav("grab.wav", 2)));
    frame.resize(1024, 600);
    frame.show();
    QApplication::processEvents();
    const QImage main = frame.grab().toImage();
    SaveToGallery(main, "main");
    // The envelopes are drawn inside the view (channel 2 mixes into channel 1's green).
    const QWidget* view = frame.centralWidget();
    const QRect area(view->mapTo(&frame, QPoint(0, 0)), view->size());
    int wavePixels = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = main.pixelColor(x, y);
            // A pixel counts when its green exceeds both red and blue by more than 60. Over 100
            // such pixels means envelopes were drawn in the view, not just the background.
            wavePixels += c.green() > c.red() + 60 && c.green() > c.blue() + 60;
        }
    EXPECT_GT(wavePixels, 100);
    int i = 0;
    for (QAction* top : frame.menuBar()->actions()) {
        QMenu* menu = top->menu();
        // aboutToShow is emitted by hand so that menus filled on demand have their actions before
        // the check and the grab.
        emit menu->aboutToShow();
        menu->popup(QPoint(0, 0));
        QApplication::processEvents();
        EXPECT_FALSE(menu->actions().isEmpty()) << top->text().toStdString();
        SaveGrabToGallery(*menu, QStringLiteral("menu%1").arg(i++).toUtf8().constData());
        menu->hide();
    }
    const QPixmap banner = CStartupBanner::BannerPicture();
    EXPECT_FALSE(banner.isNull());
    SaveToGallery(banner.toImage(), "banner");
    frame.close();
}

TEST_F(Shell, CommandLineNamesTheFileAndCanSuppressTheBanner) {
    // The program name alone gives no file and the banner on. --no-banner turns the banner off,
    // and of two file names only the first is kept.
    StartupArgs plain = ParseStartupArgs({QStringLiteral("sonalyx")});
    EXPECT_TRUE(plain.file.isEmpty());
    EXPECT_TRUE(plain.showBanner);
    StartupArgs args = ParseStartupArgs({QStringLiteral("sonalyx"), QStringLiteral("--no-banner"),
                                         QStringLiteral("a.wav"), QStringLiteral("b.wav")});
    EXPECT_EQ(args.file, QStringLiteral("a.wav"));
    EXPECT_FALSE(args.showBanner);
}

TEST_F(Shell, FailedOpenKeepsTitleAndRecentList) {
    CMainFrame frame(&ui);
    // The message is the path with the failure text on a second line. Nothing enters the recent
    // list, and the title stays the no-document one.
    EXPECT_FALSE(frame.OpenDocumentFile(QStringLiteral("/nonexistent/none.wav")));
    EXPECT_EQ(ui.MessageTexts(),
              std::vector<std::string>{"/nonexistent/none.wav\nﾌｧｲﾙを開けませんでした。"});
    EXPECT_TRUE(frame.RecentFiles().Files().isEmpty());
    EXPECT_EQ(frame.windowTitle(), QStringLiteral("Analyzer - Sonalyx"));
}

// After a failed open no wave is held, so the title no longer names the file opened before.
TEST_F(Shell, FailedOpenAfterAWaveRestoresTheTitle) {
    CMainFrame frame(&ui);
    ASSERT_TRUE(frame.OpenDocumentFile(WriteTestWav("held.wav", 2, 2048)));
    EXPECT_EQ(frame.windowTitle(), QStringLiteral("held.wav - Sonalyx"));
    const QTemporaryDir folder;
    // A missing file and a folder both fail. Each failure drops the wave held before, so the title
    // falls back to the no-document one instead of naming held.wav.
    for (const QString& bad : {folder.path() + QStringLiteral("/none.wav"), folder.path()}) {
        ui.Clear();
        EXPECT_FALSE(frame.OpenDocumentFile(bad));
        EXPECT_EQ(ui.MessageTexts(),
                  std::vector<std::string>{bad.toStdString() + "\nﾌｧｲﾙを開けませんでした。"});
        EXPECT_FALSE(frame.Document().HasWave());
        EXPECT_EQ(frame.windowTitle(), QStringLiteral("Analyzer - Sonalyx"));
    }
}

TEST_F(Shell, SaveAsWritesTheWaveAndNamesTheWindow) {
    CMainFrame frame(&ui);
    ASSERT_TRUE(frame.OpenDocumentFile(WriteTestWav("source.wav", 2, 2048)));
    const QString target = GrabDir() + QStringLiteral("/saved");
    QFile::remove(target + QStringLiteral(".wav"));
    ui.fileAnswers.push_back(target.toStdString()); // no extension: ".wav" is appended
    // Save As puts the saved file at the front of the recent list and titles the window with its
    // name.
    frame.OnCommand(cmd::ID_FILE_SAVE_AS);
    EXPECT_TRUE(QFile::exists(target + QStringLiteral(".wav")));
    EXPECT_EQ(frame.windowTitle(), QStringLiteral("saved.wav - Sonalyx"));
    EXPECT_TRUE(frame.RecentFiles().Files().first().endsWith(QStringLiteral("saved.wav")));
}

TEST_F(Shell, CommandsThatRunOutOfMemoryAreReported) {
    int ran = 0;
    // RunCommandGuarded returns true and shows nothing when the command completes. A bad_alloc
    // thrown inside is caught, reported once with the error icon, and the call returns false. The
    // counter reaching 2 shows both commands ran.
    EXPECT_TRUE(RunCommandGuarded(ui, [&] { ++ran; }));
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_FALSE(RunCommandGuarded(ui, [&] {
        ++ran;
        throw std::bad_alloc();
    }));
    EXPECT_EQ(ran, 2);
    EXPECT_EQ(ui.MessageTexts(),
              std::vector<std::string>{"ﾒﾓﾘの確保ができませんでした。new出来ず"});
    EXPECT_EQ(ui.messages[0].icon, MessageIcon::Error);
}

// A wave replaced by down-sampling is shown as such and does not overwrite its file unasked.
TEST_F(Shell, SaveOfADownSampledWaveAsksBeforeOverwritingItsFile) {
    CMainFrame frame(&ui);
    const QString source = WriteTestWav("source48k.wav", 2, 20000);
    ASSERT_TRUE(frame.OpenDocumentFile(source));
    const qint64 sourceBytes = QFileInfo(source).size();
    // DecimateWave returns 1 here, and after the views update, the title marks the wave with its
    // new rate of 24000 Hz.
    ASSERT_EQ(frame.Document().DecimateWave(), 1);
    frame.Document().UpdateAllViews();
    EXPECT_EQ(frame.windowTitle(),
              QString::fromUtf8("source48k.wav [ﾀﾞｳﾝｻﾝﾌﾟﾘﾝｸﾞ後 24000Hz] - Sonalyx"));

    // "No": Save As instead; the source keeps its bytes.
    const QTemporaryDir folder;
    const QString other = folder.filePath(QStringLiteral("half.wav"));
    ui.Clear();
    // The answers are queued in order: No to overwriting the source, then the target path for the
    // Save As that follows.
    ui.yesNoAnswers.push_back(false);
    ui.fileAnswers.push_back(other.toStdString());
    frame.OnCommand(cmd::ID_FILE_SAVE);
    ASSERT_EQ(ui.questions.size(), 1u);
    // rfind with position 0 returning 0 checks that the question begins with the source path.
    EXPECT_EQ(ui.questions[0].rfind(source.toStdString(), 0), 0u);
    EXPECT_EQ(QFileInfo(source).size(), sourceBytes);
    // The source file keeps its size, while the copy written through Save As is smaller.
    EXPECT_LT(QFileInfo(other).size(), sourceBytes);
    EXPECT_EQ(frame.windowTitle(), QStringLiteral("half.wav - Sonalyx"));

    // Saved under its own name, the wave is no longer a replacement: Save asks nothing.
    ui.Clear();
    frame.OnCommand(cmd::ID_FILE_SAVE);
    EXPECT_TRUE(ui.questions.empty());
}

// A down-sampled wave is a change: closing the window or opening another file asks first, and
// Cancel keeps the window and the wave as they are.
TEST_F(Shell, ClosingOrOpeningAnotherFileAsksBeforeAChangeIsLost) {
    CMainFrame frame(&ui);
    const QString source = WriteTestWav("changed.wav", 2, 20000);
    const QString other = WriteTestWav("other.wav", 1, 4000);
    ASSERT_TRUE(frame.OpenDocumentFile(source));
    frame.show();
    ASSERT_EQ(frame.Document().DecimateWave(), 1);

    ui.Clear();
    // Cancel in the save-changes question makes close return false and keeps the window shown.
    ui.saveChangesAnswers = {SaveChoice::Cancel};
    EXPECT_FALSE(frame.close());
    EXPECT_TRUE(frame.isVisible());
    EXPECT_EQ(ui.saveChangesAsked, std::vector<std::string>{"changed.wav への変更を保存しますか?"});

    ui.saveChangesAnswers = {SaveChoice::Cancel};
    // Opening another file asks the same question first. Cancel leaves the stereo wave and the
    // single recent entry as they were.
    EXPECT_FALSE(frame.OpenDocumentFile(other));
    EXPECT_EQ(frame.Document().m_nChannel, 2);        // the down-sampled stereo wave is still held
    ASSERT_EQ(frame.RecentFiles().Files().size(), 1); // a cancelled open keeps the recent list
    ui.saveChangesAnswers = {SaveChoice::Cancel};
    frame.OnCommand(cmd::ID_FILE_MRU_FILE1); // the same question from the recent list
    // Three questions have been asked so far: one each for the close, the open and the recent-list
    // command.
    EXPECT_EQ(ui.saveChangesAsked.size(), 3u);
    EXPECT_EQ(frame.RecentFiles().Files().size(), 1);

    // Discard lets the open go ahead, and the mono file replaces the changed wave.
    ui.saveChangesAnswers = {SaveChoice::Discard};
    EXPECT_TRUE(frame.OpenDocumentFile(other));
    EXPECT_EQ(frame.Document().m_nChannel, 1);
    // The freshly opened file has no changes, so close succeeds and the question count stays at
    // four.
    EXPECT_TRUE(frame.close()); // nothing changed since: no question
    EXPECT_EQ(ui.saveChangesAsked.size(), 4u);
}
