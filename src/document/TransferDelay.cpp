/*
 * Keeps the delay finder's result in the document. UpdateTransferDelay runs FindDelayInSpectrum on
 * the held transfer function and stamps the result with its TransferFingerprint. HasTransferDelay
 * accepts m_delay only while that stamp still equals the fingerprint of the current H, so any
 * change to H makes the delay stale without an explicit reset. A key of 0 means no valid delay.
 */
#include "document/TransferDelay.h"

#include "document/CKymoDoc.h"
#include "document/Coherence.h"
#include "document/DataKinds.h"
#include "dsp/DelayFinder.h"

#include <cstdio>

namespace {

bool HoldsTransfer(const CKymoDoc& doc) {
    return doc.disp_mode1 == kind::Transfer || doc.disp_mode1 == kind::LiveTransfer;
}

} // namespace

void UpdateTransferDelay(CKymoDoc& doc) {
    // With the finder off or a result that is not a transfer function, both the delay and its key
    // are cleared.
    if (!doc.m_bDelayFinder || !HoldsTransfer(doc)) {
        doc.m_nDelayKey = 0;
        doc.m_delay = {};
        return;
    }
    doc.m_delay = FindDelayInSpectrum(doc.m_fRe.data(), doc.m_fIm.data(), doc.m_nPoints);
    // A search that finds nothing leaves key 0, so HasTransferDelay stays false.
    doc.m_nDelayKey = doc.m_delay.found ? TransferFingerprint(doc) : 0;
}

bool HasTransferDelay(const CKymoDoc& doc) {
    return doc.m_bDelayFinder && HoldsTransfer(doc) && doc.m_nDelayKey != 0 &&
           doc.m_nDelayKey == TransferFingerprint(doc);
}

double TransferDelayMs(const CKymoDoc& doc) {
    // Samples times the period in milliseconds, e.g. 12.5 samples at dt = 1/48000 s gives about
    // 0.2604 ms.
    return 1000.0 * doc.m_delay.samples * static_cast<double>(doc.m_fDt);
}

std::string DelayText(const CKymoDoc& doc) {
    // snprintf cuts the text to fit 160 bytes, terminator included.
    char text[160];
    std::snprintf(text, sizeof text, "%.4f samples (%.6f ms), confidence %.2f, polarity %s",
                  doc.m_delay.samples, TransferDelayMs(doc), doc.m_delay.confidence,
                  doc.m_delay.polarity < 0 ? "inverted" : "normal");
    return text;
}

void OnToggleDelayFinder(CKymoDoc& doc) {
    // Toggles are kept as 0/1; turning the finder on searches at once.
    doc.m_bDelayFinder = doc.m_bDelayFinder ? 0 : 1;
    UpdateTransferDelay(doc);
    doc.UpdateAllViews();
}

void OnToggleRemoveDelay(CKymoDoc& doc) {
    doc.m_bRemoveDelay = doc.m_bRemoveDelay ? 0 : 1;
    doc.UpdateAllViews();
}
