/*
 * Draws the tube amplifier charts. PlotTubeCharacteristics stacks three panels from a TubeChart's
 * data, settings and result: plate curves with load lines and operating points, the single or
 * push-pull transfer curve, and THD against output power on a log axis. PlotTubeScope draws one
 * triggered sweep of both captured channels on a scope screen, with the plate curves below it when
 * a chart exists. The panel helpers map values through Axis and draw their curves with Trace,
 * using a two-pixel pen.
 */
#include "view/PlotTube.h"

#include "document/CKymoDoc.h"
#include "sound/tube/TubeAmpState.h"
#include "sound/tube/TubeScope.h"
#include "tube/TubeChart.h"
#include "tube/TubeData.h"
#include "tube/TubeMessages.h"
#include "tube/TubePairCurves.h"
#include "view/PlotCanvas.h"
#include "view/PlotColours.h"
#include "view/PlotRoutines.h"

#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Channel colours of the scope screen, used both for its texts and for its traces.
const QColor kScopeCh1(0, 255, 255);
const QColor kScopeCh2(255, 255, 0);
// Currents of the push-pull transfer panel besides the upper tube's (second trace colour).
const QColor kLowerCurrent(40, 160, 40);
const QColor kDeviationCurrent(200, 0, 200);
const QColor kPairCurrent(140, 90, 20);

// Linear mapping of a value range onto a panel.
struct Axis {
    // Value range lo...hi, mapped onto device coordinates from...to.
    double lo, hi;
    int from, to;
    double operator()(double v) const {
        // An empty or reversed range maps every value to `from`. Off-scale values stop 2% beyond
        // the frame. For example, with range 0...100 onto 0...200, the value 150 gives t = 1.5,
        // which is clamped to 1.02 and so maps to 204.
        const double t = hi > lo ? (v - lo) / (hi - lo) : 0.0;
        return from + std::clamp(t, -0.02, 1.02) * (to - from);
    }
};

// Every panel curve is drawn with a pen two pixels wide.
void Trace(PlotCanvas& c, const QPolygonF& points, const QColor& colour) {
    c.SetPen(colour, 2);
    c.Polyline(points);
}

// Each characteristic curve is sampled at 201 plate voltages from 0 to epMax. It stops once the
// current passes the top of the scale by 2%, so the curve leaves through the top edge. Negative
// currents are drawn at zero.
void PlateCurves(PlotCanvas& c, const PanelRect& r, const TubeChart& ch) {
    const TubeData& d = ch.data;
    const double epMax = d.com[TubeData::PlateScale];
    const double ipMax = d.com[TubeData::CurrentScale];
    const Axis x{0.0, epMax, r.left, r.right}, y{0.0, ipMax, r.lower, r.upper};
    DrawPanelFrame(c, r, PlotPrintf("%s:Epk_Ipk曲線", d.name.c_str()), PanelGrid::Linear);
    for (int i = 0; i < static_cast<int>(d.curves.size()); ++i) {
        QPolygonF pts;
        for (int s = 0; s <= 200; ++s) {
            const double ep = epMax * s / 200;
            const double ip = d.Current(i, ep);
            if (ip > ipMax * 1.02) break;
            pts << QPointF(x(ep), y(std::max(0.0, ip)));
        }
        Trace(c, pts, plotcolour::Second());
    }
    // The load line and the operating point of each tube of the stage: the lower tube's (in the
    // lower tube's current colour) first, so that the upper one stays on top where they meet.
    const int tubes = ch.settings.circuit == tube::kSingle ? 1 : 2;
    for (int k = tubes - 1; k >= 0; --k) {
        const TubeSetup& s = ch.settings.tube[k];
        const TubeSolution& t = ch.result.tube[k];
        const QColor colour = k == 0 ? plotcolour::First() : kLowerCurrent;
        c.SetPen(colour, 2);
        // The load line runs from (0, supply/load) on the current axis to (supply, 0) on the
        // voltage axis. An 8-unit square marks the operating point (epq, iq).
        c.Line(x(0.0), y(s.supply / s.load), x(s.supply), y(0.0));
        c.Rectangle(x(t.epq) - 4, y(t.iq) - 4, x(t.epq) + 4, y(t.iq) + 4, colour);
    }
    // Below 1 on the current scale, the labels are multiplied by 1000 and the unit becomes μA.
    // Scales below 10 get one decimal. Labels fall at every fifth of each axis.
    const bool micro = ipMax < 1.0;
    for (int i = 0; i <= 10; i += 2) {
        c.Text(x(epMax * i / 10) - 10, r.lower - 4,
               PlotPrintf("%d", static_cast<int>(epMax * i / 10)));
        const double v = ipMax * i / 10 * (micro ? 1000.0 : 1.0);
        c.Text(r.left - 45, y(ipMax * i / 10) + 6,
               ipMax < 10 ? PlotPrintf("%1.1f", v) : PlotPrintf("%1.0f", v));
    }
    c.Text(r.right - 40, r.lower - 20, std::string("  (V)"));
    c.Text(r.left - 45, r.upper + 22, std::string(micro ? "(μA)" : "(mA)"));
    // Maximum dissipation is printed truncated, in mW below 1 W and in W otherwise. For example,
    // 0.35 gives 350mW.
    const double pd = d.com[TubeData::MaxDissipation];
    c.Text(r.right - 90, r.upper - 6,
           pd < 1.0 ? PlotPrintf("%dmW", static_cast<int>(pd * 1000))
                    : PlotPrintf("%dW", static_cast<int>(pd)));
}

