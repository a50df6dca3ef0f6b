#pragma once
// Numbers as text, as the number fields show and read them: fixed notation, '.' as the
// decimal point, no grouping.
#include <string>

namespace qelcore::string {

enum NumberStringFlags : unsigned {
    kNumberDropTrailingZeroes = 0x04,  // "2.50" becomes "2.5", "2.00" becomes "2"
    kNumberAlwaysShowSign = 0x08,      // "+" before a positive number
};

// The number with `decimalPlaces` places (0 to 100; outside clamped), at least
// `minIntegerDigits` digits before the point and at most `maxCharacters` characters
// (0: no limit; a longer text is cut). NaN gives the empty text.
std::wstring NumberToString(double value, int minIntegerDigits, int decimalPlaces, unsigned flags,
                            int maxCharacters);

// The number the text begins with after blanks; NaN for an empty text or one that does not
// begin with a number. `flags` 1 accepts a leading "+".
double StringToNumber(const std::wstring& text, unsigned flags);

}  // namespace qelcore::string
