/*
 * Runs the export and compare commands end to end through RunCli. A synthetic stereo wave is
 * analyzed into a transfer function, which is then exported as FRD, REW text and an
 * impulse-response wave. Coefficient files become a float wave and a C header. Refused inputs must
 * leave no output file, --smooth must average bands, and compare must subtract one response from
 * another. Everything is written in a TempDir and read back as raw bytes or as numeric rows.
 */
#include "cli/CliCommand.h"
#include "document/CKymoDoc.h"
#include "document/DataKinds.h"
#include "document/ExportMessages.h"
#include "document/MeasurementFile.h"
#include "document/ScriptedUi.h"
#include "support/WavBuilder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

namespace {

// Stdout is thrown away; stderr is copied out only when the caller passes a string for it.
int RunWords(const std::vector<std::string>& words, std::string* err = nullptr) {
    std::ostringstream out, e;
    const int rc = RunCli(words, out, e);
    if (err) *err = e.str();
    return rc;
}

// Rows of a response text: lines not starting with "*".
std::vector<std::vector<double>> Rows(const std::string& path) {
    // Blank lines and lines starting with '*' are skipped. Parsing of a line stops at its first
    // non-numeric token, so each row holds only the leading numbers.
    std::ifstream in(path);
    std::vector<std::vector<double>> rows;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '*') continue;
        std::istringstream f(line);
        std::vector<double> row;
        for (double v; f >> v;) row.push_back(v);
        rows.push_back(row);
    }
    return rows;
}

// A stereo wave whose ch2 is half of ch1, delayed by one sample.
std::string HalfDelayedWave(const TempDir& dir) {
    // A fixed seed makes the wave, and so every expected value below, the same on each run.
    std::mt19937 gen(5);
    std::uniform_int_distribution<int> dist(-8000, 8000);
    std::vector<int> s;
    int last = 0;
    for (int i = 0; i < 16384; ++i) {
        const int v = dist(gen);
        s.push_back(v);
        // The ch2 sample at step i is half the ch1 sample from step i - 1, and the first ch2
        // sample is 0. Integer division truncates, e.g. 7 / 2 = 3, which is why later checks allow
        // some tolerance.
        s.push_back(last / 2);
        last = v;
    }
    TempDir::WriteFile(dir.Path("w.wav"), BuildWav(WavFormat{}, s));
    return dir.Path("w.wav");
}

TEST(CliExport, TransferFunctionTravelsAsFrdRewAndImpulseWave) {
    TempDir dir;
    const std::string wav = HalfDelayedWave(dir);
    std::string err;
    ASSERT_EQ(RunWords({"analyze", "transfer", wav, "--points", "1024", "--window", "hanning",
                        "--coherence", dir.Path("coh.csv"), "-o", dir.Path("h.opr")},
                       &err),
              0)
        << err;
    ASSERT_EQ(RunWords({"export", "frd", dir.Path("h.opr"), "-o", dir.Path("h.frd")}, &err), 0)
        << err;
    ASSERT_EQ(RunWords({"export", "rew", dir.Path("h.opr"), "-o", dir.Path("h.txt")}), 0);
    ASSERT_EQ(RunWords({"export", "irwav", dir.Path("h.opr"), "-o", dir.Path("h.wav")}), 0);
    for (const char* name : {"h.frd", "h.txt"}) {
        const auto rows = Rows(dir.Path(name));
        // Analysis at 1024 points gives 512 rows.
        ASSERT_EQ(rows.size(), 512u) << name;
        for (const auto& r : rows) {
            ASSERT_EQ(r.size(), 3u);
            // A gain of 0.5 is 20·log10(0.5) ≈ -6.02 dB.
            EXPECT_NEAR(r[1], 20 * std::log10(0.5), 0.25) << name << " " << r[0];
        }
        // Row 255 is bin 256, and 256·48000/1024 = 12000 Hz, a quarter of the rate. There a
        // one-sample delay shifts the phase by 90 degrees.
        EXPECT_NEAR(rows[255][0], 256 * 48000.0 / 1024, 1e-6);
        EXPECT_NEAR(rows[255][2], -90.0, 1.0); // one sample of delay at fs/4
    }
    const auto wave = TempDir::ReadFile(dir.Path("h.wav"));
    // The file is a 58-byte header plus one 4-byte float for each of 1024 taps. Offset 58 + 4 is
    // the second tap, where the delayed half-gain path puts 0.5.
    ASSERT_EQ(wave.size(), 58u + 4 * 1024);
    float h1;
    std::memcpy(&h1, wave.data() + 58 + 4, 4);
    EXPECT_NEAR(h1, 0.5f, 0.01f);
    // The coherence file: a header and N/2 rows close to 1.
    std::ifstream coh(dir.Path("coh.csv"));
    std::string line;
    std::getline(coh, line);
    // The file ends its lines in CRLF and getline strips only the \n, so the header keeps its \r.
    EXPECT_EQ(line, "frequency,coherence\r");
    int rows = 0;
    for (; std::getline(coh, line); ++rows)
        EXPECT_GT(std::stod(line.substr(line.find(',') + 1)), 0.999);
    EXPECT_EQ(rows, 512);
}

