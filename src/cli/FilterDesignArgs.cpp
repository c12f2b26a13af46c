/*
 * Turns command-line options into settings for the filter designers: FIR window, Kaiser, biquad,
 * analog cascade and Remez. The public functions read options through the shared Cli helpers and
 * stop at the first value that fails. They then return an empty optional or false, and the error
 * text goes to ctx.err. The Remez path runs on its own: CliDesignRemez picks the easy or the
 * band-table form, validates the settings the way the dialog does and runs DesignRemez into a
 * CliRemezResult. Refusals from that path are shown through ctx.ui, and it returns 0 on success.
 */
#include "cli/FilterDesignArgs.h"

#include "cli/FilterCliOptions.h"
#include "filters/BiquadDesign.h"
#include "filters/CoefFile.h"
#include "filters/RemezSettings.h"

#include <map>
#include <sstream>

namespace {

// Returns the fallback when the option is absent. Otherwise it returns whatever CliNumber gives,
// so an empty result means the option was present but gave no number.
std::optional<double> OptionalNumber(const CliArgs& args, const std::string& name, double fallback,
                                     CliContext& ctx) {
    if (!args.Has(name)) return fallback;
    return CliNumber(args, name, ctx);
}

// An absent option leaves value as it was and counts as success. Unknown text is reported and
// returns false, also without touching value. Matching uses map.find, so it is exact and
// case-sensitive.
template <class Map>
bool Choose(const CliArgs& args, const std::string& name, const Map& map, int& value,
            CliContext& ctx) {
    const auto text = args.Get(name);
    if (!text) return true;
    const auto it = map.find(*text);
    if (it == map.end()) {
        ctx.err << "--" << name << ": unknown value: " << *text << "\n";
        return false;
    }
    value = it->second;
    return true;
}

// The current value is passed in as the fallback, so an absent option keeps it. For example,
// p.cutLow stays at whatever the caller set when --fl is not given. On a bad number, value is left
// unchanged and false is returned.
bool Number(const CliArgs& args, const std::string& name, double& value, CliContext& ctx) {
    const auto v = OptionalNumber(args, name, value, ctx);
    if (v) value = *v;
    return v.has_value();
}

// Each row lists a short name, a long name and a digit for one shape, and the row index is the
// shape code. For example, "HighPass" and "1" both give 1. Matching is exact, so "LPF" is refused.
std::optional<int> ParseFirShape(const std::string& text) {
    static const char* const names[4][3] = {{"lpf", "LowPass", "0"},
                                            {"hpf", "HighPass", "1"},
                                            {"bpf", "BandPass", "2"},
                                            {"bsf", "BandStop", "3"}};
    for (int s = 0; s < 4; ++s)
        for (const char* n : names[s])
            if (text == n) return s;
    return std::nullopt;
}

// "F0 F1 GAIN WEIGHT; F2 F3 GAIN WEIGHT; ..." into a band table.
bool ParseBands(const std::string& text, RemezBandTable& table, CliContext& ctx) {
    // The count is reset first, so bands from an earlier call never remain. On failure the arrays
    // may hold a partly written band beyond nBands.
    table.nBands = 0;
    std::stringstream all(text);
    std::string band;
    while (std::getline(all, band, ';')) {
        // Blank segments are skipped, so a trailing ';' or ";;" is accepted.
        if (band.find_first_not_of(" \t") == std::string::npos) continue;
        // The limit is checked before writing index k, so the arrays are never written past
        // kRemezMaxBands.
        if (table.nBands == kRemezMaxBands) {
            ctx.err << "--bands: at most " << kRemezMaxBands << " bands\n";
            return false;
        }
        std::istringstream fields(band);
        const int k = table.nBands;
        std::string extra;
        // A band needs exactly four numbers. A fifth token, such as "0 1000 1 1 5", fails the
        // (fields >> extra) test.
        if (!(fields >> table.low[k] >> table.high[k] >> table.gain[k] >> table.weight[k]) ||
            (fields >> extra)) {
            ctx.err << "--bands: each band is LOW_HZ HIGH_HZ GAIN WEIGHT: " << band << "\n";
            return false;
        }
        ++table.nBands;
    }
    // Counts only the non-blank segments, so "0 1000 1 1;" counts as one band.
    if (table.nBands < kRemezMinBands) {
        ctx.err << "--bands: at least " << kRemezMinBands << " bands\n";
        return false;
    }
    return true;
}

// Shows a failed check like the dialog does, on the error stream.
int Refuse(const RemezCheck& check, CliContext& ctx) {
    // Notices are shown before the message, and the result is always 1 whatever the check held.
    for (const std::string& n : check.notices) ctx.ui.ShowMessage(n, MessageIcon::None);
    ctx.ui.ShowMessage(check.message, MessageIcon::None);
    return 1;
}

int EasyRemez(const CliArgs& args, CliContext& ctx, int fs, int maxTaps, CliRemezResult& r) {
    EasyRemezSettings s;
    // The option names are checked for presence only here. Their values are parsed below, and a
    // missing name returns cliexit::Usage rather than Failed.
    if (!CliRequire(args, ctx, {"shape", "fl", "transition", "ripple", "atten"}))
        return cliexit::Usage;
    const auto shapeCode = ParseFirShape(*args.Get("shape"));
    if (!shapeCode) {
        ctx.err << "--shape must be lpf, hpf, bpf or bsf\n";
        return cliexit::Failed;
    }
    s.shape = *shapeCode;
    const auto fl = CliNumber(args, "fl", ctx);
    const auto tr = CliNumber(args, "transition", ctx);
    const auto rp = CliNumber(args, "ripple", ctx);
    const auto as = CliNumber(args, "atten", ctx);
    // All four numbers are parsed before any is tested, so CliNumber runs on each of them even
    // when an earlier one failed.
    if (!fl || !tr || !rp || !as) return cliexit::Failed;
    s.f1 = static_cast<float>(*fl);
    // Single-edge shapes use f1 for both edges. Only two-edge shapes read --fh, and for them --fh
    // is required.
    s.f2 = s.f1;
    if (shape::HasTwoEdges(s.shape)) {
        if (!CliRequire(args, ctx, {"fh"})) return cliexit::Usage;
        const auto fh = CliNumber(args, "fh", ctx);
        if (!fh) return cliexit::Failed;
        s.f2 = static_cast<float>(*fh);
    }
    s.transition = static_cast<float>(*tr);
    s.ripple = static_cast<float>(*rp);
    s.atten = static_cast<float>(*as);
    if (args.Has("taps")) {
        const auto taps = CliInt(args, "taps", ctx);
        if (!taps) return cliexit::Failed;
        s.taps = *taps;
    } else {
        // The prediction stands in for the taps entry; a count outside the limits is refused.
        s.taps = 3;
        // Validates the other settings first, so EstimateRemezTaps only runs on settings that
        // already pass the check.
        if (RemezCheck c = ValidateEasyRemez(s, fs); !c.ok) return Refuse(c, ctx);
        s.taps = EstimateRemezTaps(s, fs);
    }
    // Runs again with the final count, which is either the --taps value or the estimate. The count
    // is then checked against maxTaps.
    if (RemezCheck c = ValidateEasyRemez(s, fs); !c.ok) return Refuse(c, ctx);
    if (RemezCheck c = ValidateRemezTaps(s.taps, maxTaps); !c.ok) return Refuse(c, ctx);
    // Any result from DesignRemez other than 1 is treated as no convergence and ends with exit
    // code 1.
    if (DesignRemez(EasyRemezBands(s, fs), s.taps, fs, r.taps) != 1) {
        ctx.ui.ShowMessage(kRemezNoConvergenceEasy, MessageIcon::None);
        return 1;
    }
    const bool band = shape::HasTwoEdges(s.shape);
    r.kind = "Easy_Remez";
    r.shape = FirShapeName(s.shape);
    r.cutLow = s.f1;
    // Single-edge shapes report 0 as the upper cutoff.
    r.cutHigh = band ? s.f2 : 0.0;
    return 0;
}

int BandRemez(const CliArgs& args, CliContext& ctx, int fs, int maxTaps, CliRemezResult& r) {
    RemezBandTable table;
    // This is checked before --taps, so a call with neither option gets the hint about --easy.
    if (!args.Has("bands")) {
        ctx.err << "--bands is required (or --easy)\n";
        return cliexit::Usage;
    }
    if (!CliRequire(args, ctx, {"taps"})) return cliexit::Usage;
    if (!ParseBands(*args.Get("bands"), table, ctx)) return cliexit::Failed;
    const auto taps = CliInt(args, "taps", ctx);
    if (!taps) return cliexit::Failed;
    RemezCheck check = ValidateRemezBands(table, fs, false);
    // Notices are shown even when the check passes. The message is shown only on failure.
    for (const std::string& n : check.notices) ctx.ui.ShowMessage(n, MessageIcon::None);
    if (!check.ok) {
        ctx.ui.ShowMessage(check.message, MessageIcon::None);
        return 1;
    }
    if (RemezCheck c = ValidateRemezTaps(*taps, maxTaps); !c.ok) return Refuse(c, ctx);
    if (DesignRemez(TableRemezBands(table), *taps, fs, r.taps) != 1) {
        ctx.ui.ShowMessage(kRemezNoConvergence, MessageIcon::None);
        return 1;
    }
    r.kind = "Detail_Remez";
    // A band table carries no shape, so the result's shape is reported as "Unknown".
    r.shape = "Unknown";
    return 0;
}

} // namespace

