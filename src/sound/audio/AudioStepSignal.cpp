/*
 * Fills one output buffer with the stereo test signal of a measurement step, frame by frame. The
 * step's StepSignal picks the waveform. The settings give the rate, the width code and the THD and
 * IM levels. The caller's phase counter carries the sines' sample index from one buffer to the
 * next. Each value is scaled from full scale or a TSP level and written through StoreSample into
 * both channels' containers.
 */
#include "sound/audio/AudioStepSignal.h"

#include "dsp/MathConstants.h"
#include "sound/audio/AudioSignals.h"

#include <cmath>

void audio::WriteStepSignal(const AudioStep& step, const StepSignalSettings& s,
                            const std::vector<float>& tsp, long long& phase, std::uint8_t* out,
                            std::uint32_t len) {
    // Bytes of one channel's sample: half of a container frame.
    const int bytes = ContainerFrameBytes(s.widthCode) / 2;
    // Only whole frames are written; any bytes after the last whole frame are left as they are.
    const int frames = static_cast<int>(len / (2 * bytes));
    const double fs = FullScale(s.widthCode);
    const double a = TspLevelA(s.widthCode), b = TspLevelB(s.widthCode);
    // The dB settings become linear amplitudes: thdDb 0 gives 1.0, and imDb -3 gives 10^(-3/20),
    // about 0.708.
    const double lt = std::pow(10.0, s.thdDb / 20.0);
    const double l1 = std::pow(10.0, s.imDb[0] / 20.0), l2 = std::pow(10.0, s.imDb[1] / 20.0);
    const auto sine = [&](double f, long long n) {
        return std::sin(kTwoPi * f * static_cast<double>(n) / s.rate);
    };
    const int period = static_cast<int>(tsp.size());
    for (int i = 0; i < frames; ++i, ++phase) {
        // The sine index comes from the running phase, so a sine goes on without a jump across
        // buffers, while the TSP index k counts from this buffer's first frame.
        const long long n = phase;
        const int k = period > 0 ? i % period : 0;
        // Both channels start at 0, so Silence and the single-channel TSP steps leave the channel
        // they do not drive silent.
        double v[2] = {0.0, 0.0};
        switch (step.signal) {
        case StepSignal::CalibrationSine:
            v[0] = v[1] = fs * sine(1000.0, n);
            break;
        case StepSignal::TspBoth:
            v[0] = v[1] = a * tsp[k];
            break;
        case StepSignal::ThdSine:
            v[0] = v[1] = fs * lt * sine(s.thdFreq, n);
            break;
        case StepSignal::Silence:
            break;
        case StepSignal::QuietSine:
            v[0] = v[1] = fs * 0.001 * sine(1000.0, n);
            break;
        case StepSignal::TwoTones:
            v[0] = v[1] = fs * (l1 * sine(s.imFreq[0], n) + l2 * sine(s.imFreq[1], n));
            break;
        case StepSignal::Sines1kLeft:
            v[0] = fs * sine(1000.0, n), v[1] = fs * sine(10000.0, n);
            break;
        case StepSignal::Sines1kRight:
            v[0] = fs * sine(10000.0, n), v[1] = fs * sine(1000.0, n);
            break;
        case StepSignal::TspRightOnly:
            v[1] = b * tsp[k];
            break;
        case StepSignal::TspLeftOnly:
            v[0] = b * tsp[k];
            break;
        }
        for (int c = 0; c < 2; ++c)
            StoreSample(out + (static_cast<std::size_t>(i) * 2 + c) * bytes, v[c], s.widthCode,
                        false);
    }
}
