/*
 * Tests that the main frame's menu and toolbar actions show the enabled and checked states that
 * CMainFrame::GetState computes, after a wave is opened, after the document's result kind or
 * filter types change, and when a menu is about to open. The fixture builds a fresh frame over a
 * CScriptedUi that records messages. Further tests check that commands without a handler answer
 * with a not-built message, that disabled commands do nothing, and that the view toggles work.
 */
#include "AppTestSupport.h"

#include "app/AppCommands.h"
#include "app/CMainFrame.h"
#include "document/CKymoDoc.h"
#include "document/CommandIds.h"
#include "document/DataKinds.h"
#include "document/ScriptedUi.h"
#include "resources/CommandTexts.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace cmd;

namespace {

class MainFrameState : public ::testing::Test {
protected:
    // EnsureTestApp runs before any widget is built. ClearAppSettings keeps stored settings from
    // an earlier run or test out of this frame.
    void SetUp() override {
        EnsureTestApp();
        ClearAppSettings();
        frame = std::make_unique<CMainFrame>(&ui);
    }
    CKymoDoc& Doc() { return frame->Document(); }
    // Enabled and Checked read the QAction as it is shown, not GetState, so they see what the user
    // would see.
    bool Enabled(int id) { return frame->CommandAction(id)->isEnabled(); }
    bool Checked(int id) { return frame->CommandAction(id)->isChecked(); }

    // Every action shows what the rules say.
    void ExpectActionsFollowRules() {
        // Compares each collected action with its rule. A rule may set a check mark only on a
        // checkable action, because on any other action the mark could never appear.
        for (const auto& [id, state] : States()) {
            QAction* action = frame->CommandAction(id);
            EXPECT_EQ(action->isEnabled(), state.enabled) << id;
            if (action->isCheckable()) {
                EXPECT_EQ(action->isChecked(), state.checked) << id;
            } else {
                EXPECT_FALSE(state.checked) << "check mark of a non-checkable item " << id;
            }
        }
    }
    // findChildren is recursive, so submenus are included. Entries that open a submenu, separators
    // and actions without an integer id in data() are skipped. Keying by id checks an action that
    // sits on both the toolbar and a menu only once.
    std::map<int, CommandState> States() {
        std::map<int, CommandState> states;
        QList<QAction*> all = frame->ToolBar().actions();
        for (QMenu* menu : frame->menuBar()->findChildren<QMenu*>()) all += menu->actions();
        for (QAction* a : all)
            if (!a->isSeparator() && !a->menu() && a->data().isValid())
                states[a->data().toInt()] = frame->GetState(a->data().toInt());
        return states;
    }

    // ui is declared before frame, so it is destroyed after the frame that holds a pointer to it.
    CScriptedUi ui;
    std::unique_ptr<CMainFrame> frame;
};

} // namespace

TEST_F(MainFrameState, StereoWaveEnablesBothChannelsAndChecksBoth) {
    ASSERT_TRUE(frame->OpenDocumentFile(WriteTestWav("stereo.wav", 2)));
    EXPECT_TRUE(Enabled(ID_CHANNEL_1));
    EXPECT_TRUE(Enabled(ID_CHANNEL_2));
    EXPECT_TRUE(Enabled(ID_CHANNEL_BOTH));
    EXPECT_TRUE(Checked(ID_CHANNEL_BOTH));
    EXPECT_FALSE(Checked(ID_CHANNEL_1));
    EXPECT_TRUE(Enabled(ID_FILE_SAVE));
    EXPECT_TRUE(Enabled(ID_SAMPLE_COUNT_TB));
    EXPECT_TRUE(Enabled(ID_FILE_SERVO_TB));
    // While the wave itself is shown, returning to the wave and running an FFT have nothing to act
    // on.
    EXPECT_FALSE(Enabled(ID_BACK_TO_WAVE_TB));
    EXPECT_FALSE(Enabled(ID_FFT));
    ExpectActionsFollowRules();
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("stereo.wav - Sonalyx"));
}

TEST_F(MainFrameState, MonoWaveEnablesOnlyChannelOne) {
    ASSERT_TRUE(frame->OpenDocumentFile(WriteTestWav("mono.wav", 1)));
    EXPECT_TRUE(Enabled(ID_CHANNEL_1));
    EXPECT_TRUE(Checked(ID_CHANNEL_1));
    EXPECT_FALSE(Enabled(ID_CHANNEL_2));
    EXPECT_FALSE(Enabled(ID_CHANNEL_BOTH));
    EXPECT_FALSE(Enabled(ID_FILE_SERVO_TB));
    ExpectActionsFollowRules();
}

// Each result kind is written straight into the document, followed by UpdateAllViews. The rules
// must hold after every update, and the frame is expected to refresh its actions from that update.
TEST_F(MainFrameState, ResultKindsDriveTheMenusAfterEveryDocumentUpdate) {
    ASSERT_TRUE(frame->OpenDocumentFile(WriteTestWav("stereo.wav", 2)));
    const struct {
        int kind;
        int memoryStored;
    } cases[] = {{kind::Spectrum, 0},       {kind::Transfer, 1},  {kind::TimeRecord, 0},
                 {kind::CutTwoChannels, 0}, {kind::Spectrum1, 0}, {kind::Scope, 0},
                 {kind::CrossCorr, 0},      {kind::None, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        Doc().disp_mode1 = c.kind;
        Doc().m_bMemoryStored = c.memoryStored;
        Doc().UpdateAllViews();
        ExpectActionsFollowRules();
    }
    // A transfer result with stored memory: recall, gain and back-to-wave are on, saving a wave is
    // off, and one servo chip is enabled while the other is not.
    Doc().disp_mode1 = kind::Transfer;
    Doc().m_bMemoryStored = 1;
    Doc().UpdateAllViews();
    EXPECT_TRUE(Enabled(ID_MEM_RECALL_TB));
    EXPECT_TRUE(Enabled(ID_GAIN_TB));
    EXPECT_TRUE(Enabled(ID_BACK_TO_WAVE_TB));
    EXPECT_FALSE(Enabled(ID_FILE_SAVE));
    EXPECT_FALSE(Enabled(ID_CHIP_TOSHIBA_SERVO));
    EXPECT_TRUE(Enabled(ID_CHIP_NEC_SERVO));

    // The toolbar buttons follow their actions.
    auto* button = qobject_cast<QToolButton*>(
        frame->ToolBar().widgetForAction(frame->CommandAction(ID_GAIN_TB)));
    // The toolbar button is a separate widget, so this checks that it tracks its action's enabled
    // state through a document update.
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->isEnabled());
    Doc().disp_mode1 = kind::Wave;
    Doc().UpdateAllViews();
    EXPECT_FALSE(button->isEnabled());
}

