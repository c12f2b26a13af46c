// Every dialog and panel a command opens fits on a 1366 x 768 screen.
#include "AppTestSupport.h"
#include "VirtualCardFrame.h"

#include "app/CMainFrame.h"
#include "app/PanelPlacement.h"
#include "document/CKymoDoc.h"
#include "document/CommandIds.h"
#include "resources/MenuLayout.h"
#include "sound/qt/CMeasConditionDlg.h"
#include "sound/qt/COscilloDlg.h"
#include "sound/qt/CSpecAnaDlg.h"
#include "sound/settings/MeasConditions.h"
#include "sound/spectrum/SpecAnaPanel.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

namespace {

constexpr int kScreenWidth = 1366;
constexpr int kScreenHeight = 768;
// A desktop's panel bar and the window's own title bar take this much of the height.
constexpr int kDesktopReserve = 64;
// Dialogs a single command may open one after the other before the test gives up on it.
constexpr int kMaxDialogsPerCommand = 12;

void CollectCommands(const std::vector<MenuItem>& items, std::vector<int>& ids) {
    for (const MenuItem& item : items) {
        if (item.kind == MenuItem::Kind::Command) ids.push_back(item.id);
        if (item.kind == MenuItem::Kind::Popup) CollectCommands(item.children, ids);
    }
}

// Commands left out: they leave the program or hand the page to a printer.
bool LeftOut(int id) {
    return id == cmd::ID_APP_EXIT || id == cmd::ID_FILE_PRINT || id == cmd::ID_FILE_PRINT_PREVIEW ||
           id == cmd::ID_FILE_PRINT_SETUP;
}

class PanelFit : public VirtualCardFrame {
protected:
    // Runs every enabled command; each modal dialog that comes up is measured (as laid out
    // when shown) and closed.
    void RunEveryCommand() {
        std::vector<int> ids;
        CollectCommands(MainMenuLayout(), ids);
        for (int id : std::set<int>(ids.begin(), ids.end())) {
            if (LeftOut(id) || !frame->GetState(id).enabled) continue;
            int seen = 0;
            QTimer closer;
            QObject::connect(&closer, &QTimer::timeout, [&] {
                auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
                if (!dialog || !dialog->isVisible()) return;
                if (++seen > kMaxDialogsPerCommand) return;
                const QSize size = dialog->frameGeometry().size();
                auto& entry = sizes[dialog->metaObject()->className()];
                entry = entry.expandedTo(size);
                if (grabs.insert(dialog->metaObject()->className()).second)
                    SaveGrabToGallery(dialog, std::string("fit-") +
                                                  dialog->metaObject()->className() + ".png");
                dialog->reject();
            });
            closer.start(5);
            frame->OnCommand(id);
            closer.stop();
            Doc().OnStopPlay();
        }
    }
    std::map<std::string, QSize> sizes;
    std::set<std::string> grabs;
};

TEST_F(PanelFit, EveryPanelFitsA1366x768Screen) {
    Open("in1=out1;in2=out2");
    // With a stereo wave, then with a servo result: the commands of both states are enabled.
    ASSERT_TRUE(frame->OpenDocumentFile(WriteTestWav(QStringLiteral("fit.wav"), 2, 20000)));
    RunEveryCommand();
    Doc().OnInitGain(4, 48000.0);
    Doc().UpdateAllViews();
    RunEveryCommand();

    // The panels a newcomer meets first are among those measured.
    for (const char* panel : {"CSigGenDlg", "CSpecAnaDlg", "CServoAnaDlg", "COscilloDlg",
                              "CAudioMeasDlg", "CTubeAmpDlg"})
        EXPECT_TRUE(sizes.count(panel)) << panel << " was not opened by any command";
    EXPECT_GT(sizes.size(), 25u);
    for (const auto& [name, size] : sizes) {
        EXPECT_LE(size.width(), kScreenWidth) << name;
        EXPECT_LE(size.height(), kScreenHeight - kDesktopReserve)
            << name << " " << size.width() << "x" << size.height();
    }
}

// Types `text` into the edit named `name` of `dialog` key by key, as the user does.
void TypeInto(QWidget* dialog, const char* name, const QString& text) {
    auto* edit = dialog->findChild<QLineEdit*>(QString::fromUtf8(name));
    ASSERT_NE(edit, nullptr) << name;
    edit->setFocus();
    edit->selectAll();
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(edit, &press);
    }
}

void PressEnter(QWidget* dialog, const char* name) {
    auto* edit = dialog->findChild<QLineEdit*>(QString::fromUtf8(name));
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(edit, &press);
}

void LeaveEdit(QWidget* dialog, const char* name) {
    auto* edit = dialog->findChild<QLineEdit*>(QString::fromUtf8(name));
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(edit, &out);
}

