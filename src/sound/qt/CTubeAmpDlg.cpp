/*
 * The virtual tube amplifier's control panel: a dialog that lays out the buttons, the device,
 * circuit and bias choices, a grid with one column of values per tube, and a display form, and
 * passes each action on to the CTubeAmpPanel it owns. Handlers that compute from typed values
 * first copy the editable fields into the panel with ReadValues, and handlers that change settings
 * write them back with ShowValues; Refresh then redraws labels, choices, button images and enabled
 * states from the panel. A CQueuedDelivery on the engine's queue, with this dialog as its
 * receiver, runs the engine's DispatchCompletions, and the engine's stopped listener calls
 * Refresh; the destructor undoes both. OFF, Escape and closing the window all close the panel and
 * accept the dialog.
 */
#include "sound/qt/CTubeAmpDlg.h"

#include "app/dialogs/SpinRow.h"
#include "document/CKymoDoc.h"
#include "sound/engine/SoundDuplex.h"
#include "sound/engine/SoundReports.h"
#include "sound/qt/PanelButtonImages.h"
#include "sound/qt/PanelWidgets.h"
#include "sound/qt/QueuedDelivery.h"
#include "sound/tube/TubeAmpPanel.h"
#include "tube/TubeBuiltins.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleValidator>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Builds a panel field named `name`, 72 to 80 pixels wide. An editable field gets a
// QDoubleValidator that it owns, so typed text stays number-like. A field that is not editable is
// read-only and changes only through ShowValues, Refresh or its spin.
QLineEdit* ValueField(const QString& name, bool editable) {
    QLineEdit* edit = MakePanelField();
    edit->setObjectName(name);
    edit->setMaximumWidth(80);
    edit->setMinimumWidth(72);
    edit->setReadOnly(!editable);
    if (editable) edit->setValidator(new QDoubleValidator(edit));
    return edit;
}

// Formats with six significant digits in the shorter of fixed or exponent form. For example, 250
// gives "250", 0.0012345678 gives "0.00123457" and 1234567 gives "1.23457e+06".
QString Number(double v) {
    return QString::number(v, 'g', 6);
}

} // namespace

