#pragma once

class CKymoDoc;
class ISoundCard;

// The spectrum analyzer's set-up for the correlation meter (m_bCorrMode; `cross`: between the
// channels). With storedConditions the stored conditions are taken as the toolbar commands take
// them. The panel's close ends with FinishSpectrumAnalyzer (sound/spectrum/SpectrumSetUp.h).
int BeginCorrelationMeter(CKymoDoc& doc, ISoundCard* card, bool cross,
                          bool storedConditions = false);
