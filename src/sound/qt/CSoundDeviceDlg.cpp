/*
 * Lets the user pick the sound card for measurement and playback, and the DUT text of the virtual
 * card. The list has the virtual card at row 0, the system default at row 1 and the given hardware
 * devices from row 2 on. Each item carries its stored key in Qt::UserRole, and Choice reads back
 * the current key and the DUT text. The preset combo and the DUT box track each other, and the DUT
 * controls are enabled only for the virtual card. Before closing, accept tests a virtual choice by
 * creating a virtual card.
 */
#include "sound/qt/CSoundDeviceDlg.h"

#include "document/DocumentUi.h"
#include "sound/devices/DutPresets.h"
#include "sound/devices/VirtualSoundCard.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr const char* kVirtual = "virtual";

// What is stored for a hardware device: its name, "API:NAME" or its index, whichever finds it.
std::string DeviceKey(const SoundDeviceInfo& d, const std::vector<SoundDeviceInfo>& devices) {
    return SoundDeviceKey(d, devices);
}

QString DeviceLabel(const SoundDeviceInfo& d) {
    // arg(name, hostApi) fills %2 and %3 in one pass, so a "%" inside a device name is not
    // replaced again.
    return QStringLiteral("#%1 %2  [%3]  入力%4ch / 出力%5ch  %6Hz")
        .arg(d.index)
        .arg(QString::fromStdString(d.name), QString::fromStdString(d.hostApi))
        .arg(d.maxInputChannels)
        .arg(d.maxOutputChannels)
        .arg(d.defaultSampleRate);
}

QListWidgetItem* AddEntry(QListWidget* list, const QString& label, const std::string& key) {
    auto* item = new QListWidgetItem(label, list);
    // The key is kept as item data, apart from the label, and Choice returns it as the device.
    item->setData(Qt::UserRole, QString::fromStdString(key));
    return item;
}

} // namespace

