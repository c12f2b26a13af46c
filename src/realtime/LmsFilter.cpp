/*
 * Runs an N-tap LMS adaptive FIR over blocks of 16-bit stereo frames, one block behind the input.
 * Init sets the taps, step size and delay and clears the tracks. Process resizes the left, right
 * and sine tracks to 2(N+F) frames whenever the block length F changes, has MakeNewest write the
 * newest block at N+F, filters and adapts frame by frame, then shifts every track down one block.
 * The tracks and the sine counter persist between calls, so Init must come before the first
 * Process and again whenever h changes.
 */
#include "realtime/LmsFilter.h"

#include "document/settings/LmsSettings.h"
#include "dsp/FloatToInt.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// mu scaled for products of two 16-bit amplitudes: 2^-30.
constexpr double kMuScale = 1.0 / 1073741824.0;

} // namespace

void CLmsFilter::Init(const std::vector<double>& h, double mu, int delay) {
    m_h = h;
    const int n = static_cast<int>(h.size());
    m_w.assign(h.size(), 0.0);
    // A single nonzero centre tap gives the adaptation a start other than all zeros; for N = 64 it
    // is w[32].
    if (n > 0) m_w[n / 2] = 0.01;
    m_fMu = mu;
    // D is limited to -N ... N so the offsets computed in Process stay inside the 2(N+F)-frame
    // tracks.
    m_nDelay = std::clamp(delay, -n, n);
    m_nSineCounter = 0;
    m_fRelError = 0.0;
    m_nFrames = 0;
    m_xl.clear();
    m_xr.clear();
    m_s.clear();
}

void CLmsFilter::Resize(int frames) {
    // Each track holds two filter lengths plus two blocks: for N = 64 and F = 256 that is 640
    // frames.
    const std::size_t size = 2 * (m_w.size() + static_cast<std::size_t>(frames));
    m_nFrames = frames;
    m_xl.assign(size, 0.0);
    m_xr.assign(size, 0.0);
    m_s.assign(size, 0.0);
    m_lastL.assign(static_cast<std::size_t>(frames), 0.0);
    m_lastR.assign(static_cast<std::size_t>(frames), 0.0);
    m_lastSine.assign(static_cast<std::size_t>(frames), 0.0);
}

double CLmsFilter::Sine() {
    const double t = static_cast<double>(m_nSineCounter++);
    // The phase advances one step per generated frame; sineAmp 0.25 gives a peak of trunc(0.25 *
    // 32768) = 8192.
    return std::trunc(std::sin(2.0 * std::numbers::pi * m_sig.sineFreq * t / m_sig.fs) *
                      m_sig.sineAmp * 32768.0);
}

void CLmsFilter::MakeNewest(const std::int16_t* in, int frames) {
    // The newest block occupies frames N+F ... N+2F-1, behind the N+F older frames.
    const std::size_t at = m_w.size() + static_cast<std::size_t>(frames);
    if (!m_sig.generator) {
        for (int k = 0; k < frames; ++k) {
            m_xl[at + k] = in[2 * k];
            m_xr[at + k] = in[2 * k + 1];
        }
        return;
    }
    // In the identify and denoise uses, noise feeds both channels. In the predict use, left gets
    // the sine and right the sine plus optional noise, truncated. When neither case holds, the
    // newest area is left unwritten.
    const bool noise = m_sig.noiseOn && m_sig.mode != lmsmode::Predict;
    const bool predict = m_sig.mode == lmsmode::Predict && m_sig.sineOn;
    for (int k = 0; k < frames; ++k) {
        if (noise) {
            const double v = m_noise.Next(m_sig.noiseFactor);
            m_xl[at + k] = m_xr[at + k] = v;
            if (m_sig.mode == lmsmode::Denoise) m_s[at + k] = Sine();
        } else if (predict) {
            const double s = Sine();
            const double v = m_sig.noiseOn ? m_noise.Next(m_sig.noiseFactor) : 0.0;
            m_xl[at + k] = s;
            m_xr[at + k] = std::trunc(s + v);
        }
    }
}

