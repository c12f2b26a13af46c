#pragma once

#include <string>

class CKymoDoc;

// The delay finder on the transfer function the document holds (kinds 7 and 11): m_delay is the
// delay in the phase of m_fRe/m_fIm (FindDelayInSpectrum), valid while m_nDelayKey is the
// TransferFingerprint of that H. UI thread only.

// Finds the delay of the H held when the finder is on (m_bDelayFinder) and the document holds a
// transfer function; otherwise forgets it.
void UpdateTransferDelay(CKymoDoc& doc);
// Whether m_delay belongs to the H held.
bool HasTransferDelay(const CKymoDoc& doc);
// The delay found in milliseconds at the result's sampling period.
double TransferDelayMs(const CKymoDoc& doc);
// "12.3456 samples (0.257200 ms), confidence 35.20, polarity normal" (or "inverted").
std::string DelayText(const CKymoDoc& doc);
// The menu's toggles: the finder (finds at once when turned on) and the display of the phase
// without the delay; both redraw.
void OnToggleDelayFinder(CKymoDoc& doc);
void OnToggleRemoveDelay(CKymoDoc& doc);
