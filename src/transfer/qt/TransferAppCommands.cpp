// Desktop handler of the coefficient transfer.
#include "app/AppCommands.h"
#include "document/CKymoDoc.h"
#include "document/CommandIds.h"
#include "transfer/qt/CCoefTransferDlg.h"

SONALYX_APP_COMMAND(cmd::ID_COEF_TRANSFER, ctx) {
    RunCoefTransfer(ctx.doc, ctx.parent);
}
