// The process-wide localization routine that the expression function "localize" calls.
// The embedding code registers it once; without one, "localize" returns its argument.
#pragma once

#include <functional>
#include <string>

namespace brantel {

using localization_routine_t = std::function<std::string(const std::string&)>;

// Stores a copy of the routine, replacing the one held before; an empty routine empties
// the slot.
void set_localization_routine(const localization_routine_t& routine);
bool localization_registered();
// Throws std::runtime_error when no routine is registered.
std::string invoke_localization(const std::string& text);

} // namespace brantel
