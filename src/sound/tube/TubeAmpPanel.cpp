/*
 * Drives the virtual tube amplifier. BeginTubeAmp checks the card and coerces the rate and width.
 * The panel keeps its state in the document (TubeAmpState and the shared display fields) and owns
 * a CTubeEngine. A device is selected and the circuit, bias and values are set; OnCompute must
 * then succeed before OnStart opens the stream. Most setting changes stop the stream or clear the
 * computed flag. OnSave writes back the fields that TakeDevice reads.
 */
#include "sound/tube/TubeAmpPanel.h"

#include "sound/spectrum/LevelSteps.h"

#include "document/CKymoDoc.h"
#include "document/DocumentUi.h"
#include "sound/RealtimeCodes.h"
#include "sound/engine/SoundCard.h"
#include "sound/engine/SoundReports.h"
#include "sound/settings/MeasConditions.h"
#include "sound/tube/TubeEngine.h"
#include "sound/tube/TubeScope.h"
#include "tube/TubeBuiltins.h"
#include "tube/TubeChart.h"
#include "tube/TubeDataFolder.h"
#include "tube/TubeFile.h"
#include "tube/TubeMessages.h"
#include "tube/TubeValidation.h"

#include <algorithm>
#include <cstdio>

namespace {
// Width codes as stored in m_nMeasBits; SetWidthCode forces anything outside 1 .. 3 to 1.
constexpr int kWidth16 = 1, kWidth24 = 2, kWidth32 = 3;
constexpr int kPositionStep = 10; // percent per step of the position spins
// Bound of the Ep and Ip error spins, in percent either way.
constexpr int kMaxErrorPercent = 10;
constexpr int kWidthTopLevelSteps = 10;
// Frames per captured block: 8192 at 96 kHz and above, 4096 otherwise.
constexpr int kFramesAt96k = 8192;
constexpr int kFrames = 4096;
constexpr int kRate44100Index = 3;
} // namespace

int BeginTubeAmp(CKymoDoc& doc, ISoundCard* card) {
    IDocumentUi& ui = doc.Ui();
    WaveInCaps caps;
    // A null card, or a failing input-capabilities query, ends the set-up with the no-card report.
    if (!card || card->GetInDevCaps(caps) != mmres::NoError) {
        ReportNoSoundCard(ui);
        return 0;
    }
    if (doc.m_nMeasRate < kRate44100Index) {
        ui.ShowMessage(tubemsg::kRateTooLow);
        doc.m_nMeasRate = meas::kRate48000;
    }
    if (doc.m_nMeasBits == meas::kBits8) {
        ui.ShowMessage(tubemsg::kWidthTooLow);
        doc.m_nMeasBits = meas::kBits16;
    }
    return 1;
}

CTubeAmpPanel::CTubeAmpPanel(CKymoDoc& doc, ISoundCard& card)
    : m_doc(doc), m_trace(doc, [](int) { return true; }),
      m_engine(std::make_unique<CTubeEngine>(card, doc)) {
    // The trace controls accept every channel and are applied at once; the width code is then
    // normalised to 1 .. 3.
    m_trace.Apply();
    SetWidthCode(doc.m_nMeasBits);
    if (doc.m_nMeasRate < kRate44100Index) doc.m_nMeasRate = meas::kRate48000;
    // A negative device index means none has been chosen yet, so built-in device 0 is loaded.
    // Otherwise the stored Through state is restored on the new engine.
    if (State().device < 0)
        SelectDevice(0);
    else
        m_engine->Processor().SetThrough(State().through);
}

CTubeAmpPanel::~CTubeAmpPanel() {
    m_engine->StopRSound();
    m_doc.m_bLiveView = 0;
}

SoundDuplex& CTubeAmpPanel::Engine() {
    return *m_engine;
}

bool CTubeAmpPanel::IsRunning() const {
    return m_engine->IsRunning();
}

bool CTubeAmpPanel::IsThrough() const {
    return m_engine->Processor().Through();
}

int CTubeAmpPanel::Rate() const {
    return meas::RateOfIndex(m_doc.m_nMeasRate);
}

TubeAmpState& CTubeAmpPanel::State() {
    return TubeStateOf(m_doc);
}

