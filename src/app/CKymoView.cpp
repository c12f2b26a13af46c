/*
 * Draws a document into a cached offscreen image, copies that image to the viewport on each paint,
 * and draws the drag overlays (rubber band, cut cursor, read-out) on top of it. A static registry
 * maps each document to its view so that ViewOf can find it, and the document's update listener
 * marks the cached picture stale. Rendering applies the changes the drawing returns and shows its
 * warning once the paint has finished. Mouse positions are shifted by the scroll offset into
 * content coordinates, then routed to the left-button resize drag or the right-button cursor and
 * cut; while one drag is active the other cannot start. Printing, preview and page setup share one
 * printer that is created when first needed.
 */
#include "app/CKymoView.h"

#include "app/AveragingRunner.h"
#include "document/FileAnalysis.h"

#include "app/dialogs/CScalingDlg.h"
#include "document/CKymoDoc.h"
#include "document/DataKinds.h"
#include "view/LogMagScaling.h"
#include "view/PlotCanvas.h"
#include "view/PlotColours.h"
#include "view/PrintFit.h"
#include "view/ViewInteraction.h"
#include "view/ViewMessages.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>

#include <map>

namespace {

// One entry per document; a later view of the same document replaces the earlier entry.
std::map<const CKymoDoc*, CKymoView*>& Views() {
    static std::map<const CKymoDoc*, CKymoView*> views;
    return views;
}

// Falls back to 1024x768 when no primary screen exists.
QSize ScreenSize() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->size() : QSize(1024, 768);
}

} // namespace

CKymoView::CKymoView(CKymoDoc& doc, QWidget* parent) : QAbstractScrollArea(parent), m_doc(doc) {
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setMouseTracking(false);
    // Registering here also overwrites any listener an earlier view of this document had set.
    Views()[&doc] = this;
    m_doc.SetUpdateListener([this] { OnUpdate(); });
    const QSize screen = ScreenSize();
    horizontalScrollBar()->setPageStep(screen.width() / 4);
    verticalScrollBar()->setPageStep(screen.height() / 4);
    // A single step is 1/50 of the screen, at least 1 pixel; a 1920-wide screen gives 38.
    horizontalScrollBar()->setSingleStep(std::max(1, screen.width() / 50));
    verticalScrollBar()->setSingleStep(std::max(1, screen.height() / 50));
}

CKymoView::~CKymoView() {
    auto it = Views().find(&m_doc);
    // Unregisters only if the entry still names this view, so destroying a replaced view leaves
    // the newer view's entry and listener in place.
    if (it != Views().end() && it->second == this) {
        Views().erase(it);
        m_doc.SetUpdateListener(nullptr);
    }
    delete m_pPrinter;
}

CKymoView* CKymoView::ViewOf(const CKymoDoc& doc) {
    auto it = Views().find(&doc);
    return it == Views().end() ? nullptr : it->second;
}

void CKymoView::OnUpdate() {
    // Clearing the last warning lets the same warning appear again after the document changes.
    m_bPictureValid = false;
    m_lastWarning.clear();
    viewport()->update();
}

QPoint CKymoView::ScrollOffset() const {
    return QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
}

void CKymoView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // The scrollable content is twice the screen size; a 1920x1080 screen with a 1000-wide
    // viewport gives a horizontal range of 0 to 2840, and the range is clamped at 0 when the
    // viewport is larger.
    const QSize total = ScreenSize() * 2;
    const QSize view = viewport()->size();
    horizontalScrollBar()->setRange(0, std::max(0, total.width() - view.width()));
    verticalScrollBar()->setRange(0, std::max(0, total.height() - view.height()));
    m_bPictureValid = false;
}

void CKymoView::scrollContentsBy(int, int) {
    m_bPictureValid = false;
    viewport()->update();
}

