// sonalyx-cli devices: the sound devices an instrument can run on, one per line.
#include "cli/CliCommand.h"
#include "sound/portaudio/SoundDevices.h"

#include <algorithm>
#include <sstream>

namespace {

// A device's fields, tab-separated: INDEX NAME HOST-API IN OUT RATE DEVICE (what --device takes).
std::string DeviceLine(const SoundDeviceInfo& d, const std::vector<SoundDeviceInfo>& devices) {
    auto field = [](std::string text) {
        std::replace(text.begin(), text.end(), '\t', ' ');
        return text;
    };
    std::ostringstream line;
    line << d.index << '\t' << field(d.name) << '\t' << field(d.hostApi) << '\t'
         << d.maxInputChannels << '\t' << d.maxOutputChannels << '\t' << d.defaultSampleRate << '\t'
         << field(SoundDeviceKey(d, devices));
    return line.str();
}

} // namespace

SONALYX_CLI_COMMAND("devices",
                    "devices              list the sound devices: 'virtual' (the virtual card), "
                    "then one line INDEX<tab>NAME<tab>HOST-API<tab>IN<tab>OUT<tab>RATE<tab>DEVICE "
                    "per PortAudio device (DEVICE: what --device takes, NAME, API:NAME or "
                    "INDEX)",
                    args, ctx) {
    if (!args.Positional().empty()) {
        ctx.err << "usage: sonalyx-cli devices\n";
        return 2;
    }
    ctx.out << "virtual\n";
    const std::vector<SoundDeviceInfo> devices = ListSoundDevices();
    for (const auto& d : devices) ctx.out << DeviceLine(d, devices) << "\n";
    return 0;
}