const TubeAmpState& CTubeAmpPanel::State() const {
    return TubeStateOf(m_doc);
}

int CTubeAmpPanel::WidthCode() const {
    return m_doc.m_nMeasBits;
}

void CTubeAmpPanel::SetWidthCode(int code) {
    // Anything outside 1 .. 3 becomes 16 bits; for example, code 0 gives 1.
    m_doc.m_nMeasBits = code >= kWidth16 && code <= kWidth32 ? code : kWidth16;
}

int CTubeAmpPanel::Sweep() const {
    return State().sweep;
}

int CTubeAmpPanel::TriggerChannel() const {
    return m_doc.m_nTrigCh;
}

void CTubeAmpPanel::StopStream() {
    m_engine->StopRSound();
    m_doc.m_bRealBusy = 0;
    m_doc.m_bLiveView = 0;
}

void CTubeAmpPanel::TakeDevice(const TubeData& data, bool operating) {
    State().data = data;
    TakeTubeDevice(data, operating, State().settings);
    // The data and TakeTubeDevice's update happen in every case; the operating block's display
    // fields are taken only when operating is true.
    if (!operating) return;
    const auto& o = data.ope;
    State().sweep = o[TubeData::Sweep];
    m_doc.m_nTrigCh = o[TubeData::Trigger];
    m_doc.m_nMeasRate = o[TubeData::RateCode];
    // The top level moves only when the width crosses between 16 bits and 24/32 bits. For example,
    // 16 to 32 steps up by 10, while 24 to 32 does not move it.
    const bool wasWide = WidthCode() >= kWidth24;
    SetWidthCode(o[TubeData::WidthCode]);
    const bool wide = WidthCode() >= kWidth24;
    if (wide && !wasWide) StepTopLevel(m_doc, kWidthTopLevelSteps);
    if (wasWide && !wide) StepTopLevel(m_doc, -kWidthTopLevelSteps);
    m_doc.m_nCh1RangeExp = o[TubeData::RangeL];
    m_doc.m_nCh2RangeExp = o[TubeData::RangeR];
    // The file stores positions in percent and the document stores steps of 10 %. For example, 30
    // becomes step 3, and 35 truncates to 3.
    m_doc.m_nCh1PositionStep = o[TubeData::PositionL] / kPositionStep;
    m_doc.m_nCh2PositionStep = o[TubeData::PositionR] / kPositionStep;
    m_doc.m_bFixedPositions = o[TubeData::FixedPositions] != 0 ? 1 : 0;
    m_trace.Apply();
    State().through = o[TubeData::Through] != 0;
    m_engine->Processor().SetThrough(State().through);
}

bool CTubeAmpPanel::SelectDevice(int index, const std::string& path) {
    IDocumentUi& ui = m_doc.Ui();
    // The stream stops and the computation is invalidated before loading, even when the load then
    // fails.
    StopStream();
    m_bComputed = false;
    TubeData data;
    bool ok = false;
    if (index == tube::kMyTube) {
        std::string file = path;
        if (file.empty()) {
            // An empty path asks for a file; cancelling leaves it empty, which fails the load.
            const auto chosen = ui.AskOpenFileNameIn("", tubemsg::kReadFilter, TubeDataFolder());
            if (chosen) file = *chosen;
        }
        ok = !file.empty() && ReadTubeFile(ui, file, data) == 1;
    } else {
        ok = tube::BuiltinDevice(index, data);
    }
    ok = ok && ValidateTubeData(ui, data);
    bool operating = false;
    // Only a user file's operating block is validated and taken, so built-in devices leave the
    // panel's operating settings as they are.
    if (ok && index == tube::kMyTube) operating = ValidateTubeOperating(ui, data.ope);
    if (!ok) {
        ui.ShowMessage(tubemsg::kLoadFailed, MessageIcon::Error);
        return false;
    }
    // The device index changes only after the data proved valid.
    State().device = index;
    TakeDevice(data, operating);
    return true;
}

void CTubeAmpPanel::SetCircuit(int circuit) {
    if (IsRunning()) m_doc.Ui().ShowMessage(tubemsg::kMonitorStopped);
    StopStream();
    m_bComputed = false;
    TubeAmpSettings& settings = State().settings;
    settings.circuit = circuit;
    // The differential stage allows only constant-current bias.
    if (circuit == tube::kDifferential) settings.bias = tube::kBiasConstCurrent;
}

