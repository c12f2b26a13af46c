/*
 * Drives the LMS tool. Construction copies in the document's LMS settings, tap count, shape,
 * cut-offs and gain, and Close copies them back. OnStart runs stop, document setup, Validate,
 * seeding, DesignDemo, offsets and ApplySignals before the engine's Start, so the filter is
 * initialised and configured before the first buffer. Setters that change the structure stop the
 * sound, while level and display setters push the signals to the engine's CLmsFilter at once.
 * StopSound latches whether any block reached the document, and Close passes that to
 * SettleFilterDocument.
 */
#include "realtime/LmsTool.h"

#include "document/CKymoDoc.h"
#include "document/DataKinds.h"
#include "document/settings/FilterLimits.h"
#include "filters/CoefFile.h"
#include "filters/FilterMessages.h"
#include "filters/WindowFir.h"
#include "realtime/CutSliders.h"
#include "realtime/RtFilterTool.h"
#include "realtime/RtFirTool.h"
#include "realtime/RtMessages.h"
#include "sound/RealtimeCodes.h"
#include "sound/engine/SoundMessages.h"
#include "sound/engine/SoundReports.h"
#include "sound/settings/MeasConditions.h"
#include "sound/spectrum/LiveSpectrum.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace {

// Compared with the document's FIR type in OnSave to choose the LMS labels for the coefficient
// file.
constexpr int kLmsFirType = 11; // m_nFirType of the LMS tool

// Converts a slider position in dB to an amplitude: -20 gives 0.1 and 0 gives 1.
double Db(int position) {
    return std::pow(10.0, 0.05 * position);
}

} // namespace

// The demo window comes from the document's FIR type when it lies in Rectangular ... Hann,
// otherwise BlackmanOpt. The measurement rate is saved so Close can restore it.
CLmsTool::CLmsTool(CKymoDoc& doc, ISoundCard& card)
    : m_doc(doc), m_engine(std::make_unique<CLmsEngine>(card, doc)), m_s(doc.m_Lms),
      m_nTaps(doc.m_nFirTaps), m_nShape(doc.m_nFilterShape), m_fCutLow(doc.m_fCutLow),
      m_fCutHigh(doc.m_fCutHigh),
      m_nWindow(doc.m_nFirType >= firwin::Rectangular && doc.m_nFirType <= firwin::Hann
                    ? doc.m_nFirType
                    : firwin::BlackmanOpt),
      m_nSavedMeasRate(doc.m_nMeasRate), m_nGainDb(doc.m_RtPanel.gainDb),
      m_bGainFixed(doc.m_RtPanel.gainFixed) {
    doc.RebuildTwiddleTables();
    ClearAccumulators(doc);
    // The tool works on 16-bit frames, so the document is set to that before any block reaches it.
    doc.m_nBitsPerSample = 16;
    doc.m_nRealUpdates = 0;
}

CLmsTool::~CLmsTool() {
    m_engine->StopRSound();
}

int CLmsTool::Rate() const {
    return RtRateOfIndex(m_nRateIndex);
}

void CLmsTool::SetRateIndex(int index) {
    m_nRateIndex = std::clamp(index, 0, kRtRateCount - 1);
}

bool CLmsTool::StopSound() {
    const bool running = m_engine->IsRunning();
    // Latched so that a block handed over in any earlier run still counts when Close settles the
    // document.
    if (m_engine->Stats().handedOver > 0) m_bHandedOver = true;
    m_engine->StopRSound();
    // After a run with the design display, the views are set back to the filter response spectrum.
    if (running && m_s.display == rtdisplay::Design) {
        m_doc.disp_mode1 = kind::Spectrum1;
        m_doc.disp_mode2 = present::FilterResponse;
        m_doc.UpdateAllViews();
    }
    return running;
}

bool CLmsTool::Validate(int fs) {
    IDocumentUi& ui = m_doc.Ui();
    const int n = m_nTaps;
    // The step size is limited, not rejected. kMaxMuLong applies above kLongTaps taps and kMaxMu
    // otherwise, and the later checks still decide whether the start succeeds.
    if (m_s.mu > lmslimits::kMaxMuLong && n > lmslimits::kLongTaps) {
        ui.ShowMessage(rtmsg::kLmsMuChanged);
        m_s.mu = lmslimits::kMaxMuLong;
    } else if (m_s.mu > lmslimits::kMaxMu) {
        ui.ShowMessage(rtmsg::kLmsMuChanged);
        m_s.mu = lmslimits::kMaxMu;
    }
    const bool two = shape::HasTwoEdges(m_nShape);
    // The negated comparisons also reject NaN cut-offs. The high edge is checked only for shapes
    // with two edges.
    if (!(m_fCutLow > 0.0) || (two && !(m_fCutHigh > 0.0))) {
        ui.ShowMessage(fmsg::kAboveZero);
        return false;
    }
    if (m_fCutLow > fs / 2.0 || (two && m_fCutHigh > fs / 2.0)) {
        ui.ShowMessage(fmsg::kCutTooHigh);
        return false;
    }
    if (two && !(m_fCutHigh > m_fCutLow)) {
        ui.ShowMessage(fmsg::kLowBelowHigh);
        return false;
    }
    // The delay is pulled to ±N for the next attempt, but this start still fails: N = 32 and D =
    // -40 leave D = -32.
    if (std::abs(m_s.delay) > n) {
        m_s.delay = m_s.delay > 0 ? n : -n;
        ui.ShowMessage(FormatCount(rtmsg::kLmsDelayRange, n));
        return false;
    }
    if (n < lmslimits::kMinTaps || n > lmslimits::kMaxTaps) {
        ui.ShowMessage(FormatCount(fmsg::kTapRange, lmslimits::kMaxTaps));
        return false;
    }
    return true;
}

