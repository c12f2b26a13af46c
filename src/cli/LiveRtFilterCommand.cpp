// sonalyx-cli live rtfilter: a real-time FIR or IIR tool between the input and the output of a
// sound card, with the taps of a coefficient file or a design given like the `design` commands.
#include "cli/CliDocument.h"
#include "cli/FilterCliOptions.h"
#include "cli/FilterDesignArgs.h"
#include "cli/LiveRtTool.h"
#include "cli/LiveRunner.h"
#include "document/CKymoDoc.h"
#include "realtime/CascadeDocumentParams.h"
#include "filters/CoefFile.h"
#include "filters/RemezSettings.h"
#include "realtime/CascadeIirTool.h"
#include "realtime/CoefFirTool.h"
#include "realtime/CoefIirTool.h"
#include "realtime/RtBiquadTool.h"
#include "realtime/RtKaiserTool.h"
#include "realtime/RtRemezTool.h"
#include "realtime/RtWindowFirTool.h"

#include <map>
#include <memory>

namespace {

const std::string kUsage =
    std::string("live rtfilter ") + kLiveDeviceUsage +
    " --coef COEF.csv [--window triangle|hanning|hamming|blackman|kaiser|none] [--inverse] |"
    " --design \"fir|kaiser|remez|biquad|cascade OPTIONS\" " +
    kRtPanelUsage + "   run a real-time filter tool and record what it plays";

// Words of a design's options; double quotes group words ("--bands \"0 1 1 1; ...\"").
std::vector<std::string> SplitWords(const std::string& text) {
    // Quotes toggle grouping and are dropped; `any` keeps an empty quoted "" as an empty word.
    // E.g. `--bands "0 1 1 1; 2 3 0 0"` gives two words, the second with its spaces. An unclosed
    // quote runs to the end.
    std::vector<std::string> words;
    std::string word;
    bool quoted = false, any = false;
    for (char c : text) {
        if (c == '"') {
            quoted = !quoted;
            any = true;
        } else if (!quoted && (c == ' ' || c == '\t')) {
            if (any) words.push_back(word);
            word.clear();
            any = false;
        } else {
            word += c;
            any = true;
        }
    }
    if (any) words.push_back(word);
    return words;
}

// start calls through a raw pointer to the object owned by `tool`, so it is valid only while this
// Tool keeps that pointer.
struct Tool {
    std::unique_ptr<CRtFilterTool> tool;
    std::function<bool()> start;
};

// The tool of --coef: FIR files run in the FIR tool, IIR files in the IIR tool.
bool CoefTool(const CliArgs& args, CliContext& ctx, CKymoDoc& doc, ISoundCard& card, Tool& t) {
    const std::string path = args.GetOr("coef", "");
    // Section type 0 goes to the IIR tool; every other value goes to the FIR tool.
    const int section = PeekCoefSectionType(path);
    if (section == 0) {
        auto tool = std::make_unique<CCoefIirTool>(doc, card);
        if (tool->OnRead(path) != 1) return false;
        CCoefIirTool* p = tool.get();
        t.start = [p] { return p->OnStart(); };
        t.tool = std::move(tool);
        return true;
    }
    // --window and --inverse are read only for FIR files; an IIR file ignores them.
    static const std::map<std::string, int> kWindows = {{"triangle", 0}, {"hanning", 1},
                                                        {"hamming", 2},  {"blackman", 3},
                                                        {"kaiser", 4},   {"none", 5}};
    auto tool = std::make_unique<CCoefFirTool>(doc, card);
    CCoefFirTool::Options o;
    if (const auto w = args.Get("window")) {
        const auto it = kWindows.find(*w);
        if (it == kWindows.end()) {
            ctx.err << "--window: unknown value: " << *w << "\n";
            return false;
        }
        o.windowEntry = it->second;
    }
    o.inverse = args.Has("inverse");
    tool->SetOptions(o);
    // Only a result of exactly 1 from OnRead counts as read.
    if (tool->OnRead(path) != 1) return false;
    CCoefFirTool* p = tool.get();
    t.start = [p] { return p->OnStart(); };
    t.tool = std::move(tool);
    return true;
}

// Ownership moves into the same Tool that holds the start call, which keeps the captured pointer
// valid with it.
template <class T> void Keep(Tool& t, std::unique_ptr<T> tool) {
    T* p = tool.get();
    t.start = [p] { return p->OnStart(); };
    t.tool = std::move(tool);
}

// The tool of --design "KIND OPTIONS"; `rate` is that of the panel options.
int DesignTool(const CliArgs& args, CliContext& ctx, CKymoDoc& doc, ISoundCard& card, int rateIndex,
               Tool& t) {
    // An empty or all-blank --design gives no words and is a usage error.
    std::vector<std::string> words = SplitWords(args.GetOr("design", ""));
    if (words.empty()) {
        ctx.err << "--design: fir, kaiser, remez, biquad or cascade with its options\n";
        return 2;
    }
    const std::string kind = words.front();
    // The words after the kind are parsed as an argument list of their own, as a design command
    // would parse them.
    const CliArgs d(std::vector<std::string>(words.begin() + 1, words.end()));
    if (kind == "fir") {
        if (!CliRequire(d, ctx, {"shape", "window", "taps", "fl"})) return cliexit::Usage;
        const auto s = CliFirWindowSettings(d, ctx);
        // The window is parsed only once the settings parsed, so one bad option gives one report.
        const auto window = s ? CliWindow(d, ctx) : std::nullopt;
        if (!s || !window) return cliexit::Failed;
        // The window type is handed over through the document, not the settings.
        doc.m_nFirType = *window;
        auto tool = std::make_unique<CRtWindowFirTool>(doc, card);
        tool->SetSettings(*s);
        Keep(t, std::move(tool));
    } else if (kind == "kaiser") {
        if (!CliRequire(d, ctx, {"shape", "atten", "transition", "fl"})) return cliexit::Usage;
        const auto s = CliKaiserSettings(d, ctx);
        if (!s) return cliexit::Failed;
        auto tool = std::make_unique<CRtKaiserTool>(doc, card);
        tool->SetSettings(*s);
        Keep(t, std::move(tool));
    } else if (kind == "remez") {
        CliRemezResult r;
        // The taps are designed at the --rate chosen earlier, up to kRemezMaxTaps; any nonzero
        // status from the design is returned as it is.
        const int fs = RtRateOfIndex(rateIndex);
        if (const int status = CliDesignRemez(d, ctx, fs, kRemezMaxTaps, r)) return status;
        auto tool = std::make_unique<CRtRemezTool>(doc, card);
        CRtRemezTool* p = tool.get();
        const FirSaveInfo info{r.kind, r.shape, r.cutLow, r.cutHigh};
        // This tool starts through OnDesigned with copies of the taps, rate and save info, instead
        // of OnStart.
        t.start = [p, r, fs, info] { return p->OnDesigned(r.taps, fs, info); };
        t.tool = std::move(tool);
    } else if (kind == "biquad") {
        if (!CliRequire(d, ctx, {"type", "f"})) return cliexit::Usage;
        const auto s = CliBiquadSettings(d, ctx);
        if (!s) return cliexit::Failed;
        // The biquad's type, frequency and gain are stored in the document; the tool is given no
        // settings directly.
        doc.m_nRtBiquadType = s->type;
        doc.m_fCutLow = s->freq;
        doc.m_fIirGain = s->gainDb;
        Keep(t, std::make_unique<CRtBiquadTool>(doc, card));
    } else if (kind == "cascade") {
        // The cascade starts from the document's parameters, the options change them and they are
        // stored back before the tool is made; only the reference resistor and capacitor are then
        // copied onto the tool's own parameters.
        CascadeParams p = CascadeParamsFromDocument(doc);
        int series = 0;
        if (!CliCascadeParams(d, ctx, p, series)) return cliexit::Failed;
        StoreCascadeParams(p, doc);
        auto tool = std::make_unique<CCascadeIirTool>(doc, card);
        CascadeParams withRefs = tool->Params();
        withRefs.refResistorK = p.refResistorK;
        withRefs.refCapacitorU = p.refCapacitorU;
        tool->SetParams(withRefs);
        Keep(t, std::move(tool));
    } else {
        // The kind names a design command: an unknown one is a usage error like those.
        ctx.err << "--design: unknown kind: " << kind << "\n";
        return cliexit::Usage;
    }
    return 0;
}

} // namespace

