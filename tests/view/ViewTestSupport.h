#pragma once

#include "support/Gallery.h"

#include <QImage>

#include <string>
#include <utility>

class CKymoDoc;
struct DrawResult;

// A QGuiApplication for the view tests (fonts and painting need one).
void EnsureTestGuiApp();

// Fills the buffers every data kind `kind` reads: two time records, amplitude spectra (ch1 in
// m_fRe, ch2 in m_fOpRe), a second-order low-pass in m_fRe/m_fIm for the Bode kinds,
// correlations, and the instrument settings the panels show.
void FillKindBuffers(CKymoDoc& doc, int kind);

// Number of pixels of exactly `colour` inside the device rectangle.
int CountColour(const QImage& image, const QRect& area, QRgb colour);

// First and last row inside `panel` (2 pixels in from its edges) that hold a pixel of exactly
// `colour` right of x = `from`; -1 when none does.
std::pair<int, int> RowsHolding(const QImage& image, const QRect& panel, QRgb colour, int from = 0);

// Whether a text the drawing wrote contains `part` (UTF-8).
bool HasText(const DrawResult& result, const std::string& part);
