/*
 * Runs the audio measurement panel as a stepped run. Step 0 reads the input level at 1 kHz, and
 * steps 1 .. 9 play each item's test signal and read it back on both inputs. The engine calls Fill
 * for every buffer: Fill writes the step's signal in direct mode, decides whether the captured
 * block is usable, analyses it into m_analyzer, and after eight analysed blocks stores the step's
 * result. HandOver then passes the latest spectrum, or the end of the run, to the document.
 * Results and curves live in m_results, and Recompute rebuilds the flagged items from those
 * curves. Close writes the panel's settings back to the document.
 */
#include "sound/audio/AudioMeasPanel.h"

#include "document/AudioFile.h"
#include "document/CKymoDoc.h"
#include "document/DataKinds.h"
#include "document/DocumentUi.h"
#include "dsp/Tsp.h"
#include "sound/RealtimeCodes.h"
#include "sound/audio/AudioEngine.h"
#include "sound/audio/AudioMessages.h"
#include "sound/audio/AudioResultText.h"
#include "sound/audio/AudioSignals.h"
#include "sound/audio/AudioStepSignal.h"
#include "sound/audio/AudioSteps.h"
#include "sound/audio/AudioTestFile.h"
#include "sound/audio/TspOnset.h"
#include "sound/engine/SoundCard.h"
#include "sound/engine/SoundMessages.h"
#include "sound/engine/SoundReports.h"
#include "sound/engine/StimulusWiring.h"
#include "sound/settings/MeasConditions.h"
#include "sound/spectrum/LevelSteps.h"
#include "sound/spectrum/LiveSpectrum.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

constexpr int kN = audio::kSinePoints;
constexpr int kT = audio::kTspPoints;
// Fill computes a step's result once this many blocks have been analysed on steps 1 .. 9.
constexpr int kAnalysedPerItem = 8;
// Bytes by which a TSP onset may move between buffers and still be the same (one probe).
constexpr std::size_t kTspOnsetTolerance = 512;
// Frames by which two onsets a whole number of periods apart may differ.
constexpr long long kTspArrivalTolerance = 16;
// In synchronous mode, a step-0 level above this at 1 kHz on either channel counts as a loud
// block.
constexpr double kLoudDb = 60.0;

// The item a step belongs to; -1 for the calibration and past the last step.
int ItemOfStep(int step) {
    return audio::StepOf(step).item;
}

bool TspStep(int step) {
    return audio::StepOf(step).Tsp();
}
// The interval spin clamps to 0 .. 20 tenths, that is 0 .. 2.0 s.
constexpr int kMaxIntervalTenths = 20;
// OnWidthButton shifts the top level by this many steps when it leaves code 1 (up) or code 3
// (down).
constexpr int kWidthTopLevelSteps = 10;
constexpr int kTopLevelSteps = 5; // the top level runs from -50 to 50 dB

// The rate combo's index of the rates the measurement runs at; any other counts as 96 kHz.
int RateIndexOf(int rate) {
    return meas::IndexOfRate(rate == 44100 || rate == 48000 ? rate : 96000);
}

} // namespace

// Returns 0 when there is no card or its capabilities cannot be read, leaving audio mode off.
// Otherwise it forces N points, replaces any rate index below that of 44100 with 48 kHz, replaces
// 8 bits with 16, and sets m_fDt from the rate.
int BeginAudioMeasurement(CKymoDoc& doc, ISoundCard* card) {
    IDocumentUi& ui = doc.Ui();
    ClearAccumulators(doc);
    doc.m_nRealUpdates = 0;
    doc.m_bDualCh = 0;
    doc.m_bCorrMode = 0;
    WaveInCaps caps;
    if (!card || card->GetInDevCaps(caps) != mmres::NoError) {
        ReportNoSoundCard(ui);
        return 0;
    }
    doc.m_nPoints = kN;
    doc.m_bAudioMode = 1;
    if (doc.m_nMeasRate < meas::IndexOfRate(44100)) {
        ui.ShowMessage(audiomsg::kNoRate);
        doc.m_nMeasRate = meas::kRate48000;
    }
    doc.m_fDt = 1.0f / static_cast<float>(meas::RateOfIndex(doc.m_nMeasRate));
    if (doc.m_nMeasBits == meas::kBits8) {
        ui.ShowMessage(audiomsg::kNo8Bit);
        doc.m_nMeasBits = meas::kBits16;
    }
    return 1;
}

void FinishAudioMeasurement(CKymoDoc& doc) {
    doc.m_bAudioMode = 0;
    // A run that delivered updates is shown as the audio measurement on both channels. A run with
    // none shows nothing and stops play.
    doc.disp_mode1 = doc.m_nRealUpdates != 0 ? kind::AudioMeasurement : kind::None;
    if (doc.m_nRealUpdates != 0)
        doc.disp_mode3 = chan::Both;
    else
        doc.OnStopPlay();
    doc.m_bRealBusy = 0;
    doc.UpdateAllViews();
}

