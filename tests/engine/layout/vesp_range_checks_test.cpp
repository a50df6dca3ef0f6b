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

} // namespace
