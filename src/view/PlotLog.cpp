/*
 * Draws the log-frequency plots: Bode level and phase, coherence over a Bode panel, one or two
 * amplitude spectra, and the running averages drawn in XOR. Each public routine builds a LogAxis
 * and a DbScale from its arguments and frames the panel through DrawLogFrame (panel frame, decade
 * grid, frequency labels, dB labels). It then hands bins 1 .. n/2 - 1 to LevelTrace or PhaseTrace,
 * which give DrawBinTrace an order key and a height for each bin. Every trace takes its x
 * positions from BinXs, so a frame and its traces, or a Bode panel and its coherence, share one
 * cached vector when n, e and the panel agree. With a null array or n < 4 only the frame, if any,
 * is drawn.
 */
#include "view/BinTrace.h"
#include "view/PlotCanvas.h"
#include "view/PlotColours.h"
#include "view/PlotRoutines.h"

#include <algorithm>
#include <cmath>
#include <memory>

// Bin k lies at k·binHz Hz. For example, with binHz = 9.765625, o = 4, E = 4, left = 0 and W =
// 340, bin 10 (97.66 Hz) gives log10 = 1.99 and x = 1.99·85 ≈ 169.
double BinX(const LogAxis& axis, const PanelRect& r, int k) {
    return axis.XOf(k * axis.binHz, r.left, r.W());
}

std::shared_ptr<const std::vector<double>> BinXs(const LogAxis& axis, const PanelRect& r, int n) {
    // The key holds every input that XOf reads, plus the point count, so a match can return a
    // stored vector unchanged.
    struct Entry {
        int o, E, left, W, n;
        double binHz;
        std::shared_ptr<const std::vector<double>> xs;
        bool Matches(const LogAxis& a, const PanelRect& p, int points) const {
            return o == a.o && E == a.E && left == p.left && W == p.W() && n == points &&
                   binHz == a.binHz;
        }
    };
    // The live displays draw a few panels, each of its own size; the oldest entry goes first.
    constexpr std::size_t kKept = 4;
    // This list is per thread, so no locking is needed; each drawing thread builds its own
    // positions.
    thread_local std::vector<Entry> kept;
    // A hit does not move its entry, so eviction follows insertion order, not last use.
    for (const Entry& e : kept)
        if (e.Matches(axis, r, n)) return e.xs;
    // The oldest entry sits at the front because new ones are pushed at the back. A caller still
    // holding its shared_ptr keeps its vector alive after eviction.
    if (kept.size() == kKept) kept.erase(kept.begin());
    // The size is at least 1, so the vector is never empty. Entry 0 stays 0.0 and is never read by
    // the traces, which start at bin 1.
    auto xs = std::make_shared<std::vector<double>>(static_cast<std::size_t>(std::max(n / 2, 1)));
    for (int k = 1; k < n / 2; ++k) (*xs)[k] = BinX(axis, r, k);
    kept.push_back({axis.o, axis.E, r.left, r.W(), n, axis.binHz, xs});
    return xs;
}

void DrawLogAxis(PlotCanvas& c, const PanelRect& r, const LogAxis& axis) {
    const double W = r.W();
    const double H = r.H();
    const int E = axis.E;
    c.SetCopy();
    c.SetPen(plotcolour::Grid());
    // There are ten lines per decade at log10(m) of its width. m = 10 falls on the start of the
    // next decade, so interior decade lines are drawn twice.
    for (int d = 0; d < E; ++d) {
        for (int m = 1; m <= 10; ++m) {
            // For example, with W = 340 and E = 4 each decade is 85 wide, and m = 2 lies 85·0.301
            // ≈ 25.6 units into it.
            const double x = r.left + d * W / E + std::log10(double(m)) * W / E;
            c.Line(x, r.lower, x, r.upper);
        }
    }
    // The y axis grows upward, so subtracting puts the frequency labels just under the lower edge.
    const double below = r.lower - 10 * H / 230;
    const double topX = r.right - 10 * W / 340;
    c.Text(topX, below, PlotPrintf("%d", axis.topLabel));
    // The middle label (value and unit) keeps one space clear of the top label on a narrow plot.
    const std::string middle = axis.MiddleLabel();
    // The middle label sits at decade E/2 from the left. MiddleLabel divides by 10^ceil(E/2), the
    // distance of that decade from the top, so label and position agree for odd E too.
    const double middleX =
        std::min(r.left + (E / 2) * W / E - 20 * W / 340, topX - c.TextWidth(middle + " "));
    c.Text(middleX, below, middle);
}

