// Text to tokens to values: what the parser produces runs on the machine with
// the meaning the text has, and formatted text evaluates to the same value.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include <brantel/dictionary.hpp>
#include <brantel/expression_formatter.hpp>
#include <brantel/virtual_machine.hpp>

#include "fixtures.hpp"

namespace {

using namespace brantel;
using test_support::parse;
using test_support::value_text;

// Variables a = 10, b = 3, c = 2, t = true, f = false, s = [4, 5], d = {k: 6}.
any_regular_t variable(name_t name) {
    const std::string n = name.c_str();
    if (n == "a") return any_regular_t(10.0);
    if (n == "b") return any_regular_t(3.0);
    if (n == "c") return any_regular_t(2.0);
    if (n == "t") return any_regular_t(true);
    if (n == "f") return any_regular_t(false);
    if (n == "s") {
        array_t s;
        s.push_back(any_regular_t(4.0));
        s.push_back(any_regular_t(5.0));
        return any_regular_t(std::move(s));
    }
    if (n == "d") {
        dictionary_t d;
        d[name_t("k")] = any_regular_t(6.0);
        return any_regular_t(std::move(d));
    }
    // A name outside the table throws, so a mistyped case fails instead of evaluating to some
    // default.
    throw std::logic_error("no variable " + n);
}

// Each call gets a fresh machine, so nothing carries over from one case to the next. The result is
// taken from the top of the stack before pop_back removes it.
any_regular_t evaluate(const array_t& tokens) {
    virtual_machine_t machine;
    machine.set_variable_lookup(variable);
    machine.evaluate(tokens);
    any_regular_t result = machine.back();
    machine.pop_back();
    return result;
}

struct value_case {
    std::string text;
    std::string value;
};

// Cases are named by their text, so that test lists read as the table.
void PrintTo(const value_case& c, std::ostream* os) { *os << testing::PrintToString(c.text); }


class ParsedValues : public testing::TestWithParam<value_case> {};

// Both sides are compared as text, which is why a string result is expected with its quotes and an
// array with spaces inside its brackets.
TEST_P(ParsedValues, Evaluate) { EXPECT_EQ(value_text(evaluate(parse(GetParam().text))), GetParam().value) << GetParam().text; }

// Several cases fail if operands are grouped wrongly: a - b - c is (10 - 3) - 2 = 5, where
// grouping from the right gives 9, and a / c / c is 2.5 instead of 10. The mixed lookup case adds
// 5 + 6 + 7 + 9 = 27, with indexes counted from zero.
INSTANTIATE_TEST_SUITE_P(Meaning, ParsedValues, testing::Values(
    value_case{"1 + 2 * 3", "7"},
    value_case{"a - b - c", "5"},
    value_case{"a / c / c", "2.5"},
    value_case{"-a * -b", "30"},
    value_case{"- - a", "10"},
    value_case{"+a", "10"},
    value_case{"a % b", "1"},
    value_case{"a > b == t", "true"},
    value_case{"f || a < b || t", "true"},
    value_case{"t && f || t", "true"},
    value_case{"f ? 1 : t ? 2 : 3", "2"},
    value_case{"!f && !(a == b)", "true"},
    value_case{"s[1] + d.k + [7, 8][0] + {x: 9}.x", "27"},
    value_case{"0x1F + 1", "32"},
    value_case{"'ab' \"cd\"", "\"abcd\""},
    value_case{"@name", "@name"},
    value_case{"[1, [2], {}]", "[ 1 [ 2 ] { } ]"},
    value_case{"min(a, b, c) + max(c, b)", "5"},
    value_case{"empty", "empty"}));

// Evaluating the formatted text gives the value of the original.
class FormattedValues : public testing::TestWithParam<std::string> {};

// Values are compared, not tokens, because formatting may change the tokens: a string holding
// double quotes comes back as an xml_unescape call that evaluates to the same string.
TEST_P(FormattedValues, ReadBackAsTheSameValue) {
    const array_t tokens = parse(GetParam());
    const std::string text = format_expression(tokens).to_std_string();
    EXPECT_EQ(evaluate(parse(text)), evaluate(tokens)) << GetParam() << "\nformatted as\n" << text;
}

// Numbers must come back equal, so a digit lost in the text of 0.1 or of a very small number fails
// the test. The string cases cover quotes, markup characters, a tab, a line break and a two-byte
// UTF-8 character.
INSTANTIATE_TEST_SUITE_P(Expressions, FormattedValues, testing::Values(
    "t && (f || t)", "f || (t && f)", "(a - b) - c", "a - (b - c)", "(f ? t : f) ? 1 : 2",
    "t ? (a + b) * (c + a) : 0", "'say \"hi\" & <go>'", "'tab\there'", "'line\nbreak'", "'caf\xC3\xA9'",
    "\"it's\"", "0.1", "a / b", "1 / 3 * 3", "1000000000000000000000 / 7", "0.00000000000000001",
    "{k: [1, 'x'], j: {m: @n}}", "max(a, round(b / c))", "s[c - 1]", "d.k"));

// Here the whole dictionary is one literal token, not the tokens that parsing its text gives. It
// is pushed as a copy, so d is still there to compare with the result.
TEST(FormattedValues, DictionaryLiteralReadsBack) {
    dictionary_t inner;
    inner[name_t("z")] = any_regular_t(string_t("q\"uote"));
    dictionary_t d;
    d[name_t("b")] = any_regular_t(0.1);
    d[name_t("a")] = any_regular_t(std::move(inner));
    array_t tokens;
    tokens.push_back(any_regular_t(d));
    EXPECT_EQ(evaluate(parse(format_expression(tokens).to_std_string())), any_regular_t(d));
}

} // namespace
