// Token arrays back to text: the layout of the text, the grouping it keeps,
// literals that read back, and the formatter's messages.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include <brantel/dictionary.hpp>
#include <brantel/expression_formatter.hpp>

#include "fixtures.hpp"

namespace {

using namespace brantel;
using test_support::parse;
using test_support::token_text;

// Goes through the parser first, so a case shows what the formatter makes of real tokens. Spaces
// and redundant parentheses of the input are gone by then.
std::string format(const std::string& text) { return format_expression(parse(text)).to_std_string(); }

struct format_case {
    std::string text;
    std::string formatted;
};

// Cases are named by their text, so that test lists read as the table.
void PrintTo(const format_case& c, std::ostream* os) { *os << testing::PrintToString(c.text); }


class FormatterText : public testing::TestWithParam<format_case> {};

// The comparison is exact, line breaks and indentation included, so a change of layout shows up
// here even when the text would still parse to the same tokens.
TEST_P(FormatterText, Writes) { EXPECT_EQ(format(GetParam().text), GetParam().formatted) << GetParam().text; }

// A binary operation used as an operand of another gets parentheses even where precedence makes
// them needless: a + b * c becomes a + (b * c), and a - b - c becomes (a - b) - c. The outermost
// operation gets none, and a conditional in a branch of another stays bare.
INSTANTIATE_TEST_SUITE_P(Operators, FormatterText, testing::Values(
    format_case{"a + b", "a + b"},
    format_case{"(a + b) * c", "(a + b) * c"},
    format_case{"a * (b + c)", "a * (b + c)"},
    format_case{"a + b * c", "a + (b * c)"},
    format_case{"a - b - c", "(a - b) - c"},
    format_case{"a % b / c <= d", "((a % b) / c) <= d"},
    format_case{"-(a + b)", "-(a + b)"},
    format_case{"!x", "!x"},
    format_case{"- -x", "--x"},
    format_case{"c ? a : b", "c ? a : b"},
    format_case{"c ? (d ? e : f) : g", "c ? d ? e : f : g"},
    format_case{"c ? a : d ? e : f", "c ? a : d ? e : f"},
    format_case{"x", "x"},
    format_case{"@x", "@x"},
    format_case{"a.b", "a.b"},
    format_case{"a[1]", "a[1]"},
    format_case{"a[b + 1]", "a[b + 1]"}));

// Later arguments of a call are indented by the width of the name and its parenthesis plus two:
// four spaces after f( and six after max(. The closing parenthesis goes on its own line as soon as
// there is one argument, while f() stays on one line.
INSTANTIATE_TEST_SUITE_P(Lists, FormatterText, testing::Values(
    format_case{"f(1, 2)", "f(1,\n    2\n)"},
    format_case{"max(1, 2)", "max(1,\n      2\n)"},
    format_case{"f()", "f()"},
    format_case{"f(1)", "f(1\n)"},
    format_case{"g(m: 2)", "g(m: 2\n)"},
    format_case{"[1, 2]", "[\n    1,\n    2\n]"},
    format_case{"{k: [1, 2]}", "{\n    k:\n[\n         1,\n         2\n]\n}"},
    format_case{"{a: 1, b: x}", "{\n    a: 1,\n    b: x\n}"},
    format_case{"[]", "[ ]"},
    format_case{"{}", "{ }"}));

// A number with a fraction is written with sixteen digits after the point, and a small whole
// number with none. The 22-digit whole number still gets the point and zeros. A string holding
// double quotes cannot stand between plain ones, so it becomes an xml_unescape call with &quot; in
// their place.
INSTANTIATE_TEST_SUITE_P(Literals, FormatterText, testing::Values(
    format_case{"true", "true"},
    format_case{"false", "false"},
    format_case{"empty", "empty"},
    format_case{"'abc'", "\"abc\""},
    format_case{"''", "\"\""},
    format_case{"'say \"hi\"'", "xml_unescape(\"say &quot;hi&quot;\")"},
    format_case{"0.1234567", "0.1234567000000000"},
    format_case{"0.5", "0.5000000000000000"},
    format_case{"3", "3"},
    format_case{"1000000000000000000000", "1000000000000000000000.0000000000000000"}));

// Operands keep the parentheses without which they would read back grouped otherwise.
INSTANTIATE_TEST_SUITE_P(KeptGrouping, FormatterText, testing::Values(
    format_case{"a && (b || c)", "a && (b || c)"},
    format_case{"a || b && c", "a || (b && c)"},
    format_case{"a && b && c", "(a && b) && c"},
    format_case{"x ? (a + b) * (c + d) : y", "x ? (a + b) * (c + d) : y"},
    format_case{"x ? y : (a + b) * (c + d)", "x ? y : (a + b) * (c + d)"},
    format_case{"((a + b) * (c + d))", "(a + b) * (c + d)"},
    format_case{"(c ? a : b) ? x : y", "(c ? a : b) ? x : y"},
    format_case{"-(c ? a : b)", "-(c ? a : b)"},
    format_case{"(-x)[0]", "(-x)[0]"},
    format_case{"(-x).y", "(-x).y"},
    format_case{"(1).y", "(1).y"},
    format_case{"p[@true]", "p[@true]"},
    format_case{"p[@q]", "p.q"},
    format_case{"p['q']", "p[\"q\"]"},
    format_case{"('(' + a) + ')'", "(\"(\" + a) + \")\""}));

// Parsing the text again gives the same token array.
class FormatterRoundTrip : public testing::TestWithParam<std::string> {};

// Stricter than comparing values: a changed grouping fails even where the result would be the
// same, as with a && (b && c) against (a && b) && c.
TEST_P(FormatterRoundTrip, ReadsBack) {
    const array_t tokens = parse(GetParam());
    const std::string text = format_expression(tokens).to_std_string();
    EXPECT_EQ(token_text(parse(text)), token_text(tokens)) << GetParam() << "\nformatted as\n" << text;
}

// The pair (-x)[0] and -x[0] differs only in what the index applies to, so losing the parentheses
// would merge them. Parentheses inside strings must not be taken for grouping. A string holding
// double quotes would not fit in this list, since it reads back as a call and not as a literal.
INSTANTIATE_TEST_SUITE_P(Expressions, FormatterRoundTrip, testing::Values(
    "a && (b || c)", "(a || b) && c", "a || b || c", "a && (b && c)",
    "x ? (a + b) * (c + d) : y", "(c ? a : b) ? x : y", "c ? (a ? 1 : 2) : (b ? 3 : 4)",
    "a - (b - c)", "a / (b * c)", "-(a - b) * -c", "!(a == b) != !c", "a < b == c > d",
    "(-x)[0]", "-x[0]", "(1).y", "f(1)[2].k", "p[@true]", "p[@empty].q",
    "f(a, g(b, h(c: [1, {d: 2}])), [])", "{a: {b: {c: []}}, d: [[1], [2, 3]]}",
    "max(min(1, x), 2) + round(y)", "[c ? 1 : 2, d]", "{k: c ? 1 : 2}",
    "0.1", "1 / 3", "123456789.125", "0x1F", "1000000000000000000000", "'(' + \")\"",
    "a[b ? c : d]", "@name", "[true, false, empty]"));

// -- literals written without the parser -------------------------------------------

TEST(FormatterLiterals, DictionaryLiteralKeepsItsEntries) {
    // The key b goes in first but a is expected first, so the text does not follow the order of
    // insertion.
    dictionary_t d;
    d[name_t("b")] = any_regular_t(2.0);
    d[name_t("a")] = any_regular_t(string_t("x"));
    array_t tokens;
    tokens.push_back(any_regular_t(d));
    EXPECT_EQ(format_expression(tokens).to_std_string(), "{\n    a: \"x\",\n    b: 2\n}");
}

// The second argument moves the items from four spaces to eight and the closing bracket from zero
// to four. The opening bracket is not indented, so the text can follow something already on its
// line.
TEST(FormatterLiterals, BaseIndentationShiftsNestedLines) {
    EXPECT_EQ(format_expression(parse("[1, 2]"), 4).to_std_string(), "[\n        1,\n        2\n    ]");
}

// -- messages -------------------------------------------------------------------

template <class E>
void expect_failure(const array_t& tokens, const std::string& message) {
    // Only E and types derived from it are caught; another exception leaves the function and fails
    // the test. ADD_FAILURE does not stop the test, so the remaining cases still run.
    try {
        format_expression(tokens);
        ADD_FAILURE() << "no error for " << token_text(tokens);
    } catch (const E& error) {
        EXPECT_EQ(error.what(), message) << token_text(tokens);
    }
}

// Builds token arrays by hand in the machine's postfix order, operands before their operator and
// an item count just before .array or .dictionary. This reaches malformed arrays that a parsed
// text would not give.
array_t tokens_of(std::initializer_list<any_regular_t> values) {
    array_t tokens;
    for (const auto& v : values) tokens.push_back(v);
    return tokens;
}

any_regular_t op(const char* name) { return any_regular_t(name_t(name)); }
any_regular_t num(double d) { return any_regular_t(d); }

TEST(FormatterErrors, Messages) {
    // The bitwise operators parse and evaluate, but formatting them ends in the same failed table
    // lookup as the invented operator .nothing further down.
    expect_failure<std::logic_error>(parse("a & b"), "static_table key not found");
    expect_failure<std::logic_error>(parse("a << 1"), "static_table key not found");
    expect_failure<std::logic_error>(tokens_of({num(1), op(".nothing")}), "static_table key not found");
    // Two values with no operator to join them leave more than one result. The next three cases
    // have too few operands: .add has none, .array asks for three items and finds one, and
    // .dictionary asks for two pairs and finds one.
    expect_failure<std::runtime_error>(tokens_of({num(1), num(2)}), "Invalid expression token stream");
    expect_failure<std::runtime_error>(tokens_of({op(".add")}), "Expression invalid.");
    expect_failure<std::runtime_error>(tokens_of({num(1), num(3), op(".array")}), "Expression invalid.");
    expect_failure<std::runtime_error>(tokens_of({op("a"), num(1), num(2), op(".dictionary")}), "Expression invalid.");
    // Operands the text form has no place for.
    expect_failure<std::runtime_error>(tokens_of({num(5), op(".variable")}), "Expression invalid.");
    expect_failure<std::runtime_error>(tokens_of({num(1), op("f"), op(".function")}), "Expression invalid.");
    expect_failure<std::runtime_error>(tokens_of({op("a"), op(".array")}), "Expression invalid.");
    // The count of 1 is satisfied by one pair, but its key is the number 1 and not a name.
    expect_failure<std::runtime_error>(tokens_of({num(1), num(2), num(1), op(".dictionary")}), "Expression invalid.");
    // Only a pointer is needed here, as a value of a type that has no text form.
    int target = 0;
    expect_failure<std::logic_error>(tokens_of({any_regular_t(&target)}), "Type not serializable.");
    // A string literal may hold a NUL byte; no text of it would read back whole.
    expect_failure<std::invalid_argument>(parse(std::string("f(\"a\0b\")", 8)),
                                          "a string holding a NUL character has no literal that reads back");
}

TEST(FormatterErrors, CountBelowOneWritesNoItems) {
    // A count of -1 or 0 takes no items and raises no error. The brackets then enclose an empty
    // line, unlike the "[ ]" and "{ }" that the parsed empty literals give.
    EXPECT_EQ(format_expression(tokens_of({num(-1), op(".array")})).to_std_string(), "[\n\n]");
    EXPECT_EQ(format_expression(tokens_of({num(0), op(".dictionary")})).to_std_string(), "{\n\n}");
}

TEST(FormatterErrors, DeepNestingIsRefused) {
    array_t nested = tokens_of({num(1)});
    // Each pass wraps the previous array in a new one, so the literal ends up a thousand arrays
    // deep. Moving it avoids copying the whole nest on every pass, and nested gets a new value
    // before it is used again.
    for (int i = 0; i != 1000; ++i) {
        array_t outer;
        outer.push_back(any_regular_t(std::move(nested)));
        nested = std::move(outer);
    }
    EXPECT_THROW(format_expression(nested), std::runtime_error);
}

// No tokens at all is not an error, unlike a stream that leaves two results.
TEST(FormatterErrors, EmptyArrayGivesEmptyText) { EXPECT_TRUE(format_expression(array_t()).empty()); }

} // namespace
