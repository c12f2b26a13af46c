#pragma once

#include "sound/engine/SoundDuplex.h"

class CKymoDoc;

// The 3D spectrum analyzer's engine: the block-sized engine with request code 3 and two rules
// of its own. When the last live row (kLiveRows3D) is done and "Repeat" is off, the capture stops
// by itself (as "dISP") on the next buffer, which is neither echoed nor used. With the USB card
// fix on, the buffer after every elapsed block interval only counts (whether the block was handed
// over or skipped for a busy view), so at least one buffer separates two hand-overs.
class CSpec3DEngine : public SoundDuplex {
public:
    CSpec3DEngine(ISoundCard& card, CKymoDoc& doc);

    // True after the engine stopped itself because the history was full.
    bool StoppedAtEnd() const { return m_bStoppedAtEnd; }
    void ClearStoppedAtEnd() { m_bStoppedAtEnd = false; }

protected:
    void FillBuffers(int index, std::uint8_t* in, std::uint8_t* out, std::uint32_t len) override;
    void HandOver() override;

private:
    CKymoDoc& Doc() { return m_doc; }

    CKymoDoc& m_doc;
    bool m_bSkipNext = false;
    bool m_bStopPending = false;
    bool m_bStoppedAtEnd = false;
};
