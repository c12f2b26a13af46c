// What the document would lose when discarded, and the question asked before.
#include "document/SaveModified.h"

#include "document/CKymoDoc.h"
#include "document/DocMessages.h"
#include "document/MeasurementFile.h"
#include "document/SavePath.h"

namespace {

// Fingerprint of the current result; 0 stands for no result worth saving.
std::uint64_t ResultKey(const CKymoDoc& doc) {
    return MeasurementFingerprint(DocumentMeasurementSource(doc));
}

bool ResultUnsaved(const CKymoDoc& doc) {
    const std::uint64_t key = ResultKey(doc);
    // Unsaved while a result exists whose fingerprint differs from the one MarkResultSaved
    // recorded.
    return key != 0 && key != doc.m_nSavedResultKey;
}

bool WaveUnsaved(const CKymoDoc& doc) {
    // The wave flag counts only while a wave is actually held.
    return doc.m_bWaveModified && doc.HasWave();
}

} // namespace

bool CKymoDoc::IsModified() const {
    return WaveUnsaved(*this) || ResultUnsaved(*this);
}

void CKymoDoc::MarkResultSaved() {
    m_nSavedResultKey = ResultKey(*this);
}

bool SaveModified(CKymoDoc& doc) {
    // Both states are taken before the question, so the saves below act on what was modified when
    // the user was asked.
    const bool wave = WaveUnsaved(doc);
    const bool result = ResultUnsaved(doc);
    if (!wave && !result) return true;
    const std::string name =
        doc.m_strPathName.empty() ? msg::kUntitledName : FileNamePart(doc.m_strPathName);
    switch (doc.Ui().AskSaveChanges(name + msg::kAskSaveChanges)) {
    case SaveChoice::Cancel:
        return false;
    case SaveChoice::Discard:
        return true;
    case SaveChoice::Save:
        break;
    }
    // The wave is saved first; a cancelled name or a failed write returns false before the result
    // is tried.
    if (wave) {
        const auto path = AskSavePath(doc.Ui(), msg::kSaveAsTitle, msg::kWavSaveFilter, {".wav"},
                                      ".wav", msg::kWavExtension);
        if (!path || !doc.OnSaveDocument(*path)) return false;
    }
    // OnSaveResult asks its own file name and marks the result saved on success.
    if (result && !doc.OnSaveResult()) return false;
    return true;
}
