// The servo analyzer's set-up before its panel opens and its finish step after it closed.
#include "sound/servo/ServoSetUp.h"

#include "document/CKymoDoc.h"
#include "document/DataKinds.h"
#include "document/TransferDelay.h"
#include "sound/engine/SoundCard.h"
#include "sound/engine/SoundReports.h"
#include "sound/servo/LiveCoherence.h"
#include "sound/servo/ServoExcitation.h"
#include "sound/servo/ServoMessages.h"
#include "sound/settings/MeasConditions.h"
#include "sound/settings/MeasMessages.h"
#include "sound/settings/MeasurementSetUp.h"
#include "sound/spectrum/LiveSpectrum.h"

int BeginServoAnalyzer(CKymoDoc& doc, ISoundCard* card, bool fromToolbar) {
    WaveInCaps caps;
    if (!card || card->GetInDevCaps(caps) != mmres::NoError) {
        ReportNoSoundCard(doc.Ui());
        return 0;
    }
    ClearAccumulators(doc);
    doc.m_nRealUpdates = 0;
    doc.m_bDualCh = 1;
    doc.m_bCorrMode = 0;
    if (doc.m_nMeasBits == meas::kBits8) {
        doc.Ui().ShowMessage(servomsg::kNo8Bit);
        doc.m_nMeasBits = meas::kBits16;
    } else if (doc.m_nMeasBits != meas::kBits16) {
        doc.Ui().ShowMessage(measmsg::kWidth16Only);
        doc.m_nMeasBits = meas::kBits16;
    }
    // The conditions dialog opens in stereo for the servo analyzer; the stored channels change
    // only when it is accepted.
    doc.m_nExcitation = doc.m_nExcitation >= 0 && doc.m_nExcitation < servo::kCount
                            ? doc.m_nExcitation
                            : servo::kDefault;
    MeasConditionMode mode;
    mode.allow8Bit = false;
    mode.twoChannel = true;
    mode.tspExcitation = servo::IsTsp(doc.m_nExcitation);
    doc.m_bFromToolbar = fromToolbar ? 1 : 0;
    const int ok = SetUpMeasurement(doc, card, mode);
    doc.m_bFromToolbar = 0;
    return ok;
}

void FinishServoAnalyzer(CKymoDoc& doc) {
    if (doc.m_nRealUpdates > 0) {
        // The last (or averaged) H is in m_fRe/m_fIm: its impulse response, as a servo result.
        doc.MakeImpulseResponse();
        doc.disp_mode1 = kind::Transfer;
        doc.disp_mode2 = present::LogMagAuto;
        KeepLiveCoherence(doc);
        UpdateTransferDelay(doc);
    } else {
        doc.OnStopPlay();
        doc.disp_mode1 = kind::None;
    }
    doc.ReleaseWaveImage();
    doc.m_bRealBusy = 0;
    doc.UpdateAllViews();
}
