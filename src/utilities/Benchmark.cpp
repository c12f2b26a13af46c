/*
 * Times one FFT, one DFT and one FIR convolution pass per Tick and turns them into a smoothed
 * score, a needle angle and a verdict. Start calls m_boost.Raise, writes the document's sine and
 * cosine tables for kPoints and allocates the work buffers. Stop calls m_boost.Restore, rebuilds
 * the document's twiddle tables and frees the buffers; the destructor calls Stop. Tick does
 * nothing until Start. If the DFT cannot be set up, Tick stops the run, calls onStopped and shows
 * a message.
 */
#include "utilities/Benchmark.h"

#include "document/AnalysisMessages.h"
#include "document/CKymoDoc.h"
#include "document/DataKinds.h"
#include "dsp/Dft.h"
#include "dsp/FftTables.h"
#include "filters/PcmFilters.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point from) {
    return std::chrono::duration<double, std::milli>(Clock::now() - from).count();
}

// The text is cut at 64 bytes; b is passed to every format but used only when the format has a
// second conversion.
std::string Printf(const char* format, double a, double b = 0.0) {
    char text[64];
    std::snprintf(text, sizeof text, format, a, b);
    return text;
}

std::string Count(const char* format, int a, int b = 0) {
    char text[64];
    std::snprintf(text, sizeof text, format, a, b);
    return text;
}

} // namespace

const char* const CBenchmark::kLegend[4] = {"DFT:Discrete Fourier Transform",
                                            "FFT:Fast Fourier Transform", "Conv:Convolution",
                                            "FastConv:Conv with FFT"};

CBenchmark::CBenchmark(CKymoDoc& doc) : m_doc(doc) {
    // The run replaces the document's twiddle tables: the view shows nothing meanwhile.
    m_doc.disp_mode1 = kind::None;
    m_doc.UpdateAllViews();
}

CBenchmark::~CBenchmark() {
    Stop();
}

void CBenchmark::Start() {
    if (m_bRunning) return;
    m_boost.Raise(0, 0);
    // The FFT below uses these document tables, so they must be written before any Tick.
    MakeFftTables(kPoints, m_doc.m_fSinTbl.data(), m_doc.m_fCosTbl.data());
    m_samples.assign(kFrames * 4, 0);
    m_filtered.assign(kFrames * 4, 0);
    m_coef.assign(kTaps, 0.1);
    m_re.assign(kPoints, 1.0f);
    m_im.assign(kPoints, 0.0f);
    m_bRunning = true;
    m_bStarted = true;
}

void CBenchmark::Stop() {
    if (!m_bRunning) return;
    m_bRunning = false;
    m_boost.Restore();
    m_doc.RebuildTwiddleTables();
    m_samples = {};
    m_filtered = {};
    m_coef = {};
    m_re = {};
    m_im = {};
}

bool CBenchmark::Tick() {
    if (!m_bRunning) return true;
    // Starts from the previous times, so any field this pass does not measure keeps its value.
    BenchTimes t = m_times;
    // Inputs are reset before each transform so that every pass works on the same data.
    std::fill(m_re.begin(), m_re.end(), 1.0f);
    std::fill(m_im.begin(), m_im.end(), 0.0f);
    auto start = Clock::now();
    m_doc.FftBitReverse(kPoints, m_re.data(), m_im.data());
    m_doc.FftButterflies(kLog2, 2, m_re.data(), m_im.data());
    t.fft = Ms(start);

    std::fill(m_re.begin(), m_re.end(), 1.0f);
    std::fill(m_im.begin(), m_im.end(), 0.0f);
    start = Clock::now();
    Dft dft;
    DftPlan plan;
    if (InitDft(dft, plan) != 0) {
        // The plan is freed even when setup failed, before the run is stopped.
        dft.Free(plan);
        Stop();
        if (onStopped) onStopped();
        m_doc.Ui().ShowMessage(msg::kDftInitFailed);
        return false;
    }
    dft.Transform(plan, 0, m_re.data(), m_im.data());
    dft.Free(plan);
    t.dft = Ms(start);

    start = Clock::now();
    FirFilterPcm(chmode::Both, kFrames, pcm::Stereo16, kTaps, m_coef.data(), 0, m_samples.data(),
                 m_filtered.data());
    t.conv = Ms(start);
    Score(t);
    return true;
}

int CBenchmark::InitDft(Dft& dft, DftPlan& plan) {
    return dft.Init(plan, kPoints, kPoints);
}

void CBenchmark::Score(const BenchTimes& times) {
    m_times = times;
    m_times.fastConv = BenchTimes::kNotMeasured;
    const double sum = times.dft + times.fft + times.conv;
    // The score is smoothed with a decay of 0.9 per tick, so a steady sum s approaches 10000 / s.
    // For example, 10 ms per tick settles near 1000.
    m_fScore = (sum > 0.0 ? 1000.0 / sum : 0.0) + 0.9 * m_fScore;
}

double CBenchmark::NeedleAngle() const {
    // The needle value is clamped to 0..100, so the angle runs from -30 to -330 degrees.
    return -30.0 - 3.0 * std::clamp(Needle(), 0.0, 100.0);
}

BenchVerdict CBenchmark::Verdict() const {
    // m_bStarted stays true after Stop, so only a run that never started shows the welcome text.
    if (!m_bStarted) return BenchVerdict::Welcome;
    const double t = Needle() / 100.0;
    if (t > 0.5) return BenchVerdict::Excellent;
    if (t > 0.25) return BenchVerdict::Good;
    return BenchVerdict::PcShop;
}

const char* CBenchmark::VerdictText(BenchVerdict v) {
    switch (v) {
    case BenchVerdict::Welcome:
        return "Well Come to my Bench!";
    case BenchVerdict::Excellent:
        return "Excellent!!";
    case BenchVerdict::Good:
        return "Good!!";
    default:
        return "Let's go to PC Shop! ASAP!";
    }
}

std::vector<std::pair<std::string, std::string>> CBenchmark::TimeLines() const {
    return {
        {Count("DFT:%d点", kPoints), Printf("%5.3fms ", m_times.dft)},
        {Count("FFT:%d点", kPoints), Printf("%5.3fms", m_times.fft)},
        {Count("Conv:%dx%d点", kOutputs, kTaps), Printf("%5.3fms", m_times.conv)},
        {Count("FastConv:%dx%d点", kPoints, kPoints), Printf("%5.3fms(準備中)", m_times.fastConv)}};
}
