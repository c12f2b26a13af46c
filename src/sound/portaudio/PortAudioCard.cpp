/*
 * Builds a sound card over PortAudio from the default devices or from one indexed device, and
 * hands format checks, opens and error text to one shared duplex object that serves both
 * directions. The capability query probes each listed rate, width and channel count through
 * PaCheckFormat and sets the matching format bit. Each open draws a fresh device session, which
 * the duplex stores and later compares, so calls from a device object of an earlier open of that
 * side are refused.
 */
#include "sound/portaudio/PortAudioCard.h"

#include "sound/engine/DeviceSession.h"
#include "sound/portaudio/PortAudioDuplex.h"
#include "sound/portaudio/PortAudioFormat.h"
#include "sound/portaudio/PortAudioSystem.h"
#include "sound/portaudio/PortAudioWaveIn.h"
#include "sound/portaudio/PortAudioWaveOut.h"

#include <portaudio.h>

#include <chrono>
#include <thread>

namespace {

// The rates probed for the three rate groups of the capability bits: a group's bit is set when
// the device takes any of them (a JACK server runs at its one rate, 48 kHz as often as 44.1).
constexpr int kCapsRates[] = {11025, 22050, 44100, 48000, 96000};

std::string DeviceName(int device) {
    // A negative index, such as PortAudio's paNoDevice for a missing default, skips the lookup and
    // gives an empty name.
    const PaDeviceInfo* info = device >= 0 ? Pa_GetDeviceInfo(device) : nullptr;
    return info && info->name ? info->name : "";
}

} // namespace

CPortAudioCard::CPortAudioCard() : m_system(CPortAudioSystem::Acquire()) {
    if (m_system->Ok()) {
        m_inDevice = Pa_GetDefaultInputDevice();
        m_outDevice = Pa_GetDefaultOutputDevice();
        // The name is the input device's when there is one, else the output's; with neither it
        // stays empty.
        m_name = DeviceName(m_inDevice >= 0 ? m_inDevice : m_outDevice);
    }
    // The duplex is made even when PortAudio failed or no device exists, so opens and LastError
    // still have an object to answer through.
    m_duplex = std::make_shared<CPortAudioDuplex>(m_system, m_inDevice, m_outDevice);
}

CPortAudioCard::CPortAudioCard(int deviceIndex) : m_system(CPortAudioSystem::Acquire()) {
    const PaDeviceInfo* info = nullptr;
    if (m_system->Ok() && deviceIndex >= 0 && deviceIndex < Pa_GetDeviceCount())
        info = Pa_GetDeviceInfo(deviceIndex);
    if (info) {
        // A device with outputs only leaves m_inDevice at -1, so GetInDevCaps and OpenIn fail with
        // BadDeviceId while output still opens.
        m_inDevice = info->maxInputChannels > 0 ? deviceIndex : -1;
        m_outDevice = info->maxOutputChannels > 0 ? deviceIndex : -1;
        m_name = info->name ? info->name : "";
    }
    m_duplex = std::make_shared<CPortAudioDuplex>(m_system, m_inDevice, m_outDevice);
    // Set only after the duplex exists, because the error text lives there.
    if (!info) m_duplex->SetLastError("no sound device with index " + std::to_string(deviceIndex));
}

CPortAudioCard::~CPortAudioCard() = default;

int CPortAudioCard::GetInDevCaps(WaveInCaps& caps) {
    caps = {};
    // Reports the system's own error when PortAudio did not start, and the missing input
    // otherwise.
    if (!m_system->Ok() || m_inDevice < 0) {
        m_duplex->SetLastError(m_system->Ok() ? "no sound input device"
                                              : "PortAudio: " + m_system->Error());
        return mmres::BadDeviceId;
    }
    const PaDeviceInfo* info = Pa_GetDeviceInfo(m_inDevice);
    caps.name = info->name ? info->name : "";
    caps.id = m_inDevice;
    caps.channels = info->maxInputChannels;
    // Five rates × two widths × two channel counts give 20 probes; each accepted probe ORs in its
    // bit, so a group bit is set when any of its rates passes.
    for (const int rate : kCapsRates)
        for (const int bits : {8, 16})
            for (const int channels : {1, 2}) {
                PaStreamParameters parameters{};
                if (PaCheckFormat(m_inDevice, true, MakePcmFormat(rate, bits, channels),
                                  &parameters) == paNoError)
                    caps.formats |= wavecaps::FormatBit(rate, bits, channels);
            }
    return mmres::NoError;
}

bool CPortAudioCard::IsFormatSupported(const WaveFormat& format) {
    if (m_duplex->CheckFormat(true, format) != mmres::NoError) return false;
    // An input-only card is judged on its input alone; a card with an output must accept the
    // format in both directions.
    return m_outDevice < 0 || m_duplex->CheckFormat(false, format) == mmres::NoError;
}

int CPortAudioCard::OpenIn(std::unique_ptr<IWaveIn>& in, const WaveFormat& format,
                           CompletionQueue& queue) {
    // A new session per open lets the duplex refuse calls carried by a device object from an
    // earlier open of the same side.
    const std::uint64_t session = NewDeviceSession();
    const int rc = m_duplex->OpenIn(format, queue, session);
    if (rc == mmres::NoError) in = std::make_unique<CPortAudioWaveIn>(m_duplex, session);
    return rc;
}

int CPortAudioCard::OpenOut(std::unique_ptr<IWaveOut>& out, const WaveFormat& format,
                            CompletionQueue* queue) {
    const std::uint64_t session = NewDeviceSession();
    const int rc = m_duplex->OpenOut(format, queue, session);
    if (rc == mmres::NoError) out = std::make_unique<CPortAudioWaveOut>(m_duplex, session);
    return rc;
}

void CPortAudioCard::Pause(int milliseconds) {
    // Zero or a negative time returns at once without sleeping.
    if (milliseconds > 0) std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

std::string CPortAudioCard::LastError() const {
    return m_duplex->LastError();
}
