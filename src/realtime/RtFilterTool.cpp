/*
 * Holds the shared panel logic of the real-time filter tools around an owned CRtFilterEngine. The
 * constructor prepares the document's window, tables and levels. OnStart runs a fixed order: stop,
 * clear, set the document's rate, offsets and noise seed, then Design, AfterDesign and ApplyPanel,
 * and only then start the engine, so the first buffer already has the coefficients and panel
 * values. The panel setters clamp their value and reapply the whole panel to the engine. BeginSend
 * and EndSend pause and resume the monitor and the output around a transfer. Close stores the
 * panel and levels back into the document.
 */
#include "realtime/RtFilterTool.h"

#include "document/CKymoDoc.h"
#include "document/DataKinds.h"
#include "dsp/FloatToInt.h"
#include "dsp/WindowKinds.h"
#include "realtime/DisplayLevels.h"
#include "realtime/LineOutMode.h"
#include "realtime/RtMessages.h"
#include "sound/engine/SoundMessages.h"
#include "sound/engine/SoundReports.h"
#include "sound/settings/MeasConditions.h"
#include "sound/spectrum/LiveSpectrum.h"

#include <algorithm>
#include <cmath>
#include <ctime>

// Index 0 is 44100, index 2 is 96000, and any other index is 48000.
int RtRateOfIndex(int index) {
    switch (index) {
    case 0:
        return 44100;
    case 2:
        return 96000;
    default:
        return 48000;
    }
}

int RtMeasRateOfIndex(int index) {
    return meas::IndexOfRate(RtRateOfIndex(index));
}

CRtFilterTool::CRtFilterTool(CKymoDoc& doc, ISoundCard& card, RtFilterKind kind)
    : m_doc(doc), m_engine(std::make_unique<CRtFilterEngine>(card, doc, kind)),
      m_panel(doc.m_RtPanel), m_nSavedMeasRate(doc.m_nMeasRate) {
    // n is limited to the window array so that MakeWindow stays within it.
    const int n = std::min(doc.m_nPoints, static_cast<int>(doc.m_fWindow.size()));
    doc.MakeWindow(0, 0, wnd::Kaiser, n);
    doc.RebuildTwiddleTables();
    ClearAccumulators(doc);
    doc.m_nBitsPerSample = 16;
    doc.m_nRealUpdates = 0;
    doc.m_nTopLevel = m_panel.monitorTop;
    doc.m_nDynamicRange = m_panel.monitorRange;
}

// This stops the sound even without Close, but it does not call OnSoundStopped.
CRtFilterTool::~CRtFilterTool() {
    m_engine->StopRSound();
}

void CRtFilterTool::SetRateIndex(int index) {
    m_nRateIndex = std::clamp(index, 0, kRtRateCount - 1);
}

bool CRtFilterTool::StopSound() {
    const bool running = m_engine->IsRunning();
    // Latched before stopping, so HandedOver() remembers a hand-over from any earlier run.
    if (m_engine->HandedOver() > 0) m_bHandedOver = true;
    m_engine->StopRSound();
    if (running) OnSoundStopped();
    return running;
}

void CRtFilterTool::ApplyPanel() {
    m_engine->SetChannelMode(ChannelMode());
    // The level position becomes a linear factor 10^(-0.05 * pos): 0 gives 1, 20 gives 0.1, and
    // 100 gives 1e-5.
    m_engine->SetGenerator(m_panel.generator, std::pow(10.0, -0.05 * m_panel.levelPos));
    // With "固定" set, LineOutGain gets 0 dB whatever the slider says.
    m_engine->SetOutputStage(m_panel.lineOut, LineOutGain(m_panel.gainFixed ? 0 : m_panel.gainDb));
}

bool CRtFilterTool::OnStart() {
    IDocumentUi& ui = m_doc.Ui();
    StopSound();
    m_doc.m_nRealUpdates = 0;
    ClearAccumulators(m_doc);
    const int fs = Rate();
    // The document's measurement rate is switched before the design; Close puts the saved one back
    // through RestoreRate.
    m_doc.m_nMeasRate = RtMeasRateOfIndex(m_nRateIndex);
    m_doc.m_nSamplesPerSec = fs;
    m_doc.m_fDt = 1.0f / static_cast<float>(fs);
    m_engine->SetOffsets(m_doc.m_fOffset16L * meas::kPercentTo16Bit,
                         m_doc.m_fOffset16R * meas::kPercentTo16Bit);
    // Seeding from the clock makes each start's noise differ.
    m_engine->SeedGenerator(static_cast<std::uint32_t>(std::time(nullptr)));
    // A failed design returns with the sound already stopped, so the tool stays idle.
    if (!Design(fs)) return false;
    AfterDesign();
    ApplyPanel();
    // Each start failure shows kFilterRunning, preceded by the open-failure report when the
    // devices could not be opened.
    if (!m_engine->Start(fs)) {
        if (m_engine->OpenFailed()) ReportOpenFailure(ui, m_engine->Card());
        ui.ShowMessage(sndmsg::kFilterRunning);
        return false;
    }
    return true;
}

void CRtFilterTool::Restart() {
    // An idle tool only keeps the new value.
    if (IsRunning()) OnStart();
}

void CRtFilterTool::OnRate() {
    // The index wraps from 2 back to 0.
    m_nRateIndex = (m_nRateIndex + 1) % kRtRateCount;
    Restart();
}

void CRtFilterTool::OnRateIndex(int index) {
    SetRateIndex(index);
    Restart();
}

void CRtFilterTool::SetSource(bool generator) {
    m_panel.generator = generator;
    ApplyPanel();
}

