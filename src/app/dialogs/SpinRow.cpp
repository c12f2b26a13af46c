/*
 * Builds the spin rows of the dialogs and applies numbers typed into their edits. The edit keeps,
 * in a property, the text the program last showed. TypedValueFilter is installed on the edit; on
 * Enter or editingFinished it restores that text and then drives the step callback through
 * StepToward toward the typed number. StepToward learns from the effect of the first step which
 * direction raises the value.
 */
#include "app/dialogs/SpinRow.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>
#include <optional>

namespace {

// Dynamic property holding the last text not typed by the user, so a typed entry can be undone
// before stepping.
const char* const kShownProperty = "sonalyxShownText";

// The number a spin edit shows ("80", "-12.5", "50 %"): its leading number.
std::optional<double> ShownNumber(const QString& text) {
    // Only the leading number counts: "50 %" gives 50, ".5" gives 0.5 and "abc" gives nothing.
    static const QRegularExpression number(QStringLiteral("^\\s*([-+]?(\\d+\\.?\\d*|\\.\\d+))"));
    const auto match = number.match(text);
    if (!match.hasMatch()) return std::nullopt;
    bool ok = false;
    const double value = match.captured(1).toDouble(&ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

// Applies what was typed on Enter (which then goes no further: the dialog's default button is
// not pressed) and on leaving the edit.
class TypedValueFilter : public QObject {
public:
    TypedValueFilter(QLineEdit* field, std::function<void(int)> step)
        : QObject(field), m_field(field), m_step(std::move(step)) {}

    void Apply() {
        if (!m_field->isModified()) return;
        const QString shown = m_field->property(kShownProperty).toString();
        const auto target = ShownNumber(m_field->text());
        // Restoring the program's text first makes stepping start from the real current value, and
        // leaves the old value shown when the entry is not a number. Clearing the modified flag
        // also makes a later Apply do nothing.
        m_field->setText(shown); // clears the modified flag
        if (target) StepToward(m_field, *target, m_step);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                Apply();
                // Consuming the key keeps it from reaching the dialog.
                return true;
            }
        }
        return false;
    }

private:
    QLineEdit* m_field;
    std::function<void(int)> m_step;
};

} // namespace

bool StepToward(QLineEdit* field, double target, const std::function<void(int)>& step) {
    auto value = ShownNumber(field->text());
    if (!value) return false;
    int up = 1; // the arrow that raises the number: learnt from the first step
    bool learnt = false, changed = false;
    // Shown 80, typed 85. If step(1) lowers the value to 79, up flips to -1, so later steps call
    // step(-1) and climb 80, 81 … 85. With steps of 4 from 82 toward 83, the value reaches 86,
    // which is farther than 82 (3 against 1), so one step back restores 82.
    for (int i = 0; i < kMaxTypedSteps && *value != target; ++i) {
        const int want = target > *value ? 1 : -1;
        step(want * up);
        const auto next = ShownNumber(field->text());
        // A failed read or an unchanged value means the range end is reached.
        if (!next || *next == *value) break; // at the end of the range
        changed = true;
        if ((*next - *value) * want < 0) {
            // A second backward move after the direction is known means the value does not follow
            // the arrows, so stepping stops.
            if (learnt) break;
            up = -up;
            learnt = true;
            value = next;
            continue;
        }
        learnt = true;
        if ((*next - target) * want > 0) { // stepped past: keep the nearer of the two
            if (std::abs(*next - target) > std::abs(*value - target)) step(-want * up);
            break;
        }
        value = next;
    }
    return changed;
}

QHBoxLayout* MakeSpinRow(QLineEdit* field, QWidget* owner, const QString& name,
                         const std::function<void(int)>& step) {
    field->setReadOnly(false);
    field->setObjectName(name);
    field->setProperty(kShownProperty, field->text());
    QObject::connect(field, &QLineEdit::textChanged, field, [field](const QString& text) {
        // setText clears the modified flag, so only text set by the program updates the stored
        // value; typed text leaves it as it was.
        if (!field->isModified()) field->setProperty(kShownProperty, text);
    });
    auto* typed = new TypedValueFilter(field, step);
    field->installEventFilter(typed);
    // Leaving the edit applies the typed number. After Enter has already applied it, the modified
    // flag is clear, so the same entry is not applied twice.
    QObject::connect(field, &QLineEdit::editingFinished, typed, [typed] { typed->Apply(); });
    auto* up = new QToolButton;
    up->setArrowType(Qt::UpArrow);
    up->setObjectName(name + QStringLiteral("Up"));
    auto* down = new QToolButton;
    down->setArrowType(Qt::DownArrow);
    down->setObjectName(name + QStringLiteral("Down"));
    // Owned by owner, so these connections end when owner is destroyed.
    QObject::connect(up, &QToolButton::clicked, owner, [step] { step(1); });
    QObject::connect(down, &QToolButton::clicked, owner, [step] { step(-1); });
    auto* spin = new QVBoxLayout;
    spin->setSpacing(0);
    spin->addWidget(up);
    spin->addWidget(down);
    auto* row = new QHBoxLayout;
    row->addWidget(field);
    row->addLayout(spin);
    return row;
}
