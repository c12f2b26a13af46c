/*
 * Draws one plot panel: its frame, scale and axis labels, then one or two sampled traces as
 * polylines measured up and down from the panel's midline. PlotTrace chooses its labels and curves
 * by trace type: time, two-channel time, magnitude and phase, real and imaginary, or impulse.
 * PlotTimeRecord draws a one- or two-channel time record, where each channel is shifted by a
 * percentage position and clipped to the panel. Both draw every label before they check the data,
 * so a null or empty record still gets a labelled frame. Both thin the samples by drawStep.
 */
#include "view/PlotCanvas.h"
#include "view/PlotColours.h"
#include "view/PlotRoutines.h"

#include <algorithm>
#include <cmath>

namespace {

// Returns 1 for a zero, negative, NaN or infinite scale, so that the divisions by the scale stay
// finite. For example 0 gives 1, and 2.5 stays 2.5.
double SafeScale(double s) {
    return (s > 0 && std::isfinite(s)) ? s : 1.0;
}

} // namespace

void PlotTrace(PlotCanvas& c, const PanelRect& r, const float* a, const float* b, double scaleA,
               double scaleB, int n, double step, int type, const std::string& title,
               int drawStep) {
    const double W = r.W();
    const double H = r.H();
    const double mid = r.Mid();
    const double h = r.upper - mid;
    DrawPanelFrame(c, r, title, PanelGrid::Linear);

    // Baseline of the text row just under the panel. Like the other label offsets, it grows in
    // proportion to the panel's size.
    const double below = r.lower - 10 * H / 230;
    switch (type) {
    case tracetype::Time:
    case tracetype::TimeTwo:
        c.Text(r.right - 60 * W / 340, below, PlotPrintf("%8.2e秒", n * step));
        break;
    case tracetype::MagPhase:
    case tracetype::RealImag:
        // The frequency label shows 1/step. A zero or negative step prints 0 rather than dividing
        // by it.
        c.Text(r.right - 60 * W / 340, below, PlotPrintf("%8.2eHz", step > 0 ? 1.0 / step : 0.0));
        break;
    case tracetype::Impulse:
        // For an impulse, the right end shows the full span n*step and the centre shows half of
        // it.
        c.Text(r.right - 40 * W / 340, below, PlotPrintf("%8.2e", n * step));
        c.Text(r.left + W / 2, below, PlotPrintf("%8.2e    [秒]", n * step / 2),
               PlotCanvas::HCenter);
        break;
    default:
        break;
    }
    c.Text(r.left - 10 * W / 340, below, std::string(" 0"));
    c.Text(r.left - 20 * W / 340, r.upper + 20 * H / 230, PlotPrintf("%8.2e", scaleA));
    c.Text(r.left - 10 * W / 340, mid + 7 * H / 230, std::string("0"));
    if (type == tracetype::MagPhase) {
        c.Text(r.right + 2, r.upper, std::string("+180°"));
        c.Text(r.right + 2, r.lower, std::string("-180°"), PlotCanvas::Bottom);
    }
    // Only the traces need data. n must be positive because x() below divides by it.
    if (!a || n <= 0) return;
    // Forces a step of at least 1 so that the sampling loops always advance.
    drawStep = std::max(1, drawStep);
    const double sa = SafeScale(scaleA);
    const double sb = SafeScale(scaleB);

    QPolygonF pts;
    pts.reserve(n / drawStep + 1);
    // Sample index to x position, with index n at the right edge. For example, with n = 100 and W
    // = 340, sample 50 lies at left + 170.
    auto x = [&](int i) { return r.left + i * W / n; };
    if (type == tracetype::MagPhase) {
        // Phase needs both parts. atan2/π lies in [-1, 1], so ±180° reaches the edges labelled
        // above. Samples whose real part is exactly 0 are skipped. The phase is drawn before the
        // magnitude, which then lies on top.
        if (b) {
            c.SetPen(plotcolour::Second());
            for (int i = 0; i < n; i += drawStep) {
                if (a[i] == 0) continue;
                pts.append(QPointF(x(i), mid + h * std::atan2(b[i], a[i]) / M_PI));
            }
            c.Polyline(pts);
            pts.clear();
        }
        c.SetPen(plotcolour::First());
        for (int i = 0; i < n; i += drawStep) {
            const double bi = b ? b[i] : 0.0;
            // The magnitude is sqrt(a² + b²) over sa, and it counts b as 0 when there is none.
            // Because it is never negative, it rises only from the midline.
            pts.append(QPointF(x(i), mid + h * std::sqrt(double(a[i]) * a[i] + bi * bi) / sa));
        }
        c.Polyline(pts);
        return;
    }
    c.SetPen(plotcolour::First());
    for (int i = 0; i < n; i += drawStep) pts.append(QPointF(x(i), mid + h * a[i] / sa));
    c.Polyline(pts);
    // Only these two types draw a second curve, and only when b is given. It has its own scale sb.
    if ((type == tracetype::TimeTwo || type == tracetype::RealImag) && b) {
        pts.clear();
        c.SetPen(plotcolour::Second());
        for (int i = 0; i < n; i += drawStep) pts.append(QPointF(x(i), mid + h * b[i] / sb));
        c.Polyline(pts);
    }
}

