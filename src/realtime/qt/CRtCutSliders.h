#pragma once

#include "realtime/CutSliders.h"

#include <functional>

class QFormLayout;
class QLineEdit;
class QObject;
class QSlider;
class QString;

// The two cut-off edits of a FIR tool's panel with their log-scale sliders ("slider1",
// "slider2"). A moved slider sets the tool's cut-offs, the edits show the new frequencies and
// both sliders the tool's positions; the second edit and slider are enabled for the two-edge
// shapes only. The widgets belong to the dialog's layout.
class CRtCutSliders {
public:
    CRtCutSliders(QLineEdit* f1, QLineEdit* f2);
    QSlider* Slider1() const { return m_slider1; }
    QSlider* Slider2() const { return m_slider2; }

    // Follows `tool` (a tool with OnCutSlider(), Sliders() and Settings() holding cutLow,
    // cutHigh and shape); `moved` runs after every slider move. Shows the tool's state at once.
    template <class Tool> void Follow(QObject* context, Tool& tool, std::function<void()> moved) {
        m_move = [&tool](int which, int position) { tool.OnCutSlider(which, position); };
        m_state = [&tool] {
            const auto& s = tool.Settings();
            return State{tool.Sliders(), s.cutLow, s.cutHigh, s.shape};
        };
        Connect(context, std::move(moved));
    }
    // Adds the rows "label1" (first edit), slider 1, "label2" (second edit), slider 2.
    void AddRows(QFormLayout* form, const QString& label1, const QString& label2);
    // Shows the tool's slider positions (after typed cut-offs, where they were typed) and
    // enables the second cut-off for its shape.
    void Sync();

private:
    struct State {
        CutSliderPair sliders;
        double cutLow = 0.0;
        double cutHigh = 0.0;
        int shape = 0;
    };
    void Connect(QObject* context, std::function<void()> moved);

    QLineEdit* m_f1;
    QLineEdit* m_f2;
    QSlider* m_slider1;
    QSlider* m_slider2;
    std::function<void(int, int)> m_move;
    std::function<State()> m_state;
    bool m_bSyncing = false;
};
