// The scroll bar (and spin button) and the progress bar in a view: what they show, what the
// scroll bar writes, their sizes, and the progress bar's range.

#include "control_fixture.hpp"

#include <qelmorrinvesp/UI_VespValueTypes.h>

#include <qelui/controls/UI_ProgressBar.h>
#include <qelui/controls/UI_ScrollBar.h>

#include <standin/testing/Testing.h>

#include <gmock/gmock.h>

namespace bridge_test {
namespace {

using brantel::any_regular_t;
using qelmorrinvesp::FloatPair;
using qelui::controls::UI_ProgressBar;
using qelui::controls::UI_ScrollBar;

// Drives a progress bar and a scroll bar through the cells of a small sheet and reads the result
// from the controls, or from the cell where the control is the one that writes. Bar and Scroll
// look up the identifiers "bar" and "sb", so a test has to build an element with that identifier
// before it calls them. Progress tests change the range and value cells, while scroll tests check
// the parameters and then the pair written back.
class RangeBarsView : public ControlFixture {
protected:
    void SetUp() override {
        ControlFixture::SetUp();
        recorder.builtIn.insert({"qel_scroll_bar", "spin_button", "progress_bar"});
    }
    UI_ProgressBar& Bar() { return *Typed<UI_ProgressBar>(L"bar"); }
    UI_ScrollBar& Scroll() { return *Typed<UI_ScrollBar>(L"sb"); }
};

TEST_F(RangeBarsView, ProgressShowsTheFractionOfItsRange) {
    BuildControls("sheet s { interface: v: 0; range: {min_value: 0, max_value: 1}; }",
                  "progress_bar(identifier: 'bar', bind: @v, min_max_filter: @range);");
    struct Case {
        const char* name;
        any_regular_t range;
        double value, fraction;
    };
    // Makes a cell value with the same two keys as the dictionary written in the sheet.
    const auto range = [](double min, double max) {
        brantel::dictionary_t d;
        d[brantel::name_t("min_value")] = any_regular_t(min);
        d[brantel::name_t("max_value")] = any_regular_t(max);
        return any_regular_t(d);
    };
    // The fraction is (value - min) / (max - min), held within 0 and 1: 12.9 in 10..20 gives 2.9 /
    // 10 = 0.29, and 25 stops at 1. The last range is narrower than one, so rounding the value or
    // the limits to whole numbers would lose its 0.25.
    const Case cases[] = {
        {"half of 0..1", range(0, 1), 0.5, 0.5},
        {"a fraction of a whole range", range(10, 20), 12.9, 0.29},
        {"in the middle", range(10, 20), 15, 0.5},
        {"above", range(10, 20), 25, 1},
        {"below", range(10, 20), 5, 0},
        {"a range narrower than one", range(0, 0.01), 0.0025, 0.25},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // One bar serves all cases, so both cells are set before the fraction is read; between the
        // two calls the bar still has the previous value.
        Set("range", c.range);
        Set("v", any_regular_t(c.value));
        EXPECT_NEAR(Bar().GetFraction(), c.fraction, 1e-4);
    }
}

// A new range shows the value the bar shows within it at once, without a new value.
TEST_F(RangeBarsView, ANewRangeShowsTheCurrentValueWithinIt) {
    BuildControls("sheet s { interface: v: 50; range: {min_value: 0, max_value: 100}; }",
                  "progress_bar(identifier: 'bar', bind: @v, min_max_filter: @range);");
    ASSERT_NEAR(Bar().GetFraction(), 0.5, 1e-9);
    // The value cell stays at 50 and the ranges follow one another on the same bar: 50 / 200 =
    // 0.25, then 10 / 20 = 0.5, then 5 / 100 = 0.05, then 0 below the minimum. The last row
    // depends on the one before it: merging its minimum with the old maximum of 160 would give
    // about 0.31 instead of 0.
    const struct {
        const char* name;
        const char* range;
        double fraction;
    } cases[] = {
        {"widened", "{min_value: 0, max_value: 200}", 0.25},
        {"narrowed", "{min_value: 40, max_value: 60}", 0.5},
        {"shifted", "{min_value: 45, max_value: 145}", 0.05},
        {"shifted past the value", "{min_value: 60, max_value: 160}", 0},
        {"a range without its maximum changes nothing", "{min_value: 0}", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Set("range", any_regular_t(Parameters(c.range)));
        EXPECT_NEAR(Bar().GetFraction(), c.fraction, 1e-4);
    }
}

TEST_F(RangeBarsView, AReversedRangeIsReportedAndChangesNothing) {
    BuildControls("sheet s { interface: v: 15; range: {min_value: 10, max_value: 20}; }",
                  "progress_bar(identifier: 'bar', bind: @v, min_max_filter: @range);");
    Set("v", any_regular_t(15.0));
    ASSERT_NEAR(Bar().GetFraction(), 0.5, 1e-9);
    brantel::dictionary_t reversed;
    reversed[brantel::name_t("min_value")] = any_regular_t(6.0);
    reversed[brantel::name_t("max_value")] = any_regular_t(5.0);
    Set("range", any_regular_t(reversed));
    const auto assertions = standin::testing::TakeAssertions();
    // One report is expected for the one bad range. The next check compares the asserted condition
    // as text, so rewording that condition in the adapter breaks this test.
    ASSERT_EQ(assertions.size(), 1u);
    EXPECT_EQ(assertions[0].expression, "min_value <= max_value");
    // (12.5 - 10) / 10 = 0.25 holds just for the old limits, which shows that neither end of the
    // reversed range was taken over.
    Set("v", any_regular_t(12.5));  // still 10..20
    EXPECT_NEAR(Bar().GetFraction(), 0.25, 1e-9);
}

TEST_F(RangeBarsView, ProgressWithoutARangeShowsNothingAndTakesItsDefaultSize) {
    BuildControls("sheet s { interface: v: 3; }", "progress_bar(identifier: 'bar', bind: @v);");
    // The cell holds 3, but without a range there is nothing to measure it against, so total and
    // progress both stay 0.
    EXPECT_EQ(Bar().GetTotal(), 0u);
    EXPECT_EQ(Bar().GetProgress(), 0u);
    EXPECT_EQ(Bar().UI_GetLocalRectF().width, 60.0f);
    EXPECT_EQ(Bar().UI_GetLocalRectF().height, 21.0f);
}

TEST_F(RangeBarsView, ScrollBarOrientationSetsFlagsAndSize) {
    struct Case {
        const char* orientation;
        unsigned flags;
        float width, height;
    };
    // Orientation names are case-sensitive: "Horizontal" matches neither name and leaves the flags
    // at 0.
    const Case cases[] = {
        {"horizontal", UI_ScrollBar::kScrollBarHorizontal, 100, 16},
        {"vertical", UI_ScrollBar::kScrollBarVertical, 16, 100},
        {"Horizontal", 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.orientation);
        auto* root = BuildControls("sheet s { interface: p: 0; }",
                      std::string("qel_scroll_bar(identifier: 'sb', bind_controller: @p, orientation: '") + c.orientation +
                          "', minLength: 100, minThickness: 16, pageSize: 5, clickBehavior_page: 'true');");
        EXPECT_EQ(Scroll().GetFlags(), c.flags);
        // The element gives no min_value or max_value, and the expected extent is then 0 to 99.
        EXPECT_EQ(Scroll().GetExtent(), (std::pair<float, float>(0, 99)));
        EXPECT_EQ(Scroll().GetPageSize(), 5.0f);
        // Here clickBehavior_page is the text 'true' and the behavior is 0; the spin button below
        // leaves the key out and gets 1.
        EXPECT_EQ(Scroll().GetLeftClickBackgroundClickBehavior(), 0);
        // The row without an orientation flag has no expected size, so its zeros are not compared.
        if (c.flags) {
            EXPECT_EQ(Scroll().UI_GetLocalRectF().width, c.width);
            EXPECT_EQ(Scroll().UI_GetLocalRectF().height, c.height);
        }
        // The next round builds another view with the same identifier, so this one is released
        // first.
        Release(root);
    }
}

TEST_F(RangeBarsView, EveryScrollWritesThePair) {
    BuildControls("sheet s { interface: p: 0; }",
                  "spin_button(identifier: 'sb', bind_controller: @p, min_value: 1, max_value: 2);");
    // The starting pair comes from min_value and max_value, not from the cell, which holds the
    // plain number 0.
    EXPECT_EQ(Scroll().GetValue(), (FloatPair(1, 2)));
    EXPECT_EQ(Scroll().GetLeftClickBackgroundClickBehavior(), 1);
    Scroll().Scroll({3, 4});
    EXPECT_EQ(Cell("p").cast<FloatPair>(), (FloatPair(3, 4)));
    // Overwrites the pair in the cell while the control keeps 3, 4. Without this step the last
    // check would pass even if the second scroll wrote nothing.
    Set("p", any_regular_t(0.0));
    Scroll().Scroll({3, 4});  // unchanged, written again
    EXPECT_EQ(Cell("p").cast<FloatPair>(), (FloatPair(3, 4)));
}

} // namespace
} // namespace bridge_test
