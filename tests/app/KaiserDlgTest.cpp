/*
 * Exercises CKaiserDlg's beta field directly, without running it modally. The tests cover spin
 * steps, typed values, the default, and accept's range check, with any refusal captured as a
 * message by the scripted UI.
 */
#include "AppTestSupport.h"

#include "app/AppCommands.h"
#include "app/dialogs/CKaiserDlg.h"
#include "document/CommandIds.h"
#include "document/ScriptedUi.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTimer>

TEST(KaiserDlgTest, SpinClampsTypedValueIsTaken) {
    EnsureTestApp();
    CScriptedUi ui;
    CKaiserDlg dlg(10, ui);
    EXPECT_EQ(dlg.Beta(), 10);
    // Fifteen -1 steps from 10 end at 20, and one +1 then gives 19, so the spin stops at 20. A
    // typed 35 is taken as is, but the next spin step from it lands back at 20.
    for (int i = 0; i < 15; ++i) dlg.SpinDelta(-1);
    EXPECT_EQ(dlg.Beta(), 20);
    dlg.SpinDelta(1);
    EXPECT_EQ(dlg.Beta(), 19);
    dlg.findChild<QLineEdit*>("beta")->setText("35");
    EXPECT_EQ(dlg.Beta(), 35);
    dlg.SpinDelta(1);
    EXPECT_EQ(dlg.Beta(), 20);
    dlg.SetDefault();
    EXPECT_EQ(dlg.Beta(), 10);
}

TEST(KaiserDlgTest, OkRefusesABetaTheWindowCannotHold) {
    EnsureTestApp();
    CScriptedUi ui;
    CKaiserDlg dlg(10, ui);
    auto* edit = dlg.findChild<QLineEdit*>("beta");
    edit->setText("200");
    // Beta 200 is outside -150 to 150, so accept leaves the result Rejected with one message. At
    // 150 the dialog accepts and adds no further message.
    dlg.accept();
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
    EXPECT_EQ(ui.MessageTexts(),
              std::vector<std::string>{"β値が大きすぎます。β=-150～150の範囲で設定して下さい。"});
    edit->setText("150");
    dlg.accept();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(dlg.Beta(), 150);
    EXPECT_EQ(ui.messages.size(), 1u);
}
