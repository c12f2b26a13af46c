/*
 * Parses filter-design choices from command-line options and writes FIR coefficient files. Choose
 * maps an option's word to its position in a fixed list, and CliShape and CliWindow use it, so
 * their codes follow list order (for example lpf 0, bsf 3; hamming 3). CliWriteFir requires a
 * non-empty -o, queues that path as the answer to the save dialog, and writes through CoefFile.
 */
#include "cli/FilterCliOptions.h"

#include "document/settings/FilterLimits.h"
#include "filters/CoefFile.h"
#include "filters/WindowFir.h"

namespace {

// Matching is exact and case-sensitive. An absent option and an unknown word get the same message,
// listing every choice.
std::optional<int> Choose(const CliArgs& args, CliContext& ctx, const std::string& option,
                          std::initializer_list<const char*> words) {
    const auto value = args.Get(option);
    int code = 0;
    for (const char* w : words) {
        if (value && *value == w) return code;
        ++code;
    }
    ctx.err << "--" << option << " must be one of:";
    for (const char* w : words) ctx.err << " " << w;
    ctx.err << "\n";
    return std::nullopt;
}

} // namespace

std::optional<int> CliShape(const CliArgs& args, CliContext& ctx) {
    return Choose(args, ctx, "shape", {"lpf", "hpf", "bpf", "bsf"});
}

std::optional<int> CliWindow(const CliArgs& args, CliContext& ctx) {
    return Choose(args, ctx, "window", {"rect", "bartlett", "blackmanopt", "hamming", "hann"});
}

int CliWriteFir(const CliArgs& args, CliContext& ctx, const char* kind, int shape, double fL,
                double fH, int taps, const double* h) {
    const auto out = args.Get("o");
    if (!out || out->empty()) {
        ctx.err << "-o COEF.csv is required\n";
        return 2;
    }
    // The path goes through the save dialog's rule, answered from the command line.
    ctx.ui.fileAnswers.push_back(*out);
    // The upper edge fH is written only for band-pass and band-stop shapes. Other shapes store 0.
    const bool twoEdges = shape == shape::BandPass || shape == shape::BandStop;
    CoefFile file(ctx.ui);
    // A true result from WriteFir gives status 0, and anything else gives 1.
    return file.WriteFir("Empty", kind, FirShapeName(shape), fL, twoEdges ? fH : 0.0, taps, h) ? 0
                                                                                               : 1;
}
