/*
 * Checks the FIR design dialogs on their own: validation of the windowed-FIR and Kaiser settings
 * dialogs through TryAccept, the contents of the notice, confirm and help dialogs, and
 * CQtDocumentUi opening the notice modally. The settings dialogs report through the showMessage
 * and confirmNotice callbacks the tests replace, so no message box opens. On a failed check a
 * dialog selects the offending field's text and stays unaccepted. Widgets are found by object
 * name, so the names used here must match the dialogs'.
 */
#include "AppTestSupport.h"

#include "app/AppCommands.h"
#include "app/CQtDocumentUi.h"
#include "app/dialogs/CFilterConfirmDlg.h"
#include "app/dialogs/CFirHelpDlg.h"
#include "app/dialogs/CFirNoticeDlg.h"
#include "app/dialogs/CFirSettingDlg.h"
#include "app/dialogs/CKaiserSettingDlg.h"
#include "document/CommandIds.h"
#include "document/settings/FilterLimits.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace {

// Returns null when no QLineEdit has that object name.
QLineEdit* Edit(QWidget& w, const char* name) {
    return w.findChild<QLineEdit*>(QString::fromLatin1(name));
}

// Four taps is below the 5 to 4096 range the message states, so the check fails, shows that one
// message and selects the taps text.
TEST(FirSettingDlg, FailedCheckSelectsFieldAndStaysOpen) {
    EnsureTestApp();
    CFirSettingDlg dlg(FirWindowSettings{shape::BandPass, 4, 1000.0f, 3000.0f}, 3, 48000);
    QStringList shown;
    dlg.showMessage = [&](const QString& m) { shown << m; };
    EXPECT_EQ(Edit(dlg, "window")->text(), QStringLiteral("Hamming!!"));
    EXPECT_FALSE(dlg.TryAccept());
    EXPECT_EQ(shown, QStringList{QStringLiteral("タップ数は5～4096までとして下さい。")});
    EXPECT_EQ(Edit(dlg, "taps")->selectedText(), QStringLiteral("4"));
    EXPECT_NE(dlg.result(), QDialog::Accepted);

    // With five taps, a band-pass whose high cut-off equals the low one at 1000 still fails, now
    // on the ordering rule, with the low field selected; after switching to low-pass the same
    // values pass.
    Edit(dlg, "taps")->setText(QStringLiteral("5"));
    Edit(dlg, "cutHigh")->setText(QStringLiteral("1000"));
    EXPECT_FALSE(dlg.TryAccept());
    EXPECT_EQ(shown.last(), QStringLiteral("Low Pass < High Pass　になるよう設定して下さい。"));
    EXPECT_TRUE(Edit(dlg, "cutLow")->hasSelectedText());

    dlg.findChild<QComboBox*>(QStringLiteral("shape"))->setCurrentIndex(shape::LowPass);
    EXPECT_TRUE(dlg.TryAccept());
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    const FirWindowSettings s = dlg.Settings();
    EXPECT_EQ(s.shape, shape::LowPass);
    EXPECT_EQ(s.taps, 5);
    EXPECT_EQ(s.cutLow, 1000.0f);
    SaveGrabToGallery(dlg, "fir_setting_dlg");
}

// For a low-pass the high cut-off is cleared to 0 during the check. This design needs more than
// 4096 taps, so confirmNotice asks first; answering no leaves the dialog open with the attenuation
// field selected and no error message.
TEST(KaiserSettingDlg, ClearsHighCutOffAndAsksAboveFourThousandTaps) {
    EnsureTestApp();
    CKaiserSettingDlg dlg(KaiserSettings{shape::LowPass, 2000, 4500, 80, 30}, 48000);
    QStringList shown, notices;
    bool answer = false;
    dlg.showMessage = [&](const QString& m) { shown << m; };
    dlg.confirmNotice = [&](const QString& m) {
        notices << m;
        return answer;
    };
    EXPECT_FALSE(dlg.TryAccept());
    EXPECT_EQ(Edit(dlg, "cutHigh")->text().toDouble(), 0.0);
    ASSERT_EQ(notices.size(), 1);
    EXPECT_TRUE(notices[0].startsWith(QStringLiteral("CPUの負担が大きくなりますので")));
    EXPECT_TRUE(Edit(dlg, "atten")->hasSelectedText());
    EXPECT_TRUE(shown.isEmpty());

    // Answering yes accepts with the large tap count kept.
    answer = true;
    EXPECT_TRUE(dlg.TryAccept());
    EXPECT_GT(dlg.Taps(), 4096);
    EXPECT_EQ(dlg.Settings().cutHigh, 0.0f);

    // This high-pass design fails the transition check with the message asking for a narrower
    // transition band or a higher low cut-off, and the transition field is selected.
    CKaiserSettingDlg bad(KaiserSettings{shape::HighPass, 300, 0, 40, 500}, 48000);
    bad.showMessage = [&](const QString& m) { shown << m; };
    EXPECT_FALSE(bad.TryAccept());
    EXPECT_EQ(shown.last(),
              QStringLiteral("遷移帯域幅を小さくするか、低域のｶｯﾄｵﾌ周波数を高くして下さい。"));
    EXPECT_TRUE(Edit(bad, "transition")->hasSelectedText());
    SaveGrabToGallery(bad, "kaiser_setting_dlg");
}

