/*
 * Hooks a window by swapping its procedure and keeping a heap record, with the previous procedure
 * and the handler, in a named window property. On each message window_proc finds the record by
 * that name, runs the handler's function and falls back to the previous procedure if need be. The
 * record lives until WM_NCDESTROY, while handler and record point at each other, so whichever ends
 * first must clear the other's pointer.
 */
#include <brantel/message_handler.hpp>

#include <qelmorrinvesp/UI_VespNodeAdapterBase.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

namespace brantel {

message_handler_t::message_handler_t(function_t function) : function_m(std::move(function)) {}

message_handler_t::~message_handler_t() {
    // The hook and the record stay on the window; with handler_m null, window_proc passes messages
    // straight to the previous procedure.
    if (record_m) record_m->handler_m = nullptr;
    record_m = nullptr;
}

void message_handler_t::install(HWND window, const char* name, WNDPROC procedure) {
    if (record_m) throw std::runtime_error("Message handler already bound to a target.");
    if (GetPropA(window, name)) throw std::runtime_error(std::string("Handler already installed with name ") + name);
    auto record = std::make_unique<record_t>(record_t{this, nullptr});
    record->previous_m =
        reinterpret_cast<WNDPROC>(SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(procedure)));
    SetPropA(window, name, record.get());
    record_m = record.release();
}

LRESULT message_handler_t::window_proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, const char* name) {
    LRESULT result = 0;
    if (auto* record = static_cast<record_t*>(GetPropA(window, name))) {
        // Taken out first: at WM_NCDESTROY the function may release what owns the handler.
        const WNDPROC previous = record->previous_m;
        const message_handler_t* handler = record->handler_m;
        if (handler && handler->function_m) {
            // A copy, because the handler may be deleted while its own function runs.
            const function_t function = handler->function_m;
            bool answered = false;
            qelmorrinvesp::RunReportingErrors([&] {
                result = function(window, message, wParam, lParam, previous);
                answered = true;
            });
            // The flag is still false if the function threw, and the message then goes on as if
            // unhooked.
            if (!answered) result = CallWindowProcW(previous, window, message, wParam, lParam);
        } else {
            result = CallWindowProcW(previous, window, message, wParam, lParam);
        }
    } else {
        // No record: there is no previous procedure to go to.
        result = DefWindowProcW(window, message, wParam, lParam);
    }
    if (message == WM_NCDESTROY) {
        if (auto* record = static_cast<record_t*>(GetPropA(window, name))) {
            // Keeps the handler's destructor from writing to the record deleted below.
            if (record->handler_m) record->handler_m->record_m = nullptr;
            RemovePropA(window, name);
            delete record;
        }
    }
    return result;
}

} // namespace brantel
