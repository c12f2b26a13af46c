#pragma once

class CKymoDoc;

// Live coherence of the servo analyzer (m_bLiveCoherence). While the analyzer averages, every
// averaged block adds |X1|², |X2|² and conj(X1)·X2 of its N bins to the document's m_fCrossSums,
// and m_fCoherence receives γ² = |Σ conj(X1)·X2|² / (Σ|X1|² · Σ|X2|²) of the sums; the ratios
// and their averages are computed as before, untouched by it. UI thread only.

// Adds the block whose spectra are X1 = m_fRe + j m_fIm and X2 = m_fOpRe + j m_fOpIm (before the
// ratio replaces X1); the sums start again when m_nRealUpdates is 1. Does nothing unless the
// coherence is on and the analyzer averages.
void AccumulateLiveCoherence(CKymoDoc& doc);
// The finish step's part: when the run summed coherence, the servo result left in m_fRe/m_fIm
// (kind 7) keeps it (m_nCoherenceKey); otherwise any older coherence is dropped.
void KeepLiveCoherence(CKymoDoc& doc);
