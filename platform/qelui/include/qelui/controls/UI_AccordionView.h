#pragma once
// An accordion: its sections (UI_AccordionSection children) stacked top to bottom. Each
// section is as high as its header and, while open, its content with the default content
// padding around it; every section is as wide as the widest content (open or closed) with
// its padding.
#include <qelui/controls/UI_AccordionSection.h>
#include <qelui/controls/UI_Components.h>
#include <qelui/controls/UI_ControlView.h>

namespace qelui::controls {

class UI_AccordionView : public UI_ControlView, public QuietComponent {
public:
    // Frames every section at its place in the stack (asking each for its content size).
    void UpdateLayout();
    // The size of the stack as UpdateLayout lays it out.
    PointT<float> UI_GetRecommendedSize(const glyphon::Glyphon* surface = nullptr) const override;

private:
    // The sections' frames and the stack's size.
    PointT<float> Stack(bool frame);
};

}  // namespace qelui::controls
