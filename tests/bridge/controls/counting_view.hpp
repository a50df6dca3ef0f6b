#ifndef BRIDGE_TEST_COUNTING_VIEW_HPP
#define BRIDGE_TEST_COUNTING_VIEW_HPP

// A control that counts the pointer events routed to it (and takes them): the node outside
// a popup that tells whether the popup let an event through.

#include <qelui/controls/UI_ControlView.h>
#include <qelui/ui/Events.h>

namespace bridge_test {

class Counting : public qelui::controls::UI_ControlView {
public:
    bool UI_DoMouseEvent(const qelui::ui::MouseEvent&) override {
        ++events;
        return true;
    }
    int events = 0;
};

} // namespace bridge_test

#endif
