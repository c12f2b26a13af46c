/*
 * Implements the software radio's modulator and demodulator on 16-bit stereo blocks. Design builds
 * the two cascade tables from the settings and resets all filter states and counters. Process
 * makes the source block, keeps a copy for display, runs Transmit and/or Receive according to the
 * settings' flags, and advances the frame counter that keeps the oscillator phases continuous
 * across blocks. Both stages work on m_out with m_work and m_tmp as scratch. Filter keeps separate
 * states per table and per direction, so a loop mode that transmits and receives in one block does
 * not mix their histories.
 */
#include "realtime/RadioModem.h"

#include "document/DocumentUi.h"
#include "dsp/FloatToInt.h"
#include "dsp/MathConstants.h"
#include "filters/CascadeDesign.h"
#include "filters/CascadeMessages.h"
#include "filters/PcmSample.h"
#include "realtime/IqBalance.h"
#include "realtime/RadioMessages.h"

#include <cmath>
#include <cstring>
#include <numbers>

namespace {

// These are the modes whose final mix combines the two paths with the lower-sideband sign.
bool IsLower(RadioMode m) {
    return m == RadioMode::LsbLoop || m == RadioMode::IfLsbTx || m == RadioMode::IqLsbTx ||
           m == RadioMode::IfLsbRx || m == RadioMode::IqLsbRx;
}

// Kinds other than the three named ones fall through to elliptic; the analogue table is built and
// then discarded.
int DesignOne(int shape, int kind, int order, double fs, double f1, double f2, double ripple,
              double reject, BiquadTable& iir) {
    BiquadTable ana;
    switch (kind) {
    case kCascadeButterworth:
        return CascadeButterworth(shape, order, fs, f1, f2, ana, iir);
    case kCascadeChebyshev:
        return CascadeChebyshev(shape, order, fs, f1, f2, ripple, ana, iir);
    case kCascadeInvChebyshev:
        return CascadeInvChebyshev(shape, order, fs, f1, f2, reject, ana, iir);
    default:
        return CascadeElliptic(shape, order, fs, f1, f2, ripple, reject, ana, iir);
    }
}

} // namespace

int CRadioModem::Design(const RadioSettings& s, int fs, IDocumentUi& ui) {
    const int kinds[2] = {s.m_filter2, s.m_cfilter2};
    // Both kinds are checked before either design, so the message names the set that holds a bad
    // kind.
    for (int i = 0; i < 2; ++i)
        if (kinds[i] < 0 || kinds[i] > 3) {
            ui.ShowMessage(i == 0 ? cmsg::kUnknownKind : radiomsg::kUnknownKind2);
            return 0;
        }
    BiquadTable t[2];
    const int ok1 = DesignOne(s.m_filter, s.m_filter2, s.m_tapbuf, fs, s.m_cutlow, s.m_cuthigh,
                              s.m_ripple, s.m_reject, t[0]);
    const int ok2 = DesignOne(s.m_cfilter, s.m_cfilter2, s.m_ctapbuf, fs, s.m_ccutlow, s.m_ccuthigh,
                              s.m_cripple, s.m_creject, t[1]);
    // Nothing is taken over unless both designs succeed, so a failure leaves the previous tables
    // and states in use.
    if (!ok1 || !ok2) {
        ui.ShowMessage(cmsg::kCoefficientsFailed);
        return 0;
    }
    m_s = s;
    m_mode = RadioModeOf(s);
    m_fs = fs;
    m_table[0] = t[0];
    m_table[1] = t[1];
    m_order[0] = CascadeEffectiveOrder(s.m_filter, s.m_tapbuf);
    m_order[1] = CascadeEffectiveOrder(s.m_cfilter, s.m_ctapbuf);
    // All states are cleared so no history from an earlier design runs through the new tables.
    for (auto& f : m_state)
        for (auto& u : f)
            for (auto& c : u) c = CascadeState{};
    m_nFrame = 0;
    m_nGen = 0;
    return 1;
}

void CRadioModem::Filter(int which, int use, const std::vector<std::int16_t>& src,
                         std::vector<std::int16_t>& dst) {
    // The source samples are serialised before dst is resized, so dst may be the same vector as
    // src, as Transmit and Receive use it.
    const std::size_t samples = src.size();
    m_srcBytes.resize(samples * 2);
    m_dstBytes.resize(samples * 2);
    for (std::size_t i = 0; i < samples; ++i) pcmio::Write16(m_srcBytes.data() + 2 * i, src[i]);
    // which selects the table and use selects the state pair: 0 for transmit, 1 for receive.
    CascadeFilterPcm(chmode::Both, 1.0, static_cast<int>(samples * 2), 4, pcm::Stereo16,
                     m_order[which], m_table[which], m_state[which][use][0], m_state[which][use][1],
                     0, m_srcBytes.data(), m_dstBytes.data());
    dst.resize(samples);
    for (std::size_t i = 0; i < samples; ++i)
        dst[i] = static_cast<std::int16_t>(pcmio::Read16(m_dstBytes.data() + 2 * i));
}

