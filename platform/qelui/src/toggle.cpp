// The toggle: its two views and the mode shown.
#include <qelui/controls/UI_Toggle.h>

#include <algorithm>

namespace qelui::controls {

// Holds the views by mode, records the mode last set and sizes the control to its largest view.
// SetValue touches no view.
UI_Toggle::UI_Toggle(boost::intrusive_ptr<UI_ControlView> first, boost::intrusive_ptr<UI_ControlView> second,
                     int toggleMode, bool switches)
    : toggleMode_(toggleMode), switches_(switches) {
    // A null view gets no entry, because UI_GetMinRecommendedSize dereferences whatever the map
    // holds.
    if (first) views_[0] = std::move(first);
    if (second) views_[1] = std::move(second);
}

void UI_Toggle::AddView(int mode, boost::intrusive_ptr<UI_ControlView> view) { views_[mode] = std::move(view); }

UI_ControlView* UI_Toggle::GetView(int mode) const {
    const auto it = views_.find(mode);
    return it == views_.end() ? nullptr : it->second.get();
}

void UI_Toggle::SetValue(int mode) {
    mode_ = mode;
    ++setValues_;
}

PointT<float> UI_Toggle::UI_GetMinRecommendedSize() const {
    float width = 0, height = 0;
    for (const auto& [mode, view] : views_) {
        const auto rect = view->UI_GetLocalRectF();
        width = std::max(width, rect.width);
        height = std::max(height, rect.height);
    }
    // Padding counts twice across but once down: views of 40x20 and 30x25 give 40 + 2 * kPadding
    // by 25 + kPadding.
    return {width + 2 * kPadding, height + kPadding};
}

}  // namespace qelui::controls
