// The spectrum of a captured block (the spectrum analyzer's hand-over), and the two-channel
// ratio of the servo analyzer (its hand-over, code 5).
#include "sound/spectrum/LiveSpectrum.h"

#include "document/AnalysisMath.h"
#include "document/CKymoDoc.h"
#include "document/DataKinds.h"
#include "document/TransferDelay.h"
#include "dsp/WindowKinds.h"
#include "filters/PcmSample.h"
#include "sound/servo/LiveCoherence.h"
#include "sound/servo/ServoExcitation.h"
#include "sound/settings/MeasConditions.h"
#include "sound/spectrum/CaptureArea.h"

#include <algorithm>
#include <cmath>

// Called before a start and whenever averaging is switched on, so sums from a previous run never
// enter a new average.
void ClearAccumulators(CKymoDoc& doc) {
    std::fill(doc.m_fAccum1.begin(), doc.m_fAccum1.end(), 0.0f);
    std::fill(doc.m_fAccum2.begin(), doc.m_fAccum2.end(), 0.0f);
    doc.m_fNormSum1 = 0.0;
    doc.m_fNormSum2 = 0.0;
}

void ConvertCapturedBlock(CKymoDoc& doc, int start, int count, bool allowWindow) {
    const bool eight = doc.m_nBitsPerSample == 8;
    const int channels = doc.m_nChannel;
    // Stored offsets are percent of full scale. For example, 0.03% at 16 bits becomes 0.03 ×
    // 327.68 ≈ 9.83 sample units.
    const float off1 =
        eight ? doc.m_fOffset8L * meas::kPercentTo8Bit : doc.m_fOffset16L * meas::kPercentTo16Bit;
    const float off2 =
        eight ? doc.m_fOffset8R * meas::kPercentTo8Bit : doc.m_fOffset16R * meas::kPercentTo16Bit;
    const bool windowed = allowWindow && wnd::Applies(doc.m_nWindowType);
    const std::uint8_t* data = doc.m_pWaveData;
    for (int i = 0; i < count; ++i) {
        // Frames are m_nBlockSize bytes apart. Channel 2 follows channel 1 by one byte at 8 bits
        // and two bytes at 16 bits.
        const std::uint8_t* frame = data + static_cast<std::size_t>(start + i) * doc.m_nBlockSize;
        float x1 = eight ? static_cast<float>(pcmio::Read8(frame)) - off1
                         : static_cast<float>(pcmio::Read16(frame)) - off1;
        float x2 = 0.0f;
        if (channels == 2)
            x2 = eight ? static_cast<float>(pcmio::Read8(frame + 1)) - off2
                       : static_cast<float>(pcmio::Read16(frame + 2)) - off2;
        if (windowed) {
            // The window is indexed from the block's first frame, so it lines up with the record
            // whatever start is.
            x1 *= doc.m_fWindow[i];
            x2 *= doc.m_fWindow[i];
        }
        doc.m_fWave1[i] = doc.m_fRe[i] = x1;
        // The imaginary parts are zeroed because the transforms work in place on these arrays. In
        // mono, the channel-2 arrays are left untouched.
        doc.m_fIm[i] = 0.0f;
        if (channels == 2) {
            doc.m_fWave2[i] = doc.m_fOpRe[i] = x2;
            doc.m_fOpIm[i] = 0.0f;
        }
    }
}

namespace {
// The block gives the ratio of the two channels (transfer and servo analyzers).
bool MeasuresRatio(const CKymoDoc& doc) {
    return doc.m_bDualCh && !doc.m_bCorrMode && doc.m_nChannel == 2;
}
} // namespace

bool LiveWindowAllowed(const CKymoDoc& doc) {
    // The servo analyzer windows only its random excitations; the TSP is periodic in the block.
    return !MeasuresRatio(doc) || servo::IsWindowed(doc.m_nExcitation);
}

int PrepareCapturedBlock(CKymoDoc& doc) {
    const int capturedRate = doc.m_nSamplesPerSec;
    const int d = -doc.m_nDownExp;
    bool ok = true;
    // Each pass halves the rate, and the first failed pass stops the loop.
    for (int pass = 0; pass < d && ok; ++pass) ok = doc.DecimateWave() != 0;
    // The interval comes from the rate at which the block was captured, so it matches the one the
    // set-up computed.
    doc.m_fDt = static_cast<float>(std::ldexp(1.0, d) / capturedRate);

    const int start = 0;
    // The analysed count falls back to m_nPoints when it is unset and is capped at 32768. Because
    // count must then equal m_nPoints, records longer than 32768 are refused.
    const int count =
        std::min(doc.m_nAnalyseCount > 0 ? doc.m_nAnalyseCount : doc.m_nPoints, 32768);
    if (!ok || !doc.HasWave() || doc.m_nFrames < start + count || count != doc.m_nPoints) return 0;
    // Without a window the loop characteristic may open the measured loop.
    const bool ratio = MeasuresRatio(doc);
    const bool allowWindow = LiveWindowAllowed(doc);
    ConvertCapturedBlock(doc, start, count, allowWindow);
    const bool windowed = allowWindow && wnd::Applies(doc.m_nWindowType);
    // The loop characteristic is applied only to an unwindowed ratio measurement, and only when a
    // characteristic was chosen.
    if (ratio && !windowed && doc.m_bCharUsed) ApplyLoopCharacteristic(doc, count);
    return 1;
}

