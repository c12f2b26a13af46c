/*
 * Tests the main frame's wave-menu commands against a scripted UI that records messages and
 * supplies answers. Each test builds a fresh frame over a two-channel test WAV, with saved
 * settings cleared first so that preselections start from their defaults. Modal dialogs are
 * answered by a zero-delay timer that is queued before the command that opens them, so it fires
 * inside the dialog's own event loop.
 */
#include "AppTestSupport.h"

#include "app/CMainFrame.h"
#include "app/dialogs/CSampleCountDlg.h"
#include "document/CKymoDoc.h"
#include "document/CommandIds.h"
#include "document/DataKinds.h"
#include "document/ScriptedUi.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QTimer>

#include <gtest/gtest.h>

using namespace cmd;

namespace {

class WaveHandlers : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureTestApp();
        // Cleared before the frame is built, so the sample-count dialog's preselection of 4 comes
        // from the defaults and not from an earlier test.
        ClearAppSettings();
        frame = std::make_unique<CMainFrame>(&ui);
        ASSERT_TRUE(frame->OpenDocumentFile(WriteTestWav("stereo.wav", 2)));
        // Drops any messages from opening the file, so each test sees only what its commands
        // report.
        ui.Clear();
    }
    CKymoDoc& Doc() { return frame->Document(); }

    CScriptedUi ui;
    std::unique_ptr<CMainFrame> frame;
};

// Answers the next modal sample-count dialog with `index`, recording its preselection.
void AnswerSampleCount(int index, int* preselected) {
    // Capture is by value because the lambda runs after this function has returned; the pointer
    // must outlive the command that opens the dialog.
    QTimer::singleShot(0, [=] {
        auto* dlg = qobject_cast<CSampleCountDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        *preselected = dlg->Pow();
        EXPECT_EQ(dlg->windowTitle(), QString::fromUtf8("ｻﾝﾌﾟﾙ数の設定"));
        EXPECT_EQ(dlg->List().count(), 9);
        EXPECT_EQ(dlg->List().itemText(8), QString::fromUtf8("32768点"));
        // A negative index cancels. Otherwise the index picks a list entry: entry 8 is the last of
        // nine and gives 32768 points.
        if (index < 0) {
            dlg->reject();
        } else {
            dlg->SetPow(index);
            dlg->accept();
        }
    });
}

} // namespace

TEST_F(WaveHandlers, SampleCountDialogSetsThePointCount) {
    int preselected = -1;
    AnswerSampleCount(8, &preselected);
    frame->OnCommand(ID_SAMPLE_COUNT);
    // The first dialog preselects 4, the value after cleared settings; accepting entry 8 sets
    // m_nPow to 8 and the point count to 32768.
    EXPECT_EQ(preselected, 4);
    EXPECT_EQ(Doc().m_nPow, 8);
    EXPECT_EQ(Doc().m_nPoints, 32768);

    AnswerSampleCount(-1, &preselected); // cancel from the toolbar
    frame->OnCommand(ID_SAMPLE_COUNT_TB);
    // The toolbar's dialog preselects the 8 that was just set, and cancelling it leaves the point
    // count unchanged.
    EXPECT_EQ(preselected, 8);
    EXPECT_EQ(Doc().m_nPoints, 32768);
}

TEST_F(WaveHandlers, ChannelSelectionAndBackToWave) {
    frame->OnCommand(ID_CHANNEL_2);
    EXPECT_EQ(Doc().disp_mode3, 2);
    EXPECT_TRUE(frame->CommandAction(ID_CHANNEL_2)->isChecked());
    EXPECT_FALSE(frame->CommandAction(ID_CHANNEL_BOTH)->isChecked());

    // The display is forced into a filter result with disp_mode3 set to 13, so that the
    // back-to-wave command has modes to reset.
    Doc().disp_mode1 = kind::FilterResult;
    Doc().disp_mode3 = 13;
    Doc().UpdateAllViews();
    frame->OnCommand(ID_BACK_TO_WAVE_TB);
    EXPECT_EQ(Doc().disp_mode1, kind::Wave);
    EXPECT_EQ(Doc().disp_mode3, 3);
    // The action is disabled once the wave is already shown.
    EXPECT_FALSE(frame->CommandAction(ID_BACK_TO_WAVE)->isEnabled());
}

TEST_F(WaveHandlers, PlayWithoutOutputReportsFailureRepeatStaysQuiet) {
    frame->OnCommand(ID_PLAY);
    ASSERT_EQ(ui.MessageTexts(), std::vector<std::string>{"再生に失敗しました！"});
    ui.Clear();
    // Only the first failed play reports; the repeat and stop commands that follow add no message.
    frame->OnCommand(ID_PLAY_REPEAT);
    frame->OnCommand(ID_PLAY_STOP);
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(WaveHandlers, ServoChipEntriesSayNotOpen) {
    Doc().disp_mode1 = kind::Transfer;
    Doc().UpdateAllViews();
    frame->OnCommand(ID_CHIP_NEC_SERVO);
    frame->OnCommand(ID_CHIP_MEDIATEK_SERVO);
    // This entry is disabled, so only the first two commands add a message.
    frame->OnCommand(ID_CHIP_TOSHIBA_SERVO); // always disabled
    EXPECT_EQ(ui.MessageTexts(),
              (std::vector<std::string>{"ここは開放しておりません", "ここは開放しておりません"}));
}

TEST_F(WaveHandlers, ManualNotFoundNextToTheProgram) {
    // A program folder without manuals (the build folder has them).
    const QString bare = GrabDir() + QStringLiteral("/no-manuals/bin");
    // An empty folder under the grab directory stands in as the program folder, so the manual
    // lookup fails with exactly one message.
    ASSERT_TRUE(QDir().mkpath(bare));
    Doc().SetProgramDirectory(bare.toStdString());
    frame->OnCommand(ID_MANUAL_TUBE);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text,
              "VTube_Manual.pdf(ﾏﾆｭｱﾙ)がSonalyx.exeのあるﾃﾞｨﾚｸﾄﾘｰに存在していません");
}
