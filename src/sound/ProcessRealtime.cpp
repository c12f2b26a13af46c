/*
 * Runs the document's step for each realtime hand-over code and redraws the views when that step
 * produced something to show. When it did not, it clears the busy mark itself.
 */
#include "document/CKymoDoc.h"
#include "document/DataKinds.h"
#include "realtime/FilterSpectrumStep.h"
#include "sound/RealtimeCodes.h"
#include "sound/correlation/LiveCorrelation.h"
#include "sound/spectrum/LiveSpectrum.h"
#include "sound/spectrum3d/Live3dRow.h"

#include <algorithm>

int CKymoDoc::ProcessRealtime(int code) {
    // Counts every hand-over, including codes that have no handler.
    ++m_nRealUpdates;
    bool redraw = false;
    switch (code) {
    case realtime::kSpectrum:
        // One code serves both live spectrum and live correlation; m_bCorrMode chooses which.
        redraw = (m_bCorrMode ? ComputeLiveCorrelation(*this) : ComputeLiveSpectrum(*this)) != 0;
        break;
    case realtime::kSpectrum3d:
        redraw = ComputeLive3dRow(*this) != 0;
        break;
    case realtime::kServo:
        redraw = ComputeLiveSpectrum(*this) != 0;
        break;
    case realtime::kFilterSpectrum:
        redraw = FilterSpectrumStep(kind::RtFilterRunning) != 0;
        break;
    case realtime::kLinearMonitor:
        redraw = FilterSpectrumStep(kind::RadioRunning) != 0;
        break;
    case realtime::kRadioWaterfall:
        redraw = FilterSpectrumStep(kind::RadioWaterfall) != 0;
        break;
    case realtime::kDesignResponse: {
        // The tool has put the design's magnitude into m_fRe and m_fOpRe.
        const int n = std::min(m_nPoints, static_cast<int>(m_fIm.size()));
        disp_mode2 = present::FilterResponse;
        // Zeroing the imaginary parts leaves the magnitudes as plain real values for the
        // filter-response view.
        std::fill(m_fIm.begin(), m_fIm.begin() + n, 0.0f);
        std::fill(m_fOpIm.begin(), m_fOpIm.begin() + n, 0.0f);
        disp_mode1 = kind::RtFirDisplay;
        redraw = true;
        break;
    }
    case realtime::kRadioWaterfallReset:
        disp_mode1 = kind::RadioWaterfallReset;
        redraw = true;
        break;
    case realtime::kRadioLinearStored:
        disp_mode1 = kind::RadioLinearStored;
        redraw = true;
        break;
    case realtime::kIirImpulse:
        redraw = IirImpulseStep(*this) != 0;
        break;
    case realtime::kIirStages:
        disp_mode1 = kind::FilterStages;
        disp_mode2 = present::FilterResponse;
        redraw = true;
        break;
    case realtime::kAudioSpectrum:
        disp_mode1 = kind::LiveSpectrum;
        redraw = true;
        break;
    case realtime::kAudioGraph:
        disp_mode1 = kind::AudioGraph;
        redraw = true;
        break;
    case realtime::kTubeCurves:
        disp_mode1 = kind::TubeCharacteristics;
        // Without a tube chart the mode is still set, but nothing is drawn and the busy mark is
        // cleared below.
        redraw = m_pTubeChart != nullptr;
        break;
    case realtime::kTubeScope:
        disp_mode1 = kind::TubeScope;
        redraw = true;
        break;
    // Unknown codes draw nothing and so also clear the busy mark.
    default:
        break;
    }
    if (!redraw) {
        // Nothing will be drawn, so nothing would clear the flag.
        m_bRealBusy = 0;
        return 0;
    }
    // Returns 1 only after the views were asked to redraw, with the busy mark left set.
    UpdateAllViews();
    return 1;
}
