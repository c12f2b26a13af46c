#include "dsp/PowerOfTwoFft.h"
#include "document/CKymoDoc.h"
#include "document/ScriptedUi.h"
#include "dsp/CpuDispatch.h"
#include "dsp/FftTables.h"
#include "support/CaseNames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <map>
#include <numbers>
#include <ostream>
#include <random>
#include <utility>
#include <vector>

namespace {

// The largest size, 2^13 points, of the table of sizes and builds at the end.
constexpr int kTableLog2Max = 13;

using Cx = std::complex<double>;

int Reverse(int i, int bits) {
    int r = 0;
    for (int b = 0; b < bits; ++b) r |= ((i >> b) & 1) << (bits - 1 - b);
    return r;
}

std::vector<Cx> DirectDft(const std::vector<double>& re, const std::vector<double>& im) {
    const int n = static_cast<int>(re.size());
    std::vector<Cx> out(n);
    for (int k = 0; k < n; ++k)
        for (int t = 0; t < n; ++t)
            out[k] += Cx(re[t], im[t]) *
                      std::polar(1.0, -2.0 * std::numbers::pi * ((1LL * t * k) % n) / n);
    return out;
}

// Radix-2 transform in double (sign -1 forward, +1 inverse, unscaled) on the twiddles of the
// document's tables for n: the float cosines and sines of 2 pi k / n from MakeFftTables.
std::vector<Cx> ReferenceFft(std::vector<Cx> x, int sign) {
    const int n = static_cast<int>(x.size());
    int log2n = 0;
    while ((1 << log2n) < n) ++log2n;
    std::vector<float> sinHalf(std::max(n / 2, 1)), cosHalf(sinHalf.size());
    MakeFftTables(n, sinHalf.data(), cosHalf.data());
    for (int i = 0; i < n; ++i)
        if (i < Reverse(i, log2n)) std::swap(x[i], x[Reverse(i, log2n)]);
    for (int len = 2; len <= n; len *= 2)
        for (int start = 0; start < n; start += len)
            for (int j = 0; j < len / 2; ++j) {
                const int at = j * (n / len);
                const Cx w(cosHalf[at], sign * static_cast<double>(sinHalf[at]));
                const Cx a = x[start + j], b = w * x[start + j + len / 2];
                x[start + j] = a + b;
                x[start + j + len / 2] = a - b;
            }
    return x;
}

// Direct DFT in double, sum x[t] e^(sign j 2 pi t k / n), unscaled.
std::vector<Cx> DirectDft(const std::vector<Cx>& x, int sign) {
    const int n = static_cast<int>(x.size());
    std::vector<Cx> w(n), out(n);
    for (int k = 0; k < n; ++k) w[k] = std::polar(1.0, sign * 2.0 * std::numbers::pi * k / n);
    for (int k = 0; k < n; ++k)
        for (int t = 0; t < n; ++t) out[k] += x[t] * w[(1LL * t * k) % n];
    return out;
}

// Lowers the kernels' instruction set for one test and restores the widest on leaving.
struct SimdLevelScope {
    explicit SimdLevelScope(SimdLevel level) { LimitSimdLevel(level); }
    ~SimdLevelScope() { LimitSimdLevel(SimdLevel::Avx512); }
};

} // namespace

