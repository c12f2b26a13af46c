// `info` and `filter` on 24-bit and float recordings written by SoX: the real format is printed,
// and the filtered file keeps the recording's format, as SoX and libsndfile read it back.
#include "LiveCliSupport.h"
#include "cli/CliCommand.h"
#include "document/CKymoDoc.h"
#include "document/DocMessages.h"
#include "document/ScriptedUi.h"
#include "support/WavBuilder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>

namespace {

// Standard output and error of a shell command, and its exit status.
std::pair<int, std::string> Shell(const std::string& command) {
    std::string text;
    FILE* p = popen((command + " 2>&1").c_str(), "r");
    if (!p) return {-1, text};
    char buf[512];
    while (std::fgets(buf, sizeof buf, p)) text += buf;
    return {pclose(p), text};
}

std::string Sox(const TempDir& dir, const std::string& encoding, const std::string& name) {
    const std::string path = dir.Path(name);
    EXPECT_EQ(Shell("sox -D -n -r 48000 -c 2 " + encoding + " '" + path +
                    "' synth 0.25 sine 1000 sine 3000 vol 0.5")
                  .first,
              0);
    return path;
}

struct Recording {
    const char* name;
    const char* encoding;  // SoX options
    const char* infoLines; // what `info` adds for it
    const char* soxiBits;
    const char* soxiEncoding;
};

const Recording kRecordings[] = {
    {"s24.wav", "-b 24", "m_nWavFormatType=65534\nformat=24bit整数PCM (WAVE_FORMAT_EXTENSIBLE)\n",
     "24", "Signed Integer PCM"},
    {"f32.wav", "-e floating-point -b 32", "m_nWavFormatType=3\nformat=32bit浮動小数点\n", "32",
     "Floating Point PCM"},
};

TEST(CliWideWave, InfoPrintsTheRealFormat) {
    TempDir dir;
    for (const Recording& r : kRecordings) {
        const auto res = RunCliWords({"info", Sox(dir, r.encoding, r.name)});
        ASSERT_EQ(res.rc, 0) << res.err;
        EXPECT_NE(res.out.find(std::string("m_nBitsPerSample=") + r.soxiBits + "\n"),
                  std::string::npos)
            << res.out;
        EXPECT_NE(res.out.find(r.infoLines), std::string::npos) << res.out;
        EXPECT_EQ(res.err, "");
    }
}

TEST(CliWideWave, FilterKeepsTheRecordingsFormat) {
    TempDir dir;
    ASSERT_EQ(RunCliWords({"design", "kaiser", "--shape", "lpf", "--atten", "50", "--transition",
                           "1000", "--fl", "2000", "--fs", "48000", "-o", dir.Path("lp.csv")})
                  .rc,
              0);
    for (const Recording& r : kRecordings) {
        const std::string in = Sox(dir, r.encoding, r.name);
        const std::string out = dir.Path(std::string("out-") + r.name);
        const auto res = RunCliWords({"filter", in, "--coef", dir.Path("lp.csv"), "-o", out});
        ASSERT_EQ(res.rc, 0) << res.err;
        // Same header, same size: the samples were filtered in place in their own format.
        const auto before = TempDir::ReadFile(in);
        const auto after = TempDir::ReadFile(out);
        ASSERT_EQ(after.size(), before.size());
        const auto [bitsStatus, bits] = Shell("soxi -b '" + out + "'");
        EXPECT_EQ(bitsStatus, 0);
        EXPECT_EQ(bits, std::string(r.soxiBits) + "\n");
        const auto [encStatus, encoding] = Shell("soxi -e '" + out + "'");
        EXPECT_EQ(encStatus, 0);
        EXPECT_EQ(encoding, std::string(r.soxiEncoding) + "\n");
        const auto [infoStatus, info] = Shell("sndfile-info '" + out + "'");
        EXPECT_EQ(infoStatus, 0);
        EXPECT_NE(info.find("Frames      : 12000"), std::string::npos) << info;
        // The 3 kHz tone of channel 2 is gone, the 1 kHz tone of channel 1 stays: SoX's own
        // measure of the filtered file's channels.
        const auto [statStatus, stat] =
            Shell("sox '" + out + "' -n remix 2 stat 2>&1 | grep 'Maximum amplitude'");
        EXPECT_EQ(statStatus, 0);
        const double peak2 = std::atof(stat.substr(stat.find(':') + 1).c_str());
        EXPECT_LT(peak2, 0.5 * 0.0032 * 1.5) << stat; // 50 dB down
        const auto [stat1Status, stat1] =
            Shell("sox '" + out + "' -n remix 1 stat 2>&1 | grep 'Maximum amplitude'");
        EXPECT_EQ(stat1Status, 0);
        EXPECT_NEAR(std::atof(stat1.substr(stat1.find(':') + 1).c_str()), 0.5, 0.01) << stat1;
    }
}

// A layout still refused: its one message, exit status 1, nothing printed.
TEST(CliWideWave, RefusedFormatGivesItsOneMessage) {
    TempDir dir;
    WavFormat f;
    f.channels = 1;
    f.formatTag = 3;
    f.bits = 64;
    f.rawData = std::vector<std::uint8_t>(16, 0);
    TempDir::WriteFile(dir.Path("f64.wav"), BuildWav(f, {}));
    const auto res = RunCliWords({"info", dir.Path("f64.wav")});
    EXPECT_EQ(res.rc, 1);
    EXPECT_EQ(res.out, "");
    EXPECT_EQ(res.err, std::string(msg::kNoWide) + "\n");
}

} // namespace
