/*
 * Drives modal instrument dialogs of the main frame against the virtual sound card. Each test
 * stores a virtual device description, opens and shows a main frame, and queues a WhenModal
 * callback before sending the command whose handler runs the dialog modally. The callback finds
 * the dialog through the active modal widget, clicks buttons and reads edits by object name, waits
 * for live updates with RunEventsUntil and saves grabs to the gallery. After the command returns,
 * the test checks what the document kept, and a driven flag proves the callback actually ran.
 */
#include "AppTestSupport.h"

#include "app/CKymoView.h"
#include "app/CMainFrame.h"
#include "document/CKymoDoc.h"
#include "document/CommandIds.h"
#include "document/DataKinds.h"
#include "document/ScriptedUi.h"
#include "sound/correlation/CorrPanel.h"
#include "sound/qt/CCorrDlg.h"
#include "sound/qt/CSpec3DDlg.h"
#include "sound/qt/CSpec3DViewDlg.h"
#include "sound/spectrum3d/Spec3DPanel.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using namespace cmd;

namespace {

// ASSERT inside this void helper returns only from Click; the failure is still recorded, but the
// calling callback carries on.
void Click(QWidget* dlg, const char* name) {
    auto* button = dlg->findChild<QAbstractButton*>(QString::fromUtf8(name));
    ASSERT_NE(button, nullptr) << name;
    ASSERT_TRUE(button->isEnabled()) << name;
    button->click();
}

// An absent edit yields "<missing>", so the comparison fails showing that text instead of
// dereferencing null.
QString FieldText(QWidget* dlg, const char* name) {
    auto* edit = dlg->findChild<QLineEdit*>(QString::fromUtf8(name));
    return edit ? edit->text() : QStringLiteral("<missing>");
}

// Works the modal dialog of type T as soon as it is the active modal widget.
template <typename T> void WhenModal(const std::function<void(T*)>& drive, bool* driven) {
    // Polls every 10 ms and reschedules itself until a T is the active modal widget, with no retry
    // limit. It must be queued before the command that opens the dialog, because that command
    // blocks in the dialog's loop.
    QTimer::singleShot(10, [drive, driven] {
        auto* dlg = qobject_cast<T*>(QApplication::activeModalWidget());
        if (!dlg) {
            WhenModal<T>(drive, driven);
            return;
        }
        *driven = true;
        drive(dlg);
        // If drive left the dialog open, rejecting it ends its modal loop, so the command that
        // opened it can return.
        if (dlg->isVisible()) dlg->reject();
    });
}

class InstrumentDlgs : public ::testing::Test {
protected:
    // Settings are cleared before the device is stored, so the frame built next sees only this
    // test's virtual device description.
    void Open(const char* dut) {
        EnsureTestApp();
        ClearAppSettings();
        StoreSoundDevice(QStringLiteral("virtual"), QString::fromUtf8(dut));
        frame = std::make_unique<CMainFrame>(&ui);
        frame->resize(1000, 900);
        frame->show();
    }
    CKymoDoc& Doc() { return frame->Document(); }

    CScriptedUi ui;
    std::unique_ptr<CMainFrame> frame;
};

} // namespace

// The cross-correlation meter on the virtual card: noise on ch1 and the same noise 23 frames
// later on ch2 peaks at lag 23 while running and after OFF (kind 26).
TEST_F(InstrumentDlgs, CorrelationMeterRunsOnTheVirtualCard) {
    Open("in1=src;in2=src;src=noise:6000:7;dut2=delay:23");
    bool driven = false;
    WhenModal<CCorrDlg>(
        [&](CCorrDlg* dlg) {
            EXPECT_EQ(dlg->windowTitle(), QString::fromUtf8("自己/相互相関"));
            EXPECT_TRUE(dlg->CorrPanel().IsCross());
            EXPECT_EQ(FieldText(dlg, "corrTime"), QStringLiteral("8"));
            // One step down halves the time from 8 to 4, and one step up doubles the gain from 1
            // to 2. The document later keeps these as exponents 2 and 1.
            Click(dlg, "corrTimeDown");
            EXPECT_EQ(FieldText(dlg, "corrTime"), QStringLiteral("4"));
            Click(dlg, "corrGainUp");
            EXPECT_EQ(FieldText(dlg, "corrGain"), QStringLiteral("2"));
            Click(dlg, "on");
            // At least three live updates must arrive before the live correlation kind is checked.
            ASSERT_TRUE(RunEventsUntil([&] { return Doc().m_nRealUpdates >= 3; }));
            EXPECT_EQ(Doc().disp_mode1, kind::LiveCrossCorr);
            SaveGrabToGallery(frame.get(), "corr-live.png");
            SaveGrabToGallery(dlg, "corr-panel.png");
            Click(dlg, "off");
        },
        &driven);
    // This call blocks inside the dialog's modal loop; the queued callback runs there and the call
    // returns only after the dialog closes.
    frame->OnCommand(ID_CROSSCORR_METER);
    ASSERT_TRUE(driven);
    EXPECT_EQ(Doc().disp_mode1, kind::CrossCorr);
    const int n = Doc().m_nPoints;
    // Only the first m_nPoints values are searched. The index of the largest one is the lag,
    // expected to be the 23-frame delay.
    const auto peak = std::max_element(Doc().m_fRe.begin(), Doc().m_fRe.begin() + n);
    EXPECT_EQ(peak - Doc().m_fRe.begin(), 23);
    EXPECT_EQ(Doc().m_nCorrTimeExp, 2);
    EXPECT_EQ(Doc().m_nCorrGainExp, 1);
    // Repaint draws synchronously, so the grab that follows shows the stored correlation and not a
    // stale frame.
    frame->View().viewport()->repaint();
    SaveGrabToGallery(frame.get(), "corr-stored.png");
}

