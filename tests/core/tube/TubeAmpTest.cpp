/*
 * Tests the tube stage: the processor that shapes interleaved samples, and the computation that
 * builds a stage model from tube data and settings. Quadratic builds a model whose curve is a
 * known quadratic, so the distortion can be checked against a closed form. Sine32 and Left32 write
 * and read 32-bit stereo frames of 8 bytes, and SettingsOf copies each tube's values from TubeData
 * into the settings. Further tests cover through mode, saturation without wrap-around, every
 * built-in device in every circuit, out-of-range wanted power, a singular differential fit,
 * follower messages and the differential pair's quiescent point.
 */
#include "document/ScriptedUi.h"
#include "dsp/MathConstants.h"
#include "tube/TubeAmpCompute.h"
#include "tube/TubeBuiltins.h"
#include "tube/TubeData.h"
#include "tube/TubeMessages.h"
#include "tube/TubeProcessor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

namespace {

// A stage whose transfer is exactly P = a + b e + c e^2 (e = Eg - Eg0).
TubeAmpModel Quadratic(double a, double b, double c, double eg0, double amp) {
    // The curve is centred at eg0 with scale 1, and only its first three coefficients are
    // non-zero, so its value at eg0 is a, which p0 also holds.
    TubeAmpModel m;
    TubeRecord& r = m.rec[0];
    r.curve.centre = eg0;
    r.curve.scale = 1.0;
    r.curve.c = {a, b, c, 0, 0, 0, 0, 0};
    r.eg0 = eg0;
    r.a = amp;
    r.p0 = a;
    r.d = -b * amp * 2.0;
    // The range spans 1000 either side of eg0, far wider than the test inputs, and plo and phi
    // hold the curve's values at its two ends.
    r.lo = eg0 - 1000.0;
    r.hi = eg0 + 1000.0;
    r.plo = r.curve(r.lo);
    r.phi = r.curve(r.hi);
    return m;
}

// Writes a 1 kHz sine at fraction of full scale into both 32-bit channels of each 8-byte frame.
std::vector<std::uint8_t> Sine32(double fraction, int frames, int rate) {
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(frames) * 8);
    for (int i = 0; i < frames; ++i) {
        const auto v = static_cast<std::int32_t>(fraction * 2147483647.0 *
                                                 std::sin(kTwoPi * 1000.0 * i / rate));
        std::memcpy(&bytes[static_cast<std::size_t>(i) * 8], &v, 4);
        std::memcpy(&bytes[static_cast<std::size_t>(i) * 8 + 4], &v, 4);
    }
    return bytes;
}

// Reads the left channel only, the first 4 bytes of each 8-byte frame, as floats for
// TubeSignalThd.
std::vector<float> Left32(const std::vector<std::uint8_t>& bytes) {
    std::vector<float> out(bytes.size() / 8);
    for (std::size_t i = 0; i < out.size(); ++i) {
        std::int32_t v = 0;
        std::memcpy(&v, &bytes[i * 8], 4);
        out[i] = static_cast<float>(v);
    }
    return out;
}

// Copies both tubes' supply, load, current and bias values, and sets the same bias method on each
// tube.
TubeAmpSettings SettingsOf(const TubeData& d, int circuit, int bias, double wanted) {
    TubeAmpSettings s;
    s.circuit = circuit;
    s.bias = bias;
    s.wanted = wanted;
    for (int t = 0; t < 2; ++t) {
        s.tube[t].supply = d.both[TubeData::Supply][t];
        s.tube[t].load = d.both[TubeData::Load][t];
        s.tube[t].current = d.both[TubeData::ConstCurrent][t];
        s.tube[t].gridBias = d.both[TubeData::GridBias][t];
        s.tube[t].cathodeBias = d.both[TubeData::CathodeBias][t];
        s.tube[t].bias = bias;
    }
    return s;
}

} // namespace

// The expected THD is 100 × |c| × fraction × amp / (2|b|). At fraction 0.5 this is 100 × 0.04 ×
// 0.5 × 20 / 6 ≈ 6.67 %, checked within 1 % plus 0.001. Width code 3 matches Sine32's 8-byte
// frames.
TEST(TubeAmp, QuadraticTransferGivesTheClosedFormDistortion) {
    const int rate = 48000;
    const double b = -3.0, c = 0.04, amp = 20.0;
    for (double fraction : {0.25, 0.5, 0.9}) {
        CTubeProcessor p;
        p.SetModel(Quadratic(250.0, b, c, -40.0, amp));
        auto bytes = Sine32(fraction, 16384, rate);
        p.Process(bytes.data(), 16384, 3, nullptr, nullptr);
        const double thd = TubeSignalThd(Left32(bytes), rate);
        const double expected = 100.0 * std::fabs(c) * fraction * amp / (2.0 * std::fabs(b));
        EXPECT_NEAR(thd, expected, 0.01 * expected + 0.001) << fraction;
    }
}

