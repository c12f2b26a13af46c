// The desktop file dialogs: where they open and the extension a bare name gets.
#include "AppTestSupport.h"

#include "app/CMainFrame.h"
#include "app/CQtDocumentUi.h"
#include "document/CKymoDoc.h"
#include "document/DataKinds.h"
#include "sound/LiveResultSave.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

struct SeenDialog {
    QString folder;
    QStringList filters;
    QString selectedFilter;
};

// Answers the next modal file dialog with `name` typed into it (in its own folder) and reports
// what it showed.
void AnswerFileDialog(const QString& name, SeenDialog& seen) {
    QTimer::singleShot(0, [name, &seen] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        seen.folder = QDir(dialog->directory()).absolutePath();
        seen.filters = dialog->nameFilters();
        seen.selectedFilter = dialog->selectedNameFilter();
        dialog->selectFile(name);
        static_cast<QDialog*>(dialog)->accept(); // as its own button does
    });
}

TEST(FileDialogFolder, BareNamesGetTheChosenFiltersExtension) {
    const struct {
        const char* path;
        const char* filter;
        const char* expected;
    } cases[] = {
        {"/d/a", "(*.csv)", "/d/a.csv"},        {"/d/a", "MeasureData(*.opr)", "/d/a.opr"},
        {"/d/a.txt", "(*.csv)", "/d/a.txt"},    {"/d.x/a", "波形データー(*.wav)", "/d.x/a.wav"},
        {"/d/a", "すべてのﾌｧｲﾙ (*.*)", "/d/a"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WithFilterExtension(QString::fromUtf8(c.path), QString::fromUtf8(c.filter)),
                  QString::fromUtf8(c.expected))
            << c.path << " " << c.filter;
}

// Save dialogs open in the recording's folder; without a document file, in the last folder a
// file was chosen in. The panels' "保存" lists both formats with CSV first, the format a bare
// name is written in.
TEST(FileDialogFolder, SaveDialogsOpenWhereTheUserWorks) {
    EnsureTestApp();
    ClearAppSettings();
    const QTemporaryDir recordings, elsewhere;
    const QString wavPath = recordings.filePath(QStringLiteral("take1.wav"));
    QFile::copy(WriteTestWav(QStringLiteral("take1.wav"), 2, 8192), wavPath);
    CMainFrame frame; // the program's own dialogs
    ASSERT_TRUE(frame.OpenDocumentFile(wavPath));
    CKymoDoc& doc = frame.Document();
    // The path announced before writing is acknowledged.
    QTimer boxes;
    QObject::connect(&boxes, &QTimer::timeout, [] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            box->accept();
    });
    boxes.start(10);
    doc.OnSelectChannel(3);
    ASSERT_TRUE(doc.CutRecord(0));
    doc.OnWindowWithout();
    ASSERT_EQ(doc.OnFft(), 1);

    SeenDialog seen;
    AnswerFileDialog(QStringLiteral("spectrum"), seen);
    EXPECT_EQ(SaveLiveResult(doc), 1);
    EXPECT_EQ(seen.folder, QDir(recordings.path()).absolutePath());
    ASSERT_EQ(seen.filters.size(), 2);
    EXPECT_TRUE(seen.filters[0].contains(QStringLiteral("*.csv"))) << seen.filters[0].toStdString();
    EXPECT_TRUE(seen.filters[1].contains(QStringLiteral("*.opr")));
    EXPECT_EQ(seen.selectedFilter, seen.filters[0]);
    EXPECT_TRUE(QFileInfo::exists(recordings.filePath(QStringLiteral("spectrum.csv"))));

    // Without a document file: the folder of the last file chosen.
    doc.m_strPathName.clear();
    AnswerFileDialog(QDir(elsewhere.path()).filePath(QStringLiteral("second.csv")), seen);
    EXPECT_EQ(SaveLiveResult(doc), 1);
    AnswerFileDialog(QStringLiteral("third"), seen);
    EXPECT_EQ(SaveLiveResult(doc), 1);
    EXPECT_EQ(seen.folder, QDir(elsewhere.path()).absolutePath());
    EXPECT_TRUE(QFileInfo::exists(QDir(elsewhere.path()).filePath(QStringLiteral("third.csv"))));
}

} // namespace
