// The hook on a native window's procedure: one handler a window, reached through a record that
// hangs on the window as a named property.
#pragma once

#include <functional>

#include <win32/api.h>

namespace brantel {

class message_handler_t {
public:
    // (window, message, wParam, lParam, the procedure installed before) -> result
    using function_t = std::function<LRESULT(HWND, UINT, WPARAM, LPARAM, WNDPROC)>;

    // What hangs on the window: the handler (null once it is gone) and the procedure before it.
    struct record_t {
        message_handler_t* handler_m;
        WNDPROC previous_m;
    };

    explicit message_handler_t(function_t function);
    // Detaches from the record; the window stays subclassed and the record is freed at the
    // window's WM_NCDESTROY.
    ~message_handler_t();
    message_handler_t(const message_handler_t&) = delete;
    message_handler_t& operator=(const message_handler_t&) = delete;

    // Subclasses the window with the procedure and hangs the record on it under the name.
    // Throws std::runtime_error when this handler is bound already or the window carries the
    // name already; the window is then left as it was.
    void install(HWND window, const char* name, WNDPROC procedure);
    // The body of a hooked window's procedure. The handler's function answers the message;
    // without a handler the previous procedure does, and without a record the default one.
    // What the function throws is reported through the error manager and the previous
    // procedure answers instead. At WM_NCDESTROY the record is taken off and freed afterwards.
    static LRESULT window_proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, const char* name);

    bool installed() const { return record_m != nullptr; }

private:
    record_t* record_m = nullptr;
    function_t function_m;
};

} // namespace brantel