// Labels of the input grid voltage under a transfer panel: "(-V)" or "(-mV)".
void GridLabels(PlotCanvas& c, const PanelRect& r, const Axis& x, double low, double high) {
    // Labels are magnitudes, because the unit text carries the minus sign. A low end under 1 V in
    // size switches the labels and the unit to millivolts.
    const bool milli = std::fabs(low) < 1.0;
    for (int i = 0; i <= 10; i += 2) {
        const double g = low + (high - low) * i / 10;
        c.Text(x(g) - 12, r.lower - 4, PlotPrintf("%1.1f", std::fabs(g) * (milli ? 1000 : 1)));
    }
    c.Text(r.right - 40, r.lower - 20, std::string(milli ? "(-mV)" : "(-V)"));
}

// Sweeps the grid voltage over 201 steps. The plate voltage comes from t.Limited. The current is
// the load line's (supply - Ep)/load, on its own axis from 0 to supply/load. A square marks (eg0,
// epq).
void SingleTransfer(PlotCanvas& c, const PanelRect& r, const TubeChart& ch) {
    const TubeSolution& t = ch.result.tube[0];
    const double supply = ch.settings.tube[0].supply, load = ch.settings.tube[0].load;
    const Axis x{t.gridLow, t.gridHigh, r.left, r.right}, y{0.0, supply, r.lower, r.upper};
    const Axis yi{0.0, supply / load, r.lower, r.upper};
    QPolygonF ep, ip;
    for (int s = 0; s <= 200; ++s) {
        const double eg = t.gridLow + (t.gridHigh - t.gridLow) * s / 200;
        const double p = t.Limited(eg);
        ep << QPointF(x(eg), y(p));
        ip << QPointF(x(eg), yi((supply - p) / load));
    }
    Trace(c, ep, plotcolour::First());
    Trace(c, ip, plotcolour::Second());
    c.SetPen(plotcolour::First(), 2);
    c.Rectangle(x(t.eg0) - 4, y(t.epq) - 4, x(t.eg0) + 4, y(t.epq) + 4, plotcolour::First());
    GridLabels(c, r, x, t.gridLow, t.gridHigh);
    c.Text(r.left + 10, r.upper - 10, std::string("Ep電圧"));
    c.Text(r.left + 10, r.upper - 30, std::string("Ip電流"));
    c.Text(r.left + 90, r.upper - 10, PlotPrintf("基準ｸﾞﾘｯﾄﾞ電圧(ﾏｰｸ点)=%1.2f ", t.eg0));
    c.Text(r.left + 90, r.upper - 30, PlotPrintf("動作点付近のGain(傾き)=%1.2f", t.gain));
}

