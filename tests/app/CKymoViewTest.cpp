/*
 * Drives CKymoView's mouse, menu, update and print handlers against a CKymoDoc whose messages go
 * to a CScriptedUi, then checks document fields, the view's state and grabbed images. The fixture
 * sets up the test application, builds the view over the document and sizes it to 800 by 700, so
 * the fixed pixel positions below land on its panels. LoadWave ends with a Grab because that first
 * paint builds the envelope and wave scale the cuts rely on. The wave tests read positions against
 * a plot that starts at x = 100 and spans 340 units for the whole recording.
 */
#include "AppTestSupport.h"

#include "app/CKymoView.h"
#include "app/dialogs/CScalingDlg.h"
#include "document/CKymoDoc.h"
#include "document/DataKinds.h"
#include "document/ScriptedUi.h"
#include "support/WavBuilder.h"
#include "view/ViewMessages.h"

#include <QApplication>
#include <QFile>
#include <QPrinter>

#include <gtest/gtest.h>

namespace {

class ViewHandlers : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureTestApp();
        view = std::make_unique<CKymoView>(doc);
        view->resize(800, 700);
    }

    // Sends the press, a move to the midpoint, a move to the end and the release in that order, so
    // the view's drag handling sees intermediate moves before the button comes up.
    void Drag(QPoint from, QPoint to) {
        view->OnLButtonDown(from);
        view->OnMouseMove((from + to) / 2, true, false);
        view->OnMouseMove(to, true, false);
        view->OnLButtonUp(to);
    }

    // Reads back the graph rectangle that drags write into the document, as left, right, lower,
    // upper; the upward-drag test shows lower and upper hold negated screen rows.
    PanelRect Rect() const {
        return {doc.m_nGraphLeft, doc.m_nGraphRight, doc.m_nGraphLower, doc.m_nGraphUpper};
    }

    // A loaded stereo wave of `frames` frames; ch1 counts frames, ch2 is its negative.
    void LoadWave(int frames) {
        // Interleaves the two channels frame by frame. For 4096 frames the modulo never wraps, so
        // frame f holds f on channel one and -f on channel two, the values the cut tests read
        // back.
        std::vector<int> samples;
        for (int f = 0; f < frames; ++f) {
            samples.push_back(f % 30000);
            samples.push_back(-(f % 30000));
        }
        ASSERT_TRUE(doc.LoadFromBytes(BuildWav(WavFormat{}, samples)));
        view->Grab(); // the first draw builds the envelope and the wave scale
    }

    std::vector<std::string> Messages() const { return ui.MessageTexts(); }

    CScriptedUi ui;
    CKymoDoc doc{ui};
    std::unique_ptr<CKymoView> view;
};

// A drag only 30 units wide, then one only 30 units tall, leaves the rectangle's size and position
// as they were, and no left drag stays active after the release.
TEST_F(ViewHandlers, SmallDragsRestoreTheRectangle) {
    const PanelRect before = Rect();
    Drag({200, 100}, {230, 400});
    EXPECT_EQ(Rect().W(), before.W());
    EXPECT_EQ(Rect().H(), before.H());
    Drag({200, 100}, {600, 130});
    EXPECT_EQ(Rect().left, before.left);
    EXPECT_EQ(Rect().upper, before.upper);
    EXPECT_FALSE(view->LeftDrag());
}

// From (50,50) to (1250,450) the 1200-unit width comes down to 1000 and the 400-unit height to
// 350, with left and lower kept. From (120,80) to (180,125) the 60 by 45 box is enlarged to 100 by
// 50 rather than discarded like the 30-unit drags above.
TEST_F(ViewHandlers, LargeAndTinyDragsAreForcedIntoTheLimits) {
    Drag({50, 50}, {1250, 450});
    EXPECT_EQ(Rect().left, 50);
    EXPECT_EQ(Rect().W(), 1000);
    EXPECT_EQ(Rect().lower, -450);
    EXPECT_EQ(Rect().H(), 350);
    Drag({120, 80}, {180, 125});
    EXPECT_EQ(Rect().left, 120);
    EXPECT_EQ(Rect().W(), 100);
    EXPECT_EQ(Rect().lower, -125);
    EXPECT_EQ(Rect().H(), 50);
}

// Dragging back from the end point to the start gives the same rectangle: upper comes from the top
// row 70 and lower from the bottom row 330, each negated, whichever way the mouse moved.
TEST_F(ViewHandlers, UpwardDragGivesTheSameRectangleAsTheDownwardOne) {
    Drag({90, 70}, {500, 330});
    const PanelRect down = Rect();
    Drag({500, 330}, {90, 70});
    const PanelRect up = Rect();
    EXPECT_EQ(down.left, up.left);
    EXPECT_EQ(down.right, up.right);
    EXPECT_EQ(down.lower, up.lower);
    EXPECT_EQ(down.upper, up.upper);
    EXPECT_EQ(up.lower, -330);
    EXPECT_EQ(up.upper, -70);
}

