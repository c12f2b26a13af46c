// The audio measurement panel from one run to the next: the results store, the stored flags, the
// settings kept by the document, the automatic end and the start-up messages.
#include "AudioMeasBench.h"
#include "document/WavePlayer.h"
#include "sound/audio/AudioResults.h"
#include "sound/audio/AudioTestFile.h"
#include "sound/engine/SoundReports.h"
#include "sound/engine/WaveTypes.h"
#include "support/FakeSoundCard.h"
#include "support/WavBuilder.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

using audiotest::Bench;
using audiotest::Drive;
using audiotest::kN;
using audiotest::RunItems;

namespace {
const std::array<int, 6> kEveryItem{1, 1, 1, 1, 1, 1};
}

// ON rewinds the store: a run after a complete one stores its own curves. A synchronous run that
// follows a direct run in the same panel, with a box unticked, measures every step; its flags
// then name every item (the boxes follow), and the band-limit toggle recomputes the run's own
// values from the store.
TEST(AudioMeasLifecycle, EveryRunStoresItsOwnCurvesAndFlags) {
    TempDir dir;
    const std::string wav = dir.Path("measure.wav");
    ASSERT_TRUE(WriteAudioTestFile(wav, AudioTestSettings{}, true));
    Bench b("in1=src;in2=src;src=wav:" + wav + ";dut1=gain:0.5,noise:20:1;dut2=noise:20:2");
    BeginAudioMeasurement(b.doc, b.card.get());
    CAudioMeasPanel p(b.doc, *b.card);
    RunItems(b, p, {0, 1, 2, 3, 4, 5}, 48000, 1);
    EXPECT_EQ(p.Results().Appended(), 16);

    p.SetMode(CAudioMeasPanel::Synchronous);
    p.SetItem(CAudioResults::SignalNoise, false);
    ASSERT_TRUE(p.OnStart());
    EXPECT_EQ(p.Results().Appended(), 0);
    ASSERT_TRUE(Drive(p.Engine(), [&] { return p.IsFinished(); }));
    EXPECT_EQ(p.Results().Appended(), 16);
    EXPECT_EQ(p.Results().m_nFlags, kEveryItem);
    EXPECT_TRUE(p.Item(CAudioResults::SignalNoise));
    // THD of the left chain's 0.5 gain is that of the file's clean tone: the run measured the
    // file, not the direct run's tones.
    const auto measured = p.Results().m_fResult;
    EXPECT_LT(measured[4], 0.05);
    p.OnBandLimit();
    p.OnBandLimit();
    for (int i = 0; i < CAudioResults::kSlots; ++i)
        EXPECT_NEAR(p.Results().m_fResult[i], measured[i], 0.011) << i;
}

// The automatic end after the last item runs the stop button's steps: averaging off, the update
// count and the length back, the live top level in use.
TEST(AudioMeasLifecycle, AutomaticEndRunsTheStopSteps) {
    Bench b("in1=out1;in2=out2");
    BeginAudioMeasurement(b.doc, b.card.get());
    CAudioMeasPanel p(b.doc, *b.card);
    const int liveTop = b.doc.m_nTopLevel;
    RunItems(b, p, {CAudioResults::Thd}, 48000, 1);
    EXPECT_FALSE(p.IsRunning());
    EXPECT_EQ(b.doc.m_bAveraging, 0);
    EXPECT_EQ(b.doc.m_nRealUpdates, 0);
    EXPECT_EQ(b.doc.m_nPoints, kN);
    EXPECT_EQ(b.doc.m_nTopLevel, liveTop);
    EXPECT_EQ(b.doc.m_bRealBusy, 0);
}

// The start on a wiring whose inputs hear the card's own source says so before anything is
// measured; on the loop-back it says nothing.
TEST(AudioMeasLifecycle, StartSaysWhenTheWiringCannotCarryTheTestSignals) {
    for (const char* dut : {"in1=src;in2=out2;src=tone:1000:8000", "in1=out1;in2=out2"}) {
        SCOPED_TRACE(dut);
        Bench b(dut);
        BeginAudioMeasurement(b.doc, b.card.get());
        CAudioMeasPanel p(b.doc, *b.card);
        b.ui.Clear();
        ASSERT_TRUE(p.OnStart());
        const auto texts = b.ui.MessageTexts();
        const bool warned = !texts.empty() && texts[0].find("(in1=src)") != std::string::npos;
        EXPECT_EQ(warned, dut[4] == 's') << ::testing::PrintToString(texts);
        EXPECT_EQ(b.doc.m_nRealUpdates, 0);
        p.OnStop();
    }
}

