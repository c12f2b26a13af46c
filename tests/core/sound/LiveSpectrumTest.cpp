/*
 * Checks the live spectrum analyzer panel against the file analysis of the same samples, and
 * checks the panel's buttons, spins, averaging and start failures. A test first prepares the
 * document with BeginSpectrumAnalyzer and only then builds a CSpecAnaPanel on the document and a
 * sound card. After OnStart, each call to the card's FillNext hands over one captured buffer, and
 * Engine().DispatchCompletions() passes it on to the document. FinishSpectrumAnalyzer runs only
 * after the panel has been closed and destroyed, and it decides what the view keeps. The
 * document's results are read from m_fRe, m_fOpRe, m_fWave1 and m_nRealUpdates.
 */
#include "document/CKymoDoc.h"
#include "document/DataKinds.h"
#include "document/FileAnalysis.h"
#include "document/ScriptedUi.h"
#include "sound/settings/MeasConditions.h"
#include "sound/spectrum/SpecAnaPanel.h"
#include "support/FakeSoundCard.h"
#include "support/WavBuilder.h"

#include "sound/devices/SoundCardFactory.h"
#include "sound/servo/ServoSetUp.h"
#include "sound/spectrum/CaptureArea.h"
#include "sound/spectrum/SpectrumSetUp.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// Signed samples of `frames` frames: two tones per channel and a little DC.
std::vector<int> TestSignal(int frames, int channels, int bits) {
    // x peaks at 0.6 + 0.3 + 0.05 = 0.95, so 8-bit samples stay within about ±95 counts and 16-bit
    // samples within about ±19000.
    const double full = bits == 8 ? 100.0 : 20000.0;
    std::vector<int> s;
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c) {
            // Each channel's first tone scales with c + 1 and has its own phase, so the two
            // channels of a stereo buffer differ.
            const double x = 0.6 * std::sin(0.0731 * i * (c + 1) + 0.3 * c) +
                             0.3 * std::sin(0.41 * i + c) + 0.05;
            // Samples are interleaved frame by frame: frame i, channel c lands at index i *
            // channels + c.
            s.push_back(static_cast<int>(std::lround(full * x)));
        }
    return s;
}

// The tolerance is relative: 2e-5 of the largest magnitude among the first n reference values.
// Both vectors must hold at least n elements.
void ExpectClose(const std::vector<float>& live, const std::vector<float>& file, int n,
                 const char* what) {
    double peak = 0.0;
    for (int k = 0; k < n; ++k) peak = std::max(peak, static_cast<double>(std::fabs(file[k])));
    // An all-zero reference would make the tolerance zero, so it fails the test instead.
    ASSERT_GT(peak, 0.0);
    for (int k = 0; k < n; ++k) ASSERT_NEAR(live[k], file[k], 2e-5 * peak) << what << " bin " << k;
}

struct SpectrumCase {
    // downExp is zero or negative; the suite names print it negated.
    int bits, channels, window, downExp;
};

class LiveSpectrumVsFile : public ::testing::TestWithParam<SpectrumCase> {};

