// The spacing list against the vector it stands in for: the same seeded sequences of
// the operations callers use, on lists that cross between held in place and on the heap.

#include <brantel/layout_attributes.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <utility>
#include <vector>

namespace {

using brantel::spacing_t;
using values_t = std::vector<std::int32_t>;

// Each seed starts a fresh pair and applies 60 random steps to both sides, comparing after each
// one. The seed and step in the message are enough to replay a failure with the same standard
// library.
TEST(Spacing, FollowsAVectorThroughRandomOperations) {
    for (unsigned seed = 1; seed <= 300; ++seed) {
        std::mt19937 gen(seed);
        // Both bounds are inclusive, so `pick(0, 10)` reaches all eleven cases.
        auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(gen); };
        auto some = [&] {
            values_t v(std::size_t(pick(0, 9)));
            for (auto& x : v) x = pick(-20, 20);
            return v;
        };
        spacing_t s{0, 10};
        values_t v{0, 10};
        spacing_t other;
        values_t other_v;
        for (int step = 0; step < 60; ++step) {
            switch (pick(0, 10)) {
            case 0: { const values_t x = some(); s.assign(x.begin(), x.end()); v = x; break; }
            case 1: { const int a = pick(0, 5), b = pick(0, 5); s.assign({a, b, a}); v.assign({a, b, a}); break; }
            case 2: { const std::size_t n = std::size_t(pick(0, 11)); const int x = pick(-3, 3); s.resize(n, x); v.resize(n, x); break; }
            // `back()` on an empty vector is undefined, so an empty list skips this step, as it
            // does the indexed write below.
            case 3: if (!v.empty()) { const int x = pick(0, 9); s.back() = x; v.back() = x; } break;
            case 4: if (!v.empty()) { const std::size_t i = std::size_t(pick(0, int(v.size()) - 1)); s[i] = std::int32_t(i); v[i] = std::int32_t(i); } break;
            case 5: { const values_t x = some(); s = x; v = x; break; }
            case 6: other = s; other_v = v; break;
            // What `other` holds after the move isn't relied on: both sides are reset to empty
            // before the comparison below reads them.
            case 7: s = std::move(other); v = other_v; other = spacing_t{}; other_v.clear(); break;
            case 8: { spacing_t copy(s); s = copy; break; }
            // Out and back again must preserve the values, so `v` isn't touched, just as for the
            // copy above.
            case 9: { spacing_t moved(std::move(s)); s = std::move(moved); break; }
            case 10: { const int x = pick(0, 4); s.push_back(x); v.push_back(x); break; }
            }
            ASSERT_EQ(s, v) << "seed " << seed << " step " << step;
            ASSERT_EQ(s.size(), v.size());
            ASSERT_EQ(s.empty(), v.empty());
            ASSERT_EQ(values_t(s.begin(), s.end()), v);
            ASSERT_EQ(s == spacing_t(v), true);
            ASSERT_EQ(other, other_v);
        }
    }
}

// The unequal pairs differ in length alone or in the last value alone, so a comparison that stops
// early fails.
TEST(Spacing, ComparesByValues) {
    EXPECT_EQ(spacing_t({0, 10}), spacing_t({0, 10}));
    EXPECT_NE(spacing_t({0, 10}), spacing_t({0, 10, 10}));
    EXPECT_NE(spacing_t({1, 2, 3, 4, 5}), spacing_t({1, 2, 3, 4, 6}));
    EXPECT_EQ(spacing_t({1, 2, 3, 4, 5}), (values_t{1, 2, 3, 4, 5}));
    EXPECT_EQ((values_t{}), spacing_t());
}

} // namespace
