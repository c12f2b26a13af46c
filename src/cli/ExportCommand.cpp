// sonalyx-cli export: results and coefficient files for other programs, through the same
// operations as the menu "エクスポート".
#include "cli/CliCommand.h"
#include "cli/CliDocument.h"
#include "document/CKymoDoc.h"
#include "document/DataKinds.h"
#include "document/ResultExport.h"
#include "dsp/OctaveSmoothing.h"
#include "filters/CoefExport.h"
#include "filters/CoefFile.h"

namespace {

constexpr const char* kUsage =
    "usage: sonalyx-cli export frd|rew|irwav|sos-header INPUT -o OUT [--channel 1|2] "
    "[--rate HZ] [--cmsis] [--smooth 1/1|1/3|1/6|1/12|1/24|1/48]\n";
constexpr int kDefaultFirRate = 48000;

// Any file for which PeekCoefSectionType reports a section type of 0 or more counts as a
// coefficient file.
bool IsCoefFile(const std::string& path) {
    return PeekCoefSectionType(path) >= 0;
}

} // namespace

SONALYX_CLI_COMMAND(
    "export",
    "export frd|rew|irwav|sos-header INPUT -o OUT [--channel 1|2] [--rate HZ] "
    "[--cmsis] [--smooth 1/6]   a result (.opr) or coefficient file (.csv) as FRD, REW text, "
    "impulse-response WAV or C header",
    args, ctx) {
    // Exactly the format word and INPUT, plus -o, are required. Any other shape prints usage with
    // status 2.
    if (args.Positional().size() != 2 || !args.Has("o")) {
        ctx.err << kUsage;
        return 2;
    }
    const std::string what = args.Positional()[0];
    const std::string input = args.Positional()[1];
    const std::string out = args.GetOr("o", "");
    if (what != "frd" && what != "rew" && what != "irwav" && what != "sos-header") {
        ctx.err << kUsage;
        return 2;
    }
    // --channel is validated before the input is opened, so a bad value fails even for exports
    // that do not use it.
    const auto channelOption = CliChannel(args, ctx);
    if (!channelOption) return 1;
    const int channel = *channelOption;
    int smoothing = 0;
    if (args.Has("smooth")) {
        smoothing = ParseSmoothing(args.GetOr("smooth", ""));
        // ParseSmoothing returns 0 for an unrecognised fraction. Smoothing is also refused for
        // irwav and sos-header.
        if (smoothing == 0 || (what != "frd" && what != "rew")) {
            ctx.err << "--smooth: 1/1, 1/3, 1/6, 1/12, 1/24 or 1/48, with frd and rew only\n";
            return 1;
        }
    }

    // sos-header reads the coefficient file directly, without opening a document.
    if (what == "sos-header")
        return ExportCoefHeaderTo(ctx.ui, input, out, args.Has("cmsis")) ? 0 : 1;
    if (what == "irwav" && IsCoefFile(input)) {
        // A coefficient file exported as irwav uses 48000 Hz unless --rate gives another whole
        // number. No range check is applied here.
        int rate = kDefaultFirRate;
        if (args.Has("rate")) {
            const auto r = CliInt(args, "rate", ctx);
            if (!r) return 1;
            rate = *r;
        }
        return ExportCoefImpulseWaveTo(ctx.ui, input, rate, out) ? 0 : 1;
    }

    // Every other case opens INPUT as a document, such as a result (.opr) file.
    auto doc = MakeCliDocument(ctx);
    if (!doc->OnOpenDocument(input)) return 1;
    // Channel 2 is accepted only when the opened document is a two-channel spectrum.
    if (channel == 2 && doc->disp_mode1 != kind::Spectrum2) {
        ctx.err << "--channel: only a two-channel spectrum has a second channel\n";
        return 1;
    }
    if (what == "irwav") return ExportImpulseWaveTo(*doc, out) ? 0 : 1;
    // The format word is known to be frd or rew here, because every other word returned earlier.
    const ResponseFormat format = what == "frd" ? ResponseFormat::Frd : ResponseFormat::Rew;
    return ExportResponseTo(*doc, format, out, channel, smoothing) ? 0 : 1;
}
