// Window commands, "FFT(&F)" and "IFT(&I)" of the document.
#include "document/AnalysisMessages.h"
#include "document/CKymoDoc.h"
#include "document/DataKinds.h"
#include "dsp/RecordDft.h"
#include "dsp/Window.h"
#include "dsp/WindowKinds.h"

#include <algorithm>


// n is clamped to 1 up to the window buffer's size. A Kaiser window from a non-interactive call
// uses the default beta, and one from the toolbar uses the stored beta. One from the menu asks
// first and stores the answer only when it is representable; a cancelled dialog keeps the stored
// value.
void CKymoDoc::MakeWindow(int interactive, int fromToolbar, int windowKind, int n) {
    n = std::clamp(n, 1, static_cast<int>(m_fWindow.size()));
    float beta = m_fKaiserBeta;
    if (windowKind == wnd::Kaiser) {
        if (!interactive) {
            beta = kDefaultKaiserBeta;
        } else if (!fromToolbar) {
            if (const auto answer = m_ui.AskKaiserBeta(static_cast<int>(m_fKaiserBeta))) {
                if (KaiserBetaRepresentable(*answer))
                    m_fKaiserBeta = static_cast<float>(*answer);
                else
                    m_ui.ShowMessage(msg::kKaiserBetaTooLarge, MessageIcon::Warning);
            }
            beta = m_fKaiserBeta;
        }
    }
    FillWindow(windowKind, n, beta, m_fWindow.data());
}

void CKymoDoc::OnWindowCommand(int windowKind) {
    const int n = m_nPoints;
    m_nWindowType = windowKind;
    MakeWindow(1, m_bFromToolbar, windowKind, n);
    // The windowed record goes to m_fWork1, leaving m_fWave1 as it was; channel 2 is windowed only
    // for a two-channel cut.
    for (int i = 0; i < n; ++i) m_fWork1[i] = m_fWindow[i] * m_fWave1[i];
    if (disp_mode1 == kind::CutTwoChannels)
        for (int i = 0; i < n; ++i) m_fWork2[i] = m_fWindow[i] * m_fWave2[i];
    UpdateAllViews();
}

void CKymoDoc::OnWindowWithout() {
    const int n = m_nPoints;
    // Without a window the work buffers get plain copies of the waves.
    std::copy_n(m_fWave1.begin(), n, m_fWork1.begin());
    if (disp_mode1 == kind::CutTwoChannels) std::copy_n(m_fWave2.begin(), n, m_fWork2.begin());
    m_nWindowType = wnd::None;
    UpdateAllViews();
}

int CKymoDoc::OnFft() {
    const int n = m_nPoints;
    Dft dft;
    DftPlan plan;
    // If the Dft cannot be set up, nothing in the document has changed yet when it returns 0.
    if (!InitRecordDft(dft, plan, n, m_ui)) return 0;
    disp_mode0 = subreq::ForwardResult;
    disp_mode1 = kind::Spectrum;
    const float fn = static_cast<float>(n);
    // The transform input is copied out first, and then m_fWork1 is left scaled by 1/N.
    for (int i = 0; i < n; ++i) {
        m_fRe[i] = m_fWork1[i];
        m_fIm[i] = 0.0f;
        m_fWork1[i] = m_fWork1[i] / fn;
    }
    dft.Transform(plan, 0, m_fRe.data(), m_fIm.data());
    dft.Free(plan);
    m_bRescale = 1;
    UpdateAllViews();
    return 1;
}

int CKymoDoc::OnIft() {
    const int n = m_nPoints;
    Dft dft;
    DftPlan plan;
    if (!InitRecordDft(dft, plan, n, m_ui)) return 0;
    // The inverse transform is unscaled. m_fWave1 gets x/N and m_fWork1 the unscaled x, e.g. with
    // N = 4 and x = 8, 2 and 8.
    disp_mode0 = subreq::InverseResult;
    m_nWindowType = wnd::None;
    disp_mode1 = kind::TimeRecord;
    dft.Transform(plan, 1, m_fRe.data(), m_fIm.data());
    dft.Free(plan);
    const float fn = static_cast<float>(n);
    for (int i = 0; i < n; ++i) {
        const float x = m_fRe[i];
        m_fWave1[i] = x / fn;
        m_fIm[i] = 0.0f;
        m_fWork1[i] = x;
    }
    UpdateAllViews();
    return 1;
}
