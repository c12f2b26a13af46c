/*
 * Drives the spectrum analyzer's panel. It owns a block-sized engine tagged with the spectrum
 * request code, which feeds a document sink, and a trace helper for ranges and positions. OnStart
 * resets the update count and accumulators, then sets up the engine from the document's stored
 * conditions with a capture length from CaptureFrames. OnDisp and Close stop it, and OnSave stops
 * it and saves once a start has succeeded. ApplyToDocument derives the top level and dynamic range
 * as ten times their steps, at construction and on Close.
 */
#include "sound/spectrum/SpecAnaPanel.h"

#include "document/CKymoDoc.h"
#include "document/DataKinds.h"
#include "sound/DocBlockSink.h"
#include "sound/LiveResultSave.h"
#include "sound/RealtimeCodes.h"
#include "sound/engine/SoundMessages.h"
#include "sound/engine/SoundReports.h"
#include "sound/settings/MeasConditions.h"
#include "sound/settings/MeasMessages.h"
#include "sound/spectrum/CaptureArea.h"
#include "sound/spectrum/LevelSteps.h"
#include "sound/spectrum/LiveSpectrum.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {
// The interval spin runs from 0 to 20 tenths, shown as "0.0" to "2.0".
constexpr int kMaxIntervalTenths = 20;
} // namespace

CSpecAnaPanel::CSpecAnaPanel(CKymoDoc& doc, ISoundCard& card)
    : CSpecAnaPanel(doc,
                    std::make_unique<SoundDuplex>(card, std::make_unique<CDocBlockSink>(doc))) {}

CSpecAnaPanel::CSpecAnaPanel(CKymoDoc& doc, std::unique_ptr<SoundDuplex> engine)
    : m_doc(doc), m_trace(doc, [this](int channel) { return channel == 1 || IsStereo(); }),
      m_engine(std::move(engine)) {
    m_engine->SetVariant(SoundVariant::BlockSized);
    m_engine->SetRequestCode(realtime::kSpectrum);
    ApplyToDocument();
}

CSpecAnaPanel::~CSpecAnaPanel() {
    m_engine->StopRSound();
}

bool CSpecAnaPanel::IsStereo() const {
    return m_doc.m_nMeasCh != meas::kMono;
}

bool CSpecAnaPanel::FixedPositions() const {
    return m_trace.FixedPositions();
}

bool CSpecAnaPanel::OnStart() {
    IDocumentUi& ui = m_doc.Ui();
    if (IsRunning()) {
        ui.ShowMessage(sndmsg::kMeasuring);
        return false;
    }
    m_doc.m_nRealUpdates = 0;
    m_doc.m_fLoopDelayMs = -1.0f;
    ClearAccumulators(m_doc);
    const int rate = meas::RateOfIndex(m_doc.m_nMeasRate);
    const int bits = m_doc.m_nMeasBits == meas::kBits8 ? 8 : 16;
    const int channels = IsStereo() ? 2 : 1;
    // The analysis size takes the point exponent and the down-sampling depth d = -m_nDownExp.
    m_engine->SetAnalysisSize(m_doc.m_nPow, -m_doc.m_nDownExp);
    m_engine->SetIntervalTenths(m_doc.m_nIntervalTenths);
    // A failed open is reported as a start failure. Any other initRSound failure returns false
    // without a message.
    if (!m_engine->initRSound(rate, bits, channels, EngineLength())) {
        if (m_engine->OpenFailed()) ReportOpenFailureAsStart(ui, m_engine->Card());
        return false;
    }
    if (!m_engine->StartRSound()) {
        ui.ShowMessage(sndmsg::kMeasuring);
        return false;
    }
    // m_bMeasured is set only after a successful start, and OnSave requires it.
    m_bMeasured = true;
    return true;
}

// The engine's block length in frames equals the capture area, including the decimation filter's
// extra frames.
int CSpecAnaPanel::EngineLength() const {
    return CaptureFrames(m_doc);
}

void CSpecAnaPanel::OnDisp() {
    // A stop that finds nothing running shows the "not measuring" message.
    if (!m_engine->StopRSound()) m_doc.Ui().ShowMessage(sndmsg::kNotMeasuring);
}

void CSpecAnaPanel::Close() {
    m_engine->StopRSound();
    ApplyToDocument();
}

void CSpecAnaPanel::OnAverage() {
    // The accumulators are cleared only when averaging is switched on. The update count is reset
    // either way.
    m_doc.m_bAveraging = m_doc.m_bAveraging ? 0 : 1;
    if (m_doc.m_bAveraging) ClearAccumulators(m_doc);
    m_doc.m_nRealUpdates = 0;
}

int CSpecAnaPanel::OnSave() {
    if (!m_bMeasured) {
        m_doc.Ui().ShowMessage(measmsg::kNotMeasured);
        return 0;
    }
    // The engine is stopped before saving, so a save ends the measurement.
    m_engine->StopRSound();
    return SaveLiveResult(m_doc);
}

void CSpecAnaPanel::OnFixedPositions(bool on) {
    m_trace.OnFixedPositions(on);
}

void CSpecAnaPanel::OnIntervalSpin(int delta) {
    // For example, 19 + 5 is clamped to 20, and 0 - 1 stays at 0.
    m_doc.m_nIntervalTenths = std::clamp(m_doc.m_nIntervalTenths + delta, 0, kMaxIntervalTenths);
    m_engine->SetIntervalTenths(m_doc.m_nIntervalTenths);
}

void CSpecAnaPanel::OnRangeSpin(int channel, int delta) {
    m_trace.OnRangeSpin(channel, delta);
}

void CSpecAnaPanel::OnPositionSpin(int channel, int delta) {
    m_trace.OnPositionSpin(channel, delta);
}

void CSpecAnaPanel::OnTopLevelSpin(int delta) {
    StepTopLevel(m_doc, delta);
}

void CSpecAnaPanel::OnDynamicRangeSpin(int delta) {
    StepDynamicRange(m_doc, delta);
}

void CSpecAnaPanel::ApplyToDocument() {
    m_trace.Apply();
    m_doc.m_nTopLevel = m_doc.m_nTopLevelStep * 10;
    m_doc.m_nDynamicRange = m_doc.m_nDynamicRangeStep * 10;
}

std::string CSpecAnaPanel::MagnificationText(int exp) {
    if (exp == -2) return "0.25";
    if (exp == -1) return "0.5";
    // -2 gives "0.25" and -1 gives "0.5". Other exponents are clamped to 0..30 and shown as 2^exp,
    // so 3 gives "8" and -5 gives "1".
    return std::to_string(1 << std::clamp(exp, 0, 30));
}

std::string CSpecAnaPanel::IntervalText() const {
    char text[16];
    // For example, 15 tenths gives "1.5".
    std::snprintf(text, sizeof text, "%.1f", m_doc.m_nIntervalTenths * 0.1);
    return text;
}

std::string CSpecAnaPanel::RangeText(int channel) const {
    return m_trace.RangeText(channel);
}

std::string CSpecAnaPanel::PositionText(int channel) const {
    return m_trace.PositionText(channel);
}

std::string CSpecAnaPanel::TopLevelText() const {
    // Ten times the step, which matches the value ApplyToDocument stores.
    return std::to_string(m_doc.m_nTopLevelStep * 10);
}

std::string CSpecAnaPanel::DynamicRangeText() const {
    return std::to_string(m_doc.m_nDynamicRangeStep * 10);
}

std::string CSpecAnaPanel::UnderrunsText() const {
    return std::to_string(m_engine->OutputUnderruns());
}
