#pragma once

class CKymoDoc;
class ISoundCard;
struct MeasConditionMode;

// The set-up of the block-sized instruments: sound-card checks, the conditions dialog (unless
// m_bFromToolbar), the down-sampling filter and the capture area. 1 when the panel may open; 0
// when the start was abandoned (reported).
int SetUpMeasurement(CKymoDoc& doc, ISoundCard* card, const MeasConditionMode& mode);
// The spectrum analyzer's set-up (menu, or toolbar with the stored conditions) and its finish
// step after the panel closed: the last result stays as kind 15/16, the capture area is released.
int BeginSpectrumAnalyzer(CKymoDoc& doc, ISoundCard* card, bool fromToolbar);
// The same set-up for the correlation meter (m_bCorrMode; `cross`: between the channels). With
// storedConditions the stored conditions are taken as the toolbar commands take them.
int BeginCorrelationMeter(CKymoDoc& doc, ISoundCard* card, bool cross,
                          bool storedConditions = false);
// After either panel closed: the last result stays (kind 15/16, or 22/23/26 in correlation mode)
// when a block was analysed, else kind 0; the capture area is released.
void FinishSpectrumAnalyzer(CKymoDoc& doc);