// The notice built without the third argument has no cancel button; with true it has one, and
// clicking it on the shown dialog rejects. The confirm dialog has exactly two labels, and the
// help's note must end with its Kaiser line.
TEST(FirDialogs, NoticeConfirmAndHelpRender) {
    EnsureTestApp();
    CFirNoticeDlg notice(QStringLiteral("abc"));
    EXPECT_EQ(notice.windowTitle(), QStringLiteral("FIRのオーダー"));
    EXPECT_EQ(notice.Text(), QStringLiteral("abc"));
    EXPECT_EQ(notice.findChild<QPushButton*>(QStringLiteral("cancel")), nullptr);
    // As the question of the large Kaiser design: "ｷｬﾝｾﾙ" is there and rejects.
    CFirNoticeDlg question(QStringLiteral("OK? ... (ｷｬﾝｾﾙ)?"), nullptr, true);
    auto* cancel = question.findChild<QPushButton*>(QStringLiteral("cancel"));
    ASSERT_NE(cancel, nullptr);
    EXPECT_EQ(cancel->text(), QStringLiteral("ｷｬﾝｾﾙ"));
    question.show();
    cancel->click();
    EXPECT_EQ(question.result(), QDialog::Rejected);
    CFilterConfirmDlg confirm(QStringLiteral("IIR/FIR処理の確定"),
                              QStringLiteral("IIR/FIR処理結果をOKで確定します。\n"
                                             "無効にする場合はｷｬﾝｾﾙして下さい。"));
    EXPECT_EQ(confirm.findChildren<QLabel*>().size(), 2);
    SaveGrabToGallery(confirm, "filter_confirm_dlg");
    CFirHelpDlg help;
    EXPECT_TRUE(help.findChild<QLabel*>(QStringLiteral("note"))
                    ->text()
                    .endsWith(QStringLiteral("\n　ｶｲｻﾞｰ窓は遷移帯域幅、減衰量の設定可能")));
    SaveGrabToGallery(help, "fir_help_dlg");
}

} // namespace

// The real-time Kaiser tool's notice of too many taps opens CFirNoticeDlg with the text and OK.
TEST(FirDialogs, DocumentUiShowsTheFirNoticeDialog) {
    // The timer fires once the modal loop inside ShowFirNotice runs, and accepting the dialog lets
    // that call return. cancel starts true so the check fails if no CFirNoticeDlg was the active
    // modal widget.
    EnsureTestApp();
    CQtDocumentUi ui(nullptr);
    QString shown;
    bool cancel = true;
    QTimer::singleShot(0, [&] {
        auto* dlg = qobject_cast<CFirNoticeDlg*>(QApplication::activeModalWidget());
        if (!dlg) return;
        shown = dlg->Text();
        cancel = dlg->findChild<QPushButton*>(QStringLiteral("cancel")) != nullptr;
        SaveGrabToGallery(dlg, "rt-kaiser-notice");
        dlg->accept();
    });
    ui.ShowFirNotice("最大ﾀｯﾌﾟ数は4096ですので...(ﾀｯﾌﾟ数=5000)");
    EXPECT_EQ(shown, QString::fromUtf8("最大ﾀｯﾌﾟ数は4096ですので...(ﾀｯﾌﾟ数=5000)"));
    EXPECT_FALSE(cancel);
}
