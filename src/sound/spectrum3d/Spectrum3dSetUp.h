#pragma once

class CKymoDoc;
class ISoundCard;

// The 3D spectrum analyzer's set-up (conditions dialog unless fromToolbar, 8 bits allowed) with
// the frequency axis of the start command; 1 when the panel may open.
int Begin3dSpectrum(CKymoDoc& doc, ISoundCard* card, bool logAxis, bool fromToolbar);
// Row histories of N/2 bins per row for kHistoryRows3D rows (ch2 only in stereo), cleared;
// m_nRow3D = 0. 0 when they cannot be allocated.
int Allocate3dHistory(CKymoDoc& doc);
// Frees the row histories (up to 400 rows of N/2 floats per channel).
void Release3dHistory(CKymoDoc& doc);
// Row `row` of a channel's history (nullptr when that history is absent).
const float* History3dRow(const CKymoDoc& doc, int channel, int row);
// After the panel closed: with a measurement the finished picture (kind 28), else kind 0; the
// capture area is released.
void Finish3dSpectrum(CKymoDoc& doc, bool measured);
