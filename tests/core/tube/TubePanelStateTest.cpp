#include "TubeBench.h"
#include "document/CKymoDoc.h"
#include "document/ScriptedUi.h"
#include "sound/devices/SoundCardFactory.h"
#include "sound/engine/SoundCard.h"
#include "sound/tube/TubeAmpPanel.h"
#include "sound/tube/TubeAmpState.h"
#include "support/WavBuilder.h"
#include "tube/TubeBuiltins.h"
#include "tube/TubeData.h"
#include "tube/TubeDataFolder.h"
#include "tube/TubeFile.h"
#include "tube/TubeMessages.h"
#include "tube/TubeValidation.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace {

// The tube amplifier begun on the bench's document.
struct Bench : tubetest::Bench {
    Bench() { BeginTubeAmp(doc, card.get()); }
};

// The 2A3 with the given operating settings, written as a tube-data file.
std::string WriteDevice(TempDir& dir, const std::string& name, const std::array<int, 18>& ope) {
    TubeData d;
    EXPECT_TRUE(tube::BuiltinDevice(0, d));
    d.ope = ope;
    const std::string path = dir.Path(name);
    EXPECT_TRUE(WriteTubeFile(path, d));
    return path;
}

// rate, width, L/R range, L/R position, fixed, through, circuit, bias, Ep errors, Ip errors,
// sweep, trigger, reserved.
constexpr std::array<int, 18> kFileSettings = {5, 3, 2,  -1, 37, -57, 1, 1, 1,
                                               2, 3, -2, 1,  -4, 6,   1, 0, 0};

} // namespace

// Everything the panel was set to is there again when it opens a second time: the device, the
// circuit and bias, the per-tube values, the wanted power, the errors, the sweep, the trigger
// channel and "Through".
TEST(TubeAmpPanelState, SettingsSurviveClosingAndReopening) {
    Bench b;
    {
        CTubeAmpPanel panel(b.doc, *b.card);
        ASSERT_TRUE(panel.SelectDevice(1));
        panel.SetCircuit(tube::kPushPull);
        panel.SetBias(tube::kBiasGrid);
        panel.SetBiasValue(0, -12.0);
        panel.SetBiasValue(1, -14.0);
        panel.Settings().tube[0].load = 4.5;
        panel.Settings().tube[1].supply = 380.0;
        panel.Wanted() = 3.5;
        panel.OnErrorSpin(0, 1, 2);
        panel.OnErrorSpin(1, 0, -3);
        panel.OnSweepSpin(-1);
        panel.OnTrigger();
        panel.OnThrough();
        panel.Close();
    }
    CTubeAmpPanel again(b.doc, *b.card);
    EXPECT_EQ(again.DeviceIndex(), 1);
    EXPECT_EQ(again.Device().name, "6L6GC(3結)");
    const TubeAmpSettings& s = again.Settings();
    EXPECT_EQ(s.circuit, tube::kPushPull);
    EXPECT_EQ(s.bias, tube::kBiasGrid);
    EXPECT_EQ(again.BiasValue(0), -12.0);
    EXPECT_EQ(again.BiasValue(1), -14.0);
    EXPECT_EQ(s.tube[0].load, 4.5);
    EXPECT_EQ(s.tube[1].supply, 380.0);
    EXPECT_EQ(s.wanted, 3.5);
    EXPECT_EQ(s.tube[1].epError, -2.0);
    EXPECT_EQ(s.tube[0].ipError, 3.0);
    EXPECT_EQ(again.SweepText(), "0.5ms/div");
    EXPECT_EQ(again.TriggerChannel(), 1);
    EXPECT_TRUE(again.IsThrough());
    EXPECT_FALSE(again.IsComputed());
}

