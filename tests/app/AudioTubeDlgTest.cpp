/*
 * End-to-end tests of the audio-measurement and tube-amplifier dialogs, opened from the main
 * frame's menu on a virtual sound card. Each test runs a menu command through RunModalCommand and
 * works the dialog inside its modal loop. It fills fields and clicks buttons, and pumps the loop
 * with RunEventsUntil while the engine calibrates, measures or plays. Results are compared with
 * the core classes run directly: CoreRun repeats the THD measurement on a separate document, and
 * the tube test feeds the played input back through CTubeProcessor. The scripted UI answers file
 * prompts from a queue and records every message for the checks.
 */
#include "AppTestSupport.h"
#include "VirtualCardFrame.h"

#include "app/CMainFrame.h"
#include "document/CKymoDoc.h"
#include "document/CommandIds.h"
#include "document/DataKinds.h"
#include "document/ScriptedUi.h"
#include "dsp/FloatToInt.h"
#include "sound/audio/AudioMeasPanel.h"
#include "sound/audio/AudioResults.h"
#include "sound/devices/SoundCardFactory.h"
#include "sound/engine/SoundCard.h"
#include "sound/engine/SoundDuplex.h"
#include "sound/qt/CAudioMeasDlg.h"
#include "sound/qt/CTubeAmpDlg.h"
#include "sound/tube/TubeAmpPanel.h"
#include "tube/TubeProcessor.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <functional>

using namespace cmd;

namespace {

QLineEdit* Field(QWidget* dlg, const char* name) {
    return dlg->findChild<QLineEdit*>(QString::fromUtf8(name));
}

// Looks for a line edit first and then a label of that name, so a value shown either way can be
// compared. An absent widget yields "<missing>", which fails any comparison visibly.
QString Text(QWidget* dlg, const char* name) {
    if (auto* edit = Field(dlg, name)) return edit->text();
    if (auto* label = dlg->findChild<QLabel*>(QString::fromUtf8(name))) return label->text();
    return QStringLiteral("<missing>");
}

void Choose(QWidget* dlg, const char* name, int index) {
    auto* combo = dlg->findChild<QComboBox*>(QString::fromUtf8(name));
    ASSERT_NE(combo, nullptr) << name;
    combo->setCurrentIndex(index);
    emit combo->activated(index);
}

// No control of `dlg` is clipped, outside it or overlapping another.
void ExpectTidyLayout(QWidget* dlg) {
    const QStringList problems = MisplacedControls(dlg);
    EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
}

class AudioTubeDlgTest : public VirtualCardFrame {};

// The same items on the core panel with the fast virtual card.
CAudioResults CoreRun(const std::string& dut) {
    CScriptedUi ui;
    CKymoDoc doc(ui);
    // The listener resets m_bRealBusy on every update, so the busy flag never stays set in this
    // document, which has no view.
    doc.SetUpdateListener([&] { doc.m_bRealBusy = 0; });
    std::string error;
    auto card = CreateSoundCard({"virtual", dut}, VirtualClock::Fast, error);
    EXPECT_TRUE(card) << error;
    BeginAudioMeasurement(doc, card.get());
    CAudioMeasPanel p(doc, *card);
    p.SetAll(false);
    p.SetItem(CAudioResults::Thd, true);
    // The first two values match the THD frequency and level entered in the dialog test, 1125 and
    // -6.
    EXPECT_TRUE(p.SetDetail(1125, -6, 60, 7000, -3, -15, 1000, 19000));
    EXPECT_TRUE(p.OnStart());
    const auto drive = [&](const std::function<bool()>& done) {
        // Runs at most 1000 engine rounds, each given up to 2 s, and stops as soon as done()
        // holds.
        for (int i = 0; i < 1000 && !done(); ++i) p.Engine().RunOnce(std::chrono::seconds(2));
    };
    drive([&] { return p.Calibrated(); });
    // Run is issued only after calibration, the same order as ON and then Run in the dialog.
    p.OnRun();
    drive([&] { return p.IsFinished(); });
    return p.Results();
}

} // namespace

