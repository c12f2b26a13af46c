/*
 * Builds the shared panel over a CRtFilterTool. Each control writes its change to the tool, and
 * Refresh reads all values back from the tool, with m_bSyncing keeping those reads from being
 * written again. The owner supplies onStart, onStop, onSave, onDisplay and onRefresh, and any left
 * unset are skipped. The constructor routes the engine's completion queue to Dispatch through a
 * CQueuedDelivery on this widget's thread, the engine's stop notice to Refresh, and a 200 ms timer
 * to the load bar and onRefresh. The destructor undoes both engine hooks.
 */
#include "realtime/qt/CRtPanelWidget.h"

#include "app/dialogs/CRateButton.h"
#include "app/dialogs/SpinRow.h"
#include "realtime/LineOutMode.h"
#include "realtime/RtFilterTool.h"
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
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTimer>
#include <QVBoxLayout>

namespace {

QPushButton* Button(const char* text, const char* name) {
    return MakePanelButton(QString::fromUtf8(text), QString::fromUtf8(name));
}

// Read-only: these values change only through the spin rows' buttons.
QLineEdit* Field(const char* name) {
    auto* e = new QLineEdit;
    e->setObjectName(QString::fromUtf8(name));
    e->setReadOnly(true);
    e->setMaximumWidth(52);
    e->setAlignment(Qt::AlignRight);
    return e;
}

} // namespace

CRtPanelWidget::CRtPanelWidget(CRtFilterTool& tool, const QStringList& displays, int channels,
                               QWidget* parent)
    : QWidget(parent), m_tool(tool) {
    m_start = Button("開始", "start");
    m_stop = Button("終了", "stop");
    m_save = Button("保存", "save");
    m_send = Button("送信", "send");
    m_rate = new CRateButton;
    m_rate->SetRateIndex(tool.RateIndex());
    m_line = new QRadioButton(QStringLiteral("line"));
    m_line->setObjectName(QStringLiteral("line"));
    m_gen = new QRadioButton(QStringLiteral("gen"));
    m_gen->setObjectName(QStringLiteral("gen"));
    m_level = new QSlider(Qt::Horizontal);
    m_level->setObjectName(QStringLiteral("level"));
    m_level->setRange(0, rtpanel::kMaxLevelPos);
    // Inverted, so the slider's high end sits at the left.
    m_level->setInvertedAppearance(true);
    m_channel = new QComboBox;
    m_channel->setObjectName(QStringLiteral("channel"));
    const char* const chNames[] = {"Lchのみ", "Rchのみ", "Both_ch", "Non"};
    // At most four entries: channels 3 leaves out "Non", and any count above 4 still gives four.
    for (int i = 0; i < channels && i < 4; ++i) m_channel->addItem(QString::fromUtf8(chNames[i]));
    m_lineOut = new QComboBox;
    m_lineOut->setObjectName(QStringLiteral("lineOut"));
    for (int i = 0; i < lineout::Count; ++i) m_lineOut->addItem(QString::fromUtf8(LineOutName(i)));
    m_gain = Field("gain");
    m_fixed = new QCheckBox(QStringLiteral("固定"));
    m_fixed->setObjectName(QStringLiteral("gainFixed"));
    // With no entries there is no list; m_display stays null and every later use checks it.
    if (!displays.isEmpty()) {
        m_display = new QComboBox;
        m_display->setObjectName(QStringLiteral("display"));
        m_display->addItems(displays);
    }
    m_top = Field("topLevel");
    m_range = Field("range");
    m_load = new QProgressBar;
    m_load->setObjectName(QStringLiteral("load"));

    auto* source = new QHBoxLayout;
    source->addWidget(m_line);
    source->addWidget(m_gen);
    source->addWidget(m_level, 1);
    auto* gain = MakeSpinRow(m_gain, this, QStringLiteral("gain"), [this](int d) {
        // The step d is added to the tool's current gain, and Refresh then shows what the tool
        // kept.
        m_tool.SetGain(m_tool.Panel().gainDb + d);
        Refresh();
    });
    gain->addWidget(m_fixed);
    auto* form = new QFormLayout;
    form->addRow(m_rate, source);
    form->addRow(QStringLiteral("ﾌｨﾙﾀｰCH"), m_channel);
    form->addRow(QStringLiteral("ﾗｲﾝｱｳﾄﾓｰﾄﾞ"), m_lineOut);
    form->addRow(QStringLiteral("ｹﾞｲﾝ(dB)"), gain);
    if (m_display) form->addRow(QStringLiteral("表示"), m_display);
    form->addRow(QString::fromUtf8(kUnderrunLabel),
                 MakeUnderrunField([this] { return m_tool.Engine().OutputUnderruns(); }));
    form->addRow(QStringLiteral("最大値(dB)"),
                 MakeSpinRow(m_top, this, QStringLiteral("topLevel"), [this](int d) {
                     m_tool.OnTopLevelSpin(d);
                     Refresh();
                 }));
    form->addRow(QStringLiteral("D_ﾚﾝｼﾞ(dB)"),
                 MakeSpinRow(m_range, this, QStringLiteral("range"), [this](int d) {
                     m_tool.OnRangeSpin(d);
                     Refresh();
                 }));
    QGroupBox* loadBox = MakeLoadBox(m_load);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_start);
    buttons->addWidget(m_save);
    buttons->addWidget(m_send);
    buttons->addWidget(m_stop);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(form);
    layout->addWidget(loadBox);
    layout->addStretch();
    layout->addLayout(buttons);

    connect(m_start, &QPushButton::clicked, this, [this] {
        if (onStart) onStart();
        Refresh();
    });
    connect(m_stop, &QPushButton::clicked, this, [this] {
        // Unlike the other buttons, this handler does not call Refresh itself.
        if (onStop) onStop();
    });
    connect(m_save, &QPushButton::clicked, this, [this] {
        if (onSave) onSave();
        Refresh();
    });
    connect(m_send, &QPushButton::clicked, this, [this] {
        bool fir = true;
        std::vector<double> values;
        // BeginSend fills the kind flag and the coefficients. The transfer dialog runs only when
        // it returns true, and EndSend follows it.
        if (m_tool.BeginSend(fir, values)) {
            RunCoefTransfer(m_tool.Doc(), window(), fir, values);
            m_tool.EndSend();
        }
        Refresh();
    });
    connect(m_rate, &CRateButton::rateChanged, this, [this] {
        m_tool.OnRateIndex(m_rate->RateIndex());
        Refresh();
    });
    connect(m_line, &QRadioButton::toggled, this, [this](bool on) {
        // Only "line" is connected: its toggle covers the auto-exclusive pair, and unchecked means
        // the generator is the source.
        if (!m_bSyncing) m_tool.SetSource(!on);
        Refresh();
    });
    connect(m_level, &QSlider::valueChanged, this, [this](int v) {
        // Level moves change only the tool; no Refresh follows.
        if (!m_bSyncing) m_tool.SetLevel(v);
    });
    connect(m_channel, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (!m_bSyncing) m_tool.SetChannel(i);
        Refresh();
    });
    connect(m_lineOut, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (!m_bSyncing) m_tool.SetLineOut(i);
        Refresh();
    });
    connect(m_fixed, &QCheckBox::toggled, this, [this](bool on) {
        if (!m_bSyncing) m_tool.SetGainFixed(on);
    });
    if (m_display)
        connect(m_display, &QComboBox::currentIndexChanged, this, [this](int i) {
            if (!m_bSyncing && onDisplay) onDisplay(i);
        });

    CRtFilterEngine& engine = m_tool.Engine();
    // Completions queued by the engine run Dispatch on this thread. The delivery is a member, so
    // it lasts as long as the widget.
    m_delivery = std::make_unique<CQueuedDelivery>(engine.Queue(), this, [this] { Dispatch(); });
    engine.SetStoppedListener([this] { Refresh(); });
    m_meter = new QTimer(this);
    connect(m_meter, &QTimer::timeout, this, [this] {
        m_load->setValue(m_tool.LoadPercent());
        if (onRefresh) onRefresh();
    });
    // Every 200 ms the load bar is updated and the owner's onRefresh runs.
    m_meter->start(200);
    Refresh();
}

