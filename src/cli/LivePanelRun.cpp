/*
 * Runs an instrument panel on a live sound card under a recipe and ends the run after a count of
 * view updates or an amount of played audio. RunPanel takes a fresh document through the recipe's
 * conditions and prepare steps, opens the card, begins the instrument, builds the panel, drives
 * its engine until the done test holds, saves if asked, then closes the panel, finishes the
 * instrument and writes any recording. The two public entries differ only in the done test they
 * hand over and in whether an output path is saved.
 */
#include "cli/LivePanelRun.h"

#include "cli/CliDocument.h"
#include "cli/LiveConditions.h"
#include "cli/LiveRunner.h"
#include "document/CKymoDoc.h"
#include "sound/engine/SoundDuplex.h"
#include "sound/spectrum/SpectrumSetUp.h"

namespace {

// When the run may end: `done` is asked after every delivery, from ON on.
using DonePredicate = std::function<std::function<bool()>(CLiveRunner&, SoundDuplex&)>;

// `outPath` empty: nothing is saved.
int RunPanel(const CliArgs& args, CliContext& ctx, const LivePanelRecipe& recipe,
             const DonePredicate& until, const std::string& outPath) {
    auto doc = MakeCliDocument(ctx);
    if (recipe.conditions && !ApplyLiveConditions(args, *doc, ctx)) return 1;
    if (recipe.prepare && !recipe.prepare(*doc)) return 1;
    CLiveRunner runner(ctx);
    // OpenCard can succeed with no card, so Card() may be null here; begin gets the pointer and
    // must refuse a null card, because makePanel below dereferences it.
    if (!runner.OpenCard(args)) return 1;
    runner.AttachDocument(*doc);
    if (!recipe.begin(*doc, runner.Card())) return 1;
    int rc = 1;
    {
        // The panel lives only in this block, so it is destroyed after close and before the
        // recipe's finish step.
        LivePanelCalls panel = recipe.makePanel(*doc, *runner.Card());
        SoundDuplex& engine = *panel.engine;
        // The play tap is set before start, so the first buffer played is recorded too.
        runner.RecordFrom(engine, args);
        if (args.Has("average") && panel.average) panel.average();
        if (panel.start()) {
            // until is called only now, so a redraw count is taken as its baseline here: with 5
            // redraws already done and --updates 3, the run ends at 8.
            rc = runner.Drive(engine, until(runner, engine));
            runner.PrintStats(engine);
            if (rc == 0 && !outPath.empty()) {
                // The output path is queued as a file answer before the save call.
                ctx.ui.fileAnswers.push_back(outPath);
                // A panel that offers no save call turns a requested save into 1.
                rc = panel.save && panel.save() ? 0 : 1;
            }
        }
        // close runs whether or not start succeeded.
        panel.close();
    }
    if (recipe.finish)
        recipe.finish(*doc);
    else
        FinishSpectrumAnalyzer(*doc);
    // A recording that cannot be written turns a success into 1; finish has already run by then.
    if (!runner.WriteRecording()) rc = 1;
    return rc;
}

} // namespace

int RunLivePanelToSave(const CliArgs& args, CliContext& ctx, const std::string& usage,
                       const LivePanelRecipe& recipe) {
    if (!args.Has("updates") || !args.Has("o") || !args.Positional().empty()) {
        ctx.err << "usage: sonalyx-cli " << usage << "\n";
        return 2;
    }
    const auto updates = CliInt(args, "updates", ctx);
    if (!updates) return 1;
    if (*updates < 1) {
        ctx.err << "--updates: 1 or more\n";
        return 1;
    }
    const long long count = *updates;
    // The count is compared against the redraws made after driving begins, not since the runner
    // was made.
    const DonePredicate until = [count](CLiveRunner& runner, SoundDuplex&) {
        const long long first = runner.Redraws();
        return std::function<bool()>(
            [&runner, first, count] { return runner.Redraws() - first >= count; });
    };
    return RunPanel(args, ctx, recipe, until, args.GetOr("o", ""));
}

int RunLivePanelFor(const CliArgs& args, CliContext& ctx, double seconds,
                    const LivePanelRecipe& recipe) {
    // Frames per buffer are BufferBytes / blockAlign; e.g. 4096 bytes at blockAlign 4 are 1024
    // frames, so 2 seconds at 48000 Hz (96000 frames) end after 94 buffers.
    const DonePredicate until = [seconds](CLiveRunner&, SoundDuplex& engine) {
        return std::function<bool()>([&engine, seconds] {
            const WaveFormat& format = engine.Format();
            const double frames = static_cast<double>(engine.BufferBytes()) / format.blockAlign;
            return engine.Stats().buffers * frames >= seconds * format.samplesPerSec;
        });
    };
    return RunPanel(args, ctx, recipe, until, std::string());
}
