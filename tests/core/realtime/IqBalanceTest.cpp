#include "realtime/IqBalance.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

// The correction's factors: 0.4 % per amplitude step, 0.1 degree per phase step.
TEST(IqBalance, FactorsOfTheSteps) {
    EXPECT_DOUBLE_EQ(IqBalanceGain(0), 1.0);
    EXPECT_DOUBLE_EQ(IqBalanceGain(20), 1.08);
    EXPECT_DOUBLE_EQ(IqBalanceGain(-20), 0.92);
    EXPECT_DOUBLE_EQ(IqPhaseTan(0), 0.0);
    EXPECT_NEAR(IqPhaseTan(20), 0.0349207695, 1e-9); // tan 2 degrees
    EXPECT_NEAR(IqPhaseTan(-5), -0.0087268678, 1e-9);
}

// The picture's curve: the unit circle without correction; an amplitude step stretches the Q
// axis alone, a phase step tilts the ellipse (Q at I = 1 is tan phi), each magnified.
TEST(IqBalance, CurveOfThePicture) {
    for (const IqPoint& p : IqBalanceCurve(0, 0, 64, 10.0))
        EXPECT_NEAR(std::hypot(p.i, p.q), 1.0, 1e-12);
    const auto stretched = IqBalanceCurve(10, 0, 64, 10.0);
    ASSERT_EQ(stretched.size(), 64u);
    EXPECT_NEAR(stretched[0].i, 1.0, 1e-12);
    EXPECT_NEAR(stretched[0].q, 0.0, 1e-12);
    EXPECT_NEAR(stretched[16].q, 1.0 + 10.0 * 0.04, 1e-12); // t = pi / 2
    EXPECT_NEAR(stretched[48].q, -1.4, 1e-12);
    const auto tilted = IqBalanceCurve(0, 10, 64, 1.0);
    EXPECT_NEAR(tilted[0].q, std::tan(1.0 * 3.14159265358979 / 180.0), 1e-9);
    EXPECT_NEAR(tilted[32].q, -tilted[0].q, 1e-12);
    EXPECT_NEAR(tilted[16].q, 1.0, 1e-12);
}
