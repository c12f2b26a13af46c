#pragma once

#include "view/ColumnPicks.h"
#include "view/PlotCanvas.h"

#include <QPolygonF>

#include <vector>

// Draws in the current pen the trace through (xs[k], height(k)) for bins k = first ... last.
// Where the canvas thins traces (PlotCanvas::ThinningColumns) only the points ColumnPicks keeps by
// key(k) in each pixel column are evaluated and drawn: key must order the bins as their heights do
// and be cheaper than the height (a squared magnitude for a level in dB).
template <class Key, class Height>
void DrawBinTrace(PlotCanvas& c, const std::vector<double>& xs, int first, int last, Key key,
                  Height height) {
    if (last < first) return;
    QPolygonF pts;
    const PlotCanvas::Columns columns = c.ThinningColumns();
    if (!columns.valid) {
        pts.reserve(last - first + 1);
        for (int k = first; k <= last; ++k) pts.append(QPointF(xs[k], height(k)));
        c.Polyline(pts);
        return;
    }
    std::vector<int> picks;
    picks.reserve(static_cast<std::size_t>(last - first + 1));
    AppendColumnPicks(
        first, last, [&](int k) { return columns(xs[k]); }, key, picks);
    pts.reserve(static_cast<qsizetype>(picks.size()));
    for (int k : picks) pts.append(QPointF(xs[k], height(k)));
    c.Polyline(pts);
}
