#include "AppTestSupport.h"
#include "VirtualCardFrame.h"

#include "app/CMainFrame.h"
#include "document/CKymoDoc.h"
#include "document/CommandIds.h"
#include "document/DataKinds.h"
#include "document/ScriptedUi.h"
#include "filters/FilterMessages.h"
#include "realtime/CutSliders.h"
#include "realtime/LmsTool.h"
#include "realtime/RadioTool.h"
#include "realtime/qt/CIirToolDlgs.h"
#include "realtime/qt/CLmsDlg.h"
#include "realtime/qt/CRadioDlg.h"
#include "transfer/CoefTransfer.h"
#include "transfer/TransferMessages.h"
#include "transfer/qt/CCoefTransferDlg.h"

#include "view/DocumentView.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSlider>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

using namespace cmd;

namespace {

class LmsRadioDialogsTest : public VirtualCardFrame {
protected:
    // The desired channel is a short FIR of the noise on the right.
    void SetUp() override { Open("in1=src;in2=src;src=noise:6000:3;dut1=gain:0.5,delay:3"); }
};

} // namespace

// The LMS panel learns the card's DUT from the line input in real time: the weights show the
// 0.5 at tap D + 3, the monitor is drawn.
TEST_F(LmsRadioDialogsTest, LmsPanelLearnsTheLineInput) {
    RunModalCommand<CLmsDlg>(*frame, ID_RT_FIR_LMS, [&](CLmsDlg* dlg) {
        ExpectUnderrunField(dlg);
        EXPECT_EQ(dlg->windowTitle(), QString::fromUtf8("LMS_適応FIRﾌｨﾙﾀｰ"));
        EXPECT_EQ(Doc().m_nFirType, 11);
        auto* gen = dlg->findChild<QAbstractButton*>(QStringLiteral("gen"));
        ASSERT_NE(gen, nullptr);
        if (gen->isChecked()) gen->click();
        SetEditText(dlg, "taps", QStringLiteral("32"));
        SetEditText(dlg, "delay", QStringLiteral("8"));
        SetEditText(dlg, "mu", QStringLiteral("0.01"));
        ClickButton(dlg, "start");
        ASSERT_TRUE(dlg->Tool().IsRunning()) << ::testing::PrintToString(ui.MessageTexts());
        ASSERT_TRUE(RunEventsUntil([&] {
            const auto& w = dlg->Tool().Weights();
            return Doc().m_nRealUpdates >= 4 && w.size() == 32 && std::fabs(w[11] - 0.5) < 0.01;
        }));
        EXPECT_EQ(Doc().disp_mode1, kind::RtFilterRunning);
        QApplication::processEvents();
        SaveGrabToGallery(frame.get(), "lms-monitor.png");
        SaveGrabToGallery(dlg, "lms-panel.png");
        EXPECT_EQ(MisplacedControls(dlg), QStringList());
        // The output gain is edited and kept with the other real-time tools'.
        ClickButton(dlg, "gainUp");
        ClickButton(dlg, "gainUp");
        EXPECT_EQ(dlg->findChild<QLineEdit*>(QStringLiteral("gain"))->text(), QStringLiteral("2"));
        ClickButton(dlg, "stop");
    });
    EXPECT_TRUE(ui.MessageTexts().empty()) << ::testing::PrintToString(ui.MessageTexts());
    EXPECT_EQ(Doc().m_nFirTaps, 32);
    EXPECT_EQ(Doc().m_RtPanel.gainDb, 2);
}

