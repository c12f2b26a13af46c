/*
 * Runs the command-line tool in-process through RunCli on WAV files built in temporary folders,
 * then checks exit codes, error text and written files, often by reopening the output with a
 * CKymoDoc. The codes seen are 0 for success, 1 for a refused value, which prints the dialogs'
 * message and writes no file, and 2 for an unknown word or missing arguments. The noise and delay
 * waves come from fixed-seed generators, so every run sees the same samples.
 */
#include "cli/CliCommand.h"
#include "document/AnalysisMessages.h"
#include "document/CKymoDoc.h"
#include "document/DataKinds.h"
#include "document/ScriptedUi.h"
#include "document/TextCodec.h"
#include "support/WavBuilder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <random>
#include <sstream>

namespace {

std::string NoiseWave(const TempDir& dir, int frames) {
    // Seed 7 with the same value pushed to both channels gives two identical channels, so their
    // transfer function is one at every bin.
    std::mt19937 gen(7);
    std::uniform_int_distribution<int> dist(-8000, 8000);
    std::vector<int> s;
    for (int i = 0; i < frames; ++i) {
        const int v = dist(gen);
        s.push_back(v);
        s.push_back(v);
    }
    WavFormat format;
    TempDir::WriteFile(dir.Path("noise.wav"), BuildWav(format, s));
    return dir.Path("noise.wav");
}

int RunWords(const std::vector<std::string>& words, std::string* err = nullptr) {
    std::ostringstream out, e;
    // Standard output is discarded; the error text is handed back only when asked for.
    const int rc = RunCli(words, out, e);
    if (err) *err = e.str();
    return rc;
}

TEST(CliAnalyze, TransferOfIdenticalChannelsIsUnity) {
    TempDir dir;
    const std::string wav = NoiseWave(dir, 48000);
    ASSERT_EQ(RunWords({"analyze", "transfer", wav, "--points", "2048", "--window", "hanning", "-o",
                        dir.Path("h.opr")}),
              0);
    CScriptedUi ui;
    CKymoDoc doc(ui);
    ASSERT_TRUE(doc.OnOpenDocument(dir.Path("h.opr")));
    EXPECT_EQ(doc.m_nPoints, 2048);
    for (int k : {1, 100, 1000}) EXPECT_NEAR(doc.m_fRe[k], 1.0f, 1e-4);
    // 16 bytes of header plus two 4-byte values per point: 16 + 2·4·2048 = 16400 bytes.
    EXPECT_EQ(TempDir::ReadFile(dir.Path("h.opr")).size(), 16u + 2 * 4 * 2048);
}

TEST(CliAnalyze, AutoCorrelationCsvAndDownSampling) {
    TempDir dir;
    const std::string wav = NoiseWave(dir, 48000);
    std::string err;
    ASSERT_EQ(RunWords({"analyze", "autocorr", wav, "--points", "1024", "--down", "-2", "--channel",
                        "1", "--average", "5", "-o", dir.Path("r.csv")},
                       &err),
              0)
        << err;
    const auto bytes = TempDir::ReadFile(dir.Path("r.csv"));
    // The CSV is converted to UTF-8 before searching, since its text is in the file encoding.
    const std::string text = FileTextToUtf8(std::string(bytes.begin(), bytes.end()));
    // Down-sampling a stereo wave selects both channels.
    EXPECT_NE(text.find("2ch自己相関"), std::string::npos);
    EXPECT_NE(text.find("点数=,1024"), std::string::npos);
}

TEST(CliAnalyze, RefusesWhatTheDialogsRefuse) {
    TempDir dir;
    const std::string wav = NoiseWave(dir, 4096);
    std::string err;
    // With 4096 frames, 2048 points averaged 3 times is refused on the average count, and 8192
    // points is refused as longer than the wave.
    EXPECT_EQ(RunWords({"analyze", "spectrum", wav, "--points", "2048", "--average", "3", "-o",
                        dir.Path("s.opr")},
                       &err),
              1);
    EXPECT_EQ(err, std::string(msg::kAverageCountRange) + "\n");
    EXPECT_EQ(
        RunWords({"analyze", "spectrum", wav, "--points", "8192", "-o", dir.Path("s.opr")}, &err),
        1);
    EXPECT_EQ(err, std::string(msg::kTooShortSpectrum) + "\n");
    EXPECT_EQ(RunWords({"analyze", "transfer", wav, "--points", "128", "--channel", "1", "-o",
                        dir.Path("s.opr")}),
              1);
    // An unknown analysis name is a parse error, code 2, not a refused value.
    EXPECT_EQ(RunWords({"analyze", "bogus", wav, "--points", "128", "-o", dir.Path("s.opr")}), 2);
}

TEST(CliCalc, StepsInOrderWithTheHistory) {
    TempDir dir;
    std::string err;
    ASSERT_EQ(RunWords({"calc", "--init", "gain", "--points", "2048", "--fs", "48000", "--integral",
                        "1,1:x", "--closed", "--open", "-o", dir.Path("c.opr"), "--history",
                        dir.Path("h.csv")},
                       &err),
              0)
        << err;
    CScriptedUi ui;
    CKymoDoc doc(ui);
    ASSERT_TRUE(doc.OnOpenDocument(dir.Path("c.opr")));
    EXPECT_NEAR(std::abs(std::complex<double>(doc.m_fRe[43], doc.m_fIm[43])), 0.99, 0.005);
    const auto bytes = TempDir::ReadFile(dir.Path("h.csv"));
    // The history is CP932 with CRLF line ends, one row per step, including the final write with
    // its output path.
    const std::string expected =
        "番号,処理項目,ゲイン,設定周波数,演算操作,ｻﾝﾌﾟﾘﾝｸﾞ周波数,ｻﾝﾌﾟﾙ点数,備考 \r\n"
        "1,初期設定,1.000000 ,0.000000 ,NOP  ,48000  ,2048 ,  \r\n"
        "2,積分,1.000000 ,1.000000 ,x:乗算  ,48000  ,2048 ,  \r\n"
        "3,Closed,-- ,-- ,Close特性  ,48000  ,2048 ,  \r\n"
        "4,Open,-- ,-- ,Open特性  ,48000  ,2048 ,  \r\n"
        "5,Write File,-- ,-- ,--  ,48000  ,2048 ," +
        dir.Path("c.opr") + " \r\n";
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), Utf8ToCp932(expected));
}

