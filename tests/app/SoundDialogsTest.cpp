/*
 * Drives the sound dialogs (measurement conditions, environment settings, device picker and offset
 * adjustment) by finding their widgets by object name, clicking them or emitting their signals,
 * then checking both the widgets and the objects the dialogs edit. Modal dialogs opened by frame
 * commands are worked from a zero-delay single-shot timer, which fires inside the dialog's event
 * loop and finds the dialog as the active modal widget. Messages go to a scripted UI that records
 * their texts. Each test starts from a cleared settings store, and one test depends on a closed
 * frame's settings being read back by a new one.
 */
#include "AppTestSupport.h"

#include "app/CMainFrame.h"
#include "app/CQtDocumentUi.h"
#include "app/FrameSettings.h"
#include "document/CKymoDoc.h"
#include "document/CommandIds.h"
#include "document/ScriptedUi.h"
#include "sound/devices/DutPresets.h"
#include "sound/devices/VirtualSoundCard.h"
#include "sound/engine/SoundDuplex.h"
#include "sound/qt/CAppSound.h"
#include "sound/qt/CEnvSettingDlg.h"
#include "sound/qt/CMeasConditionDlg.h"
#include "sound/qt/COffsetAdjustDlg.h"
#include "sound/qt/CSoundDeviceDlg.h"
#include "sound/settings/MeasConditions.h"
#include "sound/settings/OffsetAdjuster.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QRadioButton>
#include <QSettings>
#include <QTimer>

#include <gtest/gtest.h>

using namespace cmd;

namespace {

// Finds a child of type T by object name. EXPECT_NE is used rather than ASSERT_NE because ASSERT_*
// only compiles in functions returning void; a miss is reported with the widget's name and the
// pointer is still returned.
template <class T> T* Child(QWidget& w, const char* name) {
    T* child = w.findChild<T*>(QString::fromUtf8(name));
    EXPECT_NE(child, nullptr) << name;
    return child;
}

// The dialogs show labels such as the mode, the bandwidth and the window note in line edits, so
// this one helper reads all of them.
QString Text(QWidget& w, const char* name) {
    return Child<QLineEdit>(w, name)->text();
}

// gtest builds a fresh fixture for every test, so each test gets its own scripted UI. SetUp makes
// sure the application object exists and empties the stored settings, so values saved by one test
// cannot reach the next.
class SoundDialogs : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureTestApp();
        ClearAppSettings();
    }
    // Records every message raised through it. Tests read the texts through messages or
    // MessageTexts(), and Clear() empties it.
    CScriptedUi ui;
};

} // namespace

