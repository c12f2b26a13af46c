// Desktop handlers of the LMS adaptive filter and the software radio.
#include "app/AppCommands.h"
#include "document/CKymoDoc.h"
#include "document/CommandIds.h"
#include "document/CommandRules.h"
#include "realtime/qt/CLmsDlg.h"
#include "realtime/qt/CRadioDlg.h"
#include "sound/qt/CardPanel.h"

SONALYX_APP_COMMAND(cmd::ID_RT_FIR_LMS, ctx) {
    ctx.doc.m_nFirType = FirTypeForCommand(cmd::ID_RT_FIR_LMS);
    RunCardPanel<CLmsDlg>(ctx);
}

SONALYX_APP_COMMAND(cmd::ID_RADIO, ctx) {
    ctx.doc.m_nIirType = IirTypeForCommand(cmd::ID_RADIO);
    RunCardPanel<CRadioDlg>(ctx);
}
