#pragma once
// Linear sliders. The value lies in the extent (minimum, maximum); the thumb's place along the
// track is a fraction of it, mapped to a value linearly over the extent, or through the
// slider's segments (percent of the track, value there) when it has two or more. A drag on
// the track runs the interactive protocol (Begin, a Continue per step, Finish and
// FinishedUserChange; a cancelled drag restores the start value with a Continue, then
// Cancel); an arrow key moves the value by the line size (a Continue, then a Finish).
// Values the user sets are snapped to whole numbers while SetSnapToIntegralValues holds and
// kept inside the extent; programmatic values are kept as given and send nothing.
//
// The tick settings (positions, centre tick, snapping on ticks, shown) are stored for the
// caller to read back; shown ticks make the slider thicker (qelui/standin_metrics.h).
#include <utility>
#include <vector>

#include <qelui/controls/UI_InteractiveControlView.h>
#include <qelui/ui/Events.h>
#include <qelui/ui/Layout.h>

namespace qelui::controls {

// Which way the slider runs and where its thumb points.
enum SliderDirection : int {
    kSliderHorizontalUp = 0,
    kSliderHorizontalDown = 1,
    kSliderHorizontal = 2,  // no point
    kSliderVerticalLeft = 3,
    kSliderVerticalRight = 4,
    kSliderVertical = 5,  // no point
};

// A place of the track in percent and the value there.
template <class T>
struct NumberSegmentT {
    T percent{};
    T value{};
    friend bool operator==(const NumberSegmentT&, const NumberSegmentT&) = default;
};

// The numeric part of a slider: its extent and steps.
template <class T>
class UI_SliderT : public UI_InteractiveControlView {
public:
    void SetExtent(std::pair<T, T> extent) { extent_ = extent; }
    std::pair<T, T> GetExtent() const { return extent_; }
    void SetLineSize(T size) { lineSize_ = size; }
    T GetLineSize() const { return lineSize_; }
    void SetPageSize(T size) { pageSize_ = size; }
    T GetPageSize() const { return pageSize_; }

private:
    std::pair<T, T> extent_{T(0), T(100)};
    T lineSize_ = T(1);
    T pageSize_ = T(10);
};

template <class T>
class UI_SegmentSupport {
public:
    virtual ~UI_SegmentSupport() = default;
    void AddSliderSegment(const NumberSegmentT<T>& segment) { segments_.push_back(segment); }
    void ClearSliderSegments() { segments_.clear(); }
    const std::vector<NumberSegmentT<T>>& GetSliderSegments() const { return segments_; }

private:
    std::vector<NumberSegmentT<T>> segments_;
};

class UI_Slider : public UI_SliderT<double>, public UI_SegmentSupport<double> {
public:
    explicit UI_Slider(SliderDirection direction = kSliderHorizontal, bool small = false);

    SliderDirection GetDirection() const { return direction_; }
    bool IsVertical() const { return direction_ >= kSliderVerticalLeft; }
    // The thickness of a slider of the direction across its track.
    static float GetDefaultSize(SliderDirection direction, bool small);

    virtual void SetValue(double value);
    virtual double GetValue() const { return value_; }

    void SetCenterTick(bool centerTick) { centerTick_ = centerTick; }
    bool GetCenterTick() const { return centerTick_; }
    void SetSnapToIntegralValues(bool snap) { snapToIntegral_ = snap; }
    bool GetSnapToIntegralValues() const { return snapToIntegral_; }
    void SetSnapOnTicks(bool snap) { snapOnTicks_ = snap; }
    bool GetSnapOnTicks() const { return snapOnTicks_; }
    void SetTicks(std::vector<float> ticks) { ticks_ = std::move(ticks); }
    const std::vector<float>& GetTicks() const { return ticks_; }
    void SetShowTicks(bool show) { showTicks_ = show; }
    bool GetShowTicks() const { return showTicks_; }

    // The value the user sets with the thumb at the fraction (0 to 1) of the track, and at a
    // point of the control (a vertical track grows upwards).
    double ValueAtFraction(double fraction) const;
    double ValueAt(const PointT<float>& local) const;
    // The part of the control that is its track, in the control's coordinates: the whole
    // control, unless it has parts of its own beside the track. Only a press there drags.
    virtual RectT<float> GetTrackRect() const;

    // Along the track the control's length; across it the default thickness, with the ticks.
    void DoMeasure(ui::LayoutExtents& extents) override;
    bool UI_DoMouseEvent(const ui::MouseEvent& event) override;
    bool UI_DoKeyboardEvent(ui::UI_Node* target, const ui::KeyboardEvent& event) override;

private:
    friend class SliderCapture;
    // A value the user set, snapped and kept inside the extent.
    double UserValue(double value) const;
    void Step(double value, unsigned modifiers);

    SliderDirection direction_;
    bool small_;
    double value_ = 0;
    bool centerTick_ = false;
    bool snapToIntegral_ = false;
    bool snapOnTicks_ = false;
    bool showTicks_ = false;
    std::vector<float> ticks_;
};

}  // namespace qelui::controls