void CKymoView::RenderPicture() {
    // Expanding to at least 1x1 keeps the image non-empty when the viewport has collapsed to zero
    // size.
    const QSize size = viewport()->size().expandedTo(QSize(1, 1));
    m_picture = QImage(size, QImage::Format_RGB32);
    QPainter painter(&m_picture);
    DrawTarget target;
    target.size = size;
    // A negative origin shifts the drawing up and left by the amount scrolled.
    target.origin = -ScrollOffset();
    const DrawResult result = DrawDocumentView(painter, m_doc, m_state, target);
    painter.end();
    // The document is changed only after the painter has ended, so the drawing sees one consistent
    // state.
    ApplyDocumentChanges(m_doc, result.changes);
    // Only the cached picture is inverted; overlays drawn over it later are not.
    if (InvertsWhileMeasuring(m_doc)) m_picture.invertPixels();
    m_bPictureValid = true;
    ShowWarning(result);
    // A pending file-analysis kind runs its averaging pass once this paint has finished.
    if (AnalysisOfPendingKind(m_doc.disp_mode1) >= 0)
        SchedulePendingAnalysis(m_doc, this, [this] {
            // The callback marks the picture stale and repaints at once, so the finished analysis
            // is drawn.
            m_bPictureValid = false;
            viewport()->repaint();
        });
}

void CKymoView::ShowWarning(const DrawResult& result) {
    if (result.warning.empty()) return;
    // A warning equal to the last one is skipped unless the result asks for a repaint.
    if (result.warning == m_lastWarning && !result.repaint) return;
    m_lastWarning = result.warning;
    // Text and flag are copied for the lambda because the result is gone when the timer fires.
    const std::string text = result.warning;
    const bool repaint = result.repaint;
    // Shown after the paint event has finished; the same warning is not repeated until the
    // document changes, so closing the box does not bring it back.
    QTimer::singleShot(0, this, [this, text, repaint] {
        m_doc.Ui().ShowCaptionedMessage(viewmsg::kCaption, text, MessageIcon::Warning);
        if (repaint) {
            m_bPictureValid = false;
            viewport()->update();
        }
    });
}

void CKymoView::DrawOverlays(QPainter& painter) {
    painter.save();
    // Overlays are drawn in content coordinates, which are the coordinates the stored mouse
    // positions use.
    painter.translate(-ScrollOffset());
    PlotCanvas canvas(painter, 1.0, true);
    const ViewLayout layout = ComputeLayout(m_doc);
    canvas.SetFontHeight(layout.fontHeight);
    if (m_bLeftDrag) {
        // The band is drawn with XOR, and the canvas is set back to copy mode before anything else
        // is drawn.
        canvas.SetXor();
        canvas.SetPen(plotcolour::RubberBand());
        // The y values are negated, in the same way as in the ResizedPlotRect call on release.
        canvas.Rectangle(m_bandStart.x(), -m_bandStart.y(), m_bandEnd.x(), -m_bandEnd.y());
        canvas.SetCopy();
    }
    if (m_bRightDrag) {
        const double x = m_rightPos.x();
        // Both wave kinds show the cut cursor; every other kind shows a read-out at the cursor's
        // x.
        if (m_doc.disp_mode1 == kind::Wave || m_doc.disp_mode1 == kind::WaveAgain) {
            DrawCutCursor(canvas, m_doc, layout, x, m_state.m_nDrawStep);
        } else {
            const Readout ro = ComputeReadout(m_doc, m_state, layout, x);
            DrawReadout(canvas, ro, x);
        }
    }
    painter.restore();
}

void CKymoView::paintEvent(QPaintEvent*) {
    // A re-render happens only when the picture is stale or the viewport has changed size; during
    // a drag only the copy and the overlays are redrawn.
    if (!m_bPictureValid || m_picture.size() != viewport()->size()) RenderPicture();
    QPainter painter(viewport());
    painter.drawImage(0, 0, m_picture);
    DrawOverlays(painter);
}

QImage CKymoView::Grab() {
    if (!m_bPictureValid || m_picture.size() != viewport()->size()) RenderPicture();
    // The copy keeps the overlays out of the cached picture.
    QImage image = m_picture.copy();
    QPainter painter(&image);
    DrawOverlays(painter);
    return image;
}

// ---- Resize drag --------------------------------------------------------------------------

