/*
 * Hosts the detailed Remez design: a band table, a tap-count edit, a rate button and start and
 * stop buttons. They are laid out in a column that sits first in a horizontal row. Start validates
 * the bands and then the tap count, and designs the taps into m_taps. On success it marks the
 * dialog running and hands the taps and rate to onDesigned. Stop closes the dialog, telling the
 * user first when no design is running. ShowDesign keeps the status label in step with m_taps.
 */
#include "app/dialogs/CDetailRemezDlg.h"

#include "app/dialogs/CRateButton.h"
#include "app/dialogs/CRemezBandTable.h"
#include "app/dialogs/RemezPanelText.h"
#include "document/DocumentUi.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

CDetailRemezDlg::CDetailRemezDlg(IDocumentUi& ui, const RemezBandTable& table, int taps,
                                 QWidget* parent)
    : QDialog(parent), m_ui(ui) {
    setWindowTitle(QStringLiteral("Remez_Exchange(詳細設定)"));
    m_table = new CRemezBandTable;
    m_table->SetTable(table);
    m_tapsEdit = new QLineEdit(QString::number(taps));
    m_tapsEdit->setObjectName(QStringLiteral("taps"));
    m_rate = new CRateButton;
    m_status = new QLabel;
    m_status->setObjectName(QStringLiteral("status"));
    auto* start = new QPushButton(QStringLiteral("開始"));
    start->setObjectName(QStringLiteral("start"));
    auto* stop = new QPushButton(QStringLiteral("終了"));

    auto* tapsRow = new QHBoxLayout;
    tapsRow->addWidget(new QLabel(QStringLiteral("ﾀｯﾌﾟ数")));
    tapsRow->addWidget(m_tapsEdit);
    tapsRow->addWidget(new QLabel(QStringLiteral("個")));
    tapsRow->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_rate);
    buttons->addStretch();
    buttons->addWidget(start);
    buttons->addWidget(stop);
    // The dialog's layout is a row: the design column, then what a caller adds beside it (the
    // real-time panel), so that the dialog stays low.
    auto* sideBySide = new QHBoxLayout(this);
    auto* layout = new QVBoxLayout;
    sideBySide->addLayout(layout);
    layout->addWidget(m_table);
    layout->addLayout(tapsRow);
    layout->addWidget(m_status);
    layout->addLayout(buttons);

    connect(start, &QPushButton::clicked, this, [this] { Start(); });
    connect(stop, &QPushButton::clicked, this, &CDetailRemezDlg::Stop);
    ShowDesign();
}

RemezBandTable CDetailRemezDlg::Table() const {
    return m_table->Table();
}

int CDetailRemezDlg::TapCount() const {
    // toInt yields 0 for text that is not a number, and that 0 is what Start passes to
    // ValidateRemezTaps.
    return m_tapsEdit->text().toInt();
}

int CDetailRemezDlg::Rate() const {
    return m_rate->Rate();
}

bool CDetailRemezDlg::Start() {
    RemezBandTable table = m_table->Table();
    const int fs = m_rate->Rate();
    const RemezCheck check = ValidateRemezBands(table, fs, true);
    m_table->SetTable(table);
    // On a failed band check, the field and band that the check names get the focus so the user
    // can correct them.
    if (!ShowRemezCheck(m_ui, check)) {
        m_table->FocusField(check.field, check.band);
        return false;
    }
    if (const RemezCheck taps = ValidateRemezTaps(TapCount(), kRemezMaxTaps); !taps.ok) {
        ShowRemezCheck(m_ui, taps);
        m_tapsEdit->selectAll();
        m_tapsEdit->setFocus();
        return false;
    }
    // Any result other than 1 counts as failure: the taps are dropped, the running state ends, the
    // status is refreshed and a no-convergence message is shown, so onDesigned is never called
    // with a failed design.
    if (DesignRemez(TableRemezBands(table), TapCount(), fs, m_taps) != 1) {
        m_bRunning = false;
        m_taps.clear();
        ShowDesign();
        m_ui.ShowMessage(kRemezNoConvergence, MessageIcon::None);
        return false;
    }
    m_bRunning = true;
    ShowDesign();
    if (onDesigned) onDesigned(m_taps, fs);
    return true;
}

void CDetailRemezDlg::Stop() {
    // The user is told when nothing was designed; either way the running flag drops and the dialog
    // is accepted.
    if (!m_bRunning) m_ui.ShowMessage(kRemezNoDspMessage, MessageIcon::None);
    m_bRunning = false;
    accept();
}

void CDetailRemezDlg::ShowDesign() {
    m_status->setText(RemezDesignStatus(m_taps));
}
