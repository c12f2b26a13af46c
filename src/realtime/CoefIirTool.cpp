/*
 * Runs a cascade of biquad sections from an IIR coefficient file through the stage tool's engine.
 * OnRead fills the header and table and passes them to the engine at once. Design passes the same
 * cascade again before a start. The property, stage and send texts use the stored file only once
 * m_bRead is set. RestoreRate puts back the document rate that the constructor saved.
 */
#include "realtime/CoefIirTool.h"

#include "document/CKymoDoc.h"
#include "realtime/CoefProperty.h"
#include "realtime/RtMessages.h"

#include <algorithm>

CCoefIirTool::CCoefIirTool(CKymoDoc& doc, ISoundCard& card)
    : CRtStageTool(doc, card), m_nSavedRate(doc.m_nSamplesPerSec) {
    // The document's entry may be "Non" from another tool; this list ends at "Both_ch".
    SetChannel(m_panel.channelIndex);
}

int CCoefIirTool::OnRead(const std::string& path) {
    IDocumentUi& ui = m_doc.Ui();
    if (IsRunning()) {
        ui.ShowMessage(rtmsg::kIirReadPauses);
        StopSound();
    }
    CoefFileHeader header;
    BiquadTable table;
    CoefFile file(ui);
    // Reading into locals means a cancelled or failed read (any result but 1) keeps the previously
    // loaded header and table.
    const int read =
        path.empty() ? file.ReadIir(header, table) : file.ReadIirFile(path, header, table);
    if (read != 1) return 0;
    m_header = header;
    m_table = table;
    m_bRead = true;
    m_engine->SetCascade(m_header.count, m_table);
    // After a read the display follows the current mode: a design display gets the new table's
    // response, and any other display gets the monitor.
    if (stagedisplay::IsDesign(m_nDisplay)) {
        ComputeResponse();
        RequestDesignDisplay();
    } else {
        SetMonitorForDisplay();
    }
    return 1;
}

// The fs argument is not used, because the cascade comes only from the file.
bool CCoefIirTool::Design(int) {
    if (!m_bRead) {
        m_doc.Ui().ShowMessage(rtmsg::kNoFileRead);
        return false;
    }
    ClearSlowStop();
    m_doc.RebuildTwiddleTables();
    m_engine->SetCascade(m_header.count, m_table);
    return true;
}

const BiquadTable& CCoefIirTool::ResponseTable(int& source) const {
    source = 0;
    return m_table;
}

bool CCoefIirTool::MayChooseDisplay() {
    if (m_bRead) return true;
    m_doc.Ui().ShowMessage(rtmsg::kNoFileRead);
    return false;
}

void CCoefIirTool::SetChannel(int index) {
    CRtFilterTool::SetChannel(std::clamp(index, 0, kChannelEntries - 1));
}

void CCoefIirTool::RestoreRate() {
    m_doc.m_nSamplesPerSec = m_nSavedRate;
    // A non-positive saved rate falls back to 48000, so the period is never a division by zero.
    m_doc.m_fDt = 1.0f / static_cast<float>(m_nSavedRate > 0 ? m_nSavedRate : 48000);
}

std::string CCoefIirTool::PropertyText() const {
    return m_bRead ? IirPropertyText(m_header) : kNoFileProperty;
}

std::vector<std::string> CCoefIirTool::StageLines() const {
    if (!m_bRead || Sections() == 0) return {};
    // m_nStage is 1-based, and clamping to 1 ... Sections() before subtracting 1 gives a valid
    // index, so stage 0 shows the first section.
    return SectionLines(m_table, std::clamp(m_nStage, 1, Sections()) - 1);
}

bool CCoefIirTool::SendValues(bool& fir, std::vector<double>& values) const {
    if (!IsRunning() || !m_bRead) return false;
    fir = false;
    values = SectionValues(m_table, (m_header.count + 1) / 2, false);
    return true;
}
