// Numbers as text.
#include <qelcore/string/NumberStrings.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <system_error>

namespace qelcore::string {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// Beyond every double's exponent, and far from the ends of long.
constexpr long kHugeExponent = 1L << 40;

std::string Printed(const char* format, int precision, double value) {
    const int needed = std::snprintf(nullptr, 0, format, precision, value);
    std::string text(static_cast<std::size_t>(std::max(needed, 0)), '\0');
    std::snprintf(text.data(), text.size() + 1, format, precision, value);
    return text;
}

// The number a text of ours reads as (the texts made here are always numbers).
double Read(const std::string& text) {
    double value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// The fixed text of the number: no negative zero, trailing zeroes dropped when asked.
std::string Fixed(double value, int places, unsigned flags) {
    std::string text = Printed("%.*f", places, value);
    if (text.front() == '-' && text.find_first_not_of("0.", 1) == std::string::npos) text.erase(0, 1);
    if ((flags & kNumberDropTrailingZeroes) && text.find('.') != std::string::npos) {
        text.erase(text.find_last_not_of('0') + 1);
        if (text.back() == '.') text.pop_back();
    }
    return text;
}

// The shortest scientific text that reads as the number.
std::string Scientific(double value) {
    for (int digits = 0;; ++digits) {
        std::string text = Printed("%.*e", digits, value);
        if (Read(text) == value || digits >= std::numeric_limits<double>::max_digits10) return text;
    }
}

// Digits, with at most one point among them, and at least one digit.
std::size_t Mantissa(const std::wstring& text, std::size_t at) {
    std::size_t digits = 0, i = at;
    bool point = false;
    for (; i < text.size(); ++i) {
        if (text[i] >= L'0' && text[i] <= L'9') ++digits;
        else if (text[i] == L'.' && !point) point = true;
        else break;
    }
    return digits ? i : at;
}

// The power of ten of a number's first significant digit, from its text (a mantissa and an
// optional exponent); only its sign matters here.
long Magnitude(const std::string& number) {
    std::size_t i = number[0] == '-' ? 1 : 0;
    long integerDigits = 0, leadingZeros = 0;
    bool point = false, significant = false;
    for (; i < number.size() && number[i] != 'e' && number[i] != 'E'; ++i) {
        if (number[i] == '.') point = true;
        else if (number[i] != '0' || significant) {
            significant = true;
            if (!point) ++integerDigits;
        } else if (point) {
            ++leadingZeros;
        }
    }
    long exponent = 0;
    if (i < number.size()) {
        const std::size_t at = i + 1 + (number[i + 1] == '+' ? 1 : 0);
        if (std::from_chars(number.data() + at, number.data() + number.size(), exponent).ec != std::errc())
            exponent = number[at] == '-' ? -kHugeExponent : kHugeExponent;
    }
    return (integerDigits > 0 ? integerDigits - 1 : -(leadingZeros + 1)) + exponent;
}

}  // namespace

std::wstring NumberToString(double value, int minIntegerDigits, int decimalPlaces, unsigned flags,
                            int maxCharacters) {
    if (std::isnan(value)) return std::wstring();
    const int places = std::clamp(decimalPlaces, 0, 100);
    std::string text = Fixed(value, places, flags);
    if (maxCharacters > 0 && text.size() > static_cast<std::size_t>(maxCharacters) && std::isfinite(value)) {
        // Too long: fewer places where they write the same number, else the number in
        // scientific notation. A text cut short would be another number.
        const double shown = Read(text);
        std::string shorter = Scientific(shown);
        for (int fewer = places - 1; fewer >= 0; --fewer) {
            std::string fixed = Fixed(value, fewer, flags);
            if (Read(fixed) != shown) break;
            if (fixed.size() <= static_cast<std::size_t>(maxCharacters)) {
                shorter = fixed;
                break;
            }
        }
        if (shorter.size() < text.size()) text = shorter;
    }
    const bool scientific = text.find('e') != std::string::npos;
    const bool negative = text[0] == '-';
    const std::size_t digitsStart = negative ? 1 : 0;
    const std::size_t point = std::min(text.find_first_of(".e"), text.size());
    const int integerDigits = static_cast<int>(point - digitsStart);
    if (!scientific && integerDigits < minIntegerDigits)
        text.insert(digitsStart, static_cast<std::size_t>(minIntegerDigits - integerDigits), '0');
    if ((flags & kNumberAlwaysShowSign) && !negative && value > 0) text.insert(0, 1, '+');
    return std::wstring(text.begin(), text.end());
}

double StringToNumber(const std::wstring& text, unsigned flags) {
    const std::size_t first = text.find_first_not_of(L" \t");
    if (first == std::wstring::npos) return kNaN;
    const std::size_t last = text.find_last_not_of(L" \t") + 1;
    std::size_t at = first;
    if (text[at] == L'+') {
        if (!(flags & 1)) return kNaN;
        ++at;
    } else if (text[at] == L'-') {
        ++at;
    }
    std::size_t end = Mantissa(text, at);
    if (end == at) return kNaN;
    if (end < last && (text[end] == L'e' || text[end] == L'E')) {
        std::size_t exponent = end + 1;
        if (exponent < last && (text[exponent] == L'+' || text[exponent] == L'-')) ++exponent;
        std::size_t digits = exponent;
        while (digits < last && text[digits] >= L'0' && text[digits] <= L'9') ++digits;
        if (digits == exponent) return kNaN;
        end = digits;
    }
    if (end != last) return kNaN;
    // A "+" is no part of what from_chars reads; the rest is ASCII by now.
    const std::size_t from = text[first] == L'+' ? first + 1 : first;
    const std::string narrow(text.begin() + static_cast<long>(from), text.begin() + static_cast<long>(last));
    double value = 0;
    const auto [stop, error] = std::from_chars(narrow.data(), narrow.data() + narrow.size(), value);
    if (stop != narrow.data() + narrow.size()) return kNaN;
    // Out of range is a number too large to be finite, or one so small that its nearest
    // double is zero.
    if (error == std::errc::result_out_of_range) return Magnitude(narrow) < 0 ? (narrow[0] == '-' ? -0.0 : 0.0) : kNaN;
    if (error != std::errc() || !std::isfinite(value)) return kNaN;
    return value;
}

}  // namespace qelcore::string
