/*
 * Draws the upper and lower plot panels for the document's display kind (disp_mode1), taking the
 * arrays from the document and the scales and draw step from ViewState. The time and analysis
 * kinds call PlotTrace directly. The spectrum and transfer kinds send their lower panel to
 * DrawComplexPanel, which picks a real/imaginary, magnitude/phase or Bode-style plot from the
 * presentation code disp_mode2. The document is const here, so anything a panel needs changed in
 * it is written into `changes`.
 */
#include "view/KindPanels.h"

#include "document/CKymoDoc.h"
#include "document/DataKinds.h"
#include "dsp/WindowKinds.h"
#include "view/DocumentChanges.h"
#include "view/DocumentView.h"
#include "view/PlotCanvas.h"
#include "view/PlotRoutines.h"
#include "view/StartScreen.h"
#include "view/TransferPanel.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Lower panel of the complex results of kinds 2 and 7.
void DrawComplexPanel(PlotCanvas& c, const CKymoDoc& doc, ViewState& st, const PanelRect& r) {
    const int k = doc.disp_mode1;
    const int mode = doc.disp_mode2;
    const char* title = ComplexPanelTitle(k, mode);
    // An empty title means the presentation code is one ComplexPanelTitle does not know (anything
    // outside 0 to 4), so the panel stays blank.
    if (!*title) return;
    const int n = doc.m_nPoints;
    // The complex traces get twice the sample interval as their step, where the time traces below
    // get dt itself.
    const double e = 2.0 * doc.m_fDt;
    const ViewScales& s = st.scales;
    switch (mode) {
    case 0:
        PlotTrace(c, r, doc.m_fRe.data(), doc.m_fIm.data(), s.m_fMaxReIm, s.m_fMaxReIm, n, e,
                  tracetype::RealImag, title, st.m_nDrawStep);
        break;
    case 1:
        PlotTrace(c, r, doc.m_fRe.data(), doc.m_fIm.data(), s.m_fMaxMag, s.m_fMaxMag, n, e,
                  tracetype::MagPhase, title, st.m_nDrawStep);
        break;
    // Only presentation codes 2, 3 and 4 reach here. `mode == 2` is true only for code 2, so codes
    // 3 and 4 both pass false.
    default:
        if (TransferExtrasOn(doc)) {
            // This path passes coherence when either the show flag or the live flag is set. It
            // passes null for non-transfer kinds and when the document has no coherence.
            const bool coherence = k == kind::Transfer && doc.HasCoherence() &&
                                   (doc.m_bShowCoherence || doc.m_bLiveCoherence);
            DrawTransferPanel(c, doc, r, s.m_fTopDb, s.m_fBottomDb, mode == 2, st.m_nPhaseMode,
                              title, coherence ? doc.m_fCoherence.data() : nullptr);
            break;
        }
        PlotBode(c, r, doc.m_fRe.data(), doc.m_fIm.data(), s.m_fTopDb, s.m_fBottomDb, mode == 2, n,
                 e, true, st.m_nPhaseMode, title);
        // Unlike the transfer-extras path, this path ignores the live flag and draws coherence
        // only when m_bShowCoherence is set.
        if (k == kind::Transfer && doc.m_bShowCoherence && doc.HasCoherence())
            PlotCoherence(c, r, doc.m_fCoherence.data(), n, e);
        break;
    }
}

} // namespace

// The transfer kind has its own titles for codes 0 to 4. Every other kind shares one set, in which
// codes 2 and 4 get the same title. Any other code gives "", which callers treat as "draw
// nothing".
const char* ComplexPanelTitle(int k, int mode) {
    if (k == kind::Transfer) {
        switch (mode) {
        case 0:
            return "[Real/Imag表示(伝達関数)]";
        case 1:
            return "[振幅/位相表示(伝達関数)]";
        case 2:
            return "[f特性表示(伝達関数)]";
        case 3:
            return "[f特性表示(伝達関数):Manual_scale]";
        case 4:
            return "[f特性表示:Filter計算結果]";
        default:
            return "";
        }
    }
    switch (mode) {
    case 0:
        return "[Real/Imag表示]";
    case 1:
        return "[振幅/位相表示]";
    case 2:
    case 4:
        return "[f特性表示]";
    case 3:
        return "[f特性表示:Manual_scale]";
    default:
        return "";
    }
}