// Clamps the stored settings: a width code outside 1 .. 3 becomes 1, and a mode outside
// Synchronous .. Manual becomes Direct. The result top level becomes its tenth clamped to ±5, so
// 30 gives 3, 70 gives 5 and -25 gives -2. In manual mode only THD is ticked.
CAudioMeasPanel::CAudioMeasPanel(CKymoDoc& doc, ISoundCard& card)
    : m_doc(doc), m_trace(doc, [](int) { return true; }),
      m_engine(std::make_unique<CAudioEngine>(card, doc)), m_tsp(MakeTsp(kT, kT / 4)) {
    m_trace.Apply();
    m_nRate = meas::RateOfIndex(doc.m_nMeasRate);
    m_nWidthCode = doc.m_nMeasBits >= 1 && doc.m_nMeasBits <= 3 ? doc.m_nMeasBits : 1;
    // The engine's callbacks capture this, and the destructor stops the engine before any member
    // is destroyed.
    m_engine->SetFill([this](int i, std::uint8_t* in, std::uint8_t* out, std::uint32_t len) {
        Fill(i, in, out, len);
    });
    m_engine->SetHandOver([this] { HandOver(); });
    m_results.m_nRate = m_nRate;
    m_results.m_nWidthCode = m_nWidthCode;
    m_nMode = doc.m_nAudioMeasMode >= Synchronous && doc.m_nAudioMeasMode <= Manual
                  ? doc.m_nAudioMeasMode
                  : Direct;
    if (m_nMode == Manual) {
        m_items.fill(false);
        m_items[CAudioResults::Thd] = true;
    }
    m_bBandLimit = doc.m_bBandLimit != 0;
    m_nOtherTopLevelStep = std::clamp(doc.m_nResultTopLevel / 10, -kTopLevelSteps, kTopLevelSteps);
}

CAudioMeasPanel::~CAudioMeasPanel() {
    m_engine->StopRSound();
}

SoundDuplex& CAudioMeasPanel::Engine() {
    return *m_engine;
}

bool CAudioMeasPanel::IsRunning() const {
    return m_engine->IsRunning();
}

// Resets per-step counting and the analyzer's accumulation but leaves m_nStep as it is.
void CAudioMeasPanel::ClearCounters() {
    m_nSettle = 0;
    m_nPhase = 0;
    m_nAnalysed = 0;
    m_nBlockCounter = 0;
    m_doc.m_nRealUpdates = 0;
    m_analyzer.Clear();
}

// Two top levels are kept, one for the live display and one for result graphs. The active one sits
// in the document and the other in m_nOtherTopLevelStep, and swapping exchanges them. Repeating
// the same request changes nothing.
void CAudioMeasPanel::UseResultTopLevel(bool result) {
    if (m_bResultTopLevel == result) return;
    std::swap(m_doc.m_nTopLevelStep, m_nOtherTopLevelStep);
    m_doc.m_nTopLevel = m_doc.m_nTopLevelStep * 10;
    m_bResultTopLevel = result;
}

// Refuses while running. Starts at step 0 with the loop-delay tracking unknown (-1) and the result
// store rewound. The capture buffer holds one N-frame block. If the engine will not start, the
// card's result text is shown when there is one.
bool CAudioMeasPanel::OnStart() {
    IDocumentUi& ui = m_doc.Ui();
    UseResultTopLevel(false);
    if (IsRunning()) {
        ui.ShowMessage(sndmsg::kMeasuring);
        return false;
    }
    // Every item plays its test signal and reads it back on both inputs.
    WarnStimulusNotCarried(ui, m_engine->Card(), {1, 2});
    ClearCounters();
    m_nStep = 0;
    m_nLoud = 0;
    m_nRounds = 0;
    m_nHandled = 0;
    m_nTspWritten = -1;
    m_nArrival = -1;
    m_engine->SetLoopDelayFrames(-1);
    m_bFinished = false;
    m_bLevelTaken = false;
    m_results.Rewind();
    m_measured.fill(false);
    m_doc.m_bAveraging = 0;
    m_doc.m_nPoints = kN;
    m_capture.assign(static_cast<std::size_t>(kN) * audio::ContainerFrameBytes(m_nWidthCode), 0);
    if (!m_engine->initRSound(m_nRate, m_nWidthCode, 2, kN)) {
        ui.ShowMessage(m_engine->OpenFailed()
                           ? WithCardReason(audiomsg::kInitFailed, m_engine->Card())
                           : std::string(audiomsg::kInitFailed));
        return false;
    }
    m_nBlockInterval = BlockInterval();
    if (!m_engine->StartRSound()) {
        if (const char* code = StartResultText(m_engine->LastResult())) ui.ShowMessage(code);
        ui.ShowMessage(sndmsg::kMeasuring);
        return false;
    }
    return true;
}

// Blocks skipped between analysed ones, truncated. For example, 10 tenths at 48000 with N = 16384
// is 1.0 / 0.3413 = 2.93, which gives 2, so Fill analyses every third usable block. An interval of
// 0 analyses every block.
int CAudioMeasPanel::BlockInterval() const {
    return static_cast<int>(m_doc.m_nIntervalTenths * 0.1 / (static_cast<double>(kN) / m_nRate));
}

void CAudioMeasPanel::OnStop() {
    if (!m_engine->StopRSound()) m_doc.Ui().ShowMessage(sndmsg::kNotMeasuring);
    // In manual mode StepResult clears m_measured each round, so the flags name only the last item
    // measured.
    if (m_nMode == Manual) StoreMeasuredFlags();
    StopSteps();
}

void CAudioMeasPanel::StopSteps() {
    UseResultTopLevel(false);
    m_doc.m_nPoints = kN;
    ClearCounters();
    m_doc.m_bAveraging = 0;
    m_doc.m_bRealBusy = 0;
}

void CAudioMeasPanel::StoreMeasuredFlags() {
    for (int i = 0; i < CAudioResults::kItems; ++i) m_results.m_nFlags[i] = m_measured[i] ? 1 : 0;
}

// Swaps the live top level back first, so the document keeps the live step and the result level is
// saved as the other step times 10 for the next constructor.
void CAudioMeasPanel::Close() {
    if (IsRunning()) m_engine->StopRSound();
    UseResultTopLevel(false);
    m_doc.m_bRealBusy = 0;
    m_doc.m_nMeasRate = RateIndexOf(m_nRate);
    m_doc.m_nMeasBits = m_nWidthCode;
    m_doc.m_nAudioMeasMode = m_nMode;
    m_doc.m_bBandLimit = m_bBandLimit ? 1 : 0;
    m_doc.m_nResultTopLevel = m_nOtherTopLevelStep * 10;
}

