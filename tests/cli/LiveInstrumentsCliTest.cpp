#include "LiveCliSupport.h"
#include "cli/CliCommand.h"
#include "document/CKymoDoc.h"
#include "document/DataKinds.h"
#include "document/ScriptedUi.h"
#include "document/TextCodec.h"
#include "filters/BiquadDesign.h"
#include "support/WavBuilder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <fstream>
#include <numbers>
#include <sstream>

namespace {

// What the generator plays on the card, recorded, is byte for byte the file "Wave保存" writes
// for the same settings and length.
TEST(LiveInstrumentsCli, GeneratorPlaysWhatItsFileHolds) {
    TempDir dir;
    const std::vector<std::string> mix = {"--rate",  "44100",    "--sine",   "440:-6:445:-7",
                                          "--sine",  "3000:-20", "--square", "1000:-26:700:-30",
                                          "--noise", "-40:-36",  "--seed",   "9"};
    std::vector<std::string> gen = {"generate", "--seconds", "8", "-o", dir.Path("gen.wav")};
    gen.insert(gen.end(), mix.begin(), mix.end());
    const CliRunResult g = RunCliWords(gen);
    ASSERT_EQ(g.rc, 0) << g.err;
    std::vector<std::string> live = {"live",      "generator", "--device", "virtual",
                                     "--seconds", "8",         "--record", dir.Path("rec.wav")};
    live.insert(live.end(), mix.begin(), mix.end());
    const CliRunResult l = RunCliWords(live);
    ASSERT_EQ(l.rc, 0) << l.err;
    const auto a = TempDir::ReadFile(dir.Path("gen.wav"));
    const auto b = TempDir::ReadFile(dir.Path("rec.wav"));
    ASSERT_EQ(a.size(), 56u + 44100u * 8 * 4);
    EXPECT_TRUE(a == b);
}

// Values the generator refuses are reported with its messages.
TEST(LiveInstrumentsCli, GenerateRefusesBadValues) {
    TempDir dir;
    const CliRunResult r =
        RunCliWords({"generate", "--square", "2500:-6", "--seconds", "1", "-o", dir.Path("x.wav")});
    EXPECT_EQ(r.rc, 1);
    EXPECT_NE(r.err.find("設定周波数は0Hz以上～2000Hzまでとして下さい。"), std::string::npos);
    const CliRunResult s = RunCliWords({"generate", "--seconds", "1001", "-o", dir.Path("x.wav")});
    EXPECT_EQ(s.rc, 1);
    EXPECT_NE(s.err.find("録音時間は1～1000秒の整数値にして下さい。"), std::string::npos);
}

// The oscilloscope triggered on the falling slope with half the sweep before the trigger: the
// saved sweep crosses the level at its middle, between the two samples the fraction names.
TEST(LiveInstrumentsCli, ScopeSweepCrossesTheLevelAtTheDelay) {
    TempDir dir;
    const CliRunResult r = RunCliWords({"live", "scope", "--device", "virtual", "--dut",
                                        "in1=src;in2=src;src=tone:1234:16000", "--trigger", "30",
                                        "--slope", "fall", "--delay", "50", "--mode", "normal",
                                        "--updates", "3", "-o", dir.Path("sweep.opr")});
    ASSERT_EQ(r.rc, 0) << r.err;
    CScriptedUi ui;
    CKymoDoc doc(ui);
    ASSERT_TRUE(doc.OnOpenDocument(dir.Path("sweep.opr")));
    EXPECT_EQ(doc.disp_mode1, kind::Scope);
    ASSERT_EQ(doc.m_nPoints, 480);
    const int level = 9830;
    EXPECT_GE(doc.m_fWave1[239], level);
    EXPECT_LT(doc.m_fWave1[240], level);
    EXPECT_EQ(doc.m_nScopeShow, 2);
}

// The servo analyzer from the command line: the saved transfer function of a low-pass device.
TEST(LiveInstrumentsCli, ServoSavesTheTransferFunction) {
    TempDir dir;
    const CliRunResult r = RunCliWords(
        {"live", "servo", "--device", "virtual", "--dut", "in1=out1;in2=out1;dut2=biquad:lpf:2500",
         "--points", "1024", "--excitation", "0", "--updates", "2", "-o", dir.Path("h.opr")});
    ASSERT_EQ(r.rc, 0) << r.err;
    CScriptedUi ui;
    CKymoDoc doc(ui);
    ASSERT_TRUE(doc.OnOpenDocument(dir.Path("h.opr")));
    EXPECT_EQ(doc.m_nPoints, 1024);
    float den[3], num[3];
    BiquadDesign(biquadtype::LowPass, 48000, 2500.0f, 0.0f, den, num);
    for (int k = 1; k < 350; ++k) {
        using cd = std::complex<double>;
        const cd z1 = std::polar(1.0, -2.0 * std::numbers::pi * k / 1024);
        const cd h = (double(num[0]) + double(num[1]) * z1 + double(num[2]) * z1 * z1) /
                     (double(den[0]) + double(den[1]) * z1 + double(den[2]) * z1 * z1);
        const cd m(doc.m_fRe[k], doc.m_fIm[k]);
        ASSERT_NEAR(20 * std::log10(std::abs(m / h)), 0.0, 0.05) << k;
        ASSERT_NEAR(std::arg(m / h) * 180 / std::numbers::pi, 0.0, 0.5) << k;
    }
    EXPECT_EQ(RunCliWords({"live", "servo", "--device", "virtual", "--excitation", "6", "--updates",
                           "1", "-o", dir.Path("h.opr")})
                  .rc,
              1);
}

// A first run on a loop that delivers nothing at first: the blocks without a whole excitation
// are left out and counted in --stats, and the averaged result is the device's.
TEST(LiveInstrumentsCli, ServoFirstRunLeavesOutBlocksWithoutExcitation) {
    TempDir dir;
    const CliRunResult r = RunCliWords({"live", "servo", "--device", "virtual", "--dut",
                                        "mute=30000;in1=out1;in2=out1;dut2=gain:0.5", "--points",
                                        "1024", "--excitation", "0", "--average", "--stats",
                                        "--updates", "4", "-o", dir.Path("h.csv")});
    ASSERT_EQ(r.rc, 0) << r.err;
    EXPECT_EQ(r.out.rfind("updates=4 ", 0), 0u) << r.out;
    const auto notWhole = r.out.find(" not_whole_blocks=");
    ASSERT_NE(notWhole, std::string::npos) << r.out;
    EXPECT_GE(std::stoi(r.out.substr(notWhole + 18)), 5) << r.out;
    // The sound began part-way through the excitation: how many periods had gone by is not
    // known, so no delay is reported (rather than one whole periods too long).
    EXPECT_EQ(r.out.find("loop_delay"), std::string::npos) << r.out;
    std::ifstream in(dir.Path("h.csv"), std::ios::binary);
    std::vector<std::string> rows;
    for (std::string line; std::getline(in, line);) rows.push_back(line);
    ASSERT_EQ(rows.size(), 1024u);
    for (int k = 1; k < 500; ++k) {
        std::istringstream row(rows[static_cast<std::size_t>(k)]);
        std::string t, re, im;
        std::getline(row, t, ',');
        std::getline(row, re, ',');
        std::getline(row, im, ',');
        ASSERT_NEAR(std::stod(re), 0.5, 1e-3) << k;
        ASSERT_NEAR(std::stod(im), 0.0, 1e-3) << k;
    }
}

// The measured loop delay (the virtual card's 1999 frames) in --stats and in the CSV export.
TEST(LiveInstrumentsCli, ServoReportsTheLoopDelay) {
    TempDir dir;
    const CliRunResult r =
        RunCliWords({"live", "servo", "--device", "virtual", "--dut", "in1=out1;in2=out1",
                     "--excitation", "1", "--stats", "--updates", "2", "-o", dir.Path("h.csv")});
    ASSERT_EQ(r.rc, 0) << r.err;
    EXPECT_NE(r.out.find(" not_whole_blocks=0 after_gap_blocks=0 rate=48000 "
                         "loop_delay_frames=1999 loop_delay_ms=41.646\n"),
              std::string::npos)
        << r.out;
    std::ifstream in(dir.Path("h.csv"), std::ios::binary);
    std::vector<std::string> rows;
    for (std::string line; std::getline(in, line);) rows.push_back(line);
    ASSERT_GT(rows.size(), 5u);
    EXPECT_NE(rows[4].find(Utf8ToCp932("ﾙｰﾌﾟ遅延(ms)=,4.164583e+01")), std::string::npos)
        << rows[4];
    EXPECT_EQ(rows[5].find(Utf8ToCp932("ﾙｰﾌﾟ遅延")), std::string::npos);
}

// No excitation ever comes back: the run stops with its message and fails.
TEST(LiveInstrumentsCli, ServoWithoutExcitationFails) {
    TempDir dir;
    const CliRunResult r =
        RunCliWords({"live", "servo", "--device", "virtual", "--dut", "in1=0;in2=0", "--excitation",
                     "1", "--updates", "2", "-o", dir.Path("h.opr")});
    EXPECT_EQ(r.rc, 1);
    EXPECT_NE(r.err.find("ch1に励振信号が戻ってきません。"), std::string::npos) << r.err;
    EXPECT_FALSE(std::ifstream(dir.Path("h.opr")).good());
}

// --coherence and --delay: γ² of the averaged blocks in its own CSV and as the result CSV's fourth
// column, the device's delay in --stats and on the CSV's sixth row.
TEST(LiveInstrumentsCli, ServoCoherenceAndDelay) {
    TempDir dir;
    const CliRunResult r =
        RunCliWords({"live", "servo", "--device", "virtual", "--dut",
                     "in1=out1;in2=out1;dut2=gain:-0.5,delay:12,noise:400:3", "--points", "1024",
                     "--excitation", "tsp1", "--average", "--coherence", dir.Path("coh.csv"),
                     "--delay", "--stats", "--updates", "16", "-o", dir.Path("h.csv")});
    ASSERT_EQ(r.rc, 0) << r.err;
    const auto at = r.out.find("delay_samples=");
    ASSERT_NE(at, std::string::npos) << r.out;
    EXPECT_NEAR(std::stod(r.out.substr(at + 14)), 12.0, 0.05) << r.out;
    EXPECT_NE(r.out.find("polarity=inverted"), std::string::npos) << r.out;

    std::ifstream coh(dir.Path("coh.csv"), std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(coh, line);) lines.push_back(line);
    ASSERT_EQ(lines.size(), 513u);
    EXPECT_EQ(lines[0], "frequency,coherence\r");
    double sum = 0.0;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const double g = std::stod(lines[i].substr(lines[i].find(',') + 1));
        ASSERT_GE(g, 0.0);
        ASSERT_LE(g, 1.0);
        sum += g;
    }
    // A high signal-to-noise ratio: γ² close to 1 but not 1.
    EXPECT_GT(sum / 512, 0.9);
    EXPECT_LT(sum / 512, 0.99999);

