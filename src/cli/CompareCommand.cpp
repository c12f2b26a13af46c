// sonalyx-cli compare: the difference of two frequency responses as an FRD file.
#include "cli/CliCommand.h"
#include "document/ReferenceTraces.h"

SONALYX_CLI_COMMAND("compare",
                    "compare A B -o DIFF.frd   A - B (dB, degrees) of two responses (.opr, FRD, "
                    "REW text) at the frequencies of A",
                    args, ctx) {
    // Exactly two positional words (A and B) and a non-empty -o are required. A trailing lone "-o"
    // becomes a positional word, so it fails the count.
    if (args.Positional().size() != 2 || !args.Has("o") || args.GetOr("o", "").empty()) {
        ctx.err << "usage: sonalyx-cli compare A B -o DIFF.frd\n";
        return cliexit::Usage;
    }
    // Reading, the difference and writing all happen inside CompareResponsesTo. Its messages go
    // through ctx.ui, and its bool becomes Ok or Failed.
    return CompareResponsesTo(ctx.ui, args.Positional()[0], args.Positional()[1],
                              args.GetOr("o", ""))
               ? cliexit::Ok
               : cliexit::Failed;
}