void CTubeAmpPanel::SetBias(int bias) {
    StopStream();
    m_bComputed = false;
    TubeAmpSettings& settings = State().settings;
    // For the same reason, the requested bias is ignored under the differential circuit.
    settings.bias = settings.circuit == tube::kDifferential ? tube::kBiasConstCurrent : bias;
}

bool CTubeAmpPanel::OnCompute() {
    IDocumentUi& ui = m_doc.Ui();
    StopStream();
    m_bComputed = false;
    TubeAmpSettings& settings = State().settings;
    const TubeSetup& up = settings.tube[0];
    // The upper tube's current and load and the wanted power must be positive; the negated
    // comparisons also reject NaN.
    if (!(up.current > 0.0) || !(up.load > 0.0) || !(settings.wanted > 0.0)) {
        ui.ShowMessage(tubemsg::kPositive, MessageIcon::Error);
        return false;
    }
    settings.rate = Rate();
    TubeAmpResult result;
    if (!ComputeTubeAmp(ui, State().data, settings, result)) return false;
    m_result = result;
    // Follower messages keep the stored result but leave the computed flag false, so ON stays
    // refused.
    const std::vector<std::string> followers = TubeFollowerMessages(result, settings.circuit);
    for (const std::string& text : followers) ui.ShowMessage(text, MessageIcon::Warning);
    if (!followers.empty()) return false;
    m_bComputed = true;
    // The model goes to the processor and a chart copy goes to the document. m_bRealBusy is raised
    // before ProcessRealtime draws the characteristics with the tube-curves code.
    m_engine->Processor().SetModel(result.model);
    auto chart = std::make_shared<TubeChart>();
    chart->data = State().data;
    chart->settings = settings;
    chart->result = result;
    m_doc.m_pTubeChart = std::move(chart);
    m_doc.m_bRealBusy = 1;
    m_doc.ProcessRealtime(realtime::kTubeCurves);
    return true;
}

bool CTubeAmpPanel::OnStart() {
    IDocumentUi& ui = m_doc.Ui();
    if (IsRunning()) {
        ui.ShowMessage(tubemsg::kRunning);
        return false;
    }
    if (!m_bComputed) {
        ui.ShowMessage(tubemsg::kNoPower);
        return false;
    }
    const int rate = Rate();
    // Block length and time step follow the rate: 96000 gives 8192 frames and dt ≈ 10.4 µs, while
    // 48000 gives 4096 frames.
    const int frames = rate >= 96000 ? kFramesAt96k : kFrames;
    m_doc.m_nPoints = frames;
    m_doc.m_fDt = 1.0f / static_cast<float>(rate);
    // Width, offsets and interval are handed to the engine before initRSound, which receives the
    // block length chosen above.
    m_engine->SetWidthCode(WidthCode());
    m_engine->Processor().SetOffsets(m_doc.m_fOffset16L, m_doc.m_fOffset16R);
    m_engine->SetIntervalTenths(m_doc.m_nIntervalTenths);
    if (!m_engine->initRSound(rate, WidthCode(), 2, frames)) {
        // An open failure is reported with the card's details; any other init failure gets the
        // generic message.
        if (m_engine->OpenFailed())
            ReportOpenFailure(ui, m_engine->Card());
        else
            ui.ShowMessage(tubemsg::kInitFailed);
        return false;
    }
    if (!m_engine->StartRSound()) {
        ui.ShowMessage(tubemsg::kRunning);
        return false;
    }
    m_doc.m_bLiveView = 1;
    return true;
}

void CTubeAmpPanel::OnStop() {
    // Stopping an idle stream shows a message, but the busy and live flags are cleared either way.
    if (!m_engine->StopRSound()) m_doc.Ui().ShowMessage(tubemsg::kNotRunning);
    m_doc.m_bRealBusy = 0;
    m_doc.m_bLiveView = 0;
}

void CTubeAmpPanel::Close() {
    StopStream();
}

