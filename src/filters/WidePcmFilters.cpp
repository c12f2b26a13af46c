/*
 * Filters the raw PCM frames of the wide codings from src into dst. Each routine copies the header
 * bytes, then the frames, and overwrites only the samples of the channels that the channel mode
 * selects. Samples are read into doubles with ReadNativeSample, filtered, and written back with
 * StoreNativeSample at byte offsets that SampleAt derives from the frame index, the block size and
 * the sample width. When WidePcmLayout::Valid fails or there are no frames, every routine returns
 * after copying only the header. The FIR routine shifts frames by the tap count; the biquad and
 * cascade routines keep frame positions.
 */
#include "filters/WidePcmFilters.h"

#include <algorithm>
#include <cstring>
#include <vector>

// A layout is usable only with a positive sample width, one or two channels, and a block wide
// enough for all samples of a frame; for example, a 3-byte coding in stereo needs blockSize of at
// least 6.
bool WidePcmLayout::Valid() const {
    const int bytes = WaveCodingBytes(coding);
    return bytes > 0 && (channels == 1 || channels == 2) && blockSize >= channels * bytes;
}

namespace {

struct Selected {
    bool ch1 = false;
    bool ch2 = false;
};

// Mono data filters its only channel for Ch1, Ch2 or Both, so a Ch2 request on mono still filters
// channel 1; channel 2 is filtered only on stereo data.
Selected SelectedChannels(int channelMode, int channels) {
    Selected s;
    s.ch1 = channelMode == chmode::Ch1 || channelMode == chmode::Both ||
            (channels == 1 && channelMode == chmode::Ch2);
    s.ch2 = channels == 2 && (channelMode == chmode::Ch2 || channelMode == chmode::Both);
    return s;
}

// Channel `ch` (0 or 1) of `frames` frames as centred values in the samples' own units.
std::vector<double> ReadChannel(const WidePcmLayout& L, int ch, int frames,
                                const std::uint8_t* in) {
    // The whole channel is read up front, so the FIR loop can index earlier samples x[i-k] by
    // frame number without decoding bytes again.
    const int width = WaveCodingBytes(L.coding);
    std::vector<double> x(static_cast<std::size_t>(frames));
    for (int f = 0; f < frames; ++f)
        x[static_cast<std::size_t>(f)] = ReadNativeSample(
            in + static_cast<std::size_t>(f) * L.blockSize + static_cast<std::size_t>(ch * width),
            L.coding);
    return x;
}

// The address is frame * blockSize + ch * width, so padding bytes after the samples of a frame are
// never addressed here.
std::uint8_t* SampleAt(const WidePcmLayout& L, std::uint8_t* data, int frame, int ch) {
    return data + static_cast<std::size_t>(frame) * L.blockSize +
           static_cast<std::size_t>(ch * WaveCodingBytes(L.coding));
}

} // namespace

void FirFilterWide(int channelMode, int frames, const WidePcmLayout& L, int taps, const double* h,
                   int headSize, const std::uint8_t* src, std::uint8_t* dst) {
    // The header is copied even when the layout is invalid or frames <= 0; in those cases the
    // frame bytes of dst are left as they were.
    if (headSize > 0) std::memcpy(dst, src, static_cast<std::size_t>(headSize));
    if (!L.Valid() || frames <= 0) return;
    // A null h counts as 0 taps, and so does a negative count. With 0 taps every frame keeps its
    // position, but each selected channel is stored as 0.0, because the sum has no terms.
    taps = h ? std::max(taps, 0) : 0;
    const std::uint8_t* in = src + headSize;
    std::uint8_t* out = dst + headSize;
    // Only input frames i = taps ... frames-1 produce output. For example, frames 100 and taps 31
    // give 69 outputs, and dst frames 69 ... 99 become zero bytes; when taps >= frames, every
    // frame is silence.
    const int outputs = std::max(frames - taps, 0);
    const auto block = static_cast<std::size_t>(L.blockSize);
    // Frames the filter does not reach: silence (all-zero bytes in every wide coding).
    std::memset(out + static_cast<std::size_t>(outputs) * block, 0,
                static_cast<std::size_t>(frames - outputs) * block);
    if (outputs == 0) return;
    // Every output frame starts as the input frame `taps` later; filtered samples replace it.
    std::memcpy(out, in + static_cast<std::size_t>(taps) * block,
                static_cast<std::size_t>(outputs) * block);
    const Selected sel = SelectedChannels(channelMode, L.channels);
    for (int ch = 0; ch < 2; ++ch) {
        if (!(ch == 0 ? sel.ch1 : sel.ch2)) continue;
        // x holds the unshifted input, so output j sums input frames j+taps down to j+1.
        const std::vector<double> x = ReadChannel(L, ch, frames, in);
        for (int j = 0; j < outputs; ++j) {
            const int i = j + taps;
            double y = 0.0;
            for (int k = 0; k < taps; ++k) y += h[k] * x[static_cast<std::size_t>(i - k)];
            // Only this channel's bytes are overwritten; the other channel and any padding keep
            // the shifted copy.
            StoreNativeSample(SampleAt(L, out, j, ch), L.coding, y);
        }
    }
    // When exactly one stereo channel is filtered, the other is copied again with lag taps -
    // taps/2 instead of the full shift. For odd taps this is the centre of the window j+1 ...
    // j+taps; for example, taps 31 gives lag 16.
    if (L.channels == 2 && sel.ch1 != sel.ch2) {
        const int copied = sel.ch1 ? 1 : 0;
        const int width = WaveCodingBytes(L.coding);
        const int lag = taps - taps / 2;
        for (int j = 0; j < outputs; ++j)
            std::memcpy(SampleAt(L, out, j, copied),
                        in + static_cast<std::size_t>(j + lag) * block +
                            static_cast<std::size_t>(copied * width),
                        static_cast<std::size_t>(width));
    }
}

