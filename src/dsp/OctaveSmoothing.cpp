/*
 * Parses and formats the smoothing setting, and smooths spectra over fractional-octave bands. Each
 * smoother first copies its per-bin quantities into a RangeSums. Then, for every bin k from 1, it
 * takes the band from BandOf and averages the band sums over the band's bin count. The copy is
 * complete before any output is written, so the output may be the input. HalfBand gives the band
 * factor used by both smoothers and by SmoothingBand.
 */
#include "dsp/OctaveSmoothing.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

bool IsSmoothingChoice(int bandsPerOctave) {
    return std::find(std::begin(kSmoothingChoices), std::end(kSmoothingChoices), bandsPerOctave) !=
           std::end(kSmoothingChoices);
}

int ParseSmoothing(const std::string& text) {
    // Only one or two plain digits may follow "1/", so std::stoi cannot throw. "1/12" gives 12,
    // "1/5" gives 0 because 5 is not a choice, and trailing letters give 0.
    if (text.size() < 3 || text.compare(0, 2, "1/") != 0) return 0;
    const std::string digits = text.substr(2);
    if (digits.empty() || digits.size() > 2 ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return 0;
    const int b = std::stoi(digits);
    return IsSmoothingChoice(b) ? b : 0;
}

std::string SmoothingText(int bandsPerOctave) {
    return bandsPerOctave > 0 ? "1/" + std::to_string(bandsPerOctave) + "oct" : std::string();
}

namespace {

// The clamps keep bin k inside its own band and keep the band within 1 ... count-1. With one band
// per octave, half is about 1.414, so k = 10 gives lo = ceil(7.07) = 8 and hi = floor(14.14) = 14,
// while k = 1 gives 1 ... 1.
void BandOf(int k, double half, int count, int& lo, int& hi) {
    lo = std::clamp(static_cast<int>(std::ceil(k / half)), 1, k);
    hi = std::clamp(static_cast<int>(std::floor(k * half)), k, std::max(k, count - 1));
}

double HalfBand(int bandsPerOctave) {
    // This is 2^(1/(2b)), the ratio from the band's centre to either edge; for b = 3 it is about
    // 1.122.
    return std::exp2(0.5 / bandsPerOctave);
}

} // namespace

void SmoothingBand(int k, int bandsPerOctave, int count, int& lo, int& hi) {
    BandOf(k, HalfBand(bandsPerOctave), count, lo, hi);
}

namespace {

constexpr int kBlock = 64;

// Sums of C quantities over ranges of bins, each from the values of that range only (whole
// blocks of kBlock bins summed once beforehand), so that a band of small values beside large
// ones keeps its precision. The C sums of a range are taken in one pass.
template <int C> class RangeSums {
public:
    using Values = std::array<double, C>;
    RangeSums(int count, auto value) : m_values(static_cast<std::size_t>(count)) {
        for (int j = 0; j < count; ++j) m_values[j] = value(j);
        // There are count / kBlock + 1 blocks so that a partial last block still has a slot;
        // m_blocks[q] sums bins 64q ... 64q + 63.
        m_blocks.assign(static_cast<std::size_t>(count / kBlock + 1), Values{});
        for (int j = 0; j < count; ++j) Add(m_blocks[j / kBlock], m_values[j]);
    }
    // Sums over bins lo ... hi.
    Values Over(int lo, int hi) const {
        Values sum{};
        int j = lo;
        // Single bins are added up to the next block boundary, then whole blocks ending at or
        // before hi, then the remaining bins singly. For lo = 10 and hi = 200 that is bins 10-63,
        // blocks 64-127 and 128-191, then bins 192-200.
        for (; j <= hi && j % kBlock != 0; ++j) Add(sum, m_values[j]);
        for (; j + kBlock - 1 <= hi; j += kBlock) Add(sum, m_blocks[j / kBlock]);
        for (; j <= hi; ++j) Add(sum, m_values[j]);
        return sum;
    }

private:
    static void Add(Values& to, const Values& v) {
        for (int c = 0; c < C; ++c) to[c] += v[c];
    }
    std::vector<Values> m_values;
    std::vector<Values> m_blocks;
};

} // namespace

void SmoothMagnitudes(const float* magnitude, int count, int bandsPerOctave, float* out) {
    if (count < 2 || bandsPerOctave <= 0) {
        // With fewer than two bins or no smoothing, the values are passed through unchanged.
        if (out != magnitude) std::copy(magnitude, magnitude + std::max(count, 0), out);
        return;
    }
    const RangeSums<1> power(count, [&](int j) {
        const double m = magnitude[j];
        return RangeSums<1>::Values{m * m};
    });
    const double half = HalfBand(bandsPerOctave);
    // When working in place, bin 0 already holds its value.
    if (out != magnitude) out[0] = magnitude[0];
    for (int k = 1; k < count; ++k) {
        int lo = 0, hi = 0;
        BandOf(k, half, count, lo, hi);
        // The band always contains bin k, so the divisor is at least 1.
        out[k] = static_cast<float>(std::sqrt(power.Over(lo, hi)[0] / (hi - lo + 1)));
    }
}

void SmoothComplex(const float* re, const float* im, int count, int bandsPerOctave, float* outRe,
                   float* outIm) {
    if (count < 2 || bandsPerOctave <= 0) {
        if (outRe != re) std::copy(re, re + std::max(count, 0), outRe);
        if (outIm != im) std::copy(im, im + std::max(count, 0), outIm);
        return;
    }
    // Power, real and imaginary part of each bin.
    const RangeSums<3> sums(count, [&](int j) {
        return RangeSums<3>::Values{double(re[j]) * re[j] + double(im[j]) * im[j], double(re[j]),
                                    double(im[j])};
    });
    const double half = HalfBand(bandsPerOctave);
    outRe[0] = re[0];
    outIm[0] = im[0];
    for (int k = 1; k < count; ++k) {
        int lo = 0, hi = 0;
        BandOf(k, half, count, lo, hi);
        const RangeSums<3>::Values band = sums.Over(lo, hi);
        const double m = std::sqrt(band[0] / (hi - lo + 1));
        const double a = band[1], b = band[2];
        const double r = std::hypot(a, b);
        // The band sum of X has the same phase as its mean, so it only sets the direction; where
        // that sum is zero, the whole magnitude goes to the real part.
        outRe[k] = static_cast<float>(r > 0.0 ? m * a / r : m);
        outIm[k] = static_cast<float>(r > 0.0 ? m * b / r : 0.0);
    }
}
