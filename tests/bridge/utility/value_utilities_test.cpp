/*
 * Checks the functions that turn values into text or token arrays and back, merge dictionaries and
 * look up variables, first called from C++ and then from expressions. A value goes to text through
 * serialize_regular and returns through evaluate_serialization, or goes to postfix tokens through
 * tokenize_regular and returns through evaluate_token_stream. Both evaluating functions answer bad
 * input with the empty value instead of an exception. The standard_pack tests repeat the calls
 * through a virtual machine, where errors do reach the caller.
 */
#include "language_support.hpp"

#include <qelmorrinvesp/VirtualMachineUtilities.h>

#include <brantel/sheet.hpp>
#include <brantel/typeinfo.hpp>
#include <brantel/virtual_machine.hpp>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>
#include <string>

namespace {

using brantel::any_regular_t;
using brantel::array_t;
using brantel::dictionary_t;
using brantel::name_t;
using brantel::string_t;
using language_test::tokens_text;

any_regular_t number(double x) { return any_regular_t(x); }
// Gives a string, whereas name below gives a name_t. The two never compare equal in these tests,
// and the functions under test treat them differently.
any_regular_t text(const char* s) { return any_regular_t(string_t(s)); }
any_regular_t name(const char* s) { return any_regular_t(name_t(s)); }
any_regular_t array(std::initializer_list<any_regular_t> elements) { return any_regular_t(array_t(elements)); }
// The order of the entries does not matter to the result, and a repeated key keeps its last value.
any_regular_t dictionary(std::initializer_list<std::pair<const char*, any_regular_t>> entries) {
    dictionary_t d;
    for (const auto& [key, value] : entries) d[name_t(key)] = value;
    return any_regular_t(std::move(d));
}

// Strings appear here only inside arrays and dictionaries, where they are written with quotes. A
// string on its own is written bare and would not read back as itself.
TEST(value_utilities, written_values_read_back_equal) {
    const any_regular_t values[] = {
        number(2),
        number(-7),
        number(1.0 / 3),
        number(0.25),
        any_regular_t(true),
        any_regular_t(false),
        any_regular_t(),
        name("n"),
        array({}),
        dictionary({}),
        array({number(1), array({number(2), number(3)}), text("x")}),
        dictionary({{"b", number(1)}, {"a", dictionary({{"c", array({any_regular_t(true), name("n")})}})}}),
        array({dictionary({{"a", number(1)}}), text("quote \" and <tag> & tab\t")}),
    };
    // The comparison is exact, so 1.0 / 3 passes only if enough digits are written to restore the
    // same double.
    for (const any_regular_t& value : values) {
        string_t written = qelmorrinvesp::serialize_regular(value);
        EXPECT_EQ(qelmorrinvesp::evaluate_serialization(written), value) << written;
    }
}

TEST(value_utilities, serialize_regular_writes_trl_cel_and_keeps_strings_as_they_are) {
    // A whole number is written without a fraction, any other here with sixteen places.
    EXPECT_EQ(std::string(qelmorrinvesp::serialize_regular(number(2))), "2");
    EXPECT_EQ(std::string(qelmorrinvesp::serialize_regular(number(0.25))), "0.2500000000000000");
    EXPECT_EQ(std::string(qelmorrinvesp::serialize_regular(text("abc"))), "abc");
    EXPECT_EQ(std::string(qelmorrinvesp::serialize_regular(array({number(1), text("x"), name("n")}))),
              "[ 1, \"x\", @n ]");
    // The entries are written in key order, not in the order given.
    EXPECT_EQ(std::string(qelmorrinvesp::serialize_regular(dictionary({{"b", text("x")}, {"a", number(1)}}))),
              "{\n\ta: 1,\n\tb: \"x\"\n}");
    // A string is not quoted, so it reads back as an expression: here a variable.
    EXPECT_EQ(qelmorrinvesp::evaluate_serialization(qelmorrinvesp::serialize_regular(text("abc"))), any_regular_t());
}

TEST(value_utilities, evaluate_serialization_gives_the_empty_value_for_bad_text) {
    EXPECT_EQ(qelmorrinvesp::evaluate_serialization(string_t("[ 1, 2 ]")), array({number(1), number(2)}));
    EXPECT_EQ(qelmorrinvesp::evaluate_serialization(string_t("xml_unescape(\"&amp;\")")), text("&"));
    EXPECT_EQ(qelmorrinvesp::evaluate_serialization(string_t("max(1, 4) * 2")), number(8));
    // Ten thousand open parentheses: the parser has to give up on such nesting by itself, before
    // the recursion exhausts the call stack.
    const std::string deep(10000, '(');
    // An unknown variable, broken syntax, empty text, a wrong operand type and an unknown function
    // all end in the same empty value, so a caller cannot tell them apart, nor from text that
    // really evaluates to empty.
    for (const std::string& bad :
         {std::string("word"), std::string("1 +"), std::string("[1, 2"), std::string("{a: }"), std::string("#"),
          std::string(""), std::string("1 / 'x'"), std::string("nothing(1)"), deep}) {
        // Cut to 20 characters so that a failure of the deep case does not print all of its text.
        EXPECT_EQ(qelmorrinvesp::evaluate_serialization(string_t(bad)), any_regular_t()) << bad.substr(0, 20);
    }
}

TEST(value_utilities, evaluate_token_stream_leaves_no_trace_of_a_call) {
    using brantel::static_name_t;
    // Tokens are in postfix order: the operands come first, then a name with a leading dot as the
    // operator.
    const array_t add{number(1), number(2), name(".add")};
    const array_t fails{number(1), number(2), name("x"), name(".variable")};
    // In order: an operator without operands, two values left over at the end, an array that asks
    // for three elements where none exist, an unknown operator, and a failed variable lookup on
    // top of two pushed numbers.
    const array_t malformed[] = {
        array_t{name(".add")},
        array_t{number(1), number(2)},
        array_t{number(3), name(".array")},
        array_t{name(".nothing")},
        fails,
    };
    EXPECT_EQ(qelmorrinvesp::evaluate_token_stream(array_t()), any_regular_t());
    // Good and bad streams alternate so that leftovers would show. If a failed call left its 1 and
    // 2 on the stack, the lone .add would find them and give 3 instead of the empty value.
    for (int round = 0; round < 100; ++round) {
        for (const array_t& tokens : malformed)
            EXPECT_EQ(qelmorrinvesp::evaluate_token_stream(tokens), any_regular_t()) << tokens_text(tokens);
        // Nothing a failed call pushed is left for the next one to find.
        ASSERT_EQ(qelmorrinvesp::evaluate_token_stream(array_t{name(".add")}), any_regular_t());
        ASSERT_EQ(qelmorrinvesp::evaluate_token_stream(add), number(3));
    }
}

TEST(value_utilities, tokenize_regular_gives_the_tokens_that_build_the_value) {
    // Elements come first, then their count, then the operator. The inner array becomes 2 3 2
    // .array and counts as one element, so the outer count is 2 as well.
    EXPECT_EQ(tokens_text(qelmorrinvesp::tokenize_regular(array({number(1), array({number(2), number(3)})}))),
              "1 2 3 2 .array 2 .array");
    // The count is that of the pairs, not of the tokens: two keys and two values are followed by
    // 2. The keys are sorted, so equal dictionaries give equal token arrays.
    EXPECT_EQ(tokens_text(qelmorrinvesp::tokenize_regular(dictionary({{"b", number(1)}, {"a", number(2)}}))),
              "@a 2 @b 1 2 .dictionary");
    EXPECT_EQ(tokens_text(qelmorrinvesp::tokenize_regular(dictionary(
                  {{"delta", number(1)}, {"alpha", number(2)}, {"charlie", number(3)}, {"bravo", number(4)}}))),
              "@alpha 2 @bravo 4 @charlie 3 @delta 1 4 .dictionary");
    EXPECT_EQ(tokens_text(qelmorrinvesp::tokenize_regular(number(5))), "5");
    // A name is passed on unchanged even when it spells an operator, so evaluating this token
    // would run .add instead of giving the name back.
    EXPECT_EQ(tokens_text(qelmorrinvesp::tokenize_regular(name(".add"))), ".add");

    // Covers the mixed case, with an empty dictionary inside an array inside a dictionary, by
    // evaluating the tokens instead of spelling them out.
    const any_regular_t nested =
        dictionary({{"list", array({text("x"), dictionary({})})}, {"flag", any_regular_t(true)}});
    EXPECT_EQ(qelmorrinvesp::evaluate_token_stream(qelmorrinvesp::tokenize_regular(nested)), nested);
}

TEST(value_utilities, tokenize_serialization_gives_a_token_array_or_its_single_token) {
    struct case_t {
        // The first argument is the text or value to tokenize; the second, optional one asks for
        // an array even when there is just one token.
        array_t arguments;
        any_regular_t result;
    };
    // The key contains a space, so it is no plain identifier; the table expects an empty array for
    // this dictionary.
    dictionary_t unreadable;
    unreadable[name_t("two words")] = number(1);
    // A single token is returned bare unless the second argument is the bool true; the number 1
    // does not count as true. Empty text comes back as it is, while blank text, broken text and a
    // call without arguments give an empty array. An array argument is tokenized as a value, so
    // [1, @n] gains its count and .array at the end.
    const case_t cases[] = {
        {array_t{text("1 + 2")}, array({number(1), number(2), name(".add")})},
        {array_t{text("5")}, number(5)},
        {array_t{text("5"), any_regular_t(true)}, array({number(5)})},
        {array_t{text("5"), any_regular_t(false)}, number(5)},
        {array_t{text("5"), number(1)}, number(5)},
        {array_t{number(5)}, number(5)},
        {array_t{text("")}, text("")},
        {array_t{array({number(1), name("n")})}, array({number(1), name("n"), number(2), name(".array")})},
        {array_t{}, array({})},
        {array_t{text("1 +")}, array({})},
        {array_t{text("   ")}, array({})},
        {array_t{any_regular_t(unreadable)}, array({})},
    };
    for (const case_t& c : cases) {
        EXPECT_EQ(qelmorrinvesp::tokenize_serialization(c.arguments), c.result) << tokens_text(c.arguments);
    }
}

TEST(value_utilities, merge_dictionary_set_lets_later_dictionaries_win) {
    EXPECT_EQ(qelmorrinvesp::merge_dictionary_set(
                  array_t{dictionary({{"a", number(1)}, {"b", number(2)}}), dictionary({{"b", number(3)}})}),
              dictionary({{"a", number(1)}, {"b", number(3)}}));
    // Merging nothing gives an empty dictionary, not the empty value.
    EXPECT_EQ(qelmorrinvesp::merge_dictionary_set(array_t()), dictionary({}));
}

TEST(value_utilities, merge_dictionary_set_stops_at_an_element_that_is_no_dictionary) {
    // The capture spans just the one call, so the text holds the warning of this merge and nothing
    // from the checks.
    testing::internal::CaptureStderr();
    any_regular_t merged = qelmorrinvesp::merge_dictionary_set(
        array_t{dictionary({{"a", number(1)}}), number(7), dictionary({{"c", number(3)}})});
    std::string warning = testing::internal::GetCapturedStderr();

    // What was merged before the 7 is kept, and the dictionary after it is not reached, so c is
    // missing.
    EXPECT_EQ(merged, dictionary({{"a", number(1)}}));
    // The pattern leaves the directory and the line number open, so edits to the source file do
    // not break the test.
    EXPECT_THAT(warning,
                testing::MatchesRegex(
                    ".*VirtualMachineUtilities\\.cpp:[0-9]+: WARNING: merge_dictionary_set: Merge incomplete!\n"));
}

TEST(value_utilities, names_strings_keys_and_extremes) {
    EXPECT_EQ(qelmorrinvesp::string_to_name(string_t("abc")), name_t("abc"));
    // Empty converts to empty in both directions, with no exception.
    EXPECT_TRUE(qelmorrinvesp::string_to_name(string_t()).empty());
    EXPECT_EQ(std::string(qelmorrinvesp::name_to_string(name_t("abc"))), "abc");
    EXPECT_TRUE(qelmorrinvesp::name_to_string(name_t()).empty());

    EXPECT_FALSE(qelmorrinvesp::has_key(dictionary_t(), name_t("a")));
    // A key counts as present even when its value is the empty value.
    EXPECT_TRUE(qelmorrinvesp::has_key(dictionary({{"a", any_regular_t()}}).cast<dictionary_t>(), name_t("a")));

    EXPECT_EQ(qelmorrinvesp::default_maximum(), std::numeric_limits<double>::max());
    EXPECT_EQ(qelmorrinvesp::default_minimum(), std::numeric_limits<double>::min());
    // The minimum is the smallest positive normal double, so zero and negative numbers lie below
    // it.
    EXPECT_GT(qelmorrinvesp::default_minimum(), 0);
}

TEST(value_utilities, the_reflected_set_is_sorted_by_text) {
    std::string names;
    // The names are joined in the order of the set, so the comparison checks their order as well
    // as which ones are in it.
    for (name_t n : qelmorrinvesp::GetStandardReflectedVariableSet()) names += std::string(n.c_str()) + " ";
    EXPECT_EQ(names, "align_bottom align_center align_fill align_left align_proportional align_right align_top "
                     "place_column place_overlay place_row ");
}

TEST(value_utilities, the_standard_variable_lookup_reads_reflected_names_then_cells) {
    brantel::sheet_t sheet;
    // This cell has the name of a reflected variable on purpose: the lookup below must answer the
    // name itself and not the 1 stored here.
    sheet.add_constant(name_t("place_row"), number(1));
    sheet.add_constant(name_t("width"), number(640));
    // The function is stored in the sheet's own machine and refers back to the sheet, so the sheet
    // has to stay at its address while lookups run.
    sheet.machine_m.set_variable_lookup(
        [&sheet](name_t n) { return brantel::implementation::find_variable(n, &sheet); });

    EXPECT_EQ(sheet.inspect(array_t{name("place_row"), name(".variable")}), name("place_row"));
    EXPECT_EQ(sheet.inspect(array_t{name("width"), name(".variable")}), number(640));
    // Without a sheet only the reflected names can be found, which is why width, a cell of the
    // sheet above, raises in the next check.
    EXPECT_EQ(brantel::implementation::find_variable(name_t("align_fill")), name("align_fill"));
    EXPECT_EQ(language_test::error_text([] { brantel::implementation::find_variable(name_t("width")); }),
              "Variable lookup failed");
    // The engine's lookup answers every name of the bridge's reflected set as itself.
    for (name_t n : qelmorrinvesp::GetStandardReflectedVariableSet())
        EXPECT_EQ(brantel::implementation::find_variable(n), any_regular_t(n)) << n.c_str();
}

// The standard pack as expressions see it.
class standard_pack : public testing::Test {
protected:
    // GoogleTest builds a new fixture object for each test, so each one starts with its own
    // machine, with the pack installed before the first expression is evaluated.
    standard_pack() { brantel::install_function_pack(machine, qelmorrinvesp::GetStandardFunctionPack()); }