// "間隔(sec)" applies while running: from interval 0 (every buffer analysed) to 2 s, one buffer
// in trunc(2 / (16384 / 48000)) + 1 = 6 is analysed.
TEST(AudioMeasLifecycle, IntervalSpinAppliesWhileRunning) {
    Bench b("in1=out1;in2=out2");
    BeginAudioMeasurement(b.doc, b.card.get());
    b.doc.m_nIntervalTenths = 0;
    CAudioMeasPanel p(b.doc, *b.card);
    p.SetRate(48000);
    ASSERT_TRUE(p.OnStart());
    ASSERT_TRUE(Drive(p.Engine(), [&] { return p.Calibrated(); }));
    for (int i = 0; i < 20; ++i) p.OnIntervalSpin(1);
    const long long from = p.Engine().Stats().buffers;
    const int updates = b.doc.m_nRealUpdates;
    ASSERT_TRUE(Drive(p.Engine(), [&] { return p.Engine().Stats().buffers >= from + 36; }));
    EXPECT_LE(b.doc.m_nRealUpdates - updates, 7);
    EXPECT_GE(b.doc.m_nRealUpdates - updates, 5);
    p.OnStop();
}

// Mode, band limit and the result top level live in the document between two openings of the
// panel; a later load shows its graph at the kept result top level.
TEST(AudioMeasLifecycle, SettingsOutliveThePanel) {
    Bench b("in1=out1;in2=out2");
    BeginAudioMeasurement(b.doc, b.card.get());
    TempDir dir;
    {
        CAudioMeasPanel p(b.doc, *b.card);
        EXPECT_EQ(p.Mode(), CAudioMeasPanel::Direct);
        EXPECT_TRUE(p.BandLimit());
        RunItems(b, p, {CAudioResults::Thd}, 48000, 1);
        ASSERT_EQ(p.OnSave(dir.Path("thd.opr")), 1);
        ASSERT_TRUE(p.ShowGraph(CAudioResults::Thd));
        EXPECT_EQ(b.doc.m_nTopLevel, 10);
        p.OnTopLevelSpin(2);
        p.SetMode(CAudioMeasPanel::Manual);
        p.OnBandLimit();
        p.Close();
    }
    EXPECT_EQ(b.doc.m_nAudioMeasMode, CAudioMeasPanel::Manual);
    EXPECT_EQ(b.doc.m_bBandLimit, 0);
    EXPECT_EQ(b.doc.m_nResultTopLevel, 30);
    CAudioMeasPanel q(b.doc, *b.card);
    EXPECT_EQ(q.Mode(), CAudioMeasPanel::Manual);
    EXPECT_FALSE(q.BandLimit());
    for (int item = 0; item < CAudioResults::kItems; ++item)
        EXPECT_EQ(q.Item(item), item == CAudioResults::Thd) << item;
    ASSERT_EQ(q.OnLoad(dir.Path("thd.opr")), 1);
    EXPECT_EQ(b.doc.m_nTopLevel, 30);
}

// Manual mode refers only the S/N to the levels taken by "基準ﾚﾍﾞﾙ取得"; the dynamic range keeps
// the input level of step 0, so taking a reference leaves it as it was.
TEST(AudioMeasLifecycle, ManualDynamicRangeIgnoresTheTakenReference) {
    float dr[2][4];
    for (int take = 0; take < 2; ++take) {
        Bench b("in1=src;in2=src;src=tone:1000:8000+noise:30:1;dut2=gain:0.5");
        BeginAudioMeasurement(b.doc, b.card.get());
        CAudioMeasPanel p(b.doc, *b.card);
        p.SetMode(CAudioMeasPanel::Manual);
        p.SetItem(CAudioResults::DynamicRange, true);
        ASSERT_TRUE(p.OnStart());
        ASSERT_TRUE(Drive(p.Engine(), [&] { return p.Calibrated(); }));
        if (take) p.OnTakeReference();
        p.OnRun();
        ASSERT_TRUE(Drive(p.Engine(), [&] { return p.Rounds() >= 1; }));
        for (int i = 0; i < 4; ++i)
            dr[take][i] = p.Results().m_fResult[CAudioResults::DrWeightedL + i];
        // Far from the 75 dB default reference, so a reference taken would move the result.
        EXPECT_GT(std::abs(p.InputLevels()[0] - 75.0f), 10.0f);
        p.OnStop();
    }
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(dr[1][i], dr[0][i], 0.02) << i;
}

