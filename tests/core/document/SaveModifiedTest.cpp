#include "document/SaveModified.h"
#include "document/CKymoDoc.h"
#include "document/DataKinds.h"
#include "document/ScriptedUi.h"
#include "dsp/ServoElements.h"
#include "filters/FileFilterCommands.h"
#include "filters/FirSettings.h"
#include "support/WavBuilder.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

struct Fixture {
    CScriptedUi ui;
    CKymoDoc doc{ui};
    TempDir dir;

    // A stereo wave opened from a file, as File Open does.
    std::string OpenWave() {
        const std::string path = dir.Path("rec.wav");
        TempDir::WriteFile(path, BuildWav({}, SineSamples(24000, 2, 9000, 0.02)));
        EXPECT_TRUE(doc.OnOpenDocument(path));
        return path;
    }
    // A kept Kaiser low-pass over ch1 (the confirmation answers OK).
    void FilterWave() {
        doc.OnSelectChannel(1);
        KaiserSettings s;
        s.cutLow = 2000;
        s.transition = 1000;
        s.atten = 40;
        ASSERT_EQ(OnFilterKaiserFir(doc, s), 1);
        doc.OnSelectChannel(3);
    }
    std::vector<std::uint8_t> Image() const {
        return {doc.m_pWaveImage.get(), doc.m_pWaveImage.get() + doc.m_nWaveImageSize};
    }
};

TEST(SaveModified, NothingIsAskedForAnOpenedFileOrAFreshDocument) {
    Fixture fx;
    EXPECT_FALSE(fx.doc.IsModified());
    fx.OpenWave();
    EXPECT_FALSE(fx.doc.IsModified());
    fx.doc.OnSelectChannel(1);
    fx.doc.OnBackToWave();
    EXPECT_TRUE(SaveModified(fx.doc));
    EXPECT_TRUE(fx.ui.saveChangesAsked.empty());
}

TEST(SaveModified, AKeptFilteringIsAskedForAndEachAnswerDoesWhatItSays) {
    struct Case {
        const char* name;
        SaveChoice answer;
        std::optional<std::string> fileAnswer; // name given to the wave save dialog
        bool goOn;
        bool written;
    };
    const Case cases[] = {
        {"cancel", SaveChoice::Cancel, std::nullopt, false, false},
        {"discard", SaveChoice::Discard, std::nullopt, true, false},
        {"save", SaveChoice::Save, "kept", true, true},
        {"save, name cancelled", SaveChoice::Save, std::nullopt, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture fx;
        const std::string source = fx.OpenWave();
        const auto original = TempDir::ReadFile(source);
        fx.FilterWave();
        ASSERT_TRUE(fx.doc.IsModified());
        const auto filtered = fx.Image();
        ASSERT_NE(filtered, original);

        fx.ui.saveChangesAnswers = {c.answer};
        if (c.fileAnswer) fx.ui.fileAnswers = {fx.dir.Path(*c.fileAnswer)};
        EXPECT_EQ(SaveModified(fx.doc), c.goOn);
        EXPECT_EQ(fx.ui.saveChangesAsked,
                  std::vector<std::string>{"rec.wav への変更を保存しますか?"});
        // The source file is never overwritten by the question.
        EXPECT_EQ(TempDir::ReadFile(source), original);
        EXPECT_EQ(fx.Image(), filtered); // the document keeps what it holds
        if (c.written) {
            EXPECT_EQ(TempDir::ReadFile(fx.dir.Path("kept.wav")), filtered);
            EXPECT_FALSE(fx.doc.IsModified());
            EXPECT_EQ(fx.doc.m_strPathName, fx.dir.Path("kept.wav"));
        } else {
            EXPECT_TRUE(fx.doc.IsModified());
        }
        EXPECT_EQ(fx.ui.fileDialogs.size(), c.answer == SaveChoice::Save ? 1u : 0u);
    }
}

TEST(SaveModified, AComputedResultCountsUntilSavedOrLeft) {
    Fixture fx;
    fx.doc.OnInitGain(4, 48000.0);
    fx.doc.OnServoIntegral(1.0, 0.1, servo_op::Multiply);
    EXPECT_TRUE(fx.doc.IsModified());

    // Saved through "保存(*.opr,*.csv)(&A)": no longer modified, until the result changes again.
    fx.ui.fileAnswers = {fx.dir.Path("loop.opr")};
    ASSERT_EQ(fx.doc.OnSaveResult(), 1);
    EXPECT_FALSE(fx.doc.IsModified());
    fx.doc.OnServoGain(2.0, servo_op::Multiply);
    EXPECT_TRUE(fx.doc.IsModified());

    // The question's Save writes the result through the same command.
    fx.ui.saveChangesAnswers = {SaveChoice::Save};
    fx.ui.fileAnswers = {fx.dir.Path("loop2.csv")};
    EXPECT_TRUE(SaveModified(fx.doc));
    EXPECT_FALSE(TempDir::ReadFile(fx.dir.Path("loop2.csv")).empty());
    EXPECT_FALSE(fx.doc.IsModified());

    // A result read from a file is what the file holds.
    fx.doc.OnServoGain(3.0, servo_op::Multiply);
    ASSERT_TRUE(fx.doc.IsModified());
    ASSERT_TRUE(fx.doc.OnOpenDocument(fx.dir.Path("loop.opr")));
    EXPECT_EQ(fx.doc.disp_mode1, kind::Spectrum);
    EXPECT_FALSE(fx.doc.IsModified());
}

TEST(SaveModified, ADownSampledWaveIsModifiedAndAResultNoLongerShownIsNot) {
    Fixture fx;
    fx.OpenWave();
    ASSERT_EQ(fx.doc.DecimateWave(), 1);
    EXPECT_TRUE(fx.doc.IsModified());
    fx.ui.fileAnswers = {fx.dir.Path("half.wav")};
    fx.ui.saveChangesAnswers = {SaveChoice::Save};
    EXPECT_TRUE(SaveModified(fx.doc));
    EXPECT_FALSE(fx.doc.IsModified());

    // A record cut and transformed is a result; going back to the wave leaves nothing to save.
    ASSERT_TRUE(fx.doc.CutRecord(0));
    fx.doc.OnWindowWithout();
    ASSERT_EQ(fx.doc.OnFft(), 1);
    EXPECT_TRUE(fx.doc.IsModified());
    fx.doc.OnBackToWave();
    EXPECT_FALSE(fx.doc.IsModified());
}

} // namespace
