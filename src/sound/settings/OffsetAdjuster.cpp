/*
 * Measures the DC offset of each input channel at 8 or 16 bits and keeps the results as working
 * copies until the caller commits or drops them. OnStart resets the progress and has CCapture open
 * an input-only stereo engine at kRate. After that, DispatchCompletions or RunOnce drive the
 * engine, and FillBuffers runs once per buffer. Each buffer is copied over the one before it, so
 * the offsets come from buffer number kBuffersKept alone. The engine stops on the next buffer. The
 * constructor copies the document's four offsets, OnDefaults zeroes the copies, Close writes them
 * back to the document, and Cancel leaves the document as it was.
 */
#include "sound/settings/OffsetAdjuster.h"

#include "document/CKymoDoc.h"
#include "sound/DocBlockSink.h"
#include "sound/engine/SoundDuplex.h"
#include "sound/settings/MeasMessages.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {
constexpr int kChannels = 2;
constexpr int kMs8 = 2000, kMs16 = 3000;

// Percent of full scale, truncated to thousandths, of the mean sample of `channel` (0 or 1).
float OffsetPercent(const std::vector<std::uint8_t>& block, int bits, int channel) {
    // Bytes per stereo frame: 2 at 8 bits, 4 at 16 bits. Trailing bytes that do not fill a whole
    // frame are ignored.
    const std::size_t align = static_cast<std::size_t>(kChannels * bits / 8);
    const std::size_t frames = block.size() / align;
    // An empty block gives 0 rather than dividing by zero.
    if (frames == 0) return 0.0f;
    double sum = 0.0;
    for (std::size_t f = 0; f < frames; ++f) {
        const std::uint8_t* p = block.data() + f * align;
        if (bits == 8) {
            // 8-bit samples are unsigned around 128, so subtracting 128 centres them on zero.
            sum += p[channel] - 128;
        } else {
            const std::uint8_t* s = p + 2 * channel;
            // 16-bit samples are little-endian and signed: the two bytes are joined and then
            // reinterpreted as int16.
            sum += static_cast<std::int16_t>(static_cast<std::uint16_t>(s[0] | (s[1] << 8)));
        }
    }
    const double mean = sum / static_cast<double>(frames);
    const double full = bits == 8 ? 128.0 : 32768.0;
    // Truncating toward zero keeps three decimals. For example, a 16-bit mean of 10 gives 10 ×
    // 100000 / 32768 = 30.5…, which truncates to 30 and yields 0.030%. A mean of 327.68 gives
    // exactly 1.000%, which matches kPercentTo16Bit.
    return static_cast<float>(std::trunc(mean * 100000.0 / full) / 1000.0);
}
} // namespace

// The input-only engine of an adjustment: counts the buffers and keeps a copy of the first five.
class COffsetAdjuster::CCapture : public SoundDuplex {
public:
    CCapture(ISoundCard& card, CKymoDoc& doc, COffsetAdjuster& owner)
        : SoundDuplex(card, std::make_unique<CDocBlockSink>(doc)), m_owner(owner) {
        // Input-only: the engine records without playing anything.
        SetVariant(SoundVariant::InputOnly);
    }

    // The counter is reset before the engine is opened. m_work is sized from BufferBytes only
    // after initRSound, because the buffer size is known only then. Either failure returns false.
    bool Begin(int bits) {
        m_nBits = bits;
        m_nCounter = 0;
        if (!initRSound(kRate, bits, kChannels, bits == 8 ? kMs8 : kMs16)) return false;
        m_work.assign(BufferBytes(), 0);
        return StartRSound() != 0;
    }
    int Counter() const { return m_nCounter; }
    // True only from the buffer after the one whose offsets were computed, which is when the
    // adjuster stops the engine.
    bool Finished() const { return m_nCounter > kBuffersKept; }

protected:
    // The counter also rises for buffers that arrive after the measurement, but those are
    // otherwise ignored. The copy is capped at m_work's size.
    void FillBuffers(int, std::uint8_t* in, std::uint8_t*, std::uint32_t len) override {
        ++m_nCounter;
        if (m_nCounter > kBuffersKept) return;
        std::memcpy(m_work.data(), in, std::min<std::size_t>(len, m_work.size()));
        m_owner.m_nProgress = kProgressStep * m_nCounter;
        if (m_nCounter == kBuffersKept) {
            // Channel numbers 1 and 2 select left and right in Value. The results go into the
            // owner's working copies, not into the document.
            m_owner.Value(m_nBits, 1) = OffsetPercent(m_work, m_nBits, 0);
            m_owner.Value(m_nBits, 2) = OffsetPercent(m_work, m_nBits, 1);
        }
    }

private:
    COffsetAdjuster& m_owner;
    std::vector<std::uint8_t> m_work;
    int m_nBits = 16;
    int m_nCounter = 0;
};

