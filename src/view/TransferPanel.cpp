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

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>

namespace {

// Level range of the difference view, dB either side of 0.
constexpr double kDifferenceSpanDb = 20.0;
// Share of the panel's fill mixed into a faded trace.
constexpr double kFade = 0.75;

QColor ReferenceColour(int i) {
    static const QColor colours[kMaxReferences] = {
        QColor(120, 120, 120), QColor(160, 0, 160),  QColor(0, 150, 150), QColor(150, 110, 0),
        QColor(90, 60, 200),   QColor(200, 60, 120), QColor(60, 120, 40), QColor(0, 0, 0)};
    return colours[i % kMaxReferences];
}

QColor Faded(const QColor& c) {
    const QColor f = plotcolour::PanelFill();
    auto mix = [](int a, int b) { return static_cast<int>(std::lround(a + kFade * (b - a))); };
    return QColor(mix(c.red(), f.red()), mix(c.green(), f.green()), mix(c.blue(), f.blue()));
}

bool IsTransfer(int k) {
    return k == kind::Transfer || k == kind::LiveTransfer;
}

// One trace over bins 1 ... n/2 - 1 drawn in runs: bins marked low (entry k - 1 for bin k) are
// faded or left out, absent ones left out. `key` and `height` as DrawBinTrace takes them.
void MaskedTrace(PlotCanvas& c, const std::vector<double>& xs, const std::vector<char>& low,
                 const std::vector<char>& absent, int lowMode, const QColor& colour, auto key,
                 auto height) {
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
        if (!isLow || lowMode == lowcoh::Drawn) {
            c.SetPen(colour);
            DrawBinTrace(c, xs, i + 1, last + 1, key, height);
        } else if (lowMode == lowcoh::Faded) {
            c.SetPen(Faded(colour));
            DrawBinTrace(c, xs, i + 1, last + 1, key, height);
        }
        i = j;
    }
}

// Indexes of the rows within lo ... hi Hz to draw, at most four per device-pixel column (first,
// lowest, highest, last by `value`, in their order); the columns are found by frequency so that
// only the rows drawn need a logarithm.
std::vector<int> ColumnRows(const std::vector<ResponseRow>& rows, const LogAxis& axis,
                            const PanelRect& r, double column, double lo, double hi,
                            double (*value)(const ResponseRow&)) {
    std::vector<int> out;
    const int columns = std::max(1, static_cast<int>(std::ceil(r.W() / column)));
    std::vector<double> edge(static_cast<std::size_t>(columns) + 1);
    for (int k = 0; k <= columns; ++k)
        edge[k] = axis.FrequencyAt(r.left + k * column, r.left, r.W());
    const int count = static_cast<int>(rows.size());
    int i = 0, col = 0;
    while (i < count && rows[i].frequency < lo) ++i;
    while (i < count && rows[i].frequency <= hi) {
        while (col + 1 < columns && rows[i].frequency >= edge[col + 1]) ++col;
        int j = i, low = i, high = i;
        while (j + 1 < count && rows[j + 1].frequency <= hi &&
               (col + 1 >= columns || rows[j + 1].frequency < edge[col + 1])) {
            ++j;
            if (value(rows[j]) < value(rows[low])) low = j;
            if (value(rows[j]) > value(rows[high])) high = j;
        }
        out.push_back(i);
        const int a = std::min(low, high), b = std::max(low, high);
        if (a != i) out.push_back(a);
        if (b != a && b != j) out.push_back(b);
        if (j != i) out.push_back(j);
        i = j + 1;
    }
    return out;
}

void DrawReferences(PlotCanvas& c, const CKymoDoc& doc, const PanelRect& r, const LogAxis& axis,
                    const DbScale& s, int n, int phaseMode) {
    const double lo = axis.binHz, hi = axis.binHz * (n / 2 - 1);
    const double column = 1.0 / c.Scale();
    const bool phaseShown = phaseMode == phasemode::Centred || phaseMode == phasemode::Shifted;
    for (std::size_t t = 0; t < doc.m_references.size(); ++t) {
        const ReferenceTrace& ref = doc.m_references[t];
        if (!ref.shown) continue;
        const QColor colour = ReferenceColour(static_cast<int>(t));
        if (ref.hasPhase && phaseShown) {
            QPolygonF phase;
            for (int i : ColumnRows(ref.rows, axis, r, column, lo, hi,
                                    [](const ResponseRow& row) { return row.phaseDeg; })) {
                const ResponseRow& row = ref.rows[static_cast<std::size_t>(i)];
                const double rad = row.phaseDeg * std::numbers::pi / 180.0;
                phase.append(
                    QPointF(axis.XOf(row.frequency, r.left, r.W()),
                            r.Mid() + (r.upper - r.Mid()) *
                                          PhaseFraction(std::cos(rad), std::sin(rad), phaseMode)));
            }
            c.SetPen(Faded(colour));
            c.Polyline(phase);
        }
        QPolygonF level;
        for (int i : ColumnRows(ref.rows, axis, r, column, lo, hi,
                                [](const ResponseRow& row) { return row.levelDb; })) {
            const ResponseRow& row = ref.rows[static_cast<std::size_t>(i)];
            level.append(QPointF(axis.XOf(row.frequency, r.left, r.W()),
                                 s.YOf(row.levelDb, r.lower, r.H())));
        }
        c.SetPen(colour);
        c.Polyline(level);
    }
}

