/*
 * Draws the document's stored reference traces on a log-frequency panel, together with their
 * legend, and supplies the colour and scale helpers of the difference views. Before mapping, each
 * trace's rows are reduced to a few per device pixel column through ColumnRows and
 * AppendColumnPicks, so that long traces draw quickly. The colour of a trace comes from its index
 * in m_references, which keeps the traces and the legend consistent. The phase of a trace is drawn
 * faded under its level.
 */
#include "view/ReferencePlot.h"

#include "document/CKymoDoc.h"
#include "document/ReferenceTraces.h"
#include "view/ColumnPicks.h"
#include "view/PlotCanvas.h"
#include "view/PlotColours.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

// Relative room around the first and last bin drawn for the frequencies of a trace's rows.
constexpr double kBinRoom = 1e-6;
// Share of the panel's fill mixed into a faded colour.
constexpr double kFade = 0.75;

// Indexes of the rows within lo ... hi Hz to draw, at most four per pixel column of the panel
// (ColumnPicks.h by `value`); the columns are found by frequency so that only the rows drawn
// need a logarithm.
std::vector<int> ColumnRows(const std::vector<ResponseRow>& rows, const LogAxis& axis,
                            const PanelRect& r, double column, double lo, double hi,
                            double (*value)(const ResponseRow&)) {
    // There is at least one column. edge holds the frequency at each of the columns + 1
    // pixel-column boundaries.
    const int columns = std::max(1, static_cast<int>(std::ceil(r.W() / column)));
    std::vector<double> edge(static_cast<std::size_t>(columns) + 1);
    for (int k = 0; k <= columns; ++k)
        edge[k] = axis.FrequencyAt(r.left + k * column, r.left, r.W());
    // The rows must be sorted by ascending frequency for partition_point. first is the first row
    // at or above lo, and last is the final row at or below hi. When no row is in range, last =
    // first - 1.
    const auto inRange = [&](const ResponseRow& row) { return row.frequency < lo; };
    const int first =
        static_cast<int>(std::partition_point(rows.begin(), rows.end(), inRange) - rows.begin());
    int last = first - 1;
    while (last + 1 < static_cast<int>(rows.size()) && rows[last + 1].frequency <= hi) ++last;
    std::vector<int> out;
    AppendColumnPicks(
        first, last,
        [&](int i) {
            // The column of a row is found by frequency among the inner edges, giving 1...columns.
            // Rows beyond the outer edges fall into the end columns.
            return std::upper_bound(edge.begin() + 1, edge.end() - 1, rows[i].frequency) -
                   edge.begin();
        },
        [&](int i) { return value(rows[i]); }, out);
    return out;
}

} // namespace

bool ReferencesShown(const CKymoDoc& doc) {
    return std::any_of(doc.m_references.begin(), doc.m_references.end(),
                       [](const ReferenceTrace& t) { return t.shown; });
}

QColor ReferenceColour(int index) {
    // The index wraps modulo kMaxReferences.
    static const QColor colours[kMaxReferences] = {
        QColor(120, 120, 120), QColor(160, 0, 160),  QColor(0, 150, 150), QColor(150, 110, 0),
        QColor(90, 60, 200),   QColor(200, 60, 120), QColor(60, 120, 40), QColor(0, 0, 0)};
    return colours[index % kMaxReferences];
}

QColor FadedColour(const QColor& c) {
    const QColor f = plotcolour::PanelFill();
    // Moves each channel kFade of the way toward the panel fill. For example, red 200 against a
    // fill of 255 gives 200 + 0.75 × 55 = 241.25, which rounds to 241.
    auto mix = [](int a, int b) { return static_cast<int>(std::lround(a + kFade * (b - a))); };
    return QColor(mix(c.red(), f.red()), mix(c.green(), f.green()), mix(c.blue(), f.blue()));
}

