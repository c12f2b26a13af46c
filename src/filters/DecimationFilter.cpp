/*
 * Builds the Kaiser low-pass used before down-sampling and reports its length.
 */
#include "filters/DecimationFilter.h"

#include "filters/KaiserFir.h"

#include <algorithm>

int DecimationTapsFor(int rate, int pow) {
    // Designs the whole filter just to count its taps.
    return static_cast<int>(DecimationFilter(rate, pow).size());
}

std::vector<double> DecimationFilter(int rate, int pow) {
    const float fs = static_cast<float>(rate);
    KaiserFir design;
    const int taps = pow > 2 ? design.DesignLowpass(fs, 0.225f * fs, 0.25f * fs, 60.0f)
                             : design.DesignLowpass(fs, 0.175f * fs, 0.25f * fs, 40.0f);
    // A negative tap count from the design gives an empty vector.
    std::vector<double> h(static_cast<std::size_t>(std::max(taps, 0)));
    if (taps > 0) design.CopyTaps(h.data());
    return h;
}
