/*
 * Drives the software radio: it keeps the settings and panel values, publishes the radio code and
 * band to the document, and on start checks the settings and designs the engine's modem. It then
 * either computes the designed response into the document's m_fRe/m_fIm or starts the sound. Panel
 * and IQ balance changes go to the modem at once, while settings changes wait for the next start.
 * Close settles the document a single time.
 */
#include "realtime/RadioTool.h"

#include "document/CKymoDoc.h"
#include "document/DataKinds.h"
#include "document/SavePath.h"
#include "filters/CascadeResponse.h"
#include "filters/FilterMessages.h"
#include "realtime/RadioMessages.h"
#include "realtime/RadioSettingsFile.h"
#include "realtime/RtFilterTool.h"
#include "realtime/RtMessages.h"
#include "sound/RealtimeCodes.h"
#include "sound/engine/SoundMessages.h"
#include "sound/engine/SoundReports.h"
#include "sound/settings/MeasConditions.h"
#include "sound/spectrum/LiveSpectrum.h"

#include <algorithm>
#include <complex>

namespace {

bool IsResponse(int display) {
    return display >= radiodisplay::Result && display <= radiodisplay::Individual;
}

} // namespace

// Begins from the default settings with cleared accumulators, 16-bit samples, no real-time updates
// counted and a reset waterfall.
CRadioTool::CRadioTool(CKymoDoc& doc, ISoundCard& card)
    : m_doc(doc), m_engine(std::make_unique<CRadioEngine>(card, doc)) {
    LoadRadioDefaults(m_s);
    doc.RebuildTwiddleTables();
    ClearAccumulators(doc);
    doc.m_nBitsPerSample = 16;
    doc.m_nRealUpdates = 0;
    doc.ProcessRealtime(realtime::kRadioWaterfallReset);
}

// Stops the sound before m_engine is destroyed with the object.
CRadioTool::~CRadioTool() {
    m_engine->StopRSound();
}

int CRadioTool::Rate() const {
    return RtRateOfIndex(m_nRateIndex);
}

void CRadioTool::SetRateIndex(int index) {
    m_nRateIndex = std::clamp(index, 0, kRtRateCount - 1);
}

// Two-sidedness comes from the code, not the mode. For example, receive only with m_mod 4 and
// Lin_RF gives code 14, so a 1500 Hz low-pass filter 2 is published as -1500 to 1500.
void CRadioTool::PublishDisplay() {
    m_doc.m_nRadioCode = RadioCode(m_s, m_panel.display);
    const RadioBand band = RadioBandOf(m_s, Rate(), IsTwoSidedRadioCode(m_doc.m_nRadioCode));
    m_doc.m_fRadioBandLow = band.low;
    m_doc.m_fRadioBandHigh = band.high;
}

// Returns whether the sound was running before the stop, which OnLoad and Close use to choose
// their messages.
bool CRadioTool::StopSound() {
    const bool running = m_engine->IsRunning();
    m_engine->StopRSound();
    return running;
}

// The bin response of every section of both filters is multiplied into the lower n/2 bins. Each
// bin j is then copied to n-1-j with its imaginary part negated. (order + 1) / 2 sections are
// used, so order 7 and order 8 both give 4. The method returns before anything is shown when n is
// below 2 or larger than the arrays.
void CRadioTool::ShowResponse() {
    const int n = m_doc.m_nPoints;
    if (n < 2 || n > static_cast<int>(m_doc.m_fRe.size())) return;
    CRadioModem& modem = m_engine->Modem();
    const double fs = Rate();
    std::vector<std::complex<double>> h(static_cast<std::size_t>(n / 2), 1.0);
    for (int f = 0; f < 2; ++f)
        for (int k = 0; k < (modem.Order(f) + 1) / 2; ++k)
            for (int j = 0; j < n / 2; ++j)
                h[j] *= StageBinResponse(modem.Table(f), k, false, fs, n, j);
    for (int j = 0; j < n / 2; ++j) {
        m_doc.m_fRe[j] = static_cast<float>(h[j].real());
        m_doc.m_fIm[j] = static_cast<float>(h[j].imag());
        m_doc.m_fRe[n - 1 - j] = m_doc.m_fRe[j];
        m_doc.m_fIm[n - 1 - j] = -m_doc.m_fIm[j];
    }
    m_bResponseShown = true;
    // The Result display shows the overall response. The Cumulative and Individual displays show
    // only filter 1's sections, starting at section 1.
    if (m_panel.display == radiodisplay::Result) {
        m_doc.ProcessRealtime(realtime::kIirImpulse);
        return;
    }
    m_doc.m_StageTable = modem.Table(0);
    m_doc.m_nStageSource = 0;
    m_doc.m_bStageCumulative = m_panel.display == radiodisplay::Cumulative ? 1 : 0;
    m_doc.m_nStageCount = (modem.Order(0) + 1) / 2;
    m_doc.m_nStageShown = 1;
    m_doc.ProcessRealtime(realtime::kIirStages);
}

