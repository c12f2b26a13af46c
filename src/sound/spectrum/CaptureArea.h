#pragma once

class CKymoDoc;

// Frames of one captured block, 2^d N + (2^d - 1) L, and the capture area of that many frames in
// the capture format (zero signal). 0 when it cannot be allocated.
int CaptureFrames(const CKymoDoc& doc);
int AllocateCaptureArea(CKymoDoc& doc);