void DrawKindPanels(PlotCanvas& c, const CKymoDoc& doc, ViewState& st, const ViewLayout& l,
                    DocumentChanges& changes) {
    const int k = doc.disp_mode1;
    const int n = doc.m_nPoints;
    const double dt = doc.m_fDt;
    const ViewScales& s = st.scales;
    const int step = st.m_nDrawStep;
    const bool windowed = IsWindowed(doc);
    switch (k) {
    case kind::None: {
        // A non-negative value stored in the state is used as the seed. Otherwise std::rand is
        // masked to its low 15 bits, so the value is always in 0 to 32767.
        const int random =
            st.startScreenRandom >= 0 ? st.startScreenRandom : (std::rand() & 0x7fff);
        DrawStartScreen(c, doc, l.upper, random, changes);
        break;
    }
    case kind::TimeRecord:
        // The point count n goes into changes.copyWaveRecord because the const document cannot be
        // written here.
        changes.copyWaveRecord = n;
        PlotTrace(c, l.upper, doc.m_fWave1.data(), nullptr, s.m_fMaxWave, 0, n, dt,
                  tracetype::Impulse, "[ｲﾝﾊﾟﾙｽ応答1]", step);
        // The windowed copy goes in the lower panel only when a window applies; without one, the
        // lower panel stays empty for this kind.
        if (windowed) {
            changes.copyWorkRecord = n;
            PlotTrace(c, l.lower, doc.m_fWork1.data(), nullptr, s.m_fMaxWork, 0, n, dt,
                      tracetype::Time, "[時間表示:窓付]", step);
        }
        break;
    case kind::Spectrum:
        changes.copyWorkRecord = n;
        PlotTrace(c, l.upper, doc.m_fWork1.data(), nullptr, s.m_fMaxWork, 0, n, dt,
                  tracetype::Impulse,
                  doc.m_nWindowType == wnd::None ? "[ｲﾝﾊﾟﾙｽ応答2]" : "[ｲﾝﾊﾟﾙｽ応答:窓付2]", step);
        DrawComplexPanel(c, doc, st, l.lower);
        break;
    case kind::Transfer:
        // Unlike the spectrum kind, the transfer kind draws the same work array but sets no
        // copyWorkRecord in `changes`.
        PlotTrace(c, l.upper, doc.m_fWork1.data(), nullptr, s.m_fMaxWork, 0, n, dt,
                  tracetype::Impulse, "[ｲﾝﾊﾟﾙｽ応答TFT7]", step);
        DrawComplexPanel(c, doc, st, l.lower);
        break;
    case kind::Wave:
    case kind::WaveAgain:
        DrawWaveOverview(c, doc, st.envelope, l.upper, l.lower, changes);
        break;
    case kind::FilterResult:
        DrawFilterOverview(c, doc, st.envelope, st.filterEnvelope, l.upper, l.lower, changes);
        break;
    case kind::CutOneChannel:
        PlotTrace(c, l.upper, doc.m_fWave1.data(), nullptr, s.m_fMaxWave, 0, n, dt, tracetype::Time,
                  "[時間表示:1ch]", step);
        if (windowed)
            PlotTrace(c, l.lower, doc.m_fWork1.data(), nullptr, s.m_fMaxWork, 0, n, dt,
                      tracetype::Time, "[窓関数表示:1ch]", step);
        break;
    case kind::CutTwoChannels:
        // Channel 2 of the raw waves uses its own scale, m_fScale2, while the two windowed
        // channels below share m_fMaxWork.
        PlotTrace(c, l.upper, doc.m_fWave1.data(), doc.m_fWave2.data(), s.m_fMaxWave, s.m_fScale2,
                  n, dt, tracetype::TimeTwo, "[時間表示:両ch]", step);
        if (windowed)
            PlotTrace(c, l.lower, doc.m_fWork1.data(), doc.m_fWork2.data(), s.m_fMaxWork,
                      s.m_fMaxWork, n, dt, tracetype::TimeTwo, "[窓関数表示：両ch]", step);
        break;
    default:
        // Every kind not listed above goes here; the bool this returns is not used.
        DrawInstrumentPanels(c, doc, st, l, changes);
        break;
    }
}
