/*
 * Checks the `live` real-time filter commands and `bench` through RunCli, without starting a
 * process. Each live run records both what it fed the filter and what it played, and the test
 * rebuilds the played bytes offline from the recorded input using the same library filter. In the
 * FIR case the input is preceded by zero frames as its starting history, the IIR case starts the
 * cascade from fresh states, and in the flat free-form case the output must be the input shifted
 * by half the taps. Other cases pin the exit codes (2 for an incomplete command, 1 for a refused
 * value) and the five-line shape of the bench report.
 */
#include "cli/CliCommand.h"
#include "document/ScriptedUi.h"
#include "document/settings/BiquadTable.h"
#include "filters/CoefFile.h"
#include "filters/CrTable.h"
#include "filters/PcmFilters.h"
#include "filters/WindowFir.h"
#include "support/WavBuilder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The exit code of RunCli, plus everything it wrote to its output and error streams.
struct RunResult {
    int rc;
    std::string out, err;
};

RunResult RunWords(const std::vector<std::string>& words) {
    std::ostringstream out, err;
    const int rc = RunCli(words, out, err);
    return {rc, out.str(), err.str()};
}

// The data chunk of a 16-bit WAV file.
std::vector<std::uint8_t> WavData(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<std::uint8_t> b((std::istreambuf_iterator<char>(in)),
                                      std::istreambuf_iterator<char>());
    // Chunks start after the 12-byte RIFF/WAVE header, and each has a 4-byte id and a
    // little-endian 4-byte size, so a 16-byte "fmt " chunk at offset 12 puts the next chunk at 12
    // + 8 + 16 = 36.
    for (std::size_t i = 12; i + 8 <= b.size();) {
        const std::uint32_t size = b[i + 4] | (b[i + 5] << 8) | (b[i + 6] << 16) | (b[i + 7] << 24);
        if (std::string(b.begin() + i, b.begin() + i + 4) == "data")
            return {b.begin() + i + 8, b.begin() + i + 8 + size};
        // An odd-sized chunk is followed by one pad byte, which is why size & 1 is added.
        i += 8 + size + (size & 1);
    }
    // A file with no data chunk, or one that could not be read, gives an empty vector.
    return {};
}

std::vector<std::string> Live(const char* command, const TempDir& dir,
                              std::vector<std::string> options) {
    // Every live run uses the same --dut wiring. It records the played output to out.wav and the
    // filter's input to in.wav, which are the two files the tests compare, and the caller's
    // options follow.
    std::vector<std::string> words = {
        "live",           command,
        "--dut",          "in1=src;in2=src;src=noise:6000:5;dut2=gain:0.5,delay:9",
        "--record",       dir.Path("out.wav"),
        "--record-input", dir.Path("in.wav")};
    words.insert(words.end(), options.begin(), options.end());
    return words;
}

} // namespace

// The window-method tool of --design: what it played is FirFilterPcm of what it filtered, with
// zeros as the first history.
TEST(LiveRtFilterCli, DesignedFirPlaysTheOfflineFiltering) {
    TempDir dir;
    const RunResult r = RunWords(
        Live("rtfilter", dir,
             {"--design",
              "fir --shape bpf --window hann --taps 77 --fl 500 "
              "--fh 4000",
              "--buffer", "medium", "--rate", "44100", "--channel", "2", "--seconds", "3"}));
    ASSERT_EQ(r.rc, 0) << r.err;
    EXPECT_NE(r.out.find("frames="), std::string::npos);
    const auto in = WavData(dir.Path("in.wav"));
    const auto out = WavData(dir.Path("out.wav"));
    ASSERT_EQ(in.size(), out.size());
    // Stereo 16-bit is 4 bytes a frame, so three seconds at 44100 Hz is at least 529200 bytes.
    ASSERT_GE(in.size(), 3u * 44100 * 4);

    // The tool's taps: the window-method design of the options at 44.1 kHz.
    std::vector<double> taps(77);
    DesignWindowFir(shape::BandPass, firwin::Hann, 77, 500.0, 4000.0, 44100.0, taps.data());
    // The 77 zero frames (77 * 4 bytes) stand for the zero history before the first recorded
    // sample.
    std::vector<std::uint8_t> work(77 * 4, 0);
    work.insert(work.end(), in.begin(), in.end());
    std::vector<std::uint8_t> expected(work.size());
    FirFilterPcm(chmode::Ch2, static_cast<int>(work.size() / 4), pcm::Stereo16, 77, taps.data(), 0,
                 work.data(), expected.data());
    // Only the first in.size() bytes are compared, which is the length of the recording.
    expected.resize(in.size());
    EXPECT_TRUE(out == expected);
}

