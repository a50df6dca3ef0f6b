// The colour ramp and its drag.
#include <qelui/controls/UI_ColorRamp.h>

#include <algorithm>

#include <qelui/ui/UI_NodeManager.h>

#include "drag_capture.h"

namespace qelui::controls {

// The press and each move are steps; a cancelled drag puts the start value back.
class RampCapture : public standin::ValueDrag {
public:
    // Takes the start value at construction, before Started moves the ramp to the pressed point;
    // Restore depends on that order.
    RampCapture(UI_ColorRamp* ramp, const ui::MouseEvent& event)
        : ValueDrag(ramp, event), ramp_(ramp), start_(ramp->GetValue()) {}

protected:
    void Started(const ui::MouseEvent& event) override { Moved(event); }
    void Moved(const ui::MouseEvent& event) override { ramp_->Step(ramp_->ValueAt(event.GetPosition()), event.GetModKey()); }
    // Goes through Step as well, so whoever follows the interactive change also sees the value
    // return to the start.
    void Restore() override { ramp_->Step(start_, 0); }

private:
    UI_ColorRamp* ramp_;
    double start_;
};

UI_ColorRamp::UI_ColorRamp(int sliderDirection) : direction_(sliderDirection) {}

// The count goes up for each call, also for one that sets the same value. Changes made by dragging
// go through Step and are not counted.
void UI_ColorRamp::SetValue(double value) {
    ++setCount_;
    if (value_ == value) return;
    value_ = value;
    UI_Invalidate();
}

void UI_ColorRamp::UpdateGradient(glyphon::AbstractImage* gradient) {
    gradient_ = gradient;
    UI_Invalidate();
}

// A vertical ramp runs upwards, so its bottom edge is extent_.first. With an extent of 0 to 100
// and a height of 200, y = 50 gives 150 along, t = 0.75 and the value 75. Points beyond the ends
// are clamped to them.
double UI_ColorRamp::ValueAt(const PointT<float>& local) const {
    const auto r = UI_GetLocalRectF();
    const float length = IsHorizontal() ? r.width : r.height;
    // An empty ramp would divide by zero below.
    if (length <= 0) return extent_.first;
    const float along = IsHorizontal() ? local.x : r.height - local.y;
    const double t = std::clamp(static_cast<double>(along) / static_cast<double>(length), 0.0, 1.0);
    return extent_.first + t * (extent_.second - extent_.first);
}

// Repaints and reports even when the value is unchanged, unlike SetValue.
void UI_ColorRamp::Step(double value, unsigned modifiers) {
    value_ = value;
    UI_Invalidate();
    ContinueInteractiveChange(modifiers);
}

bool UI_ColorRamp::UI_DoMouseEvent(const ui::MouseEvent& event) {
    if (!UI_IsEnabled()) return false;
    if (event.IsAction(ui::MouseEvent::kPress) && event.IsButton(ui::MouseEvent::kPrimary)) {
        auto* manager = ui::UI_NodeManager::Get();
        // Without a manager there is nothing to run the drag, and a ramp without a use count is
        // not captured; the press is then left unhandled.
        if (!manager || GetUseCount() == 0) return false;
        manager->BeginInputCapture(std::make_shared<RampCapture>(this, event));
        return true;
    }
    return false;
}

// Records the ramp itself first, then paints the gradient over the same rectangle. The origin for
// colour management is the rectangle's corner plus the global offset, while the drawing stays in
// local coordinates.
void UI_ColorRamp::DrawSlider(glyphon::Glyphon& surface, const DrawColorRampParameters& p) {
    surface.Record({glyphon::DrawOp::kColorRamp, p.slideableRect, glyphon::ToRGBA(p.borderColor), {}, {}, 0,
                    p.sliderDirection, -1, {}, 1});
    if (p.gradient)
        glyphon::PaintColorManagedImage(surface, *p.gradient, p.slideableRect,
                                        {p.globalOffset.x + p.slideableRect.left, p.globalOffset.y + p.slideableRect.top});
}

void UI_ColorRamp::UI_Draw(glyphon::Glyphon* surface) const {
    if (!surface) return;
    const auto r = UI_GetLocalRectF();
    DrawColorRampParameters parameters;
    parameters.gradient = gradient_.get();
    parameters.slideableRect = {0, 0, r.width, r.height};
    parameters.sliderDirection = direction_;
    DrawSlider(*surface, parameters);
}

}  // namespace qelui::controls
