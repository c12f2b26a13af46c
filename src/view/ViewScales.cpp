/*
 * Derives the automatic full scales of the main view from the document's buffers. These are the
 * peak absolute values of the real, imaginary, work and wave buffers, the peak magnitude of the
 * first half of the spectrum, and a dB range. Each call starts from a fresh ViewScales, so nothing
 * carries over between calls. The dB range comes from the magnitude range of the result, and for
 * some kinds also of the second operand. It is then widened by the reference traces that are
 * shown.
 */
#include "view/ViewScales.h"

#include "document/CKymoDoc.h"
#include "document/DataKinds.h"
#include "document/ReferenceTrace.h"
#include "view/PlotScale.h"

#include <algorithm>
#include <cmath>

namespace {

// Non-finite values are skipped, so a single NaN or infinity cannot make a scale undefined; m only
// ever grows.
void TrackAbs(float& m, float v) {
    if (std::isfinite(v)) m = std::max(m, std::fabs(v));
}

// The dB range widened to the levels of the magnitudes of `range`.
void WidenDb(ViewScales& s, const MagnitudeRange& range) {
    if (range.Empty()) return;
    s.m_fTopDb = std::max(s.m_fTopDb, static_cast<float>(20.0 * std::log10(range.high)));
    s.m_fBottomDb = std::min(s.m_fBottomDb, static_cast<float>(20.0 * std::log10(range.low)));
}

// The reference traces shown under the result of the log panels lie within the dB range as well
// (not in the difference view, which has a scale of its own).
void WidenByReferences(const CKymoDoc& doc, int n, ViewScales& s) {
    const int k = doc.disp_mode1;
    const bool drawsReferences =
        k == kind::Spectrum || k == kind::Transfer || k == kind::Spectrum1 || k == kind::Spectrum2;
    // Reference rows count only on the spectrum kinds, outside the difference view, with at least
    // 4 points and a positive time step, because binHz divides by n·dt.
    if (!drawsReferences || doc.m_bDifferenceView || n < 4 || !(doc.m_fDt > 0)) return;
    const double binHz = 1.0 / (n * static_cast<double>(doc.m_fDt));
    // (rows stored from a result lie on the bins, to the rounding of the time step)
    const double lo = binHz * (1 - 1e-6), hi = binHz * (n / 2 - 1) * (1 + 1e-6);
    for (const ReferenceTrace& t : doc.m_references) {
        if (!t.shown) continue;
        for (const ResponseRow& row : t.rows) {
            if (row.frequency < lo || row.frequency > hi || !std::isfinite(row.levelDb)) continue;
            s.m_fTopDb = std::max(s.m_fTopDb, static_cast<float>(row.levelDb));
            s.m_fBottomDb = std::min(s.m_fBottomDb, static_cast<float>(row.levelDb));
        }
    }
}

} // namespace

bool IsTwoChannelScaleKind(int k) {
    switch (k) {
    case kind::CutTwoChannels:
    case kind::Scope:
    case kind::Spectrum2:
    case kind::LiveAutoCorr:
    case kind::LiveCrossCorr:
    case kind::AutoCorr2:
    case kind::CrossCorr:
    case kind::AudioMeasurement:
        return true;
    default:
        return false;
    }
}

void ComputeAutoScale(const CKymoDoc& doc, int n, ViewScales& s) {
    s = ViewScales{};
    s.m_fScale2 = 0;
    // The dB range starts inverted so that the first value to widen it sets both ends; if nothing
    // widens it, top stays below bottom.
    s.m_fTopDb = -10000000.0f;
    s.m_fBottomDb = 10000000.0f;
    // n is clamped to the shorter of m_fRe and m_fWork1, and to zero when negative, so the loops
    // below stay inside those buffers.
    n = std::clamp(n, 0, static_cast<int>(std::min(doc.m_fRe.size(), doc.m_fWork1.size())));
    for (int i = 0; i < n; ++i) {
        TrackAbs(s.m_fMaxRe, doc.m_fRe[i]);
        TrackAbs(s.m_fMaxIm, doc.m_fIm[i]);
        TrackAbs(s.m_fMaxWork, doc.m_fWork1[i]);
        TrackAbs(s.m_fMaxWave, doc.m_fWave1[i]);
    }
    MagnitudeRange range;
    // Magnitudes are taken over bins 0 .. n/2 − 1 only; n = 8, for example, reads bins 0 to 3.
    for (int i = 0; i < n / 2; ++i) {
        const double re = doc.m_fRe[i];
        const double im = doc.m_fIm[i];
        const double mag = std::sqrt(re * re + im * im);
        if (!std::isfinite(mag)) continue;
        s.m_fMaxMag = std::max(s.m_fMaxMag, static_cast<float>(mag));
        range.Widen(mag);
    }
    const int k = doc.disp_mode1;
    if (IsTwoChannelScaleKind(k)) {
        for (int i = 0; i < n; ++i) {
            TrackAbs(s.m_fMaxWork, doc.m_fWork2[i]);
            TrackAbs(s.m_fMaxWave, doc.m_fWave2[i]);
        }
        // For two-channel kinds the second trace takes the combined wave peak of both channels;
        // for other kinds m_fScale2 stays 0.
        s.m_fScale2 = s.m_fMaxWave;
    }
    // These kinds also let the magnitudes of the m_fOpRe/m_fOpIm pair widen the dB range, over all
    // n points, without touching m_fMaxMag.
    if (k == kind::Spectrum2 || k == kind::SpectrumPending || k == kind::AudioMeasurement) {
        for (int i = 0; i < n; ++i) {
            const double re = doc.m_fOpRe[i];
            const double im = doc.m_fOpIm[i];
            range.Widen(std::sqrt(re * re + im * im));
        }
    }
    WidenDb(s, range);
    WidenByReferences(doc, n, s);
    s.m_fMaxReIm = std::max(s.m_fMaxRe, s.m_fMaxIm);
}
