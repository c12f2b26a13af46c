/*
 * Builds the coefficient-transfer dialog and wires its widgets to a CCoefTransfer that the dialog
 * owns for its whole life. Rate, format and echo changes reach the transfer as they happen. The
 * port is read only when Tx, Run or OK needs it, through TakePort. Each action that can change the
 * transfer's state ends with ShowStatus, which copies the transfer's status text into the
 * read-only box. Only accept writes the transfer's settings back to the caller's TransferSettings
 * reference. RunCoefTransfer opens the dialog modally on the document's settings, optionally
 * preloading coefficients first.
 */
#include "transfer/qt/CCoefTransferDlg.h"

#include "document/CKymoDoc.h"
#include "sound/qt/PanelWidgets.h"
#include "transfer/CoefTransfer.h"
#include "transfer/TransferNames.h"
#include "transfer/serial/CQSerialLine.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

CCoefTransferDlg::CCoefTransferDlg(CKymoDoc& doc, TransferSettings& settings, QWidget* parent)
    : QDialog(parent), m_settings(settings),
      m_transfer(std::make_unique<CCoefTransfer>(doc.Ui(), settings)) {
    setWindowTitle(QStringLiteral("RS232C⇒FPGA/DSP..."));
    m_port = new QComboBox;
    m_port->setObjectName(QStringLiteral("port"));
    // Editable so a port name or device path outside the COM list can be typed; TakePort tells
    // such text apart from a listed item.
    m_port->setEditable(true);
    for (int i = 1; i <= transferlimits::kPorts; ++i)
        m_port->addItem(QStringLiteral("COM%1").arg(i));
    // comPort is a zero-based index into the COM1..COMkPorts list, so 0 selects COM1.
    m_port->setCurrentIndex(settings.comPort);
    m_baud = new QComboBox;
    m_baud->setObjectName(QStringLiteral("baud"));
    for (int i = 0; i < transferlimits::kBaudRates; ++i)
        m_baud->addItem(QString::number(BaudRateOfIndex(i)));
    // These initial selections are made before the connect calls below, so they run none of the
    // handlers that forward changes to the transfer.
    m_baud->setCurrentIndex(settings.baudIndex);
    m_format = new QComboBox;
    m_format->setObjectName(QStringLiteral("format"));
    for (int i = 0; i < coefformat::Count; ++i)
        m_format->addItem(QString::fromUtf8(CoefFormatName(i)));
    m_format->setCurrentIndex(settings.coefFormat);
    m_echo = new QCheckBox(QString::fromUtf8("送信確認する"));
    m_echo->setObjectName(QStringLiteral("echo"));
    m_echo->setChecked(true);
    m_status = new QPlainTextEdit;
    m_status->setObjectName(QStringLiteral("status"));
    m_status->setReadOnly(true);
    m_status->setFixedSize(260, 110);

    QPushButton* load = MakePanelButton(QStringLiteral("Load"), QStringLiteral("load"));
    QPushButton* tx = MakePanelButton(QStringLiteral("Tx"), QStringLiteral("tx"));
    QPushButton* run = MakePanelButton(QStringLiteral("Run"), QStringLiteral("run"));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Cancel)->setText(QString::fromUtf8("ｷｬﾝｾﾙ"));

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Port"), m_port);
    form->addRow(QStringLiteral("BaudRate"), m_baud);
    form->addRow(QStringLiteral("Format"), m_format);
    form->addRow(QString(), m_echo);
    auto* row = new QHBoxLayout;
    row->addWidget(load);
    row->addWidget(tx);
    row->addWidget(run);
    auto* all = new QVBoxLayout(this);
    all->addLayout(form);
    all->addWidget(m_status);
    all->addLayout(row);
    all->addWidget(buttons);

    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Each toggle of the echo box goes straight to the transfer, so a later Tx or Run uses the
    // current state.
    connect(m_echo, &QCheckBox::toggled, this, [this](bool on) { m_transfer->SetEchoCheck(on); });
    connect(m_baud, qOverload<int>(&QComboBox::currentIndexChanged), this,
            [this](int i) { m_transfer->SetBaudIndex(i); });
    connect(m_format, qOverload<int>(&QComboBox::currentIndexChanged), this,
            [this](int i) { m_transfer->SetFormat(i); });
    connect(load, &QPushButton::clicked, this, [this] {
        const QString path = QFileDialog::getOpenFileName(this, QString(), QString(),
                                                          QStringLiteral("CoefData(*.csv)"));
        if (path.isEmpty()) return;
        m_transfer->LoadFile(path.toStdString());
        ShowStatus();
    });
    connect(tx, &QPushButton::clicked, this, [this] {
        // TakePort runs first so that text typed into the port box, but never committed, is the
        // port used for this send; the serial line object lives only for this click.
        TakePort();
        CQSerialLine line;
        m_transfer->OnTx(line);
        ShowStatus();
    });
    connect(run, &QPushButton::clicked, this, [this] {
        TakePort();
        CQSerialLine line;
        m_transfer->OnRun(line);
        ShowStatus();
    });
    // The transfer's start text is produced first, then copied into the box, so the dialog opens
    // with it.
    m_transfer->ShowStartStatus();
    ShowStatus();
}

CCoefTransferDlg::~CCoefTransferDlg() = default;

void CCoefTransferDlg::Preload(bool fir, const std::vector<double>& values) {
    m_transfer->Preload(fir, values);
    ShowStatus();
}

// findText needs an exact match with a listed item. For example, typing "COM3" finds index 2 and
// selects that port. Typing "/dev/ttyUSB0" finds nothing (-1), so the stored comPort index is kept
// and the typed text is passed along as the port name.
void CCoefTransferDlg::TakePort() {
    const QString text = m_port->currentText();
    const int index = m_port->findText(text);
    if (index >= 0)
        m_transfer->SetPort(index);
    else
        m_transfer->SetPort(m_transfer->Settings().comPort, text.toStdString());
}

void CCoefTransferDlg::ShowStatus() {
    m_status->setPlainText(QString::fromStdString(m_transfer->Status()));
}

// TakePort runs before the copy so that a port typed but never used for Tx or Run is still saved.
void CCoefTransferDlg::accept() {
    TakePort();
    m_settings = m_transfer->Settings();
    QDialog::accept();
}

void RunCoefTransfer(CKymoDoc& doc, QWidget* parent) {
    // The settings live in the document, so what OK stores there is what the next opening starts
    // from.
    CCoefTransferDlg dlg(doc, doc.m_Transfer, parent);
    dlg.exec();
}

void RunCoefTransfer(CKymoDoc& doc, QWidget* parent, bool fir, const std::vector<double>& values) {
    CCoefTransferDlg dlg(doc, doc.m_Transfer, parent);
    // Preloading before exec means the status box already shows the loaded coefficients when the
    // dialog appears.
    dlg.Preload(fir, values);
    dlg.exec();
}
