#pragma once

// Texts of the audio measurement.
namespace audiomsg {
inline constexpr const char* kTestFileAnnounce =
    "ﾌﾙｽﾍﾟｯｸ測定でFS=%dkHz ﾋﾞｯﾄ幅=%d ﾋﾞｯﾄ ﾃﾞｰﾀｰ長=%d\nにて再生専用測定Waveﾌｧｲﾙを作成します。";
inline constexpr const char* kTestFileNotWritten = "書き込みの中止、若しくは失敗しました";
inline constexpr const char* kLoadFailedHeader = "読み出しに失敗しました1。";
inline constexpr const char* kLoadFailedCurves = "読み出しに失敗しました2。";
inline constexpr const char* kSwitchToDirect = "自動録再ﾓｰﾄﾞに移行します！！";
inline constexpr const char* kEmptyFile = "ﾛｰﾄﾞ表示ｴﾗｰ！　測定してない空ﾌｧｲﾙのようです。";
inline constexpr const char* kNoData = "測定ﾃﾞｰﾀｰがありません。";
inline constexpr const char* kSaveAnnounceTail = "\nで保存致します";
inline constexpr const char* kNeedExtension = "拡張子を指定して下さい(*.opr|*.csv)";
inline constexpr const char* kCalibrateFirst = "ONﾎﾞﾀﾝでｷｬﾘﾌﾞﾚｰｼｮﾝして下さい。";
inline constexpr const char* kNoRate = "ｵｰﾃﾞｨｵ測定ではFS=44.1kHz以上をｻﾎﾟｰﾄします";
inline constexpr const char* kNo8Bit = "ｵｰﾃﾞｨｵ測定では16bit以上をｻﾎﾟｰﾄします";
inline constexpr const char* kNoMemory = "ﾒﾓﾘの確保ができませんでした。";
inline constexpr const char* kInitFailed = "initRSound()でｴﾗｰです";
// The results store had no room for an item's curves; the run ends there.
inline constexpr const char* kStoreFull = "測定ﾃﾞｰﾀｰの保存領域が一杯です。測定を終了します。";
// The detail settings' checks ("詳細設定"); the formats take the limit in kHz (or the dB to take
// off the IM levels).
inline constexpr const char* kThdLevelRange = "THD測定ﾚﾍﾞﾙが範囲外です(0～-40dB)";
inline constexpr const char* kImLevelRange = "IM測定ﾚﾍﾞﾙが範囲外です(-3～-40dB)";
inline constexpr const char* kImLevelsTooHigh =
    "両方、又はどちらかのIM測定ﾚﾍﾞﾙが高過ぎます。\n  あとﾄｰﾀﾙで%ddB程下げて下さい。";
inline constexpr const char* kThdFreqRange = "THD測定周波数が範囲外です(40Hz～%dkHz)";
inline constexpr const char* kIm1FreqRange = "IM(1)の測定周波数が範囲外です(60Hz～%dkHz)";
inline constexpr const char* kIm2FreqRange = "IM(2)の測定周波数が範囲外です(60Hz～%dkHz)";
inline constexpr const char* kFreqDisplayRange = "周波数特性表示の範囲外です。(20Hz～%dkHz)";
inline constexpr const char* kStartBeforeReference = "ｽﾀｰﾄしてから基準ﾚﾍﾞﾙを取得して下さい。";
inline constexpr const char* kManualModeNotice =
    "この手動録音モードでは測定法に熟知していることと、\n "
    "信号発生も自分で行う必要があります。"
    "\n\n "
    "注)このﾓｰﾄﾞは周波数特性と漏話をｻﾎﾟｰﾄしません。\n　　また、各項目毎の測定になります。";
inline constexpr const char* kSynchronousRateNotice =
    "試験信号作成時(Waveﾌｧｲﾙ)のｻﾝﾌﾟﾘﾝｸﾞ周波数(FS)\nに設定して下さい。";
} // namespace audiomsg
