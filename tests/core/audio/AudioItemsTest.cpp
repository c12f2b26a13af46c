/*
 * Checks the analysis functions on synthetic spectra. Each test builds a signal from sines or
 * seeded Gaussian noise and passes it through Spectrum (Kaiser window, FFT, magnitudes of the
 * lower half). It then compares the THD, noise ratio, IM, crosstalk or response with a value
 * derived in closed form. NoiseBandwidth and WindowPower carry the window's effect into those
 * expected values. A tone's whole main lobe adds up to its peak times the square root of the noise
 * bandwidth. White noise of variance sigma² gives each bin an expected power of sigma² Σw² / N².
 */
#include "sound/audio/AudioItems.h"

#include "dsp/DftPlan.h"
#include "dsp/Fft.h"
#include "dsp/MathConstants.h"
#include "dsp/Window.h"
#include "dsp/WindowKinds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <vector>

namespace {

// Every spectrum here has kN points, so a bin is rate / kN Hz wide.
constexpr int kN = audio::kSinePoints;

// Magnitudes of bins 0 .. N/2 - 1 of x under the Kaiser analysis window (beta 12), scaled 1/N.
std::vector<float> Spectrum(const std::function<double(int)>& x, int n = kN) {
    std::vector<float> w(n), re(n), im(n, 0.0f);
    // The same Kaiser window (beta 12) is used in NoiseBandwidth and WindowPower, so their
    // corrections match these spectra.
    FillWindow(wnd::Kaiser, n, 12.0f, w.data());
    for (int i = 0; i < n; ++i) re[i] = static_cast<float>(x(i)) * w[i];
    Fft fft;
    DftPlan plan;
    fft.Init(plan, n);
    fft.Transform(plan, 0, re.data(), im.data());
    std::vector<float> mag(n / 2);
    // Only bins below N/2 are kept: for a real input the upper half mirrors them.
    for (int k = 0; k < n / 2; ++k) mag[k] = std::sqrt(re[k] * re[k] + im[k] * im[k]);
    return mag;
}

// A frequency at the centre of bin k (no scalloping of the peaks).
double OnBin(int k, int rate) {
    // For example, OnBin(341, 48000) = 341 * 48000 / 16384 = 999.0234375 Hz, so every harmonic
    // also falls on a bin.
    return k * static_cast<double>(rate) / kN;
}

// Equivalent noise bandwidth of the window in bins: N sum w^2 / (sum w)^2.
double NoiseBandwidth() {
    // Summing the squared bins of a pure tone's main lobe gives its peak squared times this value
    // (Parseval). Tests that count a whole lobe therefore expect the amplitude ratio times its
    // square root.
    std::vector<float> w(kN);
    FillWindow(wnd::Kaiser, kN, 12.0f, w.data());
    double s = 0.0, s2 = 0.0;
    for (float v : w) s += v, s2 += static_cast<double>(v) * v;
    return kN * s2 / (s * s);
}

// Σw². White noise of variance sigma² gives an expected bin power of sigma² times this, divided by
// N².
double WindowPower(int n = kN) {
    std::vector<float> w(n);
    FillWindow(wnd::Kaiser, n, 12.0f, w.data());
    double s = 0.0;
    for (float v : w) s += static_cast<double>(v) * v;
    return s;
}

} // namespace

TEST(AudioItems, UpperBinFollowsRateAndBandLimit) {
    // The band-limited upper bin falls as the rate rises. At 32 kHz, and with the limit off, it is
    // the Nyquist bin kN / 2.
    EXPECT_EQ(audio::UpperBin(kN, 48000, true), 6826);
    EXPECT_EQ(audio::UpperBin(kN, 44100, true), 7447);
    EXPECT_EQ(audio::UpperBin(kN, 96000, true), 3413);
    EXPECT_EQ(audio::UpperBin(kN, 48000, false), kN / 2);
    EXPECT_EQ(audio::UpperBin(kN, 32000, true), kN / 2);
}

