#pragma once

#include "realtime/qt/CRtCutSliders.h"
#include "realtime/qt/CRtToolDlg.h"

#include <memory>

class CRtKaiserTool;
class CRtWindowFirTool;
class QComboBox;

// "FIRﾌｨﾙﾀｰの設定(ﾘｱﾙﾀｲﾑ処理)" over CRtWindowFirTool: shape, taps, the two cut-offs with their
// log-scale sliders, the window label and the taps picture. Widgets: "shape", "taps", "f1",
// "f2", "slider1", "slider2", "window", "picture".
class CRtFirDlg : public CRtToolDlg {
    Q_OBJECT
public:
    CRtFirDlg(CKymoDoc& doc, ISoundCard& card, QWidget* parent = nullptr);
    CRtWindowFirTool& FirTool() { return *m_fir; }
    // Takes the edits into the tool; a running tool designs again.
    void ApplyEdits();

private:
    void FocusFailed();

    CRtWindowFirTool* m_fir;
    QComboBox* m_shape;
    QLineEdit* m_taps;
    QLineEdit* m_f1;
    QLineEdit* m_f2;
    std::unique_ptr<CRtCutSliders> m_cuts;
    QWidget* m_picture;
};

// "FIRﾌｨﾙﾀｰ(Kaiser窓)" over CRtKaiserTool: shape, the two cut-offs with sliders, attenuation and
// transition width. Widgets: "shape", "f1", "f2", "slider1", "slider2", "atten", "transition",
// "picture".
class CRtKaiserDlg : public CRtToolDlg {
    Q_OBJECT
public:
    CRtKaiserDlg(CKymoDoc& doc, ISoundCard& card, QWidget* parent = nullptr);
    CRtKaiserTool& KaiserTool() { return *m_kaiser; }
    void ApplyEdits();

private:
    void FocusFailed();

    CRtKaiserTool* m_kaiser;
    QComboBox* m_shape;
    QLineEdit* m_f1;
    QLineEdit* m_f2;
    QLineEdit* m_atten;
    QLineEdit* m_transition;
    std::unique_ptr<CRtCutSliders> m_cuts;
    QWidget* m_picture;
};
