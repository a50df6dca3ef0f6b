// Shared by the tests: token arrays as one line of text, and parsing a whole text.
//
// Token text, for tables of expectations:
//
//   names          @a        (operators as they are: .add)
//   numbers        2  0.5    (shortest form that reads back)
//   strings        "ab"
//   arrays         [ @b .variable ]   the empty array [ ]
//   dictionaries   { }       (the parser only makes empty ones)
#pragma once

#include <charconv>
#include <sstream>
#include <string>

#include <brantel/any_regular.hpp>
#include <brantel/array.hpp>
#include <brantel/dictionary.hpp>
#include <brantel/expression_parser.hpp>
#include <brantel/string.hpp>

namespace test_support {

inline void write_value(std::ostream& os, const brantel::any_regular_t& value);

inline void write_tokens(std::ostream& os, const brantel::array_t& tokens) {
    bool first = true;
    for (const auto& token : tokens) {
        if (!first) os << ' ';
        first = false;
        write_value(os, token);
    }
}

inline void write_value(std::ostream& os, const brantel::any_regular_t& value) {
    using namespace brantel;
    if (value.is<name_t>()) {
        const char* text = value.cast<name_t>().c_str();
        os << (text[0] == '.' ? "" : "@") << text;
    } else if (value.is<double>()) {
        char number[64];
        const auto end = std::to_chars(number, number + sizeof number, value.cast<double>()).ptr;
        os << std::string(number, end);
    } else if (value.is<bool>()) {
        os << (value.cast<bool>() ? "true" : "false");
    } else if (value.is<string_t>()) {
        os << '"' << value.cast<string_t>().c_str() << '"';
    } else if (value.is<array_t>()) {
        const auto& items = value.cast<array_t>();
        os << '[';
        if (!items.empty()) {
            os << ' ';
            write_tokens(os, items);
        }
        os << " ]";
    } else if (value.is<dictionary_t>()) {
        os << (value.cast<dictionary_t>().empty() ? "{ }" : "{ ... }");
    } else {
        os << "empty";
    }
}

inline std::string token_text(const brantel::array_t& tokens) {
    std::ostringstream os;
    write_tokens(os, tokens);
    return os.str();
}

inline std::string value_text(const brantel::any_regular_t& value) {
    std::ostringstream os;
    write_value(os, value);
    return os.str();
}

// The tokens of one expression that must fill the whole text.
inline brantel::array_t parse(const std::string& text) {
    std::istringstream in(text);
    brantel::expression_parser parser(in, brantel::line_position_t("test"));
    brantel::array_t out;
    parser.require_expression(out);
    parser.require_token(brantel::eof_k);
    return out;
}

} // namespace test_support