// THD in percent equals 100 * hypot(h2, h3), because each harmonic's amplitude is given relative
// to the fundamental. Both channels get the same spectrum, and the fundamental must be found
// within one bin width.
TEST(AudioItems, ThdOfKnownHarmonics) {
    const struct {
        int rate;
        double f, h2, h3;
    } cases[] = {{48000, OnBin(341, 48000), 0.01, 0.0},
                 {44100, OnBin(372, 44100), 0.003, 0.004},
                 {96000, OnBin(341, 96000), 0.0, 0.02}};
    for (const auto& c : cases) {
        const auto x = [&](int i) {
            const double p = kTwoPi * c.f * i / c.rate;
            return 10000.0 * (std::sin(p) + c.h2 * std::sin(2 * p) + c.h3 * std::sin(3 * p));
        };
        auto l = Spectrum(x), r = Spectrum(x);
        const audio::ThdResult res = audio::Thd(l.data(), r.data(), kN, c.rate, true);
        const double expected = 100.0 * std::hypot(c.h2, c.h3);
        EXPECT_NEAR(res.thd[0], expected, 0.01 * expected + 1e-3) << c.rate;
        EXPECT_NEAR(res.thd[1], expected, 0.01 * expected + 1e-3);
        EXPECT_GE(res.thdN[0], res.thd[0]);
        EXPECT_NEAR(res.thdN[0], expected, 0.02 * expected + 1e-3);
        EXPECT_NEAR(res.fundamental, c.f, c.rate / static_cast<double>(kN));
    }
}

TEST(AudioItems, ThdOfAHighFundamentalIsZeroAndThdNIsTheNoise) {
    // 8000 Hz at 44.1 kHz: trunc(0.4545 N / E) = 2, no harmonic order is examined.
    const int rate = 44100;
    const auto x = [&](int i) {
        const double p = kTwoPi * 8000.0 * i / rate;
        // The second harmonic at 16 kHz is never examined. The 300-amplitude tone at OnBin(4000) ≈
        // 10767 Hz stands in for noise, 3 % of the fundamental.
        return 10000.0 * (std::sin(p) + 0.05 * std::sin(2 * p)) +
               300.0 * std::sin(kTwoPi * OnBin(4000, rate) * i / rate);
    };
    auto l = Spectrum(x), r = Spectrum(x);
    const audio::ThdResult res = audio::Thd(l.data(), r.data(), kN, rate, true);
    EXPECT_EQ(res.thd[0], 0.0f);
    // The noise tone counts with its whole main lobe, without a bandwidth correction.
    EXPECT_NEAR(res.thdN[0], 3.0 * std::sqrt(NoiseBandwidth()), 0.2);
}

TEST(AudioItems, NoiseRatioOfWhiteNoiseWithAndWithoutWeighting) {
    const int rate = 48000;
    const double sigma = 30.0;
    // A fixed seed keeps the noise, and so the tolerances, the same from run to run.
    std::mt19937 random(11);
    std::normal_distribution<double> gauss(0.0, sigma);
    std::vector<double> noise(kN);
    for (double& v : noise) v = gauss(random);
    auto l = Spectrum([&](int i) { return noise[i]; });
    auto r = l;
    // The two references differ by 20 dB while both channels carry the same spectrum, so the
    // unweighted results must differ by exactly that.
    const float ref[2] = {60.0f, 40.0f};
    const audio::NoiseResult res =
        audio::NoiseRatio(l.data(), r.data(), kN, rate, true, ref, false);
    // Expected bin power: sigma^2 sum w^2 / N^2.
    const double bin = sigma * sigma * WindowPower() / (static_cast<double>(kN) * kN);
    const double df = static_cast<double>(rate) / kN;
    // With df = 48000 / kN ≈ 2.93 Hz, b35 = trunc(35 / df) = 11. The unweighted sum covers bins
    // b35 to u inclusive, while the weighted sum leaves out both end bins.
    const int b35 = static_cast<int>(35.0 / df), u = audio::UpperBin(kN, rate, true);
    double plain = 0.0, weighted = 0.0;
    for (int k = b35; k <= u; ++k) plain += bin;
    for (int k = b35 + 1; k < u; ++k) weighted += bin * audio::Weighting(k * df);
    for (int c = 0; c < 2; ++c) {
        const double refPower = std::pow(10.0, ref[c] / 10.0);
        EXPECT_NEAR(res.unweighted[c], -10.0 * std::log10(plain / refPower), 0.2) << c;
        EXPECT_NEAR(res.weighted[c], -10.0 * std::log10(weighted / refPower), 0.2) << c;
    }
    EXPECT_NEAR(res.unweighted[0] - res.unweighted[1], 20.0, 0.011);
    // The weighting takes noise power away, so the weighted ratio comes out higher.
    EXPECT_GT(res.weighted[0], res.unweighted[0]);
}

TEST(AudioItems, WeightingValues) {
    // Weighting is exactly zero at 0 Hz. At 1 kHz it is the reciprocal root of the three factors
    // below.
    EXPECT_EQ(audio::Weighting(0.0), 0.0);
    const double f = 1000.0;
    const double expected = 1.0 / std::sqrt((1 + 0.64) * (1 + 0.25) * (1 + 1.0 / 64.0));
    EXPECT_DOUBLE_EQ(audio::Weighting(f), expected);
}