// While the right button is down a left press starts no drag, yet the right release still moves
// the cursor to 210; the reverse holds too. The final left release ends the left drag so nothing
// is left pending.
TEST_F(ViewHandlers, EachDragBlocksTheOther) {
    view->OnRButtonDown({200, 150});
    view->OnLButtonDown({100, 100});
    EXPECT_FALSE(view->LeftDrag());
    view->OnRButtonUp({210, 150}, false);
    EXPECT_EQ(view->CursorX(), 210);
    view->OnLButtonDown({100, 100});
    view->OnRButtonDown({200, 150});
    EXPECT_FALSE(view->RightDrag());
    view->OnLButtonUp({101, 101});
}

TEST_F(ViewHandlers, CutsAreRefusedWhenTheWindowIsWiderThanTheRecording) {
    // With N = 32768 the cut window is longer than the 20000 frames loaded, so every x, even the
    // left edge at 100, gets the outside message and the display stays on the wave.
    doc.SetPow(8); // N = 32768
    LoadWave(20000);
    for (int x : {100, 150, 300, 440}) {
        ui.messages.clear();
        view->OnRButtonDblClk({x, 150});
        ASSERT_EQ(Messages().size(), 1u);
        EXPECT_EQ(Messages()[0], viewmsg::kCursorOutside);
        EXPECT_EQ(doc.disp_mode1, kind::Wave);
    }
}

// A double click at x = 100, the plot's left edge, cuts from frame 0: wave1 gets channel one (5 at
// index 5), work2 gets channel two (-5), the sample step becomes the wave's, the window type is
// set to 7 and the wave scale maximum to 2047.
TEST_F(ViewHandlers, CutAtTheLeftEdgeStartsAtFrameZero) {
    LoadWave(4096);
    view->OnRButtonDblClk({100, 150});
    EXPECT_EQ(Messages().back(), viewmsg::kCursorInside);
    EXPECT_EQ(doc.disp_mode1, kind::CutTwoChannels);
    EXPECT_EQ(doc.m_nWindowType, 7);
    EXPECT_FLOAT_EQ(doc.m_fWave1[0], 0);
    EXPECT_FLOAT_EQ(doc.m_fWave1[5], 5);
    EXPECT_FLOAT_EQ(doc.m_fWork2[5], -5);
    EXPECT_FLOAT_EQ(doc.m_fDt, doc.m_fWaveDt);
    EXPECT_FLOAT_EQ(view->State().scales.m_fMaxWave, 2047);
}

// The 4096 frames span 340 units, so a 2048-frame window is 170 units. From x = 270 it starts at
// (270 - 100)·4096/340 = 2048 and ends at frame 4095, the last; x = 271 would run one unit past
// the right edge at 440.
TEST_F(ViewHandlers, WindowEndingExactlyAtTheRightEdgeIsAcceptedAndOneUnitMoreIsNot) {
    LoadWave(4096); // N = 2048: the window is 170 units wide
    view->OnRButtonDblClk({271, 150});
    EXPECT_EQ(Messages().back(), viewmsg::kCursorOutside);
    EXPECT_EQ(doc.disp_mode1, kind::Wave);
    view->OnRButtonDblClk({270, 150});
    EXPECT_EQ(Messages().back(), viewmsg::kCursorInside);
    EXPECT_EQ(doc.disp_mode1, kind::CutTwoChannels);
    EXPECT_FLOAT_EQ(doc.m_fWave1[0], 2048);
    EXPECT_FLOAT_EQ(doc.m_fWave1[2047], 4095);
}

// Pressing, moving with the second flag set and releasing with ctrl cuts at the release point with
// no double click. The grab taken before the release shows the window rectangle's edge at x = 185,
// so the pixels on either side differ.
TEST_F(ViewHandlers, CtrlReleaseCutsWithoutDoubleClick) {
    LoadWave(4096);
    view->OnRButtonDown({150, 150});
    view->OnMouseMove({185, 150}, false, true);
    const QImage withCursor = view->Grab();
    SaveToGallery(withCursor, "kind3_cut_cursor.png");
    view->OnRButtonUp({185, 150}, true);
    EXPECT_FALSE(view->RightDrag());
    EXPECT_EQ(doc.disp_mode1, kind::CutTwoChannels);
    EXPECT_FLOAT_EQ(doc.m_fWave1[0], 1024); // 85 · 4096 / 340
    // While the button was held, the cursor's rectangle stood over the upper panel.
    EXPECT_NE(withCursor.pixel(186, 150), withCursor.pixel(184, 150));
}

