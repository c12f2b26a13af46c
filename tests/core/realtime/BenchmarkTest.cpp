/*
 * Checks CBenchmark against a scripted UI and a real document. It covers the placeholder text
 * before a run, and how times fed through Score drive the running score, the needle and the
 * verdict. It also checks that Tick measures real times, and that the thread's nice value and the
 * document's sine table come back after a run. Start comes before Score or Tick, and Stop or
 * destruction must undo what a run changed.
 */
#include "utilities/Benchmark.h"
#include "document/CKymoDoc.h"
#include "document/DataKinds.h"
#include "document/ScriptedUi.h"
#include "dsp/Dft.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// Passes the calling thread's kernel id from SYS_gettid to getpriority, so the nice value read is
// this thread's, not the whole process's.
int ThreadNice() {
    return getpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)));
}

// Fills only dft, fft and conv, so fastConv is never scored in these tests.
BenchTimes Times(double dft, double fft, double conv) {
    BenchTimes t;
    t.dft = dft;
    t.fft = fft;
    t.conv = conv;
    return t;
}

class FailingDft : public CBenchmark {
public:
    using CBenchmark::CBenchmark;

protected:
    // A nonzero result from InitDft is the failure that Tick reports.
    int InitDft(Dft&, DftPlan&) override { return 2; }
};

} // namespace

TEST(Benchmark, BeforeTheStartTheTimesAreUnmeasured) {
    CScriptedUi ui;
    CKymoDoc doc(ui);
    CBenchmark bench(doc);
    EXPECT_EQ(CBenchmark::VerdictText(bench.Verdict()), std::string("Well Come to my Bench!"));
    const auto lines = bench.TimeLines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].first, "DFT:8192点");
    // 999.999 is what the lines show for a time not yet measured.
    EXPECT_EQ(lines[0].second, "999.999ms ");
    EXPECT_EQ(lines[2].first, "Conv:2400x1024点");
    EXPECT_EQ(lines[3].first, "FastConv:8192x8192点");
    EXPECT_EQ(lines[3].second, "999.999ms(準備中)");
}

// The running score settles at 1000 / (sum of the measured times) and the needle at a tenth of
// it; the verdict follows t = v / 100 with the thresholds 0.5 and 0.25.
TEST(Benchmark, VerdictFollowsTheThresholds) {
    const struct {
        double sum;
        const char* verdict;
    } cases[] = {{10.0, "Excellent!!"},
                 {19.0, "Excellent!!"},
                 {21.0, "Good!!"},
                 {39.0, "Good!!"},
                 {41.0, "Let's go to PC Shop! ASAP!"},
                 {200.0, "Let's go to PC Shop! ASAP!"}};
    for (const auto& c : cases) {
        CScriptedUi ui;
        CKymoDoc doc(ui);
        CBenchmark bench(doc);
        bench.Start();
        // 400 identical scores let the running score settle; each sum is split half to dft and a
        // quarter each to fft and conv.
        for (int i = 0; i < 400; ++i) bench.Score(Times(c.sum / 2, c.sum / 4, c.sum / 4));
        // Example: sums 19 and 21 give 526.3 and 476.2, either side of 10000 / 20 = 500; sums 39
        // and 41 straddle 250, so each pair brackets one threshold.
        EXPECT_NEAR(bench.ScoreValue(), 10000.0 / c.sum, 1e-6) << c.sum;
        EXPECT_EQ(CBenchmark::VerdictText(bench.Verdict()), std::string(c.verdict)) << c.sum;
        EXPECT_EQ(bench.Times().fastConv, 999.999);
        bench.Stop();
    }
}

TEST(Benchmark, NeedleTurnsWithTheScoreUpToTheEndOfItsScale) {
    CScriptedUi ui;
    CKymoDoc doc(ui);
    CBenchmark bench(doc);
    EXPECT_DOUBLE_EQ(bench.NeedleAngle(), -30.0);
    bench.Start();
    bench.Score(Times(50.0, 25.0, 25.0)); // x = 10, v = 1
    EXPECT_DOUBLE_EQ(bench.NeedleAngle(), -33.0);
    // A sum of 1 would drive the score to 10000, far past the scale, so the needle stops at its
    // end, -330.
    for (int i = 0; i < 400; ++i) bench.Score(Times(0.5, 0.25, 0.25));
    EXPECT_DOUBLE_EQ(bench.NeedleAngle(), -330.0);
}

TEST(Benchmark, TicksMeasurePositiveFiniteTimesAndRestoreThePriority) {
    CScriptedUi ui;
    CKymoDoc doc(ui);
    const int nice = ThreadNice();
    // Copies the first m_nPoints / 2 sine-table entries before the bench exists, so the copy holds
    // the document's own values.
    const std::vector<float> tables(doc.m_fSinTbl.begin(),
                                    doc.m_fSinTbl.begin() + doc.m_nPoints / 2);
    {
        CBenchmark bench(doc);
        bench.Start();
        for (int i = 0; i < 3; ++i) ASSERT_TRUE(bench.Tick());
        for (double t : {bench.Times().dft, bench.Times().fft, bench.Times().conv}) {
            EXPECT_TRUE(std::isfinite(t));
            EXPECT_GT(t, 0.0);
            // Staying below 999 shows that the 999.999 placeholder was replaced by a measurement.
            EXPECT_LT(t, 999.0);
        }
        EXPECT_GT(bench.ScoreValue(), 0.0);
        bench.Stop();
        EXPECT_EQ(ThreadNice(), nice);
    }
    // Checked again after destruction, so neither Stop nor the destructor may leave the priority
    // changed.
    EXPECT_EQ(ThreadNice(), nice);
    // The document's own twiddle tables are back.
    EXPECT_EQ(std::vector<float>(doc.m_fSinTbl.begin(), doc.m_fSinTbl.begin() + doc.m_nPoints / 2),
              tables);
    EXPECT_TRUE(ui.MessageTexts().empty());
}

// A DFT that cannot be set up stops the run before its message, so the message comes once.
TEST(Benchmark, DftFailureIsShownOnceAndStopsTheRun) {
    CScriptedUi ui;
    CKymoDoc doc(ui);
    const int nice = ThreadNice();
    FailingDft bench(doc);
    bench.Start();
    // The failing Tick returns false and leaves the bench stopped; later ticks return true without
    // showing the message again.
    EXPECT_FALSE(bench.Tick());
    EXPECT_FALSE(bench.IsRunning());
    EXPECT_TRUE(bench.Tick());
    EXPECT_TRUE(bench.Tick());
    EXPECT_EQ(ui.MessageTexts(), std::vector<std::string>{"DFTのInitで失敗"});
    EXPECT_EQ(ThreadNice(), nice);
}

// Opening the benchmark clears the document's display (data kind 0) and redraws.
TEST(Benchmark, OpeningClearsTheDisplay) {
    CScriptedUi ui;
    CKymoDoc doc(ui);
    doc.disp_mode1 = kind::Transfer;
    int redraws = 0;
    // Counts document updates, so the test can see that constructing the bench redraws exactly
    // once.
    doc.SetUpdateListener([&] { ++redraws; });
    CBenchmark bench(doc);
    EXPECT_EQ(doc.disp_mode1, kind::None);
    EXPECT_EQ(redraws, 1);
}