TEST(AudioItems, ImDistortionOfTwoTonesWithAProduct) {
    const int rate = 48000;
    // Both tones sit on bins (20 and 2389, about 58.6 Hz and 6999 Hz), so the found frequencies
    // must match exactly.
    const double a1 = 10000.0 * 0.708, a2 = 10000.0 * 0.17783, p = 50.0;
    const double f1 = OnBin(20, rate), f2 = OnBin(2389, rate);
    const auto x = [&](int i) {
        const double t = kTwoPi * i / rate;
        return a1 * std::sin(f1 * t) + a2 * std::sin(f2 * t) + p * std::sin((f2 + f1) * t) +
               p * std::sin((f2 - f1) * t);
    };
    // The products at 7000 +- 60 Hz lie inside the 300 Hz exclusion of the upper tone, a
    // product at 3 kHz does not.
    auto l = Spectrum(x), r = Spectrum(x);
    audio::ImResult res = audio::ImDistortion(l.data(), r.data(), kN, rate, true);
    EXPECT_DOUBLE_EQ(res.lower, f1);
    EXPECT_DOUBLE_EQ(res.upper, f2);
    const double base = res.imN[0];
    // Sidebands 58.6 Hz from the upper tone are excluded with it, so only leakage is left in the
    // base value.
    EXPECT_LT(base, 0.5);
    const auto y = [&](int i) {
        // The added product at OnBin(1024) = 3000 Hz lies outside the exclusion and must be
        // counted.
        return x(i) + p * std::sin(kTwoPi * OnBin(1024, rate) * i / rate);
    };
    l = Spectrum(y), r = Spectrum(y);
    res = audio::ImDistortion(l.data(), r.data(), kN, rate, true);
    // Removing the base in quadrature isolates the new product: 100 * p times the root of the
    // noise bandwidth, over the combined tone amplitude.
    EXPECT_NEAR(std::sqrt(res.imN[0] * res.imN[0] - base * base),
                100.0 * p * std::sqrt(NoiseBandwidth()) / std::hypot(a1, a2), 0.02);
}

TEST(AudioItems, CrosstalkIsNeverPositive) {
    const int rate = 48000;
    const auto lx = [&](int i) {
        return 20000.0 * std::sin(kTwoPi * 1000.0 * i / rate) +
               2.0 * std::sin(kTwoPi * 10000.0 * i / rate);
    };
    const auto rx = [&](int i) {
        return 20.0 * std::sin(kTwoPi * 1000.0 * i / rate) +
               20000.0 * std::sin(kTwoPi * 10000.0 * i / rate);
    };
    // Right carries 20 at 1 kHz against left's 20000, giving -60 dB. Left carries 2 at 10 kHz
    // against right's 20000, giving -80 dB.
    auto l = Spectrum(lx), r = Spectrum(rx);
    float out[2];
    audio::Crosstalk(l.data(), r.data(), kN, rate, out);
    EXPECT_NEAR(out[0], -60.0, 0.02);
    EXPECT_NEAR(out[1], -80.0, 0.02);
}

TEST(AudioItems, FrequencyResponseAtOneKilohertzIsZero) {
    const int n = audio::kTspPoints;
    std::vector<float> l(n / 2, 2.0f), r(n / 2, 4.0f);
    // The bin at 5 kHz is trunc(5000 / (48000 / n)). Only the right channel is doubled there, so
    // its result is 20 log10 2 = 6.0206, cut to 6.02. The other outputs refer each channel to its
    // own 1 kHz level and stay 0.
    r[static_cast<int>(5000.0 / (48000.0 / n))] = 8.0f;
    float out[4];
    audio::FrequencyResponse(l.data(), r.data(), n, 48000, 1000.0, 5000.0, out);
    EXPECT_EQ(out[0], 0.0f);
    EXPECT_EQ(out[1], 0.0f);
    EXPECT_EQ(out[2], 0.0f);
    EXPECT_EQ(out[3], 6.02f);
}

TEST(AudioItems, Truncations) {
    // Truncation goes toward zero: -12.3456 gives -12.34, not -12.35.
    EXPECT_EQ(audio::TruncHundredths(-12.3456), static_cast<float>(-12.34));
    // The ratio becomes a percentage cut to four decimals: 1.23456789 gives 1.2345.
    EXPECT_EQ(audio::PercentOfRatio(0.0123456789), static_cast<float>(1.2345));
}
