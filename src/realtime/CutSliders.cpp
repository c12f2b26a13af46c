/*
 * Converts between slider positions and cut-off frequencies on the log scale, and keeps the low
 * slider of a pair strictly below the high one.
 */
#include "realtime/CutSliders.h"

#include "dsp/FloatToInt.h"

#include <algorithm>
#include <cmath>

int CutSliderFrequency(int position) {
    return SaturateToInt32(std::floor(20.0 * std::pow(cutslider::kStep, position)));
}

int CutSliderPosition(double f) {
    // Zero, negative and NaN frequencies fall to position 0; 20 Hz gives ln 1 = 0, which is also
    // position 0, and lower frequencies saturate there.
    if (!(f > 0.0)) return 0;
    const double p = std::ceil(std::log(0.05 * f) / std::log(cutslider::kStep));
    return SaturateToRange(p, 0, cutslider::kMax);
}

void CutSliderPair::Move(int which, int position, double& fLow, double& fHigh) {
    if (which == 1) {
        low = std::clamp(position, 0, cutslider::kMax - 1);
        fLow = CutSliderFrequency(low);
        // Example: with high at 10, moving low to 12 pushes high to 13 and updates fHigh to match.
        if (high <= low) {
            high = low + 1;
            fHigh = CutSliderFrequency(high);
        }
    } else {
        high = std::clamp(position, 1, cutslider::kMax);
        fHigh = CutSliderFrequency(high);
        if (low >= high) {
            low = high - 1;
            fLow = CutSliderFrequency(low);
        }
    }
}

void CutSliderPair::Move(int which, int position, float& fLow, float& fHigh) {
    // The float overload works through the double one, so the push logic lives in one place.
    double low64 = fLow, high64 = fHigh;
    Move(which, position, low64, high64);
    fLow = static_cast<float>(low64);
    fHigh = static_cast<float>(high64);
}

void CutSliderPair::Place(double fLow, double fHigh) {
    low = CutSliderPosition(fLow);
    high = CutSliderPosition(fHigh);
}
