// sonalyx-cli live tube: the virtual tube amplifier on a sound card for a number of seconds,
// recording what it plays and drawing its last scope screen.
#include "cli/CliDocument.h"
#include "cli/LiveRunner.h"
#include "cli/RenderPng.h"
#include "cli/TubeCliOptions.h"
#include "document/CKymoDoc.h"
#include "sound/engine/SoundCard.h"
#include "sound/engine/SoundDuplex.h"
#include "sound/tube/TubeAmpPanel.h"
#include "tube/TubeBuiltins.h"

#include <algorithm>

namespace {
const std::string kUsage = std::string("live tube ") + kLiveDeviceUsage +
                           " --tube TUBE.csv|2A3|6L6GC(3)|2SK30A " + kTubeOptionsUsage + " " +
                           kTubePanelOptionsUsage +
                           " --seconds S [--record OUT.wav] [--png SCOPE.png [--size WxH]]"
                           "   play the input through the tube stage";

// The device combo's index of a built-in device name; tube::kMyTube for a file.
int DeviceIndexOf(const std::string& tube) {
    const auto& names = tube::DeviceNames();
    const auto it = std::find(names.begin(), names.end(), tube);
    const int index = static_cast<int>(it - names.begin());
    return it == names.end() || index == tube::kMyTube ? tube::kMyTube : index;
}

// The settings the run plays with, one name=value line each.
void PrintPanelSettings(const CTubeAmpPanel& panel, const CKymoDoc& doc, CliContext& ctx) {
    const TubeAmpSettings& s = panel.Settings();
    const int bits[] = {16, 16, 24, 32};
    ctx.out << "device=" << panel.Device().name << "\ncircuit=" << s.circuit << "\nbias=" << s.bias
            << "\nrate=" << panel.Rate() << "\nbits=" << bits[panel.WidthCode() & 3]
            << "\nsweep=" << panel.Sweep() << "\ntrigger=" << panel.TriggerChannel()
            << "\nrange_l=" << doc.m_nCh1RangeExp << "\nrange_r=" << doc.m_nCh2RangeExp
            << "\nposition_l=" << doc.m_nCh1Position << "\nposition_r=" << doc.m_nCh2Position
            << "\nfixed=" << doc.m_bFixedPositions << "\nthrough=" << (panel.IsThrough() ? 1 : 0)
            << "\n";
    for (int t = 0; t < 2; ++t) {
        const char* side = t == 0 ? "upper." : "lower.";
        const TubeSetup& x = s.tube[t];
        ctx.out << side << "load=" << x.load << "\n"
                << side << "supply=" << x.supply << "\n"
                << side << "bias_value=" << panel.BiasValue(t) << "\n"
                << side << "ep_error=" << x.epError << "\n"
                << side << "ip_error=" << x.ipError << "\n";
    }
    ctx.out << "power=" << s.wanted << "\n";
}
} // namespace

SONALYX_CLI_COMMAND("live tube", kUsage, args, ctx) {
    if (!args.Has("tube") || !args.Has("seconds") || !(args.Has("record") || args.Has("png")) ||
        !args.Positional().empty()) {
        ctx.err << "usage: sonalyx-cli " << kUsage << "\n";
        return 2;
    }
    const auto seconds = CliNumber(args, "seconds", ctx);
    if (!seconds) return 1;
    if (*seconds <= 0 || *seconds > 3600) {
        ctx.err << "--seconds: more than 0, at most 3600\n";
        return 1;
    }
    const auto size = ParseRenderSize(args, ctx);
    if (!size) return 1;
    auto doc = MakeCliDocument(ctx);
    CLiveRunner runner(ctx);
    if (!runner.OpenCard(args)) return 1;
    runner.AttachDocument(*doc);
    if (!BeginTubeAmp(*doc, runner.Card())) return 1;
    int rc = 1;
    {
        CTubeAmpPanel panel(*doc, *runner.Card());
        const std::string tube = args.GetOr("tube", "");
        const int device = DeviceIndexOf(tube);
        if (!panel.SelectDevice(device, device == tube::kMyTube ? tube : "")) return 1;
        // The file's operating settings came first; the options are the user's last word.
        if (!ApplyTubeOptions(args, panel.Settings(), ctx) ||
            !ApplyTubePanelOptions(args, panel, *doc, ctx))
            return 1;
        PrintPanelSettings(panel, *doc, ctx);
        runner.RecordFrom(panel.Engine(), args);
        if (panel.OnCompute() && panel.OnStart()) {
            SoundDuplex& engine = panel.Engine();
            const double frames =
                static_cast<double>(engine.BufferBytes()) / engine.Format().blockAlign;
            rc = runner.Drive(
                engine, [&] { return engine.Stats().buffers * frames >= *seconds * panel.Rate(); });
            runner.PrintStats(panel.Engine());
        }
        panel.Close();
    }
    if (!runner.WriteRecording()) rc = 1;
    if (rc == 0 && args.Has("png")) rc = WriteViewPng(*doc, args.GetOr("png", ""), *size, ctx);
    return rc;
}
