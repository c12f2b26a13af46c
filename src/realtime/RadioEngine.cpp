/*
 * Runs the software radio on a duplex sound stream. Each buffer is converted to 16-bit samples,
 * passed through CRadioModem::Process and written back. On a periodic subset of buffers, a block
 * is copied into the document's waveforms and marked due, and HandOver then asks the document sink
 * to draw, skipping when the sink is busy. Which block is shown depends on the display entry and
 * on whether the modem transmits, receives or does both.
 */
#include "realtime/RadioEngine.h"

#include "document/CKymoDoc.h"
#include "filters/PcmSample.h"
#include "realtime/RtFilterEngine.h"
#include "sound/DocBlockSink.h"
#include "sound/RealtimeCodes.h"

#include <algorithm>
#include <cstring>

namespace {

// One stereo frame of two 16-bit samples.
constexpr int kFrameBytes = 4;

} // namespace

CRadioEngine::CRadioEngine(ISoundCard& card, CKymoDoc& doc)
    : SoundDuplex(card, std::make_unique<CDocBlockSink>(doc)), m_doc(doc) {
    SetVariant(SoundVariant::DurationSized);
    SetHistoryFrames(0);
}

int CRadioEngine::Start(int rate) {
    CKymoDoc& doc = Doc();
    // A due flag left over from the previous run would trigger a draw before any new block is
    // copied.
    m_bDue = false;
    SetPriorityBoost(true, doc.m_nProcessPriority, doc.m_nThreadPriority);
    // Returns 0 when the stream cannot be set up at 16 bits and 2 channels.
    if (!initRSound(rate, 16, 2, LmsRadioBufferDuration(doc.m_nBufferSize))) return 0;
    return StartRSound();
}

int CRadioEngine::RequestCode() const {
    switch (m_nDisplay) {
    case radiodisplay::LogAf:
    case radiodisplay::LogRf:
        return realtime::kFilterSpectrum;
    case radiodisplay::LinAf:
    case radiodisplay::LinRf:
        return realtime::kLinearMonitor;
    case radiodisplay::Waterfall:
        return realtime::kRadioWaterfall;
    default:
        // Other entries request no drawing, so FillBuffers copies nothing for them.
        return 0;
    }
}

bool CRadioEngine::EarlyDisplay() const {
    const RadioSettings& s = m_modem.Settings();
    const bool af = m_nDisplay == radiodisplay::LogAf || m_nDisplay == radiodisplay::LinAf;
    if (s.TrmFlg == s.RcvFlg) return true; // loop modes and "ｽﾙｰﾓｰﾄﾞ"
    // Transmitting shows the source on AF displays, and receiving shows it on RF displays; the
    // other combinations show the processed block.
    return s.TrmFlg ? af : !af;
}

void CRadioEngine::CopyToMonitor(const std::vector<std::int16_t>& block, int frames) {
    CKymoDoc& doc = Doc();
    // Copies at most the FFT size and never past either waveform, then zeroes the rest up to that
    // limit.
    const int n = std::min({doc.m_nFilterFftSize, static_cast<int>(doc.m_fWave1.size()),
                            static_cast<int>(doc.m_fWave2.size())});
    const int count = std::min(frames, n);
    for (int i = 0; i < count; ++i) {
        doc.m_fWave1[i] = block[2 * i];
        doc.m_fWave2[i] = block[2 * i + 1];
    }
    std::fill(doc.m_fWave1.begin() + count, doc.m_fWave1.begin() + n, 0.0f);
    std::fill(doc.m_fWave2.begin() + count, doc.m_fWave2.begin() + n, 0.0f);
}

void CRadioEngine::FillBuffers(int index, std::uint8_t* in, std::uint8_t* out, std::uint32_t len) {
    const int frames = static_cast<int>(len / kFrameBytes);
    m_in.resize(2 * static_cast<std::size_t>(frames));
    m_out.resize(m_in.size());
    for (std::size_t i = 0; i < m_in.size(); ++i)
        m_in[i] = static_cast<std::int16_t>(pcmio::Read16(in + 2 * i));
    m_modem.Process(m_in.data(), m_out.data(), frames, &m_source);
    for (std::size_t i = 0; i < m_out.size(); ++i) pcmio::Write16(out + 2 * i, m_out[i]);
    const CKymoDoc& doc = Doc();
    // Sets the drawing interval: draw speed 0 and buffer size 1 give 2^2 = 4, so buffers 1, 5, 9
    // ... are shown. The exponent is kept within 1 ... 5.
    const int every = 1 << std::clamp(1 + doc.m_nDrawSpeed + doc.m_nBufferSize, 1, 5);
    if (RequestCode() != 0 && index % every == 1) {
        CopyToMonitor(EarlyDisplay() ? m_source : m_out, frames);
        m_bDue = true;
    }
    // Muting comes after the monitor copy, so the display still shows the processed sound.
    if (m_bMute) std::memset(out, 0, len);
}

void CRadioEngine::HandOver() {
    if (!m_bDue) return;
    m_bDue = false;
    // A busy sink loses this block, and skippedBusy counts such losses.
    if (Sink().Busy()) {
        ++m_stats.skippedBusy;
        return;
    }
    Sink().SetBusy(true);
    ++m_stats.handedOver;
    Sink().HandOver(RequestCode());
}
