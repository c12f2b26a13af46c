/*
 * Describes the main menu and the toolbar as data and looks up menu labels by command id. Small
 * helpers build MenuItem values, and BuildMenu nests them into the full popup tree. MainMenuLayout
 * keeps one copy of that tree for the program's life, and FindMenuText searches it depth first.
 * Labels keep their '&' mnemonic markers and any tab-separated shortcut column; the keys to bind
 * are held separately in each item's shortcuts list.
 */
#include "resources/MenuLayout.h"

#include "document/CommandIds.h"

#include <initializer_list>

using namespace cmd;

namespace {

// Builds a command entry. The label's shortcut column and the shortcuts list are set
// independently, so they must be kept in step by hand. One command may list several keys, as Undo
// does with Ctrl+Z and Alt+Backspace, and the default is an empty list.
MenuItem Cmd(const char* text, int id, std::initializer_list<const char*> shortcuts = {}) {
    MenuItem item;
    item.kind = MenuItem::Kind::Command;
    item.text = text;
    item.id = id;
    item.shortcuts = shortcuts;
    return item;
}

// A separator sets only its kind; text, id and children keep MenuItem's defaults.
MenuItem Sep() {
    MenuItem item;
    item.kind = MenuItem::Kind::Separator;
    return item;
}

// Placeholder for the recent-files list. Its id is the first recent-file slot, but its kind is
// RecentFiles, not Command, so FindIn never returns its label. A notice for ID_FILE_MRU_FILE1
// therefore names it by its prompt instead.
MenuItem Recent() {
    MenuItem item;
    item.kind = MenuItem::Kind::RecentFiles;
    item.text = "最近使ったﾌｧｲﾙ";
    item.id = ID_FILE_MRU_FILE1;
    return item;
}

// Builds a submenu. The children are copied from the brace list into the item's vector, so popups
// nest to any depth, as the export submenu under the file popup does.
MenuItem Popup(const char* text, std::initializer_list<MenuItem> children) {
    MenuItem item;
    item.kind = MenuItem::Kind::Popup;
    item.text = text;
    item.children = children;
    return item;
}

// The channel selection appears twice: for the display and for the filters.
MenuItem ChannelPopup(const char* text) {
    // Both copies carry the same three channel ids, so each channel command has two menu entries
    // under one id.
    return Popup(text, {
                           Cmd("ch1:選択表示(&A)", ID_CHANNEL_1),
                           Cmd("ch2:選択表示(&B)", ID_CHANNEL_2),
                           Cmd("両ch:選択表示(&C)", ID_CHANNEL_BOTH),
                       });
}

// The top-level order here is the menu-bar order. An id placed twice, as the channel ids are, is
// found at its first place in depth-first order, which is under the file-analysis popup.
std::vector<MenuItem> BuildMenu() {
    return {
        Popup("ﾌｧｲﾙ(&F)",
              {
                  Cmd("新規作成(&N)\tCtrl+N", ID_FILE_NEW, {"Ctrl+N"}),
                  Cmd("開く(&O)...\tCtrl+O", ID_FILE_OPEN, {"Ctrl+O"}),
                  Cmd("上書き保存(&S)\tCtrl+S", ID_FILE_SAVE, {"Ctrl+S"}),
                  Cmd("名前を付けて保存(&A)...", ID_FILE_SAVE_AS),
                  Sep(),
                  Cmd("保存(*.opr,*.csv)(&A)", ID_SAVE_RESULT),
                  Cmd("*.csvｲﾝﾊﾟﾙｽ係数保存(&I)", ID_SAVE_IMPULSE_COEF),
                  Popup("エクスポート",
                        {
                            Cmd("FRD形式(*.frd)(&F)...", ID_EXPORT_FRD),
                            Cmd("REW形式ﾃｷｽﾄ(*.txt)(&R)...", ID_EXPORT_REW),
                            Cmd("ｲﾝﾊﾟﾙｽ応答WAV(*.wav)(&W)...", ID_EXPORT_IMPULSE_WAV),
                            Sep(),
                            Cmd("FIR係数ﾌｧｲﾙからｲﾝﾊﾟﾙｽ応答WAV(&T)...", ID_EXPORT_FIR_WAV),
                            Cmd("係数ﾌｧｲﾙからCﾍｯﾀﾞｰ(*.h)(&H)...", ID_EXPORT_HEADER),
                            Cmd("係数ﾌｧｲﾙからCﾍｯﾀﾞｰ:CMSIS-DSP順(&C)...", ID_EXPORT_HEADER_CMSIS),
                        }),
                  Sep(),
                  Cmd("印刷(&P)...\tCtrl+P", ID_FILE_PRINT, {"Ctrl+P"}),
                  Cmd("印刷ﾌﾟﾚﾋﾞｭｰ(&V)", ID_FILE_PRINT_PREVIEW),
                  Cmd("ﾌﾟﾘﾝﾀの設定(&R)...", ID_FILE_PRINT_SETUP),
                  Sep(),
                  Recent(),
                  Sep(),
                  Cmd("ｱﾌﾟﾘｹｰｼｮﾝの終了(&X)", ID_APP_EXIT),
              }),
        Popup("編集(&E)",
              {
                  Cmd("元に戻す(&U)\tCtrl+Z", ID_EDIT_UNDO, {"Ctrl+Z", "Alt+Backspace"}),
                  Sep(),
                  Cmd("切り取り(&T)\tCtrl+X", ID_EDIT_CUT, {"Ctrl+X", "Shift+Del"}),
                  Cmd("ｺﾋﾟｰ(&C)\tCtrl+C", ID_EDIT_COPY, {"Ctrl+C", "Ctrl+Ins"}),
                  Cmd("貼り付け(&P)\tCtrl+V", ID_EDIT_PASTE, {"Ctrl+V", "Shift+Ins"}),
              }),
        Popup("表示(&V)",
              {
                  Cmd("ﾂｰﾙ ﾊﾞｰ(&T)", ID_VIEW_TOOLBAR),
                  Cmd("ｽﾃｰﾀｽ ﾊﾞｰ(&S)", ID_VIEW_STATUS_BAR),
              }),
        Popup("ﾌｧｲﾙ解析(&A)",
              {
                  Cmd("ｻﾝﾌﾟﾙ数(&L)", ID_SAMPLE_COUNT),
                  ChannelPopup("表示ﾁｬﾝﾈﾙ選択(&C)"),
                  Cmd("Waveの再描画(&U)", ID_BACK_TO_WAVE),
                  Sep(),
                  Cmd("FFT(&F)", ID_FFT),
                  Cmd("IFT(&I)", ID_IFT),
                  Sep(),
                  Cmd("ｽﾍﾟｱﾅ(&M)", ID_FILE_SPECTRUM),
                  Cmd("自己相関(&J)", ID_FILE_AUTOCORR),
                  Cmd("相互相関(&R)", ID_FILE_CROSSCORR),
                  Cmd("ｻｰﾎﾞｱﾅﾗｲｽﾞ(&S)", ID_FILE_SERVO),
                  Sep(),
                  Cmd("相関表示設定(&S)", ID_CORR_SETTINGS),
                  Cmd("ｵｼﾛ表示設定(&O)", ID_SCOPE_SETTINGS),
                  Sep(),
                  Cmd("再生(&P)", ID_PLAY),
                  Cmd("繰り返し再生(&K)", ID_PLAY_REPEAT),
                  Cmd("停止(&S)", ID_PLAY_STOP),
              }),
        Popup("窓関数(&M)",
              {
                  Cmd("Triangle(&T)", ID_WIN_TRIANGLE),
                  Cmd("Hanning(&H)", ID_WIN_HANNING),
                  Cmd("Hamming(&M)", ID_WIN_HAMMING),
                  Cmd("Blackman(&B)", ID_WIN_BLACKMAN),
                  Cmd("Kaiser(&K)", ID_WIN_KAISER),
                  Sep(),
                  Cmd("Without(&W)", ID_WIN_WITHOUT),
              }),
        Popup("結果の表示(&K)",
              {
                  Cmd("Real_Image(&R)", ID_VIEW_REAL_IMAGE),
                  Cmd("Mag_Phase(&M)", ID_VIEW_MAG_PHASE),
                  Cmd("Log_Mag(&G)", ID_VIEW_LOG_MAG),
                  Sep(),
                  Cmd("Log_Real(&L)", ID_VIEW_LOG_REAL),
                  Cmd("Niquest(&N)", ID_VIEW_NYQUIST),
                  Sep(),
                  Cmd("ｺﾋｰﾚﾝｽ表示(&C)", ID_VIEW_COHERENCE),
                  Popup("ｵｸﾀｰﾌﾞ平滑化(&O)",
                        {
                            Cmd("なし(&N)", ID_SMOOTH_OFF),
                            Cmd("1/1ｵｸﾀｰﾌﾞ(&1)", ID_SMOOTH_FIRST),
                            Cmd("1/3ｵｸﾀｰﾌﾞ(&3)", ID_SMOOTH_FIRST + 1),
                            Cmd("1/6ｵｸﾀｰﾌﾞ(&6)", ID_SMOOTH_FIRST + 2),
                            Cmd("1/12ｵｸﾀｰﾌﾞ(&T)", ID_SMOOTH_FIRST + 3),
                            Cmd("1/24ｵｸﾀｰﾌﾞ(&W)", ID_SMOOTH_FIRST + 4),
                            Cmd("1/48ｵｸﾀｰﾌﾞ(&F)", ID_SMOOTH_LAST),
                        }),
                  Sep(),
                  Cmd("遅延検出(&D)", ID_VIEW_DELAY_FINDER),
                  Cmd("位相から遅延を除く(&P)", ID_VIEW_REMOVE_DELAY),
                  Popup("基準ﾄﾚｰｽ(&B)",
                        {
                            Cmd("現在の結果を基準に記憶(&S)", ID_REF_STORE),
                            Cmd("基準を読込む(*.opr,*.frd,*.txt)(&L)...", ID_REF_LOAD),
                            Cmd("表示/非表示(&V)...", ID_REF_SHOW),
                            Cmd("差分表示(現在-基準)(&D)", ID_REF_DIFFERENCE),
                            Cmd("全て消去(&C)", ID_REF_CLEAR),
                        }),
              }),
        Popup("ｻｰﾎﾞ計算用(&O)",
              {
                  Cmd("初期設定:ｹﾞｲﾝ(&G)", ID_INIT_GAIN),
                  Cmd("..............ﾌｧｲﾙから(&L)...", ID_INIT_FILE),
                  Cmd("ｲﾝﾊﾟﾙｽ(&P)", ID_IMPULSE),
                  Cmd("Tsp信号(&T)", ID_TSP),
                  Sep(),
                  Cmd("比例ｹﾞｲﾝ(&K)", ID_GAIN),
                  Cmd("積分(&I)", ID_INTEGRAL),
                  Cmd("微分(&D)", ID_DERIVATIVE),
                  Cmd("1次遅れ進み補償(&Q)", ID_LAG_LEAD),
                  Cmd("2次振動系ﾓﾃﾞﾙ(&F)", ID_RESONANCE),
                  Cmd("ﾌｧｲﾙから(&D)...", ID_COMBINE_FILE),
                  Sep(),
                  Cmd("開ﾙｰﾌﾟ計算(&OP)", ID_OPEN_LOOP),
                  Cmd("閉ﾙｰﾌﾟ計算(&CL)", ID_CLOSED_LOOP),
                  Cmd("逆数(&IV)", ID_INVERSE),
                  Sep(),
                  Cmd("結果のﾊﾞｯﾌｧｰ書き込み(&W)", ID_MEM_STORE),
                  Cmd("結果のﾊﾞｯﾌｧｰ読み出し(&V)", ID_MEM_RECALL),
                  Sep(),
                  Cmd("計算履歴の保存(&R)", ID_HISTORY_SAVE),
                  Sep(),
                  Popup("ｻｰﾎﾞﾁｯﾌﾟﾓﾃﾞﾙ(&M)",
                        {
                            Cmd("N2ODC(ｻｰﾎﾞ)(&BS)", ID_CHIP_N2ODC_SERVO),
                            Cmd("N2ODC(ﾄﾗﾊﾞｰｽ)(&ES)", ID_CHIP_N2ODC_TRAVERSE),
                            Cmd("振動検出ﾌｨﾙﾀｰ(&AS)", ID_CHIP_VIBRATION_FILTER),
                            Sep(),
                            Cmd("東芝(ｻｰﾎﾞ)(&BS)", ID_CHIP_TOSHIBA_SERVO),
                            Cmd("NEC(ｻｰﾎﾞ)(&BS)", ID_CHIP_NEC_SERVO),
                            Cmd("ﾒﾃﾞｨｱﾃｯｸ(ｻｰﾎﾞ)(&BS)", ID_CHIP_MEDIATEK_SERVO),
                        }),
              }),
        Popup("ﾌｨﾙﾀｰ処理(&F)",
              {
                  ChannelPopup("処理ﾁｬﾝﾈﾙ選択(&C)"),
                  Sep(),
                  Popup("FIRﾌｨﾙﾀｰ選択(&W)",
                        {
                            Cmd("Rectangular(&R)", ID_FILE_FIR_RECT),
                            Cmd("Bartlett(&B)", ID_FILE_FIR_BARTLETT),
                            Cmd("BlackmanOpt(&O)", ID_FILE_FIR_BLACKMAN_OPT),
                            Cmd("Hamming(&M)", ID_FILE_FIR_HAMMING),
                            Cmd("Hanning(&N)", ID_FILE_FIR_HANNING),
                            Cmd("Kaiser(&K)", ID_FILE_FIR_KAISER),
                            Cmd("Remez(&R)", ID_FILE_FIR_REMEZ),
                            Sep(),
                            Cmd("係数ﾌｧｲﾙ(&F)", ID_FILE_FIR_COEF),
                        }),
                  Popup("IIRﾌｨﾙﾀｰの選択(&I)",
                        {
                            Cmd("Bi_Quad_Filter(&B)", ID_FILE_IIR_BIQUAD),
                            Cmd("係数ﾌｧｲﾙ(&F)", ID_FILE_IIR_COEF),
                        }),
                  Sep(),
                  Cmd("係数転送(&K)", ID_COEF_TRANSFER),
                  Cmd("ﾌｨﾙﾀｰのﾍﾙﾌﾟ(&H)", ID_FILTER_HELP),
              }),
        Popup("測定解析(&S)",
              {
                  Cmd("ｽﾍﾟｱﾅ(&M)", ID_SPECTRUM_ANALYZER),
                  Cmd("ｻｰﾎﾞｱﾅﾗｲｽﾞ(&A)", ID_SERVO_ANALYZER),
                  Cmd("自己相関(&J)", ID_AUTOCORR_METER),
                  Cmd("相互相関(&R)", ID_CROSSCORR_METER),
                  Cmd("ｵｼﾛｽｺｰﾌﾟ(&O)", ID_OSCILLOSCOPE),
                  Sep(),
                  Popup("3Dｽﾍﾟｱﾅ(&3)",
                        {
                            Cmd("Linear表示(&L)", ID_SPECTRUM_3D_LINEAR),
                            Cmd("Log表示(&G)", ID_SPECTRUM_3D_LOG),
                        }),
                  Popup("信号発生(&G)",
                        {
                            Cmd("信号発生器(&G)", ID_SIGNAL_GENERATOR),
                        }),
                  Popup("ｵｰﾃﾞｨｵ(&U)",
                        {
                            Cmd("ｵｰﾃﾞｨｵ測定(&M)", ID_AUDIO_MEASUREMENT),
                            Cmd("仮想管(&S)", ID_TUBE_AMP),
                            Cmd("ｿﾌﾄｳｪｱ無線(&W)", ID_RADIO),
                        }),
              }),
        Popup("ﾘｱﾙFIR(&R)",
              {
                  Popup("ﾌｨﾙﾀｰの選択(&C)",
                        {
                            Cmd("Rectanguler(&R)", ID_RT_FIR_RECT),
                            Cmd("Bartlett(&B)", ID_RT_FIR_BARTLETT),
                            Cmd("BrackmanOpt(&O)", ID_RT_FIR_BLACKMAN_OPT),
                            Cmd("Hamming(&M)", ID_RT_FIR_HAMMING),
                            Cmd("Hanning(&N)", ID_RT_FIR_HANNING),
                            Cmd("Kaiser(&K)", ID_RT_FIR_KAISER),
                            Sep(),
                            Cmd("Easy Remez(&Z)", ID_RT_FIR_EASY_REMEZ),
                            Cmd("Remez(&X)", ID_RT_FIR_REMEZ),
                            Sep(),
                            Cmd("自在ﾌｨﾙﾀｰ(&I)", ID_RT_FIR_FREE_FORM),
                            Cmd("係数ﾌｧｲﾙ(&F)", ID_RT_FIR_COEF),
                            Cmd("適応[LMS]ﾌｨﾙﾀｰ(&L)", ID_RT_FIR_LMS),
                        }),
                  Cmd("ﾌｨﾙﾀｰﾘﾝｸﾞ開始(&S)", ID_RT_FIR_START),
              }),
        Popup("ﾘｱﾙIIR(&I)",
              {
                  Popup("ﾌｨﾙﾀｰの選択(&C)",
                        {
                            Cmd("Bi_Quad_Filter(&B)", ID_RT_IIR_BIQUAD),
                            Cmd("Cascade Filter(&C)", ID_RT_IIR_CASCADE),
                            Cmd("係数ﾌｧｲﾙ(&F)", ID_RT_IIR_COEF),
                        }),
                  Cmd("ﾌｨﾙﾀｰﾘﾝｸﾞ開始(&S)", ID_RT_IIR_START),
              }),
        Popup("オプション(&T)",
              {
                  Cmd("環境設定(&E)", ID_ENV_SETTINGS),
                  Cmd("ｵﾌｾｯﾄ調整(&F)", ID_OFFSET_ADJUST),
                  Cmd("サウンドデバイスの選択(&D)...", ID_SOUND_DEVICE),
                  Cmd("ｻｳﾝﾄﾞﾎﾞﾘｭｰﾑ(&V)", ID_SOUND_VOLUME),
                  Sep(),
                  Cmd("ﾍﾞﾝﾁﾏｰｸﾃｽﾄ(&B)", ID_BENCHMARK),
              }),
        Popup("ﾍﾙﾌﾟ(&H)",
              {
                  Cmd("Sonalyxﾏﾆｭｱﾙ(&M)", ID_MANUAL_MAIN),
                  Cmd("ｵｰﾃﾞｨｵﾏﾆｭｱﾙ(&S)", ID_MANUAL_AUDIO),
                  Cmd("仮想真空管ﾏﾆｭｱﾙ(&T)", ID_MANUAL_TUBE),
                  Cmd("東芝専用ﾏﾆｭｱﾙ(&E)", ID_MANUAL_TOSHIBA),
                  Cmd("Sonalyxﾃﾞﾓ(&D)", ID_DEMO),
                  Sep(),
                  Cmd("ﾊﾞｰｼﾞｮﾝ情報(Sonalyx)(&A)...", ID_APP_ABOUT),
              }),
    };
}

// Depth-first search for the label of a Command with the given id. Items are visited in order and
// each popup is searched at its own position, so an earlier match anywhere in the tree wins.
// ID_CHANNEL_1 is found in the file-analysis channel popup, reached before the one under the
// filtering popup.
const char* FindIn(const std::vector<MenuItem>& items, int id) {
    for (const auto& item : items) {
        // Only Command items count; separators have no id, and the recent-files item carries one
        // but is skipped here.
        if (item.kind == MenuItem::Kind::Command && item.id == id) return item.text;
        // A popup's own id is never compared; only its children are searched, and a miss there
        // moves on to the next sibling.
        if (item.kind == MenuItem::Kind::Popup)
            if (const char* found = FindIn(item.children, id)) return found;
    }
    // No Command at this level or below has the id; an empty list gives nullptr at once.
    return nullptr;
}

} // namespace

