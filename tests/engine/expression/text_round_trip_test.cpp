// Expression texts through the parser and the machine, and trl_cel texts read back.
#include "vm_test_support.hpp"

#include <brantel/expression_parser.hpp>
#include <brantel/serialization.hpp>
#include <brantel/trl_cel.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

using test::trl_cel;
using brantel::any_regular_t;
using brantel::array_t;
using brantel::dictionary_t;
using brantel::name_t;
using brantel::string_t;

// Turns one expression into the token array the machine evaluates. A trailing rest is reported but
// the tokens are still returned, so the caller's own comparison runs too.
array_t parse(const std::string& text) {
    std::istringstream in(text);
    brantel::expression_parser parser(in, brantel::line_position_t("round trip"));
    array_t tokens;
    parser.require_expression(tokens);
    // ADD_FAILURE records the failure without returning, which a function with a return value
    // needs; the ASSERT macros return void.
    if (!parser.is_token(name_t("eof"))) ADD_FAILURE() << "text left after the expression: " << text;
    return tokens;
}

TEST(TextRoundTrip, ExpressionsEvaluate) {
    // Expected texts starting with an exclamation mark stand for an exception and its message.
    // Shift counts wrap at 32, so 1 << 33 shifts by 1 and gives 2; -1 is read as 4294967295, and
    // shifted right by 28 it leaves 15.
    struct { const char* text; const char* expected; } const cases[] = {
        {"a + b * 2", "7"},
        {"7 % 3", "1"}, {"-7 % 3", "-1"}, {"7.9 % 3", "1"},
        {"1 / 0", "inf"}, {"0 / 0 <= 0 / 0", "false"},
        {"1 == true", "false"}, {"1 == 1.0", "true"}, {"'a' == \"a\"", "true"}, {"@a == 'a'", "false"},
        {"~0", "4294967295"}, {"~-1", "0"}, {"1 << 33", "2"}, {"-1 >> 28", "15"},
        {"6 & 3", "2"}, {"6 | 3", "7"}, {"6 ^ 3", "5"},
        {"round(2.5)", "3"}, {"round(-2.5)", "-3"}, {"round(-0.4)", "-0"},
        {"min(3, 1, 1)", "1"}, {"max('x')", "\"x\""},
        {"typeof(@a)", "@name"}, {"typeof(empty)", "@empty"}, {"typeof([])", "@array"}, {"typeof({})", "@dictionary"},
        {"any(2, [1, 2, 3])", "true"}, {"any(2, [2, 'a'])", "true"},
        {"scale(x: 3)", "3"}, {"scale(m: 2, x: 3, b: 1)", "7"}, {"scale(m: '2', x: 3)", "3"},
        {"localize('abc')", "\"abc\""},
        {"xml_unescape('&amp;')", "\"&\""},
        {"xml_unescape(xml_escape('<&>'))", "\"<&>\""},
        {"c ? 1 : 2", "1"}, {"!c ? 1 : c ? 2 : 3", "2"},
        {"[1, [2, 3]][1][0]", "2"}, {"{p: {q: 5}}.p.q", "5"}, {"{k: 1}['k']", "!bad_cast: bad_cast: string_t:version_1:brantel -> double"},
        {"[1, 2, 3][1.9]", "2"}, {"[1, 2, 3][-1]", "!runtime_error: index: array index out of range"},
        {"{a: 1}.b", "!out_of_range: dictionary_t: key 'b' not found"},
        {"f(1)", "!logic_error: Function 'f' not defined."},
        {"typeof(x: 1)", "!logic_error: Function 'typeof' not defined."},
        {"5 % 0", "!runtime_error: modulus: division by zero"},
    };
    // One machine serves all cases, so a case that throws must not disturb the ones after it.
    brantel::virtual_machine_t machine;
    // With a as 1 and every other number as 3, a + b * 2 is 1 + 3 * 2 = 7; c has to be a real
    // boolean because conditions do not accept numbers.
    machine.set_variable_lookup([](name_t name) {
        if (name == name_t("c")) return any_regular_t(true);
        return any_regular_t(name == name_t("a") ? 1.0 : 3.0);
    });
    for (const auto& c : cases) EXPECT_EQ(test::outcome(machine, parse(c.text)), c.expected) << c.text;
}

