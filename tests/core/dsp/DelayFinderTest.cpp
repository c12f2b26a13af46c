#include "dsp/DelayFinder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <random>
#include <string>
#include <vector>

namespace {

using cd = std::complex<double>;
constexpr double kPi = std::numbers::pi;

std::vector<double> WhiteNoise(int n, unsigned seed) {
    std::mt19937 gen(seed);
    std::normal_distribution<double> normal(0.0, 3000.0);
    std::vector<double> x(static_cast<std::size_t>(n));
    for (double& v : x) v = normal(gen);
    return x;
}

// x delayed circularly by d samples (any real d): every bin turned by e^(-j 2 pi k d / n),
// the Nyquist bin left out, by a direct DFT.
std::vector<float> CircularShift(const std::vector<double>& x, double d) {
    const int n = static_cast<int>(x.size());
    std::vector<cd> spectrum(static_cast<std::size_t>(n / 2));
    for (int k = 0; k < n / 2; ++k) {
        cd sum = 0.0;
        for (int t = 0; t < n; ++t) sum += x[t] * std::polar(1.0, -2.0 * kPi * k * t / n);
        spectrum[k] = sum * std::polar(1.0, -2.0 * kPi * k * d / n);
    }
    std::vector<float> y(static_cast<std::size_t>(n));
    for (int t = 0; t < n; ++t) {
        double v = spectrum[0].real();
        for (int k = 1; k < n / 2; ++k)
            v += 2.0 * (spectrum[k] * std::polar(1.0, 2.0 * kPi * k * t / n)).real();
        y[t] = static_cast<float>(v / n);
    }
    return y;
}

// x delayed by d samples through a Blackman-windowed sinc of 129 taps centred on d (linear
// phase: a delay of exactly d below the top of the band); x is zero outside.
std::vector<float> SincShift(const std::vector<double>& x, double d) {
    const int half = 64;
    const int n = static_cast<int>(x.size());
    std::vector<float> y(static_cast<std::size_t>(n));
    const int whole = static_cast<int>(std::floor(d));
    const double frac = d - whole;
    for (int t = 0; t < n; ++t) {
        double sum = 0.0;
        for (int m = -half; m <= half + 1; ++m) {
            const double u = m - frac; // distance of tap from the delayed instant
            if (std::abs(u) > half) continue;
            const double w =
                0.42 + 0.5 * std::cos(kPi * u / half) + 0.08 * std::cos(2 * kPi * u / half);
            const double s = u == 0.0 ? 1.0 : std::sin(kPi * u) / (kPi * u);
            const int src = t - whole - m;
            if (src >= 0 && src < n) sum += x[src] * w * s;
        }
        y[t] = static_cast<float>(sum);
    }
    return y;
}

std::vector<float> ToFloat(const std::vector<double>& x) {
    return std::vector<float>(x.begin(), x.end());
}

const double kDelays[] = {0.0, 0.5, 3.25, 10.37, -7.75, 100.9};

struct ShiftCase {
    const char* name;
    int length;
    unsigned seed;
    std::vector<float> (*shift)(const std::vector<double>&, double);
    DelayEstimate (*find)(const float*, const float*, int);
};

// Periodic records shifted by whole and fractional samples both ways (circular lags), and
// records of a recording, zero outside, shifted by a windowed sinc (linear lags).
const ShiftCase kShiftCases[] = {{"Circular", 1024, 5, CircularShift, FindCircularDelay},
                                 {"Linear", 6000, 9, SincShift, FindDelay}};

class DelayFinderShifts : public ::testing::TestWithParam<ShiftCase> {};

} // namespace

TEST_P(DelayFinderShifts, FindsFractionalDelaysWithinFiveHundredthsOfASample) {
    const ShiftCase& c = GetParam();
    const std::vector<double> x = WhiteNoise(c.length, c.seed);
    const std::vector<float> ref = ToFloat(x);
    for (const double d : kDelays) {
        const std::vector<float> y = c.shift(x, d);
        const DelayEstimate e = c.find(ref.data(), y.data(), c.length);
        ASSERT_TRUE(e.found) << d;
        EXPECT_NEAR(e.samples, d, 0.05) << d;
        EXPECT_EQ(e.polarity, 1) << d;
        EXPECT_GT(e.confidence, 10.0) << d;
    }
}

INSTANTIATE_TEST_SUITE_P(Records, DelayFinderShifts, ::testing::ValuesIn(kShiftCases),
                         [](const ::testing::TestParamInfo<ShiftCase>& info) {
                             return std::string(info.param.name);
                         });

// An inverted channel gives the same delay with polarity -1; a transfer function carries the
// delay in its phase.
TEST(DelayFinder, ReportsTheInvertedPolarityAndReadsTransferFunctions) {
    const std::vector<double> x = WhiteNoise(2048, 2);
    const std::vector<float> ref = ToFloat(x);
    std::vector<float> y = CircularShift(x, 12.6);
    for (float& v : y) v = -v;
    const DelayEstimate e = FindCircularDelay(ref.data(), y.data(), 2048);
    ASSERT_TRUE(e.found);
    EXPECT_NEAR(e.samples, 12.6, 0.05);
    EXPECT_EQ(e.polarity, -1);

    const int n = 256;
    std::vector<float> hRe(n), hIm(n);
    for (int k = 0; k < n; ++k) {
        const cd h = -0.3 * std::polar(1.0, -2.0 * kPi * k * 4.3 / n);
        hRe[k] = static_cast<float>(h.real());
        hIm[k] = static_cast<float>(k > n / 2 ? -h.imag() : h.imag());
        if (k > n / 2)
            hRe[k] =
                static_cast<float>((-0.3 * std::polar(1.0, -2.0 * kPi * (n - k) * 4.3 / n)).real());
    }
    const DelayEstimate h = FindDelayInSpectrum(hRe.data(), hIm.data(), n);
    ASSERT_TRUE(h.found);
    EXPECT_NEAR(h.samples, 4.3, 0.05);
    EXPECT_EQ(h.polarity, -1);
}

// Two independent noises: no peak stands out.
TEST(DelayFinder, UncorrelatedNoiseHasLowConfidence) {
    for (unsigned seed = 1; seed <= 5; ++seed) {
        const std::vector<float> a = ToFloat(WhiteNoise(4096, seed));
        const std::vector<float> b = ToFloat(WhiteNoise(4096, seed + 100));
        const DelayEstimate circular = FindCircularDelay(a.data(), b.data(), 4096);
        const DelayEstimate linear = FindDelay(a.data(), b.data(), 4096);
        EXPECT_LT(circular.confidence, kDelayLowConfidence) << seed;
        EXPECT_LT(linear.confidence, kDelayLowConfidence) << seed;
    }
}

// Silence, too short a record and a length that is not a power of two find nothing.
TEST(DelayFinder, RefusesWhatItCannotMeasure) {
    const std::vector<float> silent(256, 0.0f), noise = ToFloat(WhiteNoise(256, 4));
    EXPECT_FALSE(FindCircularDelay(silent.data(), noise.data(), 256).found);
    EXPECT_FALSE(FindDelay(noise.data(), noise.data(), 8).found);
    EXPECT_FALSE(FindCircularDelay(noise.data(), noise.data(), 200).found);
}
