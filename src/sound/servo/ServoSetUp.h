#pragma once

class CKymoDoc;
class ISoundCard;

// The servo analyzer's set-up (width rules, stereo, the characteristic, the window note by
// excitation) and its finish step: the last or averaged H stays as a servo result (kind 7) with
// its impulse response.
int BeginServoAnalyzer(CKymoDoc& doc, ISoundCard* card, bool fromToolbar);
void FinishServoAnalyzer(CKymoDoc& doc);
