/*
 * Steps the document's display top level and dynamic range by whole level steps within their
 * limits, redrawing every view; the text helpers show the current values.
 */
#include "realtime/DisplayLevels.h"

#include "document/CKymoDoc.h"
#include "document/settings/RtPanelSettings.h"

#include <algorithm>

void StepDisplayTop(CKymoDoc& doc, int delta) {
    // delta counts steps, so delta = -2 lowers the top by two kLevelStep units before the clamp.
    doc.m_nTopLevel = std::clamp(doc.m_nTopLevel + rtpanel::kLevelStep * delta, rtpanel::kMinTop,
                                 rtpanel::kMaxTop);
    doc.UpdateAllViews();
}

void StepDisplayRange(CKymoDoc& doc, int delta) {
    doc.m_nDynamicRange = std::clamp(doc.m_nDynamicRange + rtpanel::kLevelStep * delta,
                                     rtpanel::kMinRange, rtpanel::kMaxRange);
    doc.UpdateAllViews();
}

std::string DisplayTopText(const CKymoDoc& doc) {
    return std::to_string(doc.m_nTopLevel);
}

std::string DisplayRangeText(const CKymoDoc& doc) {
    return std::to_string(doc.m_nDynamicRange);
}
