// Desktop handlers of the display smoothing, the delay finder and the reference traces of
// "結果の表示(&K)".
#include "app/AppCommands.h"
#include "app/dialogs/CReferenceDlg.h"
#include "document/CKymoDoc.h"
#include "document/CommandIds.h"
#include "document/CommandRules.h"
#include "document/ReferenceTraces.h"
#include "document/TransferDelay.h"

namespace {

// Stores in m_nSmoothOctave the smoothing that SmoothingForCommand maps this command id to, then
// updates all views so the new smoothing shows at once.
void OnSmoothingCommand(AppCommandContext& ctx, int id) {
    ctx.doc.m_nSmoothOctave = SmoothingForCommand(id);
    ctx.doc.UpdateAllViews();
}

} // namespace

// The macro takes one id, so each smoothing entry from ID_SMOOTH_OFF through ID_SMOOTH_LAST is
// registered by itself and each passes its own id to the shared handler.
SONALYX_APP_COMMAND(cmd::ID_SMOOTH_OFF, ctx) {
    OnSmoothingCommand(ctx, cmd::ID_SMOOTH_OFF);
}
SONALYX_APP_COMMAND(cmd::ID_SMOOTH_FIRST, ctx) {
    OnSmoothingCommand(ctx, cmd::ID_SMOOTH_FIRST);
}
SONALYX_APP_COMMAND(cmd::ID_SMOOTH_FIRST + 1, ctx) {
    OnSmoothingCommand(ctx, cmd::ID_SMOOTH_FIRST + 1);
}
SONALYX_APP_COMMAND(cmd::ID_SMOOTH_FIRST + 2, ctx) {
    OnSmoothingCommand(ctx, cmd::ID_SMOOTH_FIRST + 2);
}
SONALYX_APP_COMMAND(cmd::ID_SMOOTH_FIRST + 3, ctx) {
    OnSmoothingCommand(ctx, cmd::ID_SMOOTH_FIRST + 3);
}
SONALYX_APP_COMMAND(cmd::ID_SMOOTH_FIRST + 4, ctx) {
    OnSmoothingCommand(ctx, cmd::ID_SMOOTH_FIRST + 4);
}
SONALYX_APP_COMMAND(cmd::ID_SMOOTH_LAST, ctx) {
    OnSmoothingCommand(ctx, cmd::ID_SMOOTH_LAST);
}
SONALYX_APP_COMMAND(cmd::ID_VIEW_DELAY_FINDER, ctx) {
    OnToggleDelayFinder(ctx.doc);
}
SONALYX_APP_COMMAND(cmd::ID_VIEW_REMOVE_DELAY, ctx) {
    OnToggleRemoveDelay(ctx.doc);
}
SONALYX_APP_COMMAND(cmd::ID_REF_STORE, ctx) {
    StoreReference(ctx.doc);
}
SONALYX_APP_COMMAND(cmd::ID_REF_LOAD, ctx) {
    OnLoadReference(ctx.doc);
}
SONALYX_APP_COMMAND(cmd::ID_REF_SHOW, ctx) {
    // The dialog lists the reference traces in document order. After OK, entry i of Shown() goes
    // to trace i, one ShowReference call per listed trace. Cancel returns before any trace
    // changes.
    CReferenceDlg dlg(ctx.doc, ctx.parent);
    if (dlg.exec() != QDialog::Accepted) return;
    const std::vector<bool> shown = dlg.Shown();
    for (std::size_t i = 0; i < shown.size(); ++i)
        ShowReference(ctx.doc, static_cast<int>(i), shown[i]);
}
SONALYX_APP_COMMAND(cmd::ID_REF_DIFFERENCE, ctx) {
    OnToggleDifferenceView(ctx.doc);
}
SONALYX_APP_COMMAND(cmd::ID_REF_CLEAR, ctx) {
    ClearReferences(ctx.doc);
}
