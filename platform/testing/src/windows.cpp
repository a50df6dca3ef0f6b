#include <standin/testing/Windows.h>

#include "qelui_standin.h"
#include "win32_standin.h"

namespace standin::testing {

void Screen::SetMonitor(const qelcore::geom::RectT<int>& rect) { qelui::standin::SetMonitorRect(rect); }

void OSFocus::Set(HWND window) { win32::standin::SetFocusedWindow(window); }
std::vector<HWND> OSFocus::TakeSetFocusCalls() { return win32::standin::TakeSetFocusCalls(); }
std::vector<OSFocus::Posted> OSFocus::TakePostedMessages() {
    std::vector<Posted> out;
    for (const auto& m : win32::standin::TakePostedMessages()) out.push_back({m.window, m.message, m.wParam, m.lParam});
    return out;
}

}  // namespace standin::testing