// A clean digital loop leaves no residual at all: the S/N reads "at least 150 dB" in the fields,
// the result block and the CSV, never infinity.
TEST(AudioMeasLifecycle, SilentResidualGivesABoundedSignalToNoise) {
    Bench b("in1=out1;in2=out2");
    BeginAudioMeasurement(b.doc, b.card.get());
    CAudioMeasPanel p(b.doc, *b.card);
    RunItems(b, p, {CAudioResults::SignalNoise}, 48000, 1);
    for (int i = CAudioResults::SnWeightedL; i <= CAudioResults::SnUnweightedR; ++i) {
        EXPECT_EQ(p.Results().m_fResult[i], audio::kNoiseRatioCeilingDb) << i;
        EXPECT_EQ(audio::NoiseRatioText(p.Results().m_fResult[i], 2), "> 150.00") << i;
    }
    EXPECT_EQ(audio::NoiseRatioText(93.456f, 2), "93.46");
    TempDir dir;
    ASSERT_EQ(p.OnSave(dir.Path("sn.csv")), 1);
    std::ifstream in(dir.Path("sn.csv"), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str().find("inf"), std::string::npos);
    EXPECT_NE(text.str().find("1.500000e+02"), std::string::npos);
}

// A card that cannot be opened gives "initRSound()でｴﾗｰです" (with the card's reason below); a
// failed start gives "waveInStart_FALSE!!", the name of the result when it is one of the three the
// panel names, and "測定中ですので終了させて下さい!".
TEST(AudioMeasLifecycle, StartFailureMessages) {
    {
        Bench b("fault=open");
        CAudioMeasPanel p(b.doc, *b.card);
        EXPECT_FALSE(p.OnStart());
        ASSERT_FALSE(b.ui.messages.empty());
        EXPECT_EQ(b.ui.messages.back().text.rfind("initRSound()でｴﾗｰです", 0), 0u);
    }
    {
        Bench b("fault=start");
        CAudioMeasPanel p(b.doc, *b.card);
        EXPECT_FALSE(p.OnStart());
        ASSERT_GE(b.ui.messages.size(), 2u);
        EXPECT_EQ(b.ui.messages[b.ui.messages.size() - 2].text, "waveInStart_FALSE!!");
        EXPECT_EQ(b.ui.messages.back().text, "測定中ですので終了させて下さい!");
    }
    struct Case {
        int result;
        const char* text;
    };
    const Case cases[] = {{mmres::InvalHandle, "MMSYSERR_INVALHANDLE!!"},
                          {mmres::NoDriver, "MMSYSERR_NODRIVER!!"},
                          {mmres::NoMem, "MMSYSERR_NOMEM!!"},
                          {mmres::Error, nullptr},
                          {mmres::Allocated, nullptr}};
    for (const Case& c : cases) {
        const char* text = StartResultText(c.result);
        if (c.text)
            EXPECT_STREQ(text, c.text) << c.result;
        else
            EXPECT_EQ(text, nullptr) << c.result;
    }
}

namespace {
struct CountingPlayer : IWavePlayer {
    int stops = 0;
    bool Play(const std::uint8_t*, std::size_t, bool) override { return true; }
    void Stop() override { ++stops; }
};
} // namespace

// Closing the panel with nothing analysed stops any file playback; with spectra to show it
// leaves the player alone.
TEST(AudioMeasLifecycle, FinishStopsPlaybackWhenNothingWasAnalysed) {
    for (int updates : {0, 3}) {
        CScriptedUi ui;
        CountingPlayer player;
        CKymoDoc doc(ui, &player);
        doc.m_nRealUpdates = updates;
        FinishAudioMeasurement(doc);
        EXPECT_EQ(player.stops, updates == 0 ? 1 : 0) << updates;
    }
}

// The device line names the device the card records from, with the back-end's index of it.
TEST(AudioMeasLifecycle, DeviceLineShowsTheDeviceInUse) {
    CScriptedUi ui;
    CKymoDoc doc(ui);
    CFakeSoundCard card;
    card.deviceId = 7;
    CAudioMeasPanel p(doc, card);
    EXPECT_EQ(p.DeviceText(), "ID#7:fake");
    EXPECT_EQ(InputDeviceText(card), "ID#7:fake");
}
