#pragma once

#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

// Where an instrument panel of `panel` size goes so that it does not cover the main window
// `frame` (frame geometry, title bar included) on the screen area `screen`: right of the
// window when it fits there, else left of it, else at the screen's right edge (over the right
// end of the window, away from the plot's axis); vertically level with the window's top, kept
// on the screen.
QPoint PanelPositionBeside(const QRect& frame, const QSize& panel, const QRect& screen);

// True for the live instruments' and real-time tools' panels, the dialogs that drive a plot
// of the main view while they are open.
bool IsInstrumentPanel(const QObject* widget);

// Installed on the application by the main window: an instrument panel shown for the first
// time is moved beside the main window (PanelPositionBeside on the window's screen).
class CPanelPlacer : public QObject {
public:
    explicit CPanelPlacer(QWidget* frame);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_frame;
};
