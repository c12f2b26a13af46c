/*
 * Computes the audio measurement items from averaged magnitude spectra. Bin, InHalf and PeakNear
 * turn frequencies into bin indices that are kept inside the readable half of a spectrum. Each
 * item function reads the left and right arrays, and several of them divide those arrays in place
 * before reading. The results are levels, dB values or percentages, cut by TruncHundredths or
 * PercentOfRatio. Thd, NoiseRatio and ImDistortion share UpperBin's limit U, and Thd and
 * ImDistortion leave out notches around the tones they find. Every array must hold at least n/2
 * values, because bins up to n/2 - 1 are read.
 */
#include "sound/audio/AudioItems.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace audio {
namespace {

// Fractions of n that UpperBin returns as U at 96 kHz and above, at 48 kHz and at 44.1 kHz. Thd
// also uses kLimit44 to cap its harmonic count and kLimit48 to choose which harmonic notches it
// applies.
constexpr double kLimit96 = 0.20833333333333334;
constexpr double kLimit48 = 0.4166666666666667;
constexpr double kLimit44 = 0.45454545454545453;

// A bin index for frequency arithmetic: truncated toward zero, saturated far outside any array.
int Bin(double v) {
    // NaN maps to bin 0, and the clamp keeps the cast to int defined for infinities and huge
    // values. Truncation goes toward zero, so Bin(-3.7) is -3, which InHalf rejects, but Bin(-0.7)
    // is 0, which InHalf accepts.
    if (std::isnan(v)) return 0;
    return static_cast<int>(std::clamp(std::trunc(v), -1.0e9, 1.0e9));
}

bool InHalf(int k, int n) {
    // For n = 16384 the accepted bins are 0 .. 8191.
    return k >= 0 && k < n / 2;
}

// The largest of bins trunc(f / df + i), i = -5 .. 4, of one channel (0 when none is inside).
float PeakNear(const float* x, int n, double binOfF) {
    float best = 0.0f;
    for (int i = -5; i <= 4; ++i) {
        // With binOfF = 61.44 the bins read are 56 .. 65. Bins outside 0 .. n/2 - 1 are skipped,
        // and because best starts at 0, a window with no bin inside returns 0.
        const int k = Bin(binOfF + i);
        if (InHalf(k, n)) best = std::max(best, x[k]);
    }
    return best;
}

} // namespace

int UpperBin(int n, int rate, bool bandLimit) {
    if (bandLimit) {
        // Only these rates get a limit. With n = 16384 at 48000, U = Bin(6826.67) = 6826; a
        // band-limited 88200 falls through to n/2 = 8192.
        if (rate >= 96000) return Bin(n * kLimit96);
        if (rate == 48000) return Bin(n * kLimit48);
        if (rate == 44100) return Bin(n * kLimit44);
    }
    return n / 2;
}

float TruncHundredths(double v) {
    // Cuts toward zero: -3.456 gives -3.45 and 2.999 gives 2.99.
    if (std::isnan(v)) return 0.0f;
    return static_cast<float>(std::trunc(v * 100.0) / 100.0);
}

float PercentOfRatio(double r) {
    if (std::isnan(r)) return 0.0f;
    // r = 0.0123456 gives trunc(12345.6) * 1e-4 = 1.2345 percent.
    return static_cast<float>(std::trunc(r * 1.0e6) * 1.0e-4);
}

void LevelsAt(const float* l, const float* r, int n, int rate, double f, float out[2]) {
    // The fractional bin of f, with df = rate / n. For example, 1000 Hz at 48000 with n = 16384 is
    // bin 341.33, so PeakNear reads bins 336 .. 345.
    const double bin = f / (static_cast<double>(rate) / n);
    out[0] = static_cast<float>(20.0 * std::log10(PeakNear(l, n, bin)));
    out[1] = static_cast<float>(20.0 * std::log10(PeakNear(r, n, bin)));
}

void FrequencyResponse(float* l, float* r, int n, int rate, double f1, double f2, float out[4]) {
    // The 1 kHz bin is the reference: with n = 8192 at 48000, df = 5.859 Hz and b1k = 170. Each
    // channel's first n/2 bins are overwritten with their ratio to that bin, so the caller's
    // arrays come back normalised. A zero reference zeroes the whole channel.
    const double df = static_cast<double>(rate) / n;
    const int b1k = Bin(1000.0 / df);
    float* ch[2] = {l, r};
    for (int c = 0; c < 2; ++c) {
        const float ref = InHalf(b1k, n) ? ch[c][b1k] : 0.0f;
        for (int k = 0; k < n / 2; ++k) ch[c][k] = ref != 0.0f ? ch[c][k] / ref : 0.0f;
        const int k1 = Bin(f1 / df), k2 = Bin(f2 / df);
        out[2 * c] = TruncHundredths(20.0 * std::log10(InHalf(k1, n) ? ch[c][k1] : 0.0f));
        out[2 * c + 1] = TruncHundredths(20.0 * std::log10(InHalf(k2, n) ? ch[c][k2] : 0.0f));
    }
}

