#include "view/PrintFit.h"
#include "ViewTestSupport.h"

#include "document/CKymoDoc.h"
#include "document/DataKinds.h"
#include "document/ScriptedUi.h"
#include "view/DocumentView.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

// A page of 100 dots per inch, the printable part of an A4 sheet (one dot per logical unit).
const QSize kPage(780, 1120);
constexpr double kResolution = 100.0;

// Every text of the printed page lies on it, whole: an enlarged plot (the resize drag's largest
// rectangle, its left edge near the window's) is scaled down with its axis labels; the plot as
// it opens is printed at 0.01 inch per unit.
TEST(PrintFit, EnlargedPlotsPrintWholeWithTheirAxisLabels) {
    EnsureTestGuiApp();
    const struct {
        const char* name;
        int left, right, lower, upper;
        bool scaled;
    } cases[] = {
        {"as opened", 100, 440, -280, -60, false},
        {"enlarged", 8, 1008, -420, -70, true},
    };
    for (int k : {kind::Transfer, kind::Spectrum1}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " kind " + std::to_string(k));
            CScriptedUi ui;
            CKymoDoc doc(ui);
            doc.disp_mode1 = k;
            doc.disp_mode3 = 3;
            FillKindBuffers(doc, k);
            doc.m_nGraphLeft = c.left;
            doc.m_nGraphRight = c.right;
            doc.m_nGraphLower = c.lower;
            doc.m_nGraphUpper = c.upper;
            ViewState state;
            const DrawTarget target = FitPrintTarget(doc, state, kPage, kResolution);
            EXPECT_EQ(target.scale < 1.0, c.scaled) << target.scale;
            QImage page(kPage, QImage::Format_RGB32);
            page.fill(Qt::white);
            QPainter painter(&page);
            const DrawResult drawn = DrawDocumentView(painter, doc, state, target);
            painter.end();
            ASSERT_FALSE(drawn.texts.empty());
            const QRectF sheet(QPointF(0, 0), QSizeF(kPage));
            for (const DrawnText& text : drawn.texts)
                EXPECT_TRUE(sheet.contains(text.cell.translated(target.origin)))
                    << text.text.toStdString() << " at " << text.cell.x() << "," << text.cell.y()
                    << " " << text.cell.width() << "x" << text.cell.height();
            if (k == kind::Transfer && c.scaled) SaveToGallery(page, "print-enlarged.png");
        }
    }
}

} // namespace