// An IIR coefficient file runs in the IIR tool: what it played is CascadeFilterPcm of what it
// filtered with the sections read from the file.
TEST(LiveRtFilterCli, IirCoefficientFilePlaysTheOfflineCascade) {
    TempDir dir;
    const RunResult d = RunWords({"design", "cascade", "--type", "butter", "--shape", "lpf",
                                  "--order", "5", "--fl", "2000", "-o", dir.Path("iir.csv")});
    ASSERT_EQ(d.rc, 0) << d.err;
    const RunResult r = RunWords(Live(
        "rtfilter", dir, {"--coef", dir.Path("iir.csv"), "--buffer", "small", "--seconds", "2"}));
    ASSERT_EQ(r.rc, 0) << r.err;
    const auto in = WavData(dir.Path("in.wav"));
    const auto out = WavData(dir.Path("out.wav"));
    ASSERT_EQ(in.size(), out.size());
    CScriptedUi ui;
    CoefFileHeader h;
    BiquadTable table;
    // ReadIirFile returns 1 on success and fills in the section count and the sections that the
    // cascade uses.
    ASSERT_EQ(CoefFile(ui).ReadIirFile(dir.Path("iir.csv"), h, table), 1);
    std::vector<std::uint8_t> expected(in.size());
    // Both states are default-constructed, matching a cascade that starts at the beginning of the
    // run.
    CascadeState s1, s2;
    CascadeFilterPcm(chmode::Both, 1.0, static_cast<int>(in.size()), 4, pcm::Stereo16, h.count,
                     table, s1, s2, 0, in.data(), expected.data());
    EXPECT_TRUE(out == expected);
}

// A flat line at 0 dB is a pure delay of half the taps.
TEST(LiveRtFilterCli, FlatFreeFormIsAPureDelay) {
    TempDir dir;
    const RunResult r = RunWords(
        Live("freeform", dir, {"--points", "128", "--shape", "20:0; 20000:0", "--seconds", "1"}));
    ASSERT_EQ(r.rc, 0) << r.err;
    // 128 points give 128 taps, so the expected delay is 64 frames.
    EXPECT_NE(r.out.find("taps=128\n"), std::string::npos);
    const auto in = WavData(dir.Path("in.wav"));
    const auto out = WavData(dir.Path("out.wav"));
    ASSERT_EQ(in.size(), out.size());
    // The expected output is 64 frames of silence (64 * 4 bytes), then the input without its last
    // 64 frames, so its length stays equal to the recording's.
    std::vector<std::uint8_t> expected(64 * 4, 0);
    expected.insert(expected.end(), in.begin(), in.end() - 64 * 4);
    EXPECT_TRUE(out == expected);
}

TEST(LiveRtFilterCli, RefusesIncompleteCommands) {
    // An empty --dut with neither --design nor --coef is incomplete and gives exit code 2, as does
    // the unknown design name below.
    EXPECT_EQ(RunWords({"live", "rtfilter", "--dut", "", "--seconds", "1"}).rc, 2);
    EXPECT_EQ(
        RunWords({"live", "rtfilter", "--dut", "", "--design", "nonsense", "--seconds", "1"}).rc,
        2);
    const RunResult kaiser =
        RunWords({"live", "rtfilter", "--dut", "", "--design",
                  "kaiser --shape lpf --atten 95 --transition 500 --fl 2000", "--seconds", "1"});
    // A known design with an out-of-range value is refused with exit code 1: 95 dB lies outside
    // the 10 to 90 dB range its message names, and 2049 points lie above the 2048 limit in the
    // free-form message.
    EXPECT_EQ(kaiser.rc, 1);
    EXPECT_NE(kaiser.err.find("10～90dBの範囲で設定して下さい"), std::string::npos);
    const RunResult free = RunWords({"live", "freeform", "--dut", "", "--points", "2049", "--shape",
                                     "20:0; 20000:0", "--seconds", "1"});
    EXPECT_EQ(free.rc, 1);
    EXPECT_NE(free.err.find("32～2048までのﾀｯﾌﾟ数でお願いします。"), std::string::npos);
}

TEST(BenchCli, PrintsTheFourTimesAndTheVerdict) {
    const RunResult r = RunWords({"bench", "--seconds", "0.4"});
    ASSERT_EQ(r.rc, 0) << r.err;
    std::istringstream lines(r.out);
    std::string line;
    std::vector<std::string> all;
    while (std::getline(lines, line)) all.push_back(line);
    // The report is four timing lines followed by a verdict line.
    ASSERT_EQ(all.size(), 5u) << r.out;
    // rfind(prefix, 0) == 0 tests that the line starts with its label and point count.
    EXPECT_EQ(all[0].rfind("DFT:8192点 ", 0), 0u);
    EXPECT_EQ(all[1].rfind("FFT:8192点 ", 0), 0u);
    EXPECT_EQ(all[2].rfind("Conv:2400x1024点 ", 0), 0u);
    // The fast-convolution line is fixed text that always shows 999.999 ms.
    EXPECT_EQ(all[3], "FastConv:8192x8192点 999.999ms(準備中)");
    for (int i = 0; i < 3; ++i) {
        // The time follows the first space, and stod reads the number and stops at "ms".
        const double ms = std::stod(all[i].substr(all[i].find(' ') + 1));
        EXPECT_GT(ms, 0.0) << all[i];
        EXPECT_LT(ms, 999.0) << all[i];
    }
    // The verdict must be one of three fixed lines.
    EXPECT_TRUE(all[4] == "Excellent!!" || all[4] == "Good!!" ||
                all[4] == "Let's go to PC Shop! ASAP!")
        << all[4];
}
