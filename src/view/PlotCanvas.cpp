/*
 * Wraps a QPainter so the plot routines draw in logical units. Map multiplies by the scale and
 * negates y when yUp is set, and Unmap reverses this. Line and LineTo keep a logical cursor.
 * Polyline maps and clamps its points, then asks ThinningColumns whether a dense trace may be
 * reduced with AppendColumnPicks. Text measures with the device's font metrics, places the cell by
 * the alignment flags and draws in SourceOver. It then puts back the caller's pen and composition
 * mode, and can record each cell.
 */
#include "view/PlotCanvas.h"

#include "view/ColumnPicks.h"
#include "view/PlotFont.h"

#include <QFontMetricsF>
#include <QPaintEngine>

#include <algorithm>
#include <cmath>

PlotCanvas::PlotCanvas(QPainter& painter, double scale, bool yUp)
    : m_p(painter), m_scale(scale > 0 ? scale : 1.0), m_yUp(yUp) {
    m_p.setRenderHint(QPainter::Antialiasing, false);
    m_p.setRenderHint(QPainter::TextAntialiasing, true);
    m_p.setBrush(Qt::NoBrush);
}

QPointF PlotCanvas::Unmap(const QPointF& d) const {
    // Example: at scale 2 with yUp, device point (40, -60) gives logical (20, 30).
    return QPointF(d.x() / m_scale, (m_yUp ? -d.y() : d.y()) / m_scale);
}

void PlotCanvas::SetPen(const QColor& colour, int width) {
    QPen pen(colour);
    // Widths of 1 or less give a zero-width pen, which Qt treats as cosmetic (one device pixel).
    // ThinningColumns requires such a pen. Width 3 at scale 2 becomes 6 device units, and traces
    // drawn with it are not thinned.
    pen.setWidthF(width <= 1 ? 0.0 : width * m_scale);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    m_p.setPen(pen);
}

void PlotCanvas::SetRasterOp(QPainter::CompositionMode mode) {
    m_p.setCompositionMode(mode);
}

void PlotCanvas::Line(double x0, double y0, double x1, double y1) {
    m_p.drawLine(Map(x0, y0), Map(x1, y1));
    // The cursor is stored in logical units, so LineTo continues from the end of the last Line.
    m_cursor = QPointF(x1, y1);
}

void PlotCanvas::MoveTo(double x, double y) {
    m_cursor = QPointF(x, y);
}

void PlotCanvas::LineTo(double x, double y) {
    Line(m_cursor.x(), m_cursor.y(), x, y);
}

PlotCanvas::Columns PlotCanvas::ThinningColumns() const {
    Columns c;
    const QPaintEngine* engine = m_p.paintEngine();
    const QTransform t = m_p.combinedTransform();
    const QPainter::CompositionMode mode = m_p.compositionMode();
    // A raster device with upright columns, a thin pen, and a mode in which a pixel drawn twice
    // looks as drawn once.
    c.valid =
        engine && engine->type() == QPaintEngine::Raster && t.type() <= QTransform::TxScale &&
        t.m11() > 0 && m_p.pen().isCosmetic() &&
        (mode == QPainter::CompositionMode_SourceOver || mode == QPainter::CompositionMode_Source);
    // Example: canvas scale 1, painter m11 = 2 and dx = 10 put logical x = 3.7 in column
    // floor(2·3.7 + 10) = 17.
    c.a = t.m11() * m_scale;
    c.b = t.dx();
    return c;
}

