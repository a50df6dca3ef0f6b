// The knob: the dial's drag, increment steps inside its limits.
#include <qelui/controls/UI_Knob.h>

#include <algorithm>

#include <qelui/ui/Events.h>

namespace qelui::controls {

// Turns wheel movement and arrow keys into steps of the knob's value and leaves other mouse events
// to the angle picker. Both inputs end in Increment, which sizes the step by the modifiers, keeps
// the value within the limits, stores it and then sends an interactive message. Shift wins when
// Command is held too.
double UI_Knob::IncrementFor(unsigned modifiers) const {
    if (modifiers & ui::kModShift) return shiftIncrement_;
    if (modifiers & ui::kModCommand) return cmdIncrement_;
    return increment_;
}

void UI_Knob::Increment(int steps, unsigned modifiers) {
    double value = GetValue() + steps * IncrementFor(modifiers);
    // Clamping needs ordered limits, so a minimum above the maximum means no limit. With limits 0
    // and 10, 9.5 plus 1 becomes 10.
    if (GetMinValue() <= GetMaxValue()) value = std::clamp(value, GetMinValue(), GetMaxValue());
    SetValue(value);
    UI_InteractiveNumberEditControlChangedMessage message(this, true, modifiers);
    SendInteractive(message);
}

bool UI_Knob::UI_DoMouseEvent(const ui::MouseEvent& event) {
    if (event.IsAction(ui::MouseEvent::kWheel) && event.GetWheelDelta() != 0) {
        if (!UI_IsEnabled()) return false;
        // Only the sign of the delta counts: 3 is still one step.
        Increment(event.GetWheelDelta() > 0 ? 1 : -1, event.GetModKey());
        return true;
    }
    return UI_AnglePicker::UI_DoMouseEvent(event);
}

bool UI_Knob::UI_DoKeyboardEvent(ui::UI_Node*, const ui::KeyboardEvent& event) {
    if (!event.IsActionKeyDown() || !UI_IsEnabled()) return false;
    switch (event.GetOSCode()) {
        case ui::kKeyArrowUp:
        case ui::kKeyArrowRight: Increment(1, event.GetModKey()); return true;
        case ui::kKeyArrowDown:
        case ui::kKeyArrowLeft: Increment(-1, event.GetModKey()); return true;
        default: return false;
    }
}

}  // namespace qelui::controls
