#include "dsp/DelayFinder.h"

#include "dsp/MathConstants.h"
#include "dsp/PowerOfTwoFft.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// Bins whose cross-spectrum magnitude is below this fraction of the largest carry no phase.
constexpr double kEmptyBin = 1e-12;
constexpr int kNewtonSteps = 40;
constexpr double kNewtonDone = 1e-7;
// The exponential of the interpolation is advanced by multiplication and set again exactly
// every kResync bins.
constexpr int kResync = 64;

int Log2Of(int n) {
    int l = 0;
    while ((1 << l) < n) ++l;
    return (1 << l) == n ? l : -1;
}

unsigned BitReversed(unsigned i, int bits) {
    unsigned r = 0;
    for (int b = 0; b < bits; ++b, i >>= 1) r = (r << 1) | (i & 1u);
    return r;
}

// A complex transform of n = 2^log2n points in natural order both ways; `inverse` unscaled.
class Transform {
public:
    explicit Transform(int log2n) : m_nLog2(log2n), m_nSize(1 << log2n) {
        std::vector<double> c(static_cast<std::size_t>(m_nSize / 2)), s(c.size());
        for (int k = 0; k < m_nSize / 2; ++k) {
            c[k] = std::cos(kTwoPi * k / m_nSize);
            s[k] = std::sin(kTwoPi * k / m_nSize);
        }
        m_fft.Init(log2n, c.data(), s.data());
    }
    void Run(std::vector<double>& re, std::vector<double>& im, bool inverse) const {
        if (inverse)
            m_fft.ToBitReversed(im.data(), re.data());
        else
            m_fft.ToBitReversed(re.data(), im.data());
        for (int i = 0; i < m_nSize; ++i) {
            const int j = static_cast<int>(BitReversed(static_cast<unsigned>(i), m_nLog2));
            if (j > i) {
                std::swap(re[i], re[j]);
                std::swap(im[i], im[j]);
            }
        }
    }

private:
    int m_nLog2;
    int m_nSize;
    PowerOfTwoFft<double> m_fft;
};

// The transform of 2^log2n points, made once per size and thread (its tables take longer to
// make than a transform takes to run).
const Transform& TransformOf(int log2n) {
    thread_local std::vector<std::unique_ptr<Transform>> made;
    if (made.size() <= static_cast<std::size_t>(log2n)) made.resize(log2n + 1);
    if (!made[log2n]) made[log2n] = std::make_unique<Transform>(log2n);
    return *made[log2n];
}

// Lag of correlation index i of n circular lags: -n/2 ... n/2 - 1.
int LagOf(int i, int n) {
    return i < n / 2 ? i : i - n;
}

// The whitened spectrum P (unit magnitude, 0 where empty; the Nyquist bin 0) and its
// interpolation f(t) = P0 + 2 sum_{k=1}^{n/2-1} Re(P_k e^(j 2 pi k t / n)) with its first two
// derivatives.
struct Interpolation {
    const std::vector<double>& re;
    const std::vector<double>& im;
    int n;
    void At(double t, double& f, double& d1, double& d2) const {
        const double w = kTwoPi / n;
        f = re[0];
        d1 = 0.0;
        d2 = 0.0;
        double cr = 1.0, ci = 0.0;
        const double sr = std::cos(w * t), si = std::sin(w * t);
        for (int k = 1; k < n / 2; ++k) {
            if (k % kResync == 0) {
                cr = std::cos(w * t * k);
                ci = std::sin(w * t * k);
            } else {
                const double nr = cr * sr - ci * si;
                ci = cr * si + ci * sr;
                cr = nr;
            }
            const double pr = re[k] * cr - im[k] * ci; // Re(P_k e^(j w k t))
            const double pi = re[k] * ci + im[k] * cr; // Im(P_k e^(j w k t))
            const double wk = w * k;
            f += 2.0 * pr;
            d1 -= 2.0 * wk * pi;
            d2 -= 2.0 * wk * wk * pr;
        }
    }
};

