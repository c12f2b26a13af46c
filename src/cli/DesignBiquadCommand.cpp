// sonalyx-cli design biquad: one second-order section, written as a coefficient file (-o) or
// printed.
#include "cli/CliCommand.h"
#include "cli/FilterDesignArgs.h"
#include "document/settings/BiquadTable.h"
#include "filters/BiquadDesign.h"
#include "filters/BiquadSettings.h"
#include "filters/CoefFile.h"
#include "filters/CrTable.h"

#include <cstdio>

SONALYX_CLI_COMMAND("design biquad",
                    "design biquad --type lpf|hpf|lowshelf|peaking --f HZ [--gain DB (20)] --fs HZ"
                    " [-o COEF.csv]   second-order IIR section",
                    args, ctx) {
    // A missing --type, --f or --fs is a shape error (Usage). Bad values found later are Failed.
    if (!CliRequire(args, ctx, {"type", "f", "fs"})) return cliexit::Usage;
    const auto settings = CliBiquadSettings(args, ctx);
    if (!settings) return cliexit::Failed;
    const auto fs = CliInt(args, "fs", ctx);
    if (!fs) return cliexit::Failed;
    if (*fs <= 0) {
        ctx.err << "--fs must be positive\n";
        return cliexit::Failed;
    }
    const BiquadSettings& s = *settings;
    const BiquadCheck check = ValidateBiquadSettings(s, *fs);
    if (!check.ok) {
        // The validation message goes through the scripted UI, which echoes it to ctx.err.
        ctx.ui.ShowMessage(check.message, MessageIcon::None);
        return 1;
    }
    float den[3], num[3];
    // den holds the a-coefficients and num the b-coefficients, matching the a0..b2 header printed
    // below.
    BiquadDesign(s.type, *fs, s.freq, s.gainDb, den, num);
    if (const auto path = args.Get("o")) {
        BiquadTable iir, none;
        StoreBiquadSection(den, num, iir);
        // The path is queued as the answer to the save dialog that CoefFile asks through the UI.
        ctx.ui.fileAnswers.push_back(*path);
        CoefFile file(ctx.ui);
        // The single section goes in the first table and the other tables are empty. WriteIir
        // returning 1 means the file was written.
        return file.WriteIir(0, 0, s.type, 2, s.freq, 0.0, iir, none, none, CrTable{}) == 1 ? 0 : 1;
    }
    char line[160];
    // Without -o, the coefficients are printed as a CSV header and one row in %e notation.
    std::snprintf(line, sizeof line, "a0,a1,a2,b0,b1,b2\n%e,%e,%e,%e,%e,%e\n", den[0], den[1],
                  den[2], num[0], num[1], num[2]);
    ctx.out << line;
    return 0;
}
