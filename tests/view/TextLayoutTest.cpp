#include "ViewTestSupport.h"

#include "document/CKymoDoc.h"
#include "document/DataKinds.h"
#include "document/ScriptedUi.h"
#include "support/WavBuilder.h"
#include "view/DocumentView.h"
#include "view/WaveOverview.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

namespace {

// A display with texts: the data kind and its presentation (disp_mode2).
struct TextCase {
    const char* name;
    int kind;
    int presentation;
};

// A plot rectangle from (100, -60) to (right, lower).
struct PlotSize {
    const char* name;
    int right;
    int lower;
};

// The displays of the file workbench.
const TextCase kFileCases[] = {
    {"wave", kind::Wave, 0},
    {"filter_result", kind::FilterResult, 0},
    {"time_record", kind::TimeRecord, 0},
    {"spectrum_realimag", kind::Spectrum, present::RealImag},
    {"spectrum_magphase", kind::Spectrum, present::MagPhase},
    {"spectrum_logmag", kind::Spectrum, present::LogMagAuto},
    {"spectrum_manual", kind::Spectrum, present::LogMagManual},
    {"transfer_realimag", kind::Transfer, present::RealImag},
    {"transfer_magphase", kind::Transfer, present::MagPhase},
    {"transfer_logmag", kind::Transfer, present::LogMagAuto},
    {"transfer_filter", kind::Transfer, present::FilterResponse},
    {"cut_one_channel", kind::CutOneChannel, 0},
    {"cut_two_channels", kind::CutTwoChannels, 0},
    {"spectrum1", kind::Spectrum1, 0},
    {"spectrum2", kind::Spectrum2, 0},
    {"autocorr2", kind::AutoCorr2, 0},
    {"crosscorr", kind::CrossCorr, 0},
    {"filter_design", kind::FilterDesign, 0},
};

// Two-panel displays of the instruments and real-time tools.
const TextCase kLiveCases[] = {
    {"live_spectrum", kind::LiveSpectrum, 0}, {"live_transfer", kind::LiveTransfer, 0},
    {"rt_filter", kind::RtFilterRunning, 0},  {"live_autocorr", kind::LiveAutoCorr, 0},
    {"radio_linear", kind::RadioRunning, 0},
};

// Sizes the resize drag can give (width 100 .. 1000, height 50 .. 350) from the default one up.
const PlotSize kSizes[] = {
    {"default", 440, -280}, // 340 x 220, the program's start
    {"wide", 1100, -410},   // 1000 x 350, the largest rectangle
    {"high", 440, -410},    // 340 x 350, the default width at the largest height
};
// Taller than the drag allows (a font of 33 units): the displays of one scale label per panel
// stay clear there too. (The two-channel time panels of kinds 16, 23 and 26 cannot: "ch1:…",
// the title and "ch2:…" do not fit into one row of a 440-unit panel with that font.)
const PlotSize kTall[] = {{"tall", 540, -760}};
const TextCase kTallCases[] = {
    {"wave", kind::Wave, 0},
    {"filter_result", kind::FilterResult, 0},
    {"spectrum_realimag", kind::Spectrum, present::RealImag},
    {"spectrum_logmag", kind::Spectrum, present::LogMagAuto},
    {"transfer_magphase", kind::Transfer, present::MagPhase},
    {"cut_two_channels", kind::CutTwoChannels, 0},
    {"spectrum1", kind::Spectrum1, 0},
};

void PrintTo(const TextCase& c, std::ostream* os) {
    *os << c.name;
}
void PrintTo(const PlotSize& s, std::ostream* os) {
    *os << s.name;
}

// Pairs of texts whose cells overlap, one "a | b" line each.
std::vector<std::string> Collisions(const std::vector<DrawnText>& texts) {
    std::vector<std::string> found;
    for (std::size_t i = 0; i < texts.size(); ++i)
        for (std::size_t j = i + 1; j < texts.size(); ++j)
            if (texts[i].cell.intersects(texts[j].cell))
                found.push_back((texts[i].text + " | " + texts[j].text).toStdString());
    return found;
}

class TextLayout : public ::testing::TestWithParam<std::tuple<TextCase, PlotSize>> {
protected:
    void SetUp() override { EnsureTestGuiApp(); }