// The block the analyzer analyses is the first block of a buffer; the file analysis of the same
// samples (cut to that block, down-sampled the same way, one record) gives the same spectrum.
TEST_P(LiveSpectrumVsFile, EqualToTheFileAnalysisOfTheSameSamples) {
    const SpectrumCase c = GetParam();
    CScriptedUi ui;
    CKymoDoc doc(ui);
    CFakeSoundCard card;
    doc.m_nMeasRate = 4;
    doc.m_nMeasBits = c.bits == 8 ? meas::kBits8 : meas::kBits16;
    doc.m_nMeasCh = c.channels == 1 ? meas::kMono : meas::kStereo;
    doc.m_nPow = 3; // 1024 points
    doc.m_nWindowType = c.window;
    doc.m_nDownExp = c.downExp;
    // On failure, the UI's messages are printed to show why the setup refused.
    ASSERT_EQ(BeginSpectrumAnalyzer(doc, &card, true), 1)
        << ::testing::PrintToString(ui.MessageTexts());
    // Read before the start, so the end of the test can check that the capture area is back at
    // this size.
    const int frames = CaptureFrames(doc);
    CSpecAnaPanel panel(doc, card);
    ASSERT_TRUE(panel.OnStart());
    // The buffer can be longer than the analysed block. For example, 16-bit stereo divides the
    // byte count by 2 * 16 / 8 = 4.
    const int bufferFrames =
        static_cast<int>(panel.Engine().BufferBytes()) / (c.channels * c.bits / 8);
    const std::vector<int> samples = TestSignal(bufferFrames, c.channels, c.bits);
    // One filled buffer followed by one dispatch must give exactly one live update.
    ASSERT_TRUE(card.FillNext(PcmBytes(samples, c.bits)));
    panel.Engine().DispatchCompletions();
    ASSERT_EQ(doc.m_nRealUpdates, 1);
    ASSERT_EQ(doc.disp_mode1, kind::LiveSpectrum);

    CScriptedUi fileUi;
    CKymoDoc file(fileUi);
    WavFormat f;
    f.channels = c.channels;
    f.bits = c.bits;
    ASSERT_TRUE(file.LoadFromBytes(
        BuildWav(f, std::vector<int>(samples.begin(), samples.begin() + frames * c.channels))));
    // For stereo, both channels are analysed so that m_fOpRe can be compared with the live second
    // channel.
    file.disp_mode3 = c.channels == 2 ? chan::Both : chan::Ch1;
    AnalysisSetup setup;
    // Must equal doc.m_nPow so that both sides produce the 1024 values compared below.
    setup.pow = 3;
    setup.windowType = c.window;
    setup.downExp = c.downExp;
    ASSERT_EQ(file.OnSetUpFileAnalysis(analysis::Spectrum, setup), 1);
    // A single record, matching the single live block.
    ASSERT_EQ(file.RunAveragingPass(1), 1);
    ExpectClose(doc.m_fRe, file.m_fRe, 1024, "ch1");
    ExpectClose(doc.m_fWave1, file.m_fWave1, 1024, "ch1 time");
    if (c.channels == 2) ExpectClose(doc.m_fOpRe, file.m_fOpRe, 1024, "ch2");
    // The capture area is back at its full size for the next block.
    EXPECT_EQ(doc.m_nFrames, frames);
}

std::vector<SpectrumCase> SpectrumCases() {
    std::vector<SpectrumCase> cases;
    // 2 widths × 2 channel counts × 6 windows give 24 cases without down-sampling; three
    // down-sampled cases follow.
    for (int bits : {8, 16})
        for (int channels : {1, 2})
            for (int window : {1, 2, 3, 4, 5, 7}) cases.push_back({bits, channels, window, 0});
    cases.push_back({16, 2, 4, -2});
    cases.push_back({8, 1, 2, -1});
    cases.push_back({16, 1, 7, -3});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Sound, LiveSpectrumVsFile, ::testing::ValuesIn(SpectrumCases()),
                         [](const auto& info) {
                             const SpectrumCase& c = info.param;
                             return std::to_string(c.bits) + "bit" + std::to_string(c.channels) +
                                    "ch_window" + std::to_string(c.window) + "_down" +
                                    std::to_string(-c.downExp);
                         });

// The document is left at its default format, which Feed takes to be 16-bit. BufferBytes / 2
// samples of 16 bits exactly fill one buffer.
struct PanelFixture : ::testing::Test {
    CScriptedUi ui;
    CKymoDoc doc{ui};
    CFakeSoundCard card;

    void SetUp() override {
        doc.m_nPow = 4;
        doc.m_nWindowType = 7;
        ASSERT_EQ(BeginSpectrumAnalyzer(doc, &card, true), 1);
    }
    // One buffer of a constant level on both channels.
    void Feed(CSpecAnaPanel& panel, int level) {
        std::vector<int> s(static_cast<std::size_t>(panel.Engine().BufferBytes() / 2), level);
        ASSERT_TRUE(card.FillNext(PcmBytes(s, 16)));
        panel.Engine().DispatchCompletions();
        // Cleared after every buffer, so each Feed starts with the document not busy.
        doc.m_bRealBusy = 0;
    }
};

TEST_F(PanelFixture, AveragingRestartsWhenSwitchedOn) {
    CSpecAnaPanel panel(doc, card);
    ASSERT_TRUE(panel.OnStart());
    for (int k = 0; k < 5; ++k) Feed(panel, 1000);
    // With window 7, a constant level of 1000 shows as 1000 in the first value.
    EXPECT_FLOAT_EQ(doc.m_fRe[0], 1000.0f);
    // Switching averaging on resets the update count, so the previous unaveraged blocks are not
    // part of the mean.
    panel.OnAverage();
    EXPECT_EQ(doc.m_bAveraging, 1);
    EXPECT_EQ(doc.m_nRealUpdates, 0);
    Feed(panel, 3000); // the first averaged display is the current block
    EXPECT_EQ(doc.m_nRealUpdates, 1);
    EXPECT_FLOAT_EQ(doc.m_fRe[0], 3000.0f);
    Feed(panel, 1000);
    // The mean of the 3000 and 1000 blocks is 2000.
    EXPECT_FLOAT_EQ(doc.m_fRe[0], 2000.0f);
    panel.OnAverage(); // off: the current block again, the count restarts
    EXPECT_EQ(doc.m_nRealUpdates, 0);
    Feed(panel, 500);
    EXPECT_FLOAT_EQ(doc.m_fRe[0], 500.0f);
}

