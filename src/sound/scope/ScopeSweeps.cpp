/*
 * Turns a sweep index and a rate into frame counts, display step, buffer size, trigger level and
 * rate-button texts. FullSweepFrames feeds DisplayStep, and both feed SweepFrames, which gives the
 * frames the document holds.
 */
#include "sound/scope/ScopeSweeps.h"

#include "document/DocumentLimits.h"
#include "dsp/FloatToInt.h"

#include <algorithm>
#include <cmath>

namespace {
// Sweep lengths in microseconds and the texts of the sweep edit.
constexpr long long kMicroseconds[] = {1000,   2000,   5000,   10000,   20000,  50000,
                                       100000, 200000, 500000, 1000000, 2000000};
constexpr const char* kTexts[] = {"0.1", "0.2", "0.5", "1",   "2",  "5",
                                  "10",  "20",  "50",  "100", "200"};
} // namespace

int scope::FullSweepFrames(int index, int rate) {
    index = std::clamp(index, kMinSweep, kMaxSweep);
    // Index 4 at 48000 Hz is 10000 microseconds, which gives 480 frames.
    return static_cast<int>(static_cast<long long>(rate) * kMicroseconds[index - 1] / 1000000);
}

int scope::DisplayStep(int index, int rate, int over) {
    const long long samples =
        static_cast<long long>(FullSweepFrames(index, rate)) * std::max(over, 1);
    // Ceiling division: 192000 samples against a capacity of 96000 gives k = 2.
    return static_cast<int>(
        std::max(1LL, (samples + limits::kWaveCapacity - 1) / limits::kWaveCapacity));
}

int scope::SweepFrames(int index, int rate, int over) {
    return FullSweepFrames(index, rate) / DisplayStep(index, rate, over);
}

const char* scope::SweepText(int index) {
    return kTexts[std::clamp(index, kMinSweep, kMaxSweep) - 1];
}

int scope::BufferFrames(int rate) {
    // 48000 × 40 / 1000 = 1920 frames.
    return rate * kBlockMilliseconds / 1000;
}

int scope::TriggerLevel(int percent, int rangeExp) {
    // 50 percent at range exponent 0 gives 65536 × 50 × 0.005 = 16384; each step up in the
    // exponent halves it.
    const double level =
        65536.0 / std::ldexp(1.0, rangeExp) * percent * static_cast<double>(0.005f);
    return SaturateToInt32(level);
}

int scope::SupportedRate(int rate) {
    return rate == 44100 || rate == 96000 ? rate : 48000;
}

std::string scope::RateButtonText(int rate) {
    return rate == 44100 ? "Fs=44.1kHz" : rate == 96000 ? "Fs=96kHz" : "Fs=48kHz";
}

int scope::NextRate(int rate) {
    return rate == 44100 ? 48000 : rate == 48000 ? 96000 : 44100;
}
