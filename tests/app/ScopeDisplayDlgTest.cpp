/*
 * Checks that the scope display dialog writes each range and position step straight into the
 * document, with one update per step. It also checks that ranges and positions stop at their
 * limits and that the edit boxes track each value. Accept keeps the written values and reject puts
 * the opening values back.
 */
#include "AppTestSupport.h"

#include "app/AppCommands.h"
#include "app/dialogs/CScopeDisplayDlg.h"
#include "document/CKymoDoc.h"
#include "document/CommandIds.h"
#include "document/ScriptedUi.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>

TEST(ScopeDisplayDlgTest, SpinsUpdateTheDocumentAtOnceAndClamp) {
    EnsureTestApp();
    CScriptedUi ui;
    CKymoDoc doc(ui);
    CScopeDisplayDlg dlg(doc, 2);
    const int updates = doc.GetUpdateCount();
    // One step down halves range1 from 2^0 to 0.5, and exactly one document update is counted, so
    // the change reaches the document without waiting for OK.
    dlg.StepRange(1, -1);
    EXPECT_EQ(doc.m_scope.m_fRange1, 0.5f);
    EXPECT_EQ(doc.GetUpdateCount(), updates + 1);
    // Five more steps would reach exponent -6, but the range stops at -2, shown as 0.25.
    for (int i = 0; i < 5; ++i) dlg.StepRange(1, -1);
    EXPECT_EQ(doc.m_scope.m_nRangeExp1, -2);
    EXPECT_EQ(dlg.findChild<QLineEdit*>("range1")->text(), "0.25");
    // Fifteen steps up stop at 2^9 = 512 long before the fifteenth.
    for (int i = 0; i < 15; ++i) dlg.StepRange(2, 1);
    EXPECT_EQ(doc.m_scope.m_fRange2, 512.0f);
    EXPECT_EQ(dlg.findChild<QLineEdit*>("range2")->text(), "512");
    // Steps of 10 from 0 (the step size seen in the second test) would reach -120, but the
    // position holds at -100.
    for (int i = 0; i < 12; ++i) dlg.StepPosition(2, -1);
    EXPECT_EQ(doc.m_scope.m_nPosition2, -100);
    EXPECT_EQ(dlg.findChild<QLineEdit*>("position2")->text(), "-100");
    dlg.findChild<QCheckBox*>()->setChecked(true);
    SaveGrabToGallery(dlg, "scope_dlg");
    // Accept leaves the values the steps already wrote, and the checked box is stored as X-Y on.
    dlg.accept();
    EXPECT_EQ(doc.m_scope.m_nRangeExp1, -2);
    EXPECT_EQ(doc.m_bScopeXY, 1);
}

TEST(ScopeDisplayDlgTest, CancelRestoresAndSingleChannelHasNoXy) {
    EnsureTestApp();
    CScriptedUi ui;
    CKymoDoc doc(ui);
    // With argument 3 the dialog has no X-Y box and no range1 edit.
    CScopeDisplayDlg dlg(doc, 3);
    EXPECT_EQ(dlg.findChild<QCheckBox*>(), nullptr);
    EXPECT_EQ(dlg.findChild<QLineEdit*>("channel2")->text(), "ch2");
    EXPECT_EQ(dlg.findChild<QLineEdit*>("range1"), nullptr);
    dlg.StepPosition(2, 1);
    EXPECT_EQ(doc.m_scope.m_nPosition2, 10);
    // Reject restores the position the document had when the dialog opened, undoing the live write
    // of 10.
    dlg.reject();
    EXPECT_EQ(doc.m_scope.m_nPosition2, 0);
}
