#pragma once

class CKymoDoc;

// ProcessRealtime code 3: the averaged magnitude spectrum of the captured block into the current
// row; kind 30 when the row completed (m_nRow3D advanced, back to 0 after the last row unless
// m_bStopAtEnd3D), else 31. 0 when nothing was computed.
int ComputeLive3dRow(CKymoDoc& doc);
