#pragma once
// A colour ramp: a slider of doubles whose track shows a gradient (a colour-managed image
// the host makes) and whose thumb marks the value. Slider directions: 0, 1 and 2 lie
// horizontally, 3, 4 and 5 vertically. A drag on the track runs the interactive protocol:
// Begin, a Continue for the press and for every move, Finish and FinishedUserChange at the
// release; a cancelled drag restores the start value with a Continue, then Cancel. The
// value follows the pointer along the track, from the extent's first value at the left
// (the bottom for a vertical ramp) to its last value.
#include <utility>
#include <vector>

#include <qelui/controls/UI_InteractiveControlView.h>
#include <qelui/glyphon/ColorManagement.h>
#include <qelui/ui/Events.h>

namespace qelui::controls {

// What DrawSlider draws: the gradient in the slideable rectangle, with a border.
struct DrawColorRampParameters {
    glyphon::AbstractImage* gradient = nullptr;
    RectT<float> slideableRect;
    PointT<float> globalOffset;
    glyphon::ColorF borderColor{0, 0, 0, 1};
    int sliderDirection = 0;
    std::vector<double> ticks;
};

class UI_ColorRamp : public UI_InteractiveControlView {
public:
    explicit UI_ColorRamp(int sliderDirection = 0);

    int GetSliderDirection() const { return direction_; }
    bool IsHorizontal() const { return direction_ <= 2; }
    // Programmatic: no message; the value is kept as given.
    void SetValue(double value);
    double GetValue() const { return value_; }
    // How often SetValue was called (tests read it).
    int GetSetValueCount() const { return setCount_; }
    void SetExtent(const std::pair<double, double>& extent) { extent_ = extent; }
    const std::pair<double, double>& GetExtent() const { return extent_; }
    void SetPageSize(double size) { pageSize_ = size; }
    double GetPageSize() const { return pageSize_; }
    void SetThumbColor(int color) { thumbColor_ = color; }
    int GetThumbColor() const { return thumbColor_; }
    // The gradient of the track, held counted (null: none).
    void UpdateGradient(glyphon::AbstractImage* gradient);
    glyphon::AbstractImage* GetGradient() const { return gradient_.get(); }

    // The value a point of the control's coordinates stands for, within the extent.
    double ValueAt(const PointT<float>& local) const;

    // One kColorRamp operation (the slideable rectangle, the border colour, the direction),
    // then the gradient painted into the rectangle through the colour management.
    static void DrawSlider(glyphon::Glyphon& surface, const DrawColorRampParameters& parameters);

    bool UI_DoMouseEvent(const ui::MouseEvent& event) override;
    void UI_Draw(glyphon::Glyphon* surface) const override;

private:
    friend class RampCapture;
    void Step(double value, unsigned modifiers);

    int direction_;
    double value_ = 0;
    std::pair<double, double> extent_{0, 100};
    double pageSize_ = 10;
    int thumbColor_ = 0;
    glyphon::AbstractImageP gradient_;
    int setCount_ = 0;
};

}  // namespace qelui::controls
