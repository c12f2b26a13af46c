#include "sound/tube/TubeScope.h"
#include "dsp/MathConstants.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

// Ten divisions per sweep: 0.5, 1, 2 and 5 ms per division at the three rates; indexes
// outside 3 .. 6 are taken as the nearest end.
TEST(TubeScope, SweepLengthsAndTexts) {
    struct Case {
        int sweep, rate, frames;
        const char *text, *label;
    };
    const Case cases[] = {
        {3, 48000, 240, "0.5ms/div", "max5msec"}, {4, 48000, 480, "1ms/div", "max10msec"},
        {5, 44100, 882, "2ms/div", "max20msec"},  {6, 96000, 4800, "5ms/div", "max50msec"},
        {2, 44100, 220, "0.5ms/div", "max5msec"}, {7, 48000, 2400, "5ms/div", "max50msec"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TubeSweepFrames(c.sweep, c.rate), c.frames) << c.sweep << " " << c.rate;
        EXPECT_EQ(TubeSweepText(c.sweep), c.text) << c.sweep;
        EXPECT_EQ(TubeSweepLabel(c.sweep), c.label) << c.sweep;
    }
}

// The sweep starts at the first sample above zero after a sample at or below zero, as long as a
// whole sweep fits behind it; frac is the part of a step by which the crossing lies before it.
TEST(TubeScope, SweepStartsOnTheFirstRisingCrossingThatLeavesAWholeSweep) {
    std::vector<float> v(1000);
    for (int i = 0; i < 1000; ++i)
        v[i] = static_cast<float>(1000.0 * std::sin(kTwoPi * (i - 30.25) / 100.0));
    // Rising crossings at 30.25, 130.25, ... : the first sample above zero is 31.
    TubeSweepStart s = FindTubeSweep(v.data(), 1000, 480);
    ASSERT_TRUE(s.triggered);
    EXPECT_EQ(s.start, 31);
    EXPECT_NEAR(s.frac, 0.75, 1e-3);
    // A sweep of 940 frames fits only behind the crossing at 30.25 (31 + 940 <= 1000)...
    EXPECT_EQ(FindTubeSweep(v.data(), 1000, 969).start, 31);
    // ... and none behind any crossing when it is longer: free run from 0.
    s = FindTubeSweep(v.data(), 1000, 970);
    EXPECT_FALSE(s.triggered);
    EXPECT_EQ(s.start, 0);
    EXPECT_EQ(s.frac, 0.0);
    // A falling start is passed over; a sample exactly at zero counts as below.
    const std::vector<float> w = {5, 0, -3, 0, 4, 6, 7, 8};
    s = FindTubeSweep(w.data(), 8, 4);
    EXPECT_EQ(s.start, 4);
    EXPECT_DOUBLE_EQ(s.frac, 1.0);
    const std::vector<float> dc(50, 100.0f);
    EXPECT_FALSE(FindTubeSweep(dc.data(), 50, 10).triggered);
}

// Grid volts per division: the scope full scale B/range over five divisions, B counts being
// B·A/F grid volts; the text picks its unit and digits by size.
TEST(TubeScope, VoltsPerDivision) {
    EXPECT_DOUBLE_EQ(TubeInputFullScale(1), 32767.0);
    EXPECT_DOUBLE_EQ(TubeScopeFullScale(1), 32768.0);
    for (int code : {2, 3}) {
        EXPECT_DOUBLE_EQ(TubeInputFullScale(code), 2147483648.0);
        EXPECT_DOUBLE_EQ(TubeScopeFullScale(code), 2147483648.0);
    }
    EXPECT_NEAR(TubeVoltsPerDiv(20.0, 1.0, 1), 4.0 * 32768.0 / 32767.0, 1e-12);
    EXPECT_DOUBLE_EQ(TubeVoltsPerDiv(-20.0, 4.0, 3), 1.0);
    EXPECT_DOUBLE_EQ(TubeVoltsPerDiv(20.0, 512.0, 2), 20.0 / 2560.0);
    struct Case {
        double volts;
        const char* text;
    };
    const Case cases[] = {{52.0, "L:52V/div"},    {10.0, "L:10V/div"},  {4.0001, "L:4.0V/div"},
                          {1.0, "L:1.0V/div"},    {0.5, "L:0.50V/div"}, {0.1, "L:0.10V/div"},
                          {0.0625, "L:62mV/div"}, {0.01, "L:10mV/div"}, {0.0078125, "L:7.8mV/div"},
                          {0.0005, "L:0.5mV/div"}};
    for (const Case& c : cases) EXPECT_EQ(TubeVoltsPerDivText("L", c.volts), c.text) << c.volts;
    EXPECT_EQ(TubeVoltsPerDivText("R", 2.5), "R:2.5V/div");
    EXPECT_EQ(TubeOutputTitle("2A3"), "仮想管：<2A3>出力中!!");
}