void PlotTimeRecord(PlotCanvas& c, const PanelRect& r, const float* a, const float* b,
                    double scale1, double scale2, int p1, int p2, int n, double dt, int type,
                    const std::string& title, int drawStep) {
    const double W = r.W();
    const double H = r.H();
    const double mid = r.Mid();
    const double h = r.upper - mid;
    // Scale labels at the upper corners, in the title's row.
    std::string leftLabel, rightLabel;
    // Type codes choose the corner labels. Types 2 and 6 also label and draw the second channel.
    // Type 3 draws a single trace labelled as ch2.
    if (type == 1 || type == 2)
        leftLabel = PlotPrintf("ch1:%8.2e", scale1);
    else if (type == 6)
        leftLabel = PlotPrintf("max:%8.2e", scale1);
    else if (type == 3)
        leftLabel = PlotPrintf("ch2:%8.2e", scale1);
    if (type == 2 || type == 6) rightLabel = PlotPrintf("ch2:%8.2e", scale2);
    const double leftX = r.left - 20 * W / 340;
    const double rightX = r.right + 20 * W / 340;
    TitleRow row;
    // The widths of the corner labels go to DrawPanelFrame in the title row, before the labels
    // themselves are drawn.
    if (!leftLabel.empty()) row.leftEnd = leftX + c.TextWidth(leftLabel);
    if (!rightLabel.empty()) row.rightStart = rightX - c.TextWidth(rightLabel);
    DrawPanelFrame(c, r, title, PanelGrid::Linear, row);
    const double below = r.lower - 10 * H / 230;
    c.Text(r.right - 60 * W / 340, below, PlotPrintf("%8.2e秒", n * dt));
    c.Text(r.left - 10 * W / 340, below, std::string(" 0"));
    c.Text(r.left - 10 * W / 340, mid + 7 * H / 230, std::string("0"));
    const double labelY = r.upper + 20 * H / 230;
    if (!leftLabel.empty()) c.Text(leftX, labelY, leftLabel);
    if (!rightLabel.empty()) c.Text(rightX, labelY, rightLabel, PlotCanvas::Right);
    if (!a || n <= 0) return;
    drawStep = std::max(1, drawStep);

    auto trace = [&](const float* v, double scale, int p, const QColor& colour) {
        const double s = SafeScale(scale);
        // The value is clamped so the shifted trace stays within the panel. For example, with p =
        // 50 and s = 1 the range is [-1.5, 0.5]. Then y = mid + 0.5h + h*value ranges from mid - h
        // to mid + h.
        const double lo = s * (-1 - p / 100.0);
        const double hi = s * (1 - p / 100.0);
        QPolygonF pts;
        pts.reserve(n / drawStep + 1);
        for (int i = 0; i < n; i += drawStep) {
            const double value = std::clamp(double(v[i]), lo, hi);
            pts.append(QPointF(r.left + i * W / n, mid + h * p / 100.0 + h * value / s));
        }
        c.SetPen(colour);
        c.Polyline(pts);
    };
    // A type 3 record is drawn in the second channel's colour, to match its ch2 label.
    trace(a, scale1, p1, type == 3 ? plotcolour::Second() : plotcolour::First());
    if ((type == 2 || type == 6) && b) trace(b, scale2, p2, plotcolour::Second());
}
