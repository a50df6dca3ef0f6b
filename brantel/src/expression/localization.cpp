/*
 * Keeps one program-wide callback in a function-local static, built on first use;
 * invoke_localization passes text through it and throws while none is set, and storing an empty
 * routine unregisters it again.
 */
#include <brantel/localization.hpp>

#include <stdexcept>

namespace brantel {
namespace {

localization_routine_t& slot() {
    static localization_routine_t routine;
    return routine;
}

} // namespace

void set_localization_routine(const localization_routine_t& routine) { slot() = routine; }

bool localization_registered() { return static_cast<bool>(slot()); }

std::string invoke_localization(const std::string& text) {
    const localization_routine_t& routine = slot();
    if (!routine) throw std::runtime_error("Attempting to call an unregistered localization routine.");
    return routine(text);
}

} // namespace brantel
