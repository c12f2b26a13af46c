/*
 * Runs the virtual card's shared state: it checks and opens the two devices, drives one frame
 * clock, and carries each frame from the output through the DUT loop into the input. The clock is
 * advanced either by a thread that follows wall time (RealTime) or by Pump (Fast), always under
 * m_mutex. Completions are gathered into a VirtualPosts list while the lock is held and delivered
 * by PostAll once it is released. Device calls pass through DeviceCall, which joins the clock
 * thread after the last device closes. A lose fault becomes a frame number in BeginClock and fires
 * inside Advance.
 */
#include "sound/devices/VirtualCardCore.h"

#include "sound/devices/HeaderFlags.h"
#include "sound/devices/VirtualCardMessages.h"
#include "sound/engine/DeviceSession.h"

#include <algorithm>
#include <cmath>

namespace {

// The real-time thread wakes at least this often to catch the clock up; at 48000 Hz one step is
// about 96 frames.
constexpr auto kThreadStep = std::chrono::milliseconds(2);
constexpr int kMinRate = 8000;
constexpr int kMaxRate = 192000;

// PCM needs 8 or 16 bits with every bit valid; extensible allows 16 bits, or a 32-bit container
// holding 24 or 32 valid bits; any other tag is refused.
bool WidthSupported(const WaveFormat& f) {
    if (f.formatTag == wavefmt::Pcm)
        return (f.bitsPerSample == 8 || f.bitsPerSample == 16) &&
               f.validBitsPerSample == f.bitsPerSample;
    if (f.formatTag == wavefmt::Extensible)
        return (f.bitsPerSample == 16 && f.validBitsPerSample == 16) ||
               (f.bitsPerSample == 32 &&
                (f.validBitsPerSample == 24 || f.validBitsPerSample == 32));
    return false;
}

} // namespace

CVirtualCardCore::CVirtualCardCore(DutText dut, DutFiles files, VirtualClock clock)
    : m_dut(std::move(dut)), m_files(std::move(files)), m_mode(clock) {}

CVirtualCardCore::~CVirtualCardCore() {
    StopThread();
}

// For 16-bit stereo at 48000 Hz: blockAlign must be 2 * 16 / 8 = 4 and avgBytesPerSec 48000 * 4 =
// 192000.
bool CVirtualCardCore::FormatSupported(const WaveFormat& f) {
    return WidthSupported(f) && (f.channels == 1 || f.channels == 2) &&
           f.samplesPerSec >= kMinRate && f.samplesPerSec <= kMaxRate &&
           f.blockAlign == f.channels * f.bitsPerSample / 8 &&
           f.avgBytesPerSec == f.samplesPerSec * f.blockAlign;
}

int CVirtualCardCore::RefuseOpen(int result, const std::string& error) {
    m_lastError = error;
    return result;
}

// The checks common to both devices; mmres::NoError when the device may open.
int CVirtualCardCore::CheckOpen(const WaveFormat& format, int otherRate) {
    // The order sets which refusal is reported: open fault, then a lost card that still has a
    // device open, then format, then a rate that differs from the other open device (otherRate 0
    // means none is open).
    if (m_dut.fault == DutFault::Open) return RefuseOpen(mmres::Allocated, vcmsg::kOpenFault);
    // m_lost stays set until both devices close; the next open then finds the card idle, and
    // BeginClock clears it.
    if (m_lost && !Idle()) return RefuseOpen(mmres::NoDriver, vcmsg::kStillLost);
    if (!FormatSupported(format)) return RefuseOpen(mmres::BadFormat, vcmsg::kBadFormat);
    if (otherRate != 0 && otherRate != format.samplesPerSec)
        return RefuseOpen(mmres::BadFormat, vcmsg::kRateMismatch);
    return mmres::NoError;
}

int CVirtualCardCore::OpenIn(const WaveFormat& format, CompletionQueue& queue,
                             std::uint64_t& session) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_in) return RefuseOpen(mmres::Allocated, vcmsg::kInputInUse);
    const int checked = CheckOpen(format, m_out ? m_out->Format().samplesPerSec : 0);
    if (checked != mmres::NoError) return checked;
    std::string error;
    // Each input open builds a fresh DUT loop at its own rate and channel count; a failure is
    // reported as BadFormat with Create's message.
    auto dut = CDutLoop::Create(m_dut, m_files, format.samplesPerSec, format.channels, error);
    if (!dut) return RefuseOpen(mmres::BadFormat, error);
    // The clock restarts at frame 0 only when no device is open; a second device joins the clock
    // already running.
    if (Idle()) BeginClock(format.samplesPerSec);
    session = NewDeviceSession();
    m_in.emplace(format, queue, session, std::move(dut));
    m_lastError.clear();
    return mmres::NoError;
}