void CTubeAmpPanel::OnThrough() {
    State().through = !State().through;
    m_engine->Processor().SetThrough(State().through);
}

int CTubeAmpPanel::OnSave() {
    StopStream();
    m_bComputed = false;
    const TubeAmpSettings& settings = State().settings;
    TubeData data = State().data;
    // Edits a copy of the device data: both tubes' supply, load, current and bias values overwrite
    // its per-tube table.
    for (int t = 0; t < 2; ++t) {
        const TubeSetup& s = settings.tube[t];
        data.both[TubeData::Supply][t] = static_cast<float>(s.supply);
        data.both[TubeData::Load][t] = static_cast<float>(s.load);
        data.both[TubeData::ConstCurrent][t] = static_cast<float>(s.current);
        data.both[TubeData::GridBias][t] = static_cast<float>(s.gridBias);
        data.both[TubeData::CathodeBias][t] = static_cast<float>(s.cathodeBias);
    }
    auto& o = data.ope;
    o[TubeData::RateCode] = m_doc.m_nMeasRate;
    o[TubeData::WidthCode] = WidthCode();
    o[TubeData::RangeL] = m_doc.m_nCh1RangeExp;
    o[TubeData::RangeR] = m_doc.m_nCh2RangeExp;
    // Positions go back to percent, the inverse of TakeDevice: step 3 writes 30.
    o[TubeData::PositionL] = m_doc.m_nCh1PositionStep * kPositionStep;
    o[TubeData::PositionR] = m_doc.m_nCh2PositionStep * kPositionStep;
    o[TubeData::FixedPositions] = m_doc.m_bFixedPositions != 0 ? 1 : 0;
    o[TubeData::Through] = IsThrough() ? 1 : 0;
    o[TubeData::Circuit] = settings.circuit;
    o[TubeData::Bias] = settings.bias;
    // Error percentages are truncated toward zero for the file; for example, -2.5 becomes -2.
    o[TubeData::EpErrorUpper] = static_cast<int>(settings.tube[0].epError);
    o[TubeData::EpErrorLower] = static_cast<int>(settings.tube[1].epError);
    o[TubeData::IpErrorUpper] = static_cast<int>(settings.tube[0].ipError);
    o[TubeData::IpErrorLower] = static_cast<int>(settings.tube[1].ipError);
    o[TubeData::Sweep] = Sweep();
    o[TubeData::Trigger] = TriggerChannel();
    return SaveTubeFile(m_doc.Ui(), data);
}

void CTubeAmpPanel::OnRateButton() {
    StopStream();
    // Cycles 44.1 kHz, then 48 kHz, then the index after 48 kHz, then back to 44.1 kHz. Any other
    // index goes to 44.1 kHz.
    m_doc.m_nMeasRate = m_doc.m_nMeasRate == meas::kRate48000  ? meas::kRate48000 + 1
                        : m_doc.m_nMeasRate == kRate44100Index ? meas::kRate48000
                                                               : kRate44100Index;
}

void CTubeAmpPanel::OnWidthButton() {
    StopStream();
    const int code = WidthCode();
    // code % 3 + 1 maps 1 to 2, 2 to 3 and 3 to 1. The top level moves only on the first and last
    // of these steps, and it moves before the code changes.
    if (code == kWidth16) StepTopLevel(m_doc, kWidthTopLevelSteps);
    if (code == kWidth32) StepTopLevel(m_doc, -kWidthTopLevelSteps);
    SetWidthCode(code % kWidth32 + 1);
}

void CTubeAmpPanel::OnErrorSpin(int which, int tube, int delta) {
    TubeSetup& s = State().settings.tube[tube == 0 ? 0 : 1];
    // which 0 selects the Ep error and any other value the Ip error; tube 0 is the upper tube and
    // any other the lower.
    double& error = which == 0 ? s.epError : s.ipError;
    // Spinning up (delta +1) lowers the error, so 3 becomes 2; the result stays within ±10.
    error = std::clamp(error - delta, -static_cast<double>(kMaxErrorPercent),
                       static_cast<double>(kMaxErrorPercent));
    m_bComputed = false;
}

void CTubeAmpPanel::OnSweepSpin(int delta) {
    int& sweep = State().sweep;
    sweep = std::clamp(sweep + delta, tubescope::kMinSweep, tubescope::kMaxSweep);
}