TEST(CliExport, CoefficientFilesBecomeHeaderAndWave) {
    TempDir dir;
    // A free coefficient file with the three taps 0.5, 0.25 and -0.125.
    const std::string csv =
        "BEGIN_ALL,\r\nFilter_Kind:,Free_Coef,Filter_Shape:,Unknown,Order:,3,"
        "\r\nBEGIN_FIR,\r\n0.5,\r\n0.25,\r\n-0.125,\r\nEND_FIR,\r\nEND_ALL,\r\n";
    TempDir::WriteFile(dir.Path("f.csv"), std::vector<std::uint8_t>(csv.begin(), csv.end()));
    ASSERT_EQ(RunWords({"export", "irwav", dir.Path("f.csv"), "-o", dir.Path("f.wav"), "--rate",
                        "96000"}),
              0);
    const auto wave = TempDir::ReadFile(dir.Path("f.wav"));
    // 58 header bytes plus 3 taps × 4 bytes gives 70 bytes.
    ASSERT_EQ(wave.size(), 58u + 12);
    // Bytes 24 to 26 hold the low three bytes of the little-endian sample rate; 96000 fits within
    // them.
    EXPECT_EQ(wave[24] | (wave[25] << 8) | (wave[26] << 16), 96000);
    float last;
    // Offset 66 = 58 + 2·4, which is the third tap.
    std::memcpy(&last, wave.data() + 66, 4);
    EXPECT_EQ(last, -0.125f);
    ASSERT_EQ(
        RunWords({"export", "sos-header", dir.Path("f.csv"), "-o", dir.Path("f.h"), "--cmsis"}), 0);
    const auto header = TempDir::ReadFile(dir.Path("f.h"));
    const std::string text(header.begin(), header.end());
    EXPECT_NE(text.find("#define F_NUM_TAPS 3"), std::string::npos);
    EXPECT_NE(text.find("-0.125,\n    0.25,\n    0.5,"), std::string::npos); // reversed
}

// Output and status of a shell command (stderr included).
std::pair<int, std::string> Shell(const std::string& command) {
    std::string text;
    // stderr is merged into the captured text; pclose returns the wait status, which is nonzero
    // when the command fails or cannot be found.
    FILE* p = popen((command + " 2>&1").c_str(), "r");
    // -1 marks that no process could be started, which is kept apart from any status the shell
    // returns.
    if (!p) return {-1, text};
    char buf[512];
    while (std::fgets(buf, sizeof buf, p)) text += buf;
    return {pclose(p), text};
}

