/*
 * Draws the Bode panel of a transfer function or a complex spectrum with the extras the document
 * turns on. DrawTransferPanel copies the first n real and imaginary parts, optionally removes the
 * found delay and smooths them, and in the difference view divides each bin by the reference's
 * complex factor. It then draws the frame through PlotBode and redraws phase and level with
 * MaskedTrace, so bins can be faded by coherence or left out where the reference has no value.
 * TransferExtrasOn tells callers whether this path is needed at all, and DisplayedAmplitudes gives
 * smoothed magnitudes in a buffer the caller owns.
 */
#include "view/TransferPanel.h"

#include "document/CKymoDoc.h"
#include "document/Coherence.h"
#include "document/DataKinds.h"
#include "document/ReferenceTraces.h"
#include "document/TransferDelay.h"
#include "dsp/DelayFinder.h"
#include "dsp/OctaveSmoothing.h"
#include "view/BinTrace.h"
#include "view/PlotCanvas.h"
#include "view/PlotColours.h"
#include "view/PlotRoutines.h"
#include "view/ReferencePlot.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <memory>
#include <numbers>

namespace {

bool IsTransfer(int k) {
    return k == kind::Transfer || k == kind::LiveTransfer;
}

// One trace over bins 1 ... n/2 - 1 drawn in runs: bins marked low (entry k - 1 for bin k) are
// faded or left out, absent ones left out. `key` and `height` as DrawBinTrace takes them.
void MaskedTrace(PlotCanvas& c, const std::vector<double>& xs, const std::vector<char>& low,
                 const std::vector<char>& absent, int lowMode, const QColor& colour, auto key,
                 auto height) {
    // Both masks hold n/2 - 1 entries, and entry i stands for bin i + 1.
    const int count = static_cast<int>(absent.size());
    int i = 0;
    while (i < count) {
        if (absent[i]) {
            ++i;
            continue;
        }
        const bool isLow = low[i] != 0;
        int j = i;
        while (j < count && !absent[j] && (low[j] != 0) == isLow) ++j;
        // Join the next run at its first point.
        const int last = j < count && !absent[j] ? j : j - 1;
        // Low runs in any mode other than Drawn or Faded are skipped.
        if (!isLow || lowMode == lowcoh::Drawn) {
            c.SetPen(colour);
            DrawBinTrace(c, xs, i + 1, last + 1, key, height);
        } else if (lowMode == lowcoh::Faded) {
            c.SetPen(FadedColour(colour));
            DrawBinTrace(c, xs, i + 1, last + 1, key, height);
        }
        i = j;
    }
}

} // namespace

bool TransferExtrasOn(const CKymoDoc& doc) {
    // The complex spectrum of a record takes the smoothing and the reference traces.
    if (doc.disp_mode1 == kind::Spectrum) return doc.m_nSmoothOctave > 0 || ReferencesShown(doc);
    // Apart from kind::Spectrum, only the two transfer kinds have extras; the delay finder and
    // live coherence count only for them.
    if (!IsTransfer(doc.disp_mode1)) return false;
    return doc.m_nSmoothOctave > 0 || doc.m_bDelayFinder || ReferencesShown(doc) ||
           (doc.m_bLiveCoherence && (HasLiveCoherence(doc) || doc.HasCoherence()));
}

const float* DisplayedAmplitudes(const CKymoDoc& doc, const float* a, int n,
                                 std::vector<float>& store) {
    // Returns the input as it is when the smoothing is not a valid choice, a is null or n < 4.
    // Otherwise the pointer is into store and stays valid only while store is left unchanged.
    if (!IsSmoothingChoice(doc.m_nSmoothOctave) || !a || n < 4) return a;
    store.assign(a, a + n / 2 + 1);
    SmoothMagnitudes(store.data(), n / 2 + 1, doc.m_nSmoothOctave, store.data());
    return store.data();
}

