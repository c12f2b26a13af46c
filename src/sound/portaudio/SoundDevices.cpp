/*
 * Lists PortAudio devices as SoundDeviceInfo records and matches a user's device text against such
 * a list. ListSoundDevices takes a snapshot of the devices. FindSoundDevice and SoundDeviceKey
 * look only at the vector they are given, so a key from SoundDeviceKey finds the same device again
 * only within that snapshot. DefaultSampleRateOf combines the two and takes a fresh list on each
 * call.
 */
#include "sound/portaudio/SoundDevices.h"

#include "sound/portaudio/PortAudioSystem.h"

#include <portaudio.h>

#include <algorithm>
#include <cctype>

std::vector<SoundDeviceInfo> ListSoundDevices() {
    std::vector<SoundDeviceInfo> devices;
    // The Pa_ calls below run only while the acquired system object is held and reports Ok.
    // Otherwise the returned list stays empty.
    const auto system = CPortAudioSystem::Acquire();
    if (!system->Ok()) return devices;
    const int count = Pa_GetDeviceCount();
    for (int i = 0; i < count; ++i) {
        const PaDeviceInfo* info = Pa_GetDeviceInfo(i);
        // A device with null info is skipped. The index still keeps PortAudio's number, so it can
        // differ from the record's position in the vector.
        if (!info) continue;
        const PaHostApiInfo* api = Pa_GetHostApiInfo(info->hostApi);
        SoundDeviceInfo d;
        d.index = i;
        d.name = info->name ? info->name : "";
        // A missing host API, or a missing name on either side, becomes an empty string instead of
        // being passed to std::string as a null pointer.
        d.hostApi = api && api->name ? api->name : "";
        d.maxInputChannels = info->maxInputChannels;
        d.maxOutputChannels = info->maxOutputChannels;
        d.defaultSampleRate = info->defaultSampleRate;
        devices.push_back(std::move(d));
    }
    return devices;
}

std::string HostApiAlias(const std::string& hostApi) {
    if (hostApi == "JACK Audio Connection Kit") return "jack";
    // With no space, find returns npos and substr keeps the whole text, so "OSS" becomes "oss". An
    // empty text gives an empty alias.
    std::string word = hostApi.substr(0, hostApi.find(' '));
    std::transform(word.begin(), word.end(), word.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return word;
}

namespace {

// True when any listed device's host API shortens to alias. Only APIs present in the list are
// accepted as a prefix.
bool IsApiAlias(const std::vector<SoundDeviceInfo>& devices, const std::string& alias) {
    return std::any_of(devices.begin(), devices.end(),
                       [&](const SoundDeviceInfo& d) { return HostApiAlias(d.hostApi) == alias; });
}

// NAME itself, or ALSA's "card: device (NAME)".
bool NameMatches(const std::string& deviceName, const std::string& name) {
    if (deviceName == name) return true;
    // Example: name "hw:0,0" gives the tail "(hw:0,0)", eight characters, which matches the last
    // eight of "HDA Intel PCH: ALC892 Analog (hw:0,0)". The device name must be strictly longer
    // than the tail.
    const std::string tail = "(" + name + ")";
    return deviceName.size() > tail.size() &&
           deviceName.compare(deviceName.size() - tail.size(), tail.size(), tail) == 0;
}

} // namespace

std::optional<SoundDeviceInfo> FindSoundDevice(const std::vector<SoundDeviceInfo>& devices,
                                               const std::string& indexOrName, std::string* error) {
    auto fail = [&](std::string text) -> std::optional<SoundDeviceInfo> {
        if (error) *error = std::move(text);
        return std::nullopt;
    };
    // The nine-digit limit keeps stoi within an int, since 999999999 fits. Any all-digit text is
    // taken as an index and never as a name.
    const bool isIndex = !indexOrName.empty() && indexOrName.size() < 10 &&
                         std::all_of(indexOrName.begin(), indexOrName.end(),
                                     [](unsigned char c) { return std::isdigit(c) != 0; });
    if (isIndex) {
        const int index = std::stoi(indexOrName);
        for (const auto& d : devices)
            if (d.index == index) return d;
        return fail("no sound device with index " + indexOrName);
    }
    // An exact name is tried before the "API:NAME" form. A second exact match ends the search with
    // an error instead of picking one.
    std::optional<SoundDeviceInfo> found;
    for (const auto& d : devices) {
        if (d.name != indexOrName) continue;
        if (found)
            return fail("several sound devices are named \"" + indexOrName + "\"; give the index");
        found = d;
    }
    if (found) return found;
    // Only the first colon splits, so "alsa:hw:1,0" gives alias "alsa" and name "hw:1,0".
    const auto colon = indexOrName.find(':');
    const std::string alias = colon == std::string::npos ? "" : indexOrName.substr(0, colon);
    // Without a colon, or with a prefix that no listed API has, the whole text counts as a plain
    // name that was not found. At this point found is still empty.
    if (alias.empty() || !IsApiAlias(devices, alias))
        return fail("no sound device named \"" + indexOrName + "\"");
    const std::string name = indexOrName.substr(colon + 1);
    for (const auto& d : devices) {
        if (HostApiAlias(d.hostApi) != alias || !NameMatches(d.name, name)) continue;
        if (found)
            return fail("several " + alias + " sound devices are named \"" + name +
                        "\"; give the index");
        found = d;
    }
    if (!found) return fail("no " + alias + " sound device named \"" + name + "\"");
    return found;
}

// Each candidate key is tried through FindSoundDevice itself. A key is returned only when it
// resolves to this very device; an ambiguous key, or one that resolves to another device, moves on
// to the next form.
std::string SoundDeviceKey(const SoundDeviceInfo& d, const std::vector<SoundDeviceInfo>& devices) {
    const auto named = [&](const std::string& key) {
        const auto found = FindSoundDevice(devices, key);
        return found && found->index == d.index;
    };
    // A device named "3" is looked up as index 3, so its name is chosen only if 3 is also its own
    // index.
    if (named(d.name)) return d.name;
    const std::string qualified = HostApiAlias(d.hostApi) + ":" + d.name;
    if (named(qualified)) return qualified;
    return std::to_string(d.index);
}

// A non-empty text is resolved against a fresh list. An empty text asks PortAudio for its default
// input device instead.
double DefaultSampleRateOf(const std::string& indexOrName) {
    const std::vector<SoundDeviceInfo> devices = ListSoundDevices();
    if (!indexOrName.empty()) {
        const auto found = FindSoundDevice(devices, indexOrName);
        return found ? found->defaultSampleRate : 0.0;
    }
    const auto system = CPortAudioSystem::Acquire();
    if (!system->Ok()) return 0.0;
    const int device = Pa_GetDefaultInputDevice();
    // Pa_GetDefaultInputDevice returns a negative value when there is no default input, which
    // yields 0.
    const PaDeviceInfo* info = device >= 0 ? Pa_GetDeviceInfo(device) : nullptr;
    return info ? info->defaultSampleRate : 0.0;
}
