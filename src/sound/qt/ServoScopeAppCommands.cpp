// Desktop handlers of the servo analyzer (menu and toolbar), the oscilloscope and the signal
// generator (menu and toolbar): the document's set-up, the modal panel, the finish step.
#include "app/AppCommands.h"
#include "document/CKymoDoc.h"
#include "document/CommandIds.h"
#include "sound/qt/COscilloDlg.h"
#include "sound/qt/CServoAnaDlg.h"
#include "sound/qt/CSigGenDlg.h"
#include "sound/qt/CardPanel.h"
#include "sound/qt/ChosenCard.h"
#include "sound/scope/ScopeSetUp.h"
#include "sound/servo/ServoSetUp.h"

namespace {

void ServoAnalyzer(AppCommandContext& ctx, bool fromToolbar) {
    ISoundCard* card = ChosenCard(ctx);
    if (!BeginServoAnalyzer(ctx.doc, card, fromToolbar)) return;
    {
        CServoAnaDlg dlg(ctx.doc, *card, ctx.parent);
        dlg.exec();
    }
    FinishServoAnalyzer(ctx.doc);
}

// The oscilloscope and the signal generator: a card, the set-up, the panel, the finish step.
template <class Dialog> void ScopeInstrument(AppCommandContext& ctx, int (*begin)(CKymoDoc&)) {
    ISoundCard* card = CardOrReport(ctx);
    if (!card) return;
    if (!begin(ctx.doc)) return;
    {
        Dialog dlg(ctx.doc, *card, ctx.parent);
        dlg.exec();
    }
    FinishOscilloscope(ctx.doc);
}

} // namespace

SONALYX_APP_COMMAND(cmd::ID_SERVO_ANALYZER, ctx) {
    ServoAnalyzer(ctx, false);
}
SONALYX_APP_COMMAND(cmd::ID_SERVO_ANALYZER_TB, ctx) {
    ServoAnalyzer(ctx, true);
}

SONALYX_APP_COMMAND(cmd::ID_OSCILLOSCOPE, ctx) {
    ScopeInstrument<COscilloDlg>(ctx, &BeginOscilloscope);
}

SONALYX_APP_COMMAND(cmd::ID_SIGNAL_GENERATOR, ctx) {
    ScopeInstrument<CSigGenDlg>(ctx, &BeginSignalGenerator);
}
SONALYX_APP_COMMAND(cmd::ID_SIGNAL_GENERATOR_TB, ctx) {
    ScopeInstrument<CSigGenDlg>(ctx, &BeginSignalGenerator);
}
