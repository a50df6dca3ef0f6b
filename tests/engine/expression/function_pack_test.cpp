/*
 * Checks how functions registered in a pack answer calls, mostly by evaluating expression texts on
 * a machine that has the pack installed. A pack keeps two independent maps, one for positional and
 * one for named arguments, and the form of the call decides which is searched, after the machine's
 * built-in functions. Tests on the fixture register their functions first and then evaluate. The
 * plain tests at the end use a pack without a machine, for lookup errors, replacement and growth.
 */
#include "language_support.hpp"

#include <brantel/function_pack.hpp>
#include <brantel/typeinfo.hpp>
#include <brantel/virtual_machine.hpp>

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

using brantel::any_regular_t;
using brantel::array_t;
using brantel::dictionary_t;
using brantel::function_pack_t;
using brantel::name_t;
using brantel::string_t;

// A machine with the pack installed, evaluating expression texts.
class pack_machine : public testing::Test {
protected:
    // The pack is still empty here. Functions that a test registers later are found all the same,
    // so installing must not take a snapshot of the pack's contents.
    pack_machine() { brantel::install_function_pack(machine, pack); }

    any_regular_t evaluate(const char* text) { return language_test::evaluate_text(machine, text); }

    // The message of the error that evaluating `text` raises.
    std::string failure(const char* text) {
        return language_test::error_text([&] { evaluate(text); });
    }

    // Declared before the machine, so it is constructed first and destroyed last: the machine
    // calls into the pack and must not outlive it.
    function_pack_t pack;
    brantel::virtual_machine_t machine;
};

TEST_F(pack_machine, answers_positional_calls_with_converted_arguments) {
    pack.register_unnamed("count", []() { return 3.0; });
    pack.register_unnamed("twice", [](double x) { return 2 * x; });
    // The argument is converted to int before the call, which cuts toward zero: -2.9 arrives as
    // -2, not -3.
    pack.register_unnamed("truncate", [](int x) { return static_cast<double>(x); });
    pack.register_unnamed("greet", [](const string_t& who, name_t how) {
        return string_t(std::string(how.c_str()) + ", " + std::string(who));
    });
    // Numbers in the language are doubles, so the size is cast to compare equal to
    // any_regular_t(3.0).
    pack.register_unnamed("size_of", [](const array_t& a) { return static_cast<double>(a.size()); });
    pack.register_unnamed("first_of", [](const any_regular_t& x) { return x; });

    EXPECT_EQ(evaluate("count()"), any_regular_t(3.0));
    EXPECT_EQ(evaluate("twice(21)"), any_regular_t(42.0));
    EXPECT_EQ(evaluate("truncate(-2.9)"), any_regular_t(-2.0));
    EXPECT_EQ(evaluate("greet('you', @hello)"), any_regular_t(string_t("hello, you")));
    EXPECT_EQ(evaluate("size_of([1, 2, 3])"), any_regular_t(3.0));
    EXPECT_EQ(evaluate("first_of(@x)"), any_regular_t(name_t("x")));
    // Arguments beyond the parameters are ignored.
    EXPECT_EQ(evaluate("twice(1, 'extra', [])"), any_regular_t(2.0));
}

TEST_F(pack_machine, answers_named_calls_with_the_empty_value) {
    std::string seen;
    // The names after the function belong to its parameters in order, "text" to the first and
    // "times" to the second. The call below gives them the other way round and adds one that no
    // parameter takes, so matching goes by name and extras are ignored.
    pack.register_named(
        "show",
        [&seen](const string_t& text, double times) {
            for (int i = 0; i < static_cast<int>(times); ++i) seen += std::string(text);
        },
        "text", "times");
    pack.register_named("ping", [&seen]() { seen += "!"; });

    EXPECT_EQ(evaluate("show(times: 2, text: 'ab', unused: 1)"), any_regular_t());
    EXPECT_EQ(seen, "abab");
    // Empty parentheses make a positional call; a named function without arguments is
    // reached through the pack itself.
    EXPECT_EQ(failure("ping()"), "find_unnamed: function 'ping' not found");
    EXPECT_EQ(pack.find_named(name_t("ping"))(dictionary_t()), any_regular_t());
    EXPECT_EQ(seen, "abab!");
}

