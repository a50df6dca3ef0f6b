// Frames, margins and outsets whose sums leave 32 bits: the tree is refused with the
// range error's own text before any sum is formed (the sanitizers see no overflow).
#include <brantel/placeable.hpp>
#include <brantel/poly.hpp>
#include <brantel/vesp.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <stdexcept>
#include <string>

namespace {

using brantel::extents_t;
using brantel::place_data_t;

// A leaf whose measure fills in the extents it is given.
struct shaped_leaf_t {
    std::function<void(extents_t&)> shape;
    int* places;
    void measure(extents_t& e) {
        e.horizontal().length_m = 10;
        e.vertical().length_m = 10;
        shape(e);
    }
    void place(const place_data_t&) { ++*places; }
};

std::string refusal(const brantel::layout_attributes_t& attributes, const std::function<void(extents_t&)>& shape,
                    int* places) {
    brantel::vesp_t engine;
    brantel::poly<brantel::placeable> leaf(shaped_leaf_t{shape, places});
    engine.add_placeable(brantel::vesp_t::iterator(), attributes, false, leaf);
    try {
        engine.adjust(brantel::vesp_t::evaluate_nested, 0, 0);
    } catch (const std::range_error& error) {
        return error.what();
    }
    return "";
}

TEST(VespRange, SumsBeyond32BitsAreRefusedWithTheRangeErrorsText) {
    const int most = std::numeric_limits<int>::max(), least = std::numeric_limits<int>::min();
    const struct {
        const char* what;
        std::function<void(brantel::layout_attributes_t&)> attributes;
        std::function<void(extents_t&)> shape;
    } cases[] = {
        {"leading margin and frame", [&](auto& a) { a.horizontal_m.margin_m = {most, 0}; },
         [](extents_t& e) { e.horizontal().frame_m = {1, 0}; }},
        {"trailing margin and frame", [&](auto& a) { a.horizontal_m.margin_m = {0, least}; },
         [](extents_t& e) { e.horizontal().frame_m = {0, -1}; }},
        {"vertical margin and frame", [&](auto& a) { a.vertical_m.margin_m = {most, 0}; },
         [](extents_t& e) { e.vertical().frame_m = {1, 0}; }},
        {"largest frame alone", [](auto&) {}, [&](extents_t& e) { e.horizontal().frame_m = {most, most}; }},
        {"largest outsets", [](auto&) {}, [&](extents_t& e) { e.vertical().outset_m = {most, most}; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        brantel::layout_attributes_t attributes;
        c.attributes(attributes);
        int places = 0;
        EXPECT_EQ(refusal(attributes, c.shape, &places), "vesp_t::evaluate: lengths too large to lay out.");
        EXPECT_EQ(places, 0);
    }
    // What fits is laid out.
    int places = 0;
    brantel::layout_attributes_t fits;
    fits.horizontal_m.margin_m = {1000, 0};
    EXPECT_EQ(refusal(fits, [](extents_t& e) { e.horizontal().frame_m = {5, 5}; }, &places), "");
    EXPECT_EQ(places, 1);
}

// A refusal gives back the source of the node whose own lengths weigh most in the refused
// sum: a leaf's measured length, a row's spacing, a placeable whose own layout refused; none
// when the requested size weighs most or the heaviest node was added without a source.
TEST(VespRange, ARefusalNamesTheSourceOfTheNodeWhoseLengthsWeighMost) {
    const int most = std::numeric_limits<int>::max();
    // A placeable that lays out a tree of its own, refused there.
    struct nested_t {
        void measure(extents_t&) {
            brantel::vesp_t inner;
            int places = 0;
            brantel::poly<brantel::placeable> leaf(
                shaped_leaf_t{[](extents_t& e) { e.horizontal().length_m = std::numeric_limits<int>::max(); }, &places});
            inner.add_placeable(brantel::vesp_t::iterator(), brantel::layout_attributes_t(), false, leaf);
            inner.adjust(brantel::vesp_t::evaluate_nested, 0, 0);
        }
        void place(const place_data_t&) {}
    };
    const struct {
        const char* what;
        int heavy_width;            // of the second leaf (source 3)
        std::int32_t row_spacing;   // between the leaves of the row (source 1)
        std::int32_t requested;     // the width asked for
        bool nested;                // the first leaf (source 2) lays out a refused tree of its own
        bool unsourced;             // the second leaf is added with no source
        std::uint32_t source;
    } cases[] = {
        {"a leaf's length", most, 10, 0, false, false, 3},
        {"the row's spacing", 10, most / 2, 0, false, false, 1},
        {"the requested width", 300000000, 10, most, false, false, 0},
        {"a placeable's own layout", 10, 10, 0, true, false, 2},
        {"a node added without one", most, 10, 0, false, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        brantel::vesp_t engine;
        int places = 0;
        brantel::poly<brantel::placeable> row(shaped_leaf_t{[](extents_t&) {}, &places});
        brantel::poly<brantel::placeable> first = c.nested ? brantel::poly<brantel::placeable>(nested_t{})
                                                           : brantel::poly<brantel::placeable>(
                                                                 shaped_leaf_t{[](extents_t&) {}, &places});
        const int width = c.heavy_width;
        brantel::poly<brantel::placeable> second(
            shaped_leaf_t{[width](extents_t& e) { e.horizontal().length_m = width; }, &places});
        brantel::layout_attributes_t rowAttributes;
        rowAttributes.placement_m = brantel::place_row;
        rowAttributes.spacing_m = {0, c.row_spacing};
        engine.set_source(1);
        const auto top = engine.add_placeable(brantel::vesp_t::iterator(), rowAttributes, true, row);
        engine.set_source(2);
        engine.add_placeable(top, brantel::layout_attributes_t(), false, first);
        engine.set_source(c.unsourced ? 0 : 3);
        engine.add_placeable(top, brantel::layout_attributes_t(), false, second);
        try {
            engine.adjust(brantel::vesp_t::evaluate_nested, c.requested, 0);
            ADD_FAILURE() << "laid out";
        } catch (const brantel::layout_range_error& refusal) {
            EXPECT_STREQ(refusal.what(), "vesp_t::evaluate: lengths too large to lay out.");
            EXPECT_EQ(refusal.source(), c.source);
        }
        EXPECT_EQ(places, 0);
    }
}

} // namespace
