#include "cli/TubeCliOptions.h"

#include "document/CKymoDoc.h"
#include "sound/tube/TubeAmpPanel.h"
#include "tube/TubeAmpCompute.h"
#include "tube/TubeData.h"

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>

namespace {

constexpr double kMaxError = 10.0;

// "V" or "U,L": the values of the upper and the lower tube.
std::optional<std::pair<double, double>> PairOption(const CliArgs& args, const char* name,
                                                    CliContext& ctx) {
    const std::string text = args.GetOr(name, "");
    const auto number = [](const std::string& s, double& v) {
        if (s.empty()) return false;
        char* end = nullptr;
        v = std::strtod(s.c_str(), &end);
        return end && *end == '\0';
    };
    const std::size_t comma = text.find(',');
    double u = 0.0, l = 0.0;
    const bool ok = comma == std::string::npos
                        ? number(text, u) && number(text, l)
                        : number(text.substr(0, comma), u) && number(text.substr(comma + 1), l);
    if (!ok) {
        ctx.err << "--" << name << ": a number, or two separated by a comma (upper,lower)\n";
        return std::nullopt;
    }
    return std::make_pair(u, l);
}

bool IntOption(const CliArgs& args, const char* name, int lo, int hi, int step, int& value,
               CliContext& ctx) {
    if (!args.Has(name)) return true;
    const auto v = CliInt(args, name, ctx);
    if (!v) return false;
    if (*v < lo || *v > hi || *v % step != 0) {
        ctx.err << "--" << name << ": " << lo << " ... " << hi;
        if (step > 1) ctx.err << " in steps of " << step;
        ctx.err << "\n";
        return false;
    }
    value = *v;
    return true;
}

} // namespace

bool ApplyTubeOptions(const CliArgs& args, TubeAmpSettings& s, CliContext& ctx) {
    if (!IntOption(args, "circuit", 0, 2, 1, s.circuit, ctx) ||
        !IntOption(args, "bias", 0, 3, 1, s.bias, ctx))
        return false;
    if (s.circuit == tube::kDifferential) s.bias = tube::kBiasConstCurrent;
    if (args.Has("power")) {
        const auto v = CliNumber(args, "power", ctx);
        if (!v) return false;
        s.wanted = *v;
    }
    struct PerTube {
        const char* name;
        double TubeSetup::*field;
        bool error; // a percentage within -10 .. 10
    };
    const PerTube options[] = {{"load", &TubeSetup::load, false},
                               {"supply", &TubeSetup::supply, false},
                               {"current", &TubeSetup::current, false},
                               {"grid-bias", &TubeSetup::gridBias, false},
                               {"cathode-bias", &TubeSetup::cathodeBias, false},
                               {"ep-error", &TubeSetup::epError, true},
                               {"ip-error", &TubeSetup::ipError, true}};
    for (const PerTube& o : options) {
        if (!args.Has(o.name)) continue;
        const auto v = PairOption(args, o.name, ctx);
        if (!v) return false;
        if (o.error && (std::abs(v->first) > kMaxError || std::abs(v->second) > kMaxError)) {
            ctx.err << "--" << o.name << ": -10 ... 10\n";
            return false;
        }
        s.tube[0].*o.field = v->first;
        s.tube[1].*o.field = v->second;
    }
    return true;
}

bool ApplyTubePanelOptions(const CliArgs& args, CTubeAmpPanel& panel, CKymoDoc& doc,
                           CliContext& ctx) {
    int rate = panel.Rate();
    if (!CliToolRate(args, rate, ctx)) return false;
    for (int i = 0; i < 3 && panel.Rate() != rate; ++i) panel.OnRateButton();
    if (args.Has("bits")) {
        const auto bits = CliInt(args, "bits", ctx);
        if (!bits) return false;
        const int code = *bits == 16 ? 1 : *bits == 24 ? 2 : *bits == 32 ? 3 : -1;
        if (code < 0) {
            ctx.err << "--bits: 16, 24 or 32\n";
            return false;
        }
        for (int i = 0; i < 3 && panel.WidthCode() != code; ++i) panel.OnWidthButton();
    }
    int sweep = panel.Sweep();
    int rangeL = doc.m_nCh1RangeExp, rangeR = doc.m_nCh2RangeExp;
    int positionL = doc.m_nCh1PositionStep * 10, positionR = doc.m_nCh2PositionStep * 10;
    int fixed = panel.FixedPositions() ? 1 : 0;
    if (!IntOption(args, "sweep", 3, 6, 1, sweep, ctx) ||
        !IntOption(args, "fixed", 0, 1, 1, fixed, ctx) ||
        !IntOption(args, "range-l", -2, 9, 1, rangeL, ctx) ||
        !IntOption(args, "range-r", -2, 9, 1, rangeR, ctx) ||
        !IntOption(args, "position-l", -100, 100, 10, positionL, ctx) ||
        !IntOption(args, "position-r", -100, 100, 10, positionR, ctx))
        return false;
    if (args.Has("trigger")) {
        const std::string t = args.GetOr("trigger", "");
        if (t != "L" && t != "R") {
            ctx.err << "--trigger: L or R\n";
            return false;
        }
        if (panel.TriggerChannel() != (t == "R" ? 1 : 0)) panel.OnTrigger();
    }
    panel.OnSweepSpin(sweep - panel.Sweep());
    panel.OnRangeSpin(1, rangeL - doc.m_nCh1RangeExp);
    panel.OnRangeSpin(2, rangeR - doc.m_nCh2RangeExp);
    panel.OnFixedPositions(fixed != 0);
    if (!panel.FixedPositions()) {
        panel.OnPositionSpin(1, positionL / 10 - doc.m_nCh1PositionStep);
        panel.OnPositionSpin(2, positionR / 10 - doc.m_nCh2PositionStep);
    }
    if (args.Has("through") != panel.IsThrough()) panel.OnThrough();
    return true;
}
