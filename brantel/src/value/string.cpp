/*
 * Prints a string_t through c_str(), so output stops at its first NUL.
 */
#include <brantel/string.hpp>

#include <ostream>

namespace brantel {

std::ostream& operator<<(std::ostream& os, const string_t& s) { return os << s.c_str(); }

} // namespace brantel
