/*
 * Builds a fixed-size dialog around a CLmsTool that the dialog owns. The dialog holds demo-filter
 * fields, signal-source controls, tap/step/delay fields, display and rate choices, and a plot of
 * the adaptive weights. Generator toggles, level sliders and list choices go to the tool as soon
 * as they change. The shape, cutoff, tap, step and delay fields are read only by TakeFields when
 * the start button runs or the rate changes while running. Refresh copies the tool's state back
 * into the widgets after most actions. A 100 ms timer updates the load bar and repaints the plot,
 * and OnStop closes the tool once before accepting.
 */
#include "realtime/qt/CLmsDlg.h"

#include "app/dialogs/CRateButton.h"
#include "app/dialogs/SpinRow.h"
#include "document/CKymoDoc.h"
#include "realtime/CutSliders.h"
#include "realtime/LmsTool.h"
#include "realtime/RtFilterTool.h"
#include "realtime/qt/CRtToolDlg.h"
#include "realtime/qt/RtPanelParts.h"
#include "sound/qt/PanelWidgets.h"
#include "sound/qt/QueuedDelivery.h"
#include "transfer/qt/CCoefTransferDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// Builds a horizontal slider with only an object name and a range; the caller sets the starting
// value, so a slider left alone starts at the bottom of its range.
QSlider* Slider(const char* name, int lo, int hi) {
    auto* s = new QSlider(Qt::Horizontal);
    s->setObjectName(QString::fromUtf8(name));
    s->setRange(lo, hi);
    return s;
}

// Items are added in the given order, so a combo index is passed to the tool as the matching
// integer, e.g. index 2 of the shape list is the third entry.
QComboBox* List(const char* name, std::initializer_list<const char*> items) {
    auto* c = new QComboBox;
    c->setObjectName(QString::fromUtf8(name));
    for (const char* i : items) c->addItem(QString::fromUtf8(i));
    return c;
}

// Makes a panel button checkable so its toggled(bool) signal can carry the on/off state straight
// to the tool.
QPushButton* Toggle(const char* text, const char* name) {
    QPushButton* b = MakePanelButton(QString::fromUtf8(text), QString::fromUtf8(name));
    b->setCheckable(true);
    return b;
}

} // namespace