bool CLmsTool::DesignDemo(int fs) {
    // Init of the filter restarts the adaptation, so every call here discards the learned weights.
    std::vector<double> h(static_cast<std::size_t>(m_nTaps), 0.0);
    DesignWindowFir(m_nShape, m_nWindow, m_nTaps, m_fCutLow,
                    shape::HasTwoEdges(m_nShape) ? m_fCutHigh : 0.0, fs, h.data());
    m_engine->Filter().Init(h, m_s.mu, m_s.delay);
    return true;
}

void CLmsTool::ApplySignals() {
    LmsSignals sig;
    sig.generator = m_s.generator;
    sig.mode = m_s.mode;
    sig.noiseOn = m_s.noiseOn;
    sig.sineOn = m_s.sineOn;
    sig.noiseFactor = Db(m_s.noisePos);
    sig.sineAmp = Db(m_s.sinePos);
    sig.sineFreq = CutSliderFrequency(m_s.sineFreqPos);
    sig.fs = Rate();
    m_engine->Filter().SetSignals(sig);
    m_engine->SetRch(m_s.rch);
    // Weights-only is set for the line source and the predict use, the same cases in which Process
    // takes d straight from the left track.
    m_engine->SetWeightsOnly(!m_s.generator || m_s.mode == lmsmode::Predict);
    m_engine->SetDisplayCode(m_s.display == rtdisplay::Design ? realtime::kDesignResponse
                                                              : realtime::kFilterSpectrum);
}

bool CLmsTool::OnStart() {
    IDocumentUi& ui = m_doc.Ui();
    StopSound();
    m_doc.m_nRealUpdates = 0;
    ClearAccumulators(m_doc);
    const int fs = Rate();
    // The document's rate and sample interval follow the chosen rate index before validation,
    // because Validate checks the cut-offs against fs / 2.
    m_doc.m_nMeasRate = RtMeasRateOfIndex(m_nRateIndex);
    m_doc.m_nSamplesPerSec = fs;
    m_doc.m_fDt = 1.0f / static_cast<float>(fs);
    if (!Validate(fs)) return false;
    // A seed set by Seed() makes the noise repeatable; otherwise the current time is used.
    m_engine->Filter().Seed(m_seed ? *m_seed : static_cast<std::uint32_t>(std::time(nullptr)));
    DesignDemo(fs);
    m_engine->SetOffsets(m_doc.m_fOffset16L * meas::kPercentTo16Bit,
                         m_doc.m_fOffset16R * meas::kPercentTo16Bit);
    ApplySignals();
    // The design response is computed once before the sound starts, and only when the document is
    // not already drawing.
    if (m_s.display == rtdisplay::Design && !m_doc.m_bRealBusy) {
        m_engine->ComputeResponses();
        m_doc.ProcessRealtime(realtime::kDesignResponse);
    }
    // On failure, any open error is reported before the general message.
    if (!m_engine->Start(fs)) {
        if (m_engine->OpenFailed()) ReportOpenFailure(ui, m_engine->Card());
        ui.ShowMessage(sndmsg::kFilterRunning);
        return false;
    }
    return true;
}

void CLmsTool::SetDelay(int d) {
    m_s.delay = d;
    StopSound();
}

void CLmsTool::SetMode(int mode) {
    mode = std::clamp(mode, lmsmode::Identify, lmsmode::Denoise);
    const bool changed = mode != m_s.mode;
    m_s.mode = mode;
    // With the generator, the right-channel display follows the use: the error for denoise, the
    // filter output otherwise.
    if (m_s.generator) m_s.rch = m_s.mode == lmsmode::Denoise ? lmsrch::Error : lmsrch::Rout;
    StopSound();
    // Re-checking only on a change keeps repeated selections quiet; Validate may still limit mu
    // and the delay.
    if (changed) Validate(Rate());
}

void CLmsTool::SetGenerator(bool on) {
    const bool changed = on != m_s.generator;
    m_s.generator = on;
    StopSound();
    if (changed) Validate(Rate());
}

void CLmsTool::SetNoise(bool on) {
    m_s.noiseOn = on;
    ApplySignals();
}

void CLmsTool::SetSine(bool on) {
    m_s.sineOn = on;
    ApplySignals();
}