// The 3D spectrum analyzer from the toolbar: rows come in while the panel runs; OFF shows the
// finished picture and opens the control dialog, whose changes redraw it.
TEST_F(InstrumentDlgs, Spectrum3dRunsAndTheControlDialogTurnsThePicture) {
    Open("in1=src;in2=src;src=tone:2000:9000+tone:9000:4000;dut2=gain:0.5");
    bool panelDriven = false, controlDriven = false;
    // The control dialog's callback is queued from inside the panel's callback, just before "off".
    // Clicking "off" opens that dialog, so the inner callback runs within the click.
    WhenModal<CSpec3DDlg>(
        [&](CSpec3DDlg* dlg) {
            EXPECT_EQ(dlg->windowTitle(), QString::fromUtf8("3Dｽﾍﾟｱﾅ・ｺﾝﾄﾛｰﾙ"));
            EXPECT_EQ(dlg->findChild<QAbstractButton*>(QStringLiteral("save"))->isVisible(), false);
            EXPECT_EQ(FieldText(dlg, "theta"), QStringLiteral("-15"));
            // Up then down returns the average count to its starting value before the run; only
            // the intermediate 10 is checked.
            Click(dlg, "averageCountUp");
            EXPECT_EQ(FieldText(dlg, "averageCount"), QStringLiteral("10"));
            Click(dlg, "averageCountDown");
            Click(dlg, "on");
            EXPECT_EQ(Doc().m_bLiveView, 1);
            ASSERT_TRUE(RunEventsUntil([&] { return Doc().m_nRow3D >= 8; })) << Doc().m_nRow3D;
            // While rows are still arriving, the angle change is refused and only a message is
            // added, so the last message is checked.
            Click(dlg, "thetaUp"); // refused while measuring
            EXPECT_EQ(ui.messages.back().text, "測定中ですので終了させて下さい!");
            SaveGrabToGallery(frame.get(), "spectrum3d-live.png");
            SaveGrabToGallery(dlg, "spectrum3d-panel.png");
            WhenModal<CSpec3DViewDlg>(
                [&](CSpec3DViewDlg* control) {
                    EXPECT_EQ(Doc().disp_mode1, kind::Spectrum3dFinished);
                    frame->View().viewport()->repaint();
                    SaveGrabToGallery(frame.get(), "spectrum3d-finished.png");
                    SaveGrabToGallery(control, "spectrum3d-control.png");
                    Click(control, "thetaUp");
                    Click(control, "thetaUp");
                    EXPECT_EQ(FieldText(control, "theta"), QStringLiteral("5"));
                    Click(control, "linlog");
                    EXPECT_EQ(Doc().m_bLogAxis, 0);
                    frame->View().viewport()->repaint();
                    SaveGrabToGallery(frame.get(), "spectrum3d-turned-linear.png");
                    Click(control, "d3off");
                },
                &controlDriven);
            // This click opens the control dialog modally, and the inner callback queued above
            // drives it before the click returns.
            Click(dlg, "off");
        },
        &panelDriven);
    frame->OnCommand(ID_SPECTRUM_3D_TB);
    ASSERT_TRUE(panelDriven);
    ASSERT_TRUE(controlDriven);
    EXPECT_EQ(Doc().disp_mode1, kind::Spectrum3dFinished);
    EXPECT_EQ(Doc().m_nTheta3D, -9);
    // After the 3D run, the document holds no wave.
    EXPECT_FALSE(Doc().HasWave());
    EXPECT_EQ(Doc().m_bLiveView, 0);
}