int CVirtualCardCore::OpenOut(const WaveFormat& format, CompletionQueue* queue,
                              std::uint64_t& session) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_out) return RefuseOpen(mmres::Allocated, vcmsg::kOutputInUse);
    const int checked = CheckOpen(format, m_in ? m_in->Format().samplesPerSec : 0);
    if (checked != mmres::NoError) return checked;
    if (Idle()) BeginClock(format.samplesPerSec);
    session = NewDeviceSession();
    m_out.emplace(format, queue, session, m_mode == VirtualClock::RealTime);
    // drop= counting starts again with each output opening.
    m_written = 0;
    m_lastError.clear();
    return mmres::NoError;
}

void CVirtualCardCore::BeginClock(int rate) {
    m_rate = rate;
    m_clock = 0;
    m_lost = false;
    // For example, lose:2.5 at 48000 Hz gives frame 120000; -1 means no lose fault.
    m_loseAt = m_dut.fault == DutFault::Lose ? std::llround(m_dut.loseSeconds * rate) : -1;
    if (m_mode == VirtualClock::RealTime) {
        m_epoch = std::chrono::steady_clock::now();
        m_stop = false;
        // BeginClock runs under m_mutex, so the new thread waits at its lock until the open call
        // returns.
        m_thread = std::thread(&CVirtualCardCore::RunThread, this);
    }
}

// m_stop is set under the lock so the thread's check after its wait sees it. The join happens
// without the lock, which the exiting thread needs. This is harmless when no thread was started.
void CVirtualCardCore::StopThread() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    if (m_thread.joinable()) m_thread.join();
}

// The target frame comes from elapsed wall time, e.g. 0.01 s at 48000 Hz is frame 480. Advancing
// by the difference keeps the clock on wall time however late the wake comes.
void CVirtualCardCore::RunThread() {
    std::unique_lock<std::mutex> lock(m_mutex);
    VirtualPosts posts;
    while (!m_stop) {
        m_wake.wait_for(lock, kThreadStep);
        if (m_stop) break;
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - m_epoch).count();
        const auto target = static_cast<long long>(seconds * m_rate);
        if (target > m_clock) Advance(target - m_clock, posts);
        if (posts.empty()) continue;
        // Posts are delivered without the card's lock, the same as in every other call.
        lock.unlock();
        PostAll(posts);
        lock.lock();
    }
}

// Input has priority. A started input with a header fills it exactly; a started input without
// headers moves 512 frames. A playing output alone moves at most its queued frames, e.g. 300
// queued gives 300. This returns false when idle, lost or at zero.
bool CVirtualCardCore::Pump() {
    if (m_mode != VirtualClock::Fast) return false;
    VirtualPosts posts;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (Idle() || m_lost) return false;
        long long frames = 0;
        if (m_in && m_in->Started())
            frames = m_in->HasQueued() ? m_in->FramesToFill() : kFastChunk;
        else if (m_out && m_out->Playing())
            frames = std::min(kFastChunk, m_out->FramesQueued());
        if (frames <= 0) return false;
        Advance(frames, posts);
    }
    PostAll(posts);
    return true;
}

// The span is split at the lose frame so Lose fires exactly there. For example, with clock 100,
// loseAt 150 and 80 frames, 50 frames tick, Lose fires, and 30 more pass without ticking. The
// clock also moves while nothing is active, so idle time counts toward the fault.
void CVirtualCardCore::Advance(long long frames, VirtualPosts& posts) {
    while (frames > 0) {
        if (m_loseAt >= 0 && !m_lost && m_clock >= m_loseAt) Lose(posts);
        long long n = frames;
        if (m_loseAt >= 0 && !m_lost) n = std::min(n, m_loseAt - m_clock);
        const bool active = !m_lost && ((m_in && m_in->Started()) || (m_out && m_out->Playing()));
        if (active)
            for (long long i = 0; i < n; ++i) Tick(posts);
        m_clock += n;
        frames -= n;
    }
    // This catches a lose frame reached exactly at the end of the span instead of waiting for the
    // next advance.
    if (m_loseAt >= 0 && !m_lost && m_clock >= m_loseAt) Lose(posts);
}

// The DUT steps even while the input is stopped, so its delays and filter state stay continuous.
// Only capture needs Start. mute= zeroes the first muteFrames captured after each Start.
void CVirtualCardCore::Tick(VirtualPosts& posts) {
    double out[2] = {0.0, 0.0};
    if (m_out) m_out->Play(out, posts);
    if (!m_in) return;
    double in[2] = {0.0, 0.0};
    m_in->Dut().Step(out[0], out[1], in[0], in[1]);
    if (!m_in->Started()) return;
    if (m_captured++ < m_dut.muteFrames) in[0] = in[1] = 0.0;
    m_in->Capture(in, posts);
}

