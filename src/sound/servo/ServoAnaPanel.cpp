/*
 * Puts the servo engine behind the spectrum analyzer's panel and arms it before each start with
 * the clamped excitation, the decimation taps and a seed. The engine then leaves the start to the
 * base panel. Each option handler writes one document field and redraws the result only while
 * idle. The text getters turn the document's delay figures and the engine's counters into display
 * strings.
 */
#include "sound/servo/ServoAnaPanel.h"

#include "document/CKymoDoc.h"
#include "document/Coherence.h"
#include "document/DataKinds.h"
#include "document/TransferDelay.h"
#include "dsp/Rand15.h"
#include "filters/DecimationFilter.h"
#include "sound/RealtimeCodes.h"
#include "sound/engine/SoundMessages.h"
#include "sound/engine/StimulusWiring.h"
#include "sound/settings/MeasConditions.h"

#include <algorithm>
#include <cstdio>

CServoAnaPanel::CServoAnaPanel(CKymoDoc& doc, ISoundCard& card)
    : CServoAnaPanel(doc, std::make_unique<CServoDuplex>(card, doc)) {}

CServoAnaPanel::CServoAnaPanel(CKymoDoc& doc, std::unique_ptr<CServoDuplex> engine)
    : CSpecAnaPanel(doc, std::move(engine)), m_servo(static_cast<CServoDuplex&>(Engine())) {
    Engine().SetRequestCode(realtime::kServo);
}

int CServoAnaPanel::Excitation() const {
    return m_doc.m_nExcitation;
}

const char* CServoAnaPanel::ExcitationText(int excitation) {
    return servo::ExcitationText(excitation);
}

int CServoAnaPanel::EngineLength() const {
    return m_servo.EngineLength();
}

bool CServoAnaPanel::OnStart() {
    // A running engine refuses a second start; OnExcitation stops the engine first so that its
    // restart gets past this check.
    if (IsRunning()) {
        m_doc.Ui().ShowMessage(sndmsg::kMeasuring);
        return false;
    }
    // An out-of-range stored value runs as the nearest excitation, but the document keeps the raw
    // value until OnExcitation stores a clamped one.
    const int excitation = std::clamp(m_doc.m_nExcitation, 0, servo::kCount - 1);
    // H = X2 / X1: the excitation must come back on both inputs.
    if (excitation != servo::kExternal) WarnStimulusNotCarried(m_doc.Ui(), Engine().Card(), {1, 2});
    const int rate = meas::RateOfIndex(m_doc.m_nMeasRate);
    const std::vector<double> taps =
        m_doc.m_nDownExp != 0 ? DecimationFilter(rate, m_doc.m_nPow) : std::vector<double>();
    // A seed fixed by SetSeed makes the random excitations repeatable; otherwise each start draws
    // a new clock seed.
    m_servo.Arm(excitation, taps, m_seed ? *m_seed : CRand15::ClockSeed());
    return CSpecAnaPanel::OnStart();
}

void CServoAnaPanel::OnExcitation(int excitation) {
    m_doc.m_nExcitation = std::clamp(excitation, 0, servo::kCount - 1);
    // While idle the choice is only stored and takes effect at the next start.
    if (!IsRunning()) return;
    Engine().StopRSound();
    OnStart();
}

std::string CServoAnaPanel::DelayText() const {
    if (!HasTransferDelay(m_doc)) return "---";
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", m_doc.m_delay.samples);
    return text;
}

std::string CServoAnaPanel::DelayConfidenceText() const {
    if (!HasTransferDelay(m_doc)) return "---";
    char text[32];
    // A negative polarity turns the printed confidence negative, so polarity -1 with confidence
    // 7.5 reads "-7.5".
    std::snprintf(text, sizeof text, "%.1f", m_doc.m_delay.polarity * m_doc.m_delay.confidence);
    return text;
}

void CServoAnaPanel::OnLiveCoherence(bool on) {
    m_doc.m_bLiveCoherence = on ? 1 : 0;
    Redraw();
}

void CServoAnaPanel::OnCoherenceThreshold(double threshold) {
    m_doc.m_fCoherenceThreshold = static_cast<float>(std::clamp(threshold, 0.0, 1.0));
    Redraw();
}

void CServoAnaPanel::OnLowCoherence(int mode) {
    m_doc.m_nLowCoherence = std::clamp(mode, lowcoh::Drawn, lowcoh::Blanked);
    Redraw();
}

void CServoAnaPanel::OnDelayFinder(bool on) {
    m_doc.m_bDelayFinder = on ? 1 : 0;
    // While idle, the result already shown is searched for its delay at once; during a run the
    // document field alone changes.
    if (!IsRunning()) UpdateTransferDelay(m_doc);
    Redraw();
}

void CServoAnaPanel::OnRemoveDelay(bool on) {
    m_doc.m_bRemoveDelay = on ? 1 : 0;
    Redraw();
}

void CServoAnaPanel::Redraw() {
    // The redraw happens only when the first display shows the live transfer kind and nothing is
    // running.
    if (!IsRunning() && m_doc.disp_mode1 == kind::LiveTransfer) m_doc.UpdateAllViews();
}

std::string CServoAnaPanel::NotWholeText() const {
    return std::to_string(m_servo.Stats().notWhole);
}

std::string CServoAnaPanel::LoopDelayText() const {
    const long long frames = m_servo.LoopDelayFrames();
    const int rate = m_servo.Format().samplesPerSec;
    // The engine reports -1 until it measures a delay, so an unmeasured delay or a non-positive
    // rate both give "---".
    if (frames < 0 || rate <= 0) return "---";
    char text[32];
    // For example, 2400 frames at 48000 Hz gives 1000 × 2400 / 48000 = "50.00" ms.
    std::snprintf(text, sizeof text, "%.2f", 1000.0 * static_cast<double>(frames) / rate);
    return text;
}
