// sonalyx-cli design fir: window-method FIR design written as a coefficient file.
#include "cli/CliCommand.h"
#include "cli/FilterCliOptions.h"
#include "cli/FilterDesignArgs.h"
#include "filters/CoefFile.h"
#include "filters/FirSettings.h"
#include "filters/WindowFir.h"

#include <vector>

SONALYX_CLI_COMMAND("design fir",
                    "design fir --shape lpf|hpf|bpf|bsf --window rect|bartlett|blackmanopt|"
                    "hamming|hann --taps N --fl HZ [--fh HZ] --fs HZ -o COEF.csv   "
                    "window-method FIR design written as a coefficient file",
                    args, ctx) {
    // Every listed option, including -o, must be present before any value is parsed.
    if (!CliRequire(args, ctx, {"shape", "window", "taps", "fl", "fs", "o"})) return cliexit::Usage;
    const auto settings = CliFirWindowSettings(args, ctx);
    // The window is parsed only if the settings parsed, so a bad settings option reports one error
    // instead of two.
    const auto window = settings ? CliWindow(args, ctx) : std::nullopt;
    if (!settings || !window) return cliexit::Failed;
    const auto fs = CliInt(args, "fs", ctx);
    if (!fs) return cliexit::Failed;
    if (*fs <= 0) {
        ctx.err << "--fs must be positive\n";
        return cliexit::Failed;
    }
    const FirWindowSettings& s = *settings;
    // A returned error means the settings do not suit this rate. Its message goes to err with
    // status 1.
    if (const auto e = CheckFirWindowSettings(s, *fs)) {
        ctx.err << e->message << "\n";
        return 1;
    }
    // h is sized by the tap count from the settings and filled in place by DesignWindowFir.
    std::vector<double> h(static_cast<std::size_t>(s.taps));
    DesignWindowFir(s.shape, *window, s.taps, s.cutLow, s.cutHigh, *fs, h.data());
    return CliWriteFir(args, ctx, WindowKindName(*window), s.shape, s.cutLow, s.cutHigh, s.taps,
                       h.data());
}
