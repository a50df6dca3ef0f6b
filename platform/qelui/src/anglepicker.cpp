// The angle dial and its drag.
#include <qelui/controls/UI_AnglePicker.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include <qelui/standin_metrics.h>
#include <qelui/ui/Events.h>
#include <qelui/ui/Theme.h>

#include "drag_capture.h"
#include <qelui/ui/UI_NodeManager.h>

namespace qelui::controls {
namespace {
constexpr int kDialColorID = 1130;  // the dial's outline and its hand

// The dial is a square in the control's top left corner. The press test, AngleAt and UI_Draw all
// take its side from here, so the area that reacts stays the area that is drawn.
float dialSide(const UI_ControlView& control) {
    const auto r = control.UI_GetLocalRectF();
    return std::min(r.width, r.height);
}
}  // namespace

// From the press on the dial to the release: the press and each move are steps; an end
// without the release (a cancelled capture) restores the value the drag started from.
class DialCapture : public standin::ValueDrag {
public:
    DialCapture(UI_AnglePicker* picker, const ui::MouseEvent& event)
        : ValueDrag(picker, event), picker_(picker), start_(picker->GetValue()) {}

protected:
    // The press is itself a step, so a click without any movement already sets the value.
    void Started(const ui::MouseEvent& event) override { Moved(event); }
    void Moved(const ui::MouseEvent& event) override {
        picker_->Step(picker_->AngleAt(event.GetPosition()), event.GetModKey());
    }
    // Going through Step rather than SetValue alone reports the return to the old value as a
    // continuing change too.
    void Restore() override { picker_->Step(start_, 0); }

private:
    UI_AnglePicker* picker_;  // held by the capture's count of its node
    double start_;
};

UI_AnglePicker::UI_AnglePicker() {
    UI_SetLocalRectF({0, 0, standin_metrics::kAnglePickerSide, standin_metrics::kAnglePickerSide});
}

// Stores the value as given, without applying the range; the input paths in this class pass theirs
// through KeepInRange first.
void UI_AnglePicker::SetValue(double degrees) {
    if (value_ == degrees) return;
    value_ = degrees;
    UI_Invalidate();
}

// The current value is not moved into the new range here; the range takes effect with the next
// drag, wheel or key step.
void UI_AnglePicker::SetValueRange(double minValue, double maxValue) {
    min_ = minValue;
    max_ = maxValue;
}

void UI_AnglePicker::Measure(int& horizontalLength) const {
    if (editBox_) horizontalLength += standin_metrics::kAngleEditBoxWidth;
}

// Prefers a full turn over clamping, and tries no turn first so that a value already in range
// stays as it is. With a range of 0 to 360, -90 becomes 270; with 0 to 90, 180 fits under none of
// the turns and is clamped to 90. Reversed bounds leave the value alone, which also keeps
// std::clamp within its precondition.
double UI_AnglePicker::KeepInRange(double degrees) const {
    if (!(min_ <= max_) || std::isnan(degrees)) return degrees;
    for (const double turn : {0.0, 360.0, -360.0})
        if (degrees + turn >= min_ && degrees + turn <= max_) return degrees + turn;
    return std::clamp(degrees, min_, max_);
}

double UI_AnglePicker::AngleAt(const PointT<float>& local) const {
    const float centre = dialSide(*this) / 2;
    // Window y grows downwards, so it is subtracted from the centre: 0 points right and 90 points
    // up. On a dial of side 100, the point (50, 0) gives atan2(50, 0), which is 90.
    const double raw = std::atan2(centre - local.y, local.x - centre) * 180.0 / std::numbers::pi;
    // With an origin of 90 and clockwise counting, straight up (raw 90) is 0 and right (raw 0) is
    // 90.
    double angle = counterClockwise_ ? raw - origin_ : origin_ - raw;
    angle = std::remainder(angle, 360.0);  // (-180, 180]
    // A tie in std::remainder goes to the even multiple, so 180 stays 180 but 540 becomes -180.
    // Both are the same direction and must give the same value.
    if (angle == -180.0) angle = 180.0;
    return KeepInRange(angle);
}

// The value is stored before the change is reported, so a listener that reads it back gets the new
// one.
void UI_AnglePicker::Step(double degrees, unsigned modifiers) {
    SetValue(degrees);
    ContinueInteractiveChange(modifiers);
}

bool UI_AnglePicker::UI_DoMouseEvent(const ui::MouseEvent& event) {
    if (!UI_IsEnabled()) return false;
    const float side = dialSide(*this);
    const auto& at = event.GetPosition();
    const bool onDial = at.x >= 0 && at.y >= 0 && at.x < side && at.y < side;
    if (event.IsAction(ui::MouseEvent::kPress) && event.IsButton(ui::MouseEvent::kPrimary) && onDial) {
        auto* manager = ui::UI_NodeManager::Get();
        // The capture's raw picker pointer relies on the count it keeps on the node, and
        // InputCapture keeps none for a node that nobody holds.
        if (!manager || GetUseCount() == 0) return false;
        manager->BeginInputCapture(std::make_shared<DialCapture>(this, event));
        return true;
    }
    if (event.IsAction(ui::MouseEvent::kWheel) && event.GetWheelDelta() != 0) {
        BeginInteractiveChange();
        // Each wheel event is a complete change of one degree; only the sign of the delta matters.
        // With a range of 0 to 360, a step up from 360 gives 361, which wraps to 1.
        Step(KeepInRange(value_ + (event.GetWheelDelta() > 0 ? 1.0 : -1.0)), event.GetModKey());
        FinishInteractiveChange();
        FinishedUserChange();
        return true;
    }
    return false;
}

bool UI_AnglePicker::UI_DoKeyboardEvent(ui::UI_Node*, const ui::KeyboardEvent& event) {
    if (!event.IsActionKeyDown() || !UI_IsEnabled()) return false;
    double step = 0;
    switch (event.GetOSCode()) {
        case ui::kKeyArrowUp:
        case ui::kKeyArrowRight: step = 1; break;
        case ui::kKeyArrowDown:
        case ui::kKeyArrowLeft: step = -1; break;
        default: return false;
    }
    // The message goes out even when the value stays put: with a range of 0 to 90, a step up from
    // 90 is clamped back to 90.
    SetValue(KeepInRange(value_ + step));
    UI_InteractiveNumberEditControlChangedMessage message(this, true, event.GetModKey());
    SendInteractive(message);
    return true;
}

void UI_AnglePicker::UI_Draw(glyphon::Glyphon* surface) const {
    if (!surface) return;
    const float side = dialSide(*this);
    const auto color = ui::GetColor(kDialColorID);
    surface->FrameRect({0, 0, side, side}, color);
    // This is AngleAt solved for the raw direction, so both must change together. With an origin
    // of 90 and clockwise counting, a value of 90 gives 0 and the hand points right.
    const double direction = (counterClockwise_ ? origin_ + value_ : origin_ - value_) * std::numbers::pi / 180.0;
    const float centre = side / 2;
    surface->DrawLine({centre, centre},
                      {centre + centre * static_cast<float>(std::cos(direction)),
                       centre - centre * static_cast<float>(std::sin(direction))},
                      color);
    UI_Node::UI_Draw(surface);
}

}  // namespace qelui::controls
