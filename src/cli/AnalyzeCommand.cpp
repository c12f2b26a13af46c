// sonalyx-cli analyze: the file analyses of a wave with the menu's set-up and averaging pass.
#include "cli/CliCommand.h"
#include "cli/CliDocument.h"
#include "document/AnalysisMessages.h"
#include "document/CKymoDoc.h"
#include "document/Coherence.h"
#include "document/DataKinds.h"
#include "document/DocumentLimits.h"
#include "document/FileAnalysis.h"
#include "dsp/WindowKinds.h"

#include <map>

namespace {

// Maps the first positional argument to an analysis kind; any other word prints the usage.
const std::map<std::string, int> kAnalyses = {
    {"spectrum", analysis::Spectrum},
    {"autocorr", analysis::AutoCorr},
    {"crosscorr", analysis::CrossCorr},
    {"transfer", analysis::Transfer},
};

// Names accepted by --window; hanning is used when the option is absent.
const std::map<std::string, int> kWindows = {
    {"triangle", wnd::Triangle}, {"hanning", wnd::Hanning}, {"hamming", wnd::Hamming},
    {"blackman", wnd::Blackman}, {"kaiser", wnd::Kaiser},   {"none", wnd::None},
};

const std::map<std::string, int> kChannels = {
    {"1", chan::Ch1}, {"2", chan::Ch2}, {"both", chan::Both}};

// Finds the exponent in limits::kMinPow..kMaxPow whose point count equals n; a count that matches
// none, such as 100, gives -1.
int PowForPoints(int n) {
    for (int pow = limits::kMinPow; pow <= limits::kMaxPow; ++pow)
        if (PointsForPow(pow) == n) return pow;
    return -1;
}

constexpr const char* kUsage =
    "usage: sonalyx-cli analyze spectrum|autocorr|crosscorr|transfer WAV --points N "
    "[--window triangle|hanning|hamming|blackman|kaiser|none] [--down 0..6] [--average K] "
    "[--channel 1|2|both] [--coherence COH.csv] -o OUT.opr|OUT.csv\n";

} // namespace

SONALYX_CLI_COMMAND("analyze",
                    "analyze spectrum|autocorr|crosscorr|transfer WAV --points N [--window W] "
                    "[--down 0..6] [--average K] [--channel 1|2|both] [--coherence COH.csv] "
                    "-o OUT.opr|OUT.csv   averaged file analysis (--coherence: transfer only)",
                    args, ctx) {
    // Two positionals (analysis and wave) plus --points and -o are required. A malformed command
    // line returns 2, while bad option values return 1.
    if (args.Positional().size() != 2 || !args.Has("points") || !args.Has("o")) {
        ctx.err << kUsage;
        return 2;
    }
    const auto which = kAnalyses.find(args.Positional()[0]);
    if (which == kAnalyses.end()) {
        ctx.err << kUsage;
        return 2;
    }
    const auto points = CliInt(args, "points", ctx);
    if (!points) return 1;
    AnalysisSetup setup;
    setup.pow = PowForPoints(*points);
    if (setup.pow < 0) {
        ctx.err << "--points: one of 128, 256, 512, 1024, 2048, 4096, 8192, 16384, 32768\n";
        return 1;
    }
    const auto window = kWindows.find(args.GetOr("window", "hanning"));
    if (window == kWindows.end()) {
        ctx.err << "--window: triangle, hanning, hamming, blackman, kaiser or none\n";
        return 1;
    }
    setup.windowType = window->second;
    const auto down = CliDownExponent(args, ctx);
    if (!down) return 1;
    // --down is given as a positive count and stored negated, so --down 3 becomes -3, which
    // matches the dialog's 0..-6 range.
    setup.downExp = -*down;
    // --coherence is rejected when its name is empty or when the analysis is not transfer.
    if (args.Has("coherence") &&
        (which->second != analysis::Transfer || args.GetOr("coherence", "").empty())) {
        ctx.err << "--coherence: a file name, with the transfer analysis only\n";
        return 1;
    }
    // Cross-correlation and transfer default to both channels and accept nothing else; the other
    // analyses default to channel 1.
    const bool needsBoth =
        which->second == analysis::CrossCorr || which->second == analysis::Transfer;
    const auto channel = kChannels.find(args.GetOr("channel", needsBoth ? "both" : "1"));
    if (channel == kChannels.end() || (needsBoth && channel->second != chan::Both)) {
        ctx.err << (needsBoth ? "--channel: this analysis uses both channels\n"
                              : "--channel: 1, 2 or both\n");
        return 1;
    }

    auto doc = MakeCliDocument(ctx);
    if (!doc->OnOpenDocument(args.Positional()[1])) return 1;
    // Channel 2 and both need a two-channel wave, and this can only be checked after the file is
    // open.
    if (channel->second != chan::Ch1 && doc->m_nChannel < 2) {
        ctx.err << "--channel: the wave has one channel\n";
        return 1;
    }
    // Every exponent from -1 down to the requested one is checked, as the dialog checks each arrow
    // step: --down 3 checks -1, -2 and -3 against the wave's rate.
    for (int e = -1; e >= setup.downExp; --e) {
        if (!DownSampleStepAllowed(e, doc->m_nSamplesPerSec)) {
            ctx.ui.ShowMessage(msg::kDownSampleLimit, MessageIcon::None);
            return 1;
        }
    }
    doc->OnSelectChannel(channel->second);
    if (!doc->OnSetUpFileAnalysis(which->second, setup)) return 1;

    // Without --average, the pass uses the most averages the document allows; an explicit count
    // must lie in 1..kmax.
    const int kmax = doc->AveragingMaxCount();
    int count = kmax;
    if (args.Has("average")) {
        const auto k = CliInt(args, "average", ctx);
        if (!k) return 1;
        count = *k;
    }
    if (count <= 0 || count > kmax) {
        ctx.ui.ShowMessage(msg::kAverageCountRange, MessageIcon::None);
        return 1;
    }
    if (!doc->RunAveragingPass(count)) return 1;
    // The -o path is queued in the UI's file answers before OnSaveResult runs.
    ctx.ui.fileAnswers.push_back(args.GetOr("o", ""));
    if (!doc->OnSaveResult()) return 1;
    // The coherence CSV is written only after the result has been saved.
    if (args.Has("coherence") && !WriteCoherenceCsv(*doc, args.GetOr("coherence", ""))) return 1;
    return 0;
}
