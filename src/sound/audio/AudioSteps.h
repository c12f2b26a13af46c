#pragma once

#include "sound/audio/AudioItems.h"
#include "sound/audio/AudioResults.h"

// The steps of the audio measurement, 0 .. 9, in the order a synchronous run plays them: the
// item each belongs to, the signal it plays, the points its analysis takes and the result slots
// it fills.
namespace audio {

enum class StepSignal {
    CalibrationSine, // 1 kHz at full scale, both channels
    TspBoth,         // the TSP at level A on both channels
    ThdSine,         // the THD frequency at the THD level, both channels
    Silence,         // nothing (S/N)
    QuietSine,       // 1 kHz at -60 dB, both channels (dynamic range)
    TwoTones,        // the IM frequencies at their levels, both channels
    Sines1kLeft,     // 1 kHz on L, 10 kHz on R
    Sines1kRight,    // 10 kHz on L, 1 kHz on R
    TspRightOnly,    // the TSP at level B on R
    TspLeftOnly,     // the TSP at level B on L
};

struct AudioStep {
    int item; // CAudioResults::Item, -1 for the calibration
    StepSignal signal;
    int points;    // N for the sine items and the calibration, T for the TSP steps
    int firstSlot; // result slots the step fills: firstSlot .. firstSlot + slots - 1
    int slots;
    bool Tsp() const {
        return signal == StepSignal::TspBoth || signal == StepSignal::TspRightOnly ||
               signal == StepSignal::TspLeftOnly;
    }
};

inline constexpr int kSteps = 10;

inline constexpr AudioStep kStepTable[kSteps] = {
    {-1, StepSignal::CalibrationSine, kSinePoints, 0, 0},
    {CAudioResults::FreqResponse, StepSignal::TspBoth, kTspPoints, CAudioResults::FreqF1L, 4},
    {CAudioResults::Thd, StepSignal::ThdSine, kSinePoints, CAudioResults::ThdL, 4},
    {CAudioResults::SignalNoise, StepSignal::Silence, kSinePoints, CAudioResults::SnWeightedL, 4},
    {CAudioResults::DynamicRange, StepSignal::QuietSine, kSinePoints, CAudioResults::DrWeightedL,
     4},
    {CAudioResults::ImDistortion, StepSignal::TwoTones, kSinePoints, CAudioResults::ImNL, 2},
    {CAudioResults::Crosstalk, StepSignal::Sines1kLeft, kSinePoints, CAudioResults::Xtalk1kR, 2},
    {CAudioResults::Crosstalk, StepSignal::Sines1kRight, kSinePoints, CAudioResults::Xtalk1kL, 2},
    {CAudioResults::Crosstalk, StepSignal::TspRightOnly, kTspPoints, 0, 0},
    {CAudioResults::Crosstalk, StepSignal::TspLeftOnly, kTspPoints, 0, 0},
};

// The step's row; the calibration's for any step outside 0 .. 9.
constexpr const AudioStep& StepOf(int step) {
    return kStepTable[step >= 0 && step < kSteps ? step : 0];
}

} // namespace audio
