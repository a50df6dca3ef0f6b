// The parameter readers the adapters share.

#include "view_fixture.hpp"

#include <qelmorrinvesp/UI_VespAdapterSkeleton.h>
#include <qelmorrinvesp/UI_VespNodeAdapters.h>

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <stdexcept>

namespace bridge_test {
namespace {

using namespace qelmorrinvesp;

// Feeds small parameter dictionaries and bare numbers to the shared readers and compares the
// results with tables, without building a view. The tables pin down what happens to absent keys,
// values of the wrong kind and numbers outside the limits: a reader falls back to a default,
// clamps, or refuses with an exception or an empty index.
TEST(Readers, TextAlignmentAndTruncation) {
    // Alignment is read from quoted text and truncation from @ names. A value of the other kind or
    // in other letter case counts as absent, so 'Center' gives 0 and the text 'none' gives 2.
    const struct {
        const char* parameters;
        int alignment, truncation;
    } cases[] = {
        {"{}", 0, 2},
        {"{textAlignment: 'left', text_truncation: @none}", 0, 0},
        {"{textAlignment: 'center', text_truncation: @end}", 1, 1},
        {"{textAlignment: 'right', text_truncation: @path_ellipsis}", 2, 3},
        {"{textAlignment: 'Center', text_truncation: 'none'}", 0, 2},
        {"{textAlignment: @right, text_truncation: @middle}", 0, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.parameters);
        const brantel::dictionary_t p = Parameters(c.parameters);
        EXPECT_EQ(ParseTextAlignment(p), c.alignment);
        EXPECT_EQ(ParseTextTruncation(p), c.truncation);
    }
}

TEST(Readers, AValueRangeKeepsWhatIsAbsentAndCountsTheIntervalsFromFirstToLast) {
    // Without interval_count the count is last minus first, cut to a whole number and not divided
    // by the interval: 0 to 10 at 0.5 gives 10, and 1 to 7.5 gives 6.
    const struct {
        const char* format;
        double first, last, interval;
        unsigned count;
    } cases[] = {
        {"{first: 0, last: 10}", 0, 10, 0.5, 10},
        {"{first: 2, last: 10, interval: 2, interval_count: 4.9}", 2, 10, 2, 4},
        {"{}", 1, 5, 0.5, 4},
        {"{last: 7.5}", 1, 7.5, 0.5, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        // The starting count of 99 is expected in no row, so a count left untouched would show up
        // even for the empty dictionary.
        ValueRange range{1, 5, 99, 0.5};
        ReadValueRangeFormat(Parameters(c.format), range);
        EXPECT_EQ(range.first, c.first);
        EXPECT_EQ(range.last, c.last);
        EXPECT_EQ(range.interval, c.interval);
        EXPECT_EQ(range.intervalCount, c.count);
    }
}

// Counts and indices from outside: every number of the double range lands in range or is
// refused naming the element and the key, never converted out of range.
TEST(Readers, CountsAndIndicesFromOutsideStayInRange) {
    const double infinity = std::numeric_limits<double>::infinity(), nan = std::numeric_limits<double>::quiet_NaN();
    // The calls below use a default of 7 and a limit of 50. A missing key or a text gives the
    // default, while negative numbers and NaN give 0. The fraction is cut before the limit is
    // checked, so 50.5 passes as 50 but 51 is refused.
    const struct {
        brantel::any_regular_t n; // empty: no key
        std::int32_t count;       // -1: refused
    } counts[] = {
        {brantel::any_regular_t(), 7},
        {brantel::any_regular_t(brantel::string_t("seven")), 7},
        {brantel::any_regular_t(0.0), 0},
        {brantel::any_regular_t(0.9), 0},
        {brantel::any_regular_t(-1.0), 0},
        {brantel::any_regular_t(-1e300), 0},
        {brantel::any_regular_t(nan), 0},
        {brantel::any_regular_t(12.9), 12},
        {brantel::any_regular_t(50.0), 50},
        {brantel::any_regular_t(50.5), 50},
        {brantel::any_regular_t(51.0), -1},
        {brantel::any_regular_t(2147483647.0), -1},
        {brantel::any_regular_t(1e300), -1},
        {brantel::any_regular_t(infinity), -1},
    };
    for (const auto& c : counts) {
        // The trace prints the expected count, not the input, so rows with the same count look
        // alike in a failure.
        SCOPED_TRACE(testing::PrintToString(c.count));
        brantel::dictionary_t p;
        if (!c.n.is<brantel::empty_t>()) p[brantel::name_t("n")] = c.n;
        if (c.count >= 0) {
            EXPECT_EQ(skeleton::ReadCount(p, "kind", "n", 7, 50, "things"), c.count);
        } else {
            EXPECT_THROW(skeleton::ReadCount(p, "kind", "n", 7, 50, "things"), std::runtime_error);
        }
    }
    try {
        skeleton::ReadCount(Parameters("{n: 2147483647}"), "kind", "n", 0, 50, "things a kind can have");
        // Reached just when ReadCount returns instead of throwing.
        ADD_FAILURE() << "not refused";
    } catch (const std::runtime_error& e) {
        // The number must appear in full, without an exponent or decimals, and the last argument
        // supplies the end of the sentence.
        EXPECT_STREQ(e.what(), "kind: \"n\" is 2147483647, more than the 50 things a kind can have");
    }

    // CountIn clamps where IndexIn refuses: 1e300 becomes the count 50 but no index. -0.5 would
    // truncate to 0, yet it is no index, so the sign has to be checked before the conversion. NaN
    // compares false with every number, so a plain range check must not let it through.
    const struct {
        double value;
        std::int32_t count;
        std::optional<std::size_t> index; // in a list of 3
    } values[] = {
        {0, 0, 0}, {2.9, 2, 2}, {3, 3, std::nullopt}, {-0.5, 0, std::nullopt}, {-1, 0, std::nullopt},
        {1e300, 50, std::nullopt}, {-1e300, 0, std::nullopt}, {infinity, 50, std::nullopt},
        {-infinity, 0, std::nullopt}, {nan, 0, std::nullopt},
    };
    for (const auto& v : values) {
        SCOPED_TRACE(v.value);
        EXPECT_EQ(skeleton::CountIn(v.value, 50), v.count);
        EXPECT_EQ(skeleton::IndexIn(v.value, 3), v.index);
    }
    // An empty list has no valid index, not even 0.
    EXPECT_EQ(skeleton::IndexIn(0, 0), std::nullopt);
}

} // namespace
} // namespace bridge_test
