// sonalyx-cli live servo: the servo analyzer on a sound card until a number of blocks were
// analysed, then the panel's "保存".
#include "cli/LiveConditions.h"
#include "cli/LivePanelRun.h"
#include "cli/LiveRunner.h"
#include "document/CKymoDoc.h"
#include "document/Coherence.h"
#include "document/TransferDelay.h"
#include "sound/servo/ServoAnaPanel.h"
#include "sound/servo/ServoExcitation.h"
#include "sound/servo/ServoSetUp.h"
#include "sound/settings/MeasConditions.h"

#include <cstdio>
#include <map>

namespace {
const std::string kUsage =
    std::string("live servo ") + kLiveDeviceUsage + " " + kLiveConditionsUsage +
    " --excitation tsp1|tsp2|burst1|burst2|random|external|0..5 [--average] [--characteristic "
    "close|open+|open-] [--seed N] [--coherence COH.csv] [--delay] --updates U "
    "-o OUT.opr|OUT.csv [--record REC.wav]   run the servo analyzer and save its transfer "
    "function (--coherence: with --average, γ² of the averaged blocks; --delay: the delay "
    "finder, printed with --stats)";

// Names of the excitations, beside their numbers 0 .. 5.
const std::map<std::string, int> kExcitations = {
    {"tsp1", servo::kTsp1},     {"tsp2", servo::kTsp2},     {"burst1", servo::kBurst1},
    {"burst2", servo::kBurst2}, {"random", servo::kRandom}, {"external", servo::kExternal}};

const std::map<std::string, int> kCharacteristics = {
    {"close", meas::kClose}, {"open+", meas::kOpenPlus}, {"open-", meas::kOpenMinus}};

// The delay finder's figures of the servo result, one line.
std::string DelayStatsLine(const CKymoDoc& doc) {
    // With no delay found, the fields print as placeholders with confidence 0.
    if (!HasTransferDelay(doc)) return "delay_samples=--- delay_ms=--- delay_confidence=0\n";
    char line[200];
    std::snprintf(line, sizeof line,
                  "delay_samples=%.4f delay_ms=%.6f delay_confidence=%.2f polarity=%s\n",
                  doc.m_delay.samples, TransferDelayMs(doc), doc.m_delay.confidence,
                  doc.m_delay.polarity < 0 ? "inverted" : "normal");
    return line;
}
} // namespace

SONALYX_CLI_COMMAND("live servo", kUsage, args, ctx) {
    // Only --excitation is checked here; --updates, -o and positional arguments are checked later
    // by RunLivePanelToSave.
    if (!args.Has("excitation")) {
        ctx.err << "usage: sonalyx-cli " << kUsage << "\n";
        return 2;
    }
    const std::string text = args.GetOr("excitation", "");
    const auto named = kExcitations.find(text);
    std::optional<int> excitation;
    if (named != kExcitations.end()) {
        excitation = named->second;
    } else if (text.size() == 1 && text[0] >= '0' && text[0] < '0' + servo::kCount) {
        excitation = text[0] - '0';
    } else {
        ctx.err << "--excitation: tsp1, tsp2, burst1, burst2, random, external (or 0 .. 5)\n";
        return 1;
    }
    std::optional<int> seed;
    // A --seed that does not parse ends the command with 1.
    if (args.Has("seed") && !(seed = CliInt(args, "seed", ctx))) return 1;
    const std::string coherencePath = args.GetOr("coherence", "");
    // --coherence needs a non-empty file name and --average, since it reports γ² over the averaged
    // blocks.
    if (args.Has("coherence") && (coherencePath.empty() || !args.Has("average"))) {
        ctx.err << "--coherence: a file name, with --average\n";
        return 1;
    }
    // It starts true so a run without --coherence never fails on it; finish sets it after writing.
    bool coherenceWritten = true;
    LivePanelRecipe recipe;
    recipe.prepare = [&](CKymoDoc& doc) {
        // `excitation` always holds a value here, because every other path above returned.
        doc.m_nExcitation = *excitation;
        doc.m_bLiveCoherence = args.Has("coherence") ? 1 : 0;
        doc.m_bDelayFinder = args.Has("delay") ? 1 : 0;
        if (!args.Has("characteristic")) return true;
        const auto c = kCharacteristics.find(args.GetOr("characteristic", ""));
        if (c == kCharacteristics.end()) {
            ctx.err << "--characteristic: close, open+ or open-\n";
            return false;
        }
        doc.m_nCharacteristic = c->second;
        return true;
    };
    recipe.begin = [](CKymoDoc& doc, ISoundCard* card) {
        return BeginServoAnalyzer(doc, card, true);
    };
    recipe.makePanel = [&seed](CKymoDoc& doc, ISoundCard& card) {
        auto panel = std::make_unique<CServoAnaPanel>(doc, card);
        // The seed is cast to 32 bits unsigned, so a negative value wraps around.
        if (seed) panel->SetSeed(static_cast<std::uint32_t>(*seed));
        return PanelCalls(std::move(panel));
    };
    // The delay line needs both --delay and --stats; the coherence file is written only after
    // FinishServoAnalyzer has run.
    recipe.finish = [&](CKymoDoc& doc) {
        FinishServoAnalyzer(doc);
        if (args.Has("delay") && args.Has("stats")) ctx.out << DelayStatsLine(doc);
        if (args.Has("coherence")) coherenceWritten = WriteCoherenceCsv(doc, coherencePath) != 0;
    };
    const int rc = RunLivePanelToSave(args, ctx, kUsage, recipe);
    // A failed coherence write turns a successful run into 1; any nonzero rc is kept as it is.
    return rc == 0 && !coherenceWritten ? 1 : rc;
}
