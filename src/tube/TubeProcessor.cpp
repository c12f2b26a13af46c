/*
 * Streams interleaved stereo PCM through the tube model in place. Each sample is corrected for
 * offset, copied to the scope buffer and tracked as a grid peak. Unless through mode is on, the
 * sample is then replaced by the model's saturated output.
 */
#include "tube/TubeProcessor.h"

#include "dsp/FloatToInt.h"
#include "sound/tube/TubeScope.h"
#include "tube/TubeData.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace {
// 32768 / 100: a percent offset in 16-bit counts; the next constant is the 32-bit counterpart.
constexpr double kPercentTo16 = 327.68;
constexpr double kPercentTo32 = 21474836.0;
} // namespace

double CTubeProcessor::Output(double x, double f) const {
    const TubeRecord& u = m_model.rec[0];
    if (m_model.circuit == tube::kSingle) {
        // With x = -f the grid sits at eg0 - A, and the result is (P(eg0 - A) - P0) / D × f, which
        // equals f because D is set to that deviation.
        const double eg = u.eg0 + x * u.a / f;
        return (u.Limited(eg) - u.p0) * f / u.d;
    }
    const TubeRecord& l = m_model.rec[1];
    const double egU = u.eg0 + x * u.a / f;
    const double egL = l.eg0 + x * l.a / f;
    // The pair's output uses the lower record's D; the two records' D are set equal.
    return (l.Limited(egL) - u.Limited(egU)) * f / l.d;
}

void CTubeProcessor::Process(std::uint8_t* data, int frames, int widthCode, float* wave1,
                             float* wave2) {
    // Width code 1 means 16-bit samples; any other code is treated as 32-bit.
    const bool wide = widthCode != 1;
    const int bytes = wide ? 4 : 2;
    const double f = TubeInputFullScale(widthCode);
    const double toCount = wide ? kPercentTo32 : kPercentTo16;
    const std::int32_t hi = wide ? std::numeric_limits<std::int32_t>::max() : 32767;
    const std::int32_t lo = wide ? std::numeric_limits<std::int32_t>::min() : -32767;
    float* wave[2] = {wave1, wave2};
    for (int i = 0; i < frames; ++i)
        for (int ch = 0; ch < 2; ++ch) {
            // Byte offset of frame i, channel ch, in interleaved stereo.
            std::uint8_t* p = data + (static_cast<std::size_t>(i) * 2 + ch) * bytes;
            std::int32_t x = 0;
            if (wide) {
                std::uint32_t v = 0;
                std::memcpy(&v, p, 4);
                x = static_cast<std::int32_t>(v);
            } else {
                std::int16_t v = 0;
                std::memcpy(&v, p, 2);
                x = v;
            }
            const double xs = x - m_offset[ch] * toCount;
            if (wave[ch]) wave[ch][i] = static_cast<float>(xs);
            // The peak is kept in grid volts using the upper record's A, for both channels.
            const double g = std::fabs(xs * m_model.rec[0].a / f);
            m_peak[ch] = std::max(m_peak[ch], g);
            if (m_bThrough) continue;
            // Output is clipped to the sample range; the 16-bit lower bound is -32767, not -32768.
            const std::int32_t y = SaturateToRange(Output(xs, f), lo, hi);
            if (wide) {
                const auto v = static_cast<std::uint32_t>(y);
                std::memcpy(p, &v, 4);
            } else {
                const auto v = static_cast<std::int16_t>(y);
                std::memcpy(p, &v, 2);
            }
        }
}