void CTubeAmpPanel::OnTrigger() {
    // Any nonzero channel becomes 0, and 0 becomes 1.
    m_doc.m_nTrigCh = m_doc.m_nTrigCh ? 0 : 1;
}

std::string CTubeAmpPanel::RateText() const {
    const int rate = Rate();
    // Any rate other than 44100 or 48000 shows as 96 kHz.
    return rate == 44100 ? "Fs=44.1kHz" : rate == 48000 ? "Fs=48kHz" : "Fs=96kHz";
}

std::string CTubeAmpPanel::WidthText() const {
    const int code = WidthCode();
    return code == kWidth16 ? "Bit=16" : code == kWidth24 ? "Bit=24" : "Bit=32";
}

std::string CTubeAmpPanel::SweepText() const {
    return TubeSweepText(Sweep());
}

std::vector<std::string> CTubeAmpPanel::BiasChoices() const {
    if (Settings().circuit == tube::kDifferential) return {"定電流"};
    return {"定電流ﾊﾞｲｱｽ+C", "ｸﾞﾘｯﾄﾞﾊﾞｲｱｽ", "ｶｿｰﾄﾞﾊﾞｲｱｽ", "ｶｿｰﾄﾞﾊﾞｲｱｽ+C"};
}

std::string CTubeAmpPanel::BiasLabel() const {
    // Grid bias maps to the grid voltage, both cathode methods to the cathode voltage, and every
    // other bias to the set current. BiasValue and SetBiasValue use the same mapping.
    switch (Settings().bias) {
    case tube::kBiasGrid:
        return "Gﾊﾞｲｱｽ電圧(V/球)";
    case tube::kBiasCathode:
    case tube::kBiasCathodeC:
        return "Cﾊﾞｲｱｽ電圧(V/球)";
    default:
        return "設定電流(mA/球)";
    }
}

double CTubeAmpPanel::BiasValue(int t) const {
    const TubeSetup& s = Settings().tube[t == 0 ? 0 : 1];
    switch (Settings().bias) {
    case tube::kBiasGrid:
        return s.gridBias;
    case tube::kBiasCathode:
    case tube::kBiasCathodeC:
        return s.cathodeBias;
    default:
        return s.current;
    }
}

void CTubeAmpPanel::SetBiasValue(int t, double value) {
    TubeSetup& s = Settings().tube[t == 0 ? 0 : 1];
    switch (Settings().bias) {
    case tube::kBiasGrid:
        s.gridBias = value;
        break;
    case tube::kBiasCathode:
    case tube::kBiasCathodeC:
        s.cathodeBias = value;
        break;
    default:
        s.current = value;
        break;
    }
}

std::string CTubeAmpPanel::ResultLabel() const {
    return Settings().bias == tube::kBiasCathode || Settings().bias == tube::kBiasCathodeC
               ? "ｶｿｰﾄﾞ抵抗値"
               : "ｶｿｰﾄﾞ電流値";
}

std::string CTubeAmpPanel::ResultText(int t) const {
    // The text is empty before a computation, and for the second tube of the kSingle circuit.
    if (!m_bComputed || (t != 0 && Settings().circuit == tube::kSingle)) return {};
    const TubeSolution& s = m_result.tube[t == 0 ? 0 : 1];
    char text[32];
    if (Settings().bias == tube::kBiasCathode || Settings().bias == tube::kBiasCathodeC) {
        // Cathode resistance shows as kΩ from 1.0 up, and below that in Ω (0.47 gives 470.0Ω).
        // Current shows as mA from 1.0 up, and below that in μA (0.25 gives 250.0μA).
        if (s.cathodeR >= 1.0)
            std::snprintf(text, sizeof text, "%.1fkΩ", s.cathodeR);
        else
            std::snprintf(text, sizeof text, "%.1fΩ", s.cathodeR * 1000.0);
    } else if (s.iq >= 1.0) {
        std::snprintf(text, sizeof text, "%.1fmA", s.iq);
    } else {
        std::snprintf(text, sizeof text, "%.1fμA", s.iq * 1000.0);
    }
    return text;
}
