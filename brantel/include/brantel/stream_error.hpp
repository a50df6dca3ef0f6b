// stream_error_t: the error of a text with positions, innermost first.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include <brantel/line_position.hpp>
#include <brantel/name.hpp>

namespace brantel {

class stream_error_t : public std::logic_error {
public:
    using position_set_t = std::vector<line_position_t>;

    stream_error_t(const char* message, const line_position_t& position);
    stream_error_t(const std::string& message, const line_position_t& position);
    // Wraps another error: its message, its positions when it is a stream
    // error, then `position` appended.
    stream_error_t(const std::exception& base, const line_position_t& position);

    const position_set_t& line_position_set() const noexcept { return line_position_set_m; }

private:
    position_set_t line_position_set_m;
};

// Throws a stream_error_t with `message` at `position`.
[[noreturn]] void throw_parser_exception(const char* message, const line_position_t& position);
[[noreturn]] void throw_parser_exception(const std::string& message, const line_position_t& position);
// Throws: Expected "<expected>", Found "<found>".
[[noreturn]] void throw_parser_exception(name_t expected, name_t found, const line_position_t& position);

// The message, a line break, then the text of every position in order.
std::string format_stream_error(const stream_error_t& error);

} // namespace brantel