namespace {

// Bounds of the round trip for one sample type: the forward error against the direct DFT and
// the error of the input recovered, both absolute (inputs in -1 .. 1).
struct RoundTripBounds {
    double forward;
    double back;
};

// Decimation in frequency leaves the transform in bit-reversed order; decimation in time of that
// order with real and imaginary parts exchanged returns n times the input. Every kernel build.
template <class T> void CheckRoundTrips(RoundTripBounds (*bounds)(int log2n)) {
    for (SimdLevel level : {SimdLevel::Baseline, SimdLevel::Avx2Fma, SimdLevel::Avx512}) {
        const SimdLevelScope scope(level);
        for (int log2n = 1; log2n <= 12; ++log2n) {
            const int n = 1 << log2n;
            std::vector<T> cosHalf(n / 2), sinHalf(n / 2);
            for (int k = 0; k < n / 2; ++k) {
                cosHalf[k] = static_cast<T>(std::cos(2 * std::numbers::pi * k / n));
                sinHalf[k] = static_cast<T>(std::sin(2 * std::numbers::pi * k / n));
            }
            PowerOfTwoFft<T> fft;
            fft.Init(log2n, cosHalf.data(), sinHalf.data());
            std::mt19937 rng(log2n);
            std::uniform_real_distribution<double> d(-1, 1);
            std::vector<T> re(n), im(n);
            std::vector<double> dre(n), dim(n);
            for (int i = 0; i < n; ++i) {
                re[i] = static_cast<T>(d(rng));
                im[i] = static_cast<T>(d(rng));
                dre[i] = re[i];
                dim[i] = im[i];
            }
            const std::vector<Cx> ref = DirectDft(dre, dim);
            std::vector<T> r = re, i = im;
            fft.ToBitReversed(r.data(), i.data());
            double worst = 0;
            for (int k = 0; k < n; ++k)
                worst = std::max(worst,
                                 std::abs(Cx(r[Reverse(k, log2n)], i[Reverse(k, log2n)]) - ref[k]));
            const RoundTripBounds bound = bounds(log2n);
            EXPECT_LT(worst, bound.forward) << static_cast<int>(level) << " " << n;
            fft.FromBitReversed(i.data(), r.data(), T(1) / static_cast<T>(n));
            worst = 0;
            for (int t = 0; t < n; ++t)
                worst = std::max({worst, std::abs(static_cast<double>(r[t] - re[t])),
                                  std::abs(static_cast<double>(i[t] - im[t]))});
            EXPECT_LT(worst, bound.back) << static_cast<int>(level) << " " << n;
        }
    }
}

} // namespace

TEST(PowerOfTwoFftTest, DoubleTransformsRoundTrip) {
    CheckRoundTrips<double>([](int log2n) {
        return RoundTripBounds{1e-12 * (1 << log2n), 1e-14 * log2n};
    });
}

// Float plans run radix-8 passes from 64 points: the decimation in frequency must take them too.
// Bounds of float rounding: a few units per pass relative to the output's root-mean-square
// (sqrt(2n/3) for inputs uniform in -1 .. 1), and relative to the inputs on the way back.
TEST(PowerOfTwoFftTest, FloatTransformsRoundTrip) {
    CheckRoundTrips<float>([](int log2n) {
        return RoundTripBounds{3e-7 * log2n * std::sqrt((2 << log2n) / 3.0), 3e-7 * log2n};
    });
}

// The transform of a real record in one half-size transform agrees with the complex transform
// of (x, 0), and a silent record gives exact zeros.
TEST(PowerOfTwoFftTest, RealRecordMatchesComplexTransform) {
    CScriptedUi ui;
    CKymoDoc doc(ui);
    std::mt19937 rng(5);
    std::uniform_int_distribution<int> d(-32768, 32767);
    for (int log2n = 2; log2n <= 15; ++log2n) {
        const int n = 1 << log2n;
        std::vector<float> x(n);
        for (float& v : x) v = static_cast<float>(d(rng));
        std::vector<float> re(n), im(n), cre = x, cim(n, 0.0f);
        doc.FftRealRecord(log2n, x.data(), re.data(), im.data());
        doc.FftBitReverse(n, cre.data(), cim.data());
        doc.FftButterflies(log2n, 1, cre.data(), cim.data());
        double err = 0, norm = 0;
        for (int k = 0; k < n; ++k) {
            err += std::norm(Cx(re[k] - cre[k], im[k] - cim[k]));
            norm += std::norm(Cx(cre[k], cim[k]));
        }
        EXPECT_LT(std::sqrt(err / norm), 1e-6) << n;

        const std::vector<float> silent(n, 0.0f);
        doc.FftRealRecord(log2n, silent.data(), re.data(), im.data());
        for (int k = 0; k < n; ++k) {
            ASSERT_EQ(re[k], 0.0f) << n << " " << k;
            ASSERT_EQ(im[k], 0.0f) << n << " " << k;
        }
    }
}

