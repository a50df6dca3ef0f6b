// trl_cel: values written in the literal syntax of the expression language, so that
// evaluating the text gives the value back.
//
// Numbers: an integer in the signed 64-bit range is written in decimal; any other
// finite number in fixed notation with 16 decimals, or with as many more decimals as it
// takes to read back exactly (never with an exponent). An infinity is written as
// "(1 / 0)" or "(-1 / 0)" and not-a-number as "(0 / 0)", the expressions that evaluate
// to them. The stream's own flags and locale play no part and are left unchanged.
//
// Strings: between double quotes; a string that needs escaping (see xml_entities.hpp)
// as xml_unescape("...") of its escaped form.
#pragma once

#include <iosfwd>
#include <string_view>

namespace brantel {

void write_number_literal(std::ostream& os, double value);
void write_string_literal(std::ostream& os, std::string_view text);

// Whether the text reads back as an identifier or keyword of the expression language
// (a letter or "_", then letters, digits and "_").
bool is_identifier_text(std::string_view text);

} // namespace brantel
