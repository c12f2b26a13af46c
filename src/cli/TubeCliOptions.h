#pragma once

#include "cli/CliCommand.h"

class CKymoDoc;
class CTubeAmpPanel;
struct TubeAmpSettings;

// Options of `tube` and `live tube` over the device's own values and the settings stored with
// its file: --circuit 0..2, --bias 0..3 (the differential stage keeps constant current),
// --power W, and per tube --load KOHM, --supply V, --current MA, --grid-bias V,
// --cathode-bias V, --ep-error PCT, --ip-error PCT (-10 .. 10), each either one value for both
// tubes or "UPPER,LOWER". False (reported) on a bad value.
bool ApplyTubeOptions(const CliArgs& args, TubeAmpSettings& settings, CliContext& ctx);
inline constexpr const char* kTubeOptionsUsage =
    "[--circuit 0..2] [--bias 0..3] [--power W] [--load KOHM[,KOHM]] [--supply V[,V]] "
    "[--current MA[,MA]] [--grid-bias V[,V]] [--cathode-bias V[,V]] [--ep-error PCT[,PCT]] "
    "[--ip-error PCT[,PCT]]";

// The panel's display and stream settings of `live tube`, pressed as the panel's buttons and
// spins would: --rate 44100|48000|96000, --bits 16|24|32 (the top level follows the
// container), --sweep 3..6, --trigger L|R, --range-l/--range-r -2..9 (exponent of the
// magnification), --position-l/--position-r -100..100 in steps of 10 (ignored while "±50%" is
// on), --fixed 0|1 ("±50%"), --through (without it the stage plays). `doc` is the panel's
// document. False (reported) on a bad value.
bool ApplyTubePanelOptions(const CliArgs& args, CTubeAmpPanel& panel, CKymoDoc& doc,
                           CliContext& ctx);
inline constexpr const char* kTubePanelOptionsUsage =
    "[--rate 44100|48000|96000] [--bits 16|24|32] [--sweep 3..6] [--trigger L|R] "
    "[--range-l -2..9] [--range-r -2..9] [--position-l PCT] [--position-r PCT] [--fixed 0|1] "
    "[--through]";
