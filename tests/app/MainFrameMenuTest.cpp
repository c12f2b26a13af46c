/*
 * Checks the main frame's menu bar and toolbar against fixed tables. Each test builds a CMainFrame
 * from a fresh scripted UI after clearing the app settings. Menu entries are looked up by command
 * id and exact text together, popups by their titles, toolbar buttons by the command id stored in
 * each action's data, and shortcuts through CommandAction.
 */
#include "AppTestSupport.h"

#include "app/CMainFrame.h"
#include "document/CommandIds.h"
#include "document/ScriptedUi.h"
#include "resources/MenuLayout.h"

#include <QAction>
#include <QMenuBar>
#include <QToolBar>

#include <gtest/gtest.h>

using namespace cmd;

namespace {

// Several texts repeat under different ids, such as the coefficient-file entry, so an entry is
// identified by the id and the text together.
struct MenuCommand {
    int id;
    const char* text;
};

// Every menu command of the command table with its exact menu text.
const MenuCommand kMenuCommands[] = {
    {ID_FFT, "FFT(&F)"},
    {ID_IFT, "IFT(&I)"},
    {ID_WIN_TRIANGLE, "Triangle(&T)"},
    {ID_WIN_HANNING, "Hanning(&H)"},
    {ID_WIN_HAMMING, "Hamming(&M)"},
    {ID_WIN_BLACKMAN, "Blackman(&B)"},
    {ID_WIN_KAISER, "Kaiser(&K)"},
    {ID_WIN_WITHOUT, "Without(&W)"},
    {ID_SAMPLE_COUNT, "ｻﾝﾌﾟﾙ数(&L)"},
    {ID_CHANNEL_1, "ch1:選択表示(&A)"},
    {ID_CHANNEL_2, "ch2:選択表示(&B)"},
    {ID_CHANNEL_BOTH, "両ch:選択表示(&C)"},
    {ID_BACK_TO_WAVE, "Waveの再描画(&U)"},
    {ID_PLAY, "再生(&P)"},
    {ID_PLAY_REPEAT, "繰り返し再生(&K)"},
    {ID_PLAY_STOP, "停止(&S)"},
    {ID_IMPULSE, "ｲﾝﾊﾟﾙｽ(&P)"},
    {ID_TSP, "Tsp信号(&T)"},
    {ID_INIT_GAIN, "初期設定:ｹﾞｲﾝ(&G)"},
    {ID_INIT_FILE, "..............ﾌｧｲﾙから(&L)..."},
    {ID_GAIN, "比例ｹﾞｲﾝ(&K)"},
    {ID_INTEGRAL, "積分(&I)"},
    {ID_DERIVATIVE, "微分(&D)"},
    {ID_LAG_LEAD, "1次遅れ進み補償(&Q)"},
    {ID_RESONANCE, "2次振動系ﾓﾃﾞﾙ(&F)"},
    {ID_COMBINE_FILE, "ﾌｧｲﾙから(&D)..."},
    {ID_OPEN_LOOP, "開ﾙｰﾌﾟ計算(&OP)"},
    {ID_CLOSED_LOOP, "閉ﾙｰﾌﾟ計算(&CL)"},
    {ID_INVERSE, "逆数(&IV)"},
    {ID_MEM_STORE, "結果のﾊﾞｯﾌｧｰ書き込み(&W)"},
    {ID_MEM_RECALL, "結果のﾊﾞｯﾌｧｰ読み出し(&V)"},
    {ID_HISTORY_SAVE, "計算履歴の保存(&R)"},
    {ID_CHIP_N2ODC_SERVO, "N2ODC(ｻｰﾎﾞ)(&BS)"},
    {ID_CHIP_N2ODC_TRAVERSE, "N2ODC(ﾄﾗﾊﾞｰｽ)(&ES)"},
    {ID_CHIP_VIBRATION_FILTER, "振動検出ﾌｨﾙﾀｰ(&AS)"},
    {ID_CHIP_TOSHIBA_SERVO, "東芝(ｻｰﾎﾞ)(&BS)"},
    {ID_CHIP_NEC_SERVO, "NEC(ｻｰﾎﾞ)(&BS)"},
    {ID_CHIP_MEDIATEK_SERVO, "ﾒﾃﾞｨｱﾃｯｸ(ｻｰﾎﾞ)(&BS)"},
    {ID_SAVE_RESULT, "保存(*.opr,*.csv)(&A)"},
    {ID_SAVE_IMPULSE_COEF, "*.csvｲﾝﾊﾟﾙｽ係数保存(&I)"},
    {ID_EXPORT_FRD, "FRD形式(*.frd)(&F)..."},
    {ID_EXPORT_REW, "REW形式ﾃｷｽﾄ(*.txt)(&R)..."},
    {ID_EXPORT_IMPULSE_WAV, "ｲﾝﾊﾟﾙｽ応答WAV(*.wav)(&W)..."},
    {ID_EXPORT_FIR_WAV, "FIR係数ﾌｧｲﾙからｲﾝﾊﾟﾙｽ応答WAV(&T)..."},
    {ID_EXPORT_HEADER, "係数ﾌｧｲﾙからCﾍｯﾀﾞｰ(*.h)(&H)..."},
    {ID_EXPORT_HEADER_CMSIS, "係数ﾌｧｲﾙからCﾍｯﾀﾞｰ:CMSIS-DSP順(&C)..."},
    {ID_VIEW_COHERENCE, "ｺﾋｰﾚﾝｽ表示(&C)"},
    {ID_SMOOTH_OFF, "なし(&N)"},
    {ID_SMOOTH_FIRST + 2, "1/6ｵｸﾀｰﾌﾞ(&6)"},
    {ID_SMOOTH_LAST, "1/48ｵｸﾀｰﾌﾞ(&F)"},
    {ID_VIEW_DELAY_FINDER, "遅延検出(&D)"},
    {ID_VIEW_REMOVE_DELAY, "位相から遅延を除く(&P)"},
    {ID_REF_STORE, "現在の結果を基準に記憶(&S)"},
    {ID_REF_LOAD, "基準を読込む(*.opr,*.frd,*.txt)(&L)..."},
    {ID_REF_SHOW, "表示/非表示(&V)..."},
    {ID_REF_DIFFERENCE, "差分表示(現在-基準)(&D)"},
    {ID_REF_CLEAR, "全て消去(&C)"},
    {ID_FILE_SPECTRUM, "ｽﾍﾟｱﾅ(&M)"},
    {ID_FILE_AUTOCORR, "自己相関(&J)"},
    {ID_FILE_CROSSCORR, "相互相関(&R)"},
    {ID_FILE_SERVO, "ｻｰﾎﾞｱﾅﾗｲｽﾞ(&S)"},
    {ID_CORR_SETTINGS, "相関表示設定(&S)"},
    {ID_SCOPE_SETTINGS, "ｵｼﾛ表示設定(&O)"},
    {ID_FILE_FIR_RECT, "Rectangular(&R)"},
    {ID_FILE_FIR_BARTLETT, "Bartlett(&B)"},
    {ID_FILE_FIR_BLACKMAN_OPT, "BlackmanOpt(&O)"},
    {ID_FILE_FIR_HAMMING, "Hamming(&M)"},
    {ID_FILE_FIR_HANNING, "Hanning(&N)"},
    {ID_FILE_FIR_KAISER, "Kaiser(&K)"},
    {ID_FILE_FIR_REMEZ, "Remez(&R)"},
    {ID_FILE_FIR_COEF, "係数ﾌｧｲﾙ(&F)"},
    {ID_FILE_IIR_BIQUAD, "Bi_Quad_Filter(&B)"},
    {ID_FILE_IIR_COEF, "係数ﾌｧｲﾙ(&F)"},
    {ID_FILTER_HELP, "ﾌｨﾙﾀｰのﾍﾙﾌﾟ(&H)"},
    {ID_RT_FIR_RECT, "Rectanguler(&R)"},
    {ID_RT_FIR_BARTLETT, "Bartlett(&B)"},
    {ID_RT_FIR_BLACKMAN_OPT, "BrackmanOpt(&O)"},
    {ID_RT_FIR_HAMMING, "Hamming(&M)"},
    {ID_RT_FIR_HANNING, "Hanning(&N)"},
    {ID_RT_FIR_KAISER, "Kaiser(&K)"},
    {ID_RT_FIR_EASY_REMEZ, "Easy Remez(&Z)"},
    {ID_RT_FIR_REMEZ, "Remez(&X)"},
    {ID_RT_FIR_FREE_FORM, "自在ﾌｨﾙﾀｰ(&I)"},
    {ID_RT_FIR_COEF, "係数ﾌｧｲﾙ(&F)"},
    {ID_RT_FIR_LMS, "適応[LMS]ﾌｨﾙﾀｰ(&L)"},
    {ID_RT_FIR_START, "ﾌｨﾙﾀｰﾘﾝｸﾞ開始(&S)"},
    {ID_RT_IIR_BIQUAD, "Bi_Quad_Filter(&B)"},
    {ID_RT_IIR_CASCADE, "Cascade Filter(&C)"},
    {ID_RT_IIR_COEF, "係数ﾌｧｲﾙ(&F)"},
    {ID_RT_IIR_START, "ﾌｨﾙﾀｰﾘﾝｸﾞ開始(&S)"},
    {ID_SPECTRUM_ANALYZER, "ｽﾍﾟｱﾅ(&M)"},
    {ID_SERVO_ANALYZER, "ｻｰﾎﾞｱﾅﾗｲｽﾞ(&A)"},
    {ID_AUTOCORR_METER, "自己相関(&J)"},
    {ID_CROSSCORR_METER, "相互相関(&R)"},
    {ID_OSCILLOSCOPE, "ｵｼﾛｽｺｰﾌﾟ(&O)"},
    {ID_SIGNAL_GENERATOR, "信号発生器(&G)"},
    {ID_SPECTRUM_3D_LINEAR, "Linear表示(&L)"},
    {ID_SPECTRUM_3D_LOG, "Log表示(&G)"},
    {ID_AUDIO_MEASUREMENT, "ｵｰﾃﾞｨｵ測定(&M)"},
    {ID_TUBE_AMP, "仮想管(&S)"},
    {ID_RADIO, "ｿﾌﾄｳｪｱ無線(&W)"},
    {ID_COEF_TRANSFER, "係数転送(&K)"},
    {ID_ENV_SETTINGS, "環境設定(&E)"},
    {ID_OFFSET_ADJUST, "ｵﾌｾｯﾄ調整(&F)"},
    {ID_SOUND_DEVICE, "サウンドデバイスの選択(&D)..."},
    {ID_SOUND_VOLUME, "ｻｳﾝﾄﾞﾎﾞﾘｭｰﾑ(&V)"},
    {ID_MANUAL_MAIN, "Sonalyxﾏﾆｭｱﾙ(&M)"},
    {ID_MANUAL_AUDIO, "ｵｰﾃﾞｨｵﾏﾆｭｱﾙ(&S)"},
    {ID_MANUAL_TUBE, "仮想真空管ﾏﾆｭｱﾙ(&T)"},
    {ID_MANUAL_TOSHIBA, "東芝専用ﾏﾆｭｱﾙ(&E)"},
    {ID_DEMO, "Sonalyxﾃﾞﾓ(&D)"},
    {ID_BENCHMARK, "ﾍﾞﾝﾁﾏｰｸﾃｽﾄ(&B)"},
    {ID_VIEW_REAL_IMAGE, "Real_Image(&R)"},
    {ID_VIEW_MAG_PHASE, "Mag_Phase(&M)"},
    {ID_VIEW_LOG_MAG, "Log_Mag(&G)"},
    {ID_VIEW_LOG_REAL, "Log_Real(&L)"},
    {ID_VIEW_NYQUIST, "Niquest(&N)"},
    {ID_EDIT_UNDO, "元に戻す(&U)\tCtrl+Z"},
    {ID_EDIT_CUT, "切り取り(&T)\tCtrl+X"},
    {ID_EDIT_COPY, "ｺﾋﾟｰ(&C)\tCtrl+C"},
    {ID_EDIT_PASTE, "貼り付け(&P)\tCtrl+V"},
};

// Settings are cleared before each test, so nothing stored by a previous test can change what the
// frame builds.
class MainFrameMenu : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureTestApp();
        ClearAppSettings();
    }
    // A fresh scripted UI per test; the frame is built from it in each test body.
    CScriptedUi ui;
};

