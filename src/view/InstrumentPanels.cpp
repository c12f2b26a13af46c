/*
 * Draws the instrument and tool data kinds: live and stored spectra, transfer functions, scopes,
 * correlations, the real-time filter and radio displays, the audio graphs, filter designs and
 * stages, and the tube displays. DrawInstrumentPanels first offers the kind to the 3D spectrum
 * drawing, then switches on disp_mode1, and returns false for a kind it does not draw. Live
 * displays scale the samples by the channel ranges and positions, and scale the dB axis by the
 * document's top level and dynamic range. Stored records use the view's auto scales instead. Only
 * the filter-stage kind reports a document change: its overall response.
 */
#include "document/CKymoDoc.h"
#include "document/Coherence.h"
#include "document/DataKinds.h"
#include "dsp/OctaveSmoothing.h"
#include "filters/CascadeResponse.h"
#include "realtime/RadioSettings.h"
#include "sound/spectrum/LiveSpectrum.h"
#include "view/DocumentView.h"
#include "view/KindPanels.h"
#include "view/PlotCanvas.h"
#include "view/PlotRoutines.h"
#include "view/PlotTube.h"
#include "view/SpectrumPanel.h"
#include "view/TransferPanel.h"
#include "view/Waterfall.h"

#include <algorithm>
#include <cmath>
#include <complex>

namespace {

// Vertical scale and position of channels 1 and 2, in the form PlotTimeRecord takes them.
struct ChannelScales {
    double s1, s2;
    int p1, p2;
};

// Integer full scale of the samples divided by each channel's range, and the positions.
ChannelScales InstrumentScales(const CKymoDoc& doc) {
    // full = 2^(bits−1), so 16-bit samples give 32768, and a range of 2 then gives s1 = 16384. A
    // zero or negative range counts as 1.
    const double full = std::ldexp(1.0, doc.m_nBitsPerSample - 1);
    ChannelScales cs;
    cs.s1 = full / (doc.m_fCh1Range > 0 ? doc.m_fCh1Range : 1.0f);
    cs.s2 = full / (doc.m_fCh2Range > 0 ? doc.m_fCh2Range : 1.0f);
    // Fixed positions put channel 1 at 50 and channel 2 at −50, the same offsets FilterToolTime
    // uses.
    cs.p1 = doc.m_bFixedPositions ? 50 : doc.m_nCh1Position;
    cs.p2 = doc.m_bFixedPositions ? -50 : doc.m_nCh2Position;
    return cs;
}

const char* TimeTitle(const CKymoDoc& doc) {
    return IsWindowed(doc) ? "[時間表示:窓付]" : "[時間表示]";
}

// The captured block as the live spectrum and transfer analyzers windowed it.
const char* LiveTimeTitle(const CKymoDoc& doc) {
    // When the live window is not allowed, the title drops the windowed mark even if a window type
    // is set.
    return LiveWindowAllowed(doc) ? TimeTitle(doc) : "[時間表示]";
}

double TopLevel(const CKymoDoc& doc) {
    return doc.m_nTopLevel;
}

double BottomLevel(const CKymoDoc& doc) {
    // The dB axis runs from the top level down by the dynamic range; for example, top 0 and range
    // 80 give 0 ... −80.
    return doc.m_nTopLevel - doc.m_nDynamicRange;
}

// Upper panel of the real-time filter tools and the software radio.
void FilterToolTime(PlotCanvas& c, const CKymoDoc& doc, const PanelRect& r) {
    const double full = std::ldexp(1.0, doc.m_nBitsPerSample - 1);
    // A known sample rate takes precedence over m_fDt for the time axis. The record length is the
    // filter FFT size, not m_nPoints.
    const double dt = doc.m_nSamplesPerSec > 0 ? 1.0 / doc.m_nSamplesPerSec : doc.m_fDt;
    PlotTimeRecord(c, r, doc.m_fWave1.data(), doc.m_fWave2.data(), full, full, 50, -50,
                   doc.m_nFilterFftSize, dt, 2, "[時間表示]");
}

// The responses of the stages of the document's stage table at the bins of the display.
std::vector<StageResponse> StageResponses(const CKymoDoc& doc) {
    const int n = doc.m_nPoints;
    // The count is clamped to 0 ... filt::kMaxSections, so an out-of-range count draws either no
    // stages or the maximum number.
    const int count = std::clamp(doc.m_nStageCount, 0, filt::kMaxSections);
    // Without a known rate, fs falls back to 1/m_fDt.
    const double fs = doc.m_nSamplesPerSec > 0 ? doc.m_nSamplesPerSec : 1.0 / doc.m_fDt;
    std::vector<StageResponse> stages(static_cast<std::size_t>(count));
    for (int k = 0; k < count; ++k) {
        // Each stage gets n/2 bins by integer division, so 1024 points give bins 0 ... 511.
        stages[k].re.resize(static_cast<std::size_t>(n / 2));
        stages[k].im.resize(static_cast<std::size_t>(n / 2));
        for (int j = 0; j < n / 2; ++j) {
            const std::complex<double> h =
                StageBinResponse(doc.m_StageTable, k, doc.m_nStageSource != 0, fs, n, j);
            stages[k].re[j] = static_cast<float>(h.real());
            stages[k].im[j] = static_cast<float>(h.imag());
        }
    }
    return stages;
}

} // namespace

