/*
 * Helpers shared by the live CLI tests: running a command with captured output, and turning a
 * recording into the one block the analyser looked at. The analyser sees that block when it does
 * not average.
 */
#include "LiveCliSupport.h"

#include "cli/CliCommand.h"
#include "document/CKymoDoc.h"
#include "filters/DecimationFilter.h"
#include "support/WavBuilder.h"

#include <sstream>

CliRunResult RunCliWords(const std::vector<std::string>& words) {
    std::ostringstream out, err;
    const int rc = RunCli(words, out, err);
    return {rc, out.str(), err.str()};
}

// Smallest pow with 128 << pow ≥ points: 512 → 2, 1024 → 3, 2048 → 4; anything up to 128 gives 0.
int PowOfPoints(int points) {
    int pow = 0;
    while ((128 << pow) < points) ++pow;
    return pow;
}

// Rewrites file in place to hold only the first block of its last buffer, returning false when
// updates is below 1 or frames are not an even split. A downsampled block needs extra frames for
// the decimation filter: points 1024 with d = 2 gives 4096 + 3·taps frames.
bool KeepLastAnalysedBlock(CKymoDoc& file, int updates, int points, int downExp) {
    const int frames = file.m_nFrames;
    if (updates < 1 || frames % updates != 0) return false;
    const int bufferFrames = frames / updates;
    const int d = -downExp;
    const int taps = d ? DecimationTapsFor(file.m_nSamplesPerSec, PowOfPoints(points)) : 0;
    const int block = (points << d) + ((1 << d) - 1) * taps;
    std::vector<int> samples;
    for (int i = 0; i < block; ++i)
        for (int ch = 1; ch <= file.m_nChannel; ++ch)
            samples.push_back(file.GetSample(frames - bufferFrames + i, ch));
    WavFormat f;
    f.channels = file.m_nChannel;
    f.bits = file.m_nBitsPerSample;
    f.rate = file.m_nSamplesPerSec;
    return file.LoadFromBytes(BuildWav(f, samples));
}
