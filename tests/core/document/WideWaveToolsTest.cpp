// Waves written by independent writers at test time: SoX synthesises the same two-tone signal at
// 16, 24 and 32 bits and as float (24 and 32 bits with its WAVE_FORMAT_EXTENSIBLE header), and
// libsndfile's sndfile-convert re-encodes the 16-bit file as 24/32-bit PCM and float, plain and
// extensible (with its PEAK chunk). The document must read them all and analyse them like the
// 16-bit file. scripts/install-deps.sh installs both tools.
#include "document/CKymoDoc.h"
#include "document/DataKinds.h"
#include "document/FileAnalysis.h"
#include "document/ScriptedUi.h"
#include "document/WaveCoding.h"
#include "support/WavBuilder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

bool HaveTool(const char* name) {
    return std::system((std::string("command -v ") + name + " >/dev/null 2>&1").c_str()) == 0;
}

void RunTool(const std::string& command) {
    ASSERT_EQ(std::system((command + " >/dev/null 2>&1").c_str()), 0) << command;
}

// The averaged amplitude spectra of both channels (8 records of 2048 points, Blackman window).
struct Spectra {
    std::vector<float> ch1, ch2;
};

Spectra SpectraOf(const std::string& path, WaveCoding coding) {
    CScriptedUi ui;
    CKymoDoc doc(ui);
    Spectra s;
    EXPECT_TRUE(doc.OnOpenDocument(path)) << path << testing::PrintToString(ui.MessageTexts());
    EXPECT_EQ(doc.GetWaveCoding(), coding) << path;
    EXPECT_TRUE(ui.messages.empty()) << path;
    if (!doc.HasWave()) return s;
    AnalysisSetup setup;
    EXPECT_EQ(doc.OnSetUpFileAnalysis(analysis::Spectrum, setup), 1);
    EXPECT_EQ(doc.RunAveragingPass(8), 1);
    const int n = doc.m_nPoints;
    s.ch1.assign(doc.m_fRe.begin(), doc.m_fRe.begin() + n);
    s.ch2.assign(doc.m_fOpRe.begin(), doc.m_fOpRe.begin() + n);
    return s;
}

// Largest difference of two files' samples in 16-bit units, over every frame of both channels.
double LargestSampleDifference(const std::string& a, const std::string& b) {
    CScriptedUi ui;
    CKymoDoc da(ui), db(ui);
    EXPECT_TRUE(da.OnOpenDocument(a));
    EXPECT_TRUE(db.OnOpenDocument(b));
    EXPECT_EQ(da.m_nFrames, db.m_nFrames);
    double worst = 0.0;
    for (int f = 0; f < da.m_nFrames; ++f)
        for (int ch : {1, 2})
            worst = std::max(
                worst, std::fabs(double(da.GetSampleValue(f, ch)) - db.GetSampleValue(f, ch)));
    return worst;
}

class WideWaveTools : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(HaveTool("sox")) << "sox is missing: run scripts/install-deps.sh";
        ASSERT_TRUE(HaveTool("sndfile-convert"))
            << "sndfile-convert is missing: run scripts/install-deps.sh";
    }
    std::string Sox(const std::string& encoding, const std::string& name) {
        const std::string path = dir.Path(name);
        // -D: no dither, so that each width holds the same signal rounded to its own steps.
        RunTool("sox -D -n -r 48000 -c 2 " + encoding + " '" + path +
                "' synth 0.4 sine 1000 sine 3000 vol 0.9");
        return path;
    }
    TempDir dir;
};

// SoX's own 24-bit, 32-bit and float renderings of the signal: every sample within half a
// 16-bit step (plus the wide file's own rounding) of the 16-bit rendering, and each spectrum
// bin within the bound that difference allows: |dX| <= 2 * 0.504 * mean(window) < 0.43 units.
TEST_F(WideWaveTools, SoxRenderingsAnalyseLikeTheSixteenBitOne) {
    const std::string s16 = Sox("-b 16", "s16.wav");
    const Spectra ref = SpectraOf(s16, WaveCoding::Signed16);
    ASSERT_FALSE(ref.ch1.empty());
    struct Rendering {
        const char* encoding;
        const char* name;
        WaveCoding coding;
    };
    for (const Rendering& r :
         {Rendering{"-b 24", "s24.wav", WaveCoding::Signed24},
          Rendering{"-b 32", "s32.wav", WaveCoding::Signed32},
          Rendering{"-e floating-point -b 32", "f32.wav", WaveCoding::Float32}}) {
        const std::string path = Sox(r.encoding, r.name);
        EXPECT_LE(LargestSampleDifference(path, s16), 0.5 + 1.0 / 256) << r.name;
        const Spectra s = SpectraOf(path, r.coding);
        ASSERT_EQ(s.ch1.size(), ref.ch1.size());
        double worst = 0.0;
        for (std::size_t k = 0; k < ref.ch1.size(); ++k) {
            worst = std::max(worst, std::fabs(double(s.ch1[k]) - ref.ch1[k]));
            worst = std::max(worst, std::fabs(double(s.ch2[k]) - ref.ch2[k]));
        }
        EXPECT_LT(worst, 0.43) << r.name;
        // The tones stand out by orders of magnitude more than that.
        const auto peak = *std::max_element(s.ch1.begin(), s.ch1.end());
        EXPECT_GT(peak, 1000.0f) << r.name;
    }
}

// libsndfile's exact re-encodings of a 16-bit file (x * 256, x * 65536, x / 32768) read back as
// the very same samples, so every spectrum bin is equal. (sndfile-convert scales float output
// to a peak of 1.0, so the source holds one full-scale sample, -32768, to make that scale 1.)
TEST_F(WideWaveTools, SndfileConversionsGiveTheSameSpectraValueForValue) {
    const std::string s16 = dir.Path("s16.wav");
    auto x = SineSamples(24000, 2, 20000, 1000.0 / 48000);
    x[1] = -32768;
    TempDir::WriteFile(s16, BuildWav(WavFormat{}, x));
    const Spectra ref = SpectraOf(s16, WaveCoding::Signed16);
    struct Conversion {
        const char* option;
        const char* name;
        WaveCoding coding;
    };
    for (const Conversion& c : {Conversion{"-pcm24", "c24.wav", WaveCoding::Signed24},
                                Conversion{"-pcm32", "c32.wav", WaveCoding::Signed32},
                                Conversion{"-float32", "cf.wav", WaveCoding::Float32},
                                Conversion{"-pcm24", "c24.wavex", WaveCoding::Signed24},
                                Conversion{"-float32", "cf.wavex", WaveCoding::Float32}}) {
        const std::string path = dir.Path(c.name);
        RunTool(std::string("sndfile-convert ") + c.option + " '" + s16 + "' '" + path + "'");
        EXPECT_EQ(LargestSampleDifference(path, s16), 0.0) << c.name;
        const Spectra s = SpectraOf(path, c.coding);
        EXPECT_EQ(s.ch1, ref.ch1) << c.name;
        EXPECT_EQ(s.ch2, ref.ch2) << c.name;
    }
}

} // namespace
