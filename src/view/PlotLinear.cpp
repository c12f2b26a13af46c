/*
 * Draws a dB-scaled spectrum over 0 to fs/2, or over -fs/2 to fs/2 when two-sided. It draws the
 * frame, an optional shaded band, the frequency grid, the dB labels and the kHz end labels. Then
 * it draws the traces `a` and `b` through Polyline.
 */
#include "view/PlotCanvas.h"
#include "view/PlotColours.h"
#include "view/PlotRoutines.h"

#include <algorithm>

void PlotLinearSpectrum(PlotCanvas& c, const PanelRect& r, const float* a, const float* b,
                        double top, double bottom, int n, int fs, bool twoSided,
                        const std::string& title, double bandLow, double bandHigh) {
    const double W = r.W();
    const double H = r.H();
    const DbScale s = MakeDbScale(top, bottom, false);
    DrawPanelFrame(c, r, title, PanelGrid::Log);
    // x of a frequency in Hz: 0 ... fs/2 over the width, or -fs/2 ... fs/2 when two-sided.
    const double nyquist = fs > 0 ? fs / 2.0 : 1.0;
    auto xOf = [&](double f) {
        const double u = twoSided ? 0.5 + 0.5 * f / nyquist : f / nyquist;
        // Frequencies outside the range are pinned to the panel edges.
        return r.left + std::clamp(u, 0.0, 1.0) * W;
    };
    // The band is drawn only when bandHigh > bandLow, and before the grid so the grid lines stay
    // visible on it.
    if (bandHigh > bandLow) {
        c.SetPen(plotcolour::RadioBand());
        c.Rectangle(xOf(bandLow), r.lower, xOf(bandHigh), r.upper, plotcolour::RadioBand());
    }
    const int divisions = twoSided ? 20 : 10;
    c.SetPen(plotcolour::Grid());
    for (int i = 0; i <= divisions; ++i) {
        const int x = r.left + i * r.W() / divisions;
        c.Line(x, r.lower, x, r.upper);
    }
    DrawDbLabels(c, r, s);
    const double below = r.lower - 10 * H / 230;
    // Example: fs = 48000 gives end labels of 24.0 kHz.
    const double halfKHz = fs / 2000.0;
    if (twoSided) {
        c.Text(r.left, below, PlotPrintf("-%2.1f", halfKHz));
        c.Text(r.left + W / 2, below, std::string("0:Depend on your System"), PlotCanvas::HCenter);
        c.Text(r.right, below, PlotPrintf("+%2.1f", halfKHz), PlotCanvas::Right);
    } else {
        c.Text(r.left, below, std::string("0:Depend on your System"));
        c.Text(r.right, below, PlotPrintf("%2.1f", halfKHz), PlotCanvas::Right);
    }
    // The frame and labels are drawn even with no data; fewer than 4 points draw no trace.
    if (!a || n < 4) return;
    const int half = n / 2;
    auto yOf = [&](const float* v, int k) { return s.YOf(LevelDb(v[k]), r.lower, r.H()); };
    auto trace = [&](const float* v, const QColor& colour) {
        c.SetPen(colour);
        if (!twoSided) {
            QPolygonF pts;
            // Only the first half of the bins spans the full width. Example: n = 8 places bins 0
            // to 3 at 0, W/4, W/2 and 3W/4.
            for (int k = 0; k < half; ++k) pts.append(QPointF(r.left + k * W / half, yOf(v, k)));
            c.Polyline(pts);
            return;
        }
        // Bins half ... n-1 (the negative frequencies) on the left half, 0 ... half-1 on the
        // right half, as the two-sided waterfall places them.
        QPolygonF left, right;
        for (int k = 0; k < half; ++k) {
            // Each half spans W/2 in steps of W/n. Example: n = 8 places bins 4 to 7 at 0 to 3W/8
            // and bins 0 to 3 at W/2 to 7W/8.
            left.append(QPointF(r.left + k * W / n, yOf(v, half + k)));
            right.append(QPointF(r.left + W / 2 + k * W / n, yOf(v, k)));
        }
        c.Polyline(left);
        c.Polyline(right);
    };
    trace(a, plotcolour::First());
    // The second trace is drawn only when `b` is given.
    if (b) trace(b, plotcolour::Second());
}
