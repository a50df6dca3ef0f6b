#pragma once
#include <cstddef>
#include <string>

#include <win32/api.h>

namespace win32::standin {

void SetUserLocale(LCID lcid, const std::string& language, const std::string& country);
// While true every GetLocaleInfoA call fails.
void SetLocaleQueriesFail(bool fail);
std::size_t LiveTimers();

// A new emulated window with the procedure, under the parent (null: on the screen).
HWND CreateEmulatedWindow(WNDPROC procedure, HWND parent, int left, int top, int width, int height);
std::size_t LiveWindows();

void Reset();  // default locale, no timer, no window

}  // namespace win32::standin
