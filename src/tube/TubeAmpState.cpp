#include "tube/TubeAmpState.h"

#include "document/CKymoDoc.h"

#include <memory>

// Returns the document's tube-amplifier state, creating it on first request.
TubeAmpState& TubeStateOf(CKymoDoc& doc) {
    if (!doc.m_pTubeAmp) doc.m_pTubeAmp = std::make_shared<TubeAmpState>();
    return *doc.m_pTubeAmp;
}
