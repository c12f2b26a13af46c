#include "AppTestSupport.h"
#include "VirtualCardFrame.h"

#include "app/CKymoView.h"
#include "app/CMainFrame.h"
#include "app/dialogs/CEasyRemezDlg.h"
#include "document/CKymoDoc.h"
#include "document/CommandIds.h"
#include "document/DataKinds.h"
#include "document/ScriptedUi.h"
#include "realtime/CascadeIirTool.h"
#include "realtime/FreeFilterTool.h"
#include "realtime/RtBiquadTool.h"
#include "realtime/RtMessages.h"
#include "realtime/RtWindowFirTool.h"
#include "realtime/qt/CFreeFilterDlg.h"
#include "realtime/qt/CIirToolDlgs.h"
#include "realtime/qt/CRtFirDlg.h"
#include "transfer/CoefTransfer.h"
#include "transfer/qt/CCoefTransferDlg.h"
#include "utilities/Benchmark.h"
#include "utilities/qt/CBenchmarkDlg.h"
#include "view/PlotFont.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSlider>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

using namespace cmd;

namespace {

// Drives the transfer dialog that the next click opens; false when none opened.
bool DriveTransfer(QWidget* panel, const std::function<void(CCoefTransferDlg*)>& drive) {
    bool driven = false;
    QTimer::singleShot(0, [&] {
        auto* dlg = qobject_cast<CCoefTransferDlg*>(QApplication::activeModalWidget());
        if (!dlg) return;
        driven = true;
        drive(dlg);
        if (dlg->isVisible()) dlg->reject();
    });
    ClickButton(panel, "send");
    return driven;
}

void Mouse(QWidget* w, QEvent::Type type, double x, double y) {
    QMouseEvent e(type, QPointF(x, y), w->mapToGlobal(QPointF(x, y)), Qt::LeftButton,
                  type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

class RtToolDialogsTest : public VirtualCardFrame {
protected:
    // Noise on both inputs, the second at half level with a delay of its own.
    void SetUp() override {
        Open("in1=src;in2=src;src=noise:4000:3+tone:700:3000;dut2=gain:0.5,delay:11");
    }
};

} // namespace

// The Hamming-window tool runs on the virtual card in real time: the measured output spectrum
// is handed over and drawn; the design response replaces it on request; "終了" keeps it.
TEST_F(RtToolDialogsTest, FirToolRunsTheMonitorAndTheDesignResponse) {
    RunModalCommand<CRtFirDlg>(*frame, ID_RT_FIR_HAMMING, [&](CRtFirDlg* dlg) {
        ExpectUnderrunField(dlg);
        EXPECT_EQ(dlg->windowTitle(), QString::fromUtf8("FIRﾌｨﾙﾀｰの設定(ﾘｱﾙﾀｲﾑ処理)"));
        EXPECT_EQ(dlg->FirTool().Window(), 3);
        ClickButton(dlg, "start");
        ASSERT_TRUE(dlg->Tool().IsRunning()) << ::testing::PrintToString(ui.MessageTexts());
        ASSERT_TRUE(RunEventsUntil([&] { return Doc().m_nRealUpdates >= 4; }));
        EXPECT_EQ(Doc().disp_mode1, kind::RtFilterRunning);
        SaveGrabToGallery(frame.get(), "rtfir-monitor.png");
        ChooseEntry(dlg, "display", 0);
        EXPECT_EQ(Doc().disp_mode1, kind::RtFirDisplay);
        QApplication::processEvents();
        SaveGrabToGallery(frame.get(), "rtfir-design.png");
        SaveGrabToGallery(dlg, "rtfir-panel.png");
        ClickButton(dlg, "stop");
    });
    EXPECT_EQ(Doc().disp_mode1, kind::RtFirDisplay);
    EXPECT_TRUE(ui.MessageTexts().empty()) << ::testing::PrintToString(ui.MessageTexts());
}

// The cascade tool: a band-pass design runs, the stage view shows stages 1 ... k and stage k
// alone, and with the op-amp realization the panel draws the stage's schematic.
TEST_F(RtToolDialogsTest, CascadeToolShowsStagesAndTheSchematic) {
    Doc().m_nFilterShape = 2;
    Doc().m_nIirOrder = 4;
    Doc().m_fCutLow = 500.0f;
    Doc().m_fCutHigh = 3000.0f;
    RunModalCommand<CCascadeIirDlg>(*frame, ID_RT_IIR_CASCADE, [&](CCascadeIirDlg* dlg) {
        ClickButton(dlg, "start");
        ASSERT_TRUE(dlg->Tool().IsRunning()) << ::testing::PrintToString(ui.MessageTexts());
        ASSERT_TRUE(RunEventsUntil([&] { return Doc().m_nRealUpdates >= 2; }));
        ChooseEntry(dlg, "display", 1);
        for (int i = 0; i < 3; ++i) ClickButton(dlg, "stageUp");
        EXPECT_EQ(dlg->CascadeTool().Stage(), 4);
        EXPECT_EQ(Doc().disp_mode1, kind::FilterStages);
        EXPECT_EQ(Doc().m_nStageShown, 4);
        QApplication::processEvents();
        SaveGrabToGallery(frame.get(), "cascade-stages-cumulative.png");
        ChooseEntry(dlg, "display", 2);
        QApplication::processEvents();
        SaveGrabToGallery(frame.get(), "cascade-stage-single.png");
        ClickButton(dlg, "realize");
        EXPECT_TRUE(dlg->CascadeTool().RealizationOn());
        EXPECT_GE(dlg->CascadeTool().Design().TableSet(), 3);
        SaveGrabToGallery(dlg, "cascade-panel-schematic.png");
        ClickButton(dlg, "stageDown");
        SaveGrabToGallery(dlg->findChild<QWidget*>(QStringLiteral("picture")),
                          "cascade-schematic-bpf.png");
        // A Butterworth low-pass: Sallen-Key stages, the realization kept.
        ChooseEntry(dlg, "kind", 0);
        ChooseEntry(dlg, "shape", 0);
        EXPECT_EQ(dlg->CascadeTool().Stage(), 1);
        EXPECT_TRUE(dlg->Tool().IsRunning());
        EXPECT_GE(dlg->CascadeTool().Design().TableSet(), 3);
        SaveGrabToGallery(dlg->findChild<QWidget*>(QStringLiteral("picture")),
                          "cascade-schematic-lpf.png");
        ChooseEntry(dlg, "kind", 2);
        SaveGrabToGallery(dlg->findChild<QWidget*>(QStringLiteral("picture")),
                          "cascade-schematic-notch.png");
        ClickButton(dlg, "stop");
    });
    EXPECT_EQ(Doc().disp_mode1, kind::Transfer);
}

// The free-form tool: a response drawn with the mouse (flat, then a step down) is designed and
// runs; the drawing area and the peak meters are shown.
TEST_F(RtToolDialogsTest, FreeFormToolDrawsDesignsAndRuns) {
    RunModalCommand<CFreeFilterDlg>(*frame, ID_RT_FIR_FREE_FORM, [&](CFreeFilterDlg* dlg) {
        QWidget* area = dlg->Area();
        const double off = CFreeFilterDlg::kAreaOffset;
        const double y0 = freegrid::YOfLevel(0.0, 10.0, 100.0);
        const double y1 = freegrid::YOfLevel(-40.0, 10.0, 100.0);
        Mouse(area, QEvent::MouseMove, off + 50, y0);
        ClickButton(dlg, "leftSide");
        EXPECT_TRUE(dlg->FreeTool().IsDrawing());
        Mouse(area, QEvent::MouseButtonPress, off + freegrid::XOfFrequency(1000), y0);
        Mouse(area, QEvent::MouseButtonPress, off + freegrid::XOfFrequency(2000), y1);
        Mouse(area, QEvent::MouseMove, off + 380, y1);
        SaveGrabToGallery(dlg, "freeform-drawing.png");
        ClickButton(dlg, "rightSide");
        ASSERT_TRUE(dlg->FreeTool().IsDesigned()) << ::testing::PrintToString(ui.MessageTexts());
        EXPECT_EQ(dlg->FreeTool().Points().size(), 4u);
        ClickButton(dlg, "start");
        ASSERT_TRUE(dlg->Tool().IsRunning()) << ::testing::PrintToString(ui.MessageTexts());
        ASSERT_TRUE(RunEventsUntil([&] { return Doc().m_nRealUpdates >= 4; }));
        dlg->Refresh();
        SaveGrabToGallery(dlg, "freeform-panel.png");
        SaveGrabToGallery(frame.get(), "freeform-monitor.png");
        ClickButton(dlg, "stop");
    });
    EXPECT_EQ(Doc().disp_mode1, kind::RtFilterClosed);
}

// "Left_Side" disables the grid's range spins; "Right_Side" enables them again.
TEST_F(RtToolDialogsTest, FreeFormLeftSideDisablesTheRangeSpins) {
    RunModalCommand<CFreeFilterDlg>(*frame, ID_RT_FIR_FREE_FORM, [&](CFreeFilterDlg* dlg) {
        const char* const arrows[] = {"gridTopUp", "gridTopDown", "gridRangeUp", "gridRangeDown"};
        for (const char* a : arrows) EXPECT_TRUE(ButtonEnabled(dlg, a)) << a;
        QWidget* area = dlg->Area();
        const double y0 = freegrid::YOfLevel(0.0, 10.0, 100.0);
        Mouse(area, QEvent::MouseMove, CFreeFilterDlg::kAreaOffset + 50, y0);
        ClickButton(dlg, "leftSide");
        for (const char* a : arrows) EXPECT_FALSE(ButtonEnabled(dlg, a)) << a;
        dlg->findChild<QAbstractButton*>(QStringLiteral("gridTopUp"))->click(); // disabled
        EXPECT_EQ(dlg->FreeTool().TopLevel(), 10);
        EXPECT_TRUE(dlg->FreeTool().IsDrawing());
        SaveGrabToGallery(dlg, "freeform-left-side.png");
        ClickButton(dlg, "rightSide");
        for (const char* a : arrows) EXPECT_TRUE(ButtonEnabled(dlg, a)) << a;
        ClickButton(dlg, "stop");
    });
}

TEST_F(RtToolDialogsTest, BenchmarkRunsAndShowsItsVerdict) {
    RunModalCommand<CBenchmarkDlg>(*frame, ID_BENCHMARK, [&](CBenchmarkDlg* dlg) {
        EXPECT_EQ(dlg->windowTitle(), QString::fromUtf8("ベンチマークテスト"));
        ClickButton(dlg, "start");
        for (int i = 0; i < 5; ++i) dlg->OnTick();
        EXPECT_GT(dlg->Bench().Times().conv, 0.0);
        EXPECT_NE(dlg->Bench().Verdict(), BenchVerdict::Welcome);
        SaveGrabToGallery(dlg, "benchmark.png");
        ClickButton(dlg, "stop");
    });
}

// The benchmark opens over an empty view (kind 0) and draws its gauge with the program's Mincho
// face, 11 pixels, weight 500.
TEST_F(RtToolDialogsTest, BenchmarkClearsTheViewAndUsesThePlotFace) {
    Doc().disp_mode1 = kind::Transfer;
    RunModalCommand<CBenchmarkDlg>(*frame, ID_BENCHMARK, [&](CBenchmarkDlg* dlg) {
        EXPECT_EQ(Doc().disp_mode1, kind::None);
        const QFont font = CBenchmarkDlg::GaugeFont();
        EXPECT_EQ(font.family(), PlotFontFamily());
        EXPECT_EQ(font.pixelSize(), 11);
        EXPECT_EQ(font.weight(), QFont::Medium);
        SaveGrabToGallery(dlg, "benchmark-start.png");
        ClickButton(dlg, "stop");
    });
}

// The easy Remez panel runs the sound of its designs: the common controls sit below it and the
// monitor is handed over while it runs; a setting change designs again in place.
TEST_F(RtToolDialogsTest, EasyRemezPanelRunsItsDesigns) {
    RunModalCommand<CEasyRemezDlg>(*frame, ID_RT_FIR_EASY_REMEZ, [&](CEasyRemezDlg* dlg) {
        ASSERT_TRUE(dlg->Start()) << ::testing::PrintToString(ui.MessageTexts());
        ASSERT_TRUE(RunEventsUntil([&] { return Doc().m_nRealUpdates >= 3; }));
        EXPECT_EQ(Doc().disp_mode1, kind::RtFilterRunning);
        ChooseEntry(dlg, "display", 0);
        EXPECT_EQ(Doc().disp_mode1, kind::RtFirDisplay);
        SaveGrabToGallery(dlg, "easy-remez-panel.png");
        dlg->Stop();
    });
    EXPECT_EQ(Doc().m_nFirType, 5);
    EXPECT_TRUE(ui.MessageTexts().empty()) << ::testing::PrintToString(ui.MessageTexts());
}

// Every tool's command opens its panel; closing it without sound says so and changes the tool
// kind as the menu's check marks show.
TEST_F(RtToolDialogsTest, EveryToolOpensAndClosesIdle) {
    const struct {
        int command;
        const char* title;
    } cases[] = {
        {ID_RT_FIR_KAISER, "FIRﾌｨﾙﾀｰ(Kaiser窓)"},   {ID_RT_FIR_COEF, "係数ﾌｧｲﾙによるFIR処理"},
        {ID_RT_FIR_START, "係数ﾌｧｲﾙによるFIR処理"}, {ID_RT_IIR_BIQUAD, "IIRﾌｨﾙﾀｰの設定(Bi_Quad)"},
        {ID_RT_IIR_COEF, "係数ﾌｧｲﾙによるIIR処理"},  {ID_RT_IIR_START, "係数ﾌｧｲﾙによるIIR処理"}};
    for (const auto& c : cases) {
        ui.Clear();
        RunModalCommand<QDialog>(*frame, c.command, [&](QDialog* dlg) {
            EXPECT_EQ(dlg->windowTitle(), QString::fromUtf8(c.title));
            dlg->reject();
        });
        EXPECT_EQ(ui.MessageTexts(), std::vector<std::string>{"DSP処理はしないのですね！"})
            << c.title;
    }
    EXPECT_EQ(Doc().m_nFirType, 8);
    EXPECT_EQ(Doc().m_nIirType, 3);
}

// "送信" opens the coefficient transfer with the tool's coefficients loaded: the FIR tool's taps
// once designed, the running biquad's section with the monitor and the output paused meanwhile.
// The port settings chosen go back to the document on OK only.
TEST_F(RtToolDialogsTest, SendLoadsTheToolsCoefficientsIntoTheTransfer) {
    RunModalCommand<CRtFirDlg>(*frame, ID_RT_FIR_HAMMING, [&](CRtFirDlg* dlg) {
        EXPECT_FALSE(DriveTransfer(dlg, [](CCoefTransferDlg*) {}));
        EXPECT_EQ(ui.MessageTexts(), std::vector<std::string>{rtmsg::kNoCoefficients});
        // Within the board's 128 taps, so that the status is the plain tap count.
        SetEditText(dlg, "taps", QStringLiteral("63"));
        ClickButton(dlg, "start");
        ASSERT_TRUE(dlg->Tool().IsRunning()) << ::testing::PrintToString(ui.MessageTexts());
        const std::vector<double> taps = dlg->FirTool().Taps();
        ASSERT_EQ(taps.size(), 63u);
        EXPECT_TRUE(DriveTransfer(dlg, [&](CCoefTransferDlg* t) {
            EXPECT_TRUE(t->Transfer().Loaded());
            EXPECT_TRUE(t->Transfer().IsFir());
            EXPECT_EQ(t->Transfer().Count(), static_cast<int>(taps.size()));
            EXPECT_EQ(t->Transfer().Status(), "FIR_NumTaps=" + std::to_string(taps.size()));
            t->findChild<QComboBox*>(QStringLiteral("baud"))->setCurrentIndex(3);
            t->accept();
        }));
        SaveGrabToGallery(dlg, "rtfir-panel-send.png");
        EXPECT_EQ(MisplacedControls(dlg), QStringList());
        ClickButton(dlg, "stop");
    });
    EXPECT_EQ(Doc().m_Transfer.baudIndex, 3);
    ui.Clear();
    RunModalCommand<CRtBiquadDlg>(*frame, ID_RT_IIR_BIQUAD, [&](CRtBiquadDlg* dlg) {
        EXPECT_FALSE(DriveTransfer(dlg, [](CCoefTransferDlg*) {}));
        ClickButton(dlg, "start");
        ASSERT_TRUE(dlg->Tool().IsRunning()) << ::testing::PrintToString(ui.MessageTexts());
        const CRtBiquadTool& b = dlg->BiquadTool();
        const int monitor = dlg->Tool().Engine().MonitorCode();
        EXPECT_TRUE(DriveTransfer(dlg, [&](CCoefTransferDlg* t) {
            EXPECT_FALSE(t->Transfer().IsFir());
            EXPECT_EQ(t->Transfer().Count(), 6);
            const std::vector<std::string> lines = t->Transfer().Lines();
            ASSERT_EQ(lines.size(), 6u);
            // "1_15型" of a0 = 1 saturates at 32767; b0 follows the design.
            EXPECT_EQ(lines[0], "32767\n");
            EXPECT_TRUE(dlg->Tool().Engine().Muted());
            EXPECT_EQ(dlg->Tool().Engine().MonitorCode(), 0);
            t->findChild<QComboBox*>(QStringLiteral("baud"))->setCurrentIndex(5);
            t->reject();
        }));
        EXPECT_FALSE(dlg->Tool().Engine().Muted());
        EXPECT_EQ(dlg->Tool().Engine().MonitorCode(), monitor);
        EXPECT_EQ(b.Denominator()[0], 1.0f);
        ClickButton(dlg, "stop");
    });
    EXPECT_EQ(Doc().m_Transfer.baudIndex, 3);
    EXPECT_EQ(ui.MessageTexts(), std::vector<std::string>{rtmsg::kNoCoefficients});
}

// The cut-off sliders of the window and Kaiser panels move in sixth-octave steps from 20 Hz: a
// moved slider sets its cut-off (edit and tool), the second cut-off works for the band shapes
// only, and a slider moved across the other pushes that one a step beyond it.
TEST_F(RtToolDialogsTest, CutSlidersSetTheCutOffs) {
    for (const int command : {ID_RT_FIR_HAMMING, ID_RT_FIR_KAISER}) {
        RunModalCommand<QDialog>(*frame, command, [&](QDialog* dlg) {
            auto* slider1 = dlg->findChild<QSlider*>(QStringLiteral("slider1"));
            auto* slider2 = dlg->findChild<QSlider*>(QStringLiteral("slider2"));
            auto* f2 = dlg->findChild<QLineEdit*>(QStringLiteral("f2"));
            ASSERT_TRUE(slider1 && slider2 && f2);
            ChooseEntry(dlg, "shape", 2);
            ChooseEntry(dlg, "shape", 0); // LowPass
            EXPECT_FALSE(slider2->isEnabled());
            EXPECT_FALSE(f2->isEnabled());
            slider1->setValue(38); // away from the 2000 Hz it opens with
            EXPECT_EQ(EditText(dlg, "f1"), QStringLiteral("1612"));
            ChooseEntry(dlg, "shape", 2); // BandPass
            EXPECT_TRUE(slider2->isEnabled());
            EXPECT_TRUE(f2->isEnabled());
            slider2->setValue(30);
            EXPECT_EQ(EditText(dlg, "f2"), QStringLiteral("639"));
            EXPECT_EQ(slider1->value(), 29);
            EXPECT_EQ(EditText(dlg, "f1"), QStringLiteral("570"));
            slider1->setValue(45);
            EXPECT_EQ(EditText(dlg, "f1"), QStringLiteral("3619"));
            EXPECT_EQ(slider2->value(), 46);
            EXPECT_EQ(EditText(dlg, "f2"), QStringLiteral("4062"));
        });
        EXPECT_EQ(Doc().m_nFilterShape, 2) << command;
        EXPECT_EQ(Doc().m_fCutLow, 3619.0f) << command;
        EXPECT_EQ(Doc().m_fCutHigh, 4062.0f) << command;
    }
}

// Typed cut-offs move their sliders; a later slider move pushes the other cut-off from where it
// was typed, so the running design does not cross its edges.
TEST_F(RtToolDialogsTest, TypedCutOffsMoveTheirSliders) {
    for (const int command : {ID_RT_FIR_HAMMING, ID_RT_FIR_KAISER}) {
        RunModalCommand<QDialog>(*frame, command, [&](QDialog* dlg) {
            auto* slider1 = dlg->findChild<QSlider*>(QStringLiteral("slider1"));
            auto* slider2 = dlg->findChild<QSlider*>(QStringLiteral("slider2"));
            auto* f2 = dlg->findChild<QLineEdit*>(QStringLiteral("f2"));
            ASSERT_TRUE(slider1 && slider2 && f2);
            if (command == ID_RT_FIR_KAISER) SetEditText(dlg, "transition", QStringLiteral("100"));
            ChooseEntry(dlg, "shape", 2); // BandPass
            ClickButton(dlg, "start");
            auto* tool = static_cast<CRtToolDlg*>(dlg);
            ASSERT_TRUE(tool->Tool().IsRunning()) << ::testing::PrintToString(ui.MessageTexts());
            ui.Clear();
            SetEditText(dlg, "f1", QStringLiteral("3000"));
            SetEditText(dlg, "f2", QStringLiteral("3500"));
            Q_EMIT f2->editingFinished();
            EXPECT_EQ(slider1->value(), 44) << command;
            EXPECT_EQ(slider2->value(), 45) << command;
            slider1->setValue(46);
            EXPECT_EQ(EditText(dlg, "f1"), QStringLiteral("4062"));
            EXPECT_EQ(slider2->value(), 47);
            EXPECT_EQ(EditText(dlg, "f2"), QStringLiteral("4559"));
            EXPECT_TRUE(ui.MessageTexts().empty()) << ::testing::PrintToString(ui.MessageTexts());
            EXPECT_TRUE(tool->Tool().IsRunning());
            SaveGrabToGallery(dlg, command == ID_RT_FIR_KAISER ? "kaiser-typed-cutoffs.png"
                                                               : "fir-typed-cutoffs.png");
            ClickButton(dlg, "stop");
        });
    }
}

// "保存" belongs to the biquad and cascade panels; the coefficient-file IIR panel has none.
TEST_F(RtToolDialogsTest, CoefficientFileIirPanelHasNoSave) {
    const struct {
        int command;
        bool save;
    } cases[] = {{ID_RT_IIR_BIQUAD, true}, {ID_RT_IIR_CASCADE, true}, {ID_RT_IIR_COEF, false}};
    for (const auto& c : cases) {
        RunModalCommand<QDialog>(*frame, c.command, [&](QDialog* dlg) {
            auto* save = dlg->findChild<QAbstractButton*>(QStringLiteral("save"));
            ASSERT_NE(save, nullptr);
            EXPECT_EQ(save->isVisibleTo(dlg), c.save) << c.command;
            EXPECT_EQ(save->isEnabled(), c.save) << c.command;
            if (!c.save) SaveGrabToGallery(dlg, "coef-iir-panel.png");
            ClickButton(dlg, "stop");
        });
    }
}
