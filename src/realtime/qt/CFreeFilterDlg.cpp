/*
 * Drawing dialog for the free-form filter tool. CDrawingArea paints a log-frequency grid over the
 * tool's level range, the drawn polyline and a rubber line to the cursor. It forwards left clicks
 * to the tool and calls changed afterwards. The dialog holds the grid spins, the window and tap
 * lists and two peak meters. Left_Side and Right_Side pass the area's last in-grid cursor height
 * to the tool. Refresh reads all of this state back from the tool, so every handler ends by
 * calling it.
 */
#include "realtime/qt/CFreeFilterDlg.h"

#include "app/dialogs/SpinRow.h"
#include "dsp/FloatToInt.h"
#include "realtime/CoefFirTool.h"
#include "realtime/FreeFilterTool.h"
#include "realtime/qt/CRtPanelWidget.h"

#include "sound/qt/PanelWidgets.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>

#include <cmath>
#include <cstdio>

namespace {

// The response grid and the drawing, in the tool's pixels shifted by kAreaOffset.
class CDrawingArea : public QWidget {
public:
    explicit CDrawingArea(CFreeFilterTool& tool) : m_tool(tool) {
        setObjectName(QStringLiteral("area"));
        setFixedSize(440, 250);
        // Mouse tracking delivers moves without a pressed button, so the cursor readout and rubber
        // line follow the pointer.
        setMouseTracking(true);
    }
    double LastY() const { return m_lastY; }
    std::function<void()> changed;

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseMoveEvent(QMouseEvent* e) override {
        m_cursor = e->position();
        // m_lastY changes only inside the grid's vertical span, so the side buttons never get a
        // level off the grid.
        if (m_cursor.y() >= freegrid::kTop && m_cursor.y() <= freegrid::kBottom)
            m_lastY = m_cursor.y();
        update();
    }
    void mousePressEvent(QMouseEvent* e) override {
        if (e->button() != Qt::LeftButton || !m_tool.IsDrawing()) return;
        // The x coordinate is shifted back into the tool's pixels by kAreaOffset, and y is passed
        // unchanged.
        m_tool.OnClick(e->position().x() - CFreeFilterDlg::kAreaOffset, e->position().y());
        update();
        if (changed) changed();
    }

private:
    // Converts a grid x in the tool's pixels into widget pixels.
    double X(double gridX) const { return gridX + CFreeFilterDlg::kAreaOffset; }

