// Failures of the PortAudio back-end: devices that do not exist, and a sound server that goes
// away while the stream runs.
#include "HeaderSet.h"
#include "PulseLoopFixture.h"
#include "sound/engine/CompletionQueue.h"
#include "sound/portaudio/PortAudioCard.h"
#include "sound/portaudio/SoundDevices.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>

namespace {

using namespace std::chrono_literals;
using Kind = WaveCompletion::Kind;

// A device record with only the fields the lookup uses. The host API defaults to "ALSA" unless a
// case names another.
SoundDeviceInfo Device(int index, const std::string& name, const std::string& hostApi = "ALSA") {
    SoundDeviceInfo d;
    d.index = index;
    d.name = name;
    d.hostApi = hostApi;
    return d;
}

} // namespace

// Devices 2 and 3 share the name "hw 1", so that name is ambiguous and only an index can reach
// either of them.
TEST(SoundDevices, FindsByIndexOrUniqueName) {
    const std::vector<SoundDeviceInfo> devices = {Device(0, "pulse"), Device(1, "default"),
                                                  Device(2, "hw 1"), Device(3, "hw 1")};
    struct Case {
        const char* text;
        int index;           // -1: not found
        const char* message; // part of the error
    };
    // "Pulse" fails where "pulse" works, so name matching is case-sensitive. The 20-digit string
    // is too large for an index, yet it is still reported through the name lookup ("no sound
    // device named"), not as a bad index.
    const Case cases[] = {
        {"0", 0, ""},
        {"1", 1, ""},
        {"default", 1, ""},
        {"pulse", 0, ""},
        {"4", -1, "no sound device with index 4"},
        {"Pulse", -1, "no sound device named \"Pulse\""},
        {"", -1, "no sound device named \"\""},
        {"hw 1", -1, "several sound devices are named \"hw 1\""},
        {"99999999999999999999", -1, "no sound device named"},
    };
    for (const auto& c : cases) {
        std::string error;
        const auto found = FindSoundDevice(devices, c.text, &error);
        if (c.index < 0) {
            EXPECT_FALSE(found) << c.text;
            // For failures, only a fragment of the error has to appear, not the whole text.
            EXPECT_NE(error.find(c.message), std::string::npos) << c.text << ": " << error;
        } else {
            // ASSERT stops the test here, so found is never dereferenced when empty.
            ASSERT_TRUE(found) << c.text << ": " << error;
            EXPECT_EQ(found->index, c.index) << c.text;
        }
    }
}