void CAudioMeasPanel::ClearAll() {
    m_results.Clear();
    m_fMonitor[0] = m_fMonitor[1] = 0.0;
}

// Needs the engine started by OnStart. While still at step 0 with nothing accumulated or analysed,
// the input level has not been read, so the run does not advance to step 1.
void CAudioMeasPanel::OnRun() {
    if (!IsRunning()) {
        m_doc.Ui().ShowMessage(audiomsg::kCalibrateFirst);
        return;
    }
    if (m_nStep == 0 && m_analyzer.Accumulated() == 0 && m_nAnalysed == 0) return;
    ClearAll();
    m_nStep = 1;
    ClearCounters();
    m_doc.m_bAveraging = 1;
}

// The copied levels become the S/N reference that ComputeItem uses for step 3 in manual mode.
void CAudioMeasPanel::OnTakeReference() {
    if (m_nMode != Manual) return;
    if (!IsRunning()) {
        m_doc.Ui().ShowMessage(audiomsg::kStartBeforeReference);
        return;
    }
    m_fRefLevel[0] = m_fLevel[0];
    m_fRefLevel[1] = m_fLevel[1];
}

void CAudioMeasPanel::OnBandLimit() {
    m_bBandLimit = !m_bBandLimit;
    Recompute();
}

// Switching to manual keeps only the THD result slots: all slots are saved, zeroed, and then the
// THD range is restored.
void CAudioMeasPanel::SetMode(int mode) {
    m_nLoud = 0;
    if (mode == Manual) {
        m_doc.Ui().ShowMessage(audiomsg::kManualModeNotice);
        m_items.fill(false);
        m_items[CAudioResults::Thd] = true;
        const auto thd = m_results.m_fResult;
        m_results.m_fResult.fill(0.0f);
        const int first = CAudioResults::FirstSlot(CAudioResults::Thd);
        for (int i = first; i < first + CAudioResults::SlotCount(CAudioResults::Thd); ++i)
            m_results.m_fResult[i] = thd[i];
    } else if (mode == Synchronous) {
        m_doc.Ui().ShowMessage(audiomsg::kSynchronousRateNotice);
    }
    m_nMode = mode;
}

// In manual mode frequency response and crosstalk cannot change, and ticking an item unticks all
// others, so exactly one stays ticked. Unticking any item zeroes its result slots.
void CAudioMeasPanel::SetItem(int item, bool on) {
    if (m_nMode == Manual &&
        (item == CAudioResults::FreqResponse || item == CAudioResults::Crosstalk))
        return;
    if (m_nMode == Manual && on) m_items.fill(false);
    m_items[item] = on;
    if (!on)
        std::fill(m_results.m_fResult.begin() + CAudioResults::FirstSlot(item),
                  m_results.m_fResult.begin() + CAudioResults::FirstSlot(item) +
                      CAudioResults::SlotCount(item),
                  0.0f);
}

void CAudioMeasPanel::SetAll(bool on) {
    if (!on) {
        m_items.fill(false);
        ClearAll();
        return;
    }
    if (m_nMode == Manual) {
        m_items.fill(false);
        m_items[CAudioResults::Thd] = true;
    } else {
        m_items.fill(true);
    }
}

// The engine runs at the old rate, so it is stopped first, and results taken at the old rate are
// cleared.
void CAudioMeasPanel::SetRate(int rate) {
    if (IsRunning()) OnStop();
    m_nRate = rate;
    m_results.m_nRate = rate;
    m_doc.m_nMeasRate = RateIndexOf(rate);
    m_doc.m_fDt = 1.0f / static_cast<float>(rate);
    ClearAll();
}

void CAudioMeasPanel::SetWidthCode(int code) {
    if (IsRunning()) OnStop();
    m_nWidthCode = code >= 1 && code <= 3 ? code : 1;
    m_results.m_nWidthCode = m_nWidthCode;
    ClearAll();
}

void CAudioMeasPanel::OnRateButton() {
    // Cycles 44.1 → 48 → 96 → 44.1 kHz; any other rate goes to 44.1 kHz.
    SetRate(m_nRate == 44100 ? 48000 : m_nRate == 48000 ? 96000 : 44100);
}

void CAudioMeasPanel::OnWidthButton() {
    // code % 3 + 1 maps 1 → 2, 2 → 3 and 3 → 1. The top level shifts up when leaving 1 and down
    // when wrapping from 3.
    const int next = m_nWidthCode % 3 + 1;
    if (m_nWidthCode == 1) StepTopLevel(m_doc, kWidthTopLevelSteps);
    if (m_nWidthCode == 3) StepTopLevel(m_doc, -kWidthTopLevelSteps);
    SetWidthCode(next);
}

void CAudioMeasPanel::OnAverage() {
    m_doc.m_bAveraging = m_doc.m_bAveraging ? 0 : 1;
    // Turning averaging on clears the analyzer so that the average starts from the next block.
    if (m_doc.m_bAveraging) m_analyzer.Clear();
    m_doc.m_nRealUpdates = 0;
}

int CAudioMeasPanel::OnWave() {
    m_items.fill(true);
    AudioTestSettings s;
    s.rate = m_nRate;
    s.widthCode = m_nWidthCode;
    s.thdFreq = m_nThdFreq;
    s.imFreq1 = m_nImFreq[0];
    s.imFreq2 = m_nImFreq[1];
    return SaveAudioTestFiles(m_doc.Ui(), s);
}

void CAudioMeasPanel::OnIntervalSpin(int delta) {
    m_doc.m_nIntervalTenths = std::clamp(m_doc.m_nIntervalTenths + delta, 0, kMaxIntervalTenths);
    m_nBlockInterval = BlockInterval();
}

