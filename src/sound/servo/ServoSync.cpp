/*
 * Finds the excitation in recorded 16-bit stereo buffers by reading ch1, the first sample of each
 * 4-byte frame. FindOnset walks a coarse grid of q-frame steps, FirstLoudFrame sharpens that onset
 * to a single frame, and BlockStartOf backs off Q steps from it. PeriodRotation aligns a TSP
 * period by circular cross-correlation, and QuietSteps supplies the Q that every other call takes.
 */
#include "sound/servo/ServoSync.h"

#include "dsp/Dft.h"
#include "filters/PcmSample.h"
#include "sound/servo/ServoExcitation.h"

#include <algorithm>
#include <cstdlib>

namespace {
constexpr int kFrameBytes = 4; // 16-bit stereo
} // namespace

std::optional<int> servo::FindOnset(const std::uint8_t* frames, int searchFrames, int stepFrames,
                                    int quietSteps) {
    // A non-positive step would never advance the loop, so no onset is reported.
    if (stepFrames <= 0) return std::nullopt;
    int quiet = 0;
    // With step 4 and Q 2, quiet samples at 0, 4 and 8 bring the count to 3; a loud sample at 12
    // then returns 12, because 3 > 2.
    for (int f = 0; f < searchFrames; f += stepFrames) {
        const int x = pcmio::Read16(frames + static_cast<std::size_t>(f) * kFrameBytes);
        if (std::abs(x) < kQuietLimit) {
            ++quiet;
            continue;
        }
        // A loud sample after too short a quiet run resets the count, so only a long enough
        // silence marks an onset.
        if (quiet > quietSteps) return f;
        quiet = 0;
    }
    return std::nullopt;
}

int servo::BlockStartOf(int onset, int stepFrames, int quietSteps, int periodFrames) {
    // With onset 12, Q 2 and step 4 the start is 4; with onset 4 it is clamped to 0.
    return std::clamp(onset - quietSteps * stepFrames, 0, periodFrames);
}

int servo::FindBlockStart(const std::uint8_t* frames, int searchFrames, int stepFrames,
                          int quietSteps, int periodFrames) {
    const std::optional<int> onset = FindOnset(frames, searchFrames, stepFrames, quietSteps);
    return BlockStartOf(onset.value_or(0), stepFrames, quietSteps, periodFrames);
}

int servo::FirstLoudFrame(const std::uint8_t* frames, int onset, int stepFrames, int quietSteps) {
    // Each frame of the Q steps before the onset is checked, because the walk only probed every
    // step; if none is loud, the onset itself is returned.
    for (int f = std::max(0, onset - quietSteps * stepFrames); f < onset; ++f)
        if (std::abs(pcmio::Read16(frames + static_cast<std::size_t>(f) * kFrameBytes)) >=
            kQuietLimit)
            return f;
    return onset;
}

int servo::PeriodRotation(const std::vector<std::int16_t>& x, const std::uint8_t* frames) {
    const int n = static_cast<int>(x.size());
    if (n < 2) return 0;
    std::vector<float> xr(n), xi(n, 0.0f), br(n), bi(n, 0.0f);
    for (int i = 0; i < n; ++i) {
        xr[i] = x[i];
        br[i] =
            static_cast<float>(pcmio::Read16(frames + static_cast<std::size_t>(i) * kFrameBytes));
    }
    Dft dft;
    DftPlan plan;
    // If the plan cannot be built, the rotation falls back to 0.
    if (dft.Init(plan, n, n) != 0) return 0;
    dft.Transform(plan, 0, xr.data(), xi.data());
    dft.Transform(plan, 0, br.data(), bi.data());
    // conj(B) X: the transform of sum_i b[i] x[i + r].
    for (int k = 0; k < n; ++k) {
        const float re = br[k] * xr[k] + bi[k] * xi[k];
        const float im = br[k] * xi[k] - bi[k] * xr[k];
        br[k] = re;
        bi[k] = im;
    }
    dft.Transform(plan, 1, br.data(), bi.data());
    dft.Free(plan);
    // The peak is taken on the real part of the inverse transform, and on a tie the first index
    // wins.
    return static_cast<int>(std::max_element(br.begin(), br.end()) - br.begin());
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
        // The continuous random and the external source need no quiet run, so they return 0 before
        // the down-sampling term.
        return 0;
    }
    const long long alignBytes = kFrameBytes * static_cast<long long>((1 << downExp) - 1) * taps;
    // With downExp 1, 64 taps and pow 3 the term is 4 × 1 × 64 = 256 bytes over 2^6 = 64, giving 4
    // steps before the extra is added.
    return static_cast<int>(alignBytes / (1LL << (downExp + pow + 2))) + extra;
}
