#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

// The chunk walk of a RIFF/WAVE file, shared by the probe that runs before a document lets go
// of its wave and by the reader that adopts a new image.

// Fields of the "fmt " chunk.
struct WaveFmtFields {
    int formatTag = 0; // wFormatTag as stored (0xFFFE for an extensible header)
    int channels = 0;
    int rate = 0;
    int bytesPerSec = 0;
    int blockAlign = 0;
    int bits = 0;      // wBitsPerSample: the container width
    int chunkSize = 0; // size of the "fmt " chunk's body
    // wFormatTag, or for an extensible header of at least 40 bytes the tag its sub-format GUID
    // carries (-1 when the GUID is not of the KSDATAFORMAT_SUBTYPE family, or the header is
    // too short to hold one).
    int sampleTag = 0;
    int validBits = 0; // wValidBitsPerSample of an extensible header, else bits
};

struct WaveChunkWalk {
    bool haveFmt = false;
    bool badFmt = false; // a "fmt " chunk shorter than 16 bytes or cut off by the end
    WaveFmtFields fmt;
    bool haveFact = false;        // a "fact" chunk before the data
    std::int64_t dataOffset = -1; // first sample byte, -1 without a "data" chunk
    std::uint32_t dataSize = 0;   // as the chunk declares it
};

// Reads `n` bytes at `offset`; false when they are not all there.
using WaveByteReader = std::function<bool(std::uint64_t offset, std::size_t n, std::uint8_t* out)>;

// Walks the chunks from offset 12 while a chunk header lies within `limit` bytes; stops at the
// "data" chunk or at a bad "fmt " chunk. Chunks of odd size are followed by a pad byte.
WaveChunkWalk WalkWaveChunks(std::uint64_t limit, const WaveByteReader& read);

// What the document does with a walked file.
enum class WaveVerdict {
    Accept,
    Fail,   // not a usable wave: the load fails as any unreadable file does
    Refuse, // a wave in a layout not handled: said with one message, the document unchanged
};

// The verdict, and for Refuse the message to show (set only then).
WaveVerdict JudgeWave(const WaveChunkWalk& walk, const char** message);
