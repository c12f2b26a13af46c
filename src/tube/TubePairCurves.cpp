/*
 * Evaluates the push-pull model at one upper-grid voltage for the transfer display, and gives the
 * pair's small-signal gain at the operating point.
 */
#include "tube/TubePairCurves.h"

#include "tube/TubeAmpCompute.h"

TubePairPoint TubePairAt(const TubeAmpModel& model, const TubeAmpSettings& settings, double g) {
    const TubeRecord& u = model.rec[0];
    const TubeRecord& l = model.rec[1];
    TubePairPoint p;
    // For example, eg0 values of -20 V and -22 V with g = -15 V put the lower grid at -27 V.
    p.gridLower = u.eg0 + l.eg0 - g;
    const double pu = u.Limited(g), pl = l.Limited(p.gridLower);
    p.epp = pl - pu;
    p.iu = (settings.tube[0].supply - pu) / settings.tube[0].load;
    p.il = (settings.tube[1].supply - pl) / settings.tube[1].load;
    p.deviation = p.iu - p.il;
    p.ipp = p.iu + p.il;
    return p;
}

double TubePairGain(const TubeAmpModel& model) {
    const TubeRecord& u = model.rec[0];
    const TubeRecord& l = model.rec[1];
    // d/dg [P_lower(Eg0_u + Eg0_l - g) - P_upper(g)] at g = Eg0_u.
    return -l.curve.Slope(l.eg0) - u.curve.Slope(u.eg0);
}