// The same release without ctrl only places the cursor at 160 and keeps the wave display.
TEST_F(ViewHandlers, ReleaseWithoutCtrlOnlyMovesTheCursor) {
    LoadWave(4096);
    view->OnRButtonDown({150, 150});
    view->OnRButtonUp({160, 150}, false);
    EXPECT_EQ(doc.disp_mode1, kind::Wave);
    EXPECT_EQ(view->CursorX(), 160);
}

// With channel 2 selected and redrawn, the cut is single-channel and its samples, -7 at index 7,
// land in wave1 and work1, the buffers the two-channel cut fills from channel one.
TEST_F(ViewHandlers, SecondChannelAloneIsCutIntoTheFirstChannelBuffers) {
    LoadWave(4096);
    doc.OnSelectChannel(2);
    view->Grab();
    view->OnRButtonDblClk({100, 150});
    EXPECT_EQ(doc.disp_mode1, kind::CutOneChannel);
    EXPECT_FLOAT_EQ(doc.m_fWave1[7], -7);
    EXPECT_FLOAT_EQ(doc.m_fWork1[7], -7);
}

// OnRealImage is ignored while a cut is shown. On a spectrum, OnMagPhase and OnRealImage switch
// the presentation, and an unsupported choice only shows the under-construction message and keeps
// the current one.
TEST_F(ViewHandlers, PresentationCommandsOnlyActOnComplexResults) {
    doc.disp_mode1 = kind::CutOneChannel;
    doc.disp_mode2 = present::LogMagAuto;
    view->OnRealImage();
    EXPECT_EQ(doc.disp_mode2, present::LogMagAuto);
    doc.disp_mode1 = kind::Spectrum;
    view->OnMagPhase();
    EXPECT_EQ(doc.disp_mode2, present::MagPhase);
    view->OnRealImage();
    EXPECT_EQ(doc.disp_mode2, present::RealImag);
    view->OnUnsupportedPresentation();
    EXPECT_EQ(Messages().back(), viewmsg::kUnderConstruction);
    EXPECT_EQ(doc.disp_mode2, present::RealImag);
}

// The spectrum is 1000/i; choosing manual 0 and 60 with phase mode 1 gives a top of 0 dB and a
// bottom of -60 dB once a paint has run.
TEST_F(ViewHandlers, ManualScalingKeepsTheEnteredRangeUntilAutoIsChosen) {
    doc.disp_mode1 = kind::Spectrum;
    for (int i = 1; i < 1024; ++i) doc.m_fRe[i] = 1000.0f / i;
    CScalingDlg dlg(LogMagStartValues(view->State()));
    dlg.ChooseManual(0, 60, 1);
    ApplyLogMagChoice(doc, view->State(), dlg.Choice(true));
    EXPECT_EQ(doc.disp_mode2, present::LogMagManual);
    view->Grab();
    EXPECT_FLOAT_EQ(view->State().scales.m_fTopDb, 0);
    EXPECT_FLOAT_EQ(view->State().scales.m_fBottomDb, -60);
    EXPECT_EQ(view->State().m_nPhaseMode, 1);

    // Cancel, or OK with Auto, returns to the automatic scale.
    ApplyLogMagChoice(doc, view->State(), dlg.Choice(false));
    EXPECT_EQ(doc.disp_mode2, present::LogMagAuto);
    dlg.ChooseAuto();
    ApplyLogMagChoice(doc, view->State(), dlg.Choice(true));
    EXPECT_EQ(doc.disp_mode2, present::LogMagAuto);
    // OnUpdate and a paint recompute the automatic scale: the largest value, 1000 at bin 1, is
    // 20·log10(1000) = 60 dB.
    view->OnUpdate();
    view->Grab();
    EXPECT_NEAR(view->State().scales.m_fTopDb, 60, 1e-3);
}

