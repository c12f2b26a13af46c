/*
 * Copies both channels of the held stereo wave, in 16-bit units, into two float buffers and hands
 * them to FindDelay. The frame count is the smallest of count (or everything left when count is 0
 * or less), the frames left, and kMaxDelayFrames. Fewer than 16 frames give an unfound estimate.
 */
#include "document/WaveDelay.h"

#include "document/CKymoDoc.h"
#include "dsp/DelayFinder.h"

#include <algorithm>
#include <vector>

DelayEstimate FindWaveDelay(const CKymoDoc& doc, int start, int count) {
    if (!doc.HasWave() || doc.m_nChannel != 2 || start < 0 || start >= doc.m_nFrames) return {};
    const int available = doc.m_nFrames - start;
    const int frames = std::min({count > 0 ? count : available, available, kMaxDelayFrames});
    if (frames < 16) return {};
    std::vector<float> ch1(static_cast<std::size_t>(frames)), ch2(ch1.size());
    for (int i = 0; i < frames; ++i) {
        ch1[i] = doc.GetSampleValue(start + i, 1);
        ch2[i] = doc.GetSampleValue(start + i, 2);
    }
    return FindDelay(ch1.data(), ch2.data(), frames);
}
