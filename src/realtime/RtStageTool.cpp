/*
 * Display logic shared by the cascade tools. ComputeResponse multiplies the per-stage bin
 * responses of the derived tool's ResponseTable into m_fRe/m_fIm, mirrors them and keeps a copy.
 * RequestDesignDisplay then asks the document for the impulse result or the stage view, with the
 * stage clamped. AfterDesign and RefreshDesignDisplay do this only for design entries, while
 * SetMonitorForDisplay picks the engine's monitor code for every entry. OnDisplay passes each
 * choice through MayChooseDisplay, a running check and PrepareResponse. The slow-machine rule can
 * stop the sound on the cumulative display, and BeforeClose restores the saved response.
 */
#include "realtime/RtStageTool.h"

#include "document/CKymoDoc.h"
#include "document/DataKinds.h"
#include "filters/CascadeResponse.h"
#include "realtime/RtMessages.h"
#include "sound/RealtimeCodes.h"

#include <algorithm>
#include <complex>
#include <cstdio>

const char* stagedisplay::Name(int entry) {
    static const char* const kNames[kCount] = {"f特:結果", "f特:累積", "f特:個別",
                                               "ﾓﾆﾀｰ_Log", "ﾓﾆﾀｰ_Lin", "ﾓﾆﾀｰ_OFF"};
    // An index outside 0 ... kCount - 1 yields an empty name instead of reading past the table.
    return entry >= 0 && entry < kCount ? kNames[entry] : "";
}

CRtStageTool::CRtStageTool(CKymoDoc& doc, ISoundCard& card)
    : CRtFilterTool(doc, card, RtFilterKind::Cascade) {}

int CRtStageTool::StageCount() const {
    return Sections();
}

void CRtStageTool::ComputeResponse() {
    const int n = m_doc.m_nPoints;
    // N must be at least 2 and no longer than m_fRe, otherwise nothing is computed.
    if (n < 2 || n > static_cast<int>(m_doc.m_fRe.size())) return;
    int source = 0;
    // The derived tool fills source, and it reaches StageBinResponse only as the flag "not 0".
    const BiquadTable& table = ResponseTable(source);
    const int sections = Sections();
    const double fs = Rate();
    // Work arrays of the display's own length: N entries are written.
    std::vector<std::complex<double>> overall(static_cast<std::size_t>(n / 2), 1.0);
    // Every bin starts at 1 and is multiplied by each stage, so a design with zero sections gives
    // a flat unity response.
    for (int k = 0; k < sections; ++k)
        for (int j = 0; j < n / 2; ++j)
            overall[j] *= StageBinResponse(table, k, source != 0, fs, n, j);
    // Only the lower half is evaluated, and the upper half mirrors it as the complex conjugate:
    // for N = 8, bins 0 ... 3 are computed, bin 7 copies bin 0 with its imaginary part negated,
    // and so on down to bin 4 from bin 3.
    for (int j = 0; j < n / 2; ++j) {
        m_doc.m_fRe[j] = static_cast<float>(overall[j].real());
        m_doc.m_fIm[j] = static_cast<float>(overall[j].imag());
        m_doc.m_fRe[n - 1 - j] = m_doc.m_fRe[j];
        m_doc.m_fIm[n - 1 - j] = -m_doc.m_fIm[j];
    }
    // This copy of the mirrored response is what BeforeClose writes back into m_fRe/m_fIm.
    m_savedRe.assign(m_doc.m_fRe.begin(), m_doc.m_fRe.begin() + n);
    m_savedIm.assign(m_doc.m_fIm.begin(), m_doc.m_fIm.begin() + n);
    m_doc.m_StageTable = table;
    m_doc.m_nStageSource = source;
}

void CRtStageTool::RequestDesignDisplay() {
    if (m_nDisplay == stagedisplay::Result) {
        m_doc.ProcessRealtime(realtime::kIirImpulse);
    } else if (stagedisplay::IsDesign(m_nDisplay)) {
        const int sections = Sections();
        m_doc.m_bStageCumulative = m_nDisplay == stagedisplay::Cumulative ? 1 : 0;
        // The stage is kept within 1 ... max(S, 1), so a design with no sections still shows stage
        // 1.
        m_nStage = std::clamp(m_nStage, 1, std::max(sections, 1));
        m_doc.m_nStageShown = m_nStage;
        m_doc.m_nStageCount = sections;
        m_doc.ProcessRealtime(realtime::kIirStages);
    }
}

void CRtStageTool::SetMonitorForDisplay() {
    switch (m_nDisplay) {
    case stagedisplay::MonitorLog:
        m_engine->SetMonitorCode(realtime::kFilterSpectrum);
        break;
    case stagedisplay::MonitorLin:
        m_engine->SetMonitorCode(realtime::kLinearMonitor);
        break;
    default:
        m_engine->SetMonitorCode(0);
        break;
    }
}

