/*
 * A real-time single-biquad filter tool built on CRtFilterTool. The type, frequency and gain come
 * from the document, are validated, designed into m_den/m_num and handed to the engine. Frequency
 * and gain changes redesign a running filter in place, while type, channel and line-out changes go
 * through Restart. The design display shows the biquad's response, and BeforeClose writes the
 * values back to the document.
 */
#include "realtime/RtBiquadTool.h"

#include "document/CKymoDoc.h"
#include "document/DataKinds.h"
#include "document/settings/BiquadTable.h"
#include "dsp/FloatToInt.h"
#include "filters/BiquadDesign.h"
#include "filters/CoefFile.h"
#include "filters/CrTable.h"
#include "filters/FilterMessages.h"
#include "realtime/CutSliders.h"
#include "realtime/RtMessages.h"
#include "sound/RealtimeCodes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

// The stored type is clamped to the known biquad types, and the frequency is taken from the
// document's low cut-off.
CRtBiquadTool::CRtBiquadTool(CKymoDoc& doc, ISoundCard& card)
    : CRtFilterTool(doc, card, RtFilterKind::Biquad),
      m_nType(std::clamp(doc.m_nRtBiquadType, 0, biquadtype::Count - 1)), m_fFreq(doc.m_fCutLow),
      m_fGain(doc.m_fIirGain) {}

// The first failing check records its field and shows its message. The negated comparisons also
// reject NaN values. The gain must lie within ±20 dB.
bool CRtBiquadTool::Validate(int fs) {
    IDocumentUi& ui = m_doc.Ui();
    m_failed = Field::None;
    if (!(m_fFreq > 0.0f)) {
        m_failed = Field::Frequency;
        ui.ShowMessage(fmsg::kAboveZero);
    } else if (m_fFreq > fs / 2.0f) {
        m_failed = Field::Frequency;
        ui.ShowMessage(fmsg::kCutTooHigh);
    } else if (!(m_fGain >= -20.0f && m_fGain <= 20.0f)) {
        m_failed = Field::Gain;
        ui.ShowMessage(rtmsg::kBiquadGainRange);
    }
    return m_failed == Field::None;
}

// An invalid value leaves m_den/m_num and the engine's coefficients unchanged.
bool CRtBiquadTool::Design(int fs) {
    if (!Validate(fs)) return false;
    BiquadDesign(m_nType, fs, m_fFreq, m_fGain, m_den, m_num);
    m_engine->SetBiquad(m_den, m_num);
    return true;
}

void CRtBiquadTool::ShowResponse() {
    const int n = m_doc.m_nPoints;
    if (n < 2 || n > static_cast<int>(m_doc.m_fRe.size())) return;
    BiquadResponse(Rate(), n, m_den, m_num, m_doc.m_fRe.data(), m_doc.m_fIm.data());
    m_doc.ProcessRealtime(realtime::kIirImpulse);
}

// Monitor code 0 is used in the design display, and the filter spectrum in the monitor display.
void CRtBiquadTool::AfterDesign() {
    const bool design = m_nDisplay == rtdisplay::Design;
    m_engine->SetMonitorCode(design ? 0 : realtime::kFilterSpectrum);
    if (design) ShowResponse();
}

// This does nothing while stopped, and values that fail validation keep the previous design
// running.
void CRtBiquadTool::Redesign() {
    if (!IsRunning()) return;
    if (!Design(Rate())) return;
    if (m_nDisplay == rtdisplay::Design) ShowResponse();
}

// Restart is called only while running and only when the current frequency and gain pass
// validation.
void CRtBiquadTool::SetType(int type) {
    m_nType = std::clamp(type, 0, biquadtype::Count - 1);
    if (IsRunning() && Validate(Rate())) Restart();
}

void CRtBiquadTool::SetFrequency(float f) {
    m_fFreq = f;
    Redesign();
}

void CRtBiquadTool::SetGainDb(float g) {
    m_fGain = g;
    Redesign();
}

void CRtBiquadTool::OnFrequencySlider(int position) {
    SetFrequency(static_cast<float>(CutSliderFrequency(std::clamp(position, 0, cutslider::kMax))));
}

