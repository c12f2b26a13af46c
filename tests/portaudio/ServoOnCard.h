#pragma once

#include <complex>
#include <string>
#include <vector>

class ISoundCard;

// What a servo run on a card gave: the averaged transfer function (N = 2048 at 48 kHz, TSP ①)
// and the engine's figures.
struct ServoOnCard {
    bool ok = false;
    std::string why;
    std::vector<std::complex<double>> h; // bins 0 .. N/2
    long long notWhole = 0, afterGap = 0, underruns = 0, loopDelay = -1;
};

// Starts the servo analyzer on `card` with "Avr_" on from the first block and runs it until
// `updates` blocks were averaged (at most 60 s).
ServoOnCard RunServoOnCard(ISoundCard& card, int updates);

// Every bin from 20 Hz to 20 kHz is 1 within 0.01 dB and 0.1 degrees.
void ExpectUnitLoop(const ServoOnCard& run);