// The bar's actions are its top-level popups, and their text keeps the & mnemonic marker, so
// titles compare including it.
QStringList TopLevelTitles(QMenuBar& bar) {
    QStringList titles;
    for (QAction* a : bar.actions()) titles << a->text();
    return titles;
}

} // namespace

TEST_F(MainFrameMenu, EveryCommandOfTheTableIsInTheMenusWithItsText) {
    CMainFrame frame(&ui);
    // Every row is checked, even after a miss, and the id and text are printed so each missing
    // entry shows up separately.
    for (const MenuCommand& c : kMenuCommands) {
        // Texts with a tab, as in the edit commands, must include the shortcut part exactly as the
        // table writes it.
        EXPECT_NE(FindMenuAction(*frame.menuBar(), c.id, QString::fromUtf8(c.text)), nullptr)
            << c.id << " " << c.text;
    }
}

TEST_F(MainFrameMenu, NamedPopupsArePresent) {
    CMainFrame frame(&ui);
    // Only membership is checked, so neither the order of the popups nor any extra popup affects
    // this test.
    const QStringList top = TopLevelTitles(*frame.menuBar());
    for (const char* title :
         {"ﾌｧｲﾙ(&F)", "編集(&E)", "表示(&V)", "ﾌｧｲﾙ解析(&A)", "窓関数(&M)", "結果の表示(&K)",
          "ｻｰﾎﾞ計算用(&O)", "ﾌｨﾙﾀｰ処理(&F)", "ﾘｱﾙFIR(&R)", "ﾘｱﾙIIR(&I)", "ﾍﾙﾌﾟ(&H)"})
        EXPECT_TRUE(top.contains(QString::fromUtf8(title))) << title;

    // The channel selection sits under both of its popups; the filter choices under theirs.
    QStringList subTitles;
    // findChildren searches recursively, so popups nested at any depth are collected, not only
    // direct submenus of the bar.
    for (QMenu* menu : frame.menuBar()->findChildren<QMenu*>()) subTitles << menu->title();
    // The channel titles appear twice under different popups, but one copy is enough for contains
    // to pass.
    for (const char* title : {"表示ﾁｬﾝﾈﾙ選択(&C)", "処理ﾁｬﾝﾈﾙ選択(&C)", "FIRﾌｨﾙﾀｰ選択(&W)",
                              "IIRﾌｨﾙﾀｰの選択(&I)", "ﾌｨﾙﾀｰの選択(&C)", "エクスポート"})
        EXPECT_TRUE(subTitles.contains(QString::fromUtf8(title))) << title;
}

