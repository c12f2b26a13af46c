#pragma once

#include "sound/engine/SoundDuplex.h"
#include "sound/servo/ServoExcitation.h"

#include <cstdint>
#include <optional>
#include <vector>

class CKymoDoc;

// The servo analyzer's engine (block-sized, request code 5): 16-bit stereo buffers of 2^(s+1)
// periods of S frames. Each output buffer carries the excitation period 2^(s+1) times on both
// channels (nothing for the external source); each recorded buffer is searched on ch1 for the
// start of the excitation, and one period from there goes to the document's capture area. The
// first three buffers after the start are never analysed (the loop is still filling).
//
// With the TSP and the bursts a block is analysed only when its excitation is whole: its onset
// was found, at the same place of the period (within kOnsetToleranceSteps steps) as in the
// buffer before. A buffer without an onset (the loop delivered no excitation yet) or with one
// that moved (the excitation began inside it, or the output ran dry and the loop shifted) is
// counted in Stats().notWhole and neither averaged nor shown, and the next whole block is handed
// over in its place. Blocks captured while a gap of the output may be coming back through the
// loop (OutputRanDry) are left out the same way and counted in Stats().afterGap. When no whole
// block came for kNoExcitationSeconds of capture, the engine stops itself, shows
// servomsg::kNoExcitation and calls the stop listener.
//
// The loop delay is measured, never assumed: the first loud ch1 frame after the start, against
// the excitation's own first loud frame, gives its first estimate; each whole block gives it to
// the frame within the period (a TSP by its circular cross-correlation with the period, computed
// again when the onset moved; a burst by its first loud frame after its zeros), the estimate
// chooses the period. When the loop delivered nothing at first, the first sound that came back
// may not be the excitation's beginning: when it came back part-way through the excitation
// (the first loud frame, or the first non-zero one after digital silence, is out of place) the
// delay stays unknown (-1). A withheld span that ends in the silent part of a burst cannot be
// told from the loop's own delay.
class CServoDuplex : public SoundDuplex {
public:
    static constexpr int kWarmUpBuffers = 3;
    static constexpr int kOnsetToleranceSteps = 4;
    static constexpr double kNoExcitationSeconds = 5.0;

    CServoDuplex(ISoundCard& card, CKymoDoc& doc);

    // Before initRSound: builds the excitation for the document's N, down-sampling and taps
    // (the document's FFT tables must hold N). `seed` starts the random excitations.
    void Arm(int excitation, const std::vector<double>& taps, std::uint32_t seed);
    // Frames of one period, S.
    int PeriodFrames() const { return static_cast<int>(m_excitation.Period().size()); }
    // The length to give initRSound: two periods (the engine makes the buffer 2^s times that).
    int EngineLength() const { return 2 * PeriodFrames(); }
    // Frame of the last buffer at which its block was taken.
    int LastBlockStart() const { return m_nLastStart; }
    const CServoExcitation& Excitation() const { return m_excitation; }
    // Frames from the write of an output buffer to the capture of its first frame, measured on
    // the last whole block; -1 before the first (and for the continuous random and the external
    // source, whose onset means nothing).
    long long LoopDelayFrames() const override { return m_nLoopDelay; }
    // The excitation has an onset that each block is checked for (TSP and bursts).
    bool ChecksOnset() const;

protected:
    void FillBuffers(int index, std::uint8_t* in, std::uint8_t* out, std::uint32_t len) override;
    void HandOver() override;

private:
    CKymoDoc& Doc() { return m_doc; }

    CKymoDoc& m_doc;
    // Whether the block of this buffer is whole; follows the loop delay.
    bool CheckBlock(const std::uint8_t* in, int frames);
    void StopWithoutExcitation();

    CServoExcitation m_excitation;
    int m_nQuietSteps = 0;
    int m_nStepFrames = 1;
    int m_nWarmUp = 0;
    int m_nLastStart = 0;
    // Onset checks and the loop delay.
    int m_nOwnOnset = 0;     // onset of the excitation itself, frame of the period
    int m_nOwnFirstLoud = 0; // first loud frame of the period
    long long m_nBuffers = 0;
    int m_nOwnFirstSound = 0;     // first non-zero frame of the period ...
    int m_nOwnFirstKept = 0;      // ... and first at servo::kKeptLevel
    long long m_nFirstLoud = -1;  // frame of the capture where ch1 was first loud ...
    long long m_nFirstSound = -1; // ... and first non-zero
    std::optional<int> m_lastOnset;
    int m_nRotationAt = -1; // onset at which the TSP's rotation was last found ...
    int m_nTspInPeriod = 0; // ... and the delay within the period it gave
    bool m_bWhole = true;
    bool m_bAfterGap = false;
    long long m_nFramesWithoutBlock = 0;
    long long m_nLoopDelay = -1;
};