ThdResult Thd(float* l, float* r, int n, int rate, bool bandLimit) {
    ThdResult res;
    const double df = static_cast<double>(rate) / n;
    const int u = UpperBin(n, rate, bandLimit);
    float* ch[2] = {l, r};
    // A peak must exceed the 0.001 floor. If no bin from 35 Hz up to U/2 does, the peak stays
    // 0.001 and the frequency stays 1000 Hz.
    float peak[2] = {0.001f, 0.001f};
    double freq[2] = {1000.0, 1000.0};
    for (int c = 0; c < 2; ++c)
        for (int k = Bin(35.0 / df); k < u / 2; ++k)
            if (InHalf(k, n) && ch[c][k] > peak[c]) {
                peak[c] = ch[c][k];
                freq[c] = k * df;
            }
    // The fundamental comes from the channel with the higher peak, and the right channel wins a
    // tie. e is the fundamental's bin; when a peak was found it is a whole number, because freq =
    // k * df.
    res.fundamental = peak[0] > peak[1] ? freq[0] : freq[1];
    const double e = res.fundamental / df;
    // Each channel is divided in place by its own peak, so the harmonic and noise sums below are
    // ratios to the fundamental.
    for (int c = 0; c < 2; ++c)
        for (int k = 0; k < n / 2; ++k) ch[c][k] /= peak[c];

    // Harmonics 2 .. h - 1 are summed, which is at most 2 .. 9. At 48000 with n = 16384 and e =
    // 341, kLimit44 * n / e = 21.8, so h = 10.
    const int h = std::min(10, Bin(kLimit44 * n / e));
    // The search window widens with the order: for j = 2 with w = 5, bins 2e - 10 .. 2e + 9 are
    // read. Only the largest of them is squared into harm.
    const int w = rate >= 96000 ? 3 : 5;
    double harm[2] = {0.0, 0.0};
    for (int j = 2; j < h; ++j)
        for (int c = 0; c < 2; ++c) {
            float best = 0.0f;
            for (int k = -w * j; k < w * j; ++k) {
                const int b = Bin(j * e + k);
                if (InHalf(b, n)) best = std::max(best, ch[c][b]);
            }
            harm[c] += static_cast<double>(best) * best;
        }

    // Half-width of the notch around each harmonic: 0.3 e at or below 1 kHz, otherwise 300 Hz
    // expressed in bins. For e = 341 it is 102, so bins 240 .. 442 around the fundamental are
    // excluded.
    const int half = res.fundamental <= 1000.0 ? Bin(0.3 * e) : Bin(300.0 * e / res.fundamental);
    double noise[2] = {0.0, 0.0};
    for (int k = Bin(70.0 / df); k < u; ++k) {
        if (!InHalf(k, n)) continue;
        bool excluded = false;
        // Only orders whose bin lies below kLimit48 * n get a notch. The loop stops at the first
        // notch that contains k.
        for (int order = 1; order <= 10 && !excluded; ++order) {
            if (order * e >= kLimit48 * n) continue;
            const int centre = Bin(order * e);
            excluded = k > centre - half && k < centre + half;
        }
        if (excluded) continue;
        for (int c = 0; c < 2; ++c) noise[c] += static_cast<double>(ch[c][k]) * ch[c][k];
    }
    // THD is the root of the harmonic sum, and THD+N adds the noise sum. A sum of 1e-4 gives a
    // ratio of 0.01, which is reported as 1.0000 percent.
    for (int c = 0; c < 2; ++c) {
        res.thd[c] = PercentOfRatio(std::sqrt(harm[c]));
        res.thdN[c] = PercentOfRatio(std::sqrt(harm[c] + noise[c]));
    }
    return res;
}

double Weighting(double f) {
    if (f <= 0.0) return 0.0;
    // At 1000 Hz the three factors are 1.64, 1.25 and 1.015625, which gives 0.693. NoiseRatio
    // multiplies each bin's power by this value.
    const double a = 800.0 / f, b = 500.0 / f, c = f / 8000.0;
    return 1.0 / std::sqrt((1.0 + a * a) * (1.0 + b * b) * (1.0 + c * c));
}

std::string NoiseRatioText(float db, int decimals) {
    char text[32];
    // A value at or above the ceiling gets the "> " prefix: 150 with 2 decimals gives "> 150.00".
    // snprintf cuts the text at 31 characters.
    std::snprintf(text, sizeof text, db >= kNoiseRatioCeilingDb ? "> %.*f" : "%.*f", decimals,
                  static_cast<double>(db));
    return text;
}