    CFreeFilterTool& m_tool;
    QPointF m_cursor{-1, -1};
    // The starting height used by the side buttons until the pointer has moved inside the grid.
    double m_lastY = 126.5;
};

void CDrawingArea::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    const double top = m_tool.TopLevel(), range = m_tool.Range();
    const QRectF grid(X(freegrid::kLeft), freegrid::kTop, freegrid::kRight - freegrid::kLeft,
                      freegrid::kBottom - freegrid::kTop);
    p.setPen(QPen(QColor(200, 200, 200), 1));
    // Nine lines cut the height into ten divisions, matching the range / 10 per division printed
    // at the top.
    for (int i = 1; i < 10; ++i) {
        const double y = grid.top() + grid.height() * i / 10.0;
        p.drawLine(QPointF(grid.left(), y), QPointF(grid.right(), y));
    }
    for (int d = 1; d <= 4; ++d) {
        // Minor lines sit at 2 ... 9 times 10^d for d = 1 ... 3, that is 20 Hz ... 9 kHz. The d <
        // 4 test leaves the last pass empty, and lines past the right edge are skipped.
        for (int m = 2; m <= 9 && d < 4; ++m) {
            const double x = X(freegrid::XOfFrequency(m * std::pow(10.0, d)));
            if (x < grid.right()) p.drawLine(QPointF(x, grid.top()), QPointF(x, grid.bottom()));
        }
    }
    p.setPen(QPen(Qt::darkGray, 1));
    p.drawRect(grid);
    static const char* const labels[] = {"100Hz", "1kHz", "10kHz", "100kHz"};
    // The decade lines at 100 Hz, 1 kHz, 10 kHz and 100 kHz take labels[d - 2].
    for (int d = 2; d <= 5; ++d) {
        const double x = X(freegrid::XOfFrequency(std::pow(10.0, d)));
        p.drawLine(QPointF(x, grid.top()), QPointF(x, grid.bottom()));
        p.drawText(QPointF(x - 16, grid.bottom() + 13), QString::fromUtf8(labels[d - 2]));
    }
    p.setPen(Qt::black);
    char text[96];
    // Top 0 dB and range 60 dB print "0dB (6dB/div)" here and "-60dB" at the bottom.
    std::snprintf(text, sizeof text, "%ddB (%ddB/div)", SaturateToInt32(top),
                  SaturateToInt32(range / 10));
    p.drawText(QPointF(grid.left(), 14), QString::fromUtf8(text));
    std::snprintf(text, sizeof text, "%ddB", SaturateToInt32(top - range));
    p.drawText(QPointF(grid.left(), grid.bottom() - 3), QString::fromUtf8(text));
    // The drawing.
    const auto& points = m_tool.Points();
    QPolygonF line;
    for (const FreePoint& pt : points) line.append(QPointF(X(pt.x), pt.y));
    p.setPen(QPen(Qt::blue, 2));
    p.drawPolyline(line);
    for (const QPointF& pt : line) p.drawEllipse(pt, 2, 2);
    // The rubber line shows only while drawing, with at least one point, and after the pointer has
    // entered, since m_cursor starts at -1.
    if (m_tool.IsDrawing() && !points.empty() && m_cursor.x() >= 0) {
        p.setPen(QPen(Qt::blue, 1, Qt::DashLine));
        p.drawLine(line.back(), m_cursor);
        p.setPen(Qt::black);
        // The readout converts the cursor back to the tool's x before mapping it to a frequency.
        std::snprintf(text, sizeof text, "x=%1.0fHz y=%1.1fdB ",
                      freegrid::FrequencyOfX(m_cursor.x() - CFreeFilterDlg::kAreaOffset),
                      freegrid::LevelOfY(m_cursor.y(), top, range));
        p.drawText(QPointF(grid.left() + 200, 14), QString::fromUtf8(text));
    }
    p.setPen(QColor(200, 0, 0));
    p.drawText(QPointF(grid.left() + 6, grid.top() + 16),
               QString::fromStdString(m_tool.RemainingText()));
    p.setPen(Qt::black);
    p.drawText(QPointF(grid.left() + 6, grid.bottom() - 18),
               QString::fromStdString(m_tool.TapCountText() + "  " + m_tool.ConvolutionText()));
}

} // namespace