// Width 1 uses 4-byte frames and width 3 uses 8-byte frames. Through mode must leave the bytes
// untouched even with offsets set and wave buffers given. Turning it off must change them.
TEST(TubeAmp, ThroughLeavesEverySampleAsItWas) {
    std::mt19937 random(7);
    for (int width : {1, 3}) {
        const int bytesPerFrame = width == 1 ? 4 : 8;
        std::vector<std::uint8_t> bytes(4096 * bytesPerFrame);
        for (auto& v : bytes) v = static_cast<std::uint8_t>(random());
        const auto original = bytes;
        CTubeProcessor p;
        p.SetModel(Quadratic(250.0, -3.0, 0.04, -40.0, 20.0));
        p.SetOffsets(3.0f, -2.0f);
        p.SetThrough(true);
        std::vector<float> w1(4096), w2(4096);
        p.Process(bytes.data(), 4096, width, w1.data(), w2.data());
        EXPECT_EQ(bytes, original) << width;
        p.SetThrough(false);
        p.Process(bytes.data(), 4096, width, nullptr, nullptr);
        EXPECT_NE(bytes, original) << width;
    }
}

// The largest positive input comes out as the most negative value and vice versa. The 16-bit path
// stops at −32767, not −32768.
TEST(TubeAmp, OutputIsLimitedWithoutWrapping) {
    // A gain of 4 drives the output far beyond full scale at both ends.
    TubeAmpModel m = Quadratic(250.0, -3.0, 0.0, -40.0, 20.0);
    m.rec[0].d = 15.0;
    CTubeProcessor p;
    p.SetModel(m);
    std::vector<std::uint8_t> bytes(16);
    const std::int32_t in[2] = {2147483647, -2147483647 - 1};
    std::memcpy(&bytes[0], &in[0], 4);
    std::memcpy(&bytes[8], &in[1], 4);
    p.Process(bytes.data(), 2, 3, nullptr, nullptr);
    std::int32_t out[2];
    std::memcpy(&out[0], &bytes[0], 4);
    std::memcpy(&out[1], &bytes[8], 4);
    EXPECT_EQ(out[0], -2147483647 - 1);
    EXPECT_EQ(out[1], 2147483647);
    std::vector<std::uint8_t> b16(8);
    const std::int16_t in16[2] = {32767, -32768};
    std::memcpy(&b16[0], &in16[0], 2);
    std::memcpy(&b16[4], &in16[1], 2);
    p.Process(b16.data(), 2, 1, nullptr, nullptr);
    std::int16_t o16[2];
    std::memcpy(&o16[0], &b16[0], 2);
    std::memcpy(&o16[1], &b16[4], 2);
    EXPECT_EQ(o16[0], -32767);
    EXPECT_EQ(o16[1], 32767);
}

// Device 2 is asked for 0.002 and the others for 1.0. Circuit 0 fills only the first record, so
// only that one is checked there.
TEST(TubeAmp, BuiltinDevicesComputeInEveryCircuit) {
    for (int device = 0; device < 3; ++device)
        for (int circuit = 0; circuit < 3; ++circuit) {
            TubeData d;
            ASSERT_TRUE(tube::BuiltinDevice(device, d));
            const double wanted = device == 2 ? 0.002 : 1.0;
            CScriptedUi ui;
            TubeAmpResult res;
            const bool ok = ComputeTubeAmp(ui, d, SettingsOf(d, circuit, 0, wanted), res);
            ASSERT_TRUE(ok) << device << "/" << circuit << ": "
                            << (ui.messages.empty() ? "" : ui.messages.back().text);
            EXPECT_GE(res.levels.size(), 2u);
            EXPECT_GT(res.maxPower, 0.0);
            EXPECT_GT(res.setThd, 0.0);
            EXPECT_LT(res.setThd, 10.0);
            for (int t = 0; t < (circuit == 0 ? 1 : 2); ++t) {
                EXPECT_NE(res.model.rec[t].d, 0.0);
                EXPECT_TRUE(std::isfinite(res.model.rec[t].d));
            }
        }
}

// Wanted powers far below and far above what the walk reaches both fail with the output-fault
// message.
TEST(TubeAmp, WantedPowerOutsideTheWalkFails) {
    TubeData d;
    ASSERT_TRUE(tube::BuiltinDevice(0, d));
    for (double wanted : {1.0e-6, 1.0e3}) {
        CScriptedUi ui;
        TubeAmpResult res;
        EXPECT_FALSE(ComputeTubeAmp(ui, d, SettingsOf(d, 0, 0, wanted), res)) << wanted;
        ASSERT_FALSE(ui.messages.empty());
        EXPECT_EQ(ui.messages.back().text, tubemsg::kOutputFault);
    }
}

