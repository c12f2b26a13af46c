/*
 * Ties two cut-off edits to two log-scale sliders over a tool given through Follow, which stores a
 * mover and a state reader and then calls Connect. A slider move goes to the tool, then the edits
 * and both sliders are set back from the tool's state. Sync alone resets the sliders and decides
 * whether the second edit is enabled.
 */
#include "realtime/qt/CRtCutSliders.h"

#include "document/settings/FilterLimits.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QSlider>

namespace {

QSlider* CutSlider(const char* name) {
    auto* s = new QSlider(Qt::Horizontal);
    s->setObjectName(QString::fromUtf8(name));
    // Positions run from 0 to cutslider::kMax, with a tick every six positions.
    s->setRange(0, cutslider::kMax);
    s->setTickInterval(6);
    s->setTickPosition(QSlider::TicksBelow);
    return s;
}

} // namespace

CRtCutSliders::CRtCutSliders(QLineEdit* f1, QLineEdit* f2)
    : m_f1(f1), m_f2(f2), m_slider1(CutSlider("slider1")), m_slider2(CutSlider("slider2")) {}

void CRtCutSliders::Connect(QObject* context, std::function<void()> moved) {
    for (int which : {1, 2}) {
        QSlider* s = which == 1 ? m_slider1 : m_slider2;
        QObject::connect(s, &QSlider::valueChanged, context, [this, which, moved](int pos) {
            // Sync's setValue calls emit valueChanged; this flag keeps them from being taken as
            // user moves.
            if (m_bSyncing) return;
            m_move(which, pos);
            const State st = m_state();
            m_f1->setText(QString::number(st.cutLow));
            m_f2->setText(QString::number(st.cutHigh));
            // The sliders go to the tool's positions, which need not be the raw pos just received.
            Sync();
            if (moved) moved();
        });
    }
    Sync();
}

void CRtCutSliders::AddRows(QFormLayout* form, const QString& label1, const QString& label2) {
    form->addRow(label1, m_f1);
    form->addRow(m_slider1);
    form->addRow(label2, m_f2);
    form->addRow(m_slider2);
}

void CRtCutSliders::Sync() {
    // Before Follow has set the state reader there is nothing to show.
    if (!m_state) return;
    const State st = m_state();
    m_bSyncing = true;
    m_slider1->setValue(st.sliders.low);
    m_slider2->setValue(st.sliders.high);
    const bool two = shape::HasTwoEdges(st.shape);
    m_f2->setEnabled(two);
    m_slider2->setEnabled(two);
    m_bSyncing = false;
}