void CRtFilterTool::SetLevel(int position) {
    m_panel.levelPos = std::clamp(position, 0, rtpanel::kMaxLevelPos);
    ApplyPanel();
}

void CRtFilterTool::SetChannel(int index) {
    m_panel.channelIndex = std::clamp(index, 0, 3);
    ApplyPanel();
}

void CRtFilterTool::SetLineOut(int mode) {
    m_panel.lineOut = std::clamp(mode, 0, lineout::Count - 1);
    ApplyPanel();
}

void CRtFilterTool::SetGain(int gainDb) {
    m_panel.gainDb = std::clamp(gainDb, rtpanel::kMinGainDb, rtpanel::kMaxGainDb);
    ApplyPanel();
}

void CRtFilterTool::SetGainFixed(bool fixed) {
    m_panel.gainFixed = fixed;
    ApplyPanel();
}

void CRtFilterTool::OnTopLevelSpin(int delta) {
    StepDisplayTop(m_doc, delta);
}

void CRtFilterTool::OnRangeSpin(int delta) {
    StepDisplayRange(m_doc, delta);
}

std::string CRtFilterTool::TopLevelText() const {
    return DisplayTopText(m_doc);
}

std::string CRtFilterTool::RangeText() const {
    return DisplayRangeText(m_doc);
}

bool CRtFilterTool::BeginSend(bool& fir, std::vector<double>& values) {
    // Any earlier unfinished send is undone first, restoring its monitor code and unmuting.
    EndSend();
    fir = true;
    values.clear();
    // Both a false result and an empty list count as no coefficients.
    if (!SendValues(fir, values) || values.empty()) {
        m_doc.Ui().ShowMessage(rtmsg::kNoCoefficients);
        return false;
    }
    // m_nSendMonitor, which is 0 or more here, marks the pause that EndSend must undo.
    if (SendSuspendsSound() && IsRunning()) {
        m_nSendMonitor = m_engine->MonitorCode();
        m_engine->SetMonitorCode(0);
        m_engine->SetMute(true);
    }
    return true;
}

void CRtFilterTool::EndSend() {
    // With no pause recorded, EndSend does nothing.
    if (m_nSendMonitor < 0) return;
    m_engine->SetMute(false);
    m_engine->SetMonitorCode(m_nSendMonitor);
    m_nSendMonitor = -1;
}

int CRtFilterTool::LoadPercent() const {
    const double load = m_engine->LoadPercent();
    // A NaN load shows as a full bar (150); other loads are saturated to 0 ... 150.
    return std::isnan(load) ? 150 : SaturateToRange(load, 0, 150);
}

void CRtFilterTool::SwapLevels(bool toDesign) {
    // The document's current levels go into the pair of the group being left, and the other
    // group's pair is loaded.
    if (toDesign == m_bDesignLevels) return;
    int& keepTop = m_bDesignLevels ? m_panel.designTop : m_panel.monitorTop;
    int& keepRange = m_bDesignLevels ? m_panel.designRange : m_panel.monitorRange;
    keepTop = m_doc.m_nTopLevel;
    keepRange = m_doc.m_nDynamicRange;
    m_bDesignLevels = toDesign;
    m_doc.m_nTopLevel = toDesign ? m_panel.designTop : m_panel.monitorTop;
    m_doc.m_nDynamicRange = toDesign ? m_panel.designRange : m_panel.monitorRange;
}

void CRtFilterTool::Close(bool reportIdle) {
    // Guards against repeated calls: the destructor path and Escape may both close the tool.
    if (m_bClosed) return;
    m_bClosed = true;
    if (!StopSound() && reportIdle) m_doc.Ui().ShowMessage(rtmsg::kNoDsp);
    BeforeClose();
    (m_bDesignLevels ? m_panel.designTop : m_panel.monitorTop) = m_doc.m_nTopLevel;
    (m_bDesignLevels ? m_panel.designRange : m_panel.monitorRange) = m_doc.m_nDynamicRange;
    // The shown group's levels were stored just above, so the panel saved here is current.
    m_doc.m_RtPanel = m_panel;
    RestoreRate();
    SettleDocument();
}

void CRtFilterTool::RestoreRate() {
    m_doc.m_nMeasRate = m_nSavedMeasRate;
}

void SettleFilterDocument(CKymoDoc& doc, bool handedOver) {
    // A hand-over with a display kind other than the running one leaves the kind unchanged; only a
    // tool with nothing handed over clears it.
    if (handedOver && doc.disp_mode1 == kind::RtFilterRunning) {
        doc.disp_mode1 = kind::RtFilterClosed;
        doc.disp_mode3 = chan::Both;
    } else if (!handedOver) {
        doc.disp_mode1 = kind::None;
    }
    doc.ReleaseWaveImage();
    doc.UpdateAllViews();
}

void CRtFilterTool::SettleDocument() {
    SettleFilterDocument(m_doc, HandedOver());
}

void CRtFilterTool::SettleIirDocument() {
    int& k = m_doc.disp_mode1;
    // A running filter display becomes closed, and a running radio display becomes RadioLinear,
    // both on both channels.
    if (k == kind::RtFilterRunning || k == kind::RadioRunning) {
        k = k == kind::RtFilterRunning ? kind::RtFilterClosed : kind::RadioLinear;
        m_doc.disp_mode3 = chan::Both;
    } else if (!HandedOver() && k != kind::Transfer && k != kind::FilterDesign &&
               k != kind::FilterStages) {
        k = kind::None;
    }
    m_doc.ReleaseWaveImage();
    m_doc.UpdateAllViews();
}
