// Token streams as text, one dialect for every test: tables of expectations read as the
// programs they run, and what a parser made is compared as text.
//
//   1 -2.5 nan inf      numbers          @abc       a name literal
//   "text"              a string         .add       an operator (an interned name)
//   true false empty    literals         [ ... ]    a nested token stream (an array value)
//   { }                 an empty dictionary
//   $abc                the variable abc: the name, then .variable (read only)
//
// token_text() writes a stream back in the same dialect (numbers in their shortest form,
// a dictionary with entries as { ... }), so that assemble(token_text(t)) gives t again
// for the values the dialect has.
//
// show() writes a result in a form that tells the kinds apart: 1, true, @a, "a", empty,
// [1, 2], {a: 1, b: 2} (keys sorted).
#pragma once

#include <brantel/any_regular.hpp>
#include <brantel/array.hpp>
#include <brantel/dictionary.hpp>

#include <ostream>
#include <string>
#include <string_view>

namespace test {

brantel::array_t assemble(std::string_view text);
std::string token_text(const brantel::array_t& tokens);
std::string value_text(const brantel::any_regular_t& value);
std::string show(const brantel::any_regular_t& value);

} // namespace test

namespace brantel {
// Test failures show values as token text.
inline void PrintTo(const any_regular_t& value, std::ostream* os) { *os << test::value_text(value); }
} // namespace brantel
