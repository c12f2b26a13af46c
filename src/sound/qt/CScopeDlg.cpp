/*
 * Builds the oscilloscope control panel and keeps it in step with the CScopeControls object it
 * owns and with the document's scope settings. Each button, check box, spin row and radio pair
 * passes its input to a CScopeControls handler and then calls Refresh. Refresh rewrites every
 * field, check and radio button from the controls' texts and the document's flags, so the widgets
 * keep no state of their own. Engine completions are dispatched through CQueuedDelivery, and the
 * engine's stopped listener also calls Refresh. Derived panels put their own controls into m_body
 * and may override Refresh.
 */
#include "sound/qt/CScopeDlg.h"

#include "app/dialogs/SpinRow.h"
#include "document/CKymoDoc.h"
#include "sound/qt/PanelButtonImages.h"
#include "sound/qt/PanelWidgets.h"
#include "sound/qt/QueuedDelivery.h"
#include "sound/scope/ScopeControls.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Two radio buttons of one choice; `choose` gets 0 for the first, 1 for the second.
QHBoxLayout* RadioPair(QWidget* owner, QRadioButton* (&buttons)[2], const char* first,
                       const char* second, const char* names[2],
                       const std::function<void(int)>& choose) {
    auto* group = new QButtonGroup(owner);
    auto* row = new QHBoxLayout;
    const char* texts[2] = {first, second};
    for (int i = 0; i < 2; ++i) {
        buttons[i] = new QRadioButton(QString::fromUtf8(texts[i]));
        buttons[i]->setObjectName(QString::fromUtf8(names[i]));
        // The id given here, 0 or 1, is what idClicked passes to `choose`. Being in one group
        // makes the two buttons exclusive.
        group->addButton(buttons[i], i);
        row->addWidget(buttons[i]);
    }
    // With `owner` as the context object, the connection ends when the owner is destroyed.
    QObject::connect(group, &QButtonGroup::idClicked, owner, choose);
    return row;
}

} // namespace

