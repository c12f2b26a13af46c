// The WAV image held by the document: reading, sample access and building new images.
#include "document/ByteOrder.h"
#include "document/CKymoDoc.h"
#include "document/DataKinds.h"
#include "document/DocMessages.h"
#include "document/WaveChunks.h"
#include "document/WaveFileHeader.h"
#include "document/WaveFormatTags.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <istream>
#include <new>

// Stops playback, frees the image and zeroes the sizes and frame counts derived from it. Rate,
// channel count and bit width are left as they were. Only the data kinds listed below fall back to
// None with sub-request 0; every other kind is kept.
void CKymoDoc::ReleaseWaveImage() {
    // Playback reads the image while it plays.
    m_pPlayer->Stop();
    m_pWaveImage.reset();
    m_pWaveData = nullptr;
    m_nWaveImageSize = 0;
    m_nWavDataSize = 0;
    m_nFrames = 0;
    m_fWaveFrames = 0.0f;
    // Data kinds that read the image cannot stay without one.
    switch (disp_mode1) {
    case kind::Wave:
    case kind::TransferPending:
    case kind::FilterResult:
    case kind::SpectrumPending:
    case kind::AutoCorrPending:
    case kind::CrossCorrPending:
        disp_mode1 = kind::None;
        disp_mode0 = 0;
        break;
    default:
        break;
    }
}

namespace {

// The image of a file whose first 12 bytes are `head` and which holds `available` bytes after
// them: allocated (without throwing) at 12 + min(RIFF size - 4, available) bytes with the head
// copied in. Null when the file is not a wave (no message) or the image cannot be allocated
// ("ﾒﾓﾘの確保ができませんでした。new出来ず").
std::unique_ptr<std::uint8_t[]> AllocateWaveImage(IDocumentUi& ui, const std::uint8_t* head,
                                                  std::uint64_t available, int& imageSize) {
    if (!HasTag(head, "RIFF") && !HasTag(head + 8, "WAVE")) return nullptr;
    // Sizes from the file are unsigned and trusted only as far as the file's bytes go.
    const std::uint32_t riffSize = ReadLe32(head + 4);
    // A RIFF size under 4 cannot even cover the "WAVE" tag.
    if (riffSize < 4) return nullptr;
    // The image is 12 + min(RIFF size - 4, bytes after the head). A RIFF size of 1048 gives 1056
    // bytes when the file holds them, but a 1000-byte file (988 bytes after the head) gives 1000.
    const std::uint64_t r = std::min<std::uint64_t>(riffSize - 4u, available);
    // The image size must fit in an int, because every size field downstream is an int.
    if (12 + r > static_cast<std::uint64_t>(INT_MAX)) {
        ui.ShowMessage(msg::kAllocFailed, MessageIcon::Error);
        return nullptr;
    }
    imageSize = static_cast<int>(12 + r);
    std::unique_ptr<std::uint8_t[]> image(new (std::nothrow) std::uint8_t[imageSize]);
    if (!image) {
        ui.ShowMessage(msg::kAllocFailed, MessageIcon::Error);
        return nullptr;
    }
    std::memcpy(image.get(), head, 12);
    return image;
}

} // namespace

// Copies from an in-memory file. Bytes past the RIFF size are left out, because the image was
// sized from it.
int CKymoDoc::ReadWaveImage(const std::vector<std::uint8_t>& bytes) {
    if (bytes.size() < 12) return 0;
    int imageSize = 0;
    auto image = AllocateWaveImage(m_ui, bytes.data(), bytes.size() - 12, imageSize);
    if (!image) return 0;
    std::memcpy(image.get() + 12, bytes.data() + 12, static_cast<std::size_t>(imageSize - 12));
    return AdoptWaveImage(std::move(image), imageSize);
}

// Reads the 12-byte head first so that the RIFF size can size the image. A short read passes 12 +
// gcount, so AdoptWaveImage sees only the bytes that arrived even though more were allocated.
int CKymoDoc::ReadWaveFile(std::istream& in, std::uint64_t fileSize) {
    std::uint8_t head[12];
    if (fileSize < 12 || !in.read(reinterpret_cast<char*>(head), 12)) return 0;
    int imageSize = 0;
    auto image = AllocateWaveImage(m_ui, head, fileSize - 12, imageSize);
    if (!image) return 0;
    in.read(reinterpret_cast<char*>(image.get() + 12), imageSize - 12);
    return AdoptWaveImage(std::move(image), 12 + static_cast<int>(in.gcount()));
}