// The document FFT no longer depends on the size its tables were last filled for.
TEST(PowerOfTwoFftTest, DocumentFftIgnoresTablesOfAnotherSize) {
    CScriptedUi ui;
    CKymoDoc doc(ui);
    const int n = 1024;
    std::vector<float> a(n), b(n, 0.0f);
    for (int i = 0; i < n; ++i)
        a[i] = static_cast<float>(std::cos(2 * std::numbers::pi * 5 * i / n));
    MakeFftTables(4096, doc.m_fSinTbl.data(), doc.m_fCosTbl.data());
    doc.FftBitReverse(n, a.data(), b.data());
    doc.FftButterflies(10, 1, a.data(), b.data());
    for (int k = 0; k < n; ++k) {
        const float expected = (k == 5 || k == n - 5) ? 0.5f : 0.0f;
        ASSERT_NEAR(std::hypot(a[k], b[k]), expected, 1e-6) << k;
    }
}

// Every build of the kernels (baseline, AVX2 with FMA and AVX-512, as far as this processor has
// them): the reordering against the bit-reversal formula at every size, and the document FFT,
// forward and inverse, at the sizes above the table below (16384 and 32768 points) against the
// double transform on the tables.
TEST(PowerOfTwoFftTest, EveryKernelBuildAgreesWithADirectDft) {
    CScriptedUi ui;
    CKymoDoc doc(ui);
    for (SimdLevel level : {SimdLevel::Baseline, SimdLevel::Avx2Fma, SimdLevel::Avx512}) {
        const SimdLevelScope scope(level);
        for (int log2n = 1; log2n <= 15; ++log2n) {
            const int n = 1 << log2n;
            std::mt19937 rng(7 * log2n + static_cast<int>(level));
            std::uniform_real_distribution<float> d(-1.0f, 1.0f);
            std::vector<float> re(n), im(n);
            std::vector<Cx> x(n);
            for (int i = 0; i < n; ++i) {
                re[i] = d(rng);
                im[i] = d(rng);
                x[i] = Cx(re[i], im[i]);
            }
            std::vector<float> r = re, i = im;
            doc.FftBitReverse(n, r.data(), i.data());
            for (int k = 0; k < n; ++k) {
                ASSERT_EQ(r[k], re[Reverse(k, log2n)]) << static_cast<int>(level) << " " << n;
                ASSERT_EQ(i[k], im[Reverse(k, log2n)]) << static_cast<int>(level) << " " << n;
            }
            if (log2n <= kTableLog2Max) continue;
            for (int direction : {1, 2}) {
                r = re;
                i = im;
                doc.FftBitReverse(n, r.data(), i.data());
                doc.FftButterflies(log2n, direction, r.data(), i.data());
                const int sign = direction == 1 ? -1 : 1;
                const std::vector<Cx> ref = ReferenceFft(x, sign);
                const double scale = direction == 1 ? 1.0 / n : 1.0;
                double worst = 0, power = 0;
                for (int k = 0; k < n; ++k) {
                    worst = std::max(worst, std::abs(Cx(r[k], i[k]) - ref[k] * scale));
                    power += std::norm(ref[k] * scale);
                }
                EXPECT_LT(worst / std::sqrt(power / n), 3e-7 * log2n)
                    << static_cast<int>(level) << " " << n << " " << direction;
            }
        }
    }
}

