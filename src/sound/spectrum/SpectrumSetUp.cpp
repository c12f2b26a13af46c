// The spectrum analyzer's set-up and the finish step of the spectrum analyzer and the correlation
// meter.
#include "sound/spectrum/SpectrumSetUp.h"

#include "document/CKymoDoc.h"
#include "document/DataKinds.h"
#include "sound/settings/MeasConditions.h"
#include "sound/settings/MeasurementSetUp.h"

// Delegates to BeginBlockInstrument with both trailing flags false and returns its result
// unchanged.
int BeginSpectrumAnalyzer(CKymoDoc& doc, ISoundCard* card, bool fromToolbar) {
    return BeginBlockInstrument(doc, card, fromToolbar, false, false);
}

void FinishSpectrumAnalyzer(CKymoDoc& doc) {
    // A positive update count means at least one block was analysed, so the last result's kind
    // stays for display; otherwise kind None clears it.
    if (doc.m_nRealUpdates > 0) {
        const bool mono = doc.m_nMeasCh == meas::kMono;
        if (!doc.m_bCorrMode)
            doc.disp_mode1 = mono ? kind::Spectrum1 : kind::Spectrum2;
        else if (doc.m_bDualCh)
            doc.disp_mode1 = kind::CrossCorr;
        else
            doc.disp_mode1 = mono ? kind::AutoCorr1 : kind::AutoCorr2;
        // Mono results show channel 1 only, stereo results show both channels.
        doc.disp_mode3 = mono ? chan::Ch1 : chan::Both;
    } else {
        doc.disp_mode1 = kind::None;
    }
    doc.ReleaseWaveImage();
    doc.m_bRealBusy = 0;
    doc.UpdateAllViews();
}
