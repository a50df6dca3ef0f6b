// A balancing row that takes its guides from its column: the column aligns the row's
// second guide with a far guide of another leaf, so the row's largest gap is about as wide
// as that guide, and balancing multiplies it by the row's guide count, beyond what the
// range check's sums allow for. Balanced guides that would leave 32 bits are refused with
// the range error (the sanitizers saw the multiplication overflow); just below, the row is
// laid out.

#include "layout_fixture.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>
#include <string>

namespace {

using namespace layout_test;
using namespace brantel;

// The row's guides become 5, far, then 5 + i * (far - 5): the last of `count` is
// 5 + (count - 1) * (far - 5).
item_t far_guide_column(int far, int count) {
    std::vector<item_t> r;
    for (int i = 0; i < count; ++i) r.push_back(leaf("x" + std::to_string(i), 10, 10).label_guide(5).align_h(align_forward));
    return column("c", {leaf("far", 20, 10).label_guide(0).label_guide(far).align_h(align_forward),
                        row("r", r).balance_h().align_h(align_forward)});
}

TEST(VespBalanceRange, BalancedGuidesBeyond32BitsAreRefused) {
    struct balance_case {
        const char* what;
        int far, count;
        bool refused;
    } cases[] = {
        // 5 + 5 * (429496732 - 5) = 2147483640: the last leaf ends at 2147483645.
        {"six guides, the last just inside 32 bits", 429496732, 6, false},
        // 5 + 5 * (429496734 - 5) = 2147483650.
        {"six guides, the last just beyond", 429496734, 6, true},
        {"thirty guides whose product leaves 32 bits", 100000000, 30, true},
        {"thirty guides that stay small", 1000, 30, false},
    };
    for (const balance_case& c : cases) {
        SCOPED_TRACE(c.what);
        layout_t l(far_guide_column(c.far, c.count));
        if (c.refused) {
            try {
                l.adjust(0, 0);
                ADD_FAILURE() << "laid out";
            } catch (const std::range_error& e) {
                EXPECT_STREQ(e.what(), "vesp_t::evaluate: lengths too large to lay out.");
            }
            for (const built_t& n : l.nodes) EXPECT_EQ(n.calls, 1) << n.name << ": measured, never placed";
        } else {
            l.adjust(0, 0);
            const std::int64_t last = 5 + std::int64_t(c.count - 1) * (c.far - 5);
            // The last leaf meets the last balanced guide.
            EXPECT_EQ(l["x" + std::to_string(c.count - 1)].placed.horizontal().position_m, last - 5);
            EXPECT_EQ(l["c"].placed.horizontal().length_m, last + 5);
        }
    }
}

} // namespace
