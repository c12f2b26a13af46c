/*
 * Keeps the taps of the current FIR design and links them to the sound engine and the document's
 * display buffers. Design asks the derived DesignTaps for new taps and hands them to the engine.
 * AfterDesign then either draws the design response or turns on the spectrum monitor, depending on
 * m_nDisplay. Display changes, redesigns while running, saving, the summary text and SendValues
 * all read the same m_taps.
 */
#include "realtime/RtFirTool.h"

#include "document/CKymoDoc.h"
#include "filters/CoefFile.h"
#include "filters/FirMagnitude.h"
#include "realtime/RtMessages.h"
#include "sound/RealtimeCodes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

CRtFirTool::CRtFirTool(CKymoDoc& doc, ISoundCard& card)
    : CRtFilterTool(doc, card, RtFilterKind::Fir) {}

bool CRtFirTool::Design(int fs) {
    std::vector<double> taps;
    // A failed or empty design returns before the assignment, so m_taps and the engine keep the
    // previous filter.
    if (!DesignTaps(fs, taps) || taps.empty()) return false;
    m_taps = std::move(taps);
    m_engine->SetFirTaps(m_taps);
    return true;
}

void CRtFirTool::AfterDesign() {
    if (m_nDisplay == rtdisplay::Design) ShowDesignResponse();
    // On the design display the monitor code is 0, so only one of the two views is fed at a time.
    m_engine->SetMonitorCode(m_nDisplay == rtdisplay::Monitor ? realtime::kFilterSpectrum : 0);
}

void CRtFirTool::ShowDesignResponse() {
    // M is half the display length: m_nPoints 1024 gives M = 512, and the guard then needs m_fRe
    // to hold at least 1024 entries.
    const int m = m_doc.m_nPoints / 2;
    if (m < 1 || 2 * m > static_cast<int>(m_doc.m_fRe.size()) || m_taps.empty()) return;
    FirMagnitude(0, m_taps.data(), m, static_cast<int>(m_taps.size()), m_doc.m_fRe.data(),
                 m_doc.m_fOpRe.data());
    m_doc.ProcessRealtime(realtime::kDesignResponse);
}

bool CRtFirTool::OnDisplay(int index) {
    // A refused choice falls back to the monitor entry, so m_nDisplay never names the design
    // response of a stopped tool.
    if (index == rtdisplay::Design && !IsRunning()) {
        m_doc.Ui().ShowMessage(rtmsg::kStartFirst);
        m_nDisplay = rtdisplay::Monitor;
        return false;
    }
    m_nDisplay = index == rtdisplay::Design ? rtdisplay::Design : rtdisplay::Monitor;
    SwapLevels(m_nDisplay == rtdisplay::Design);
    // Returning to the monitor rebuilds the document's twiddle tables before AfterDesign sets the
    // monitor code.
    if (m_nDisplay == rtdisplay::Monitor) m_doc.RebuildTwiddleTables();
    AfterDesign();
    return true;
}

bool CRtFirTool::OnDesignChanged() {
    // A stopped tool reports success without designing or touching the taps.
    if (!IsRunning()) return true;
    if (!Design(Rate())) return false;
    if (m_nDisplay == rtdisplay::Design) ShowDesignResponse();
    return true;
}

int CRtFirTool::WriteTaps(const std::string& path) {
    const FirSaveInfo info = SaveInfo();
    // The engine stays muted for the whole write and is unmuted before the result is returned.
    m_engine->SetMute(true);
    CoefFile file(m_doc.Ui());
    const int written = file.WriteFir(path, info.kind, info.shape, info.cutLow, info.cutHigh,
                                      static_cast<int>(m_taps.size()), m_taps.data());
    m_engine->SetMute(false);
    return written;
}

int CRtFirTool::OnSave() {
    if (!HasTaps()) {
        m_doc.Ui().ShowMessage(rtmsg::kNoCoefficients);
        return 0;
    }
    return WriteTaps("Empty");
}

std::string CRtFirTool::TapsSummary() const {
    double peak = 0.0;
    // peak starts at 0, so an empty tap list prints Taps=0 with a zero maximum.
    for (double h : m_taps) peak = std::max(peak, std::fabs(h));
    char text[80];
    std::snprintf(text, sizeof text, "Taps=%d  |h|max=%2.2e", static_cast<int>(m_taps.size()),
                  peak);
    return text;
}

bool CRtFirTool::SendValues(bool& fir, std::vector<double>& values) const {
    fir = true;
    values = m_taps;
    return HasTaps();
}