void CKymoView::OnLButtonDown(QPoint p) {
    if (m_bRightDrag) return;
    // The current plot rectangle is saved so that a release without a valid rectangle can restore
    // it.
    m_savedRect[0] = m_doc.m_nGraphLeft;
    m_savedRect[1] = m_doc.m_nGraphRight;
    m_savedRect[2] = m_doc.m_nGraphLower;
    m_savedRect[3] = m_doc.m_nGraphUpper;
    m_bLeftDrag = true;
    m_bandStart = m_bandEnd = p;
    viewport()->update();
}

void CKymoView::OnMouseMove(QPoint p, bool leftHeld, bool rightHeld) {
    if (m_bLeftDrag && leftHeld) {
        m_bandEnd = p;
        viewport()->update();
    } else if (m_bRightDrag && rightHeld) {
        m_rightPos = p;
        m_nCursorX = p.x();
        viewport()->update();
    }
}

void CKymoView::OnLButtonUp(QPoint p) {
    if (!m_bLeftDrag) return;
    m_bLeftDrag = false;
    m_bandEnd = p;
    const auto rect = ResizedPlotRect(m_bandStart.x(), -m_bandStart.y(), p.x(), -p.y());
    // The document is unchanged in this case, so the cached picture stays valid and only the
    // overlay is cleared.
    if (!rect) {
        m_doc.m_nGraphLeft = m_savedRect[0];
        m_doc.m_nGraphRight = m_savedRect[1];
        m_doc.m_nGraphLower = m_savedRect[2];
        m_doc.m_nGraphUpper = m_savedRect[3];
        viewport()->update();
        return;
    }
    m_doc.m_nGraphLeft = rect->left;
    m_doc.m_nGraphRight = rect->right;
    m_doc.m_nGraphLower = rect->lower;
    m_doc.m_nGraphUpper = rect->upper;
    m_bPictureValid = false;
    viewport()->update();
}

// ---- Cut cursor and read-out cursor -------------------------------------------------------

void CKymoView::OnRButtonDown(QPoint p) {
    if (m_bLeftDrag) return;
    m_bRightDrag = true;
    m_rightPos = p;
    m_nCursorX = p.x();
    viewport()->update();
}

void CKymoView::OnRButtonUp(QPoint p, bool ctrlHeld) {
    if (!m_bRightDrag) return;
    m_bRightDrag = false;
    m_rightPos = p;
    m_nCursorX = p.x();
    viewport()->update();
    // A Ctrl-release cuts only in kind::Wave, although the cursor is also drawn for
    // kind::WaveAgain.
    if (ctrlHeld && (m_doc.disp_mode1 == kind::Wave)) CutAt(m_nCursorX);
}

void CKymoView::OnRButtonDblClk(QPoint p) {
    if (m_doc.disp_mode1 != kind::Wave) return;
    CutAt(p.x());
}

void CKymoView::CutAt(int x) {
    const ViewLayout layout = ComputeLayout(m_doc);
    const CutWindow cw = ComputeCutWindow(m_doc, layout, x);
    // The cut is refused when the cursor is outside the cut window or left of the upper plot's
    // left edge.
    if (!cw.inside || x < layout.upper.left) {
        m_doc.Ui().ShowCaptionedMessage(viewmsg::kCaption, viewmsg::kCursorOutside,
                                        MessageIcon::Warning);
        return;
    }
    // The wave's time step becomes the document's step before the record is cut.
    m_doc.m_fDt = m_doc.m_fWaveDt;
    m_doc.Ui().ShowCaptionedMessage(viewmsg::kCaption, viewmsg::kCursorInside,
                                    MessageIcon::Information);
    // If the cut fails, the scales and the cached picture are left as they were.
    if (!m_doc.CutRecord(cw.startFrame)) return;
    // The scales are recomputed for the point count that remains after the cut.
    ComputeAutoScale(m_doc, m_doc.m_nPoints, m_state.scales);
    m_bPictureValid = false;
    viewport()->update();
}

// ---- Qt events ----------------------------------------------------------------------------

void CKymoView::mousePressEvent(QMouseEvent* e) {
    // Every handler takes the viewport position plus the scroll offset.
    const QPoint p = e->position().toPoint() + ScrollOffset();
    if (e->button() == Qt::LeftButton)
        OnLButtonDown(p);
    else if (e->button() == Qt::RightButton)
        OnRButtonDown(p);
}