CRtPanelWidget::~CRtPanelWidget() {
    // The delivery goes first so no further Dispatch reaches this widget. The stop listener is
    // cleared next, since it also captures this.
    m_delivery.reset();
    m_tool.Engine().SetStoppedListener(nullptr);
}

void CRtPanelWidget::Dispatch() {
    m_tool.Engine().DispatchCompletions();
}

void CRtPanelWidget::Refresh(int display) {
    // While set, the setters below still fire the controls' signals, but those handlers do not
    // write back into the tool.
    m_bSyncing = true;
    const RtPanelSettings& p = m_tool.Panel();
    m_rate->SetRateIndex(m_tool.RateIndex());
    m_line->setChecked(!p.generator);
    m_gen->setChecked(p.generator);
    m_level->setValue(p.levelPos);
    m_level->setEnabled(p.generator);
    // The stored index is clamped to the list: channelIndex 3 with a three-entry list shows entry
    // 2.
    m_channel->setCurrentIndex(std::min(p.channelIndex, m_channel->count() - 1));
    m_lineOut->setCurrentIndex(p.lineOut);
    m_gain->setText(QString::number(p.gainDb));
    m_fixed->setChecked(p.gainFixed);
    // The default display of -1 leaves the list where it is.
    if (m_display && display >= 0) m_display->setCurrentIndex(display);
    m_top->setText(QString::fromStdString(m_tool.TopLevelText()));
    m_range->setText(QString::fromStdString(m_tool.RangeText()));
    m_load->setValue(m_tool.LoadPercent());
    m_bSyncing = false;
}

void CRtPanelWidget::RemoveSave() {
    // Disabled as well as hidden, so it stays inactive even if shown again.
    m_save->hide();
    m_save->setEnabled(false);
}

void CRtPanelWidget::HideStartStopAndRate() {
    m_start->hide();
    m_stop->hide();
    m_rate->hide();
}
