#pragma once

#include <vector>

// Taps L of the down-sampling filter for captures at `rate` with analysis-size index `pow`, and
// the filter itself (empty when it cannot be designed): a Kaiser low-pass, 60 dB from 0.225 fs
// for pow > 2, else 40 dB from 0.175 fs, both stopping at fs / 4.
int DecimationTapsFor(int rate, int pow);
std::vector<double> DecimationFilter(int rate, int pow);