// No file is opened. FIR type 6 checks the Kaiser items in both the real-time and the file menus,
// and IIR type 1 checks the cascade item. The file Kaiser item stays disabled because there is no
// wave.
TEST_F(MainFrameState, FilterTypeChecksFollowTheDocument) {
    Doc().m_nFirType = 6;
    Doc().m_nIirType = 1;
    Doc().UpdateAllViews();
    EXPECT_TRUE(Checked(ID_RT_FIR_KAISER));
    EXPECT_TRUE(Checked(ID_FILE_FIR_KAISER));
    EXPECT_FALSE(Checked(ID_RT_FIR_RECT));
    EXPECT_TRUE(Checked(ID_RT_IIR_CASCADE));
    EXPECT_TRUE(Checked(ID_RADIO));
    EXPECT_FALSE(Enabled(ID_FILE_FIR_KAISER)); // no wave
    ExpectActionsFollowRules();
}

// disp_mode1 changes without an update, so the actions keep their old state until the menu with
// this title emits aboutToShow.
TEST_F(MainFrameState, MenusRefreshWhenTheyOpen) {
    Doc().disp_mode1 = kind::TimeRecord; // changed without an update
    EXPECT_FALSE(Enabled(ID_FFT));
    for (QMenu* menu : frame->menuBar()->findChildren<QMenu*>()) {
        if (menu->title() == QString::fromUtf8("ﾌｧｲﾙ解析(&A)")) emit menu->aboutToShow();
    }
    EXPECT_TRUE(Enabled(ID_FFT));
}

// Each enabled command that FindAppCommand does not know must answer OnCommand with exactly one
// message, NotBuiltMessage(id). Collecting those messages and comparing them with an empty list
// makes a failure print the item names.
TEST_F(MainFrameState, UnbuiltCommandsSayTheyAreNotBuilt) {
    ASSERT_TRUE(frame->OpenDocumentFile(WriteTestWav("stereo.wav", 2)));
    std::vector<int> unbuilt;
    for (const auto& [id, state] : States()) {
        if (!state.enabled || FindAppCommand(id)) continue;
        ui.Clear();
        frame->OnCommand(id);
        ASSERT_EQ(ui.messages.size(), 1u) << id;
        EXPECT_EQ(ui.messages[0].text, NotBuiltMessage(id));
        EXPECT_NE(ui.messages[0].text.find("まだ組み込まれていません"), std::string::npos);
        unbuilt.push_back(id);
    }
    // Every command the menus enable for a recording has its handler: none is left to answer
    // that it is not built.
    std::vector<std::string> names;
    for (int id : unbuilt) names.push_back(NotBuiltMessage(id));
    EXPECT_EQ(names, std::vector<std::string>{});
}

TEST_F(MainFrameState, NotBuiltMessageNamesTheMenuItem) {
    EXPECT_EQ(NotBuiltMessage(ID_FFT), "「FFT(F)」の機能はまだ組み込まれていません");
    EXPECT_EQ(NotBuiltMessage(ID_SPECTRUM_ANALYZER_TB),
              "「ｽﾍﾟｱﾅの起動」の機能はまだ組み込まれていません");
}

// With no document open, these commands are disabled, so OnCommand must check the state before
// acting and show no message.
TEST_F(MainFrameState, DisabledCommandDoesNothing) {
    frame->OnCommand(ID_EDIT_UNDO);
    frame->OnCommand(ID_CHIP_N2ODC_SERVO);
    frame->OnCommand(ID_FILE_SAVE); // no wave
    EXPECT_TRUE(ui.messages.empty());
}

// Each ID_VIEW_TOOLBAR flips the toolbar's visibility and the check mark with it. The status bar
// starts checked, so one toggle clears it.
TEST_F(MainFrameState, ToolbarAndStatusBarToggles) {
    frame->OnCommand(ID_VIEW_TOOLBAR);
    EXPECT_TRUE(frame->ToolBar().isHidden());
    EXPECT_FALSE(Checked(ID_VIEW_TOOLBAR));
    frame->OnCommand(ID_VIEW_TOOLBAR);
    EXPECT_TRUE(Checked(ID_VIEW_TOOLBAR));
    frame->OnCommand(ID_VIEW_STATUS_BAR);
    EXPECT_FALSE(Checked(ID_VIEW_STATUS_BAR));
}

// This test needs no frame, since it looks only at the command registry. It prints the first id
// registered more than once.
TEST(AppCommandRegistry, EveryCommandHasOneHandlerAtMost) {
    EXPECT_TRUE(DuplicateAppCommands().empty())
        << "first duplicate id "
        << (DuplicateAppCommands().empty() ? 0 : DuplicateAppCommands()[0]);
}
