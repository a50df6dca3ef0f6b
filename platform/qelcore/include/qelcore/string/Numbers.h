#pragma once
// Numbers as text.
#include <string>

namespace qelcore::string {

// The value with `precision` digits after the point (0 to 8; others are kept inside), at
// most `maxLength` characters. The style and the flags are stored for nothing: one style.
std::wstring NumberToString(double value, int style, int precision, unsigned flags, int maxLength);

}  // namespace qelcore::string
