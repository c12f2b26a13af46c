/*
 * Extends the spectrum analyzer panel with servo-analysis controls over a CServoAnaPanel, which it
 * creates and hands to the CSpecAnaDlg constructor. The excitation combo goes at the top of the
 * inherited form and the servo's run figures at its end. The coherence and delay controls are
 * built as their own column and moved beside that form. Each control passes its input to a
 * CServoAnaPanel handler reached through Servo(), and RefreshRunFigures adds the servo's texts to
 * the base figures.
 */
#include "sound/qt/CServoAnaDlg.h"

#include "sound/servo/ServoAnaPanel.h"
#include "sound/servo/ServoExcitation.h"

#include "document/CKymoDoc.h"
#include "sound/qt/PanelWidgets.h"
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleValidator>
#include <QFormLayout>
#include <QLineEdit>

// Both flags are true, so the base shows its level group and its picture buttons.
CServoAnaDlg::CServoAnaDlg(CKymoDoc& doc, ISoundCard& card, QWidget* parent)
    : CSpecAnaDlg(doc, std::make_unique<CServoAnaPanel>(doc, card), "ｻｰﾎﾞｱﾅﾗｲｻﾞｰ", "ServoAnaDlg",
                  true, true, parent) {
    m_excitation = new QComboBox;
    m_excitation->setObjectName(QStringLiteral("excitation"));
    for (int i = 0; i < servo::kCount; ++i)
        m_excitation->addItem(QString::fromUtf8(CServoAnaPanel::ExcitationText(i)));
    // There is one entry per excitation index from 0 to servo::kCount - 1, and the combo starts at
    // the panel's current one.
    m_excitation->setCurrentIndex(Servo().Excitation());
    Form()->insertRow(0, m_excitation);
    connect(m_excitation, &QComboBox::activated, this, &CServoAnaDlg::OnExcitation);
    m_notWhole = Field();
    m_notWhole->setObjectName(QStringLiteral("notWhole"));
    m_loopDelay = Field();
    m_loopDelay->setObjectName(QStringLiteral("loopDelay"));
    Form()->addRow(QStringLiteral("励振なし(ﾌﾞﾛｯｸ)"), m_notWhole);
    Form()->addRow(QStringLiteral("ﾙｰﾌﾟ遅延(ms)"), m_loopDelay);

    m_coherence = new QCheckBox(QStringLiteral("ｺﾋｰﾚﾝｽ"));
    m_coherence->setObjectName(QStringLiteral("coherence"));
    m_coherence->setChecked(doc.m_bLiveCoherence != 0);
    m_threshold = Field();
    m_threshold->setObjectName(QStringLiteral("coherenceThreshold"));
    // The validator allows values from 0 to 1 with two decimals.
    m_threshold->setValidator(new QDoubleValidator(0.0, 1.0, 2, m_threshold));
    // The stored value is shown with two decimals, e.g. 0.5 as "0.50".
    m_threshold->setText(QString::number(doc.m_fCoherenceThreshold, 'f', 2));
    m_lowCoherence = new QComboBox;
    m_lowCoherence->setObjectName(QStringLiteral("lowCoherence"));
    for (const char* text : {"そのまま", "薄く", "消す"})
        m_lowCoherence->addItem(QString::fromUtf8(text));
    // The entries' index order is the mode number passed to OnLowCoherence.
    m_lowCoherence->setCurrentIndex(doc.m_nLowCoherence);
    m_delayFinder = new QCheckBox(QStringLiteral("遅延検出"));
    m_delayFinder->setObjectName(QStringLiteral("delayFinder"));
    m_delayFinder->setChecked(doc.m_bDelayFinder != 0);
    m_removeDelay = new QCheckBox(QStringLiteral("位相から遅延を除く"));
    m_removeDelay->setObjectName(QStringLiteral("removeDelay"));
    m_removeDelay->setChecked(doc.m_bRemoveDelay != 0);
    m_delay = Field();
    m_delay->setObjectName(QStringLiteral("delay"));
    m_delay->setReadOnly(true);
    m_confidence = Field();
    m_confidence->setObjectName(QStringLiteral("delayConfidence"));
    m_confidence->setReadOnly(true);
    // The coherence and delay controls form a column beside the panel's own, so that the
    // panel stays low enough for a 768-pixel screen.
    auto* extras = new QWidget;
    auto* extrasForm = new QFormLayout(extras);
    extrasForm->setContentsMargins(0, 0, 0, 0);
    extrasForm->addRow(m_coherence);
    extrasForm->addRow(QStringLiteral("γ²閾値"), m_threshold);
    extrasForm->addRow(QStringLiteral("γ²未満"), m_lowCoherence);
    extrasForm->addRow(m_delayFinder);
    extrasForm->addRow(m_removeDelay);
    extrasForm->addRow(QStringLiteral("遅延(ｻﾝﾌﾟﾙ)"), m_delay);
    extrasForm->addRow(QStringLiteral("信頼度"), m_confidence);
    // In a box layout, the form is lifted out and set beside `extras` in a new row at the form's
    // old index. setParent(nullptr) frees the form so that the new row can take it. Any other
    // layout gets `extras` as a last form row instead.
    if (auto* outer = qobject_cast<QBoxLayout*>(layout())) {
        const int at = outer->indexOf(Form());
        outer->removeItem(Form());
        Form()->setParent(nullptr);
        auto* columns = new QHBoxLayout;
        columns->addLayout(Form());
        columns->addWidget(extras, 0, Qt::AlignTop);
        outer->insertLayout(at, columns);
    } else {
        Form()->addRow(extras);
    }
    connect(m_coherence, &QCheckBox::toggled, this,
            [this](bool on) { Servo().OnLiveCoherence(on); });
    // textChanged also fires for partial text the validator still lets through, so the value is
    // parsed and range-checked again here. For example, an empty box changes nothing.
    connect(m_threshold, &QLineEdit::textChanged, this, [this](const QString& text) {
        bool ok = false;
        const double v = text.toDouble(&ok);
        if (ok && v >= 0.0 && v <= 1.0) Servo().OnCoherenceThreshold(v);
    });
    connect(m_lowCoherence, &QComboBox::activated, this,
            [this](int mode) { Servo().OnLowCoherence(mode); });
    connect(m_delayFinder, &QCheckBox::toggled, this, [this](bool on) {
        Servo().OnDelayFinder(on);
        // The run figures are redrawn at once rather than waiting for the next completion.
        RefreshRunFigures();
    });
    connect(m_removeDelay, &QCheckBox::toggled, this,
            [this](bool on) { Servo().OnRemoveDelay(on); });
    // The base constructor's Refresh could run only CSpecAnaDlg::RefreshRunFigures, so the servo's
    // figures are filled in here.
    RefreshRunFigures();
}

void CServoAnaDlg::RefreshRunFigures() {
    CSpecAnaDlg::RefreshRunFigures();
    m_notWhole->setText(UiText(Servo().NotWholeText()));
    m_loopDelay->setText(UiText(Servo().LoopDelayText()));
    if (m_delay) m_delay->setText(UiText(Servo().DelayText()));
    if (m_confidence) m_confidence->setText(UiText(Servo().DelayConfidenceText()));
}

CServoAnaPanel& CServoAnaDlg::Servo() {
    // The static_cast holds because the constructor handed the base a CServoAnaPanel.
    return static_cast<CServoAnaPanel&>(Panel());
}

void CServoAnaDlg::OnExcitation(int index) {
    Servo().OnExcitation(index);
    // The combo is set back from the panel, so it shows the excitation the panel kept, even when
    // that is not `index`.
    m_excitation->setCurrentIndex(Servo().Excitation());
    Refresh();
}
