/*
 * Accumulates per-bin power and cross-spectrum sums of the m_fRe/m_fIm and m_fOpRe/m_fOpIm spectra
 * across live averaged updates, then recomputes coherence from them. KeepLiveCoherence records a
 * fingerprint only for valid sums and then frees them.
 */
#include "sound/servo/LiveCoherence.h"

#include "document/CKymoDoc.h"
#include "document/Coherence.h"

#include <algorithm>

void AccumulateLiveCoherence(CKymoDoc& doc) {
    if (!doc.m_bLiveCoherence || !doc.m_bAveraging || doc.m_nRealUpdates <= 0) return;
    const int n = doc.m_nPoints;
    const std::size_t size = static_cast<std::size_t>(4 * n);
    // Sums restart on the first update, or when the point count changes the required size of 4n.
    if (doc.m_fCrossSums.size() != size || doc.m_nRealUpdates == 1)
        doc.m_fCrossSums.assign(size, 0.0);
    double* s11 = doc.m_fCrossSums.data();
    double* s22 = s11 + n;
    double* s12Re = s22 + n;
    double* s12Im = s12Re + n;
    const float* aRe = doc.m_fRe.data();
    const float* aIm = doc.m_fIm.data();
    const float* bRe = doc.m_fOpRe.data();
    const float* bIm = doc.m_fOpIm.data();
    for (int k = 0; k < n; ++k) {
        const double ar = aRe[k], ai = aIm[k], br = bRe[k], bi = bIm[k];
        s11[k] += ar * ar + ai * ai;
        s22[k] += br * br + bi * bi;
        // conj(a) × b: real part ar·br + ai·bi, imaginary part ar·bi − ai·br.
        s12Re[k] += ar * br + ai * bi;
        s12Im[k] += ar * bi - ai * br;
    }
    CoherenceFromSums(s11, s22, s12Re, s12Im, n, doc.m_fCoherence.data());
}

void KeepLiveCoherence(CKymoDoc& doc) {
    const bool summed = doc.m_bLiveCoherence && doc.m_bAveraging && doc.m_nRealUpdates > 0 &&
                        doc.m_fCrossSums.size() == static_cast<std::size_t>(4 * doc.m_nPoints);
    // Key 0 marks that no valid sums backed the coherence.
    doc.m_nCoherenceKey = summed ? TransferFingerprint(doc) : 0;
    doc.m_fCrossSums.clear();
    doc.m_fCrossSums.shrink_to_fit();
}