void CAudioMeasPanel::OnTopLevelSpin(int delta) {
    StepTopLevel(m_doc, delta);
}

void CAudioMeasPanel::OnDynamicRangeSpin(int delta) {
    StepDynamicRange(m_doc, delta);
}

std::string CAudioMeasPanel::IntervalText() const {
    char text[16];
    // For example, 15 tenths gives "1.5".
    std::snprintf(text, sizeof text, "%.1f", m_doc.m_nIntervalTenths * 0.1);
    return text;
}

std::string CAudioMeasPanel::TopLevelText() const {
    return std::to_string(m_doc.m_nTopLevelStep * 10);
}

std::string CAudioMeasPanel::DynamicRangeText() const {
    return std::to_string(m_doc.m_nDynamicRangeStep * 10);
}

std::string CAudioMeasPanel::RateText() const {
    return m_nRate == 44100 ? "Fs=44.1kHz" : m_nRate == 48000 ? "Fs=48kHz" : "Fs=96kHz";
}

std::string CAudioMeasPanel::WidthText() const {
    return "Bit=" + std::to_string(audio::FileBits(m_nWidthCode));
}

std::string CAudioMeasPanel::FreqRowLabel(int row) const {
    const int f = row == 0 ? m_nF1 : m_nF2;
    char text[32];
    // Frequencies of 1 kHz and above are shown in whole kHz, truncated, so 1500 gives "1kHz".
    if (f >= 1000)
        std::snprintf(text, sizeof text, "%dkHz", f / 1000);
    else
        std::snprintf(text, sizeof text, "%dHz", f);
    return text;
}

std::string CAudioMeasPanel::DeviceText() const {
    return InputDeviceText(m_engine->Card());
}

// Checks the fields in the order below. The first failure is recorded in m_nDetailFault and shown
// as an error, and nothing is stored. On success the values are stored, results are recomputed,
// and a stored frequency response is redrawn.
bool CAudioMeasPanel::SetDetail(int thdFreq, int thdDb, int im1, int im2, int im1Db, int im2Db,
                                int f1, int f2) {
    enum Field { ThdFreq, ThdDb, Im1, Im2, Im1Db, Im2Db, F1, F2 };
    IDocumentUi& ui = m_doc.Ui();
    const auto fail = [&](int field, const std::string& text) {
        m_nDetailFault = field;
        ui.ShowMessage(text, MessageIcon::Error);
        return false;
    };
    char buf[256];
    const int r = m_nRate;
    if (thdDb < -40 || thdDb > 0) return fail(ThdDb, audiomsg::kThdLevelRange);
    if (im1Db < -40 || im1Db > -3) return fail(Im1Db, audiomsg::kImLevelRange);
    if (im2Db < -40 || im2Db > -3) return fail(Im2Db, audiomsg::kImLevelRange);
    // The two IM tones' linear amplitudes may not add up to more than 1: -6 and -6 dB give 0.501 +
    // 0.501 = 1.002, which is rejected.
    if (std::pow(10.0, im1Db / 20.0) + std::pow(10.0, im2Db / 20.0) > 1.0) {
        std::snprintf(buf, sizeof buf, audiomsg::kImLevelsTooHigh,
                      static_cast<int>(20.0 * std::log10(2.0 * std::pow(10.0, im2Db / 20.0))));
        return fail(Im2Db, buf);
    }
    // At 48000 the THD and IM tones may go up to 10560 Hz, and the message shows 10.
    const int top = static_cast<int>(0.22 * r);
    const int topK = static_cast<int>(0.00022 * r);
    if (thdFreq < 40 || thdFreq > top) {
        std::snprintf(buf, sizeof buf, audiomsg::kThdFreqRange, topK);
        return fail(ThdFreq, buf);
    }
    if (im1 < 60 || im1 > top) {
        std::snprintf(buf, sizeof buf, audiomsg::kIm1FreqRange, topK);
        return fail(Im1, buf);
    }
    if (im2 < 60 || im2 > top) {
        std::snprintf(buf, sizeof buf, audiomsg::kIm2FreqRange, topK);
        return fail(Im2, buf);
    }
    for (int i = 0; i < 2; ++i) {
        const int f = i == 0 ? f1 : f2;
        // The display frequencies may go from 20 Hz up to the same fraction of the rate that
        // UpperBin uses at 44.1 kHz. At 48000 the message shows 48000 / 2200 = 21.
        if (f < 20 || f > 0.45454545454545453 * r) {
            std::snprintf(buf, sizeof buf, audiomsg::kFreqDisplayRange, r / 2200);
            return fail(i == 0 ? F1 : F2, buf);
        }
    }
    m_nDetailFault = -1;
    m_nThdFreq = thdFreq;
    m_nThdDb = thdDb;
    m_nImFreq[0] = im1;
    m_nImFreq[1] = im2;
    m_nImDb[0] = im1Db;
    m_nImDb[1] = im2Db;
    m_nF1 = f1;
    m_nF2 = f2;
    Recompute();
    if (m_results.m_nFlags[CAudioResults::FreqResponse] == 1)
        ShowGraph(CAudioResults::FreqResponse);
    return true;
}

bool CAudioMeasPanel::StepTicked(int step) const {
    const int item = ItemOfStep(step);
    // The calibration step and steps past the last have no item and always run.
    return item < 0 || m_items[item];
}

void CAudioMeasPanel::WriteSignal(std::uint8_t* out, std::uint32_t len) {
    audio::StepSignalSettings settings;
    settings.rate = m_nRate;
    settings.widthCode = m_nWidthCode;
    settings.thdFreq = m_nThdFreq;
    settings.thdDb = m_nThdDb;
    for (int i = 0; i < 2; ++i) {
        settings.imFreq[i] = m_nImFreq[i];
        settings.imDb[i] = m_nImDb[i];
    }
    audio::WriteStepSignal(audio::StepOf(m_nStep), settings, m_tsp, m_nPhase, out, len);
}

