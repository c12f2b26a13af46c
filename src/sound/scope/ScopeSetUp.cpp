// The oscilloscope's set-up, its scope-display request and its finish step.
#include "sound/scope/ScopeSetUp.h"

#include "document/CKymoDoc.h"
#include "document/DataKinds.h"
#include "document/DocumentLimits.h"
#include "sound/generator/SigGenMessages.h"
#include "sound/scope/ScopeMessages.h"
#include "sound/scope/ScopeSweeps.h"
#include "sound/settings/MeasConditions.h"
#include "sound/settings/MeasMessages.h"

#include <algorithm>

namespace {
// When a width above 16 bits is forced down, m_nTopLevel drops by 100 and its step by 10.
constexpr int kTopLevelDrop = 100;
constexpr int kCaptureHead = 44;

// The scope display shows 16-bit stereo at `rate` (the format fields); a recording is set aside
// until the finish step knows whether a sweep replaced it. The sweep length goes to m_nPoints.
void PrepareScopeDisplay(CKymoDoc& doc, int rate, int over) {
    doc.HoldWave();
    doc.SetWaveFormat(kCaptureHead, rate, 16, 1, 0);
    doc.m_nBitsPerSample = 16;
    // Clamped before SweepFrames, which also clamps, so the stored index stays within 1 to 11.
    doc.m_nScopeSweep = std::clamp(doc.m_nScopeSweep, scope::kMinSweep, scope::kMaxSweep);
    doc.m_nPoints = scope::SweepFrames(doc.m_nScopeSweep, rate, over);
    doc.m_fDt = 1.0f / static_cast<float>(rate);
    // Zeroed so that FinishOscilloscope can tell whether any sweep was shown.
    doc.m_nRealUpdates = 0;
    doc.m_bRealBusy = 0;
}

// Gives 4 for X-Y, 2 for both channels, 1 for ch1 alone, and 3 otherwise.
int ScopeShow(const CKymoDoc& doc) {
    if (doc.m_bScopeXY) return 4;
    if (doc.m_bScopeCh1 && doc.m_bScopeCh2) return 2;
    return doc.m_bScopeCh1 ? 1 : 3;
}
} // namespace

// The stored rate index only triggers the warning. The run's rate comes from the document's sample
// rate, so 22050 Hz runs at 48000 Hz. Returns 0 only when no channel is selected.
int BeginOscilloscope(CKymoDoc& doc) {
    const int stored = meas::RateOfIndex(doc.m_nMeasRate);
    if (doc.m_nMeasRate < 0 || doc.m_nMeasRate >= meas::kRateCount ||
        scope::SupportedRate(stored) != stored) {
        doc.Ui().ShowMessage(scopemsg::kRateOnly);
        doc.m_nMeasRate = meas::kRate48000;
    }
    const int rate = scope::SupportedRate(doc.m_nSamplesPerSec);
    doc.m_nMeasRate = meas::IndexOfRate(rate);
    if (doc.m_nMeasBits != meas::kBits16) {
        doc.Ui().ShowMessage(measmsg::kWidth16Only);
        if (doc.m_nMeasBits > meas::kBits16) {
            doc.m_nTopLevelStep -= kTopLevelDrop / 10;
            doc.m_nTopLevel -= kTopLevelDrop;
        }
        doc.m_nMeasBits = meas::kBits16;
    }
    if (!doc.m_bScopeCh1 && !doc.m_bScopeCh2) {
        doc.Ui().ShowMessage(measmsg::kBadChannels);
        return 0;
    }
    // Any factor other than 4 becomes 1.
    doc.m_nScopeOver = doc.m_nScopeOver == 4 ? 4 : 1;
    PrepareScopeDisplay(doc, rate, doc.m_nScopeOver);
    return 1;
}

void ShowScopeSweep(CKymoDoc& doc, int over, int step) {
    doc.m_nScopeOver = over;
    doc.m_fDt = static_cast<float>(std::max(step, 1)) / static_cast<float>(doc.m_nSamplesPerSec);
    ++doc.m_nRealUpdates;
    doc.disp_mode1 = kind::LiveScope;
    doc.m_nScopeShow = ScopeShow(doc);
    doc.UpdateAllViews();
}

// If any sweep was shown, the held recording is dropped and the last sweep becomes the record at
// its oversampled length, capped at the wave capacity. Otherwise the held recording comes back,
// and if there is none the display kind becomes None.
void FinishOscilloscope(CKymoDoc& doc) {
    if (doc.m_nRealUpdates > 0) {
        doc.DropHeldWave();
        doc.ReleaseWaveImage();
        const int over = doc.m_nScopeOver == 4 ? 4 : 1;
        doc.m_nPoints = std::min(doc.m_nPoints * over, limits::kWaveCapacity);
        doc.m_fDt = doc.m_fDt / static_cast<float>(over);
        // The record keeps the display it was shown with, and saves it with an "OSC1" file.
        doc.m_nScopeShow = ScopeShow(doc);
        doc.m_scope.m_nRangeExp1 = doc.m_nCh1RangeExp;
        doc.m_scope.m_nRangeExp2 = doc.m_nCh2RangeExp;
        doc.m_scope.m_nPosStep1 = doc.m_bFixedPositions ? 5 : doc.m_nCh1PositionStep;
        doc.m_scope.m_nPosStep2 = doc.m_bFixedPositions ? -5 : doc.m_nCh2PositionStep;
        doc.m_scope.Derive();
        doc.disp_mode1 = kind::Scope;
    } else if (!doc.RestoreHeldWave()) {
        // Nothing was shown: a recording set aside comes back as it was.
        doc.disp_mode1 = kind::None;
    }
    doc.m_bRealBusy = 0;
    doc.UpdateAllViews();
}

// Warns about an unsupported stored rate without resetting it, raises 8 bits to 16, and keeps the
// width code within 1 to 3. It shows both channels when none are selected, always returns 1, and
// displays without oversampling.
int BeginSignalGenerator(CKymoDoc& doc) {
    const int stored = meas::RateOfIndex(doc.m_nMeasRate);
    if (doc.m_nMeasRate < 0 || doc.m_nMeasRate >= meas::kRateCount ||
        scope::SupportedRate(stored) != stored)
        doc.Ui().ShowMessage(siggenmsg::kRateOnly);
    const int rate = scope::SupportedRate(doc.m_nSamplesPerSec);
    doc.m_nMeasRate = meas::IndexOfRate(rate);
    if (doc.m_nMeasBits == meas::kBits8) {
        doc.Ui().ShowMessage(siggenmsg::kWidth16Up);
        doc.m_nMeasBits = meas::kBits16;
    }
    doc.m_nMeasBits = std::clamp(doc.m_nMeasBits, 1, 3);
    doc.m_sigGen.rate = rate;
    doc.m_sigGen.widthCode = doc.m_nMeasBits;
    if (!doc.m_bScopeCh1 && !doc.m_bScopeCh2) doc.m_bScopeCh1 = doc.m_bScopeCh2 = 1;
    PrepareScopeDisplay(doc, rate, 1);
    return 1;
}
