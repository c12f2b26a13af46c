/*
 * Runs the full-duplex engine. initRSound opens the input device and, unless the variant is
 * input-only or playing is off, the output device, then sizes and queues eight paired buffers;
 * StartRSound starts capture. Completions that the device queues are drained by
 * DispatchCompletions or RunOnce through Deliver, which passes buffers of the current input
 * session to OnWimData. OnWimData copies each filled input buffer into its paired output buffer,
 * writes that buffer, requeues the input buffer and lets HandOver pass a due block to the sink.
 * Release is reached from StopRSound, from failures after a device is opened, from a lost device
 * and from the destructor; it clears the session numbers, so late completions are dropped.
 */
#include "sound/engine/SoundDuplex.h"

#include "document/DocumentUi.h"
#include "dsp/FloatToInt.h"
#include "sound/engine/SoundMessages.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

namespace {

// Turns an allocation failure into null instead of an exception, so initRSound can show its
// message and release what it has opened.
std::unique_ptr<std::uint8_t[]> AllocateBytes(std::size_t bytes) {
    try {
        return std::make_unique<std::uint8_t[]>(bytes);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

// Second message of a failing prepare or add call, by result code; null when the call has none.
const char* ResultMessage(int result, bool addCall) {
    switch (result) {
    case mmres::HandleBusy:
        return sndmsg::kHandleBusy;
    case mmres::InvalHandle:
        return sndmsg::kInvalidHandle;
    case mmres::NoDriver:
        return sndmsg::kNoDriver;
    case mmres::NoMem:
        return sndmsg::kNoMemory;
    case mmres::Unprepared:
        return addCall ? sndmsg::kUnprepared : nullptr;
    default:
        return nullptr;
    }
}

} // namespace

SoundDuplex::SoundDuplex(ISoundCard& card, IBlockSink& sink) : m_card(card), m_sink(&sink) {}

// m_ownedSink is declared before m_sink, so it is already initialised when m_sink takes its
// pointer.
SoundDuplex::SoundDuplex(ISoundCard& card, std::unique_ptr<IBlockSink> sink)
    : m_card(card), m_ownedSink(std::move(sink)), m_sink(m_ownedSink.get()) {}

// Closes any open devices and frees the buffers, even when the owner never called StopRSound.
SoundDuplex::~SoundDuplex() {
    Release();
}

void SoundDuplex::SetAnalysisSize(int pow, int downExp) {
    // p is limited to 0..8 and d to 0..6, which keeps the shifts in BufferLength and
    // ComputeBlockInterval small.
    m_nPow = std::clamp(pow, 0, 8);
    m_nDownExp = std::clamp(downExp, 0, 6);
}

void SoundDuplex::SetIntervalTenths(int tenths) {
    m_nIntervalTenths = std::clamp(tenths, 0, 20);
    // While stopped, the interval is computed at the next StartRSound.
    if (m_bRunning) ComputeBlockInterval();
}

void SoundDuplex::SetPriorityBoost(bool on, int processSetting, int threadSetting) {
    m_bBoost = on;
    m_nProcessPriority = processSetting;
    m_nThreadPriority = threadSetting;
}

long long SoundDuplex::OutputUnderruns() const {
    return m_out ? m_out->Underruns() : m_nClosedUnderruns;
}

int SoundDuplex::BufferLength(int length) {
    const int align = m_format.blockAlign;
    switch (m_variant) {
    case SoundVariant::BlockSized: {
        // Block-sized example: 48 kHz, p = 1, d = 0 gives s = 4 - 1 - 0 = 3; with length 256 and
        // blockAlign 4 a buffer is (4 * 256) << 3 = 8192 bytes, eight blocks.
        const int limit = m_format.samplesPerSec > 48000 ? 5 : 4;
        m_nSizeShift = std::max(0, limit - m_nPow - m_nDownExp);
        return align * length << m_nSizeShift;
    }
    case SoundVariant::DurationSized:
    case SoundVariant::InputOnly: {
        // Whole frames only: a payload ending inside a frame would swap the channels from then on.
        const long long frames = static_cast<long long>(length) * m_format.samplesPerSec / 1000;
        return static_cast<int>(frames * align);
    }
    case SoundVariant::FrameCounted:
        return align * length;
    }
    return 0;
}

int SoundDuplex::initRSound(int rate, int bits, int channels, int length, const char* /*name*/) {
    // A second call while open or running changes nothing and reports failure.
    if (m_bRunning || m_in) return 0;
    m_nLastResult = mmres::NoError;
    m_bOpenFailed = false;
    m_stats = {};
    m_nClosedUnderruns = 0;
    m_nSeenUnderruns = 0;
    m_nGapHold = 0;
    if (m_variant == SoundVariant::FrameCounted) {
        const auto f = MakeExtensibleFormat(rate, bits, channels);
        // The extensible format can be refused for an unknown width code.
        if (!f) return 0;
        m_format = *f;
    } else {
        m_format = MakePcmFormat(rate, bits, channels);
    }
    const int bytes = BufferLength(length);
    if (m_format.blockAlign <= 0 || length <= 0 || bytes <= 0) return 0;

    // The priority is raised before the devices open; Release restores it on every later failure.
    if (m_bBoost) m_boost.Raise(m_nProcessPriority, m_nThreadPriority);
    int r = m_card.OpenIn(m_in, m_format, m_queue);
    if (r != mmres::NoError || !m_in) {
        // A device that reports success but yields no object is still treated as a failure.
        // Nothing is shown here; callers read LastError and OpenFailed.
        m_nLastResult = r != mmres::NoError ? r : mmres::Error;
        m_bOpenFailed = true;
        Release();
        return 0;
    }
    // Deliver accepts only completions that carry this session.
    m_inSession = m_in->Session();
    if (m_variant != SoundVariant::InputOnly && m_bPlays) {
        // The output is opened without a queue, so played buffers are never posted back; only
        // input completions drive the engine.
        r = m_card.OpenOut(m_out, m_format, nullptr);
        if (r != mmres::NoError || !m_out) {
            m_nLastResult = r != mmres::NoError ? r : mmres::Error;
            m_bOpenFailed = true;
            Release();
            return 0;
        }
        m_outSession = m_out->Session();
    }

    m_nBufferBytes = static_cast<std::uint32_t>(bytes);
    m_nHistoryBytes = m_variant == SoundVariant::DurationSized
                          ? static_cast<std::uint32_t>(m_nHistoryFrames * m_format.blockAlign)
                          : 0;
    for (int i = 0; i < kBufferCount; ++i) {
        // Input buffers keep H frames of history in front of the payload; the header points past
        // them, so the device fills only the payload.
        m_inBuf[i] = AllocateBytes(m_nHistoryBytes + m_nBufferBytes);
        if (m_out) m_outBuf[i] = AllocateBytes(m_nBufferBytes);
        if (!m_inBuf[i] || (m_out && !m_outBuf[i])) {
            m_sink->Ui().ShowMessage(sndmsg::kAllocFailed, MessageIcon::Error);
            Release();
            return 0;
        }
    }
    if (m_variant == SoundVariant::DurationSized) {
        m_work = AllocateBytes(m_nBufferBytes);
        if (!m_work) {
            m_sink->Ui().ShowMessage(sndmsg::kAllocFailed, MessageIcon::Error);
            Release();
            return 0;
        }
        m_work[0] = 0;
    }

    for (int i = 0; i < kBufferCount; ++i) {
        m_inHdr[i].SetUp(m_inBuf[i].get() + m_nHistoryBytes, m_nBufferBytes,
                         static_cast<std::uintptr_t>(i));
        if (m_out)
            m_outHdr[i].SetUp(m_outBuf[i].get(), m_nBufferBytes, static_cast<std::uintptr_t>(i));
        if ((r = m_in->Prepare(m_inHdr[i])) != mmres::NoError) {
            ReportCallFailure(sndmsg::kPrepareFailed, r, false);
            return 0;
        }
        if ((r = m_in->AddBuffer(m_inHdr[i])) != mmres::NoError) {
            ReportCallFailure(sndmsg::kAddBufferFailed, r, true);
            return 0;
        }
        // Output headers are only prepared here; each is first written when its paired input
        // buffer comes back.
        if (m_out && (r = m_out->Prepare(m_outHdr[i])) != mmres::NoError) {
            ReportCallFailure(sndmsg::kOutPrepareFailed, r, false);
            return 0;
        }
    }
    m_nBlockCounter = 0;
    return 1;
}

void SoundDuplex::ReportCallFailure(const char* firstMessage, int result, bool addCall) {
    m_nLastResult = result;
    // This compares pointers: only the input prepare failure gets the error icon.
    m_sink->Ui().ShowMessage(firstMessage, firstMessage == sndmsg::kPrepareFailed
                                               ? MessageIcon::Error
                                               : MessageIcon::None);
    if (const char* second = ResultMessage(result, addCall)) m_sink->Ui().ShowMessage(second);
    Release();
}

void SoundDuplex::ComputeBlockInterval() {
    if (m_variant != SoundVariant::BlockSized || m_format.samplesPerSec <= 0) {
        m_nBlockInterval = 0;
        return;
    }
    // The block lasts 2^d * 2^(p+7) / rate seconds. With p = 4, d = 0 at 48 kHz that is 2048 /
    // 48000 ≈ 0.0427 s, so 5 tenths gives about 11.7 before SaturateToInt32.
    const double t = m_nIntervalTenths * 0.1;
    const double block =
        static_cast<double>((1 << m_nDownExp) * (1 << (m_nPow + 7))) / m_format.samplesPerSec;
    m_nBlockInterval = SaturateToInt32(t / block);
}

int SoundDuplex::StartRSound() {
    if (m_bRunning || !m_in) return 0;
    ComputeBlockInterval();
    m_nBlockCounter = 0;
    // Clears a busy mark left from an earlier run, so the first due block is not skipped.
    m_sink->SetBusy(false);
    // Set before Start because OnWimData ignores buffers while not running.
    m_bRunning = 1;
    // Output and input start together after a settling pause; a capture alone starts at once.
    if (m_variant != SoundVariant::InputOnly) m_card.Pause(500);
    const int r = m_in->Start();
    if (r != mmres::NoError) {
        m_nLastResult = r;
        m_bRunning = 0;
        // Release runs before the message, so the devices are already closed when it is shown.
        Release();
        m_sink->Ui().ShowMessage(sndmsg::kStartFailed);
        return 0;
    }
    return 1;
}

int SoundDuplex::OnWimData(WaveHeader* hdr) {
    if (!m_bRunning || !hdr) return 0;
    const std::uintptr_t i = hdr->dwUser;
    // Stale or foreign headers are ignored: the index must be in range and the header must be this
    // engine's own.
    if (i >= kBufferCount || hdr != &m_inHdr[i]) return 0;
    const std::uint32_t len = hdr->dwBufferLength;
    ++m_stats.buffers;
    // The hold counts down once per buffer before a new underrun can reset it.
    if (m_nGapHold > 0) --m_nGapHold;
    if (const long long underruns = OutputUnderruns(); underruns != m_nSeenUnderruns) {
        m_nSeenUnderruns = underruns;
        const long long frames = len / std::max(m_format.blockAlign, 1);
        const double settle = kGapSettleSeconds * m_format.samplesPerSec;
        // Example: 2205-frame buffers at 44100 Hz give ceil(22050 / 2205) = 10, so the hold is 11
        // and this buffer and the next ten report OutputRanDry.
        m_nGapHold = 1 + std::max(1, static_cast<int>(std::ceil(settle / std::max(frames, 1LL))));
    }
    FillBuffers(static_cast<int>(i), hdr->lpData, m_out ? m_outBuf[i].get() : nullptr, len);
    if (m_out) {
        WaveHeader& out = m_outHdr[i];
        // The output header is prepared again before each write; the play tap sees exactly the
        // bytes that are about to be written.
        m_out->Unprepare(out);
        m_out->Prepare(out);
        if (m_playTap) m_playTap(out.lpData, out.dwBufferLength);
        m_out->Write(out);
    }
    m_in->Unprepare(*hdr);
    m_in->Prepare(*hdr);
    // The input buffer is requeued before the hand-over, so the device keeps eight buffers even
    // while the sink works.
    m_in->AddBuffer(*hdr);
    HandOver();
    return 0;
}

void SoundDuplex::FillBuffers(int /*index*/, std::uint8_t* in, std::uint8_t* out,
                              std::uint32_t len) {
    if (out) std::memcpy(out, in, len);
    if (m_variant != SoundVariant::BlockSized) return;
    // Only the first block of the buffer is captured: 8192 >> 3 = 1024 bytes in the example above.
    // out holds the same bytes as in when it exists.
    m_sink->Capture(out ? out : in, len >> m_nSizeShift);
}

void SoundDuplex::HandOver() {
    // With code 0, buffers are not even counted.
    if (m_nRequestCode == 0) return;
    // Hands over every (interval + 1)-th buffer: with interval 2, buffers 3, 6 and 9 are due; with
    // 0, every buffer.
    if (++m_nBlockCounter <= m_nBlockInterval) return;
    m_nBlockCounter = 0;
    if (m_sink->Busy()) {
        ++m_stats.skippedBusy;
        return;
    }
    m_sink->SetBusy(true);
    ++m_stats.handedOver;
    m_sink->HandOver(m_nRequestCode);
}

int SoundDuplex::StopRSound() {
    // An engine that is open but not started is still closed and freed.
    if (!m_bRunning) {
        Release();
        return 0;
    }
    m_bRunning = 0;
    // Waits for the device to settle before tearing it down.
    m_card.Pause(500);
    Release();
    return 1;
}

void SoundDuplex::Release() {
    m_bRunning = 0;
    if (m_in) {
        // Stop and Reset return every queued header; unpreparing or closing a queued header fails
        // with StillPlaying.
        m_in->Stop();
        m_in->Reset();
    }
    if (m_out) m_out->Reset();
    for (int i = 0; i < kBufferCount; ++i) {
        // Only headers that were set up are unprepared; clearing lpData lets a repeated Release
        // skip them.
        if (m_in && m_inHdr[i].lpData) m_in->Unprepare(m_inHdr[i]);
        if (m_out && m_outHdr[i].lpData) m_out->Unprepare(m_outHdr[i]);
        m_inHdr[i].lpData = nullptr;
        m_outHdr[i].lpData = nullptr;
        m_inBuf[i].reset();
        m_outBuf[i].reset();
    }
    if (m_in) m_in->Close();
    if (m_out) {
        // Kept so that OutputUnderruns still reports the last run after the output object is gone.
        m_nClosedUnderruns = m_out->Underruns();
        m_out->Pause();
        m_out->Close();
    }
    m_in.reset();
    m_out.reset();
    // Zero sessions never match in Deliver, so completions still queued from this opening are
    // dropped.
    m_inSession = 0;
    m_outSession = 0;
    m_work.reset();
    m_boost.Restore();
}

void SoundDuplex::Deliver(const WaveCompletion& c) {
    // Session 0 never counts as ours, even while no device is open.
    const bool ours = c.session != 0 && (c.session == m_inSession || c.session == m_outSession);
    if (!ours) {
        ++m_stats.dropped;
        return;
    }
    switch (c.kind) {
    case WaveCompletion::Kind::InputDone:
        if (c.session == m_inSession) OnWimData(c.header);
        break;
    case WaveCompletion::Kind::OutputDone:
        // The output is opened without a queue, so these are ignored.
        break;
    case WaveCompletion::Kind::DeviceLost: {
        // Read before Release clears the running flag, so the listener is called only when a run
        // was actually stopped.
        const bool wasRunning = m_bRunning != 0;
        m_bRunning = 0;
        Release();
        std::string text = sndmsg::kDeviceLost;
        if (!c.error.empty()) text += "\n" + c.error;
        m_sink->Ui().ShowMessage(text, MessageIcon::Error);
        if (wasRunning && m_onStopped) m_onStopped();
        break;
    }
    }
}

int SoundDuplex::DispatchCompletions() {
    int delivered = 0;
    while (auto c = m_queue.TryTake()) {
        const long long before = m_stats.buffers;
        Deliver(*c);
        // Counts through the statistics, so dropped completions and buffers rejected by OnWimData
        // are not included.
        delivered += static_cast<int>(m_stats.buffers - before);
    }
    return delivered;
}

bool SoundDuplex::RunOnce(std::chrono::milliseconds timeout) {
    // Waiting completions come first, then a step of a card with its own clock, and a blocking
    // wait only when neither has anything.
    if (!m_queue.Empty()) {
        DispatchCompletions();
        return true;
    }
    if (m_card.Pump()) {
        DispatchCompletions();
        return true;
    }
    auto c = m_queue.WaitTake(timeout);
    if (!c) return false;
    Deliver(*c);
    // Drains whatever arrived together with the first completion.
    DispatchCompletions();
    return true;
}