    // A loaded stereo recording, the buffers of the case's kind and its display codes.
    void Prepare(const TextCase& c, const PlotSize& size) {
        ASSERT_TRUE(doc.LoadFromBytes(BuildWav(WavFormat{}, SineSamples(3000, 2, 12000, 0.01))));
        FillKindBuffers(doc, c.kind);
        doc.m_nGraphRight = size.right;
        doc.m_nGraphLower = size.lower;
        doc.m_nWindowType = 4; // windowed: the time displays show their second panel
        doc.disp_mode1 = c.kind;
        doc.disp_mode2 = c.presentation;
        doc.disp_mode3 = chan::Both;
        if (c.kind == kind::Wave) doc.disp_mode0 = subreq::RawWave;
        if (c.kind == kind::FilterResult) {
            doc.m_nFilterImageSize = doc.m_nWaveImageSize;
            doc.m_pFilterImage.reset(new std::uint8_t[doc.m_nFilterImageSize]);
            std::copy_n(doc.m_pWaveImage.get(), doc.m_nFilterImageSize, doc.m_pFilterImage.get());
            doc.m_filterUsed = {false, 27417, 2000.0, 0.0};
            doc.disp_mode0 = subreq::FilterResult;
            doc.disp_mode3 = chan::FilteredOffset + chan::Both;
        }
    }

    // The header lines the whole-wave kinds draw over their panels right after a load.
    std::vector<std::string> HeaderLines(int k) const {
        if (k != kind::Wave && k != kind::FilterResult) return {};
        std::vector<std::string> lines = WaveHeaderLines(doc);
        if (k == kind::FilterResult) lines.back() = FilterResultLine(doc);
        lines.erase(std::remove(lines.begin(), lines.end(), std::string()), lines.end());
        return lines;
    }

    CScriptedUi ui;
    CKymoDoc doc{ui};
    ViewState state;
};

// No two labels or titles of a display overlap, nor do two of the header lines, at the default
// size and when the plot is enlarged (the header lines stand over the panels on purpose).
TEST_P(TextLayout, TextsDoNotCollide) {
    const auto& [c, size] = GetParam();
    ASSERT_NO_FATAL_FAILURE(Prepare(c, size));
    const std::vector<std::string> header = HeaderLines(c.kind);
    DrawResult result;
    const QImage image =
        RenderDocumentView(doc, state, QSize(size.right + 200, 180 - 3 * size.lower), &result);
    SaveToGallery(image, std::string("text_") + c.name + "_" + size.name);
    ASSERT_TRUE(result.panelsDrawn) << result.warning;

    std::vector<DrawnText> lines, labels;
    for (const DrawnText& t : result.texts) {
        const bool isHeader =
            std::find(header.begin(), header.end(), t.text.toStdString()) != header.end();
        (isHeader ? lines : labels).push_back(t);
    }
    EXPECT_EQ(lines.size(), header.size());
    EXPECT_GE(labels.size(), 4u);
    EXPECT_EQ(Collisions(lines), std::vector<std::string>{});
    EXPECT_EQ(Collisions(labels), std::vector<std::string>{});
}

std::string CaseAndSizeName(const ::testing::TestParamInfo<TextLayout::ParamType>& info) {
    return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
}

INSTANTIATE_TEST_SUITE_P(FileDisplays, TextLayout,
                         ::testing::Combine(::testing::ValuesIn(kFileCases),
                                            ::testing::ValuesIn(kSizes)),
                         CaseAndSizeName);
INSTANTIATE_TEST_SUITE_P(LiveDisplays, TextLayout,
                         ::testing::Combine(::testing::ValuesIn(kLiveCases),
                                            ::testing::ValuesIn(kSizes)),
                         CaseAndSizeName);
INSTANTIATE_TEST_SUITE_P(TallDisplays, TextLayout,
                         ::testing::Combine(::testing::ValuesIn(kTallCases),
                                            ::testing::ValuesIn(kTall)),
                         CaseAndSizeName);

// At the default size the panels stand where they always stood: the lower panel 45 units below
// the upper one (the other view tests look for traces there).
TEST(TextLayoutGap, DefaultPlotKeepsTheLowerPanel45UnitsBelow) {
    EnsureTestGuiApp();
    CScriptedUi ui;
    CKymoDoc doc(ui);
    const ViewLayout l = ComputeLayout(doc);
    EXPECT_EQ(l.lower.upper, -325);
    EXPECT_EQ(l.lower.lower, -545);
}

} // namespace
