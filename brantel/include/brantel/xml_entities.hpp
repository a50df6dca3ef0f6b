// XML-style character references for the texts of the expression language.
//
// xml_escape writes every character that has an entity as "&name;", keeps printable
// ASCII, and writes every other character as "&#xHH;" (upper-case hexadecimal, at
// least two digits). xml_unescape reads such text back. For every UTF-8 text without
// NUL characters, xml_unescape(xml_escape(s)) == s.
//
// Robustness choices of this implementation:
// - xml_escape reads a byte that does not start a well-formed UTF-8 sequence as the
//   Latin-1 character of that value, so what it writes always reads back as valid
//   UTF-8.
// - xml_unescape copies an "&" that has no ";" after it, and everything after it,
//   unchanged; a numeric reference that names no Unicode scalar value (a surrogate,
//   a value above 0x10FFFF, or digits that overflow) gives U+FFFD.
#pragma once

#include <brantel/string.hpp>

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace brantel {

struct xml_entity_t {
    std::string_view name;
    std::uint32_t code_point;
};

// The 256 entities, ordered by code point.
std::span<const xml_entity_t> xml_entity_table();

std::string xml_escape(std::string_view text);
// Throws std::range_error "entity name not found" for an unknown entity name.
std::string xml_unescape(std::string_view text);
bool xml_needs_escape(std::string_view text);

string_t xml_escape(const string_t& text);
string_t xml_unescape(const string_t& text);
bool xml_needs_escape(const string_t& text);

} // namespace brantel
