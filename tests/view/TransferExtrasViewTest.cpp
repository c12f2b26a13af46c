// The transfer-function extras on the Bode panels: off they change no pixel; on, the smoothing,
// the phase without the delay, the live coherence's fading, the reference traces and the
// difference view.
#include "ViewTestSupport.h"

#include "document/CKymoDoc.h"
#include "document/Coherence.h"
#include "document/DataKinds.h"
#include "document/ReferenceTraces.h"
#include "document/ScriptedUi.h"
#include "document/TransferDelay.h"
#include "support/Gallery.h"
#include "view/DocumentView.h"
#include "view/PlotColours.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>

namespace {

const QSize kSize(640, 620);
const QRect kLowerPanel(100, 325, 341, 221);

using cd = std::complex<double>;

class TransferExtrasView : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureTestGuiApp();
        doc.SetPow(3); // 1024 points
        doc.m_fDt = 1.0f / 48000;
        Hold(0.5, 10.0, 0.0);
        doc.disp_mode1 = kind::Transfer;
        doc.disp_mode2 = 2;
    }
    // H = g·e^(-jωd) with a ripple of `ripple` (fraction) on the level.
    void Hold(double g, double d, double ripple) {
        const int n = doc.m_nPoints;
        for (int k = 0; k < n; ++k) {
            const int f = k <= n / 2 ? k : k - n;
            const double level = g * (1.0 + ripple * std::sin(0.9 * k * k));
            const cd h = level * std::polar(1.0, -2.0 * std::numbers::pi * f * d / n);
            doc.m_fRe[k] = static_cast<float>(h.real());
            doc.m_fIm[k] = static_cast<float>(h.imag());
        }
    }
    QImage Render(const std::string& gallery = "", DrawResult* result = nullptr) {
        ViewState state;
        const QImage image = RenderDocumentView(doc, state, kSize, result);
        if (!gallery.empty()) SaveToGallery(image, gallery);
        return image;
    }
    CScriptedUi ui;
    CKymoDoc doc{ui};
};

TEST_F(TransferExtrasView, OffTheyChangeNoPixel) {
    const QImage plain = Render();
    // Hidden traces, a delay found but not shown, a threshold and fading without coherence.
    ASSERT_EQ(StoreReference(doc), 1);
    ShowReference(doc, 0, false);
    doc.m_bDelayFinder = 1;
    UpdateTransferDelay(doc);
    doc.m_bDelayFinder = 0;
    doc.m_fCoherenceThreshold = 0.9f;
    doc.m_nLowCoherence = lowcoh::Blanked;
    EXPECT_EQ(Render(), plain);
}

// A pure delay of 10 samples: its phase winds through the panel; without the delay it is a
// line at 0 degrees, and the delay's label is drawn.
TEST_F(TransferExtrasView, PhaseWithoutTheDelayFound) {
    const auto winding = RowsHolding(Render(), kLowerPanel, plotcolour::Second().rgb());
    EXPECT_GT(winding.second - winding.first, 150);
    OnToggleDelayFinder(doc);
    ASSERT_TRUE(HasTransferDelay(doc));
    EXPECT_NEAR(doc.m_delay.samples, 10.0, 1e-3);
    OnToggleRemoveDelay(doc);
    DrawResult result;
    const QImage image = Render("kind7_delay_removed", &result);
    const auto line = RowsHolding(image, kLowerPanel, plotcolour::Second().rgb());
    EXPECT_LE(line.second - line.first, 2);
    EXPECT_TRUE(HasText(result, "遅延 10.000(0.2083ms)"));
}

// 1/3-octave smoothing of a rippled level narrows the band the level trace covers above 1 kHz
// (where a third of an octave holds dozens of bins).
TEST_F(TransferExtrasView, SmoothingNarrowsTheRipple) {
    Hold(0.5, 0.0, 0.5);
    const int from = 100 + 341 * 2 / 3; // 1 kHz ... 100 kHz
    const auto rough = RowsHolding(Render(), kLowerPanel, plotcolour::First().rgb(), from);
    doc.m_nSmoothOctave = 3;
    DrawResult result;
    const auto smooth = RowsHolding(Render("kind7_smoothed_third_octave", &result), kLowerPanel,
                                    plotcolour::First().rgb(), from);
    EXPECT_LT(smooth.second - smooth.first, (rough.second - rough.first) / 2);
    EXPECT_TRUE(HasText(result, "1/3oct"));
}

// Live coherence: bins below the threshold faded, blanked or drawn as they are.
TEST_F(TransferExtrasView, LowCoherenceIsFadedOrBlanked) {
    Hold(0.5, 0.0, 0.2);
    doc.disp_mode1 = kind::LiveTransfer;
    doc.m_nChannel = 2;
    doc.m_bAveraging = 1;
    doc.m_nRealUpdates = 8;
    doc.m_bLiveCoherence = 1;
    doc.m_fCrossSums.assign(4 * doc.m_nPoints, 1.0);
    for (int k = 0; k < doc.m_nPoints; ++k) doc.m_fCoherence[k] = k < 100 ? 0.95f : 0.3f;
    ASSERT_TRUE(HasLiveCoherence(doc));
    int first[3] = {};
    for (int mode : {lowcoh::Drawn, lowcoh::Faded, lowcoh::Blanked}) {
        doc.m_nLowCoherence = mode;
        const QImage image = Render(mode == lowcoh::Faded ? "kind11_coherence_faded" : "");
        first[mode] = CountColour(image, kLowerPanel, plotcolour::First().rgb());
        EXPECT_GT(CountColour(image, kLowerPanel, plotcolour::Coherence().rgb()), 100);
    }
    EXPECT_LT(first[lowcoh::Faded], first[lowcoh::Drawn] / 2);
    // (a faded run may cover one pixel where it joins the run before it)
    EXPECT_NEAR(first[lowcoh::Faded], first[lowcoh::Blanked], 3);
    EXPECT_GT(first[lowcoh::Blanked], 20);
}

// A stored trace under the result, named in the legend; the difference view draws result minus
// reference: a constant -6 dB line for half the reference.
TEST_F(TransferExtrasView, ReferenceTracesAndTheDifference) {
    Hold(1.0, 3.0, 0.0);
    ASSERT_EQ(StoreReference(doc), 1);
    Hold(0.5, 3.0, 0.0);
    DrawResult result;
    const QImage image = Render("kind7_reference", &result);
    EXPECT_TRUE(HasText(result, "基準1"));
    EXPECT_TRUE(HasText(result, "現在"));
    EXPECT_GT(CountColour(image, kLowerPanel, qRgb(120, 120, 120)), 150);
    OnToggleDifferenceView(doc);
    DrawResult diff;
    const QImage d = Render("kind7_difference", &diff);
    EXPECT_TRUE(HasText(diff, "差分"));
    const auto level = RowsHolding(d, kLowerPanel, plotcolour::First().rgb());
    EXPECT_LE(level.second - level.first, 2);
    // -6.02 dB on the ±20 dB scale: 0.35 of the height below the middle.
    const double mid = kLowerPanel.top() + kLowerPanel.height() / 2.0;
    EXPECT_NEAR(level.first, mid + 0.1505 * kLowerPanel.height(), 3.0);
    const auto phase = RowsHolding(d, kLowerPanel, plotcolour::Second().rgb());
    EXPECT_LE(phase.second - phase.first, 2);
}

} // namespace
