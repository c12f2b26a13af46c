/*
 * Runs the scope's sound buffers. FillBuffers gives Produce the sweeper's current slot only when a
 * ring is armed and D × frames matches its block size. Produce copies the input unchanged to the
 * output and stores raw or interpolated samples in the slot. HandOver then steps the sweeper. A
 * finished sweep lands in the document's wave arrays and is shown when the sink is idle, and a
 * pending single shot stops the engine.
 */
#include "sound/scope/ScopeDuplex.h"

#include "document/CKymoDoc.h"
#include "filters/PcmSample.h"
#include "sound/DocBlockSink.h"
#include "sound/scope/ScopeSetUp.h"

#include <algorithm>
#include <cstring>

namespace {
constexpr float kPercentTo16Bit = 327.68f;
} // namespace

CScopeDuplex::CScopeDuplex(ISoundCard& card, CKymoDoc& doc)
    : SoundDuplex(card, std::make_unique<CDocBlockSink>(doc)), m_doc(doc) {
    SetVariant(SoundVariant::DurationSized);
    SetRequestCode(0);
}

bool CScopeDuplex::Arm(int sweepFrames, int over, int bufferFrames, const ScopeTrigger& trigger,
                       int channelMode, int step) {
    // Any factor other than the interpolator's kFactor runs without interpolation.
    m_nOver = over == CScopeInterpolator::kFactor ? over : 1;
    m_nStep = std::max(1, step);
    m_bSinglePending = false;
    if (m_nOver > 1) m_interp.Reset(channelMode, bufferFrames);
    return m_sweeper.Begin(sweepFrames, m_nOver, m_nOver * bufferFrames, trigger, m_nStep);
}

void CScopeDuplex::FillBuffers(int /*index*/, std::uint8_t* in, std::uint8_t* out,
                               std::uint32_t len) {
    const int frames = static_cast<int>(len / static_cast<std::uint32_t>(Format().blockAlign));
    // When the block size does not match, no ring slot is used, but the buffer is still played.
    const bool ring = m_sweeper.IsReady() && frames * m_nOver == m_sweeper.BlockFrames();
    Produce(in, out, len, frames, ring ? m_sweeper.CurrentSlot() : nullptr);
}

void CScopeDuplex::Produce(const std::uint8_t* in, std::uint8_t* out, std::uint32_t len, int frames,
                           std::int16_t* slot) {
    if (out) std::memcpy(out, in, len);
    if (!slot) return;
    if (m_nOver > 1) {
        m_interp.Run(in, frames, slot);
        return;
    }
    // Without interpolation, the slot takes 2 × frames interleaved samples in capture order.
    for (int i = 0; i < 2 * frames; ++i)
        slot[i] = static_cast<std::int16_t>(pcmio::Read16(in + 2 * i));
}

void CScopeDuplex::HandOver() {
    if (!m_sweeper.IsReady()) return;
    CKymoDoc& doc = Doc();
    // Free run applies in X-Y mode, and before the first shown sweep unless a single shot is
    // pending, which waits for a trigger.
    const bool freeRun = m_bXY || (doc.m_nRealUpdates == 0 && !m_bSinglePending);
    if (!m_sweeper.Step(freeRun, doc.m_fWave1.data(), doc.m_fWave2.data(),
                        doc.m_fOffset16L * kPercentTo16Bit, doc.m_fOffset16R * kPercentTo16Bit,
                        doc.m_fTrigFrac))
        return;
    // Step has already written the sweep into m_fWave1/2; a busy sink only skips the display
    // request, and the skip is counted.
    if (Sink().Busy()) {
        ++m_stats.skippedBusy;
        return;
    }
    Sink().SetBusy(true);
    ++m_stats.handedOver;
    ShowScopeSweep(doc, m_nOver, m_nStep);
    if (m_bSinglePending) {
        m_bSinglePending = false;
        StopRSound();
        NotifyStopped();
    }
}