NoiseResult NoiseRatio(float* l, float* r, int n, int rate, bool bandLimit, const float refDb[2],
                       bool dynamicRange) {
    NoiseResult res;
    const double df = static_cast<double>(rate) / n;
    const int u = UpperBin(n, rate, bandLimit);
    const int b35 = Bin(35.0 / df), b1k = Bin(1000.0 / df);
    float* ch[2] = {l, r};
    for (int c = 0; c < 2; ++c) {
        // A reference of 0 dB divides by 1. ComputeItem relies on this when it recomputes stored
        // curves, which were already divided when they were measured.
        const float ref = static_cast<float>(std::pow(10.0, refDb[c] / 20.0));
        for (int k = 0; k < n / 2; ++k) ch[c][k] /= ref;
        double plain = 0.0, weighted = 0.0;
        // plain sums bins b35 .. U inclusive, stopping below n/2. weighted sums only the bins
        // strictly between b35 and U. With dynamicRange, bins b1k - 10 .. b1k + 10 are left out of
        // both sums.
        for (int k = std::max(b35, 0); k <= u && k < n / 2; ++k) {
            if (dynamicRange && k >= b1k - 10 && k <= b1k + 10) continue;
            const double p = static_cast<double>(ch[c][k]) * ch[c][k];
            plain += p;
            if (k > b35 && k < u) weighted += p * Weighting(k * df);
        }
        // -20 log10 of the root equals -10 log10 of the sum, so a sum of 1e-10 gives 100 dB. A
        // zero sum gives +infinity, which the min turns into the 150 dB ceiling.
        res.unweighted[c] =
            std::min(TruncHundredths(-20.0 * std::log10(std::sqrt(plain))), kNoiseRatioCeilingDb);
        res.weighted[c] = std::min(TruncHundredths(-20.0 * std::log10(std::sqrt(weighted))),
                                   kNoiseRatioCeilingDb);
    }
    return res;
}

ImResult ImDistortion(const float* l, const float* r, int n, int rate, bool bandLimit) {
    ImResult res;
    const double df = static_cast<double>(rate) / n;
    const int u = UpperBin(n, rate, bandLimit);
    const float* ch[2] = {l, r};
    const int from = Bin(55.0 / df);
    float first[2] = {0.001f, 0.001f}, second[2] = {0.001f, 0.001f};
    int firstBin[2] = {0, 0}, secondBin[2] = {0, 0};
    // The first tone is the strongest bin from 55 Hz up to below U/2. Its bin ub is taken from
    // whichever channel has the larger peak.
    for (int c = 0; c < 2; ++c)
        for (int k = from; k < u / 2; ++k)
            if (InHalf(k, n) && ch[c][k] > first[c]) {
                first[c] = ch[c][k];
                firstBin[c] = k;
            }
    int ub = first[0] > first[1] ? firstBin[0] : firstBin[1];
    for (int c = 0; c < 2; ++c)
        for (int k = from; k < u / 2; ++k)
            if (InHalf(k, n) && (k < ub - 25 || k > ub + 25) && ch[c][k] > second[c]) {
                second[c] = ch[c][k];
                secondBin[c] = k;
            }
    int vb = second[0] > second[1] ? secondBin[0] : secondBin[1];
    if (vb < ub) std::swap(ub, vb);
    res.lower = ub * df;
    res.upper = vb * df;
    const double e1 = ub, e2 = vb;
    // Notch half-widths are half the bin for the lower tone and 0.3 of it for the upper tone when
    // the tone is at or below 1 kHz, otherwise 300 Hz in bins. With ub = 20, h1 = 10, so bins 11
    // .. 29 are skipped.
    const int h1 = res.lower <= 1000.0 ? Bin(0.5 * e1) : Bin(300.0 * e1 / res.lower);
    const int h2 = res.upper <= 1000.0 ? Bin(0.3 * e2) : Bin(300.0 * e2 / res.upper);
    for (int c = 0; c < 2; ++c) {
        // Each channel's reference is the root of the summed squares of its own two peaks. The
        // residue from 70 Hz up to U, outside both notches, is measured against this reference.
        const double amp = std::sqrt(static_cast<double>(first[c]) * first[c] +
                                     static_cast<double>(second[c]) * second[c]);
        double sum = 0.0;
        for (int k = Bin(70.0 / df); k <= u && k < n / 2; ++k) {
            if (k < 0) continue;
            const bool nearLower = k > ub - h1 && k < ub + h1;
            const bool nearUpper = k > vb - h2 && k < vb + h2;
            if (nearLower || nearUpper) continue;
            const double v = ch[c][k] / amp;
            sum += v * v;
        }
        res.imN[c] = PercentOfRatio(std::sqrt(sum));
    }
    return res;
}

void Crosstalk(const float* l, const float* r, int n, int rate, float out[2]) {
    const double df = static_cast<double>(rate) / n;
    const double freqs[2] = {1000.0, 10000.0};
    for (int i = 0; i < 2; ++i) {
        const float lm = PeakNear(l, n, freqs[i] / df);
        const float rm = PeakNear(r, n, freqs[i] / df);
        const double db = 20.0 * std::log10(static_cast<double>(rm) / lm);
        // Two zero peaks give 0/0, which is NaN and reported as 0. Otherwise the sign is dropped,
        // so rm = 0.001 against lm = 1, or the reverse, both give -60.00.
        out[i] = std::isnan(db) ? 0.0f : TruncHundredths(-std::fabs(db));
    }
}

} // namespace audio
