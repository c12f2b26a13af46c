// Reference traces: stored, loaded from the three file kinds, interpolated and subtracted.
#include "document/ReferenceTraces.h"
#include "document/CKymoDoc.h"
#include "document/DataKinds.h"
#include "document/MeasurementFile.h"
#include "document/ReferenceMessages.h"
#include "document/ResultExport.h"
#include "document/ScriptedUi.h"
#include "support/WavBuilder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>

namespace {

using cd = std::complex<double>;

// A transfer function of kind 7: gain g with a delay of d samples (N = 256, 48 kHz).
void HoldTransfer(CKymoDoc& doc, double g, double d) {
    // The loop below fills m_nPoints bins, which the comment above puts at 256 after SetPow(1);
    // m_fDt is the sample period, so the bin spacing is 48000 / 256 = 187.5 Hz.
    doc.SetPow(1);
    doc.m_fDt = 1.0f / 48000.0f;
    const int n = doc.m_nPoints;
    for (int k = 0; k < n; ++k) {
        // Bins above n/2 stand for negative frequencies, so the spectrum is conjugate symmetric
        // like that of a real signal: with n = 256, bin 200 gets f = -56.
        const int f = k <= n / 2 ? k : k - n;
        // Every bin has magnitude g and a phase linear in f; with d = 3.25 the phase at bin 1 is
        // -360 · 3.25 / 256 ≈ -4.57 degrees, a delay that is not a whole number of samples.
        const cd h = g * std::polar(1.0, -2.0 * std::numbers::pi * f * d / n);
        doc.m_fRe[k] = static_cast<float>(h.real());
        doc.m_fIm[k] = static_cast<float>(h.imag());
    }
    // Marks the held arrays as a transfer function, a kind that StoreReference accepts.
    doc.disp_mode1 = kind::Transfer;
}

// Turns text into the byte vector that TempDir::WriteFile takes.
std::vector<std::uint8_t> Bytes(const std::string& text) {
    return {text.begin(), text.end()};
}

} // namespace

TEST(ReferenceTraces, ResponseTextsOfEitherLayout) {
    ReferenceTrace t;
    // Comment, quoted and header lines give no rows; rows may be split by blanks, tabs, commas or
    // semicolons and end in CRLF, and a row without a phase still counts.
    ASSERT_TRUE(ParseResponseText("* FRD\n\"quoted\"\n100 -3.5 45\n200\t-4.0\t-170.25\r\n"
                                  "150 1 1\nFreq(Hz) SPL\n400,-6,10\n800; -7\n",
                                  t));
    // Rows must rise in frequency, so 150 after 200 is dropped and 100, 200, 400 and 800 remain.
    ASSERT_EQ(t.rows.size(), 4u); // 150 comes after 200 and is left out
    EXPECT_TRUE(t.hasPhase);
    EXPECT_DOUBLE_EQ(t.rows[1].phaseDeg, -170.25);
    EXPECT_DOUBLE_EQ(t.rows[2].levelDb, -6.0);
    EXPECT_DOUBLE_EQ(t.rows[3].frequency, 800.0);
    // The last row has no phase column, so its phase is 0 even though the trace as a whole has
    // phase.
    EXPECT_DOUBLE_EQ(t.rows[3].phaseDeg, 0.0);
    ReferenceTrace none;
    // Without a single numeric row the parse fails.
    EXPECT_FALSE(ParseResponseText("* nothing\nabc def\n", none));
}

// Between two rows the level is linear in log f and the phase goes the short way round.
TEST(ReferenceTraces, InterpolatesInLogFrequency) {
    ReferenceTrace t;
    // 200 is the geometric midpoint of 100 and 400, so the level lands halfway at -6 dB; the phase
    // moves 20 degrees through 180 rather than 340 degrees through 0.
    t.rows = {{100, 0, 170}, {400, -12, -170}};
    double db = 0, deg = 0;
    ASSERT_TRUE(ReferenceAt(t, 200, db, deg));
    EXPECT_NEAR(db, -6.0, 1e-12);
    // The midpoint lies on 180 itself, which may come out as +180 or -180, so either sign is
    // accepted.
    EXPECT_NEAR(deg, 180.0 * (deg > 0 ? 1 : -1), 1e-9);
    ASSERT_TRUE(ReferenceAt(t, 100, db, deg));
    EXPECT_DOUBLE_EQ(db, 0.0);
    // Frequencies outside the first and last row are not extrapolated.
    EXPECT_FALSE(ReferenceAt(t, 99, db, deg));
    EXPECT_FALSE(ReferenceAt(t, 401, db, deg));
    ReferenceTrace a;
    a.rows = {{50, 1, 0}, {200, 3, -175}, {300, 2, 10}};
    // Only rows of a inside t's range take part: 50 Hz lies below 100 Hz and is dropped, leaving
    // 200 and 300 Hz.
    const auto diff = DifferenceRows(a, t);
    ASSERT_EQ(diff.size(), 2u);
    // At 200 Hz: 3 - (-6) = 9 dB.
    EXPECT_NEAR(diff[0].levelDb, 9.0, 1e-12);
    EXPECT_NEAR(std::abs(diff[0].phaseDeg), 5.0, 1e-9); // -175 - 180, wrapped
}