// The radio panel runs the USB loop of its test signal on the virtual card and draws the
// spectrum; the flags rebuild the mode list.
TEST_F(LmsRadioDialogsTest, RadioPanelRunsTheLoop) {
    RunModalCommand<CRadioDlg>(*frame, ID_RADIO, [&](CRadioDlg* dlg) {
        ExpectUnderrunField(dlg);
        EXPECT_EQ(dlg->windowTitle(), QString::fromUtf8("AM/SSB(LSB,USB)変復調"));
        ClickButton(dlg, "transmit");
        auto* mode = dlg->findChild<QComboBox*>(QStringLiteral("mode"));
        ASSERT_NE(mode, nullptr);
        ASSERT_EQ(mode->count(), 3);
        EXPECT_EQ(mode->itemText(2), QString::fromUtf8("USB変復調"));
        ChooseEntry(dlg, "mode", 2);
        ClickButton(dlg, "default");
        // The oscillators are edited in kHz.
        auto* if1 = dlg->findChild<QLineEdit*>(QStringLiteral("if1"));
        ASSERT_NE(if1, nullptr);
        EXPECT_EQ(if1->text(), QString::number(dlg->Tool().Settings().m_iffreq / 1000.0));
        SetEditText(dlg, "if1", QStringLiteral("12.5"));
        ClickButton(dlg, "gen");
        ClickButton(dlg, "start");
        EXPECT_EQ(dlg->Tool().Settings().m_iffreq, 12500);
        ASSERT_TRUE(dlg->Tool().IsRunning()) << ::testing::PrintToString(ui.MessageTexts());
        ChooseEntry(dlg, "display", 3); // "Log_AF"
        ASSERT_TRUE(RunEventsUntil([&] { return Doc().m_nRealUpdates >= 4; }));
        EXPECT_EQ(Doc().disp_mode1, kind::RtFilterRunning);
        QApplication::processEvents();
        SaveGrabToGallery(frame.get(), "radio-monitor.png");
        SaveGrabToGallery(dlg, "radio-panel.png");
        EXPECT_EQ(MisplacedControls(dlg), QStringList());
        // The IQ balance spins: amplitude and phase steps, at most 20 either way.
        ClickButton(dlg, "iqBalanceUp");
        ClickButton(dlg, "iqPhaseDown");
        EXPECT_EQ(dlg->Tool().Settings().IQ_BalSpin, 1);
        EXPECT_EQ(dlg->Tool().Panel().iqPhase, -1);
        for (int i = 0; i < 25; ++i) ClickButton(dlg, "iqBalanceUp");
        EXPECT_EQ(dlg->Tool().Settings().IQ_BalSpin, 20);
        // "IQ_Bal" draws the corrected pair: a balance of +20 stretches it upwards.
        auto* iq = dlg->findChild<QWidget*>(QStringLiteral("iqPicture"));
        ASSERT_NE(iq, nullptr);
        const QImage stretched = iq->grab().toImage();
        SaveToGallery(stretched, "radio-iqbal.png");
        for (int i = 0; i < 40; ++i) ClickButton(dlg, "iqBalanceDown");
        EXPECT_EQ(dlg->Tool().Settings().IQ_BalSpin, -20);
        EXPECT_NE(iq->grab().toImage(), stretched);
        ClickButton(dlg, "stop");
    });
    EXPECT_EQ(Doc().disp_mode1, kind::RadioLinearStored);
}

// On the virtual card the IQ receiver's linear RF display reaches the main view as a two-sided
// spectrum (radio code 14) with the radio's band filled RGB(240, 180, 240).
TEST_F(LmsRadioDialogsTest, RadioIqDisplayDrawsTheBand) {
    RunModalCommand<CRadioDlg>(*frame, ID_RADIO, [&](CRadioDlg* dlg) {
        auto* mode = dlg->findChild<QComboBox*>(QStringLiteral("mode"));
        ASSERT_NE(mode, nullptr);
        ASSERT_EQ(mode->itemText(4), QString::fromUtf8("IQ_LSB復調"));
        ChooseEntry(dlg, "mode", 4);
        ClickButton(dlg, "default");
        ClickButton(dlg, "gen");
        ClickButton(dlg, "start");
        ASSERT_TRUE(dlg->Tool().IsRunning()) << ::testing::PrintToString(ui.MessageTexts());
        ChooseEntry(dlg, "display", 6); // "Lin_RF"
        ASSERT_TRUE(RunEventsUntil([&] { return Doc().m_nRealUpdates >= 4; }));
        EXPECT_EQ(Doc().m_nRadioCode, 14);
        EXPECT_EQ(Doc().disp_mode1, kind::RadioRunning);
        EXPECT_GT(Doc().m_fRadioBandHigh, Doc().m_fRadioBandLow);
        QApplication::processEvents();
        const QImage view = frame->grab().toImage();
        // The screen shows live displays inverted while "測定時は反転表示する" is ticked.
        const QRgb bandColour =
            InvertsWhileMeasuring(Doc()) ? qRgb(15, 75, 15) : qRgb(240, 180, 240);
        int band = 0;
        for (int y = 0; y < view.height(); ++y)
            for (int x = 0; x < view.width(); ++x)
                if (view.pixel(x, y) == bandColour) ++band;
        EXPECT_GT(band, 100);
        SaveGrabToGallery(frame.get(), "radio-iq-linear.png");
        ClickButton(dlg, "stop");
    });
}

// "ｿﾌﾄｳｪｱ無線" selects the real-time IIR type of the cascade tool: the check marks move to it and
// the IIR "ﾌｨﾙﾀｰﾘﾝｸﾞ開始" opens the cascade tool.
TEST_F(LmsRadioDialogsTest, RadioSelectsTheCascadeIirType) {
    Doc().m_nIirType = 0;
    RunModalCommand<CRadioDlg>(*frame, ID_RADIO, [&](CRadioDlg* dlg) { dlg->reject(); });
    EXPECT_EQ(Doc().m_nIirType, 1);
    QApplication::processEvents();
    EXPECT_TRUE(frame->CommandAction(ID_RADIO)->isChecked());
    EXPECT_TRUE(frame->CommandAction(ID_RT_IIR_CASCADE)->isChecked());
    EXPECT_FALSE(frame->CommandAction(ID_RT_IIR_BIQUAD)->isChecked());
    RunModalCommand<CCascadeIirDlg>(*frame, ID_RT_IIR_START,
                                    [&](CCascadeIirDlg* dlg) { dlg->reject(); });
}

