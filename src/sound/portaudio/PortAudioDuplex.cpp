/*
 * Bridges the engine's header-based wave calls to two half-duplex PortAudio streams. The engine
 * thread opens a side, which only checks and records the format, then queues headers and starts
 * the streams. PortAudio's callbacks Record and Play copy bytes between the stream buffers and the
 * front queued header under m_mutex, and Complete hands each finished header back through the
 * side's completion queue. Output is held silent by a cushion at its start and after each
 * underrun. A stream that ends without being stopped marks the duplex lost until both sides close.
 */
#include "sound/portaudio/PortAudioDuplex.h"

#include "sound/devices/HeaderFlags.h"
#include "sound/engine/CompletionQueue.h"
#include "sound/portaudio/PortAudioFormat.h"
#include "sound/portaudio/PortAudioSystem.h"

#include <portaudio.h>

#include <algorithm>
#include <cstring>

namespace {

int InputCallback(const void* input, void*, unsigned long frames, const PaStreamCallbackTimeInfo*,
                  PaStreamCallbackFlags, void* user) {
    // The callbacks always return paContinue, so a stream ends only when aborted or when the
    // device ends it, which Finished treats as a loss.
    static_cast<CPortAudioDuplex*>(user)->Record(static_cast<const std::uint8_t*>(input), frames);
    return paContinue;
}

int OutputCallback(const void*, void* output, unsigned long frames, const PaStreamCallbackTimeInfo*,
                   PaStreamCallbackFlags, void* user) {
    static_cast<CPortAudioDuplex*>(user)->Play(static_cast<std::uint8_t*>(output), frames);
    return paContinue;
}

void InputFinished(void* user) {
    static_cast<CPortAudioDuplex*>(user)->Finished(true);
}
void OutputFinished(void* user) {
    static_cast<CPortAudioDuplex*>(user)->Finished(false);
}

std::uint8_t SilenceByte(const WaveFormat& format) {
    // 8-bit PCM is unsigned with its midpoint at 0x80; wider samples are signed, so zero bytes are
    // silence.
    return format.bitsPerSample == 8 ? 0x80 : 0;
}

} // namespace

CPortAudioDuplex::CPortAudioDuplex(std::shared_ptr<CPortAudioSystem> system, int inDevice,
                                   int outDevice)
    : m_system(std::move(system)), m_inDevice(inDevice), m_outDevice(outDevice) {}

CPortAudioDuplex::~CPortAudioDuplex() {
    // Both streams are aborted and closed first, so no callback can reach this object once it is
    // gone.
    CloseStream(m_in);
    CloseStream(m_out);
}

std::string CPortAudioDuplex::LastError() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_lastError;
}

void CPortAudioDuplex::SetLastError(std::string text) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_lastError = std::move(text);
}

// The text names the PortAudio call and its error, and the caller gets the matching mmres code.
int CPortAudioDuplex::FailPa(int paError, const char* call) {
    SetLastError(std::string(call) + ": " + PaErrorText(paError));
    return MmresFromPaError(paError);
}

int CPortAudioDuplex::CheckFormat(bool input, const WaveFormat& format) {
    if (!m_system->Ok()) {
        SetLastError("PortAudio: " + m_system->Error());
        return mmres::NoDriver;
    }
    const int device = input ? m_inDevice : m_outDevice;
    if (device < 0) {
        SetLastError(input ? "no sound input device" : "no sound output device");
        return mmres::BadDeviceId;
    }
    PaStreamParameters parameters{};
    const int err = PaCheckFormat(device, input, format, &parameters);
    if (err != paNoError) return FailPa(err, "Pa_IsFormatSupported");
    return mmres::NoError;
}

bool CPortAudioDuplex::Current(const Side& side, std::uint64_t session) const {
    // A reopened side carries a new session, so a call bearing the old one fails even though the
    // side is open.
    return side.open && side.session == session;
}

int CPortAudioDuplex::OpenSide(Side& side, bool input, const WaveFormat& format,
                               CompletionQueue* queue, std::uint64_t session) {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // A second open of the same side is refused with Allocated. The lock is dropped before
        // CheckFormat, because that call takes m_mutex itself through SetLastError.
        if (side.open) {
            m_lastError =
                input ? "the sound input is open already" : "the sound output is open already";
            return mmres::Allocated;
        }
    }
    // Opening only records the format and the queue; no stream exists until StartIn or Write.
    if (const int rc = CheckFormat(input, format); rc != mmres::NoError) return rc;
    std::lock_guard<std::mutex> lock(m_mutex);
    side.open = true;
    side.session = session;
    side.format = format;
    side.queue = queue;
    m_lastError.clear();
    return mmres::NoError;
}

