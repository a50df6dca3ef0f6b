/*
 * Pins down how numbers and strings are written as expression source, by writing each value into
 * its own stream and comparing the exact characters. Finite numbers also go back through
 * read_number, so a literal has to give the same double and not merely a near one. Further tests
 * cover values that have no literal form, the caller's stream settings and which words count as
 * identifiers.
 */
#include <brantel/trl_cel.hpp>

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <sstream>
#include <string>

namespace {

std::string number_text(double value) {
    std::ostringstream os;
    brantel::write_number_literal(os, value);
    return os.str();
}

std::string string_text(std::string_view value) {
    std::ostringstream os;
    brantel::write_string_literal(os, value);
    return os.str();
}

// Reads a literal the way the lexer reads a number: no sign, so a leading "-" negates.
double read_number(const std::string& text) {
    const bool negative = !text.empty() && text[0] == '-';
    double value = 0;
    const char* first = text.data() + (negative ? 1 : 0);
    const auto [end, error] = std::from_chars(first, text.data() + text.size(), value);
    EXPECT_TRUE(error == std::errc() && end == text.data() + text.size()) << text;
    return negative ? -value : value;
}

// A whole number in the signed 64-bit range gets no decimal point; other values get sixteen
// decimals as long as those read back exactly. 1e-17 would come out as 0.0000000000000000 and read
// as zero, so its text runs to seventeen decimals.
TEST(NumberLiteral, KeepsTheStoredFormWhereItReadsBack) {
    struct { double value; const char* text; } const cases[] = {
        {3.0, "3"},
        {-0.0, "0"},
        {-7, "-7"},
        {0.5, "0.5000000000000000"},
        {0.1, "0.1000000000000000"},
        {1.0 / 3, "0.3333333333333333"},
        {-2.25, "-2.2500000000000000"},
        {1e19, "10000000000000000000.0000000000000000"},
        {-9223372036854775808.0, "-9223372036854775808"},
        {9223372036854775807.0, "9223372036854775808.0000000000000000"}, // 2^63 is out of range
        {1e-17, "0.00000000000000001"},
        {2.5e-16, "0.00000000000000025"},
        {0.012345678901234567, "0.012345678901234567"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(number_text(c.value), c.text) << c.text;
        // Negative zero passes although its sign is gone from the text, since 0.0 and -0.0 compare
        // equal.
        EXPECT_EQ(read_number(c.text), c.value) << c.text;
    }
}

TEST(NumberLiteral, EveryFiniteNumberReadsBackWithoutExponent) {
    // 0.1 + 0.2 needs more than sixteen decimals: 0.3000000000000000 reads as a different double
    // from 0.30000000000000004.
    const double samples[] = {
        std::numeric_limits<double>::max(), std::numeric_limits<double>::lowest(),
        std::numeric_limits<double>::min(), std::numeric_limits<double>::denorm_min(),
        -std::numeric_limits<double>::denorm_min(), 1e-300, 123456.78901234567,
        0.1 + 0.2, 1e-5, 4.35, 9007199254740993.0, 1e22 + 0.5, std::nextafter(1.0, 2.0),
    };
    for (double value : samples) {
        const std::string text = number_text(value);
        EXPECT_EQ(text.find_first_of("eE"), std::string::npos) << text;
        EXPECT_EQ(read_number(text), value) << text;
    }
}

TEST(NumberLiteral, NonFiniteNumbersAreWrittenAsExpressions) {
    EXPECT_EQ(number_text(std::numeric_limits<double>::infinity()), "(1 / 0)");
    EXPECT_EQ(number_text(-std::numeric_limits<double>::infinity()), "(-1 / 0)");
    EXPECT_EQ(number_text(std::nan("")), "(0 / 0)");
}

TEST(NumberLiteral, StreamSettingsPlayNoPart) {
    std::ostringstream os;
    os.precision(2);
    os.setf(std::ios::scientific);
    os.imbue(std::locale::classic());
    // Under these settings a plain insertion of 0.5 would give 5.00e-01.
    brantel::write_number_literal(os, 0.5);
    EXPECT_EQ(os.str(), "0.5000000000000000");
    EXPECT_EQ(os.precision(), 2);
    EXPECT_TRUE(os.flags() & std::ios::scientific);
}

// Text without special characters is only quoted; otherwise those characters become entities
// inside an xml_unescape call. The two UTF-8 bytes of an accented letter become one entity.
TEST(StringLiteral, QuotedOrEscaped) {
    struct { std::string value, text; } const cases[] = {
        {"abc", "\"abc\""},
        {"", "\"\""},
        {"say \"hi\"", "xml_unescape(\"say &quot;hi&quot;\")"},
        {"a&b", "xml_unescape(\"a&amp;b\")"},
        {"it's", "xml_unescape(\"it&apos;s\")"},
        {"<>", "xml_unescape(\"&lt;&gt;\")"},
        {"a\tb\n", "xml_unescape(\"a&tab;b&lf;\")"},
        {"caf\xc3\xa9", "xml_unescape(\"caf&eacute;\")"},
    };
    for (const auto& c : cases) EXPECT_EQ(string_text(c.value), c.text) << c.value;
}

TEST(IdentifierText, MatchesTheLexersWords) {
    // Keywords such as true pass too, because only the characters are judged.
    for (const char* yes : {"a", "_", "abc_1", "Z9", "true", "empty"}) EXPECT_TRUE(brantel::is_identifier_text(yes)) << yes;
    for (const char* no : {"", "1a", "a b", ".add", "a-b", "caf\xc3\xa9", "@x"}) EXPECT_FALSE(brantel::is_identifier_text(no)) << no;
}

} // namespace
