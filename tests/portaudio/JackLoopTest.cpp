// The instruments on a real JACK server through PortAudio's JACK host API: jackd's dummy driver,
// the device "loopback" whose output ports come back at its input ports.
#include "JackServer.h"
#include "PulseLoopFixture.h"
#include "ServoOnCard.h"
#include "document/CKymoDoc.h"
#include "document/ScriptedUi.h"
#include "sound/portaudio/PortAudioCard.h"
#include "sound/portaudio/SoundDevices.h"
#include "sound/settings/MeasConditions.h"
#include "sound/spectrum/SpecAnaPanel.h"
#include "sound/spectrum/SpectrumSetUp.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <memory>

namespace {

class JackLoopTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_server.Ok()) << m_server.Error();
        const auto devices = ListSoundDevices();
        std::string error;
        const auto loop = FindSoundDevice(devices, "jack:loopback", &error);
        ASSERT_TRUE(loop) << error;
        EXPECT_EQ(loop->hostApi, "JACK Audio Connection Kit");
        EXPECT_EQ(loop->defaultSampleRate, 48000.0);
        m_card = std::make_unique<CPortAudioCard>(loop->index);
    }

    TestWatchdog m_watchdog{std::chrono::seconds(120)};
    JackServer m_server;
    std::unique_ptr<CPortAudioCard> m_card;
};

} // namespace

// The first run on a fresh server: the loop's transfer function is 1 (both channels pass it)
// averaged from the first block, and the loop delay is measured.
TEST_F(JackLoopTest, ServoMeasuresTheLoopOnTheFirstRun) {
    const ServoOnCard run = RunServoOnCard(*m_card, 6);
    ASSERT_TRUE(run.ok) << run.why;
    std::printf("servo on a fresh JACK server (dummy driver, loopback ports): loop delay %lld "
                "frames (%.2f ms), blocks left out %lld (no whole excitation) + %lld (after a "
                "gap), output underruns %lld\n",
                run.loopDelay, 1000.0 * run.loopDelay / 48000, run.notWhole, run.afterGap,
                run.underruns);
    EXPECT_GT(run.loopDelay, 0);
    EXPECT_LT(run.loopDelay, 48000);
    ExpectUnitLoop(run);
}

// The spectrum analyzer runs on JACK's float format through the 16-bit engine: the set-up's
// format check passes and the blocks arrive.
TEST_F(JackLoopTest, SpectrumAnalyzerRuns) {
    CScriptedUi ui;
    CKymoDoc doc(ui);
    int redraws = 0;
    doc.SetUpdateListener([&] {
        ++redraws;
        doc.m_bRealBusy = 0;
    });
    doc.m_nMeasRate = meas::kRate48000;
    ASSERT_EQ(BeginSpectrumAnalyzer(doc, m_card.get(), true), 1)
        << ::testing::PrintToString(ui.MessageTexts());
    CSpecAnaPanel panel(doc, *m_card);
    ASSERT_TRUE(panel.OnStart()) << m_card->LastError();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (redraws < 20 && panel.IsRunning() && std::chrono::steady_clock::now() < deadline)
        panel.Engine().RunOnce(std::chrono::milliseconds(500));
    const long long underruns = panel.Engine().OutputUnderruns();
    panel.Close();
    FinishSpectrumAnalyzer(doc);
    EXPECT_GE(redraws, 20);
    EXPECT_TRUE(ui.MessageTexts().empty()) << ::testing::PrintToString(ui.MessageTexts());
    std::printf("spectrum analyzer on JACK: %d updates, output underruns %lld\n", redraws,
                underruns);
}
