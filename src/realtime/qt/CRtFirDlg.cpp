/*
 * Builds the window-method and Kaiser FIR dialogs on CRtToolDlg. Each constructor creates its
 * tool, fills the edits from the tool's settings, and adds the cut-off rows with their sliders and
 * a picture of the taps. It then calls WireCutPanel once every widget exists. Edits and the shape
 * list go through ApplyEdits, which copies the settings, writes the fields in and hands them back.
 * ApplyEdits then resyncs the sliders and asks the tool to design again; a failed design moves
 * focus to the field the tool names.
 */
#include "realtime/qt/CRtFirDlg.h"

#include "filters/WindowFir.h"
#include "realtime/RtFirTool.h"
#include "realtime/RtKaiserTool.h"
#include "realtime/RtWindowFirTool.h"
#include "realtime/qt/CRtCutSliders.h"
#include "realtime/qt/CRtPanelWidget.h"
#include "realtime/qt/RtPictures.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>

#include <functional>
#include <initializer_list>

namespace {

// Entries of the panel's display list; the chosen index goes to the tool's OnDisplay.
const QStringList kFirDisplays = {QStringLiteral("f特計算"), QStringLiteral("ﾓﾆﾀｰ表示")};

// The list order is the shape code, since ApplyEdits stores currentIndex as the shape.
QComboBox* ShapeList(int shapeCode) {
    auto* c = new QComboBox;
    c->setObjectName(QStringLiteral("shape"));
    for (const char* name : {"LowPass", "HighPass", "BandPass", "BandStop"})
        c->addItem(QString::fromUtf8(name));
    c->setCurrentIndex(shapeCode);
    return c;
}

// Picks the edit for a failing field. Each dialog passes nullptr for the edits it lacks, and a
// value outside the switch also gives nullptr.
QLineEdit* FieldFor(FirField f, QLineEdit* taps, QLineEdit* f1, QLineEdit* f2, QLineEdit* atten,
                    QLineEdit* transition) {
    switch (f) {
    case FirField::Taps:
        return taps;
    case FirField::CutLow:
        return f1;
    case FirField::CutHigh:
        return f2;
    case FirField::Atten:
        return atten;
    case FirField::Transition:
        return transition;
    }
    return nullptr;
}

// Wires what the window and Kaiser panels share: the display list and "保存", the cut-off
// sliders following the tool, "開始" taking the edits first, and the shape list and the edits
// taking effect when changed (`apply`, which ends with CRtCutSliders::Sync()).
template <class Dlg, class Tool>
void WireCutPanel(Dlg* dlg, Tool& tool, CRtCutSliders& cuts, QComboBox* shape,
                  std::initializer_list<QLineEdit*> edits, QWidget* picture,
                  std::function<void()> apply, std::function<void()> focusFailed) {
    CRtPanelWidget& panel = dlg->Panel();
    // The list is set back from tool.Display(), so it shows the tool's choice after the call.
    panel.onDisplay = [&panel, &tool](int i) {
        tool.OnDisplay(i);
        panel.Refresh(tool.Display());
    };
    panel.onSave = [&tool] { tool.OnSave(); };
    panel.Refresh(tool.Display());
    cuts.Follow(dlg, tool, [picture] { picture->update(); });
    panel.onStart = [&tool, picture, apply, focusFailed] {
        // Edits typed but not yet confirmed are taken before starting; a false OnStart focuses the
        // failing field.
        apply();
        if (!tool.OnStart()) focusFailed();
        picture->update();
    };
    // The shape list applies at once, the edits on editingFinished (Enter or loss of focus). The
    // dialog is the context, so these connections end with it.
    QObject::connect(shape, &QComboBox::currentIndexChanged, dlg, [apply] { apply(); });
    for (QLineEdit* e : edits)
        QObject::connect(e, &QLineEdit::editingFinished, dlg, [apply] { apply(); });
}

} // namespace

