#pragma once

#include <string>

// The amplifier's live scope (data kind 35): one sweep of ten divisions out of the captured
// buffer in m_fWave1 / m_fWave2 (the input samples after the offsets, in counts of the
// container), started on the trigger channel.
//
// Calibration: a trace shows the grid signal the stage is driven with. The real-time record
// maps a full-scale input (F counts) to A grid volts, so a sample of x counts is x·A/F volts at
// the grid. The screen's half height is the scope full scale B/range counts (B = 2^15 for the
// 16-bit container, 2^31 for the 32-bit one) over five divisions, hence
//     volts per division = (B / range) · |A| / F / 5.
// The grid side is the only place where the input is proportional to volts; the plate side is
// the curved transfer of the stage itself.
namespace tubescope {
constexpr int kDivisions = 10;    // horizontal divisions of one sweep
constexpr int kHalfDivisions = 5; // vertical divisions from the centre line to an edge
constexpr int kMinSweep = 3;
constexpr int kMaxSweep = 6;
} // namespace tubescope

// Tenths of a millisecond per division of sweep index 3 .. 6 (5, 10, 20, 50; indexes outside
// are taken as the nearest end).
int TubeSweepTenths(int sweep);
// "0.5ms/div", "1ms/div", "2ms/div" or "5ms/div".
std::string TubeSweepText(int sweep);
// Frames of one sweep (ten divisions) at `rate` Hz, truncated; at least 2.
int TubeSweepFrames(int sweep, int rate);
// "max%dmsec" with the duration of one sweep in milliseconds.
std::string TubeSweepLabel(int sweep);

// Where a sweep of `frames` samples starts in a buffer of `count` samples of the trigger
// channel: at the first rising crossing of zero (p <= 0 < x) after which a whole sweep remains.
// `start` is the index of x and `frac` = x / (x - p), the part of a sample step by which the
// crossing lies before x. Without such a crossing the sweep starts at 0 (free run).
struct TubeSweepStart {
    int start = 0;
    double frac = 0.0;
    bool triggered = false;
};
TubeSweepStart FindTubeSweep(const float* trig, int count, int frames);

// F: the input full scale of the width code (2, 3: 2^31 for the 32-bit container of 24 and 32
// bits; otherwise 32767 for 16 bits).
double TubeInputFullScale(int widthCode);
// B: the scope full scale of the width code (2^15 or 2^31).
double TubeScopeFullScale(int widthCode);
// Grid volts per division of a channel shown at magnification `range` (2^r) for the input
// amplitude A of the real-time record.
double TubeVoltsPerDiv(double amplitude, double range, int widthCode);
// "L:%1.0fV/div" (10 V and more), "L:%1.1fV/div" (1 V), "L:%1.2fV/div" (0.1 V),
// "L:%1.0fmV/div" (10 mV) or "L:%1.1fmV/div" (below), with `channel` "L" or "R".
std::string TubeVoltsPerDivText(const char* channel, double volts);
// "仮想管：<%s>出力中!!" with the device name.
std::string TubeOutputTitle(const std::string& device);
