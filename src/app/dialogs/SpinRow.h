#pragma once

#include <functional>

class QHBoxLayout;
class QLineEdit;
class QString;
class QWidget;

// An edit with an up and a down arrow beside it, as the dialogs' spin controls: the up arrow
// calls `step(1)`, the down arrow `step(-1)`; `step` shows the new value in the edit. A number
// typed into the edit applies on Enter and when the edit loses the focus: the arrows are
// stepped toward it (at most kMaxTypedSteps times) and the nearest value the steps reach is
// kept; text that is not a number puts the value shown before back. The edit is named `name`,
// the arrows `name` + "Up" and `name` + "Down"; `owner` receives the connections.
QHBoxLayout* MakeSpinRow(QLineEdit* field, QWidget* owner, const QString& name,
                         const std::function<void(int)>& step);

inline constexpr int kMaxTypedSteps = 400;

// Steps `field` (showing a number) toward `target` with `step` as MakeSpinRow does; true when
// a step changed the value.
bool StepToward(QLineEdit* field, double target, const std::function<void(int)>& step);