TEST(CliCalc, OpenLoopGuardFileCombineAndMemory) {
    TempDir dir;
    std::string err;
    ASSERT_EQ(RunWords({"calc", "--init", "gain", "--open", "-o", dir.Path("g.csv")}, &err), 0)
        << err;
    const auto csv = TempDir::ReadFile(dir.Path("g.csv"));
    // The open step on a gain of 1 writes this finite value to the CSV instead of failing.
    EXPECT_NE(std::string(csv.begin(), csv.end()).find("8.388607e+06,"), std::string::npos);

    ASSERT_EQ(RunWords({"calc", "--init", "gain", "--gain", "2:x", "-o", dir.Path("two.opr")}), 0);
    // two.opr holds 1·2 = 2. Here the initial 1 plus the file gives 3; that value is stored, then
    // recalled and multiplied: 3·3 = 9, the value checked at bin 17.
    ASSERT_EQ(RunWords({"calc", "--init", "gain", "--file", dir.Path("two.opr") + ":+", "--store",
                        "--recall:x", "-o", dir.Path("nine.opr")},
                       &err),
              0)
        << err;
    CScriptedUi ui;
    CKymoDoc doc(ui);
    ASSERT_TRUE(doc.OnOpenDocument(dir.Path("nine.opr")));
    EXPECT_NEAR(doc.m_fRe[17], 9.0f, 1e-5);
}

TEST(CliCalc, BadStepsAreReported) {
    TempDir dir;
    // A gain with no operator after a colon is refused (1), an unknown step is a parse error (2),
    // and recalling with nothing stored is refused (1).
    EXPECT_EQ(RunWords({"calc", "--init", "gain", "--gain", "2", "-o", dir.Path("x.opr")}), 1);
    EXPECT_EQ(RunWords({"calc", "--init", "gain", "--twist", "-o", dir.Path("x.opr")}), 2);
    EXPECT_EQ(RunWords({"calc", "--init", "gain", "--recall:x", "-o", dir.Path("x.opr")}), 1);
    EXPECT_EQ(
        RunWords({"calc", "--init", "gain", "--resonance", "0,1,20:x", "-o", dir.Path("x.opr")}),
        1);
}

