#pragma once

#include <vector>

// The IQ correction of the software radio's receive input (the IQ demodulators):
// R' = tan(phi) L + (1 + 0.004 a) R, with a the amplitude step (IQ_BalSpin) and phi the phase
// step times 0.1 degree.
double IqBalanceGain(int amplitudeStep);
double IqPhaseTan(int phaseStep);

struct IqPoint {
    double i, q;
};

// What the panel's "IQ_Bal" picture draws: a perfect quadrature pair (cos t, sin t) after the
// correction, at `count` points t = 2 pi k / count, its departure from the unit circle
// magnified `magnify` times so that the few percent and degrees the spins give can be seen.
std::vector<IqPoint> IqBalanceCurve(int amplitudeStep, int phaseStep, int count, double magnify);
