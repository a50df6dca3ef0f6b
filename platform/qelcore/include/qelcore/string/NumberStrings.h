#pragma once
// Numbers as text, as the number fields show and read them: fixed notation, '.' as the
// decimal point, no grouping.
#include <string>

namespace qelcore::string {

enum NumberStringFlags : unsigned {
    kNumberDropTrailingZeroes = 0x04,  // "2.50" becomes "2.5", "2.00" becomes "2"
    kNumberAlwaysShowSign = 0x08,      // "+" before a positive number
};

// The number with `decimalPlaces` places (0 to 100; outside clamped) and at least
// `minIntegerDigits` digits before the point. A text longer than `maxCharacters` (0: no
// limit) takes fewer places where they write the same number, else the shortest scientific
// notation that does ("1.7976931348623157e+308"); no text is cut into another number, so
// one that cannot be written in that many characters is written longer. NaN gives the
// empty text.
std::wstring NumberToString(double value, int minIntegerDigits, int decimalPlaces, unsigned flags,
                            int maxCharacters);

// The number the text is: the whole of it, blanks around it aside, one finite number in
// fixed or scientific notation ("12.5", "-.5", "5.", "1e2", "2.5E-3"); NaN for anything else
// ("", "3abc", "1,5", "0x10", "nan", "1e400"). `flags` 1 accepts a leading "+". A number too
// small for a double reads as zero.
double StringToNumber(const std::wstring& text, unsigned flags);

}  // namespace qelcore::string
