/*
 * Renders the radio kinds and checks the band fill and the waterfall layout in pixels. RenderRadio
 * sets the code and the band edges before each render. BandExtent finds the fill's outer columns
 * by matching the exact band colour.
 */
#include "ViewTestSupport.h"

#include "document/CKymoDoc.h"
#include "document/DataKinds.h"
#include "document/ScriptedUi.h"
#include "view/DocumentView.h"
#include "view/PlotRoutines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

constexpr QRgb kBand = qRgb(240, 180, 240);

struct Extent {
    // The bounds start inverted, so an image without the band colour gives a negative width.
    int left = 1 << 30;
    int right = -1;
    int Width() const { return right - left + 1; }
};

// Horizontal extent of the band colour in the image.
Extent BandExtent(const QImage& image) {
    Extent e;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == kBand) {
                e.left = std::min(e.left, x);
                e.right = std::max(e.right, x);
            }
    return e;
}

QImage RenderRadio(CKymoDoc& doc, int code, double low, double high, int k = kind::RadioRunning) {
    doc.m_nRadioCode = code;
    doc.m_fRadioBandLow = low;
    doc.m_fRadioBandHigh = high;
    doc.disp_mode1 = k;
    ViewState state;
    return RenderDocumentView(doc, state, QSize(800, 640));
}

} // namespace

// The radio's band is filled under the linear spectrum: over 0 ... fs/2 for the audio and the
// one-sided codes, over -fs/2 ... fs/2 for the IQ codes (6, 7, 14, 15).
TEST(RadioView, BandRectangleOverTheRadiosBand) {
    EnsureTestGuiApp();
    CScriptedUi ui;
    CKymoDoc doc(ui);
    FillKindBuffers(doc, kind::RadioRunning);
    doc.m_nSamplesPerSec = 48000;
    EXPECT_EQ(CountColour(RenderRadio(doc, 9, 0.0, 0.0), QRect(0, 0, 800, 640), kBand), 0);
    const Extent whole = BandExtent(RenderRadio(doc, 9, 0.0, 24000.0));
    // The band 0 … 24000 Hz (half of 48000) sets the width that the other checks scale by.
    ASSERT_GT(whole.Width(), 300);
    const QImage one = RenderRadio(doc, 9, 9200.0, 14800.0);
    SaveToGallery(one, "kind192-band");
    const Extent e = BandExtent(one);
    // On the one-sided axis, 9200 Hz lies 9200/24000 of the full width from the left edge.
    EXPECT_NEAR(e.left, whole.left + 9200.0 / 24000.0 * whole.Width(), 2.0);
    EXPECT_NEAR(e.right, whole.left + 14800.0 / 24000.0 * whole.Width(), 2.0);
    for (int code : {6, 7, 14, 15}) {
        const QImage two = RenderRadio(doc, code, -1500.0, 1500.0);
        const Extent t = BandExtent(two);
        // The IQ axis spans 48000 Hz over the same width with 0 Hz in the middle, so ±1500 Hz lies
        // 1500/48000 of the width on either side.
        const double mid = whole.left + whole.Width() / 2.0;
        EXPECT_NEAR(t.left, mid - 1500.0 / 48000.0 * whole.Width(), 2.0) << code;
        EXPECT_NEAR(t.right, mid + 1500.0 / 48000.0 * whole.Width(), 2.0) << code;
        if (code == 14) SaveToGallery(two, "kind192-two-sided");
    }
}

// The IQ codes' waterfall puts the upper half of the spectrum at the left; the others do not.
TEST(RadioView, TwoSidedCodesMirrorTheWaterfall) {
    EnsureTestGuiApp();
    for (int code : {9, 14}) {
        CScriptedUi ui;
        CKymoDoc doc(ui);
        FillKindBuffers(doc, kind::RadioWaterfall);
        doc.m_nTopLevel = 0;
        doc.m_nDynamicRange = 100;
        const int n = doc.m_nFilterFftSize;
        // Only the upper half of the bins is strong, so column 10 of the newest row shows which
        // half is drawn at the left.
        for (int i = 0; i < n; ++i) doc.m_fRe[i] = i >= n / 2 ? 1.0f : 1e-9f;
        doc.m_nRadioCode = code;
        doc.disp_mode1 = kind::RadioWaterfall;
        ViewState state;
        RenderDocumentView(doc, state, QSize(800, 640));
        ASSERT_FALSE(state.waterfall.isNull());
        EXPECT_EQ(QColor(state.waterfall.pixel(10, 0)), WaterfallColour(code == 14 ? 0 : 32))
            << code;
    }
}
