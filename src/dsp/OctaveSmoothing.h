#pragma once

#include <string>

// Fractional-octave smoothing of spectra on a linear bin grid (bin k at k times the bin
// spacing). The band of bin k >= 1 is one 1/b octave wide and centred on the bin on a
// logarithmic scale: the bins j with k·2^(-1/(2b)) <= j <= k·2^(1/(2b)), at least bin k itself,
// limited to 1 ... count-1. Magnitudes are averaged as powers (the root of the mean of |X|²),
// phases as complex values (the phase of the mean of X). Bin 0 is kept as it is. Each call is
// about O(count) (sums in double over blocks of 64 bins); the output may be the input.

// Bands per octave offered: 1, 3, 6, 12, 24, 48.
inline constexpr int kSmoothingChoices[] = {1, 3, 6, 12, 24, 48};
bool IsSmoothingChoice(int bandsPerOctave);
// "1/6" -> 6; 0 for anything that is not "1/" and one of the choices.
int ParseSmoothing(const std::string& text);
// "1/6oct" for 6; "" for 0.
std::string SmoothingText(int bandsPerOctave);

// The band of bin k (1 <= k < count): first and last bin.
void SmoothingBand(int k, int bandsPerOctave, int count, int& lo, int& hi);

// Magnitudes (>= 0) of bins 0 ... count-1.
void SmoothMagnitudes(const float* magnitude, int count, int bandsPerOctave, float* out);
// Complex values of bins 0 ... count-1: out = sqrt(mean |X|²) · mean X / |mean X| (phase 0 where
// the mean is 0).
void SmoothComplex(const float* re, const float* im, int count, int bandsPerOctave, float* outRe,
                   float* outIm);
