// The capture area: the wave image that the block-sized instruments' engine fills with the first
// block of every buffer.
#include "sound/spectrum/CaptureArea.h"

#include "document/CKymoDoc.h"
#include "sound/settings/MeasConditions.h"

#include <cstring>

// For example, N = 1024, an exponent of -2 and 31 taps give 4096 + 3 × 31 = 4189 frames.
int CaptureFrames(const CKymoDoc& doc) {
    const int d = -doc.m_nDownExp;
    if (d <= 0) return doc.m_nPoints;
    return (doc.m_nPoints << d) + ((1 << d) - 1) * doc.m_nDecimTaps;
}

int AllocateCaptureArea(CKymoDoc& doc) {
    const int rate = meas::RateOfIndex(doc.m_nMeasRate);
    const int bits = doc.m_nMeasBits == meas::kBits8 ? 8 : 16;
    const int channels = doc.m_nMeasCh == meas::kMono ? 1 : 2;
    // For example, 4189 stereo 16-bit frames need 2 × 2 × 4189 = 16756 bytes. The 64-bit product
    // lets sizes above the int range be refused rather than wrapping.
    const long long bytes = static_cast<long long>(channels) * (bits / 8) * CaptureFrames(doc);
    if (bytes <= 0 || bytes > 0x7FFFFFFF ||
        !doc.MakeWaveHeader(0, rate, bits, channels - 1, static_cast<int>(bytes))) {
        doc.ReleaseWaveImage();
        return 0;
    }
    doc.SetWaveFormat(0, rate, bits, channels - 1, static_cast<int>(bytes));
    doc.m_nBitsPerSample = bits;
    // Silence in unsigned 8-bit data is the midpoint 128.
    if (bits == 8) std::memset(doc.m_pWaveData, 128, static_cast<std::size_t>(bytes));
    return 1;
}
