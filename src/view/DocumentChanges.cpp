/*
 * Applies the changes a redraw reported to the document, once drawing is over. The order is fixed:
 * the channel warning, the record copies, the written figures and responses, the wave scale, then
 * the header and busy flags and the release of the 3D history.
 */
#include "view/DocumentChanges.h"

#include "document/CKymoDoc.h"
#include "document/DataKinds.h"
#include "sound/spectrum3d/Spectrum3dSetUp.h"

#include <algorithm>

namespace {

// Copies at most n points, limited by the shorter of the two vectors; a zero or negative n copies
// nothing. For example, n = 4096 with a 2048-point destination copies 2048 points.
void CopyRecord(const std::vector<float>& from, std::vector<float>& to, int n) {
    const std::size_t count =
        std::min({static_cast<std::size_t>(std::max(n, 0)), from.size(), to.size()});
    std::copy(from.begin(), from.begin() + static_cast<std::ptrdiff_t>(count), to.begin());
}

// An empty vector writes nothing, so an absent figure or response leaves the document's array as
// it was. A longer vector is cut to the destination's size.
void Write(const std::vector<float>& figure, std::vector<float>& to) {
    std::copy(figure.begin(),
              figure.begin() + static_cast<std::ptrdiff_t>(std::min(figure.size(), to.size())),
              to.begin());
}

} // namespace

void ApplyDocumentChanges(CKymoDoc& doc, const DocumentChanges& changes) {
    if (changes.clearChannelWarning) doc.disp_mode3 = 0;
    CopyRecord(doc.m_fWave1, doc.m_fWave2, changes.copyWaveRecord);
    CopyRecord(doc.m_fWork1, doc.m_fWork2, changes.copyWorkRecord);
    Write(changes.figure1, doc.m_fWave1);
    Write(changes.figure2, doc.m_fWave2);
    Write(changes.responseRe, doc.m_fRe);
    Write(changes.responseIm, doc.m_fIm);
    if (changes.waveScale) {
        // dt is optional, so an unknown rate keeps the previous m_fWaveDt, while frames and amp
        // are always replaced.
        if (changes.waveScale->dt) doc.m_fWaveDt = *changes.waveScale->dt;
        doc.m_fWaveFrames = changes.waveScale->frames;
        doc.m_fWaveAmp = changes.waveScale->amp;
    }
    if (changes.headerDrawn) doc.disp_mode0 = subreq::HeaderDrawn;
    if (changes.clearRealBusy) doc.m_bRealBusy = 0;
    // The release runs only when a history exists.
    if (changes.release3dHistory && doc.m_pHistory3D1) Release3dHistory(doc);
}
