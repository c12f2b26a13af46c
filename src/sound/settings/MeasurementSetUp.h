#pragma once

class CKymoDoc;
class ISoundCard;
struct MeasConditionMode;

// The set-up of the block-sized instruments: sound-card checks, the conditions dialog (unless
// m_bFromToolbar), the down-sampling filter and the capture area. 1 when the panel may open; 0
// when the start was abandoned (reported).
int SetUpMeasurement(CKymoDoc& doc, ISoundCard* card, const MeasConditionMode& mode);
// The set-up of the spectrum analyzer and the correlation meter, which differ by the mode flags:
// the accumulators and the update count cleared, m_bDualCh and m_bCorrMode set, then
// SetUpMeasurement (with the stored conditions when fromToolbar).
int BeginBlockInstrument(CKymoDoc& doc, ISoundCard* card, bool fromToolbar, bool dualCh,
                         bool corrMode);
