#include "ViewTestSupport.h"
#include "support/CaseNames.h"
#include "view/PlotCanvas.h"
#include "view/PlotRoutines.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <cmath>
#include <random>

namespace {

constexpr QRgb kInk = 0xff0000ff;

enum class Shape { Noise, Walk, NoisySine };

struct TraceCase {
    Shape shape;
    int points;
    double scale; // device pixels per logical unit
    double shift; // device translation of the painter
};

QPolygonF MakeTrace(Shape shape, int points, double width, double height) {
    std::mt19937 rng(7);
    std::normal_distribution<double> g;
    QPolygonF pts;
    double walk = 0;
    for (int i = 0; i < points; ++i) {
        double y = 0;
        switch (shape) {
        case Shape::Noise:
            y = std::clamp(height / 8 * g(rng), -height / 2.5, height / 2.5);
            break;
        case Shape::Walk:
            walk = std::clamp(walk + g(rng), -height / 3, height / 3);
            y = walk;
            break;
        case Shape::NoisySine:
            y = height / 3 * std::sin(i * 0.003) + g(rng);
            break;
        }
        pts.append(QPointF(10 + i * width / points, height / 2 + y));
    }
    return pts;
}

QImage Blank(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

// Topmost and lowest inked row of columns x - 2 ... x + 2 (-1 when they have no ink).
std::pair<int, int> InkedRows(const QImage& image, int x) {
    int top = -1, bottom = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int dx = std::max(0, x - 2); dx <= std::min(image.width() - 1, x + 2); ++dx)
            if (image.pixel(dx, y) == kInk) {
                if (top < 0) top = y;
                bottom = y;
            }
    return {top, bottom};
}

class DenseTrace : public ::testing::TestWithParam<TraceCase> {
protected:
    void SetUp() override { EnsureTestGuiApp(); }
};

QImage DrawTrace(const TraceCase& c, const QPolygonF& logical, bool thinned) {
    QImage image = Blank(700, 400);
    QPainter p(&image);
    p.translate(c.shift, 0);
    PlotCanvas canvas(p, c.scale, false);
    canvas.SetPen(QColor::fromRgb(kInk));
    if (thinned) {
        canvas.Polyline(logical);
    } else {
        // The same pen with every point.
        QPolygonF device;
        for (const QPointF& q : logical) device.append(canvas.Map(q.x(), q.y()));
        p.drawPolyline(device);
    }
    return image;
}

// The canvas draws a trace of many points per pixel column from a few of them. The raster
// engine draws neither exactly as the points lie (it joins sub-pixel steps, so that a steep
// edge may fall a column or two over), so the two are compared with each other: around nearly
// every column the same rows are inked, and about as many pixels.
TEST_P(DenseTrace, InksTheColumnsAsDrawingEveryPointDoes) {
    const TraceCase& c = GetParam();
    const QPolygonF logical = MakeTrace(c.shape, c.points, 680 / c.scale - 10, 400 / c.scale);
    const QImage thinned = DrawTrace(c, logical, true);
    const QImage every = DrawTrace(c, logical, false);
    int columns = 0, apart = 0, inkedThinned = 0, inkedEvery = 0;
    for (int x = 0; x < every.width(); ++x) {
        for (int y = 0; y < every.height(); ++y) {
            inkedThinned += thinned.pixel(x, y) == kInk;
            inkedEvery += every.pixel(x, y) == kInk;
        }
        const auto [top1, bottom1] = InkedRows(thinned, x);
        const auto [top2, bottom2] = InkedRows(every, x);
        if (top1 < 0 && top2 < 0) continue;
        ++columns;
        if (top1 < 0 || top2 < 0 || std::abs(top1 - top2) > 2 || std::abs(bottom1 - bottom2) > 2)
            ++apart;
    }
    EXPECT_GT(columns, 600);
    EXPECT_LE(apart, columns / 50) << apart << " of " << columns << " columns";
    EXPECT_NEAR(inkedThinned, inkedEvery, inkedEvery / 20);
}

INSTANTIATE_TEST_SUITE_P(Traces, DenseTrace,
                         ::testing::Values(TraceCase{Shape::Noise, 40000, 1.0, 0.0},
                                           TraceCase{Shape::Walk, 32768, 1.0, 0.5},
                                           TraceCase{Shape::NoisySine, 20000, 1.7, 3.25},
                                           TraceCase{Shape::Noise, 65536, 0.5, 0.0},
                                           TraceCase{Shape::Noise, 12000, 1.0, 0.0}),
                         CaseIndexName());

// In XOR a pixel drawn twice is gone again: there every point is drawn.
TEST(DenseTraceXor, DrawsEveryPoint) {
    EnsureTestGuiApp();
    const QPolygonF logical = MakeTrace(Shape::Noise, 30000, 600, 300);
    QImage canvasImage = Blank(640, 400), direct = Blank(640, 400);
    {
        QPainter p(&canvasImage);
        PlotCanvas canvas(p, 1.0, false);
        canvas.SetPen(QColor::fromRgb(kInk));
        canvas.SetXor();
        canvas.Polyline(logical);
    }
    {
        QPainter p(&direct);
        p.setPen(QPen(QColor::fromRgb(kInk), 0, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
        p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        p.drawPolyline(logical);
    }
    EXPECT_EQ(canvasImage, direct);
}

// The bin positions kept for a few axes stay those of their own axis however many others were
// asked for in between, also those a caller still holds after they were dropped from the cache.
TEST(BinPositions, StayThoseOfTheirAxis) {
    const PanelRect r{100, 440, 20, 250};
    const PanelRect wide{50, 950, 20, 250};
    struct Ask {
        double e;
        int n;
        PanelRect rect;
    };
    const Ask asks[] = {{2.0 / 48000, 32768, r},   {2.0 / 44100, 32768, r},
                        {2.0 / 48000, 4096, r},    {2.0 / 48000, 32768, wide},
                        {2.0 / 96000, 1024, wide}, {2.0 / 48000, 32768, r}};
    const LogAxis firstAxis = MakeLogAxis(asks[0].e, asks[0].n);
    const std::shared_ptr<const std::vector<double>> held = BinXs(firstAxis, r, asks[0].n);
    for (int round = 0; round < 2; ++round) {
        for (const Ask& a : asks) {
            const LogAxis axis = MakeLogAxis(a.e, a.n);
            const std::shared_ptr<const std::vector<double>> kept = BinXs(axis, a.rect, a.n);
            const std::vector<double>& xs = *kept;
            ASSERT_EQ(static_cast<int>(xs.size()), a.n / 2);
            for (int k = 1; k < a.n / 2; k += 97) EXPECT_EQ(xs[k], BinX(axis, a.rect, k)) << k;
            EXPECT_EQ(xs[a.n / 2 - 1], BinX(axis, a.rect, a.n / 2 - 1));
        }
    }
    for (int k = 1; k < asks[0].n / 2; k += 97) EXPECT_EQ((*held)[k], BinX(firstAxis, r, k)) << k;
}

} // namespace
