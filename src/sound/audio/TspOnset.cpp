/*
 * Finds where a TSP burst begins in a captured stereo buffer by reading one channel's 16-bit value
 * every 512 bytes. FindOnsetProbe does the shared search. TspOnsetStart turns its result into a
 * frame-aligned byte start 16 probes earlier. TspOnsetFrame refines it to the first loud frame.
 * Each of the two runs the search itself, so either can be called alone.
 */
#include "sound/audio/TspOnset.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {
constexpr std::size_t kProbeStep = 512;
constexpr int kProbeLoud = 3000;
constexpr int kQuietProbes = 16;

// Where the 16-bit probes of `channel` find the onset: the byte offset of the first loud probe
// after more than kQuietProbes quiet ones, counted from the channel's first probe; `first` gets
// that first probe's offset. False when no onset is found.
bool FindOnsetProbe(const std::uint8_t* buffer, std::size_t len, int channel, int widthCode,
                    std::size_t& first, std::size_t& offset) {
    // Width code 1 means 16-bit samples. Any other code means 32-bit containers, probed at their
    // upper half (byte 2 of the sample).
    const bool wide = widthCode != 1;
    const std::size_t sample = wide ? 4 : 2;
    first = static_cast<std::size_t>(channel) * sample + (wide ? 2 : 0);
    int quiet = 0;
    // 512 is a multiple of both frame sizes (4 and 8 bytes), so every probe falls on the same
    // channel's sample.
    for (std::size_t pos = first; pos + 2 <= len; pos += kProbeStep) {
        std::int16_t v;
        std::memcpy(&v, buffer + pos, 2);
        if (std::abs(static_cast<int>(v)) < kProbeLoud) {
            ++quiet;
            continue;
        }
        // A loud probe that follows 16 or fewer quiet probes restarts the count instead.
        if (quiet > kQuietProbes) {
            offset = pos - first;
            return true;
        }
        quiet = 0;
    }
    return false;
}

} // namespace

std::size_t audio::TspOnsetStart(const std::uint8_t* buffer, std::size_t len, int channel,
                                 int widthCode, bool* found) {
    std::size_t first = 0, offset = 0;
    const bool onset = FindOnsetProbe(buffer, len, channel, widthCode, first, offset);
    if (found) *found = onset;
    if (!onset) return 0;
    const std::size_t sample = widthCode != 1 ? 4 : 2;
    const long long start =
        static_cast<long long>(offset) - static_cast<long long>(kQuietProbes * kProbeStep);
    const auto limited = static_cast<std::size_t>(std::clamp<long long>(start, 0, len / 2));
    // The start is rounded down to a whole frame; 12288 is already a multiple of 4 for 16-bit
    // frames.
    return limited - limited % (2 * sample);
}

long long audio::TspOnsetFrame(const std::uint8_t* buffer, std::size_t len, int channel,
                               int widthCode) {
    std::size_t first = 0, offset = 0;
    if (!FindOnsetProbe(buffer, len, channel, widthCode, first, offset)) return -1;
    const std::size_t frameBytes = 2 * (widthCode != 1 ? 4 : 2);
    const std::size_t onset = offset / frameBytes;
    // The 16 quiet probes span 8192 bytes: 2048 frames of 16 bits, or 1024 frames of 32 bits.
    const std::size_t back = kQuietProbes * kProbeStep / frameBytes;
    for (std::size_t f = onset > back ? onset - back : 0; f < onset; ++f) {
        std::int16_t v;
        // first holds the byte position of the channel and of the upper half, so each read takes
        // the same sample the probes read.
        std::memcpy(&v, buffer + f * frameBytes + first, 2);
        if (std::abs(static_cast<int>(v)) >= kProbeLoud) return static_cast<long long>(f);
    }
    return static_cast<long long>(onset);
}
