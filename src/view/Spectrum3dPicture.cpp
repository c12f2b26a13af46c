/*
 * Draws a waterfall of spectra into a QImage one row at a time: each row is one spectrum pushed
 * back in depth by the layout's g and projected through two viewing angles taken from the
 * document. MakeRowTables works out once per drawing the bins' x positions, their products with
 * the projection's sines and cosines, and the amplitude thresholds that turn a value into a height
 * index. DrawRowAt projects each bin of one row through those tables and hands the points to
 * RowPlotter. Picture3dState keeps, per channel, an upper and a lower horizon for every image
 * column, so a point shows only where it rises above or sinks below everything drawn before it in
 * that column. Rows drawn earlier therefore hide later ones. Draw3dRows resets one channel's
 * horizons and redraws its whole history, while Draw3dRow adds a single row onto the horizons as
 * they stand.
 */
#include "view/Spectrum3dPicture.h"

#include "document/CKymoDoc.h"
#include "document/DocumentLimits.h"
#include "dsp/FloatToInt.h"
#include "sound/spectrum3d/Spectrum3dSetUp.h"
#include "view/PlotRoutines.h"
#include "view/PlotScale.h"

#include <algorithm>
#include <cmath>

namespace {

// Start values of the horizons; a column whose upper horizon still holds kUpperReset counts as
// untouched, so no curtain is drawn below its first point.
constexpr std::int16_t kUpperReset = 10000;
constexpr std::int16_t kLowerReset = -10000;
// Fills the gap between a new top point and the old upper horizon of its column, on rows after the
// first.
const QRgb kCurtain = qRgb(100, 100, 100);
// Colour of points that fall below the lower horizon, so the underside of the surface shows.
const QRgb kUnderside = qRgb(192, 192, 192);

// Hue of every height index 7 h, h = 0 .. 255, computed once.
const std::vector<QRgb>& HueTable() {
    // The lambda runs on the first call only, and the function-local static is initialised once
    // even when several threads call this.
    static const std::vector<QRgb> table = [] {
        std::vector<QRgb> t(256);
        for (int h = 0; h < 256; ++h) t[h] = HueColour(7 * h).rgb();
        return t;
    }();
    return table;
}

// Writes into one channel's picture with its horizons; columns and rows outside the image or
// the horizon arrays are left alone.
class RowPlotter {
public:
    // Binds to the horizon vectors of channel 1 or 2. The width is capped at kHorizonColumns3d so
    // a column index never passes the horizon arrays, and the height at 32000 so any y kept fits
    // the int16_t horizons.
    RowPlotter(QImage& image, Picture3dState& st, int channel, int row)
        : m_image(image), m_upper(st.upper[channel - 1]), m_lower(st.lower[channel - 1]),
          m_row(row), m_hues(HueTable()) {
        m_width = std::min(image.width(), kHorizonColumns3d);
        m_height = std::min(image.height(), 32000);
    }

    // Screen y grows downwards, so a smaller y is higher. Both horizon checks run on the same
    // point; when it passes both, as the first point in a column does (10000 above it, -10000
    // below), the underside colour is written last.
    void Plot(int col, int y, int h) {
        if (col < 0 || col >= m_width || y < 0 || y >= m_height) return;
        std::int16_t& up = m_upper[col];
        if (y < up) {
            if (m_row > 0 && up != kUpperReset)
                for (int j = std::min<int>(up - 1, m_height - 1); j > y; --j) Set(col, j, kCurtain);
            // HeightOf can return up to the layout's H, so the index is clamped into the 256-entry
            // hue table.
            Set(col, y, m_hues[std::clamp(h, 0, 255)]);
            up = static_cast<std::int16_t>(y);
        }
        std::int16_t& low = m_lower[col];
        if (y > low) {
            low = static_cast<std::int16_t>(y);
            Set(col, y, kUnderside);
        }
    }

private:
    // The image must hold one 32-bit QRgb per pixel for this write to land on pixel x of line y.
    void Set(int x, int y, QRgb c) { reinterpret_cast<QRgb*>(m_image.scanLine(y))[x] = c; }

    QImage& m_image;
    std::vector<std::int16_t>& m_upper;
    std::vector<std::int16_t>& m_lower;
    int m_row;
    const std::vector<QRgb>& m_hues;
    int m_width = 0, m_height = 0;
};

} // namespace

Layout3d LargeLayout3d() {
    return {400, 200, 150, 0.5, 200};
}

