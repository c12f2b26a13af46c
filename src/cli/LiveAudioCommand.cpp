// sonalyx-cli live audio: one run of the audio measurement's items on a sound card, its results
// as name=value lines and its "AUDO" file; audio-testfile: the synchronous mode's test file.
#include "cli/CliDocument.h"
#include "cli/LiveRunner.h"
#include "document/CKymoDoc.h"
#include "sound/audio/AudioMeasPanel.h"
#include "sound/audio/AudioResults.h"
#include "sound/audio/AudioTestFile.h"
#include "sound/engine/SoundCard.h"

#include <map>
#include <sstream>

namespace {

const std::string kUsage =
    std::string("live audio ") + kLiveDeviceUsage +
    " [--rate 44100|48000|96000] [--bits 16|24|32] [--mode direct|manual]"
    " [--items fr,thd,sn,dr,imd,xtalk] [--thd-freq HZ] [--thd-level DB] -o OUT.audo"
    "   measure every item once and save the results";

// Values that are not given leave rate and widthCode unchanged, so each caller's default survives.
// --bits maps 16, 24 and 32 to codes 1, 2 and 3. Any other number maps to 0, which is refused.
bool ParseFormat(const CliArgs& args, int& rate, int& widthCode, CliContext& ctx) {
    if (!CliToolRate(args, rate, ctx)) return false;
    if (args.Has("bits")) {
        const auto b = CliInt(args, "bits", ctx);
        if (!b) return false;
        widthCode = *b == 16 ? 1 : *b == 24 ? 2 : *b == 32 ? 3 : 0;
        if (widthCode == 0) {
            ctx.err << "--bits: 16, 24 or 32\n";
            return false;
        }
    }
    return true;
}

} // namespace

SONALYX_CLI_COMMAND("live audio", kUsage, args, ctx) {
    const auto out = args.Get("o");
    // A missing or empty -o, or any positional argument, gives usage exit 2.
    if (!out || out->empty() || !args.Positional().empty()) {
        ctx.err << "usage: sonalyx-cli " << kUsage << "\n";
        return 2;
    }
    // Defaults to 48000 Hz and width code 1, the code ParseFormat gives for 16 bits.
    int rate = 48000, widthCode = 1;
    if (!ParseFormat(args, rate, widthCode, ctx)) return 1;
    const std::string mode = args.GetOr("mode", "direct");
    if (mode != "direct" && mode != "manual") {
        ctx.err << "--mode: direct or manual\n";
        return 1;
    }
    // Each item name maps to the index that panel.SetItem takes.
    std::map<std::string, int> names = {{"fr", 0}, {"thd", 1}, {"sn", 2},
                                        {"dr", 3}, {"imd", 4}, {"xtalk", 5}};
    std::vector<int> items;
    std::stringstream list(args.GetOr("items", "fr,thd,sn,dr,imd,xtalk"));
    // Without --items all six are measured. An empty segment such as in "fr,,thd" is looked up as
    // "" and refused. Repeated names are simply pushed again.
    for (std::string word; std::getline(list, word, ',');) {
        const auto it = names.find(word);
        if (it == names.end()) {
            ctx.err << "--items: unknown item " << word << "\n";
            return 1;
        }
        items.push_back(it->second);
    }
    // The THD frequency defaults to 1000 and the level to 0.
    int thdFreq = 1000, thdLevel = 0;
    if (args.Has("thd-freq")) {
        const auto v = CliInt(args, "thd-freq", ctx);
        if (!v) return 1;
        thdFreq = *v;
    }
    if (args.Has("thd-level")) {
        const auto v = CliInt(args, "thd-level", ctx);
        if (!v) return 1;
        thdLevel = *v;
    }
    auto doc = MakeCliDocument(ctx);
    CLiveRunner runner(ctx);
    // Runs in this order: open the card, attach the document, then begin the measurement. A
    // failure in the first or third step returns 1.
    if (!runner.OpenCard(args)) return 1;
    runner.AttachDocument(*doc);
    if (!BeginAudioMeasurement(*doc, runner.Card())) return 1;
    // Stays 1 unless the run succeeds, so a false OnStart ends as a failure.
    int rc = 1;
    {
        CAudioMeasPanel panel(*doc, *runner.Card());
        panel.SetRate(rate);
        panel.SetWidthCode(widthCode);
        if (mode == "manual") panel.SetMode(CAudioMeasPanel::Manual);
        // Every item is cleared first, so only the items listed in --items are enabled.
        panel.SetAll(false);
        for (int item : items) panel.SetItem(item, true);
        if (!panel.SetDetail(thdFreq, thdLevel, 60, 7000, -3, -15, 30, 19000)) return 1;
        // The recording is attached before OnStart, so the calibration stage is included in it.
        runner.RecordFrom(panel.Engine(), args);
        if (panel.OnStart()) {
            // The first Drive waits for calibration. The second waits for one round in manual
            // mode, or for the panel to finish in direct mode.
            rc = runner.Drive(panel.Engine(), [&] { return panel.Calibrated(); });
            if (rc == 0) {
                panel.OnRun();
                if (mode == "manual")
                    rc = runner.Drive(panel.Engine(), [&] { return panel.Rounds() >= 1; });
                else
                    rc = runner.Drive(panel.Engine(), [&] { return panel.IsFinished(); });
            }
            // Stats are printed whether or not the run succeeded, and a panel that is still
            // running is stopped.
            runner.PrintStats(panel.Engine());
            if (panel.IsRunning()) panel.OnStop();
            if (rc == 0) {
                for (const std::string& line : panel.ResultLines()) ctx.out << line << "\n";
                // Any path containing ".csv", even in the middle, is saved through panel.OnSave.
                // All other paths go through SaveAudioResults.
                const bool csv = out->find(".csv") != std::string::npos;
                rc = (csv ? panel.OnSave(*out) : SaveAudioResults(ctx.ui, *out, panel.Results()))
                         ? 0
                         : 1;
            }
        }
        // Closed inside the block, so the panel is gone before FinishAudioMeasurement runs.
        panel.Close();
    }
    FinishAudioMeasurement(*doc);
    // A failure to write the recording turns an otherwise successful run into 1.
    if (!runner.WriteRecording()) rc = 1;
    return rc;
}

SONALYX_CLI_COMMAND("audio-testfile",
                    "audio-testfile [--rate HZ] [--bits 16|24|32] [--ref REF.wav] -o TEST.wav"
                    "   write the synchronous-mode test file (and the reference tone)",
                    args, ctx) {
    const auto out = args.Get("o");
    if (!out || out->empty() || !args.Positional().empty()) {
        ctx.err << "usage: sonalyx-cli audio-testfile [--rate HZ] [--bits 16|24|32] [--ref "
                   "REF.wav] -o TEST.wav\n";
        return 2;
    }
    AudioTestSettings s;
    // Only --rate and --bits are read into the settings. Options that are not given keep the
    // defaults of AudioTestSettings.
    if (!ParseFormat(args, s.rate, s.widthCode, ctx)) return 1;
    // The third argument is true for the test file and false for the reference. The reference is
    // written only when --ref is given and not empty.
    if (!WriteAudioTestFile(*out, s, true)) {
        ctx.err << "cannot write " << *out << "\n";
        return 1;
    }
    if (const auto ref = args.Get("ref");
        ref && !ref->empty() && !WriteAudioTestFile(*ref, s, false)) {
        ctx.err << "cannot write " << *ref << "\n";
        return 1;
    }
    return 0;
}
