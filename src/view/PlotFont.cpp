/*
 * Chooses the plot font family once, from a preference list of installed faces, and builds
 * pixel-sized fonts from it for the plot text.
 */
#include "view/PlotFont.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QStringList>

#include <algorithm>
#include <cmath>

QString PlotFontFamily() {
    // The static is initialized on the first call only. The first installed name in list order
    // wins, and an empty result leaves Qt's default family in MakePlotFont.
    static const QString family = [] {
        const QStringList installed = QFontDatabase::families();
        for (const char* name : {"ＭＳ 明朝", "MS Mincho", "IPAMincho", "IPAexMincho", "IPAGothic",
                                 "Noto Sans CJK JP"}) {
            if (installed.contains(QString::fromUtf8(name))) return QString::fromUtf8(name);
        }
        return QString();
    }();
    return family;
}

QFont MakePlotFont(int pixelHeight) {
    QFont font;
    const QString family = PlotFontFamily();
    if (!family.isEmpty()) font.setFamily(family);
    // A non-positive height falls back to 12 pixels.
    font.setPixelSize(pixelHeight > 0 ? pixelHeight : 12);
    return font;
}

QFont MakePlotTextFont(double logicalHeight, double scale) {
    // Example: 15.6 logical units at scale 1 round to a 16-pixel font; anything that rounds below
    // 1 becomes 1.
    QFont font = MakePlotFont(std::max(1, static_cast<int>(std::lround(logicalHeight * scale))));
    font.setWeight(QFont::Medium);
    return font;
}

double PlotTextBoxHeight(double logicalHeight, double scale) {
    return QFontMetricsF(MakePlotTextFont(logicalHeight, scale)).height() / scale;
}