// The chunk walker reads through a callback bounded by imageSize, so a chunk that points past the
// image fails instead of being read out of bounds. JudgeWave must accept before any member
// changes. A refused image therefore leaves the document as it was and is freed on return, and the
// function returns 0.
int CKymoDoc::AdoptWaveImage(std::unique_ptr<std::uint8_t[]> image, int imageSize) {
    const std::uint8_t* bytes = image.get();
    const std::uint64_t limit = static_cast<std::uint64_t>(imageSize);
    const WaveChunkWalk walk =
        WalkWaveChunks(limit, [bytes, limit](std::uint64_t at, std::size_t n, std::uint8_t* out) {
            if (at + n > limit) return false;
            std::memcpy(out, bytes + at, n);
            return true;
        });
    if (JudgeWave(walk, nullptr) != WaveVerdict::Accept) return 0;
    const WaveFmtFields& fmt = walk.fmt;
    const std::uint32_t riffSize = ReadLe32(bytes + 4);

    // A truncated file keeps only the data bytes actually present.
    const std::uint64_t available = limit - static_cast<std::uint64_t>(walk.dataOffset);
    // A data chunk that claims more bytes than the image holds is cut to the bytes actually
    // present.
    const int dataBytes = static_cast<int>(std::min<std::uint64_t>(walk.dataSize, available));

    m_pWaveImage = std::move(image);
    m_nWaveImageSize = imageSize;
    // The stored RIFF size is the header's value capped at INT_MAX, not the image length.
    m_nRiffSize = static_cast<int>(std::min<std::uint32_t>(riffSize, INT_MAX));
    m_pWaveData = m_pWaveImage.get() + walk.dataOffset;
    m_nHeadSize = static_cast<int>(walk.dataOffset);
    m_nWavDataSize = dataBytes;
    m_nWavFormatType = fmt.formatTag;
    m_nSampleFormat = fmt.sampleTag;
    m_nFmtChunkSize = fmt.chunkSize;
    m_bFactChunk = walk.haveFact;
    m_nChannel = fmt.channels;
    m_nSamplesPerSec = fmt.rate;
    m_nBytesPerSec = fmt.bytesPerSec;
    m_nBlockSize = fmt.blockAlign;
    m_nBitsPerSample = fmt.bits;
    // Only whole blocks count as frames: 1001 data bytes with a block size of 4 give 250 frames.
    m_nFrames = m_nWavDataSize / m_nBlockSize;
    m_fWaveFrames = static_cast<float>(m_nFrames);
    m_fWaveDt = 1.0f / static_cast<float>(m_nSamplesPerSec);
    return 1;
}

// Null or short images are refused before playback is stopped, so a failed build does not
// interrupt playback.
int CKymoDoc::AdoptBuiltWaveImage(std::unique_ptr<std::uint8_t[]> image, int imageSize) {
    if (!image || imageSize < 12) return 0;
    m_pPlayer->Stop(); // playback reads the image while it plays
    return AdoptWaveImage(std::move(image), imageSize);
}

// Returns an integer sample for channel 1 or 2; any other channel, a negative frame or no image
// gives 0. 8-bit and 16-bit waves give their stored values. Wider waves come through
// GetSampleValue in 16-bit units and are truncated, so 24-bit 8388607 gives 32767.
int CKymoDoc::GetSample(int frame, int channel) const {
    if (!m_pWaveImage || frame < 0 || channel < 1 || channel > 2) return 0;
    if (m_nBitsPerSample == 8) {
        // 8-bit frames are indexed as frame * channels, with one byte per channel.
        const long long at = static_cast<long long>(m_nHeadSize) +
                             static_cast<long long>(frame) * m_nChannel + (channel - 1);
        if (at >= m_nWaveImageSize) return 0;
        return static_cast<int>(m_pWaveImage[at]) - 128;
    }
    if (m_nBitsPerSample != 16) {
        // Float samples may lie far outside any integer range, or be no number at all.
        const float v = GetSampleValue(frame, channel);
        // The test is false both for NaN and for magnitudes at or above 2147483520, the largest
        // float below 2^31. NaN returns 0 and large values saturate at INT_MIN or INT_MAX, so the
        // int cast below only ever sees values that fit.
        if (!(std::fabs(v) < 2147483520.0f)) return std::isnan(v) ? 0 : (v < 0 ? INT_MIN : INT_MAX);
        return static_cast<int>(v);
    }
    const long long at = static_cast<long long>(m_nHeadSize) +
                         static_cast<long long>(frame) * m_nBlockSize + (channel - 1) * 2;
    // Both bytes of the sample must lie inside the image; otherwise 0 is returned.
    if (at + 1 >= m_nWaveImageSize) return 0;
    return static_cast<std::int16_t>(ReadLe16(m_pWaveImage.get() + at));
}

