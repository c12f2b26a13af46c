/*
 * Computes the IQ correction's gain and phase tangent, and samples a corrected unit circle for the
 * balance picture.
 */
#include "realtime/IqBalance.h"

#include <cmath>
#include <numbers>

double IqBalanceGain(int amplitudeStep) {
    // Example: step 5 gives 1.02 and step -5 gives 0.98.
    return 1.0 + 0.004 * amplitudeStep;
}

double IqPhaseTan(int phaseStep) {
    return std::tan(phaseStep * 0.1 * std::numbers::pi / 180.0);
}

std::vector<IqPoint> IqBalanceCurve(int amplitudeStep, int phaseStep, int count, double magnify) {
    const double gain = IqBalanceGain(amplitudeStep);
    const double tanPhi = IqPhaseTan(phaseStep);
    std::vector<IqPoint> points;
    points.reserve(count > 0 ? static_cast<std::size_t>(count) : 0);
    for (int k = 0; k < count; ++k) {
        const double t = 2.0 * std::numbers::pi * k / count;
        const double i = std::cos(t), q = std::sin(t);
        const double corrected = tanPhi * i + gain * q;
        // With both steps at 0, the corrected q equals sin t and the curve is the unit circle; a
        // count of 0 or less returns an empty list.
        points.push_back({i, q + magnify * (corrected - q)});
    }
    return points;
}
