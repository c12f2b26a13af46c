#include "AppTestSupport.h"
#include "VirtualCardFrame.h"

#include "app/CMainFrame.h"
#include "app/CQtDocumentUi.h"
#include "document/CKymoDoc.h"
#include "document/CommandIds.h"
#include "document/DataKinds.h"
#include "dsp/FloatToInt.h"
#include "sound/engine/SoundDuplex.h"
#include "sound/qt/CTubeAmpDlg.h"
#include "sound/tube/TubeAmpPanel.h"
#include "sound/tube/TubeScope.h"
#include "tube/TubeDataFolder.h"
#include "tube/TubeMessages.h"
#include "tube/TubeProcessor.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

using namespace cmd;

namespace {

class TubeStagesDlgTest : public VirtualCardFrame {};

void Choose(QWidget* dlg, const char* name, int index) {
    auto* combo = dlg->findChild<QComboBox*>(QString::fromUtf8(name));
    ASSERT_NE(combo, nullptr) << name;
    combo->setCurrentIndex(index);
    emit combo->activated(index);
}

// One played buffer's left channel as integers of its container (16 or 32 bits).
std::vector<std::int64_t> LeftOf(const std::vector<std::uint8_t>& bytes, bool wide) {
    const std::size_t frame = wide ? 8 : 4;
    std::vector<std::int64_t> left(bytes.size() / frame);
    for (std::size_t i = 0; i < left.size(); ++i) {
        if (wide) {
            std::int32_t v = 0;
            std::memcpy(&v, &bytes[i * frame], 4);
            left[i] = v;
        } else {
            std::int16_t v = 0;
            std::memcpy(&v, &bytes[i * frame], 2);
            left[i] = v;
        }
    }
    return left;
}

} // namespace

// The panel on the virtual card with a 1 kHz sine through the single-ended, push-pull and
// differential push-pull stages of the 2A3 at 16, 24 and 32 bits: every played sample is the
// computed stage's output for its input, the view shows the tube scope, and the settings are
// there again when the panel opens a second time.
TEST_F(TubeStagesDlgTest, SineThroughEveryStageAtEveryWidth) {
    Open("in1=src;in2=src;src=tone:1000:12000");
    const char* const circuits[] = {"single", "pushpull", "differential"};
    for (int circuit = 0; circuit < 3; ++circuit) {
        RunModalCommand<CTubeAmpDlg>(*frame, ID_TUBE_AMP, [&](CTubeAmpDlg* dlg) {
            CTubeAmpPanel& p = dlg->Panel();
            Choose(dlg, "device", 0);
            Choose(dlg, "circuit", circuit);
            dlg->findChild<QLineEdit*>(QStringLiteral("power"))->setText(QStringLiteral("1"));
            for (int width = 1; width <= 3; ++width) {
                while (p.WidthCode() != width) ClickButton(dlg, "width");
                ClickButton(dlg, "compute");
                ASSERT_TRUE(p.IsComputed()) << circuit << " " << ui.MessageTexts().back();
                std::vector<std::uint8_t> played;
                p.Engine().SetPlayTap([&](const std::uint8_t* data, std::size_t bytes) {
                    played.assign(data, data + bytes);
                });
                ClickButton(dlg, "on");
                ASSERT_TRUE(p.IsRunning());
                EXPECT_EQ(Doc().m_bLiveView, 1);
                ASSERT_TRUE(RunEventsUntil([&] { return p.Engine().Stats().buffers >= 3; }));
                ASSERT_TRUE(RunEventsUntil([&] { return Doc().m_bRealBusy == 0; }));
                EXPECT_EQ(Doc().disp_mode1, kind::TubeScope);
                const std::string name = std::string("tube-stage-") + circuits[circuit] + "-" +
                                         std::to_string(width == 1   ? 16
                                                        : width == 2 ? 24
                                                                     : 32);
                SaveGrabToGallery(frame.get(), name + ".png");
                ClickButton(dlg, "stop");
                p.Engine().SetPlayTap(nullptr);
                EXPECT_EQ(Doc().m_bLiveView, 0);

                const bool wide = width != 1;
                const auto left = LeftOf(played, wide);
                ASSERT_EQ(left.size(), 4096u);
                CTubeProcessor model;
                model.SetModel(p.Result().model);
                const double f = TubeInputFullScale(width);
                const std::int32_t hi = wide ? std::numeric_limits<std::int32_t>::max() : 32767;
                const std::int32_t lo = wide ? std::numeric_limits<std::int32_t>::min() : -32767;
                // The scope keeps the input as floats: exact for 16 bits; a 32-bit container's
                // input is known there to 2^-24 of its value, which the stage's gain carries
                // into the output (a few counts of 2^31; allowed: 2^-20 of full scale).
                const std::int64_t allowed = wide ? 2048 : 0;
                std::int64_t worst = 0;
                int changed = 0;
                for (std::size_t i = 0; i < left.size(); ++i) {
                    const double x = Doc().m_fWave1[i];
                    const std::int64_t want = SaturateToRange(model.Output(x, f), lo, hi);
                    worst = std::max<std::int64_t>(worst, std::llabs(left[i] - want));
                    if (left[i] != static_cast<std::int64_t>(x)) ++changed;
                }
                EXPECT_LE(worst, allowed) << name;
                std::printf("%s: largest difference from the model %lld counts\n", name.c_str(),
                            static_cast<long long>(worst));
                EXPECT_GT(changed, 2000) << name;
            }
            ClickButton(dlg, "off");
        });
        // Opened again: the circuit, the device and the width are those left.
        RunModalCommand<CTubeAmpDlg>(*frame, ID_TUBE_AMP, [&](CTubeAmpDlg* dlg) {
            EXPECT_EQ(dlg->findChild<QComboBox*>(QStringLiteral("circuit"))->currentIndex(),
                      circuit);
            EXPECT_EQ(dlg->Panel().DeviceIndex(), 0);
            EXPECT_EQ(dlg->Panel().WidthText(), "Bit=32");
            EXPECT_EQ(dlg->findChild<QLineEdit*>(QStringLiteral("power"))->text(),
                      QStringLiteral("1"));
            ClickButton(dlg, "width"); // back to 16 bits for the next circuit
            ClickButton(dlg, "off");
        });
    }
}

// The desktop's open dialog for "My_Tube" starts in the folder of the shipped tube-data files
// and lists them under the tube-data filter.
TEST(TubeDataDialog, DesktopOpenDialogStartsInTheTubeFolder) {
    EnsureTestApp();
    const std::string folder = TubeDataFolder();
    ASSERT_FALSE(folder.empty());
    CQtDocumentUi qtUi(nullptr);
    QString shown;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        shown = dialog->directory().absolutePath();
        dialog->selectFile(QString::fromStdString(folder + "/300B_PP.csv"));
        QMetaObject::invokeMethod(dialog, "accept");
    });
    const auto chosen = qtUi.AskOpenFileNameIn("", tubemsg::kReadFilter, folder);
    EXPECT_EQ(shown.toStdString(), folder);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(*chosen, folder + "/300B_PP.csv");
}
