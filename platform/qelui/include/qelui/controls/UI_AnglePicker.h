#pragma once
// An angle dial. The value is an angle in degrees; the dial fills the largest square at the
// left of the control, an edit box may stand beside it. A drag on the dial runs the
// interactive protocol (Begin, a Continue per step, Finish and FinishedUserChange; a
// cancelled drag restores the start value with a Continue, then Cancel); a wheel step and
// an arrow key change the value by one degree (an arrow key as an increment message).
#include <qelui/controls/UI_InteractiveControlView.h>
#include <qelui/ui/Events.h>

namespace qelui::controls {

class UI_AnglePicker : public UI_InteractiveControlView {
public:
    UI_AnglePicker();

    // Programmatic: no message; the value is kept as given.
    void SetValue(double degrees);
    double GetValue() const { return value_; }
    // The range user changes keep to while min <= max; stored as given either way.
    // By default -180 to 180.
    void SetValueRange(double minValue, double maxValue);
    double GetMinValue() const { return min_; }
    double GetMaxValue() const { return max_; }
    void ShowEditBox(bool show) { editBox_ = show; }
    bool IsEditBoxShown() const { return editBox_; }
    // Angles grow counter-clockwise (the default) or clockwise from the origin.
    void SetRotationDirection(bool counterClockwise) { counterClockwise_ = counterClockwise; }
    bool IsCounterClockwise() const { return counterClockwise_; }
    // The direction of the angle 0, in degrees counter-clockwise from the right.
    void SetOrigin(double degrees) { origin_ = degrees; }
    double GetOrigin() const { return origin_; }

    // The horizontal length the control needs for a dial of that length: the edit box's
    // width is added while the box is shown.
    void Measure(int& horizontalLength) const;
    // The angle a point of the control's coordinates shows, kept to the range.
    double AngleAt(const PointT<float>& local) const;

    bool UI_DoMouseEvent(const ui::MouseEvent& event) override;
    bool UI_DoKeyboardEvent(ui::UI_Node* target, const ui::KeyboardEvent& event) override;
    void UI_Draw(glyphon::Glyphon* surface) const override;

private:
    friend class DialCapture;
    // The value moved to the range: by whole turns when that reaches it, else clamped.
    double KeepInRange(double degrees) const;
    // The user's step: the value, then one Continue.
    void Step(double degrees, unsigned modifiers);

    double value_ = 0;
    double min_ = -180;
    double max_ = 180;
    bool editBox_ = true;
    bool counterClockwise_ = true;
    double origin_ = 0;
};

}  // namespace qelui::controls