// The impulse-response wave as SoX and libsndfile read it: the standard float layout (no
// "wave header missing extended part of fmt chunk" warning), the taps as its samples.
TEST(CliExport, ImpulseWaveReadsCleanlyInSoxAndLibsndfile) {
    TempDir dir;
    const std::string csv =
        "BEGIN_ALL,\r\nFilter_Kind:,Free_Coef,Filter_Shape:,Unknown,Order:,3,"
        "\r\nBEGIN_FIR,\r\n0.5,\r\n0.25,\r\n-0.125,\r\nEND_FIR,\r\nEND_ALL,\r\n";
    TempDir::WriteFile(dir.Path("f.csv"), std::vector<std::uint8_t>(csv.begin(), csv.end()));
    const std::string wav = dir.Path("f.wav");
    ASSERT_EQ(RunWords({"export", "irwav", dir.Path("f.csv"), "-o", wav, "--rate", "96000"}), 0);
    const auto [soxiStatus, soxi] = Shell("soxi '" + wav + "'");
    EXPECT_EQ(soxiStatus, 0) << soxi;
    EXPECT_EQ(soxi.find("WARN"), std::string::npos) << soxi;
    EXPECT_NE(soxi.find("Floating Point PCM"), std::string::npos) << soxi;
    const auto [datStatus, dat] = Shell("sox '" + wav + "' -t dat -");
    EXPECT_EQ(datStatus, 0) << dat;
    EXPECT_NE(dat.find(" 0.5 "), std::string::npos) << dat;
    EXPECT_NE(dat.find(" -0.125 "), std::string::npos) << dat;
    const auto [infoStatus, info] = Shell("sndfile-info '" + wav + "'");
    EXPECT_EQ(infoStatus, 0) << info;
    // An 18-byte fmt chunk holds the extension-size field, whose absence is what the warning
    // quoted above complains about.
    EXPECT_NE(info.find("fmt  : 18\n"), std::string::npos) << info;
    EXPECT_NE(info.find("WAVE_FORMAT_IEEE_FLOAT"), std::string::npos) << info;
    // Both spellings are checked because sndfile-info prints the frame count in two places.
    EXPECT_NE(info.find("frames  : 3\n"), std::string::npos) << info;
    EXPECT_NE(info.find("Frames      : 3\n"), std::string::npos) << info;
}

TEST(CliExport, WrongInputsAreRefusedWithoutAFile) {
    TempDir dir;
    const std::string wav = HalfDelayedWave(dir);
    struct Case {
        std::vector<std::string> words;
        const char* message;
    };
    const std::string out = dir.Path("out");
    // Each case passes the plain wave, which is not a response, not an impulse and not a
    // coefficient file, so each export must refuse it.
    const Case cases[] = {
        {{"export", "frd", wav, "-o", out}, xmsg::kNoResponse},
        {{"export", "irwav", wav, "-o", out}, xmsg::kNoImpulse},
        {{"export", "sos-header", wav, "-o", out}, xmsg::kNotCoefFile},
    };
    for (const Case& c : cases) {
        std::string err;
        EXPECT_EQ(RunWords(c.words, &err), 1) << c.words[1];
        EXPECT_NE(err.find(c.message), std::string::npos) << err;
        // A refused export must not leave even an empty output file behind.
        EXPECT_FALSE(std::filesystem::exists(out)) << c.words[1];
    }
    // An unknown export format is a usage error with status 2, not a refused input.
    EXPECT_EQ(RunWords({"export", "png", wav, "-o", out}), 2);
    std::string err;
    // --coherence is accepted only with a transfer analysis; with a spectrum it is refused and no
    // output file is written.
    EXPECT_EQ(RunWords({"analyze", "spectrum", wav, "--points", "1024", "--coherence",
                        dir.Path("c.csv"), "-o", dir.Path("s.csv")},
                       &err),
              1);
    EXPECT_NE(err.find("--coherence"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dir.Path("s.csv")));
}

} // namespace

// --smooth: each row is the band average of the unsmoothed rows (power for the level, complex
// values for the phase), and the source line says so.
TEST(CliExport, SmoothedResponseAveragesItsBands) {
    TempDir dir;
    const std::string wav = HalfDelayedWave(dir);
    ASSERT_EQ(RunWords({"analyze", "transfer", wav, "--points", "1024", "--window", "hanning", "-o",
                        dir.Path("h.opr")}),
              0);
    ASSERT_EQ(RunWords({"export", "frd", dir.Path("h.opr"), "-o", dir.Path("h.frd")}), 0);
    ASSERT_EQ(
        RunWords({"export", "frd", dir.Path("h.opr"), "-o", dir.Path("s.frd"), "--smooth", "1/3"}),
        0);
    const auto plain = Rows(dir.Path("h.frd"));
    const auto smooth = Rows(dir.Path("s.frd"));
    ASSERT_EQ(smooth.size(), plain.size());
    const int last = static_cast<int>(plain.size()); // row i is bin i + 1 of bins 1 ... 512
    for (int k = 1; k <= last; ++k) {
        double power = 0.0, re = 0.0, im = 0.0;
        int members = 0;
        for (int j = 1; j <= last; ++j) {
            // Bin j joins band k when |log2(j/k)| ≤ 1/6, a band a third of an octave wide. For k =
            // 12 this keeps j from 12·2^(-1/6) ≈ 10.7 to 12·2^(1/6) ≈ 13.5, that is bins 11, 12
            // and 13.
            if (j != k && std::abs(std::log2(double(j) / k)) > 1.0 / 6) continue;
            // Level is turned from dB back to a linear magnitude. Power sums its squares, while re
            // and im sum the complex values that give the averaged phase.
            const double m = std::pow(10.0, plain[j - 1][1] / 20);
            const double p = plain[j - 1][2] * M_PI / 180;
            power += m * m;
            re += m * std::cos(p);
            im += m * std::sin(p);
            ++members;
        }
        // The expected level is 10·log10 of the mean power of the band's members.
        ASSERT_NEAR(smooth[k - 1][1], 10 * std::log10(power / members), 1e-3) << k;
        const double phase = std::atan2(im, re) * 180 / M_PI;
        // std::remainder folds the difference into -180 to 180 degrees, so a phase that wraps
        // around ±180 still compares equal.
        ASSERT_NEAR(std::remainder(smooth[k - 1][2] - phase, 360.0), 0.0, 0.01) << k;
    }
    std::ifstream in(dir.Path("s.frd"));
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("1/3oct smoothed"), std::string::npos);
    std::string err;
    // 1/5 is refused with status 1, and no file is written.
    EXPECT_EQ(
        RunWords({"export", "frd", dir.Path("h.opr"), "-o", dir.Path("x.frd"), "--smooth", "1/5"},
                 &err),
        1);
    EXPECT_NE(err.find("--smooth"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dir.Path("x.frd")));
}

