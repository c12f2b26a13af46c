/*
 * Turns a response drawn on a logarithmic grid into FIR taps. OnLeftSide starts a point list,
 * OnClick appends points from left to right, and OnRightSide closes the list, sets the document
 * rate and calls DesignAt. DesignAt samples the curve at the DFT bins, inverse-transforms the
 * result and windows it. The grid spins clear everything through Discard, while a window change
 * designs again from the kept points. DesignTaps only repeats a design that already succeeded, and
 * OnSave writes the taps kept from the last design.
 */
#include "realtime/FreeFilterTool.h"

#include "document/CKymoDoc.h"
#include "document/DataKinds.h"
#include "dsp/Dft.h"
#include "dsp/Fft.h"
#include "dsp/WindowKinds.h"
#include "realtime/RtMessages.h"
#include "sound/RealtimeCodes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

double freegrid::FrequencyOfX(double x) {
    // x = 0 is 10 Hz and every 97 pixels is one decade, so x = 97 gives 100 Hz.
    return std::pow(10.0, 1.0 + x / kPixelsPerDecade);
}

double freegrid::XOfFrequency(double f) {
    return kPixelsPerDecade * (std::log10(f) - 1.0);
}

double freegrid::LevelOfY(double y, double top, double range) {
    // Example with top 10 and range 100: y = 23 gives 10 dB and y = 230 gives -90 dB.
    return top - range + (kBottom - y) * range / (kBottom - kTop + 0.0);
}

double freegrid::YOfLevel(double db, double top, double range) {
    return kBottom - (db - (top - range)) * (kBottom - kTop) / range;
}

CFreeFilterTool::CFreeFilterTool(CKymoDoc& doc, ISoundCard& card) : CRtFirTool(doc, card) {
    m_engine->SetPeakMeters(true);
}

void CFreeFilterTool::Discard() {
    StopSound();
    m_points.clear();
    m_bDrawing = false;
    m_bFinished = false;
    m_bDesigned = false;
    m_taps.clear();
}

void CFreeFilterTool::OnLeftSide(double y) {
    StopSound();
    m_points.clear();
    m_points.push_back({freegrid::kLeft, y});
    m_bDrawing = true;
    m_bFinished = false;
}

bool CFreeFilterTool::OnClick(double x, double y) {
    if (!m_bDrawing) return false;
    if (static_cast<int>(m_points.size()) >= freegrid::kMaxPoints) {
        m_doc.Ui().ShowMessage(rtmsg::kTooManyPoints);
        // The drawing restarts from the left edge at the first point's height, so the 49 points
        // already placed are lost.
        OnLeftSide(m_points.front().y);
        return false;
    }
    // Points must move strictly to the right, which keeps every segment's run b.x - a.x positive
    // for the slope in DesignAt.
    if (!(x > m_points.back().x) || !(x > 2.0 && x <= freegrid::kRight) ||
        !(y > 22.0 && y <= freegrid::kBottom))
        return false;
    m_points.push_back({x, y});
    return true;
}

bool CFreeFilterTool::OnRightSide(double y) {
    if (!m_bDrawing) {
        m_doc.Ui().ShowMessage(rtmsg::kNotDrawing);
        return false;
    }
    if (!(y >= freegrid::kTop && y <= freegrid::kBottom)) return false;
    // A click already at the right edge is replaced, so two points never share x = kRight.
    if (m_points.back().x >= freegrid::kRight) m_points.pop_back();
    m_points.push_back({freegrid::kRight, y});
    m_bDrawing = false;
    m_bFinished = true;
    m_doc.disp_mode0 = subreq::ForwardResult;
    m_doc.disp_mode1 = kind::Spectrum;
    const int fs = Rate();
    m_doc.m_nMeasRate = RtMeasRateOfIndex(RateIndex());
    m_doc.m_nSamplesPerSec = fs;
    m_doc.m_fDt = 1.0f / static_cast<float>(fs);
    std::vector<double> taps;
    m_bDesigned = DesignAt(fs, taps);
    if (m_bDesigned) {
        m_taps = std::move(taps);
        m_doc.UpdateAllViews();
    }
    return m_bDesigned;
}

void CFreeFilterTool::SetWindowEntry(int entry) {
    m_nWindowEntry = std::clamp(entry, 0, rtwindow::kCount - 1);
    // Before a drawing is finished the entry is only stored, and it takes effect at the next
    // design.
    if (!m_bFinished) return;
    StopSound();
    std::vector<double> taps;
    m_bDesigned = DesignAt(Rate(), taps);
    if (m_bDesigned) m_taps = std::move(taps);
}

bool CFreeFilterTool::RangeSpinsEnabled() const {
    return !m_bDrawing;
}

void CFreeFilterTool::OnGridTopSpin(int delta) {
    if (!RangeSpinsEnabled()) return;
    m_nTop = std::clamp(m_nTop + 10 * delta, -50, 50);
    // The grid's top and range change what the drawn heights mean in dB, so the drawing and any
    // design are dropped.
    Discard();
}

void CFreeFilterTool::OnGridRangeSpin(int delta) {
    if (!RangeSpinsEnabled()) return;
    m_nRange = std::clamp(m_nRange + 10 * delta, 10, 200);
    Discard();
}

namespace {

// Unscaled inverse DFT of n points in place: the radix-2 transform inside the Dft engine for a
// power of two (exact for a flat response), the chirp Dft for any other length. False when the
// plan cannot be made.
bool InverseTransform(std::vector<float>& re, std::vector<float>& im) {
    const int n = static_cast<int>(re.size());
    DftPlan plan;
    if ((n & (n - 1)) == 0) {
        Fft fft;
        if (fft.Init(plan, n) != 0) return false;
        fft.Transform(plan, 1, re.data(), im.data());
        fft.Free(plan);
        return true;
    }
    Dft dft;
    if (dft.Init(plan, n, n) != 0) {
        dft.Free(plan);
        return false;
    }
    dft.Transform(plan, 1, re.data(), im.data());
    dft.Free(plan);
    return true;
}

} // namespace