// Steps the calculator's dialogs refuse are refused with the dialogs' messages, and nothing is
// written; the neighbouring accepted values still run.
TEST(CliCalc, RefusedElementValuesNameTheirCause) {
    struct Case {
        std::vector<std::string> step;
        const char* message; // nullptr: accepted
    };
    const Case cases[] = {
        {{"--resonance", "1000,0,20:x"}, msg::kSensitivityRange},
        {{"--resonance", "1000,-1,20:x"}, msg::kSensitivityRange},
        {{"--resonance-acc", "1,1000,0,20:x"}, msg::kSensitivityRange},
        {{"--resonance-acc", "0,1000,1,20:x"}, msg::kSensitivityRange},
        {{"--resonance-acc", "1,0,1,20:x"}, msg::kResonanceRange},
        {{"--resonance", "1000,1,55:x"}, "0 から 54 までの数値を入力してください。"},
        {{"--resonance", "1000,1e-3,20:x"}, nullptr},
        {{"--gain", "0:/"}, msg::kDivisionByZero},
        {{"--gain", "0:x"}, nullptr},
        {{"--integral", "0,1:/"}, msg::kDivisionByZero},
        {{"--derivative", "0,1:x"}, msg::kDivisionByZero},
        {{"--derivative", "0,1:+"}, nullptr},
        {{"--laglead", "1,1,0,0:x"}, msg::kDivisionByZero},
        {{"--laglead", "0,0,1,1:/"}, msg::kDivisionByZero},
        {{"--laglead", "0,0,1,1:x"}, nullptr},
        {{"--integral", "1,0:x"}, "1e-06 から 1e+06 までの数値を入力してください。"},
    };
    // Each case gets its own folder, so the empty-file check sees only that case's output.
    for (const Case& c : cases) {
        TempDir dir;
        std::vector<std::string> words = {"calc", "--init", "gain"};
        words.insert(words.end(), c.step.begin(), c.step.end());
        words.insert(words.end(), {"-o", dir.Path("x.opr")});
        std::string err;
        const int rc = RunWords(words, &err);
        // Labels every failure with the option and its value.
        const std::string what = c.step[0] + " " + c.step[1];
        // Accepted steps must write a file whose bins are all finite; for example, a derivative
        // over 0 that is added divides nothing.
        if (!c.message) {
            EXPECT_EQ(rc, 0) << what << ": " << err;
            CScriptedUi ui;
            CKymoDoc doc(ui);
            ASSERT_TRUE(doc.OnOpenDocument(dir.Path("x.opr"))) << what;
            for (int k = 0; k < doc.m_nPoints; ++k)
                ASSERT_TRUE(std::isfinite(doc.m_fRe[k]) && std::isfinite(doc.m_fIm[k]))
                    << what << " bin " << k;
            continue;
        }
        EXPECT_EQ(rc, 1) << what;
        // Refusals print the option name, a colon and the dialog's message, and leave the output
        // file empty.
        EXPECT_EQ(err, c.step[0] + ": " + c.message + "\n") << what;
        EXPECT_TRUE(TempDir::ReadFile(dir.Path("x.opr")).empty()) << what;
    }
}

} // namespace