// "My_Tube" takes the file's operating settings: rate, width (the top level moving by 100 dB
// only when the container size changes), ranges, positions truncated to tens, "±50%",
// "Through", circuit, bias, errors, sweep and trigger channel.
TEST(TubeAmpPanelState, MyTubeTakesTheFilesOperatingSettings) {
    Bench b;
    TempDir dir;
    CTubeAmpPanel panel(b.doc, *b.card);
    const int top = b.doc.m_nTopLevel;
    ASSERT_TRUE(panel.SelectDevice(tube::kMyTube, WriteDevice(dir, "a.csv", kFileSettings)));
    EXPECT_EQ(panel.Rate(), 96000);
    EXPECT_EQ(panel.WidthText(), "Bit=32");
    EXPECT_EQ(b.doc.m_nTopLevel, top + 100);
    EXPECT_EQ(b.doc.m_nCh1RangeExp, 2);
    EXPECT_EQ(b.doc.m_nCh2RangeExp, -1);
    EXPECT_EQ(b.doc.m_fCh1Range, 4.0f);
    EXPECT_EQ(b.doc.m_fCh2Range, 0.5f);
    EXPECT_EQ(b.doc.m_nCh1PositionStep, 3);
    EXPECT_EQ(b.doc.m_nCh2PositionStep, -5);
    EXPECT_EQ(b.doc.m_bFixedPositions, 1);
    EXPECT_EQ(b.doc.m_nCh1Position, 50);
    EXPECT_EQ(panel.RangeText(1), "4");
    EXPECT_EQ(panel.PositionText(2), "Fix-");
    EXPECT_TRUE(panel.IsThrough());
    EXPECT_EQ(panel.Settings().circuit, tube::kPushPull);
    EXPECT_EQ(panel.Settings().bias, tube::kBiasCathode);
    EXPECT_EQ(panel.Settings().tube[0].epError, 3.0);
    EXPECT_EQ(panel.Settings().tube[1].ipError, -4.0);
    EXPECT_EQ(panel.SweepText(), "5ms/div");
    EXPECT_EQ(panel.TriggerChannel(), 1);

    // 32 -> 24 bits keeps the 32-bit container: no change; 24 -> 16 bits lowers the level.
    auto ope = kFileSettings;
    ope[TubeData::WidthCode] = 2;
    ASSERT_TRUE(panel.SelectDevice(tube::kMyTube, WriteDevice(dir, "b.csv", ope)));
    EXPECT_EQ(panel.WidthText(), "Bit=24");
    EXPECT_EQ(b.doc.m_nTopLevel, top + 100);
    ope[TubeData::WidthCode] = 1;
    ASSERT_TRUE(panel.SelectDevice(tube::kMyTube, WriteDevice(dir, "c.csv", ope)));
    EXPECT_EQ(b.doc.m_nTopLevel, top);
}

// "保存" writes what the panel shows: its ranges, positions and "±50%" besides the rest.
TEST(TubeAmpPanelState, SaveWritesThePanelsDisplaySettings) {
    Bench b;
    TempDir dir;
    CTubeAmpPanel panel(b.doc, *b.card);
    ASSERT_TRUE(panel.SelectDevice(tube::kMyTube, WriteDevice(dir, "a.csv", kFileSettings)));
    panel.OnFixedPositions(false);
    panel.OnRangeSpin(1, 3);    // 2 -> 5
    panel.OnRangeSpin(2, -1);   // -1 -> -2
    panel.OnPositionSpin(1, 4); // 30 -> 70
    panel.OnPositionSpin(2, 1); // -50 -> -40
    panel.OnSweepSpin(-2);
    b.ui.fileAnswers.push_back(dir.Path("saved.csv"));
    ASSERT_EQ(panel.OnSave(), 1);
    CScriptedUi readUi;
    TubeData back;
    ASSERT_EQ(ReadTubeFile(readUi, dir.Path("saved.csv"), back), 1);
    EXPECT_TRUE(ValidateTubeOperating(readUi, back.ope)) << readUi.MessageTexts().size();
    auto want = kFileSettings;
    want[TubeData::RangeL] = 5;
    want[TubeData::RangeR] = -2;
    want[TubeData::PositionL] = 70;
    want[TubeData::PositionR] = -40;
    want[TubeData::FixedPositions] = 0;
    want[TubeData::Sweep] = 4;
    EXPECT_EQ(back.ope, want);
}

