/*
 * Walks the chunk list of a RIFF/WAVE image and judges whether the document can load it.
 * WalkWaveChunks starts past the 12-byte RIFF header and reads each 8-byte chunk header through a
 * caller-given reader. It decodes a "fmt " body with ReadFmt, notes a "fact" chunk and stops at
 * "data". JudgeWave then turns that walk into Accept, Fail or Refuse, using WaveCodingOf on the
 * sample tag and width. Because the reader is a callback, the walk does not depend on where the
 * bytes come from.
 */
#include "document/WaveChunks.h"

#include "document/ByteOrder.h"
#include "document/DocMessages.h"
#include "document/WaveCoding.h"
#include "document/WaveFormatTags.h"

#include <algorithm>
#include <climits>

namespace {

// The plain "fmt " body size; anything shorter is reported as badFmt.
constexpr std::uint32_t kPlainFmtSize = 16;
// The full extensible body size; at most this many bytes are ever read from a "fmt " chunk.
constexpr std::uint32_t kExtensibleFmtSize = 40;

// Bytes 2 ... 15 of every KSDATAFORMAT_SUBTYPE_xxx GUID; bytes 0 and 1 carry the format tag.
constexpr std::uint8_t kSubtypeTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                           0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

// Only the first `have` bytes of f are real, the rest being zeros; 32-bit fields are clamped to
// INT_MAX so they fit an int. An extensible header gives sampleTag -1 unless at least 40 bytes are
// present and the extension size at 16 is 22 or more. Then validBits comes from 18, and the
// sub-format tag at 24 is taken only when bytes 26 onward match the table.
WaveFmtFields ReadFmt(const std::uint8_t* f, std::uint32_t size, std::uint32_t have) {
    WaveFmtFields fmt;
    fmt.formatTag = ReadLe16(f);
    fmt.channels = ReadLe16(f + 2);
    fmt.rate = static_cast<int>(std::min<std::uint32_t>(ReadLe32(f + 4), INT_MAX));
    fmt.bytesPerSec = static_cast<int>(std::min<std::uint32_t>(ReadLe32(f + 8), INT_MAX));
    fmt.blockAlign = ReadLe16(f + 12);
    fmt.bits = ReadLe16(f + 14);
    fmt.chunkSize = static_cast<int>(std::min<std::uint32_t>(size, INT_MAX));
    fmt.sampleTag = fmt.formatTag;
    fmt.validBits = fmt.bits;
    if (fmt.formatTag == wavefmt::Extensible) {
        fmt.sampleTag = -1;
        if (have >= kExtensibleFmtSize && ReadLe16(f + 16) >= 22) {
            fmt.validBits = ReadLe16(f + 18);
            if (std::equal(kSubtypeTail, kSubtypeTail + 14, f + 26))
                fmt.sampleTag = ReadLe16(f + 24);
        }
    }
    return fmt;
}

} // namespace

WaveChunkWalk WalkWaveChunks(std::uint64_t limit, const WaveByteReader& read) {
    WaveChunkWalk walk;
    std::uint64_t offset = 12;
    std::uint8_t head[8];
    // The walk ends when a header would pass the limit or cannot be read, leaving dataOffset -1 if
    // no "data" chunk was reached.
    while (offset + 8 <= limit && read(offset, 8, head)) {
        const std::uint32_t size = ReadLe32(head + 4);
        if (HasTag(head, "fmt ")) {
            if (size < kPlainFmtSize || offset + 8 + kPlainFmtSize > limit) {
                walk.badFmt = true;
                return walk;
            }
            std::uint8_t f[kExtensibleFmtSize] = {};
            const std::uint32_t have = static_cast<std::uint32_t>(
                std::min<std::uint64_t>({size, kExtensibleFmtSize, limit - (offset + 8)}));
            if (!read(offset + 8, have, f)) {
                walk.badFmt = true;
                return walk;
            }
            walk.fmt = ReadFmt(f, size, have);
            // A later "fmt " chunk overwrites the fields of an earlier one.
            walk.haveFmt = true;
        } else if (HasTag(head, "fact")) {
            walk.haveFact = true;
        } else if (HasTag(head, "data")) {
            walk.dataOffset = static_cast<std::int64_t>(offset + 8);
            // The declared size is kept as is, not clipped to the limit.
            walk.dataSize = size;
            break;
        }
        // Each chunk takes its 8-byte header, its body and a pad byte after an odd body, e.g. size
        // 5 advances the offset by 14.
        offset += 8 + static_cast<std::uint64_t>(size) + (size & 1u);
    }
    return walk;
}

WaveVerdict JudgeWave(const WaveChunkWalk& walk, const char** message) {
    if (!walk.haveFmt || walk.badFmt) return WaveVerdict::Fail;
    const WaveFmtFields& fmt = walk.fmt;
    const WaveCoding coding = WaveCodingOf(fmt.sampleTag, fmt.bits);
    if (coding == WaveCoding::None) {
        // Plain PCM of a width below 16 bits other than 8 is no usable wave at all.
        if (fmt.formatTag == wavefmt::Pcm && fmt.bits <= 16) return WaveVerdict::Fail;
        // PCM or float of a width not read, or a codec other than PCM and float.
        const bool knownFamily =
            fmt.sampleTag == wavefmt::Pcm || fmt.sampleTag == wavefmt::IeeeFloat;
        // A PCM or float sub-format wider than 16 bits gets kNoWide; everything else gets
        // kNoCodec.
        if (message) *message = knownFamily && fmt.bits > 16 ? msg::kNoWide : msg::kNoCodec;
        return WaveVerdict::Refuse;
    }
    // Fields that would divide by zero or make sample reads leave the frame.
    if (fmt.channels == 0 || fmt.rate == 0 ||
        fmt.blockAlign < fmt.channels * WaveCodingBytes(coding))
        return WaveVerdict::Fail;
    // The missing data chunk is checked last, so a refused layout is reported even without data.
    if (walk.dataOffset < 0) return WaveVerdict::Fail;
    return WaveVerdict::Accept;
}
