/*
 * Draws the start screen and leaves the values it drew in the changes' figure1 and figure2, each
 * sized to n, the smaller of m_nPoints and the length of m_fWave1. A randomValue above 16383 draws
 * an X-Y figure of two sines by hand; otherwise one period of a sine and a cosine goes through
 * PlotTrace. A two-line hint in blue and magenta is then written at positions scaled to the panel,
 * and the text colour goes back to black.
 */
#include "view/StartScreen.h"

#include "document/CKymoDoc.h"
#include "view/DocumentChanges.h"
#include "view/PlotCanvas.h"
#include "view/PlotColours.h"
#include "view/PlotRoutines.h"

#include <algorithm>
#include <cmath>

void DrawStartScreen(PlotCanvas& c, const CKymoDoc& doc, const PanelRect& r, int randomValue,
                     DocumentChanges& changes) {
    const int n = std::max(0, std::min<int>(doc.m_nPoints, static_cast<int>(doc.m_fWave1.size())));
    const std::string title = "Sonalyx";
    std::vector<float>& x = changes.figure1;
    std::vector<float>& y = changes.figure2;
    x.assign(static_cast<std::size_t>(n), 0.0f);
    y.assign(static_cast<std::size_t>(n), 0.0f);
    if (randomValue > 16383) {
        // Example: randomValue 20000 gives 20000 >> 12 = 4, so k = 25.
        const int k = (randomValue >> 12) + 21;
        for (int i = 0; i < n; ++i) {
            x[i] = static_cast<float>(std::sin(2 * M_PI * 10 * i / n));
            y[i] = static_cast<float>(std::sin(M_PI * k * i / n));
        }
        DrawPanelFrame(c, r, title, PanelGrid::Linear);
        const double midX = (r.left + r.right) / 2.0;
        const double mid = r.Mid();
        QPolygonF pts;
        pts.reserve(n);
        for (int i = 0; i < n; ++i) {
            // x maps -1 .. 1 from the left edge through the centre to the right edge, and y = 1
            // lands on the panel's upper edge.
            pts.append(QPointF(midX + (r.right - midX) * x[i], mid + (r.upper - mid) * y[i]));
        }
        c.SetPen(plotcolour::First());
        c.Polyline(pts);
    } else {
        for (int i = 0; i < n; ++i) {
            x[i] = static_cast<float>(std::sin(2 * M_PI * i / n));
            y[i] = static_cast<float>(std::cos(2 * M_PI * i / n));
        }
        PlotTrace(c, r, x.data(), y.data(), 1.0, 1.0, n, doc.m_fDt, tracetype::TimeTwo, title);
    }
    const double W = r.W();
    const double H = r.H();
    c.SetTextColour(QColor(0, 0, 200));
    // The offsets are fractions of the panel, 10/340 of its width and 10/230 of its height, so the
    // hint keeps its place when the panel is resized.
    c.Text(r.left + 10 * W / 340, r.upper - 10 * H / 230,
           std::string("ここでﾏｳｽﾄﾞﾗｯｸﾞによりｸﾞﾗﾌの"));
    c.SetTextColour(QColor(255, 0, 255));
    c.Text(r.left + 10 * W / 340, r.upper - 10 * H / 230 - PlotFontHeight(r) * 1.3,
           std::string(" 大きさを設定できます"));
    c.SetTextColour(Qt::black);
}
