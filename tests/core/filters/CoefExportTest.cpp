// Coefficient files as C headers and impulse-response WAVs: the header is compiled by the
// system compiler and its arrays printed; the WAV is read by the test's own chunk walker.
#include "filters/CoefExport.h"
#include "document/DocMessages.h"
#include "document/ExportMessages.h"
#include "document/ScriptedUi.h"
#include "filters/SosHeader.h"
#include "support/WavBuilder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>

namespace {

// A section line a0 .. b2 of the coefficient file.
struct Section {
    // Field order follows the "a0,a1,a2,b0,b1,b2" column line that IirFile writes. The exported
    // header is expected to divide every other coefficient by a0.
    double a0, a1, a2, b0, b1, b2;
};

// The three a0 values (2, 1 and 4) differ, so a missing or misplaced division by a0 shows up.
// Section 1 has a0 = 1, which checks the identity case.
const Section kSections[] = {
    {2.0, -1.2, 0.5, 0.3, 0.6, 0.3},
    {1.0, -0.9, 0.2, 1.0, -2.0, 1.0},
    {4.0, 0.4, 0.1, 0.1, 0.0, -0.1},
};
// The taps are not symmetric, so a reversed order is detectable. The 1e-7 tap checks that small
// magnitudes survive the text round trip.
const double kTaps[] = {0.1, -0.25, 0.5, 1e-7, -3.75};

// Writes a CRLF, trailing-comma IIR file whose Order field is twice the section count, e.g. 3
// sections give "Order:,6". %.17g round-trips every double exactly, which is why the tests can
// compare parsed results with EXPECT_EQ instead of a tolerance.
std::string IirFile(const std::vector<Section>& sections) {
    std::string text = "BEGIN_ALL,\r\nFilter_Kind:,Butterworth,Filter_Shape:,LPF,Order:," +
                       std::to_string(2 * sections.size()) +
                       ",\r\nCutOff(L):,1000.000000,CutOff(H):,0.000000,\r\nBEGIN_IIR,\r\n"
                       "a0,a1,a2,b0,b1,b2,\r\n";
    // Six %.17g fields take at most about 24 characters each, so a line stays far below 256 bytes.
    char line[256];
    for (const Section& s : sections) {
        std::snprintf(line, sizeof line, "%.17g,%.17g,%.17g,%.17g,%.17g,%.17g,\r\n", s.a0, s.a1,
                      s.a2, s.b0, s.b1, s.b2);
        text += line;
    }
    return text + "END_IIR,\r\nEND_ALL,\r\n";
}

// Order 5 matches the five taps in kTaps, and each tap sits on its own line in %.17e form.
std::string FirFile() {
    std::string text = "BEGIN_ALL,\r\nFilter_Kind:,Win_Hann,Filter_Shape:,LPF,Order:,5,\r\n"
                       "CutOff(L):,500.000000,CutOff(H):,0.000000,\r\nBEGIN_FIR,\r\n";
    // A %.17e value plus ",\r\n" needs under 30 bytes, well within 64.
    char line[64];
    for (double t : kTaps) {
        std::snprintf(line, sizeof line, "%.17e,\r\n", t);
        text += line;
    }
    return text + "END_FIR,\r\nEND_ALL,\r\n";
}

void Write(const std::string& path, const std::string& text) {
    // The bytes are copied verbatim with no newline translation, so the CRLF endings reach the
    // parser unchanged.
    TempDir::WriteFile(path, std::vector<std::uint8_t>(text.begin(), text.end()));
}

// Compiles `driver` (which includes the header) as C and as C++ and returns what it prints.
std::string CompileAndRun(const TempDir& dir, const std::string& driver) {
    // The -x option makes g++ treat the same driver.c as C or as C++, whatever its extension.
    Write(dir.Path("driver.c"), driver);
    std::string output;
    // Both passes write the same executable and out.txt, so the second run overwrites the first
    // one's files.
    for (const char* language : {"-x c -std=c99", "-x c++ -std=c++17"}) {
        const std::string exe = dir.Path("driver");
        // Paths are single-quoted for the shell, and stderr goes to cc.log so a failed build
        // reports its diagnostics. Because of -Werror, any warning in the generated header fails
        // the test.
        const std::string compile = std::string("g++ ") + language + " -Wall -Wextra -Werror -o '" +
                                    exe + "' '" + dir.Path("driver.c") + "' 2>'" +
                                    dir.Path("cc.log") + "'";
        const int rc = std::system(compile.c_str());
        const auto log = TempDir::ReadFile(dir.Path("cc.log"));
        EXPECT_EQ(rc, 0) << language << "\n" << std::string(log.begin(), log.end());
        // Returns an empty string so the caller's size assertion fails next, instead of it parsing
        // output from an earlier compile.
        if (rc != 0) return {};
        const std::string run = "'" + exe + "' > '" + dir.Path("out.txt") + "'";
        EXPECT_EQ(std::system(run.c_str()), 0);
        const auto out = TempDir::ReadFile(dir.Path("out.txt"));
        const std::string text(out.begin(), out.end());
        // On the C++ pass, the printed text must match the C pass byte for byte.
        if (!output.empty()) {
            EXPECT_EQ(text, output) << language;
        }
        output = text;
    }
    return output;
}

// Splits on whitespace and converts each word with strtod. The classic locale on the stream keeps
// word splitting independent of the user's locale.
std::vector<double> Numbers(const std::string& text) {
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    std::vector<double> values;
    for (std::string word; in >> word;) values.push_back(std::strtod(word.c_str(), nullptr));
    return values;
}

// Each test gets a fresh scripted UI, whose messages are inspected, and its own temporary
// directory.
class CoefExport : public ::testing::Test {
protected:
    CScriptedUi ui;
    TempDir dir;
};

TEST_F(CoefExport, SectionHeaderCompilesToTheFileSectionsDividedByA0) {
    Write(dir.Path("lp.csv"), IirFile({std::begin(kSections), std::end(kSections)}));
    // The last argument false selects the plain layout, and a return of 1 means the export
    // succeeded.
    ASSERT_EQ(ExportCoefHeaderTo(ui, dir.Path("lp.csv"), dir.Path("lp.h"), false), 1);
    // The output name lp.h gives the LP_ and lp_ identifier prefixes. The driver prints the
    // section count and gain, then each coefficient as a double with 17 digits and as a float with
    // 9 digits.
    const std::string out = CompileAndRun(dir, R"(#include <stdio.h>
#include "lp.h"
int main(void) {
    int s, c;
    printf("%d %.17g\n", LP_NUM_SECTIONS, LP_GAIN);
    for (s = 0; s < LP_NUM_SECTIONS; ++s)
        for (c = 0; c < 5; ++c) printf("%.17g %.9g\n", lp_sos[s][c], (double)lp_sos_f[s][c]);
    return 0;
}
)");
    const std::vector<double> v = Numbers(out);
    // That is 2 leading values plus 3 sections × 5 coefficients × (double, float) = 32.
    ASSERT_EQ(v.size(), 2u + 3 * 5 * 2);
    EXPECT_EQ(v[0], 3);
    // The gain stays 1.0 because the a0 normalisation is folded into the coefficients.
    EXPECT_EQ(v[1], 1.0);
    for (int s = 0; s < 3; ++s) {
        const Section& f = kSections[s];
        // Row order is b0, b1, b2, a1, a2, each divided by a0. For section 0 that is 0.15, 0.3,
        // 0.15, -0.6, 0.25. The exact match holds because both sides perform the same IEEE
        // division on round-tripped doubles.
        const double want[5] = {f.b0 / f.a0, f.b1 / f.a0, f.b2 / f.a0, f.a1 / f.a0, f.a2 / f.a0};
        for (int c = 0; c < 5; ++c) {
            // Each section spans 10 printed numbers after the 2 leading ones, e.g. s = 1, c = 3
            // reads v[15].
            EXPECT_EQ(v[2 + 10 * s + 2 * c], want[c]) << s << " " << c;
            // %.9g round-trips a float, so narrowing both sides to float compares the float array
            // exactly.
            EXPECT_EQ(static_cast<float>(v[3 + 10 * s + 2 * c]), static_cast<float>(want[c]));
        }
    }
}

TEST_F(CoefExport, CmsisOrderNegatesTheFeedbackAndReversesFirTaps) {
    Write(dir.Path("lp.csv"), IirFile({std::begin(kSections), std::end(kSections)}));
    // true selects CMSIS order. The name biquad.h yields a flat biquad_coeffs array holding 5
    // values per section.
    ASSERT_EQ(ExportCoefHeaderTo(ui, dir.Path("lp.csv"), dir.Path("biquad.h"), true), 1);
    std::string out = CompileAndRun(dir, R"(#include <stdio.h>
#include "biquad.h"
int main(void) {
    int i;
    for (i = 0; i < 5 * BIQUAD_NUM_SECTIONS; ++i)
        printf("%.17g %.9g\n", biquad_coeffs[i], (double)biquad_coeffs_f[i]);
    return 0;
}
)");
    std::vector<double> v = Numbers(out);
    ASSERT_EQ(v.size(), 30u);
    for (int s = 0; s < 3; ++s) {
        const Section& f = kSections[s];
        // The feedback terms are negated, e.g. section 0 gives -(-1.2 / 2) = 0.6 and -(0.5 / 2) =
        // -0.25.
        const double want[5] = {f.b0 / f.a0, f.b1 / f.a0, f.b2 / f.a0, -(f.a1 / f.a0),
                                -(f.a2 / f.a0)};
        for (int c = 0; c < 5; ++c) {
            EXPECT_EQ(v[10 * s + 2 * c], want[c]) << s << " " << c;
            EXPECT_EQ(static_cast<float>(v[10 * s + 2 * c + 1]), static_cast<float>(want[c]));
        }
    }

    Write(dir.Path("fir.csv"), FirFile());
    for (const bool cmsis : {false, true}) {
        // 8taps.h begins with a digit, so its identifiers take the coef_ prefix, as the
        // HeaderIdentifier test below shows for 3band.h.
        ASSERT_EQ(ExportCoefHeaderTo(ui, dir.Path("fir.csv"), dir.Path("8taps.h"), cmsis), 1);
        out = CompileAndRun(dir, R"(#include <stdio.h>
#include "8taps.h"
int main(void) {
    int i;
    printf("%d\n", COEF_8TAPS_NUM_TAPS);
    for (i = 0; i < COEF_8TAPS_NUM_TAPS; ++i)
        printf("%.17g %.9g\n", coef_8taps_taps[i], (double)coef_8taps_taps_f[i]);
    return 0;
}
)");
        v = Numbers(out);
        // One tap count plus 5 taps × (double, float) gives 11 numbers.
        ASSERT_EQ(v.size(), 11u);
        EXPECT_EQ(v[0], 5);
        for (int i = 0; i < 5; ++i) {
            // In CMSIS order the taps are reversed, so i = 0 expects kTaps[4] = -3.75.
            const double want = kTaps[cmsis ? 4 - i : i];
            EXPECT_EQ(v[1 + 2 * i], want) << cmsis << " " << i;
            EXPECT_EQ(static_cast<float>(v[2 + 2 * i]), static_cast<float>(want));
        }
    }
}

TEST_F(CoefExport, FirImpulseWaveHoldsTheTapsAtTheGivenRate) {
    Write(dir.Path("fir.csv"), FirFile());
    ASSERT_EQ(ExportCoefImpulseWaveTo(ui, dir.Path("fir.csv"), 44100, dir.Path("fir.wav")), 1);
    const auto b = TempDir::ReadFile(dir.Path("fir.wav"));
    // The standard float layout: fmt of 18 bytes (cbSize 0), fact, data: 58 header bytes.
    ASSERT_EQ(b.size(), 58u + 5 * 4);
    // RIFF occupies bytes 0 to 11, the "fmt " id starts at 12 and its size at 16, so the format
    // fields start at 20.
    EXPECT_EQ(b[16], 18);               // fmt chunk size
    EXPECT_EQ(b[36] | (b[37] << 8), 0); // cbSize
    EXPECT_EQ(std::string(b.begin() + 38, b.begin() + 42), "fact");
    EXPECT_EQ(b[20] | (b[21] << 8), 3);  // IEEE float
    EXPECT_EQ(b[22] | (b[23] << 8), 1);  // mono
    EXPECT_EQ(b[34] | (b[35] << 8), 32); // bits
    // 44100 is 0x00AC44 and fits in three bytes, so the fourth rate byte is not read.
    EXPECT_EQ(b[24] | (b[25] << 8) | (b[26] << 16), 44100);
    // The fact chunk id is at 38 and its size at 42, so the frame count starts at 46.
    EXPECT_EQ(b[46], 5); // fact: frames
    EXPECT_EQ(std::string(b.begin() + 50, b.begin() + 54), "data");
    for (int i = 0; i < 5; ++i) {
        float v;
        // memcpy avoids an unaligned read. Comparing the result assumes the host is little-endian
        // like the WAV data.
        std::memcpy(&v, b.data() + 58 + 4 * i, 4);
        EXPECT_EQ(v, static_cast<float>(kTaps[i])) << i;
    }
}

TEST_F(CoefExport, WrongFilesAreRefusedWithTheirMessageAndLeaveNoFile) {
    // lp.csv is a valid IIR file, refused here only by the wave export, which needs FIR taps.
    Write(dir.Path("lp.csv"), IirFile({kSections[0]}));
    // An a0 of zero would make the division by a0 undefined, so this file must be refused with
    // kZeroA0.
    Write(dir.Path("zero.csv"), IirFile({{0.0, 1.0, 0.0, 1.0, 0.0, 0.0}}));
    // 1e300 / 1.0 is a finite double, and the expected refusal is kNotFinite.
    Write(dir.Path("huge.csv"), IirFile({{1.0, 1e300, 0.0, 1.0, 0.0, 0.0}})); // no float
    Write(dir.Path("meas.opr"), "OPER\x01\x00\x00\x00");
    struct Case {
        const char* input;
        bool wave;
        const char* message;
    };
    const Case cases[] = {
        {"lp.csv", true, xmsg::kIirNoImpulse},   {"meas.opr", true, xmsg::kNoImpulse},
        {"meas.opr", false, xmsg::kNotCoefFile}, {"zero.csv", false, xmsg::kZeroA0},
        {"huge.csv", false, xmsg::kNotFinite},
    };
    for (const Case& c : cases) {
        // Clearing the UI means back() is the message from this case alone.
        ui.Clear();
        const std::string out = dir.Path(c.wave ? "out.wav" : "out.h");
        const int rc = c.wave ? ExportCoefImpulseWaveTo(ui, dir.Path(c.input), 48000, out)
                              : ExportCoefHeaderTo(ui, dir.Path(c.input), out, false);
        EXPECT_EQ(rc, 0) << c.input;
        EXPECT_EQ(ui.MessageTexts().back(), c.message) << c.input;
        // A refused export must not create its output file, not even an empty one.
        EXPECT_FALSE(std::filesystem::exists(out)) << c.input;
    }
    // lp.csv alone would already be refused as IIR, so getting kBadRate shows the rate is checked
    // before the file kind.
    EXPECT_EQ(ExportCoefImpulseWaveTo(ui, dir.Path("lp.csv"), 0, dir.Path("out.wav")), 0);
    EXPECT_EQ(ui.MessageTexts().back(), xmsg::kBadRate);
    // Only the four input files remain in the directory, so no failed export left an output
    // behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path("")), {}), 4);
}

TEST(SosHeaderText, IdentifiersComeFromTheFileName) {
    // The expected identifiers drop the directory and the .h extension and turn the dash and space
    // into underscores.
    EXPECT_EQ(HeaderIdentifier("/x/y/low-pass 2.h"), "low_pass_2");
    // An identifier may not begin with a digit, so the name takes the coef_ prefix.
    EXPECT_EQ(HeaderIdentifier("3band.h"), "coef_3band");
    EXPECT_EQ(HeaderIdentifier("/x/.h"), "_h");
    // An empty path falls back to plain "coef".
    EXPECT_EQ(HeaderIdentifier(""), "coef");
}

} // namespace
