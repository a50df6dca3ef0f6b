// The knob: the dial's drag, increment steps inside its limits.
#include <qelui/controls/UI_Knob.h>

#include <algorithm>

namespace qelui::controls {
namespace {
constexpr short kKeyLeft = 37, kKeyUp = 38, kKeyRight = 39, kKeyDown = 40;
constexpr unsigned kShift = 0x02, kCommand = 0x04;
}  // namespace

double UI_Knob::IncrementFor(unsigned modifiers) const {
    if (modifiers & kShift) return shiftIncrement_;
    if (modifiers & kCommand) return cmdIncrement_;
    return increment_;
}

void UI_Knob::Increment(int steps, unsigned modifiers) {
    double value = GetValue() + steps * IncrementFor(modifiers);
    if (GetMinValue() <= GetMaxValue()) value = std::clamp(value, GetMinValue(), GetMaxValue());
    SetValue(value);
    UI_InteractiveNumberEditControlChangedMessage message(this, true, modifiers);
    SendInteractive(message);
}

bool UI_Knob::UI_DoMouseEvent(const ui::MouseEvent& event) {
    if (event.IsAction(ui::MouseEvent::kWheel) && event.GetWheelDelta() != 0) {
        if (!UI_IsEnabled()) return false;
        Increment(event.GetWheelDelta() > 0 ? 1 : -1, event.GetModKey());
        return true;
    }
    return UI_AnglePicker::UI_DoMouseEvent(event);
}

bool UI_Knob::UI_DoKeyboardEvent(ui::UI_Node*, const ui::KeyboardEvent& event) {
    if (!event.IsActionKeyDown() || !UI_IsEnabled()) return false;
    switch (event.GetOSCode()) {
        case kKeyUp:
        case kKeyRight: Increment(1, event.GetModKey()); return true;
        case kKeyDown:
        case kKeyLeft: Increment(-1, event.GetModKey()); return true;
        default: return false;
    }
}

}  // namespace qelui::controls
