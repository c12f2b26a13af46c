// Waves of 24- and 32-bit integer and 32-bit float samples, with plain and extensible headers and
// the chunks recorders add: what the document reads, how the analyses see them next to the same
// signal at 16 bits, what filtering and down-sampling write, and which layouts it still refuses.
#include "document/ByteOrder.h"
#include "document/CKymoDoc.h"
#include "document/DataKinds.h"
#include "document/DocMessages.h"
#include "document/FileAnalysis.h"
#include "document/ScriptedUi.h"
#include "document/WaveCoding.h"
#include "filters/FileFilter.h"
#include "support/WavBuilder.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

using Texts = std::vector<std::string>;

// The file of a 16-bit signal stored in another coding: every value exactly representable
// (24-bit x * 256, 32-bit x * 65536, float x / 32768), so that it reads back as x.
struct Layout {
    const char* name;
    WaveCoding coding;
    bool extensible;
    std::vector<std::pair<std::string, int>> before; // chunks before "fmt "
    int list;                                        // LIST size after "fmt " (-1: none)
    bool fact;
    std::vector<std::pair<std::string, int>> after; // chunks after the data
};

void PrintTo(const Layout& l, std::ostream* os) {
    *os << l.name;
}

WavFormat FormatOf(const Layout& l, int channels) {
    WavFormat f;
    f.channels = channels;
    f.rate = 48000;
    f.bits = WaveCodingBytes(l.coding) * 8;
    f.formatTag = l.coding == WaveCoding::Float32 ? 3 : 1;
    f.extensible = l.extensible;
    f.fmtSize = l.coding == WaveCoding::Float32 ? 18 : 16;
    f.chunksBeforeFmt = l.before;
    f.listChunkSize = l.list;
    f.factChunk = l.fact;
    f.chunksAfterData = l.after;
    return f;
}

std::vector<std::uint8_t> Encode(const Layout& l, int channels, const std::vector<int>& x16) {
    WavFormat f = FormatOf(l, channels);
    std::vector<int> scaled;
    switch (l.coding) {
    case WaveCoding::Signed24:
        for (int v : x16) scaled.push_back(v * 256);
        return BuildWav(f, scaled);
    case WaveCoding::Signed32:
        for (int v : x16) scaled.push_back(v * 65536);
        return BuildWav(f, scaled);
    case WaveCoding::Float32: {
        std::vector<float> values;
        for (int v : x16) values.push_back(static_cast<float>(v) / 32768.0f);
        f.rawData = FloatBytes(values);
        return BuildWav(f, {});
    }
    default:
        return BuildWav(f, x16);
    }
}

std::vector<int> Noise16(int frames, int channels, unsigned seed) {
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> full(-32768, 32767);
    std::vector<int> s(static_cast<std::size_t>(frames * channels));
    for (int& v : s) v = full(rng);
    return s;
}

std::vector<Layout> Layouts() {
    return {
        {"int24", WaveCoding::Signed24, false, {}, -1, false, {}},
        {"int32", WaveCoding::Signed32, false, {}, -1, false, {}},
        {"float", WaveCoding::Float32, false, {}, -1, true, {}},
        {"int24Extensible", WaveCoding::Signed24, true, {}, -1, true, {}},
        {"floatExtensible", WaveCoding::Float32, true, {}, -1, true, {}},
        {"int16Extensible", WaveCoding::Signed16, true, {}, -1, false, {}},
        // A broadcast recorder's layout: JUNK and bext before "fmt ", odd LIST, fact, and a
        // LIST after an odd-sized data chunk.
        {"int24Recorder",
         WaveCoding::Signed24,
         false,
         {{"JUNK", 28}, {"bext", 603}},
         7,
         true,
         {{"LIST", 13}}},
        {"floatRecorder",
         WaveCoding::Float32,
         true,
         {{"JUNK", 52}, {"bext", 601}},
         5,
         true,
         {{"LIST", 26}, {"id3 ", 3}}},
    };
}

class WideWave : public ::testing::TestWithParam<Layout> {};

