/*
 * Builds a fixed-size AM/SSB dialog around a CRadioTool that the dialog owns. The tool keeps two
 * records: RadioSettings (flags, mode, two filters, two oscillators, their gains, IQ amplitude)
 * and RadioPanel (generator, levels, tone, output gain, IQ phase, display). The Make helpers
 * create the widgets and group boxes; Connect wires them; nearly every handler runs TakeFields,
 * one tool call, then Refresh. TakeFields copies every widget into both records, and Refresh
 * writes both back while m_bSyncing is set so value-changed handlers ignore those programmatic
 * updates. A queued delivery dispatches engine completions, and OnStop closes the tool once.
 */
#include "realtime/qt/CRadioDlg.h"

#include "app/dialogs/CRateButton.h"
#include "app/dialogs/SpinRow.h"
#include "document/CKymoDoc.h"
#include "realtime/CutSliders.h"
#include "realtime/IqBalance.h"
#include "realtime/RadioTool.h"
#include "realtime/RtFilterTool.h"
#include "realtime/qt/CRtToolDlg.h"
#include "realtime/qt/RtPanelParts.h"
#include "sound/qt/PanelWidgets.h"
#include "sound/qt/QueuedDelivery.h"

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
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>

namespace {

// Takes the name as a QString so MakeFilter can join a prefix, e.g. "f1" + "Shape" gives
// "f1Shape".
QComboBox* List(const QString& name, std::initializer_list<const char*> items) {
    auto* c = new QComboBox;
    c->setObjectName(name);
    for (const char* i : items) c->addItem(QString::fromUtf8(i));
    return c;
}

QCheckBox* Check(const char* text, const char* name) {
    auto* c = new QCheckBox(QString::fromUtf8(text));
    c->setObjectName(QString::fromUtf8(name));
    return c;
}

// Unlike a bare slider, this one has a 110 px minimum width so short ranges stay usable.
QSlider* Slider(const char* name, int lo, int hi) {
    auto* s = new QSlider(Qt::Horizontal);
    s->setObjectName(QString::fromUtf8(name));
    s->setRange(lo, hi);
    s->setMinimumWidth(110);
    return s;
}

// Builds a narrow, right-aligned line edit for the short numbers Refresh writes in.
QLineEdit* ReadOnly(const char* name) {
    auto* e = new QLineEdit;
    e->setObjectName(QString::fromUtf8(name));
    e->setMaximumWidth(52);
    e->setAlignment(Qt::AlignRight);
    return e;
}

// The IQ modes, whose local oscillator 1 may be negative.
bool IsIqMode(const RadioSettings& s) {
    // Refresh uses this to let the first oscillator slider go below zero.
    const RadioMode m = RadioModeOf(s);
    return m == RadioMode::IqLsbTx || m == RadioMode::IqUsbTx || m == RadioMode::IqLsbRx ||
           m == RadioMode::IqUsbRx;
}

// Oscillator slider steps: rate / 400 for oscillator 1, rate / 200 for oscillator 2.
constexpr int kIf1Steps = 400, kIf2Steps = 200;
// The first oscillator slider runs 0 to 200 (or -200 to 200 in IQ modes), the second 0 to 100. At
// a rate of 48000 one step is 120 Hz or 240 Hz, and both tops reach 24000 Hz.
constexpr int kIfSliderMax = 200;

} // namespace

// Object names get the prefix, e.g. f1Low, f2Order; every edit starts at 0 until Refresh fills it
// from the settings.
CRadioDlg::FilterFields CRadioDlg::MakeFilter(const char* prefix) {
    const QString p = QString::fromUtf8(prefix);
    FilterFields f{};
    f.shape = List(p + "Shape", {"LowPass", "HighPass", "BandPass", "BandStop"});
    f.kind = List(p + "Kind", {"ﾊﾞﾀｰﾜｰｽ", "ﾁｪﾋﾞｼｪﾌ", "逆ﾁｪﾋﾞｼｪﾌ", "連立ﾁｪﾋﾞｼｪﾌ"});
    f.low = RtNumberEdit((std::string(prefix) + "Low").c_str(), 0);
    f.high = RtNumberEdit((std::string(prefix) + "High").c_str(), 0);
    f.ripple = RtNumberEdit((std::string(prefix) + "Ripple").c_str(), 0);
    f.reject = RtNumberEdit((std::string(prefix) + "Reject").c_str(), 0);
    f.order = RtNumberEdit((std::string(prefix) + "Order").c_str(), 0);
    f.lowSlider = Slider((std::string(prefix) + "LowSlider").c_str(), 0, cutslider::kMax);
    f.highSlider = Slider((std::string(prefix) + "HighSlider").c_str(), 0, cutslider::kMax);
    return f;
}

