// Shared by the language tests: token arrays and positions as short texts, so that tests
// compare what was parsed as text, and expressions evaluated from their text.
#pragma once

#include <brantel/any_regular.hpp>
#include <brantel/array.hpp>
#include <brantel/dictionary.hpp>
#include <brantel/line_position.hpp>
#include <brantel/name.hpp>
#include <brantel/stream_error.hpp>
#include <brantel/string.hpp>
#include <brantel/expression_parser.hpp>
#include <brantel/virtual_machine.hpp>

#include <ostream>
#include <exception>
#include <sstream>
#include <string>

namespace language_test {

// Operators as their names (.add), name literals as @name, numbers plainly, strings in
// single quotes, nested token streams in brackets.
inline std::string token_text(const brantel::any_regular_t& token);

inline std::string tokens_text(const brantel::array_t& tokens) {
    std::string text;
    for (const brantel::any_regular_t& token : tokens) {
        if (!text.empty()) text += ' ';
        text += token_text(token);
    }
    return text;
}

inline std::string token_text(const brantel::any_regular_t& token) {
    std::ostringstream out;
    brantel::name_t name;
    brantel::string_t string;
    brantel::array_t array;
    brantel::dictionary_t dictionary;
    if (token.cast(name)) {
        out << (name.c_str()[0] == '.' ? "" : "@") << name;
    } else if (token.is<double>()) {
        out << token.cast<double>();
    } else if (token.is<bool>()) {
        out << (token.cast<bool>() ? "true" : "false");
    } else if (token.cast(string)) {
        out << "'" << string << "'";
    } else if (token.cast(array)) {
        out << "[" << tokens_text(array) << "]";
    } else if (token.cast(dictionary)) {
        out << "{" << dictionary.size() << " entries}";
    } else {
        out << "empty";
    }
    return out.str();
}

// "line:column" with the column counted from the line start; "-" for no position.
inline std::string position_text(const brantel::line_position_t& position) {
    if (!position.has_position()) return "-";
    return std::to_string(position.line_number_m) + ":" +
           std::to_string(std::streamoff(position.position_m) - std::streamoff(position.line_start_m));
}

// The message of the exception that `f` raises, or "no error".
template <typename F>
std::string error_text(F&& f) {
    try {
        f();
    } catch (const std::exception& error) {
        return error.what();
    }
    return "no error";
}

// The message of the stream error that `f` raises and where it stands, as
// "message at line:column"; other outcomes are told apart in the text.
template <typename F>
std::string stream_error_text(F&& f) {
    try {
        f();
    } catch (const brantel::stream_error_t& error) {
        std::string text = std::string(error.what()) + " at";
        for (const brantel::line_position_t& position : error.line_position_set())
            text += " " + position_text(position);
        return text;
    } catch (const std::exception& error) {
        return std::string("not a stream error: ") + error.what();
    }
    return "no error";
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

namespace brantel {
// Test failures show values as token text.
inline void PrintTo(const any_regular_t& value, std::ostream* os) { *os << language_test::token_text(value); }
} // namespace brantel