CSoundDeviceDlg::CSoundDeviceDlg(const SoundDeviceChoice& stored,
                                 const std::vector<SoundDeviceInfo>& devices,
                                 const std::string& overrideDevice, IDocumentUi& ui,
                                 QWidget* parent)
    : QDialog(parent), m_ui(ui) {
    setWindowTitle(QStringLiteral("サウンドデバイスの選択"));
    m_list = new QListWidget;
    m_list->setObjectName(QStringLiteral("devices"));
    AddEntry(m_list, QStringLiteral("仮想サウンドカード (virtual)"), kVirtual);
    AddEntry(m_list, QStringLiteral("システムの既定のデバイス"), "");
    for (const auto& d : devices) AddEntry(m_list, DeviceLabel(d), DeviceKey(d, devices));

    // The stored device, also when it is not present now.
    int row = -1;
    for (int i = 0; i < m_list->count() && row < 0; ++i) {
        const std::string key = m_list->item(i)->data(Qt::UserRole).toString().toStdString();
        if (key == stored.device) row = i;
    }
    // A device stored by its index (its name was not unique); entries 2 .. follow `devices`.
    for (std::size_t i = 0; i < devices.size() && row < 0; ++i)
        if (std::to_string(devices[i].index) == stored.device) row = static_cast<int>(i) + 2;
    // If neither search finds the device, an entry with the stored key is appended and selected,
    // so OK keeps the stored device. For example, stored "5" with devices[1].index == 5 has
    // already selected row 3 above.
    if (row < 0) {
        AddEntry(
            m_list,
            QStringLiteral("%1 (現在見つかりません)").arg(QString::fromStdString(stored.device)),
            stored.device);
        row = m_list->count() - 1;
    }
    // The row is set before the currentRowChanged connection exists, so OnSelection is called by
    // hand at the end of the constructor.
    m_list->setCurrentRow(row);

    m_dut = new QLineEdit(QString::fromStdString(stored.dut));
    m_dut->setObjectName(QStringLiteral("dut"));
    m_dut->setMinimumWidth(420);
    m_presets = new QComboBox;
    m_presets->setObjectName(QStringLiteral("presets"));
    m_presets->addItem(QStringLiteral("手入力"));
    // Combo entry 0 is manual input, and preset i sits at entry i + 1 with its text as item data.
    for (const DutPreset& preset : DutPresets())
        m_presets->addItem(QString::fromStdString(preset.label),
                           QString::fromStdString(preset.text));
    ShowPresetOfText();
    connect(m_presets, &QComboBox::activated, this, [this](int index) {
        // Entry 0 leaves the text alone. Any other entry copies its preset's text, and the
        // resulting textChanged points the combo back at the same entry.
        if (index <= 0) return;
        m_dut->setText(m_presets->itemData(index).toString());
    });
    connect(m_dut, &QLineEdit::textChanged, this, [this] { ShowPresetOfText(); });
    m_override = new QLabel;
    m_override->setObjectName(QStringLiteral("override"));
    m_override->setWordWrap(true);
    if (!overrideDevice.empty()) {
        m_override->setText(
            QStringLiteral(
                "環境変数 %1=%2 が設定されているため、このセッションでは「%2」が使われます。"
                "ここでの選択は保存され、環境変数がないときに使われます。")
                .arg(QString::fromUtf8(kAudioDeviceVariable),
                     QString::fromStdString(overrideDevice)));
    }
    // The label is shown only when the environment overrides the device.
    m_override->setVisible(!overrideDevice.empty());

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("ｷｬﾝｾﾙ"));
    // OK goes to this class's accept, which can keep the dialog open; Cancel closes it at once.
    connect(buttons, &QDialogButtonBox::accepted, this, &CSoundDeviceDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_list, &QListWidget::currentRowChanged, this, [this] { OnSelection(); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("測定と再生に使うサウンドカード")));
    layout->addWidget(m_list);
    layout->addWidget(new QLabel(
        QStringLiteral("仮想サウンドカードの接続 (DUTテキスト: in1=, in2=, src=, dut1=, dut2=, "
                       "leak=, latency=, fault=)")));
    auto* presetRow = new QHBoxLayout;
    presetRow->addWidget(new QLabel(QStringLiteral("ﾌﾟﾘｾｯﾄ:")));
    presetRow->addWidget(m_presets, 1);
    layout->addLayout(presetRow);
    layout->addWidget(m_dut);
    layout->addWidget(m_override);
    layout->addWidget(buttons);
    // Sets the DUT controls' enabled state for the initial row.
    OnSelection();
}

void CSoundDeviceDlg::OnSelection() {
    // The DUT box and the presets matter only for the virtual card, so they are enabled for it
    // alone.
    m_dut->setEnabled(Choice().IsVirtual());
    m_presets->setEnabled(Choice().IsVirtual());
}

void CSoundDeviceDlg::ShowPresetOfText() {
    // The +1 skips the manual entry, e.g. preset 2 selects combo entry 3.
    m_presets->setCurrentIndex(FindDutPreset(m_dut->text().toStdString()) + 1);
}

SoundDeviceChoice CSoundDeviceDlg::Choice() const {
    SoundDeviceChoice choice;
    // With no current item, the device is left as the default-constructed value.
    if (const QListWidgetItem* item = m_list->currentItem())
        choice.device = item->data(Qt::UserRole).toString().toStdString();
    choice.dut = m_dut->text().toStdString();
    return choice;
}

void CSoundDeviceDlg::accept() {
    const SoundDeviceChoice choice = Choice();
    if (choice.IsVirtual()) {
        std::string error;
        // The card is built with the fast clock only to test the text. On failure its message is
        // shown, the DUT box gets the focus and the dialog stays open.
        if (!CVirtualSoundCard::Create(choice.dut, VirtualClock::Fast, error)) {
            m_ui.ShowMessage(error, MessageIcon::Warning);
            m_dut->setFocus();
            return;
        }
    }
    QDialog::accept();
}