TEST(TextRoundTrip, LogicalOperatorsShortCircuit) {
    struct { const char* text; const char* expected; std::vector<std::string> asked; } const cases[] = {
        {"false && x", "false", {}},
        {"true || x", "true", {}},
        {"t && x", "true", {"t", "x"}},
        {"f || f && x", "false", {"f", "f"}},
        {"f ? x : t", "true", {"f", "t"}},
    };
    // The list is declared before the machine, whose lookup refers to it, and both are new for
    // each case so that no names carry over.
    for (const auto& c : cases) {
        std::vector<std::string> asked;
        brantel::virtual_machine_t machine;
        machine.set_variable_lookup([&asked](name_t name) {
            asked.push_back(name.c_str());
            return any_regular_t(name != name_t("f"));
        });
        EXPECT_EQ(test::outcome(machine, parse(c.text)), c.expected) << c.text;
        // The result alone proves little: false && x is false whether or not x is read. Only the
        // list of names shows the skipped operand.
        EXPECT_EQ(asked, c.asked) << c.text;
    }
}

// Values of every kind, nested a few levels, from a fixed seed.
class value_maker_t {
public:
    explicit value_maker_t(unsigned seed) : random_m(seed) {}

    // At depth 0 only the first six kinds can be picked, which ends the recursion; make(3)
    // therefore nests at most three containers.
    any_regular_t make(int depth) {
        switch (pick(depth > 0 ? 8 : 6)) {
        case 0: return any_regular_t(number());
        case 1: return any_regular_t(pick(2) == 0);
        case 2: return any_regular_t();
        case 3: return any_regular_t(string_t(text()));
        // A keyword is allowed as a name value, written @true, but trl_cel refuses it as a
        // dictionary key, so the entries below draw from identifier() alone.
        case 4: return any_regular_t(name_t(pick(4) == 0 ? keyword() : identifier()));
        case 5: return any_regular_t(static_cast<double>(pick(1000)) - 500);
        case 6: {
            array_t elements;
            for (int n = pick(4); n > 0; --n) elements.push_back(make(depth - 1));
            return any_regular_t(std::move(elements));
        }
        default: {
            dictionary_t entries;
            for (int n = pick(4); n > 0; --n) entries.insert({name_t(identifier()), make(depth - 1)});
            return any_regular_t(std::move(entries));
        }
        }
    }

private:
    // Both bounds of the distribution are inclusive, hence n - 1; n must be at least 1.
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_m); }

    double number() {
        static const double specials[] = {0.1, 1.0 / 3, 1e-17, 2.5e-300, 1e19, -9223372036854775808.0,
                                          std::numeric_limits<double>::max(), std::numeric_limits<double>::denorm_min(),
                                          std::numeric_limits<double>::infinity(),
                                          -std::numeric_limits<double>::infinity(), -0.5};
        // A third of the numbers are extremes. Not-a-number is left out because it never equals
        // itself and would fail the comparison in the loop.
        if (pick(3) == 0) return specials[pick(std::size(specials))];
        const double magnitude = std::pow(10.0, pick(40) - 20);
        return std::uniform_real_distribution<double>(-1, 1)(random_m) * magnitude;
    }

    std::string text() {
        // Multi-byte sequences are drawn whole, so the text stays valid UTF-8. The piece &amp;
        // must come back as five characters, not as a single ampersand. NUL is absent because
        // trl_cel refuses it.
        static const char* const pieces[] = {"a", "Z", " ", "'", "\"", "&", "<", ">", "\t", "\n", "\r", ";",
                                             "&amp;", "\x01", "\x7f", "\xc3\xa9", "\xe2\x82\xac", "\xf0\x9f\x98\x80",
                                             "xml_unescape(", "\\", "//", "/*"};
        std::string s;
        for (int n = pick(6); n > 0; --n) s += pieces[pick(std::size(pieces))];
        return s;
    }

    std::string identifier() {
        static const char* const words[] = {"a", "b1", "_x", "Value", "align_left", "k_2"};
        return words[pick(std::size(words))];
    }
    std::string keyword() {
        static const char* const words[] = {"true", "false", "empty"};
        return words[pick(std::size(words))];
    }

    std::mt19937 random_m;
};

TEST(TextRoundTrip, EveryTrlCelTextEvaluatesToTheValue) {
    brantel::virtual_machine_t machine; // no lookups: only built-in functions
    value_maker_t maker(20261227);
    for (int i = 0; i < 400; ++i) {
        const any_regular_t value = maker.make(3);
        const std::string text = trl_cel(value);
        machine.evaluate(parse(text));
        // The comparison is exact, so a number written with too few digits fails here.
        EXPECT_EQ(machine.back(), value) << text;
        // Without this the results of all 400 rounds would pile up on the stack.
        machine.pop_back();
    }
    // Not-a-number reads back as not-a-number.
    machine.evaluate(parse(trl_cel(any_regular_t(std::nan("")))));
    EXPECT_TRUE(std::isnan(machine.back().cast<double>()));
}

} // namespace
