/*
 * Checks how values are written to a stream, both as plain text and as events sent to a format
 * installed on that stream. recording_format stands in for a real format: its begin functions push
 * an element, and stack_event turns each push and pop into text in log_m, which the tests compare.
 * Its static live count tells how many formats exist, which shows when a stream clones or deletes
 * one. The stream owns the installed format, so the raw pointers used here are good only while
 * that stream keeps it.
 */
#include "fixtures.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

using namespace brantel;
using fixtures::numbers;

namespace {

// A format that records its events as text: "(" tag for a push, ")" for a pop.
class recording_format : public format_base {
public:
    static inline int live = 0;
    recording_format() { ++live; }
    // Copies the log along with the base's stack, and must count itself too, or the destructor
    // would bring live below the true number.
    recording_format(const recording_format& other) : format_base(other), log_m(other.log_m) { ++live; }
    ~recording_format() override { --live; }

    void begin_format(std::ostream& os) override { push(os, format_element_t(static_name_t("fmt"))); }
    void begin_bag(std::ostream& os, const std::string& ident) override {
        push(os, format_element_t(static_name_t("bag"), nullptr, ident));
    }
    void begin_sequence(std::ostream& os) override { push(os, format_element_t(static_name_t("seq"))); }
    void begin_atom(std::ostream& os, const any_regular_t& value) override {
        // The element carries the address of the value, and stack_event writes its text at the
        // push.
        push(os, format_element_t(static_name_t("atom"), &value));
    }
    // On a push the top is already the new element, so its tag, ident and value can be read from
    // it. A pop needs only the closing parenthesis.
    void stack_event(std::ostream& os, bool is_push) override {
        const format_element_t& top = stack_top();
        if (!is_push) {
            log_m += ")";
            return;
        }
        log_m += "(" + std::string(top.tag_m.c_str()) + top.ident_m;
        if (top.value_m) {
            // A fresh stream has no format, so serialize writes plain text here; on os it would
            // send events back into this format.
            std::ostringstream plain;
            serialize(plain, *top.value_m); // a scalar's plain text
            log_m += ":" + plain.str();
        }
        os << '.';
    }
    std::unique_ptr<format_base> clone() const override { return std::make_unique<recording_format>(*this); }

    using format_base::depth;
    using format_base::stack_n;
    std::string log_m;
};

recording_format* install_recording(std::ostream& os) {
    auto format = std::make_unique<recording_format>();
    // The pointer has to be read before the move, which leaves the unique_ptr empty.
    recording_format* raw = format.get();
    install_format(os, std::move(format));
    return raw;
}

std::string plain(const any_regular_t& v) {
    std::ostringstream os;
    serialize(os, v);
    return os.str();
}


} // namespace

TEST(Serialization, PlainTextsWithoutAFormat) {
    // Inserted as b, then a, yet the expected text is "a1b2": entries are written in key order,
    // with no separators.
    dictionary_t d;
    d.insert({name_t("b"), any_regular_t(2.0)});
    d.insert({name_t("a"), any_regular_t(1.0)});
    const struct {
        any_regular_t value;
        const char* text;
    } cases[] = {
        {any_regular_t(1.5), "1.5"},
        {any_regular_t(true), "1"},
        {any_regular_t(), "empty"},
        {any_regular_t(name_t("a")), "a"},
        {any_regular_t(string_t("text")), "text"},
        {any_regular_t(string_t()), ""},
        {any_regular_t(numbers({1, 2})), "12"},
        {any_regular_t(d), "a1b2"},
    };
    for (const auto& c : cases) EXPECT_EQ(plain(c.value), c.text);

    // A bool follows the stream's own flags: "1" for true by default, a word under boolalpha.
    std::ostringstream alpha;
    alpha << std::boolalpha;
    serialize(alpha, any_regular_t(false));
    EXPECT_EQ(alpha.str(), "false");
}

TEST(Serialization, UnserializableTypeWritesNothing) {
    int x = 0;
    std::ostringstream os;
    try {
        serialize(os, any_regular_t(&x));
        FAIL() << "no exception";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "Type not serializable.");
    }
    EXPECT_EQ(os.str(), "");
}

TEST(Serialization, EventsReachTheFormatInKeyOrder) {
    std::ostringstream os;
    recording_format* f = install_recording(os);
    dictionary_t d;
    d.insert({name_t("z"), any_regular_t(numbers({1}))});
    d.insert({name_t("a"), any_regular_t(true)});
    os << begin_format;
    serialize(os, d);
    os << end_format;
    // Each entry is a sequence of its key and its value. The array under z opens no sequence of
    // its own, so its single number appears directly as (atom:1), just like the true under a.
    EXPECT_EQ(f->log_m, "(fmt(bag[0](seq(atom:a)(atom:1))(seq(atom:z)(atom:1))))");
    EXPECT_EQ(f->depth(), 0u);
    EXPECT_EQ(get_format(os), f);
}

TEST(Serialization, AFailedStreamGetsNoAtomsAndBalancedEvents) {
    std::ostringstream os;
    recording_format* f = install_recording(os);
    // Set before anything is written, so the dictionary's bag and atoms and the array's two
    // numbers all leave no trace in the log.
    os.setstate(std::ios_base::failbit);
    dictionary_t d;
    d.insert({name_t("k"), any_regular_t(1.0)});
    serialize(os, d);
    serialize(os, any_regular_t(numbers({1, 2})));
    EXPECT_EQ(f->log_m, "(seq)"); // only the pair's sequence events pass
    EXPECT_EQ(f->depth(), 0u);
}

TEST(Serialization, StackAccessPastTheDepthNamesBothNumbers) {
    recording_format f;
    std::ostringstream os;
    f.begin_format(os);
    EXPECT_EQ(f.stack_n(0).tag_m, name_t("fmt"));
    try {
        // Depth is 1 after begin_format, so 0 is the only valid index; an index equal to the depth
        // already raises.
        f.stack_n(1);
        FAIL() << "no exception";
    } catch (const std::range_error& e) {
        EXPECT_STREQ(e.what(), "stack_n: n(1) > size(1).");
    }
}

TEST(Serialization, EachStreamOwnsItsFormat) {
    // The count is static, so the checks are relative to whatever was alive on entry.
    const int before = recording_format::live;
    {
        std::ostringstream a;
        recording_format* fa = install_recording(a);
        a << begin_format;
        {
            std::ostringstream b;
            // copyfmt gives b a clone, not a shared pointer. The clone takes the open "fmt"
            // element with it, hence its depth of 1.
            b.copyfmt(a);
            auto* fb = dynamic_cast<recording_format*>(get_format(b));
            ASSERT_NE(fb, nullptr);
            EXPECT_NE(fb, fa);
            EXPECT_EQ(fb->depth(), 1u);
            EXPECT_EQ(recording_format::live, before + 2);
        }
        EXPECT_EQ(recording_format::live, before + 1);
        a << end_format; // still intact after the copy is gone
        EXPECT_EQ(fa->log_m, "(fmt)");

        // Installing again deletes the first format; the second starts empty.
        recording_format* second = install_recording(a);
        EXPECT_EQ(recording_format::live, before + 1);
        EXPECT_EQ(second->depth(), 0u);
    }
    EXPECT_EQ(recording_format::live, before);
}

TEST(Serialization, ManipulatorsDoNothingWithoutAFormat) {
    std::ostringstream os;
    os << begin_format << begin_bag("[0]") << begin_sequence << end_sequence << end_bag << end_format;
    EXPECT_EQ(os.str(), "");
    EXPECT_EQ(get_format(os), nullptr);
}
