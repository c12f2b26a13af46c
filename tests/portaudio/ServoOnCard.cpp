/*
 * Drives the servo analyzer end to end on a given card for a set number of averaged blocks. It
 * builds a document with scripted UI, sets 48 kHz, power 4 and the TSP excitation, then passes it
 * through BeginServoAnalyzer and a servo panel with averaging switched on before starting. The
 * engine is pumped until enough updates arrive, the engine stops, or 60 s pass. The run returns
 * the engine figures and bins 0 to N/2 of the averaged transfer function, which ExpectUnitLoop
 * checks against a flat loop.
 */
#include "ServoOnCard.h"

#include "document/CKymoDoc.h"
#include "document/ScriptedUi.h"
#include "sound/servo/ServoAnaPanel.h"
#include "sound/servo/ServoExcitation.h"
#include "sound/servo/ServoSetUp.h"
#include "sound/settings/MeasConditions.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <numbers>

namespace {
constexpr int kPow = 4; // 2048 points
// Must match the point count that kPow selects, because the result vector and the bin frequencies
// use it.
constexpr int kN = 2048;
constexpr int kRate = 48000;
} // namespace

ServoOnCard RunServoOnCard(ISoundCard& card, int updates) {
    ServoOnCard run;
    CScriptedUi ui;
    CKymoDoc doc(ui);
    int redraws = 0;
    // Each document update counts as one redraw. The listener clears m_bRealBusy after each
    // update.
    doc.SetUpdateListener([&] {
        ++redraws;
        doc.m_bRealBusy = 0;
    });
    doc.m_nMeasRate = meas::kRate48000;
    doc.m_nPow = kPow;
    doc.m_nExcitation = servo::kTsp1;
    // Any result other than 1 is taken as a refusal, and the scripted UI's messages are kept as
    // the reason.
    if (BeginServoAnalyzer(doc, &card, true) != 1) {
        run.why = "set-up refused: " + ::testing::PrintToString(ui.MessageTexts());
        return run;
    }
    CServoAnaPanel panel(doc, card);
    // Averaging is switched on before OnStart, so the very first block already enters the average.
    panel.OnAverage();
    if (!panel.OnStart()) {
        run.why = "start failed: " + card.LastError() + ::testing::PrintToString(ui.MessageTexts());
        return run;
    }
    SoundDuplex& engine = panel.Engine();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // Each RunOnce waits at most 500 ms, so a stopped or silent engine is noticed quickly.
    while (redraws < updates && engine.IsRunning() && std::chrono::steady_clock::now() < deadline)
        engine.RunOnce(std::chrono::milliseconds(500));
    // Figures and the running state are read before panel.Close, so they describe the run itself.
    run.notWhole = engine.Stats().notWhole;
    run.afterGap = engine.Stats().afterGap;
    run.underruns = engine.OutputUnderruns();
    run.loopDelay = engine.LoopDelayFrames();
    const bool running = engine.IsRunning();
    panel.Close();
    if (redraws < updates) {
        run.why = std::string(running ? "too slow: " : "stopped: ") + std::to_string(redraws) +
                  " updates; " + card.LastError() + ::testing::PrintToString(ui.MessageTexts());
        return run;
    }
    for (int k = 0; k <= kN / 2; ++k) run.h.emplace_back(doc.m_fRe[k], doc.m_fIm[k]);
    // Redraws alone are not enough; ok also needs m_nRealUpdates, the averaged block count, to
    // reach the target.
    run.ok = doc.m_nRealUpdates >= updates;
    if (!run.ok) run.why = "averaged " + std::to_string(doc.m_nRealUpdates) + " blocks";
    return run;
}

void ExpectUnitLoop(const ServoOnCard& run) {
    ASSERT_EQ(run.h.size(), static_cast<std::size_t>(kN / 2 + 1));
    // Bin k lies at k * 48000 / 2048 = k * 23.4375 Hz. Bin 0 is skipped, bin 1 (23.4 Hz) is the
    // first checked, and bin 853 (19992 Hz) is the last, because bin 854 is above 20 kHz. 0.01 dB
    // allows a magnitude error of about 0.115 %.
    for (int k = 1; k <= kN / 2; ++k) {
        const double f = static_cast<double>(k) * kRate / kN;
        if (f < 20.0 || f > 20000.0) continue;
        ASSERT_NEAR(20 * std::log10(std::abs(run.h[k])), 0.0, 0.01) << k;
        ASSERT_NEAR(std::arg(run.h[k]) * 180 / std::numbers::pi, 0.0, 0.1) << k;
    }
}