TEST_F(MainFrameMenu, ToolbarHoldsTheButtonsInOrderWithSeparators) {
    CMainFrame frame(&ui);
    std::vector<int> shown;
    // A separator is written as kToolbarSeparator and any other action as the command id in its
    // data. The expected list below writes separators as 0, so it matches only while
    // kToolbarSeparator is 0.
    for (QAction* action : frame.ToolBar().actions())
        shown.push_back(action->isSeparator() ? kToolbarSeparator : action->data().toInt());
    // The order is exact: 27 slots, of which six are separators.
    const std::vector<int> expected = {ID_INIT_FILE_TB,
                                       ID_SAVE_RESULT_TB,
                                       ID_FILE_PRINT,
                                       0,
                                       ID_FILE_SERVO_TB,
                                       ID_SAMPLE_COUNT_TB,
                                       ID_BACK_TO_WAVE_TB,
                                       0,
                                       ID_GAIN_TB,
                                       ID_INTEGRAL_TB,
                                       ID_DERIVATIVE_TB,
                                       0,
                                       ID_OPEN_LOOP_TB,
                                       ID_CLOSED_LOOP_TB,
                                       ID_INVERSE_TB,
                                       0,
                                       ID_MEM_STORE_TB,
                                       ID_MEM_RECALL_TB,
                                       0,
                                       ID_SPECTRUM_ANALYZER_TB,
                                       ID_SPECTRUM_3D_TB,
                                       ID_SERVO_ANALYZER_TB,
                                       ID_RT_FIR_START_TB,
                                       ID_SIGNAL_GENERATOR_TB,
                                       0,
                                       ID_BENCHMARK_TB,
                                       ID_APP_ABOUT};
    // Vector equality checks order and length together, so a moved, missing or extra button fails
    // this one comparison.
    EXPECT_EQ(shown, expected);
    // Every button must have an icon and a non-empty tooltip equal to its status-bar prompt; the
    // command id is printed on failure.
    for (QAction* action : frame.ToolBar().actions()) {
        if (action->isSeparator()) continue;
        EXPECT_FALSE(action->icon().isNull()) << action->data().toInt();
        EXPECT_FALSE(action->toolTip().isEmpty()) << action->data().toInt();
        EXPECT_EQ(action->toolTip(), action->statusTip()) << action->data().toInt();
    }
    // The frame sets this button icon size, and the test expects exactly 20 by 19.
    EXPECT_EQ(frame.ToolBar().iconSize(), QSize(20, 19));
}

