/*
 * Draws the oscilloscope screen and its traces. DrawScopeScreen paints the bezel, screen,
 * graticule and title and leaves the text background at the screen colour. PlotScope then writes
 * the readouts on that background, resets the text colours, and draws either channel 1 against
 * channel 2 (X-Y) or one or two time traces through DrawScopeTrace. Traces are clamped so every
 * point stays on the screen.
 */
#include "view/PlotCanvas.h"
#include "view/PlotRoutines.h"

#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {
const QColor kBezel(184, 184, 184);
const QColor kScreen(0, 84, 84);
const QColor kCyan(0, 255, 255);
const QColor kYellow(255, 255, 0);
} // namespace

void DrawScopeScreen(PlotCanvas& c, const PanelRect& r, const std::string& title) {
    const double W = r.W();
    const double H = r.H();
    const double mid = r.Mid();
    const double midX = (r.left + r.right) / 2.0;

    c.SetCopy();
    {
        QPainter& painter = c.Painter();
        // The bezel is built in device coordinates through Map. normalized() gives a positive
        // height even though logical y grows upward and device y downward.
        const QRectF outer = QRectF(c.Map(r.left - 0.05 * W, r.upper + 0.15 * H),
                                    c.Map(r.right + 0.05 * W, r.lower - 0.1 * H))
                                 .normalized();
        const double radius = 10 * c.Scale();
        QPainterPath path;
        path.addRoundedRect(outer, radius, radius);
        painter.fillPath(path, kBezel);
        // Width 0 is Qt's cosmetic pen, one device pixel at any scale.
        painter.setPen(QPen(Qt::black, 0));
        painter.drawPath(path);
    }
    c.SetPen(kScreen);
    c.Rectangle(r.left, r.lower, r.right, r.upper, kScreen);

    c.SetPen(QColor(184, 100, 0));
    // Each pass draws one horizontal and one vertical line, giving the 10 × 10 graticule.
    for (int i = 0; i <= 10; ++i) {
        const int y = r.lower + i * r.H() / 10;
        const int x = r.left + i * r.W() / 10;
        c.Line(r.left, y, r.right, y);
        c.Line(x, r.lower, x, r.upper);
    }
    // There are 20 small marks across the vertical centre line and 50 along the horizontal one.
    for (int i = 0; i <= 20; ++i) {
        const double y = r.lower + i * H / 20;
        c.Line(midX - W / 50, y, midX + W / 50, y);
    }
    for (int i = 0; i <= 50; ++i) {
        const double x = r.left + i * W / 50;
        c.Line(x, mid - H / 35, x, mid + H / 35);
    }

    c.SetTextColour(QColor(255, 0, 128));
    // The title lies on the bezel, above the screen. The background then switches to the screen
    // colour for the readouts PlotScope writes inside.
    c.SetTextBackground(kBezel);
    c.Text(r.left + W / 2 - 45 * W / 340, r.upper + 10 * H / 230, title, PlotCanvas::Bottom);
    c.SetTextBackground(kScreen);
}

void DrawScopeTrace(PlotCanvas& c, const PanelRect& r, const float* v, int count, double s, int pos,
                    double frac, const QColor& colour) {
    if (!v || count <= 0) return;
    // A non-positive full scale is treated as 1 to avoid dividing by zero.
    const double scale = s > 0 ? s : 1.0;
    const double h = r.upper - r.Mid();
    QPolygonF pts;
    pts.reserve(count);
    for (int i = 0; i < count; ++i) {
        // The bounds keep y within mid ± h after the offset. For pos = 50, v spans s·(-1.5 .. 0.5)
        // and y spans mid - h .. mid + h.
        const double value = std::clamp(static_cast<double>(v[i]), scale * (-1 - pos / 100.0),
                                        scale * (1 - pos / 100.0));
        // frac shifts every point by a fraction of one step, placing the trigger between samples.
        pts.append(QPointF(r.left + (frac + i) * r.W() / count,
                           r.Mid() + h * pos / 100.0 + h * value / scale));
    }
    c.SetPen(colour);
    c.Polyline(pts);
}

void PlotScope(PlotCanvas& c, const PanelRect& r, const float* r1, const float* r2,
               const ScopeParams& p) {
    const double W = r.W();
    const double H = r.H();
    const double mid = r.Mid();
    const double midX = (r.left + r.right) / 2.0;
    const double h = r.upper - mid;
    const double w = r.right - midX;

    DrawScopeScreen(c, r, p.title);
    const int show = p.show;
    if (show != 4) {
        c.SetTextColour(kCyan);
        // X-Y mode has no time axis, so the record duration is not shown.
        c.Text(r.right - 5 * W / 340, r.lower + 5 * H / 230, PlotPrintf("%8.1e秒", p.n * p.dt),
               PlotCanvas::Right | PlotCanvas::Bottom);
    }
    if (show == 1 || show == 2 || show == 4) {
        c.SetTextColour(kCyan);
        c.Text(r.left + 5 * W / 340, r.upper - 5 * H / 230, PlotPrintf("ch1:%8.2e", p.s1));
    }
    if (show == 2 || show == 4) {
        c.SetTextColour(kYellow);
        c.Text(r.right - 5 * W / 340, r.upper - 5 * H / 230, PlotPrintf("ch2:%8.2e", p.s2),
               PlotCanvas::Right);
    } else if (show == 3) {
        c.SetTextColour(kYellow);
        c.Text(r.left + 5 * W / 340, r.upper - 5 * H / 230, PlotPrintf("ch2:%8.2e", p.s2));
    }
    c.SetTextColour(Qt::black);
    c.SetTextBackground(Qt::white);

    // The arrays must hold interp·n values. An interpolation factor below 1 counts as 1, and an
    // empty record draws nothing.
    const int count = std::max(1, p.interp) * p.n;
    if (count <= 0 || !r1) return;
    const double s1 = p.s1 > 0 ? p.s1 : 1.0;
    const double s2 = p.s2 > 0 ? p.s2 : 1.0;
    if (show == 4) {
        if (!r2) return;
        // This is the same on-screen clamp as DrawScopeTrace, applied to each axis.
        auto limited = [](double v, double s, int pos) {
            return std::clamp(v, s * (-1 - pos / 100.0), s * (1 - pos / 100.0));
        };
        QPolygonF pts;
        pts.reserve(count);
        for (int i = 0; i < count; ++i) {
            // Channel 1 drives x about the horizontal centre and channel 2 drives y, each with its
            // own position offset.
            pts.append(QPointF(midX + w * p.p1 / 100.0 + w * limited(r1[i], s1, p.p1) / s1,
                               mid + h * p.p2 / 100.0 + h * limited(r2[i], s2, p.p2) / s2));
        }
        c.SetPen(kCyan);
        c.Polyline(pts);
        return;
    }
    // The trigger fraction applies to both channels, so they stay aligned in time.
    if (show == 1 || show == 2) DrawScopeTrace(c, r, r1, count, s1, p.p1, p.trigFrac, kCyan);
    if (show == 2 || show == 3) DrawScopeTrace(c, r, r2, count, s2, p.p2, p.trigFrac, kYellow);
}
