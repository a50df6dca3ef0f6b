#ifndef QELMORRINVESP_SYSTEMTIMER_H
#define QELMORRINVESP_SYSTEMTIMER_H

#include <qelmorrinvesp/Export.h>

#include <cstdint>
#include <functional>

namespace brantel {

/// A window-less system timer that runs a function every interval on the thread that
/// created it, as long as that thread dispatches its messages. Destroying the timer
/// stops it.
class QELMORRINVESP_API system_timer_t {
public:
    system_timer_t(std::function<void()> function, unsigned milliseconds);
    ~system_timer_t();
    system_timer_t(const system_timer_t&) = delete;
    system_timer_t& operator=(const system_timer_t&) = delete;

    /// What the system calls when the timer with `id` is due: runs that timer's
    /// function. An unknown identifier does nothing, and no exception leaves it.
    static void fire(std::uintptr_t id) noexcept;

private:
    std::uintptr_t id_m = 0;
    std::function<void()> function_m;
};

} // namespace brantel

#endif