TEST_F(MainFrameMenu, EveryActionHasAStatusPrompt) {
    CMainFrame frame(&ui);
    // The recursive search finds actions parented under the bar, and each menu's action list adds
    // those owned elsewhere. An action found twice is checked twice, which does no harm.
    QList<QAction*> all = frame.menuBar()->findChildren<QAction*>();
    for (QMenu* menu : frame.menuBar()->findChildren<QMenu*>()) all += menu->actions();
    for (QAction* action : all) {
        // Separators, submenu entries and actions without data are skipped, so only actions that
        // carry a command id need a prompt.
        if (action->isSeparator() || action->menu() || !action->data().isValid()) continue;
        EXPECT_FALSE(action->statusTip().isEmpty()) << action->text().toStdString();
    }
}

TEST_F(MainFrameMenu, FileShortcutsAreBound) {
    CMainFrame frame(&ui);
    // CommandAction looks the action up by command id, so the shortcut is checked on the action
    // the menu actually uses.
    EXPECT_EQ(frame.CommandAction(ID_FILE_OPEN)->shortcut(),
              QKeySequence(QStringLiteral("Ctrl+O")));
    EXPECT_EQ(frame.CommandAction(ID_FILE_SAVE)->shortcut(),
              QKeySequence(QStringLiteral("Ctrl+S")));
    // Paste has more than one shortcut, so the test only requires that Shift+Ins is among them.
    EXPECT_TRUE(frame.CommandAction(ID_EDIT_PASTE)
                    ->shortcuts()
                    .contains(QKeySequence(QStringLiteral("Shift+Ins"))));
}
