#pragma once

#include "sound/engine/BlockSink.h"

class CKymoDoc;

// The document as the consumer of an engine's blocks: the capture area is the wave image
// (m_pWaveData, m_nWavDataSize bytes), the busy mark is m_bRealBusy, a hand-over is
// ProcessRealtime(code) and messages go to the document's user interface. Borrows the document,
// which outlives it.
class CDocBlockSink : public IBlockSink {
public:
    explicit CDocBlockSink(CKymoDoc& doc) : m_doc(doc) {}

    bool Busy() const override;
    void SetBusy(bool busy) override;
    void Capture(const std::uint8_t* data, std::size_t bytes) override;
    void HandOver(int code) override;
    IDocumentUi& Ui() override;

private:
    CKymoDoc& m_doc;
};
