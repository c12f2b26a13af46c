#pragma once

#include "sound/audio/AudioResults.h"

#include <string>
#include <vector>

namespace audio {

// The lines the CSV export writes before its curves (each ended by CR LF): a line pair per
// measured item ("周波数特性,%dHz,..." ... "漏話,1kHz,..."), the data length and sampling time,
// and "ﾙｰﾌﾟ遅延(ms)=,..." when the loop delay was measured (loopDelayFrames >= 0).
std::string CsvSummary(const CAudioResults& results, int f1, int f2, int rate,
                       long long loopDelayFrames);

// The results as "name=value" lines (4 decimals): the input levels, the frequency-response
// frequencies, every slot of the result block by name, and the two monitor values.
std::vector<std::string> ResultLines(const CAudioResults& results, const float level[2], int f1,
                                     int f2, const double monitor[2]);

} // namespace audio
