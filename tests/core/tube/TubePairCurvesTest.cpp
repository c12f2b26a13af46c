#include "tube/TubePairCurves.h"
#include "document/ScriptedUi.h"
#include "tube/TubeAmpCompute.h"
#include "tube/TubeBuiltins.h"
#include "tube/TubeData.h"

#include <gtest/gtest.h>

#include <cmath>

// The push-pull display's point: the lower grid mirrors the upper one about the two operating
// points, Epp is the difference of the limited plate outputs, the currents follow each tube's
// load line; at the operating point the deviation is the quiescent difference and the gain is
// the slope of Epp.
TEST(TubePairCurves, PointsOfThePushPullDisplay) {
    for (int circuit : {tube::kPushPull, tube::kDifferential}) {
        TubeData d;
        ASSERT_TRUE(tube::BuiltinDevice(0, d));
        TubeAmpSettings s;
        s.circuit = circuit;
        s.wanted = 1.0;
        for (int t = 0; t < 2; ++t) {
            s.tube[t].supply = d.both[TubeData::Supply][t];
            s.tube[t].load = d.both[TubeData::Load][t] * (t == 0 ? 1.0 : 1.2);
            s.tube[t].current = d.both[TubeData::ConstCurrent][t];
        }
        CScriptedUi ui;
        TubeAmpResult r;
        ASSERT_TRUE(ComputeTubeAmp(ui, d, s, r)) << circuit;
        const TubeRecord& u = r.model.rec[0];
        const TubeRecord& l = r.model.rec[1];
        for (double g : {u.eg0 - 7.0, u.eg0, u.eg0 + 3.0, u.lo - 5.0}) {
            const TubePairPoint p = TubePairAt(r.model, s, g);
            EXPECT_DOUBLE_EQ(p.gridLower, u.eg0 + l.eg0 - g);
            EXPECT_DOUBLE_EQ(p.epp, l.Limited(p.gridLower) - u.Limited(g));
            EXPECT_DOUBLE_EQ(p.iu, (s.tube[0].supply - u.Limited(g)) / s.tube[0].load);
            EXPECT_DOUBLE_EQ(p.il, (s.tube[1].supply - l.Limited(p.gridLower)) / s.tube[1].load);
            EXPECT_DOUBLE_EQ(p.deviation, p.iu - p.il);
            EXPECT_DOUBLE_EQ(p.ipp, p.iu + p.il);
        }
        const double h = 1e-3;
        const double slope =
            (TubePairAt(r.model, s, u.eg0 + h).epp - TubePairAt(r.model, s, u.eg0 - h).epp) /
            (2 * h);
        EXPECT_NEAR(TubePairGain(r.model), slope, 1e-4 * std::fabs(slope)) << circuit;
        EXPECT_GT(TubePairGain(r.model), 0.0);
    }
}
