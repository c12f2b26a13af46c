// The set-up every block-sized instrument runs before its panel opens: sound-card checks, the
// conditions dialog, the down-sampling filter and the capture area.
#include "sound/settings/MeasurementSetUp.h"

#include "document/CKymoDoc.h"
#include "document/DataKinds.h"
#include "document/DocumentUi.h"
#include "dsp/WindowKinds.h"
#include "filters/DecimationFilter.h"
#include "sound/engine/SoundCard.h"
#include "sound/engine/SoundMessages.h"
#include "sound/engine/SoundReports.h"
#include "sound/settings/MeasConditions.h"
#include "sound/settings/MeasMessages.h"
#include "sound/spectrum/CaptureArea.h"
#include "sound/spectrum/LiveSpectrum.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {
// The top level drops by 100 and its step by 10, which keeps m_nTopLevel equal to ten times
// m_nTopLevelStep.
constexpr int kTopLevelDrop = 100;
} // namespace

int SetUpMeasurement(CKymoDoc& doc, ISoundCard* card, const MeasConditionMode& mode) {
    WaveInCaps caps;
    // caps is also needed later for the format check, so a failed query ends the set-up here.
    if (!card || card->GetInDevCaps(caps) != mmres::NoError) {
        ReportNoSoundCard(doc.Ui());
        return 0;
    }
    // Stored widths 2 and 3 pass the settings check, and they are turned into 16 bits here.
    if (doc.m_nMeasBits != meas::kBits8 && doc.m_nMeasBits != meas::kBits16) {
        doc.Ui().ShowMessage(measmsg::kWidthTo16);
        doc.m_nMeasBits = meas::kBits16;
        doc.m_nTopLevelStep -= kTopLevelDrop / 10;
        doc.m_nTopLevel -= kTopLevelDrop;
    }

    CMeasConditions c(mode, doc.Ui());
    // The dialog is filled from the document. An out-of-range rate falls back to 48000 Hz, and 16
    // bits or stereo are forced where the mode demands them.
    c.rateIndex = doc.m_nMeasRate >= 0 && doc.m_nMeasRate < meas::kRateCount ? doc.m_nMeasRate
                                                                             : meas::kRate48000;
    c.bitsIndex = mode.allow8Bit ? doc.m_nMeasBits : meas::kBits16;
    c.channelsIndex = mode.twoChannel ? meas::kStereo : doc.m_nMeasCh;
    c.pow = doc.m_nPow;
    // The document's window type is the combo index plus 1. A type that applies no window shows as
    // "窓なし".
    c.windowIndex = wnd::Applies(doc.m_nWindowType) ? doc.m_nWindowType - 1 : meas::kWindowNone;
    c.downExp = doc.m_nDownExp;
    // A characteristic is offered only for two-channel measurement that is not correlation.
    // Otherwise "無効" disables the field.
    c.characteristic = mode.twoChannel && !mode.correlation
                           ? meas::CharacteristicText(doc.m_nCharacteristic)
                           : meas::kInvalid;
    // A toolbar start skips the dialog and keeps the stored conditions. A cancelled dialog returns
    // 0 before the document has taken any of its values.
    if (!doc.m_bFromToolbar && !doc.Ui().AskMeasConditions(c)) return 0;

    doc.m_nMeasRate = c.rateIndex;
    doc.m_nMeasBits = c.bitsIndex;
    doc.m_nMeasCh = c.channelsIndex;
    doc.SetPow(c.pow);
    if (c.windowIndex >= 0 && c.windowIndex < meas::kWindowNone) {
        doc.m_nWindowType = c.windowIndex + 1;
        doc.MakeWindow(1, doc.m_bFromToolbar, doc.m_nWindowType, doc.m_nPoints);
    } else {
        doc.m_nWindowType = wnd::None;
    }
    doc.m_nDownExp = c.downExp;
    const int characteristic = meas::CharacteristicOfText(c.characteristic);
    // m_bCharUsed is set only when a characteristic came back. With "無効", the stored
    // characteristic is kept for the next time.
    doc.m_bCharUsed = characteristic != 0 ? 1 : 0;
    if (characteristic != 0) doc.m_nCharacteristic = characteristic;
    // Making the analysed count equal to m_nPoints lets PrepareCapturedBlock accept the block.
    doc.m_nAnalyseCount = doc.m_nPoints;

    const int rate = meas::RateOfIndex(doc.m_nMeasRate);
    const int bits = doc.m_nMeasBits == meas::kBits8 ? 8 : 16;
    const int channels = doc.m_nMeasCh == meas::kMono ? 1 : 2;
    // The format has to be listed in the card's capabilities and also accepted by the card itself.
    if (!(caps.formats & wavecaps::FormatBit(rate, bits, channels)) ||
        !card->IsFormatSupported(MakePcmFormat(rate, bits, channels))) {
        doc.Ui().ShowMessage(measmsg::kModeUnsupported);
        return 0;
    }
    if (channels != 1 && channels != 2) {
        doc.Ui().ShowMessage(measmsg::kBadChannels);
        return 0;
    }
    // Decimation taps are needed only when down-sampling. CaptureFrames adds (2^d - 1) times this
    // count to the captured frames.
    doc.m_nDecimTaps = doc.m_nDownExp != 0 ? DecimationTapsFor(rate, doc.m_nPow) : 0;
    if (!AllocateCaptureArea(doc)) {
        doc.Ui().ShowMessage(sndmsg::kAllocFailed, MessageIcon::Error);
        return 0;
    }
    // The sample interval after down-sampling is 2^d / rate. For example, 48000 Hz with an
    // exponent of -2 gives 4 / 48000 ≈ 83.3 µs.
    doc.m_fDt = static_cast<float>(std::ldexp(1.0, -doc.m_nDownExp) / rate);
    doc.disp_mode3 = channels == 1 ? chan::Ch1 : chan::Both;
    return 1;
}

// The dialog mode leaves allow8Bit at its default of true. m_bFromToolbar is reset after the
// set-up, so later set-ups show the dialog unless a caller sets it again.
int BeginBlockInstrument(CKymoDoc& doc, ISoundCard* card, bool fromToolbar, bool dualCh,
                         bool corrMode) {
    ClearAccumulators(doc);
    doc.m_nRealUpdates = 0;
    doc.m_bDualCh = dualCh ? 1 : 0;
    doc.m_bCorrMode = corrMode ? 1 : 0;
    doc.m_bFromToolbar = fromToolbar ? 1 : 0;
    MeasConditionMode mode;
    mode.twoChannel = dualCh;
    mode.correlation = corrMode;
    const int ok = SetUpMeasurement(doc, card, mode);
    doc.m_bFromToolbar = 0;
    return ok;
}
