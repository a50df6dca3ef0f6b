// Shared by the expression tests: token arrays as one line of text (the tests' token
// dialect, see token_text.hpp), and parsing a whole text.
#pragma once

#include <sstream>
#include <string>

#include <brantel/array.hpp>
#include <brantel/expression_parser.hpp>

#include "token_text.hpp"

namespace test_support {

using test::token_text;
using test::value_text;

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