// These window flags keep the title bar but give it no system menu or window buttons, so the
// dialog can only be left through OFF or Escape.
CTubeAmpDlg::CTubeAmpDlg(CKymoDoc& doc, ISoundCard& card, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_doc(doc),
      m_panel(std::make_unique<CTubeAmpPanel>(doc, card)) {
    setWindowTitle(QStringLiteral("Virtual Tube"));
    setObjectName(QStringLiteral("TubeAmpDlg"));
    CTubeAmpPanel& p = *m_panel;

    m_on = MakePanelButton(QStringLiteral("ON"), QStringLiteral("on"));
    m_stop = MakePictureButton("STOP", "stop");
    m_off = MakePanelButton(QStringLiteral("OFF"), QStringLiteral("off"));
    m_compute = MakePanelButton(QStringLiteral("計算"), QStringLiteral("compute"));
    m_through = MakePictureButton("Through", "through");
    m_save = MakePictureButton("保存", "save");
    auto* buttons = new QHBoxLayout;
    // The casts are needed because the list mixes QPushButton and QToolButton pointers, and a
    // braced list needs a single element type.
    for (QWidget* w : {static_cast<QWidget*>(m_on), static_cast<QWidget*>(m_stop),
                       static_cast<QWidget*>(m_off), static_cast<QWidget*>(m_compute),
                       static_cast<QWidget*>(m_through), static_cast<QWidget*>(m_save)})
        buttons->addWidget(w);
    buttons->addStretch(1);

    m_device = new QComboBox;
    m_device->setObjectName(QStringLiteral("device"));
    // The order of the names sets the combo index that OnDevice passes to SelectDevice.
    for (const std::string& name : tube::DeviceNames()) m_device->addItem(UiText(name));
    m_circuit = new QComboBox;
    m_circuit->setObjectName(QStringLiteral("circuit"));
    // An entry's index is the value stored in Settings().circuit. Refresh treats any nonzero index
    // as a two-tube circuit and enables the lower tube's column for it.
    for (const char* c : {"ｼﾝｸﾞﾙ", "ﾌﾟｯｼｭﾌﾟﾙ", "差動ﾌﾟｯｼｭﾌﾟﾙ"})
        m_circuit->addItem(QString::fromUtf8(c));
    // The bias choices depend on the panel, so this combo is left empty here and refilled by every
    // Refresh.
    m_bias = new QComboBox;
    m_bias->setObjectName(QStringLiteral("bias"));
    m_bias->setMinimumContentsLength(12);
    auto* combos = new QHBoxLayout;
    combos->addWidget(m_device);
    combos->addWidget(m_circuit);
    combos->addWidget(m_bias);
    combos->addStretch(1);

    // ---- Per tube ----
    auto* grid = new QGridLayout;
    // Column 0 holds the row labels, column 1 the upper tube and column 2 the lower tube; row 0
    // holds the column headings.
    grid->setVerticalSpacing(2);
    grid->addWidget(new QLabel(QStringLiteral("上側球")), 0, 1, Qt::AlignHCenter);
    grid->addWidget(new QLabel(QStringLiteral("下側球")), 0, 2, Qt::AlignHCenter);
    m_biasLabel = new QLabel;
    m_biasLabel->setObjectName(QStringLiteral("biasLabel"));
    m_resultLabel = new QLabel;
    m_resultLabel->setObjectName(QStringLiteral("resultLabel"));
    const auto row = [grid](int r, QWidget* label, QLineEdit* const fields[2]) {
        grid->addWidget(label, r, 0);
        grid->addWidget(fields[0], r, 1);
        grid->addWidget(fields[1], r, 2);
    };
    const char* const sides[2] = {"Upper", "Lower"};
    // Object names get the side as a suffix, e.g. "loadUpper" or "epErrorLower". The error rows
    // reuse these names as the names of their spins.
    for (int t = 0; t < 2; ++t) {
        const QString s = QString::fromUtf8(sides[t]);
        m_load[t] = ValueField(QStringLiteral("load") + s, true);
        m_supply[t] = ValueField(QStringLiteral("supply") + s, true);
        m_emax[t] = ValueField(QStringLiteral("emax") + s, false);
        m_biasValue[t] = ValueField(QStringLiteral("biasValue") + s, true);
        m_epError[t] = ValueField(QStringLiteral("epError") + s, false);
        m_ipError[t] = ValueField(QStringLiteral("ipError") + s, false);
        m_result[t] = ValueField(QStringLiteral("result") + s, false);
    }
    row(1, new QLabel(QStringLiteral("負荷抵抗(kΩ/球)")), m_load);
    row(2, new QLabel(QStringLiteral("ﾌﾟﾚｰﾄ電圧(Epk_V)")), m_supply);
    row(3, new QLabel(QStringLiteral("最大電圧(Emax_V)")), m_emax);
    row(4, m_biasLabel, m_biasValue);
    // The error fields with their spins (1052/1053 Ep, 1054/1056 Ip).
    const auto errorRow = [this, grid, &p](int r, const QString& label, QLineEdit* const fields[2],
                                           int which) {
        // Only the two error rows carry spins, because their fields are read-only and change in no
        // other way.
        grid->addWidget(new QLabel(label), r, 0);
        for (int t = 0; t < 2; ++t)
            grid->addLayout(MakeSpinRow(fields[t], this, fields[t]->objectName(),
                                        [this, &p, which, t](int d) {
                                            // ReadValues comes first so that load, supply, bias
                                            // and power still being typed reach the panel before
                                            // the spin computes. ShowValues then displays the new
                                            // error, and Refresh updates the result text.
                                            ReadValues();
                                            p.OnErrorSpin(which, t, d);
                                            ShowValues();
                                            Refresh();
                                        }),
                            r, t + 1);
    };
    // In OnErrorSpin, `which` is 0 for the Ep error and 1 for the Ip error, and `t` picks the tube
    // (0 upper, 1 lower).
    errorRow(5, QStringLiteral("Ep誤差(%)"), m_epError, 0);
    errorRow(6, QStringLiteral("Ip誤差(%)"), m_ipError, 1);
    row(7, m_resultLabel, m_result);
    // The one wanted-power field sits on row 8 under the upper tube's column; ReadValues stores it
    // through Wanted().
    m_power = ValueField(QStringLiteral("power"), true);
    grid->addWidget(new QLabel(QStringLiteral("設定(W)")), 8, 0);
    grid->addWidget(m_power, 8, 1);
    // Stretching the empty row 9 keeps the filled rows packed at the top when the display form
    // beside them is taller.
    grid->setRowStretch(9, 1);

    // ---- Stream and display ----
    m_rate = MakePanelButton(QStringLiteral("Fs=44.1kHz"), QStringLiteral("rate"));
    // These captions hold only until the Refresh at the end of the constructor, which replaces
    // them with RateText and WidthText.
    m_width = MakePanelButton(QStringLiteral("Bit=16"), QStringLiteral("width"));
    m_trigger = MakePanelButton(QStringLiteral("Triger"), QStringLiteral("trigger"));
    // Checking is driven by the panel: each Refresh sets the button to checked when
    // TriggerChannel() is nonzero.
    m_trigger->setCheckable(true);
    m_sweep = MakePanelField();
    m_sweep->setMinimumWidth(72);
    for (int ch = 0; ch < 2; ++ch) {
        m_range[ch] = MakePanelField();
        m_position[ch] = MakePanelField();
    }
    m_fixed = new QCheckBox(QStringLiteral("±50%"));
    m_fixed->setObjectName(QStringLiteral("fixed"));
    // Wraps each display step with a Refresh. Unlike the error spins, these steps neither read nor
    // show the value fields, because the texts they change come from the panel.
    const auto spin = [this](QLineEdit* field, const char* name, std::function<void(int)> step) {
        return MakeSpinRow(field, this, QString::fromUtf8(name), [this, step](int d) {
            step(d);
            Refresh();
        });
    };
    auto* display = new QFormLayout;
    // The underrun field polls OutputUnderruns on its own timer, separately from Refresh.
    display->addRow(QString::fromUtf8(kUnderrunLabel),
                    MakeUnderrunField([this] { return m_panel->Engine().OutputUnderruns(); }));
    auto* format = new QHBoxLayout;
    format->addWidget(m_rate);
    format->addWidget(m_width);
    display->addRow(format);
    display->addRow(QStringLiteral("掃引"),
                    spin(m_sweep, "sweep", [&p](int d) { p.OnSweepSpin(d); }));
    display->addRow(QString(), m_trigger);
    display->addRow(QStringLiteral("ch1：ﾚﾝｼﾞ(倍)"),
                    spin(m_range[0], "ch1Range", [&p](int d) { p.OnRangeSpin(1, d); }));
    display->addRow(QStringLiteral("ch2：ﾚﾝｼﾞ(倍)"),
                    spin(m_range[1], "ch2Range", [&p](int d) { p.OnRangeSpin(2, d); }));
    display->addRow(QStringLiteral("ch1：ﾎﾟｼﾞｼｮﾝ(%)"),
                    spin(m_position[0], "ch1Position", [&p](int d) { p.OnPositionSpin(1, d); }));
    display->addRow(QStringLiteral("ch2：ﾎﾟｼﾞｼｮﾝ(%)"),
                    spin(m_position[1], "ch2Position", [&p](int d) { p.OnPositionSpin(2, d); }));
    display->addRow(QString(), m_fixed);

    auto* middle = new QHBoxLayout;
    middle->addLayout(grid);
    middle->addSpacing(16);
    middle->addLayout(display);

    m_deviceText = new QLabel(UiText(InputDeviceText(card)));
    m_deviceText->setObjectName(QStringLiteral("deviceText"));

    // The stacking order is buttons, choices, the grid beside the display form, and the input
    // device's text at the bottom.
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addLayout(combos);
    layout->addLayout(middle);
    layout->addWidget(m_deviceText);
    // With SetFixedSize the dialog keeps its layout's size hint. It grows or shrinks by itself,
    // e.g. when Refresh changes a caption, and cannot be resized by the user.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(m_on, &QPushButton::clicked, this, &CTubeAmpDlg::OnStart);
    connect(m_stop, &QToolButton::clicked, this, &CTubeAmpDlg::OnStop);
    connect(m_off, &QPushButton::clicked, this, &CTubeAmpDlg::OnOff);
    connect(m_compute, &QPushButton::clicked, this, &CTubeAmpDlg::OnCompute);
    connect(m_save, &QToolButton::clicked, this, &CTubeAmpDlg::OnSave);
    connect(m_device, qOverload<int>(&QComboBox::activated), this, &CTubeAmpDlg::OnDevice);
    connect(m_circuit, qOverload<int>(&QComboBox::activated), this, &CTubeAmpDlg::OnCircuit);
    connect(m_bias, qOverload<int>(&QComboBox::activated), this, &CTubeAmpDlg::OnBias);
    // Through and the display buttons take no typed values, so they go straight to the panel and
    // then to Refresh.
    connect(m_through, &QToolButton::clicked, this, [this] {
        m_panel->OnThrough();
        Refresh();
    });
    connect(m_rate, &QPushButton::clicked, this, [this] {
        m_panel->OnRateButton();
        Refresh();
    });
    connect(m_width, &QPushButton::clicked, this, [this] {
        m_panel->OnWidthButton();
        Refresh();
    });
    connect(m_trigger, &QPushButton::clicked, this, [this] {
        m_panel->OnTrigger();
        Refresh();
    });
    connect(m_fixed, &QCheckBox::clicked, this, [this](bool on) {
        m_panel->OnFixedPositions(on);
        Refresh();
    });

    SoundDuplex& engine = p.Engine();
    // Deliveries from the engine's queue are run through this dialog, so DispatchCompletions runs
    // on the dialog's thread rather than on the device's.
    m_delivery = std::make_unique<CQueuedDelivery>(
        engine.Queue(), this, [this] { m_panel->Engine().DispatchCompletions(); });
    // When the engine stops by itself, Refresh re-enables ON and the controls that are disabled
    // while running.
    engine.SetStoppedListener([this] { Refresh(); });
    // ShowValues comes before Refresh so the fields hold the settings before labels and enabled
    // states are set.
    ShowValues();
    Refresh();
}

CTubeAmpDlg::~CTubeAmpDlg() {
    // The delivery is released first, so that no queued dispatch is started while the rest of the
    // dialog is being torn down.
    m_delivery.reset();
    // The listener holds `this`. Clearing it keeps the engine, still alive inside m_panel after
    // this body, from calling Refresh on a dialog being destroyed.
    m_panel->Engine().SetStoppedListener(nullptr);
}

// Placement happens after the base class shows the dialog, so width() is already final. For
// example, with the owner's right edge at 1279 and a 400-pixel dialog, x becomes 863 and y sits 90
// below the owner's top.
void CTubeAmpDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Beside the right edge of the main window, so that the characteristics stay in sight.
    if (const QWidget* owner = parentWidget()) {
        const QRect frame = owner->geometry();
        move(frame.right() - width() - 16, frame.top() + 90);
    }
}

