/*
 * Adapts the spectrum analyzer panel to the 3D analyzer around a CSpec3DEngine. Start allocates
 * the row histories and resets the view before the base start runs. Close clears live view after
 * the base Close. The averaging, theta and phi spins are refused while running; otherwise they
 * discard the partial averaging before changing their clamped document value. The texts map the
 * stored exponents and steps to display numbers.
 */
#include "sound/spectrum3d/Spec3DPanel.h"

#include "document/CKymoDoc.h"
#include "document/DataKinds.h"
#include "document/DocumentUi.h"
#include "sound/RealtimeCodes.h"
#include "sound/engine/SoundMessages.h"
#include "sound/spectrum/LiveSpectrum.h"
#include "sound/spectrum3d/CSpec3DEngine.h"
#include "sound/spectrum3d/Spectrum3dSetUp.h"

#include <algorithm>
#include <memory>

namespace {
constexpr int kMaxAvgExp = 7;
constexpr int kMinTheta = -13, kMaxTheta = -5;
constexpr int kMinPhi = 3, kMaxPhi = 7;
} // namespace

int AverageCount3d(int exp) {
    // An exponent of 0 or below means no averaging (count 1). Otherwise the count is 5 shifted by
    // the exponent, capped at 7: exponent 3 gives 40, and 7 or more gives 640.
    return exp <= 0 ? 1 : 5 << std::min(exp, kMaxAvgExp);
}

CSpec3DPanel::CSpec3DPanel(CKymoDoc& doc, ISoundCard& card)
    : CSpecAnaPanel(doc, std::make_unique<CSpec3DEngine>(card, doc)) {
    Engine().SetRequestCode(realtime::kSpectrum3d);
    m_doc.m_nAvgCount3D = AverageCount3d(m_doc.m_nAvgExp3D);
}

CSpec3DEngine& CSpec3DPanel::Engine3d() const {
    return static_cast<CSpec3DEngine&>(const_cast<CSpec3DPanel*>(this)->Engine());
}

bool CSpec3DPanel::OnStart() {
    if (IsRunning()) {
        m_doc.Ui().ShowMessage(sndmsg::kMeasuring);
        return false;
    }
    // The histories are re-allocated on every start, which also rewinds m_nRow3D to 0.
    if (!Allocate3dHistory(m_doc)) {
        m_doc.Ui().ShowMessage(sndmsg::kAllocFailed, MessageIcon::Error);
        return false;
    }
    Engine3d().ClearStoppedAtEnd();
    m_doc.m_nAvgCount3D = AverageCount3d(m_doc.m_nAvgExp3D);
    m_doc.m_bLiveView = 1;
    m_doc.disp_mode1 = kind::Spectrum3dStart;
    m_doc.m_bRealBusy = 0;
    m_doc.UpdateAllViews();
    Engine3d().SetPriorityBoost(true, m_doc.m_nProcessPriority, m_doc.m_nThreadPriority);
    return CSpecAnaPanel::OnStart();
}

void CSpec3DPanel::Close() {
    CSpecAnaPanel::Close();
    m_doc.m_bLiveView = 0;
}

bool CSpec3DPanel::SpinAllowed() {
    if (IsRunning()) {
        m_doc.Ui().ShowMessage(sndmsg::kMeasuring);
        return false;
    }
    // A changed setting invalidates a partly averaged row, so the accumulators and update count
    // are reset.
    m_doc.m_nRealUpdates = 0;
    ClearAccumulators(m_doc);
    return true;
}

void CSpec3DPanel::OnAverageCountSpin(int delta) {
    if (!SpinAllowed()) return;
    m_doc.m_nAvgExp3D = std::clamp(m_doc.m_nAvgExp3D + delta, 0, kMaxAvgExp);
    m_doc.m_nAvgCount3D = AverageCount3d(m_doc.m_nAvgExp3D);
}

void CSpec3DPanel::OnThetaSpin(int delta) {
    if (!SpinAllowed()) return;
    m_doc.m_nTheta3D = std::clamp(m_doc.m_nTheta3D + delta, kMinTheta, kMaxTheta);
}

void CSpec3DPanel::OnPhiSpin(int delta) {
    if (!SpinAllowed()) return;
    m_doc.m_nPhi3D = std::clamp(m_doc.m_nPhi3D + delta, kMinPhi, kMaxPhi);
}

void CSpec3DPanel::OnRepeat() {
    m_doc.m_bStopAtEnd3D = m_doc.m_bStopAtEnd3D ? 0 : 1;
}

std::string CSpec3DPanel::AverageCountText() const {
    return std::to_string(AverageCount3d(m_doc.m_nAvgExp3D));
}

std::string CSpec3DPanel::ThetaText() const {
    // Theta steps -13 .. -5 show as -35 .. 45; for example, -9 gives 5.
    return std::to_string(10 * m_doc.m_nTheta3D + 95);
}

std::string CSpec3DPanel::PhiText() const {
    // Phi steps 3 .. 7 show as 35 .. 75.
    return std::to_string(10 * m_doc.m_nPhi3D + 5);
}

bool CSpec3DPanel::RepeatOn() const {
    // Repeat is the inverse of the stop-at-end flag that OnRepeat toggles.
    return m_doc.m_bStopAtEnd3D == 0;
}

bool CSpec3DPanel::StoppedAtEnd() const {
    return Engine3d().StoppedAtEnd();
}