CFreeFilterDlg::CFreeFilterDlg(CKymoDoc& doc, ISoundCard& card, QWidget* parent)
    : CRtToolDlg(doc, std::make_unique<CFreeFilterTool>(doc, card),
                 QStringLiteral("フィルター自由自在"), {}, 4, parent),
      m_free(static_cast<CFreeFilterTool*>(&Tool())) {
    auto* area = new CDrawingArea(*m_free);
    m_area = area;
    auto* left = MakePanelButton(QStringLiteral("Left_Side"), QStringLiteral("leftSide"));
    auto* right = MakePanelButton(QStringLiteral("Right_Side"), QStringLiteral("rightSide"));
    m_top = new QLineEdit;
    m_range = new QLineEdit;
    for (QLineEdit* e : {m_top, m_range}) {
        e->setReadOnly(true);
        e->setMaximumWidth(44);
    }
    m_window = new QComboBox;
    m_window->setObjectName(QStringLiteral("windowList"));
    for (int i = 0; i < rtwindow::kCount; ++i)
        m_window->addItem(QString::fromUtf8(rtwindow::Name(i)));
    m_window->setCurrentIndex(m_free->WindowEntry());
    m_taps = new QComboBox;
    m_taps->setObjectName(QStringLiteral("taps"));
    // The tap list doubles from kMinTaps up to kMaxTaps.
    for (int n = freegrid::kMinTaps; n <= freegrid::kMaxTaps; n *= 2)
        m_taps->addItem(QString::number(n));
    // setCurrentText selects the entry whose text equals the tool's tap count.
    m_taps->setCurrentText(QString::number(m_free->TapCount()));
    for (int c = 0; c < 2; ++c) {
        m_peak[c] = new QProgressBar;
        m_peak[c]->setObjectName(QStringLiteral("peak%1").arg(c + 1));
        m_peak[c]->setRange(0, 100);
        m_peak[c]->setTextVisible(false);
    }
    auto* sides = new QHBoxLayout;
    sides->addWidget(left);
    sides->addStretch();
    sides->addWidget(right);
    auto* settings = new QFormLayout;
    settings->addRow(QStringLiteral("最大値(dB)"),
                     MakeSpinRow(m_top, this, QStringLiteral("gridTop"), [this](int d) {
                         m_free->OnGridTopSpin(d);
                         Refresh();
                     }));
    settings->addRow(QStringLiteral("D_ﾚﾝｼﾞ(dB)"),
                     MakeSpinRow(m_range, this, QStringLiteral("gridRange"), [this](int d) {
                         m_free->OnGridRangeSpin(d);
                         Refresh();
                     }));
    settings->addRow(QStringLiteral("窓関数の設定"), m_window);
    settings->addRow(QStringLiteral("ﾀｯﾌﾟ数"), m_taps);
    auto* meters = new QGridLayout;
    meters->addWidget(new QLabel(QStringLiteral("ﾋﾟｰｸﾚﾍﾞﾙﾒｰﾀｰ Lch")), 0, 0);
    meters->addWidget(m_peak[0], 0, 1);
    meters->addWidget(new QLabel(QStringLiteral("Rch")), 1, 0, Qt::AlignRight);
    meters->addWidget(m_peak[1], 1, 1);
    DesignArea()->addWidget(area);
    DesignArea()->addLayout(sides);
    DesignArea()->addLayout(settings);
    DesignArea()->addLayout(meters);

    area->changed = [this] { Refresh(); };
    connect(left, &QPushButton::clicked, this, [this, area] {
        m_free->OnLeftSide(area->LastY());
        Refresh();
    });
    connect(right, &QPushButton::clicked, this, [this, area] {
        // The tap count is taken from the list before Right_Side, so the tool uses the shown
        // value.
        m_free->SetTapCount(m_taps->currentText().toInt());
        m_free->OnRightSide(area->LastY());
        Refresh();
    });
    connect(m_window, &QComboBox::currentIndexChanged, this, [this](int i) {
        m_free->SetWindowEntry(i);
        Refresh();
    });
    connect(m_taps, &QComboBox::currentIndexChanged, this,
            [this] { m_free->SetTapCount(m_taps->currentText().toInt()); });
    Panel().onStart = [this] {
        // A start also pushes the listed tap count first, in case the tool's count differs from
        // the list.
        m_free->SetTapCount(m_taps->currentText().toInt());
        m_free->OnStart();
        Refresh();
    };
    Panel().onSave = [this] { m_free->OnSave(); };
    Refresh();
}

void CFreeFilterDlg::Refresh() {
    CRtToolDlg::Refresh();
    m_top->setText(QString::number(m_free->TopLevel()));
    m_range->setText(QString::number(m_free->Range()));
    const bool spins = m_free->RangeSpinsEnabled();
    // The arrow buttons are looked up by object name, and any that are not found are skipped. All
    // four follow RangeSpinsEnabled.
    for (const char* name : {"gridTopUp", "gridTopDown", "gridRangeUp", "gridRangeDown"})
        if (auto* arrow = findChild<QWidget*>(QString::fromLatin1(name))) arrow->setEnabled(spins);
    // The meters read channels 1 and 2 into bars of range 0 ... 100.
    for (int c = 0; c < 2; ++c) m_peak[c]->setValue(m_free->Engine().PeakPercent(c + 1));
    m_area->update();
}
