#pragma once

#include "view/DocumentView.h"

class CKymoDoc;
struct ViewState;

// The target that prints the document's current drawing whole on a page of `page` device
// pixels at `resolution` dots per inch: one logical unit is 0.01 inch unless the drawing (its
// plot rectangles, lines and every text, as a trial drawing measures them) is larger than the
// page, in which case it is scaled down to fit; its left and top edges are moved onto the page.
// The trial drawing changes nothing but `state`, as DrawDocumentView does.
DrawTarget FitPrintTarget(const CKymoDoc& doc, ViewState& state, const QSize& page,
                          double resolution);
