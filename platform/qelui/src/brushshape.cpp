// The brush-tip editor and its preview.
#include <qelui/controls/UI_BrushShape.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include <qelui/ui/UI_NodeManager.h>

#include "drag_capture.h"

namespace qelui::controls {

// Each move turns the tip or sets its roundness; a cancelled drag puts both back.
class TipCapture : public standin::ValueDrag {
public:
    // The angle and roundness are read when the capture is made, before any move can change them,
    // so that Restore has the values from the press.
    TipCapture(UI_BrushShape* shape, const ui::MouseEvent& event)
        : ValueDrag(shape, event), shape_(shape), angle_(shape->GetAngle()), roundness_(shape->GetRoundness()) {}

protected:
    void Moved(const ui::MouseEvent& event) override { shape_->Follow(event.GetPosition(), event.GetModKey()); }
    // Writes the fields directly, so putting the tip back does not count as a call of SetAngle or
    // SetRoundness; the change is still reported once for both values.
    void Restore() override {
        shape_->angle_ = angle_;
        shape_->roundness_ = roundness_;
        shape_->ContinueInteractiveChange(0);
    }

private:
    UI_BrushShape* shape_;
    double angle_, roundness_;
};

// Counts every call and asks for a redraw even when the angle stays the same.
void UI_BrushShape::SetAngle(double angle) {
    ++angleSets_;
    angle_ = angle;
    UI_Invalidate();
}

void UI_BrushShape::SetRoundness(double roundness) {
    ++roundnessSets_;
    roundness_ = roundness;
    UI_Invalidate();
}

void UI_BrushShape::Follow(const PointT<float>& local, unsigned modifiers) {
    const auto r = UI_GetLocalRectF();
    const double dx = local.x - r.width / 2, dy = r.height / 2 - local.y;
    // Only Shift on its own sets the roundness; Shift together with another modifier turns the
    // tip. Each move therefore changes one of the two values and leaves the other.
    if (modifiers == ui::kModShift) {
        const double radius = std::min(r.width, r.height) / 2;
        // The distance from the centre as a percentage of the half side: in a 200 by 100 control
        // the radius is 50, so a point 15 across and 20 up is 25 away and gives 50. Points beyond
        // the radius stay at 100, and an empty control gives 100 instead of dividing by zero.
        roundness_ = radius > 0 ? std::min(100.0, std::round(100.0 * std::hypot(dx, dy) / radius)) : 100.0;
    } else {
        // Whole degrees, counted counterclockwise from the right: straight up gives 90, straight
        // down -90.
        angle_ = std::round(std::atan2(dy, dx) * 180.0 / std::numbers::pi);
    }
    UI_Invalidate();
    ContinueInteractiveChange(modifiers);
}

bool UI_BrushShape::UI_DoMouseEvent(const ui::MouseEvent& event) {
    if (!UI_IsEnabled()) return false;
    if (event.IsAction(ui::MouseEvent::kPress) && event.IsButton(ui::MouseEvent::kPrimary)) {
        auto* manager = ui::UI_NodeManager::Get();
        // TipCapture holds a plain pointer to this control, so a drag starts only if somebody
        // holds the control and the capture can add its own count.
        if (!manager || GetUseCount() == 0) return false;
        manager->BeginInputCapture(std::make_shared<TipCapture>(this, event));
        return true;
    }
    return false;
}

// The tip as an ellipse's bounds (width the diameter, height the roundness share of it),
// with the border around the control.
void UI_BrushShape::UI_Draw(glyphon::Glyphon* surface) const {
    if (!surface) return;
    const auto r = UI_GetLocalRectF();
    if (border_) surface->FrameRect({0, 0, r.width, r.height}, {0, 0, 0, 255});
    // Leaves 2 units free at either end of the shorter side. A 104 by 64 control gives a side of
    // 60; at roundness 50 the height is 30 and the shape starts at (22, 17).
    const float side = std::min(r.width, r.height) - 4;
    // SetRoundness stores any number, so the limit is applied here, at drawing.
    const float height = side * static_cast<float>(std::clamp(roundness_, 0.0, 100.0) / 100.0);
    glyphon::Path tip;
    tip.AddRect({(r.width - side) / 2, (r.height - height) / 2, side, height});
    surface->FillPath(tip, glyphon::Brush{{0, 0, 0, 255}});
}

UI_BrushShapePreview::UI_BrushShapePreview(double angle, double roundness, double diameter, double angleVariation,
                                           double roundnessVariation, double diameterVariation, bool showVariation)
    : angle_(angle),
      roundness_(roundness),
      diameter_(diameter),
      angleVariation_(angleVariation),
      roundnessVariation_(roundnessVariation),
      diameterVariation_(diameterVariation),
      showVariation_(showVariation) {}

void UI_BrushShapePreview::SetShowVariation(bool show) {
    showVariation_ = show;
    UI_Invalidate();
}

void UI_BrushShapePreview::UI_Draw(glyphon::Glyphon* surface) const {
    if (!surface) return;
    const auto r = UI_GetLocalRectF();
    if (border_) surface->FrameRect({0, 0, r.width, r.height}, {0, 0, 0, 255});
    // The diameter is in the control's own units and is limited by its width alone: 80 in a
    // control 50 wide draws 50, and at roundness 40 the height is 20.
    const float width = static_cast<float>(std::clamp(diameter_, 0.0, static_cast<double>(r.width)));
    const float height = width * static_cast<float>(std::clamp(roundness_, 0.0, 100.0) / 100.0);
    glyphon::Path tip;
    tip.AddRect({(r.width - width) / 2, (r.height - height) / 2, width, height});
    surface->FillPath(tip, glyphon::Brush{{0, 0, 0, 255}});
}

}  // namespace qelui::controls