// The servo analyzer's conditions: "ﾓﾉ" refused with its message, 8 bits not offered, the
// characteristic cycles, the rate and the spin keep at least 100 Hz of bandwidth.
TEST_F(SoundDialogs, ConditionsDialogFollowsTheRulesThroughItsControls) {
    // allow8Bit false disables the 8-bit button. With twoChannel true, the mono click below is
    // refused.
    MeasConditionMode mode;
    mode.allow8Bit = false;
    mode.twoChannel = true;
    CMeasConditions c(mode, ui);
    // A non-empty characteristic enables the characteristic field and its switch, which the test
    // without a characteristic finds disabled.
    c.characteristic = meas::CharacteristicText(meas::kClose);
    CMeasConditionDlg dlg(c);
    EXPECT_EQ(dlg.windowTitle(), QString::fromUtf8("測定条件の設定"));
    EXPECT_FALSE(Child<QRadioButton>(dlg, "bits8")->isEnabled());
    EXPECT_TRUE(Child<QRadioButton>(dlg, "bits16")->isChecked());
    EXPECT_EQ(Text(dlg, "windowNote"), QString::fromUtf8("注)Rand信号では窓関数をかけます"));
    EXPECT_EQ(Text(dlg, "modeLabel"), QString::fromUtf8("ｻｰﾎﾞ測定ﾓｰﾄﾞ"));
    // With downExp 0 the bandwidth is half the 48000 Hz rate.
    EXPECT_EQ(Text(dlg, "bandwidth"), QString::fromUtf8("24kHz"));
    EXPECT_EQ(Child<QComboBox>(dlg, "rate")->count(), 6);
    EXPECT_EQ(Child<QComboBox>(dlg, "rate")->currentText(), QString::fromUtf8("48000Hz"));
    EXPECT_EQ(Child<QComboBox>(dlg, "window")->currentText(), QString::fromUtf8("ﾌﾞﾗｯｸﾏﾝ"));

    // The dialog writes to c as soon as a control changes. Here the refusal is recorded and stereo
    // is checked again, so channelsIndex never leaves stereo.
    Child<QRadioButton>(dlg, "mono")->click();
    EXPECT_EQ(ui.MessageTexts(),
              std::vector<std::string>{"ｻｰﾎﾞｱﾅﾗｲｻﾞｰ設定につき<ｽﾃﾚｵ>に固定です！"});
    EXPECT_TRUE(Child<QRadioButton>(dlg, "stereo")->isChecked());
    EXPECT_EQ(c.channelsIndex, meas::kStereo);

    // The switch cycles through three texts: one click from Close gives the Open(+) text, and two
    // more clicks return to Close.
    Child<QAbstractButton>(dlg, "switch")->click();
    EXPECT_EQ(Text(dlg, "characteristic"), QString::fromUtf8("Open(+)特性"));
    Child<QAbstractButton>(dlg, "switch")->click();
    Child<QAbstractButton>(dlg, "switch")->click();
    EXPECT_EQ(c.characteristic, "Close特性");

    // The up arrow halves the bandwidth once more.
    for (int i = 0; i < 6; ++i) Child<QAbstractButton>(dlg, "bandwidthUp")->click();
    // Six halvings of 24 kHz: 24000 / 2^6 = 375 Hz, stored as downExp -6.
    EXPECT_EQ(c.downExp, -6);
    EXPECT_EQ(Text(dlg, "bandwidth"), QString::fromUtf8("375Hz"));
    // Down doubles the bandwidth back to 750 Hz (downExp -5). The next Up returns to -6 before the
    // rate change.
    Child<QAbstractButton>(dlg, "bandwidthDown")->click();
    EXPECT_EQ(c.downExp, -5);
    Child<QAbstractButton>(dlg, "bandwidthUp")->click();
    // Clearing the recorded messages leaves only the refusal caused by the rate change.
    ui.Clear();
    // At downExp -6, rate 11025 would give 11025 / 2 / 64 ≈ 86 Hz. The dialog keeps the new rate,
    // records its message and backs off one halving: 11025 / 2 / 32 ≈ 172 Hz at downExp -5.
    emit Child<QComboBox>(dlg, "rate")->activated(0); // 11025 Hz: 86 Hz is refused
    EXPECT_EQ(
        ui.MessageTexts(),
        std::vector<std::string>{"これ以上のダウンサンプリングにエントリ－できるのは作者のみです"});
    EXPECT_EQ(c.rateIndex, 0);
    EXPECT_EQ(c.downExp, -5);
    EXPECT_EQ(Text(dlg, "bandwidth"), QString::fromUtf8("172Hz"));

    // activated is emitted rather than setCurrentIndex called, because the dialog reacts to the
    // user-activation signal. Index 8 of the points list ends with pow 8.
    emit Child<QComboBox>(dlg, "points")->activated(8);
    emit Child<QComboBox>(dlg, "window")->activated(5);
    SaveGrabToGallery(dlg, "meas-conditions.png");
    EXPECT_EQ(c.pow, 8);
    EXPECT_EQ(c.windowIndex, meas::kWindowNone);
}

TEST_F(SoundDialogs, ConditionsDialogWithoutCharacteristic) {
    // An empty mode and no characteristic: the 8-bit and mono choices are accepted, and the
    // characteristic controls and mode label are disabled.
    CMeasConditions c({}, ui);
    c.bitsIndex = meas::kBits8;
    c.channelsIndex = meas::kMono;
    CMeasConditionDlg dlg(c);
    EXPECT_TRUE(Child<QRadioButton>(dlg, "bits8")->isChecked());
    EXPECT_TRUE(Child<QRadioButton>(dlg, "mono")->isChecked());
    EXPECT_EQ(Text(dlg, "characteristic"), QString::fromUtf8("無効"));
    EXPECT_FALSE(Child<QLineEdit>(dlg, "characteristic")->isEnabled());
    EXPECT_FALSE(Child<QAbstractButton>(dlg, "switch")->isEnabled());
    EXPECT_FALSE(Child<QLineEdit>(dlg, "modeLabel")->isEnabled());
    EXPECT_EQ(Text(dlg, "windowNote"), QString::fromUtf8("注)入力信号に指定窓関数をかけます"));
    // Both changes pass silently under the default mode, so no message is recorded.
    Child<QRadioButton>(dlg, "bits16")->click();
    Child<QRadioButton>(dlg, "stereo")->click();
    EXPECT_EQ(c.bitsIndex, meas::kBits16);
    EXPECT_EQ(c.channelsIndex, meas::kStereo);
    EXPECT_TRUE(ui.messages.empty());
}

