// The parameter readers the adapters share.

#include "view_fixture.hpp"

#include <qelmorrinvesp/UI_VespNodeAdapters.h>

#include <gtest/gtest.h>

namespace bridge_test {
namespace {

using namespace qelmorrinvesp;

TEST(Readers, TextAlignmentAndTruncation) {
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
        ValueRange range{1, 5, 99, 0.5};
        ReadValueRangeFormat(Parameters(c.format), range);
        EXPECT_EQ(range.first, c.first);
        EXPECT_EQ(range.last, c.last);
        EXPECT_EQ(range.interval, c.interval);
        EXPECT_EQ(range.intervalCount, c.count);
    }
}

} // namespace
} // namespace bridge_test
