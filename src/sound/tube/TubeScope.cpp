/*
 * Turns the scope's sweep index into time per division, sweep length and labels, finds the trigger
 * crossing that starts a sweep, and derives grid volts per division from the record's amplitude
 * and the trace range, with the texts shown for them.
 */
#include "sound/tube/TubeScope.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {
constexpr int kTenths[] = {5, 10, 20, 50};
constexpr double kFull16 = 32767.0;
constexpr double kFull32 = 2147483648.0;
constexpr double kScope16 = 32768.0;
constexpr int kWidth24 = 2; // first width code of the 32-bit container

int SweepIndex(int sweep) {
    // Clamped, then made 0-based for the tables; sweep 7 becomes 6, then index 3, which is 50
    // tenths.
    return std::clamp(sweep, tubescope::kMinSweep, tubescope::kMaxSweep) - tubescope::kMinSweep;
}

template <typename... Args> std::string Format(const char* format, Args... args) {
    // The first call only measures the length; the extra byte holds snprintf's terminator, which
    // pop_back removes.
    const int n = std::snprintf(nullptr, 0, format, args...);
    std::string text(static_cast<std::size_t>(std::max(n, 0)) + 1, '\0');
    std::snprintf(text.data(), text.size(), format, args...);
    text.pop_back();
    return text;
}
} // namespace

int TubeSweepTenths(int sweep) {
    return kTenths[SweepIndex(sweep)];
}

std::string TubeSweepText(int sweep) {
    static const char* const kTexts[] = {"0.5ms/div", "1ms/div", "2ms/div", "5ms/div"};
    return kTexts[SweepIndex(sweep)];
}

int TubeSweepFrames(int sweep, int rate) {
    // tenths of a millisecond per division x 10 divisions = milliseconds per sweep x 10
    const long long frames = static_cast<long long>(rate) * TubeSweepTenths(sweep) / 1000;
    return static_cast<int>(std::max(2LL, frames));
}

std::string TubeSweepLabel(int sweep) {
    // Tenths times ten divisions over ten gives milliseconds; sweep 3 yields "max5msec".
    return Format("max%dmsec", TubeSweepTenths(sweep) * tubescope::kDivisions / 10);
}

TubeSweepStart FindTubeSweep(const float* trig, int count, int frames) {
    TubeSweepStart s;
    if (!trig) return s;
    // Starts at 1 so a previous sample exists, and stops where a whole sweep would no longer fit
    // after i.
    for (int i = 1; i + frames <= count; ++i) {
        const double p = trig[i - 1], x = trig[i];
        if (p <= 0.0 && x > 0.0) {
            s.start = i;
            // Since p <= 0 < x, x - p is positive and frac lies in (0, 1]; p = -1, x = 3 gives
            // 0.75.
            s.frac = x / (x - p);
            s.triggered = true;
            return s;
        }
    }
    return s;
}

double TubeInputFullScale(int widthCode) {
    return widthCode >= kWidth24 ? kFull32 : kFull16;
}

double TubeScopeFullScale(int widthCode) {
    return widthCode >= kWidth24 ? kFull32 : kScope16;
}

double TubeVoltsPerDiv(double amplitude, double range, int widthCode) {
    // A zero or negative range counts as 1.
    const double r = range > 0.0 ? range : 1.0;
    // For example, width code 1, range 1 and amplitude 10 give 32768·10/32767/5, about 2.0 V/div.
    return TubeScopeFullScale(widthCode) / r * std::fabs(amplitude) /
           TubeInputFullScale(widthCode) / tubescope::kHalfDivisions;
}

std::string TubeVoltsPerDivText(const char* channel, double volts) {
    if (volts >= 10.0) return Format("%s:%1.0fV/div", channel, volts);
    if (volts >= 1.0) return Format("%s:%1.1fV/div", channel, volts);
    if (volts >= 0.1) return Format("%s:%1.2fV/div", channel, volts);
    if (volts >= 0.01) return Format("%s:%1.0fmV/div", channel, volts * 1000.0);
    return Format("%s:%1.1fmV/div", channel, volts * 1000.0);
}

std::string TubeOutputTitle(const std::string& device) {
    return Format("仮想管：<%s>出力中!!", device.c_str());
}
