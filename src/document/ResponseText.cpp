/*
 * Turns spectrum arrays into frequency/level/phase rows and writes them as FRD, REW or difference
 * text with locale-independent numbers. ResponseRows does the conversion and SamplingRateOf snaps
 * the rate derived from a float period. AppendRows writes the row lines for all three formatters,
 * using FixedNumber for every value.
 */
#include "document/ResponseText.h"

#include <charconv>
#include <cmath>
#include <ctime>

namespace {

// Digits after the decimal point for each row value.
constexpr int kDecimals = 6;
// 180 / π.
constexpr double kDegreesPerRadian = 57.29577951308232;
// Relative rounding of a float (2^-24), doubled for the reciprocal.
constexpr double kFloatPrecision = 1.2e-7;

void AppendRows(std::string& text, const std::vector<ResponseRow>& rows) {
    for (const ResponseRow& r : rows) {
        text += FixedNumber(r.frequency, kDecimals);
        text += ' ';
        text += FixedNumber(r.levelDb, kDecimals);
        text += ' ';
        text += FixedNumber(r.phaseDeg, kDecimals);
        text += '\n';
    }
}

std::string RateText(double rate) {
    return FixedNumber(rate, 3) + " Hz";
}

} // namespace

// to_chars ignores the locale. 400 bytes hold the largest double in fixed form (309 digits) plus
// the decimals used here. If the conversion fails, "0" is returned.
std::string FixedNumber(double value, int decimals) {
    char buf[400];
    const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
    return r.ec == std::errc() ? std::string(buf, r.ptr) : std::string("0");
}

// A zero, negative or NaN dt gives 0. Example: the float nearest 1/48000 gives about 47999.998;
// the gap of 0.002 is within 48000 × 1.2e-7 ≈ 0.0058, so 48000 is returned.
double SamplingRateOf(float dt) {
    if (!(dt > 0.0f)) return 0.0;
    const double rate = 1.0 / dt;
    const double whole = std::round(rate);
    return std::abs(rate - whole) <= rate * kFloatPrecision ? whole : rate;
}

// Reads re[1 ... n/2] (and im), so the arrays need n/2 + 1 values. For n = 8 at 48000 Hz, the rows
// are at 6000, 12000, 18000 and 24000 Hz. hypot forms the magnitude without overflow in the
// squares.
std::vector<ResponseRow> ResponseRows(const float* re, const float* im, int n, double rate) {
    std::vector<ResponseRow> rows;
    if (!re || n < 2 || !(rate > 0.0)) return rows;
    rows.reserve(static_cast<std::size_t>(n / 2));
    for (int k = 1; k <= n / 2; ++k) {
        const double a = re[k];
        const double b = im ? im[k] : 0.0;
        const double magnitude = im ? std::hypot(a, b) : std::abs(a);
        ResponseRow row;
        row.frequency = k * rate / n;
        // Magnitudes below the floor, including 0, are written as -600 dB instead of log10(0) =
        // -inf.
        row.levelDb =
            magnitude < kResponseFloorMagnitude ? kResponseFloorDb : 20.0 * std::log10(magnitude);
        row.phaseDeg = im ? std::atan2(b, a) * kDegreesPerRadian : 0.0;
        rows.push_back(row);
    }
    return rows;
}

std::string FormatFrd(const ResponseInfo& info, const std::vector<ResponseRow>& rows) {
    std::string text = "* Sonalyx frequency response (frequency Hz, magnitude dB, phase degrees)\n";
    text += "* Source: " + info.source + "\n";
    text += "* Sample rate: " + RateText(info.rate) + "\n";
    text += "* Points: " + std::to_string(info.points) + "\n";
    text += "* Date: " + info.date + "\n";
    // The delay line is written only when a delay text is given.
    if (!info.delay.empty()) text += "* Delay: " + info.delay + "\n";
    AppendRows(text, rows);
    return text;
}

std::string FormatDifferenceFrd(const std::string& a, const std::string& b, const std::string& date,
                                const std::vector<ResponseRow>& rows) {
    std::string text =
        "* Sonalyx frequency response difference (frequency Hz, level dB, phase degrees)\n";
    text += "* A: " + a + "\n";
    text += "* B: " + b + "\n";
    text += "* A - B at the frequencies of A within the range of B\n";
    text += "* Date: " + date + "\n";
    AppendRows(text, rows);
    return text;
}

std::string FormatRewText(const ResponseInfo& info, const std::vector<ResponseRow>& rows) {
    std::string text = "* Measurement data exported by Sonalyx\n";
    text += "* Source: " + info.source + "\n";
    text += "* Dated: " + info.date + "\n";
    text += "* Sample rate: " + RateText(info.rate) + "\n";
    text += "* Points: " + std::to_string(info.points) + "\n";
    if (!info.delay.empty()) text += "* Delay: " + info.delay + "\n";
    text += "* Freq(Hz) SPL(dB) Phase(degrees)\n";
    AppendRows(text, rows);
    return text;
}

std::string ExportDateText() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // The POSIX localtime_r fills the caller's struct instead of a shared one.
    localtime_r(&now, &local);
    char buf[32];
    // The 19-character result fits in 32 bytes. strftime returns 0 when the text does not fit,
    // which gives an empty string.
    const std::size_t len = std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &local);
    return std::string(buf, len);
}