bool CFreeFilterTool::DesignAt(int fs, std::vector<double>& taps) {
    IDocumentUi& ui = m_doc.Ui();
    const int n = m_nTaps;
    if (n < freegrid::kMinTaps || n > freegrid::kMaxTaps) {
        ui.ShowMessage(rtmsg::kFreeTapRange);
        return false;
    }
    if (m_points.size() < 2) return false;
    m_doc.m_nPoints = n;
    const int windowKind = m_nWindowEntry + 1;
    m_doc.MakeWindow(0, m_doc.m_bFromToolbar, windowKind, n);
    const std::vector<float> w(m_doc.m_fWindow.begin(), m_doc.m_fWindow.begin() + n);

    // Desired response: the drawn curve at the bins 1 ... N/2 - 1, then the mirror.
    std::vector<float> re(static_cast<std::size_t>(n), 0.0f), im(static_cast<std::size_t>(n), 0.0f);
    const double x0 = m_points.front().x;
    const double T = m_nTop, R = m_nRange;
    for (int i = 1; i < n / 2; ++i) {
        // phi is the bin frequency in decades above 10 Hz. For example, fs = 48000, N = 256 and i
        // = 1 give 187.5 Hz, a phi of about 1.27, or about 123 pixels.
        const double phi = std::log10(static_cast<double>(fs) * i / n) - 1.0;
        for (std::size_t j = 0; j + 1 < m_points.size(); ++j) {
            const FreePoint& a = m_points[j];
            const FreePoint& b = m_points[j + 1];
            // The first segment whose right end, plus a 0.031-decade margin, lies beyond phi is
            // used, and the height is interpolated along it; bins beyond every segment stay 0.
            if (!((b.x - x0) / freegrid::kPixelsPerDecade + 0.031 > phi)) continue;
            const double y =
                a.y + (b.y - a.y) / (b.x - a.x) * (freegrid::kPixelsPerDecade * phi - a.x);
            // The pixel height becomes dB between T (at kTop) and T - R (at kBottom), and
            // 10^(dB/20) then gives the linear gain, so -20 dB becomes 0.1.
            const double level =
                T - R - (y - freegrid::kBottom) * R / (freegrid::kBottom - freegrid::kTop);
            re[i] = static_cast<float>(std::pow(10.0, 0.05 * level));
            break;
        }
    }
    // DC has no place on the log grid, so bin 0 takes bin 1's gain.
    re[0] = re[n - 1] = re[1];
    for (int i = 1; i < n / 2; ++i) {
        re[n - 1 - i] = re[i];
        im[n - 1 - i] = -im[i];
    }
    // The unrotated desired response is copied to the document before the transform overwrites re
    // and im, so the response display can still show it.
    std::copy(re.begin(), re.end(), m_doc.m_fRe.begin());
    std::copy(im.begin(), im.end(), m_doc.m_fIm.begin());

    if (!InverseTransform(re, im)) {
        ui.ShowMessage(rtmsg::kIdftInitFailed);
        return false;
    }
    std::copy(re.begin(), re.end(), m_doc.m_fWave1.begin());
    taps.assign(static_cast<std::size_t>(n), 0.0);
    const int half = n / 2;
    for (int k = 0; k < n; ++k) {
        // Rotating by N/2 moves the peak at index 0 to the middle: with N = 256, tap 0 takes
        // re[128] and tap 128 takes re[0]. Dividing by n scales the unscaled inverse transform.
        taps[k] = static_cast<double>(w[k]) * re[(k + half) % n] / n;
        m_doc.m_fWork1[k] = re[k] * w[(k + half) % n] / n;
    }
    return true;
}

bool CFreeFilterTool::DesignTaps(int fs, std::vector<double>& taps) {
    // Only a design that already succeeded from a finished drawing can be repeated at the start
    // rate.
    if (!m_bDesigned) {
        m_doc.Ui().ShowMessage(rtmsg::kFreeNoDesign);
        return false;
    }
    return DesignAt(fs, taps);
}

void CFreeFilterTool::AfterDesign() {
    // The monitor's window and transform for the N points of the design.
    m_doc.MakeWindow(0, 0, wnd::Kaiser, m_doc.m_nPoints);
    m_doc.RebuildTwiddleTables();
    // The monitor code makes the engine hand over the filtered signal's spectrum instead of the
    // design.
    m_nDisplay = rtdisplay::Monitor;
    m_engine->SetMonitorCode(realtime::kFilterSpectrum);
}

int CFreeFilterTool::OnSave() {
    if (!m_bDesigned || m_taps.empty()) {
        m_doc.Ui().ShowMessage(rtmsg::kFreeNoDesign);
        return 0;
    }
    return WriteTaps("Empty");
}

std::string CFreeFilterTool::ConvolutionText() const {
    char text[64];
    std::snprintf(text, sizeof text, "Conv_Time=%5.3fms", m_engine->FilterMilliseconds());
    return text;
}

std::string CFreeFilterTool::RemainingText() const {
    if (m_bDrawing) {
        char text[96];
        std::snprintf(text, sizeof text, "あと残すところ%dﾎﾟｲﾝﾄです。",
                      freegrid::kMaxPoints - static_cast<int>(m_points.size()));
        return text;
    }
    return m_bDesigned ? "Listen to your Sound!!!" : "";
}

std::string CFreeFilterTool::TapCountText() const {
    char text[48];
    std::snprintf(text, sizeof text, "Coef=%d個", m_nTaps);
    return text;
}
