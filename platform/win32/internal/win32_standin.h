#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include <win32/api.h>

namespace win32::standin {

void SetUserLocale(LCID lcid, const std::string& language, const std::string& country);
// While true every GetLocaleInfoA call fails.
void SetLocaleQueriesFail(bool fail);
std::size_t LiveTimers();

struct PostedMessage {
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};
// The OS window focus as a test sets it (no SetFocus recorded).
void SetFocusedWindow(HWND window);
std::vector<PostedMessage> TakePostedMessages();
std::vector<HWND> TakeSetFocusCalls();
void Reset();  // default locale, no timer

}  // namespace win32::standin
