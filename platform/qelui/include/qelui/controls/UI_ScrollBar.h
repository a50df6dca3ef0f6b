#pragma once
// Scroll bars and spin buttons: a pair of floats (the position and the page) inside an
// extent. A user scroll (Scroll) takes the pair and sends the change message through
// NotifyWhenChanged, also when the pair did not change; SetValue sends nothing.
#include <utility>

#include <qelui/controls/UI_Slider.h>

namespace qelui::controls {

class UI_ScrollBar : public UI_SliderT<float> {
public:
    enum Flags : unsigned { kScrollBarHorizontal = 2, kScrollBarVertical = 4 };

    explicit UI_ScrollBar(unsigned flags = 0) : flags_(flags) {}
    unsigned GetFlags() const { return flags_; }

    void SetValue(std::pair<float, float> value) { value_ = value; }
    std::pair<float, float> GetValue() const { return value_; }
    // 0: a click on the track pages; 1: it jumps there. Stored.
    void SetLeftClickBackgroundClickBehavior(int behavior) { clickBehavior_ = behavior; }
    int GetLeftClickBackgroundClickBehavior() const { return clickBehavior_; }

    // The user scrolls to the pair.
    void Scroll(std::pair<float, float> value) {
        value_ = value;
        SendValueChangedMessage();
    }

private:
    unsigned flags_;
    std::pair<float, float> value_{0, 0};
    int clickBehavior_ = 1;
};

}  // namespace qelui::controls
