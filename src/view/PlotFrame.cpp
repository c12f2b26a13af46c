/*
 * Draws the frame every panel shares: a filled rectangle, ten horizontal grid bands, vertical
 * lines for linear grids, and the title above the panel, kept between the texts on its left and
 * right.
 */
#include "view/PlotCanvas.h"
#include "view/PlotColours.h"
#include "view/PlotRoutines.h"

double PlotFontHeight(const PanelRect& r) {
    // Example: a 600 by 200 panel gets 0.013·(600 + 600) = 15.6 units.
    return 0.013 * (r.W() + 3.0 * r.H());
}

void DrawPanelFrame(PlotCanvas& c, const PanelRect& r, const std::string& title, PanelGrid grid,
                    const TitleRow& row) {
    const int W = r.W();
    const int H = r.H();
    c.SetCopy();
    c.SetPen(plotcolour::Grid());
    c.Rectangle(r.left, r.lower, r.right, r.upper, plotcolour::PanelFill());
    for (int i = 0; i <= 10; ++i) {
        // Integer division truncates each line position, so the top line lands exactly on r.upper
        // only because i·H/10 equals H at i = 10.
        const int y = r.lower + i * H / 10;
        c.Line(r.left, y, r.right, y);
    }
    // Log grids get no vertical lines here; the caller draws its own, as PlotLinearSpectrum does
    // with 10 or 20 divisions.
    if (grid == PanelGrid::Linear) {
        for (int i = 0; i <= 10; ++i) {
            const int x = r.left + i * W / 10;
            c.Line(x, r.lower, x, r.upper);
        }
    }
    const int shift = grid == PanelGrid::Log ? 35 : 45;
    double x = r.left + W / 2.0 - shift * W / 340.0;
    const double space = c.TextWidth(" ");
    const double width = c.TextWidth(title);
    // The right limit is checked last, so when the row is too narrow for the title, the title's
    // right edge is kept and it may overlap on the left.
    if (x < row.leftEnd + space) x = row.leftEnd + space;
    if (x + width > row.rightStart - space) x = row.rightStart - space - width;
    c.Text(x, r.upper + 20.0 * H / 230, title);
}
