/*
 * Draws the log amplitude spectrum panel together with the user's reference traces. With no shown
 * reference, or fewer than 4 points, it is plain PlotLogSpectrum. With references but no
 * difference view it draws the frame, the reference traces, then the current traces over them and
 * a legend. In the difference view every bin's amplitude is divided by the reference's amplitude
 * factor at that bin's frequency and drawn on a symmetric dB span, where DifferenceTrace draws
 * only the runs of bins the reference covers.
 */
#include "view/SpectrumPanel.h"

#include "document/CKymoDoc.h"
#include "document/ReferenceTraces.h"
#include "view/BinTrace.h"
#include "view/PlotCanvas.h"
#include "view/PlotColours.h"
#include "view/PlotRoutines.h"
#include "view/ReferencePlot.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// A channel's level over the reference's, drawn in runs of the bins the reference covers.
void DifferenceTrace(PlotCanvas& c, const PanelRect& r, const LogAxis& axis, const DbScale& s,
                     int n, const float* a, const std::vector<double>& factor,
                     const QColor& colour) {
    // The shared pointer keeps the bins' x positions alive while xs refers to them.
    const std::shared_ptr<const std::vector<double>> bins = BinXs(axis, r, n);
    const std::vector<double>& xs = *bins;
    // Only called where factor[k] > 0. A non-positive amplitude or a NaN ratio counts as zero
    // power.
    auto power = [&](int k) {
        const double m = a[k] > 0 ? a[k] / factor[k] : 0.0;
        return std::isnan(m) ? 0.0 : m * m;
    };
    auto height = [&](int k) { return s.YOf(LevelDb(std::sqrt(power(k))), r.lower, r.H()); };
    c.SetPen(colour);
    int k = 1;
    // Walks maximal runs of bins with a positive factor, e.g. factors positive at 3..7 and 10..12
    // give two separate traces with a gap between.
    while (k < n / 2) {
        if (!(factor[k] > 0)) {
            ++k;
            continue;
        }
        int last = k;
        while (last + 1 < n / 2 && factor[last + 1] > 0) ++last;
        DrawBinTrace(c, xs, k, last, power, height);
        k = last + 1;
    }
}

} // namespace

void DrawSpectrumPanel(PlotCanvas& c, const CKymoDoc& doc, const PanelRect& r, const float* a,
                       const float* b, double top, double bottom, bool automatic, int n, double e,
                       int type, const std::string& title) {
    if (!ReferencesShown(doc) || n < 4) {
        PlotLogSpectrum(c, r, a, b, top, bottom, automatic, n, e, type, title);
        return;
    }
    const LogAxis axis = MakeLogAxis(e, n);
    // A null base means either no difference view or no reference to take the difference from;
    // both take the overlay path.
    const ReferenceTrace* base = doc.m_bDifferenceView ? DifferenceReference(doc) : nullptr;
    if (!base) {
        PlotLogSpectrum(c, r, nullptr, nullptr, top, bottom, automatic, n, e, type, title);
        DrawReferenceTraces(c, doc, r, axis, MakeDbScale(top, bottom, automatic), n,
                            phasemode::None);
        // The current traces go on after the references, so they are drawn over them.
        c.SetCopy();
        PlotLogSpectrumTraces(c, r, a, b, top, bottom, automatic, n, e, type);
        DrawReferenceLegend(c, doc, r, "現在");
        return;
    }
    // Amplitude factor of the reference at each bin; 0 where it has none.
    std::vector<double> factor(static_cast<std::size_t>(n / 2), 0.0);
    for (int k = 1; k < n / 2; ++k) {
        double amplitude = 0.0, radians = 0.0;
        if (ReferenceFactor(*base, k * axis.binHz, amplitude, radians)) factor[k] = amplitude;
    }
    // The ratios of the channels drawn to the trace.
    MagnitudeRange ratios;
    // The second channel counts only for types 2 and 4, the same types that draw it below.
    for (const float* v : {a, (type == 2 || type == 4) ? b : nullptr})
        for (int k = 1; v && k < n / 2; ++k)
            if (factor[k] > 0) ratios.Widen(v[k] / factor[k]);
    const double span = DifferenceSpanDb(ratios, automatic);
    PlotLogSpectrum(c, r, nullptr, nullptr, span, -span, false, n, e, type,
                    title + " 差分:-" + base->name);
    // The frame and the span are drawn even without a first channel.
    if (!a) return;
    const DbScale s = MakeDbScale(span, -span, false);
    c.SetCopy();
    DifferenceTrace(c, r, axis, s, n, a, factor, plotcolour::First());
    if ((type == 2 || type == 4) && b)
        DifferenceTrace(c, r, axis, s, n, b, factor, plotcolour::Second());
}
