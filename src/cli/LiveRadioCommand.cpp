// sonalyx-cli live radio: the AM/DSB/SSB software radio on a sound card.
#include "cli/CliDocument.h"
#include "cli/LiveRtTool.h"
#include "cli/LiveRunner.h"
#include "document/CKymoDoc.h"
#include "realtime/RadioTool.h"

#include <algorithm>
#include <map>

namespace {

const std::string kUsage =
    std::string("live radio ") + kLiveDeviceUsage +
    " --mode am|dsb|usb|lsb|NAME [--transmit] [--receive] [--test-signal] [--tone HZ] "
    "[--tone-db DB] [--noise-db DB] [--settings FILE] [--if1 HZ] [--if2 HZ] [--gain DB] "
    "[--rate 44100|48000|96000] [--buffer large|medium|small] [--save-settings FILE] "
    "--seconds S --record OUT.wav"
    "   modulate (--transmit), demodulate (--receive) or both (neither or both flags); NAME is"
    " any entry of the mode list";

// The list index of --mode for the flags: the short names, or an entry's own name.
int ModeIndex(const std::string& mode, int trm, int rcv) {
    // With both directions there are three short names and no dsb; one way adds dsb, and the
    // indices shift to match.
    static const std::map<std::string, int> kLoop = {{"am", 0}, {"lsb", 1}, {"usb", 2}};
    static const std::map<std::string, int> kOneWay = {
        {"am", 0}, {"dsb", 1}, {"lsb", 2}, {"usb", 3}};
    if (!trm && !rcv) return 0;
    const auto& map = trm && rcv ? kLoop : kOneWay;
    // A short name wins; otherwise the position of an exact match in the direction's mode list is
    // the index, and -1 when none matches.
    if (const auto it = map.find(mode); it != map.end()) return it->second;
    const auto names = RadioModeNames(trm, rcv);
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == mode) return static_cast<int>(i);
    return -1;
}

// An absent option keeps `value` and succeeds; only a present but unparsable one fails.
bool Number(const CliArgs& args, const char* name, double& value, CliContext& ctx) {
    if (!args.Has(name)) return true;
    const auto v = CliNumber(args, name, ctx);
    if (!v) return false;
    value = *v;
    return true;
}

} // namespace

SONALYX_CLI_COMMAND("live radio", kUsage, args, ctx) {
    if (!args.Has("mode") || !args.Has("seconds") || !args.Has("record") ||
        !args.Positional().empty()) {
        ctx.err << "usage: sonalyx-cli " << kUsage << "\n";
        return 2;
    }
    bool trm = args.Has("transmit"), rcv = args.Has("receive");
    // Neither flag means both: modulate and demodulate in one loop.
    if (!trm && !rcv) trm = rcv = true;
    const int index = ModeIndex(args.GetOr("mode", ""), trm, rcv);
    if (index < 0) {
        ctx.err << "--mode: not a mode of this direction: " << args.GetOr("mode", "") << "\n";
        return 2;
    }
    // Index 1 is 48000 Hz, kept when --rate is absent.
    int rate = 1;
    if (!ChooseCliValue(args, "rate", {{"44100", 0}, {"48000", 1}, {"96000", 2}}, rate, ctx))
        return 2;
    RadioPanel panel;
    panel.generator = args.Has("test-signal");
    panel.noiseOn = args.Has("noise-db");
    // The defaults come from a fresh RadioPanel, so any option left out keeps the panel's own
    // value.
    double tone = panel.sineFreq, toneDb = panel.sineDb, noiseDb = panel.noiseDb, gain = 0.0;
    double if1 = 0.0, if2 = 0.0;
    if (!Number(args, "tone", tone, ctx) || !Number(args, "tone-db", toneDb, ctx) ||
        !Number(args, "noise-db", noiseDb, ctx) || !Number(args, "gain", gain, ctx) ||
        !Number(args, "if1", if1, ctx) || !Number(args, "if2", if2, ctx))
        return 2;
    panel.sineFreq = tone;
    // The dB options are truncated to whole numbers: --tone-db -12.7 becomes -12.
    panel.sineDb = static_cast<int>(toneDb);
    panel.noiseDb = static_cast<int>(noiseDb);
    panel.gainDb = static_cast<int>(gain);
    panel.display = radiodisplay::LogAf;

    auto doc = MakeCliDocument(ctx);
    if (!ApplyRtBufferOption(args, *doc, ctx)) return 2;
    CLiveRunner runner(ctx);
    if (!runner.OpenCardFor(args, *doc)) return 1;
    CRadioTool tool(*doc, *runner.Card());
    tool.SetRateIndex(rate);
    tool.SetFlags(trm, rcv);
    tool.SetMode(index);
    // Order matters: defaults first, then a settings file over them, then --if1 and --if2 over
    // both.
    tool.OnDefault();
    if (const auto path = args.Get("settings")) {
        if (!tool.OnLoad(*path)) {
            tool.Close(false);
            return 1;
        }
    }
    // A settings file brings its own flags and mode.
    RadioSettings s = tool.Settings();
    // IF frequencies are truncated to int and only replace the loaded values when given.
    if (args.Has("if1")) s.m_iffreq = static_cast<int>(if1);
    if (args.Has("if2")) s.m_iffreq2 = static_cast<int>(if2);
    tool.SetSettings(s);
    tool.SetPanel(panel);
    const auto names = tool.ModeNames();
    // The printed mode is the one in force after loading, which a settings file may have changed,
    // clamped to the list's range.
    ctx.out << "mode="
            << names[static_cast<std::size_t>(
                   std::clamp(s.m_mod, 0, static_cast<int>(names.size()) - 1))]
            << "\n";
    const std::string save = args.GetOr("save-settings", "");
    // Saving happens only with --save-settings, and only OnSave returning 1 counts as success.
    return RunLiveTool(args, ctx, runner,
                       {tool.Engine(), tool.Rate(), [&tool] { return tool.OnStart(); },
                        [&] { return save.empty() || tool.OnSave(save) == 1; },
                        [&tool] { tool.Close(); }, [] { return 0; }});
}
