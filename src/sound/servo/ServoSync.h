#pragma once

#include <cstdint>
#include <optional>
#include <vector>

// Where the excitation starts in a recorded buffer of the servo analyzer (16-bit stereo): ch1
// is walked from the start at steps of q frames over the first `searchFrames` frames, counting
// consecutive quiet samples (|x| < 3000). At a loud sample the onset is found when more than Q
// quiet samples came before it; otherwise the count restarts. The block starts Q steps before
// the onset (the buffer start when no onset was found), limited to 0 .. `periodFrames`.
// Returns that frame.
namespace servo {
constexpr int kQuietLimit = 3000;
// Magnitude from which a 16-bit sample stays non-zero through a float round trip that truncates
// (x / 32768 played, (int)(y * 32767) captured loses a bit).
constexpr int kKeptLevel = 2;

int FindBlockStart(const std::uint8_t* frames, int searchFrames, int stepFrames, int quietSteps,
                   int periodFrames);

// The onset of that walk (the frame of the loud sample), nothing when none was found.
std::optional<int> FindOnset(const std::uint8_t* frames, int searchFrames, int stepFrames,
                             int quietSteps);
// The block start for an onset: Q steps before it, limited to 0 .. `periodFrames`.
int BlockStartOf(int onset, int stepFrames, int quietSteps, int periodFrames);
// The onset to the frame: the first loud ch1 sample of the Q steps that end at `onset` (the walk
// found them quiet only where it probed), whichever step the walk's grid put the onset at.
int FirstLoudFrame(const std::uint8_t* frames, int onset, int stepFrames, int quietSteps);

// Where a captured period of a periodic excitation starts within the period: the rotation r with
// block[i] = x[(i + r) mod S], found as the peak of the circular cross-correlation of ch1 of the
// S frames at `frames` (16-bit stereo) with the period `x` (one DFT of S points each way).
int PeriodRotation(const std::vector<std::int16_t>& x, const std::uint8_t* frames);

// Q in steps for an excitation: the extra frames of the down-sampling, (2^d - 1) L, in steps of
// q = 2^(d+p) frames, plus 31 (TSP ①), 16 (TSP ②) or 32 (bursts); 0 for the continuous random
// and the external source.
int QuietSteps(int excitation, int pow, int downExp, int taps);
} // namespace servo
