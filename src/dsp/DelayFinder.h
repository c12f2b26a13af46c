#pragma once

#include "document/settings/DelayEstimate.h"

// Delay between a reference and a measured signal by generalized cross-correlation with the
// phase transform (GCC-PHAT): the cross spectrum conj(X1)·X2 is whitened to unit magnitude
// (bins without energy are left out), its inverse transform peaks at the delay, and the peak is
// refined below one sample by Newton steps on the band-limited (Fourier-series) interpolation of
// that correlation, which is exact for a delay of a band-limited signal. Everything is computed
// in double; nothing is kept between calls (safe to call from any thread on separate data).

// Other peaks are looked for only farther than this from the main peak, beyond the side lobes
// of the main peak's own interpolation kernel.
inline constexpr int kDelayGuardSamples = 8;
// A confidence below this means no delay stands out (uncorrelated signals give about 1).
inline constexpr double kDelayLowConfidence = 3.0;

// From a cross spectrum, or a transfer function X2/X1 (which has the same phase), of n bins in
// natural order (k = 0 ... n-1, Hermitian for real signals). n is a power of two of at least
// 16; the lags are circular, -n/2 ... n/2 - 1.
DelayEstimate FindDelayInSpectrum(const float* re, const float* im, int n);
DelayEstimate FindDelayInSpectrum(const double* re, const double* im, int n);

// Two periodic records of n samples (n a power of two of at least 16): circular lags.
DelayEstimate FindCircularDelay(const float* reference, const float* measured, int n);
// Two records of `count` samples (count >= 16) taken as zero outside: linear lags up to
// count - 1 either way.
DelayEstimate FindDelay(const float* reference, const float* measured, int count);

// H(k)·e^(+j 2 pi k d / n) for bins 0 ... n-1 of an n-bin spectrum (bins above n/2 as the
// negative frequencies k - n): the response without a delay of d samples. The output may be the
// input.
void RemoveDelayFromPhase(const float* re, const float* im, int n, double samples, float* outRe,
                          float* outIm);