void CRadioModem::MakeSource(const std::int16_t* in, int frames) {
    m_out.resize(2 * static_cast<std::size_t>(frames));
    if (m_panel.generator) {
        // Levels in dB become amplitudes: -6 dB gives about 0.5, so the sine peaks near 16400.
        const double sine = m_panel.sineOn ? std::pow(10.0, m_panel.sineDb / 20.0) : 0.0;
        const double noise = m_panel.noiseOn ? std::pow(10.0, m_panel.noiseDb / 20.0) : 0.0;
        for (int k = 0; k < frames; ++k) {
            const double t = static_cast<double>(m_nGen++);
            const double v = sine * 32768.0 * std::sin(kTwoPi * m_panel.sineFreq * t / m_fs) +
                             noise * (2.0 * m_noise.Rand() - 32768.0);
            // Both channels carry the same generated value.
            m_out[2 * k] = m_out[2 * k + 1] = WrapToInt16(v);
        }
        return;
    }
    const int code = RadioCode(m_s, m_panel.display);
    // For RadioCode 14 or 15, the right channel is rebuilt from both inputs with IqPhaseTan and
    // IqBalanceGain before the offset is removed.
    const bool iq = code == 14 || code == 15;
    const double tanPhi = IqPhaseTan(m_panel.iqPhase);
    const double balance = IqBalanceGain(m_s.IQ_BalSpin);
    for (int k = 0; k < frames; ++k) {
        const double l = in[2 * k], r = in[2 * k + 1];
        m_out[2 * k] = WrapToInt16(l - m_fOffsetL);
        m_out[2 * k + 1] = WrapToInt16(iq ? tanPhi * l + balance * r - m_fOffsetR : r - m_fOffsetR);
    }
}

void CRadioModem::Transmit(int frames) {
    // Oscillator steps are in radians per frame: 12000 Hz at 48000 Hz is π/2.
    const double w1 = kTwoPi * m_s.m_iffreq / m_fs, w2 = kTwoPi * m_s.m_iffreq2 / m_fs;
    const double g1 = m_s.m_VolGain, g2 = m_s.m_VolGain2;
    // A fixed gain ignores the panel's dB value.
    const double go = m_panel.gainFixed ? 1.0 : std::pow(10.0, m_panel.gainDb / 20.0);
    // Only the left channel of the filtered audio feeds the modulators.
    Filter(0, 0, m_out, m_work); // the audio band
    m_tmp.resize(m_work.size());
    const RadioMode m = m_mode;
    const bool am = m == RadioMode::AmTx || m == RadioMode::AmLoop;
    const bool carrierless =
        m == RadioMode::DsbTx || m == RadioMode::LsbTx || m == RadioMode::UsbTx;
    if (am || carrierless) {
        for (int k = 0; k < frames; ++k) {
            const double x = m_work[2 * k];
            const double s = std::sin(w1 * static_cast<double>(m_nFrame + k));
            // With AM, the audio rides on a unit carrier: g1 = 0.5, go = 1 and x = 16383 give an
            // envelope of about 0.5 · 1.5 · 32767 ≈ 24575. Without a carrier, the audio multiplies
            // the sine directly.
            const double y = am ? s * g1 * (x / 32767.0 * go + 1.0) * 32767.0
                                : s * g1 * (x / 32767.0) * go * 32767.0;
            m_tmp[2 * k] = m_tmp[2 * k + 1] = WrapToInt16(y);
        }
        Filter(1, 0, m_tmp, m_out); // the radio band, or the sideband
        return;
    }
    const bool iqMode = m == RadioMode::IqLsbTx || m == RadioMode::IqUsbTx;
    const bool lower = IsLower(m);
    for (int k = 0; k < frames; ++k) {
        const double x = m_work[2 * k];
        const double t = static_cast<double>(m_nFrame + k);
        // Phasing puts the audio on a second oscillator in quadrature; the IQ upper-sideband mode
        // swaps the two paths.
        double i = std::cos(w2 * t) * g2 * x, q = std::sin(w2 * t) * g2 * x;
        if (iqMode && !lower) std::swap(i, q);
        m_tmp[2 * k] = WrapToInt16(i);
        m_tmp[2 * k + 1] = WrapToInt16(q);
    }
    // Table 1 filters the quadrature pair before the second mix.
    Filter(1, 0, m_tmp, m_tmp);
    for (int k = 0; k < frames; ++k) {
        const double t = static_cast<double>(m_nFrame + k);
        const double i = m_tmp[2 * k], q = m_tmp[2 * k + 1];
        const double c = std::cos(w1 * t), s = std::sin(w1 * t);
        double l, r;
        // IQ modes rotate the pair by the carrier phase. Other modes add and subtract the mixed
        // paths, and the sign chooses the sideband on each channel.
        if (iqMode) {
            l = g1 * go * (c * i - s * q);
            r = g1 * go * (c * q + s * i);
        } else {
            const double a = g1 * go * c * i, b = g1 * go * s * q;
            l = lower ? a - b : a + b;
            r = lower ? a + b : a - b;
        }
        m_out[2 * k] = WrapToInt16(l);
        m_out[2 * k + 1] = WrapToInt16(r);
    }
}

