#pragma once

struct TubeAmpModel;
struct TubeAmpSettings;

// One point of the push-pull transfer display ("Ein_Epp/Ipp曲線"). The grids swing in opposite
// phase about their operating points: the upper grid at g, the lower grid at
// Eg0_upper + Eg0_lower - g. Plate voltages are the records' curves limited to their usable
// ranges, as the stage plays them.
struct TubePairPoint {
    double gridLower = 0.0; // V
    double epp = 0.0;       // V, P_lower - P_upper: the output of the pair
    double iu = 0.0;        // mA, "上側電流": (supply - P_upper) / load of the upper tube
    double il = 0.0;        // mA, "下側電流"
    double deviation = 0.0; // mA, "偏差電流": iu - il, the current the output sees
    double ipp = 0.0;       // mA, "Ipp電流": iu + il, what the pair draws from the supply
};
TubePairPoint TubePairAt(const TubeAmpModel& model, const TubeAmpSettings& settings, double g);

// Slope dEpp/dg of the pair's output at the upper operating point ("合成ｹﾞｲﾝ", "差動ｹﾞｲﾝ").
double TubePairGain(const TubeAmpModel& model);