// The audio measurement from the menu on the virtual card in real time: the detail dialog
// refuses a level out of range and takes the THD settings, "Set All" and the THD box leave THD
// alone, ON calibrates, Run measures; the fields show what the core panel computes for the same
// device, "F2" draws the THD graph, "Save" writes an "AUDO" file, OFF leaves the last spectra.
TEST_F(AudioTubeDlgTest, AudioPanelRunsThdLikeTheCorePanel) {
    const std::string dut = "dut1=poly:1:0.02;dut2=gain:1";
    // The same device description feeds CoreRun below, so both runs measure the same device.
    Open(dut.c_str());
    QTemporaryDir dir;
    const QString saved = dir.filePath(QStringLiteral("run.opr"));
    RunModalCommand<CAudioMeasDlg>(*frame, ID_AUDIO_MEASUREMENT, [&](CAudioMeasDlg* dlg) {
        ExpectUnderrunField(dlg);
        EXPECT_EQ(dlg->windowTitle(), QStringLiteral("ｵｰﾃﾞｨｵ測定"));
        EXPECT_EQ(dlg->findChild<QComboBox*>(QStringLiteral("mode"))->currentText(),
                  QStringLiteral("ﾀﾞｲﾚｸﾄﾓｰﾄﾞ"));
        EXPECT_EQ(dlg->findChild<QAbstractButton*>(QStringLiteral("rate"))->text(),
                  QStringLiteral("Fs=48kHz"));
        EXPECT_EQ(Text(dlg, "freqRow1"), QStringLiteral("30Hz"));
        EXPECT_EQ(Text(dlg, "freqRow2"), QStringLiteral("19kHz"));
        EXPECT_EQ(Text(dlg, "device"), QStringLiteral("ID#0:virtual"));
        SaveGrabToGallery(dlg, "audiomeas-panel.png");
        ExpectTidyLayout(dlg);

        // The detail dialog: a THD level of -41 dB is refused and the field selected.
        bool detailDriven = false;
        // Clicking "set" opens the detail dialog modally; this timer fires inside its loop and
        // drives it before ClickButton returns.
        QTimer::singleShot(0, [&] {
            auto* detail = QApplication::activeModalWidget();
            ASSERT_NE(detail, nullptr);
            EXPECT_EQ(detail->windowTitle(), QStringLiteral("詳細設定"));
            SaveGrabToGallery(detail, "audiomeas-detail.png");
            ExpectTidyLayout(detail);
            Field(detail, "thdFreq")->setText(QStringLiteral("1125"));
            Field(detail, "thdDb")->setText(QStringLiteral("-41"));
            Field(detail, "f1")->setText(QStringLiteral("1000"));
            qobject_cast<QDialog*>(detail)->accept();
            // A refused level keeps the dialog open after accept, with the message logged and the
            // rejected text selected.
            EXPECT_TRUE(detail->isVisible());
            EXPECT_EQ(ui.messages.back().text, "THD測定ﾚﾍﾞﾙが範囲外です(0～-40dB)");
            EXPECT_EQ(Field(detail, "thdDb")->selectedText(), QStringLiteral("-41"));
            Field(detail, "thdDb")->setText(QStringLiteral("-6"));
            qobject_cast<QDialog*>(detail)->accept();
            EXPECT_FALSE(detail->isVisible());
            detailDriven = true;
        });
        ClickButton(dlg, "set");
        ASSERT_TRUE(detailDriven);
        EXPECT_EQ(dlg->Panel().ThdFreq(), 1125);
        // Setting f1 to 1000 relabels the first frequency row from 30Hz to 1kHz.
        EXPECT_EQ(Text(dlg, "freqRow1"), QStringLiteral("1kHz"));

        // "Wave": both test files of the synchronous mode, every box ticked.
        const QString ref = dir.filePath(QStringLiteral("RefSig.wav"));
        const QString measure = dir.filePath(QStringLiteral("MeasurSig.wav"));
        // Two answers are queued in order, one for each file prompt of "wave".
        ui.fileAnswers.push_back(ref.toStdString());
        ui.fileAnswers.push_back(measure.toStdString());
        ClickButton(dlg, "wave");
        for (const QString& path : {ref, measure})
            EXPECT_EQ(QFileInfo(path).size(), 56 + 16384 * 4 * 192) << path.toStdString();
        EXPECT_TRUE(dlg->findChild<QAbstractButton*>(QStringLiteral("setAll"))->isChecked());
        // "wave" leaves Set All checked with all six items on; the next two clicks narrow the
        // selection to THD alone.
        for (int item = 0; item < 6; ++item) EXPECT_TRUE(dlg->Panel().Item(item));

        ClickButton(dlg, "setAll"); // all off
        ClickButton(dlg, "item1");  // THD
        for (int item = 0; item < 6; ++item) EXPECT_EQ(dlg->Panel().Item(item), item == 1);

        ClickButton(dlg, "on");
        EXPECT_TRUE(dlg->Panel().IsRunning());
        // Run has to wait for calibration. Both waits pump the event loop because the dialog's
        // engine runs in real time.
        ASSERT_TRUE(RunEventsUntil([&] { return dlg->Panel().Calibrated(); }));
        ClickButton(dlg, "run");
        ASSERT_TRUE(RunEventsUntil([&] { return dlg->Panel().IsFinished(); }));
        EXPECT_FALSE(dlg->Panel().IsRunning());
        SaveGrabToGallery(frame.get(), "audiomeas-live.png");
        SaveGrabToGallery(dlg, "audiomeas-done.png");

        const CAudioResults core = CoreRun(dut);
        const auto& r = dlg->Panel().Results().m_fResult;
        // Every THD entry, from left THD to THD+N right, must agree with the core panel within
        // 1e-4.
        for (int i = CAudioResults::ThdL; i <= CAudioResults::ThdNR; ++i)
            EXPECT_NEAR(r[i], core.m_fResult[i], 1e-4) << i;
        // a is the −6 dB level scaled by 32767/32768, about 0.50117. The expected left THD is 100
        // × 0.02 × a / 2 ≈ 0.501, allowed within 0.01.
        const double a = 32767.0 / 32768.0 * std::pow(10.0, -6.0 / 20.0);
        EXPECT_NEAR(r[CAudioResults::ThdL], 100.0 * 0.02 * a / 2.0, 0.01);
        EXPECT_EQ(Text(dlg, "result4"), QString::number(r[CAudioResults::ThdL], 'f', 4));
        EXPECT_EQ(Text(dlg, "result5"), QString::number(r[CAudioResults::ThdR], 'f', 4));
        EXPECT_EQ(Text(dlg, "monitor1"), QStringLiteral("1125"));
        EXPECT_EQ(dlg->Panel().Results().m_nFlags, core.m_nFlags);

        ClickButton(dlg, "graph2");
        EXPECT_EQ(Doc().disp_mode1, kind::AudioGraph);
        EXPECT_EQ(Doc().m_szGraphTitle, "全高調波歪");
        // The graph uses the result top level (10 dB); ON would take the live one back.
        EXPECT_EQ(Doc().m_nTopLevel, 10);
        EXPECT_EQ(Text(dlg, "topLevel"), QStringLiteral("10"));
        // Waits until the graph drawing has finished before grabbing the frame.
        ASSERT_TRUE(RunEventsUntil([&] { return Doc().m_bRealBusy == 0; }));
        SaveGrabToGallery(frame.get(), "audiomeas-graph.png");

        ui.fileAnswers.push_back(saved.toStdString());
        ClickButton(dlg, "save");
        // Save reports the path it writes as its last message.
        EXPECT_EQ(ui.messages.back().text, saved.toStdString() + "\nで保存致します");
        ClickButton(dlg, "off");
    });
    // After OFF, the document shows the measurement kind again with top level 80 rather than the
    // graph's 10.
    EXPECT_EQ(Doc().disp_mode1, kind::AudioMeasurement);
    EXPECT_EQ(Doc().m_nTopLevel, 80);
    CScriptedUi readUi;
    CAudioResults file;
    ASSERT_EQ(LoadAudioResults(readUi, saved.toStdString(), file), 1);
    // Only item 1 (THD) was ticked, so only its flag is set in the saved file.
    EXPECT_EQ(file.m_nFlags, (std::array<int, 6>{0, 1, 0, 0, 0, 0}));
}

