// Token streams as text, so that the tests read as the programs they run.
//
//   1 -2.5 nan inf      numbers          @abc       a name literal
//   "text"              a string         .add       an operator (an interned name)
//   true false empty    literals         [ ... ]    a nested token stream (an array value)
//   { }                 an empty dictionary
//
// show() writes a value back in a form that tells the kinds apart: 1, true, @a, "a",
// empty, [1, 2], {a: 1, b: 2} (keys sorted).
#pragma once

#include <brantel/any_regular.hpp>
#include <brantel/array.hpp>
#include <brantel/dictionary.hpp>

#include <string>
#include <string_view>

namespace test {

brantel::array_t assemble(std::string_view text);
std::string show(const brantel::any_regular_t& value);

} // namespace test
