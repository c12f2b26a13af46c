#pragma once

#include "sound/audio/AudioSteps.h"

#include <cstdint>
#include <vector>

namespace audio {

// What the steps' signals are made of: the rate, the container width code, and the THD and IM
// settings of the panel ("詳細設定").
struct StepSignalSettings {
    int rate = 48000;
    int widthCode = 1;
    int thdFreq = 1000;
    int thdDb = 0;
    int imFreq[2] = {60, 7000};
    int imDb[2] = {-3, -15};
};

// Writes `len` bytes of the step's signal as stereo containers of the width code. The sines run
// on from sample `phase`, which moves on by the frames written; the TSP (`tsp`, T points) starts
// again at each buffer's start. Silence for the S/N step.
void WriteStepSignal(const AudioStep& step, const StepSignalSettings& s,
                     const std::vector<float>& tsp, long long& phase, std::uint8_t* out,
                     std::uint32_t len);

} // namespace audio
