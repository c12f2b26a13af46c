/*
 * Translates the oscilloscope's panel events into document settings and calls on the owned
 * CScopeDuplex engine. Trigger settings are kept in the document as steps, and UpdateTrigger turns
 * them into raw sample counts and passes the result to the engine. Level, channel, slope, mode and
 * channel changes reach a running engine directly. Rate, sweep and delay changes need a new Arm,
 * so they go through Restart, which only acts while running. StartRun arms the ring before the
 * devices start and disarms it again when they fail. OnSave briefly rewrites the document into its
 * saved form and then restores it.
 */
#include "sound/scope/ScopeControls.h"

#include "document/CKymoDoc.h"
#include "document/DataKinds.h"
#include "filters/PcmFilters.h"
#include "sound/LiveResultSave.h"
#include "sound/engine/SoundMessages.h"
#include "sound/scope/ScopeMessages.h"
#include "sound/scope/ScopeSweeps.h"
#include "sound/settings/MeasConditions.h"
#include "sound/settings/MeasMessages.h"

#include <algorithm>

namespace {
// The level step runs from -10 to 10, which LevelPercent turns into -100 to 100 percent at 10
// percent per step.
constexpr int kMaxLevelStep = 10;
// Delay steps from 0 to 20 at 5 percent each give 0 to 100 percent, the range the sweeper accepts.
constexpr int kMaxDelayStep = 20;
constexpr int kDelayPercentPerStep = 5;
constexpr int kCaptureHead = 44;
} // namespace

// The lambda tells the trace whether a channel is shown: 2 reads the ch2 flag, and any other
// number reads ch1. The trigger is computed at construction, so the engine holds a level before
// any start.
CScopeControls::CScopeControls(CKymoDoc& doc, std::unique_ptr<CScopeDuplex> engine)
    : m_doc(doc), m_trace(doc,
                          [this](int channel) {
                              return channel == 2 ? m_doc.m_bScopeCh2 != 0 : m_doc.m_bScopeCh1 != 0;
                          }),
      m_engine(std::move(engine)) {
    m_trace.Apply();
    UpdateTrigger();
}

CScopeControls::~CScopeControls() {
    // The engine is owned here, so its sound is stopped before it is destroyed.
    m_engine->StopRSound();
}

int CScopeControls::Rate() const {
    return m_doc.m_nSamplesPerSec;
}

int CScopeControls::LevelPercent() const {
    // Fixed zero overrides the stored step, which is kept for later; otherwise step 3 gives 30
    // percent.
    return m_doc.m_bTrigFixedZero ? 0 : 10 * m_doc.m_nTrigLevelStep;
}

int CScopeControls::DelayPercent() const {
    return kDelayPercentPerStep * m_doc.m_nTrigDelayStep;
}

// With neither flag set this still gives Ch1.
int CScopeControls::ChannelMode() const {
    if (m_doc.m_bScopeCh1 && m_doc.m_bScopeCh2) return chmode::Both;
    return m_doc.m_bScopeCh2 ? chmode::Ch2 : chmode::Ch1;
}

void CScopeControls::SetRate(int rate) {
    m_doc.SetWaveFormat(kCaptureHead, rate, 16, 1, 0);
    m_doc.m_nBitsPerSample = 16;
    m_doc.m_nMeasRate = meas::IndexOfRate(rate);
    m_doc.m_fDt = 1.0f / static_cast<float>(rate);
}

void CScopeControls::ReportRingFailure() {
    m_doc.Ui().ShowMessage(sndmsg::kAllocFailed, MessageIcon::Error);
}

bool CScopeControls::OnStart() {
    if (IsRunning()) {
        m_doc.Ui().ShowMessage(sndmsg::kMeasuring);
        return false;
    }
    return StartRun(false);
}

// Live counters are reset, so the first sweep free-runs in HandOver. UpdateTrigger runs before Arm
// so that the level matches the current range. Arm gets the full sweep length with the display
// step k, while m_nPoints holds the N / k frames that are shown.
bool CScopeControls::StartRun(bool single) {
    if (!BeforeStart()) return false;
    m_doc.m_nRealUpdates = 0;
    m_doc.m_bRealBusy = 0;
    const int over = Over();
    const int rate = Rate();
    const int bufferFrames = scope::BufferFrames(rate);
    m_doc.m_nPoints = scope::SweepFrames(m_doc.m_nScopeSweep, rate, over);
    UpdateTrigger();
    const int index = m_doc.m_nScopeSweep;
    if (!m_engine->Arm(scope::FullSweepFrames(index, rate), over, bufferFrames, Trigger(),
                       ChannelMode(), scope::DisplayStep(index, rate, over))) {
        ReportRingFailure();
        return false;
    }
    m_engine->SetXY(m_doc.m_bScopeXY != 0);
    m_engine->SetSinglePending(single);
    // If the devices fail, Disarm releases the ring that Arm allocated, and m_bMeasured is left
    // unchanged.
    if (!StartDevices(bufferFrames)) {
        m_engine->Disarm();
        return false;
    }
    // Only a successful start sets this, and OnSave depends on it.
    m_bMeasured = true;
    return true;
}

