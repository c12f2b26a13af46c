// Decimation by 2 of the wave image, used by the down-sampling of the file analyses.
#include "document/AnalysisMessages.h"
#include "document/CKymoDoc.h"
#include "document/DataKinds.h"
#include "document/DocMessages.h"
#include "document/WaveFileHeader.h"
#include "filters/DecimationFilter.h"
#include "filters/PcmFilters.h"
#include "filters/WidePcmFilters.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

namespace {

// Down-sampling of a wave wider than 16 bits: the same filter and frame choice as the 16-bit
// path, the result built as a new recording of the same coding (the 56-byte integer header,
// or the standard float layout) and taken as the wave held.
int DecimateWide(CKymoDoc& doc, WaveCoding coding, const std::vector<double>& h) {
    const int taps = static_cast<int>(h.size());
    const int channels = doc.m_nChannel;
    const int width = WaveCodingBytes(coding);
    const int frameBytes = channels * width;
    // Whole blocks only; a trailing partial block is ignored.
    const int frames = doc.m_nWavDataSize / doc.m_nBlockSize;
    // Each frame is copied from the start of its block, so the samples must fit within one block.
    if (frameBytes > doc.m_nBlockSize) return 0;
    std::vector<std::uint8_t> samples(static_cast<std::size_t>(frames) * frameBytes);
    for (int f = 0; f < frames; ++f)
        std::memcpy(samples.data() + static_cast<std::size_t>(f) * frameBytes,
                    doc.m_pWaveData + static_cast<std::size_t>(f) * doc.m_nBlockSize,
                    static_cast<std::size_t>(frameBytes));
    std::vector<std::uint8_t> filtered(samples.size());
    const WidePcmLayout layout{coding, channels, frameBytes};
    // Stereo filters both channels, mono only channel 1.
    FirFilterWide(channels == 2 ? chmode::Both : chmode::Ch1, frames, layout, taps, h.data(), 0,
                  samples.data(), filtered.data());

    // Every second filtered frame is kept, starting at frame 0, over frames − taps frames. For
    // example, 1000 frames with 101 taps give 899 / 2 = 449 frames. Fewer frames than taps give
    // none.
    const int keptFrames = std::max(frames - taps, 0) / 2;
    // The new recording halves the sample rate but keeps the coding and the channel count.
    const std::vector<std::uint8_t> header = BuildCodedWaveHeader(
        coding, doc.m_nSamplesPerSec / 2, channels, static_cast<std::uint32_t>(keptFrames));
    const std::size_t size = header.size() + static_cast<std::size_t>(keptFrames) * frameBytes;
    std::unique_ptr<std::uint8_t[]> image(new (std::nothrow) std::uint8_t[size]);
    // On allocation failure the held wave is released as well, so the document is left without a
    // wave.
    if (!image) {
        doc.ReleaseWaveImage();
        doc.Ui().ShowMessage(msg::kAllocFailed, MessageIcon::Error);
        return 0;
    }
    std::copy(header.begin(), header.end(), image.get());
    for (int j = 0; j < keptFrames; ++j)
        std::memcpy(image.get() + header.size() + static_cast<std::size_t>(j) * frameBytes,
                    filtered.data() + static_cast<std::size_t>(2 * j) * frameBytes,
                    static_cast<std::size_t>(frameBytes));
    // A failed adoption returns 0 without a message here and leaves the flags below untouched.
    if (!doc.AdoptBuiltWaveImage(std::move(image), static_cast<int>(size))) return 0;
    doc.m_nDecimTaps = taps;
    doc.m_bWaveReplaced = true;
    doc.m_bWaveModified = true;
    // Resets the channel selection to the unfiltered Ch1 or Both, dropping any filtered offset of
    // 10.
    doc.disp_mode3 = channels == 1 ? chan::Ch1 : chan::Both;
    return 1;
}

} // namespace

int CKymoDoc::DecimateWave() {
    if (!HasWave()) {
        m_ui.ShowMessage(msg::kNoWaveFile);
        return 0;
    }
    if (m_nChannel > 2) {
        m_ui.ShowMessage(msg::kTwoChannelsOnly);
        return 0;
    }
    const int format = pcm::FormatCode(m_nBitsPerSample, m_nChannel);
    const WaveCoding coding = GetWaveCoding();
    // Wide means the bit depth and channel pair has no 16-bit PCM format code but the coding is
    // known and not narrow.
    const bool wide = format < 0 && !IsNarrowCoding(coding) && coding != WaveCoding::None;
    // Neither the PCM path nor the wide path can handle this wave.
    if ((format < 0 && !wide) || m_nBlockSize <= 0) return 0;
    // The filter depends on the sample rate and m_nPow; an empty filter ends the call below.
    const std::vector<double> h = DecimationFilter(m_nSamplesPerSec, m_nPow);
    const int taps = static_cast<int>(h.size());
    if (taps <= 0) return 0;
    if (wide) return DecimateWide(*this, coding, h);

    // The samples of each frame, packed without the padding a larger block alignment leaves,
    // are filtered into a temporary before the new image replaces the old one.
    const int frames = m_nWavDataSize / m_nBlockSize;
    // Built from the bit depth rather than m_nBlockSize, so any padding in the block is dropped.
    const std::size_t frameBytes =
        static_cast<std::size_t>(m_nChannel) * static_cast<std::size_t>(m_nBitsPerSample / 8);
    std::vector<std::uint8_t> samples(static_cast<std::size_t>(frames) * frameBytes);
    for (int f = 0; f < frames; ++f)
        std::memcpy(samples.data() + static_cast<std::size_t>(f) * frameBytes,
                    m_pWaveData + static_cast<std::size_t>(f) * m_nBlockSize, frameBytes);
    std::vector<std::uint8_t> filtered(samples.size());
    FirFilterPcm(m_nChannel == 2 ? chmode::Both : chmode::Ch1, frames, format, taps, h.data(), 0,
                 samples.data(), filtered.data());

    const int keptFrames = std::max(frames - taps, 0) / 2;
    const int dataBytes = keptFrames * static_cast<int>(frameBytes);
    const int rate = m_nSamplesPerSec / 2;
    const int bits = m_nBitsPerSample;
    const int channelsMinus1 = m_nChannel - 1;
    // The old samples are already in `filtered`, so the header call may replace the image
    // m_pWaveData points to. On failure the wave is released.
    if (!MakeWaveHeader(limits::kWaveHeaderSize, rate, bits, channelsMinus1, dataBytes)) {
        ReleaseWaveImage();
        m_ui.ShowMessage(msg::kAllocFailed, MessageIcon::Error);
        return 0;
    }
    // Updates the format fields to the halved rate and new size, which later frame arithmetic
    // reads.
    SetWaveFormat(limits::kWaveHeaderSize, rate, bits, channelsMinus1, dataBytes);
    // Fills the new data area from its start with every second filtered frame.
    for (int j = 0; j < keptFrames; ++j)
        std::memcpy(m_pWaveData + static_cast<std::size_t>(j) * frameBytes,
                    filtered.data() + static_cast<std::size_t>(2 * j) * frameBytes, frameBytes);
    m_nDecimTaps = taps;
    m_bWaveReplaced = true;
    m_bWaveModified = true;
    disp_mode3 = m_nChannel == 1 ? chan::Ch1 : chan::Both;
    return 1;
}