namespace {

// One size of the document FFT on one build of the kernels.
struct SizeOnBuild {
    SimdLevel level;
    int log2n;
};

void PrintTo(const SizeOnBuild& c, std::ostream* os) {
    *os << "build " << static_cast<int>(c.level) << ", " << (1 << c.log2n) << " points";
}

std::vector<SizeOnBuild> EverySizeOnEveryBuild() {
    std::vector<SizeOnBuild> cases;
    for (SimdLevel level : {SimdLevel::Baseline, SimdLevel::Avx2Fma, SimdLevel::Avx512})
        for (int log2n = 1; log2n <= kTableLog2Max; ++log2n) cases.push_back({level, log2n});
    return cases;
}

// The test signal of a size and its exact transforms, computed once for all builds.
struct SizeReference {
    std::vector<float> re, im;
    std::vector<Cx> forward, inverse; // unscaled sums with e^(-j ...) and e^(+j ...)
};

const SizeReference& ReferenceOfSize(int log2n) {
    static std::map<int, SizeReference> done;
    auto [it, added] = done.try_emplace(log2n);
    SizeReference& ref = it->second;
    if (added) {
        const int n = 1 << log2n;
        std::mt19937 rng(900 + log2n);
        std::uniform_real_distribution<float> d(-1.0f, 1.0f);
        std::vector<Cx> x(n);
        ref.re.resize(n);
        ref.im.resize(n);
        for (int t = 0; t < n; ++t) {
            ref.re[t] = d(rng);
            ref.im[t] = d(rng);
            x[t] = Cx(ref.re[t], ref.im[t]);
        }
        ref.forward = DirectDft(x, -1);
        ref.inverse = DirectDft(x, 1);
    }
    return ref;
}

// Largest error relative to the root-mean-square of the expected values.
double RelativeError(const std::vector<float>& re, const std::vector<float>& im,
                     const std::vector<Cx>& expected, double scale) {
    double worst = 0, power = 0;
    for (std::size_t k = 0; k < expected.size(); ++k) {
        worst = std::max(worst, std::abs(Cx(re[k], im[k]) - expected[k] * scale));
        power += std::norm(expected[k] * scale);
    }
    return worst / std::sqrt(power / static_cast<double>(expected.size()));
}

class DocumentFftSize : public ::testing::TestWithParam<SizeOnBuild> {};

} // namespace

// Every size from 2 to 8192 points on every kernel build: forward (scaled by 1/n) and inverse
// against the exact transforms, and the inverse of the forward transform back to the input.
TEST_P(DocumentFftSize, MatchesTheExactTransformAndRoundTrips) {
    const SizeOnBuild c = GetParam();
    const SimdLevelScope scope(c.level);
    const int n = 1 << c.log2n;
    const SizeReference& ref = ReferenceOfSize(c.log2n);
    CScriptedUi ui;
    CKymoDoc doc(ui);
    for (int direction : {1, 2}) {
        std::vector<float> r = ref.re, i = ref.im;
        doc.FftBitReverse(n, r.data(), i.data());
        doc.FftButterflies(c.log2n, direction, r.data(), i.data());
        const double error = direction == 1 ? RelativeError(r, i, ref.forward, 1.0 / n)
                                            : RelativeError(r, i, ref.inverse, 1.0);
        EXPECT_LT(error, 2e-7 * c.log2n) << "direction " << direction;
    }

    std::vector<float> r = ref.re, i = ref.im;
    doc.FftBitReverse(n, r.data(), i.data());
    doc.FftButterflies(c.log2n, 1, r.data(), i.data());
    doc.FftBitReverse(n, r.data(), i.data());
    doc.FftButterflies(c.log2n, 2, r.data(), i.data());
    double worst = 0;
    for (int t = 0; t < n; ++t)
        worst = std::max(
            {worst, std::abs(double{r[t]} - ref.re[t]), std::abs(double{i[t]} - ref.im[t])});
    EXPECT_LT(worst, 1.2e-7 * c.log2n);
}

INSTANTIATE_TEST_SUITE_P(EverySizeAndBuild, DocumentFftSize,
                         ::testing::ValuesIn(EverySizeOnEveryBuild()), CaseIndexName());