// Assigns member widgets, so it must run before Connect and Refresh use them.
QWidget* CRadioDlg::MakeOscillators() {
    m_if1 = RtNumberEdit("if1", 0);
    m_if2 = RtNumberEdit("if2", 0);
    m_if1Slider = Slider("if1Slider", 0, kIfSliderMax);
    m_if2Slider = Slider("if2Slider", 0, kIfSliderMax / 2);
    // Gain sliders are in whole dB; TakeFields turns the level into a linear gain.
    m_vol1 = Slider("vol1", radiolimits::kMinLevelDb, radiolimits::kMaxLevelDb);
    m_vol2 = Slider("vol2", radiolimits::kMinLevelDb, radiolimits::kMaxLevelDb);
    auto* box = new QGroupBox(QString::fromUtf8("局発"));
    auto* grid = new QGridLayout(box);
    grid->addWidget(new QLabel(QString::fromUtf8("局発①(kHz)")), 0, 0);
    grid->addWidget(m_if1, 0, 1);
    grid->addWidget(m_if1Slider, 0, 2);
    grid->addWidget(new QLabel(QString::fromUtf8("局発②(kHz)")), 1, 0);
    grid->addWidget(m_if2, 1, 1);
    grid->addWidget(m_if2Slider, 1, 2);
    grid->addWidget(new QLabel(QString::fromUtf8("ｹﾞｲﾝ①(dB)")), 2, 0);
    grid->addWidget(m_vol1, 2, 1, 1, 2);
    grid->addWidget(new QLabel(QString::fromUtf8("ｹﾞｲﾝ②(dB)")), 3, 0);
    grid->addWidget(m_vol2, 3, 1, 1, 2);
    return box;
}

// Both radio buttons share this group box as parent, so Qt makes them mutually exclusive and
// selecting one clears the other.
QWidget* CRadioDlg::MakeSource() {
    m_rate = new CRateButton;
    m_rate->setObjectName(QStringLiteral("rate"));
    m_line = new QRadioButton(QStringLiteral("line"));
    m_line->setObjectName(QStringLiteral("line"));
    m_gen = new QRadioButton(QStringLiteral("gen"));
    m_gen->setObjectName(QStringLiteral("gen"));
    m_sine = Check("Singen", "sine");
    m_noise = Check("Noisegen", "noise");
    m_toneSlider = Slider("toneSlider", 0, cutslider::kMax);
    // Sine and noise levels run from radiolimits::kMinLevelDb up to 0 dB.
    m_sineLevel = Slider("sineLevel", radiolimits::kMinLevelDb, 0);
    m_noiseLevel = Slider("noiseLevel", radiolimits::kMinLevelDb, 0);
    auto* box = new QGroupBox(QString::fromUtf8("信号源"));
    auto* grid = new QGridLayout(box);
    grid->addWidget(m_rate, 0, 0);
    grid->addWidget(m_line, 0, 1);
    grid->addWidget(m_gen, 0, 2);
    grid->addWidget(m_sine, 1, 0);
    grid->addWidget(m_toneSlider, 1, 1, 1, 2);
    grid->addWidget(new QLabel(QString::fromUtf8("ﾚﾍﾞﾙ")), 2, 0, Qt::AlignRight);
    grid->addWidget(m_sineLevel, 2, 1, 1, 2);
    grid->addWidget(m_noise, 3, 0);
    grid->addWidget(m_noiseLevel, 3, 1, 1, 2);
    return box;
}

