#pragma once
// Text conversions. Wide text holds UTF-16 code units, one per wchar_t, as the toolkit
// does on every platform; a wchar_t above 0xFFFF is read as a whole code point.
#include <string>
#include <string_view>

namespace qelcore::string {

// Malformed UTF-8 bytes become U+FFFD, one per bad byte.
std::wstring UTF8to16(std::string_view text);
// Lone surrogates become U+FFFD.
std::string UTF16to8(std::wstring_view text);
// Byte for byte: 0-255 become U+0000-U+00FF; nothing fails.
std::wstring AsciiToUTF16(std::string_view text);
inline std::wstring ToUTF16(std::string_view text) { return UTF8to16(text); }
inline std::wstring StdToUTF16String(const std::string& text) { return UTF8to16(text); }

// ASCII letters only.
std::wstring ToUpperCase(std::wstring_view text);

}  // namespace qelcore::string
