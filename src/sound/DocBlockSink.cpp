/*
 * Adapts the document to an engine's block sink by forwarding each call to document members.
 */
#include "sound/DocBlockSink.h"

#include "document/CKymoDoc.h"

#include <algorithm>
#include <cstring>

bool CDocBlockSink::Busy() const {
    return m_doc.m_bRealBusy != 0;
}

void CDocBlockSink::SetBusy(bool busy) {
    m_doc.m_bRealBusy = busy ? 1 : 0;
}

// Copies at most m_nWavDataSize bytes, with a negative size counting as 0, and drops the rest;
// with no wave buffer nothing is copied.
void CDocBlockSink::Capture(const std::uint8_t* data, std::size_t bytes) {
    if (!m_doc.m_pWaveData) return;
    const std::size_t room = static_cast<std::size_t>(std::max(m_doc.m_nWavDataSize, 0));
    std::memcpy(m_doc.m_pWaveData, data, std::min(bytes, room));
}

void CDocBlockSink::HandOver(int code) {
    m_doc.ProcessRealtime(code);
}

IDocumentUi& CDocBlockSink::Ui() {
    return m_doc.Ui();
}
