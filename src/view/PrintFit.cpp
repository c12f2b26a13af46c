#include "view/PrintFit.h"

#include <QPainter>
#include <QPicture>

#include <algorithm>

namespace {
// Blank logical units kept around the drawing on the page.
constexpr double kPageMargin = 4.0;
constexpr int kFitTrials = 4;
} // namespace

namespace {

// The device extent of everything `target` draws: lines, areas and every text cell.
QRectF DrawnExtent(const CKymoDoc& doc, ViewState& state, const DrawTarget& target) {
    QPicture picture;
    QPainter painter(&picture);
    const DrawResult drawn = DrawDocumentView(painter, doc, state, target);
    painter.end();
    QRectF extent(picture.boundingRect());
    for (const DrawnText& text : drawn.texts)
        extent = extent.united(text.cell.translated(target.origin));
    return extent;
}

} // namespace

DrawTarget FitPrintTarget(const CKymoDoc& doc, ViewState& state, const QSize& page,
                          double resolution) {
    DrawTarget target;
    target.printing = true;
    target.size = page;
    target.scale = resolution / 100.0;
    const double margin = kPageMargin * target.scale;
    const QRectF sheet =
        QRectF(QPointF(0, 0), QSizeF(page)).adjusted(margin, margin, -margin, -margin);
    // Texts keep a least size when the drawing shrinks, so the fit is found by a few trials.
    for (int trial = 0; trial < kFitTrials; ++trial) {
        const QRectF extent = DrawnExtent(doc, state, target);
        if (sheet.contains(extent)) break;
        const double shrink =
            std::min({1.0, sheet.width() / extent.width(), sheet.height() / extent.height()});
        // Scaling about the origin, then moving the drawing's top left corner onto the sheet.
        const QPointF offset = extent.topLeft() - target.origin;
        target.scale *= shrink;
        target.origin = sheet.topLeft() - offset * shrink;
    }
    return target;
}
