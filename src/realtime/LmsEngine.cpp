/*
 * Runs the LMS filter on each 16-bit stereo buffer on the engine's thread. FillBuffers removes the
 * DC offsets, filters the block, writes the output and sets m_bDue every few buffers. HandOver
 * acts on m_bDue: it computes the weight responses when they are shown and passes the block to the
 * document sink unless the sink is still busy. It also updates the load meter from the start time
 * and index that FillBuffers stored.
 */
#include "realtime/LmsEngine.h"

#include "document/CKymoDoc.h"
#include "document/settings/LmsSettings.h"
#include "dsp/FloatToInt.h"
#include "filters/FirMagnitude.h"
#include "filters/PcmSample.h"
#include "realtime/RtFilterEngine.h"
#include "sound/DocBlockSink.h"
#include "sound/RealtimeCodes.h"

#include <algorithm>
#include <cstring>

namespace {

// One frame is a left and a right 16-bit sample.
constexpr int kFrameBytes = 4;

} // namespace

CLmsEngine::CLmsEngine(ISoundCard& card, CKymoDoc& doc)
    : SoundDuplex(card, std::make_unique<CDocBlockSink>(doc)), m_doc(doc) {
    SetVariant(SoundVariant::DurationSized);
    SetHistoryFrames(0);
}

int CLmsEngine::Start(int rate) {
    CKymoDoc& doc = Doc();
    // A hand-over pending from an earlier run is cleared before the devices start.
    m_bDue = false;
    SetPriorityBoost(true, doc.m_nProcessPriority, doc.m_nThreadPriority);
    if (!initRSound(rate, 16, 2, LmsRadioBufferDuration(doc.m_nBufferSize))) return 0;
    return StartRSound();
}

void CLmsEngine::FillBuffers(int index, std::uint8_t* in, std::uint8_t* out, std::uint32_t len) {
    // The start time and buffer index are kept for HandOver's load meter.
    m_start = std::chrono::steady_clock::now();
    m_nIndex = index;
    const int frames = static_cast<int>(len / kFrameBytes);
    m_fBlockFrames = frames;
    m_in.resize(2 * static_cast<std::size_t>(frames));
    m_out.assign(2 * static_cast<std::size_t>(frames), 0);
    for (int k = 0; k < frames; ++k) {
        m_in[2 * k] = WrapToInt16(pcmio::Read16(in + k * kFrameBytes) - m_fOffset1);
        m_in[2 * k + 1] = WrapToInt16(pcmio::Read16(in + k * kFrameBytes + 2) - m_fOffset2);
    }
    m_filter.Process(m_in.data(), m_out.data(), frames);
    for (int k = 0; k < frames; ++k) {
        pcmio::Write16(out + k * kFrameBytes, m_out[2 * k]);
        pcmio::Write16(out + k * kFrameBytes + 2, m_out[2 * k + 1]);
    }
    const CKymoDoc& doc = Doc();
    if (m_nDisplayCode == realtime::kFilterSpectrum) {
        // A monitor hand-over comes every 2 to 32 buffers. Buffer setting 0 and draw speed 0 give
        // every 2, so buffers 1, 3, 5 ... are copied.
        const int every = 1 << std::clamp(1 + doc.m_nBufferSize + doc.m_nDrawSpeed, 1, 5);
        if (index % every == 1) {
            CopyToMonitor(m_out.data(), frames);
            m_bDue = true;
        }
    } else if (m_nDisplayCode == realtime::kDesignResponse) {
        const int every = 1 << std::clamp(1 + doc.m_nDrawSpeed, 1, 5);
        if (index % every == 1) m_bDue = true;
    }
    // Muting comes after the monitor copy, so the display still shows the filtered signal while
    // nothing is played.
    if (m_bMute) std::memset(out, 0, len);
}