// Stored results and the three file kinds give the same trace; the ninth is refused.
TEST(ReferenceTraces, StoredAndLoadedTracesAgree) {
    TempDir dir;
    CScriptedUi ui;
    CKymoDoc doc(ui);
    HoldTransfer(doc, 0.5, 3.25);
    ASSERT_EQ(StoreReference(doc), 1);
    ASSERT_EQ(doc.m_references.size(), 1u);
    // The number in a stored name follows the trace's place in the list.
    EXPECT_EQ(doc.m_references[0].name, "基準1");
    const ReferenceTrace stored = doc.m_references[0];
    // Bins 1 to N/2 of N = 256 give 128 rows; bin 1 is 48000 / 256 = 187.5 Hz.
    ASSERT_EQ(stored.rows.size(), 128u);
    EXPECT_NEAR(stored.rows[0].frequency, 187.5, 1e-9);
    // Every bin has gain 0.5, so every row is 20 log10 0.5 ≈ -6.02 dB.
    EXPECT_NEAR(stored.rows[10].levelDb, 20 * std::log10(0.5), 1e-5);

    // Each of the three file kinds is written from the same result and read back; the loaded trace
    // takes the file name and must match the stored rows within 1e-6 Hz and 1e-5 dB or degrees.
    ASSERT_EQ(WriteMeasurementData(ui, dir.Path("h.opr"), DocumentMeasurementSource(doc)), 1);
    ASSERT_EQ(ExportResponseTo(doc, ResponseFormat::Frd, dir.Path("h.frd")), 1);
    ASSERT_EQ(ExportResponseTo(doc, ResponseFormat::Rew, dir.Path("h.txt")), 1);
    for (const char* name : {"h.opr", "h.frd", "h.txt"}) {
        ASSERT_EQ(LoadReference(doc, dir.Path(name)), 1) << name;
        const ReferenceTrace& t = doc.m_references.back();
        EXPECT_EQ(t.name, name);
        ASSERT_EQ(t.rows.size(), stored.rows.size()) << name;
        for (std::size_t i = 0; i < t.rows.size(); ++i) {
            ASSERT_NEAR(t.rows[i].frequency, stored.rows[i].frequency, 1e-6) << name;
            ASSERT_NEAR(t.rows[i].levelDb, stored.rows[i].levelDb, 1e-5) << name;
            ASSERT_NEAR(t.rows[i].phaseDeg, stored.rows[i].phaseDeg, 1e-5) << name;
        }
    }
    while (doc.m_references.size() < kMaxReferences) ASSERT_EQ(StoreReference(doc), 1);
    // The list at the limit ends with the eighth entry, whose name carries its place, not a count
    // of stores.
    EXPECT_EQ(doc.m_references.back().name, "基準8");
    ui.messages.clear();
    EXPECT_EQ(StoreReference(doc), 0);
    EXPECT_EQ(LoadReference(doc, dir.Path("h.frd")), 0);
    // Both a store and a load into a full list are refused, each with its own kFull message, and
    // the list keeps its size.
    EXPECT_EQ(ui.MessageTexts(), (std::vector<std::string>{refmsg::kFull, refmsg::kFull}));
    EXPECT_EQ(doc.m_references.size(), static_cast<std::size_t>(kMaxReferences));

    // Hidden traces are not subtracted; clearing forgets them and the difference view.
    ShowReference(doc, 0, false);
    // With trace 0 hidden, the trace subtracted is the one at index 1.
    EXPECT_EQ(DifferenceReference(doc), &doc.m_references[1]);
    OnToggleDifferenceView(doc);
    EXPECT_EQ(doc.m_bDifferenceView, 1);
    // Clearing also switches the difference view off, so no view is left pointing at a trace that
    // is gone.
    ClearReferences(doc);
    EXPECT_TRUE(doc.m_references.empty());
    EXPECT_EQ(doc.m_bDifferenceView, 0);
    EXPECT_EQ(DifferenceReference(doc), nullptr);
}

TEST(ReferenceTraces, RefusesWhatItCannotRead) {
    TempDir dir;
    CScriptedUi ui;
    CKymoDoc doc(ui);
    TempDir::WriteFile(dir.Path("empty.frd"), Bytes("* only comments\n"));
    // A file with only comment lines yields no rows and is refused like an unreadable one.
    EXPECT_EQ(LoadReference(doc, dir.Path("empty.frd")), 0);
    EXPECT_EQ(LoadReference(doc, dir.Path("missing.txt")), 0);
    TempDir::WriteFile(dir.Path("bad.opr"), Bytes("OPERxxxx"));
    // Eight bytes are too few to be read as a measurement file.
    EXPECT_EQ(LoadReference(doc, dir.Path("bad.opr")), 0);
    EXPECT_EQ(StoreReference(doc), 0); // kind 0 holds no result
    // Each failure adds exactly one message and no trace.
    EXPECT_EQ(ui.MessageTexts(),
              (std::vector<std::string>{refmsg::kUnreadable, refmsg::kUnreadable,
                                        refmsg::kUnreadable, refmsg::kNothingToStore}));
    EXPECT_TRUE(doc.m_references.empty());
}