// The gain is the position less 20, so position 0 gives -20 dB and position 20 gives 0 dB.
void CRtBiquadTool::OnGainSlider(int position) {
    SetGainDb(static_cast<float>(std::clamp(position, 0, kGainSliderMax) - 20));
}

int CRtBiquadTool::FrequencySliderPosition() const {
    return CutSliderPosition(m_fFreq);
}

// Rounds up, so 3.4 dB becomes ceil(23.4) = 24, which the slider reads back as 4 dB.
int CRtBiquadTool::GainSliderPosition() const {
    return SaturateToRange(std::ceil(m_fGain + 20.0), 0, kGainSliderMax);
}

void CRtBiquadTool::SetChannel(int index) {
    CRtFilterTool::SetChannel(index);
    if (IsRunning() && Validate(Rate())) Restart();
}

void CRtBiquadTool::SetLineOut(int mode) {
    CRtFilterTool::SetLineOut(mode);
    if (IsRunning() && Validate(Rate())) Restart();
}

// Any index other than Design is treated as Monitor. Asking for Design while stopped falls back to
// Monitor and returns false.
bool CRtBiquadTool::OnDisplay(int index) {
    if (index == rtdisplay::Design && !IsRunning()) {
        m_doc.Ui().ShowMessage(rtmsg::kStartFirst);
        m_nDisplay = rtdisplay::Monitor;
        return false;
    }
    m_nDisplay = index == rtdisplay::Design ? rtdisplay::Design : rtdisplay::Monitor;
    SwapLevels(m_nDisplay == rtdisplay::Design);
    if (m_nDisplay == rtdisplay::Monitor) m_doc.RebuildTwiddleTables();
    AfterDesign();
    return true;
}

// A design display leaves the response in the document presented as a transfer function.
void CRtBiquadTool::OnSoundStopped() {
    if (m_nDisplay != rtdisplay::Design) return;
    m_doc.disp_mode1 = kind::Transfer;
    m_doc.disp_mode2 = present::FilterResponse;
    m_doc.UpdateAllViews();
}

// Monitoring is suspended and the output muted while writing, then both are restored to their
// earlier state. The single section goes in the first table, and the other tables are empty.
int CRtBiquadTool::OnSave() {
    if (!IsRunning()) {
        m_doc.Ui().ShowMessage(rtmsg::kNoCoefficients);
        return 0;
    }
    const int monitor = m_engine->MonitorCode();
    m_engine->SetMonitorCode(0);
    m_engine->SetMute(true);
    BiquadTable iir, none;
    StoreBiquadSection(m_den, m_num, iir);
    CoefFile file(m_doc.Ui());
    const int written = file.WriteIir(0, 0, m_nType, 2, m_fFreq, 0.0, iir, none, none, CrTable{});
    m_engine->SetMute(false);
    m_engine->SetMonitorCode(monitor);
    return written;
}

// Any unknown name returns a0 (m_den[0]). "%2.2e" prints 0.5 as "5.00e-01".
std::string CRtBiquadTool::CoefficientText(const char* name) const {
    const std::string n(name);
    double v = 0.0;
    if (n == "a1")
        v = m_den[1];
    else if (n == "a2")
        v = m_den[2];
    else if (n == "b0")
        v = m_num[0];
    else if (n == "b1")
        v = m_num[1];
    else if (n == "b2")
        v = m_num[2];
    else
        v = m_den[0];
    char text[32];
    std::snprintf(text, sizeof text, "%2.2e", v);
    return text;
}

void CRtBiquadTool::BeforeClose() {
    m_doc.m_nRtBiquadType = m_nType;
    m_doc.m_fCutLow = m_fFreq;
    m_doc.m_fIirGain = m_fGain;
}

void CRtBiquadTool::SettleDocument() {
    SettleIirDocument();
}

// Sends a0, a1, a2, b0, b1, b2 in that order and marks the filter as not FIR. Nothing is sent
// while stopped.
bool CRtBiquadTool::SendValues(bool& fir, std::vector<double>& values) const {
    if (!IsRunning()) return false;
    fir = false;
    values = {m_den[0], m_den[1], m_den[2], m_num[0], m_num[1], m_num[2]};
    return true;
}
