// Placeable holders in a layout: what reaches the wrapped objects, and the rows whose
// holders measure or place in their own way.
#include <qelmorrinvesp/UI_VespPlaceableWrappers.h>

#include <brantel/vesp.hpp>

#include <qelui/ui/UI_Node.h>
#include <standin/testing/PlatformTest.h>

#include <gtest/gtest.h>

#include <boost/intrusive_ptr.hpp>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using brantel::extents_t;
using brantel::place_data_t;
using brantel::placeable;
using brantel::placeable_twopass;
using brantel::poly;

// Reports a fixed size and records what the engine hands it.
struct Box {
    // Row and the other adapters stay aggregates, so GuideConsumer guide{{7, 3}} passes its inner
    // braces to this constructor, while Row and SwatchPair can be made with no arguments and start
    // at 0 by 0.
    Box(int w = 0, int h = 0) : width(w), height(h) {}
    int width;
    int height;
    int measures = 0;
    int vertical_measures = 0;
    std::vector<place_data_t> places;

    // Writes the two lengths and nothing else in the extents. The counter shows afterwards whether
    // a holder forwarded to the object or got the size by its own means.
    void measure(extents_t& e) {
        ++measures;
        e.horizontal().length_m = width;
        e.vertical().length_m = height;
    }
    void place(const place_data_t& p) { places.push_back(p); }
    // Wrapped text: as tall as the width it was given leaves room for.
    void measure_vertical(extents_t& e, const place_data_t& horizontal) {
        ++vertical_measures;
        // Integer division: a width of 40 gives 600 / 40 = 15. A width of zero or less gives
        // height 0, which also keeps the division from running on zero.
        e.vertical().length_m = horizontal.horizontal().length_m > 0 ? 600 / horizontal.horizontal().length_m : 0;
    }
};

// Stand-ins of the adapters whose rows do not forward.
struct Row : Box {};
struct GuideConsumer : Box {};
struct ClickView : Box {};
struct StoredSize : Box {
    int mWidth = 0;
    int mHeight = 0;
};
struct SizeF {
    double width, height;
};
struct SwatchPair : Box {
    SizeF recommended{0, 0};
    SizeF RecommendedSize() const { return recommended; }
};
// The control is created with the adapter and owned by it. GetControl lends a raw pointer that is
// good no longer than the Preview itself.
struct Preview : Box {
    boost::intrusive_ptr<qelui::ui::UI_Node> control{new qelui::ui::UI_Node};
    qelui::ui::UI_Node* GetControl() const { return control.get(); }
};

} // namespace

// These specializations pick the row for a type and must come before the first holder over that
// type is instantiated. They stand outside the unnamed namespace because a specialization has to
// be declared in a namespace that encloses brantel's template.
template <>
struct brantel::placeable_operations<Row> : qelmorrinvesp::placeable_rows::inert<Row> {};
template <>
struct brantel::placeable_operations<GuideConsumer> : qelmorrinvesp::placeable_rows::places_nothing<GuideConsumer> {};
template <>
struct brantel::placeable_operations<ClickView> : qelmorrinvesp::placeable_rows::measures_nothing<ClickView> {};
// The two member pointers are template arguments, so the row reads mWidth and mHeight from the
// object at measuring time and leaves Box::measure uncalled.
template <>
struct brantel::placeable_operations<StoredSize>
    : qelmorrinvesp::placeable_rows::measures_stored_size<StoredSize, &StoredSize::mWidth, &StoredSize::mHeight> {};
template <>
struct brantel::placeable_operations<SwatchPair>
    : qelmorrinvesp::placeable_rows::measures_recommended_size<SwatchPair, &SwatchPair::RecommendedSize> {};
template <>
struct brantel::placeable_operations<Preview>
    : qelmorrinvesp::placeable_rows::measures_local_rect<Preview, &Preview::GetControl> {};

namespace {

class PlaceableHolders : public standin::testing::PlatformTest {};

// A column of parts under an inert row holder, laid out at its natural size.
struct Layout {
    // Members are destroyed in reverse order, so cleanups goes before engine. The holders are made
    // from the addresses of the parts, so a test declares its parts before the Layout and they
    // outlive it.
    brantel::vesp_t engine;
    brantel::assemblage_t cleanups;
    brantel::vesp_t::iterator root;