QWidget* CRadioDlg::MakeOutput(CKymoDoc& doc) {
    m_gain = ReadOnly("gain");
    m_fixed = Check("固定", "gainFixed");
    m_balance = ReadOnly("iqBalance");
    m_phase = ReadOnly("iqPhase");
    // TakeFields comes first so pending edits are not lost when the panel is written back. The
    // gain stays within -20 to 20 dB, so 19 plus a step of 2 gives 20.
    auto* gainRow = MakeSpinRow(m_gain, this, QStringLiteral("gain"), [this](int d) {
        TakeFields();
        RadioPanel p = m_tool->Panel();
        p.gainDb = std::clamp(p.gainDb + d, -20, 20);
        m_tool->SetPanel(p);
        Refresh();
    });
    gainRow->addWidget(m_fixed);
    // Adds the step to the settings' IQ amplitude and to the panel's IQ phase and passes both to
    // the tool; it does not call TakeFields first.
    const auto iqStep = [this](int amplitude, int phase) {
        m_tool->SetIqBalance(m_tool->Settings().IQ_BalSpin + amplitude,
                             m_tool->Panel().iqPhase + phase);
        Refresh();
    };
    auto* box = new QGroupBox(QString::fromUtf8("出力"));
    auto* form = new QFormLayout(box);
    form->addRow(QStringLiteral("Out_Gain(dB)"), gainRow);
    form->addRow(QString::fromUtf8(kUnderrunLabel),
                 MakeUnderrunField([this] { return m_tool->Engine().OutputUnderruns(); }));
    // Also stores the callback that refreshes the level rows; Refresh calls it at the end.
    m_showLevels = AddDisplayLevelRows(form, doc, this);
    // The balance picture is 96 by 96 pixels and repaints through PaintIqBalance.
    m_iqPicture = RtPicture(
        "iqPicture", [this](QPainter& p, const QRect& r) { PaintIqBalance(p, r); }, QSize(96, 96));
    form->addRow(m_iqPicture);
    form->setAlignment(m_iqPicture, Qt::AlignHCenter);
    form->addRow(QString::fromUtf8("IQ振幅"),
                 MakeSpinRow(m_balance, this, QStringLiteral("iqBalance"),
                             [iqStep](int d) { iqStep(d, 0); }));
    form->addRow(QString::fromUtf8("IQ位相"), MakeSpinRow(m_phase, this, QStringLiteral("iqPhase"),
                                                          [iqStep](int d) { iqStep(0, d); }));
    return box;
}