// Returns the one shared menu tree. The function-local static is built on the first call, and C++
// guarantees it is initialised once even if several threads make that call together. It lives
// until exit, so the reference and the label pointers FindMenuText returns stay valid.
const std::vector<MenuItem>& MainMenuLayout() {
    static const std::vector<MenuItem> menu = BuildMenu();
    return menu;
}

// Lists the toolbar buttons left to right as command ids, with kToolbarSeparator marking each gap.
// Most entries are _TB ids that have prompts but no menu entry, so their not-built notices use the
// prompt. ID_FILE_PRINT and ID_APP_ABOUT are shared with the menu and are named by their menu
// labels.
const std::vector<int>& ToolbarLayout() {
    // Built once on the first call, like the menu: 27 entries, six of them separators.
    static const std::vector<int> buttons = {
        ID_INIT_FILE_TB,   ID_SAVE_RESULT_TB,    ID_FILE_PRINT,      kToolbarSeparator,
        ID_FILE_SERVO_TB,  ID_SAMPLE_COUNT_TB,   ID_BACK_TO_WAVE_TB, kToolbarSeparator,
        ID_GAIN_TB,        ID_INTEGRAL_TB,       ID_DERIVATIVE_TB,   kToolbarSeparator,
        ID_OPEN_LOOP_TB,   ID_CLOSED_LOOP_TB,    ID_INVERSE_TB,      kToolbarSeparator,
        ID_MEM_STORE_TB,   ID_MEM_RECALL_TB,     kToolbarSeparator,  ID_SPECTRUM_ANALYZER_TB,
        ID_SPECTRUM_3D_TB, ID_SERVO_ANALYZER_TB, ID_RT_FIR_START_TB, ID_SIGNAL_GENERATOR_TB,
        kToolbarSeparator, ID_BENCHMARK_TB,      ID_APP_ABOUT,
    };
    return buttons;
}

// Looks up a command's label in the main menu, building the menu first if needed, and returns
// nullptr for ids with no Command entry. The label still holds its mnemonic and shortcut column.
// For Open, "開く(&O)..." followed by a tab and Ctrl+O comes back whole, and PlainMenuText turns it
// into "開く(O)...".
const char* FindMenuText(int commandId) {
    return FindIn(MainMenuLayout(), commandId);
}
