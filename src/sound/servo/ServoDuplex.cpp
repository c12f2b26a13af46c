#include "sound/servo/ServoDuplex.h"

#include "document/CKymoDoc.h"
#include "filters/PcmSample.h"
#include "sound/DocBlockSink.h"
#include "sound/RealtimeCodes.h"
#include "sound/servo/ServoMessages.h"
#include "sound/servo/ServoSync.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {
constexpr int kFrameBytes = 4; // 16-bit stereo
constexpr int kMaxDownExp = 6;
} // namespace

CServoDuplex::CServoDuplex(ISoundCard& card, CKymoDoc& doc)
    : SoundDuplex(card, std::make_unique<CDocBlockSink>(doc)), m_doc(doc) {
    SetVariant(SoundVariant::BlockSized);
    SetRequestCode(realtime::kServo);
}

void CServoDuplex::Arm(int excitation, const std::vector<double>& taps, std::uint32_t seed) {
    CKymoDoc& doc = Doc();
    int d = -doc.m_nDownExp;
    if (d < 0 || d > kMaxDownExp) {
        Sink().Ui().ShowMessage(servomsg::kOverSampleError, MessageIcon::Error);
        d = 0;
    }
    m_excitation.Begin(excitation, doc.m_nPow, d, d > 0 ? taps : std::vector<double>(), seed);
    // An external source plays nothing: no output device is opened.
    SetPlays(excitation != servo::kExternal);
    m_nQuietSteps = servo::QuietSteps(excitation, doc.m_nPow, d, static_cast<int>(taps.size()));
    m_nStepFrames = 1 << (d + doc.m_nPow);
    m_nWarmUp = 0;
    m_nLastStart = 0;

    // Where the checks find the excitation's own onset: two periods as they are played.
    const std::vector<std::int16_t>& x = m_excitation.Period();
    const int period = PeriodFrames();
    std::vector<std::uint8_t> played(static_cast<std::size_t>(2 * period) * kFrameBytes);
    for (int i = 0; i < 2 * period; ++i) {
        pcmio::Write16(&played[static_cast<std::size_t>(i) * kFrameBytes], x[i % period]);
        pcmio::Write16(&played[static_cast<std::size_t>(i) * kFrameBytes + 2], x[i % period]);
    }
    const auto own = servo::FindOnset(played.data(), 2 * period, m_nStepFrames, m_nQuietSteps);
    m_nOwnOnset =
        own && period > 0
            ? servo::FirstLoudFrame(played.data(), *own, m_nStepFrames, m_nQuietSteps) % period
            : 0;
    const auto loud = std::find_if(
        x.begin(), x.end(), [](std::int16_t v) { return std::abs(v) >= servo::kQuietLimit; });
    m_nOwnFirstLoud = loud == x.end() ? 0 : static_cast<int>(loud - x.begin());
    // Where the period's sound begins: its first non-zero sample, and its first one that any
    // sound server's float round trip keeps non-zero (one that truncates drops a bit).
    const auto sound = std::find_if(x.begin(), x.end(), [](std::int16_t v) { return v != 0; });
    const auto kept = std::find_if(x.begin(), x.end(),
                                   [](std::int16_t v) { return std::abs(v) >= servo::kKeptLevel; });
    m_nOwnFirstSound = sound == x.end() ? 0 : static_cast<int>(sound - x.begin());
    m_nOwnFirstKept = kept == x.end() ? 0 : static_cast<int>(kept - x.begin());
    m_nBuffers = 0;
    m_nFirstLoud = -1;
    m_nFirstSound = -1;
    m_lastOnset.reset();
    m_nRotationAt = -1;
    m_nTspInPeriod = 0;
    m_bWhole = true;
    m_nFramesWithoutBlock = 0;
    m_nLoopDelay = -1;
    doc.m_fLoopDelayMs = -1.0f;
}

bool CServoDuplex::ChecksOnset() const {
    const int e = m_excitation.Excitation();
    return servo::IsTsp(e) || e == servo::kBurst1 || e == servo::kBurst2;
}

void CServoDuplex::FillBuffers(int /*index*/, std::uint8_t* in, std::uint8_t* out,
                               std::uint32_t len) {
    const int period = PeriodFrames();
    const int frames = static_cast<int>(len / kFrameBytes);
    const int periods = period > 0 ? frames / period : 0;
    if (periods < 2) return;
    if (m_excitation.RenewsEveryBuffer()) m_excitation.Renew();
    if (out && m_excitation.Excitation() != servo::kExternal) {
        const std::vector<std::int16_t>& x = m_excitation.Period();
        std::uint8_t* p = out;
        for (int r = 0; r < periods; ++r)
            for (int i = 0; i < period; ++i, p += kFrameBytes) {
                pcmio::Write16(p, x[i]);
                pcmio::Write16(p + 2, x[i]);
            }
    }
    m_bWhole = CheckBlock(in, frames);
    m_bAfterGap = OutputRanDry() && m_excitation.Excitation() != servo::kExternal;
    ++m_nBuffers;
    if (!m_bWhole || m_bAfterGap) return;
    Sink().Capture(in + static_cast<std::size_t>(m_nLastStart) * kFrameBytes,
                   static_cast<std::size_t>(period) * kFrameBytes);
}