int CPortAudioDuplex::OpenIn(const WaveFormat& format, CompletionQueue& queue,
                             std::uint64_t session) {
    const int rc = OpenSide(m_in, true, format, &queue, session);
    if (rc == mmres::NoError) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_recording = false;
    }
    return rc;
}

int CPortAudioDuplex::OpenOut(const WaveFormat& format, CompletionQueue* queue,
                              std::uint64_t session) {
    const int rc = OpenSide(m_out, false, format, queue, session);
    if (rc == mmres::NoError) {
        std::lock_guard<std::mutex> lock(m_mutex);
        // A reopened output starts with nothing played or queued and no cushion, so its first
        // Write begins a fresh cushion.
        m_paused = m_playing = m_inGap = m_cushioning = false;
        m_playedBytes = 0;
        m_queuedOutBytes = 0;
        // Example: 44100 Hz × 0.2 s = 8820 frames × blockAlign 4 = 35280 bytes. A blockAlign of 0
        // counts as 1.
        m_cushionBytes = static_cast<std::size_t>(format.samplesPerSec * kCushionSeconds) *
                         static_cast<std::size_t>(std::max(format.blockAlign, 1));
        m_underruns.store(0);
    }
    return rc;
}

int CPortAudioDuplex::Queue(Side& side, std::uint64_t session, WaveHeader& header) {
    std::lock_guard<std::mutex> lock(m_mutex);
    // The refusals come in this order: stale session, lost device, full ring, then a header the
    // flags check rejects.
    if (!Current(side, session)) return mmres::InvalHandle;
    if (m_lost) return mmres::NoDriver;
    if (side.queued.Full()) return mmres::NoMem;
    if (const int rc = headerflags::Queue(header, side.format.blockAlign); rc != mmres::NoError)
        return rc;
    // Cleared so that Record fills the header from its first byte.
    header.dwBytesRecorded = 0;
    side.queued.Push(&header);
    // Whole buffer lengths are added here and Play subtracts bytes as it copies them; the cushion
    // is compared against this count.
    if (&side == &m_out) m_queuedOutBytes += header.dwBufferLength;
    return mmres::NoError;
}

int CPortAudioDuplex::AddBuffer(std::uint64_t session, WaveHeader& header) {
    return Queue(m_in, session, header);
}

int CPortAudioDuplex::Write(std::uint64_t session, WaveHeader& header) {
    if (const int rc = Queue(m_out, session, header); rc != mmres::NoError) return rc;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Only the first Write after an open or reset starts the cushion; after that, only a gap
        // seen by Play restarts it.
        if (!m_playing) StartCushion();
        m_playing = true;
        m_inGap = false;
    }
    // An input that is open but not started starts the output with itself.
    if (m_out.stream || (m_in.open && !m_in.stream)) return mmres::NoError;
    // Reached only when no input is waiting to start both streams, so the output stream is opened
    // here.
    const int rc = OpenStream(m_out, false);
    if (rc != mmres::NoError) {
        std::lock_guard<std::mutex> lock(m_mutex);
        // When the stream cannot start, every queued output header goes back to its owner
        // unposted, and the caller gets the error code.
        ReturnAll(m_out, false);
    }
    return rc;
}

int CPortAudioDuplex::StartIn(std::uint64_t session) {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!Current(m_in, session)) return mmres::InvalHandle;
        if (m_lost) return mmres::NoDriver;
        m_recording = true;
    }
    // An input stream that is already running only has m_recording set again, so a Stop followed
    // by a Start resumes without reopening.
    if (m_in.stream) return mmres::NoError;
    const bool startsOutput = m_out.open && !m_out.stream;
    int rc = startsOutput ? OpenStream(m_out, false) : mmres::NoError;
    if (rc == mmres::NoError) rc = OpenStream(m_in, true);
    if (rc != mmres::NoError) {
        // If the input stream fails, an output stream opened just for it is closed again and
        // recording stays off.
        if (startsOutput) CloseStream(m_out);
        std::lock_guard<std::mutex> lock(m_mutex);
        m_recording = false;
    }
    return rc;
}

int CPortAudioDuplex::StopIn(std::uint64_t session) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!Current(m_in, session)) return mmres::InvalHandle;
    // The stream keeps running; Record drops whatever arrives while m_recording is false, and the
    // queued headers stay queued.
    m_recording = false;
    return mmres::NoError;
}

