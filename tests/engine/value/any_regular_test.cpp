/*
 * Checks any_regular_t, a value that can hold one of several types: its size, equality, typed
 * reads, copying, moving, swapping and destruction. A typed read has two forms that the tests keep
 * apart: cast<T>() gives the held value or throws bad_cast, while cast(target) reports a mismatch
 * by returning false. Each test builds its own values; the state that outlives them is in the
 * static counters of copy_counted and fixtures::counted, which are reset before use or must be
 * back at zero afterwards.
 */
#include "fixtures.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

using namespace brantel;

using fixtures::bad_cast_text;
using fixtures::counted;

TEST(AnyRegular, IsTwoWordsAndEmptyByDefault) {
    EXPECT_EQ(sizeof(any_regular_t), 2 * sizeof(void*));
    EXPECT_EQ(sizeof(array_t), sizeof(void*));
    EXPECT_EQ(sizeof(string_t), sizeof(void*));
    EXPECT_EQ(sizeof(dictionary_t), sizeof(void*));
    const any_regular_t v;
    EXPECT_EQ(v.type_info(), type_info<empty_t>());
    EXPECT_EQ(v, any_regular_t());
    // A static_name_t is stored under the type of name_t, so a reader has one name type to ask
    // for.
    EXPECT_EQ(any_regular_t(static_name_t("n")).type_info(), type_info<name_t>());
}

TEST(AnyRegular, EqualityAcrossTypesAndSpecialDoubles) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Doubles compare by value and not by their bits: NaN differs even from itself, while -0.0
    // equals 0.0 although the sign bits differ. Nothing is converted between types, so 1.0 is not
    // true and the name "a" is not the string "a".
    const struct {
        any_regular_t a, b;
        bool equal;
    } cases[] = {
        {any_regular_t(), any_regular_t(), true},
        {any_regular_t(), any_regular_t(false), false},
        {any_regular_t(1.0), any_regular_t(true), false},
        {any_regular_t(nan), any_regular_t(nan), false},
        {any_regular_t(-0.0), any_regular_t(0.0), true},
        {any_regular_t(name_t("a")), any_regular_t(static_name_t("a")), true},
        {any_regular_t(name_t("a")), any_regular_t(string_t("a")), false},
        {any_regular_t(string_t("ab")), any_regular_t(string_t("ab")), true},
        {any_regular_t(array_t{any_regular_t(1.0), any_regular_t(2.0)}),
         any_regular_t(array_t{any_regular_t(2.0), any_regular_t(1.0)}), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.a == c.b, c.equal) << type_name(c.a.type_info());
        EXPECT_EQ(c.a != c.b, !c.equal);
    }
}

TEST(AnyRegular, TypedReadsAndTheirFailures) {
    const any_regular_t d(2.9), m(-2.9), b(true), s(string_t("text")), n(name_t("nm"));
    // An int read drops the fraction towards zero, so -2.9 gives -2 where rounding down would give
    // -3.
    EXPECT_EQ(d.cast<int>(), 2);
    EXPECT_EQ(m.cast<int>(), -2);
    EXPECT_FLOAT_EQ(d.cast<float>(), 2.9f);
    EXPECT_EQ(b.cast<bool>(), true);
    EXPECT_EQ(s.cast<std::string>(), "text");
    EXPECT_EQ(n.cast<name_t>(), name_t("nm"));

    EXPECT_EQ(bad_cast_text([&] { d.cast<name_t>(); }), "bad_cast: double -> name_t:version_1:brantel");
    // Reads as int and float go through double, so the message names double as the wanted type.
    EXPECT_EQ(bad_cast_text([&] { b.cast<int>(); }), "bad_cast: bool -> double");
    EXPECT_EQ(bad_cast_text([&] { b.cast<float>(); }), "bad_cast: bool -> double");
    EXPECT_EQ(bad_cast_text([&] { n.cast<std::string>(); }),
              "bad_cast: name_t:version_1:brantel -> string_t:version_1:brantel");
    EXPECT_EQ(bad_cast_text([] { any_regular_t(array_t()).cast<dictionary_t>(); }),
              "bad_cast: vector:version_1:brantel<any_regular_t:version_1:brantel> -> "
              "closed_hash_map:version_1:brantel<name_t:version_1:brantel,any_regular_t:version_1:brantel>");
    // No other conversions: a bool is not a number, a string is not a name.
    EXPECT_THROW(b.cast<double>(), bad_cast);
    EXPECT_THROW(s.cast<name_t>(), std::bad_cast);
}

TEST(AnyRegular, IntegerReadOfAnOutOfRangeNumberSaturates) {
    // C++ leaves the conversion of an out-of-range double or a NaN to int undefined, so the read
    // has to settle these cases before it converts.
    EXPECT_EQ(any_regular_t(1e300).cast<int>(), std::numeric_limits<int>::max());
    EXPECT_EQ(any_regular_t(-1e300).cast<int>(), std::numeric_limits<int>::min());
    EXPECT_EQ(any_regular_t(std::nan("")).cast<int>(), 0);
}

TEST(AnyRegular, TestingReadsLeaveTheTargetAloneOnMismatch) {
    std::string text = "keep";
    array_t arr{any_regular_t(1.0)};
    dictionary_t dict{{name_t("k"), any_regular_t(1.0)}};
    const any_regular_t number(3.0);
    EXPECT_FALSE(number.cast(text));
    EXPECT_FALSE(number.cast(arr));
    EXPECT_FALSE(number.cast(dict));
    EXPECT_EQ(text, "keep");
    EXPECT_EQ(arr.size(), 1u);
    EXPECT_EQ(dict.size(), 1u);
    EXPECT_TRUE(any_regular_t(string_t("new")).cast(text));
    EXPECT_EQ(text, "new");
    // A match replaces the whole target: arr held one element and ends up empty.
    EXPECT_TRUE(any_regular_t(array_t()).cast(arr));
    EXPECT_TRUE(arr.empty());
}