// The tool is built in the initialiser list, so Settings() and the other getters are ready for the
// widget setup below. The window flags ask for a title bar without the default title-bar buttons.
CLmsDlg::CLmsDlg(CKymoDoc& doc, ISoundCard& card, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_doc(doc),
      m_tool(std::make_unique<CLmsTool>(doc, card)) {
    setWindowTitle(QString::fromUtf8("LMS_適応FIRﾌｨﾙﾀｰ"));
    // A reference into the tool's settings, read only while the widgets get their first values.
    const LmsSettings& s = m_tool->Settings();

    m_shape = List("shape", {"LowPass", "HighPass", "BandPass", "BandStop"});
    m_shape->setCurrentIndex(m_tool->Shape());
    m_f1 = RtNumberEdit("cutLow", m_tool->CutLow());
    m_f2 = RtNumberEdit("cutHigh", m_tool->CutHigh());
    // Both cutoff sliders work in positions from 0 to cutslider::kMax, not in Hz; Refresh converts
    // the tool's cutoffs with CutSliderPosition.
    m_f1Slider = Slider("cutLowSlider", 0, cutslider::kMax);
    m_f2Slider = Slider("cutHighSlider", 0, cutslider::kMax);
    auto* demo = new QGroupBox(QString::fromUtf8("Demo用ﾌｨﾙﾀｰ選択"));
    auto* demoGrid = new QGridLayout(demo);
    demoGrid->addWidget(m_shape, 0, 0, 1, 3);
    demoGrid->addWidget(new QLabel(QStringLiteral("f1(Hz)")), 1, 0);
    demoGrid->addWidget(m_f1, 1, 1);
    demoGrid->addWidget(m_f1Slider, 1, 2);
    demoGrid->addWidget(new QLabel(QStringLiteral("f2(Hz)")), 2, 0);
    demoGrid->addWidget(m_f2, 2, 1);
    demoGrid->addWidget(m_f2Slider, 2, 2);

    m_mode = List("mode", {"ｼｽﾃﾑ同定", "線形予測", "雑音抑圧"});
    m_mode->setCurrentIndex(s.mode);
    m_gen = Toggle("gen", "gen");
    m_gen->setChecked(s.generator);
    m_noise = Toggle("Noise", "noise");
    m_noise->setChecked(s.noiseOn);
    m_sine = Toggle("Singen", "sine");
    m_sine->setChecked(s.sineOn);
    // Level sliders hold positions in the lmslimits range, and the raw position goes to the tool
    // unchanged.
    m_noiseLevel = Slider("noiseLevel", lmslimits::kMinLevelPos, lmslimits::kMaxLevelPos);
    m_noiseLevel->setValue(s.noisePos);
    m_sineFreq = Slider("sineFreq", 0, cutslider::kMax);
    m_sineFreq->setValue(s.sineFreqPos);
    m_sineLevel = Slider("sineLevel", lmslimits::kMinLevelPos, lmslimits::kMaxLevelPos);
    m_sineLevel->setValue(s.sinePos);
    m_noiseLevel->setToolTip(QString::fromUtf8("ﾉｲｽﾞﾚﾍﾞﾙ(dB)"));
    m_sineFreq->setToolTip(QString::fromUtf8("正弦波周波数"));
    m_sineLevel->setToolTip(QString::fromUtf8("正弦波ﾚﾍﾞﾙ(dB)"));
    auto* gen = new QGroupBox(QString::fromUtf8("信号源"));
    auto* genGrid = new QGridLayout(gen);
    genGrid->addWidget(m_mode, 0, 0, 1, 2);
    genGrid->addWidget(m_gen, 0, 2);
    genGrid->addWidget(m_noise, 1, 0);
    genGrid->addWidget(m_noiseLevel, 1, 1, 1, 2);
    genGrid->addWidget(m_sine, 2, 0);
    genGrid->addWidget(m_sineFreq, 2, 1);
    genGrid->addWidget(m_sineLevel, 2, 2);

    m_taps = RtNumberEdit("taps", m_tool->Taps());
    m_mu = RtNumberEdit("mu", s.mu);
    m_delay = RtNumberEdit("delay", s.delay);
    auto* func = new QGroupBox(QString::fromUtf8("機能設定"));
    auto* form = new QFormLayout(func);
    form->addRow(QString::fromUtf8("ﾀｯﾌﾟ数"), m_taps);
    form->addRow(QString::fromUtf8("ｽﾃｯﾌﾟ(μ)"), m_mu);
    form->addRow(QString::fromUtf8("遅延ﾀｯﾌﾟ"), m_delay);

    m_rch = List("rch", {"Lout", "Rout", "L-R  Δe", "L+R", "Lin", "Rin"});
    m_rch->setCurrentIndex(s.rch);
    m_display = List("display", {"f特計算", "ﾓﾆﾀｰ表示"});
    m_display->setCurrentIndex(s.display);
    m_rate = new CRateButton;
    m_rate->setObjectName(QStringLiteral("rate"));
    m_rate->SetRateIndex(m_tool->RateIndex());
    m_gain = new QLineEdit;
    m_gain->setMaximumWidth(52);
    m_gain->setAlignment(Qt::AlignRight);
    m_fixed = new QCheckBox(QString::fromUtf8("固定"));
    m_fixed->setObjectName(QStringLiteral("gainFixed"));
    m_load = new QProgressBar;
    m_load->setObjectName(QStringLiteral("load"));
    auto* start = MakePanelButton(QString::fromUtf8("開始"), QStringLiteral("start"));
    auto* stop = MakePanelButton(QString::fromUtf8("終了"), QStringLiteral("stop"));
    auto* save = MakePanelButton(QString::fromUtf8("保存"), QStringLiteral("save"));
    auto* send = MakePanelButton(QString::fromUtf8("送信"), QStringLiteral("send"));
    // The picture calls PaintWeights on every repaint and is sized 540 by 120 pixels.
    m_picture = RtPicture(
        "weights", [this](QPainter& p, const QRect& r) { PaintWeights(p, r); }, QSize(540, 120));

    // Each spin step adds d to the tool's current gain in dB, not to the typed text; Refresh then
    // rewrites the edit from the tool.
    auto* gainRow = MakeSpinRow(m_gain, this, QStringLiteral("gain"), [this](int d) {
        m_tool->SetGain(m_tool->GainDb() + d);
        Refresh();
    });
    gainRow->addWidget(m_fixed);
    auto* rightForm = new QFormLayout;
    rightForm->addRow(QString::fromUtf8("FS選択"), m_rate);
    rightForm->addRow(QString::fromUtf8("Rch表示"), m_rch);
    rightForm->addRow(QString::fromUtf8("ｹﾞｲﾝ(dB)"), gainRow);
    rightForm->addRow(QString::fromUtf8("表示"), m_display);
    rightForm->addRow(QString::fromUtf8(kUnderrunLabel),
                      MakeUnderrunField([this] { return m_tool->Engine().OutputUnderruns(); }));
    // Keeps the callback that redraws the level rows; Refresh calls it each time.
    m_showLevels = AddDisplayLevelRows(rightForm, doc, this);
    auto* right = new QVBoxLayout;
    right->addLayout(rightForm);
    right->addWidget(MakeLoadBox(m_load));
    right->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(start);
    buttons->addWidget(save);
    buttons->addWidget(send);
    buttons->addWidget(stop);
    right->addLayout(buttons);
    auto* left = new QVBoxLayout;
    left->addWidget(demo);
    left->addWidget(gen);
    left->addWidget(func);
    auto* top = new QHBoxLayout;
    top->addLayout(left);
    top->addLayout(right);
    auto* all = new QVBoxLayout(this);
    all->addLayout(top);
    all->addWidget(m_picture);
    // With SetFixedSize the dialog takes its layout's size hint and cannot be resized.
    all->setSizeConstraint(QLayout::SetFixedSize);

    connect(start, &QPushButton::clicked, this, [this] { OnStart(); });
    connect(stop, &QPushButton::clicked, this, [this] { OnStop(); });
    connect(save, &QPushButton::clicked, this, [this] { m_tool->OnSave(); });
    connect(send, &QPushButton::clicked, this, [this] {
        std::vector<double> taps;
        if (m_tool->OnSend(taps)) RunCoefTransfer(m_doc, this, true, taps);
    });
    // Changing the rate while running restarts through OnStart, which also picks up the typed
    // fields, so the new rate takes effect at once.
    connect(m_rate, &CRateButton::rateChanged, this, [this] {
        m_tool->SetRateIndex(m_rate->RateIndex());
        if (m_tool->IsRunning()) OnStart();
        Refresh();
    });
    connect(m_fixed, &QCheckBox::toggled, this, [this](bool on) { m_tool->SetGainFixed(on); });
    // activated fires only on user choice, so the setCurrentIndex calls during setup do not send a
    // mode change to the tool.
    connect(m_mode, qOverload<int>(&QComboBox::activated), this, [this](int i) {
        m_tool->SetMode(i);
        Refresh();
    });
    // Refresh follows the toggle so the source controls are enabled or disabled at once.
    connect(m_gen, &QPushButton::toggled, this, [this](bool on) {
        m_tool->SetGenerator(on);
        Refresh();
    });
    connect(m_noise, &QPushButton::toggled, this, [this](bool on) { m_tool->SetNoise(on); });
    connect(m_sine, &QPushButton::toggled, this, [this](bool on) { m_tool->SetSine(on); });
    connect(m_noiseLevel, &QSlider::valueChanged, this,
            [this](int v) { m_tool->SetNoiseLevel(v); });
    connect(m_sineFreq, &QSlider::valueChanged, this,
            [this](int v) { m_tool->SetSineFreqPosition(v); });
    connect(m_sineLevel, &QSlider::valueChanged, this, [this](int v) { m_tool->SetSineLevel(v); });
    // sliderMoved fires only while the user drags the handle, so the setValue calls in Refresh do
    // not loop back into OnCutSlider. The first argument selects cutoff 1 or 2.
    connect(m_f1Slider, &QSlider::sliderMoved, this, [this](int v) {
        m_tool->OnCutSlider(1, v);
        Refresh();
    });
    connect(m_f2Slider, &QSlider::sliderMoved, this, [this](int v) {
        m_tool->OnCutSlider(2, v);
        Refresh();
    });
    // activated is used so Refresh's setCurrentIndex on this list does not call SetRch again.
    connect(m_rch, qOverload<int>(&QComboBox::activated), this,
            [this](int i) { m_tool->SetRch(i); });
    connect(m_display, qOverload<int>(&QComboBox::currentIndexChanged), this,
            [this](int i) { m_tool->SetDisplay(i); });

    // The delivery object is tied to the engine's queue and this dialog, and runs
    // DispatchCompletions on the engine when it delivers.
    m_delivery = std::make_unique<CQueuedDelivery>(
        m_tool->Engine().Queue(), this, [this] { m_tool->Engine().DispatchCompletions(); });
    // The timer is parented to the dialog; every 100 ms it copies the load percentage and repaints
    // the weight plot.
    m_timer = new QTimer(this);
    connect(m_timer, &QTimer::timeout, this, [this] {
        m_load->setValue(m_tool->LoadPercent());
        m_picture->update();
    });
    m_timer->start(100);
    Refresh();
}

CLmsDlg::~CLmsDlg() {
    // Reset in the destructor body, so the delivery and its callback into m_tool are gone before
    // any member, the tool included, is destroyed.
    m_delivery.reset();
}

// Copies the typed fields into the tool; OnStart calls it, and so does a rate change while
// running.
void CLmsDlg::TakeFields() {
    m_tool->SetShape(m_shape->currentIndex());
    m_tool->SetCutOffs(RtNumber(m_f1), RtNumber(m_f2));
    // The cast truncates, so a typed 32.7 becomes 32 taps.
    m_tool->SetTaps(static_cast<int>(RtNumber(m_taps)));
    m_tool->SetMu(RtNumber(m_mu));
    // SetDelay runs only when the typed delay differs from the stored one, so an unchanged field
    // leaves the tool's delay untouched.
    if (static_cast<int>(RtNumber(m_delay)) != m_tool->Settings().delay)
        m_tool->SetDelay(static_cast<int>(RtNumber(m_delay)));
}

// Fields first, then start, then Refresh, so the run uses the typed values and the widgets show
// what the tool kept.
void CLmsDlg::OnStart() {
    TakeFields();
    m_tool->OnStart();
    Refresh();
}

void CLmsDlg::Refresh() {
    const LmsSettings& s = m_tool->Settings();
    m_mu->setText(QString::number(s.mu));
    m_delay->setText(QString::number(s.delay));
    m_f1->setText(QString::number(m_tool->CutLow()));
    m_f2->setText(QString::number(m_tool->CutHigh()));
    m_f1Slider->setValue(CutSliderPosition(m_tool->CutLow()));
    m_f2Slider->setValue(CutSliderPosition(m_tool->CutHigh()));
    m_rch->setCurrentIndex(s.rch);
    m_rate->SetRateIndex(m_tool->RateIndex());
    m_gain->setText(QString::number(m_tool->GainDb()));
    m_fixed->setChecked(m_tool->GainFixed());
    m_showLevels();
    const bool gen = s.generator;
    m_noise->setEnabled(gen);
    m_noiseLevel->setEnabled(gen);
    // In the Identify mode the sine controls stay disabled even with the generator on; the noise
    // controls follow the generator alone.
    m_sine->setEnabled(gen && s.mode != lmsmode::Identify);
    m_sineFreq->setEnabled(gen && s.mode != lmsmode::Identify);
    m_sineLevel->setEnabled(gen && s.mode != lmsmode::Identify);
    m_picture->update();
}

// Draws the tool's picture text in the top-left, then the weights as a line scaled so the largest
// magnitude reaches half the plot height.
void CLmsDlg::PaintWeights(QPainter& p, const QRect& r) {
    const std::vector<double>& w = m_tool->Weights();
    p.setPen(Qt::black);
    p.drawText(r.adjusted(4, 2, -4, -2), Qt::AlignTop | Qt::AlignLeft,
               QString::fromStdString(m_tool->PictureText()));
    if (w.empty()) return;
    // The 1e-12 floor stops division by zero when every weight is zero; such a run draws a flat
    // line on the centre line.
    double peak = 1e-12;
    for (double v : w) peak = std::max(peak, std::fabs(v));
    // The top is inset by 22 px so the curve starts below the text line.
    const QRectF plot = QRectF(r).adjusted(6, 22, -6, -6);
    const double mid = plot.center().y();
    p.setPen(Qt::lightGray);
    p.drawLine(QPointF(plot.left(), mid), QPointF(plot.right(), mid));
    QPainterPath path;
    for (std::size_t i = 0; i < w.size(); ++i) {
        // Weights are spread evenly from left to right edge; the max(1, …) keeps a single weight
        // from dividing by zero and places it at the left.
        const double x = plot.left() + plot.width() * i / std::max<std::size_t>(1, w.size() - 1);
        // Positive weights go up. With peak 1 and a 100 px plot, weights {0.5, -1, 0.25} land at
        // mid-25, mid+50 and mid-12.5.
        const double y = mid - w[i] / peak * plot.height() / 2;
        if (i == 0)
            path.moveTo(x, y);
        else
            path.lineTo(x, y);
    }
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::blue, 1.5));
    p.drawPath(path);
}

void CLmsDlg::OnStop() {
    // The flag makes repeat calls do nothing, so the tool is closed and the dialog accepted only
    // once.
    if (m_bClosing) return;
    m_bClosing = true;
    // The timer stops before Close so no tick reads the tool's load or weights after it has
    // closed.
    m_timer->stop();
    m_tool->Close();
    accept();
}

// Escape and other rejects go through OnStop, so the tool is always closed and the dialog ends
// through accept.
void CLmsDlg::reject() {
    OnStop();
}