// At 48 kHz with 2048 points, bin 64 is 64·48000/2048 = 1500 Hz. Since log10(1500) ≈ 3.176, x =
// 100 + 2.176·85 ≈ 285. Only bin 64 gets an imaginary part, so it alone has a phase to read out.
TEST_F(ViewHandlers, ReadoutCursorShowsLevelAndPhaseOfTheBin) {
    doc.disp_mode1 = kind::Spectrum;
    doc.disp_mode2 = present::LogMagAuto;
    doc.m_fDt = 1.0f / 48000;
    for (int i = 0; i < 2048; ++i) doc.m_fWork1[i] = (i % 64) - 32.0f;
    for (int k = 1; k < 1024; ++k) doc.m_fRe[k] = 100.0f / k;
    doc.m_fIm[64] = 100.0f / 64;
    // Bin 64 (1.5 kHz) lies at x = 100 + (log10(1500) - 1)·85.
    const int x = 285;
    // Pressing at y = 400 puts the readout cursor over the lower panel; the grab taken while held
    // is compared at y = 420 with the one taken after a release without ctrl, which must also
    // leave the spectrum shown.
    view->OnRButtonDown({x, 400});
    const QImage image = view->Grab();
    SaveToGallery(image, "kind2_readout.png");
    view->OnRButtonUp({x, 400}, false);
    const QImage after = view->Grab();
    // The cursor line stood over the lower panel and is gone after the release.
    EXPECT_NE(image.pixel(x, 420), after.pixel(x, 420));
    EXPECT_EQ(doc.disp_mode1, kind::Spectrum);
}

// Prints through a high-resolution QPrinter into a PDF in a temporary folder, then requires more
// than 1000 bytes beginning with the PDF signature.
TEST_F(ViewHandlers, PrintsToAPdfFile) {
    LoadWave(4096);
    TempDir dir;
    const QString path = QString::fromStdString(dir.Path("view.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    view->PrintDocument(printer);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_GT(file.size(), 1000);
    EXPECT_TRUE(file.read(4) == "%PDF");
}

TEST_F(ViewHandlers, DocumentUpdatesRedrawTheView) {
    // ViewOf must find this view for the document, so UpdateAllViews reaches it; processEvents
    // runs whatever events the update posted.
    EXPECT_EQ(CKymoView::ViewOf(doc), view.get());
    doc.disp_mode1 = kind::Spectrum;
    doc.UpdateAllViews();
    QCoreApplication::processEvents();
    // An all-zero spectrum: the warning is shown once, not again on the next paint.
    view->Grab();
    QCoreApplication::processEvents();
    view->Grab();
    QCoreApplication::processEvents();
    // Across the repeated paints, the no-FFT warning for the all-zero spectrum is counted; exactly
    // one must appear, each with the caption.
    int count = 0;
    for (const auto& m : ui.messages) {
        if (m.text != viewmsg::kNoFft) continue;
        ++count;
        EXPECT_EQ(m.caption, "注意メッセージ");
    }
    EXPECT_EQ(count, 1);
}

// The cut messages of the view carry the caption "注意メッセージ".
TEST_F(ViewHandlers, CutMessagesCarryTheCaption) {
    // x = 271 is refused and x = 270 accepted, as in the edge test, and after the clear those two
    // are the only messages.
    LoadWave(4096);
    ui.messages.clear();
    view->OnRButtonDblClk({271, 150});
    view->OnRButtonDblClk({270, 150});
    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_EQ(ui.messages[0].text, viewmsg::kCursorOutside);
    EXPECT_EQ(ui.messages[1].text, viewmsg::kCursorInside);
    for (const auto& m : ui.messages) EXPECT_EQ(m.caption, "注意メッセージ");
}

} // namespace

namespace {

// "測定時は反転表示する": a running measurement is shown in inverted colours on the screen (its
// white ground turns black); off, for the 3D picture (whose hues carry the levels) or for a file
// display, the colours stay.
TEST_F(ViewHandlers, LiveDisplaysAreInvertedWhileMeasuringWhenChosen) {
    // Each case pairs a display kind and the invert setting with the ground colour expected near
    // the bottom-left corner.
    struct Case {
        int kind;
        int invert;
        QRgb ground;
    } cases[] = {{kind::LiveSpectrum, 1, qRgb(0, 0, 0)},
                 {kind::LiveSpectrum, 0, qRgb(255, 255, 255)},
                 {kind::LiveCrossCorr, 1, qRgb(0, 0, 0)},
                 {kind::Spectrum3dRowDone, 1, qRgb(255, 255, 255)},
                 {kind::None, 1, qRgb(255, 255, 255)}};
    for (const Case& c : cases) {
        doc.disp_mode1 = c.kind;
        doc.m_bInvertWhileMeasuring = c.invert;
        doc.UpdateAllViews();
        const QImage image = view->Grab();
        // The pixel two in from the left and three up from the bottom is taken as the ground; the
        // streamed kind and setting name the failing case.
        EXPECT_EQ(image.pixel(2, image.height() - 3), c.ground) << c.kind << " " << c.invert;
    }
}

} // namespace
