// 24-bit and float recordings written by SoX in the desktop program: opened from File Open,
// drawn, and written back byte for byte by "上書き保存" and "名前を付けて保存"; a layout still
// refused leaves the wave held and the window as they were.
#include "AppTestSupport.h"

#include "app/CMainFrame.h"
#include "document/CKymoDoc.h"
#include "document/CommandIds.h"
#include "document/DocMessages.h"
#include "document/ScriptedUi.h"
#include "document/WaveCoding.h"

#include <QFile>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

QByteArray Bytes(const QString& path) {
    QFile f(path);
    // Gives an empty array when the file can't be opened, so a missing copy compares unequal to a
    // non-empty original.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class WideWaveApp : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureTestApp();
        ClearAppSettings();
        ASSERT_TRUE(dir.isValid());
    }
    QString Sox(const char* encoding, const char* name) {
        const QString path = dir.filePath(QString::fromUtf8(name));
        // SoX synthesizes 0.3 s of two summed sines at 48 kHz in stereo: 0.3 × 48000 = 14400
        // frames, the count checked after opening. -D turns off dithering; the path is
        // single-quoted for the shell, and only the exit status is checked.
        const std::string command = std::string("sox -D -n -r 48000 -c 2 ") + encoding + " '" +
                                    path.toStdString() +
                                    "' synth 0.3 sine 1000 sine 3000 vol 0.5 >/dev/null 2>&1";
        // EXPECT rather than ASSERT, because this helper returns a value and a fatal assertion
        // can't be used here.
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        return path;
    }
    CScriptedUi ui;
    QTemporaryDir dir;
};

TEST_F(WideWaveApp, OpensDrawsAndSavesByteForByte) {
    struct Case {
        const char* encoding;
        const char* name;
        WaveCoding coding;
    };
    for (const Case& c : {Case{"-b 24", "s24.wav", WaveCoding::Signed24},
                          Case{"-e floating-point -b 32", "f32.wav", WaveCoding::Float32}}) {
        const QString source = Sox(c.encoding, c.name);
        // A new frame for each case; the shared scripted UI is cleared so that each open is judged
        // on its own messages.
        CMainFrame frame(&ui);
        frame.resize(800, 700);
        ui.Clear();
        ASSERT_TRUE(frame.OpenDocumentFile(source)) << testing::PrintToString(ui.MessageTexts());
        EXPECT_TRUE(ui.messages.empty());
        EXPECT_EQ(frame.Document().GetWaveCoding(), c.coding);
        EXPECT_EQ(frame.Document().m_nFrames, 14400);
        SaveGrabToGallery(&frame, std::string("app_wide_") + c.name);

        const QByteArray original = Bytes(source);
        ui.Clear();
        frame.OnCommand(cmd::ID_FILE_SAVE);
        // Saving an unchanged document over its source must rewrite the same bytes.
        EXPECT_EQ(Bytes(source), original);
        const QString copy = dir.filePath(QStringLiteral("copy-") + QString::fromUtf8(c.name));
        // The queued answer stands in for the path that the save-as dialog would ask for.
        ui.fileAnswers.push_back(copy.toStdString());
        frame.OnCommand(cmd::ID_FILE_SAVE_AS);
        EXPECT_EQ(Bytes(copy), original);
    }
}

TEST_F(WideWaveApp, RefusedLayoutLeavesTheWaveHeld) {
    const QString held = Sox("-b 24", "held.wav");
    // A 64-bit float file: SoX writes it with -e floating-point -b 64.
    const QString refused = Sox("-e floating-point -b 64", "f64.wav");
    CMainFrame frame(&ui);
    ASSERT_TRUE(frame.OpenDocumentFile(held));
    const QString title = frame.windowTitle();
    ui.Clear();
    EXPECT_FALSE(frame.OpenDocumentFile(refused));
    // The refused file reports only the wide-layout message; the wave already held, its coding and
    // the window title must all stay as they were.
    EXPECT_EQ(ui.MessageTexts(), std::vector<std::string>{msg::kNoWide});
    EXPECT_TRUE(frame.Document().HasWave());
    EXPECT_EQ(frame.Document().GetWaveCoding(), WaveCoding::Signed24);
    EXPECT_EQ(frame.windowTitle(), title);
}

} // namespace