// Push-pull: the output Epp and the currents of both tubes against the upper grid voltage, the
// lower grid swinging the other way (TubePairAt). Voltage and currents each on a scale
// symmetric about the centre line.
void PairTransfer(PlotCanvas& c, const PanelRect& r, const TubeChart& ch) {
    // The first pass evaluates TubePairAt at 201 grid voltages and keeps them. It also tracks the
    // largest |Epp| and the largest size of any of the four currents, so that all the currents
    // share one scale.
    const TubeSolution& t = ch.result.tube[0];
    const TubeAmpModel& m = ch.result.model;
    const bool diff = ch.settings.circuit == tube::kDifferential;
    constexpr int kSteps = 200;
    std::vector<TubePairPoint> pts;
    double vmax = 0.0, imax = 0.0;
    for (int s = 0; s <= kSteps; ++s) {
        const TubePairPoint p =
            TubePairAt(m, ch.settings, t.gridLow + (t.gridHigh - t.gridLow) * s / kSteps);
        vmax = std::max(vmax, std::fabs(p.epp));
        for (double i : {p.iu, p.il, p.deviation, p.ipp}) imax = std::max(imax, std::fabs(i));
        pts.push_back(p);
    }
    // The scales get 10% headroom, for example a peak of 200 gives ±220. When everything is zero,
    // the scale is ±1.
    vmax = vmax > 0.0 ? 1.1 * vmax : 1.0;
    imax = imax > 0.0 ? 1.1 * imax : 1.0;
    const Axis x{t.gridLow, t.gridHigh, r.left, r.right};
    const Axis y{-vmax, vmax, r.lower, r.upper}, yi{-imax, imax, r.lower, r.upper};
    const auto curve = [&](auto value, const Axis& axis) {
        QPolygonF line;
        for (int s = 0; s <= kSteps; ++s)
            line << QPointF(x(t.gridLow + (t.gridHigh - t.gridLow) * s / kSteps),
                            axis(value(pts[static_cast<std::size_t>(s)])));
        return line;
    };
    struct Legend {
        const char* text;
        QColor colour;
    };
    const Legend legend[] = {{"Ep電圧", plotcolour::First()},
                             {"上側電流", plotcolour::Second()},
                             {"下側電流", kLowerCurrent},
                             {"偏差電流", kDeviationCurrent},
                             {"Ipp電流", kPairCurrent}};
    // The currents are drawn first and Epp last, so that the output voltage stays on top.
    Trace(c, curve([](const TubePairPoint& p) { return p.ipp; }, yi), kPairCurrent);
    Trace(c, curve([](const TubePairPoint& p) { return p.deviation; }, yi), kDeviationCurrent);
    Trace(c, curve([](const TubePairPoint& p) { return p.il; }, yi), kLowerCurrent);
    Trace(c, curve([](const TubePairPoint& p) { return p.iu; }, yi), plotcolour::Second());
    Trace(c, curve([](const TubePairPoint& p) { return p.epp; }, y), plotcolour::First());
    // The marker sits at the upper tube's reference grid voltage. Its Epp is computed again there,
    // because that voltage need not lie on a sweep step.
    const double epp0 = TubePairAt(m, ch.settings, m.rec[0].eg0).epp;
    c.SetPen(plotcolour::First(), 2);
    c.Rectangle(x(m.rec[0].eg0) - 4, y(epp0) - 4, x(m.rec[0].eg0) + 4, y(epp0) + 4,
                plotcolour::First());
    GridLabels(c, r, x, t.gridLow, t.gridHigh);
    // The five legend lines are drawn in their curves' colours. The colour is reset to black for
    // the four value texts beside them.
    for (int i = 0; i < 5; ++i) {
        c.SetTextColour(legend[i].colour);
        c.Text(r.left + 10, r.upper - 8 - 18 * i, std::string(legend[i].text));
    }
    c.SetTextColour(Qt::black);
    const std::string texts[] = {
        PlotPrintf("上側球の基準ｸﾞﾘｯﾄﾞ電圧=%1.2f", m.rec[0].eg0),
        PlotPrintf("下側球の基準ｸﾞﾘｯﾄﾞ電圧=%1.2f", m.rec[1].eg0),
        PlotPrintf(diff ? "差動合成球の基準電圧(ﾏｰｸ点)=%1.2f" : "合成球の基準電圧(ﾏｰｸ点)=%1.2f",
                   m.rec[0].eg0),
        PlotPrintf(diff ? "動作点付近の差動ｹﾞｲﾝ(傾き)=%1.2f" : "動作点付近の合成ｹﾞｲﾝ(傾き)=%1.2f",
                   TubePairGain(m))};
    for (int i = 0; i < 4; ++i) c.Text(r.left + 90, r.upper - 8 - 18 * i, texts[i]);
}