void BiquadFilterWide(int channelMode, int frames, const WidePcmLayout& L, double a0, double a1,
                      double a2, double b0, double b1, double b2, int headSize,
                      const std::uint8_t* src, std::uint8_t* dst) {
    if (headSize > 0) std::memcpy(dst, src, static_cast<std::size_t>(headSize));
    if (!L.Valid() || frames <= 0) return;
    const std::uint8_t* in = src + headSize;
    std::uint8_t* out = dst + headSize;
    // All frames are copied first, then each selected channel is filtered in place in dst, sample
    // by sample.
    std::memcpy(out, in, static_cast<std::size_t>(frames) * L.blockSize);
    const Selected sel = SelectedChannels(channelMode, L.channels);
    // Dividing by a0 lets the loop apply y = r0 x0 + r1 x1 + r2 x2 - q1 y1 - q2 y2 with an
    // implicit leading 1.
    const double r0 = b0 / a0, r1 = b1 / a0, r2 = b2 / a0, q1 = a1 / a0, q2 = a2 / a0;
    for (int ch = 0; ch < 2; ++ch) {
        if (!(ch == 0 ? sel.ch1 : sel.ch2)) continue;
        // Histories restart at zero for each channel, so the two channels never share state.
        double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
        for (int n = 0; n < frames; ++n) {
            std::uint8_t* p = SampleAt(L, out, n, ch);
            const double x0 = ReadNativeSample(p, L.coding);
            const double y = r0 * x0 + r1 * x1 + r2 * x2 - q1 * y1 - q2 * y2;
            StoreNativeSample(p, L.coding, y);
            // The output fed back is the stored one, as the 16-bit routine feeds it back.
            x2 = x1;
            x1 = x0;
            y2 = y1;
            // Because the feedback is re-read from the stored bytes, an integer coding feeds back
            // y = 10.7 as 10.
            y1 = ReadNativeSample(p, L.coding);
        }
    }
}

void CascadeFilterWide(int channelMode, double gain, int frames, const WidePcmLayout& L, int order,
                       const BiquadTable& t, int headSize, const std::uint8_t* src,
                       std::uint8_t* dst) {
    // Unlike the other two routines, this one clamps a negative headSize to 0 and copies the
    // header and all frames in a single memcpy.
    headSize = std::max(headSize, 0);
    if (!L.Valid() || frames <= 0) {
        if (headSize > 0) std::memcpy(dst, src, static_cast<std::size_t>(headSize));
        return;
    }
    std::memcpy(dst, src,
                static_cast<std::size_t>(headSize) +
                    static_cast<std::size_t>(frames) * L.blockSize);
    const Selected sel = SelectedChannels(channelMode, L.channels);
    // Order 5 gives 3 sections, and order 0 or any negative order gives none, which leaves only
    // the gain applied.
    const int sections = std::clamp((order + 1) / 2, 0, filt::kMaxSections);
    std::uint8_t* out = dst + headSize;
    for (int ch = 0; ch < 2; ++ch) {
        if (!(ch == 0 ? sel.ch1 : sel.ch2)) continue;
        // A fresh CascadeState per channel gives each channel its own zero state.
        CascadeState s;
        for (int f = 0; f < frames; ++f) {
            std::uint8_t* p = SampleAt(L, out, f, ch);
            double z = ReadNativeSample(p, L.coding);
            for (int k = 0; k < sections; ++k) {
                // This is direct form II with a0 taken as 1: w = z - a1 w1 - a2 w2, then z = b0 w
                // + b1 w1 + b2 w2, and the output of section k feeds section k+1.
                const double w = z - (t.a1[k] * s.w1[k] + t.a2[k] * s.w2[k]);
                z = t.b0[k] * w + t.b1[k] * s.w1[k] + t.b2[k] * s.w2[k];
                s.w2[k] = s.w1[k];
                s.w1[k] = w;
            }
            // The gain is applied once, after all sections. Only the final value is stored, so the
            // intermediate state stays in double, unlike the biquad feedback.
            StoreNativeSample(p, L.coding, gain * z);
        }
    }
}