TEST_F(PanelFixture, ButtonsFollowTheEngineStates) {
    CSpecAnaPanel panel(doc, card);
    EXPECT_TRUE(panel.StartEnabled());
    EXPECT_EQ(panel.OnSave(), 0);
    EXPECT_EQ(ui.MessageTexts().back(), "測定を完了していません。");
    ASSERT_TRUE(panel.OnStart());
    EXPECT_FALSE(panel.StartEnabled());
    EXPECT_TRUE(panel.StopEnabled());
    // A second start while running is refused with a message.
    EXPECT_FALSE(panel.OnStart());
    EXPECT_EQ(ui.MessageTexts().back(), "測定中ですので終了させて下さい!");
    // While running, the first OnDisp stops the engine and closes the device; the second, with
    // nothing running, only gives a message.
    panel.OnDisp();
    EXPECT_FALSE(panel.IsRunning());
    EXPECT_EQ(card.openDevices, 0);
    panel.OnDisp();
    EXPECT_EQ(ui.MessageTexts().back(), "測定はしないのですね！");
}

TEST_F(PanelFixture, AFailedStartIsReportedAndLeavesNothingOpen) {
    // The device opens but the start fails, so the panel must close the device again.
    card.script.start = mmres::Error;
    CSpecAnaPanel panel(doc, card);
    EXPECT_FALSE(panel.OnStart());
    EXPECT_EQ(ui.MessageTexts(),
              (std::vector<std::string>{"waveInStart_FALSE!!", "測定中ですので終了させて下さい!"}));
    EXPECT_EQ(card.openDevices, 0);
    EXPECT_TRUE(panel.StartEnabled());
}

// A device that does not open reads as a start that failed, as for the correlation meter and the
// 3D spectrum; the virtual card's reason stands on the first message's second line.
TEST_F(PanelFixture, ACardThatCannotOpenReportsAFailedStart) {
    // Here the open itself fails, and the panel reports it the same way as a failed start.
    card.script.openIn = mmres::Allocated;
    CSpecAnaPanel panel(doc, card);
    EXPECT_FALSE(panel.OnStart());
    EXPECT_EQ(ui.MessageTexts(),
              (std::vector<std::string>{"waveInStart_FALSE!!", "測定中ですので終了させて下さい!"}));
    EXPECT_EQ(card.openDevices, 0);

    CScriptedUi virtualUi;
    CKymoDoc virtualDoc(virtualUi);
    std::string error;
    auto faulty = CreateSoundCard({"virtual", "fault=open"}, VirtualClock::Fast, error);
    ASSERT_TRUE(faulty) << error;
    CSpecAnaPanel onVirtual(virtualDoc, *faulty);
    EXPECT_FALSE(onVirtual.OnStart());
    ASSERT_EQ(virtualUi.messages.size(), 2u);
    // rfind(..., 0) == 0 tests for the prefix. The size check below proves that a reason follows
    // the line break.
    EXPECT_EQ(virtualUi.messages[0].text.rfind("waveInStart_FALSE!!\n", 0), 0u);
    EXPECT_GT(virtualUi.messages[0].text.size(), std::string("waveInStart_FALSE!!\n").size());
    EXPECT_EQ(virtualUi.messages[1].text, "測定中ですので終了させて下さい!");
}

TEST_F(PanelFixture, SpinTextsAndLimits) {
    doc.m_nMeasCh = meas::kMono;
    CSpecAnaPanel panel(doc, card);
    // The range spin is clamped: five steps down stop at 0.25 and twenty steps up stop at 512.
    for (int k = 0; k < 5; ++k) panel.OnRangeSpin(1, -1);
    EXPECT_EQ(panel.RangeText(1), "0.25");
    EXPECT_FLOAT_EQ(doc.m_fCh1Range, 0.25f);
    for (int k = 0; k < 20; ++k) panel.OnRangeSpin(1, +1);
    EXPECT_EQ(panel.RangeText(1), "512");
    // In mono, channel 2 shows "Non", yet its range spin still changes m_fCh2Range.
    EXPECT_EQ(panel.RangeText(2), "Non");
    EXPECT_EQ(panel.PositionText(2), "Non");
    panel.OnRangeSpin(2, 1);
    EXPECT_FLOAT_EQ(doc.m_fCh2Range, 1.0f);
    panel.OnPositionSpin(1, 3);
    EXPECT_EQ(panel.PositionText(1), "30");
    // Fixed positions show "Fix+" and set the position to 50. Unfixing restores the spun value of
    // 30.
    panel.OnFixedPositions(true);
    EXPECT_EQ(panel.PositionText(1), "Fix+");
    EXPECT_EQ(doc.m_nCh1Position, 50);
    panel.OnPositionSpin(1, 3); // ignored while fixed
    panel.OnFixedPositions(false);
    EXPECT_EQ(panel.PositionText(1), "30");
    // Each remaining spin is driven far past its end to show its clamp.
    for (int k = 0; k < 100; ++k) panel.OnTopLevelSpin(1);
    EXPECT_EQ(panel.TopLevelText(), "500");
    for (int k = 0; k < 100; ++k) panel.OnDynamicRangeSpin(-1);
    EXPECT_EQ(panel.DynamicRangeText(), "10");
    EXPECT_EQ(doc.m_nDynamicRange, 10);
    for (int k = 0; k < 30; ++k) panel.OnIntervalSpin(1);
    EXPECT_EQ(panel.IntervalText(), "2.0");
}

