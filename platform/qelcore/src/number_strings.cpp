// Numbers as text.
#include <qelcore/string/NumberStrings.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <vector>

namespace qelcore::string {

std::wstring NumberToString(double value, int minIntegerDigits, int decimalPlaces, unsigned flags,
                            int maxCharacters) {
    if (std::isnan(value)) return std::wstring();
    const int places = std::clamp(decimalPlaces, 0, 100);
    const int needed = std::snprintf(nullptr, 0, "%.*f", places, value);
    std::vector<char> buffer(static_cast<std::size_t>(std::max(needed, 0)) + 1);
    std::snprintf(buffer.data(), buffer.size(), "%.*f", places, value);
    std::string text(buffer.data());
    if (text == "-0" || (text.rfind("-0.", 0) == 0 && text.find_first_not_of("0.", 1) == std::string::npos))
        text.erase(0, 1);
    if ((flags & kNumberDropTrailingZeroes) && text.find('.') != std::string::npos) {
        text.erase(text.find_last_not_of('0') + 1);
        if (text.back() == '.') text.pop_back();
    }
    const bool negative = !text.empty() && text[0] == '-';
    const std::size_t digitsStart = negative ? 1 : 0;
    const std::size_t point = std::min(text.find('.'), text.size());
    const int integerDigits = static_cast<int>(point - digitsStart);
    if (integerDigits < minIntegerDigits)
        text.insert(digitsStart, static_cast<std::size_t>(minIntegerDigits - integerDigits), '0');
    if ((flags & kNumberAlwaysShowSign) && !negative && value > 0) text.insert(0, 1, '+');
    if (maxCharacters > 0 && text.size() > static_cast<std::size_t>(maxCharacters))
        text.resize(static_cast<std::size_t>(maxCharacters));
    return std::wstring(text.begin(), text.end());
}

double StringToNumber(const std::wstring& text, unsigned flags) {
    std::size_t start = text.find_first_not_of(L" \t");
    if (start == std::wstring::npos) return std::numeric_limits<double>::quiet_NaN();
    if (text[start] == L'+') {
        if (!(flags & 1)) return std::numeric_limits<double>::quiet_NaN();
        ++start;
    }
    std::string narrow;
    for (std::size_t i = start; i < text.size(); ++i) {
        const wchar_t c = text[i];
        if (!((c >= L'0' && c <= L'9') || c == L'.' || c == L'-' || c == L'e' || c == L'E')) break;
        narrow += static_cast<char>(c);
    }
    if (narrow.empty()) return std::numeric_limits<double>::quiet_NaN();
    char* end = nullptr;
    const double value = std::strtod(narrow.c_str(), &end);
    if (end == narrow.c_str()) return std::numeric_limits<double>::quiet_NaN();
    return value;
}

}  // namespace qelcore::string