// The desktop answer to the document's question is the dialog: OK and Cancel.
TEST_F(SoundDialogs, DesktopUiAsksWithTheConditionsDialog) {
    CQtDocumentUi qtUi(nullptr);
    for (bool ok : {true, false}) {
        CMeasConditions c({}, ui);
        // The timer fires only once AskMeasConditions has started the dialog's modal loop, so the
        // active modal widget is that dialog.
        QTimer::singleShot(0, [ok] {
            auto* dlg = qobject_cast<CMeasConditionDlg*>(QApplication::activeModalWidget());
            ASSERT_NE(dlg, nullptr);
            Child<QRadioButton>(*dlg, "mono")->click();
            if (ok)
                dlg->accept();
            else
                dlg->reject();
        });
        // The return value follows accept or reject. The mono click reaches c in both cases,
        // because the dialog edits the conditions directly while it is open.
        EXPECT_EQ(qtUi.AskMeasConditions(c), ok);
        EXPECT_EQ(c.channelsIndex, meas::kMono);
    }
}

TEST_F(SoundDialogs, EnvironmentDefaultsButton) {
    // The first two values select buffer2 and process0, as the next checks confirm.
    EnvSettings s{2, 0, 2, 0, 0, 1, 0};
    CEnvSettingDlg dlg(s);
    EXPECT_TRUE(Child<QRadioButton>(dlg, "buffer2")->isChecked());
    EXPECT_TRUE(Child<QRadioButton>(dlg, "process0")->isChecked());
    EXPECT_EQ(Child<QRadioButton>(dlg, "buffer0")->text(), QString::fromUtf8("\u3000大"));
    EXPECT_EQ(Child<QRadioButton>(dlg, "draw2")->text(), QString::fromUtf8("\u3000低"));
    // Defaults resets every radio button and check box whatever the starting values were.
    // Settings() reflects the change at once, without accept.
    Child<QAbstractButton>(dlg, "defaults")->click();
    SaveGrabToGallery(dlg, "env-settings.png");
    for (const char* name : {"buffer1", "process1", "thread1", "draw1", "smoothing2"})
        EXPECT_TRUE(Child<QRadioButton>(dlg, name)->isChecked()) << name;
    EXPECT_FALSE(Child<QAbstractButton>(dlg, "usbFix")->isChecked());
    EXPECT_TRUE(Child<QAbstractButton>(dlg, "invert")->isChecked());
    const EnvSettings& d = dlg.Settings();
    EXPECT_EQ(d.bufferSize, 1);
    EXPECT_EQ(d.processPriority, 1);
    EXPECT_EQ(d.threadPriority, 1);
    EXPECT_EQ(d.drawSpeed, 1);
    EXPECT_EQ(d.smoothing, 2);
    EXPECT_EQ(d.usbCardFix, 0);
    EXPECT_EQ(d.invertWhileMeasuring, 1);
    // Single clicks also update Settings() immediately.
    Child<QRadioButton>(dlg, "smoothing0")->click();
    Child<QAbstractButton>(dlg, "usbFix")->click();
    EXPECT_EQ(dlg.Settings().smoothing, 0);
    EXPECT_EQ(dlg.Settings().usbCardFix, 1);
}

