#pragma once

#include "view/PlotScale.h"

class CKymoDoc;
class PlotCanvas;
struct DocumentChanges;

// Start screen of kind 0: an X-Y figure or one period of a sine and a cosine, titled "Sonalyx",
// with the hint that a mouse drag sets the plot size. `randomValue` (0 .. 32767) chooses the
// figure: above 16383 the X-Y figure with k = 21 + (randomValue >> 12). The values drawn go
// into the changes' figure, for m_fWave1 and m_fWave2.
void DrawStartScreen(PlotCanvas& c, const CKymoDoc& doc, const PanelRect& r, int randomValue,
                     DocumentChanges& changes);
