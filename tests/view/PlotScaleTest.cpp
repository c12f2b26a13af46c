/*
 * Checks the plot scale helpers against worked numbers. The log frequency axis is built from the
 * reciprocal of half the rate and the point count, and maps frequency to x and back. The decibel
 * scale takes its span from a table or from the given bounds, and clamps levels when mapping them
 * to y. The phase fraction places an angle in the centred or shifted presentation, and its order
 * key must sort as the fractions do.
 */
#include "view/PlotScale.h"
#include "support/CaseNames.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

namespace {

TEST(LogAxis, Cd44100With2048PointsSpansFourDecadesInKilohertz) {
    // 2/44100 is the reciprocal of half the rate, 22050 Hz; with 2048 points each bin is
    // 44100/2048 ≈ 21.5 Hz wide.
    const LogAxis a = MakeLogAxis(2.0 / 44100, 2048);
    EXPECT_EQ(a.unit, "         [kHz]");
    EXPECT_EQ(a.o, 5);
    EXPECT_EQ(a.E, 4);
    EXPECT_EQ(a.topLabel, 100);
    // The top label (100 kHz) lies above the highest bin (22.05 kHz), and the axis starts at 10 Hz.
    const double xTop = a.XOf(1e5, 100, 340);
    // XOf takes the left edge and the width, so 100 kHz maps to 100 + 340 = 440, the right edge.
    EXPECT_NEAR(xTop, 440, 1e-9);
    // Bin 1023, the last below N/2, is about 22 kHz and so lies left of that edge.
    EXPECT_LT(a.XOf(1023 * a.binHz, 100, 340), xTop);
    EXPECT_NEAR(a.XOf(10, 100, 340), 100, 1e-9);
    EXPECT_NEAR(a.FrequencyAt(a.XOf(1234.5, 100, 340), 100, 340), 1234.5, 1e-6);
    EXPECT_EQ(a.MiddleLabel(), "1.00         [kHz]");
}

// The top label is the next power of ten above half the rate, written in the unit that makes it 1,
// 10 or 100: 24000 Hz gives 100000 Hz, shown as 100 kHz; 500 Hz gives 1 kHz; 0.05 Hz gives 100
// mHz.
struct UnitCase {
    double halfRate; // 1/e
    const char* unit;
    int topLabel;
};

class LogAxisUnits : public ::testing::TestWithParam<UnitCase> {};

TEST_P(LogAxisUnits, UnitAndTopLabelFollowTheDecadeOfHalfTheRate) {
    const UnitCase& c = GetParam();
    const LogAxis a = MakeLogAxis(1.0 / c.halfRate, 1024);
    EXPECT_EQ(a.unit, c.unit);
    EXPECT_EQ(a.topLabel, c.topLabel);
}

INSTANTIATE_TEST_SUITE_P(
    Decades, LogAxisUnits,
    ::testing::Values(UnitCase{24000, "         [kHz]", 100}, UnitCase{500, "         [kHz]", 1},
                      UnitCase{50, "          [Hz]", 100}, UnitCase{5, "          [Hz]", 10},
                      UnitCase{0.05, "         [mHz]", 100}, UnitCase{2e-5, "         [μHz]", 100},
                      UnitCase{2e-10, "         [nHz]", 1}, UnitCase{5e6, "         [MHz]", 10},
                      UnitCase{5e9, "         [GHz]", 10}),
    CaseIndexName());

// The range 0.5 − (−3.2) = 3.7 dB takes span 4, and a division is span/10 = 0.4. The top is
// (trunc(0.5/0.4) + 1)·0.4 = 0.8, and the bottom is top − span = −3.2.
TEST(DbScale, AutomaticRangeOf3Point7DecibelsUsesSpan4) {
    const DbScale s = MakeDbScale(0.5, -3.2, true);
    EXPECT_DOUBLE_EQ(s.span, 4);
    EXPECT_NEAR(s.Division(), 0.4, 1e-12);
    EXPECT_NEAR(s.top, 0.8, 1e-12);
    EXPECT_NEAR(s.bottom, -3.2, 1e-12);
    EXPECT_EQ(s.TopLabel(), "0.80[dB]");
    EXPECT_EQ(s.BottomLabel(), "-3.20[dB]");
    EXPECT_EQ(s.DivisionLabel(), "0.40  ");
}

TEST(DbScale, AutomaticRangeOf47DecibelsUsesSpan50AndIntegerLabels) {
    // 47 dB takes span 50 and division 5, so the top is (trunc(12.3/5) + 1)·5 = 15 and the bottom
    // 15 − 50 = −35.
    const DbScale s = MakeDbScale(12.3, 12.3 - 47, true);
    EXPECT_DOUBLE_EQ(s.span, 50);
    EXPECT_DOUBLE_EQ(s.top, 15);
    EXPECT_DOUBLE_EQ(s.bottom, -35);
    EXPECT_EQ(s.TopLabel(), "  15[dB]");
    EXPECT_EQ(s.BottomLabel(), " -35[dB]");
    EXPECT_EQ(s.DivisionLabel(), " 5.0  ");
}

TEST(DbScale, AutomaticTopTruncatesTowardZeroForNegativeLevels) {
    // t = -12.3, span 50: trunc(-2.46) = -2, so the top is -5 (the next multiple above t).
    const DbScale s = MakeDbScale(-12.3, -59.3, true);
    EXPECT_DOUBLE_EQ(s.top, -5);
    EXPECT_DOUBLE_EQ(s.bottom, -55);
}

// The span is a table entry at or above the range, so 100 dB gives 150. From 1000 up, and for NaN,
// the largest entry, 1000, is used.
TEST(DbScale, RangesBeyondTheTableUseTheLargestSpan) {
    EXPECT_DOUBLE_EQ(AutoDbSpan(999.9), 1000);
    EXPECT_DOUBLE_EQ(AutoDbSpan(1000), 1000);
    EXPECT_DOUBLE_EQ(AutoDbSpan(5000), 1000);
    EXPECT_DOUBLE_EQ(AutoDbSpan(NAN), 1000);
    EXPECT_DOUBLE_EQ(AutoDbSpan(100), 150);
    EXPECT_DOUBLE_EQ(AutoDbSpan(0.001), 0.015);
}

// Fixed bounds set the span: 10.4 and −49.7 become 11 and −49 (span 60), while 1.5 and −2.5 keep
// their values. Equal bounds open to ±0.1 dB around the level.
TEST(DbScale, FixedRulesAndZeroRange) {
    const DbScale manual = MakeDbScale(0, -60, false);
    EXPECT_DOUBLE_EQ(manual.top, 0);
    EXPECT_DOUBLE_EQ(manual.bottom, -60);
    EXPECT_DOUBLE_EQ(manual.span, 60);
    const DbScale wide = MakeDbScale(10.4, -49.7, false);
    EXPECT_DOUBLE_EQ(wide.top, 11);
    EXPECT_DOUBLE_EQ(wide.bottom, -49);
    EXPECT_DOUBLE_EQ(wide.span, 60);
    const DbScale narrow = MakeDbScale(1.5, -2.5, false);
    EXPECT_DOUBLE_EQ(narrow.span, 4);
    EXPECT_DOUBLE_EQ(narrow.top, 1.5);
    for (bool automatic : {true, false}) {
        const DbScale flat = MakeDbScale(-6, -6, automatic);
        EXPECT_NEAR(flat.span, 0.2, 1e-12);
        EXPECT_NEAR(flat.top, -5.9, 1e-12);
        EXPECT_NEAR(flat.bottom, -6.1, 1e-12);
    }
}

// A result of zero magnitudes leaves the automatic range empty (top below bottom): the scale is
// the small one around 0 dB, not one labelled with the empty range's bounds.
TEST(DbScale, AnEmptyRangeGivesTheSpanAroundZero) {
    for (bool automatic : {true, false}) {
        // An inverted range, a NaN top and a top below the bottom all give the ±0.1 dB scale
        // around 0 dB.
        for (const auto& [top, bottom] : std::vector<std::pair<double, double>>{
                 {-10000000.0, 10000000.0}, {NAN, -3.0}, {-5.0, -4.0}}) {
            const DbScale s = MakeDbScale(top, bottom, automatic);
            EXPECT_NEAR(s.top, 0.1, 1e-12) << top << " " << bottom;
            EXPECT_NEAR(s.bottom, -0.1, 1e-12) << top << " " << bottom;
            EXPECT_NEAR(s.span, 0.2, 1e-12) << top << " " << bottom;
        }
    }
}

// YOf takes the bottom y and the height, and clamps each level to the scale. So 20 dB draws at the
// top, −500 + 220 = −280; −30 dB draws at half height, −390; a zero bin or NaN draws at −500.
TEST(DbScale, LevelsAreLimitedAndAZeroBinLiesAtTheBottom) {
    const DbScale s = MakeDbScale(0, -60, false);
    EXPECT_DOUBLE_EQ(s.YOf(LevelDb(0.0), -500, 220), -500);
    EXPECT_DOUBLE_EQ(s.YOf(NAN, -500, 220), -500);
    EXPECT_DOUBLE_EQ(s.YOf(20, -500, 220), -280);
    EXPECT_DOUBLE_EQ(s.YOf(-30, -500, 220), -390);
}

TEST(Phase, ShiftedModePutsPlus90AtMinus270) {
    // Fraction -0.5 of the half height below the centre line (-180°) is -270°.
    EXPECT_NEAR(PhaseFraction(0, 1, phasemode::Shifted), -0.5, 1e-12);
    // Centred divides the angle by 180°: +90° is 0.5 and 180° is 1.0.
    EXPECT_NEAR(PhaseFraction(0, 1, phasemode::Centred), 0.5, 1e-12);
    EXPECT_NEAR(PhaseFraction(1, 0, phasemode::Shifted), 1.0, 1e-12);  // 0° at the top
    EXPECT_NEAR(PhaseFraction(0, -1, phasemode::Shifted), 0.5, 1e-12); // -90°
    EXPECT_NEAR(PhaseFraction(-1, 0, phasemode::Centred), 1.0, 1e-12);
}

TEST(Envelope, SegmentCountHasTheSmallestRemainder) {
    EXPECT_EQ(EnvelopeSegments(1000), 250);
    EXPECT_EQ(EnvelopeSegments(1001), 250);
    EXPECT_EQ(EnvelopeSegments(499), 499);
    EXPECT_EQ(EnvelopeSegments(500), 250);
    EXPECT_EQ(EnvelopeSegments(997), 332); // 997 = 3·332 + 1
    // 44100 = 175·252 leaves no remainder.
    EXPECT_EQ(EnvelopeSegments(44100), 252);
    EXPECT_EQ(EnvelopeSegments(0), 0);
}

TEST(Readout, BinIsTruncatedProductOfFrequencyPointsAndStep) {
    // The bin is trunc(f·N·dt): 1000·2048/48000 = 42.67 gives 42, 23.9 gives 1.02 and 23.3 gives
    // 0.99.
    EXPECT_EQ(ReadoutBin(1000.0, 2048, 1.0 / 48000), 42);
    EXPECT_EQ(ReadoutBin(23.9, 2048, 1.0 / 48000), 1);
    EXPECT_EQ(ReadoutBin(23.3, 2048, 1.0 / 48000), 0);
}

} // namespace

