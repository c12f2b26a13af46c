#include "sound/servo/ServoSync.h"

#include "filters/PcmSample.h"
#include "sound/servo/ServoExcitation.h"

#include <algorithm>
#include <cstdlib>

namespace {
constexpr int kFrameBytes = 4; // 16-bit stereo
} // namespace

std::optional<int> servo::FindOnset(const std::uint8_t* frames, int searchFrames, int stepFrames,
                                    int quietSteps) {
    if (stepFrames <= 0) return std::nullopt;
    int quiet = 0;
    for (int f = 0; f < searchFrames; f += stepFrames) {
        const int x = pcmio::Read16(frames + static_cast<std::size_t>(f) * kFrameBytes);
        if (std::abs(x) < kQuietLimit) {
            ++quiet;
            continue;
        }
        if (quiet > quietSteps) return f;
        quiet = 0;
    }
    return std::nullopt;
}

int servo::BlockStartOf(int onset, int stepFrames, int quietSteps, int periodFrames) {
    return std::clamp(onset - quietSteps * stepFrames, 0, periodFrames);
}

int servo::FindBlockStart(const std::uint8_t* frames, int searchFrames, int stepFrames,
                          int quietSteps, int periodFrames) {
    const std::optional<int> onset = FindOnset(frames, searchFrames, stepFrames, quietSteps);
    return BlockStartOf(onset.value_or(0), stepFrames, quietSteps, periodFrames);
}

int servo::FirstLoudFrame(const std::uint8_t* frames, int onset, int stepFrames, int quietSteps) {
    for (int f = std::max(0, onset - quietSteps * stepFrames); f < onset; ++f)
        if (std::abs(pcmio::Read16(frames + static_cast<std::size_t>(f) * kFrameBytes)) >=
            kQuietLimit)
            return f;
    return onset;
}

int servo::QuietSteps(int excitation, int pow, int downExp, int taps) {
    int extra = 0;
    switch (excitation) {
    case kTsp1:
        extra = 31;
        break;
    case kTsp2:
        extra = 16;
        break;
    case kBurst1:
    case kBurst2:
        extra = 32;
        break;
    default:
        return 0;
    }
    const long long alignBytes = kFrameBytes * static_cast<long long>((1 << downExp) - 1) * taps;
    return static_cast<int>(alignBytes / (1LL << (downExp + pow + 2))) + extra;
}