void CAudioMeasPanel::Fill(int index, std::uint8_t* in, std::uint8_t* out, std::uint32_t len) {
    // Cleared first, so HandOver only posts a spectrum when this buffer was analysed.
    m_bHandOver = false;
    // Counts every buffer handled. Multiplied by the frames per buffer, it gives the absolute
    // frame positions used for loop-delay tracking.
    ++m_nHandled;
    // After eight analysed blocks of an item step, its result is stored. Manual mode repeats the
    // same step with the store rewound, while the other modes advance to the next step with a
    // fresh analyzer.
    if (m_nAnalysed >= kAnalysedPerItem && m_nStep >= 1 && m_nStep <= 9) {
        StepResult();
        m_nAnalysed = 0;
        m_nSettle = 0;
        if (m_nMode == Manual) {
            m_results.Rewind();
        } else {
            ++m_nStep;
            m_nPhase = 0;
            m_doc.m_nRealUpdates = 0;
            m_analyzer.Clear();
        }
    }
    // Past the last step, output is silenced and nothing is analysed. m_bFinished makes HandOver
    // stop the engine.
    if (m_nStep >= kDone) {
        // The flags name the items whose curves this run stored (synchronous mode measures every
        // item whatever the boxes say); the boxes follow them.
        StoreMeasuredFlags();
        for (int i = 0; i < CAudioResults::kItems; ++i) m_items[i] = m_measured[i];
        m_bFinished = true;
        if (out) std::memset(out, 0, len);
        return;
    }
    // The input is copied before unticked steps are skipped, and sine steps analyse this copy.
    std::memcpy(m_capture.data(), in, std::min<std::size_t>(len, m_capture.size()));
    if (m_nMode != Synchronous) {
        while (m_nStep >= 1 && m_nStep <= 9 && !StepTicked(m_nStep)) {
            ++m_nStep;
            m_nPhase = 0;
        }
        if (m_nStep > 9) m_nStep = kDone;
    }
    if (out) {
        // Only direct mode writes test signals; other modes, and the finished run, output silence.
        if (m_nMode == Direct && m_nStep < kDone) {
            const bool tspBegins = TspStep(m_nStep) && m_nPhase == 0;
            WriteSignal(out, len);
            if (tspBegins) NoteTspWritten(out, len);
        } else {
            std::memset(out, 0, len);
        }
    }
    if (m_nStep >= kDone) return;
    ++m_nSettle;
    // The first settling - 1 buffers of each step are dropped: buffers 1 .. 7 outside manual mode,
    // and 1 .. 8 in manual mode. HoldsTestSignal still runs on them so the TSP onset is followed.
    const int settling = m_nMode == Manual ? 9 : 8;
    m_doc.m_nPoints = audio::StepOf(m_nStep).points;
    const bool whole = HoldsTestSignal(in, len);
    if (m_nSettle < settling) return;
    // A block captured while an output gap may be returning through the loop is counted and
    // skipped.
    if (m_nMode == Direct && m_engine->OutputRanDry()) {
        m_engine->CountAfterGap();
        return;
    }
    if (!whole) {
        m_engine->CountNotWhole();
        return;
    }
    // With m_nBlockInterval = 2, counts 1 and 2 return and count 3 is analysed, after which the
    // counter resets.
    if (++m_nBlockCounter <= m_nBlockInterval) return;
    m_nBlockCounter = 0;
    const int step = m_nStep;
    AnalyseBlock(index, in, len);
    // The lead-in block that starts the items (synchronous mode) is no block of step 1: counted,
    // it would move every item's analysis onto the first blocks of its section of the test file,
    // where the tail of the previous section arrives with the card's delay.
    if (m_nStep == step) ++m_nAnalysed;
    m_bHandOver = true;
}

long long CAudioMeasPanel::NotWholeBlocks() const {
    return m_engine->Stats().notWhole + m_engine->Stats().afterGap;
}

// Direct mode: a TSP step's block holds the TSP whole when its onset was found at the same
// place as in the buffer before (the buffer holds two periods, so the place repeats); a block
// without an onset, or whose onset moved (the TSP began inside it), is measured again. A block
// captured while a gap of the output may be coming back through the loop is left out by Fill.
// Called for every buffer of a step, settling ones too, to follow the onset.
bool CAudioMeasPanel::HoldsTestSignal(const std::uint8_t* in, std::uint32_t len) {
    // Outside direct-mode TSP steps, onset tracking is dropped and every block counts as whole.
    if (m_nMode != Direct || !TspStep(m_nStep)) {
        m_tspOnset.reset();
        return true;
    }
    bool found = false;
    const std::size_t start =
        audio::TspOnsetStart(in, len, m_nStep == 8 ? 1 : 0, m_nWidthCode, &found);
    // The buffer holds two TSP periods, so one period is half its bytes.
    const std::size_t period = std::max<std::size_t>(len / 2, 1);
    bool same = false;
    if (found && m_tspOnset) {
        // Circular distance between the two onsets within a period. With period 32768, a previous
        // onset of 100 and a new start of 32700, d = 32600, and min(32600, 168) = 168 ≤ 512, so
        // the onset is the same.
        const std::size_t d = (start + period - *m_tspOnset % period) % period;
        same = std::min(d, period - d) <= kTspOnsetTolerance;
    }
    m_tspOnset = found ? std::optional<std::size_t>(start % period) : std::nullopt;
    // The first onset since the step's TSP was written gives the loop delay to the frame, once
    // the next buffer finds an onset a whole number of periods after it. When it does not, the
    // first onset was where the loop began passing sound part-way through the TSP, and the later
    // ones come whole periods after the TSP written: the step leaves the delay as it was.
    const auto arrival = [&] {
        // m_nHandled already counts this buffer, so the frames of the earlier buffers are
        // (m_nHandled - 1) times the frames per buffer.
        const long long frames = len / audio::ContainerFrameBytes(m_nWidthCode);
        return (m_nHandled - 1) * frames +
               audio::TspOnsetFrame(in, len, m_nStep == 8 ? 1 : 0, m_nWidthCode);
    };
    // The second onset either confirms the first, within 16 frames of a whole number of periods,
    // or is ignored. Either way both marks are reset, so each TSP write yields at most one delay.
    if (m_nArrival >= 0) {
        if (found) {
            const long long p =
                static_cast<long long>(period) / audio::ContainerFrameBytes(m_nWidthCode);
            const long long d = ((arrival() - m_nArrival) % p + p) % p;
            if (std::min(d, p - d) <= kTspArrivalTolerance)
                m_engine->SetLoopDelayFrames(m_nArrival - m_nTspWritten);
        }
        m_nArrival = -1;
        m_nTspWritten = -1;
    } else if (found && m_nTspWritten >= 0) {
        m_nArrival = arrival();
    }
    return same;
}

