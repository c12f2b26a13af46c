// The servo analyzer on a real sound server, from its first run: averaging from the first block,
// no warm-up run before.
#include "PulseLoopFixture.h"
#include "ServoOnCard.h"
#include "sound/portaudio/PortAudioCard.h"

#include <gtest/gtest.h>

#include <cstdio>

// A fresh PulseAudio server (a null sink, its monitor the input): the first run's average is the
// loop's own response, 0 dB and no phase between the two channels, which both pass the loop.
TEST_F(PulseLoopTest, ServoFirstRunAveragesTheLoop) {
    CPortAudioCard card;
    const ServoOnCard run = RunServoOnCard(card, 6);
    ASSERT_TRUE(run.ok) << run.why;
    std::printf("servo on a fresh PulseAudio null sink: loop delay %lld frames (%.2f ms), "
                "blocks left out %lld (no whole excitation) + %lld (after a gap), output "
                "underruns %lld\n",
                run.loopDelay, 1000.0 * run.loopDelay / 48000, run.notWhole, run.afterGap,
                run.underruns);
    EXPECT_GT(run.loopDelay, 0);
    EXPECT_LT(run.loopDelay, 48000);
    ExpectUnitLoop(run);
}