// "API:NAME": a device of one host API, by its name or by ALSA's "(hw:C,D)" at the end of it; the
// keys a picker stores find their device again.
TEST(SoundDevices, FindsByHostApiAndName) {
    const std::string jackApi = "JACK Audio Connection Kit";
    const std::vector<SoundDeviceInfo> devices = {
        Device(0, "HDA Intel PCH: ALC892 Analog (hw:0,0)"),
        Device(1, "USB Audio: - (hw:1,0)"),
        Device(2, "jack"),
        Device(3, "pulse"),
        Device(4, "system", jackApi),
        Device(5, "loopback", jackApi),
        Device(6, "dup"),
        Device(7, "dup", jackApi),
        Device(8, "dsp", "OSS")};
    struct Case {
        const char* text;
        int index; // -1: not found
        const char* message;
    };
    // The prefix picks the host API by its alias ("jack" for the JACK host API). "alsa:hw:1,0"
    // matches the "(hw:1,0)" at the end of device 1's name, but "alsa:hw:0" matches nothing, so
    // the tag must be whole. A bare "jack" finds the ALSA device named jack, not the host API. An
    // unknown prefix such as "coreaudio" makes the whole text a plain name.
    const Case cases[] = {
        {"jack:system", 4, ""},
        {"jack:loopback", 5, ""},
        {"jack", 2, ""},
        {"pulse", 3, ""},
        {"alsa:pulse", 3, ""},
        {"alsa:hw:1,0", 1, ""},
        {"alsa:hw:0,0", 0, ""},
        {"HDA Intel PCH: ALC892 Analog (hw:0,0)", 0, ""},
        {"oss:dsp", 8, ""},
        {"alsa:dup", 6, ""},
        {"jack:dup", 7, ""},
        {"dup", -1, "several sound devices are named \"dup\""},
        {"alsa:hw:2,0", -1, "no alsa sound device named \"hw:2,0\""},
        {"jack:pulse", -1, "no jack sound device named \"pulse\""},
        {"coreaudio:x", -1, "no sound device named \"coreaudio:x\""},
        {"alsa:hw:0", -1, "no alsa sound device named \"hw:0\""},
    };
    for (const auto& c : cases) {
        std::string error;
        const auto found = FindSoundDevice(devices, c.text, &error);
        if (c.index < 0) {
            EXPECT_FALSE(found) << c.text;
            EXPECT_NE(error.find(c.message), std::string::npos) << c.text << ": " << error;
        } else {
            ASSERT_TRUE(found) << c.text << ": " << error;
            EXPECT_EQ(found->index, c.index) << c.text;
        }
    }
    EXPECT_EQ(HostApiAlias(jackApi), "jack");
    EXPECT_EQ(HostApiAlias("ALSA"), "alsa");
    // A key is the bare name when that name is unique. It gets the API prefix only when the name
    // is shared across host APIs, as "dup" is on ALSA and JACK.
    EXPECT_EQ(SoundDeviceKey(devices[4], devices), "system");
    EXPECT_EQ(SoundDeviceKey(devices[6], devices), "alsa:dup");
    EXPECT_EQ(SoundDeviceKey(devices[7], devices), "jack:dup");
    // Round trip: the key made for every device must lead back to that same device.
    for (const auto& d : devices) {
        const auto again = FindSoundDevice(devices, SoundDeviceKey(d, devices));
        ASSERT_TRUE(again) << d.name;
        EXPECT_EQ(again->index, d.index);
    }
}

TEST(PortAudioCard, UnknownDeviceFailsCleanly) {
    // Index 9999 lies beyond any device list, so every call must fail with BadDeviceId. It must
    // also leave no device object behind and post nothing to the queue.
    CPortAudioCard card(9999);
    WaveInCaps caps;
    EXPECT_EQ(card.GetInDevCaps(caps), mmres::BadDeviceId);
    EXPECT_FALSE(card.IsFormatSupported(MakePcmFormat(48000, 16, 2)));
    CompletionQueue queue;
    std::unique_ptr<IWaveIn> in;
    std::unique_ptr<IWaveOut> out;
    EXPECT_EQ(card.OpenIn(in, MakePcmFormat(48000, 16, 2), queue), mmres::BadDeviceId);
    EXPECT_FALSE(card.LastError().empty());
    EXPECT_EQ(card.OpenOut(out, MakePcmFormat(48000, 16, 2), &queue), mmres::BadDeviceId);
    EXPECT_FALSE(in);
    EXPECT_FALSE(out);
    EXPECT_TRUE(queue.Empty());
}

TEST(PortAudioCard, WithoutAnyDeviceThereIsNoInput) {
    // No sound server runs for this test; on a machine without a sound card (the test machines)
    // PortAudio lists nothing.
    if (!ListSoundDevices().empty()) return;
    CPortAudioCard card;
    WaveInCaps caps;
    EXPECT_EQ(card.GetInDevCaps(caps), mmres::BadDeviceId);
    CompletionQueue queue;
    std::unique_ptr<IWaveIn> in;
    EXPECT_NE(card.OpenIn(in, MakePcmFormat(48000, 16, 2), queue), mmres::NoError);
    EXPECT_FALSE(card.LastError().empty());
}

// How the server goes away.
enum class ServerEnd { PactlExit, Kill };

// Takes its sound server from PulseLoopTest (m_server) and is run once for each way of ending it.
class ServerGoneTest : public PulseLoopTest, public ::testing::WithParamInterface<ServerEnd> {};

