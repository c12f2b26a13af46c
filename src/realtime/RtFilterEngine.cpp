/*
 * Runs the per-buffer pipeline of the real-time filter tools. FillBuffers builds the work block in
 * place in the input buffer (noise, or the input less the offsets), filters it into the output by
 * the engine's kind, applies the line-out stage, then may meter peaks, copy the block to the
 * document's monitor arrays and silence the output. HandOver, called separately, passes a due
 * monitor block to the document sink and updates the load meter. The filter state lives in the
 * engine from buffer to buffer, and Start zeroes it through ClearState.
 */
#include "realtime/RtFilterEngine.h"

#include "document/CKymoDoc.h"
#include "dsp/FloatToInt.h"
#include "filters/PcmSample.h"
#include "realtime/LineOutMode.h"
#include "sound/DocBlockSink.h"

#include <algorithm>
#include <cstring>

namespace {

// Every frame offset below is a multiple of this.
constexpr int kFrameBytes = 4; // 16-bit stereo

double MillisecondsSince(std::chrono::steady_clock::time_point t) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t).count();
}

} // namespace

// Any setting other than 0 or 2 gets the medium 25 ms.
int RtBufferDuration(int bufferSize) {
    switch (bufferSize) {
    case 0:
        return 50;
    case 2:
        return 15;
    default:
        return 25;
    }
}

// Any setting other than 0 or 2 gets 30 ms.
int LmsRadioBufferDuration(int bufferSize) {
    switch (bufferSize) {
    case 0:
        return 50;
    case 2:
        return 20;
    default:
        return 30;
    }
}

// Only the FIR kind gets history bytes, kRtMaxFirTaps frames of them (4096 * 4 = 16384 bytes). The
// other kinds keep an empty vector and reserve no history frames in front of the input buffers.
CRtFilterEngine::CRtFilterEngine(ISoundCard& card, CKymoDoc& doc, RtFilterKind kind)
    : SoundDuplex(card, std::make_unique<CDocBlockSink>(doc)), m_doc(doc), m_kind(kind),
      m_history(kind == RtFilterKind::Fir ? kRtMaxFirTaps * kFrameBytes : 0) {
    SetVariant(SoundVariant::DurationSized);
    SetHistoryFrames(kind == RtFilterKind::Fir ? kRtMaxFirTaps : 0);
}

int CRtFilterEngine::Start(int rate) {
    CKymoDoc& doc = Doc();
    // Clearing the state and the due flag keeps a restart from carrying samples or a pending
    // hand-over from the previous run into its first buffer.
    ClearState();
    m_bHandOverDue = false;
    SetPriorityBoost(true, doc.m_nProcessPriority, doc.m_nThreadPriority);
    if (!initRSound(rate, 16, 2, RtBufferDuration(doc.m_nBufferSize))) return 0;
    // FirFilterPcm writes all its frames, history included: the block's result is the start.
    if (m_kind == RtFilterKind::Fir)
        m_scratch.assign(BufferBytes() + static_cast<std::size_t>(kRtMaxFirTaps) * kFrameBytes, 0);
    return StartRSound();
}

void CRtFilterEngine::SetFirTaps(const std::vector<double>& taps) {
    // Taps past kRtMaxFirTaps are dropped, because the room in front of the input buffer holds no
    // more frames: 5000 taps keep the first 4096.
    m_taps.assign(taps.begin(), taps.begin() + std::min<std::size_t>(taps.size(), kRtMaxFirTaps));
}

void CRtFilterEngine::SetBiquad(const float den[3], const float num[3]) {
    std::copy(den, den + 3, m_den);
    std::copy(num, num + 3, m_num);
}

void CRtFilterEngine::SetCascade(int order, const BiquadTable& table) {
    // Orders outside 0 ... filt::kMaxIirOrder are clamped.
    m_nOrder = std::clamp(order, 0, filt::kMaxIirOrder);
    m_table = table;
}

void CRtFilterEngine::ClearState() {
    std::fill(m_history.begin(), m_history.end(), std::uint8_t{0});
    for (auto& h : m_inHist) h[0] = h[1] = 0.0f;
    for (auto& h : m_outHist) h[0] = h[1] = 0.0f;
    m_state[0] = CascadeState{};
    m_state[1] = CascadeState{};
}

