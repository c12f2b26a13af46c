#pragma once

// Message texts of the sound engine and the instruments' start and stop, exactly as shown.
namespace sndmsg {
inline constexpr const char* kStartFailed = "waveInStart_FALSE!!";
inline constexpr const char* kPrepareFailed = "Prepare_FALSE!!";
inline constexpr const char* kAddBufferFailed = "AddBuf_FALSE!!";
inline constexpr const char* kOutPrepareFailed = "RP_Prepare_FALSE!!";
inline constexpr const char* kHandleBusy = "別のスレッドがハンドルを使用中である!!";
inline constexpr const char* kInvalidHandle = "デバイスハンドルが無効である!!";
inline constexpr const char* kNoDriver = "デバイスドライバがない!!";
inline constexpr const char* kNoMemory = " メモリを割り当てられない、またはロックできない!!";
inline constexpr const char* kUnprepared = "  バッファが準備されていない!!";
// The names the audio measurement shows after "waveInStart_FALSE!!" for results 5, 6 and 7.
inline constexpr const char* kStartInvalHandle = "MMSYSERR_INVALHANDLE!!";
inline constexpr const char* kStartNoDriver = "MMSYSERR_NODRIVER!!";
inline constexpr const char* kStartNoMem = "MMSYSERR_NOMEM!!";
inline constexpr const char* kMeasuring = "測定中ですので終了させて下さい!";
inline constexpr const char* kFilterRunning = "録再動作中ですので終了させて下さい!";
inline constexpr const char* kNotMeasuring = "測定はしないのですね！";
inline constexpr const char* kInitFailed = "initRSound()でｴﾗｰです";
inline constexpr const char* kNoSoundCard = "サウンドカードがないのでは！！";
inline constexpr const char* kAllocFailed = "ﾒﾓﾘの確保ができませんでした。";
// Second line under kNoSoundCard: how to go on without a card.
inline constexpr const char* kVirtualCardHint =
    "サウンドカードがなくても、オプションの「サウンドデバイスの選択」で仮想サウンドカードを選べば"
    "測定できます。";
// Shown when a card could not be opened (followed by the device's own reason).
inline constexpr const char* kOpenFailed = "サウンドカードを開けませんでした。";
// Shown when a card stops answering while running (followed by the device's own reason).
inline constexpr const char* kDeviceLost = "サウンドカードとの接続が切れたので測定を停止しました。";
// An instrument's start on a wiring that does not bring its stimulus back: part 1, the
// wiring's words of the inputs concerned ("in2=src"), part 2.
inline constexpr const char* kNoStimulusBack1 = "サウンドカードの接続 (";
inline constexpr const char* kNoStimulusBack2 =
    ") では、この測定の出力信号が解析する入力に戻りません。\n"
    "測定値は入力に入っている別の信号のものになります。\n"
    "「サウンドデバイスの選択」でﾙｰﾌﾟﾊﾞｯｸかDUTのﾌﾟﾘｾｯﾄを選んで下さい。";
} // namespace sndmsg
