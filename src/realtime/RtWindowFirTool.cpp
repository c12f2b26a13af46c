/*
 * Window-method variant of the FIR tool. The window kind is fixed at construction from the
 * document's FIR type. The settings are checked by CheckFirWindowSettings, with the failing field
 * kept for the dialog. DesignWindowFir fills a zeroed vector of m_settings.taps entries.
 * BeforeClose writes the settings back.
 */
#include "realtime/RtWindowFirTool.h"

#include "document/CKymoDoc.h"
#include "filters/CoefFile.h"
#include "filters/WindowFir.h"

CRtWindowFirTool::CRtWindowFirTool(CKymoDoc& doc, ISoundCard& card)
    : CRtFirTool(doc, card),
      m_nWindow(doc.m_nFirType >= firwin::Rectangular && doc.m_nFirType <= firwin::Hann
                    ? doc.m_nFirType
                    : firwin::BlackmanOpt) {
    m_settings.shape = doc.m_nFilterShape;
    m_settings.taps = doc.m_nFirTaps;
    m_settings.cutLow = doc.m_fCutLow;
    m_settings.cutHigh = doc.m_fCutHigh;
    m_sliders.Place(m_settings.cutLow, m_settings.cutHigh);
}

bool CRtWindowFirTool::DesignTaps(int fs, std::vector<double>& taps) {
    m_failed.reset();
    if (const auto e = CheckFirWindowSettings(m_settings, fs)) {
        m_failed = e->field;
        m_doc.Ui().ShowMessage(e->message);
        return false;
    }
    // The vector is sized and zeroed first because DesignWindowFir writes straight into its
    // buffer.
    taps.assign(static_cast<std::size_t>(m_settings.taps), 0.0);
    DesignWindowFir(m_settings.shape, m_nWindow, m_settings.taps, m_settings.cutLow,
                    shape::HasTwoEdges(m_settings.shape) ? m_settings.cutHigh : 0.0, fs,
                    taps.data());
    return true;
}

FirSaveInfo CRtWindowFirTool::SaveInfo() const {
    const bool two = shape::HasTwoEdges(m_settings.shape);
    return {WindowKindName(m_nWindow), FirShapeName(m_settings.shape), m_settings.cutLow,
            two ? m_settings.cutHigh : 0.0};
}

void CRtWindowFirTool::OnCutSlider(int which, int position) {
    m_sliders.Move(which, position, m_settings.cutLow, m_settings.cutHigh);
    OnDesignChanged();
}

void CRtWindowFirTool::BeforeClose() {
    m_doc.m_nFilterShape = m_settings.shape;
    m_doc.m_nFirTaps = m_settings.taps;
    m_doc.m_fCutLow = m_settings.cutLow;
    // The upper cut-off goes back only for two-edge shapes, so a low- or high-pass keeps the
    // document's previous value.
    if (shape::HasTwoEdges(m_settings.shape)) m_doc.m_fCutHigh = m_settings.cutHigh;
}