// compare: A - B at the frequencies of A, from any mix of .opr, FRD and REW text.
TEST(CliExport, CompareWritesTheDifference) {
    TempDir dir;
    const std::string wav = HalfDelayedWave(dir);
    ASSERT_EQ(RunWords({"analyze", "transfer", wav, "--points", "1024", "--window", "hanning", "-o",
                        dir.Path("h.opr")}),
              0);
    ASSERT_EQ(RunWords({"export", "rew", dir.Path("h.opr"), "-o", dir.Path("h.txt")}), 0);
    // B: 0 dB and 0 degrees from 100 Hz to 10 kHz, in two rows.
    const std::string flat = "* flat\n100 0 0\n10000 0 0\n";
    TempDir::WriteFile(dir.Path("flat.frd"), std::vector<std::uint8_t>(flat.begin(), flat.end()));
    std::string err;
    ASSERT_EQ(
        RunWords({"compare", dir.Path("h.opr"), dir.Path("flat.frd"), "-o", dir.Path("d.frd")},
                 &err),
        0)
        << err;
    const auto plain = Rows(dir.Path("h.txt"));
    const auto diff = Rows(dir.Path("d.frd"));
    std::vector<std::vector<double>> within;
    // Compare writes rows only where A's frequency lies inside B's span, so the expected rows are
    // A's rows between 100 Hz and 10 kHz.
    for (const auto& r : plain)
        if (r[0] >= 100 && r[0] <= 10000) within.push_back(r);
    ASSERT_EQ(diff.size(), within.size());
    for (std::size_t i = 0; i < diff.size(); ++i) {
        ASSERT_NEAR(diff[i][0], within[i][0], 1e-6);
        ASSERT_NEAR(diff[i][1], within[i][1], 1e-6);
        ASSERT_NEAR(diff[i][2], within[i][2], 1e-6);
    }
    // A result against its own REW text: zero everywhere.
    ASSERT_EQ(RunWords({"compare", dir.Path("h.opr"), dir.Path("h.txt"), "-o", dir.Path("z.frd")}),
              0);
    const auto zero = Rows(dir.Path("z.frd"));
    // A against its own REW text covers all 512 of A's bins, since both share the same
    // frequencies.
    ASSERT_EQ(zero.size(), 512u);
    for (const auto& r : zero) {
        ASSERT_NEAR(r[1], 0.0, 1e-5);
        ASSERT_NEAR(r[2], 0.0, 1e-5);
    }
    // A missing B is refused with status 1 and no output file, while leaving out B entirely is a
    // usage error with status 2.
    EXPECT_EQ(
        RunWords({"compare", dir.Path("h.opr"), dir.Path("nothing.frd"), "-o", dir.Path("n.frd")}),
        1);
    EXPECT_FALSE(std::filesystem::exists(dir.Path("n.frd")));
    EXPECT_EQ(RunWords({"compare", dir.Path("h.opr"), "-o", dir.Path("n.frd")}), 2);
}