// When the result holds fewer than two points for the upper tube, or for the lower one of a pair,
// the panel shows only the fault text.
void TransferPanel(PlotCanvas& c, const PanelRect& r, const TubeChart& ch) {
    const bool pair = ch.settings.circuit != tube::kSingle;
    DrawPanelFrame(c, r, pair ? "Ein_Epp/Ipp曲線" : "Ein_Ep/Ip曲線", PanelGrid::Linear);
    if (ch.result.tube[0].points.size() < 2 || (pair && ch.result.tube[1].points.size() < 2)) {
        c.Text(r.left + 20, r.upper - 20, std::string(tubemsg::kChartFault));
        return;
    }
    if (pair)
        PairTransfer(c, r, ch);
    else
        SingleTransfer(c, r, ch);
}

// Chooses the format by size: below 1 mW in μW, below 1 W in mW, and otherwise in W. For example,
// 0.05 W with "%1.0fmW" prints 50mW.
std::string PowerText(const char* micro, const char* milli, const char* watt, double w) {
    if (w < 1.0e-3) return PlotPrintf(micro, w * 1.0e6);
    if (w < 1.0) return PlotPrintf(milli, w * 1.0e3);
    return PlotPrintf(watt, w);
}

// The power axis is log10 over four decades, ending at the decade above the maximum power. For
// example, 3.2 W gives top = 1, so the axis runs from 1 mW to 10 W. THD runs from 0 to 10. A grid
// line and a power label are drawn at each decade.
void DistortionPanel(PlotCanvas& c, const PanelRect& r, const TubeChart& ch) {
    DrawPanelFrame(c, r, PlotPrintf("%s:歪特性(THD)", ch.data.name.c_str()), PanelGrid::Log);
    const auto& levels = ch.result.levels;
    if (levels.empty()) return;
    const double top = std::ceil(std::log10(ch.result.maxPower));
    const Axis x{top - 4.0, top, r.left, r.right}, y{0.0, 10.0, r.lower, r.upper};
    for (int dec = 0; dec <= 4; ++dec) {
        const double w = std::pow(10.0, top - 4 + dec);
        c.SetPen(plotcolour::Grid());
        c.Line(x(top - 4 + dec), r.lower, x(top - 4 + dec), r.upper);
        c.Text(x(top - 4 + dec) - 20, r.lower - 4, PowerText("%1.0fμW", "%1.0fmW", "%1.1fW", w));
    }
    QPolygonF pts;
    for (const TubeLevel& l : levels)
        if (l.power > 0) pts << QPointF(x(std::log10(l.power)), y(l.thd));
    Trace(c, pts, plotcolour::First());
    const bool pair = ch.settings.circuit != tube::kSingle;
    // The percent sign is passed as an argument, so the format string holds no literal percent. A
    // push-pull setup prints one more decimal.
    c.Text(r.left + 20, r.upper - 10,
           PlotPrintf(pair ? "設定ﾎﾟｲﾝﾄ歪=%1.3f%s" : "設定ﾎﾟｲﾝﾄ歪=%1.2f%s", ch.result.setThd, "%"));
    // The maximum-output text reports the power of the last level in the list.
    const double last = levels.back().power;
    const int limit = 10;
    std::string maxText;
    if (last < 1.0e-3)
        maxText = PlotPrintf("最大出力(THD:%d%s)=%1.0fμW", limit, "%", last * 1.0e6);
    else if (last < 1.0)
        maxText = PlotPrintf("最大出力(THD:%d%s)=%1.0fmW", limit, "%", last * 1.0e3);
    else
        maxText = PlotPrintf("最大出力(THD:%d%s)=%1.2fW", limit, "%", last);
    c.Text(r.left + 20, r.upper - 30, maxText);
}

} // namespace

