/*
 * Runs the amplifier stage inside the duplex sound loop: each filled buffer is copied to the
 * output and handed, with the document's two wave arrays, to the processor.
 */
#include "sound/tube/TubeEngine.h"

#include "document/CKymoDoc.h"
#include "sound/DocBlockSink.h"
#include "sound/RealtimeCodes.h"

#include <algorithm>
#include <cstring>

CTubeEngine::CTubeEngine(ISoundCard& card, CKymoDoc& doc)
    : SoundDuplex(card, std::make_unique<CDocBlockSink>(doc)), m_doc(doc) {
    SetVariant(SoundVariant::FrameCounted);
    SetRequestCode(realtime::kTubeScope);
}

void CTubeEngine::FillBuffers(int /*index*/, std::uint8_t* in, std::uint8_t* out,
                              std::uint32_t len) {
    if (!out) return;
    std::memcpy(out, in, len);
    // Width code 1 packs a frame in 4 bytes, any other code in 8.
    const int frameBytes = m_nWidthCode == 1 ? 4 : 8;
    CKymoDoc& doc = Doc();
    // The frame count is limited by the buffer and the shorter wave array; for example, 4096 bytes
    // at code 1 gives 1024 frames, cut to 800 if a wave array holds 800.
    const int frames =
        std::min(static_cast<int>(len / frameBytes),
                 static_cast<int>(std::min(doc.m_fWave1.size(), doc.m_fWave2.size())));
    m_processor.Process(out, frames, m_nWidthCode, doc.m_fWave1.data(), doc.m_fWave2.data());
}
