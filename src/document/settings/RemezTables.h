#pragma once

#include "document/settings/FilterLimits.h"

// The Remez exchange front ends' settings the document keeps. Frequencies are in Hz, levels in
// dB.

// The detailed settings: a free table of 2 ... 7 bands.
struct RemezBandTable {
    int nBands = 2;
    float low[kRemezMaxBands] = {0.0f, 3000.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    float high[kRemezMaxBands] = {2000.0f, 24000.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    float gain[kRemezMaxBands] = {1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    float weight[kRemezMaxBands] = {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
};

// The easy settings of CEasyRemezDlg.
struct EasyRemezSettings {
    int shape = shape::LowPass; // FIR shape code
    int taps = 97;
    float f1 = 4000.0f;         // cut-off 1
    float f2 = 8000.0f;         // cut-off 2 (band shapes)
    float transition = 1000.0f; // transition width
    float ripple = 1.0f;        // pass-band ripple Rp, dB
    float atten = 60.0f;        // stop-band level As, dB (positive)
    int rateIndex = 1;          // 0 -> 44100, 1 -> 48000, 2 -> 96000 Hz
};

// What the real-time Remez tools keep between openings.
struct RemezToolSettings {
    EasyRemezSettings easy;
    RemezBandTable table; // detailed settings
    int taps = 101;       // detailed settings
};