Layout3d LiveLayout3d() {
    return {250, 150, 100, 0.375, 125};
}

// Each angle is 10 degrees per step plus 5, e.g. thetaStep 3 gives alpha 35 degrees and phiStep 0
// gives 5 degrees.
Projection3d::Projection3d(int thetaStep, int phiStep)
    : alphaDeg(10 * thetaStep + 5), sa(std::sin(alphaDeg * M_PI / 180.0)),
      ca(std::cos(alphaDeg * M_PI / 180.0)), sb(std::sin((10 * phiStep + 5) * M_PI / 180.0)),
      cb(std::cos((10 * phiStep + 5) * M_PI / 180.0)) {}

// Rotates the bin axis x and the depth y by alpha, then tilts by beta. Y is negated so a larger
// height z lands higher on screen.
QPoint Projection3d::Project3d(double x, double y, double z) const {
    const int X = SaturateToInt32(y * ca - x * sa + 0.5);
    const int Y = -SaturateToInt32(z * sb - (x * ca + y * sa) * cb + 0.5);
    return QPoint(X, Y);
}

// Resets both channels, not only the one being drawn.
void Picture3dState::ResetHorizons() {
    for (int c = 0; c < 2; ++c) {
        upper[c].assign(kHorizonColumns3d, kUpperReset);
        lower[c].assign(kHorizonColumns3d, kLowerReset);
    }
}

namespace {

// Amplitudes at which the height index reaches 1 .. H: 10^((L + j (T - L) / H) / 20). The
// height of an amplitude is the number of them it reaches, which is the truncated height of its
// level without a logarithm per point.
std::vector<double> HeightThresholds(double top, double bottom, int H) {
    std::vector<double> t;
    // An empty table makes HeightOf return 0 for every value; this also catches a NaN level.
    // Example: top 0, bottom -60, H 3 gives thresholds at -40, -20 and 0 dB, i.e. 0.01, 0.1 and 1.
    if (!(top > bottom) || H < 1) return t;
    t.reserve(static_cast<std::size_t>(H));
    for (int j = 1; j <= H; ++j)
        t.push_back(std::pow(10.0, (bottom + j * (top - bottom) / H) / 20.0));
    return t;
}

// upper_bound counts the thresholds at or below v, so an amplitude of exactly 0.1 in the example
// above reaches height 2. Zero, negative and NaN values give 0.
int HeightOf(const std::vector<double>& thresholds, float v) {
    if (!(v > 0.0f)) return 0;
    return static_cast<int>(
        std::upper_bound(thresholds.begin(), thresholds.end(), static_cast<double>(v)) -
        thresholds.begin());
}

} // namespace

// Builds the thresholds anew on every call; the drawing itself reuses them through RowTables.
int Height3d(float v, double top, double bottom, int H) {
    return HeightOf(HeightThresholds(top, bottom, H), v);
}

// On the linear axis the product is truncated in 64-bit integers, e.g. W 400, n 1024, k 100 gives
// 80000 / 1024 = 78. On the log axis k = 0 would take the log10 of 0, which is why MakeRowTables
// starts at bin 1 there.
double BinX3d(int k, int n, double dt, bool logAxis, int W) {
    if (!logAxis) return static_cast<double>(2LL * W * k / std::max(n, 1));
    const LogAxis axis = MakeLogAxis(2.0 * dt, n);
    return (std::log10(k / (n * dt)) - (axis.o - axis.E)) * W / axis.E;
}