// The working copies start from the document's stored offsets, so Cancel can simply drop them.
COffsetAdjuster::COffsetAdjuster(CKymoDoc& doc, ISoundCard& card)
    : m_doc(doc), m_capture(std::make_unique<CCapture>(card, doc, *this)),
      m_fOffset8L(doc.m_fOffset8L), m_fOffset8R(doc.m_fOffset8R), m_fOffset16L(doc.m_fOffset16L),
      m_fOffset16R(doc.m_fOffset16R) {}

COffsetAdjuster::~COffsetAdjuster() {
    StopCapture();
}

SoundDuplex& COffsetAdjuster::Engine() {
    return *m_capture;
}

bool COffsetAdjuster::IsAdjusting() const {
    return m_capture->IsRunning();
}

int COffsetAdjuster::BufferCounter() const {
    return m_capture->Counter();
}

// Any width other than 8 selects the 16-bit pair, and any channel other than 2 selects the left
// value.
float& COffsetAdjuster::Value(int bits, int channel) {
    if (bits == 8) return channel == 2 ? m_fOffset8R : m_fOffset8L;
    return channel == 2 ? m_fOffset16R : m_fOffset16L;
}

float COffsetAdjuster::Offset(int bits, int channel) const {
    // Value only picks a reference, so reading through it does not change the object.
    return const_cast<COffsetAdjuster*>(this)->Value(bits, channel);
}

std::string COffsetAdjuster::OffsetText(int bits, int channel) const {
    char text[32];
    // %g prints the shortest form, so 0.030 appears as "0.03".
    std::snprintf(text, sizeof text, "%g", static_cast<double>(Offset(bits, channel)));
    return text;
}

// A second start while a capture runs is refused. Any width other than 8 is measured at 16 bits.
bool COffsetAdjuster::OnStart(int bits) {
    if (IsAdjusting()) {
        m_doc.Ui().ShowMessage(measmsg::kOffsetRunning);
        return false;
    }
    m_nProgress = 0;
    if (!m_capture->Begin(bits == 8 ? 8 : 16)) {
        // A failed Begin still stops the engine before the message is shown.
        m_capture->StopRSound();
        m_doc.Ui().ShowMessage(measmsg::kOffsetRunning);
        return false;
    }
    return true;
}

void COffsetAdjuster::OnDefaults() {
    m_fOffset8L = m_fOffset8R = m_fOffset16L = m_fOffset16R = 0.0f;
}

void COffsetAdjuster::StopCapture() {
    m_capture->StopRSound();
}

// The engine is stopped first so that no buffer can change the copies while they are committed.
void COffsetAdjuster::Close() {
    StopCapture();
    m_doc.m_fOffset8L = m_fOffset8L;
    m_doc.m_fOffset8R = m_fOffset8R;
    m_doc.m_fOffset16L = m_fOffset16L;
    m_doc.m_fOffset16R = m_fOffset16R;
}

void COffsetAdjuster::Cancel() {
    StopCapture();
}

int COffsetAdjuster::DispatchCompletions() {
    const int delivered = m_capture->DispatchCompletions();
    // The IsRunning test ensures the engine is stopped only once after it finishes. RunOnce below
    // follows the same rule.
    if (m_capture->Finished() && m_capture->IsRunning()) StopCapture();
    return delivered;
}

bool COffsetAdjuster::RunOnce(std::chrono::milliseconds timeout) {
    const bool any = m_capture->RunOnce(timeout);
    if (m_capture->Finished() && m_capture->IsRunning()) StopCapture();
    return any;
}