void CRadioModem::Receive(int frames) {
    const double w1 = kTwoPi * m_s.m_iffreq / m_fs, w2 = kTwoPi * m_s.m_iffreq2 / m_fs;
    const double g1 = m_s.m_VolGain, g2 = m_s.m_VolGain2;
    const double go = m_panel.gainFixed ? 1.0 : std::pow(10.0, m_panel.gainDb / 20.0);
    const RadioMode m = m_mode;
    m_tmp.resize(m_out.size());
    // Envelope detection: band filter, full-wave rectification, then the audio filter.
    if (m == RadioMode::CrystalAm || m == RadioMode::AmLoop) {
        Filter(1, 1, m_out, m_work);
        for (int k = 0; k < frames; ++k) {
            const double y = std::fabs(static_cast<double>(m_work[2 * k])) * g1 * go;
            m_tmp[2 * k] = m_tmp[2 * k + 1] = WrapToInt16(y);
        }
        Filter(0, 1, m_tmp, m_out);
        return;
    }
    const bool amToSsb = m == RadioMode::AmToSsbRx;
    // AM to SSB applies table 0 with the receive state here and later skips the final audio
    // filter, so that state is used once per block.
    if (amToSsb) Filter(0, 1, m_out, m_work);
    const std::vector<std::int16_t>& src = amToSsb ? m_work : m_out;
    // IQ input mixes each channel with the same sine; other modes mix the left channel with both
    // sine and cosine.
    const bool iqMode = m == RadioMode::IqLsbRx || m == RadioMode::IqUsbRx;
    for (int k = 0; k < frames; ++k) {
        const double t = static_cast<double>(m_nFrame + k);
        const double x = src[2 * k];
        double l, r;
        if (iqMode) {
            l = src[2 * k] * std::sin(w1 * t) * g1;
            r = src[2 * k + 1] * std::sin(w1 * t) * g1;
        } else {
            l = x * std::sin(w1 * t) * g1;
            r = x * std::cos(w1 * t) * g1;
        }
        m_tmp[2 * k] = WrapToInt16(l);
        m_tmp[2 * k + 1] = WrapToInt16(r);
    }
    Filter(1, 1, m_tmp, m_tmp);
    // DSB and AM-to-SSB add the two mixed paths; the other modes choose the sideband by sign.
    const bool sum = m == RadioMode::DsbRx || amToSsb;
    const bool lower = IsLower(m);
    for (int k = 0; k < frames; ++k) {
        const double t = static_cast<double>(m_nFrame + k);
        const double l = m_tmp[2 * k], r = m_tmp[2 * k + 1];
        double y;
        if (sum) {
            y = g2 * go * (l * std::sin(w2 * t) + r * std::cos(w2 * t));
        } else {
            const double u = g2 * go * l * std::sin(w2 * t), v = g2 * go * r * std::cos(w2 * t);
            y = lower ? u - v : u + v;
        }
        m_tmp[2 * k] = m_tmp[2 * k + 1] = WrapToInt16(y);
    }
    if (amToSsb)
        m_out = m_tmp;
    else
        Filter(0, 1, m_tmp, m_out);
}

void CRadioModem::Process(const std::int16_t* in, std::int16_t* out, int frames,
                          std::vector<std::int16_t>* source) {
    if (frames <= 0) return;
    MakeSource(in, frames);
    // The source is copied before Transmit overwrites m_out, so the display can show it.
    if (source) *source = m_out;
    // In loop modes both stages run, and Receive works on the block Transmit produced.
    if (m_s.TrmFlg) Transmit(frames);
    if (m_s.RcvFlg) Receive(frames);
    // The counter advances once per block, after both stages, so Transmit and Receive share the
    // same time base.
    m_nFrame += frames;
    std::memcpy(out, m_out.data(), m_out.size() * sizeof(std::int16_t));
}