    explicit Layout(Row& row) {
        brantel::layout_attributes_t attributes;
        attributes.placement_m = 1; // column
        // The root has to be in place before add or add_twopass runs, since both hang their part
        // under this iterator.
        root = engine.add_placeable({}, attributes, true, *qelmorrinvesp::NewHolder<poly<placeable>>(cleanups, &row));
    }
    template <class T>
    brantel::vesp_t::iterator add(T& part) {
        return engine.add_placeable(root, {}, false, *qelmorrinvesp::NewHolder<poly<placeable>>(cleanups, &part));
    }
    template <class T>
    brantel::vesp_t::iterator add_twopass(T& part) {
        // The engine takes a placeable here too, so the two-pass holder is handed over through
        // AsPlaceable. The vertical pass still reaches the part, as the first test counts.
        auto* holder = qelmorrinvesp::NewHolder<poly<placeable_twopass>>(cleanups, &part);
        return engine.add_placeable(root, {}, false, qelmorrinvesp::AsPlaceable(*holder));
    }
};

TEST_F(PlaceableHolders, OnlyTwoPassHoldersGetTheVerticalPass) {
    Row row;
    Box plain(30, 5);
    Box wrapped(40, 5);
    Layout layout(row);
    layout.add(plain);
    layout.add_twopass(wrapped);

    // Lays the column out at its natural width, 40, set by the wider part. The evaluate that
    // follows widens it to 60 and places the parts again.
    layout.engine.adjust(brantel::vesp_t::evaluate_nested, 0, 0);
    layout.engine.evaluate(brantel::vesp_t::evaluate_nested, 60, 0);

    EXPECT_EQ(plain.measures, 1);
    EXPECT_EQ(plain.vertical_measures, 0);
    // Still one after two layouts: evaluate works from the sizes that adjust took and does not
    // measure again.
    EXPECT_EQ(wrapped.measures, 1);
    EXPECT_EQ(wrapped.vertical_measures, 2); // once per horizontal layout
    // An assertion rather than an expectation, because the lines below index into the vector.
    ASSERT_EQ(wrapped.places.size(), 2u);
    // The second pass decides the height: 600 / 40 at the natural width, 600 / 60 when
    // the column is widened and the part fills it.
    EXPECT_EQ(wrapped.places[0].vertical().length_m, 15);
    EXPECT_EQ(plain.places.back().vertical().length_m, 5);
    EXPECT_EQ(row.places.size(), 0u);  // the row ignores where it is put
}

TEST_F(PlaceableHolders, TellingRowsMeasureWhatTheirClassesStore) {
    Row row;
    GuideConsumer guide{{7, 3}};
    // The 99s are decoys here and in the next part. Were the holder to forward to Box::measure, 99
    // would turn up as the placed size.
    ClickView click{{99, 99}};
    StoredSize stored{{99, 99}};
    stored.mWidth = 12;
    stored.mHeight = 0;
    SwatchPair swatch;
    // Both fractions are cut off, 20.9 to 20 and 14.2 to 14; rounding to nearest would give 21 for
    // the first.
    swatch.recommended = {20.9, 14.2};
    Preview preview;
    // The width 20.1 goes up to 21, while 14.0 is whole already and stays 14, so the row rounds up
    // and does not simply add one.
    preview.control->UI_SetLocalRectF({0, 0, 20.1f, 14.0f});

    Layout layout(row);
    layout.add(guide);
    layout.add(click);
    layout.add(stored);
    layout.add(swatch);
    layout.add(preview);
    layout.engine.adjust(brantel::vesp_t::evaluate_nested, 0, 0);

    struct Case {
        const char* name;
        // A reference to the base part, so the table reads the counters of the live objects and
        // not of copies.
        const Box& part;
        int width, height;
        int measures; // calls of the object's own measure
        bool placed;
    };
    const Case cases[] = {
        {"guide consumer", guide, 7, 3, 1, false},
        {"click view measures nothing", click, 0, 0, 0, true},
        {"stored size", stored, 12, 0, 0, true},
        {"recommended size truncated", swatch, 20, 14, 0, true},
        {"local rect rounded up", preview, 21, 14, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.part.measures, c.measures);
        ASSERT_EQ(c.part.places.size(), c.placed ? 1u : 0u);
        // The guide consumer was measured but never placed, so it has no recorded place to compare
        // with its 7 by 3.
        if (!c.placed) continue;
        EXPECT_EQ(c.part.places[0].horizontal().length_m, c.width);
        EXPECT_EQ(c.part.places[0].vertical().length_m, c.height);
        EXPECT_EQ(c.part.places[0].horizontal().outset_m, brantel::pair_int32_t{});
    }
}

TEST_F(PlaceableHolders, SizeRowsTouchOnlyTheLengths) {
    SwatchPair swatch;
    // Truncation goes toward zero, so -3.5 becomes -3 and not -4; 1e300 does not fit an int and
    // ends at the largest one.
    swatch.recommended = {-3.5, 1e300};  // out of range saturates
    Preview preview;
    preview.control->UI_SetLocalRectF({0, 0, 0.0f, 2.0f});

    extents_t filled;
    // Fills the other slice fields with distinct nonzero values, so that a row which reset or
    // swapped them would be noticed.
    for (auto* slice : {&filled.horizontal(), &filled.vertical()}) {
        slice->outset_m = {1, 2};
        slice->frame_m = {3, 4};
        slice->inset_m = {5, 6};
        slice->guide_set_m = {7};
    }
    extents_t a = filled, b = filled;
    // The holders are called directly, with no engine between, so the extents hold just what the
    // row wrote.
    poly<placeable>(&swatch).measure(a);
    poly<placeable>(&preview).measure(b);

    extents_t expected_a = filled, expected_b = filled;
    qelmorrinvesp::SetMeasuredLengths(expected_a, -3, std::numeric_limits<int>::max());
    qelmorrinvesp::SetMeasuredLengths(expected_b, 0, 2);
    EXPECT_EQ(a, expected_a);
    EXPECT_EQ(b, expected_b);
}

TEST_F(PlaceableHolders, ErrorsOfTheWrappedObjectPassThrough) {
    // No specialization is given for this type, so its holder forwards to measure, and the
    // exception has to cross both the holder and the engine.
    struct Failing {
        void measure(extents_t&) { throw std::runtime_error("cannot measure"); }
        void place(const place_data_t&) {}
    } failing;
    Row row;
    Layout layout(row);
    layout.add(failing);
    EXPECT_THROW(layout.engine.adjust(brantel::vesp_t::evaluate_nested, 0, 0), std::runtime_error);
}

} // namespace
