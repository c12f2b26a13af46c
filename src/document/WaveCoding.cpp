/*
 * Maps a format tag and bit width to a sample coding, then reads and writes single little-endian
 * samples of that coding as doubles in the coding's own units. WaveCodingOf picks the coding and
 * WaveCodingBytes gives its stride. ReadNativeSample and StoreNativeSample convert one sample at a
 * pointer, and NativeUnitsPer16Bit gives the divisor that ReadSample16 uses to bring any coding to
 * 16-bit units. WaveCodingName and WaveFormatText turn a coding into the text shown with a header.
 */
#include "document/WaveCoding.h"

#include "document/WaveFormatTags.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

// Only the PCM and IEEE float tags are recognised. Any other tag, PCM of a width other than 8, 16,
// 24 or 32, or float of a width other than 32 gives None, which has 0 bytes per sample.
WaveCoding WaveCodingOf(int sampleTag, int bits) {
    if (sampleTag == wavefmt::Pcm) {
        switch (bits) {
        case 8:
            return WaveCoding::Unsigned8;
        case 16:
            return WaveCoding::Signed16;
        case 24:
            return WaveCoding::Signed24;
        case 32:
            return WaveCoding::Signed32;
        default:
            return WaveCoding::None;
        }
    }
    if (sampleTag == wavefmt::IeeeFloat && bits == 32) return WaveCoding::Float32;
    return WaveCoding::None;
}

// None gives 0, so StoreNativeSample's byte loop writes nothing for it and BuildCodedWaveHeader
// returns an empty header.
int WaveCodingBytes(WaveCoding coding) {
    switch (coding) {
    case WaveCoding::Unsigned8:
        return 1;
    case WaveCoding::Signed16:
        return 2;
    case WaveCoding::Signed24:
        return 3;
    case WaveCoding::Signed32:
    case WaveCoding::Float32:
        return 4;
    case WaveCoding::None:
        break;
    }
    return 0;
}

namespace {

// Assembles four bytes least significant first: bytes 01 02 03 04 give 0x04030201.
std::uint32_t Le32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// Truncation toward zero taken modulo 2^bits, as the low bits of a wide integer.
std::uint32_t TruncatedLowBits(double value, int bits) {
    // NaN and infinities store as all-zero bits.
    if (!std::isfinite(value)) return 0;
    // 2^bits as a double, exact for every width used here (for 32 bits it is 4294967296).
    const double modulus = std::ldexp(1.0, bits);
    // fmod keeps the sign of its first operand, so negative values are lifted into [0, modulus) on
    // the next line. With 16 bits, -1.7 truncates to -1, fmod gives -1, and adding 65536 gives
    // 65535, the two's-complement pattern of -1.
    double t = std::fmod(std::trunc(value), modulus);
    if (t < 0) t += modulus;
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(t));
}

} // namespace

double ReadNativeSample(const std::uint8_t* p, WaveCoding coding) {
    switch (coding) {
    case WaveCoding::Unsigned8:
        // Bytes are centred on 128: byte 0 reads -128, 128 reads 0 and 255 reads 127.
        return static_cast<int>(p[0]) - 128;
    case WaveCoding::Signed16:
        // The cast through int16 sign-extends: bytes FF FF read as -1, and 00 80 read as -32768.
        return static_cast<std::int16_t>(static_cast<std::uint16_t>(p[0] | (p[1] << 8)));
    case WaveCoding::Signed24: {
        const std::uint32_t u = static_cast<std::uint32_t>(p[0]) |
                                (static_cast<std::uint32_t>(p[1]) << 8) |
                                (static_cast<std::uint32_t>(p[2]) << 16);
        // Moves the 24-bit value to the top of 32 bits and shifts it back arithmetically, so bit
        // 23 becomes the sign: 0xFFFFFF gives -1 and 0x800000 gives -8388608.
        return static_cast<std::int32_t>(u << 8) >> 8;
    }
    case WaveCoding::Signed32:
        return static_cast<std::int32_t>(Le32(p));
    case WaveCoding::Float32:
        // Reinterprets the four bytes as an IEEE single with no scaling, so a full-scale float
        // reads as plus or minus 1.0.
        return std::bit_cast<float>(Le32(p));
    case WaveCoding::None:
        break;
    }
    return 0.0;
}

