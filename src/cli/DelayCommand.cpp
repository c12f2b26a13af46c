// sonalyx-cli analyze delay: the delay between the channels of a stereo recording.
#include "cli/CliCommand.h"
#include "cli/CliDocument.h"
#include "document/CKymoDoc.h"
#include "document/WaveDelay.h"
#include "dsp/DelayFinder.h"

#include <cstdio>

namespace {
constexpr const char* kUsage =
    "usage: sonalyx-cli analyze delay WAV [--start FRAME] [--frames N]\n";
} // namespace

SONALYX_CLI_COMMAND("analyze delay",
                    "analyze delay WAV [--start FRAME] [--frames N]   delay of ch2 behind ch1 "
                    "(GCC-PHAT, below one sample), its confidence and polarity",
                    args, ctx) {
    if (args.Positional().size() != 1) {
        ctx.err << kUsage;
        return cliexit::Usage;
    }
    int start = 0, frames = 0;
    // Each option is parsed only if present, so an absent option keeps 0. A value that is not a
    // number fails before the range check below.
    if (args.Has("start")) {
        const auto v = CliInt(args, "start", ctx);
        if (!v) return cliexit::Failed;
        start = *v;
    }
    if (args.Has("frames")) {
        const auto v = CliInt(args, "frames", ctx);
        if (!v) return cliexit::Failed;
        frames = *v;
    }
    // Negative values are refused only after both options have been parsed.
    if (start < 0 || frames < 0) {
        ctx.err << "--start, --frames: 0 or more\n";
        return cliexit::Failed;
    }
    auto doc = MakeCliDocument(ctx);
    if (!doc->OnOpenDocument(args.Positional()[0])) return cliexit::Failed;
    // The delay is measured between two channels, so any other channel count is refused after the
    // file opens.
    if (doc->m_nChannel != 2) {
        ctx.err << "analyze delay: the wave has one channel\n";
        return cliexit::Failed;
    }
    const DelayEstimate e = FindWaveDelay(*doc, start, frames);
    if (!e.found) {
        ctx.err << "analyze delay: no delay found (fewer than 16 frames or silence)\n";
        return cliexit::Failed;
    }
    char text[256];
    // delay_ms converts samples using the file's rate. For example, 24 samples at 48000 Hz gives
    // 1000*24/48000 = 0.5 ms.
    std::snprintf(text, sizeof text,
                  "delay_samples=%.4f\ndelay_ms=%.6f\nconfidence=%.2f\npolarity=%s\n", e.samples,
                  1000.0 * e.samples / doc->m_nSamplesPerSec, e.confidence,
                  e.polarity < 0 ? "inverted" : "normal");
    ctx.out << text;
    // A weak estimate is still printed with status Ok. The extra line marks it for callers.
    if (e.confidence < kDelayLowConfidence) ctx.out << "low_confidence=1\n";
    return cliexit::Ok;
}