// Settings chosen in the dialogs survive closing the program: a new frame reads them back.
TEST_F(SoundDialogs, EnvironmentAndOffsetsPersistAcrossARestart) {
    {
        // The first frame lives in its own scope, so it is closed and destroyed before the second
        // frame reads the store.
        CMainFrame frame(&ui);
        QTimer::singleShot(0, [] {
            auto* dlg = qobject_cast<CEnvSettingDlg*>(QApplication::activeModalWidget());
            ASSERT_NE(dlg, nullptr);
            Child<QRadioButton>(*dlg, "buffer2")->click();
            Child<QRadioButton>(*dlg, "thread0")->click();
            Child<QAbstractButton>(*dlg, "invert")->click();
            dlg->accept();
        });
        // OnCommand runs the environment dialog modally. The timer's clicks and accept happen
        // inside that call.
        frame.OnCommand(ID_ENV_SETTINGS);
        CKymoDoc& doc = frame.Document();
        // Buffer choice 2 gives a filter FFT size of 512 = 2^9, so the exponent is 9.
        EXPECT_EQ(doc.m_nBufferSize, 2);
        EXPECT_EQ(doc.m_nFilterFftSize, 512);
        EXPECT_EQ(doc.m_nFilterFftExp, 9);

        // Cancel keeps the values and derives the size again.
        doc.m_nFilterFftSize = 0;
        QTimer::singleShot(0, [] {
            auto* dlg = qobject_cast<CEnvSettingDlg*>(QApplication::activeModalWidget());
            ASSERT_NE(dlg, nullptr);
            // buffer0 is clicked but rejected, so the buffer size stays 2.
            Child<QRadioButton>(*dlg, "buffer0")->click();
            dlg->reject();
        });
        frame.OnCommand(ID_ENV_SETTINGS);
        EXPECT_EQ(doc.m_nBufferSize, 2);
        EXPECT_EQ(doc.m_nFilterFftSize, 512);

        // These values are set on the document directly, not through a dialog, and still have to
        // survive the close below.
        doc.m_fOffset8R = -0.781f;
        doc.m_fOffset16L = 10.156f;
        doc.m_nMeasRate = 3;
        doc.m_nMeasCh = 0;
        frame.close();
    }
    // ClearAppSettings runs only in SetUp, so the store written by the closed frame is still there
    // for this one.
    CMainFrame again(&ui);
    const CKymoDoc& doc = again.Document();
    EXPECT_EQ(doc.m_nBufferSize, 2);
    EXPECT_EQ(doc.m_nFilterFftSize, 512);
    EXPECT_EQ(doc.m_nThreadPriority, 0);
    // The invert box was toggled in the first dialog, which leaves it at 0.
    EXPECT_EQ(doc.m_bInvertWhileMeasuring, 0);
    EXPECT_EQ(doc.m_fOffset8R, -0.781f);
    EXPECT_EQ(doc.m_fOffset16L, 10.156f);
    EXPECT_EQ(doc.m_nMeasRate, 3);
    EXPECT_EQ(doc.m_nMeasCh, 0);
}

TEST_F(SoundDialogs, DevicePickerRefusesABadDutTextAndKeepsTheDialogOpen) {
    // Only two hardware devices, yet the list has four rows. The stored virtual choice selects row
    // 0, and the first hardware device is at row 2.
    std::vector<SoundDeviceInfo> devices(2);
    devices[0] = {0, "pulse", "ALSA", 32, 32, 44100.0};
    devices[1] = {1, "default", "ALSA", 32, 32, 44100.0};
    SoundDeviceChoice stored{"virtual", "in1=src;src=tone:1000:100"};
    // The empty third argument means no environment override, so the override label stays hidden.
    CSoundDeviceDlg dlg(stored, devices, "", ui);
    auto* list = Child<QListWidget>(dlg, "devices");
    ASSERT_EQ(list->count(), 4);
    EXPECT_EQ(list->currentRow(), 0);
    EXPECT_FALSE(Child<QLabel>(dlg, "override")->isVisibleTo(&dlg));
    EXPECT_TRUE(Child<QLineEdit>(dlg, "dut")->isEnabled());

    // The dialog is shown so that isVisible can tell whether accept closed it.
    dlg.show();
    // The unknown part "gain" is refused: the message names it, the dialog stays open and its
    // result is not Accepted.
    Child<QLineEdit>(dlg, "dut")->setText(QStringLiteral("in1=src;gain=3"));
    dlg.accept();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_NE(ui.messages[0].text.find("gain"), std::string::npos) << ui.messages[0].text;
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_NE(dlg.result(), QDialog::Accepted);

    // A valid DUT text is accepted and stored unchanged with the virtual device.
    Child<QLineEdit>(dlg, "dut")->setText(QStringLiteral("in1=src;src=tone:440:3000"));
    dlg.accept();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(dlg.Choice().device, "virtual");
    EXPECT_EQ(dlg.Choice().dut, "in1=src;src=tone:440:3000");

    // A hardware device is stored by its name; its DUT field is not used.
    list->setCurrentRow(2);
    EXPECT_FALSE(Child<QLineEdit>(dlg, "dut")->isEnabled());
    EXPECT_EQ(dlg.Choice().device, "pulse");
}

