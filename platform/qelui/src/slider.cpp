// The linear slider: values along the track, its drag and keys, its measure.
#include <qelui/controls/UI_Slider.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include <qelui/standin_metrics.h>
#include <qelui/ui/Events.h>
#include <qelui/ui/InputCapture.h>
#include <qelui/ui/UI_NodeManager.h>

namespace qelui::controls {

// From the press on the track to the release: each move is a step; an end without the
// release (a cancelled capture) restores the value the drag started from.
class SliderCapture : public ui::InputCapture {
public:
    // The value is read here, before CaptureStarted moves it to the press position, so start_ is
    // what a cancelled drag returns to.
    SliderCapture(UI_Slider* slider, const ui::MouseEvent& event)
        : InputCapture(slider, event), slider_(slider), start_(slider->GetValue()) {}

    // The press counts as the first step of the drag. The change has to be begun before Step,
    // which reports a continuation.
    void CaptureStarted() override {
        slider_->BeginInteractiveChange();
        slider_->Step(slider_->ValueAt(GetInitialEvent().GetPosition()), GetInitialEvent().GetModKey());
    }
    // The release only sets a flag. Closing the change is left to CaptureEnded, which is reached
    // by a release and a cancel alike.
    bool DoMouseEvent(const ui::MouseEvent& event) override {
        if (event.IsAction(ui::MouseEvent::kMove)) slider_->Step(slider_->ValueAt(event.GetPosition()), event.GetModKey());
        if (event.IsAction(ui::MouseEvent::kRelease)) released_ = true;
        return true;
    }
    // Closes the change begun in CaptureStarted with either a finish or a cancel, not both. A
    // cancelled capture is undone even if the release was seen.
    void CaptureEnded() override {
        if (released_ && !HasBeenCancelled()) {
            slider_->FinishInteractiveChange();
            slider_->FinishedUserChange();
            return;
        }
        // The old value goes back through Step, so listeners are told of it before the change is
        // cancelled.
        slider_->Step(start_, 0);
        slider_->CancelInteractiveChange();
    }

private:
    UI_Slider* slider_;  // held by the capture's count of its node
    double start_;
    bool released_ = false;
};

UI_Slider::UI_Slider(SliderDirection direction, bool small) : direction_(direction), small_(small) {
    const float thickness = GetDefaultSize(direction, small);
    UI_SetLocalRectF(IsVertical() ? RectT<float>{0, 0, thickness, 100} : RectT<float>{0, 0, 100, thickness});
}

// Small takes precedence over direction and has a single thickness. Otherwise the two plain
// directions get the plain thickness and the remaining ones the pointed thickness.
float UI_Slider::GetDefaultSize(SliderDirection direction, bool small) {
    if (small) return standin_metrics::kSliderThicknessSmall;
    const bool pointed = direction != kSliderHorizontal && direction != kSliderVertical;
    return pointed ? standin_metrics::kSliderThickness : standin_metrics::kSliderThicknessPlain;
}

// Only stores and redraws. Telling listeners is the job of Step, so setting a value from code
// starts no interactive change.
void UI_Slider::SetValue(double value) {
    if (value_ == value) return;
    value_ = value;
    UI_Invalidate();
}

// Maps a fraction of the track to a value, linearly over the extent or, with two or more segments,
// piecewise between them. With points (0%, 0), (50%, 10) and (100%, 100), fraction 0.75 lies
// halfway between the last two and gives 10 + 25/50 * 90 = 55.
double UI_Slider::ValueAtFraction(double fraction) const {
    fraction = std::clamp(fraction, 0.0, 1.0);
    const auto& segments = GetSliderSegments();
    if (segments.size() < 2) {
        const auto [low, high] = GetExtent();
        return low + fraction * (high - low);
    }
    const double percent = fraction * 100;
    if (percent <= segments.front().percent) return segments.front().value;
    // The first point at or beyond the percentage ends the search, so the segments must be listed
    // in rising order of percent. Past the last point its value holds.
    for (std::size_t i = 1; i < segments.size(); ++i) {
        const auto& a = segments[i - 1];
        const auto& b = segments[i];
        if (percent <= b.percent) {
            if (b.percent == a.percent) return b.value;
            return a.value + (percent - a.percent) / (b.percent - a.percent) * (b.value - a.value);
        }
    }
    return segments.back().value;
}

double UI_Slider::ValueAt(const PointT<float>& local) const {
    const auto r = GetTrackRect();
    // A vertical track is turned over because y grows downwards: at y = 25 on a track 100 high the
    // fraction is 0.75. A track without length gives 0, which also avoids dividing by zero.
    const double fraction = IsVertical() ? (r.height > 0 ? 1.0 - (local.y - r.top) / r.height : 0.0)
                                         : (r.width > 0 ? (local.x - r.left) / r.width : 0.0);
    return UserValue(ValueAtFraction(fraction));
}

RectT<float> UI_Slider::GetTrackRect() const {
    const auto r = UI_GetLocalRectF();
    return {0, 0, r.width, r.height};
}

double UI_Slider::UserValue(double value) const {
    // Rounding comes before the clamp so the result cannot leave the extent. With an extent of 0
    // to 2.5, the value 2.5 rounds to 3 and is brought back to 2.5.
    if (snapToIntegral_) value = std::round(value);
    const auto [low, high] = GetExtent();
    // std::clamp is undefined when low exceeds high, so an inverted extent leaves the value
    // unclamped.
    if (low <= high) value = std::clamp(value, low, high);
    return value;
}

// The value is stored first, so a listener told of the change reads the new one. The continuation
// is reported even when the value did not move.
void UI_Slider::Step(double value, unsigned modifiers) {
    SetValue(value);
    ContinueInteractiveChange(modifiers);
}

// Asks for the present length along the track, and for the default thickness plus any ticks across
// it. Fractions round up, and max only raises what is already in the extents.
void UI_Slider::DoMeasure(ui::LayoutExtents& extents) {
    const auto r = UI_GetLocalRectF();
    const int along = static_cast<int>(std::ceil(IsVertical() ? r.height : r.width));
    const int across = static_cast<int>(
        std::ceil(GetDefaultSize(direction_, small_) + (showTicks_ ? standin_metrics::kSliderTickLength : 0)));
    ui::ExtentsSlice& track = IsVertical() ? extents.vertical : extents.horizontal;
    ui::ExtentsSlice& thickness = IsVertical() ? extents.horizontal : extents.vertical;
    track.length = std::max(track.length, along);
    thickness.length = std::max(thickness.length, across);
}

bool UI_Slider::UI_DoMouseEvent(const ui::MouseEvent& event) {
    if (!UI_IsEnabled()) return false;
    if (event.IsAction(ui::MouseEvent::kPress) && event.IsButton(ui::MouseEvent::kPrimary)) {
        const auto track = GetTrackRect();
        const auto at = event.GetPosition();
        // The right and bottom edges are outside: on a track 100 wide, x = 99.5 hits and x = 100
        // does not.
        if (at.x < track.left || at.y < track.top || at.x >= track.left + track.width ||
            at.y >= track.top + track.height)
            return false;
        auto* manager = ui::UI_NodeManager::Get();
        // The capture holds the slider through its use count, so a slider that nothing counts is
        // refused.
        if (!manager || GetUseCount() == 0) return false;
        manager->BeginInputCapture(std::make_shared<SliderCapture>(this, event));
        return true;
    }
    return false;
}

bool UI_Slider::UI_DoKeyboardEvent(ui::UI_Node*, const ui::KeyboardEvent& event) {
    if (!event.IsActionKeyDown() || !UI_IsEnabled()) return false;
    double step = 0;
    switch (event.GetOSCode()) {
        case ui::kKeyArrowUp:
        case ui::kKeyArrowRight: step = GetLineSize(); break;
        case ui::kKeyArrowDown:
        case ui::kKeyArrowLeft: step = -GetLineSize(); break;
        default: return false;
    }
    // Snapped and clamped like a drag: at 98 with a line size of 5 and an upper limit of 100, one
    // press gives 100. Each key press is finished at once as a change of its own.
    Step(UserValue(value_ + step), event.GetModKey());
    FinishInteractiveChange();
    return true;
}

}  // namespace qelui::controls