void ApplyLoopCharacteristic(CKymoDoc& doc, int count) {
    // "Close特性" and any other value leave channel 1 unchanged.
    if (doc.m_nCharacteristic != meas::kOpenPlus && doc.m_nCharacteristic != meas::kOpenMinus)
        return;
    const float sign = doc.m_nCharacteristic == meas::kOpenPlus ? 1.0f : -1.0f;
    for (int i = 0; i < count; ++i)
        doc.m_fWave1[i] = doc.m_fRe[i] = doc.m_fRe[i] + sign * doc.m_fOpRe[i];
}

void RestoreCaptureArea(CKymoDoc& doc) {
    // The capture area is rebuilt at full CaptureFrames size only when down-sampling was used.
    // This also resets 8-bit data to 128.
    if (doc.m_nDownExp != 0) AllocateCaptureArea(doc);
}

int ComputeLiveSpectrum(CKymoDoc& doc) {
    const bool ok = PrepareCapturedBlock(doc) != 0;
    if (ok) {
        const int n = doc.m_nPoints;
        const bool two = doc.m_nChannel == 2;
        // Both channels are transformed in place, so the arrays hold spectra from here on.
        DocForwardFft(doc, doc.m_fRe.data(), doc.m_fIm.data());
        if (two) DocForwardFft(doc, doc.m_fOpRe.data(), doc.m_fOpIm.data());
        if (doc.m_bDualCh && two) {
            // Coherence is accumulated from the two spectra before TransferRatio overwrites m_fRe
            // and m_fIm with the ratio.
            AccumulateLiveCoherence(doc);
            TransferRatio(doc.m_fRe.data(), doc.m_fIm.data(), doc.m_fOpRe.data(),
                          doc.m_fOpIm.data(), n, doc.m_fRe.data(), doc.m_fIm.data());
            // The complex ratio is summed and divided by m_nRealUpdates. With a count of zero, the
            // block is shown unaveraged and nothing is accumulated.
            if (doc.m_bAveraging && doc.m_nRealUpdates > 0) {
                const float updates = static_cast<float>(doc.m_nRealUpdates);
                for (int k = 0; k < n; ++k) {
                    doc.m_fAccum1[k] += doc.m_fRe[k];
                    doc.m_fAccum2[k] += doc.m_fIm[k];
                    doc.m_fRe[k] = doc.m_fAccum1[k] / updates;
                    doc.m_fIm[k] = doc.m_fAccum2[k] / updates;
                }
            }
            doc.disp_mode1 = kind::LiveTransfer;
            UpdateTransferDelay(doc);
        } else {
            for (int k = 0; k < n; ++k) {
                // Magnitude of each bin: for example, re = 3 and im = 4 give 5.
                doc.m_fRe[k] = std::sqrt(doc.m_fRe[k] * doc.m_fRe[k] + doc.m_fIm[k] * doc.m_fIm[k]);
                if (two)
                    doc.m_fOpRe[k] = std::sqrt(doc.m_fOpRe[k] * doc.m_fOpRe[k] +
                                               doc.m_fOpIm[k] * doc.m_fOpIm[k]);
            }
            if (doc.m_bAveraging && doc.m_nRealUpdates > 0) {
                const float updates = static_cast<float>(doc.m_nRealUpdates);
                for (int k = 0; k < n; ++k) {
                    doc.m_fAccum1[k] += doc.m_fRe[k];
                    doc.m_fRe[k] = doc.m_fAccum1[k] / updates;
                    if (two) {
                        doc.m_fAccum2[k] += doc.m_fOpRe[k];
                        doc.m_fOpRe[k] = doc.m_fAccum2[k] / updates;
                    }
                }
            }
            doc.disp_mode1 = kind::LiveSpectrum;
        }
    }
    // This also runs when the block was refused, so the next block always finds a full-size
    // capture area.
    RestoreCaptureArea(doc);
    return ok ? 1 : 0;
}
