/*
 * Builds the benchmark dialog around a CBenchmark it owns. The gauge widget paints the needle, the
 * kernel times, the verdict and the legend from the benchmark's read-only accessors each time it
 * is updated. The start button starts the benchmark and a QTimer of kTimerMs; each timeout runs
 * one Tick while the benchmark reports running, then repaints the gauge. The stop button and
 * closing the dialog both stop the timer, call Stop and accept. The benchmark's onStopped hook
 * stops the same timer, so a tick that ends the run halts the later timeouts.
 */
#include "utilities/qt/CBenchmarkDlg.h"

#include "utilities/Benchmark.h"

#include "sound/qt/PanelWidgets.h"
#include "view/PlotFont.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace {

// The panel (253 x 169) and its legend below (185 x 41).
class CGauge : public QWidget {
public:
    explicit CGauge(const CBenchmark& bench) : m_bench(bench) {
        setObjectName(QStringLiteral("gauge"));
        // The height holds the panel with the legend stacked under it: 169 + 41 = 210 pixels.
        setFixedSize(253, 169 + 41);
    }

protected:
    // Both images are painted off-screen and then copied to the widget together, with the legend
    // placed directly under the panel's 169 rows.
    void paintEvent(QPaintEvent*) override {
        QImage panel(253, 169, QImage::Format_RGB32);
        panel.fill(QColor(0, 0, 64));
        QPainter p(&panel);
        const QFont font = CBenchmarkDlg::GaugeFont();
        p.setFont(font);
        // The dial of the needle: a half circle of the scale 0 ... 100 (-30 ... -330 degrees).
        const QPointF centre(75, 77);
        p.setPen(QPen(QColor(120, 120, 160), 1));
        p.drawEllipse(centre, 34, 34);
        p.setPen(QPen(Qt::red, 3));
        // NeedleAngle is in degrees with y pointing up, so the sine is negated for Qt's downward
        // y. For v = 0 the angle is -30°, with cos ≈ 0.866 and sin = -0.5, so the 30-pixel needle
        // ends at about (101, 92), right of and below the centre.
        const double a = m_bench.NeedleAngle() * M_PI / 180.0;
        p.drawLine(centre, centre + QPointF(30 * std::cos(a), -30 * std::sin(a)));
        p.setPen(Qt::white);
        // Each kernel's label and time sit on two baselines 12 apart, and the next kernel starts
        // 30 lower, so the labels fall on 12, 42, 72 and 102.
        int y = 12;
        for (const auto& [label, time] : m_bench.TimeLines()) {
            p.drawText(QPointF(120, y), QString::fromStdString(label));
            p.drawText(QPointF(130, y + 12), QString::fromStdString(time));
            y += 30;
        }
        const BenchVerdict v = m_bench.Verdict();
        // Good keeps yellow, and so does Welcome.
        QColor colour = Qt::yellow;
        if (v == BenchVerdict::Excellent) colour = Qt::green;
        if (v == BenchVerdict::PcShop) colour = Qt::red;
        p.setPen(colour);
        p.drawText(QPointF(8, 160), QString::fromUtf8(CBenchmark::VerdictText(v)));
        p.end();

        QImage legend(185, 41, QImage::Format_RGB32);
        legend.fill(Qt::black);
        QPainter l(&legend);
        l.setFont(font);
        l.setPen(QColor(158, 158, 158));
        for (int i = 0; i < 4; ++i)
            l.drawText(QPointF(2, 10 + 10 * i), QString::fromUtf8(CBenchmark::kLegend[i]));
        l.end();

        QPainter w(this);
        w.drawImage(0, 0, panel);
        w.drawImage(0, 169, legend);
    }

private:
    const CBenchmark& m_bench;
};

} // namespace

CBenchmarkDlg::CBenchmarkDlg(CKymoDoc& doc, QWidget* parent)
    : QDialog(parent), m_bench(std::make_unique<CBenchmark>(doc)) {
    setWindowTitle(QStringLiteral("ベンチマークテスト"));
    // The benchmark already exists here, because the gauge keeps a reference to it.
    m_gauge = new CGauge(*m_bench);
    auto* start = MakePanelButton(QStringLiteral("開始"), QStringLiteral("start"));
    auto* stop = MakePanelButton(QStringLiteral("終了"), QStringLiteral("stop"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(start);
    buttons->addWidget(stop);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_gauge);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    m_timer = new QTimer(this);
    connect(m_timer, &QTimer::timeout, this, &CBenchmarkDlg::OnTick);
    connect(start, &QPushButton::clicked, this, &CBenchmarkDlg::OnStart);
    connect(stop, &QPushButton::clicked, this, &CBenchmarkDlg::OnStop);
    // The timer stops before a failure's message, so the message comes once.
    m_bench->onStopped = [this] { m_timer->stop(); };
}

CBenchmarkDlg::~CBenchmarkDlg() = default;

QFont CBenchmarkDlg::GaugeFont() {
    QFont font = MakePlotFont(11);
    font.setWeight(QFont::Medium);
    return font;
}

void CBenchmarkDlg::OnStart() {
    // Start runs before the timer starts, so the first timeout finds the tables and buffers
    // filled.
    m_bench->Start();
    m_timer->start(CBenchmark::kTimerMs);
    m_gauge->update();
}

void CBenchmarkDlg::OnTick() {
    // A timeout that arrives after the run has stopped neither ticks nor repaints. Tick's false
    // result needs no handling here, because onStopped has already stopped this timer.
    if (!m_bench->IsRunning()) return;
    m_bench->Tick();
    m_gauge->update();
}

void CBenchmarkDlg::OnStop() {
    // The timer stops first, so no tick can run between Stop and the dialog closing.
    m_timer->stop();
    m_bench->Stop();
    accept();
}

void CBenchmarkDlg::reject() {
    // Escape and the window's close button take the same path as "終了", so the priority is put back
    // however the dialog is closed.
    OnStop();
}