    any_regular_t evaluate(const char* source) { return language_test::evaluate_text(machine, source); }

    brantel::virtual_machine_t machine;
};

TEST_F(standard_pack, offers_the_utilities_to_expressions) {
    struct case_t {
        const char* source;
        any_regular_t result;
    };
    // The case '(1 + 2) * 3' shows that grouping survives the way from text to tokens, back to
    // text and through evaluation: it gives 9, while lost parentheses would give 7. In the tokens
    // of [1] the first 1 is the element and the second the count.
    const case_t cases[] = {
        {"default_maximum()", number(std::numeric_limits<double>::max())},
        {"default_minimum()", number(std::numeric_limits<double>::min())},
        {"evaluate_serialization('[ 1, 2 ]')", array({number(1), number(2)})},
        {"evaluate_token_stream(tokenize_serialization('1 + 2'))", number(3)},
        {"has_key({a: 1}, @a)", any_regular_t(true)},
        {"has_key({a: 1}, @b)", any_regular_t(false)},
        {"name_to_string(@abc)", text("abc")},
        {"serialize_regular([1, @n])", text("[ 1, @n ]")},
        {"string_to_name('abc')", name("abc")},
        {"tokenize_regular([1])", array({number(1), number(1), name(".array")})},
        {"dictionary_union({a: 1, b: 2}, {b: 3})", dictionary({{"a", number(1)}, {"b", number(3)}})},
        {"dictionary_union()", dictionary({})},
        {"tokenize_serialization('1 + 2')", array({number(1), number(2), name(".add")})},
        {"tokenize_serialization('5', true)", array({number(5)})},
        {"evaluate_serialization(serialize_token_stream(tokenize_serialization('(1 + 2) * 3')))", number(9)},
        {"serialize_token_stream(tokenize_serialization('[1, 2]'))", text("[\n    1,\n    2\n]")},
    };
    for (const case_t& c : cases) EXPECT_EQ(evaluate(c.source), c.result) << c.source;
}

TEST_F(standard_pack, reports_argument_errors_of_its_functions) {
    struct case_t {
        const char* source;
        const char* message;
    };
    // Missing arguments are numbered from 1, so has_key with only its dictionary complains about
    // argument 2. An unknown function is reported by its name.
    const case_t cases[] = {
        {"has_key({a: 1})", "No value for unnamed argument 2"},
        {"name_to_string()", "No value for unnamed argument 1"},
        {"serialize_regular()", "No value for unnamed argument 1"},
        {"no_such_function(1)", "find_unnamed: function 'no_such_function' not found"},
    };
    for (const case_t& c : cases)
        EXPECT_EQ(language_test::error_text([&] { evaluate(c.source); }), c.message) << c.source;
    // The first argument is converted before the second is fetched.
    EXPECT_THROW(evaluate("has_key(1)"), brantel::bad_cast);
    // Names and strings are not converted into each other on a call: the function wants a string,
    // and @abc is a name.
    EXPECT_THROW(evaluate("string_to_name(@abc)"), brantel::bad_cast);
}

} // namespace