void DrawLegend(PlotCanvas& c, const CKymoDoc& doc, const PanelRect& r, const std::string& what) {
    std::vector<std::pair<std::string, QColor>> lines = {{what, plotcolour::First()}};
    for (std::size_t t = 0; t < doc.m_references.size(); ++t)
        if (doc.m_references[t].shown)
            lines.push_back({doc.m_references[t].name, ReferenceColour(static_cast<int>(t))});
    double y = r.upper - 5.0 * r.H() / 230;
    const double x = r.right - 5.0 * r.W() / 340;
    for (const auto& [text, colour] : lines) {
        c.SetTextColour(colour);
        c.Text(x, y, "— " + text, PlotCanvas::Right | PlotCanvas::Top);
        y -= c.LineHeight();
    }
    c.SetTextColour(Qt::black);
}

} // namespace

bool TransferExtrasOn(const CKymoDoc& doc) {
    if (!IsTransfer(doc.disp_mode1)) return false;
    bool shown = false;
    for (const ReferenceTrace& t : doc.m_references) shown = shown || t.shown;
    return doc.m_nSmoothOctave > 0 || doc.m_bDelayFinder || shown ||
           (doc.m_bLiveCoherence && (HasLiveCoherence(doc) || doc.HasCoherence()));
}

const float* DisplayedAmplitudes(const CKymoDoc& doc, const float* a, int n,
                                 std::vector<float>& store) {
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
    std::vector<float> re(doc.m_fRe.begin(), doc.m_fRe.begin() + n);
    std::vector<float> im(doc.m_fIm.begin(), doc.m_fIm.begin() + n);
    const bool delay = HasTransferDelay(doc);
    if (delay && doc.m_bRemoveDelay)
        RemoveDelayFromPhase(re.data(), im.data(), n, doc.m_delay.samples, re.data(), im.data());
    if (IsSmoothingChoice(doc.m_nSmoothOctave))
        SmoothComplex(re.data(), im.data(), count, doc.m_nSmoothOctave, re.data(), im.data());

    const ReferenceTrace* base = doc.m_bDifferenceView ? DifferenceReference(doc) : nullptr;
    const LogAxis axis = MakeLogAxis(e, n);
    std::vector<char> absent(static_cast<std::size_t>(std::max(0, n / 2 - 1)), 0);
    if (base) {
        for (int k = 1; k < n / 2; ++k) {
            double db = 0.0, deg = 0.0;
            if (!ReferenceAt(*base, k * axis.binHz, db, deg)) {
                absent[k - 1] = 1;
                continue;
            }
            const double rad = base->hasPhase ? deg * std::numbers::pi / 180.0 : 0.0;
            const std::complex<double> h(re[k], im[k]);
            const std::complex<double> d = h / std::polar(std::pow(10.0, db / 20.0), rad);
            re[k] = static_cast<float>(d.real());
            im[k] = static_cast<float>(d.imag());
        }
        top = kDifferenceSpanDb;
        bottom = -kDifferenceSpanDb;
        automatic = false;
    }
    std::string heading = title;
    if (base) heading += " 差分:-" + base->name;
    if (doc.m_nSmoothOctave > 0) heading += " " + SmoothingText(doc.m_nSmoothOctave);
    PlotBode(c, r, re.data(), im.data(), top, bottom, automatic, n, e, false, phaseMode, heading);
    const DbScale s = MakeDbScale(top, bottom, automatic);
    if (!base) DrawReferences(c, doc, r, axis, s, n, phaseMode);

    std::vector<char> low(absent.size(), 0);
    if (coherence)
        for (int k = 1; k < n / 2; ++k)
            low[k - 1] = coherence[k] < doc.m_fCoherenceThreshold ? 1 : 0;
    const int lowMode = coherence ? doc.m_nLowCoherence : lowcoh::Drawn;
    const std::vector<double>& xs = BinXs(axis, r, n);
    c.SetCopy();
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
            return std::isnan(p) ? 0.0 : p;
        },
        [&](int k) { return s.YOf(LevelDb(std::hypot(re[k], im[k])), r.lower, r.H()); });
    if (coherence) PlotCoherence(c, r, coherence, n, e);

    const double labelX = r.left + 5.0 * r.W() / 340, labelY = r.lower + 8.0 * r.H() / 230;
    c.SetTextColour(Qt::black);
    if (delay) {
        const DelayEstimate& d = doc.m_delay;
        c.Text(labelX, labelY,
               PlotPrintf("遅延 %.3f(%.4fms) 信頼度%.0f%s%s", d.samples, TransferDelayMs(doc),
                          d.confidence, d.polarity < 0 ? " 反転" : "",
                          doc.m_bRemoveDelay ? " 除去" : ""),
               PlotCanvas::Left | PlotCanvas::Bottom);
    } else if (doc.m_bDelayFinder) {
        c.Text(labelX, labelY, std::string("遅延 ---"), PlotCanvas::Left | PlotCanvas::Bottom);
    }
    if (!doc.m_references.empty() && !base) DrawLegend(c, doc, r, "現在");
}