// The tube amplifier from the menu: "My_Tube" reads the shipped 300B, "計算" draws the
// characteristics and shows the operating current; grid bias relabels the bias field; ON plays
// the input through the computed stage exactly as the core model does, "Through" plays it
// unchanged; changing the circuit stops the stream with its message.
TEST_F(AudioTubeDlgTest, TubePanelComputesAndPlaysThroughTheStage) {
    // Both inputs take the same tone source, so left and right carry the same signal.
    Open("in1=src;in2=src;src=tone:1000:12000");
    // Queued before My_Tube is chosen, because choosing it prompts for a file and takes this path.
    ui.fileAnswers.push_back(std::string(SONALYX_DATA_DIR) + "/tubes/300B.csv");
    RunModalCommand<CTubeAmpDlg>(*frame, ID_TUBE_AMP, [&](CTubeAmpDlg* dlg) {
        ExpectUnderrunField(dlg);
        EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Virtual Tube"));
        EXPECT_EQ(dlg->findChild<QComboBox*>(QStringLiteral("device"))->currentText(),
                  QStringLiteral("2A3"));
        EXPECT_EQ(Text(dlg, "biasLabel"), QStringLiteral("設定電流(mA/球)"));
        // The lower load field stays disabled until the circuit is changed further down.
        EXPECT_FALSE(Field(dlg, "loadLower")->isEnabled());

        Choose(dlg, "device", 3); // My_Tube
        EXPECT_EQ(dlg->Panel().Device().name, "300B");
        EXPECT_EQ(Text(dlg, "loadUpper"), QStringLiteral("3"));
        EXPECT_EQ(Text(dlg, "supplyUpper"), QStringLiteral("450"));
        EXPECT_EQ(Text(dlg, "biasValueUpper"), QStringLiteral("60"));
        EXPECT_EQ(Text(dlg, "emaxUpper"), QStringLiteral("600"));
        Field(dlg, "power")->setText(QStringLiteral("2"));
        ClickButton(dlg, "compute");
        ASSERT_TRUE(dlg->Panel().IsComputed()) << ui.MessageTexts().back();
        EXPECT_EQ(Doc().disp_mode1, kind::TubeCharacteristics);
        EXPECT_EQ(Text(dlg, "resultLabel"), QStringLiteral("ｶｿｰﾄﾞ電流値"));
        EXPECT_TRUE(Text(dlg, "resultUpper").endsWith(QStringLiteral("mA")));
        ASSERT_TRUE(RunEventsUntil([&] { return Doc().m_bRealBusy == 0; }));
        SaveGrabToGallery(frame.get(), "tube-characteristics.png");
        SaveGrabToGallery(dlg, "tube-panel.png");
        ExpectTidyLayout(dlg);

        Choose(dlg, "bias", 1);
        EXPECT_EQ(Text(dlg, "biasLabel"), QStringLiteral("Gﾊﾞｲｱｽ電圧(V/球)"));
        EXPECT_EQ(Text(dlg, "biasValueUpper"), QStringLiteral("-70"));
        // Changing the bias mode drops the computed result until "compute" is clicked again.
        EXPECT_FALSE(dlg->Panel().IsComputed());
        ClickButton(dlg, "compute");
        ASSERT_TRUE(dlg->Panel().IsComputed());

        for (bool through : {false, true}) {
            if (through) ClickButton(dlg, "through");
            std::vector<std::int16_t> played;
            // The tap keeps only the most recent played buffer, overwriting played each time.
            dlg->Panel().Engine().SetPlayTap([&](const std::uint8_t* data, std::size_t bytes) {
                played.assign(bytes / 2, 0);
                std::memcpy(played.data(), data, bytes);
            });
            ClickButton(dlg, "on");
            ASSERT_TRUE(dlg->Panel().IsRunning());
            // Waiting for three buffers lets the stream play the processed signal before it is
            // stopped.
            ASSERT_TRUE(RunEventsUntil([&] { return dlg->Panel().Engine().Stats().buffers >= 3; }));
            ClickButton(dlg, "stop");
            // The tap is cleared before played goes out of scope at the end of this iteration, so
            // the engine keeps no reference to it.
            dlg->Panel().Engine().SetPlayTap(nullptr);
            // Each buffer holds 4096 stereo 16-bit frames; only the left samples, at even indices,
            // are compared.
            ASSERT_EQ(played.size(), 2u * 4096);
            CTubeProcessor model;
            model.SetModel(dlg->Panel().Result().model);
            int changed = 0;
            for (int i = 0; i < 4096; ++i) {
                const double x = Doc().m_fWave1[i];
                // In through mode the input truncated to int is expected. Otherwise the expected
                // value is the model output at full scale 32767, saturated to ±32767.
                const int want = through ? static_cast<int>(x)
                                         : SaturateToRange(model.Output(x, 32767.0), -32767, 32767);
                ASSERT_EQ(played[2 * i], want) << through << " " << i;
                if (played[2 * i] != static_cast<int>(x)) ++changed;
            }
            // The processed pass must change at least one sample, and the through pass none.
            EXPECT_EQ(changed > 0, !through);
            if (!through) SaveGrabToGallery(frame.get(), "tube-live.png");
        }

        ClickButton(dlg, "on");
        // Changing the circuit while the stream runs stops it and reports the stop.
        Choose(dlg, "circuit", 1);
        EXPECT_FALSE(dlg->Panel().IsRunning());
        EXPECT_EQ(ui.messages.back().text, "ﾓﾆﾀｰ動作を停止します");
        EXPECT_TRUE(Field(dlg, "loadLower")->isEnabled());
        Choose(dlg, "circuit", 2);
        // Circuit 2 offers a single bias mode.
        EXPECT_EQ(dlg->findChild<QComboBox*>(QStringLiteral("bias"))->count(), 1);
        EXPECT_EQ(dlg->findChild<QComboBox*>(QStringLiteral("bias"))->currentText(),
                  QStringLiteral("定電流"));
        ClickButton(dlg, "sweepUp");
        ClickButton(dlg, "sweepUp");
        ClickButton(dlg, "sweepUp");
        // Three steps up end at 5ms/div.
        EXPECT_EQ(Text(dlg, "sweep"), QStringLiteral("5ms/div"));
        ClickButton(dlg, "off");
    });
}