void CScopeControls::Stop() {
    // Sound stops before the ring is released; without a ring, FillBuffers passes no slot.
    m_engine->StopRSound();
    m_engine->Disarm();
}

void CScopeControls::Restart() {
    if (!IsRunning()) return;
    Stop();
    StartRun(false);
}

void CScopeControls::OnDisp() {
    // Disarm runs even when no measurement was active.
    if (!m_engine->StopRSound()) m_doc.Ui().ShowMessage(sndmsg::kNotMeasuring);
    m_engine->Disarm();
}

void CScopeControls::Close() {
    Stop();
}

// Saves the sweep at its oversampled length. For example, sweep 5 at 48000 Hz with over 4 has 960
// points at 1/48000 s and is written as 3840 points at 1/192000 s. With fixed positions, the saved
// positions are 5 and -5. Every field is restored afterwards, so the live display is unchanged.
// The result is 0 when no run has been measured.
int CScopeControls::OnSave() {
    if (!m_bMeasured) {
        m_doc.Ui().ShowMessage(measmsg::kNotMeasured);
        return 0;
    }
    Stop();
    // The sweep as drawn: N D points at the interpolated rate, with the display values.
    const int points = m_doc.m_nPoints;
    const float dt = m_doc.m_fDt;
    const ScopeDisplay display = m_doc.m_scope;
    // The max guards against a zero factor, which would divide dt by zero.
    const int over = std::max(1, m_doc.m_nScopeOver);
    m_doc.m_nPoints = points * over;
    m_doc.m_fDt = dt / static_cast<float>(over);
    m_doc.m_scope.m_nRangeExp1 = m_doc.m_nCh1RangeExp;
    m_doc.m_scope.m_nRangeExp2 = m_doc.m_nCh2RangeExp;
    m_doc.m_scope.m_nPosStep1 = m_doc.m_bFixedPositions ? 5 : m_doc.m_nCh1PositionStep;
    m_doc.m_scope.m_nPosStep2 = m_doc.m_bFixedPositions ? -5 : m_doc.m_nCh2PositionStep;
    m_doc.m_scope.Derive();
    const int written = SaveLiveResult(m_doc);
    m_doc.m_nPoints = points;
    m_doc.m_fDt = dt;
    m_doc.m_scope = display;
    return written;
}

void CScopeControls::OnRate() {
    SetRate(scope::NextRate(Rate()));
    // m_nPoints is recomputed here because Restart does nothing when the scope is stopped.
    m_doc.m_nPoints = scope::SweepFrames(m_doc.m_nScopeSweep, Rate(), Over());
    Restart();
}

void CScopeControls::OnSweepSpin(int delta) {
    // delta is subtracted, so a positive spin moves to a shorter sweep index, held within 1 to 11.
    m_doc.m_nScopeSweep =
        std::clamp(m_doc.m_nScopeSweep - delta, scope::kMinSweep, scope::kMaxSweep);
    m_doc.m_nPoints = scope::SweepFrames(m_doc.m_nScopeSweep, Rate(), Over());
    Restart();
}

// Switching a channel off is refused in three cases: when it is already off, when the other
// channel is also off (none would remain), or in X-Y mode, which needs both. If the channel
// switched off was the trigger source (m_nTrigCh is 0-based), the trigger moves to the other
// channel. The engine then gets the new mode and trigger without a restart.
void CScopeControls::OnChannelSelect(int channel, bool on) {
    int& flag = channel == 2 ? m_doc.m_bScopeCh2 : m_doc.m_bScopeCh1;
    const int other = channel == 2 ? m_doc.m_bScopeCh1 : m_doc.m_bScopeCh2;
    if (!on) {
        if (!flag) return;
        if (!other) {
            m_doc.Ui().ShowMessage(scopemsg::kSelectAny);
            return;
        }
        if (m_doc.m_bScopeXY) {
            m_doc.Ui().ShowMessage(scopemsg::kXYKeepsBoth);
            return;
        }
        flag = 0;
        if (m_doc.m_nTrigCh == channel - 1) m_doc.m_nTrigCh = channel == 2 ? 0 : 1;
    } else {
        flag = 1;
    }
    m_engine->SetChannelMode(ChannelMode());
    UpdateTrigger();
}

