// The correlation meter's hand-over: the normalised auto- or cross-correlation of a captured
// block, optionally averaged over the blocks since averaging was switched on.
#include "sound/correlation/LiveCorrelation.h"

#include "document/AnalysisMath.h"
#include "document/CKymoDoc.h"
#include "document/DataKinds.h"
#include "sound/spectrum/LiveSpectrum.h"

#include <algorithm>
#include <cmath>

namespace {

// |X|^2 per bin into re, im cleared.
void PowerSpectrum(float* re, float* im, int n) {
    // With the imaginary part cleared, the spectrum is real, and its inverse transform is the
    // autocorrelation.
    for (int k = 0; k < n; ++k) {
        const double r = re[k], i = im[k];
        re[k] = static_cast<float>(r * r + i * i);
        im[k] = 0.0f;
    }
}

// conj(X1) X2 per bin into X1's arrays.
void CrossSpectrum(float* re1, float* im1, const float* re2, const float* im2, int n) {
    // The real part is r1 r2 + i1 i2 and the imaginary part is r1 i2 - i1 r2, which is the product
    // of X2 with the conjugate of X1.
    for (int k = 0; k < n; ++k) {
        const double r1 = re1[k], i1 = im1[k], r2 = re2[k], i2 = im2[k];
        re1[k] = static_cast<float>(r1 * r2 + i1 * i2);
        im1[k] = static_cast<float>(r1 * i2 - i1 * r2);
    }
}

// accum += x; x = accum / updates.
void Average(float* x, float* accum, int n, int updates) {
    // accum holds the sum of every block so far, so updates must count them all, this block
    // included, for x to become their mean.
    const float u = static_cast<float>(updates);
    for (int k = 0; k < n; ++k) {
        accum[k] += x[k];
        x[k] = accum[k] / u;
    }
}

} // namespace

int ComputeLiveCorrelation(CKymoDoc& doc) {
    // The capture area is restored below whether or not the block was prepared.
    const bool ok = PrepareCapturedBlock(doc) != 0;
    if (ok) {
        const int n = doc.m_nPoints;
        const bool two = doc.m_nChannel == 2;
        const bool cross = doc.m_bDualCh != 0;
        if (!two && cross) {
            // A mono capture has no second signal: it is silent.
            std::fill_n(doc.m_fWave2.begin(), n, 0.0f);
            std::fill_n(doc.m_fOpRe.begin(), n, 0.0f);
            std::fill_n(doc.m_fOpIm.begin(), n, 0.0f);
        }
        const bool second = two || cross;
        const double var1 = PopulationVariance(doc.m_fWave1.data(), n);
        const double var2 = second ? PopulationVariance(doc.m_fWave2.data(), n) : 0.0;
        // Cross-correlation divides by the product of the two standard deviations, and
        // auto-correlation divides by each channel's own variance; norm2 is 0 in cross mode.
        const double norm1 = cross ? std::sqrt(var1) * std::sqrt(var2) : var1;
        const double norm2 = cross ? 0.0 : var2;
        // The normalisers are added up on every call. With averaging on, their sum divided by
        // m_nRealUpdates is the mean; for example, a sum of 8.0 over 4 updates gives 2.0.
        doc.m_fNormSum1 += norm1;
        doc.m_fNormSum2 += norm2;

        DocForwardFft(doc, doc.m_fRe.data(), doc.m_fIm.data());
        if (second) DocForwardFft(doc, doc.m_fOpRe.data(), doc.m_fOpIm.data());
        // Averaging needs at least one counted update, because that count is the divisor.
        const bool averaged = doc.m_bAveraging && doc.m_nRealUpdates > 0;
        if (cross) {
            CrossSpectrum(doc.m_fRe.data(), doc.m_fIm.data(), doc.m_fOpRe.data(),
                          doc.m_fOpIm.data(), n);
            // In cross mode both parts of the cross spectrum are averaged, in m_fAccum1 and
            // m_fAccum2. In auto mode only the real power spectra are averaged, with m_fAccum2
            // then holding ch2.
            if (averaged) {
                Average(doc.m_fRe.data(), doc.m_fAccum1.data(), n, doc.m_nRealUpdates);
                Average(doc.m_fIm.data(), doc.m_fAccum2.data(), n, doc.m_nRealUpdates);
            }
        } else {
            PowerSpectrum(doc.m_fRe.data(), doc.m_fIm.data(), n);
            if (two) PowerSpectrum(doc.m_fOpRe.data(), doc.m_fOpIm.data(), n);
            if (averaged) {
                Average(doc.m_fRe.data(), doc.m_fAccum1.data(), n, doc.m_nRealUpdates);
                if (two) Average(doc.m_fOpRe.data(), doc.m_fAccum2.data(), n, doc.m_nRealUpdates);
            }
        }
        // The average normaliser with averaging on; a silent record (normaliser 0) gives 0.
        const double updates = averaged ? doc.m_nRealUpdates : 1.0;
        // The correlation overwrites the spectrum in m_fRe, so that array holds the result from
        // here on.
        CorrelationFromSpectrum(doc, doc.m_fRe.data(), doc.m_fIm.data(),
                                averaged ? doc.m_fNormSum1 / updates : norm1, doc.m_fRe.data());
        if (two && !cross)
            CorrelationFromSpectrum(doc, doc.m_fOpRe.data(), doc.m_fOpIm.data(),
                                    averaged ? doc.m_fNormSum2 / updates : norm2,
                                    doc.m_fOpRe.data());
        doc.disp_mode1 = cross ? kind::LiveCrossCorr : kind::LiveAutoCorr;
    }
    RestoreCaptureArea(doc);
    return ok ? 1 : 0;
}
