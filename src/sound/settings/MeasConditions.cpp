/*
 * Maps the measurement dialog's indexes to sample rates, point counts, window and characteristic
 * texts. CMeasConditions keeps the dialog's choices consistent with its mode: it forces stereo for
 * two-channel work, refuses 8 bits unless allowed, clamps the rate and the down-sampling, and
 * keeps the down-sampled band at 100 Hz or more.
 */
#include "sound/settings/MeasConditions.h"

#include "document/DocumentUi.h"
#include "document/FileAnalysis.h"
#include "sound/settings/MeasMessages.h"

#include <algorithm>

namespace {
constexpr int kRates[meas::kRateCount] = {11025, 22050, 32000, 44100, 48000, 96000};
constexpr const char* kRateTexts[meas::kRateCount] = {"11025Hz", "22050Hz", "32000Hz",
                                                      "44100Hz", "48000Hz", "96000Hz"};
constexpr const char* kWindowTexts[] = {"ﾄﾗｲｱﾝｸﾞﾙ", "ﾊﾆﾝｸﾞ", "ﾊﾐﾝｸﾞ", "ﾌﾞﾗｯｸﾏﾝ", "ｶｲｻﾞｰ", "窓なし"};
constexpr const char* kCharacteristics[] = {"Close特性", "Open(+)特性", "Open(-)特性"};
constexpr int kMinDownExp = -6;
constexpr int kLowestBandwidth = 100; // Hz
} // namespace

const char* const meas::kInvalid = "無効";

int meas::RateOfIndex(int index) {
    // Any index outside the table falls back to 48000 Hz.
    return index >= 0 && index < kRateCount ? kRates[index] : 48000;
}

int meas::IndexOfRate(int rate) {
    for (int i = 0; i < kRateCount; ++i)
        if (kRates[i] == rate) return i;
    return -1;
}

const char* meas::RateText(int index) {
    return index >= 0 && index < kRateCount ? kRateTexts[index] : "";
}

std::string meas::PointsText(int pow) {
    // The power is clamped to 0..8 and shifted by 7, so pow 3 shows 1024 followed by the unit
    // character.
    return std::to_string(1 << (std::clamp(pow, 0, 8) + 7)) + "点";
}

const char* meas::WindowText(int index) {
    return index >= 0 && index <= kWindowNone ? kWindowTexts[index] : "";
}

const char* meas::CharacteristicText(int characteristic) {
    // The characteristic codes index the table from kClose at position 0; any other code shows
    // kInvalid.
    return characteristic >= kClose && characteristic <= kOpenMinus
               ? kCharacteristics[characteristic - 1]
               : kInvalid;
}

int meas::CharacteristicOfText(const std::string& text) {
    for (int c = kClose; c <= kOpenMinus; ++c)
        if (text == kCharacteristics[c - 1]) return c;
    // Unknown text gives 0, and CycleCharacteristic then leaves the text as it is.
    return 0;
}

CMeasConditions::CMeasConditions(const MeasConditionMode& mode, IDocumentUi& ui)
    : characteristic(meas::kInvalid), m_mode(mode), m_ui(ui) {}

std::string CMeasConditions::ModeLabel() const {
    return CharacteristicEnabled() ? "ｻｰﾎﾞ測定ﾓｰﾄﾞ" : "";
}

std::string CMeasConditions::WindowNote() const {
    if (!m_mode.twoChannel || m_mode.correlation) return measmsg::kWindowNoteInput;
    return m_mode.tspExcitation ? measmsg::kWindowNoteTsp : measmsg::kWindowNoteRandom;
}

std::string CMeasConditions::BandwidthText() const {
    return DownSampleText(downExp, meas::RateOfIndex(rateIndex));
}

void CMeasConditions::SelectChannels(int index) {
    // In two-channel mode a mono request is refused with the message for the mode in use, and
    // stereo is kept.
    if (index == meas::kMono && m_mode.twoChannel) {
        // The cross-correlation needs both channels as much as the servo analyzer does.
        m_ui.ShowMessage(m_mode.correlation ? measmsg::kCrossStereoOnly : measmsg::kStereoOnly);
        channelsIndex = meas::kStereo;
        return;
    }
    channelsIndex = index == meas::kMono ? meas::kMono : meas::kStereo;
}

void CMeasConditions::SelectBits(int index) {
    // When 8 bits are not allowed, the request is ignored silently and the width stays as it was.
    if (index == meas::kBits8 && !m_mode.allow8Bit) return;
    bitsIndex = index == meas::kBits8 ? meas::kBits8 : meas::kBits16;
}

void CMeasConditions::SelectRate(int index) {
    // A lower rate can push the down-sampled top frequency under the floor, so the bandwidth is
    // checked again.
    rateIndex = std::clamp(index, 0, meas::kRateCount - 1);
    CheckBandwidth();
}

void CMeasConditions::StepDownSampling(int delta) {
    // 0 means no down-sampling, and -6 is the deepest allowed.
    downExp = std::clamp(downExp + delta, kMinDownExp, 0);
    CheckBandwidth();
}

void CMeasConditions::CheckBandwidth() {
    // Each pass backs off one down-sampling step and shows a message, until the band reaches 100
    // Hz or down-sampling is off.
    while (downExp < 0 &&
           DownSampledTopFrequency(downExp, meas::RateOfIndex(rateIndex)) < kLowestBandwidth) {
        m_ui.ShowMessage(measmsg::kDownSampleLimit);
        ++downExp;
    }
}

void CMeasConditions::CycleCharacteristic() {
    const int c = meas::CharacteristicOfText(characteristic);
    if (c == 0) return;
    // The characteristic cycles kClose, then the next codes up to kOpenMinus, and then back to
    // kClose.
    characteristic = meas::CharacteristicText(c == meas::kOpenMinus ? meas::kClose : c + 1);
}
