/*
 * Evaluates sections of a BiquadTable as complex responses and multiplies them across a cascade.
 * Analog sections are taken at s = j omega and digital ones at z^-1 = e^(-jw), each in nested
 * Horner form. StageBinResponse maps a display bin to the matching frequency for either kind.
 */
#include "filters/CascadeResponse.h"
#include "dsp/MathConstants.h"

using cplx = std::complex<double>;

cplx AnalogSectionResponse(const BiquadTable& t, int k, double omega) {
    const cplx s(0.0, omega);
    return (t.b0[k] + s * (t.b1[k] + s * t.b2[k])) / (t.a0[k] + s * (t.a1[k] + s * t.a2[k]));
}

cplx AnalogCascadeResponse(const BiquadTable& table, int sections, double omega) {
    // With zero sections the product stays 1.
    cplx h = 1.0;
    for (int k = 0; k < sections; ++k) h *= AnalogSectionResponse(table, k, omega);
    return h;
}

cplx DigitalSectionResponse(const BiquadTable& t, int k, double w) {
    const cplx z1 = std::polar(1.0, -w);
    return (t.b0[k] + z1 * (t.b1[k] + z1 * t.b2[k])) / (t.a0[k] + z1 * (t.a1[k] + z1 * t.a2[k]));
}

cplx DigitalCascadeResponse(const BiquadTable& table, int sections, double w) {
    cplx h = 1.0;
    for (int k = 0; k < sections; ++k) h *= DigitalSectionResponse(table, k, w);
    return h;
}

std::complex<double> StageBinResponse(const BiquadTable& table, int k, bool analog, double fs,
                                      int n, int j) {
    // For example, n = 1024 and j = 256 give 0.25: w = pi / 2 for a digital section, or omega = 2
    // pi * 12000 rad/s for an analog one at fs = 48000.
    const double fraction = static_cast<double>(j) / n;
    return analog ? AnalogSectionResponse(table, k, kTwoPi * fs * fraction)
                  : DigitalSectionResponse(table, k, kTwoPi * fraction);
}
