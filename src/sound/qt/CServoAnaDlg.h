#pragma once

#include "sound/qt/CSpecAnaDlg.h"

class CServoAnaPanel;
class QCheckBox;
class QComboBox;
class QLineEdit;

// The servo analyzer's control panel "ｻｰﾎﾞｱﾅﾗｲｻﾞｰ": the spectrum analyzer's panel over
// CServoAnaPanel, with the excitation combo below the buttons. Choosing an excitation stores it
// at once; a running measurement starts again with it. Below the run figures: the live coherence
// ("ｺﾋｰﾚﾝｽ", its threshold and how bins below it are drawn), the delay finder ("遅延検出"), the
// phase without the delay ("位相から遅延を除く"), the delay found in samples and its confidence
// (negative for an inverted polarity).
class CServoAnaDlg : public CSpecAnaDlg {
    Q_OBJECT
public:
    // The document's servo set-up must have succeeded; `card` must outlive the dialog.
    CServoAnaDlg(CKymoDoc& doc, ISoundCard& card, QWidget* parent = nullptr);

    CServoAnaPanel& Servo();
    void OnExcitation(int index);
    void RefreshRunFigures() override;

private:
    QComboBox* m_excitation;
    QLineEdit* m_notWhole;
    QLineEdit* m_loopDelay;
    QCheckBox* m_coherence;
    QLineEdit* m_threshold;
    QComboBox* m_lowCoherence;
    QCheckBox* m_delayFinder;
    QCheckBox* m_removeDelay;
    QLineEdit* m_delay = nullptr;
    QLineEdit* m_confidence = nullptr;
};
