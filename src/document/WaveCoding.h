#pragma once

#include <cstdint>
#include <string>

// How the samples of a wave image are stored. Every coding is little-endian and interleaved by
// frame, channel 1 first.
enum class WaveCoding {
    None,      // a layout the document does not read
    Unsigned8, // bytes, 128 = zero
    Signed16,
    Signed24,
    Signed32,
    Float32, // IEEE single precision, full scale +-1.0
};

// The coding of samples of `sampleTag` (the "fmt " chunk's format tag, or the sub-format of an
// extensible header) and `bits` per sample: PCM of 8, 16, 24 or 32 bits and float of 32 bits.
WaveCoding WaveCodingOf(int sampleTag, int bits);

// Bytes of one sample (0 for None).
int WaveCodingBytes(WaveCoding coding);

// The 8- and 16-bit codings the PCM routines handle byte for byte in their own units.
inline bool IsNarrowCoding(WaveCoding coding) {
    return coding == WaveCoding::Unsigned8 || coding == WaveCoding::Signed16;
}

// One centred sample in its own units: 8-bit byte - 128, 16/24/32-bit signed integers, floats
// as stored.
double ReadNativeSample(const std::uint8_t* p, WaveCoding coding);

// Sample units per unit of 16-bit PCM: 24-bit values are 256 times, 32-bit ones 65536 times
// and floats 1/32768 times a 16-bit value of the same level. 8-bit samples keep their own
// scale (-128 ... 127), as the 8-bit analyses have always read them.
double NativeUnitsPer16Bit(WaveCoding coding);

// One sample in 16-bit units (ReadNativeSample / NativeUnitsPer16Bit): a full-scale 24-bit or
// float sine reads like a full-scale 16-bit one, finer steps kept as fractions. 8- and 16-bit
// samples read as their integer values.
inline float ReadSample16(const std::uint8_t* p, WaveCoding coding) {
    return static_cast<float>(ReadNativeSample(p, coding) / NativeUnitsPer16Bit(coding));
}

// Stores a centred value in its own units: integers truncated toward zero and wrapped to their
// width (the low bits, as the 16-bit routines store), 8-bit with 128 added; floats rounded to
// single precision as they are (non-finite values as 0).
void StoreNativeSample(std::uint8_t* p, WaveCoding coding, double value);

// A short description of the coding for the header lines and `info`: "24bit整数PCM",
// "32bit浮動小数点" ...
const char* WaveCodingName(WaveCoding coding);

// The format of a wave in words for the header lines and `info`, e.g. "24bit整数PCM" or
// "32bit浮動小数点 (WAVE_FORMAT_EXTENSIBLE)"; empty for the plain 8- and 16-bit PCM headers
// whose fields say it all.
std::string WaveFormatText(int formatTag, int sampleTag, int bits);
