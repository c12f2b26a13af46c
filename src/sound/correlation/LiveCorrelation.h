#pragma once

class CKymoDoc;

// The normalised auto-correlation of each channel, or with m_bDualCh the cross-correlation, of
// the captured block into m_fRe (ch1 or cross) and m_fOpRe (ch2), averaged when m_bAveraging;
// kind 20 or 21. A silent record gives 0 at every lag. 0 when the block is too short.
int ComputeLiveCorrelation(CKymoDoc& doc);