// --fh is optional and defaults to 0.0. --taps and --fl are required. All three are parsed before
// the combined test.
std::optional<FirWindowSettings> CliFirWindowSettings(const CliArgs& args, CliContext& ctx) {
    const auto shapeCode = CliShape(args, ctx);
    if (!shapeCode) return std::nullopt;
    const auto taps = CliInt(args, "taps", ctx);
    const auto fl = CliNumber(args, "fl", ctx);
    const auto fh = OptionalNumber(args, "fh", 0.0, ctx);
    if (!taps || !fl || !fh) return std::nullopt;
    return FirWindowSettings{*shapeCode, *taps, static_cast<float>(*fl), static_cast<float>(*fh)};
}

std::optional<KaiserSettings> CliKaiserSettings(const CliArgs& args, CliContext& ctx) {
    const auto shapeCode = CliShape(args, ctx);
    if (!shapeCode) return std::nullopt;
    const auto atten = CliNumber(args, "atten", ctx);
    const auto transition = CliNumber(args, "transition", ctx);
    const auto fl = CliNumber(args, "fl", ctx);
    const auto fh = OptionalNumber(args, "fh", 0.0, ctx);
    if (!atten || !transition || !fl || !fh) return std::nullopt;
    // The parsed values are passed through NormaliseKaiserSettings before being returned.
    KaiserSettings s{*shapeCode, static_cast<float>(*fl), static_cast<float>(*fh),
                     static_cast<float>(*atten), static_cast<float>(*transition)};
    NormaliseKaiserSettings(s);
    return s;
}

