// The 3D spectrum analyzer's set-up before its panel opens, the row histories and the finish
// step after the panel closed.
#include "sound/spectrum3d/Spectrum3dSetUp.h"

#include "document/CKymoDoc.h"
#include "document/DataKinds.h"
#include "document/DocumentLimits.h"
#include "sound/settings/MeasConditions.h"
#include "sound/settings/MeasurementSetUp.h"
#include "sound/spectrum/LiveSpectrum.h"

#include <algorithm>
#include <memory>
#include <new>

int Begin3dSpectrum(CKymoDoc& doc, ISoundCard* card, bool logAxis, bool fromToolbar) {
    // Averaging restarts, and single-channel spectrum mode is forced, before the shared
    // measurement set-up runs.
    ClearAccumulators(doc);
    doc.m_nRealUpdates = 0;
    doc.m_bDualCh = 0;
    doc.m_bCorrMode = 0;
    doc.m_bLogAxis = logAxis ? 1 : 0;
    // The toolbar flag is raised only for the duration of SetUpMeasurement and is cleared
    // afterwards, whatever the result.
    doc.m_bFromToolbar = fromToolbar ? 1 : 0;
    MeasConditionMode mode;
    mode.allow8Bit = true;
    const int ok = SetUpMeasurement(doc, card, mode);
    doc.m_bFromToolbar = 0;
    // The averaging count comes from the stored exponent: 1 for 0 or below, else 5 << exponent
    // (exponent 2 gives 20).
    doc.m_nAvgCount3D = doc.m_nAvgExp3D <= 0 ? 1 : 5 << doc.m_nAvgExp3D;
    return ok;
}

void Release3dHistory(CKymoDoc& doc) {
    doc.m_pHistory3D1.reset();
    doc.m_pHistory3D2.reset();
    doc.m_nBins3D = 0;
}

int Allocate3dHistory(CKymoDoc& doc) {
    Release3dHistory(doc);
    doc.m_nRow3D = 0;
    const int bins = doc.m_nPoints / 2;
    // Each history holds kHistoryRows3D rows of N/2 floats; for example, N = 4096 gives 2048 bins
    // per row.
    const std::size_t floats = static_cast<std::size_t>(bins) * limits::kHistoryRows3D;
    try {
        doc.m_pHistory3D1 = std::make_unique<float[]>(floats);
        if (doc.m_nChannel == 2) doc.m_pHistory3D2 = std::make_unique<float[]>(floats);
    } catch (const std::bad_alloc&) {
        doc.m_pHistory3D1.reset();
        doc.m_pHistory3D2.reset();
        return 0;
    }
    doc.m_nBins3D = bins;
    return 1;
}

const float* History3dRow(const CKymoDoc& doc, int channel, int row) {
    const float* history = channel == 2 ? doc.m_pHistory3D2.get() : doc.m_pHistory3D1.get();
    // Channel 2 reads the second history and any other channel reads the first. Rows outside 0 ..
    // kHistoryRows3D-1 give nullptr.
    if (!history || row < 0 || row >= limits::kHistoryRows3D) return nullptr;
    return history + static_cast<std::size_t>(row) * doc.m_nBins3D;
}

void Finish3dSpectrum(CKymoDoc& doc, bool measured) {
    doc.m_bLiveView = 0;
    doc.disp_mode1 = measured ? kind::Spectrum3dFinished : kind::None;
    doc.ReleaseWaveImage();
    doc.m_bRealBusy = 0;
    doc.UpdateAllViews();
}
