/*
 * Computes axis and scale values for the log and scope plots without drawing. MakeLogAxis turns
 * the frequency step e and point count n into a decade range, unit and bin step; LogAxis maps
 * frequencies to x and back. MakeDbScale picks a dB range through the automatic span series or the
 * fixed rules, and DbScale maps levels to y and formats its labels. The other helpers give dB
 * levels, phase heights with a matching cheap order key, envelope segment counts and read-out
 * bins.
 */
#include "view/PlotScale.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>

std::string PlotPrintf(const char* fmt, ...) {
    char buf[512];
    va_list args;
    va_start(args, fmt);
    // Output beyond 511 characters is truncated by vsnprintf, and the buffer stays terminated.
    std::vsnprintf(buf, sizeof buf, fmt, args);
    va_end(args);
    return buf;
}

LogAxis MakeLogAxis(double e, int n) {
    LogAxis a;
    // A non-positive or NaN step, or too few points, returns the default axis (o = 0, E = 1, binHz
    // = 1).
    if (!(e > 0) || n < 4) return a;
    // With dt = 1e-4, e = 2e-4, so 1/e = 5000 Hz and o = ceil(3.70) = 4. That takes the kHz branch
    // with topLabel = 10.
    a.o = static_cast<int>(std::ceil(std::log10(1.0 / e)));
    const int o = a.o;
    auto label = [](int exp10) { return static_cast<int>(std::ceil(std::pow(10.0, exp10))); };
    if (o > 8) {
        a.unit = "         [GHz]";
        a.topLabel = label(o - 9);
    } else if (o > 5) {
        a.unit = "         [MHz]";
        a.topLabel = label(o - 6);
    } else if (o > 2) {
        a.unit = "         [kHz]";
        a.topLabel = label(o - 3);
    } else if (o >= 0) {
        a.unit = "          [Hz]";
        a.topLabel = label(o);
    } else if (o >= -3) {
        a.unit = "         [mHz]";
        a.topLabel = label(o + 3);
    } else if (o >= -6) {
        a.unit = "         [μHz]";
        a.topLabel = label(o + 6);
    } else {
        a.unit = "         [nHz]";
        a.topLabel = label(o + 9);
    }
    // With e = 2e-4 and n = 1024 this gives 1/(2e-4·512) = 9.765625 Hz.
    a.binHz = 1.0 / (e * (n / 2));
    // This continues the example: log10(9.77) = 0.99, so E = ceil(4 - 0.99) = 4 and the axis runs
    // from 1 Hz to 10 kHz. E is at least 1.
    a.E = std::max(1, static_cast<int>(std::ceil(o - std::log10(a.binHz))));
    return a;
}

double LogAxis::XOf(double f, int left, int W) const {
    return left + (std::log10(f) - (o - E)) * W / E;
}

double LogAxis::FrequencyAt(double x, int left, int W) const {
    return std::pow(10.0, (x - left) * E / W + (o - E));
}

double LogAxis::UnitScale() const {
    // topLabel units correspond to 10^o Hz.
    return topLabel / std::pow(10.0, o);
}

std::string LogAxis::MiddleLabel() const {
    // With topLabel = 10 and E = 4 this gives 10/10^2 = 0.10, i.e. "0.10" followed by the kHz
    // unit.
    const double v = topLabel / std::pow(10.0, std::ceil(E / 2.0));
    return PlotPrintf("%2.2f", v) + unit;
}

double AutoDbSpan(double r) {
    static const double kSteps[] = {0.15, 0.2, 0.3, 0.4, 0.5, 0.8, 1.0};
    // The series runs from 0.015 upward; for r = 35 it reaches 15, 20, 30, then returns 40. NaN
    // fails every comparison and falls through to 1000.
    for (int p = -1; p <= 3; ++p) {
        const double decade = std::pow(10.0, p);
        for (double m : kSteps) {
            const double s = m * decade;
            if (s > r) return s;
        }
    }
    return 1000.0;
}