CRadioDlg::CRadioDlg(CKymoDoc& doc, ISoundCard& card, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_tool(std::make_unique<CRadioTool>(doc, card)) {
    setWindowTitle(QString::fromUtf8("AM/SSB(LSB,USB)変復調"));
    m_trm = Check("変調", "transmit");
    m_rcv = Check("受信", "receive");
    // The mode list starts empty; Refresh fills it from the tool's mode names.
    m_mode = new QComboBox;
    m_mode->setObjectName(QStringLiteral("mode"));
    m_mode->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // The index chosen here is stored as the panel's display value.
    m_display =
        List(QStringLiteral("display"), {"f特:結果", "f特:累積", "f特:個別", "Log_AF", "Log_RF",
                                         "Lin_AF", "Lin_RF", "Waterfall", "Moni_OFF"});
    auto* flags = new QHBoxLayout;
    flags->addWidget(m_trm);
    flags->addWidget(m_rcv);
    flags->addWidget(m_mode, 1);
    flags->addSpacing(12);
    flags->addWidget(new QLabel(QString::fromUtf8("表示")));
    flags->addWidget(m_display);

    auto* filters = new QHBoxLayout;
    const char* const titles[2] = {"ﾌｨﾙﾀｰ①", "ﾌｨﾙﾀｰ②"};
    const char* const prefixes[2] = {"f1", "f2"};
    // Both filters share one layout; m_f[0] maps to the m_filter… fields and m_f[1] to the
    // m_cfilter… fields in TakeFields and Refresh.
    for (int i = 0; i < 2; ++i) {
        m_f[i] = MakeFilter(prefixes[i]);
        auto* box = new QGroupBox(QString::fromUtf8(titles[i]));
        auto* form = new QFormLayout(box);
        form->addRow(m_f[i].shape);
        form->addRow(m_f[i].kind);
        // Each tuple pairs a label with its edit and slider; the binding copies the pointers.
        for (auto [label, edit, slider] :
             {std::tuple{"Low(Hz)", m_f[i].low, m_f[i].lowSlider},
              std::tuple{"High(Hz)", m_f[i].high, m_f[i].highSlider}}) {
            auto* row = new QHBoxLayout;
            row->addWidget(edit);
            row->addWidget(slider, 1);
            form->addRow(QString::fromUtf8(label), row);
        }
        form->addRow(QString::fromUtf8("ﾘｯﾌﾟﾙ(dB)"), m_f[i].ripple);
        form->addRow(QString::fromUtf8("阻止(dB)"), m_f[i].reject);
        form->addRow(QString::fromUtf8("次数"), m_f[i].order);
        filters->addWidget(box);
    }
    // MakeOutput sets m_showLevels and m_iqPicture, which Refresh needs before its first call.
    filters->addWidget(MakeOutput(doc));

    auto* middle = new QHBoxLayout;
    middle->addWidget(MakeOscillators());
    middle->addWidget(MakeSource());

    m_start = MakePanelButton(QString::fromUtf8("開始"), QStringLiteral("start"));
    m_stop = MakePanelButton(QString::fromUtf8("終了"), QStringLiteral("stop"));
    m_default = MakePanelButton(QStringLiteral("Defoult"), QStringLiteral("default"));
    m_save = MakePanelButton(QString::fromUtf8("保存"), QStringLiteral("save"));
    m_load = MakePanelButton(QString::fromUtf8("読出"), QStringLiteral("load"));
    auto* buttons = new QHBoxLayout;
    // The stretch pushes the stop button to the far right.
    for (QPushButton* b : {m_start, m_default, m_save, m_load}) buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(m_stop);

    auto* all = new QVBoxLayout(this);
    all->addLayout(flags);
    all->addLayout(filters);
    all->addLayout(middle);
    all->addLayout(buttons);
    all->setSizeConstraint(QLayout::SetFixedSize);

    // Wiring waits until every widget exists; Refresh then fills them from the tool.
    Connect();
    m_delivery = std::make_unique<CQueuedDelivery>(
        m_tool->Engine().Queue(), this, [this] { m_tool->Engine().DispatchCompletions(); });
    Refresh();
}

void CRadioDlg::Connect() {
    // Both checkboxes share this handler and pass their states together, so one change reports
    // both flags.
    const auto flagsChanged = [this] {
        TakeFields();
        m_tool->SetFlags(m_trm->isChecked(), m_rcv->isChecked());
        Refresh();
    };
    // clicked, not toggled, so Refresh's setChecked calls do not fire the handler again.
    connect(m_trm, &QCheckBox::clicked, this, flagsChanged);
    connect(m_rcv, &QCheckBox::clicked, this, flagsChanged);
    // activated fires only on user choice, so rebuilding the list in Refresh does not change the
    // mode.
    connect(m_mode, qOverload<int>(&QComboBox::activated), this, [this](int i) {
        TakeFields();
        m_tool->SetMode(i);
        Refresh();
    });
    connect(m_display, qOverload<int>(&QComboBox::activated), this, [this](int i) {
        TakeFields();
        m_tool->SetDisplay(i);
        Refresh();
    });
    connect(m_start, &QPushButton::clicked, this, [this] {
        TakeFields();
        m_tool->OnStart();
        Refresh();
    });
    connect(m_stop, &QPushButton::clicked, this, [this] { OnStop(); });
    connect(m_default, &QPushButton::clicked, this, [this] {
        TakeFields();
        m_tool->OnDefault();
        Refresh();
    });
    connect(m_save, &QPushButton::clicked, this, [this] {
        TakeFields();
        m_tool->OnSave();
    });
    connect(m_load, &QPushButton::clicked, this, [this] {
        m_tool->OnLoad();
        Refresh();
    });
    // A cutoff slider writes its frequency into the paired edit, and TakeFields reads it from
    // there, so the edit is how a slider reaches the settings.
    for (const FilterFields& f : m_f) {
        for (auto [slider, edit] : {std::pair{f.lowSlider, f.low}, std::pair{f.highSlider, f.high}})
            connect(slider, &QSlider::valueChanged, this, [this, edit](int position) {
                // Skipped during Refresh, whose setValue on the sliders would otherwise re-enter
                // TakeFields.
                if (m_bSyncing) return;
                edit->setText(QString::number(CutSliderFrequency(position)));
                TakeFields();
                Refresh();
            });
    }
    // Restarting a running tool makes the new rate take effect without pressing start.
    connect(m_rate, &CRateButton::rateChanged, this, [this] {
        TakeFields();
        m_tool->SetRateIndex(m_rate->RateIndex());
        if (m_tool->IsRunning()) m_tool->OnStart();
        Refresh();
    });
    // Panel values take effect at once; settings at the next start.
    const auto panelChanged = [this] {
        // Refresh sets these widgets itself; without the guard every setValue would start another
        // TakeFields and Refresh.
        if (m_bSyncing) return;
        TakeFields();
        Refresh();
    };
    // Only the line button is connected: with exclusive buttons, choosing gen also toggles line,
    // so one connection sees both.
    connect(m_line, &QRadioButton::toggled, this, panelChanged);
    connect(m_sine, &QCheckBox::toggled, this, panelChanged);
    connect(m_noise, &QCheckBox::toggled, this, panelChanged);
    connect(m_fixed, &QCheckBox::toggled, this, panelChanged);
    for (QSlider* s : {m_sineLevel, m_noiseLevel, m_vol1, m_vol2})
        connect(s, &QSlider::valueChanged, this, panelChanged);
    // The tone has no edit box, so the frequency from the slider is written into the panel
    // directly after TakeFields.
    connect(m_toneSlider, &QSlider::valueChanged, this, [this](int position) {
        if (m_bSyncing) return;
        TakeFields();
        RadioPanel p = m_tool->Panel();
        p.sineFreq = CutSliderFrequency(position);
        m_tool->SetPanel(p);
        Refresh();
    });
    // Turns a slider step into Hz as value × rate / steps, truncates to whole Hz and shows kHz. At
    // 44100 a step of 1 on oscillator 1 gives 110.25, shown as 0.11, and TakeFields stores 110.
    const auto oscillatorMoved = [this](QSlider* slider, QLineEdit* edit, int steps) {
        if (m_bSyncing) return;
        const double hz = static_cast<double>(slider->value()) * m_tool->Rate() / steps;
        edit->setText(QString::number(std::trunc(hz) / 1000.0));
        TakeFields();
        Refresh();
    };
    connect(m_if1Slider, &QSlider::valueChanged, this,
            [this, oscillatorMoved] { oscillatorMoved(m_if1Slider, m_if1, kIf1Steps); });
    connect(m_if2Slider, &QSlider::valueChanged, this,
            [this, oscillatorMoved] { oscillatorMoved(m_if2Slider, m_if2, kIf2Steps); });
}

CRadioDlg::~CRadioDlg() {
    // Reset in the destructor body, so the delivery and its callback into m_tool are gone before
    // any member, the tool included, is destroyed.
    m_delivery.reset();
}

// Works on a copy of the settings; the pointer arrays let one loop fill both filters' fields.
void CRadioDlg::TakeFields() {
    RadioSettings s = m_tool->Settings();
    int* shapes[2] = {&s.m_filter, &s.m_cfilter};
    int* kinds[2] = {&s.m_filter2, &s.m_cfilter2};
    float* lows[2] = {&s.m_cutlow, &s.m_ccutlow};
    float* highs[2] = {&s.m_cuthigh, &s.m_ccuthigh};
    float* ripples[2] = {&s.m_ripple, &s.m_cripple};
    float* rejects[2] = {&s.m_reject, &s.m_creject};
    int* orders[2] = {&s.m_tapbuf, &s.m_ctapbuf};
    for (int i = 0; i < 2; ++i) {
        *shapes[i] = m_f[i].shape->currentIndex();
        *kinds[i] = m_f[i].kind->currentIndex();
        *lows[i] = static_cast<float>(RtNumber(m_f[i].low));
        *highs[i] = static_cast<float>(RtNumber(m_f[i].high));
        *ripples[i] = static_cast<float>(RtNumber(m_f[i].ripple));
        *rejects[i] = static_cast<float>(RtNumber(m_f[i].reject));
        *orders[i] = static_cast<int>(RtNumber(m_f[i].order));
    }
    // Edits hold kHz; the value is scaled and rounded to Hz, so 10.7 becomes 10700.
    s.m_iffreq = static_cast<int>(std::lround(RtNumber(m_if1) * 1000.0));
    s.m_iffreq2 = static_cast<int>(std::lround(RtNumber(m_if2) * 1000.0));
    s.m_VolLevel = m_vol1->value();
    // dB to linear amplitude: -6 dB gives 10^(-0.3), about 0.501.
    s.m_VolGain = static_cast<float>(std::pow(10.0, s.m_VolLevel / 20.0));
    s.m_VolLevel2 = m_vol2->value();
    s.m_VolGain2 = static_cast<float>(std::pow(10.0, s.m_VolLevel2 / 20.0));
    m_tool->SetSettings(s);
    // The panel is read after SetSettings, and fields not shown here (display, gainDb, iqPhase,
    // sineFreq) keep the tool's values.
    RadioPanel p = m_tool->Panel();
    p.generator = m_gen->isChecked();
    p.sineOn = m_sine->isChecked();
    p.noiseOn = m_noise->isChecked();
    p.sineDb = m_sineLevel->value();
    p.noiseDb = m_noiseLevel->value();
    p.gainFixed = m_fixed->isChecked();
    m_tool->SetPanel(p);
}

void CRadioDlg::Refresh() {
    // Held true for the whole body; guarded handlers return at once while widgets are rewritten.
    m_bSyncing = true;
    const RadioSettings& s = m_tool->Settings();
    const RadioPanel& p = m_tool->Panel();
    m_trm->setChecked(s.TrmFlg != 0);
    m_rcv->setChecked(s.RcvFlg != 0);
    // The list is rebuilt on each call; clear and addItem do not emit activated, so the mode
    // handler stays quiet.
    m_mode->clear();
    for (const std::string& name : m_tool->ModeNames())
        m_mode->addItem(QString::fromStdString(name));
    m_mode->setCurrentIndex(s.m_mod);
    m_display->setCurrentIndex(p.display);
    const int shapes[2] = {s.m_filter, s.m_cfilter};
    const int kinds[2] = {s.m_filter2, s.m_cfilter2};
    const float lows[2] = {s.m_cutlow, s.m_ccutlow};
    const float highs[2] = {s.m_cuthigh, s.m_ccuthigh};
    const float ripples[2] = {s.m_ripple, s.m_cripple};
    const float rejects[2] = {s.m_reject, s.m_creject};
    const int orders[2] = {s.m_tapbuf, s.m_ctapbuf};
    for (int i = 0; i < 2; ++i) {
        m_f[i].shape->setCurrentIndex(shapes[i]);
        m_f[i].kind->setCurrentIndex(kinds[i]);
        m_f[i].low->setText(QString::number(lows[i]));
        m_f[i].high->setText(QString::number(highs[i]));
        m_f[i].lowSlider->setValue(CutSliderPosition(lows[i]));
        m_f[i].highSlider->setValue(CutSliderPosition(highs[i]));
        m_f[i].ripple->setText(QString::number(ripples[i]));
        m_f[i].reject->setText(QString::number(rejects[i]));
        m_f[i].order->setText(QString::number(orders[i]));
    }
    const int rate = m_tool->Rate();
    m_if1->setText(QString::number(s.m_iffreq / 1000.0));
    m_if2->setText(QString::number(s.m_iffreq2 / 1000.0));
    // The minimum is set before the value, so a negative IQ position is not clamped to 0 first.
    m_if1Slider->setMinimum(IsIqMode(s) ? -kIfSliderMax : 0);
    // Inverse of the slider handler: 3000 Hz at 48000 gives 3000 × 400 / 48000 = 25.
    m_if1Slider->setValue(static_cast<int>(std::lround(double(s.m_iffreq) * kIf1Steps / rate)));
    m_if2Slider->setValue(static_cast<int>(std::lround(double(s.m_iffreq2) * kIf2Steps / rate)));
    m_vol1->setValue(s.m_VolLevel);
    m_vol2->setValue(s.m_VolLevel2);
    m_gen->setChecked(p.generator);
    m_line->setChecked(!p.generator);
    m_sine->setChecked(p.sineOn);
    m_noise->setChecked(p.noiseOn);
    m_toneSlider->setValue(CutSliderPosition(p.sineFreq));
    m_toneSlider->setToolTip(QStringLiteral("%1 Hz").arg(p.sineFreq));
    m_sineLevel->setValue(p.sineDb);
    m_noiseLevel->setValue(p.noiseDb);
    // The sine and noise controls are usable only when the generator is selected.
    for (QWidget* w : {static_cast<QWidget*>(m_sine), static_cast<QWidget*>(m_noise),
                       static_cast<QWidget*>(m_toneSlider), static_cast<QWidget*>(m_sineLevel),
                       static_cast<QWidget*>(m_noiseLevel)})
        w->setEnabled(p.generator);
    m_gain->setText(QString::number(p.gainDb));
    m_fixed->setChecked(p.gainFixed);
    m_balance->setText(QString::number(s.IQ_BalSpin));
    m_phase->setText(QString::number(p.iqPhase));
    m_iqPicture->update();
    m_rate->SetRateIndex(m_tool->RateIndex());
    m_showLevels();
    m_bSyncing = false;
}

// "IQ_Bal": the unit circle of a perfect quadrature pair (grey) and the same pair after the
// correction (blue), its departure magnified ten times.
void CRadioDlg::PaintIqBalance(QPainter& p, const QRect& r) {
    constexpr double kMagnify = 10.0;
    // The centre sits 6 px low to keep the circle clear of the labels at the top.
    const QPointF centre = QRectF(r).center() + QPointF(0, 6);
    // The radius is 0.3 of the shorter side, 28.8 px in the 96 px picture.
    const double radius = 0.3 * std::min(r.width(), r.height());
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::lightGray);
    p.drawLine(QPointF(r.left() + 4, centre.y()), QPointF(r.right() - 4, centre.y()));
    p.drawLine(QPointF(centre.x(), r.top() + 16), QPointF(centre.x(), r.bottom() - 4));
    p.drawEllipse(centre, radius, radius);
    const auto curve =
        IqBalanceCurve(m_tool->Settings().IQ_BalSpin, m_tool->Panel().iqPhase, 72, kMagnify);
    QPainterPath path;
    // The loop runs one step past the end and wraps to point 0, so the path closes on its start.
    for (std::size_t k = 0; k <= curve.size(); ++k) {
        const IqPoint& c = curve[k % curve.size()];
        // q is negated because screen y grows downward, so positive q is drawn upward.
        const QPointF at = centre + QPointF(c.i * radius, -c.q * radius);
        if (k == 0)
            path.moveTo(at);
        else
            path.lineTo(at);
    }
    p.setPen(QPen(Qt::blue, 1.5));
    p.drawPath(path);
    p.setPen(Qt::black);
    p.drawText(r.adjusted(4, 2, -4, -2), Qt::AlignTop | Qt::AlignLeft, QStringLiteral("IQ_Bal"));
    p.drawText(r.adjusted(4, 2, -4, -2), Qt::AlignTop | Qt::AlignRight, QStringLiteral("x10"));
}

void CRadioDlg::OnStop() {
    // The flag makes repeat calls do nothing, so the tool is closed and the dialog accepted only
    // once.
    if (m_bClosing) return;
    m_bClosing = true;
    m_tool->Close();
    accept();
}

// Escape and other rejects go through OnStop, so the tool is always closed and the dialog ends
// through accept.
void CRadioDlg::reject() {
    OnStop();
}
