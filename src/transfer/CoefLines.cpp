/*
 * Turns coefficient values into the text lines sent to the board. Integer formats scale, round and
 * limit each value to the format's range, while "float" prints it in exponent form. For FIR values
 * in integer formats, a common scale first brings the peak magnitude to 1.
 */
#include "transfer/CoefLines.h"

#include "document/settings/TransferSettings.h"
#include "dsp/FloatToInt.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// The number of an integer format before it is limited: trunc(s v k + 0.5), with its range.
struct IntegerCode {
    double number;
    std::int32_t lo, hi;
};

// False for a format with no integer code, so callers fall back to the exponent text.
bool IntegerFormat(int format, double v, IntegerCode& code) {
    switch (format) {
    case coefformat::Q15:
        // trunc goes toward zero, so v = 0.5 gives trunc(16384.0) = 16384 but v = -0.5 gives
        // trunc(-16383.0) = -16383.
        code = {std::trunc(v * 32767.0 + 0.5), -32768, 32767};
        return true;
    case coefformat::Q14:
        code = {std::trunc(v * 16383.0 + 0.5), -32768, 32767};
        return true;
    case coefformat::Q31:
        code = {std::trunc(v * 2147483647.0 + 0.5), INT32_MIN, INT32_MAX};
        return true;
    case coefformat::Q30:
        code = {std::trunc(v * 1073741823.0 + 0.5), INT32_MIN, INT32_MAX};
        return true;
    default:
        return false;
    }
}

// "%e" with at least three exponent digits, as the board's firmware reads it.
std::string Exponent(double v) {
    char text[64];
    std::snprintf(text, sizeof text, "%e", v);
    std::string s = text;
    const auto e = s.find('e');
    // e + 2 skips the 'e' and its sign; "5.000000e-01" is padded to "5.000000e-001".
    if (e != std::string::npos && e + 2 < s.size()) {
        const std::string digits = s.substr(e + 2);
        if (digits.size() < 3)
            s = s.substr(0, e + 2) + std::string(3 - digits.size(), '0') + digits;
    }
    return s + "\n";
}

} // namespace

std::string CoefLine(int format, double value, double scale) {
    IntegerCode code{};
    // The float format prints the unscaled value; its scale from CoefScale is 1 anyway.
    if (!IntegerFormat(format, scale * value, code)) return Exponent(value);
    return std::to_string(SaturateToRange(code.number, code.lo, code.hi)) + "\n";
}

bool CoefLineLimited(int format, double value, double scale) {
    IntegerCode code{};
    if (!IntegerFormat(format, scale * value, code)) return false;
    // Tests the unlimited number against the same range CoefLine limits to, so the two always
    // agree.
    return !(code.number >= code.lo && code.number <= code.hi);
}

std::vector<int> LimitedCoefIndexes(bool fir, int format, const std::vector<double>& values) {
    // The same scale as the lines sent, so each index refers to the value in the same position.
    const double s = CoefScale(fir, format, values);
    std::vector<int> limited;
    for (std::size_t i = 0; i < values.size(); ++i)
        if (CoefLineLimited(format, values[i], s)) limited.push_back(static_cast<int>(i));
    return limited;
}

double CoefPeak(const std::vector<double>& values) {
    double m = 0.0;
    for (double v : values) m = std::fmax(m, std::fabs(v));
    return m;
}

double CoefScale(bool fir, int format, const std::vector<double>& values) {
    if (!fir || format == coefformat::Float) return 1.0;
    const double m = CoefPeak(values);
    // A peak of 2.5 gives s = 0.4, so the largest value becomes exactly 1.0, which is 32767 in
    // "1_15型".
    return m > 1.0 ? 1.0 / m : 1.0;
}