namespace {

// A stereo recording whose ch2 is ch1 delayed by `delay` frames through a Blackman-windowed sinc
// of 129 taps centred on the delay, times `gain`.
std::string DelayedPairWave(const TempDir& dir, double delay, double gain) {
    // 12000 frames of Gaussian noise with σ = 4000; half = 64 bounds the sinc to |u| ≤ 64.
    const int frames = 12000, half = 64;
    std::mt19937 gen(21);
    std::normal_distribution<double> normal(0.0, 4000.0);
    std::vector<double> x(frames);
    for (double& v : x) v = normal(gen);
    // For a delay of −20.65, whole = −21 and frac = 0.35, so the fraction is always in [0, 1).
    const int whole = static_cast<int>(std::floor(delay));
    const double frac = delay - whole;
    std::vector<int> s;
    for (int t = 0; t < frames; ++t) {
        double y = 0.0;
        // m runs over 130 values, but the |u| check keeps 129 of them: −64…64 when frac is 0, and
        // −63…65 otherwise.
        for (int m = -half; m <= half + 1; ++m) {
            const double u = m - frac;
            const int src = t - whole - m;
            // Source samples outside the recording count as zero.
            if (std::abs(u) > half || src < 0 || src >= frames) continue;
            const double w =
                0.42 + 0.5 * std::cos(M_PI * u / half) + 0.08 * std::cos(2 * M_PI * u / half);
            // At u = 0 the sinc is set to 1 directly, to avoid 0/0.
            y += x[src] * w * (u == 0.0 ? 1.0 : std::sin(M_PI * u) / (M_PI * u));
        }
        s.push_back(static_cast<int>(std::lround(x[t])));
        s.push_back(static_cast<int>(std::lround(gain * y)));
    }
    WavFormat format;
    TempDir::WriteFile(dir.Path("pair.wav"), BuildWav(format, s));
    return dir.Path("pair.wav");
}

double ValueOf(const std::string& text, const std::string& key) {
    const auto at = text.find(key + "=");
    // Missing keys give NaN so that EXPECT_NEAR fails; atof reads the number that follows "key=".
    return at == std::string::npos ? NAN : std::atof(text.c_str() + at + key.size() + 1);
}

} // namespace

// The delay of ch2 behind ch1 below one sample, in samples and milliseconds, with its polarity.
TEST(CliAnalyze, DelayOfARecording) {
    TempDir dir;
    struct Case {
        double delay, gain;
        const char* polarity;
    };
    // A negative gain flips the delayed channel, which must be reported as inverted.
    for (const Case& c : {Case{7.3, 0.5, "normal"}, Case{-20.65, -0.8, "inverted"}}) {
        const std::string wav = DelayedPairWave(dir, c.delay, c.gain);
        std::ostringstream out, err;
        ASSERT_EQ(RunCli({"analyze", "delay", wav}, out, err), 0) << err.str();
        EXPECT_NEAR(ValueOf(out.str(), "delay_samples"), c.delay, 0.05) << out.str();
        // Milliseconds are 1000·delay/48000, so 7.3 samples is about 0.152 ms; the 0.05-sample
        // tolerance becomes 0.05/48 ms.
        EXPECT_NEAR(ValueOf(out.str(), "delay_ms"), 1000.0 * c.delay / 48000, 0.05 / 48.0);
        EXPECT_GT(ValueOf(out.str(), "confidence"), 10.0);
        EXPECT_NE(out.str().find(std::string("polarity=") + c.polarity), std::string::npos);
        EXPECT_EQ(out.str().find("low_confidence"), std::string::npos);
    }
    // A recording whose channels are unrelated says so; a mono one is refused.
    std::mt19937 gen(3);
    std::uniform_int_distribution<int> dist(-8000, 8000);
    // 16000 independent values form 8000 frames whose two channels are unrelated; this still exits
    // 0, but with low confidence flagged.
    std::vector<int> s(2 * 8000);
    for (int& v : s) v = dist(gen);
    TempDir::WriteFile(dir.Path("two.wav"), BuildWav(WavFormat{}, s));
    std::ostringstream out, err;
    ASSERT_EQ(RunCli({"analyze", "delay", dir.Path("two.wav")}, out, err), 0);
    EXPECT_LT(ValueOf(out.str(), "confidence"), 3.0);
    EXPECT_NE(out.str().find("low_confidence=1"), std::string::npos);
    WavFormat mono;
    mono.channels = 1;
    TempDir::WriteFile(dir.Path("mono.wav"), BuildWav(mono, std::vector<int>(4000, 5)));
    // A mono file is refused (1), and a delay command with no file is a usage error (2).
    EXPECT_EQ(RunWords({"analyze", "delay", dir.Path("mono.wav")}), 1);
    EXPECT_EQ(RunWords({"analyze", "delay"}), 2);
}
