// The trl_cel value text.
#include <brantel/trl_cel.hpp>
#include <brantel/xml_entities.hpp>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <ostream>
#include <system_error>

namespace brantel {
namespace {

// Fractional values get this many decimals unless more are needed to restore the exact double.
constexpr int stored_decimals = 16;

// Parses the text back and accepts it only if the parse succeeds, consumes the whole range and
// yields exactly the same double. Near misses count as failures, which is what sends
// write_number_literal to its longer form.
bool reads_back(const char* first, const char* last, double value) {
    double read = 0;
    const auto [end, error] = std::from_chars(first, last, read);
    return error == std::errc() && end == last && read == value;
}

bool is_ascii_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_ascii_digit(char c) { return c >= '0' && c <= '9'; }

} // namespace

void write_number_literal(std::ostream& os, double value) {
    if (std::isnan(value)) {
        os << "(0 / 0)";
        return;
    }
    if (std::isinf(value)) {
        os << (value > 0 ? "(1 / 0)" : "(-1 / 0)");
        return;
    }
    // The upper bound is exclusive because 2^63 is one past the largest int64_t and casting it
    // would be undefined, while -2^63 still fits. Integral values in range print without a point,
    // so 3.0 becomes 3; larger ones such as 1e20 go on to fixed notation.
    constexpr double two_to_63 = 9223372036854775808.0;
    if (std::trunc(value) == value && value >= -two_to_63 && value < two_to_63) {
        os << static_cast<std::int64_t>(value);
        return;
    }
    // Fixed notation of a double needs at most 309 integral digits and 1074 decimals.
    char buffer[1400];
    char* const last = buffer + sizeof buffer;
    // 0.1 passes here as 0.1000000000000000. The sum 0.1 + 0.2 rounds to 0.3000000000000000, which
    // reads back as a different double, so it takes the branch below and comes out as
    // 0.30000000000000004.
    auto result = std::to_chars(buffer, last, value, std::chars_format::fixed, stored_decimals);
    if (!reads_back(buffer, result.ptr, value)) {
        // The shortest fixed text that reads back, padded to the stored decimals.
        result = std::to_chars(buffer, last, value, std::chars_format::fixed);
        std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
        const std::size_t point = text.find('.');
        const std::size_t decimals = point == std::string_view::npos ? 0 : text.size() - point - 1;
        os.write(buffer, static_cast<std::streamsize>(text.size()));
        if (point == std::string_view::npos) os << '.';
        for (std::size_t i = decimals; i < static_cast<std::size_t>(stored_decimals); ++i) os << '0';
        return;
    }
    os.write(buffer, result.ptr - buffer);
}

void write_string_literal(std::ostream& os, std::string_view text) {
    if (xml_needs_escape(text)) {
        os << "xml_unescape(\"" << xml_escape(text) << "\")";
    } else {
        os << '"' << text << '"';
    }
}

// Accepts an ASCII letter or underscore followed by letters, digits or underscores: _a1 passes, 1a
// and the empty text do not. The character tests ignore the locale, and emptiness is checked
// before text[0] is read.
bool is_identifier_text(std::string_view text) {
    if (text.empty() || !(is_ascii_letter(text[0]) || text[0] == '_')) return false;
    for (char c : text.substr(1))
        if (!(is_ascii_letter(c) || is_ascii_digit(c) || c == '_')) return false;
    return true;
}

} // namespace brantel
