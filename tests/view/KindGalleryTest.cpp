/*
 * Renders a range of data kinds through RenderDocumentView after FillKindBuffers and expects some
 * hued trace in the panel each case names, saving every picture to the gallery. Two tests drive
 * plot routines on a bare PlotCanvas: PlotLogProgress must leave the picture as it was after
 * drawing its running traces twice, and PlotStages must return the overall product of its stages
 * and draw the last cumulative curve in its hue. Each test creates the GUI application first,
 * before any image or painter is made.
 */
#include "ViewTestSupport.h"

#include "document/CKymoDoc.h"
#include "document/DataKinds.h"
#include "document/ScriptedUi.h"
#include "view/DocumentView.h"
#include "view/PlotCanvas.h"
#include "view/PlotColours.h"
#include "view/PlotRoutines.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct KindCase {
    int kind;
    const char* name;
    bool lowerTrace; // a trace is expected in the lower panel, else in the upper one
};

// Test names show the case's name, not its bytes (which hold a pointer).
void PrintTo(const KindCase& c, std::ostream* os) {
    *os << c.name;
}

class KindGallery : public ::testing::TestWithParam<KindCase> {};

TEST_P(KindGallery, DrawsItsPanelsWithTraces) {
    EnsureTestGuiApp();
    const KindCase& c = GetParam();
    CScriptedUi ui;
    CKymoDoc doc(ui);
    doc.disp_mode1 = c.kind;
    doc.disp_mode3 = 3;
    FillKindBuffers(doc, c.kind);
    // The flag is raised before rendering so that the check below can see that rendering lowered
    // it.
    doc.m_bRealBusy = 1;
    ViewState state;
    DrawResult r;
    const QImage image = RenderDocumentView(doc, state, QSize(640, 620), &r);
    SaveToGallery(image, c.name);
    EXPECT_TRUE(r.panelsDrawn);
    EXPECT_EQ(doc.m_bRealBusy, 0);
    // One pixel inside the panel rectangles used elsewhere (for example 100, 325, 341 × 221), so
    // the frame lines fall outside the counted area.
    const QRect panel = c.lowerTrace ? QRect(101, 326, 338, 218) : QRect(101, 61, 338, 218);
    int coloured = 0;
    for (int y = panel.top(); y <= panel.bottom(); ++y)
        for (int x = panel.left(); x <= panel.right(); ++x) {
            const QColor px = QColor(image.pixel(x, y));
            // A pixel counts only when red and green or green and blue differ by more than 60:
            // white, black and any grey (frame, grid, text) never count, while pure blue (0, 0,
            // 255) does, through its green-blue gap of 255.
            if (std::abs(px.red() - px.green()) > 60 || std::abs(px.green() - px.blue()) > 60)
                ++coloured;
        }
    EXPECT_GT(coloured, 50) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, KindGallery,
    ::testing::Values(
        KindCase{kind::Transfer, "kind7", true}, KindCase{kind::LiveSpectrum, "kind10", true},
        KindCase{kind::LiveTransfer, "kind11", true}, KindCase{kind::LiveScope, "kind12", false},
        KindCase{kind::Scope, "kind14", false}, KindCase{kind::Spectrum1, "kind15", true},
        KindCase{kind::Spectrum2, "kind16", true}, KindCase{kind::RtFilterRunning, "kind19", true},
        KindCase{kind::LiveAutoCorr, "kind20", true}, KindCase{kind::AutoCorr2, "kind23", true},
        KindCase{kind::CrossCorr, "kind26", true}, KindCase{kind::AudioGraph, "kind32", false},
        KindCase{kind::AudioMeasurement, "kind33", false},
        KindCase{kind::FilterDesign, "kind71", true}, KindCase{kind::RadioRunning, "kind192", true},
        KindCase{kind::RadioWaterfall, "kind194", true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PlotLogProgress, DrawingTheRunningTracesTwiceRestoresThePicture) {
    EnsureTestGuiApp();
    const int n = 2048;
    std::vector<float> a(n), b(n);
    for (int k = 0; k < n; ++k) {
        // a falls steadily from 100 at bin 0; b peaks at 30 at bin 50.
        a[k] = 100.0f / (1 + k);
        b[k] = 30.0f / (1 + std::abs(k - 50));
    }
    QImage image(640, 400, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    PlotCanvas c(p);
    // The panel's y values are negative: a logical y is drawn at device row -y, so this panel
    // covers rows 60 to 280.
    const PanelRect r{100, 440, -280, -60};
    c.SetFontHeight(PlotFontHeight(r));
    // Type 7 draws the panel with its traces. Of the two type-6 calls, the first must change the
    // picture and the second must bring back exactly the framed one.
    PlotLogProgress(c, r, a.data(), b.data(), 40, -30, n, 2.0 / 48000, 7, "[2chスペアナ表示]");
    const QImage framed = image.copy();
    SaveToGallery(framed, "progress_type7");
    PlotLogProgress(c, r, a.data(), b.data(), 40, -30, n, 2.0 / 48000, 6, "");
    const QImage erased = image.copy();
    PlotLogProgress(c, r, a.data(), b.data(), 40, -30, n, 2.0 / 48000, 6, "");
    p.end();
    EXPECT_EQ(image, framed);
    EXPECT_NE(erased, framed);
}

} // namespace

namespace {

TEST(PlotStages, CumulativeCurvesAndTheOverallProduct) {
    EnsureTestGuiApp();
    const int n = 2048;
    // Three stages with gains 2, 0.5 and j·4 at every bin.
    std::vector<StageResponse> stages(3);
    // The product of the three gains is 2 · 0.5 · j4 = j4, so every bin of the overall response
    // should read re 0, im 4.
    const float gains[3][2] = {{2, 0}, {0.5f, 0}, {0, 4}};
    for (int s = 0; s < 3; ++s) {
        stages[s].re.assign(n / 2, gains[s][0]);
        stages[s].im.assign(n / 2, gains[s][1]);
    }
    // Filled with -1 so that a bin left unwritten fails the checks below.
    std::vector<float> re(n / 2, -1), im(n / 2, -1);
    QImage image(640, 400, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    PlotCanvas c(p);
    const PanelRect r{100, 440, -280, -60};
    c.SetFontHeight(PlotFontHeight(r));
    PlotStages(c, r, stages, 3, true, 20, -20, n, 2.0 / 48000, phasemode::Shifted,
               "[f特性表示:ｽﾃｰｼﾞ別計算結果]", re.data(), im.data());
    p.end();
    SaveToGallery(image, "stages_cumulative");
    EXPECT_NEAR(re[5], 0, 1e-6);
    EXPECT_NEAR(im[5], 4, 1e-6);
    // Stage 3's cumulative curve (12 dB) is drawn in its hue.
    const QColor hue = HueColour(3 * (5852 / 3));
    // Worked: 20·log10(4) = 12.04 dB in a -20 to 20 dB range gives -280 + 220 · 32.04 / 40 =
    // -103.8, that is device row 103.
    const double y = -280 + 220.0 * (20 * std::log10(4.0) + 20) / 40;
    int found = 0;
    // Five rows around that row allow for rounding and line width.
    for (int x = 150; x < 400; ++x)
        for (int dy = -2; dy <= 2; ++dy)
            found += QColor(image.pixel(x, static_cast<int>(-y) + dy)) == hue;
    EXPECT_GT(found, 100);
}

} // namespace
