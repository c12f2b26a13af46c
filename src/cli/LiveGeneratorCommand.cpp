// sonalyx-cli live generator: the signal generator played on a sound card for a number of
// seconds, its output shown through the oscilloscope display.
#include "cli/LivePanelRun.h"
#include "cli/LiveRunner.h"
#include "cli/SigGenOptions.h"
#include "document/CKymoDoc.h"
#include "sound/engine/SoundReports.h"
#include "sound/generator/SigGenPanel.h"
#include "sound/scope/ScopeSetUp.h"
#include "sound/settings/MeasConditions.h"

namespace {
const std::string kUsage = std::string("live generator ") + kSigGenOptionsUsage + " " +
                           kLiveDeviceUsage +
                           " [--seed N] --seconds S [--record REC.wav]   play the signal "
                           "generator's mix on a sound card";
} // namespace

SONALYX_CLI_COMMAND("live generator", kUsage, args, ctx) {
    if (!args.Has("seconds") || !args.Positional().empty()) {
        ctx.err << "usage: sonalyx-cli " << kUsage << "\n";
        return 2;
    }
    // The time may be fractional but must be above 0.
    const auto seconds = CliNumber(args, "seconds", ctx);
    if (!seconds) return 1;
    if (*seconds <= 0) {
        ctx.err << "--seconds: more than 0\n";
        return 1;
    }
    std::optional<int> seed;
    // The seed is parsed only when --seed is given. An empty seed leaves the panel's own seed
    // alone.
    if (args.Has("seed") && !(seed = CliInt(args, "seed", ctx))) return 1;
    LivePanelRecipe recipe;
    recipe.conditions = false;
    // Applies the generator options to doc.m_sigGen, then copies its rate and width code into the
    // document's measurement fields.
    recipe.prepare = [&](CKymoDoc& doc) {
        SigGenSettings& settings = doc.m_sigGen;
        if (!ApplySigGenOptions(args, settings, ctx)) return false;
        doc.m_nSamplesPerSec = settings.rate;
        doc.m_nMeasRate = meas::IndexOfRate(settings.rate);
        doc.m_nMeasBits = settings.widthCode;
        return true;
    };
    recipe.begin = [](CKymoDoc& doc, ISoundCard* card) {
        // Without a card, the missing card is reported and 0 is returned instead of starting the
        // generator.
        if (!card) {
            ReportNoSoundCard(doc.Ui());
            return 0;
        }
        return BeginSignalGenerator(doc);
    };
    // seed is captured by reference, so it must outlive RunLivePanelFor, which it does as a local
    // of this command.
    recipe.makePanel = [&seed](CKymoDoc& doc, ISoundCard& card) {
        auto panel = std::make_unique<CSigGenPanel>(doc, card);
        if (seed) panel->SetSeed(static_cast<std::uint32_t>(*seed));
        return PanelCalls(std::move(panel));
    };
    recipe.finish = [](CKymoDoc& doc) { FinishOscilloscope(doc); };
    return RunLivePanelFor(args, ctx, *seconds, recipe);
}
