// The expression formatter: postfix token arrays back to source text.
//
// format_expression replays a token array on a stack of text fragments: a
// literal pushes its text, an operator takes its operands' texts and pushes
// one combined text. It evaluates nothing. The text reads back, through the
// expression parser, as the same value: every two-operand operation but the
// outermost is written in parentheses, an operand keeps its parentheses
// wherever dropping them would change the grouping, strings and numbers are
// written as the trl_cel value text writes them.
//
// Layout: lists and dictionaries put one item per line, indented by four
// blanks per level from the base indentation; call arguments follow the
// function's name.
//
// Failures:
//   - an operator without a text form (the bitwise operators, unknown names):
//     std::logic_error "static_table key not found";
//   - an operator whose operands are missing or of a kind it cannot write
//     (a call whose name is no name literal, a count that is no number):
//     std::runtime_error "Expression invalid.";
//   - more or fewer than one text left at the end: std::runtime_error
//     "Invalid expression token stream";
//   - nested token arrays deeper than parser_nesting_limit: std::runtime_error;
//   - a string holding a NUL character, which no literal reads back as:
//     std::invalid_argument.
#pragma once

#include <cstddef>

#include <brantel/array.hpp>
#include <brantel/string.hpp>

namespace brantel {

// The source text of `expression`; the empty string for an empty array.
string_t format_expression(const array_t& expression, std::size_t indentation = 0);

} // namespace brantel