bool DrawInstrumentPanels(PlotCanvas& c, const CKymoDoc& doc, ViewState& st, const ViewLayout& l,
                          DocumentChanges& changes) {
    const int k = doc.disp_mode1;
    const int n = doc.m_nPoints;
    const double dt = doc.m_fDt;
    const double e = 2.0 * dt;
    const ViewScales& s = st.scales;
    const ChannelScales cs = InstrumentScales(doc);
    const int channels = doc.m_nChannel >= 2 ? 2 : 1;
    // When DrawSpectrum3dKinds draws the kind, the switch below is never reached.
    if (DrawSpectrum3dKinds(c, doc, st, l)) return true;
    switch (k) {
    case kind::LiveSpectrum:
    case kind::LiveTransfer: {
        // Audio mode applies only to the live spectrum. It shows n/32 points in the upper panel
        // (for example 256 of 8192) and plots the lower panel with PlotLogSpectrum instead of the
        // spectrum panel.
        const bool audio = k == kind::LiveSpectrum && doc.m_bAudioMode == 1;
        PlotTimeRecord(c, l.upper, doc.m_fWave1.data(), doc.m_fWave2.data(), cs.s1, cs.s2, cs.p1,
                       cs.p2, audio ? n / 32 : n, dt, channels,
                       audio ? "[ｵｰﾃﾞｨｵ性能測定]" : LiveTimeTitle(doc));
        if (k == kind::LiveSpectrum) {
            const std::string title =
                doc.m_bAveraging ? PlotPrintf("[スペアナ表示]:%d回アベレージ", doc.m_nRealUpdates)
                                 : std::string("[スペアナ表示]");
            std::vector<float> s1, s2;
            // Each channel goes through DisplayedAmplitudes with its own scratch vector, so
            // channel 2 is processed even when only one channel is plotted.
            const float* a = DisplayedAmplitudes(doc, doc.m_fRe.data(), n, s1);
            const float* b = DisplayedAmplitudes(doc, doc.m_fOpRe.data(), n, s2);
            const std::string heading =
                doc.m_nSmoothOctave > 0 ? title + " " + SmoothingText(doc.m_nSmoothOctave) : title;
            if (audio)
                PlotLogSpectrum(c, l.lower, a, b, TopLevel(doc), BottomLevel(doc), false, n, e,
                                channels, heading);
            else
                DrawSpectrumPanel(c, doc, l.lower, a, b, TopLevel(doc), BottomLevel(doc), false, n,
                                  e, channels, heading);
        } else {
            const std::string title =
                doc.m_bAveraging ? PlotPrintf("[ｻｰﾎﾞｱﾅﾗｲｽﾞ]:%d回アベレージ", doc.m_nRealUpdates)
                                 : std::string("[ｻｰﾎﾞｱﾅﾗｲｽﾞ表示]");
            // With the transfer extras on, coherence is passed only when live coherence exists.
            // With the extras off, a plain Bode plot is drawn.
            if (TransferExtrasOn(doc))
                DrawTransferPanel(c, doc, l.lower, TopLevel(doc), BottomLevel(doc), false,
                                  st.m_nPhaseMode, title,
                                  HasLiveCoherence(doc) ? doc.m_fCoherence.data() : nullptr);
            else
                PlotBode(c, l.lower, doc.m_fRe.data(), doc.m_fIm.data(), TopLevel(doc),
                         BottomLevel(doc), false, n, e, true, st.m_nPhaseMode, title);
        }
        return true;
    }
    case kind::LiveScope:
    case kind::Scope: {
        ScopeParams p;
        p.s1 = cs.s1;
        p.s2 = cs.s2;
        p.p1 = cs.p1;
        p.p2 = cs.p2;
        if (k == kind::Scope) {
            // A stored record draws with the display values stored with it.
            const double full = std::ldexp(1.0, doc.m_nBitsPerSample - 1);
            const ScopeDisplay& sd = doc.m_scope;
            // A non-positive stored range counts as 1, with the same full = 2^(bits−1) as the live
            // scales.
            p.s1 = full / (sd.m_fRange1 > 0 ? sd.m_fRange1 : 1.0f);
            p.s2 = full / (sd.m_fRange2 > 0 ? sd.m_fRange2 : 1.0f);
            p.p1 = sd.m_nPosition1;
            p.p2 = sd.m_nPosition2;
        }
        p.n = n;
        p.dt = dt;
        p.show = doc.m_nScopeShow;
        // Oversampling applies only to the live scope and is at least 1.
        p.interp = k == kind::LiveScope ? std::max(1, doc.m_nScopeOver) : 1;
        p.trigFrac = doc.m_fTrigFrac;
        const int capacity = static_cast<int>(doc.m_fWave1.size());
        // The interpolated record must fit in m_fWave1. For example, capacity 16384 with n = 4096
        // and m_nScopeOver 8 needs 32768, so interp drops to 16384 / 4096 = 4.
        if (p.interp * p.n > capacity) p.interp = std::max(1, capacity / std::max(1, p.n));
        PlotScope(c, l.upper, doc.m_fWave1.data(), doc.m_fWave2.data(), p);
        return true;
    }
    case kind::Spectrum1:
    case kind::RtFirDisplay:
    case kind::Spectrum2: {
        const bool two = k == kind::Spectrum2;
        const int type = two ? 2 : (doc.disp_mode3 == 2 ? 3 : 1);
        PlotTimeRecord(c, l.upper, doc.m_fWave1.data(), doc.m_fWave2.data(), s.m_fMaxWave,
                       s.m_fScale2, 0, 0, n, dt, type, TimeTitle(doc));
        const float* b = two ? doc.m_fOpRe.data() : nullptr;
        // Mode 4 plots the FIR result against the document's levels, without smoothing. The other
        // modes use the view's dB scales, and pass true as the flag of the log plot only in mode
        // 2.
        if (doc.disp_mode2 == 4) {
            PlotLogSpectrum(c, l.lower, doc.m_fRe.data(), b, TopLevel(doc), BottomLevel(doc), false,
                            n, e, two ? 2 : 1, "[f特性表示:FIR計算結果]");
        } else {
            // RtFirDisplay is never smoothed and is drawn with PlotLogSpectrum; the other two
            // kinds go through the spectrum panel.
            const bool smooth = k != kind::RtFirDisplay && doc.m_nSmoothOctave > 0;
            std::vector<float> s1, s2;
            std::string title =
                doc.disp_mode2 == 3 ? "[スペアナ表示]:Manual_Scale" : "[スペアナ表示]";
            if (smooth) title += " " + SmoothingText(doc.m_nSmoothOctave);
            const float* a1 =
                smooth ? DisplayedAmplitudes(doc, doc.m_fRe.data(), n, s1) : doc.m_fRe.data();
            // Channel 2 is smoothed only when it exists.
            const float* b1 = smooth && b ? DisplayedAmplitudes(doc, b, n, s2) : b;
            if (k == kind::RtFirDisplay)
                PlotLogSpectrum(c, l.lower, a1, b1, s.m_fTopDb, s.m_fBottomDb, doc.disp_mode2 == 2,
                                n, e, two ? 2 : 1, title);
            else
                DrawSpectrumPanel(c, doc, l.lower, a1, b1, s.m_fTopDb, s.m_fBottomDb,
                                  doc.disp_mode2 == 2, n, e, two ? 2 : 1, title);
        }
        return true;
    }
    case kind::RtFilterRunning:
    case kind::RtFilterClosed:
        FilterToolTime(c, doc, l.upper);
        // The frequency-axis argument is 2/fs when the rate is known, matching e = 2·dt elsewhere;
        // 48000 Hz gives about 4.17e-5.
        PlotLogSpectrum(c, l.lower, doc.m_fRe.data(), doc.m_fOpRe.data(), TopLevel(doc),
                        BottomLevel(doc), false, doc.m_nFilterFftSize,
                        doc.m_nSamplesPerSec > 0 ? 2.0 / doc.m_nSamplesPerSec : e, 2,
                        PlotPrintf("[ｽﾍﾟｸﾄﾗﾑ]:%d回目", doc.m_nRealUpdates));
        return true;
    case kind::RadioRunning:
    case kind::RadioLinear:
    case kind::RadioLinearStored:
        FilterToolTime(c, doc, l.upper);
        PlotLinearSpectrum(c, l.lower, doc.m_fRe.data(), doc.m_fOpRe.data(), TopLevel(doc),
                           BottomLevel(doc), doc.m_nFilterFftSize, doc.m_nSamplesPerSec,
                           IsTwoSidedRadioCode(doc.m_nRadioCode),
                           PlotPrintf("[ﾘﾆｱｰ表示ｽﾍﾟｸﾄﾗﾑ]:%d回目", doc.m_nRealUpdates),
                           doc.m_fRadioBandLow, doc.m_fRadioBandHigh);
        return true;
    case kind::RadioWaterfall:
        FilterToolTime(c, doc, l.upper);
        // The waterfall image lives in ViewState, so each redraw updates the picture kept from
        // earlier redraws. RadioWaterfallReset clears it without drawing anything.
        UpdateWaterfall(st.waterfall, doc.m_fRe.data(), doc.m_nFilterFftSize, TopLevel(doc),
                        BottomLevel(doc), IsTwoSidedRadioCode(doc.m_nRadioCode));
        // The dynamic range is passed divided by 10; for example, 80 becomes 8.
        DrawWaterfall(c, l.lower, st.waterfall, doc.m_nDynamicRange / 10.0,
                      PlotPrintf("[Waterfall表示]:%d回目", doc.m_nRealUpdates));
        return true;
    case kind::RadioWaterfallReset:
        ResetWaterfall(st.waterfall);
        return true;
    case kind::LiveAutoCorr:
    case kind::LiveCrossCorr:
    case kind::AutoCorr1:
    case kind::AutoCorr2:
    case kind::CrossCorr: {
        const bool live = k == kind::LiveAutoCorr || k == kind::LiveCrossCorr;
        const bool cross = k == kind::LiveCrossCorr || k == kind::CrossCorr;
        int type = 1;
        // Type 2, two correlations, is used for AutoCorr2 and for a two-channel live
        // autocorrelation. The time record shows two traces for these kinds and for both
        // cross-correlation kinds.
        if (k == kind::AutoCorr2 || (k == kind::LiveAutoCorr && channels == 2)) type = 2;
        const int timeType = (cross || type == 2) ? 2 : 1;
        // Live kinds scale by the channel ranges and stored kinds by the auto scales, while the
        // positions come from the channel settings either way.
        PlotTimeRecord(c, l.upper, doc.m_fWave1.data(), doc.m_fWave2.data(),
                       live ? cs.s1 : s.m_fMaxWave, live ? cs.s2 : s.m_fScale2, cs.p1, cs.p2, n, dt,
                       timeType, TimeTitle(doc));
        std::string title;
        if (cross)
            title = doc.m_bAveraging ? PlotPrintf("[相互相関]:%d回アベレージ", doc.m_nRealUpdates)
                                     : std::string("[相互相関表示]");
        else
            title = doc.m_bAveraging
                        ? PlotPrintf("[自己相関表示]:%d回アベレージ", doc.m_nRealUpdates)
                        : std::string("[自己相関表示]");
        // Gain and Z are derived exactly as in the averaging display. PlotCorrelation's result
        // replaces the draw step set for the redraw.
        const double gain = std::ldexp(1.0, -doc.m_nCorrGainExp);
        const int Z = 1 << std::clamp(doc.m_nCorrTimeExp, 0, 16);
        st.m_nDrawStep = PlotCorrelation(c, l.lower, doc.m_fRe.data(), doc.m_fOpRe.data(), gain, n,
                                         dt, Z, type, title);
        return true;
    }
    case kind::AudioGraph:
        // The audio graphs draw a single panel in the upper rectangle, titled with the document's
        // m_szGraphTitle.
        PlotLogSpectrum(c, l.upper, doc.m_fRe.data(), doc.m_fOpRe.data(), TopLevel(doc),
                        BottomLevel(doc), false, n, e, channels, doc.m_szGraphTitle,
                        doc.m_bSwapColours != 0);
        return true;
    case kind::AudioMeasurement:
        PlotLogSpectrum(c, l.upper, doc.m_fRe.data(), doc.m_fOpRe.data(), s.m_fTopDb, s.m_fBottomDb,
                        doc.disp_mode2 == 2, n, e, 4, doc.m_szGraphTitle, doc.m_bSwapColours != 0);
        return true;
    case kind::FilterDesign:
    case kind::FilterDesignStored:
        // The impulse response is drawn with the draw step set earlier in the redraw.
        PlotTrace(c, l.upper, doc.m_fWork1.data(), nullptr, s.m_fMaxWork, 0, n, dt,
                  tracetype::Impulse, "[ｲﾝﾊﾟﾙｽ応答TFT7]", st.m_nDrawStep);
        PlotBode(c, l.lower, doc.m_fRe.data(), doc.m_fIm.data(), TopLevel(doc), BottomLevel(doc),
                 false, n, e, true, st.m_nPhaseMode, "[f特性表示:Filter計算結果]");
        return true;
    case kind::TubeCharacteristics:
        // Without a tube chart nothing is drawn, but the kind still counts as handled.
        if (doc.m_pTubeChart) {
            // The chart spans from the upper panel's top down to the lower panel's bottom, on a
            // y-up canvas of its own that records its texts into the same list.
            PanelRect area = l.upper;
            area.lower = l.lower.lower;
            PlotCanvas up(c.Painter(), c.Scale(), true);
            up.RecordTexts(c.RecordedTexts());
            PlotTubeCharacteristics(up, area, *doc.m_pTubeChart);
        }
        return true;
    case kind::TubeScope: {
        // This y-up canvas shares the painter, the scale and the text record, whatever orientation
        // the view uses for this kind.
        PlotCanvas up(c.Painter(), c.Scale(), true);
        up.RecordTexts(c.RecordedTexts());
        PlotTubeScope(up, l.upper, l.lower, doc);
        return true;
    }
    case kind::FilterStages: {
        // The stages' product is the filter's overall response: drawn below, and kept by the
        // document in m_fRe / m_fIm.
        std::vector<float>& re = changes.responseRe;
        std::vector<float>& im = changes.responseIm;
        // The copy starts from the document's arrays, so the change written back always has the
        // full length of m_fRe and m_fIm, and the Bode plot below draws the same arrays PlotStages
        // was given.
        re = doc.m_fRe;
        im = doc.m_fIm;
        PlotStages(c, l.upper, StageResponses(doc), doc.m_nStageShown, doc.m_bStageCumulative != 0,
                   TopLevel(doc), BottomLevel(doc), n, e, st.m_nPhaseMode,
                   "[f特性表示:ｽﾃｰｼﾞ別計算結果]", re.data(), im.data());
        PlotBode(c, l.lower, re.data(), im.data(), TopLevel(doc), BottomLevel(doc), false, n, e,
                 true, st.m_nPhaseMode, "[f特性表示:Filter計算結果]");
        return true;
    }
    default:
        // Kinds not listed return false, so the caller draws them another way.
        return false;
    }
}
