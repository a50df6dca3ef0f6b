/*
 * Checks the text trl_cel writes for a value and the values it refuses to write. Most inputs come
 * from short token programs run on a machine, which keeps nested arrays and dictionaries readable
 * in a table. They are then written through the trl_cel helper, or by hand on a stream between
 * begin_trl_cel and end_trl_cel. The writing state belongs to the stream, and some tests read its
 * depth through get_format to see that it is balanced after success and after a refusal.
 */
#include "vm_test_support.hpp"

#include <brantel/serialization.hpp>
#include <brantel/trl_cel.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>
#include <stdexcept>
#include <string>

namespace {

using test::trl_cel;
using brantel::any_regular_t;
using brantel::array_t;
using brantel::dictionary_t;
using brantel::name_t;

// The value a token stream evaluates to.
any_regular_t value_of(std::string_view program) {
    brantel::virtual_machine_t machine;
    machine.evaluate(test::assemble(program));
    // The return type is a value, so the result is copied out before the machine and its stack are
    // destroyed.
    return machine.back();
}

TEST(TrlCel, Layout) {
    // Arrays stay on one line, while dictionaries put each entry on its own line with one tab per
    // enclosing dictionary, keys sorted. An array adds no tab: a dictionary inside one still
    // indents its entries by one.
    struct { const char* program; const char* text; } const cases[] = {
        {"3", "3"},
        {"-0.0", "0"},
        {"0.5", "0.5000000000000000"},
        {"1e-17", "0.00000000000000001"},
        {"true", "true"},
        {"empty", "empty"},
        {"@n", "@n"},
        {"\"abc\"", "\"abc\""},
        {"\"\"", "\"\""},
        {"\"a&b\"", "xml_unescape(\"a&amp;b\")"},
        {"0 .array", "[ ]"},
        {"{ }", "{ }"},
        {"1 \"x\" @n 3 .array", "[ 1, \"x\", @n ]"},
        {"@a 1 @b \"x\" 2 .dictionary", "{\n\ta: 1,\n\tb: \"x\"\n}"},
        {"@b 1 @a 2 2 .dictionary", "{\n\ta: 2,\n\tb: 1\n}"},
        {"@a 1 1 .dictionary 1 .array", "[ {\n\ta: 1\n} ]"},
        {"@d @a 1 @b 2 2 .dictionary @e 0 .array 2 .dictionary",
         "{\n\td: {\n\t\ta: 1,\n\t\tb: 2\n\t},\n\te: [ ]\n}"},
        {"@k @n 1 2 2 .array 2 .array @e { } 2 .dictionary 0 .array 2 .array",
         "[ {\n\te: { },\n\tk: [ @n, [ 1, 2 ] ]\n}, [ ] ]"},
        {"@x @y @z 1 1 .dictionary 1 .dictionary 1 .dictionary",
         "{\n\tx: {\n\t\ty: {\n\t\t\tz: 1\n\t\t}\n\t}\n}"},
    };
    for (const auto& c : cases) EXPECT_EQ(trl_cel(value_of(c.program)), c.text) << c.program;
}

TEST(TrlCel, ValuesAtTheTopLevelAreSeparated) {
    std::ostringstream os;
    os << brantel::begin_trl_cel;
    brantel::serialize(os, any_regular_t(1.0));
    // The second value at the same level brings the separator, giving "1, @b" without a trailing
    // comma.
    brantel::serialize(os, any_regular_t(name_t("b")));
    os << brantel::end_trl_cel;
    EXPECT_EQ(os.str(), "1, @b");
    const auto* format = brantel::get_format(os);
    ASSERT_NE(format, nullptr);
    EXPECT_EQ(format->depth(), 0u);
    EXPECT_EQ(format->indentation(), 0u);
}

TEST(TrlCel, ACopiedStreamWritesOnItsOwn) {
    std::ostringstream first;
    first << brantel::begin_trl_cel;
    std::ostringstream second;
    // copyfmt carries the opened format over, so second needs no begin_trl_cel. The copied state
    // must be its own: if it were shared, the array written to first would put a comma before the
    // dictionary here.
    second.copyfmt(first);
    brantel::serialize(first, value_of("1 2 2 .array"));
    brantel::serialize(second, value_of("@a 1 1 .dictionary"));
    // This value does get a comma, because second now has a value of its own before it.
    brantel::serialize(second, value_of("2"));
    EXPECT_EQ(first.str(), "[ 1, 2 ]");
    EXPECT_EQ(second.str(), "{\n\ta: 1\n}, 2");
}

TEST(TrlCel, UnreadableValuesAreRefusedBeforeWriting) {
    auto dictionary_with_key = [](const char* key) {
        dictionary_t d;
        d.insert({name_t(key), any_regular_t(1.0)});
        return any_regular_t(std::move(d));
    };
    // The good value 2 comes first, so a check made only on reaching the bad element would already
    // have left text in the stream.
    auto array_holding = [](any_regular_t value) {
        array_t a;
        a.push_back(any_regular_t(2.0));
        a.push_back(std::move(value));
        return any_regular_t(std::move(a));
    };
    int target = 0;
    struct { any_regular_t value; const char* message; } const cases[] = {
        {any_regular_t(name_t("a b")), "trl_cel: the name 'a b' cannot be read back"},
        {any_regular_t(name_t(".add")), "trl_cel: the name '.add' cannot be read back"},
        {any_regular_t(name_t()), "trl_cel: the name '' cannot be read back"},
        {array_holding(any_regular_t(name_t("1x"))), "trl_cel: the name '1x' cannot be read back"},
        {dictionary_with_key("true"), "trl_cel: the dictionary key 'true' cannot be read back"},
        {dictionary_with_key("a-b"), "trl_cel: the dictionary key 'a-b' cannot be read back"},
        {array_holding(dictionary_with_key("empty")), "trl_cel: the dictionary key 'empty' cannot be read back"},
        {array_holding(any_regular_t(&target)), "Type not serializable."},
        {array_holding(any_regular_t(brantel::string_t(std::string("a\0b", 3)))),
         "trl_cel: a string holding a NUL character cannot be read back"},
    };
    for (const auto& c : cases) {
        std::ostringstream os;
        os << brantel::begin_trl_cel;
        // Any exception not derived from logic_error passes this handler and fails the test.
        try {
            brantel::serialize(os, c.value);
            ADD_FAILURE() << c.message;
        } catch (const std::logic_error& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
        // An empty stream shows that the whole value was checked before the first character went
        // out.
        EXPECT_EQ(os.str(), "") << c.message;
        EXPECT_EQ(brantel::get_format(os)->depth(), 1u) << c.message; // only the format element is open
    }
    // Keywords are fine as name values.
    EXPECT_EQ(trl_cel(any_regular_t(name_t("true"))), "@true");
}

TEST(TrlCel, NonFiniteNumbersAreWrittenAsExpressions) {
    // Infinity and not-a-number have no literal, so they are written as divisions that evaluate to
    // them: 1 / 0 is infinity and 0 / 0 is not-a-number.
    EXPECT_EQ(trl_cel(value_of("1 0 .divide 1 .array")), "[ (1 / 0) ]");
    EXPECT_EQ(trl_cel(any_regular_t(-std::numeric_limits<double>::infinity())), "(-1 / 0)");
    EXPECT_EQ(trl_cel(any_regular_t(std::nan(""))), "(0 / 0)");
}

} // namespace