std::optional<BiquadSettings> CliBiquadSettings(const CliArgs& args, CliContext& ctx) {
    static const std::map<std::string, int> kTypes = {{"lpf", biquadtype::LowPass},
                                                      {"LowPass", biquadtype::LowPass},
                                                      {"0", biquadtype::LowPass},
                                                      {"hpf", biquadtype::HighPass},
                                                      {"HighPass", biquadtype::HighPass},
                                                      {"1", biquadtype::HighPass},
                                                      {"lowshelf", biquadtype::LowShelving},
                                                      {"LowShelving", biquadtype::LowShelving},
                                                      {"2", biquadtype::LowShelving},
                                                      {"peaking", biquadtype::Peaking},
                                                      {"Peaking", biquadtype::Peaking},
                                                      {"3", biquadtype::Peaking}};
    const auto typeText = args.Get("type");
    // A missing --type takes the same path as an unknown one, so both give the same message.
    const auto it = typeText ? kTypes.find(*typeText) : kTypes.end();
    if (it == kTypes.end()) {
        ctx.err << "--type must be lpf, hpf, lowshelf or peaking\n";
        return std::nullopt;
    }
    const auto f = CliNumber(args, "f", ctx);
    // The gain defaults to 20.0 when --gain is absent.
    const auto gain = OptionalNumber(args, "gain", 20.0, ctx);
    if (!f || !gain) return std::nullopt;
    return BiquadSettings{it->second, static_cast<float>(*f), static_cast<float>(*gain)};
}

bool CliCascadeParams(const CliArgs& args, CliContext& ctx, CascadeParams& p, int& series) {
    static const std::map<std::string, int> kKinds = {{"butter", kCascadeButterworth},
                                                      {"cheby", kCascadeChebyshev},
                                                      {"invcheby", kCascadeInvChebyshev},
                                                      {"elliptic", kCascadeElliptic}};
    static const std::map<std::string, int> kSeries = {
        {"e12", kSeriesE12}, {"e24", kSeriesE24}, {"exact", kSeriesExact}};
    // series always restarts at kSeriesSFunction. Every field of p keeps the caller's value unless
    // its option is given. Because of short-circuit evaluation, fields set before a failing option
    // stay changed.
    series = kSeriesSFunction;
    if (!Choose(args, "type", kKinds, p.kind, ctx) ||
        !Choose(args, "realize", kSeries, series, ctx) || !Number(args, "fl", p.cutLow, ctx) ||
        !Number(args, "fh", p.cutHigh, ctx) || !Number(args, "ripple", p.ripple, ctx) ||
        !Number(args, "stop", p.stopLevel, ctx) || !Number(args, "r", p.refResistorK, ctx) ||
        !Number(args, "c", p.refCapacitorU, ctx))
        return false;
    if (args.Has("shape")) {
        const auto code = CliShape(args, ctx);
        if (!code) return false;
        p.shape = *code;
    }
    if (args.Has("order")) {
        const auto n = CliInt(args, "order", ctx);
        if (!n) return false;
        p.order = *n;
    }
    return true;
}

int CliDesignRemez(const CliArgs& args, CliContext& ctx, int fs, int maxTaps,
                   CliRemezResult& result) {
    // Only the presence of --easy is tested, and its value is ignored.
    return args.Has("easy") ? EasyRemez(args, ctx, fs, maxTaps, result)
                            : BandRemez(args, ctx, fs, maxTaps, result);
}