// Each radio filter's cut-offs have sixth-octave sliders that set the edits; "保存" asks for the
// name with the coefficient files' rules: ".csv" is appended to a name without a dot, another
// extension is refused and asked again, and the path is announced.
TEST_F(LmsRadioDialogsTest, RadioCutSlidersAndSettingsFileNames) {
    const QString dir = QDir::temp().filePath(QStringLiteral("sonalyx-radio-names"));
    QDir(dir).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(dir));
    RunModalCommand<CRadioDlg>(*frame, ID_RADIO, [&](CRadioDlg* dlg) {
        for (const char* prefix : {"f1", "f2"}) {
            const QString p = QString::fromUtf8(prefix);
            auto* low = dlg->findChild<QSlider*>(p + "LowSlider");
            auto* high = dlg->findChild<QSlider*>(p + "HighSlider");
            ASSERT_NE(low, nullptr) << prefix;
            ASSERT_NE(high, nullptr) << prefix;
            EXPECT_EQ(low->maximum(), 60);
            low->setValue(25);
            high->setValue(45);
            EXPECT_EQ(dlg->findChild<QLineEdit*>(p + "Low")->text(),
                      QString::number(CutSliderFrequency(25)));
            EXPECT_EQ(dlg->findChild<QLineEdit*>(p + "High")->text(),
                      QString::number(CutSliderFrequency(45)));
        }
        EXPECT_EQ(dlg->Tool().Settings().m_cutlow, static_cast<float>(CutSliderFrequency(25)));
        EXPECT_EQ(dlg->Tool().Settings().m_ccuthigh, static_cast<float>(CutSliderFrequency(45)));
        SaveGrabToGallery(dlg, "radio-sliders.png");
        ClickButton(dlg, "default");
        ClickButton(dlg, "gen");
        ClickButton(dlg, "start");
        ASSERT_TRUE(dlg->Tool().IsRunning()) << ::testing::PrintToString(ui.MessageTexts());
        ui.Clear();
        ui.fileAnswers.push_back((dir + "/radio.txt").toStdString());
        ui.fileAnswers.push_back((dir + "/radio").toStdString());
        ClickButton(dlg, "save");
        const std::string saved = (dir + "/radio.csv").toStdString();
        EXPECT_EQ(ui.MessageTexts(), (std::vector<std::string>{dir.toStdString() + "/radio.txt",
                                                               fmsg::kCsvExtension, saved}));
        EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(saved)));
        EXPECT_FALSE(QFileInfo::exists(dir + "/radio"));
        ui.fileAnswers.push_back(saved);
        ClickButton(dlg, "load");
        EXPECT_FALSE(dlg->Tool().IsRunning());
        ClickButton(dlg, "stop");
    });
    QDir(dir).removeRecursively();
}

// The coefficient transfer dialog: the start status (no values: "FIR_NumTaps=0"), preloaded
// taps, a port that does not open, and the port, rate and format kept for the next opening when
// it ends with OK.
TEST_F(LmsRadioDialogsTest, TransferDialogKeepsItsSettings) {
    RunModalCommand<CCoefTransferDlg>(*frame, ID_COEF_TRANSFER, [&](CCoefTransferDlg* dlg) {
        EXPECT_EQ(dlg->windowTitle(), QString::fromUtf8("RS232C⇒FPGA/DSP..."));
        EXPECT_EQ(dlg->Transfer().Status(), "FIR_NumTaps=0");
        EXPECT_EQ(dlg->findChild<QPlainTextEdit*>(QStringLiteral("status"))->toPlainText(),
                  QStringLiteral("FIR_NumTaps=0"));
        SaveGrabToGallery(dlg, "transfer-dialog-start.png");
        ChooseEntry(dlg, "baud", 6);
        ChooseEntry(dlg, "format", 4);
        dlg->Preload(true, {0.5, -0.25, 0.125});
        EXPECT_EQ(dlg->findChild<QPlainTextEdit*>(QStringLiteral("status"))->toPlainText(),
                  QStringLiteral("FIR_NumTaps=3"));
        auto* port = dlg->findChild<QComboBox*>(QStringLiteral("port"));
        ASSERT_NE(port, nullptr);
        port->setEditText(QDir::temp().filePath(QStringLiteral("no-such-port/tty")));
        ClickButton(dlg, "tx");
        EXPECT_EQ(ui.MessageTexts(), std::vector<std::string>{xfermsg::kCannotOpen});
        SaveGrabToGallery(dlg, "transfer-dialog.png");
        EXPECT_EQ(MisplacedControls(dlg), QStringList());
        port->setCurrentIndex(3);
        dlg->accept();
    });
    RunModalCommand<CCoefTransferDlg>(*frame, ID_COEF_TRANSFER, [&](CCoefTransferDlg* dlg) {
        EXPECT_EQ(dlg->findChild<QComboBox*>(QStringLiteral("port"))->currentText(),
                  QStringLiteral("COM4"));
        EXPECT_EQ(dlg->findChild<QComboBox*>(QStringLiteral("baud"))->currentText(),
                  QStringLiteral("57600"));
        EXPECT_EQ(dlg->findChild<QComboBox*>(QStringLiteral("format"))->currentText(),
                  QStringLiteral("float"));
        EXPECT_FALSE(dlg->Transfer().Loaded());
    });
}
