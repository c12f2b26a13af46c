// Reference traces on the spectrum panels (and the transfer function's): a stored trace is drawn
// under the result with the legend, within the automatic scale, and the difference view draws
// each channel minus the trace.
#include "ViewTestSupport.h"

#include "document/CKymoDoc.h"
#include "document/DataKinds.h"
#include "document/ReferenceTraces.h"
#include "document/ScriptedUi.h"
#include "support/CaseNames.h"
#include "support/Gallery.h"
#include "view/DocumentView.h"
#include "view/PlotColours.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

const QSize kSize(640, 620);
const QRect kLowerPanel(100, 325, 341, 221);

// First row of the panel with a pixel of `colour` in column x; -1 when there is none.
int RowAt(const QImage& image, int x, QRgb colour) {
    for (int y = kLowerPanel.top(); y <= kLowerPanel.bottom(); ++y)
        if (image.pixel(x, y) == colour) return y;
    return -1;
}

struct SpectrumCase {
    int kind;
    bool twoChannels; // the second channel (m_fOpRe) is drawn too
    const char* gallery;
};

class SpectrumReferences : public ::testing::TestWithParam<SpectrumCase> {
protected:
    void SetUp() override {
        EnsureTestGuiApp();
        doc.SetPow(3); // 1024 points
        doc.m_fDt = 1.0f / 48000;
        doc.disp_mode1 = GetParam().kind;
        doc.disp_mode2 = 2;
        doc.m_nTopLevel = 10;
        doc.m_nDynamicRange = 80;
        doc.m_nChannel = GetParam().twoChannels ? 2 : 1;
    }
    // Amplitudes g / (1 + k/8), a falling spectrum, and half of them in the second channel; no
    // imaginary part.
    void Hold(double g) {
        for (int k = 0; k < doc.m_nPoints; ++k) {
            doc.m_fRe[k] = static_cast<float>(g / (1.0 + k / 8.0));
            doc.m_fOpRe[k] = doc.m_fRe[k] / 2;
            doc.m_fIm[k] = doc.m_fOpIm[k] = 0.0f;
        }
    }
    QImage Render(const std::string& suffix, DrawResult* result) {
        ViewState state;
        const QImage image = RenderDocumentView(doc, state, kSize, result);
        SaveToGallery(image, std::string(GetParam().gallery) + suffix);
        return image;
    }
    CScriptedUi ui;
    CKymoDoc doc{ui};
};

TEST_P(SpectrumReferences, DrawnUnderTheSpectrumAndSubtractedInTheDifferenceView) {
    Hold(1.0);
    ASSERT_EQ(StoreReference(doc), 1);
    Hold(0.25);
    DrawResult result;
    const QImage image = Render("_reference", &result);
    EXPECT_TRUE(HasText(result, "基準1"));
    EXPECT_TRUE(HasText(result, "現在"));
    EXPECT_GT(CountColour(image, kLowerPanel, qRgb(120, 120, 120)), 150);
    // The automatic scale takes the trace in: 12 dB above the result (more than a division)
    // at its lowest bins too, inside the panel.
    int x = kLowerPanel.left() + 2;
    while (x < kLowerPanel.right() && RowAt(image, x, plotcolour::First().rgb()) < 0) ++x;
    x += 2;
    const int reference = RowAt(image, x, qRgb(120, 120, 120));
    EXPECT_GT(reference, kLowerPanel.top() + 2);
    EXPECT_LT(reference, RowAt(image, x, plotcolour::First().rgb()));

    OnToggleDifferenceView(doc);
    DrawResult diff;
    const QImage d = Render("_difference", &diff);
    EXPECT_TRUE(HasText(diff, "差分"));
    // The trace was stored from the first channel: -12.04 dB on the ±20 dB scale (0.30 of the
    // height below the middle), and -18.06 dB for the second channel; flat.
    const double mid = kLowerPanel.top() + kLowerPanel.height() / 2.0;
    const auto level = RowsHolding(d, kLowerPanel, plotcolour::First().rgb());
    EXPECT_LE(level.second - level.first, 2);
    EXPECT_NEAR(level.first, mid + 0.301 * kLowerPanel.height(), 3.0);
    if (GetParam().twoChannels) {
        const auto second = RowsHolding(d, kLowerPanel, plotcolour::Second().rgb());
        EXPECT_LE(second.second - second.first, 2);
        EXPECT_NEAR(second.first, mid + 0.4515 * kLowerPanel.height(), 3.0);
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, SpectrumReferences,
                         ::testing::Values(SpectrumCase{kind::Spectrum1, false, "kind15"},
                                           SpectrumCase{kind::Spectrum2, true, "kind16"},
                                           SpectrumCase{kind::LiveSpectrum, true, "kind10"},
                                           SpectrumCase{kind::Spectrum, false, "kind2"},
                                           SpectrumCase{kind::Transfer, false, "kind7"}),
                         CaseIndexName());

} // namespace

namespace {

// A difference beyond ±20 dB: an automatic scale (a file's spectrum) widens to the next 10 dB
// above it, the live panel's fixed scale keeps ±20 dB.
class WideDifference : public SpectrumReferences {};

TEST_P(WideDifference, WidensAnAutomaticScale) {
    Hold(1.0);
    ASSERT_EQ(StoreReference(doc), 1);
    Hold(std::pow(10.0, -30.0 / 20)); // -30 dB
    OnToggleDifferenceView(doc);
    DrawResult result;
    const QImage d = Render("_wide_difference", &result);
    const double mid = kLowerPanel.top() + kLowerPanel.height() / 2.0;
    const int x = kLowerPanel.left() + kLowerPanel.width() / 2;
    // -30 dB on ±40 dB, or held at the lower edge of ±20 dB.
    const double expected = doc.disp_mode1 == kind::LiveSpectrum ? 0.5 : 0.375;
    EXPECT_NEAR(RowAt(d, x, plotcolour::First().rgb()), mid + expected * kLowerPanel.height(), 3.0);
}

INSTANTIATE_TEST_SUITE_P(Kinds, WideDifference,
                         ::testing::Values(SpectrumCase{kind::Spectrum1, false, "kind15"},
                                           SpectrumCase{kind::LiveSpectrum, false, "kind10"},
                                           SpectrumCase{kind::Transfer, false, "kind7"}),
                         CaseIndexName());

} // namespace