void CKymoView::mouseMoveEvent(QMouseEvent* e) {
    OnMouseMove(e->position().toPoint() + ScrollOffset(), e->buttons() & Qt::LeftButton,
                e->buttons() & Qt::RightButton);
}

void CKymoView::mouseReleaseEvent(QMouseEvent* e) {
    const QPoint p = e->position().toPoint() + ScrollOffset();
    if (e->button() == Qt::LeftButton)
        OnLButtonUp(p);
    else if (e->button() == Qt::RightButton)
        OnRButtonUp(p, e->modifiers() & Qt::ControlModifier);
}

void CKymoView::mouseDoubleClickEvent(QMouseEvent* e) {
    const QPoint p = e->position().toPoint() + ScrollOffset();
    // The second press of a double click starts no drag.
    if (e->button() == Qt::RightButton) OnRButtonDblClk(p);
}

// ---- Presentation commands ----------------------------------------------------------------

void CKymoView::OnRealImage() {
    // Only spectrum and transfer kinds have this presentation; for any other kind the command does
    // nothing.
    if (m_doc.disp_mode1 != kind::Spectrum && m_doc.disp_mode1 != kind::Transfer) return;
    m_doc.disp_mode2 = present::RealImag;
    m_doc.UpdateAllViews();
}

void CKymoView::OnMagPhase() {
    if (m_doc.disp_mode1 != kind::Spectrum && m_doc.disp_mode1 != kind::Transfer) return;
    m_doc.disp_mode2 = present::MagPhase;
    m_doc.UpdateAllViews();
}

void CKymoView::OnLogMag() {
    m_doc.disp_mode2 = present::LogMagAuto;
    LogMagChoice choice = LogMagStartValues(m_state);
    CScalingDlg dlg(choice, this);
    // On cancel the start values are still applied with accepted false, and disp_mode2 stays
    // LogMagAuto.
    choice.accepted = dlg.exec() == QDialog::Accepted;
    if (choice.accepted) choice = dlg.Choice(true);
    ApplyLogMagChoice(m_doc, m_state, choice);
    m_doc.UpdateAllViews();
}

void CKymoView::OnUnsupportedPresentation() {
    m_doc.Ui().ShowMessage(viewmsg::kUnderConstruction);
}

// ---- Printing -----------------------------------------------------------------------------

QPrinter& CKymoView::Printer() {
    // High-resolution printer made on first use and shared by print, preview and setup, so
    // settings carry between them.
    if (!m_pPrinter) m_pPrinter = new QPrinter(QPrinter::HighResolution);
    return *m_pPrinter;
}

void CKymoView::PrintDocument(QPrinter& printer) {
    QPainter painter;
    // If the printer cannot be opened, nothing is drawn and the document is left unchanged.
    if (!painter.begin(&printer)) return;
    // An enlarged plot is scaled down to the page with its axis labels.
    const DrawTarget target = FitPrintTarget(
        m_doc, m_state, printer.pageLayout().paintRectPixels(printer.resolution()).size(),
        printer.resolution());
    // Changes returned by a print drawing are applied just as they are after a screen render.
    const DrawResult result = DrawDocumentView(painter, m_doc, m_state, target);
    painter.end();
    ApplyDocumentChanges(m_doc, result.changes);
}

void CKymoView::OnFilePrint() {
    QPrintDialog dlg(&Printer(), this);
    if (dlg.exec() != QDialog::Accepted) return;
    PrintDocument(Printer());
}

void CKymoView::OnFilePrintPreview() {
    QPrintPreviewDialog dlg(&Printer(), this);
    // The preview calls PrintDocument each time it needs its pages drawn again.
    connect(&dlg, &QPrintPreviewDialog::paintRequested, this,
            [this](QPrinter* printer) { PrintDocument(*printer); });
    dlg.exec();
}

void CKymoView::OnFilePrintSetup() {
    QPageSetupDialog dlg(&Printer(), this);
    dlg.exec();
}