CScopeDlg::CScopeDlg(CKymoDoc& doc, std::unique_ptr<CScopeControls> controls, const QString& title,
                     QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_doc(doc),
      m_controls(std::move(controls)) {
    setWindowTitle(title);
    // The lambdas below capture `c`, the object owned by m_controls, by reference. It lives as
    // long as the dialog does, so the captures stay valid for every later click.
    CScopeControls& c = *m_controls;

    m_on = ActionButton(QStringLiteral("ON"), "on", [this] { OnStart(); });
    m_disp = ActionButton(QStringLiteral("DISP"), "disp", [this] { OnDisp(); });
    auto* off = ActionButton(QStringLiteral("OFF"), "off", [this] { OnOff(); });
    // The rate button starts with no text; Refresh writes RateText into it.
    m_rate = ActionButton(QString(), "rate", [&c] { c.OnRate(); });
    // Save is connected directly rather than through ActionButton, because OnSave already calls
    // Refresh itself.
    m_save = MakePictureButton("保存", "save");
    connect(m_save, &QToolButton::clicked, this, &CScopeDlg::OnSave);
    m_runButtons = new QGridLayout;
    m_runButtons->addWidget(m_on, 0, 0);
    m_runButtons->addWidget(m_disp, 0, 1);
    m_runButtons->addWidget(off, 1, 0, 1, 2);

    auto* left = new QVBoxLayout;
    left->addLayout(m_runButtons);
    auto* sweep = new QFormLayout;
    sweep->addRow(QStringLiteral("ms/div"),
                  SpinRow(m_sweep, "sweep", [&c](int d) { c.OnSweepSpin(d); }));
    sweep->addRow(QString::fromUtf8(kUnderrunLabel),
                  MakeUnderrunField([this] { return m_controls->Engine().OutputUnderruns(); }));
    left->addLayout(sweep);
    left->addWidget(m_rate);
    left->addLayout(BuildTraceGroup());
    left->addWidget(m_save);
    left->addStretch();

    auto* columns = new QHBoxLayout;
    columns->addLayout(left);
    columns->addLayout(BuildTriggerGroup());
    // A derived panel's own controls go right of the scope's, so that the panel stays low
    // enough for a 768-pixel screen.
    m_body = new QHBoxLayout;
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(columns);
    layout->addLayout(m_body);
    // SetFixedSize makes the dialog take its layout's size hint. It therefore grows when a derived
    // panel fills m_body, and the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // The engine's queue is drained through CQueuedDelivery, whose callback runs
    // DispatchCompletions. The dialog is its context.
    m_delivery = std::make_unique<CQueuedDelivery>(
        c.Engine().Queue(), this, [this] { m_controls->Engine().DispatchCompletions(); });
    // A lost device stops the engine; a single shot stops it after its sweep.
    c.Engine().SetStoppedListener([this] { Refresh(); });
}

CScopeDlg::~CScopeDlg() {
    // The delivery is removed first and the stopped listener is cleared next. Both capture `this`,
    // so after this neither can call into the dialog once it is gone. m_controls itself is
    // destroyed only after this body.
    m_delivery.reset();
    m_controls->Engine().SetStoppedListener(nullptr);
}

QPushButton* CScopeDlg::ActionButton(const QString& text, const char* name,
                                     std::function<void()> action) {
    auto* button = MakePanelButton(text, QString::fromUtf8(name));
    // Each click runs `action` and then Refresh, so the panel shows whatever the controls changed.
    connect(button, &QPushButton::clicked, this, [this, action] {
        action();
        Refresh();
    });
    return button;
}

QCheckBox* CScopeDlg::ActionCheck(const QString& text, const char* name,
                                  std::function<void(bool)> action) {
    auto* box = new QCheckBox(text);
    box->setObjectName(QString::fromUtf8(name));
    // QCheckBox::clicked comes only from the user, never from setChecked. When Refresh sets the
    // checks, the actions are therefore not called back.
    connect(box, &QCheckBox::clicked, this, [this, action](bool on) {
        action(on);
        Refresh();
    });
    return box;
}

// `field` is an out-parameter: the new field is stored into the caller's member. Each step `d` is
// passed to `step` and followed by Refresh.
QLayout* CScopeDlg::SpinRow(QLineEdit*& field, const char* name, std::function<void(int)> step) {
    field = MakePanelField();
    return MakeSpinRow(field, this, QString::fromUtf8(name), [this, step](int d) {
        step(d);
        Refresh();
    });
}

QLayout* CScopeDlg::BuildTraceGroup() {
    CScopeControls& c = *m_controls;
    auto* form = new QFormLayout;
    const char* rangeNames[2] = {"ch1Range", "ch2Range"};
    const char* positionNames[2] = {"ch1Position", "ch2Position"};
    const char* showNames[2] = {"ch1Show", "ch2Show"};
    const char* rangeLabels[2] = {"ch1：ﾚﾝｼﾞ(倍)", "ch2：ﾚﾝｼﾞ(倍)"};
    const char* positionLabels[2] = {"ch1：ﾎﾟｼﾞｼｮﾝ(%)", "ch2：ﾎﾟｼﾞｼｮﾝ(%)"};
    auto* shown = new QHBoxLayout;
    for (int ch = 0; ch < 2; ++ch) {
        // CScopeControls numbers the channels 1 and 2, while the member arrays use 0 and 1.
        const int channel = ch + 1;
        m_show[ch] = ActionCheck(QStringLiteral("ch%1").arg(channel), showNames[ch],
                                 [&c, channel](bool on) { c.OnChannelSelect(channel, on); });
        shown->addWidget(m_show[ch]);
    }
    form->addRow(shown);
    for (int ch = 0; ch < 2; ++ch) {
        const int channel = ch + 1;
        form->addRow(QString::fromUtf8(rangeLabels[ch]),
                     SpinRow(m_range[ch], rangeNames[ch],
                             [&c, channel](int d) { c.OnRangeSpin(channel, d); }));
        form->addRow(QString::fromUtf8(positionLabels[ch]),
                     SpinRow(m_position[ch], positionNames[ch],
                             [&c, channel](int d) { c.OnPositionSpin(channel, d); }));
    }
    m_fixed =
        ActionCheck(QStringLiteral("±50%"), "fixed", [&c](bool on) { c.OnFixedPositions(on); });
    form->addRow(m_fixed);
    return form;
}

QLayout* CScopeDlg::BuildTriggerGroup() {
    CScopeControls& c = *m_controls;
    auto* box = new QGroupBox(QStringLiteral("ﾄﾘｶﾞ"));
    auto* form = new QFormLayout(box);
    form->addRow(QStringLiteral("ﾄﾘｶﾞﾚﾍﾞﾙ(%)"),
                 SpinRow(m_level, "trigLevel", [&c](int d) { c.OnTrigLevelSpin(d); }));
    m_fixedZero = ActionCheck(QStringLiteral("固定(0%)"), "trigZero",
                              [&c](bool on) { c.OnTrigFixedZero(on); });
    form->addRow(m_fixedZero);
    const char* channelNames[2] = {"trigCh1", "trigCh2"};
    // RadioPair does not refresh, so each radio lambda calls Refresh itself. Button i selects
    // trigger channel i + 1, e.g. the second button gives channel 2.
    form->addRow(RadioPair(this, m_trigCh, "ch1", "ch2", channelNames, [this, &c](int i) {
        c.OnTrigChannel(i + 1);
        Refresh();
    }));
    const char* slopeNames[2] = {"slopeRise", "slopeFall"};
    form->addRow(RadioPair(this, m_slope, "ﾄﾘｶﾞ(+)", "ﾄﾘｶﾞ(-)", slopeNames, [this, &c](int i) {
        // Slope and mode receive the button id, 0 or 1, unchanged.
        c.OnSlope(i);
        Refresh();
    }));
    const char* modeNames[2] = {"modeAuto", "modeNormal"};
    form->addRow(RadioPair(this, m_mode, "ｵｰﾄ", "ﾉｰﾏﾙ", modeNames, [this, &c](int i) {
        c.OnTrigMode(i);
        Refresh();
    }));
    form->addRow(QStringLiteral("Trig.Delay(%)"),
                 SpinRow(m_delay, "delay", [&c](int d) { c.OnDelaySpin(d); }));
    m_xy = ActionCheck(QStringLiteral("X_Y"), "xy", [&c](bool on) { c.OnXY(on); });
    auto* column = new QVBoxLayout;
    // The trigger group and the X_Y check are stacked in one column; the stretch keeps them at the
    // top.
    column->addWidget(box);
    column->addWidget(m_xy);
    column->addStretch();
    return column;
}

void CScopeDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Beside the right edge of the main window, so that the traces stay in sight.
    if (const QWidget* owner = parentWidget()) {
        const QRect frame = owner->geometry();
        // Example: with the main window's right edge at x = 1279 and a dialog 300 pixels wide, the
        // dialog goes to x = 963, 90 pixels below the window's top. Without a parent it keeps its
        // position.
        move(frame.right() - width() - 16, frame.top() + 90);
    }
}

