/*
 * Shared helpers for the view tests: a single GUI application to render with, counts and row spans
 * of a colour in a rendered image, a search over a render's drawn texts, and synthetic buffers for
 * a document of a given data kind. Tests call EnsureTestGuiApp, prepare the document, render, then
 * check pixels and texts with these helpers.
 */
#include "ViewTestSupport.h"

#include "document/CKymoDoc.h"
#include "document/DataKinds.h"
#include "view/DocumentView.h"

#include <QGuiApplication>

#include <algorithm>
#include <cmath>

void EnsureTestGuiApp() {
    if (QCoreApplication::instance()) return;
    // Static, because QGuiApplication keeps references to argc and argv for as long as it exists.
    static int argc = 1;
    static char name[] = "view_tests";
    static char* argv[] = {name, nullptr};
    new QGuiApplication(argc, argv);
}

int CountColour(const QImage& image, const QRect& area, QRgb colour) {
    int count = 0;
    // Clipping to the image keeps pixel() within bounds; the mask below ignores alpha.
    const QRect r = area.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if ((image.pixel(x, y) & 0xffffff) == (colour & 0xffffff)) ++count;
    return count;
}

// Compares whole pixels, alpha included, skipping a 2-pixel margin inside the panel; returns {-1,
// -1} when no pixel matches.
std::pair<int, int> RowsHolding(const QImage& image, const QRect& panel, QRgb colour, int from) {
    int first = -1, last = -1;
    for (int y = panel.top() + 2; y < panel.bottom() - 2; ++y)
        for (int x = std::max(from, panel.left() + 2); x < panel.right() - 2; ++x)
            if (image.pixel(x, y) == colour) {
                if (first < 0) first = y;
                last = y;
                // One hit is enough for a row, so the scan moves on to the next row.
                break;
            }
    return {first, last};
}

bool HasText(const DrawResult& result, const std::string& part) {
    for (const DrawnText& t : result.texts)
        if (t.text.contains(QString::fromUtf8(part))) return true;
    return false;
}

void FillKindBuffers(CKymoDoc& doc, int k) {
    const int n = doc.m_nPoints;
    doc.m_fDt = 1.0f / 48000;
    for (int i = 0; i < n; ++i) {
        doc.m_fWave1[i] = static_cast<float>(12000 * std::sin(2 * M_PI * 8 * i / n));
        doc.m_fWave2[i] = static_cast<float>(6000 * std::sin(2 * M_PI * 21 * i / n));
        doc.m_fWork1[i] = doc.m_fWave1[i];
        doc.m_fWork2[i] = doc.m_fWave2[i];
    }
    const bool bode = k == kind::LiveTransfer || k == kind::FilterDesign ||
                      k == kind::FilterStages || k == kind::Transfer;
    const bool corr = k == kind::AutoCorr1 || k == kind::AutoCorr2 || k == kind::CrossCorr ||
                      k == kind::LiveAutoCorr || k == kind::LiveCrossCorr;
    for (int b = 0; b < n; ++b) {
        if (bode) {
            // A second-order low-pass at 1 kHz.
            const double w = b / (n * doc.m_fDt) / 1000.0;
            // At 1 kHz w is 1, so dre is 0, dim is 0.5 and d is 0.25, giving Re 0 and Im -2: a
            // magnitude of 2 at the corner.
            const double dre = 1 - w * w, dim = 0.5 * w;
            const double d = dre * dre + dim * dim;
            doc.m_fRe[b] = static_cast<float>(dre / d);
            doc.m_fIm[b] = static_cast<float>(-dim / d);
        } else if (corr) {
            // Folds the upper half so the curve is symmetric about lag 0: with n 1024, bin 1000
            // gives lag 24.
            const int lag = b < n / 2 ? b : n - b;
            doc.m_fRe[b] = static_cast<float>(std::exp(-lag / 40.0) * std::cos(lag / 6.0));
            doc.m_fOpRe[b] = static_cast<float>(0.6 * std::exp(-lag / 90.0));
        } else {
            // Peaks at bins 8 and 21, the cycle counts of the two waves above.
            doc.m_fRe[b] = static_cast<float>(3000.0 / (1 + std::fabs(b - 8.0)));
            doc.m_fOpRe[b] = static_cast<float>(800.0 / (1 + std::fabs(b - 21.0)));
            doc.m_fIm[b] = 0;
        }
    }
    doc.m_nScopeShow = 2;
    doc.m_bAveraging = 1;
    doc.m_nRealUpdates = 7;
    doc.m_szGraphTitle = "周波数特性";
    doc.m_nTopLevel = 100;
    doc.m_nDynamicRange = 120;
    doc.m_nFilterFftSize = 1024;
}
