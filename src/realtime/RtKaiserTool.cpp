/*
 * Kaiser-window variant of the FIR tool. Its settings are copied from the document at
 * construction, checked and turned into taps on each design, and copied back in BeforeClose. Check
 * runs its field tests in a fixed order, and the first failure wins. DesignTaps records the
 * failing field in m_failed for the dialog, shows the message, and refuses any design whose tap
 * count lies outside 1 ... kRtMaxFirTaps. A slider move updates the cut-offs and redesigns through
 * OnDesignChanged.
 */
#include "realtime/RtKaiserTool.h"

#include "document/CKymoDoc.h"
#include "dsp/FloatToInt.h"
#include "filters/CoefFile.h"
#include "filters/FilterMessages.h"
#include "filters/KaiserFir.h"
#include "realtime/RtMessages.h"

namespace {

FirFieldError Fail(FirField field, std::string message) {
    return {field, std::move(message)};
}

std::string TooManyTaps(int taps) {
    // The message is formatted twice: first with the tap limit, then with the count that exceeded
    // it.
    return FormatCount(FormatCount(rtmsg::kKaiserTooManyTaps, kRtMaxFirTaps).c_str(), taps);
}

} // namespace

CRtKaiserTool::CRtKaiserTool(CKymoDoc& doc, ISoundCard& card) : CRtFirTool(doc, card) {
    m_settings.shape = doc.m_nFilterShape;
    m_settings.cutLow = doc.m_fCutLow;
    m_settings.cutHigh = doc.m_fCutHigh;
    m_settings.atten = doc.m_fAtten;
    m_settings.transition = doc.m_fTransition;
    m_sliders.Place(m_settings.cutLow, m_settings.cutHigh);
}

std::optional<FirFieldError> CRtKaiserTool::Check(const KaiserSettings& s, int fs) {
    const bool two = shape::HasTwoEdges(s.shape);
    const float nyq = static_cast<float>(fs) * 0.5f;
    const float d = s.transition;
    // A low-pass puts its transition band above cutLow, so cutLow + d must stay below Nyquist: fs
    // 48000, cutLow 23000 and d 1500 give 24500 > 24000 and fail. Other shapes test cutLow alone.
    const float lowEdge = s.shape == shape::LowPass ? s.cutLow + d : s.cutLow;
    if (lowEdge > nyq) return Fail(FirField::CutLow, rtmsg::kKaiserLowNyquist);
    if (two && s.cutHigh + d > nyq) return Fail(FirField::CutHigh, rtmsg::kKaiserHighNyquist);
    // The negated form also rejects NaN, which a plain d <= 0 test would let through.
    if (!(d > 0.0f)) return Fail(FirField::Transition, rtmsg::kKaiserTransition);
    if (!(s.cutLow > 0.0f)) return Fail(FirField::CutLow, rtmsg::kKaiserCutPositive);
    if (two && !(s.cutHigh > 0.0f)) return Fail(FirField::CutHigh, rtmsg::kKaiserCutPositive);
    // cutLow 1000, d 500 and cutHigh 1400 fail, because 1500 is not below 1400.
    if (two && !(s.cutLow + d < s.cutHigh)) return Fail(FirField::CutLow, rtmsg::kKaiserBandOrder);
    if (!(s.atten >= 10.0f && s.atten <= 90.0f)) return Fail(FirField::Atten, rtmsg::kKaiserAtten);
    return std::nullopt;
}

bool CRtKaiserTool::DesignTaps(int fs, std::vector<double>& taps) {
    m_failed.reset();
    if (const auto e = Check(m_settings, fs)) {
        m_failed = e->field;
        m_doc.Ui().ShowMessage(e->message);
        return false;
    }
    const double count = KaiserDesignTaps(m_settings, fs);
    KaiserFir fir;
    // The estimate is checked before DesignKaiser runs, so an estimate outside 1 ... kRtMaxFirTaps
    // skips the design and leaves n at 0.
    const int n = count >= 1.0 && count <= kRtMaxFirTaps ? DesignKaiser(fir, m_settings, fs) : 0;
    if (n <= 0 || n > kRtMaxFirTaps) {
        m_failed = FirField::Transition;
        // When no design ran, the estimate is reported instead, saturated to 0 ... 1e9 so that it
        // fits the int in the message.
        m_doc.Ui().ShowFirNotice(TooManyTaps(n > 0 ? n : SaturateToRange(count, 0, 1000000000)));
        return false;
    }
    taps.resize(static_cast<std::size_t>(n));
    fir.CopyTaps(taps.data());
    // Only a successful design updates m_nLastTaps, which BeforeClose writes back to the document.
    m_nLastTaps = n;
    return true;
}

FirSaveInfo CRtKaiserTool::SaveInfo() const {
    return {"Win_Kaiser", FirShapeName(m_settings.shape), m_settings.cutLow,
            shape::HasTwoEdges(m_settings.shape) ? m_settings.cutHigh : 0.0};
}

void CRtKaiserTool::OnCutSlider(int which, int position) {
    m_sliders.Move(which, position, m_settings.cutLow, m_settings.cutHigh);
    OnDesignChanged();
}

void CRtKaiserTool::BeforeClose() {
    m_doc.m_nFilterShape = m_settings.shape;
    m_doc.m_fCutLow = m_settings.cutLow;
    m_doc.m_fCutHigh = m_settings.cutHigh;
    m_doc.m_fAtten = m_settings.atten;
    m_doc.m_fTransition = m_settings.transition;
    // 0 means no design has succeeded, so the document's tap count is left as it was.
    if (m_nLastTaps > 0) m_doc.m_nKaiserTaps = m_nLastTaps;
}