// All four texts are right-aligned 2 units left of the panel.
void DrawDbLabels(PlotCanvas& c, const PanelRect& r, const DbScale& s, bool progressLabels) {
    const double x = r.left - 2;
    const int vc = PlotCanvas::Right;
    c.Text(x, r.upper, s.TopLabel(), vc);
    c.Text(x, r.lower, s.BottomLabel(), vc | PlotCanvas::Bottom);
    std::string division = s.DivisionLabel();
    // The running plots show an integer division for spans of 10 dB and more, replacing the
    // "%4.1f" text.
    if (progressLabels && s.Wide()) division = PlotPrintf("%3d  ", static_cast<int>(s.Division()));
    c.Text(x, r.Mid(), division, vc | PlotCanvas::Bottom);
    c.Text(x, r.Mid(), std::string("[dB/div]"), vc);
}

namespace {

// The level in dB of bins 1 ... n/2 - 1, where `power(k)` is the squared magnitude of bin k.
void LevelTrace(PlotCanvas& c, const PanelRect& r, const LogAxis& axis, const DbScale& s, int n,
                const QColor& colour, auto power) {
    c.SetPen(colour);
    // A bin without a finite level lies at the bottom, as a zero does.
    auto key = [&](int k) {
        const double p = power(k);
        return std::isnan(p) ? 0.0 : p;
    };
    // Heights go through sqrt because power(k) is squared. A zero power gives -infinity dB, which
    // YOf clamps to the lower edge.
    DrawBinTrace(c, *BinXs(axis, r, n), 1, n / 2 - 1, key,
                 [&](int k) { return s.YOf(LevelDb(std::sqrt(power(k))), r.lower, r.H()); });
}

void PhaseTrace(PlotCanvas& c, const PanelRect& r, const LogAxis& axis, const float* re,
                const float* im, int n, int mode, const QColor& colour) {
    const double mid = r.Mid();
    c.SetPen(colour);
    // The key orders bins like PhaseFraction without atan2. The height maps fraction 1 to the
    // upper edge and -1 to the lower edge about the centre line.
    DrawBinTrace(
        c, *BinXs(axis, r, n), 1, n / 2 - 1,
        [&](int k) { return PhaseOrderKey(re[k], im[k], mode); },
        [&](int k) { return mid + (r.upper - mid) * PhaseFraction(re[k], im[k], mode); });
}

void DrawLogFrame(PlotCanvas& c, const PanelRect& r, const LogAxis& axis, const DbScale& s,
                  const std::string& title, bool progressLabels) {
    DrawPanelFrame(c, r, title, PanelGrid::Log);
    DrawLogAxis(c, r, axis);
    DrawDbLabels(c, r, s, progressLabels);
}

// Phase mode None, or any other value, draws no phase labels.
void PhaseLabels(PlotCanvas& c, const PanelRect& r, int mode) {
    if (mode == phasemode::Centred) {
        c.Text(r.right + 2, r.upper, std::string("+180°"));
        c.Text(r.right + 2, r.lower, std::string("-180°"), PlotCanvas::Bottom);
    } else if (mode == phasemode::Shifted) {
        c.Text(r.right + 2, r.upper, std::string("0°"));
        c.Text(r.right + 2, r.lower, std::string("-360°"), PlotCanvas::Bottom);
    }
}

// A null im gives the power of the real part alone.
double Power(const float* re, const float* im, int k) {
    const double a = re[k];
    const double b = im ? im[k] : 0.0;
    return a * a + b * b;
}

// The squared magnitude of an amplitude: LevelDb(std::sqrt(AmplitudePower(a))) is LevelDb(a)
// for every a (a negative amplitude, as zero, at the bottom).
double AmplitudePower(float a) {
    // Positive a is kept and NaN passes through; zero and negatives become 0, whose level is
    // -infinity and lies at the bottom. For example, a = -3 gives 0 and a = 2 gives 4.
    const double m = a > 0 ? a : (std::isnan(a) ? a : 0.0f);
    return m * m;
}

} // namespace

void PlotBode(PlotCanvas& c, const PanelRect& r, const float* re, const float* im, double top,
              double bottom, bool automatic, int n, double e, bool draw, int phaseMode,
              const std::string& title) {
    const LogAxis axis = MakeLogAxis(e, n);
    const DbScale s = MakeDbScale(top, bottom, automatic);
    DrawLogFrame(c, r, axis, s, title, false);
    PhaseLabels(c, r, phaseMode);
    // Axis, grid and labels are drawn before this test, so a panel without data or with draw =
    // false is still framed.
    if (!draw || !re || !im || n < 4) return;
    // The phase is drawn first, so the level trace is painted after it. Mode None skips the phase.
    if (phaseMode == phasemode::Centred || phaseMode == phasemode::Shifted)
        PhaseTrace(c, r, axis, re, im, n, phaseMode, plotcolour::Second());
    LevelTrace(c, r, axis, s, n, plotcolour::First(), [&](int k) { return Power(re, im, k); });
}