void CRtFilterEngine::MakeWorkBlock(std::uint8_t* block, int frames) {
    // The generator writes one noise value to both channels of each frame, replacing the captured
    // input.
    if (m_bGenerator) {
        for (int i = 0; i < frames; ++i) {
            const int v = m_noise.Next(m_fLevel);
            pcmio::Write16(block + i * kFrameBytes, v);
            pcmio::Write16(block + i * kFrameBytes + 2, v);
        }
        return;
    }
    // With both offsets zero, the captured block is used as it is.
    if (m_fOffset1 == 0.0 && m_fOffset2 == 0.0) return;
    for (int i = 0; i < frames; ++i) {
        std::uint8_t* p = block + i * kFrameBytes;
        pcmio::Write16(p, WrapToInt16(pcmio::Read16(p) - m_fOffset1));
        pcmio::Write16(p + 2, WrapToInt16(pcmio::Read16(p + 2) - m_fOffset2));
    }
}

void CRtFilterEngine::Filter(std::uint8_t* in, std::uint8_t* out, int frames) {
    switch (m_kind) {
    case RtFilterKind::Fir: {
        // The input buffer has kRtMaxFirTaps frames of room in front of the block: the last N
        // frames of history go there, so the filter sees one continuous signal.
        const int n = static_cast<int>(m_taps.size());
        // work starts n frames before the block, in the reserved room, and the n newest history
        // frames are copied there. FirFilterPcm then runs over frames + n frames into m_scratch,
        // and the first `frames` frames of m_scratch become the output. With n = 0 nothing is
        // copied.
        std::uint8_t* work = in - static_cast<std::ptrdiff_t>(n) * kFrameBytes;
        std::memcpy(work, m_history.data() + m_history.size() - n * kFrameBytes,
                    static_cast<std::size_t>(n) * kFrameBytes);
        FirFilterPcm(m_nChannelMode, frames + n, pcm::Stereo16, n, m_taps.data(), 0, work,
                     m_scratch.data());
        std::memcpy(out, m_scratch.data(), static_cast<std::size_t>(frames) * kFrameBytes);
        // The history keeps the filter's input (the work block), not its output.
        KeepHistory(in, frames);
        break;
    }
    case RtFilterKind::Biquad:
        // m_inHist and m_outHist hold each channel's two past samples, so the section continues
        // across buffers.
        BiquadFilterPcm(m_nChannelMode, frames, pcm::Stereo16, m_den[0], m_den[1], m_den[2],
                        m_num[0], m_num[1], m_num[2], m_inHist[0], m_inHist[1], m_outHist[0],
                        m_outHist[1], 0, in, out);
        break;
    case RtFilterKind::Cascade:
        // The cascade is given the block's length in bytes and a frame stride of 4.
        CascadeFilterPcm(m_nChannelMode, 1.0, frames * kFrameBytes, kFrameBytes, pcm::Stereo16,
                         m_nOrder, m_table, m_state[0], m_state[1], 0, in, out);
        break;
    }
}

void CRtFilterEngine::KeepHistory(const std::uint8_t* block, int frames) {
    const std::size_t bytes = static_cast<std::size_t>(frames) * kFrameBytes;
    const std::size_t size = m_history.size();
    // A block at least as long as the history replaces all of it with its last 16384 bytes. A
    // shorter block, for example 1102 frames (4408 bytes), shifts out the oldest 4408 bytes and is
    // appended at the end.
    if (bytes >= size) {
        std::memcpy(m_history.data(), block + bytes - size, size);
        return;
    }
    std::memmove(m_history.data(), m_history.data() + bytes, size - bytes);
    std::memcpy(m_history.data() + size - bytes, block, bytes);
}