bool CServoDuplex::CheckBlock(const std::uint8_t* in, int frames) {
    const int period = PeriodFrames();
    if (!ChecksOnset()) {
        m_nLastStart = servo::FindBlockStart(in, 2 * period, m_nStepFrames, m_nQuietSteps, period);
        return true;
    }
    for (int f = 0; f < frames && m_nFirstLoud < 0; ++f) {
        const int v = pcmio::Read16(in + static_cast<std::size_t>(f) * kFrameBytes);
        if (v != 0 && m_nFirstSound < 0) m_nFirstSound = m_nBuffers * frames + f;
        if (std::abs(v) >= servo::kQuietLimit) m_nFirstLoud = m_nBuffers * frames + f;
    }
    const std::optional<int> onset = servo::FindOnset(in, 2 * period, m_nStepFrames, m_nQuietSteps);
    if (!onset) {
        m_lastOnset.reset();
        return false;
    }
    m_nLastStart = servo::BlockStartOf(*onset, m_nStepFrames, m_nQuietSteps, period);
    const int at = servo::FirstLoudFrame(in, *onset, m_nStepFrames, m_nQuietSteps) % period;
    const auto wrap = [period](int v) {
        v %= period;
        if (v < 0) v += period;
        return v;
    };
    const bool same = m_lastOnset && std::min(wrap(at - *m_lastOnset), wrap(*m_lastOnset - at)) <=
                                         kOnsetToleranceSteps * m_nStepFrames;
    m_lastOnset = at;
    if (!same) return false;
    // The delay is known to the frame within a period (the TSP's rotation in the block; the
    // bursts' first loud frame after their zeros); the first loud frame tells which period.
    if (servo::IsTsp(m_excitation.Excitation())) {
        if (m_nRotationAt != at) {
            const int r = servo::PeriodRotation(
                m_excitation.Period(), in + static_cast<std::size_t>(m_nLastStart) * kFrameBytes);
            m_nTspInPeriod = wrap(m_nLastStart - r);
            m_nRotationAt = at;
        }
    }
    const long long inPeriod =
        servo::IsTsp(m_excitation.Excitation()) ? m_nTspInPeriod : wrap(at - m_nOwnOnset);
    // The count holds only when the sound came back where the excitation's own beginning
    // arrives: its first loud frame, and, when the capture began in digital silence, its first
    // non-zero frame too. A loop that began passing sound part-way through the excitation
    // hides how many periods had gone by; the delay is then left unknown rather than guessed.
    const long long estimate = m_nFirstLoud - frames - m_nOwnFirstLoud;
    const long long periods = std::llround(static_cast<double>(estimate - inPeriod) / period);
    const long long delay = inPeriod + std::max(0LL, periods) * period;
    const long long tolerance = static_cast<long long>(kOnsetToleranceSteps) * m_nStepFrames;
    bool counted = std::llabs(estimate - delay) <= tolerance;
    if (m_nFirstSound > 0) {
        const long long sound = m_nFirstSound - frames - delay;
        counted = counted && sound >= m_nOwnFirstSound - tolerance &&
                  sound <= m_nOwnFirstKept + tolerance;
    }
    m_nLoopDelay = counted ? delay : -1;
    return true;
}

void CServoDuplex::HandOver() {
    const bool warming = m_nWarmUp < kWarmUpBuffers;
    if (warming) ++m_nWarmUp;
    if (m_bWhole && !m_bAfterGap) {
        m_nFramesWithoutBlock = 0;
        if (m_nLoopDelay >= 0)
            Doc().m_fLoopDelayMs =
                static_cast<float>(1000.0 * m_nLoopDelay / std::max(1, Format().samplesPerSec));
        if (!warming) SoundDuplex::HandOver();
        return;
    }
    if (!warming) ++(m_bAfterGap ? m_stats.afterGap : m_stats.notWhole);
    m_nFramesWithoutBlock += BufferBytes() / kFrameBytes;
    if (m_nFramesWithoutBlock >= kNoExcitationSeconds * Format().samplesPerSec)
        StopWithoutExcitation();
}

void CServoDuplex::StopWithoutExcitation() {
    StopRSound();
    Sink().Ui().ShowMessage(servomsg::kNoExcitation, MessageIcon::Error);
    NotifyStopped();
}