// A number typed into a spin field applies on Enter (without pressing the panel's default
// button) and on leaving the field; the nearest value the arrows reach is taken; text that is
// not a number gives the value back.
TEST_F(PanelFit, TypedValuesApplyOnEnterAndOnLeavingTheField) {
    Open("in1=out1;in2=out2");
    RunModalCommand<CSpecAnaDlg>(*frame, cmd::ID_SPECTRUM_ANALYZER_TB, [&](CSpecAnaDlg* dlg) {
        EXPECT_EQ(Doc().m_nTopLevel, 80);
        TypeInto(dlg, "topLevel", QStringLiteral("54"));
        PressEnter(dlg, "topLevel");
        EXPECT_TRUE(dlg->isVisible());
        EXPECT_FALSE(dlg->Panel().IsRunning()); // Enter did not press ON
        EXPECT_EQ(Doc().m_nTopLevel, 50);
        EXPECT_EQ(EditText(dlg, "topLevel"), QStringLiteral("50"));
        TypeInto(dlg, "topLevel", QStringLiteral("-30"));
        LeaveEdit(dlg, "topLevel");
        EXPECT_EQ(Doc().m_nTopLevel, -30);
        TypeInto(dlg, "topLevel", QStringLiteral("abc"));
        PressEnter(dlg, "topLevel");
        EXPECT_EQ(Doc().m_nTopLevel, -30);
        EXPECT_EQ(EditText(dlg, "topLevel"), QStringLiteral("-30"));
    });
    RunModalCommand<COscilloDlg>(*frame, cmd::ID_OSCILLOSCOPE, [&](COscilloDlg* dlg) {
        TypeInto(dlg, "trigLevel", QStringLiteral("40"));
        PressEnter(dlg, "trigLevel");
        EXPECT_EQ(Doc().m_nTrigLevelStep, 4);
        TypeInto(dlg, "trigLevel", QStringLiteral("-20"));
        LeaveEdit(dlg, "trigLevel");
        EXPECT_EQ(Doc().m_nTrigLevelStep, -2);
    });
}

TEST(PanelPlacement, BesideTheWindowWhereThereIsRoom) {
    const QRect screen(0, 0, 1366, 768);
    const QSize panel(300, 500);
    const struct {
        QRect frame;
        QPoint expected;
    } cases[] = {
        {QRect(0, 0, 1000, 700), QPoint(1000, 0)},       // room on the right
        {QRect(366, 50, 1000, 700), QPoint(66, 50)},     // only on the left
        {QRect(100, 400, 1200, 700), QPoint(1066, 268)}, // none: screen edge, kept on screen
    };
    for (const auto& c : cases)
        EXPECT_EQ(PanelPositionBeside(c.frame, panel, screen), c.expected)
            << c.frame.x() << "," << c.frame.y();
}

// An instrument panel opened by its command is placed by that rule; a settings dialog is not.
TEST_F(PanelFit, InstrumentPanelsOpenBesideTheWindow) {
    Open("in1=out1;in2=out2");
    frame->move(0, 0);
    RunModalCommand<CSpecAnaDlg>(*frame, cmd::ID_SPECTRUM_ANALYZER_TB, [&](CSpecAnaDlg* dlg) {
        EXPECT_TRUE(IsInstrumentPanel(dlg));
        QCoreApplication::processEvents(); // the placement waits for the panel's final size
        EXPECT_EQ(dlg->frameGeometry().topLeft(),
                  PanelPositionBeside(frame->frameGeometry(), dlg->frameGeometry().size(),
                                      frame->screen()->availableGeometry()));
    });
}

// The window note of the conditions dialog is shown whole from its first character ("注)").
TEST(PanelTexts, ConditionsNoteIsShownWhole) {
    EnsureTestApp();
    CScriptedUi ui;
    for (bool tsp : {false, true}) {
        MeasConditionMode mode;
        mode.twoChannel = true;
        mode.tspExcitation = tsp;
        CMeasConditions c(mode, ui);
        CMeasConditionDlg dlg(c);
        dlg.show();
        auto* note = dlg.findChild<QLineEdit*>(QStringLiteral("windowNote"));
        ASSERT_NE(note, nullptr);
        EXPECT_TRUE(note->text().startsWith(QString::fromUtf8("注)")))
            << note->text().toStdString();
        EXPECT_EQ(note->cursorPosition(), 0);
        EXPECT_LE(note->fontMetrics().horizontalAdvance(note->text()),
                  note->contentsRect().width() - 4)
            << note->text().toStdString();
        SaveGrabToGallery(dlg, tsp ? "conditions-note-tsp.png" : "conditions-note.png");
    }
}

} // namespace