void DrawReferenceTraces(PlotCanvas& c, const CKymoDoc& doc, const PanelRect& r,
                         const LogAxis& axis, const DbScale& s, int n, int phaseMode) {
    // The rows of a trace stored from a result lie on the bins, but their frequencies come from
    // the rate while the axis comes from the float time step: a little room either way.
    const double lo = axis.binHz * (1 - kBinRoom), hi = axis.binHz * (n / 2 - 1) * (1 + kBinRoom);
    // One device pixel, in logical units.
    const double column = 1.0 / c.Scale();
    const bool phaseShown = phaseMode == phasemode::Centred || phaseMode == phasemode::Shifted;
    c.SetCopy();
    for (std::size_t t = 0; t < doc.m_references.size(); ++t) {
        const ReferenceTrace& ref = doc.m_references[t];
        if (!ref.shown) continue;
        const QColor colour = ReferenceColour(static_cast<int>(t));
        // Drawn before the level, so the level lies on top of it.
        if (ref.hasPhase && phaseShown) {
            QPolygonF phase;
            for (int i : ColumnRows(ref.rows, axis, r, column, lo, hi,
                                    [](const ResponseRow& row) { return row.phaseDeg; })) {
                const ResponseRow& row = ref.rows[static_cast<std::size_t>(i)];
                // The phase goes to PhaseFraction as cos and sin, and the result is scaled from
                // the midline by the panel's half-height.
                const double rad = row.phaseDeg * std::numbers::pi / 180.0;
                phase.append(
                    QPointF(axis.XOf(row.frequency, r.left, r.W()),
                            r.Mid() + (r.upper - r.Mid()) *
                                          PhaseFraction(std::cos(rad), std::sin(rad), phaseMode)));
            }
            c.SetPen(FadedColour(colour));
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

void DrawReferenceLegend(PlotCanvas& c, const CKymoDoc& doc, const PanelRect& r,
                         const std::string& what) {
    // The result's own line comes first, followed by each shown trace in index order.
    std::vector<std::pair<std::string, QColor>> lines = {{what, plotcolour::First()}};
    for (std::size_t t = 0; t < doc.m_references.size(); ++t)
        if (doc.m_references[t].shown)
            lines.push_back({doc.m_references[t].name, ReferenceColour(static_cast<int>(t))});
    double y = r.upper - 5.0 * r.H() / 230;
    const double x = r.right - 5.0 * r.W() / 340;
    for (const auto& [text, colour] : lines) {
        c.SetTextColour(colour);
        c.Text(x, y, "— " + text, PlotCanvas::Right | PlotCanvas::Top);
        // Each line is placed one text line below the previous one.
        y -= c.LineHeight();
    }
    c.SetTextColour(Qt::black);
}

// For example, a largest difference of 37 dB gives 10 × (3 + 1) = 40. Exactly 40 dB gives 50, and
// 195 dB is capped at 200. A NaN fails the comparison and keeps the default.
double DifferenceSpanDb(const MagnitudeRange& ratios, bool automatic) {
    constexpr double kStep = 10.0, kLargest = 200.0;
    if (!automatic || ratios.Empty()) return kDifferenceSpanDb;
    const double largest = std::max(std::abs(LevelDb(ratios.high)), std::abs(LevelDb(ratios.low)));
    if (!(largest > kDifferenceSpanDb)) return kDifferenceSpanDb;
    return std::min(kLargest, kStep * (std::floor(largest / kStep) + 1));
}

bool ReferenceFactor(const ReferenceTrace& base, double f, double& amplitude, double& radians) {
    double db = 0.0, deg = 0.0;
    if (!ReferenceAt(base, f, db, deg)) return false;
    // Converts dB to an amplitude factor, for example -6 dB gives about 0.501. When ReferenceAt
    // fails, the outputs are left unchanged.
    amplitude = std::pow(10.0, db / 20.0);
    radians = base.hasPhase ? deg * std::numbers::pi / 180.0 : 0.0;
    return true;
}
