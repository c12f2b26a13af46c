/*
 * Builds the small widgets shared by the sound panels: named push buttons that never act as the
 * default, icon-only picture buttons, narrow right-aligned fields, and an underrun field kept up
 * to date by its own timer.
 */
#include "sound/qt/PanelWidgets.h"

#include "sound/qt/PanelButtonImages.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

QPushButton* MakePanelButton(const QString& text, const QString& name) {
    auto* button = new QPushButton(text);
    button->setObjectName(name);
    // Without this, pressing Enter in a value field could press the button.
    button->setAutoDefault(false);
    return button;
}

QToolButton* MakePictureButton(const char* label, const char* name) {
    auto* button = new QToolButton;
    button->setObjectName(QString::fromUtf8(name));
    button->setToolTip(QString::fromUtf8(label));
    button->setAccessibleName(QString::fromUtf8(label));
    button->setIconSize(PanelButtonImageSize());
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    return button;
}

QLineEdit* MakePanelField() {
    auto* edit = new QLineEdit;
    edit->setMaximumWidth(56);
    edit->setAlignment(Qt::AlignRight);
    return edit;
}

QLineEdit* MakeUnderrunField(std::function<long long()> count) {
    QLineEdit* field = MakePanelField();
    field->setObjectName(QStringLiteral("underruns"));
    // The first reading waits for the timer: the owner may still be building what `count` reads.
    field->setText(QStringLiteral("0"));
    auto show = [field, count = std::move(count)] { field->setText(QString::number(count())); };
    // The timer is a child of the field and the connection's context is the field, so polling
    // stops when the field is destroyed.
    auto* timer = new QTimer(field);
    QObject::connect(timer, &QTimer::timeout, field, show);
    timer->start(200);
    return field;
}
