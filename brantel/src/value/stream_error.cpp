/*
 * Builds parse errors that carry one or more line positions and turns them into readable text. The
 * throw helpers start an error with a single position; wrapping a caught error adds another, so
 * the list grows as the error passes outward.
 */
#include <brantel/stream_error.hpp>

#include <sstream>

namespace brantel {

stream_error_t::stream_error_t(const char* message, const line_position_t& position)
    : std::logic_error(message), line_position_set_m(1, position) {}

stream_error_t::stream_error_t(const std::string& message, const line_position_t& position)
    : std::logic_error(message), line_position_set_m(1, position) {}

stream_error_t::stream_error_t(const std::exception& base, const line_position_t& position)
    : std::logic_error(base.what()) {
    // A wrapped stream_error_t hands over its positions before the new one is appended, so the
    // innermost place comes first. Other exceptions contribute only their message.
    if (const auto* inner = dynamic_cast<const stream_error_t*>(&base))
        line_position_set_m = inner->line_position_set_m;
    line_position_set_m.push_back(position);
}

void throw_parser_exception(const char* message, const line_position_t& position) {
    throw stream_error_t(message, position);
}

void throw_parser_exception(const std::string& message, const line_position_t& position) {
    throw stream_error_t(message, position);
}

void throw_parser_exception(name_t expected, name_t found, const line_position_t& position) {
    throw stream_error_t(std::string("Expected \"") + expected.c_str() + "\", Found \"" + found.c_str() + "\"", position);
}

// Puts the message on its own line, then prints the positions in stored order through
// line_position_t's operator.
std::string format_stream_error(const stream_error_t& error) {
    std::ostringstream out;
    out << error.what() << '\n';
    for (const line_position_t& p : error.line_position_set()) out << p;
    return out.str();
}

} // namespace brantel
