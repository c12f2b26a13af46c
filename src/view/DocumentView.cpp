/*
 * Draws the document's current data kind into a painter without changing the document. It lays out
 * the two panels, sets the draw step and, on request, the auto scales in the view state. Unusable
 * non-buffered data stops the redraw with a warning. Otherwise the canvas is handed to a painter
 * registered for the kind, or to DrawKindPanels. Whatever the redraw would change in the document
 * is collected in DrawResult::changes, and RenderDocumentView draws into an image and applies
 * those changes right after.
 */
#include "view/DocumentView.h"

#include "document/CKymoDoc.h"
#include "document/DataKinds.h"
#include "document/KindSets.h"
#include "dsp/WindowKinds.h"
#include "view/KindPanels.h"
#include "view/PlotCanvas.h"
#include "view/PlotFont.h"
#include "view/PlotRoutines.h"
#include "view/ViewMessages.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <map>

namespace {

std::map<int, KindPainter>& Painters() {
    // As a function-local static, the map is constructed on first use, whatever order the
    // registrations run in. Registering a kind again replaces its painter.
    static std::map<int, KindPainter> painters;
    return painters;
}

} // namespace

bool RegisterKindPainter(int kind, KindPainter painter) {
    Painters()[kind] = std::move(painter);
    return true;
}

ViewLayout ComputeLayout(const CKymoDoc& doc) {
    ViewLayout l;
    l.upper = {doc.m_nGraphLeft, doc.m_nGraphRight, doc.m_nGraphLower, doc.m_nGraphUpper};
    l.fontHeight = PlotFontHeight(l.upper);
    const double cell = PlotTextBoxHeight(l.fontHeight);
    // For example, H = 230 with a 16-unit text cell gives ceil(30 + 16) = 46, so the gap grows to
    // 46; shorter plots keep 45.
    const int gap = std::max(45, static_cast<int>(std::ceil(30.0 * l.upper.H() / 230 + cell)));
    // The lower panel has the upper panel's height and is shifted down by that height plus the
    // gap. Its bottom is 2·lower − upper − gap and its top is lower − gap.
    l.lower = {doc.m_nGraphLeft, doc.m_nGraphRight, 2 * doc.m_nGraphLower - doc.m_nGraphUpper - gap,
               doc.m_nGraphLower - gap};
    return l;
}

bool IsBufferedKind(int k) {
    return kind::IsBuffered(k);
}

bool InvertsWhileMeasuring(const CKymoDoc& doc) {
    // The running measurements drawn on a white ground; the scope's screen, the 3D hue picture,
    // the radio and the filter tools keep the colours they are designed in.
    return doc.m_bInvertWhileMeasuring != 0 &&
           kind::In(doc.disp_mode1, {kind::LiveSpectrum, kind::LiveTransfer, kind::LiveAutoCorr,
                                     kind::LiveCrossCorr});
}

bool IsYDownKind(int k) {
    return kind::IsYDown(k);
}

bool DrawsEverySample(int k) {
    return kind::DrawsEverySample(k);
}

int DrawStepFor(int n) {
    // For example, 8192 points give a step of 2 and 4096 points a step of 1.
    return n < 4097 ? 1 : n / 4096;
}

bool IsWindowed(const CKymoDoc& doc) {
    return wnd::LabelsWindowed(doc.m_nWindowType);
}

DrawResult DrawDocumentView(QPainter& painter, const CKymoDoc& doc, ViewState& state,
                            const DrawTarget& target) {
    DrawResult result;
    const int k = doc.disp_mode1;
    const int n = doc.m_nPoints;
    // A printed page is left as it is; the screen is cleared to white first.
    if (!target.printing) painter.fillRect(QRect(QPoint(0, 0), target.size), Qt::white);
    // The state is saved before the origin is translated, and every return below restores it.
    painter.save();
    painter.translate(target.origin);
    PlotCanvas canvas(painter, target.scale, !IsYDownKind(k));
    canvas.RecordTexts(&result.texts);

    const ViewLayout layout = ComputeLayout(doc);
    canvas.SetFontHeight(layout.fontHeight);
    // The step is set before any painter runs, since the correlation plots overwrite it with their
    // own step.
    state.m_nDrawStep = DrawsEverySample(k) ? 1 : DrawStepFor(n);
    if (doc.m_bRescale == 1 && !kind::KeepsOwnScale(k)) {
        // Manual Log_Mag scaling holds the dB range of the log-magnitude panel only.
        const float top = state.scales.m_fTopDb;
        const float bottom = state.scales.m_fBottomDb;
        ComputeAutoScale(doc, n, state.scales);
        if (doc.disp_mode2 == present::LogMagManual) {
            state.scales.m_fTopDb = top;
            state.scales.m_fBottomDb = bottom;
        }
    }

    // Buffered kinds skip these checks and always reach their painter.
    if (!IsBufferedKind(k)) {
        if (doc.disp_mode3 == chan::TooManyChannels) {
            result.changes.clearChannelWarning = true;
            result.warning = viewmsg::kBadFormat;
            result.repaint = true;
            painter.restore();
            return result;
        }
        // These checks read the scales just computed, or those kept from an earlier redraw when no
        // rescale ran.
        if ((k == kind::TimeRecord || k == kind::CutOneChannel) && state.scales.m_fMaxWave == 0) {
            result.warning = viewmsg::kNoSignal;
            painter.restore();
            return result;
        }
        if (k == kind::Spectrum && state.scales.m_fMaxReIm == 0) {
            result.warning = viewmsg::kNoFft;
            painter.restore();
            return result;
        }
    }

    // A registered painter takes precedence over the built-in panels for its kind.
    auto it = Painters().find(k);
    if (it != Painters().end())
        it->second(canvas, doc, state, layout);
    else
        DrawKindPanels(canvas, doc, state, layout, result.changes);
    // This is set on every redraw that reaches the panels, whichever painter drew them.
    result.changes.clearRealBusy = true;
    // The histories live until another data kind is drawn.
    result.changes.release3dHistory = !kind::IsSpectrum3d(k);
    result.panelsDrawn = true;
    painter.restore();
    return result;
}

QImage RenderDocumentView(CKymoDoc& doc, ViewState& state, const QSize& size, DrawResult* result) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    DrawTarget target;
    target.size = size;
    const DrawResult r = DrawDocumentView(painter, doc, state, target);
    painter.end();
    // The changes are applied only after the painter has ended, so the drawing saw the unchanged
    // document.
    ApplyDocumentChanges(doc, r.changes);
    if (result) *result = r;
    return image;
}