int CPortAudioDuplex::ResetIn(std::uint64_t session) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!Current(m_in, session)) return mmres::InvalHandle;
    m_recording = false;
    // Every queued input header is posted back, a partly filled one with the byte count recorded
    // so far.
    ReturnAll(m_in, true);
    return mmres::NoError;
}

int CPortAudioDuplex::PauseOut(std::uint64_t session) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!Current(m_out, session)) return mmres::InvalHandle;
    // Play then sends silence without counting an underrun, and the stream keeps running.
    m_paused = true;
    return mmres::NoError;
}

int CPortAudioDuplex::RestartOut(std::uint64_t session) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!Current(m_out, session)) return mmres::InvalHandle;
    m_paused = false;
    return mmres::NoError;
}

int CPortAudioDuplex::ResetOut(std::uint64_t session) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!Current(m_out, session)) return mmres::InvalHandle;
    ReturnAll(m_out, true);
    m_paused = m_playing = m_inGap = m_cushioning = false;
    return mmres::NoError;
}

int CPortAudioDuplex::CloseIn(std::uint64_t session) {
    return CloseSide(m_in, session, false);
}

int CPortAudioDuplex::CloseOut(std::uint64_t session) {
    return CloseSide(m_out, session, false);
}

void CPortAudioDuplex::Abandon(bool input, std::uint64_t session) {
    CloseSide(input ? m_in : m_out, session, true);
}

int CPortAudioDuplex::CloseSide(Side& side, std::uint64_t session, bool forget) {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!Current(side, session)) return mmres::InvalHandle;
        if (!side.queued.Empty()) {
            // A close with headers still queued is refused with StillPlaying, so the engine must
            // reset first. Abandon (forget) instead returns the headers unposted.
            if (!forget) return mmres::StillPlaying;
            ReturnAll(side, false);
        }
        side.open = false;
        // The lock is released before CloseStream, because Pa_AbortStream waits for a callback
        // that takes m_mutex.
        if (&side == &m_in) m_recording = false;
    }
    CloseStream(side);
    std::lock_guard<std::mutex> lock(m_mutex);
    // The lost flag clears only once both sides are closed, so later opens can queue and start
    // again.
    if (!m_in.open && !m_out.open) m_lost = false;
    return mmres::NoError;
}

void CPortAudioDuplex::ReturnAll(Side& side, bool post) {
    while (!side.queued.Empty()) Complete(side, side.queued.Pop(), post);
    // No output header is partly played after this, so both byte counters restart at 0.
    if (&side == &m_out) m_playedBytes = 0, m_queuedOutBytes = 0;
}

void CPortAudioDuplex::Complete(Side& side, WaveHeader* header, bool post) {
    headerflags::Return(*header);
    // Output may have no queue (OpenOut takes a pointer); its headers are then only marked done.
    if (post && side.queue)
        side.queue->Post(
            {&side == &m_in ? WaveCompletion::Kind::InputDone : WaveCompletion::Kind::OutputDone,
             side.session,
             header,
             {}});
}

int CPortAudioDuplex::OpenStream(Side& side, bool input) {
    PaStreamParameters parameters{};
    // The check is repeated here because it fills the stream parameters for Pa_OpenStream, and the
    // open stored only the format.
    const int checked =
        PaCheckFormat(input ? m_inDevice : m_outDevice, input, side.format, &parameters);
    if (checked != paNoError) return FailPa(checked, "Pa_IsFormatSupported");
    PaStream* stream = nullptr;
    // Each stream has one direction: the other parameter pointer is null. PortAudio picks the
    // frames per callback, samples pass through without clipping or dither, and this object is
    // passed as the callbacks' user data.
    PaError err =
        Pa_OpenStream(&stream, input ? &parameters : nullptr, input ? nullptr : &parameters,
                      side.format.samplesPerSec, paFramesPerBufferUnspecified,
                      paClipOff | paDitherOff, input ? &InputCallback : &OutputCallback, this);
    if (err != paNoError) return FailPa(err, "Pa_OpenStream");
    // Cleared before the start so that a later end the engine did not cause is reported as a loss.
    side.stopping.store(false);
    err = Pa_SetStreamFinishedCallback(stream, input ? &InputFinished : &OutputFinished);
    if (err == paNoError) err = Pa_StartStream(stream);
    if (err != paNoError) {
        const int rc = FailPa(err, "Pa_StartStream");
        // Set before closing the failed stream so that its finished callback is ignored.
        side.stopping.store(true);
        Pa_CloseStream(stream);
        return rc;
    }
    // The stream is stored only after it started, so CloseStream does nothing for a stream that
    // failed to start.
    side.stream = stream;
    return mmres::NoError;
}

