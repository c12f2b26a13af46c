// The 3D spectrum analyzer's hand-over: one averaged amplitude spectrum per row of the history.
#include "sound/spectrum3d/Live3dRow.h"

#include "document/AnalysisMath.h"
#include "document/CKymoDoc.h"
#include "document/DataKinds.h"
#include "document/DocumentLimits.h"
#include "sound/spectrum/LiveSpectrum.h"

#include <algorithm>
#include <cmath>

namespace {

// |X| per bin added to the accumulator; x = accumulator / updates.
void AverageMagnitude(float* re, const float* im, float* accum, int n, int updates) {
    const float u = static_cast<float>(updates);
    for (int k = 0; k < n; ++k) {
        // The magnitudes add up across calls, and re is overwritten with the running mean. For
        // example, after blocks of magnitude 2, 4 and 6 at bin k, accum is 12 and re[k] becomes
        // 12/3 = 4.
        accum[k] += std::sqrt(re[k] * re[k] + im[k] * im[k]);
        re[k] = accum[k] / u;
    }
}

} // namespace

int ComputeLive3dRow(CKymoDoc& doc) {
    // With "Repeat" the history starts again once the last live row has been shown.
    if (doc.m_nRow3D >= limits::kLiveRows3D && !doc.m_bStopAtEnd3D) doc.m_nRow3D = 0;
    // A negative row, or a row past the last live row while stop-at-end is set, leaves no row to
    // fill.
    const bool full = doc.m_nRow3D < 0 || doc.m_nRow3D >= limits::kLiveRows3D;
    // A history sized for another block length (bins must equal N/2), or a missing history, also
    // skips the analysis. The capture area is still restored, and 0 is returned.
    if (full || doc.m_nBins3D != doc.m_nPoints / 2 || !doc.m_pHistory3D1) {
        RestoreCaptureArea(doc);
        return 0;
    }
    const bool ok = PrepareCapturedBlock(doc) != 0;
    if (ok) {
        const int n = doc.m_nPoints;
        const bool two = doc.m_nChannel == 2 && doc.m_pHistory3D2;
        // Keeps the division in AverageMagnitude away from a zero update count.
        const int updates = std::max(doc.m_nRealUpdates, 1);
        DocForwardFft(doc, doc.m_fRe.data(), doc.m_fIm.data());
        AverageMagnitude(doc.m_fRe.data(), doc.m_fIm.data(), doc.m_fAccum1.data(), n, updates);
        // Only the first N/2 bins of the averaged spectrum are stored, at offset row × bins.
        std::copy_n(doc.m_fRe.begin(), doc.m_nBins3D,
                    doc.m_pHistory3D1.get() +
                        static_cast<std::size_t>(doc.m_nRow3D) * doc.m_nBins3D);
        if (two) {
            DocForwardFft(doc, doc.m_fOpRe.data(), doc.m_fOpIm.data());
            AverageMagnitude(doc.m_fOpRe.data(), doc.m_fOpIm.data(), doc.m_fAccum2.data(), n,
                             updates);
            std::copy_n(doc.m_fOpRe.begin(), doc.m_nBins3D,
                        doc.m_pHistory3D2.get() +
                            static_cast<std::size_t>(doc.m_nRow3D) * doc.m_nBins3D);
        }
        // Once m_nAvgCount3D blocks have been averaged, the row is complete and the accumulators
        // restart for the next row.
        if (updates >= doc.m_nAvgCount3D) {
            doc.m_nRealUpdates = 0;
            ClearAccumulators(doc);
            ++doc.m_nRow3D;
            doc.disp_mode1 = kind::Spectrum3dRowDone;
        } else {
            doc.disp_mode1 = kind::Spectrum3dAveraging;
        }
    }
    RestoreCaptureArea(doc);
    return ok ? 1 : 0;
}
