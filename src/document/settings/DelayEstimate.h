#pragma once

// A delay found between a reference and a measured signal (the delay finder, dsp/DelayFinder.h),
// as the document keeps it with the result it was found in.
struct DelayEstimate {
    bool found = false;      // false: too short, silent or not a usable length
    double samples = 0.0;    // delay of the measured signal behind the reference, samples
    double confidence = 0.0; // main peak over the highest other peak (see kDelayGuardSamples)
    int polarity = 1;        // -1 when the measured signal is inverted
};