void CPortAudioDuplex::CloseStream(Side& side) {
    if (!side.stream) return;
    // Set before the abort so that the finished callback the abort triggers returns at once.
    side.stopping.store(true);
    // Abort waits for the callback to end; the callback takes m_mutex, so none is held here.
    Pa_AbortStream(side.stream);
    Pa_CloseStream(side.stream);
    side.stream = nullptr;
}

void CPortAudioDuplex::Record(const std::uint8_t* in, unsigned long frames) {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Audio arriving before StartIn, after Stop or Reset, or with no input buffer is dropped.
    if (!in || !m_in.open || !m_recording) return;
    std::size_t bytes = frames * static_cast<std::size_t>(m_in.format.blockAlign);
    while (bytes > 0 && !m_in.queued.Empty()) {
        WaveHeader* header = m_in.queued.Front();
        // One header fills across callbacks. Example: a 1024-frame callback at blockAlign 4 brings
        // 4096 bytes; a 3000-byte header already holding 1000 bytes takes 2000, completes, and the
        // next header takes the remaining 2096.
        const std::size_t n =
            std::min<std::size_t>(bytes, header->dwBufferLength - header->dwBytesRecorded);
        std::memcpy(header->lpData + header->dwBytesRecorded, in, n);
        header->dwBytesRecorded += static_cast<std::uint32_t>(n);
        in += n;
        bytes -= n;
        if (header->dwBytesRecorded == header->dwBufferLength)
            Complete(m_in, m_in.queued.Pop(), true);
    }
    // What no queued header takes is lost, as on a card whose driver has no buffer left.
}

void CPortAudioDuplex::Play(std::uint8_t* out, unsigned long frames) {
    std::lock_guard<std::mutex> lock(m_mutex);
    std::size_t bytes = frames * static_cast<std::size_t>(m_out.format.blockAlign);
    // While cushioning, output stays silent until the queued bytes or the silence played reach the
    // cushion. Example: with 8820 of 35280 bytes queued, silent callbacks add to m_waitedBytes
    // until it reaches 35280, then whatever is queued plays.
    if (m_out.open && !m_paused && m_cushioning) {
        if (m_queuedOutBytes >= m_cushionBytes || m_waitedBytes >= m_cushionBytes) {
            m_cushioning = false;
        } else {
            std::memset(out, SilenceByte(m_out.format), bytes);
            m_waitedBytes += bytes;
            return;
        }
    }
    while (bytes > 0) {
        if (!m_out.open || m_paused || m_out.queued.Empty()) {
            // A dry queue after playing began counts one underrun per gap: m_inGap stops later
            // silent callbacks of the same gap from counting, and Write clears it. A closed or
            // paused output only plays silence.
            if (m_out.open && !m_paused && m_playing && !m_inGap) {
                m_inGap = true;
                m_underruns.fetch_add(1);
                StartCushion();
            }
            std::memset(out, SilenceByte(m_out.format), bytes);
            return;
        }
        WaveHeader* header = m_out.queued.Front();
        // m_playedBytes is the offset into the front header, carried from one callback to the
        // next.
        const std::size_t n = std::min<std::size_t>(bytes, header->dwBufferLength - m_playedBytes);
        std::memcpy(out, header->lpData + m_playedBytes, n);
        m_playedBytes += static_cast<std::uint32_t>(n);
        m_queuedOutBytes -= n;
        out += n;
        bytes -= n;
        if (m_playedBytes == header->dwBufferLength) {
            m_playedBytes = 0;
            Complete(m_out, m_out.queued.Pop(), true);
        }
    }
}

void CPortAudioDuplex::StartCushion() {
    m_cushioning = true;
    m_waitedBytes = 0;
}

void CPortAudioDuplex::Finished(bool input) {
    // A stream the engine stopped itself is not a loss. The flag is atomic and is read before
    // taking the lock.
    if ((input ? m_in : m_out).stopping.load()) return;
    std::lock_guard<std::mutex> lock(m_mutex);
    // Only the first unexpected end counts, so the other stream ending as well posts nothing more.
    if (m_lost) return;
    m_lost = true;
    m_recording = false;
    const std::string text = std::string("PortAudio stream stopped by itself (") +
                             Pa_GetErrorText(paDeviceUnavailable) + ")";
    m_lastError = text;
    // The loss is posted once, to the input's queue when the input is open and otherwise to the
    // output's, with no header.
    Side& side = m_in.open ? m_in : m_out;
    if (side.open && side.queue)
        side.queue->Post({WaveCompletion::Kind::DeviceLost, side.session, nullptr, text});
}
