#pragma once

#include <QFont>

// The plot font: the program's "ＭＳ 明朝" face, resolved to an installed Mincho family
// (IPAMincho on Debian), falling back to a Gothic face and then to the default family.
QString PlotFontFamily();
QFont MakePlotFont(int pixelHeight);
// The plot routines' text font (weight 500) for text `logicalHeight` units high on a device with
// `scale` device units per logical unit.
QFont MakePlotTextFont(double logicalHeight, double scale = 1.0);
// Height of the cell one line of that text fills (ascent + descent; the face has no leading),
// in logical units: about 1.1 times `logicalHeight`.
double PlotTextBoxHeight(double logicalHeight, double scale = 1.0);