template <class T> DelayEstimate FromSpectrum(const T* gRe, const T* gIm, int n) {
    DelayEstimate out;
    const int log2n = Log2Of(n);
    if (log2n < 4) return out;
    std::vector<double> re(static_cast<std::size_t>(n)), im(re.size());
    std::vector<double> magnitude(re.size());
    double largest = 0.0;
    for (int k = 0; k < n; ++k) {
        magnitude[k] = std::hypot(double(gRe[k]), double(gIm[k]));
        largest = std::max(largest, magnitude[k]);
    }
    if (!(largest > 0.0) || !std::isfinite(largest)) return out;
    for (int k = 0; k < n; ++k) {
        const double a = gRe[k], b = gIm[k];
        const double m = magnitude[k];
        if (m > kEmptyBin * largest && k != n / 2) {
            re[k] = a / m;
            im[k] = b / m;
        }
    }
    const std::vector<double> pRe = re, pIm = im;
    TransformOf(log2n).Run(re, im, true);

    int best = 0;
    for (int i = 1; i < n; ++i)
        if (std::abs(re[i]) > std::abs(re[best])) best = i;
    if (!(std::abs(re[best]) > 0.0)) return out;
    out.polarity = re[best] < 0.0 ? -1 : 1;

    // The slope of polarity * f changes sign between the best whole lag and one of its
    // neighbours: Newton steps on it, kept inside that bracket (a bisection when a step would
    // leave it), which narrows with every step.
    const Interpolation interp{pRe, pIm, n};
    const double start = LagOf(best, n);
    double f = 0.0, d1 = 0.0, d2 = 0.0;
    interp.At(start, f, d1, d2);
    double lo = d1 * out.polarity > 0.0 ? start : start - 1.0;
    double hi = lo + 1.0;
    double t = start;
    for (int step = 0; step < kNewtonSteps && hi - lo > kNewtonDone; ++step) {
        interp.At(t, f, d1, d2);
        d1 *= out.polarity;
        d2 *= out.polarity;
        if (d1 > 0.0)
            lo = t;
        else
            hi = t;
        double next = d2 < 0.0 ? t - d1 / d2 : 0.5 * (lo + hi);
        if (!(next > lo && next < hi)) next = 0.5 * (lo + hi);
        if (std::abs(next - t) < kNewtonDone) {
            t = next;
            break;
        }
        t = next;
    }
    interp.At(t, f, d1, d2);
    const double peak = std::abs(f);

    double other = 0.0;
    for (int i = 0; i < n; ++i) {
        double distance = std::abs(LagOf(i, n) - t);
        distance = std::min(distance, n - distance);
        if (distance <= kDelayGuardSamples) continue;
        const double a = std::abs(re[i]);
        if (a >= std::abs(re[(i + 1) % n]) && a >= std::abs(re[(i + n - 1) % n]))
            other = std::max(other, a);
    }
    out.found = true;
    out.samples = t;
    out.confidence = other > 0.0 ? peak / other : peak * n;
    return out;
}

DelayEstimate FromRecords(const float* x1, const float* x2, int count, int n) {
    const int log2n = Log2Of(n);
    if (log2n < 4 || count < 16) return {};
    std::vector<double> aRe(static_cast<std::size_t>(n)), aIm(aRe.size());
    std::vector<double> bRe(aRe.size()), bIm(aRe.size());
    for (int i = 0; i < count; ++i) {
        aRe[i] = x1[i];
        bRe[i] = x2[i];
    }
    const Transform fft(log2n);
    fft.Run(aRe, aIm, false);
    fft.Run(bRe, bIm, false);
    // conj(X1) X2
    for (int k = 0; k < n; ++k) {
        const double r = aRe[k] * bRe[k] + aIm[k] * bIm[k];
        const double i = aRe[k] * bIm[k] - aIm[k] * bRe[k];
        aRe[k] = r;
        aIm[k] = i;
    }
    return FromSpectrum(aRe.data(), aIm.data(), n);
}

} // namespace

DelayEstimate FindDelayInSpectrum(const float* re, const float* im, int n) {
    return FromSpectrum(re, im, n);
}

DelayEstimate FindDelayInSpectrum(const double* re, const double* im, int n) {
    return FromSpectrum(re, im, n);
}

DelayEstimate FindCircularDelay(const float* reference, const float* measured, int n) {
    return FromRecords(reference, measured, n, n);
}

DelayEstimate FindDelay(const float* reference, const float* measured, int count) {
    if (count < 16) return {};
    int n = 16;
    while (n < 2 * count) n *= 2;
    return FromRecords(reference, measured, count, n);
}

void RemoveDelayFromPhase(const float* re, const float* im, int n, double samples, float* outRe,
                          float* outIm) {
    for (int k = 0; k < n; ++k) {
        const int f = k <= n / 2 ? k : k - n;
        const double angle = kTwoPi * f * samples / n;
        const double c = std::cos(angle), s = std::sin(angle);
        const double a = re[k], b = im[k];
        outRe[k] = static_cast<float>(a * c - b * s);
        outIm[k] = static_cast<float>(a * s + b * c);
    }
}
