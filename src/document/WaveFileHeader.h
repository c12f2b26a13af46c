#pragma once

#include "document/DocumentLimits.h"
#include "document/WaveCoding.h"
#include "document/WaveFormatTags.h"

#include <cstdint>
#include <vector>

// The 56-byte header of every WAV file the system writes: "RIFF", "WAVE", a 16-byte PCM "fmt "
// chunk (format tag 1, whole bytes per sample: 8, 16, 24 or 32 bits give 1, 2, 3 or 4), a
// "fact" chunk holding the data byte count, and the "data" chunk header. The RIFF size is
// `headLen` + `dataBytes` - 8 (headLen is 56 except where a shorter prefix of this header is
// kept, as the down-sampling of the file analyses does).
void BuildWaveHeader(std::uint8_t (&header)[limits::kWaveHeaderSize], int rate, int bits,
                     int channels, std::uint32_t dataBytes,
                     std::uint32_t headLen = limits::kWaveHeaderSize);

// The header of a new recording whose samples are stored as `coding`: the 56-byte header above
// for integer samples, and for float samples the standard float layout: an 18-byte "fmt "
// chunk (format tag 3, cbSize 0), a "fact" chunk holding the number of sample frames and the
// "data" chunk header, 58 bytes in all. Empty for WaveCoding::None.
std::vector<std::uint8_t> BuildCodedWaveHeader(WaveCoding coding, int rate, int channels,
                                               std::uint32_t frames);

// Bytes of one sample of `bits` (32, 24, 16; anything else 1).
int WaveBytesPerSample(int bits);
