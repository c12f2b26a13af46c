#pragma once

class CKymoDoc;

// The oscilloscope's set-up (rate and width rules, the sweep length into m_nPoints), its
// scope-display request (a sweep is in m_fWave1/2: kind 12, redraw) and its finish step (kind 14
// when a sweep was shown).
int BeginOscilloscope(CKymoDoc& doc);
// The signal generator's set-up: its rate and width rules; it shows its output with the
// oscilloscope's display and ends with FinishOscilloscope.
int BeginSignalGenerator(CKymoDoc& doc);
// `step`: the display step k of the sweep (samples k / rate apart).
void ShowScopeSweep(CKymoDoc& doc, int over, int step = 1);
void FinishOscilloscope(CKymoDoc& doc);