// The named wirings fill in the DUT text; the list shows the preset of a text typed or stored,
// "手入力" for any other.
TEST_F(SoundDialogs, DevicePickerPresetsFillTheDutText) {
    // The stored text matches preset index 4. Index 0 is the manual-entry item, so preset i sits
    // at combo index i and DutPresets()[i - 1] holds its text.
    CSoundDeviceDlg dlg({"virtual", "in1=out1;in2=out1;dut2=delay:48"}, {}, "", ui);
    auto* presets = Child<QComboBox>(dlg, "presets");
    auto* dut = Child<QLineEdit>(dlg, "dut");
    ASSERT_EQ(presets->count(), static_cast<int>(DutPresets().size()) + 1);
    EXPECT_EQ(presets->currentIndex(), 4); // the delay
    EXPECT_EQ(presets->itemText(0), QStringLiteral("手入力"));
    for (int i = 1; i < presets->count(); ++i) {
        presets->setCurrentIndex(i);
        emit presets->activated(i);
        EXPECT_EQ(dut->text().toStdString(), DutPresets()[i - 1].text);
        EXPECT_EQ(presets->currentIndex(), i);
    }
    // Preset 1 is written as the DUT text "in1=out1;in2=out2".
    presets->setCurrentIndex(1);
    emit presets->activated(1);
    dlg.accept();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(dlg.Choice().dut, "in1=out1;in2=out2");
    // Typing a text that matches no preset moves the combo back to index 0.
    dut->setText(QStringLiteral("in1=out1;in2=out1;dut2=gain:0.5"));
    EXPECT_EQ(presets->currentIndex(), 0);
    SaveGrabToGallery(dlg, "sound-device-presets.png");
}

TEST_F(SoundDialogs, DevicePickerShowsTheEnvironmentOverrideAndAStoredDeviceNotPresent) {
    // The stored device is not among the (empty) hardware list. It is added as row 2 and selected,
    // and the override value "virtual" is shown in the label.
    CSoundDeviceDlg dlg({"USB Audio", ""}, {}, "virtual", ui);
    auto* list = Child<QListWidget>(dlg, "devices");
    ASSERT_EQ(list->count(), 3);
    EXPECT_EQ(list->currentRow(), 2);
    EXPECT_EQ(dlg.Choice().device, "USB Audio");
    auto* label = Child<QLabel>(dlg, "override");
    EXPECT_TRUE(label->isVisibleTo(&dlg));
    EXPECT_TRUE(label->text().contains(QStringLiteral("SONALYX_AUDIO_DEVICE=virtual")));
    SaveGrabToGallery(dlg, "sound-device.png");
}

// The picker's choice goes into the settings store and makes the program's card.
TEST_F(SoundDialogs, ChosenVirtualCardIsStoredAndUsed) {
    // A frame opens the picker through its command. The timer chooses row 0 (virtual) with a tone
    // DUT and accepts.
    CMainFrame frame(&ui);
    QTimer::singleShot(0, [] {
        auto* dlg = qobject_cast<CSoundDeviceDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        Child<QListWidget>(*dlg, "devices")->setCurrentRow(0);
        Child<QLineEdit>(*dlg, "dut")->setText(QStringLiteral("in1=src;src=tone:500:1000"));
        dlg->accept();
    });
    frame.OnCommand(ID_SOUND_DEVICE);
    // The choice is written under the Sound/Device and Sound/Dut keys.
    EXPECT_EQ(OpenAppSettings()->value(QStringLiteral("Sound/Device")).toString(),
              QStringLiteral("virtual"));
    EXPECT_EQ(OpenAppSettings()->value(QStringLiteral("Sound/Dut")).toString(),
              QStringLiteral("in1=src;src=tone:500:1000"));
    // The frame's sound object has built a card from the new choice and reports the DUT text it
    // uses.
    ISoundCard* card = frame.Sound().Card();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(frame.Sound().EffectiveChoice().dut, "in1=src;src=tone:500:1000");
}