// A differential pair whose curve fit is singular (five curves for a six-term fit) shows
// "解がおかしい！！" for each tube and goes on with the tubes' own curves about the common
// operating point.
TEST(TubeAmp, DifferentialGoesOnAfterASingularPairFit) {
    TubeData d;
    ASSERT_TRUE(tube::BuiltinDevice(0, d));
    // Every other curve of the 2A3: grids 0, -20, ..., -80 V.
    std::vector<TubeData::Curve> five;
    // Taking indices 0, 2, 4, 6 and 8 keeps five curves, so the curve count and the grid step are
    // updated to match.
    for (int i = 0; i < 10; i += 2) five.push_back(d.curves[static_cast<std::size_t>(i)]);
    d.curves = five;
    d.com[TubeData::CurveCount] = 5;
    d.com[TubeData::GridStep] = -20;
    CScriptedUi ui;
    TubeAmpResult res;
    const bool ok = ComputeTubeAmp(ui, d, SettingsOf(d, tube::kDifferential, 0, 0.3), res);
    int singular = 0;
    for (const auto& m : ui.messages) singular += m.text == tubemsg::kSingular;
    // One singular message per tube of the pair.
    EXPECT_EQ(singular, 2);
    ASSERT_TRUE(ok) << ui.MessageTexts().size() << ": " << ui.messages.front().text;
    EXPECT_GE(res.levels.size(), 2u);
    for (int t = 0; t < 2; ++t) {
        EXPECT_TRUE(std::isfinite(res.model.rec[t].d));
        EXPECT_NE(res.model.rec[t].d, 0.0);
        // The tube's own curve, taken at the common operating point.
        EXPECT_DOUBLE_EQ(res.model.rec[t].curve(res.model.rec[t].eg0),
                         res.tube[t].curve(res.model.rec[t].eg0));
    }
    EXPECT_EQ(res.model.rec[0].eg0, res.model.rec[1].eg0);
}

// The follower warning names the tube in the push-pull circuits.
TEST(TubeAmp, FollowerWarningsNameTheTube) {
    struct Case {
        int circuit;
        bool upper, lower;
        std::vector<std::string> texts;
    };
    const Case cases[] = {
        {tube::kSingle, false, false, {}},
        {tube::kSingle, true, false, {tubemsg::kFollower}},
        {tube::kPushPull, true, false, {tubemsg::kFollowerUpper}},
        {tube::kPushPull, false, true, {tubemsg::kFollowerLower}},
        {tube::kPushPull, true, true, {tubemsg::kFollowerUpper, tubemsg::kFollowerLower}},
        {tube::kPushPull, false, false, {}},
    };
    // The follower messages come in upper-then-lower order and only for the flags that are set;
    // the single circuit uses the unnamed text.
    for (const Case& c : cases) {
        TubeAmpResult r;
        r.tube[0].follower = c.upper;
        r.tube[1].follower = c.lower;
        EXPECT_EQ(TubeFollowerMessages(r, c.circuit), c.texts) << c.circuit << c.upper << c.lower;
    }
    // The exact text is pinned, so any edit to the lower-tube message must change this expectation
    // too.
    EXPECT_EQ(
        std::string(tubemsg::kFollowerLower),
        "下側球がｶｿｰﾄﾞ全帰還(ﾌｫﾛﾜｰ)になりそうなの\n　ﾊﾞｲｱｽ電圧を小さくして下さい...あしからず！");
}

// The differential pair's quiescent currents are those of the common operating point: together
// just below twice the set current, at one grid voltage for both tubes, on each load line.
TEST(TubeAmp, DifferentialQuiescentPointIsThePairs) {
    // The pair's currents together fall between 98 % and 100 % of twice the set current. Both
    // tubes share one grid voltage, and each plate voltage lies on its own load line: supply − iq
    // × load.
    TubeData d;
    ASSERT_TRUE(tube::BuiltinDevice(0, d));
    const TubeAmpSettings s = SettingsOf(d, tube::kDifferential, 0, 1.0);
    CScriptedUi ui;
    TubeAmpResult res;
    ASSERT_TRUE(ComputeTubeAmp(ui, d, s, res));
    const double total = res.tube[0].iq + res.tube[1].iq;
    const double iset = s.tube[0].current;
    EXPECT_LT(total, 2.0 * iset);
    EXPECT_GT(total, 2.0 * iset * 0.98);
    EXPECT_EQ(res.tube[0].eg0, res.tube[1].eg0);
    EXPECT_EQ(res.tube[0].eg0, res.model.rec[0].eg0);
    for (int t = 0; t < 2; ++t)
        EXPECT_DOUBLE_EQ(res.tube[t].epq, s.tube[t].supply - res.tube[t].iq * s.tube[t].load);
}