TEST(AnyRegular, CopyMoveAssignAndSwap) {
    dictionary_t d{{name_t("a"), any_regular_t(1.0)}};
    any_regular_t src(d);
    any_regular_t moved(std::move(src));
    EXPECT_EQ(src.type_info(), type_info<dictionary_t>()); // still a dictionary, now empty
    EXPECT_TRUE(src.cast<dictionary_t>().empty());
    EXPECT_EQ(moved.cast<dictionary_t>(), d);

    any_regular_t self(string_t("self"));
    const any_regular_t& alias = self;
    // Source and destination are one object here, so an assignment that released the old string
    // before reading the source would lose the text.
    self = alias;
    EXPECT_EQ(self.cast<std::string>(), "self");

    any_regular_t a(name_t("x")), b(array_t{any_regular_t(1.0)});
    swap(a, b);
    EXPECT_EQ(a.type_info(), type_info<array_t>());
    EXPECT_EQ(b.cast<name_t>(), name_t("x"));
    any_regular_t c(array_t{any_regular_t(2.0)});
    // Both sides now hold arrays, unlike the name and array above; afterwards a holds [2.0] and c
    // holds [1.0].
    swap(a, c);
    EXPECT_EQ(a.cast<array_t>()[0].cast<double>(), 2.0);
    EXPECT_EQ(c.cast<array_t>()[0].cast<double>(), 1.0);

    a.cast<array_t>().push_back(any_regular_t(3.0)); // mutable reference to the held value
    EXPECT_EQ(a.cast<array_t>().size(), 2u);
}

TEST(AnyRegular, AssigningAPartOfTheValueToItKeepsThePart) {
    any_regular_t v(array_t{any_regular_t(string_t("first element, long enough for a block")), any_regular_t(2.0)});
    // The source lives inside the array that this assignment releases, so the element must be
    // taken out before the old value is destroyed.
    v = std::move(v.cast<array_t>()[0]);
    EXPECT_EQ(v.cast<std::string>(), "first element, long enough for a block");

    dictionary_t inner{{name_t("k"), any_regular_t(array_t{any_regular_t(1.0)})}};
    any_regular_t d(inner);
    d = d.cast<dictionary_t>()[name_t("k")];
    EXPECT_EQ(d, any_regular_t(array_t{any_regular_t(1.0)}));
    d = std::move(d.cast<array_t>()[0]);
    EXPECT_EQ(d.cast<double>(), 1.0);
}

namespace {
// Destroyed trivially but copied and moved by its own constructors.
struct copy_counted {
    static inline int copies = 0;
    static inline int moves = 0;
    int id = 0;
    explicit copy_counted(int i) : id(i) {}
    copy_counted(const copy_counted& o) : id(o.id) { ++copies; }
    copy_counted(copy_counted&& o) noexcept : id(o.id) { ++moves; }
    copy_counted& operator=(const copy_counted&) = default;
    friend bool operator==(const copy_counted& a, const copy_counted& b) { return a.id == b.id; }
};
} // namespace

TEST(AnyRegular, ValuesThatOwnNothingAndOwnCopiesKeepTheirSemantics) {
    any_regular_t a{copy_counted(7)};
    // Storing the value in a may already have run these constructors, so counting starts here.
    copy_counted::copies = copy_counted::moves = 0;
    any_regular_t b(a);
    any_regular_t c(std::move(b));
    // Copying the bytes alone would leave both counts at zero.
    EXPECT_EQ(copy_counted::copies, 1);
    EXPECT_EQ(copy_counted::moves, 1);
    EXPECT_EQ(c.cast<copy_counted>().id, 7);

    // Small values of different widths replacing each other, swapped, and moved onto themselves.
    any_regular_t flag(true), number(2.5), word(name_t("w"));
    swap(flag, number);
    EXPECT_EQ(flag.cast<double>(), 2.5);
    EXPECT_EQ(number, any_regular_t(true));
    number = word;
    EXPECT_EQ(number.cast<name_t>(), name_t("w"));
    any_regular_t& alias = flag;
    // A self-move must keep 2.5 rather than leave the value emptied.
    flag = std::move(alias);
    EXPECT_EQ(flag.cast<double>(), 2.5);
    word = any_regular_t(array_t{any_regular_t(1.0)});
    swap(word, flag);
    EXPECT_EQ(word.cast<double>(), 2.5);
    EXPECT_EQ(flag.cast<array_t>()[0].cast<double>(), 1.0);
}

TEST(AnyRegular, RegisteredTypesAreDestroyedExactlyOnce) {
    {
        any_regular_t a{counted(1)};
        any_regular_t b(a);
        // The move constructor adds a live instance as well, so the moved-from value still needs
        // its own destruction.
        any_regular_t c(std::move(b));
        EXPECT_EQ(a, c);
        a = any_regular_t(2.0);
        EXPECT_EQ(c.cast<counted>().id, 1);
        EXPECT_EQ(bad_cast_text([&] { a.cast<counted>(); }).rfind("bad_cast: double -> ", 0), 0u);
    }
    // A missed destruction would leave this above zero, a repeated one below.
    EXPECT_EQ(counted::live, 0);
}