void CRtStageTool::AfterDesign() {
    SetMonitorForDisplay();
    if (!stagedisplay::IsDesign(m_nDisplay)) return;
    ComputeResponse();
    RequestDesignDisplay();
}

void CRtStageTool::RefreshDesignDisplay() {
    if (!stagedisplay::IsDesign(m_nDisplay)) return;
    ComputeResponse();
    RequestDesignDisplay();
}

bool CRtStageTool::ApplySlowRule(const char* message) {
    // The rule acts only while running, on the cumulative entry, and from stage kSlowStage (9) on.
    if (!IsRunning() || m_nDisplay != stagedisplay::Cumulative || m_nStage < kSlowStage)
        return false;
    // Tools that apply the rule once per start skip it after the first stop until ClearSlowStop
    // resets the flag.
    if (SlowRuleOncePerStart() && m_bSlowStopped) return false;
    m_doc.m_bStageCumulative = 1;
    if (message) m_doc.Ui().ShowMessage(message);
    StopSound();
    m_bSlowStopped = true;
    return true;
}

bool CRtStageTool::OnDisplay(int index) {
    if (!MayChooseDisplay()) {
        m_nDisplay = stagedisplay::MonitorLog;
        SetMonitorForDisplay();
        return false;
    }
    if (!IsRunning()) {
        m_doc.Ui().ShowMessage(rtmsg::kStartBeforeChoosing);
        m_nDisplay = stagedisplay::MonitorLog;
        SetMonitorForDisplay();
        return false;
    }
    // A failed PrepareResponse returns before m_nDisplay changes, so the previous entry stays
    // selected.
    if (!PrepareResponse()) return false;
    m_nDisplay = std::clamp(index, 0, stagedisplay::kCount - 1);
    const bool design = stagedisplay::IsDesign(m_nDisplay);
    SwapLevels(design);
    if (!design) m_doc.RebuildTwiddleTables();
    AfterDesign();
    // The rule is applied after the display has been set up, so the document already holds the
    // cumulative view when the sound stops.
    if (m_nDisplay == stagedisplay::Cumulative && SlowRuleOnSelect())
        ApplySlowRule(rtmsg::kSlowStopSelect);
    return true;
}

bool CRtStageTool::OnStageSpin(int delta) {
    // The rule is tested with the stage before the step, so any spin on the cumulative display
    // from stage 9 or later stops the sound.
    ApplySlowRule(rtmsg::kSlowStopSpin);
    const int k = std::clamp(m_nStage + delta, 1, std::max(Sections(), 1));
    // At either end of 1 ... S the clamp leaves k unchanged, and nothing is redrawn.
    if (k == m_nStage) return false;
    m_nStage = k;
    m_doc.m_nStageShown = k;
    OnStageChanged();
    m_doc.UpdateAllViews();
    return true;
}

void CRtStageTool::BeforeClose() {
    if (!stagedisplay::IsDesign(m_nDisplay) || !HasDesign()) return;
    const int n = static_cast<int>(m_savedRe.size());
    // The saved response is copied back only for the cumulative and single entries. The result
    // entry goes straight to the impulse request.
    if (n > 0 && m_nDisplay != stagedisplay::Result) {
        std::copy(m_savedRe.begin(), m_savedRe.end(), m_doc.m_fRe.begin());
        std::copy(m_savedIm.begin(), m_savedIm.end(), m_doc.m_fIm.begin());
    }
    m_doc.ProcessRealtime(realtime::kIirImpulse);
    m_doc.disp_mode1 = kind::Transfer;
    m_doc.disp_mode2 = present::FilterResponse;
    m_doc.UpdateAllViews();
}

std::vector<std::string> CRtStageTool::SectionLines(const BiquadTable& t, int k) {
    char text[160];
    std::vector<std::string> lines{"Cascade No.=" + std::to_string(k + 1)};
    std::snprintf(text, sizeof text, "b0=%2.2e b1=%2.2e b2=%2.2e", t.b0[k], t.b1[k], t.b2[k]);
    lines.push_back(text);
    std::snprintf(text, sizeof text, "a1=%2.2e a2=%2.2e", t.a1[k], t.a2[k]);
    lines.push_back(text);
    return lines;
}

std::vector<double> CRtStageTool::SectionValues(const BiquadTable& t, int count, bool lastFirst) {
    std::vector<double> values;
    // count is clamped to 0 ... filt::kMaxSections. With two sections and lastFirst, section 1's
    // six values come before section 0's.
    count = std::clamp(count, 0, filt::kMaxSections);
    values.reserve(6 * static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const int k = lastFirst ? count - 1 - i : i;
        values.insert(values.end(), {t.a0[k], t.a1[k], t.a2[k], t.b0[k], t.b1[k], t.b2[k]});
    }
    return values;
}