void PlotCanvas::Polyline(const QPolygonF& pts) {
    if (pts.size() < 2) return;
    QPolygonF mapped;
    mapped.reserve(pts.size());
    for (const QPointF& q : pts) {
        const QPointF m = Map(q.x(), q.y());
        // Far-off points (values above full scale) are kept within what the raster engine
        // handles; the line leaves the panel as it should.
        mapped.append(QPointF(std::clamp(m.x(), -1e6, 1e6), std::clamp(m.y(), -1e6, 1e6)));
    }
    // The cursor takes the last logical point, not the clamped device one.
    m_cursor = pts.back();
    // Fewer than 64 points are always drawn as given.
    constexpr qsizetype kThinFrom = 64;
    const Columns columns = ThinningColumns();
    if (columns.valid && mapped.size() >= kThinFrom) {
        // The points are already multiplied by m_scale, so only the painter's part of the slope
        // remains.
        const double a = columns.a / m_scale, b = columns.b;
        std::vector<int> picks;
        picks.reserve(static_cast<std::size_t>(mapped.size()));
        AppendColumnPicks(
            0, static_cast<int>(mapped.size()) - 1,
            [&](int i) { return static_cast<long>(std::floor(a * mapped[i].x() + b)); },
            [&](int i) { return mapped[i].y(); }, picks);
        // If thinning keeps every point, the unthinned polygon is drawn instead.
        if (static_cast<qsizetype>(picks.size()) < mapped.size()) {
            QPolygonF thinned;
            thinned.reserve(static_cast<qsizetype>(picks.size()));
            for (int i : picks) thinned.append(mapped[i]);
            m_p.drawPolyline(thinned);
            return;
        }
    }
    m_p.drawPolyline(mapped);
}

void PlotCanvas::Rectangle(double x0, double y0, double x1, double y1, const QColor& fill) {
    // With yUp the device corners come out upside down, so the rectangle is normalized before it
    // is filled and drawn.
    const QRectF r = QRectF(Map(x0, y0), Map(x1, y1)).normalized();
    // The default QColor() is invalid, so a call without a fill draws only the border.
    if (fill.isValid()) m_p.fillRect(r, fill);
    m_p.drawRect(r);
}

void PlotCanvas::SetFontHeight(double logicalHeight) {
    m_p.setFont(MakePlotTextFont(logicalHeight, m_scale));
}

void PlotCanvas::Text(double x, double y, const QString& text, int align) {
    const QFontMetricsF fm(m_p.font(), m_p.device());
    const QPointF ref = Map(x, y);
    const double w = fm.horizontalAdvance(text);
    double left = ref.x();
    // Left and Top are 0, so they are what you get when no other flag is set. Right takes
    // precedence over HCenter, and Bottom over Baseline. Example: a 50-pixel-wide text with Right
    // starts 50 pixels left of the reference point.
    if (align & Right)
        left -= w;
    else if (align & HCenter)
        left -= w / 2;
    double top = ref.y();
    if (align & Bottom)
        top -= fm.height();
    else if (align & Baseline)
        top -= fm.ascent();
    const QRectF cell(left, top, w, fm.height());
    const QPen pen = m_p.pen();
    const QPainter::CompositionMode mode = m_p.compositionMode();
    // The text and its cell are drawn in SourceOver even while the caller draws in XOR, so text is
    // not inverted. The caller's pen and mode are restored afterward.
    m_p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    if (m_textOpaque) m_p.fillRect(cell, m_textBackground);
    m_p.setPen(m_textColour);
    m_p.drawText(QPointF(left, top + fm.ascent()), text);
    m_p.setPen(pen);
    m_p.setCompositionMode(mode);
    // Recorded cells are in device pixels, not logical units.
    if (m_texts) m_texts->push_back({cell, text});
}

double PlotCanvas::LineHeight() const {
    // Dividing by the scale gives logical units, matching the coordinates callers pass to Text.
    return QFontMetricsF(m_p.font(), m_p.device()).height() / m_scale;
}

double PlotCanvas::TextWidth(const std::string& utf8) const {
    return QFontMetricsF(m_p.font(), m_p.device()).horizontalAdvance(QString::fromStdString(utf8)) /
           m_scale;
}

void PlotCanvas::Text(double x, double y, const std::string& utf8, int align) {
    Text(x, y, QString::fromStdString(utf8), align);
}
