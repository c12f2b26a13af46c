#pragma once

#include "app/AppCommands.h"

class ISoundCard;

// The card of the device choice for a panel that needs one: nullptr, after telling the user that
// there is no sound card, when none can be had.
ISoundCard* CardOrReport(AppCommandContext& ctx);

// Runs the modal panel `Dlg(doc, card, parent)` on the chosen card; without a card only the
// report of CardOrReport().
template <class Dlg> void RunCardPanel(AppCommandContext& ctx) {
    ISoundCard* card = CardOrReport(ctx);
    if (!card) return;
    Dlg dlg(ctx.doc, *card, ctx.parent);
    dlg.exec();
}
