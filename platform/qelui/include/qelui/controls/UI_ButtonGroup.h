#pragma once
// A button group: a row of small buttons of one child size, with or without a border.
#include <qelui/controls/UI_ControlView.h>

namespace qelui::controls {

class UI_ButtonGroup : public UI_ControlView {
public:
    UI_ButtonGroup(float childWidth = 21.0f, float childHeight = 17.0f, bool showBorder = false)
        : childWidth_(childWidth), childHeight_(childHeight), showBorder_(showBorder) {}
    float GetChildWidth() const { return childWidth_; }
    float GetChildHeight() const { return childHeight_; }
    bool GetShowBorder() const { return showBorder_; }


private:
    float childWidth_;
    float childHeight_;
    bool showBorder_;
};

}  // namespace qelui::controls