TEST_P(ServerGoneTest, RunningStreamPostsOneDeviceLost) {
    CPortAudioCard card;
    CompletionQueue queue;
    std::unique_ptr<IWaveIn> in;
    std::unique_ptr<IWaveOut> out;
    const WaveFormat format = MakePcmFormat(48000, 16, 2);
    // The input posts its completions to the queue, while the output is opened with no queue.
    ASSERT_EQ(card.OpenIn(in, format, queue), mmres::NoError) << card.LastError();
    ASSERT_EQ(card.OpenOut(out, format, nullptr), mmres::NoError) << card.LastError();
    HeaderSet set(4800 * 4);
    set.Prepare(*in);
    // All headers are queued before Start so the stream has buffers from its first callback.
    for (auto& h : set.hdr) ASSERT_EQ(in->AddBuffer(h), mmres::NoError);
    ASSERT_EQ(in->Start(), mmres::NoError) << card.LastError();

    // Running: buffers come back and are queued again.
    int buffers = 0;
    // Three completed buffers prove the stream really runs before the server is taken away. Each
    // returned header is queued again so input never runs dry.
    auto deadline = std::chrono::steady_clock::now() + 30s;
    while (buffers < 3 && std::chrono::steady_clock::now() < deadline) {
        if (auto c = queue.WaitTake(500ms)) {
            ASSERT_EQ(c->kind, Kind::InputDone) << c->error;
            ++buffers;
            ASSERT_EQ(in->AddBuffer(*c->header), mmres::NoError);
        }
    }
    ASSERT_EQ(buffers, 3);

    // PactlExit asks the server to quit; Kill removes it with SIGKILL.
    if (GetParam() == ServerEnd::PactlExit)
        ASSERT_TRUE(m_server.Exit());
    else
        m_server.Kill();

    int lost = 0;
    std::string error;
    deadline = std::chrono::steady_clock::now() + 20s;
    // The loop ends at the first DeviceLost. Other completions that arrive meanwhile, such as late
    // InputDone buffers, are taken and ignored.
    while (lost == 0 && std::chrono::steady_clock::now() < deadline) {
        if (auto c = queue.WaitTake(500ms)) {
            if (c->kind == Kind::DeviceLost) {
                ++lost;
                error = c->error;
                // The loss belongs to the input's session and carries no header.
                EXPECT_EQ(c->session, in->Session());
                EXPECT_EQ(c->header, nullptr);
            }
        }
    }
    ASSERT_EQ(lost, 1) << "no DeviceLost within 20 s";
    EXPECT_FALSE(error.empty());
    // The card's LastError must hold the very text posted with the loss.
    EXPECT_EQ(card.LastError(), error);

    // A lost device takes no more buffers; the engine's stop sequence still works and returns
    // every header.
    std::this_thread::sleep_for(200ms);
    // Start must now fail. The stop sequence Stop, Reset, Unprepare, Close must still succeed on
    // the lost stream.
    EXPECT_NE(in->Start(), mmres::NoError);
    EXPECT_EQ(in->Stop(), mmres::NoError);
    EXPECT_EQ(in->Reset(), mmres::NoError);
    EXPECT_EQ(out->Reset(), mmres::NoError);
    for (auto& h : set.hdr) {
        EXPECT_EQ(h.dwFlags.load() & whdr::InQueue, 0u);
        EXPECT_EQ(in->Unprepare(h), mmres::NoError);
    }
    EXPECT_EQ(in->Close(), mmres::NoError);
    EXPECT_EQ(out->Pause(), mmres::NoError);
    EXPECT_EQ(out->Close(), mmres::NoError);
    while (auto c = queue.TryTake()) EXPECT_NE(c->kind, Kind::DeviceLost) << "a second DeviceLost";
}

// The third argument names each instance after its parameter ("PactlExit" or "Kill").
INSTANTIATE_TEST_SUITE_P(PortAudio, ServerGoneTest,
                         ::testing::Values(ServerEnd::PactlExit, ServerEnd::Kill),
                         [](const auto& info) {
                             return info.param == ServerEnd::PactlExit ? "PactlExit" : "Kill";
                         });
