/*
 * Builds WAV files byte by byte for reader tests. It writes the RIFF header, optional chunks
 * before fmt, and a fmt block whose size, tag, block align and extensible tail can be bent by
 * WavFormat. Optional fact and LIST chunks, the data chunk and trailing chunks follow, and the
 * RIFF size is patched at the end. PCM and float helpers turn samples into little-endian bytes,
 * and SineSamples makes interleaved test tones. TempDir owns a unique temporary folder that is
 * removed with everything in it.
 */
#include "support/WavBuilder.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace {
// Little-endian: for example 0x12345678 is written as 78 56 34 12.
void Put32(std::vector<std::uint8_t>& b, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void Put16(std::vector<std::uint8_t>& b, std::uint16_t v) {
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
}
void PutTag(std::vector<std::uint8_t>& b, const char* tag) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(tag[i]));
}
void PutChunks(std::vector<std::uint8_t>& b, const std::vector<std::pair<std::string, int>>& c) {
    for (const auto& [id, size] : c) {
        PutTag(b, id.c_str());
        Put32(b, static_cast<std::uint32_t>(size));
        // Filler bytes run A to Z. An odd size gets one zero pad byte, which is not counted in the
        // chunk size.
        for (int i = 0; i < size; ++i) b.push_back(static_cast<std::uint8_t>('A' + i % 26));
        if (size & 1) b.push_back(0);
    }
}
} // namespace

std::vector<std::uint8_t> FloatBytes(const std::vector<float>& values) {
    std::vector<std::uint8_t> b;
    for (float v : values) {
        std::uint32_t u;
        std::memcpy(&u, &v, 4);
        Put32(b, u);
    }
    return b;
}

std::vector<std::uint8_t> PcmBytes(const std::vector<int>& samples, int bits) {
    // Rounds up to whole bytes: 12 bits use 2 bytes, 24 bits use 3.
    const int bytesPerSample = (bits + 7) / 8;
    std::vector<std::uint8_t> data;
    for (int v : samples) {
        if (bits == 8) {
            // 8-bit PCM is unsigned with an offset of 128: -128 becomes 0 and 0 becomes 128.
            data.push_back(static_cast<std::uint8_t>(v + 128));
        } else {
            for (int i = 0; i < bytesPerSample; ++i)
                data.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i)));
        }
    }
    return data;
}

std::vector<std::uint8_t> BuildWav(const WavFormat& s, const std::vector<int>& samples) {
    const int bytesPerSample = (s.bits + 7) / 8;
    const int blockAlign =
        s.blockAlignOverride >= 0 ? s.blockAlignOverride : s.channels * bytesPerSample;
    const std::vector<std::uint8_t> data =
        s.rawData.empty() ? PcmBytes(samples, s.bits) : s.rawData;
    // An extensible header always uses 40 bytes, and s.fmtSize is ignored then.
    const int fmtSize = s.extensible ? 40 : s.fmtSize;
    std::vector<std::uint8_t> b;
    PutTag(b, "RIFF");
    Put32(b, 0); // patched below
    PutTag(b, "WAVE");
    PutChunks(b, s.chunksBeforeFmt);
    PutTag(b, "fmt ");
    Put32(b, static_cast<std::uint32_t>(fmtSize));
    std::vector<std::uint8_t> fmt;
    Put16(fmt, static_cast<std::uint16_t>(s.extensible ? 0xFFFE : s.formatTag));
    Put16(fmt, static_cast<std::uint16_t>(s.channels));
    Put32(fmt, static_cast<std::uint32_t>(s.rate));
    // The byte rate follows the block align in use: 48000 Hz with 4-byte frames gives 192000.
    Put32(fmt, static_cast<std::uint32_t>(s.rate * blockAlign));
    Put16(fmt, static_cast<std::uint16_t>(blockAlign));
    Put16(fmt, static_cast<std::uint16_t>(s.bits));
    if (s.extensible) {
        static const std::uint8_t kTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                               0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
        Put16(fmt, 22);
        Put16(fmt, static_cast<std::uint16_t>(s.validBits >= 0 ? s.validBits : s.bits));
        // The channel mask is 0x4 for mono and 0x3 for any other channel count.
        Put32(fmt, s.channels == 1 ? 0x4u : 0x3u);
        // With extensible on, s.formatTag moves into the extension while the main tag is 0xFFFE.
        Put16(fmt, static_cast<std::uint16_t>(s.formatTag));
        fmt.insert(fmt.end(), kTail, kTail + 14);
        // foreignGuid flips the last fixed byte so the tail no longer equals the table.
        if (s.foreignGuid) fmt.back() ^= 0xFF;
    }
    // Truncates or zero-pads the block to the declared size. A fmtSize of 18 adds two zero bytes
    // after the 16 written.
    fmt.resize(static_cast<std::size_t>(fmtSize), 0);
    b.insert(b.end(), fmt.begin(), fmt.end());
    if (s.factChunk) {
        PutTag(b, "fact");
        Put32(b, 4);
        // The value written is the data size in bytes.
        Put32(b, static_cast<std::uint32_t>(data.size()));
    }
    if (s.listChunkSize >= 0) {
        PutTag(b, "LIST");
        Put32(b, static_cast<std::uint32_t>(s.listChunkSize));
        for (int i = 0; i < s.listChunkSize; ++i)
            b.push_back(static_cast<std::uint8_t>('a' + i % 26));
        if (s.listChunkSize & 1) b.push_back(0);
    }
    PutTag(b, "data");
    Put32(b, static_cast<std::uint32_t>(data.size()));
    b.insert(b.end(), data.begin(), data.end());
    if (!s.chunksAfterData.empty()) {
        // The data pad byte is written only when other chunks follow it.
        if (data.size() & 1) b.push_back(0);
        PutChunks(b, s.chunksAfterData);
    }
    // The RIFF size counts everything after its first 8 bytes.
    const std::uint32_t riff = static_cast<std::uint32_t>(b.size() - 8);
    for (int i = 0; i < 4; ++i) b[4 + i] = static_cast<std::uint8_t>(riff >> (8 * i));
    return b;
}

std::vector<int> SineSamples(int frames, int channels, double amplitude, double cyclesPerFrame) {
    std::vector<int> out;
    out.reserve(static_cast<std::size_t>(frames * channels));
    for (int f = 0; f < frames; ++f)
        for (int c = 0; c < channels; ++c)
            out.push_back(static_cast<int>(
                std::lround(amplitude * std::sin(2 * M_PI * cyclesPerFrame * f + c * M_PI / 2))));
    return out;
}

TempDir::TempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "sonalyx-test-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in place and creates the folder, so the name is unique.
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
    m_dir = tmpl;
}

TempDir::~TempDir() {
    std::error_code ec;
    // The error_code form keeps the destructor from throwing when removal fails.
    std::filesystem::remove_all(m_dir, ec);
}

std::string TempDir::Path(const std::string& name) const {
    return m_dir + "/" + name;
}

std::vector<std::uint8_t> TempDir::ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened gives an empty vector.
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

void TempDir::WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}
