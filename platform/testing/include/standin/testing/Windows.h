#pragma once
// OS windows for tests: the monitor, the OS keyboard focus and what was posted to windows.
#include <vector>

#include <qelcore/geom/Geometry.h>
#include <win32/api.h>

namespace standin::testing {

struct Screen {
    // The rectangle of the one monitor (by default the screen of qelui/standin_metrics.h).
    static void SetMonitor(const qelcore::geom::RectT<int>& rect);
};

struct OSFocus {
    // Gives the OS window the keyboard focus, as the user would (no SetFocus is recorded).
    static void Set(HWND window);
    // The windows SetFocus was called with, oldest first.
    static std::vector<HWND> TakeSetFocusCalls();
    struct Posted {
        HWND window;
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    };
    // The messages posted to windows (PostMessageW), oldest first.
    static std::vector<Posted> TakePostedMessages();
};

}  // namespace standin::testing
