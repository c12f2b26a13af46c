/*
 * Lays out WAV headers byte by byte with the little-endian writers. The PCM layout is a fixed 56
 * bytes with a fact chunk. For float samples the layout is 58 bytes, with an 18-byte fmt chunk
 * whose cbSize is 0. BuildCodedWaveHeader reuses BuildWaveHeader for every integer coding, and
 * WaveBytesPerSample sets that layout's block size.
 */
#include "document/WaveFileHeader.h"

#include "document/ByteOrder.h"

#include <cstring>

// Any width other than 32, 24 or 16 counts as one byte, including 8 and values that are not valid
// widths.
int WaveBytesPerSample(int bits) {
    switch (bits) {
    case 32:
        return 4;
    case 24:
        return 3;
    case 16:
        return 2;
    default:
        return 1;
    }
}

void BuildWaveHeader(std::uint8_t (&h)[limits::kWaveHeaderSize], int rate, int bits, int channels,
                     std::uint32_t dataBytes, std::uint32_t headLen) {
    const int bytes = WaveBytesPerSample(bits);
    std::memcpy(h, "RIFF", 4);
    // The RIFF size counts everything after the first 8 bytes: a 56-byte header with 1000 data
    // bytes gives 1048.
    WriteLe32(h + 4, headLen + dataBytes - 8);
    std::memcpy(h + 8, "WAVEfmt ", 8);
    WriteLe32(h + 16, 16);
    WriteLe16(h + 20, wavefmt::Pcm);
    WriteLe16(h + 22, static_cast<std::uint16_t>(channels));
    WriteLe32(h + 24, static_cast<std::uint32_t>(rate));
    WriteLe32(h + 28, static_cast<std::uint32_t>(rate * channels * bytes));
    WriteLe16(h + 32, static_cast<std::uint16_t>(channels * bytes));
    WriteLe16(h + 34, static_cast<std::uint16_t>(bits));
    std::memcpy(h + 36, "fact", 4);
    WriteLe32(h + 40, 4);
    // In this layout the fact chunk holds the data byte count; the float layout stores the frame
    // count there instead.
    WriteLe32(h + 44, dataBytes);
    std::memcpy(h + 48, "data", 4);
    WriteLe32(h + 52, dataBytes);
}

std::vector<std::uint8_t> BuildCodedWaveHeader(WaveCoding coding, int rate, int channels,
                                               std::uint32_t frames) {
    const int bytes = WaveCodingBytes(coding);
    if (bytes == 0) return {};
    // Computed in uint32: 1000 stereo 24-bit frames give 1000 * 6 = 6000 bytes.
    const std::uint32_t dataBytes = frames * static_cast<std::uint32_t>(channels * bytes);
    if (coding != WaveCoding::Float32) {
        std::uint8_t h[limits::kWaveHeaderSize];
        BuildWaveHeader(h, rate, bytes * 8, channels, dataBytes);
        return std::vector<std::uint8_t>(h, h + limits::kWaveHeaderSize);
    }
    constexpr std::uint32_t kFmtSize = 18;
    // 12 bytes of RIFF and WAVE, 8 of fmt header, 18 of fmt body, 12 of fact chunk and 8 of data
    // header make 58.
    constexpr std::uint32_t kHeadSize = 12 + 8 + kFmtSize + 12 + 8;
    std::vector<std::uint8_t> h(kHeadSize);
    std::uint8_t* p = h.data();
    std::memcpy(p, "RIFF", 4);
    WriteLe32(p + 4, kHeadSize + dataBytes - 8);
    std::memcpy(p + 8, "WAVEfmt ", 8);
    WriteLe32(p + 16, kFmtSize);
    WriteLe16(p + 20, wavefmt::IeeeFloat);
    WriteLe16(p + 22, static_cast<std::uint16_t>(channels));
    WriteLe32(p + 24, static_cast<std::uint32_t>(rate));
    WriteLe32(p + 28, static_cast<std::uint32_t>(rate) * static_cast<std::uint32_t>(channels * 4));
    WriteLe16(p + 32, static_cast<std::uint16_t>(channels * 4));
    WriteLe16(p + 34, 32);
    WriteLe16(p + 36, 0); // cbSize: no extension
    std::memcpy(p + 38, "fact", 4);
    WriteLe32(p + 42, 4);
    WriteLe32(p + 46, frames);
    std::memcpy(p + 50, "data", 4);
    WriteLe32(p + 54, dataBytes);
    return h;
}