// The first buffer of a TSP step was written into `out`, to be played from the end of the
// buffer being handled: where its onset will be looked for.
void CAudioMeasPanel::NoteTspWritten(const std::uint8_t* out, std::uint32_t len) {
    // The written buffer plays after the one being handled, so it starts m_nHandled buffers in. If
    // no onset is found in what was written, the mark stays unknown.
    const long long own = audio::TspOnsetFrame(out, len, m_nStep == 8 ? 1 : 0, m_nWidthCode);
    const long long frames = len / audio::ContainerFrameBytes(m_nWidthCode);
    m_nTspWritten = own < 0 ? -1 : m_nHandled * frames + own;
    m_nArrival = -1;
}

long long CAudioMeasPanel::LoopDelayFrames() const {
    return m_engine->LoopDelayFrames();
}

void CAudioMeasPanel::AnalyseBlock(int index, const std::uint8_t* in, std::uint32_t len) {
    const float offset[2] = {m_doc.m_fOffset16L, m_doc.m_fOffset16R};
    const bool averaging = m_doc.m_bAveraging != 0;
    // Sine steps analyse the whole N-point capture. TSP steps copy one period (T points) starting
    // at the onset found in this buffer.
    if (!TspStep(m_nStep)) {
        m_doc.m_bAudioMode = 1;
        m_analyzer.Analyse(m_capture.data(), kN, m_nWidthCode, offset, averaging);
    } else {
        m_doc.m_bAudioMode = 0;
        const std::size_t start = audio::TspOnsetStart(in, len, m_nStep == 8 ? 1 : 0, m_nWidthCode);
        std::memcpy(m_capture.data(), in + start, len / 2);
        m_analyzer.Analyse(m_capture.data(), kT, m_nWidthCode, offset, averaging);
    }
    // Outside synchronous mode, the level is read from engine buffer index 0 of step 0.
    // Synchronous mode waits for the loud lead-in to end instead.
    if (m_nStep == 0 && (m_nMode == Synchronous || index == 0)) {
        float levels[2];
        audio::LevelsAt(m_analyzer.Left().data(), m_analyzer.Right().data(), kN, m_nRate, 1000.0,
                        levels);
        m_bLevelTaken = true;
        if (m_nMode != Synchronous) {
            m_fLevel[0] = levels[0];
            m_fLevel[1] = levels[1];
        } else if (levels[0] > kLoudDb || levels[1] > kLoudDb) {
            ++m_nLoud;
            std::copy(m_fLoudLevel[1], m_fLoudLevel[1] + 2, m_fLoudLevel[0]);
            m_fLevel[0] = m_fLoudLevel[1][0];
            m_fLevel[1] = m_fLoudLevel[1][1];
            m_fLoudLevel[1][0] = levels[0];
            m_fLoudLevel[1][1] = levels[1];
        } else if (m_nLoud > 3) {
            m_fLevel[0] = m_fLoudLevel[0][0];
            m_fLevel[1] = m_fLoudLevel[0][1];
            m_nStep = 1;
            ClearCounters();
            m_doc.m_bAveraging = 1;
            m_nLoud = 0;
        } else {
            m_nLoud = 0;
        }
    }
    ShowToDocument(m_analyzer.Left(), m_analyzer.Right(), m_analyzer.Points());
}

void CAudioMeasPanel::ShowToDocument(const std::vector<float>& l, const std::vector<float>& r,
                                     int points) {
    // Copies are bounded by the document's spectrum size; the waves are bounded by their own size.
    const int n = std::min<int>(points, static_cast<int>(m_doc.m_fRe.size()));
    std::copy(l.begin(), l.begin() + n, m_doc.m_fRe.begin());
    std::copy(r.begin(), r.begin() + n, m_doc.m_fOpRe.begin());
    std::fill(m_doc.m_fIm.begin(), m_doc.m_fIm.begin() + n, 0.0f);
    std::fill(m_doc.m_fOpIm.begin(), m_doc.m_fOpIm.begin() + n, 0.0f);
    for (int c = 0; c < 2; ++c) {
        auto& wave = c == 0 ? m_doc.m_fWave1 : m_doc.m_fWave2;
        const auto& src = m_analyzer.Wave(c);
        std::copy(src.begin(), src.begin() + std::min<std::size_t>(wave.size(), points),
                  wave.begin());
    }
}

