/*
 * Tests the "fft" command on a generated 16-bit stereo 48 kHz sine whose frequency lies exactly on
 * bin 64 of a 1024-point record. The first test checks the .opr layout (a 16-byte header, then
 * 1024 real floats, then 1024 imaginary floats), the bin magnitude and the text "info" prints for
 * that file. The other tests check a Hanning-windowed CSV export, that bad parameters exit with
 * status 1 and a message, and that the largest accepted Kaiser beta gives finite bins. Each test
 * builds its own Fixture, so every run gets a fresh directory and wave.
 */
#include "cli/CliCommand.h"
#include "document/ByteOrder.h"
#include "support/WavBuilder.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <sstream>

namespace {

// Skips the 16-byte header and reads the little-endian 32-bit pattern at float slot index. Real
// parts sit at slots 0..1023 and imaginary parts at 1024..2047, so bin 64 is read at 64 and 1088;
// slot 1088 starts at byte 16 + 4·1088 = 4368.
float FloatAt(const std::vector<std::uint8_t>& b, std::size_t index) {
    return std::bit_cast<float>(ReadLe32(b.data() + 16 + 4 * index));
}

// dir must stay declared before wav, because members initialise in declaration order and wav's
// initialiser calls dir.Path.
struct Fixture {
    TempDir dir;
    std::string wav = dir.Path("sine.wav");
    Fixture() {
        // 64/1024 cycles per sample is 3000 Hz at 48 kHz, a period of 16 samples, so 4096 frames
        // hold any 1024-frame record with no partial period.
        WavFormat format; // 16-bit stereo, 48 kHz
        // Bin 64 of 1024 points: 64 whole periods per record.
        TempDir::WriteFile(wav, BuildWav(format, SineSamples(4096, 2, 32767, 64.0 / 1024)));
    }
};

} // namespace

TEST(CliFft, FullScaleSineOnABinReadsHalfItsAmplitude) {
    Fixture f;
    const std::string opr = f.dir.Path("s.opr");
    std::ostringstream out, err;
    // Frames 100..1123 lie inside the 4096 written, and a start that is not a multiple of 16 only
    // shifts the phase of bin 64.
    ASSERT_EQ(RunCli({"fft", f.wav, "--start", "100", "--points", "1024", "-o", opr}, out, err), 0)
        << err.str();
    const auto bytes = TempDir::ReadFile(opr);
    // 16 + 2·4·1024 = 8208 bytes: one complex record of 1024 points.
    ASSERT_EQ(bytes.size(), 16u + 2 * 4 * 1024);
    EXPECT_TRUE(HasTag(bytes.data(), "OPER"));
    // The magnitude hypot(re, im) does not depend on the phase that the start offset gives.
    const double mag = std::hypot(FloatAt(bytes, 64), FloatAt(bytes, 1024 + 64));
    // The test requires a sine of amplitude A to read A/2 at its bin: 32767/2 = 16383.5, within 1.
    EXPECT_NEAR(mag, 32767.0 / 2, 1.0);
    // 20·log10(16383.5) ≈ 84.29 dB.
    EXPECT_NEAR(20 * std::log10(mag), 84.3, 0.05);
    // The record holds whole periods, so the next bin gets almost nothing and stays below 1.
    EXPECT_LT(std::hypot(FloatAt(bytes, 65), FloatAt(bytes, 1024 + 65)), 1.0);

    std::ostringstream info, infoErr;
    ASSERT_EQ(RunCli({"info", opr}, info, infoErr), 0) << infoErr.str();
    // The figures follow from N = 1024 at 48000 Hz: dt = 1/48000 = 2.083333e-05 s, step 48000/1024
    // = 46.875 Hz, span 1024/48000 = 0.0213333 s, and 128·2^3 = 1024 for m_nPow=3.
    EXPECT_EQ(info.str(), "disp_mode1=2\n"
                          "disp_mode3=0\n"
                          "magic=OPER\n"
                          "m_nPow=3\n"
                          "N=1024\n"
                          "m_fDt=2.083333e-05\n"
                          "content=complex result (spectrum or transfer function), real and "
                          "imaginary parts\n"
                          "channels=one complex record\n"
                          "frequency_range=0 .. 24000 Hz, step 46.875 Hz\n"
                          "time_span=0.0213333 s (sampling rate 48000 Hz)\n");
}