    std::ifstream in(dir.Path("h.csv"), std::ios::binary);
    std::vector<std::string> rows;
    for (std::string line; std::getline(in, line);) rows.push_back(line);
    ASSERT_EQ(rows.size(), 1024u);
    EXPECT_NE(rows[1].find(Utf8ToCp932("ｺﾋｰﾚﾝｽ")), std::string::npos) << rows[1];
    const std::string delayKey = Utf8ToCp932("遅延(ｻﾝﾌﾟﾙ)=,");
    const auto delayAt = rows[5].find(delayKey);
    ASSERT_NE(delayAt, std::string::npos) << rows[5];
    EXPECT_NEAR(std::stod(rows[5].substr(delayAt + delayKey.size())), 12.0, 0.05) << rows[5];
    EXPECT_NE(rows[5].find(Utf8ToCp932("極性=,-1,")), std::string::npos) << rows[5];
    std::istringstream row(rows[100]);
    std::vector<std::string> cells;
    for (std::string cell; std::getline(row, cell, ',');) cells.push_back(cell);
    ASSERT_GE(cells.size(), 4u);
    EXPECT_GT(std::stod(cells[3]), 0.5);
    EXPECT_EQ(
        RunCliWords({"live", "servo", "--device", "virtual", "--excitation", "0", "--coherence",
                     dir.Path("c.csv"), "--updates", "1", "-o", dir.Path("x.opr")})
            .rc,
        1);
}

} // namespace