void CLmsFilter::Process(const std::int16_t* in, std::int16_t* out, int frames) {
    const int n = Taps();
    if (n == 0 || frames <= 0) return;
    if (frames != m_nFrames) Resize(frames);
    MakeNewest(in, frames);

    // These are offsets into the tracks derived from D. With the line source, N = 64 and D = -10
    // give oR = 54 and oL = 0. With the generator, D = 3 gives oR = 3 and oL = 0.
    const int d = m_nDelay;
    int oL, oR;
    if (m_sig.generator) {
        oR = d > 0 ? d : 0;
        oL = d > 0 ? 0 : -d;
    } else {
        oR = d > 0 ? 0 : n + d;
        oL = d > 0 ? n - d : 0;
    }
    // The line source runs the identifying kernel whatever the mode list shows.
    const int mode = m_sig.generator ? m_sig.mode : lmsmode::Identify;
    const bool filteredDesired = m_sig.generator && mode != lmsmode::Predict;
    const double mu = m_fMu * kMuScale;
    const std::size_t size = m_xl.size();
    // Reads a track with zero outside its bounds; used where the index may reach past the newest
    // block.
    const auto at = [size](const std::vector<double>& x, long long i) {
        return i >= 0 && static_cast<std::size_t>(i) < size ? x[static_cast<std::size_t>(i)] : 0.0;
    };
    double y = 0.0, desired = 0.0;
    for (int k = 0; k < frames; ++k) {
        // x[N + oR + k - j] for j = 0 ... N-1 runs from xr[base] down to xr[base - N + 1] >= 1.
        const double* xr = m_xr.data() + n + oR + k;
        y = 0.0;
        for (int j = 0; j < n; ++j) y += m_w[j] * xr[-j];
        // Generator uses other than predict build d by passing the left track through the demo
        // filter h; denoise then adds the sine frame that belongs to it.
        if (filteredDesired) {
            const double* xl = m_xl.data() + n + oL + k;
            desired = 0.0;
            for (int j = 0; j < n; ++j) desired += m_h[j] * xl[-j];
            if (mode == lmsmode::Denoise) {
                m_lastSine[k] = at(m_s, static_cast<long long>(n) + frames + oL + k);
                desired += m_lastSine[k];
            }
        } else {
            // The line source and the predict use take d directly from the left track, shifted by
            // oL.
            desired = at(m_xl, oL + k);
        }
        m_lastL[k] = m_xl[n + k];
        m_lastR[k] = m_xr[n + k];
        out[2 * k] = WrapToInt16(desired);
        out[2 * k + 1] = WrapToInt16(y);
        // The update uses the same x window that produced y, so w changes after every frame,
        // before the next frame is filtered.
        const double step = mu * (y - desired);
        for (int j = 0; j < n; ++j) m_w[j] -= step * xr[-j];
    }
    // Only the last frame's y and d enter the relative error.
    const double sum = y + desired;
    m_fRelError = sum == 0.0 ? 0.0 : std::fabs((y - desired) / sum);
    // The oldest block drops out; the newest area keeps its content until it is written again.
    const std::size_t f = static_cast<std::size_t>(frames);
    // Here keep = N + F: frames F ... N+2F-1 move to 0 ... N+F-1, so the newest block becomes the
    // block processed by the next call.
    const std::size_t keep = m_w.size() + 2 * f - f;
    for (auto* track : {&m_xl, &m_xr, &m_s})
        std::copy(track->begin() + f, track->begin() + f + keep, track->begin());
}

double CLmsFilter::InputLeft(int k) const {
    return k >= 0 && static_cast<std::size_t>(k) < m_lastL.size() ? m_lastL[k] : 0.0;
}

double CLmsFilter::InputRight(int k) const {
    return k >= 0 && static_cast<std::size_t>(k) < m_lastR.size() ? m_lastR[k] : 0.0;
}

double CLmsFilter::SineAt(int k) const {
    return k >= 0 && static_cast<std::size_t>(k) < m_lastSine.size() ? m_lastSine[k] : 0.0;
}
