#include "dsp/OctaveSmoothing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <random>
#include <vector>

namespace {

using cd = std::complex<double>;

// The band averages computed bin by bin from the band's frequencies: bin j belongs to the band of
// bin k when its frequency lies within one 1/b octave centred on f_k on a log scale.
void DirectBands(const std::vector<cd>& x, int b, std::vector<double>& level,
                 std::vector<double>& phase) {
    const int count = static_cast<int>(x.size());
    const double df = 46.875; // 48 kHz / 1024: any spacing gives the same bands
    level.assign(count, 0.0);
    phase.assign(count, 0.0);
    for (int k = 1; k < count; ++k) {
        const double fk = k * df;
        double power = 0.0;
        cd sum = 0.0;
        int members = 0;
        for (int j = 1; j < count; ++j) {
            const double octaves = std::log2(j * df / fk);
            if (j != k && std::abs(octaves) > 0.5 / b) continue;
            power += std::norm(x[j]);
            sum += x[j];
            ++members;
        }
        level[k] = std::sqrt(power / members);
        phase[k] = std::arg(sum);
    }
}

} // namespace

TEST(OctaveSmoothing, EqualsTheDirectBandAverages) {
    const int count = 513;
    std::mt19937 gen(3);
    std::normal_distribution<double> normal(0.0, 1.0);
    std::vector<cd> x(count);
    std::vector<float> re(count), im(count), mag(count);
    for (int k = 0; k < count; ++k) {
        // A level falling by 120 dB across the band, so that small bands sit beside large ones.
        x[k] = cd(normal(gen), normal(gen)) * std::pow(10.0, -6.0 * k / count);
        re[k] = static_cast<float>(x[k].real());
        im[k] = static_cast<float>(x[k].imag());
        x[k] = cd(re[k], im[k]);
        mag[k] = static_cast<float>(std::abs(x[k]));
    }
    for (const int b : kSmoothingChoices) {
        std::vector<double> level, phase;
        DirectBands(x, b, level, phase);
        std::vector<float> outRe(count), outIm(count), outMag(count);
        SmoothComplex(re.data(), im.data(), count, b, outRe.data(), outIm.data());
        SmoothMagnitudes(mag.data(), count, b, outMag.data());
        EXPECT_EQ(outRe[0], re[0]);
        for (int k = 1; k < count; ++k) {
            const cd y(outRe[k], outIm[k]);
            ASSERT_NEAR(std::abs(y) / level[k], 1.0, 1e-5) << "1/" << b << " bin " << k;
            ASSERT_NEAR(std::arg(y / std::polar(1.0, phase[k])), 0.0, 1e-5)
                << "1/" << b << " bin " << k;
            ASSERT_NEAR(outMag[k] / level[k], 1.0, 1e-5) << "1/" << b << " bin " << k;
        }
    }
}

// A flat response stays flat; one bin's power spreads over the bins whose bands hold it.
TEST(OctaveSmoothing, FlatAndSingleBinInputs) {
    const int count = 1025;
    std::vector<float> re(count, 0.5f), im(count, -0.5f), outRe(count), outIm(count);
    SmoothComplex(re.data(), im.data(), count, 3, outRe.data(), outIm.data());
    for (int k = 1; k < count; ++k) {
        ASSERT_NEAR(outRe[k], 0.5f, 1e-6f) << k;
        ASSERT_NEAR(outIm[k], -0.5f, 1e-6f) << k;
    }
    std::vector<float> single(count, 0.0f), out(count);
    const int at = 300;
    single[at] = 2.0f;
    SmoothMagnitudes(single.data(), count, 6, out.data());
    const double half = std::exp2(1.0 / 12);
    int holding = 0;
    for (int k = 1; k < count; ++k) {
        const int lo = static_cast<int>(std::ceil(k / half));
        const int hi = std::min(static_cast<int>(std::floor(k * half)), count - 1);
        if (at < lo || at > hi) {
            ASSERT_EQ(out[k], 0.0f) << k;
            continue;
        }
        ++holding;
        ASSERT_NEAR(out[k], std::sqrt(4.0 / (hi - lo + 1)), 1e-6) << k;
    }
    // Bins k with k / 2^(1/12) <= 300 <= k * 2^(1/12): 284 ... 317.
    EXPECT_EQ(holding, 317 - 284 + 1);
}

TEST(OctaveSmoothing, ChoicesAndTheirTexts) {
    EXPECT_EQ(ParseSmoothing("1/6"), 6);
    EXPECT_EQ(ParseSmoothing("1/48"), 48);
    for (const char* refused : {"1/5", "6", "1/", "1/6x", "2/6", "", "1/96"})
        EXPECT_EQ(ParseSmoothing(refused), 0) << refused;
    EXPECT_EQ(SmoothingText(24), "1/24oct");
    EXPECT_EQ(SmoothingText(0), "");
}
