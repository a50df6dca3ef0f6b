// Popup windows and the monitor.
#include <qelui/standin_metrics.h>
#include <qelui/ui/Events.h>
#include <qelui/ui/Monitor.h>
#include <qelui/ui/OS_PopupWindow.h>

#include <cmath>

#include "qelui_standin.h"

namespace qelui {
namespace {
// Stands for the screen and the popup windows on it. The monitor is one shared rectangle, the same
// for every point asked about, which SetMonitorRect replaces and ResetMonitor puts back to the
// standard size. A popup window keeps its global rectangle as its local one, counts its openings,
// and gives up the keyboard focus inside it when it closes.
qelcore::geom::RectT<int>& monitor() {
    static qelcore::geom::RectT<int> rect{0, 0, static_cast<int>(standin_metrics::kScreenWidth),
                                          static_cast<int>(standin_metrics::kScreenHeight)};
    return rect;
}
}  // namespace

namespace ui {

RectT<int> UI_GetMonitorRect(const PointT<int>&) { return monitor(); }

OS_PopupWindow::OS_PopupWindow(const glyphon::SupplierInterface* supplier, HWND parent, bool option1, bool option2,
                               bool option3, UI_Node* ownerNode, bool option4)
    : OS_Window(supplier), parent_(parent), owner_(ownerNode), options_{option1, option2, option3, option4} {
    // Calls the base class directly, so the window starts hidden without the focus handling in the
    // override.
    OS_Window::UI_Show(false);
}

OS_PopupWindow::~OS_PopupWindow() = default;

void OS_PopupWindow::UI_SetGlobalStructureRect(const RectT<int>& rect, bool) {
    UI_SetLocalRectF({static_cast<float>(rect.left), static_cast<float>(rect.top), static_cast<float>(rect.width),
                      static_cast<float>(rect.height)});
}

RectT<int> OS_PopupWindow::UI_GetGlobalStructureRect() const {
    const RectT<float> r = UI_GetLocalRectF(false);
    // Rounds to the nearest pixel: 10.6 becomes 11, where a plain cast would give 10.
    return {static_cast<int>(std::lround(r.left)), static_cast<int>(std::lround(r.top)),
            static_cast<int>(std::lround(r.width)), static_cast<int>(std::lround(r.height))};
}

void OS_PopupWindow::UI_Show(bool show) {
    // Showing a window that is already shown is not counted again.
    if (show && UI_IsHidden()) {
        ++shows_;
        standin::NoteOpening();
    }
    // Must be read before the base class changes the state.
    const bool closing = !show && UI_IsShown();
    OS_Window::UI_Show(show);
    if (!closing) return;
    // Losing the focus may run code that releases the window, so it is held until that is done.
    const UI_NodeP keep(GetUseCount() > 0 ? this : nullptr);
    if (UI_Node* focused = UI_GetFocusedNodeInTree()) focused->UI_LoseKeyboardFocus();
}

bool OS_PopupWindow::UI_DoKeyboardEvent(UI_Node* target, const KeyboardEvent& event) {
    // Only a Tab press that moves the focus counts as handled.
    return event.IsActionKeyDown() && event.GetOSCode() == kKeyTab && MoveFocus(target, event.GetModKey());
}

}  // namespace ui

namespace standin {
void SetMonitorRect(const qelcore::geom::RectT<int>& rect) { monitor() = rect; }
void ResetMonitor() {
    monitor() = {0, 0, static_cast<int>(standin_metrics::kScreenWidth),
                 static_cast<int>(standin_metrics::kScreenHeight)};
}
}  // namespace standin
}  // namespace qelui
