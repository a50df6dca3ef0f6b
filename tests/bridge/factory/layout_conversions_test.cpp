// The engine's and the toolkit's layout records converted into one another.
#include <qelmorrinvesp/UI_LayoutConversions.h>

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

// Copies the toolkit's guide list into a plain vector, so that EXPECT_EQ can compare it with the
// engine's guide_set_m.
std::vector<int> Guides(const qelui::ui::GuideList& list) { return {list.begin(), list.end()}; }

// Extents whose every field differs from every other, negative ones included, and whose
// guide sets have from zero to three entries.
brantel::extents_t RandomExtents(std::mt19937& random) {
    std::uniform_int_distribution<int> number(-1000, 1000);
    brantel::extents_t e;
    for (int o = 0; o < 2; ++o) {
        auto& s = e[o];
        s.length_m = number(random);
        s.outset_m = {number(random), number(random)};
        s.frame_m = {number(random), number(random)};
        s.inset_m = {number(random), number(random)};
        for (int g = static_cast<int>(random() % 4); g > 0; --g) s.guide_set_m.push_back(number(random));
    }
    return e;
}

TEST(LayoutConversions, ExtentsSurviveTheToolkitRecord) {
    // With the seed fixed, the same 200 extents come up on every run with a given standard
    // library, so the case number in a failure points at a repeatable input.
    std::mt19937 random(5);
    for (int i = 0; i < 200; ++i) {
        const brantel::extents_t e = RandomExtents(random);
        const qelui::ui::LayoutExtents toolkit = qelmorrinvesp::Create(e);
        // The round trip alone would also pass if both directions swapped the same two fields, so
        // these lines look at the toolkit record itself.
        EXPECT_EQ(toolkit.horizontal.length, e.horizontal().length_m);
        EXPECT_EQ(toolkit.vertical.frame, e.vertical().frame_m);
        EXPECT_EQ(Guides(toolkit.vertical.guides), e.vertical().guide_set_m);
        EXPECT_EQ(qelmorrinvesp::Convert(toolkit), e) << "case " << i;
    }
}

TEST(LayoutConversions, PlaceDataKeepsEachSliceApart) {
    brantel::place_data_t p;
    // The numbers differ from slice to slice and within each pair, so a swapped axis or pair shows
    // up: length 40 must not come out as 12, nor (1, 2) as (2, 1).
    p.horizontal() = {.length_m = 40, .position_m = -5, .outset_m = {1, 2}, .guide_set_m = {3, 9, 27}};
    p.vertical() = {.length_m = 12, .position_m = 7, .outset_m = {-3, 4}, .guide_set_m = {}};

    const qelui::ui::LayoutPlaceData toolkit = qelmorrinvesp::Convert(p);

    EXPECT_EQ(toolkit.horizontal.length, 40);
    EXPECT_EQ(toolkit.horizontal.position, -5);
    EXPECT_EQ(toolkit.horizontal.outset, std::make_pair(1, 2));
    EXPECT_EQ(Guides(toolkit.horizontal.guides), (std::vector<int>{3, 9, 27}));
    EXPECT_EQ(toolkit.vertical.length, 12);
    EXPECT_EQ(toolkit.vertical.position, 7);
    EXPECT_EQ(toolkit.vertical.outset, std::make_pair(-3, 4));
    // The three horizontal guides must not leak into the vertical slice.
    EXPECT_TRUE(toolkit.vertical.guides.empty());
}

} // namespace