void CLmsEngine::CopyToMonitor(const std::int16_t* out, int frames) {
    CKymoDoc& doc = Doc();
    // The copy is limited to the FFT size and both wave arrays, and the rest up to n is zeroed so
    // that no part of an older block remains.
    const int n = std::min({doc.m_nFilterFftSize, static_cast<int>(doc.m_fWave1.size()),
                            static_cast<int>(doc.m_fWave2.size())});
    const int count = std::min(frames, n);
    for (int i = 0; i < count; ++i) {
        const double d = out[2 * i], y = out[2 * i + 1];
        double v = y;
        switch (m_nRch) {
        case lmsrch::Lout:
            // This channel takes the left output of the following frame, and 0 at the block's last
            // frame.
            v = i + 1 < frames ? out[2 * (i + 1)] : 0.0;
            break;
        case lmsrch::Error:
            v = d - y;
            break;
        case lmsrch::Sum:
            v = d + y;
            break;
        case lmsrch::Lin: {
            // Noise suppression with the generator: the left input plus the left output.
            const LmsSignals& sig = m_filter.Signals();
            const bool denoise = sig.generator && sig.mode == lmsmode::Denoise;
            v = m_filter.InputLeft(i) + (denoise ? d : 0.0);
            break;
        }
        case lmsrch::Rin:
            v = m_filter.InputRight(i);
            break;
        default:
            break;
        }
        doc.m_fWave1[i] = static_cast<float>(d);
        doc.m_fWave2[i] = static_cast<float>(v);
    }
    std::fill(doc.m_fWave1.begin() + count, doc.m_fWave1.begin() + n, 0.0f);
    std::fill(doc.m_fWave2.begin() + count, doc.m_fWave2.begin() + n, 0.0f);
}

void CLmsEngine::ComputeResponses() {
    CKymoDoc& doc = Doc();
    const int m = doc.m_nPoints / 2;
    const std::vector<double>& w = m_filter.Weights();
    const int n = static_cast<int>(w.size());
    if (m < 1 || 2 * m > static_cast<int>(doc.m_fRe.size()) || n == 0) return;
    // With no positive weight the largest one (the least negative) moves to the middle.
    const int peak = static_cast<int>(std::max_element(w.begin(), w.end()) - w.begin());
    std::vector<double> rotated(w.size());
    // Example: n = 8 with the largest weight at index 1 puts it at (1 - 1 + 4 + 8) % 8 = 4; adding
    // n keeps the index non-negative.
    for (int i = 0; i < n; ++i) rotated[(i - peak + n / 2 + n) % n] = w[i];
    // FirMagnitude's second output goes to this scratch buffer and is not read.
    std::vector<float> unused(2 * static_cast<std::size_t>(m));
    const std::vector<double>& first = m_bWeightsOnly ? rotated : m_filter.DemoTaps();
    FirMagnitude(0, first.data(), m, n, doc.m_fRe.data(), unused.data());
    FirMagnitude(0, rotated.data(), m, n, doc.m_fOpRe.data(), unused.data());
}

void CLmsEngine::HandOver() {
    CKymoDoc& doc = Doc();
    if (m_bDue) {
        m_bDue = false;
        // While the sink is still busy with the previous block, this one is dropped and counted
        // rather than queued.
        if (Sink().Busy()) {
            ++m_stats.skippedBusy;
        } else {
            if (m_nDisplayCode == realtime::kDesignResponse) ComputeResponses();
            // Busy is set before the hand-over, and later buffers are skipped until it is cleared.
            Sink().SetBusy(true);
            ++m_stats.handedOver;
            Sink().HandOver(m_nDisplayCode);
        }
    }
    const int every = 1 << std::clamp(1 + doc.m_nDrawSpeed, 1, 3);
    if (m_nIndex % every == 0 && m_fBlockFrames > 0) {
        const double fs = Format().samplesPerSec;
        // Processing ms times fs over 5 frames is 200 times the ms over the buffer's duration. For
        // example, 1024 frames at 48000 Hz last 21.3 ms, so 2 ms reads as 18.75 percent.
        m_fLoad =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - m_start)
                .count() *
            fs / (m_fBlockFrames * 5.0);
    }
}
