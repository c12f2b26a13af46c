#pragma once

#include <optional>
#include <string>
#include <vector>

// One PortAudio device as the system reports it.
struct SoundDeviceInfo {
    int index = -1;      // PortAudio device index, valid while the device set is unchanged
    std::string name;    // e.g. "pulse", "default", "HDA Intel PCH: ALC892 Analog (hw:0,0)"
    std::string hostApi; // e.g. "ALSA", "JACK Audio Connection Kit"
    int maxInputChannels = 0;
    int maxOutputChannels = 0;
    double defaultSampleRate = 0.0; // Hz
};

// Every PortAudio device present now, in index order; empty when there is none or PortAudio
// cannot start.
std::vector<SoundDeviceInfo> ListSoundDevices();

// The short name of a host API as --device takes it: "alsa", "jack", "oss" for PortAudio's
// "ALSA", "JACK Audio Connection Kit", "OSS"; any other API by its first word in lower case.
std::string HostApiAlias(const std::string& hostApi);

// The device a user named: a whole number is an index; "API:NAME" (API a host API's alias)
// names a device of that API whose name is NAME or ends in "(NAME)" (ALSA's "(hw:1,0)"); anything
// else must equal exactly one device's name. Nothing when there is no such device or the name
// is not unique; `error` then says which.
std::optional<SoundDeviceInfo> FindSoundDevice(const std::vector<SoundDeviceInfo>& devices,
                                               const std::string& indexOrName,
                                               std::string* error = nullptr);

// The default rate of the device a user named (empty: the system's default input device), Hz;
// 0 when there is no such device.
double DefaultSampleRateOf(const std::string& indexOrName);

// How to name `d` among `devices` so that FindSoundDevice finds it again: its name when no other
// device has it, "API:NAME" when that is unique, else its index.
std::string SoundDeviceKey(const SoundDeviceInfo& d, const std::vector<SoundDeviceInfo>& devices);
