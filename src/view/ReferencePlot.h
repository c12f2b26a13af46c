#pragma once

#include "view/PlotScale.h"

#include <QColor>

#include <string>

class CKymoDoc;
class PlotCanvas;
struct ReferenceTrace;

// The reference traces of the document (m_references) on a log-frequency panel: each shown
// trace in its own colour under the current result, and their legend. Reads the document only.

// Whether any reference trace is shown.
bool ReferencesShown(const CKymoDoc& doc);
// Colour of trace `index`.
QColor ReferenceColour(int index);
// A colour mixed with the panel's fill (the phase of a reference, a low-coherence stretch).
QColor FadedColour(const QColor& colour);
// The shown traces over bins 1 ... n/2 - 1 of the axis: the level on scale `s`, and with
// phaseMode Centred or Shifted the phase (faded) of the traces that have one.
void DrawReferenceTraces(PlotCanvas& c, const CKymoDoc& doc, const PanelRect& r,
                         const LogAxis& axis, const DbScale& s, int n, int phaseMode);
// "— what" in the colour of the result, then "— name" of each shown trace in its colour, from
// the upper right corner of the panel down.
void DrawReferenceLegend(PlotCanvas& c, const CKymoDoc& doc, const PanelRect& r,
                         const std::string& what);
// Level range of the difference views, dB either side of 0.
inline constexpr double kDifferenceSpanDb = 20.0;
// The range of a difference view on an automatic scale whose amplitude ratios (result over
// reference) span `ratios`: kDifferenceSpanDb while the largest difference in dB, either sign,
// lies within, else the next multiple of 10 dB above it, at most 200 dB. A fixed scale (the live
// panels) keeps kDifferenceSpanDb.
double DifferenceSpanDb(const MagnitudeRange& ratios, bool automatic);
// The level of `base` at f Hz as a factor of amplitude and its phase in radians (0 without
// phase), by which the difference views divide the result; false where `base` has no value.
bool ReferenceFactor(const ReferenceTrace& base, double f, double& amplitude, double& radians);