void CAudioMeasPanel::HandOver() {
    if (m_bFinished) {
        m_engine->StopRSound();
        StopSteps();
        return;
    }
    // m_bRealBusy stays set until it is cleared elsewhere, so spectra that arrive while the
    // document is busy are skipped rather than queued.
    if (!m_bHandOver || m_doc.m_bRealBusy) return;
    m_doc.m_bRealBusy = 1;
    m_doc.m_nPoints = m_analyzer.Points();
    m_doc.ProcessRealtime(realtime::kAudioSpectrum);
}

void CAudioMeasPanel::StepResult() {
    // Copied because ComputeItem normalises its arrays in place.
    std::vector<float> l = m_analyzer.Left(), r = m_analyzer.Right();
    if (m_nMode == Manual) m_measured.fill(false); // the store keeps the latest round only
    if (!ComputeItem(m_nStep, l, r, false)) {
        // Never expected (ON rewinds the store, which holds a whole run): the run ends with the
        // items stored so far rather than with curves that no flag describes.
        m_doc.Ui().ShowMessage(audiomsg::kStoreFull, MessageIcon::Error);
        m_nStep = kDone;
        return;
    }
    const int item = ItemOfStep(m_nStep);
    // The crosstalk item's curves come from steps 6 .. 9, so it counts as measured only when step
    // 9's curves are stored.
    if (item >= 0 && (item != CAudioResults::Crosstalk || m_nStep == 9)) m_measured[item] = true;
    ++m_nRounds;
}

// The computation of a step on its spectra (left normalised); appends the step's curves when
// measured (not when recomputed from the store). False when the store had no room for them.
bool CAudioMeasPanel::ComputeItem(int step, std::vector<float>& l, std::vector<float>& r,
                                  bool fromStore) {
    auto& res = m_results.m_fResult;
    const bool band = m_bBandLimit;
    const float zero[2] = {0.0f, 0.0f};
    // Manual mode's reference levels serve the S/N; the dynamic range always refers to the
    // input level of step 0.
    const float* ref = fromStore ? zero : (m_nMode == Manual && step == 3 ? m_fRefLevel : m_fLevel);
    switch (step) {
    case 1: {
        float out[4];
        audio::FrequencyResponse(l.data(), r.data(), kT, m_nRate, m_nF1, m_nF2, out);
        std::copy(out, out + 4, res.begin() + CAudioResults::FreqF1L);
        break;
    }
    case 2: {
        const audio::ThdResult t = audio::Thd(l.data(), r.data(), kN, m_nRate, band);
        res[CAudioResults::ThdL] = t.thd[0], res[CAudioResults::ThdR] = t.thd[1];
        res[CAudioResults::ThdNL] = t.thdN[0], res[CAudioResults::ThdNR] = t.thdN[1];
        m_fMonitor[0] = std::trunc(t.fundamental);
        m_fMonitor[1] = 0.0;
        break;
    }
    case 3:
    case 4: {
        const audio::NoiseResult nr =
            audio::NoiseRatio(l.data(), r.data(), kN, m_nRate, band, ref, step == 4);
        const int at = audio::StepOf(step).firstSlot; // weighted L, R, then unweighted L, R
        res[at] = nr.weighted[0], res[at + 1] = nr.weighted[1];
        res[at + 2] = nr.unweighted[0], res[at + 3] = nr.unweighted[1];
        break;
    }
    case 5: {
        const audio::ImResult im = audio::ImDistortion(l.data(), r.data(), kN, m_nRate, band);
        res[CAudioResults::ImNL] = im.imN[0], res[CAudioResults::ImNR] = im.imN[1];
        m_fMonitor[0] = im.lower;
        m_fMonitor[1] = im.upper;
        break;
    }
    case 6:
    case 7: {
        float out[2];
        audio::Crosstalk(l.data(), r.data(), kN, m_nRate, out);
        // {at 1 kHz, at 10 kHz}: into R and L when L plays 1 kHz, into L and R when R does.
        res[audio::StepOf(step).firstSlot] = out[0];
        res[audio::StepOf(step).firstSlot + 1] = out[1];
        break;
    }
    case 8:
    case 9: {
        std::vector<float> ratio(kT, 0.0f);
        for (int k = 0; k < kT; ++k) {
            // Step 8 stores L/R and step 9 stores R/L, bin by bin, with 0 where the divisor is 0.
            const float num = step == 8 ? l[k] : r[k], den = step == 8 ? r[k] : l[k];
            ratio[k] = den != 0.0f ? num / den : 0.0f;
        }
        return fromStore || m_results.Append(ratio.data());
    }
    default:
        return true;
    }
    if (fromStore) return true;
    // Only the first T bins of each channel are stored, two curves per step. Because N/2 = T,
    // these are all the bins that the item functions read.
    l.resize(kT);
    r.resize(kT);
    return m_results.Append(l.data()) && m_results.Append(r.data());
}

void CAudioMeasPanel::Recompute() {
    auto& res = m_results.m_fResult;
    for (int item = 0; item < CAudioResults::kItems; ++item) {
        if (m_results.m_nFlags[item] != 1) {
            std::fill(res.begin() + CAudioResults::FirstSlot(item),
                      res.begin() + CAudioResults::FirstSlot(item) + CAudioResults::SlotCount(item),
                      0.0f);
            continue;
        }
        // Item i is recomputed by step i + 1, except item 5, which uses steps 6 and 7 on curve
        // pairs 0-1 and 2-3. Ratio steps 8 and 9 have no slots.
        const int steps[2] = {item == 5 ? 6 : item + 1, item == 5 ? 7 : 0};
        for (int s = 0; s < 2 && steps[s] != 0; ++s) {
            const float* lc = m_results.ItemCurves(item, 2 * s);
            const float* rc = m_results.ItemCurves(item, 2 * s + 1);
            if (!lc || !rc) continue;
            // Sine items get N-length arrays with T stored bins and zero padding, so functions
            // bounded by n/2 = T see every stored bin.
            const int n = item == 0 ? kT : kN;
            std::vector<float> l(n, 0.0f), r(n, 0.0f);
            std::copy(lc, lc + kT, l.begin());
            std::copy(rc, rc + kT, r.begin());
            ComputeItem(steps[s], l, r, true);
        }
    }
}

