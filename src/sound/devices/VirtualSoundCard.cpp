/*
 * Presents the virtual card through ISoundCard over a CVirtualCardCore shared with every device it
 * opens. Create parses the DUT text, loads the files it names, and builds the core. Each
 * successful open hands back a wave object holding the core and that opening's session. Feed
 * queries read the wiring fixed in the parsed text.
 */
#include "sound/devices/VirtualSoundCard.h"

#include "sound/devices/DutFiles.h"
#include "sound/devices/DutText.h"
#include "sound/devices/VirtualCardCore.h"
#include "sound/devices/VirtualWaveIn.h"
#include "sound/devices/VirtualWaveOut.h"

std::unique_ptr<CVirtualSoundCard>
CVirtualSoundCard::Create(const std::string& dutText, VirtualClock clock, std::string& error) {
    DutText dut;
    DutFiles files;
    // A parse failure skips file loading; `error` comes from whichever step failed.
    if (!ParseDutText(dutText, dut, error) || !LoadDutFiles(dut, files, error)) return nullptr;
    return std::unique_ptr<CVirtualSoundCard>(new CVirtualSoundCard(
        std::make_shared<CVirtualCardCore>(std::move(dut), std::move(files), clock)));
}

CVirtualSoundCard::CVirtualSoundCard(std::shared_ptr<CVirtualCardCore> core)
    : m_core(std::move(core)) {}

CVirtualSoundCard::~CVirtualSoundCard() = default;

int CVirtualSoundCard::GetInDevCaps(WaveInCaps& caps) {
    caps.name = Name();
    caps.channels = 2;
    // Only 8 and 16-bit mono and stereo flags are listed, while IsFormatSupported accepts wider
    // formats too.
    caps.formats = wavecaps::F1M08 | wavecaps::F1S08 | wavecaps::F1M16 | wavecaps::F1S16 |
                   wavecaps::F2M08 | wavecaps::F2S08 | wavecaps::F2M16 | wavecaps::F2S16 |
                   wavecaps::F4M08 | wavecaps::F4S08 | wavecaps::F4M16 | wavecaps::F4S16;
    return mmres::NoError;
}

bool CVirtualSoundCard::IsFormatSupported(const WaveFormat& format) {
    return CVirtualCardCore::FormatSupported(format);
}

int CVirtualSoundCard::OpenIn(std::unique_ptr<IWaveIn>& in, const WaveFormat& format,
                              CompletionQueue& queue) {
    std::uint64_t session = 0;
    const int result = m_core->OpenIn(format, queue, session);
    // A device object is made only on success; its session ties its later calls to this opening.
    if (result == mmres::NoError) in = std::make_unique<CVirtualWaveIn>(m_core, session);
    return result;
}

int CVirtualSoundCard::OpenOut(std::unique_ptr<IWaveOut>& out, const WaveFormat& format,
                               CompletionQueue* queue) {
    std::uint64_t session = 0;
    const int result = m_core->OpenOut(format, queue, session);
    if (result == mmres::NoError) out = std::make_unique<CVirtualWaveOut>(m_core, session);
    return result;
}

bool CVirtualSoundCard::Pump() {
    return m_core->Pump();
}

std::string CVirtualSoundCard::LastError() const {
    return m_core->LastError();
}

long long CVirtualSoundCard::LostInputFrames() const {
    return m_core->LostInputFrames();
}

ISoundCard::InputFeed CVirtualSoundCard::FeedOfInput(int input) const {
    // Inputs are numbered 1 and 2. Src and Zero give None like an out-of-range number, since no
    // output feeds them.
    if (input < 1 || input > 2) return InputFeed::None;
    switch (m_core->Dut().in[input - 1]) {
    case DutRoute::Out1:
        return InputFeed::Output1;
    case DutRoute::Out2:
        return InputFeed::Output2;
    case DutRoute::Src:
    case DutRoute::Zero:
        break;
    }
    return InputFeed::None;
}

std::string CVirtualSoundCard::FeedText(int input) const {
    if (input < 1 || input > 2) return {};
    // The table follows DutRoute's order Out1, Out2, Src, Zero, so the cast indexes it; e.g. in2
    // routed to Src gives "in2=src".
    static const char* const kRoutes[] = {"out1", "out2", "src", "0"};
    return "in" + std::to_string(input) + "=" +
           kRoutes[static_cast<int>(m_core->Dut().in[input - 1])];
}
