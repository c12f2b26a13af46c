#pragma once

#include "view/PlotScale.h"

#include <string>
#include <vector>

class CKymoDoc;
class PlotCanvas;

// The Bode panel of a transfer function (kinds 7 and 11), or of a record's complex spectrum (kind
// 2; smoothing and reference traces only), with what the document adds when the user turned it
// on: fractional-octave smoothing (m_nSmoothOctave), the phase without the delay found
// (m_bRemoveDelay), the delay's label (m_bDelayFinder), a coherence trace with the bins below
// m_fCoherenceThreshold faded or blanked (m_nLowCoherence), the reference traces under the
// result with their legend, and the difference view (result - first reference shown, dB and
// degrees; ±20 dB, widened on an automatic scale as DifferenceSpanDb says). Reads the document
// only.

// Whether any of those is on for the result held; when none is, the panels draw as PlotBode alone.
bool TransferExtrasOn(const CKymoDoc& doc);

// `coherence`: γ² of bins 0 ... N-1 to draw, or nullptr.
void DrawTransferPanel(PlotCanvas& c, const CKymoDoc& doc, const PanelRect& r, double top,
                       double bottom, bool automatic, int phaseMode, const std::string& title,
                       const float* coherence);

// The amplitudes a[0 ... n/2] smoothed as m_nSmoothOctave asks (into `store`), or a itself when
// the smoothing is off.
const float* DisplayedAmplitudes(const CKymoDoc& doc, const float* a, int n,
                                 std::vector<float>& store);