namespace {

// Phases at and between the axes, with signed zeros, in both presentations: ordering by the key
// orders as the drawn heights do.
TEST(PhaseOrderKey, OrdersAsThePhaseFraction) {
    std::vector<std::pair<double, double>> points = {
        {1, 0},      {1, -0.0}, {-1, 0},   {-1, -0.0},   {0, 1},    {-0.0, 1},  {0, -1},
        {0, 0},      {-0.0, 0}, {0, -0.0}, {-0.0, -0.0}, {1, 1e-9}, {1, -1e-9}, {-1, 1e-9},
        {-1, -1e-9}, {3, 4},    {-3, 4},   {-3, -4},     {3, -4},   {1e-30, 1}, {-1e30, 1}};
    for (int i = 0; i < 64; ++i) {
        // The 0.01 rad offset keeps the circle points off the axes, which the fixed points already
        // cover.
        const double a = 2 * M_PI * i / 64 + 0.01;
        points.push_back({std::cos(a), std::sin(a)});
    }
    for (int mode : {phasemode::Centred, phasemode::Shifted}) {
        for (const auto& [re1, im1] : points) {
            for (const auto& [re2, im2] : points) {
                const double f1 = PhaseFraction(re1, im1, mode);
                const double f2 = PhaseFraction(re2, im2, mode);
                // Near-equal fractions draw at one height and have no order to compare, so such
                // pairs are skipped.
                if (std::abs(f1 - f2) < 1e-12) continue;
                EXPECT_EQ(f1 < f2, PhaseOrderKey(re1, im1, mode) < PhaseOrderKey(re2, im2, mode))
                    << mode << ": (" << re1 << ", " << im1 << ") against (" << re2 << ", " << im2
                    << ")";
            }
        }
    }
}

} // namespace