void CRtFilterEngine::CopyToMonitor(const std::uint8_t* block, int frames) {
    CKymoDoc& doc = Doc();
    // n is the smallest of the FFT size and the two arrays' sizes, so the writes stay in bounds.
    const int n = std::min({doc.m_nFilterFftSize, static_cast<int>(doc.m_fWave1.size()),
                            static_cast<int>(doc.m_fWave2.size())});
    // A short buffer (15 ms at 44.1 kHz is 661 frames) fills only part of the record.
    const int count = std::min(frames, n);
    for (int i = 0; i < count; ++i) {
        doc.m_fWave1[i] = static_cast<float>(pcmio::Read16(block + i * kFrameBytes));
        doc.m_fWave2[i] = static_cast<float>(pcmio::Read16(block + i * kFrameBytes + 2));
    }
    // The tail up to n is zeroed so that no samples of an earlier block remain.
    std::fill(doc.m_fWave1.begin() + count, doc.m_fWave1.begin() + n, 0.0f);
    std::fill(doc.m_fWave2.begin() + count, doc.m_fWave2.begin() + n, 0.0f);
}

void CRtFilterEngine::MeasurePeaks(const std::uint8_t* block, int frames) {
    int peak[2] = {0, 0};
    // peak starts at 0 and takes the maximum, so only positive samples raise it.
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < 2; ++c)
            peak[c] = std::max(peak[c], pcmio::Read16(block + i * kFrameBytes + 2 * c));
    // Dividing by 328 turns 32767 into 99 percent.
    for (int c = 0; c < 2; ++c) m_nPeak[c] = peak[c] / 328;
}

void CRtFilterEngine::FillBuffers(int index, std::uint8_t* in, std::uint8_t* out,
                                  std::uint32_t len) {
    // The load meter in HandOver measures from here.
    m_start = std::chrono::steady_clock::now();
    m_nIndex = index;
    const int frames = static_cast<int>(len / kFrameBytes);
    m_fBlockFrames = frames;
    MakeWorkBlock(in, frames);
    if (m_inputTap) m_inputTap(in, len);
    const auto filterStart = std::chrono::steady_clock::now();
    Filter(in, out, frames);
    m_fFilterMs = MillisecondsSince(filterStart);
    LineOutMode(m_nLineOut, m_fGain, out, frames);

    const CKymoDoc& doc = Doc();
    // Peaks are measured only for buffer index 0, or for every buffer when the buffer setting is
    // 0.
    if (m_bPeakMeters && (index == 0 || doc.m_nBufferSize == 0)) MeasurePeaks(out, frames);
    // every = 2^clamp(1 + buffer setting + draw speed, 1, 5). With a setting of 1 and a speed of 0
    // that is 4, so indices 1, 5, 9, … are copied. The copy is only flagged here and handed over
    // later.
    const int every = 1 << std::clamp(1 + doc.m_nBufferSize + doc.m_nDrawSpeed, 1, 5);
    if (m_nMonitorCode != 0 && index % every == 1) {
        CopyToMonitor(out, frames);
        m_bHandOverDue = true;
    }
    // Muting comes last, so the meters and the monitor still see the processed block.
    if (m_bMute) std::memset(out, 0, len);
}

void CRtFilterEngine::HandOver() {
    CKymoDoc& doc = Doc();
    // The due flag is cleared in both branches. A busy sink skips the block (and counts it)
    // instead of queueing it.
    if (m_bHandOverDue) {
        m_bHandOverDue = false;
        if (Sink().Busy()) {
            ++m_stats.skippedBusy;
        } else {
            Sink().SetBusy(true);
            ++m_stats.handedOver;
            Sink().HandOver(m_nMonitorCode);
        }
    }
    // every = 2^clamp(1 + draw speed, 1, 3): with speed 0 the load is updated on even indices.
    const int every = 1 << std::clamp(1 + doc.m_nDrawSpeed, 1, 3);
    if (m_nIndex % every == 0 && m_fBlockFrames > 0) {
        // 100 when the buffer took half of its own duration.
        const double fs = Format().samplesPerSec;
        // The buffer's duration is frames * 1000 / fs ms, and the load is elapsed / (duration / 2)
        // * 100. For example, 1102 frames at 44100 Hz last about 25 ms, and 12.5 ms elapsed gives
        // 12.5 * 44100 / 5510 ≈ 100.
        m_fLoad = MillisecondsSince(m_start) * fs / (m_fBlockFrames * 5.0);
    }
}
