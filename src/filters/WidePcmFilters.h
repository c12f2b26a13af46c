#pragma once

#include "document/WaveCoding.h"
#include "filters/PcmFilters.h"

#include <cstdint>

// The file-filtering routines for samples wider than 16 bits (24- and 32-bit integer, 32-bit
// float). They keep the contracts of FirFilterPcm, BiquadFilterPcm and CascadeFilterPcm (frame
// shifts, copied channels, silence at the end of an FIR run) and compute in double on the
// samples' own units; results are stored by StoreNativeSample: integers truncated toward zero
// and wrapped to their width, floats rounded to single precision. A result therefore keeps the
// recording's format. Bytes of a frame beyond its samples (a larger block alignment) are copied.
struct WidePcmLayout {
    WaveCoding coding = WaveCoding::None;
    int channels = 1;  // 1 or 2
    int blockSize = 0; // bytes per frame, at least channels * sample bytes
    bool Valid() const;
};

// FIR filter h[0 ... taps-1]: output frame j = i - taps is sum h[k] x[i-k] for input frames
// i = taps ... frames-1; in channel mode 1 or 2 on stereo data the other channel of frame j is
// input frame j + taps - taps/2; the last `taps` frames are silence.
void FirFilterWide(int channelMode, int frames, const WidePcmLayout& layout, int taps,
                   const double* h, int headSize, const std::uint8_t* src, std::uint8_t* dst);

// One second-order section, direct form I, coefficients divided by a0, histories zero.
void BiquadFilterWide(int channelMode, int frames, const WidePcmLayout& layout, double a0,
                      double a1, double a2, double b0, double b1, double b2, int headSize,
                      const std::uint8_t* src, std::uint8_t* dst);

// Cascade of (order + 1) / 2 normalised sections, direct form II, times `gain`; zero state.
void CascadeFilterWide(int channelMode, double gain, int frames, const WidePcmLayout& layout,
                       int order, const BiquadTable& table, int headSize, const std::uint8_t* src,
                       std::uint8_t* dst);
