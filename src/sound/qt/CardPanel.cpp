/*
 * Returns the chosen sound card, or nullptr after reporting through the document's interface.
 */
#include "sound/qt/CardPanel.h"

#include "document/CKymoDoc.h"

#include "sound/engine/SoundReports.h"
#include "sound/qt/ChosenCard.h"

ISoundCard* CardOrReport(AppCommandContext& ctx) {
    ISoundCard* card = ChosenCard(ctx);
    if (!card) ReportNoSoundCard(ctx.doc.Ui());
    return card;
}
