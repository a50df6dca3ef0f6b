#pragma once
// A rotary knob: an angle dial with limits and increment steps. A drag turns it as it turns
// the dial (the limits are the dial's range); an arrow key or a wheel step moves the value by
// the increment of the modifier keys held (the shift increment with shift, the command
// increment with command, else the plain one), kept inside the limits, and reports the step
// as one increment message.
#include <qelui/controls/UI_AnglePicker.h>

namespace qelui::controls {

class UI_Knob : public UI_AnglePicker {
public:
    UI_Knob() = default;

    // The limits; stored as given (a reversed pair keeps no value inside).
    void SetMinValue(double minValue) { SetValueRange(minValue, GetMaxValue()); }
    void SetMaxValue(double maxValue) { SetValueRange(GetMinValue(), maxValue); }

    void SetIncrement(double step) { increment_ = step; }
    double GetIncrement() const { return increment_; }
    void SetCmdModifierIncrement(double step) { cmdIncrement_ = step; }
    double GetCmdModifierIncrement() const { return cmdIncrement_; }
    void SetShiftModifierIncrement(double step) { shiftIncrement_ = step; }
    double GetShiftModifierIncrement() const { return shiftIncrement_; }
    // The step of one increment under the modifier keys (0x02 shift, 0x04 command).
    double IncrementFor(unsigned modifiers) const;

    bool UI_DoMouseEvent(const ui::MouseEvent& event) override;
    bool UI_DoKeyboardEvent(ui::UI_Node* target, const ui::KeyboardEvent& event) override;

private:
    // Moves the value by `steps` increments and reports it as an increment message.
    void Increment(int steps, unsigned modifiers);

    double increment_ = 1.0;
    double cmdIncrement_ = 1.0;
    double shiftIncrement_ = 1.0;
};

}  // namespace qelui::controls