// Closing without any analysed block leaves no display kind and no wave.
TEST_F(PanelFixture, NothingAnalysedLeavesAnEmptyView) {
    {
        CSpecAnaPanel panel(doc, card);
        ASSERT_TRUE(panel.OnStart());
        panel.Close();
    }
    FinishSpectrumAnalyzer(doc);
    EXPECT_EQ(doc.disp_mode1, kind::None);
    EXPECT_FALSE(doc.HasWave());
}

TEST_F(PanelFixture, TheLastSpectrumStaysAfterTheClose) {
    {
        CSpecAnaPanel panel(doc, card);
        ASSERT_TRUE(panel.OnStart());
        Feed(panel, 100);
        panel.Close();
    }
    FinishSpectrumAnalyzer(doc);
    // After one block, the last spectrum stays on view for both channels.
    EXPECT_EQ(doc.disp_mode1, kind::Spectrum2);
    EXPECT_EQ(doc.disp_mode3, chan::Both);
    EXPECT_FALSE(doc.HasWave());
}

struct SetUpCheck {
    const char* name;
    // hasInput scripts whether the fake card reports an input device.
    bool hasInput;
    int measBits;
    std::vector<std::string> messages;
    int result;
};

class SetUpChecks : public ::testing::TestWithParam<SetUpCheck> {};

TEST_P(SetUpChecks, ReportAndAbandon) {
    const SetUpCheck& c = GetParam();
    CScriptedUi ui;
    CKymoDoc doc(ui);
    CFakeSoundCard card;
    card.script.hasInput = c.hasInput;
    doc.m_nMeasBits = c.measBits;
    // Saved so the test can check that the width correction also lowers the top level by 100.
    const int top = doc.m_nTopLevel;
    EXPECT_EQ(BeginSpectrumAnalyzer(doc, &card, true), c.result);
    EXPECT_EQ(ui.MessageTexts(), c.messages);
    // Only the 24-bit case has measBits above 1, and it must be corrected to 16 bits.
    if (c.measBits > 1) {
        EXPECT_EQ(doc.m_nMeasBits, meas::kBits16);
        EXPECT_EQ(doc.m_nTopLevel, top - 100);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sound, SetUpChecks,
    ::testing::Values(
        SetUpCheck{"NoCard",
                   false,
                   1,
                   {"サウンドカードがないのでは！！\nサウンドカードがなくても、オプションの「サウン"
                    "ドデバイスの選択」で仮想サウンドカードを選べば測定できます。"},
                   0},
        SetUpCheck{"WidthLeftAt24Bits",
                   true,
                   2,
                   {"ここは16bit幅までのｻﾎﾟｰﾄです。\n　16bitに設定します！！"},
                   1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SetUpConditions, CancelAbandonsWithoutChangingTheConditions) {
    // The dialog changes its own copy of the rate and then cancels. The document must keep its
    // rate index of 4.
    struct CancellingUi : CScriptedUi {
        bool AskMeasConditions(CMeasConditions& c) override {
            c.rateIndex = 0;
            return false;
        }
    } ui;
    CKymoDoc doc(ui);
    CFakeSoundCard card;
    EXPECT_EQ(BeginSpectrumAnalyzer(doc, &card, false), 0);
    EXPECT_EQ(doc.m_nMeasRate, 4);
    EXPECT_FALSE(doc.HasWave());
    // The servo analyzer measures in stereo, but a cancelled start keeps the stored mono choice.
    doc.m_nMeasCh = meas::kMono;
    // The servo analyzer is abandoned the same way.
    EXPECT_EQ(BeginServoAnalyzer(doc, &card, false), 0);
    EXPECT_EQ(doc.m_nMeasCh, meas::kMono);
}

} // namespace