// The sound is stopped and the rates are set before the check, so a refused start leaves nothing
// running. A failed design returns without a message here, because Design shows its own. A
// response display shows the designed response and returns false, so the sound is never started
// for it.
bool CRadioTool::OnStart() {
    IDocumentUi& ui = m_doc.Ui();
    StopSound();
    m_doc.m_nRealUpdates = 0;
    ClearAccumulators(m_doc);
    const int fs = Rate();
    m_doc.m_nMeasRate = RtMeasRateOfIndex(m_nRateIndex);
    m_doc.m_nSamplesPerSec = fs;
    m_doc.m_fDt = 1.0f / static_cast<float>(fs);
    const std::string failed = CheckRadioSettings(m_s, fs);
    if (!failed.empty()) {
        ui.ShowMessage(failed);
        return false;
    }
    PublishDisplay();
    CRadioModem& modem = m_engine->Modem();
    // The document's offsets are percentages and are converted to 16-bit sample units for the
    // source's DC removal.
    modem.SetOffsets(m_doc.m_fOffset16L * meas::kPercentTo16Bit,
                     m_doc.m_fOffset16R * meas::kPercentTo16Bit);
    if (!modem.Design(m_s, fs, ui)) return false;
    modem.SetPanel(m_panel);
    modem.Seed(m_seed);
    if (IsResponse(m_panel.display)) {
        ShowResponse();
        return false;
    }
    m_doc.RebuildTwiddleTables();
    m_engine->SetDisplay(m_panel.display);
    if (!m_engine->Start(fs)) {
        if (m_engine->OpenFailed()) ReportOpenFailure(ui, m_engine->Card());
        ui.ShowMessage(sndmsg::kFilterRunning);
        return false;
    }
    return true;
}

// The index is clamped to the new list. With both flags off the list holds only pass-through, so
// index 0 is the single valid entry, and the line source is selected and the sound stopped.
void CRadioTool::SetFlags(bool transmit, bool receive) {
    m_s.TrmFlg = transmit ? 1 : 0;
    m_s.RcvFlg = receive ? 1 : 0;
    const int count = static_cast<int>(ModeNames().size());
    m_s.m_mod = std::clamp(m_s.m_mod, 0, count - 1);
    if (!transmit && !receive) {
        m_s.m_mod = 0;
        m_panel.generator = false;
        StopSound();
    }
}

void CRadioTool::SetMode(int index) {
    m_s.m_mod = std::clamp(index, 0, static_cast<int>(ModeNames().size()) - 1);
}

void CRadioTool::SetPanel(const RadioPanel& p) {
    m_panel = p;
    m_engine->Modem().SetPanel(m_panel);
}

// Both steps are clamped to ±20 and take effect at the modem's next block.
void CRadioTool::SetIqBalance(int amplitude, int phase) {
    m_s.IQ_BalSpin = std::clamp(amplitude, -radiolimits::kMaxBalance, radiolimits::kMaxBalance);
    m_panel.iqPhase = std::clamp(phase, -radiolimits::kMaxBalance, radiolimits::kMaxBalance);
    m_engine->Modem().SetBalance(m_s.IQ_BalSpin);
    m_engine->Modem().SetPanel(m_panel);
}

// Restarting through OnStart re-checks the settings and redesigns both filters with the defaults.
void CRadioTool::OnDefault() {
    LoadRadioDefaults(m_s);
    if (IsRunning()) OnStart();
}

// Live displays other than Off are refused while stopped. Choosing Cumulative while running stops
// the sound. Choosing a response display while stopped calls OnStart, which computes the response
// and leaves the sound off.
bool CRadioTool::SetDisplay(int display) {
    display = std::clamp(display, radiodisplay::Result, radiodisplay::Off);
    if (!IsResponse(display) && display != radiodisplay::Off && !IsRunning()) {
        m_doc.Ui().ShowMessage(rtmsg::kStartBeforeChoosing);
        return false;
    }
    if (display == radiodisplay::Cumulative && IsRunning()) {
        StopSound();
        m_doc.Ui().ShowMessage(rtmsg::kSlowStopSelect);
    }
    m_panel.display = display;
    m_engine->SetDisplay(display);
    PublishDisplay();
    if (IsResponse(display) && !IsRunning()) OnStart();
    return true;
}

// The engine stays muted until the file is written or the choice is abandoned. An empty or
// cancelled name writes nothing and returns 0.
int CRadioTool::OnSave(const std::string& path) {
    if (!IsRunning()) {
        m_doc.Ui().ShowMessage(rtmsg::kNoCoefficients);
        return 0;
    }
    IDocumentUi& ui = m_doc.Ui();
    m_engine->SetMute(true);
    std::string chosen = path;
    if (chosen.empty()) {
        const auto asked =
            AskSavePath(ui, "", fmsg::kCoefSaveFilter, {".csv"}, ".csv", fmsg::kCsvExtension);
        if (asked) {
            chosen = *asked;
            ui.ShowMessage(chosen);
        }
    }
    const int written = chosen.empty() ? 0 : WriteRadioSettings(chosen, m_s, ui);
    m_engine->SetMute(false);
    return written;
}

// Any running sound is stopped before the settings are replaced. A cancelled dialog returns 0
// without any message.
int CRadioTool::OnLoad(const std::string& path) {
    IDocumentUi& ui = m_doc.Ui();
    if (StopSound()) ui.ShowMessage(radiomsg::kReadStops);
    std::string chosen = path;
    if (chosen.empty()) {
        const auto asked = ui.AskOpenFileName("", fmsg::kCoefOpenFilter);
        if (!asked) return 0;
        chosen = *asked;
    }
    if (!ReadRadioSettings(chosen, m_s, ui)) {
        m_doc.Ui().ShowMessage(radiomsg::kReadFailed);
        return 0;
    }
    return 1;
}

// m_bClosed makes later calls return at once. The idle message is shown only when nothing was
// running.
void CRadioTool::Close(bool reportIdle) {
    if (m_bClosed) return;
    m_bClosed = true;
    if (!StopSound() && reportIdle) m_doc.Ui().ShowMessage(rtmsg::kNoDsp);
    m_doc.ProcessRealtime(realtime::kRadioLinearStored);
    if (IsResponse(m_panel.display) && m_bResponseShown) {
        // The overall response in m_fRe/m_fIm stays as a transfer function for the file commands.
        m_doc.disp_mode1 = kind::Transfer;
        m_doc.disp_mode2 = present::FilterResponse;
    }
    m_doc.UpdateAllViews();
}