void PlotCoherence(PlotCanvas& c, const PanelRect& r, const float* coherence, int n, double e) {
    // There is no frame here; the panel must already be drawn.
    if (!coherence || n < 4) return;
    const LogAxis axis = MakeLogAxis(e, n);
    // With the same n, e and panel as the PlotBode call beneath, this is normally a cache hit. The
    // shared_ptr keeps the vector alive while xs refers to it.
    const std::shared_ptr<const std::vector<double>> bins = BinXs(axis, r, n);
    const std::vector<double>& xs = *bins;
    QPolygonF pts;
    pts.reserve(n / 2);
    for (int k = 1; k < n / 2; ++k) {
        // Values are limited to 0 .. 1, so the trace stays between the lower and upper edges.
        const double g = std::clamp(static_cast<double>(coherence[k]), 0.0, 1.0);
        pts.append(QPointF(xs[k], r.lower + r.H() * g));
    }
    c.SetCopy();
    c.SetPen(plotcolour::Coherence());
    c.Polyline(pts);
    c.SetTextColour(plotcolour::Coherence());
    c.Text(r.left + 5 * r.W() / 340, r.upper - 5 * r.H() / 230, std::string("ｺﾋｰﾚﾝｽ(0～1)"));
    // The text colour goes back to black for later labels.
    c.SetTextColour(Qt::black);
}

void PlotLogSpectrum(PlotCanvas& c, const PanelRect& r, const float* a, const float* b, double top,
                     double bottom, bool automatic, int n, double e, int type,
                     const std::string& title, bool swapColours) {
    // The frame always takes the fixed "%2.2f"/"%4.1f" division label (progressLabels false).
    DrawLogFrame(c, r, MakeLogAxis(e, n), MakeDbScale(top, bottom, automatic), title, false);
    PlotLogSpectrumTraces(c, r, a, b, top, bottom, automatic, n, e, type, swapColours);
}

void PlotLogSpectrumTraces(PlotCanvas& c, const PanelRect& r, const float* a, const float* b,
                           double top, double bottom, bool automatic, int n, double e, int type,
                           bool swapColours) {
    // The axis and scale are rebuilt from the same inputs as the frame, so traces line up with the
    // labels drawn there.
    if (!a || n < 4) return;
    const LogAxis axis = MakeLogAxis(e, n);
    const DbScale s = MakeDbScale(top, bottom, automatic);
    const QColor first = swapColours ? plotcolour::Second() : plotcolour::First();
    const QColor second = swapColours ? plotcolour::First() : plotcolour::Second();
    LevelTrace(c, r, axis, s, n, first, [&](int k) { return AmplitudePower(a[k]); });
    // Only types 2 and 4 draw b, and only when it is given; swapColours exchanges the two trace
    // colours.
    if ((type == 2 || type == 4) && b)
        LevelTrace(c, r, axis, s, n, second, [&](int k) { return AmplitudePower(b[k]); });
}

void PlotLogProgress(PlotCanvas& c, const PanelRect& r, const float* re, const float* im,
                     double top, double bottom, int n, double e, int type,
                     const std::string& title) {
    const LogAxis axis = MakeLogAxis(e, n);
    // The running plots always use the automatic dB rules.
    const DbScale s = MakeDbScale(top, bottom, true);
    // Odd types frame the panel. Even types draw traces only, over a frame already on the canvas.
    if (type % 2 == 1) {
        DrawLogFrame(c, r, axis, s, title, true);
        if (type == 3) PhaseLabels(c, r, phasemode::Centred);
    }
    if (!re || n < 4) return;
    // In XOR, drawing the same traces again restores the pixels beneath, which erases the previous
    // average before the next is drawn.
    c.SetXor();
    switch (type) {
    case 2:
    case 3:
        // A transfer function needs both parts; without im nothing is drawn for types 2 and 3.
        if (!im) break;
        LevelTrace(c, r, axis, s, n, QColor(255, 80, 0), [&](int k) { return Power(re, im, k); });
        PhaseTrace(c, r, axis, re, im, n, phasemode::Centred, QColor(0, 80, 255));
        break;
    case 4:
    case 5:
        LevelTrace(c, r, axis, s, n, QColor(0, 80, 255),
                   [&](int k) { return AmplitudePower(re[k]); });
        break;
    case 6:
    case 7:
        LevelTrace(c, r, axis, s, n, QColor(0, 80, 255),
                   [&](int k) { return AmplitudePower(re[k]); });
        // Types 6 and 7 draw the second amplitude only when im is given.
        if (im)
            LevelTrace(c, r, axis, s, n, QColor(255, 80, 0),
                       [&](int k) { return AmplitudePower(im[k]); });
        break;
    default:
        break;
    }
    // Copy mode is restored so that later drawing is not XORed.
    c.SetCopy();
}