// Once lost, Advance stops ticking and DeviceCall refuses every call except cleanup; both devices
// return their headers and post DeviceLost.
void CVirtualCardCore::Lose(VirtualPosts& posts) {
    m_lost = true;
    m_lastError = vcmsg::kLost;
    if (m_in) m_in->Lose(vcmsg::kLost, posts);
    if (m_out) m_out->Lose(vcmsg::kLost, posts);
}

std::string CVirtualCardCore::LastError() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_lastError;
}

long long CVirtualCardCore::LostInputFrames() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_in ? m_in->LostFrames() : m_lastLostFrames;
}

// A closed output's underrun count stays readable by its session until another output closes; any
// other unknown session gets 0.
long long CVirtualCardCore::Underruns(std::uint64_t session) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_out && m_out->Session() == session) return m_out->Underruns();
    return session == m_lastOutSession ? m_lastUnderruns : 0;
}

// A stale session gets InvalHandle before anything runs. Prepare and Unprepare are handled here
// and never reach `op`. closedLast is read under the lock after `op`.
template <class Owns, class Op>
int CVirtualCardCore::DeviceCall(Owns owns, Call call, WaveHeader* header, Op op) {
    VirtualPosts posts;
    int result = mmres::NoError;
    bool closedLast = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!owns()) return mmres::InvalHandle;
        const bool cleanup =
            call == Call::Unprepare || call == Call::Close || call == Call::Abandon;
        if (m_lost && !cleanup) return mmres::NoDriver;
        if (call == Call::Prepare)
            result = headerflags::Prepare(*header);
        else if (call == Call::Unprepare)
            result = headerflags::Unprepare(*header);
        else
            result = op(posts);
        closedLast = Idle();
    }
    PostAll(posts);
    // StopThread takes the lock and joins a thread that needs it, so it must run after the lock is
    // released.
    if (closedLast) StopThread();
    return result;
}

int CVirtualCardCore::Input(std::uint64_t session, Call call, WaveHeader* header) {
    auto owns = [&] { return m_in && m_in->Session() == session; };
    return DeviceCall(owns, call, header, [&](VirtualPosts& posts) {
        switch (call) {
        case Call::Queue:
            return m_in->AddBuffer(*header);
        case Call::Start:
            // With fault=start, every Start fails and the input stays stopped.
            if (m_dut.fault == DutFault::Start) {
                m_lastError = vcmsg::kStartFault;
                return mmres::Error;
            }
            m_in->SetStarted(true);
            // The mute= count restarts with each Start.
            m_captured = 0;
            return mmres::NoError;
        case Call::Stop:
            m_in->SetStarted(false);
            return mmres::NoError;
        case Call::Reset:
            m_in->SetStarted(false);
            m_in->ReturnAll(posts);
            return mmres::NoError;
        case Call::Close:
        case Call::Abandon:
            // Close is refused while headers are queued, whereas Abandon forgets them. The
            // lost-frame count is kept so LostInputFrames still answers after the input has
            // closed.
            if (call == Call::Close && m_in->HasQueued()) return mmres::StillPlaying;
            m_in->Abandon();
            m_lastLostFrames = m_in->LostFrames();
            m_in.reset();
            return mmres::NoError;
        default:
            return mmres::InvalParam;
        }
    });
}

int CVirtualCardCore::Output(std::uint64_t session, Call call, WaveHeader* header) {
    auto owns = [&] { return m_out && m_out->Session() == session; };
    return DeviceCall(owns, call, header, [&](VirtualPosts& posts) {
        switch (call) {
        case Call::Queue:
            // Every Queue call counts, so with drop=3 the 3rd, 6th, ... headers come back
            // unplayed.
            if (m_dut.dropEvery > 0 && ++m_written % m_dut.dropEvery == 0)
                return m_out->Drop(*header, posts);
            return m_out->Write(*header);
        case Call::Pause:
            m_out->Pause();
            return mmres::NoError;
        case Call::Restart:
            m_out->Restart();
            return mmres::NoError;
        case Call::Reset:
            m_out->Reset(posts);
            return mmres::NoError;
        case Call::Close:
        case Call::Abandon:
            if (call == Call::Close && m_out->HasQueued()) return mmres::StillPlaying;
            m_out->Abandon();
            // The session and its underruns are saved so that Underruns still answers for this
            // output after it closes.
            m_lastOutSession = session;
            m_lastUnderruns = m_out->Underruns();
            m_out.reset();
            return mmres::NoError;
        default:
            return mmres::InvalParam;
        }
    });
}
