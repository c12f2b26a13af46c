#pragma once

#include "view/PlotScale.h"

#include <string>

class CKymoDoc;
class PlotCanvas;

// The log amplitude-spectrum panel of the spectrum results (kinds 10, 15 and 16) with the
// reference traces the user keeps: each shown trace under the result with the legend, or in the
// difference view the level of each channel minus the first trace shown (dB on ±20 dB, widened
// on an automatic scale as DifferenceSpanDb says; bins outside the trace's range are left out).
// Without a shown trace it is PlotLogSpectrum itself. Reads the document only.
void DrawSpectrumPanel(PlotCanvas& c, const CKymoDoc& doc, const PanelRect& r, const float* a,
                       const float* b, double top, double bottom, bool automatic, int n, double e,
                       int type, const std::string& title);