DbScale MakeDbScale(double t, double b, bool automatic) {
    DbScale s;
    // Invalid or reversed inputs return a fixed ±0.1 dB scale.
    if (!std::isfinite(t) || !std::isfinite(b) || t < b) {
        s.top = 0.1;
        s.bottom = -0.1;
        s.span = 0.2;
        return s;
    }
    const double r = t - b;
    // A flat range is widened to 0.2 dB so that span is never zero in YOf.
    if (r == 0) {
        s.span = 0.2;
        s.top = t + 0.1;
        s.bottom = b - 0.1;
    } else if (automatic) {
        s.span = AutoDbSpan(r);
        const double div = s.span / 10;
        // For t = 10 and b = -25: span 40, division 4, top = (trunc(2.5) + 1)·4 = 12 and bottom =
        // -28.
        s.top = (std::trunc(t / div) + 1) * div;
        s.bottom = s.top - s.span;
    } else if (r >= 10) {
        // For example, t = 12.3 and b = -20.7 give top 13, bottom -20 and span 33.
        s.top = std::ceil(t);
        s.bottom = std::trunc(b);
        s.span = s.top - s.bottom;
    } else {
        s.top = t;
        s.bottom = b;
        s.span = r;
    }
    return s;
}

double DbScale::YOf(double v, int lower, int H) const {
    // NaN is drawn at the bottom; -infinity clamps there too.
    double c = std::isnan(v) ? bottom : v;
    c = std::min(std::max(c, std::min(bottom, top)), std::max(bottom, top));
    return lower + H * (c - bottom) / span;
}

std::string DbScale::TopLabel() const {
    return Wide() ? PlotPrintf("%4d[dB]", static_cast<int>(top)) : PlotPrintf("%2.2f[dB]", top);
}

std::string DbScale::BottomLabel() const {
    return Wide() ? PlotPrintf("%4d[dB]", static_cast<int>(bottom))
                  : PlotPrintf("%2.2f[dB]", bottom);
}

std::string DbScale::DivisionLabel() const {
    return Wide() ? PlotPrintf("%4.1f  ", Division()) : PlotPrintf("%2.2f  ", Division());
}

double LevelDb(double magnitude) {
    // Zero, negative and -0 magnitudes give -infinity; NaN goes on to log10 and stays NaN.
    if (magnitude <= 0) return -INFINITY;
    return 20.0 * std::log10(magnitude);
}

double PhaseFraction(double re, double im, int mode) {
    const double phi = std::atan2(im, re);
    if (mode == phasemode::Shifted) {
        // Wrapped into (-2π, 0], centred on -π.
        const double wrapped = phi > 0 ? phi - 2 * M_PI : phi;
        return (wrapped + M_PI) / M_PI;
    }
    return phi / M_PI;
}

double PhaseOrderKey(double re, double im, int mode) {
    double key; // 2·phi/π where phi is a multiple of π/2, monotonic in phi between them
    // Each quadrant uses a ratio that runs from one multiple of π/2 to the next, e.g. re = 1, im =
    // 1 gives 0.5 and re = -1, im = 0 gives 2.
    if (re == 0 && im == 0)
        key = 2.0 * std::atan2(im, re) / M_PI;
    else if (!std::signbit(im))
        key = !std::signbit(re) ? im / (re + im) : 1 - re / (im - re);
    else
        key = std::signbit(re) ? -2 + im / (re + im) : -1 + re / (re - im);
    // Positive keys shift by 4, matching the 2π shift in PhaseFraction: key 2 (phase π) becomes
    // -2.
    if (mode == phasemode::Shifted && key > 0) key -= 4;
    return key;
}

int EnvelopeSegments(int frames) {
    if (frames < 500) return std::max(frames, 0);
    int best = 250;
    int bestRem = frames % 250;
    // The search stops early on an exact divisor. For example, 1003 frames end at 334, remainder 1
    // (3·334 = 1002).
    for (int m = 251; m <= 499 && bestRem > 0; ++m) {
        const int rem = frames % m;
        if (rem < bestRem) {
            best = m;
            bestRem = rem;
        }
    }
    return best;
}

int ReadoutBin(double f, int n, double dt) {
    // For f = 1000 Hz, n = 1024 and dt = 1e-4, k = 102.4, giving bin 102. Infinity or NaN returns
    // -1.
    const double k = f * n * dt;
    if (!std::isfinite(k)) return -1;
    return static_cast<int>(std::trunc(k));
}