void CScopeControls::OnXY(bool on) {
    // Only switching X-Y on needs both channels; switching it off always succeeds.
    if (on && !m_doc.m_bScopeCh1) {
        m_doc.Ui().ShowMessage(scopemsg::kSelectCh1);
        return;
    }
    if (on && !m_doc.m_bScopeCh2) {
        m_doc.Ui().ShowMessage(scopemsg::kSelectCh2);
        return;
    }
    m_doc.m_bScopeXY = on ? 1 : 0;
    m_engine->SetXY(on);
}

void CScopeControls::UpdateTrigger() {
    // m_nTrigCh 1 uses ch2's range, and any other value uses ch1's. The level is in raw counts, so
    // it has to follow range changes.
    const int exp = m_doc.m_nTrigCh == 1 ? m_doc.m_nCh2RangeExp : m_doc.m_nCh1RangeExp;
    m_doc.m_nTrigLevel = scope::TriggerLevel(LevelPercent(), exp);
    m_engine->SetTrigger(Trigger());
}

// Rebuilt from the document on each call; the engine keeps the delay it was armed with.
ScopeTrigger CScopeControls::Trigger() const {
    ScopeTrigger trigger;
    trigger.level = m_doc.m_nTrigLevel;
    trigger.channel = m_doc.m_nTrigCh;
    trigger.slope = m_doc.m_nTrigSlope;
    trigger.mode = m_doc.m_nTrigMode;
    trigger.delayPercent = DelayPercent();
    return trigger;
}

void CScopeControls::OnTrigLevelSpin(int delta) {
    // Ignored while fixed at zero, so the stored step stays untouched.
    if (m_doc.m_bTrigFixedZero) return;
    m_doc.m_nTrigLevelStep =
        std::clamp(m_doc.m_nTrigLevelStep + delta, -kMaxLevelStep, kMaxLevelStep);
    UpdateTrigger();
}

void CScopeControls::OnTrigFixedZero(bool on) {
    m_doc.m_bTrigFixedZero = on ? 1 : 0;
    UpdateTrigger();
}

void CScopeControls::OnTrigChannel(int channel) {
    const bool shown = channel == 2 ? m_doc.m_bScopeCh2 != 0 : m_doc.m_bScopeCh1 != 0;
    // A hidden channel falls back to the other one. For example, asking for 2 while ch2 is hidden
    // sets m_nTrigCh to 0.
    if (!shown) channel = channel == 2 ? 1 : 2;
    m_doc.m_nTrigCh = channel - 1;
    UpdateTrigger();
}

void CScopeControls::OnSlope(int slope) {
    // Any value other than 1 becomes 0.
    m_doc.m_nTrigSlope = slope == 1 ? 1 : 0;
    UpdateTrigger();
}

void CScopeControls::OnTrigMode(int mode) {
    m_doc.m_nTrigMode = mode == 1 ? 1 : 0;
    UpdateTrigger();
}

void CScopeControls::OnDelaySpin(int delta) {
    m_doc.m_nTrigDelayStep = std::clamp(m_doc.m_nTrigDelayStep + delta, 0, kMaxDelayStep);
    // The sweeper fixes the delay at Begin, so the new delay applies only after a restart.
    Restart();
}

void CScopeControls::OnRangeSpin(int channel, int delta) {
    m_trace.OnRangeSpin(channel, delta);
    // A range change alters the level in counts; position changes do not, so they skip
    // UpdateTrigger.
    UpdateTrigger();
}

void CScopeControls::OnPositionSpin(int channel, int delta) {
    m_trace.OnPositionSpin(channel, delta);
}

void CScopeControls::OnFixedPositions(bool on) {
    m_trace.OnFixedPositions(on);
}

std::string CScopeControls::SweepText() const {
    return scope::SweepText(m_doc.m_nScopeSweep);
}

std::string CScopeControls::RateText() const {
    return scope::RateButtonText(Rate());
}

std::string CScopeControls::TrigLevelText() const {
    return std::to_string(LevelPercent());
}

std::string CScopeControls::DelayText() const {
    return std::to_string(DelayPercent());
}
