// The Help menu's manuals and demonstration page: each entry opens a file the build made.
#include "AppTestSupport.h"

#include "app/CMainFrame.h"
#include "document/CKymoDoc.h"
#include "document/CommandIds.h"
#include "document/ScriptedUi.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenuBar>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <cctype>
#include <string>

using namespace cmd;

namespace {

struct HelpEntry {
    int id;
    const char* menuText;
    const char* fileName;
    const char* leading; // what the file starts with
};

// Three entries expect a PDF header and the demo page an HTML doctype. Each menu text must match
// the menu bar exactly, because FindMenuAction is given both the id and the text.
const HelpEntry kHelpEntries[] = {
    {ID_MANUAL_MAIN, "Sonalyxﾏﾆｭｱﾙ(&M)", "Sonalyx_Manual.pdf", "%PDF-"},
    {ID_MANUAL_AUDIO, "ｵｰﾃﾞｨｵﾏﾆｭｱﾙ(&S)", "Audio_Manual.pdf", "%PDF-"},
    {ID_MANUAL_TUBE, "仮想真空管ﾏﾆｭｱﾙ(&T)", "VTube_Manual.pdf", "%PDF-"},
    {ID_DEMO, "Sonalyxﾃﾞﾓ(&D)", "index.htm", "<!DOCTYPE"},
};

class HelpManuals : public ::testing::TestWithParam<HelpEntry> {
protected:
    // Each case starts from the shared test application with its settings cleared, so no path
    // stored by an earlier case can steer what opens.
    void SetUp() override {
        EnsureTestApp();
        ClearAppSettings();
    }
    // A fresh scripted UI per case records messages and open requests instead of showing or
    // launching anything, so the checks below read them back.
    CScriptedUi ui;
};

} // namespace

TEST_P(HelpManuals, MenuEntryOpensTheBuiltFile) {
    const HelpEntry& e = GetParam();
    CMainFrame frame(&ui);
    QAction* action = FindMenuAction(*frame.menuBar(), e.id, QString::fromUtf8(e.menuText));
    ASSERT_NE(action, nullptr) << e.menuText;
    ASSERT_TRUE(action->isEnabled()) << e.menuText;
    action->trigger();
    // On failure the output shows the first message text and the hint that the build target writes
    // the manuals.
    EXPECT_TRUE(ui.messages.empty()) << (ui.messages.empty() ? "" : ui.messages[0].text)
                                     << " (the build writes the manuals; target 'manuals')";
    ASSERT_EQ(ui.opened.size(), 1u);
    const QFileInfo opened(QString::fromStdString(ui.opened[0]));
    EXPECT_EQ(opened.fileName(), QString::fromUtf8(e.fileName));
    ASSERT_TRUE(opened.isFile()) << ui.opened[0];
    // The 1000-byte floor rejects an empty or stub file that merely has the right name.
    EXPECT_GT(opened.size(), 1000) << ui.opened[0];
    QFile file(opened.filePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray content = file.readAll();
    EXPECT_TRUE(content.startsWith(e.leading)) << ui.opened[0];
    // Only the demo page shows pictures, so the manuals end here.
    if (e.id != ID_DEMO) return;
    // Every picture the page shows lies beside it.
    const QString page = QString::fromUtf8(content);
    // Only an img tag whose first attribute is a double-quoted src counts. For example, <img
    // src="a.png"> captures a.png, but <img alt="x" src="b.png"> is not matched.
    static const QRegularExpression img(QStringLiteral("<img src=\"([^\"]+)\""));
    int pictures = 0;
    for (const auto& m : img.globalMatch(page)) {
        ++pictures;
        // Each captured path is resolved against the page's own directory, so relative names must
        // lie beside the page.
        const QFileInfo picture(opened.dir().filePath(m.captured(1)));
        EXPECT_TRUE(picture.isFile() && picture.size() > 0) << m.captured(1).toStdString();
    }
    // Requiring at least one picture keeps the loop from passing vacuously when nothing matches.
    EXPECT_GT(pictures, 0);
}

// Parameter names may hold only letters, digits and underscores, so every other byte becomes '_'.
// For example, "Sonalyx_Manual.pdf" becomes "Sonalyx_Manual_pdf" and "index.htm" becomes
// "index_htm". The unsigned char cast keeps isalnum defined for bytes above 127.
INSTANTIATE_TEST_SUITE_P(EachEntry, HelpManuals, ::testing::ValuesIn(kHelpEntries),
                         [](const ::testing::TestParamInfo<HelpEntry>& info) {
                             std::string name = info.param.fileName;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });
