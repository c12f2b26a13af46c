#pragma once

class CKymoDoc;

// The impulse response of the design response held in m_fRe/m_fIm (ProcessRealtime 10): inverse
// document FFT of N = m_nPoints into m_fWave1 and m_fWork1; data kind 71.
int IirImpulseStep(CKymoDoc& doc);