void DrawTransferPanel(PlotCanvas& c, const CKymoDoc& doc, const PanelRect& r, double top,
                       double bottom, bool automatic, int phaseMode, const std::string& title,
                       const float* coherence) {
    const int n = doc.m_nPoints;
    const double e = 2.0 * doc.m_fDt;
    const int count = n / 2 + 1;
    // m_fRe and m_fIm must hold at least n values each.
    std::vector<float> re(doc.m_fRe.begin(), doc.m_fRe.begin() + n);
    std::vector<float> im(doc.m_fIm.begin(), doc.m_fIm.begin() + n);
    const bool delay = HasTransferDelay(doc);
    // The delay is removed before the smoothing, which keeps the steep phase ramp of the delay out
    // of the complex averaging.
    if (delay && doc.m_bRemoveDelay)
        RemoveDelayFromPhase(re.data(), im.data(), n, doc.m_delay.samples, re.data(), im.data());
    if (IsSmoothingChoice(doc.m_nSmoothOctave))
        SmoothComplex(re.data(), im.data(), count, doc.m_nSmoothOctave, re.data(), im.data());

    const ReferenceTrace* base = doc.m_bDifferenceView ? DifferenceReference(doc) : nullptr;
    const LogAxis axis = MakeLogAxis(e, n);
    std::vector<char> absent(static_cast<std::size_t>(std::max(0, n / 2 - 1)), 0);
    if (base) {
        MagnitudeRange ratios;
        for (int k = 1; k < n / 2; ++k) {
            double amplitude = 1.0, rad = 0.0;
            // Bins the reference does not cover are marked absent and keep their undivided values,
            // which are never drawn.
            if (!ReferenceFactor(*base, k * axis.binHz, amplitude, rad)) {
                absent[k - 1] = 1;
                continue;
            }
            const std::complex<double> h(re[k], im[k]);
            // Dividing by the complex factor subtracts the reference's level in dB and its phase,
            // e.g. magnitude 2 over amplitude 1 gives +6 dB.
            const std::complex<double> d = h / std::polar(amplitude, rad);
            re[k] = static_cast<float>(d.real());
            im[k] = static_cast<float>(d.imag());
            ratios.Widen(std::abs(d));
        }
        // A fixed symmetric span replaces the caller's scale, so automatic scaling is turned off
        // for PlotBode.
        top = DifferenceSpanDb(ratios, automatic);
        bottom = -top;
        automatic = false;
    }
    std::string heading = title;
    if (base) heading += " 差分:-" + base->name;
    if (doc.m_nSmoothOctave > 0) heading += " " + SmoothingText(doc.m_nSmoothOctave);
    PlotBode(c, r, re.data(), im.data(), top, bottom, automatic, n, e, false, phaseMode, heading);
    const DbScale s = MakeDbScale(top, bottom, automatic);
    // Reference traces are drawn under the result only outside the difference view.
    if (!base) DrawReferenceTraces(c, doc, r, axis, s, n, phaseMode);

    std::vector<char> low(absent.size(), 0);
    if (coherence)
        for (int k = 1; k < n / 2; ++k)
            low[k - 1] = coherence[k] < doc.m_fCoherenceThreshold ? 1 : 0;
    // Without a coherence array every low entry stays 0 and the mode is Drawn, so nothing is
    // faded.
    const int lowMode = coherence ? doc.m_nLowCoherence : lowcoh::Drawn;
    const std::shared_ptr<const std::vector<double>> bins = BinXs(axis, r, n);
    const std::vector<double>& xs = *bins;
    c.SetCopy();
    // Phase is drawn only in these two modes, and before the level, so the level trace lies on
    // top.
    if (phaseMode == phasemode::Centred || phaseMode == phasemode::Shifted) {
        MaskedTrace(
            c, xs, low, absent, lowMode, plotcolour::Second(),
            [&](int k) { return PhaseOrderKey(re[k], im[k], phaseMode); },
            [&](int k) {
                return r.Mid() + (r.upper - r.Mid()) * PhaseFraction(re[k], im[k], phaseMode);
            });
    }
    // Levels in dB only of the bins drawn; the squared magnitude orders them.
    MaskedTrace(
        c, xs, low, absent, lowMode, plotcolour::First(),
        [&](int k) {
            const double p = double(re[k]) * re[k] + double(im[k]) * im[k];
            // A NaN power is ordered as zero.
            return std::isnan(p) ? 0.0 : p;
        },
        [&](int k) { return s.YOf(LevelDb(std::hypot(re[k], im[k])), r.lower, r.H()); });
    if (coherence) PlotCoherence(c, r, coherence, n, e);

    const double labelX = r.left + 5.0 * r.W() / 340, labelY = r.lower + 8.0 * r.H() / 230;
    c.SetTextColour(Qt::black);
    // A found delay gets its full label; with the finder on but no delay found, transfer kinds
    // show a placeholder instead.
    if (delay) {
        const DelayEstimate& d = doc.m_delay;
        c.Text(labelX, labelY,
               PlotPrintf("遅延 %.3f(%.4fms) 信頼度%.0f%s%s", d.samples, TransferDelayMs(doc),
                          d.confidence, d.polarity < 0 ? " 反転" : "",
                          doc.m_bRemoveDelay ? " 除去" : ""),
               PlotCanvas::Left | PlotCanvas::Bottom);
    } else if (doc.m_bDelayFinder && IsTransfer(doc.disp_mode1)) {
        c.Text(labelX, labelY, std::string("遅延 ---"), PlotCanvas::Left | PlotCanvas::Bottom);
    }
    // The legend is left out in the difference view, where the references themselves are not
    // drawn.
    if (!doc.m_references.empty() && !base) DrawReferenceLegend(c, doc, r, "現在");
}