// Each layout, mono with an odd frame count (odd data size for 24 bits) and stereo, reads
// every sample as the 16-bit value it was made from, exactly.
TEST_P(WideWave, ReadsEverySampleInSixteenBitUnits) {
    const Layout& l = GetParam();
    for (int channels : {1, 2}) {
        const int frames = 1001;
        const auto x = Noise16(frames, channels, 7u + channels);
        const auto bytes = Encode(l, channels, x);
        CScriptedUi ui;
        CKymoDoc doc(ui);
        ASSERT_TRUE(doc.LoadFromBytes(bytes)) << testing::PrintToString(ui.MessageTexts());
        EXPECT_TRUE(ui.messages.empty());
        EXPECT_EQ(doc.GetWaveCoding(), l.coding);
        EXPECT_EQ(doc.m_nWavFormatType,
                  l.extensible ? 0xFFFE : (l.coding == WaveCoding::Float32 ? 3 : 1));
        EXPECT_EQ(doc.m_nChannel, channels);
        EXPECT_EQ(doc.m_nFrames, frames);
        EXPECT_EQ(doc.m_nWavDataSize, frames * channels * WaveCodingBytes(l.coding));
        EXPECT_EQ(doc.disp_mode3, channels == 1 ? chan::Ch1 : chan::Both);
        EXPECT_EQ(doc.m_nWaveImageSize, static_cast<int>(bytes.size()));
        int wrong = 0;
        for (int f = 0; f < frames; ++f)
            for (int c = 1; c <= channels; ++c) {
                const float want = static_cast<float>(x[f * channels + c - 1]);
                wrong += doc.GetSampleValue(f, c) != want;
                wrong += doc.GetSample(f, c) != x[f * channels + c - 1];
            }
        EXPECT_EQ(wrong, 0);
    }
}

// Saving writes the file back byte for byte, through the file-open path too.
TEST_P(WideWave, SavesByteForByte) {
    const Layout& l = GetParam();
    const auto bytes = Encode(l, 2, Noise16(333, 2, 3));
    TempDir dir;
    TempDir::WriteFile(dir.Path("in.wav"), bytes);
    CScriptedUi ui;
    CKymoDoc doc(ui);
    ASSERT_TRUE(doc.OnOpenDocument(dir.Path("in.wav")));
    ASSERT_TRUE(doc.OnSaveDocument(dir.Path("out.wav")));
    EXPECT_EQ(TempDir::ReadFile(dir.Path("out.wav")), bytes);
}

