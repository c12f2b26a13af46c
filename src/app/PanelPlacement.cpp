/*
 * Moves an instrument panel beside the main window the first time it is shown. An application-wide
 * event filter marks the panel and defers the move until after the show.
 */
#include "app/PanelPlacement.h"

#include <QEvent>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <algorithm>

QPoint PanelPositionBeside(const QRect& frame, const QSize& panel, const QRect& screen) {
    int x;
    // QRect::right() is left + width - 1. On a 0..1919 screen, a frame ending at 1123 leaves 796
    // pixels, enough for a 600-wide panel placed at x = 1124.
    if (screen.right() - frame.right() >= panel.width())
        x = frame.right() + 1;
    else if (frame.left() - screen.left() >= panel.width())
        x = frame.left() - panel.width();
    else
        x = screen.right() + 1 - panel.width();
    x = std::max(x, screen.left());
    // The top edge follows the frame but is pulled up so the panel's bottom stays on screen, and
    // it never goes above the screen's top.
    const int y =
        std::max(screen.top(), std::min(frame.top(), screen.bottom() + 1 - panel.height()));
    return {x, y};
}

bool IsInstrumentPanel(const QObject* widget) {
    static const char* const kPanels[] = {"CSpecAnaDlg", "CScopeDlg",  "CAudioMeasDlg",
                                          "CTubeAmpDlg", "CRtToolDlg", "CLmsDlg",
                                          "CRadioDlg"};
    for (const char* name : kPanels)
        if (widget->inherits(name)) return true;
    return false;
}

CPanelPlacer::CPanelPlacer(QWidget* frame) : QObject(frame), m_frame(frame) {}

bool CPanelPlacer::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::Show || !watched->isWidgetType()) return false;
    auto* panel = static_cast<QWidget*>(watched);
    if (!panel->isWindow() || !IsInstrumentPanel(panel) ||
        panel->property("sonalyxPlaced").toBool())
        return false;
    // Parentless panels are accepted; panels owned by another top-level window are left alone.
    if (panel->parentWidget() && panel->parentWidget()->window() != m_frame) return false;
    panel->setProperty("sonalyxPlaced", true);
    // Placed once the panel has its final size and the dialog's own centring is done.
    QTimer::singleShot(0, panel, [panel, frame = m_frame] {
        // The panel is the timer's context, so the move is dropped if the panel is destroyed
        // first. A frame with no screen is not moved.
        const QScreen* screen = frame->screen();
        if (!screen) return;
        panel->move(PanelPositionBeside(frame->frameGeometry(), panel->frameGeometry().size(),
                                        screen->availableGeometry()));
    });
    // Always false, so the show event still reaches the panel.
    return false;
}
