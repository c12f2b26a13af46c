/*
 * Extends the block-sized duplex engine for the 3D spectrum analyzer. FillBuffers flags a pending
 * stop once every live row is filled and stop-at-end is set, and it silences that buffer. The next
 * HandOver consumes the flag, stops the card and notifies. Otherwise HandOver defers to the base,
 * with an optional one-buffer skip.
 */
#include "sound/spectrum3d/CSpec3DEngine.h"

#include "document/CKymoDoc.h"
#include "document/DocumentLimits.h"
#include "sound/DocBlockSink.h"
#include "sound/RealtimeCodes.h"

#include <cstring>

CSpec3DEngine::CSpec3DEngine(ISoundCard& card, CKymoDoc& doc)
    : SoundDuplex(card, std::make_unique<CDocBlockSink>(doc)), m_doc(doc) {
    SetVariant(SoundVariant::BlockSized);
    SetRequestCode(realtime::kSpectrum3d);
}

void CSpec3DEngine::FillBuffers(int index, std::uint8_t* in, std::uint8_t* out, std::uint32_t len) {
    const CKymoDoc& doc = Doc();
    m_bStopPending = doc.m_bStopAtEnd3D && doc.m_nRow3D >= limits::kLiveRows3D;
    if (m_bStopPending) {
        // The buffer after the last row: played silent, never copied, the capture stops.
        if (out) std::memset(out, 0, len);
        return;
    }
    SoundDuplex::FillBuffers(index, in, out, len);
}

void CSpec3DEngine::HandOver() {
    if (m_bStopPending) {
        m_bStopPending = false;
        m_bStoppedAtEnd = true;
        StopRSound();
        NotifyStopped();
        return;
    }
    if (m_bSkipNext) {
        m_bSkipNext = false;
        ++m_nBlockCounter;
        return;
    }
    // The sum of handed-over and busy-skipped blocks before the base call. If it changes, a block
    // interval elapsed, and that arms the skip of the next buffer.
    const long long due = m_stats.handedOver + m_stats.skippedBusy;
    SoundDuplex::HandOver();
    if (Doc().m_bUsbCardFix && m_stats.handedOver + m_stats.skippedBusy != due) m_bSkipNext = true;
}
