#pragma once

#include "dsp/DelayFinder.h"

class CKymoDoc;

// Frames of a recording the delay finder reads at most (about 5.5 s at 48 kHz).
inline constexpr int kMaxDelayFrames = 1 << 18;

// The delay of ch2 behind ch1 of the stereo wave held (GCC-PHAT over linear lags), read from
// frame `start` for `count` frames (0: to the end), at most kMaxDelayFrames; samples in 16-bit
// units as GetSampleValue gives them. Not found without a stereo wave or with fewer than 16
// frames in the range. Changes nothing in the document.
DelayEstimate FindWaveDelay(const CKymoDoc& doc, int start, int count);