void CLmsTool::SetNoiseLevel(int position) {
    m_s.noisePos = std::clamp(position, lmslimits::kMinLevelPos, lmslimits::kMaxLevelPos);
    ApplySignals();
}

void CLmsTool::SetSineFreqPosition(int position) {
    m_s.sineFreqPos = std::clamp(position, 0, cutslider::kMax);
    ApplySignals();
}

void CLmsTool::SetSineLevel(int position) {
    m_s.sinePos = std::clamp(position, lmslimits::kMinLevelPos, lmslimits::kMaxLevelPos);
    ApplySignals();
}

void CLmsTool::SetCutOffs(double f1, double f2) {
    m_fCutLow = f1;
    m_fCutHigh = f2;
}

void CLmsTool::OnCutSlider(int which, int position) {
    CutSliderPair sliders{CutSliderPosition(m_fCutLow), CutSliderPosition(m_fCutHigh)};
    sliders.Move(which, position, m_fCutLow, m_fCutHigh);
    // Only a running tool gets a new demo filter here, which also restarts its weights; a stopped
    // tool designs at its next start.
    if (IsRunning()) DesignDemo(Rate());
}

void CLmsTool::SetDisplay(int index) {
    // Any index other than Design selects Monitor.
    m_s.display = index == rtdisplay::Design ? rtdisplay::Design : rtdisplay::Monitor;
    ApplySignals();
}

void CLmsTool::SetGain(int gainDb) {
    m_nGainDb = std::clamp(gainDb, rtpanel::kMinGainDb, rtpanel::kMaxGainDb);
}

void CLmsTool::SetRch(int index) {
    m_s.rch = std::clamp(index, lmsrch::Lout, lmsrch::Rin);
    ApplySignals();
}

int CLmsTool::OnSave(const std::string& path) {
    if (!IsRunning()) {
        m_doc.Ui().ShowMessage(rtmsg::kNoCoefficients);
        return 0;
    }
    // With the LMS FIR type, the file is labelled LMS_Filter with an unknown shape; otherwise the
    // demo filter's window and shape names are used.
    const bool lms = m_doc.m_nFirType == kLmsFirType;
    const bool two = shape::HasTwoEdges(m_nShape);
    // The weights are copied first so the file gets one snapshot even if the running filter keeps
    // updating them.
    const std::vector<double> w = Weights();
    m_engine->SetMute(true);
    CoefFile file(m_doc.Ui());
    const int written = file.WriteFir(path, lms ? "LMS_Filter" : WindowKindName(m_nWindow),
                                      lms ? "UnKnown" : FirShapeName(m_nShape), m_fCutLow,
                                      two ? m_fCutHigh : 0.0, static_cast<int>(w.size()), w.data());
    m_engine->SetMute(false);
    return written;
}

bool CLmsTool::OnSend(std::vector<double>& taps) {
    taps.clear();
    if (!IsRunning() || DemoTaps().empty()) {
        m_doc.Ui().ShowMessage(rtmsg::kNoCoefficients);
        return false;
    }
    taps = DemoTaps();
    return true;
}

int CLmsTool::LoadPercent() const {
    const double load = m_engine->LoadPercent();
    // The load is clamped to 0 ... 150 and truncated; a non-finite load reads as 150.
    return std::isfinite(load) ? static_cast<int>(std::clamp(load, 0.0, 150.0)) : 150;
}

std::string CLmsTool::PictureText() const {
    const std::vector<double>& w = Weights();
    // This is the largest signed weight, not the largest magnitude, and 0 when there are no taps.
    const double peak = w.empty() ? 0.0 : *std::max_element(w.begin(), w.end());
    char text[200];
    // The percent sign is passed as an argument so the format string needs no escape; the error is
    // shown in percent.
    std::snprintf(text, sizeof text, "%d個  %2.2e  μ=%2.2e  誤差=%3.3f(%s)  Z=%d",
                  static_cast<int>(w.size()), peak, m_s.mu, RelativeError() * 100.0, "%",
                  m_s.delay);
    return text;
}

void CLmsTool::Close(bool reportIdle) {
    // Close runs only once; the destructor still stops the engine.
    if (m_bClosed) return;
    m_bClosed = true;
    if (!StopSound() && reportIdle) m_doc.Ui().ShowMessage(rtmsg::kNoDsp);
    m_doc.m_Lms = m_s;
    m_doc.m_RtPanel.gainDb = m_nGainDb;
    m_doc.m_RtPanel.gainFixed = m_bGainFixed;
    m_doc.m_nFirTaps = m_nTaps;
    m_doc.m_nFilterShape = m_nShape;
    m_doc.m_fCutLow = static_cast<float>(m_fCutLow);
    m_doc.m_fCutHigh = static_cast<float>(m_fCutHigh);
    // Restores the rate saved at construction, undoing what OnStart wrote.
    m_doc.m_nMeasRate = m_nSavedMeasRate;
    SettleFilterDocument(m_doc, m_bHandedOver);
}