SONALYX_CLI_COMMAND("live rtfilter", kUsage, args, ctx) {
    // Equal results mean both or neither of --coef and --design, and exactly one is required.
    if (args.Has("coef") == args.Has("design") || !args.Has("seconds") ||
        !args.Positional().empty()) {
        ctx.err << "usage: sonalyx-cli " << kUsage << "\n";
        return 2;
    }
    auto doc = MakeCliDocument(ctx);
    if (!ApplyRtBufferOption(args, *doc, ctx)) return 2;
    CLiveRunner runner(ctx);
    if (!runner.OpenCardFor(args, *doc)) return 1;
    // The rate first: a Remez design is made for it.
    int rateIndex = 1;
    // Any value other than 44100 or 96000 falls to index 1, 48000 Hz.
    if (const auto rate = args.Get("rate"))
        rateIndex = *rate == "44100" ? 0 : *rate == "96000" ? 2 : 1;
    Tool t;
    if (args.Has("coef")) {
        if (!CoefTool(args, ctx, *doc, *runner.Card(), t)) return 1;
    } else if (const int status = DesignTool(args, ctx, *doc, *runner.Card(), rateIndex, t)) {
        return status;
    }
    // On a bad panel option the tool built so far is closed before the usage exit.
    if (!ApplyRtPanelOptions(args, *t.tool, ctx)) {
        t.tool->Close();
        return 2;
    }
    return RunRtTool(args, ctx, runner, *t.tool, t.start);
}