// Each divisor maps full scale to about 32768 in 16-bit units: 24-bit 8388607 / 256 ≈ 32768, and
// float 1.0 / (1/32768) = 32768. Unsigned8, Signed16 and None use 1.
double NativeUnitsPer16Bit(WaveCoding coding) {
    switch (coding) {
    case WaveCoding::Signed24:
        return 256.0;
    case WaveCoding::Signed32:
        return 65536.0;
    case WaveCoding::Float32:
        return 1.0 / 32768.0;
    default:
        return 1.0;
    }
}

void StoreNativeSample(std::uint8_t* p, WaveCoding coding, double value) {
    std::uint32_t u = 0;
    switch (coding) {
    case WaveCoding::Unsigned8:
        // Adding 128 before wrapping gives offset binary: -128 stores 0, 0 stores 128, 127.9
        // truncates to 255, and 200 wraps to 328 mod 256 = 72.
        p[0] = static_cast<std::uint8_t>(TruncatedLowBits(value + 128.0, 8));
        return;
    case WaveCoding::Signed16:
        u = TruncatedLowBits(value, 16);
        break;
    case WaveCoding::Signed24:
        u = TruncatedLowBits(value, 24);
        break;
    case WaveCoding::Signed32:
        u = TruncatedLowBits(value, 32);
        break;
    // Non-finite values store as 0.0f. Finite values are clamped to the largest float magnitude
    // before narrowing, so the cast cannot produce an infinity. The float's bit pattern then goes
    // through the same byte loop as the integers.
    case WaveCoding::Float32:
        // Beyond the float range the value saturates rather than leaving it.
        u = std::bit_cast<std::uint32_t>(
            std::isfinite(value)
                ? static_cast<float>(std::clamp<double>(value, -std::numeric_limits<float>::max(),
                                                        std::numeric_limits<float>::max()))
                : 0.0f);
        break;
    case WaveCoding::None:
        return;
    }
    // Writes 1 to 4 bytes, least significant first: a Signed24 value of -1 gives u = 0xFFFFFF,
    // written as FF FF FF.
    const int bytes = WaveCodingBytes(coding);
    for (int i = 0; i < bytes; ++i) p[i] = static_cast<std::uint8_t>(u >> (8 * i));
}

// Returns string literals, so the pointer remains valid for the life of the program. None falls
// through to the unsupported-format text.
const char* WaveCodingName(WaveCoding coding) {
    switch (coding) {
    case WaveCoding::Unsigned8:
        return "8bit整数PCM";
    case WaveCoding::Signed16:
        return "16bit整数PCM";
    case WaveCoding::Signed24:
        return "24bit整数PCM";
    case WaveCoding::Signed32:
        return "32bit整数PCM";
    case WaveCoding::Float32:
        return "32bit浮動小数点";
    case WaveCoding::None:
        break;
    }
    return "未対応の形式";
}

// sampleTag chooses the coding, while formatTag only decides whether the text is empty and whether
// the extensible suffix is added. Plain PCM at 16 bits gives empty text. Plain PCM at 24 bits
// gives the 24-bit name. An extensible header with a 16-bit PCM sub-format still gets the name and
// suffix, because its formatTag is not Pcm.
std::string WaveFormatText(int formatTag, int sampleTag, int bits) {
    const WaveCoding coding = WaveCodingOf(sampleTag, bits);
    if (formatTag == wavefmt::Pcm && IsNarrowCoding(coding)) return {};
    std::string text = WaveCodingName(coding);
    if (formatTag == wavefmt::Extensible) text += " (WAVE_FORMAT_EXTENSIBLE)";
    return text;
}