// The file dialog of "My_Tube" starts in the folder of the shipped tube-data files, which holds
// a valid file for each built-in device and the examples.
TEST(TubeAmpPanelState, MyTubeDialogStartsInTheShippedFolder) {
    Bench b;
    CTubeAmpPanel panel(b.doc, *b.card);
    const std::string folder = TubeDataFolder();
    ASSERT_FALSE(folder.empty());
    b.ui.fileAnswers.push_back(folder + "/300B.csv");
    ASSERT_TRUE(panel.SelectDevice(tube::kMyTube));
    ASSERT_EQ(b.ui.openFolders.size(), 1u);
    EXPECT_EQ(b.ui.openFolders[0], folder);
    EXPECT_EQ(panel.Device().name, "300B");
    for (const char* name :
         {"2A3.csv", "6L6GC.csv", "2SK30A.csv", "300B.csv", "300B_PP.csv", "6L6GC_DPP.csv"}) {
        CScriptedUi ui;
        TubeData d;
        ASSERT_EQ(ReadTubeFile(ui, folder + "/" + name, d), 1) << name;
        EXPECT_TRUE(ValidateTubeData(ui, d)) << name;
        EXPECT_TRUE(ValidateTubeOperating(ui, d.ope)) << name;
    }
}

// The folder rule: share/sonalyx/tubes beside the program's bin folder, else tubes next to it.
TEST(TubeAmpPanelState, DataFolderBesideTheProgram) {
    namespace fs = std::filesystem;
    TempDir dir;
    const fs::path root = fs::path(dir.Path("prefix"));
    fs::create_directories(root / "bin");
    EXPECT_EQ(TubeDataFolderFor((root / "bin" / "sonalyx").string()), "");
    fs::create_directories(root / "bin" / "tubes");
    EXPECT_EQ(TubeDataFolderFor((root / "bin" / "sonalyx").string()),
              fs::weakly_canonical(root / "bin" / "tubes").string());
    fs::create_directories(root / "share" / "sonalyx" / "tubes");
    EXPECT_EQ(TubeDataFolderFor((root / "bin" / "sonalyx").string()),
              fs::weakly_canonical(root / "share" / "sonalyx" / "tubes").string());
}

// A cathode bias so small on a large load that the tube nearly follows its cathode: "計算"
// warns, naming the tube in push-pull, and leaves the stage uncomputed (ON refused).
TEST(TubeAmpPanelState, CathodeFollowerWarnsAndLeavesTheStageUncomputed) {
    struct Tube {
        double bias, load;
    };
    struct Case {
        int circuit;
        Tube upper, lower;
        double wanted;
        const char* text;
    };
    const Tube follower{-3.0, 20.0}, normal{-40.0, 2.5};
    const Case cases[] = {{tube::kSingle, follower, follower, 0.001, tubemsg::kFollower},
                          {tube::kPushPull, follower, normal, 0.01, tubemsg::kFollowerUpper},
                          {tube::kPushPull, normal, follower, 0.01, tubemsg::kFollowerLower}};
    for (const Case& c : cases) {
        Bench b;
        CTubeAmpPanel panel(b.doc, *b.card);
        panel.SetCircuit(c.circuit);
        panel.SetBias(tube::kBiasCathodeC);
        const Tube tubes[2] = {c.upper, c.lower};
        for (int t = 0; t < 2; ++t) {
            panel.SetBiasValue(t, tubes[t].bias);
            panel.Settings().tube[t].load = tubes[t].load;
        }
        panel.Wanted() = c.wanted;
        EXPECT_FALSE(panel.OnCompute()) << c.text;
        EXPECT_FALSE(panel.IsComputed());
        ASSERT_FALSE(b.ui.messages.empty());
        EXPECT_EQ(b.ui.messages.back().text, c.text) << b.ui.messages.back().text;
        int warnings = 0;
        for (const auto& m : b.ui.messages) warnings += m.icon == MessageIcon::Warning;
        EXPECT_EQ(warnings, 1) << c.text;
        EXPECT_FALSE(panel.OnStart());
    }
}
