#include <qelmorrinvesp/SystemTimer.h>

#include <win32/api.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace brantel {
namespace {

// Every live timer under the identifier the system gave it, in order of creation.
using timer_registry_t = std::vector<std::pair<std::uintptr_t, system_timer_t*>>;

// Never destroyed: timers that live until unload unregister after every other static.
timer_registry_t& timer_registry() {
    static timer_registry_t* registry = new timer_registry_t;
    return *registry;
}

void CALLBACK timer_procedure(HWND, UINT, UINT_PTR id, DWORD) { system_timer_t::fire(id); }

} // namespace

system_timer_t::system_timer_t(std::function<void()> function, unsigned milliseconds)
    : function_m(std::move(function)) {
    timer_registry_t& registry = timer_registry();
    registry.reserve(registry.size() + 1);
    id_m = SetTimer(nullptr, 0, milliseconds, &timer_procedure);
    registry.emplace_back(id_m, this);
}

system_timer_t::~system_timer_t() {
    timer_registry_t& registry = timer_registry();
    auto entry = std::find_if(registry.begin(), registry.end(),
                              [this](const auto& e) { return e.first == id_m; });
    if (entry != registry.end()) registry.erase(entry);
    KillTimer(nullptr, id_m);
}

void system_timer_t::fire(std::uintptr_t id) noexcept {
    const timer_registry_t& registry = timer_registry();
    auto entry = std::find_if(registry.begin(), registry.end(),
                              [id](const auto& e) { return e.first == id; });
    if (entry == registry.end()) return;
    try {
        // A copy, so that a function that destroys its own timer finishes safely.
        std::function<void()> function = entry->second->function_m;
        if (function) function();
    } catch (...) {
        // The system calls this procedure; nothing may propagate into it.
    }
}

} // namespace brantel