namespace {

// What every row of a drawing shares: the bins' positions across the box and their products
// with the projection's factors, the heights' thresholds and z sin β per height.
struct RowTables {
    std::vector<double> xs, xsa, xca, zsb, thresholds;
};

RowTables MakeRowTables(const CKymoDoc& doc, const Layout3d& l, const Projection3d& proj) {
    RowTables t;
    // At most half the points and at most m_nBins3D, and never negative.
    const int bins = std::max(std::min(doc.m_nPoints / 2, doc.m_nBins3D), 0);
    t.xs.assign(static_cast<std::size_t>(bins), 0.0);
    // On the log axis xs[0] stays 0 and is never drawn.
    for (int k = doc.m_bLogAxis ? 1 : 0; k < bins; ++k)
        t.xs[k] = BinX3d(k, doc.m_nPoints, doc.m_fDt, doc.m_bLogAxis != 0, l.W);
    for (double x : t.xs) {
        t.xsa.push_back(x * proj.sa);
        t.xca.push_back(x * proj.ca);
    }
    // H + 1 entries so that every height 0 .. H that HeightOf can return has its product.
    for (int h = 0; h <= l.H; ++h) t.zsb.push_back(h * proj.sb);
    t.thresholds = HeightThresholds(doc.m_nTopLevel, doc.m_nTopLevel - doc.m_nDynamicRange, l.H);
    return t;
}

void DrawRowAt(QImage& image, Picture3dState& st, const CKymoDoc& doc, const Layout3d& l,
               int channel, int row, const float* spectrum, const RowTables& t) {
    if (!spectrum || channel < 1 || channel > 2) return;
    // Horizons not yet sized are reset for both channels before any column is indexed.
    if (st.upper[channel - 1].size() != kHorizonColumns3d) st.ResetHorizons();
    const Projection3d proj(doc.m_nTheta3D, doc.m_nPhi3D);
    const int bins = static_cast<int>(t.xs.size());
    // Depth grows with the row number, so later rows sit further back and lower on screen.
    const double depth = SaturateToInt32(static_cast<float>(row) * static_cast<float>(l.g));
    const double yca = depth * proj.ca, ysa = depth * proj.sa;
    const int x0 = st.x0, y0 = st.y[channel - 1];
    RowPlotter plot(image, st, channel, row);
    // Project3d(x_k, depth, h) with the products taken from the tables.
    auto project = [&](int k, int& h) {
        h = HeightOf(t.thresholds, spectrum[k]);
        const int X = SaturateToInt32(yca - t.xsa[k] + 0.5);
        const int Y = -SaturateToInt32(t.zsb[h] - (t.xca[k] + ysa) * proj.cb + 0.5);
        return QPoint(X, Y);
    };
    if (!doc.m_bLogAxis) {
        for (int k = 0; k < bins; ++k) {
            int h = 0;
            const QPoint p = project(k, h);
            plot.Plot(x0 + p.x(), y0 + p.y(), h);
        }
        return;
    }
    // Bin 0 has no log position, so at least bins 1 and 2 are needed.
    if (bins < 2) return;
    int ha = 0;
    QPoint a = project(1, ha);
    for (int k = 2; k < bins; ++k) {
        int h = 0;
        const QPoint p = project(k, h);
        const int span = p.x() - a.x();
        // While bins lie less than two pixels apart each is plotted alone, and a stays at the last
        // bin that opened a span; the next wide gap is then interpolated from that earlier point.
        if (span < 2) {
            plot.Plot(x0 + p.x(), y0 + p.y(), h);
            continue;
        }
        // Fills pixels a.x .. p.x - 1 with y and height stepped linearly. Example: a.x 10, p.x 14
        // gives span 4, and each pixel moves a quarter of the way; pixel 14 is left to the next
        // span.
        for (int j = 0; j < span; ++j) {
            const int y = SaturateToInt32(a.y() + static_cast<double>(j) * (p.y() - a.y()) / span);
            const int hj = SaturateToInt32(ha + static_cast<double>(j) * (h - ha) / span);
            plot.Plot(x0 + a.x() + j, y0 + y, hj);
        }
        a = p;
        ha = h;
    }
}

} // namespace

void Draw3dRow(QImage& image, Picture3dState& st, const CKymoDoc& doc, const Layout3d& l,
               int channel, int row, const float* spectrum) {
    const Projection3d proj(doc.m_nTheta3D, doc.m_nPhi3D);
    // Builds fresh tables for this one row; Draw3dRows builds them once for all rows.
    DrawRowAt(image, st, doc, l, channel, row, spectrum, MakeRowTables(doc, l, proj));
}

void Draw3dRows(QImage& image, Picture3dState& st, const CKymoDoc& doc, const Layout3d& l,
                int channel) {
    const int i = channel - 1;
    // Only this channel's horizons are reset, so the other channel's picture is unaffected.
    st.upper[i].assign(kHorizonColumns3d, kUpperReset);
    st.lower[i].assign(kHorizonColumns3d, kLowerReset);
    // Row r is passed both as the depth and as the history index, so row 0 is drawn first and
    // hides rows behind it.
    const int rows = std::clamp(doc.m_nRow3D, 0, limits::kHistoryRows3D);
    const RowTables tables = MakeRowTables(doc, l, Projection3d(doc.m_nTheta3D, doc.m_nPhi3D));
    for (int r = 0; r < rows; ++r)
        DrawRowAt(image, st, doc, l, channel, r, History3dRow(doc, channel, r), tables);
}
