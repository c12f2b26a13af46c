/*
 * Helpers shared by the app tests. They create one offscreen QApplication whose settings point
 * into a temporary directory that lasts for the whole run, and they write test WAV files into that
 * directory. They look up menu actions and dialog widgets by id or object name. They drive modal
 * dialogs through a zero-delay timer that fires inside the dialog's own event loop. The layout
 * checker collects the outermost controls of a dialog and reports clipped, out-of-bounds and
 * overlapping ones, one text line each.
 */
#include "AppTestSupport.h"

#include "app/AppFont.h"
#include "app/CMainFrame.h"
#include "app/CStartupBanner.h"
#include "app/FrameSettings.h"
#include "support/WavBuilder.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDialog>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

namespace {
QTemporaryDir& TestDir() {
    // This function-local static is created on first use and removed when the program exits, so
    // every helper writes into the same folder.
    static QTemporaryDir dir;
    return dir;
}

QAction* FindIn(const QList<QAction*>& actions, int id, const QString& text) {
    for (QAction* action : actions) {
        // An action that carries a submenu is never matched itself; only the actions inside it are
        // searched, depth first.
        if (QMenu* sub = action->menu()) {
            if (QAction* found = FindIn(sub->actions(), id, text)) return found;
        } else if (action->data().toInt() == id && action->text() == text) {
            return action;
        }
    }
    return nullptr;
}
} // namespace

void EnsureTestApp() {
    if (qApp) return;
    // argc and argv are static because QApplication keeps references to them for its whole
    // lifetime.
    static int argc = 1;
    static char name[] = "app_tests";
    static char* argv[] = {name, nullptr};
    // The platform and the settings path are set before the QApplication is constructed. That way
    // the offscreen plugin is the one chosen at construction, and stored settings go to the test
    // folder.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                       TestDir().filePath(QStringLiteral("config")));
    // The application is never deleted, so it lasts for the rest of the test run.
    new QApplication(argc, argv);
    ApplyJapaneseUiFont();
    CStartupBanner::EnableBanner(false);
}

void ClearAppSettings() {
    OpenAppSettings()->clear();
}

QString WriteTestWav(const QString& name, int channels, int frames) {
    WavFormat format;
    format.channels = channels;
    const auto bytes = BuildWav(format, SineSamples(frames, channels, 8000.0, 1.0 / 64.0));
    const QString path = TestDir().filePath(name);
    TempDir::WriteFile(path.toStdString(), bytes);
    return path;
}

QAction* FindMenuAction(QMenuBar& bar, int id, const QString& text) {
    return FindIn(bar.actions(), id, text);
}

QString GrabDir() {
    return TestDir().path();
}

void ExpectUnderrunField(QWidget* panel) {
    auto* field = panel->findChild<QLineEdit*>(QStringLiteral("underruns"));
    ASSERT_NE(field, nullptr) << panel->objectName().toStdString();
    bool number = false;
    // Only whether the text parses as a whole number is checked, not its value.
    field->text().toLongLong(&number);
    EXPECT_TRUE(number) << field->text().toStdString();
}

void SaveGrabToGallery(QWidget* widget, const std::string& name) {
    if (widget && GalleryEnabled()) SaveToGallery(widget->grab().toImage(), name);
}

void StoreSoundDevice(const QString& device, const QString& dut) {
    const auto settings = OpenAppSettings();
    settings->setValue(QStringLiteral("Sound/Device"), device);
    settings->setValue(QStringLiteral("Sound/Dut"), dut);
    settings->sync();
}