// Each file analysis of the wide file gives the same result as the 16-bit file of the same
// samples, value for value (the records read are identical floats).
TEST_P(WideWave, AnalysesEqualThoseOfTheSixteenBitFile) {
    const Layout& l = GetParam();
    const auto x = Noise16(8 * 2048 + 100, 2, 11);
    for (int which :
         {analysis::Spectrum, analysis::AutoCorr, analysis::CrossCorr, analysis::Transfer}) {
        CScriptedUi ui16, uiWide;
        CKymoDoc d16(ui16), dWide(uiWide);
        ASSERT_TRUE(d16.LoadFromBytes(BuildWav(WavFormat{}, x)));
        ASSERT_TRUE(dWide.LoadFromBytes(Encode(l, 2, x)));
        AnalysisSetup setup;
        ASSERT_EQ(d16.OnSetUpFileAnalysis(which, setup), 1);
        ASSERT_EQ(dWide.OnSetUpFileAnalysis(which, setup), 1);
        ASSERT_EQ(d16.RunAveragingPass(8), 1);
        ASSERT_EQ(dWide.RunAveragingPass(8), 1);
        EXPECT_EQ(dWide.disp_mode1, d16.disp_mode1);
        const int n = d16.m_nPoints;
        int differ = 0;
        for (int k = 0; k < n; ++k) {
            differ += dWide.m_fRe[k] != d16.m_fRe[k] || dWide.m_fIm[k] != d16.m_fIm[k];
            differ += dWide.m_fOpRe[k] != d16.m_fOpRe[k] || dWide.m_fOpIm[k] != d16.m_fOpIm[k];
        }
        EXPECT_EQ(differ, 0) << which;
    }
    // A cut record too.
    CScriptedUi ui16, uiWide;
    CKymoDoc d16(ui16), dWide(uiWide);
    ASSERT_TRUE(d16.LoadFromBytes(BuildWav(WavFormat{}, x)));
    ASSERT_TRUE(dWide.LoadFromBytes(Encode(l, 2, x)));
    ASSERT_TRUE(d16.CutRecord(517));
    ASSERT_TRUE(dWide.CutRecord(517));
    for (int i = 0; i < d16.m_nPoints; ++i) {
        ASSERT_EQ(dWide.m_fWave1[i], d16.m_fWave1[i]) << i;
        ASSERT_EQ(dWide.m_fWave2[i], d16.m_fWave2[i]) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, WideWave, ::testing::ValuesIn(Layouts()),
                         [](const auto& info) { return std::string(info.param.name); });

// A full-scale sine at 24 bits keeps its finer steps as fractions of 16-bit units.
TEST(WideWaveRead, TwentyFourBitStepsAreFractions) {
    WavFormat f;
    f.channels = 1;
    f.bits = 24;
    CScriptedUi ui;
    CKymoDoc doc(ui);
    ASSERT_TRUE(doc.LoadFromBytes(BuildWav(f, {8388607, -8388608, 1, -1, 384})));
    EXPECT_FLOAT_EQ(doc.GetSampleValue(0, 1), 32767.996f);
    EXPECT_EQ(doc.GetSampleValue(1, 1), -32768.0f);
    EXPECT_EQ(doc.GetSampleValue(2, 1), 1.0f / 256.0f);
    EXPECT_EQ(doc.GetSampleValue(3, 1), -1.0f / 256.0f);
    EXPECT_EQ(doc.GetSampleValue(4, 1), 1.5f);
    EXPECT_EQ(doc.GetSample(4, 1), 1);         // truncated toward zero
    EXPECT_EQ(doc.GetSampleValue(5, 1), 0.0f); // past the data
    WavFormat fl;
    fl.channels = 1;
    fl.bits = 32;
    fl.formatTag = 3;
    fl.rawData = FloatBytes({1.0f, -0.5f, 0.25f / 32768.0f});
    ASSERT_TRUE(doc.LoadFromBytes(BuildWav(fl, {})));
    EXPECT_EQ(doc.GetSampleValue(0, 1), 32768.0f);
    EXPECT_EQ(doc.GetSampleValue(1, 1), -16384.0f);
    EXPECT_EQ(doc.GetSampleValue(2, 1), 0.25f);
    // Float samples beyond any integer, or no number at all, stay defined as integers.
    fl.rawData = FloatBytes({1e30f, -std::numeric_limits<float>::infinity(),
                             std::numeric_limits<float>::quiet_NaN(), -0.75f});
    ASSERT_TRUE(doc.LoadFromBytes(BuildWav(fl, {})));
    EXPECT_EQ(doc.GetSample(0, 1), INT_MAX);
    EXPECT_EQ(doc.GetSample(1, 1), INT_MIN);
    EXPECT_EQ(doc.GetSample(2, 1), 0);
    EXPECT_EQ(doc.GetSample(3, 1), -24576);
}

// Layouts still refused: the one message that says why, and the document keeps what it held
// (wave, data kind, path), through the bytes path and the file-open path.
struct RefusedCase {
    const char* name;
    WavFormat format;
    std::vector<std::uint8_t> data;
    const char* message;
};

void PrintTo(const RefusedCase& c, std::ostream* os) {
    *os << c.name;
}

std::vector<RefusedCase> RefusedCases() {
    std::vector<RefusedCase> cases;
    WavFormat f;
    f.channels = 1;
    f.formatTag = 3;
    f.bits = 64;
    cases.push_back({"float64", f, std::vector<std::uint8_t>(16, 0), msg::kNoWide});
    f.bits = 16;
    cases.push_back({"float16", f, std::vector<std::uint8_t>(4, 0), msg::kNoCodec});
    f = WavFormat{};
    f.channels = 1;
    f.bits = 8;
    f.formatTag = 7; // mu-law
    cases.push_back({"muLaw", f, std::vector<std::uint8_t>(4, 0), msg::kNoCodec});
    f.formatTag = 2; // ADPCM
    f.bits = 4;
    cases.push_back({"adpcm", f, std::vector<std::uint8_t>(4, 0), msg::kNoCodec});
    f = WavFormat{};
    f.bits = 24;
    f.extensible = true;
    f.foreignGuid = true;
    cases.push_back({"foreignSubformat", f, std::vector<std::uint8_t>(12, 0), msg::kNoCodec});
    f.foreignGuid = false;
    f.formatTag = 3;
    cases.push_back({"extensibleFloat24", f, std::vector<std::uint8_t>(12, 0), msg::kNoWide});
    f = WavFormat{};
    f.bits = 48;
    cases.push_back({"int48", f, std::vector<std::uint8_t>(12, 0), msg::kNoWide});
    return cases;
}

class WideWaveRefused : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(WideWaveRefused, OneMessageAndTheDocumentAsItWas) {
    const RefusedCase& c = GetParam();
    WavFormat f = c.format;
    f.rawData = c.data;
    const auto refused = BuildWav(f, {});
    TempDir dir;
    TempDir::WriteFile(dir.Path("held.wav"),
                       BuildWav(WavFormat{}, SineSamples(500, 2, 9000, 0.01)));
    TempDir::WriteFile(dir.Path("refused.wav"), refused);
    for (bool byName : {false, true}) {
        CScriptedUi ui;
        CKymoDoc doc(ui);
        ASSERT_TRUE(doc.OnOpenDocument(dir.Path("held.wav")));
        const int sample = doc.GetSample(123, 2);
        const int updates = doc.GetUpdateCount();
        ui.Clear();
        EXPECT_FALSE(byName ? doc.OnOpenDocument(dir.Path("refused.wav"))
                            : doc.LoadFromBytes(refused));
        EXPECT_EQ(ui.MessageTexts(), Texts{c.message}) << byName;
        EXPECT_TRUE(doc.HasWave());
        EXPECT_EQ(doc.m_nFrames, 500);
        EXPECT_EQ(doc.GetSample(123, 2), sample);
        EXPECT_EQ(doc.disp_mode1, kind::Wave);
        EXPECT_EQ(doc.m_strPathName, dir.Path("held.wav"));
        EXPECT_EQ(doc.GetUpdateCount(), updates);
    }
}

INSTANTIATE_TEST_SUITE_P(Files, WideWaveRefused, ::testing::ValuesIn(RefusedCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Filtering and down-sampling keep the format ---------------------------------------------

struct FilterCase {
    const char* name;
    WaveCoding coding;
    int channel; // disp_mode3
};

void PrintTo(const FilterCase& c, std::ostream* os) {
    *os << c.name;
}

class WideWaveFilter : public ::testing::TestWithParam<FilterCase> {};

Layout PlainLayout(WaveCoding coding) {
    return {"", coding, false, {}, -1, coding == WaveCoding::Float32, {}};
}

// An FIR run on a wide wave stores, in the wave's own coding, the direct sum of the native
// samples truncated (integers) or rounded to float, frame j from input frames j+1 ... j+taps;
// the unfiltered channel is input frame j + taps - taps/2; the header bytes are unchanged.
TEST_P(WideWaveFilter, FirKeepsTheCodingAndComputesTheDirectSum) {
    const FilterCase& c = GetParam();
    const Layout l = PlainLayout(c.coding);
    const int frames = 400;
    const auto x = Noise16(frames, 2, 5);
    const auto bytes = Encode(l, 2, x);
    CScriptedUi ui;
    CKymoDoc doc(ui);
    ASSERT_TRUE(doc.LoadFromBytes(bytes));
    doc.OnSelectChannel(c.channel);
    const std::vector<double> h = {0.1, -0.3, 0.7, 0.25, 0.05};
    const int taps = static_cast<int>(h.size());
    ui.yesNoAnswers.push_back(true);
    ASSERT_EQ(RunFileFilter(doc, FileFilterDesign::Fir(h.data(), taps)), 1);
    EXPECT_EQ(doc.GetWaveCoding(), c.coding);
    EXPECT_EQ(doc.m_nWaveImageSize, static_cast<int>(bytes.size()));
    const std::uint8_t* image = doc.m_pWaveImage.get();
    EXPECT_TRUE(std::equal(image, image + doc.m_nHeadSize, bytes.begin()));
    const double unit = NativeUnitsPer16Bit(c.coding);
    const int width = WaveCodingBytes(c.coding);
    int wrong = 0;
    for (int j = 0; j < frames; ++j)
        for (int ch = 1; ch <= 2; ++ch) {
            const bool filtered = c.channel == chan::Both || c.channel == ch;
            double want = 0.0;
            if (j >= frames - taps) {
                want = 0.0;
            } else if (!filtered) {
                want = x[(j + taps - taps / 2) * 2 + ch - 1] * unit;
            } else {
                for (int k = 0; k < taps; ++k)
                    want += h[k] * (x[(j + taps - k) * 2 + ch - 1] * unit);
                if (c.coding == WaveCoding::Float32) {
                    want = static_cast<float>(want);
                } else {
                    // Truncated, then wrapped to the width as the 16-bit routine wraps.
                    const double m = std::ldexp(1.0, width * 8);
                    want = std::fmod(std::trunc(want), m);
                    if (want >= m / 2) want -= m;
                    if (want < -m / 2) want += m;
                }
            }
            const double got = ReadNativeSample(
                image + doc.m_nHeadSize + j * doc.m_nBlockSize + (ch - 1) * width, c.coding);
            wrong += got != want;
        }
    EXPECT_EQ(wrong, 0);
}

INSTANTIATE_TEST_SUITE_P(Codings, WideWaveFilter,
                         ::testing::Values(FilterCase{"int24Both", WaveCoding::Signed24, 3},
                                           FilterCase{"int24Ch2", WaveCoding::Signed24, 2},
                                           FilterCase{"int32Ch1", WaveCoding::Signed32, 1},
                                           FilterCase{"floatBoth", WaveCoding::Float32, 3},
                                           FilterCase{"floatCh1", WaveCoding::Float32, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// A biquad and a cascade on 24-bit and float waves against the same filters on the 16-bit
// wave of the same signal. The 16-bit run truncates each output to whole units and feeds it
// back; an error below one unit passes the recursion's DC gain 1 / (1 + a1 + a2) = 1.67, so
// the runs agree within 1.7 units (the wide ones truncate to 1/256 of a unit or not at all).
TEST(WideWaveFilterIir, BiquadAndCascadeAgreeWithTheSixteenBitRun) {
    const int frames = 3000;
    const auto x = SineSamples(frames, 2, 12000, 0.013);
    BiquadTable table{};
    table.b0[0] = 0.2;
    table.b1[0] = 0.4;
    table.b2[0] = 0.2;
    table.a1[0] = -0.6;
    table.a2[0] = 0.2;
    const FileFilterDesign designs[] = {
        FileFilterDesign::Biquad(1.0, -0.6, 0.2, 0.2, 0.4, 0.2),
        FileFilterDesign::Cascade(table, 2, 1.0),
    };
    for (WaveCoding coding : {WaveCoding::Signed24, WaveCoding::Float32}) {
        for (const FileFilterDesign& d : designs) {
            CScriptedUi ui16, uiWide;
            CKymoDoc d16(ui16), dWide(uiWide);
            ASSERT_TRUE(d16.LoadFromBytes(BuildWav(WavFormat{}, x)));
            ASSERT_TRUE(dWide.LoadFromBytes(Encode(PlainLayout(coding), 2, x)));
            ui16.yesNoAnswers.push_back(true);
            uiWide.yesNoAnswers.push_back(true);
            ASSERT_EQ(RunFileFilter(d16, d), 1);
            ASSERT_EQ(RunFileFilter(dWide, d), 1);
            EXPECT_EQ(dWide.GetWaveCoding(), coding);
            double worst = 0.0;
            for (int f = 0; f < frames; ++f)
                for (int ch : {1, 2})
                    worst = std::max(worst, std::fabs(double(dWide.GetSampleValue(f, ch)) -
                                                      d16.GetSampleValue(f, ch)));
            EXPECT_LE(worst, 1.7);
            EXPECT_GT(std::fabs(dWide.GetSampleValue(frames / 2, 1)), 100.0f); // it did filter
        }
    }
}

// Down-sampling a 24-bit or float wave builds a wave of the same coding at half the rate whose
// samples agree with the 16-bit wave's down-sampling within one 16-bit unit.
TEST(WideWaveDecimate, KeepsTheCodingAndAgreesWithSixteenBits) {
    const auto x = SineSamples(20000, 2, 8000, 0.01);
    for (WaveCoding coding : {WaveCoding::Signed24, WaveCoding::Signed32, WaveCoding::Float32}) {
        CScriptedUi ui16, uiWide;
        CKymoDoc d16(ui16), dWide(uiWide);
        ASSERT_TRUE(d16.LoadFromBytes(BuildWav(WavFormat{}, x)));
        Layout l = PlainLayout(coding);
        l.extensible = true;
        ASSERT_TRUE(dWide.LoadFromBytes(Encode(l, 2, x)));
        ASSERT_EQ(d16.DecimateWave(), 1);
        ASSERT_EQ(dWide.DecimateWave(), 1);
        EXPECT_EQ(dWide.GetWaveCoding(), coding);
        EXPECT_EQ(dWide.m_nSamplesPerSec, 24000);
        EXPECT_EQ(dWide.m_nFrames, d16.m_nFrames);
        EXPECT_TRUE(dWide.m_bWaveReplaced);
        EXPECT_EQ(dWide.m_nHeadSize, coding == WaveCoding::Float32 ? 58 : 56);
        EXPECT_EQ(dWide.m_nWavFormatType, coding == WaveCoding::Float32 ? 3 : 1);
        double worst = 0.0;
        for (int f = 0; f < d16.m_nFrames; ++f)
            for (int ch : {1, 2})
                worst = std::max(worst, std::fabs(double(dWide.GetSampleValue(f, ch)) -
                                                  d16.GetSampleValue(f, ch)));
        EXPECT_LE(worst, 1.0);
        // The image is a complete file: it opens as the same wave again.
        std::vector<std::uint8_t> image(dWide.m_pWaveImage.get(),
                                        dWide.m_pWaveImage.get() + dWide.m_nWaveImageSize);
        CScriptedUi ui;
        CKymoDoc again(ui);
        ASSERT_TRUE(again.LoadFromBytes(image));
        EXPECT_EQ(again.GetSampleValue(100, 2), dWide.GetSampleValue(100, 2));
    }
}

} // namespace