bool CAudioMeasPanel::ShowGraph(int item) {
    static const char* const kTitles[] = {"周波数特性",  "全高調波歪", "SN比",
                                          "ﾀﾞｲﾅﾐｯｸﾚﾝｼﾞ", "IM+N歪特性", "ｸﾛｽﾄｰｸ特性"};
    UseResultTopLevel(true);
    if (item < 0 || item >= CAudioResults::kItems || m_results.m_nFlags[item] != 1) {
        m_doc.Ui().ShowMessage(audiomsg::kNoData);
        return false;
    }
    // Colours flip on every call.
    m_doc.m_bSwapColours = m_doc.m_bSwapColours ? 0 : 1;
    // Crosstalk shows the ratio curves 4 and 5 stored by steps 8 and 9; the other items show
    // curves 0 and 1.
    const int offset = item == CAudioResults::Crosstalk ? 4 : 0;
    const float* lc = m_results.ItemCurves(item, offset);
    const float* rc = m_results.ItemCurves(item, offset + 1);
    if (!lc || !rc) return false;
    std::copy(lc, lc + kT, m_doc.m_fRe.begin());
    std::copy(rc, rc + kT, m_doc.m_fOpRe.begin());
    m_items[item] = true;
    m_doc.m_nPoints =
        item == CAudioResults::FreqResponse || item == CAudioResults::Crosstalk ? kT : kN;
    // When the document is busy, the curves are copied but no graph is posted.
    if (m_doc.m_bRealBusy) return true;
    m_doc.m_szGraphTitle = kTitles[item];
    m_doc.m_bRealBusy = 1;
    m_doc.ProcessRealtime(realtime::kAudioGraph);
    return true;
}

int CAudioMeasPanel::OnSave(const std::string& path) {
    IDocumentUi& ui = m_doc.Ui();
    ui.ShowMessage(path + audiomsg::kSaveAnnounceTail);
    // The extension is looked for anywhere in the path, and ".csv" is checked first, so a path
    // containing both is written as CSV.
    if (path.find(".csv") != std::string::npos) {
        AudioFile file;
        file.m_nExp = audio::kStoreExp;
        file.m_nValue1 = m_results.m_nRate;
        file.m_nValue2 = m_results.m_nWidthCode;
        file.m_fConditions = m_results.m_fResult;
        file.m_nFlags = m_results.m_nFlags;
        // The curve count comes from the file's flags and is bounded by what the store holds.
        const std::size_t values = static_cast<std::size_t>(file.CurveCount()) * kT;
        file.m_fCurves.assign(m_results.m_fStore.begin(),
                              m_results.m_fStore.begin() + static_cast<std::ptrdiff_t>(std::min(
                                                               values, m_results.m_fStore.size())));
        const std::string t =
            audio::CsvSummary(m_results, m_nF1, m_nF2, m_nRate, LoopDelayFrames());
        return WriteAudioCsv(ui, path, file, t);
    }
    if (path.find(".opr") != std::string::npos) return SaveAudioResults(ui, path, m_results);
    ui.ShowMessage(audiomsg::kNeedExtension);
    return 0;
}

int CAudioMeasPanel::OnSaveButton() {
    auto path =
        m_doc.Ui().AskSaveFileName("", "MeasureData(*.opr)|*.opr|MeasureData(*.csv)|*.csv||");
    if (!path) return 0;
    const std::size_t slash = path->find_last_of('/');
    // Appends ".csv" when the name after the last slash has no dot: "/tmp.d/run" becomes
    // "/tmp.d/run.csv".
    if (path->find('.', slash == std::string::npos ? 0 : slash) == std::string::npos)
        *path += ".csv";
    return OnSave(*path);
}

int CAudioMeasPanel::OnLoadButton() {
    const auto path = m_doc.Ui().AskOpenFileName("", "MeasureData(*.opr)|*.opr||");
    return path ? OnLoad(*path) : 0;
}

int CAudioMeasPanel::OnLoad(const std::string& path) {
    IDocumentUi& ui = m_doc.Ui();
    UseResultTopLevel(true);
    // A loaded file sets the rate and width and forces direct mode. Its flags tick the items, and
    // the results are recomputed from its curves. The first flagged item's graph is shown, and an
    // empty file still returns 1.
    if (!LoadAudioResults(ui, path, m_results)) return 0;
    m_nRate = m_results.m_nRate;
    m_nWidthCode = m_results.m_nWidthCode;
    m_doc.m_nSamplesPerSec = m_nRate;
    m_doc.m_nMeasRate = RateIndexOf(m_nRate);
    m_doc.m_fDt = 1.0f / static_cast<float>(m_nRate);
    m_doc.m_nPoints = kN;
    if (m_nMode != Direct) {
        ui.ShowMessage(audiomsg::kSwitchToDirect);
        m_nMode = Direct;
    }
    for (int i = 0; i < CAudioResults::kItems; ++i) m_items[i] = m_results.m_nFlags[i] == 1;
    Recompute();
    for (int i = 0; i < CAudioResults::kItems; ++i)
        if (m_results.m_nFlags[i] == 1) {
            ShowGraph(i);
            return 1;
        }
    ui.ShowMessage(audiomsg::kEmptyFile);
    return 1;
}

std::vector<std::string> CAudioMeasPanel::ResultLines() const {
    return audio::ResultLines(m_results, m_fLevel, m_nF1, m_nF2, m_fMonitor);
}