bool RunEventsUntil(const std::function<bool()>& done) {
    QDeadlineTimer deadline(30000);
    // Waits up to 30 s, processing events for at most 20 ms per round. done is checked once more
    // after the loop, so a condition met right at the deadline still counts.
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

namespace {

bool IsControl(const QWidget* w) {
    return qobject_cast<const QLabel*>(w) || qobject_cast<const QAbstractButton*>(w) ||
           qobject_cast<const QComboBox*>(w) || qobject_cast<const QLineEdit*>(w) ||
           qobject_cast<const QAbstractSlider*>(w) || qobject_cast<const QProgressBar*>(w) ||
           qobject_cast<const QPlainTextEdit*>(w);
}

QString Describe(const QWidget* w) {
    QString text;
    if (const auto* l = qobject_cast<const QLabel*>(w)) text = l->text();
    if (const auto* b = qobject_cast<const QAbstractButton*>(w)) text = b->text();
    return QStringLiteral("%1 '%2' '%3'")
        .arg(QString::fromUtf8(w->metaObject()->className()), w->objectName(), text);
}

} // namespace

QStringList MisplacedControls(QWidget* dialog) {
    QStringList problems;
    QList<QWidget*> controls;
    for (QWidget* w : dialog->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(dialog) || !IsControl(w)) continue;
        // Parts of a control (the edit of a combo box, the buttons of a scroll bar) belong to it.
        bool inner = false;
        // A control nested inside another control or inside a scroll area counts as part of that
        // widget and is left out of the checks.
        for (QWidget* p = w->parentWidget(); p && p != dialog; p = p->parentWidget())
            inner = inner || IsControl(p) || qobject_cast<const QAbstractScrollArea*>(p);
        if (!inner) controls.append(w);
    }
    const QRect area = dialog->rect();
    QList<QRect> rects;
    for (QWidget* w : controls) {
        // Rectangles are mapped into dialog coordinates so that controls in different nested
        // layouts compare correctly; rects[i] always belongs to controls[i].
        const QRect r(w->mapTo(dialog, QPoint(0, 0)), w->size());
        rects.append(r);
        const QSize hint = w->minimumSizeHint();
        if (r.width() < hint.width() || r.height() < hint.height())
            problems << QStringLiteral("clipped %1: %2x%3 < %4x%5")
                            .arg(Describe(w))
                            .arg(r.width())
                            .arg(r.height())
                            .arg(hint.width())
                            .arg(hint.height());
        if (!area.contains(r))
            problems << QStringLiteral("outside the dialog: %1").arg(Describe(w));
    }
    // Each unordered pair is checked once, so two overlapping controls produce a single line.
    for (int i = 0; i < rects.size(); ++i)
        for (int j = i + 1; j < rects.size(); ++j)
            if (rects[i].intersects(rects[j]))
                problems << QStringLiteral("overlap: %1 and %2")
                                .arg(Describe(controls[i]), Describe(controls[j]));
    return problems;
}

void ReportWrongDialog(QWidget* widget) {
    ADD_FAILURE() << "unexpected modal widget "
                  << (widget ? widget->metaObject()->className() : "(none)");
}

void ClickButton(QWidget* dialog, const char* name) {
    auto* button = dialog->findChild<QAbstractButton*>(QString::fromUtf8(name));
    ASSERT_NE(button, nullptr) << name;
    ASSERT_TRUE(button->isEnabled()) << name;
    button->click();
}

void ChooseEntry(QWidget* dialog, const char* name, int index) {
    auto* list = dialog->findChild<QComboBox*>(QString::fromUtf8(name));
    ASSERT_NE(list, nullptr) << name;
    list->setCurrentIndex(index);
    // setCurrentIndex alone does not emit activated, which Qt sends only for a user's choice, so
    // it is emitted here by hand.
    emit list->activated(index);
}

void SetEditText(QWidget* dialog, const char* name, const QString& text) {
    auto* edit = dialog->findChild<QLineEdit*>(QString::fromUtf8(name));
    ASSERT_NE(edit, nullptr) << name;
    edit->setText(text);
}

bool ButtonEnabled(QWidget* dialog, const char* name) {
    auto* button = dialog->findChild<QAbstractButton*>(QString::fromUtf8(name));
    return button && button->isEnabled();
}

QString EditText(QWidget* dialog, const char* name) {
    auto* edit = dialog->findChild<QLineEdit*>(QString::fromUtf8(name));
    return edit ? edit->text() : QStringLiteral("<missing>");
}

void RunModalCommand(CMainFrame& frame, int command, const std::function<void(QWidget*)>& drive) {
    bool driven = false;
    // The zero-delay timer fires inside the event loop of the modal dialog that OnCommand opens;
    // an ASSERT failing there leaves only this lambda.
    QTimer::singleShot(0, [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        ASSERT_NE(dialog, nullptr);
        driven = true;
        drive(dialog);
        auto* modal = qobject_cast<QDialog*>(dialog);
        // Rejecting a dialog that is still open ends its loop, so OnCommand can return.
        if (modal && modal->isVisible()) modal->reject();
    });
    frame.OnCommand(command);
    // driven stays false when the timer never fired while OnCommand ran, that is, when no modal
    // dialog came up.
    ASSERT_TRUE(driven);
}
