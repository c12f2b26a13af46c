#pragma once

class CKymoDoc;
class ISoundCard;

// The spectrum analyzer's set-up (menu, or toolbar with the stored conditions) and its finish
// step after the panel closed: the last result stays as kind 15/16, the capture area is released.
int BeginSpectrumAnalyzer(CKymoDoc& doc, ISoundCard* card, bool fromToolbar);
// After the spectrum analyzer's or the correlation meter's panel closed: the last result stays
// (kind 15/16, or 22/23/26 in correlation mode) when a block was analysed, else kind 0; the
// capture area is released.
void FinishSpectrumAnalyzer(CKymoDoc& doc);