// 8-bit and 16-bit waves go through GetSample and come out as whole numbers. Other codings are
// scaled to 16-bit units by ReadSample16, and None gives 0.
float CKymoDoc::GetSampleValue(int frame, int channel) const {
    const WaveCoding coding = GetWaveCoding();
    if (IsNarrowCoding(coding) || m_nBitsPerSample == 8 || m_nBitsPerSample == 16)
        return static_cast<float>(GetSample(frame, channel));
    if (!m_pWaveImage || frame < 0 || channel < 1 || channel > 2) return 0.0f;
    const int bytes = WaveCodingBytes(coding);
    if (bytes == 0) return 0.0f;
    const long long at = static_cast<long long>(m_nHeadSize) +
                         static_cast<long long>(frame) * m_nBlockSize + (channel - 1) * bytes;
    // The whole sample must lie inside the image, so frames in a truncated data chunk read as 0.
    if (at + bytes > m_nWaveImageSize) return 0.0f;
    return ReadSample16(m_pWaveImage.get() + at, coding);
}

// Replaces the image with a zeroed buffer of headLen + dataBytes bytes, whose first headLen bytes
// are a prefix of the 56-byte header. headLen is clamped to 0 ... 56 and a negative dataBytes
// becomes 0. If allocation fails, false is returned and no image remains. The size fields are not
// touched here; SetWaveFormat sets them from the same arguments.
bool CKymoDoc::MakeWaveHeader(int headLen, int rate, int bits, int channelsMinus1, int dataBytes) {
    m_pPlayer->Stop(); // playback reads the image while it plays
    m_pWaveImage.reset();
    m_pWaveData = nullptr;
    headLen = std::clamp(headLen, 0, limits::kWaveHeaderSize);
    dataBytes = std::max(dataBytes, 0);
    std::unique_ptr<std::uint8_t[]> image(new (std::nothrow)
                                              std::uint8_t[static_cast<std::size_t>(headLen) +
                                                           static_cast<std::size_t>(dataBytes)]());
    if (!image) return false;

    std::uint8_t h[limits::kWaveHeaderSize];
    BuildWaveHeader(h, rate, bits, channelsMinus1 + 1, static_cast<std::uint32_t>(dataBytes),
                    static_cast<std::uint32_t>(headLen));
    std::memcpy(image.get(), h, static_cast<std::size_t>(headLen));

    m_pWaveImage = std::move(image);
    m_pWaveData = m_pWaveImage.get() + headLen;
    return true;
}

// Sets the header fields of a plain PCM image from the arguments without touching the image. For
// example, 48000 Hz, 16 bits, channelsMinus1 = 1 and 19200 data bytes give block 4, 192000 bytes/s
// and 4800 frames. A kept prefix longer than 44 bytes counts as holding the fact chunk.
void CKymoDoc::SetWaveFormat(int headLen, int rate, int bits, int channelsMinus1, int dataBytes) {
    const int bytes = WaveBytesPerSample(bits);
    m_nChannel = channelsMinus1 + 1;
    m_nSamplesPerSec = rate;
    m_nBytesPerSec = rate * m_nChannel * bytes;
    m_nBlockSize = m_nChannel * bytes;
    m_nHeadSize = headLen;
    m_nWavDataSize = dataBytes;
    m_nWaveImageSize = headLen + dataBytes;
    m_nRiffSize = headLen + dataBytes - 8;
    m_nWavFormatType = 1;
    m_nSampleFormat = wavefmt::Pcm;
    m_nFmtChunkSize = 16;
    m_bFactChunk = headLen > 44;
    m_fWaveDt = rate > 0 ? 1.0f / static_cast<float>(rate) : 0.0f;
    m_fWaveFrames = m_nBlockSize > 0 ? static_cast<float>(dataBytes / m_nBlockSize) : 0.0f;
    m_nFrames = m_nBlockSize > 0 ? dataBytes / m_nBlockSize : 0;
}