// Splits the area into three equal panels with 40-unit gaps, from the top down. For example, an
// area 1000 tall gives h = (1000 - 80)/3 = 306. One font height, 0.8 of the first panel's font
// height, serves all three panels.
void PlotTubeCharacteristics(PlotCanvas& c, const PanelRect& area, const TubeChart& chart) {
    const int gap = 40;
    const int h = (area.upper - area.lower - 2 * gap) / 3;
    PanelRect r = area;
    r.upper = area.upper;
    r.lower = area.upper - h;
    c.SetFontHeight(PlotFontHeight(r) * 0.8);
    PlateCurves(c, r, chart);
    r.upper = r.lower - gap;
    r.lower = r.upper - h;
    TransferPanel(c, r, chart);
    r.upper = r.lower - gap;
    r.lower = r.upper - h;
    DistortionPanel(c, r, chart);
}

void PlotTubeScope(PlotCanvas& c, const PanelRect& upper, const PanelRect& lower,
                   const CKymoDoc& doc) {
    const TubeAmpState defaults;
    // Without a tube amplifier in the document, a default-built state supplies the name and the
    // sweep.
    const TubeAmpState& state = doc.m_pTubeAmp ? *doc.m_pTubeAmp : defaults;
    const TubeChart* chart = doc.m_pTubeChart.get();
    const std::string name = chart ? chart->data.name : state.data.name;
    DrawScopeScreen(c, upper, TubeOutputTitle(name));

    const double W = upper.W(), H = upper.H();
    const int width = doc.m_nMeasBits;
    // The volts-per-division labels need the computed model's gain, so they appear only once a
    // chart exists.
    if (chart) {
        const double a = chart->result.model.rec[0].a;
        c.SetTextColour(kScopeCh1);
        c.Text(upper.left + 5 * W / 340, upper.upper - 5 * H / 230,
               TubeVoltsPerDivText("L", TubeVoltsPerDiv(a, doc.m_fCh1Range, width)));
        c.SetTextColour(kScopeCh2);
        c.Text(upper.right - 5 * W / 340, upper.upper - 5 * H / 230,
               TubeVoltsPerDivText("R", TubeVoltsPerDiv(a, doc.m_fCh2Range, width)),
               PlotCanvas::Right);
    }
    c.SetTextColour(kScopeCh1);
    c.Text(upper.right - 5 * W / 340, upper.lower + 5 * H / 230, TubeSweepLabel(state.sweep),
           PlotCanvas::Right | PlotCanvas::Bottom);
    c.SetTextColour(Qt::black);
    c.SetTextBackground(Qt::white);

    // The sample rate is rounded from the time step, or 48000 when the step is not positive. One
    // sweep is limited to the samples available, and at least two are needed to draw it.
    const int count = std::min(doc.m_nPoints, static_cast<int>(doc.m_fWave1.size()));
    const int rate = doc.m_fDt > 0 ? static_cast<int>(std::lround(1.0 / doc.m_fDt)) : 48000;
    const int frames = std::min(TubeSweepFrames(state.sweep, rate), count);
    if (frames >= 2) {
        // A nonzero trigger channel searches the second wave. The start that is found applies to
        // both channels.
        const float* trig = doc.m_nTrigCh ? doc.m_fWave2.data() : doc.m_fWave1.data();
        const TubeSweepStart at = FindTubeSweep(trig, count, frames);
        const double full = TubeScopeFullScale(width);
        const double s1 = full / (doc.m_fCh1Range > 0 ? doc.m_fCh1Range : 1.0f);
        const double s2 = full / (doc.m_fCh2Range > 0 ? doc.m_fCh2Range : 1.0f);
        // Fixed positions put channel 1 at +50% and channel 2 at -50%. Otherwise the document's
        // positions are used.
        const int p1 = doc.m_bFixedPositions ? 50 : doc.m_nCh1Position;
        const int p2 = doc.m_bFixedPositions ? -50 : doc.m_nCh2Position;
        DrawScopeTrace(c, upper, doc.m_fWave1.data() + at.start, frames, s1, p1, at.frac,
                       kScopeCh1);
        DrawScopeTrace(c, upper, doc.m_fWave2.data() + at.start, frames, s2, p2, at.frac,
                       kScopeCh2);
    }
    // The lower panel shows the plate curves only when there is a chart.
    if (chart) PlateCurves(c, lower, *chart);
}
