// Shared by the language tests: token arrays and values in the tests' token dialect
// (token_text.hpp), positions as short texts, failures as text, and expressions
// evaluated from their text.
#pragma once

#include <brantel/any_regular.hpp>
#include <brantel/array.hpp>
#include <brantel/expression_parser.hpp>
#include <brantel/line_position.hpp>
#include <brantel/virtual_machine.hpp>

#include "messages.hpp"
#include "token_text.hpp"

#include <sstream>
#include <string>

namespace language_test {

inline std::string token_text(const brantel::any_regular_t& token) { return test::value_text(token); }
inline std::string tokens_text(const brantel::array_t& tokens) { return test::token_text(tokens); }

// "line:column" with the column counted from the line start; "-" for no position.
inline std::string position_text(const brantel::line_position_t& position) {
    if (!position.has_position()) return "-";
    return std::to_string(position.line_number_m) + ":" +
           std::to_string(std::streamoff(position.position_m) - std::streamoff(position.line_start_m));
}

// The message of the exception that `f` raises, or "no error".
template <typename F>
std::string error_text(F&& f) {
    return test::message_of(f);
}

// The message of the stream error that `f` raises and where it stands, as
// "message at line:column"; other outcomes are told apart in the text.
template <typename F>
std::string stream_error_text(F&& f) {
    const test::failure_t failure = test::failure_of(f);
    if (!failure.raised) return failure.message;
    if (!failure.stream_error) return "not a stream error: " + failure.message;
    std::string text = failure.message + " at";
    for (const brantel::line_position_t& position : failure.positions) text += " " + position_text(position);
    return text;
}

// Parses `source` as one expression and evaluates it on the machine.
inline brantel::any_regular_t evaluate_text(brantel::virtual_machine_t& machine, const char* source) {
    std::istringstream in(source);
    brantel::expression_parser parser(in, brantel::line_position_t("expression"));
    brantel::array_t tokens;
    parser.require_expression(tokens);
    machine.evaluate(tokens);
    brantel::any_regular_t result = machine.back();
    machine.pop_back();
    return result;
}

} // namespace language_test