// The offset dialog on a virtual card whose clock the test drives: the queued deliveries reach
// the adjuster, the edits and the progress bar follow, "終了" stores the values.
TEST_F(SoundDialogs, OffsetDialogAdjustsAndStoresOnClose) {
    std::string error;
    // Create returns null and fills error when the text is refused. With the Fast clock, the test
    // advances the card itself through Pump().
    auto card = CVirtualSoundCard::Create("in1=src;in2=src;src=tone:0:655.36:90;dut2=gain:-0.5",
                                          VirtualClock::Fast, error);
    ASSERT_TRUE(card) << error;
    CKymoDoc doc(ui);
    COffsetAdjustDlg dlg(doc, *card);
    dlg.show();
    EXPECT_EQ(Text(dlg, "left16"), QStringLiteral("0"));
    Child<QAbstractButton>(dlg, "start16")->click();
    EXPECT_FALSE(Child<QAbstractButton>(dlg, "start8")->isEnabled());
    EXPECT_FALSE(Child<QAbstractButton>(dlg, "defaults")->isEnabled());
    // Each pass pumps the card, then processes the queued deliveries. The guard of 10000 passes
    // fails the test instead of hanging it if the adjustment never ends.
    for (int guard = 0; dlg.Adjuster().IsAdjusting() && guard < 10000; ++guard) {
        card->Pump();
        QCoreApplication::processEvents();
    }
    EXPECT_FALSE(dlg.Adjuster().IsAdjusting());
    EXPECT_TRUE(Child<QAbstractButton>(dlg, "start8")->isEnabled());
    // The progress bar stops at 15 once the adjustment is done.
    EXPECT_EQ(Child<QProgressBar>(dlg, "progress")->value(), 15);
    SaveGrabToGallery(dlg, "offset-adjust.png");
    // 655 and -328 counts: trunc(655 * 100000 / 32768) / 1000, trunc(-328 * 100000 / 32768) / 1000.
    EXPECT_EQ(Text(dlg, "left16"), QStringLiteral("1.998"));
    // -328 * 100000 / 32768 ≈ -1000.98 truncates to -1000, so the field shows -1.
    EXPECT_EQ(Text(dlg, "right16"), QStringLiteral("-1"));
    EXPECT_TRUE(ui.messages.empty());
    // The close button writes the edited values into the document.
    Child<QAbstractButton>(dlg, "close")->click();
    EXPECT_FLOAT_EQ(doc.m_fOffset16L, 1.998f);
    EXPECT_FLOAT_EQ(doc.m_fOffset16R, -1.0f);
}

// The command warns first; Escape stops a running adjustment and keeps the document's values.
TEST_F(SoundDialogs, OffsetCommandWarnsAndEscapeStops) {
    // The device is stored before the frame is built, so the frame picks up this virtual card.
    StoreSoundDevice(QStringLiteral("virtual"), QStringLiteral("in1=src;src=tone:0:3000:90"));
    CMainFrame frame(&ui);
    // A known 8-bit offset, expected back unchanged after Escape.
    frame.Document().m_fOffset8L = 0.5f;
    // driven shows that the timer lambda ran. An ASSERT inside the lambda only returns from the
    // lambda, not from the test.
    bool driven = false;
    QTimer::singleShot(0, [&] {
        auto* dlg = qobject_cast<COffsetAdjustDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        driven = true;
        Child<QAbstractButton>(*dlg, "start8")->click();
        EXPECT_TRUE(dlg->Adjuster().IsAdjusting());
        // reject is what Escape triggers. It stops the adjustment and closes the engine before the
        // dialog ends.
        dlg->reject();
        EXPECT_FALSE(dlg->Adjuster().IsAdjusting());
        EXPECT_FALSE(dlg->Adjuster().Engine().IsOpen());
    });
    frame.OnCommand(ID_OFFSET_ADJUST);
    ASSERT_TRUE(driven);
    // The one recorded message is the warning raised before the dialog opens. rfind(text, 0) == 0
    // checks that the message starts with that text.
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text.rfind("調整ミスの原因になりますので", 0), 0u);
    EXPECT_EQ(frame.Document().m_fOffset8L, 0.5f);
}