void CScopeDlg::OnStart() {
    // The ON button is disabled while the controls start; Refresh then sets its final state from
    // StartEnabled().
    m_on->setEnabled(false);
    m_controls->OnStart();
    Refresh();
}

void CScopeDlg::OnDisp() {
    m_disp->setEnabled(false);
    m_controls->OnDisp();
    Refresh();
}

void CScopeDlg::OnOff() {
    // The dialog is closed with QDialog::accept directly, because reject is routed here and
    // calling it would recurse.
    m_controls->Close();
    Refresh();
    QDialog::accept();
}

void CScopeDlg::reject() {
    // Escape and the title bar's close button both come here, so they close the controls as the
    // OFF button does.
    OnOff();
}

void CScopeDlg::OnSave() {
    m_controls->OnSave();
    Refresh();
}

void CScopeDlg::EnableSpin(const char* name, bool on) {
    const QString base = QString::fromUtf8(name);
    // A spin row's arrows are found by name, e.g. "ch1Range" gives "ch1RangeUp" and
    // "ch1RangeDown". An arrow that is not found is skipped.
    for (const char* arrow : {"Up", "Down"})
        if (auto* button = findChild<QToolButton*>(base + QString::fromUtf8(arrow)))
            button->setEnabled(on);
}

void CScopeDlg::Refresh() {
    CScopeControls& c = *m_controls;
    // Every widget is set from the controls and the document, so repeated calls for the same state
    // give the same panel.
    m_on->setEnabled(c.StartEnabled());
    m_disp->setEnabled(c.StopEnabled());
    m_rate->setText(UiText(c.RateText()));
    m_sweep->setText(UiText(c.SweepText()));
    const char* rangeNames[2] = {"ch1Range", "ch2Range"};
    const int shown[2] = {m_doc.m_bScopeCh1, m_doc.m_bScopeCh2};
    for (int ch = 0; ch < 2; ++ch) {
        m_show[ch]->setChecked(shown[ch] != 0);
        m_range[ch]->setText(UiText(c.RangeText(ch + 1)));
        m_position[ch]->setText(UiText(c.PositionText(ch + 1)));
        // Only the range arrows are enabled per channel; this method does not change the position
        // arrows.
        EnableSpin(rangeNames[ch], c.RangeEnabled(ch + 1));
    }
    m_fixed->setChecked(m_doc.m_bFixedPositions != 0);
    m_level->setText(UiText(c.TrigLevelText()));
    m_fixedZero->setChecked(m_doc.m_bTrigFixedZero != 0);
    // A stored 1 checks the second button of a pair, and any other value checks the first. The
    // button group unchecks the other button.
    m_trigCh[m_doc.m_nTrigCh == 1 ? 1 : 0]->setChecked(true);
    m_slope[m_doc.m_nTrigSlope == 1 ? 1 : 0]->setChecked(true);
    m_mode[m_doc.m_nTrigMode == 1 ? 1 : 0]->setChecked(true);
    m_delay->setText(UiText(c.DelayText()));
    m_xy->setChecked(m_doc.m_bScopeXY != 0);
    // The save picture shows whether there is a measurement to save.
    m_save->setIcon(PanelButtonImage(QStringLiteral("保存"), c.HasMeasured()));
}