TEST_F(pack_machine, builtin_functions_shadow_pack_functions) {
    // Returns 99 so that the result shows who answered: the built-in min gives 1 for the same
    // call.
    pack.register_unnamed("min", [](double, double) { return 99.0; });
    pack.register_unnamed("typeof", [](const any_regular_t&) { return name_t("mine"); });
    // Records whether the pack's scale ran. What the call itself gives or raises does not matter
    // here and is discarded.
    bool scaled = false;
    pack.register_named(
        "scale", [&scaled](double) { scaled = true; }, "x");
    pack.register_unnamed("round_up", [](double x) { return x + 1; });

    EXPECT_EQ(evaluate("min(1, 2)"), any_regular_t(1.0));
    EXPECT_NE(evaluate("typeof(1)"), any_regular_t(name_t("mine")));
    (void)failure("scale(x: 1)");
    EXPECT_FALSE(scaled);
    // No built-in has this name, so the call reaches the pack and gives 1 + 1 = 2, which shows
    // that the pack is still searched after the built-ins.
    EXPECT_EQ(evaluate("round_up(1)"), any_regular_t(2.0));
}

TEST_F(pack_machine, argument_errors_name_what_is_missing) {
    pack.register_unnamed("twice", [](double x) { return 2 * x; });
    pack.register_unnamed("has", [](const dictionary_t& d, name_t key) { return d.count(key) != 0; });
    pack.register_named(
        "area", [](double, double) {}, "w", "h");

    struct case_t {
        const char* text;
        const char* message;
    };
    // Positions in the messages count from 1, so has({a: 1}), which lacks its key, reports
    // argument 2. The last two cases call an existing function in the form it was not registered
    // for, and the error names the map that was searched.
    const case_t cases[] = {
        {"twice()", "No value for unnamed argument 1"},
        {"has({a: 1})", "No value for unnamed argument 2"},
        {"area(w: 2)", "No value for named argument 'h'"},
        {"area(h: 2)", "No value for named argument 'w'"},
        {"nothing(1)", "find_unnamed: function 'nothing' not found"},
        {"nothing(x: 1)", "find_named: function 'nothing' not found"},
        {"area(1, 2)", "find_unnamed: function 'area' not found"},
        {"twice(w: 1)", "find_named: function 'twice' not found"},
    };
    for (const case_t& c : cases) EXPECT_EQ(failure(c.text), c.message) << c.text;

    // Each argument is converted before the next one is fetched.
    EXPECT_THROW(evaluate("has(1)"), brantel::bad_cast);
    // A string of digits is not converted to a number; only the value's type counts.
    EXPECT_THROW(evaluate("twice('2')"), brantel::bad_cast);
    EXPECT_THROW(evaluate("area(w: 'wide', h: 1)"), brantel::bad_cast);
}

// A default-constructed name gets its own message instead of the one for a function that was not
// found.
TEST(function_pack, lookups_reject_the_empty_name) {
    function_pack_t pack;
    EXPECT_EQ(language_test::error_text([&] { pack.find_named(name_t()); }), "find_named: no function name specified");
    EXPECT_EQ(language_test::error_text([&] { pack.find_unnamed(name_t()); }),
              "find_unnamed: no function name specified");
}

TEST(function_pack, a_name_registered_again_answers_with_the_new_function) {
    function_pack_t pack;
    pack.register_unnamed("f", []() { return 1.0; });
    pack.register_unnamed("f", []() { return 2.0; });
    // Registered whole, a function receives the argument array as it is, with no conversion to
    // single parameters, and returns a finished value itself.
    pack.register_unnamed_whole("g", [](const array_t& arguments) { return any_regular_t(arguments); });

    EXPECT_EQ(pack.find_unnamed(name_t("f"))(array_t()), any_regular_t(2.0));
    array_t arguments{any_regular_t(1.0), any_regular_t(true)};
    EXPECT_EQ(pack.find_unnamed(name_t("g"))(arguments), any_regular_t(arguments));
    EXPECT_THROW(pack.find_named(name_t("f")), std::runtime_error) << "the two maps are independent";
}

TEST(function_pack, maps_grow_through_the_prime_capacities) {
    function_pack_t pack;
    EXPECT_EQ(pack.unnamed_capacity(), 0u);
    // Capacity after each registration: nothing is reserved before the first, the fourth finds 3
    // places full and moves to 7, and the eighth finds 7 full and moves to 17.
    const std::size_t expected[] = {3, 3, 3, 7, 7, 7, 7, 17};
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        pack.register_unnamed(name_t(("f" + std::to_string(i)).c_str()), []() { return 0.0; });
        EXPECT_EQ(pack.unnamed_capacity(), expected[i]) << "after registration " << i + 1;
    }
    EXPECT_EQ(pack.named_capacity(), 0u);

    // The map is grown before the name is looked up: replacing a name in a full map grows it too.
    function_pack_t full;
    // Three names fill the first capacity exactly, so the next registration has to grow the map
    // even though "a" is already in it.
    for (const char* name : {"a", "b", "c"}) full.register_named(name, []() {});
    ASSERT_EQ(full.named_capacity(), 3u);
    full.register_named("a", []() {});
    EXPECT_EQ(full.named_capacity(), 7u);
}

} // namespace