void CTubeAmpDlg::ReadValues() {
    TubeAmpSettings& s = m_panel->Settings();
    for (int t = 0; t < 2; ++t) {
        s.tube[t].load = m_load[t]->text().toDouble();
        s.tube[t].supply = m_supply[t]->text().toDouble();
        m_panel->SetBiasValue(t, m_biasValue[t]->text().toDouble());
    }
    m_panel->Wanted() = m_power->text().toDouble();
}

void CTubeAmpDlg::ShowValues() {
    CTubeAmpPanel& p = *m_panel;
    const TubeAmpSettings& s = p.Settings();
    for (int t = 0; t < 2; ++t) {
        m_load[t]->setText(Number(s.tube[t].load));
        m_supply[t]->setText(Number(s.tube[t].supply));
        // Both tubes show the same maximum voltage, taken from the selected device's plate scale.
        m_emax[t]->setText(Number(p.Device().com[TubeData::PlateScale]));
        m_biasValue[t]->setText(Number(p.BiasValue(t)));
        m_epError[t]->setText(Number(s.tube[t].epError));
        m_ipError[t]->setText(Number(s.tube[t].ipError));
    }
    m_power->setText(Number(s.wanted));
}

void CTubeAmpDlg::OnStart() {
    m_panel->OnStart();
    Refresh();
}