TEST(CliFft, WindowedChannelTwoToCsv) {
    Fixture f;
    const std::string csv = f.dir.Path("s.csv");
    std::ostringstream out, err;
    ASSERT_EQ(RunCli({"fft", f.wav, "--start", "0", "--points", "1024", "--channel", "2",
                      "--window", "hanning", "-o", csv},
                     out, err),
              0)
        << err.str();
    const auto bytes = TempDir::ReadFile(csv);
    const std::string text(bytes.begin(), bytes.end());
    // Row 64 holds the time sample, then Re and Im of bin 64: Hanning halves the peak.
    std::size_t at = 0;
    // Advances past 64 CRLF line ends, so at points at the 65th line (index 64) of the file.
    for (int row = 0; row < 64; ++row) at = text.find("\r\n", at) + 2;
    // Cuts the line off at its own CRLF, so the parse below sees only that row.
    std::istringstream line(text.substr(at, text.find("\r\n", at) - at));
    double t, re, im;
    char comma;
    // The char reads consume each comma between the three numbers.
    line >> t >> comma >> re >> comma >> im;
    // Half of the 32767/2 peak is 8191.75; the tolerance is 2.
    EXPECT_NEAR(std::hypot(re, im), 32767.0 / 4, 2.0);
}

TEST(CliFft, InvalidParametersExitWithAMessage) {
    Fixture f;
    const std::string o = f.dir.Path("x.opr");
    struct Case {
        std::vector<std::string> words;
        const char* message;
    };
    // The rejected inputs, in order: 1000 points, start 4000 (4000 + 1024 passes the 4096 frames),
    // an unknown window name, channel 3 on a stereo wave, a .txt output, Kaiser beta 200, and a
    // NaN beta. The NaN case matches only the leading part of the beta message.
    const Case cases[] = {
        {{"fft", f.wav, "--start", "0", "--points", "1000", "-o", o}, "--points"},
        {{"fft", f.wav, "--start", "4000", "--points", "1024", "-o", o}, "does not fit"},
        {{"fft", f.wav, "--start", "0", "--points", "1024", "--window", "x", "-o", o}, "--window"},
        {{"fft", f.wav, "--start", "0", "--points", "1024", "--channel", "3", "-o", o},
         "--channel"},
        {{"fft", f.wav, "--start", "0", "--points", "1024", "-o", f.dir.Path("x.txt")},
         "拡張子を指定して下さい(*.opr|*.csv)"},
        {{"fft", f.wav, "--start", "0", "--points", "1024", "--window", "kaiser", "--beta", "200",
          "-o", o},
         "--beta: β値が大きすぎます。β=-150～150の範囲で設定して下さい。"},
        {{"fft", f.wav, "--start", "0", "--points", "1024", "--window", "kaiser", "--beta", "nan",
          "-o", o},
         "--beta: β値が大きすぎます。"},
    };
    for (const Case& c : cases) {
        std::ostringstream out, err;
        // Every case must exit with status 1, and the streamed text names the case that fails.
        EXPECT_EQ(RunCli(c.words, out, err), 1) << c.message;
        EXPECT_NE(err.str().find(c.message), std::string::npos) << err.str();
    }
}

// 150 is the top of the beta range that the message in the previous test allows.
TEST(CliFft, LargestKaiserBetaGivesFiniteBins) {
    Fixture f;
    const std::string opr = f.dir.Path("k.opr");
    std::ostringstream out, err;
    ASSERT_EQ(RunCli({"fft", f.wav, "--start", "0", "--points", "1024", "--window", "kaiser",
                      "--beta", "150", "-o", opr},
                     out, err),
              0)
        << err.str();
    const auto bytes = TempDir::ReadFile(opr);
    ASSERT_EQ(bytes.size(), 16u + 2 * 4 * 1024);
    // Checks all 2048 floats, real and imaginary, for NaN and infinity.
    for (std::size_t i = 0; i < 2 * 1024; ++i) ASSERT_TRUE(std::isfinite(FloatAt(bytes, i))) << i;
    EXPECT_GT(std::hypot(FloatAt(bytes, 64), FloatAt(bytes, 1024 + 64)), 100.0);
}