CRtFirDlg::CRtFirDlg(CKymoDoc& doc, ISoundCard& card, QWidget* parent)
    : CRtToolDlg(doc, std::make_unique<CRtWindowFirTool>(doc, card),
                 QStringLiteral("FIRﾌｨﾙﾀｰの設定(ﾘｱﾙﾀｲﾑ処理)"), kFirDisplays, 4, parent),
      m_fir(static_cast<CRtWindowFirTool*>(&Tool())) {
    const FirWindowSettings& s = m_fir->Settings();
    m_shape = ShapeList(s.shape);
    m_taps = RtNumberEdit("taps", s.taps);
    m_f1 = RtNumberEdit("f1", s.cutLow);
    m_f2 = RtNumberEdit("f2", s.cutHigh);
    m_cuts = std::make_unique<CRtCutSliders>(m_f1, m_f2);
    // The window kind is only shown here; this dialog has no control that changes it.
    auto* window = new QLineEdit(QString::fromUtf8(FirWindowLabel(m_fir->Window())));
    window->setObjectName(QStringLiteral("window"));
    window->setReadOnly(true);
    m_picture = RtPicture("picture",
                          [this](QPainter& p, const QRect& r) { PaintTaps(p, r, m_fir->Taps()); });
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("ﾌｨﾙﾀｰの選択"), m_shape);
    form->addRow(QStringLiteral("ﾀｯﾌﾟ数(個)"), m_taps);
    m_cuts->AddRows(form, QStringLiteral("Cut-off周波数(1)(Hz)"),
                    QStringLiteral("Cut-off周波数(2)(Hz)"));
    form->addRow(QStringLiteral("窓関数"), window);
    DesignArea()->addLayout(form);
    DesignArea()->addWidget(m_picture);
    DesignArea()->addStretch();
    // Must come after the edits and sliders exist, because Follow calls Sync, which sets the
    // sliders and the second edit at once.
    WireCutPanel(
        this, *m_fir, *m_cuts, m_shape, {m_taps, m_f1, m_f2}, m_picture, [this] { ApplyEdits(); },
        [this] { FocusFailed(); });
}

void CRtFirDlg::ApplyEdits() {
    // Starting from the tool's current settings keeps every field this dialog has no edit for.
    FirWindowSettings s = m_fir->Settings();
    s.shape = m_shape->currentIndex();
    // toInt() gives 0 for text that is not an integer.
    s.taps = m_taps->text().toInt();
    s.cutLow = static_cast<float>(RtNumber(m_f1));
    s.cutHigh = static_cast<float>(RtNumber(m_f2));
    m_fir->SetSettings(s);
    // After typed cut-offs the sliders move to match, and the second cut-off is enabled or
    // disabled for the new shape.
    m_cuts->Sync();
    if (!m_fir->OnDesignChanged()) FocusFailed();
    m_picture->update();
}

void CRtFirDlg::FocusFailed() {
    // Does nothing when the tool reports no failed field.
    if (const auto f = m_fir->FailedField())
        RtFocus(FieldFor(*f, m_taps, m_f1, m_f2, nullptr, nullptr));
}

CRtKaiserDlg::CRtKaiserDlg(CKymoDoc& doc, ISoundCard& card, QWidget* parent)
    : CRtToolDlg(doc, std::make_unique<CRtKaiserTool>(doc, card),
                 QStringLiteral("FIRﾌｨﾙﾀｰ(Kaiser窓)"), kFirDisplays, 4, parent),
      m_kaiser(static_cast<CRtKaiserTool*>(&Tool())) {
    const KaiserSettings& s = m_kaiser->Settings();
    m_shape = ShapeList(s.shape);
    m_f1 = RtNumberEdit("f1", s.cutLow);
    m_f2 = RtNumberEdit("f2", s.cutHigh);
    m_atten = RtNumberEdit("atten", s.atten);
    m_transition = RtNumberEdit("transition", s.transition);
    m_cuts = std::make_unique<CRtCutSliders>(m_f1, m_f2);
    m_picture = RtPicture(
        "picture", [this](QPainter& p, const QRect& r) { PaintTaps(p, r, m_kaiser->Taps()); });
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("ﾌｨﾙﾀｰの選択"), m_shape);
    m_cuts->AddRows(form, QStringLiteral("低域ｶｯﾄｵﾌ周波数(Hz)"),
                    QStringLiteral("高域ｶｯﾄｵﾌ周波数(Hz)"));
    form->addRow(QStringLiteral("減衰量(dB)"), m_atten);
    form->addRow(QStringLiteral("遷移帯域幅(Hz)"), m_transition);
    DesignArea()->addLayout(form);
    DesignArea()->addWidget(m_picture);
    DesignArea()->addStretch();
    WireCutPanel(
        this, *m_kaiser, *m_cuts, m_shape, {m_f1, m_f2, m_atten, m_transition}, m_picture,
        [this] { ApplyEdits(); }, [this] { FocusFailed(); });
}

void CRtKaiserDlg::ApplyEdits() {
    // As in CRtFirDlg::ApplyEdits, but with four float fields and no taps count.
    KaiserSettings s = m_kaiser->Settings();
    s.shape = m_shape->currentIndex();
    s.cutLow = static_cast<float>(RtNumber(m_f1));
    s.cutHigh = static_cast<float>(RtNumber(m_f2));
    s.atten = static_cast<float>(RtNumber(m_atten));
    s.transition = static_cast<float>(RtNumber(m_transition));
    m_kaiser->SetSettings(s);
    m_cuts->Sync();
    if (!m_kaiser->OnDesignChanged()) FocusFailed();
    m_picture->update();
}

void CRtKaiserDlg::FocusFailed() {
    if (const auto f = m_kaiser->FailedField())
        RtFocus(FieldFor(*f, nullptr, m_f1, m_f2, m_atten, m_transition));
}