void CTubeAmpDlg::OnStop() {
    m_panel->OnStop();
    Refresh();
}

// Close runs before accept ends exec, so the caller's finish step always sees a closed panel.
void CTubeAmpDlg::OnOff() {
    m_panel->Close();
    Refresh();
    QDialog::accept();
}

// Routing Escape and the window's close through OnOff means neither can skip the panel's Close.
void CTubeAmpDlg::reject() {
    OnOff();
}

void CTubeAmpDlg::OnCompute() {
    ReadValues();
    m_panel->OnCompute();
    Refresh();
}

void CTubeAmpDlg::OnSave() {
    ReadValues();
    m_panel->OnSave();
    Refresh();
}

// Unlike the circuit and bias choices, this reads no fields first. ShowValues then shows the
// settings as SelectDevice leaves them.
void CTubeAmpDlg::OnDevice(int index) {
    m_panel->SelectDevice(index);
    ShowValues();
    Refresh();
}

void CTubeAmpDlg::OnCircuit(int circuit) {
    ReadValues();
    m_panel->SetCircuit(circuit);
    ShowValues();
    Refresh();
}

void CTubeAmpDlg::OnBias(int bias) {
    ReadValues();
    m_panel->SetBias(bias);
    ShowValues();
    Refresh();
}

void CTubeAmpDlg::Refresh() {
    const CTubeAmpPanel& p = *m_panel;
    const bool running = p.IsRunning();
    const bool pair = p.Settings().circuit != 0;
    m_on->setEnabled(!running);
    m_stop->setEnabled(running);
    m_stop->setIcon(PanelButtonImage(QStringLiteral("STOP"), running));
    m_through->setIcon(PanelButtonImage(QStringLiteral("Through"), p.IsThrough()));
    m_save->setIcon(PanelButtonImage(QStringLiteral("保存"), false));
    // A negative device index leaves the combo's current entry as it is.
    if (p.DeviceIndex() >= 0) m_device->setCurrentIndex(p.DeviceIndex());
    m_circuit->setCurrentIndex(p.Settings().circuit);
    // The bias list is rebuilt on each call. The index is clamped to the last entry; for example,
    // bias 3 with two choices selects index 1. With no choices the index is -1, which leaves
    // nothing selected.
    m_bias->clear();
    for (const std::string& choice : p.BiasChoices()) m_bias->addItem(UiText(choice));
    m_bias->setCurrentIndex(std::min(p.Settings().bias, m_bias->count() - 1));
    m_biasLabel->setText(UiText(p.BiasLabel()));
    m_resultLabel->setText(UiText(p.ResultLabel()));
    // The result text is refreshed for both tubes, but only the lower tube's fields are enabled or
    // disabled by the circuit.
    for (int t = 0; t < 2; ++t) {
        m_result[t]->setText(UiText(p.ResultText(t)));
        // The lower tube is used by the push-pull circuits only.
        if (t == 1)
            for (QLineEdit* e : {m_load[1], m_supply[1], m_emax[1], m_biasValue[1], m_epError[1],
                                 m_ipError[1], m_result[1]})
                e->setEnabled(pair);
    }
    m_rate->setText(UiText(p.RateText()));
    m_width->setText(UiText(p.WidthText()));
    m_sweep->setText(UiText(p.SweepText()));
    m_trigger->setChecked(p.TriggerChannel() != 0);
    for (int ch = 0; ch < 2; ++ch) {
        m_range[ch]->setText(UiText(p.RangeText(ch + 1)));
        m_position[ch]->setText(UiText(p.PositionText(ch + 1)));
    }
    m_fixed->setChecked(p.FixedPositions());
    // Device, rate, width and save are locked while a run is active, and freed again by the
    // Refresh after it stops.
    for (QWidget* w : {static_cast<QWidget*>(m_device), static_cast<QWidget*>(m_rate),
                       static_cast<QWidget*>(m_width), static_cast<QWidget*>(m_save)})
        w->setEnabled(!running);
}
