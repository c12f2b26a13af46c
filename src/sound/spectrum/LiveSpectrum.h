#pragma once

class CKymoDoc;

// The spectrum (or, with m_bDualCh, the ratio ch2/ch1) of the captured block into the result
// buffers, averaged when m_bAveraging; kind 10 or 11. 0 when the block is too short.
int ComputeLiveSpectrum(CKymoDoc& doc);
// Down-samples the captured block when set, sets m_fDt and converts it (below). 0 when the block
// holds less than one record. RestoreCaptureArea brings a down-sampled capture area back to its
// full size for the next block.
int PrepareCapturedBlock(CKymoDoc& doc);
// Whether PrepareCapturedBlock may window the captured block: always, except for the servo
// analyzer's ratio with an excitation that is not windowed (the TSP).
bool LiveWindowAllowed(const CKymoDoc& doc);
void RestoreCaptureArea(CKymoDoc& doc);
// Converts `count` frames of the capture area from `start`, minus the offsets, windowed, into
// m_fWave1/2 and the transform inputs m_fRe/m_fIm (ch1) and m_fOpRe/m_fOpIm (ch2). With
// allowWindow false no window is applied whatever m_nWindowType says.
void ConvertCapturedBlock(CKymoDoc& doc, int start, int count, bool allowWindow = true);
// Servo analyzer, unwindowed blocks: "Open(+)特性" makes ch1 (m_fWave1, m_fRe) ch1 + ch2,
// "Open(-)特性" ch1 - ch2; "Close特性" leaves it.
void ApplyLoopCharacteristic(CKymoDoc& doc, int count);
// Clears the averaging accumulators and the correlation's normaliser sums.
void ClearAccumulators(CKymoDoc& doc);
