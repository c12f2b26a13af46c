#pragma once

#include "support/Gallery.h"

#include <QImage>

// A QGuiApplication for the view tests (fonts and painting need one).
void EnsureTestGuiApp();

// Number of pixels of exactly `colour` inside the device rectangle.
int CountColour(const QImage& image, const QRect& area, QRgb colour);
