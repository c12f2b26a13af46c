// Desktop handlers of the correlation meter (auto- and cross-correlation) and the 3D spectrum
// analyzer (menu Linear/Log and the toolbar), with the control dialog after a 3D measurement.
#include "app/AppCommands.h"
#include "document/CKymoDoc.h"
#include "document/CommandIds.h"
#include "sound/correlation/CorrelationSetUp.h"
#include "sound/qt/CCorrDlg.h"
#include "sound/qt/CSpec3DDlg.h"
#include "sound/qt/CSpec3DViewDlg.h"
#include "sound/qt/ChosenCard.h"
#include "sound/spectrum/SpectrumSetUp.h"
#include "sound/spectrum3d/Spec3DPanel.h"
#include "sound/spectrum3d/Spectrum3dSetUp.h"

namespace {

// Nothing runs unless BeginCorrelationMeter succeeds. The inner block destroys the dialog before
// FinishSpectrumAnalyzer runs.
void CorrelationMeter(AppCommandContext& ctx, bool cross) {
    ISoundCard* card = ChosenCard(ctx);
    if (!BeginCorrelationMeter(ctx.doc, card, cross)) return;
    {
        CCorrDlg dlg(ctx.doc, *card, ctx.parent);
        dlg.exec();
    }
    FinishSpectrumAnalyzer(ctx.doc);
}

void Spectrum3d(AppCommandContext& ctx, bool logAxis, bool fromToolbar) {
    ISoundCard* card = ChosenCard(ctx);
    if (!Begin3dSpectrum(ctx.doc, card, logAxis, fromToolbar)) return;
    bool measured = false;
    {
        CSpec3DDlg dlg(ctx.doc, *card, ctx.parent);
        dlg.exec();
        // HasMeasured has to be read before the block ends, while the dialog and its panel still
        // exist.
        measured = dlg.Panel().HasMeasured();
    }
    // The finish step always runs. The view's control dialog opens only after a measurement, and
    // only once that step is done.
    Finish3dSpectrum(ctx.doc, measured);
    if (!measured) return;
    CSpec3DViewDlg control(ctx.doc, ctx.parent);
    control.exec();
}

} // namespace

SONALYX_APP_COMMAND(cmd::ID_AUTOCORR_METER, ctx) {
    CorrelationMeter(ctx, false);
}
SONALYX_APP_COMMAND(cmd::ID_CROSSCORR_METER, ctx) {
    CorrelationMeter(ctx, true);
}
SONALYX_APP_COMMAND(cmd::ID_SPECTRUM_3D_LINEAR, ctx) {
    Spectrum3d(ctx, false, false);
}
SONALYX_APP_COMMAND(cmd::ID_SPECTRUM_3D_LOG, ctx) {
    Spectrum3d(ctx, true, false);
}
// The toolbar button always uses the log axis; only the menu offers the linear one.
SONALYX_APP_COMMAND(cmd::ID_SPECTRUM_3D_TB, ctx) {
    Spectrum3d(ctx, true, true);
}
