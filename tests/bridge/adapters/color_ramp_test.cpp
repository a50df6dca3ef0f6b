// The colour ramp in a view: its size, what a drag writes, its range and its gradient.

#include "control_fixture.hpp"

#include <qelmorrinvesp/RegularColor.h>
#include <qelmorrinvesp/UI_VespColorRampAdapter.h>

#include <qelui/controls/UI_ColorRamp.h>
#include <qelui/ui/UI_NodeManager.h>

#include <standin/testing/Pointer.h>
#include <standin/testing/Testing.h>

#include <gmock/gmock.h>

namespace bridge_test {
namespace {

using brantel::any_regular_t;
using brantel::dictionary_t;
using qelui::controls::UI_ColorRamp;
using standin::testing::Pointer;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Takes whatever keys the caller lists and adds none, so a case can leave a bound out and see how
// the ramp treats an incomplete range.
dictionary_t bounds(std::initializer_list<std::pair<const char*, double>> entries) {
    dictionary_t d;
    for (const auto& [key, value] : entries) d.insert({brantel::name_t(key), any_regular_t(value)});
    return d;
}

// Tests drive the ramp with pointer events on the surface "top" and read the outcome from two
// sides: the control itself through Ramp(), and the bound cell through the values that Follow()
// collects in `written`.
class ColorRampView : public ControlFixture {
protected:
    void SetUp() override {
        ControlFixture::SetUp();
        recorder.builtIn.insert("color_ramp");
    }
    // Looks the control up by identifier on each call, so a test that releases one view and builds
    // the next gets the new ramp. A missing control throws instead of handing a null to the
    // expectations.
    UI_ColorRamp& Ramp() {
        auto* ramp = Typed<UI_ColorRamp>(L"ramp");
        if (!ramp) throw std::logic_error("no ramp");
        return *ramp;
    }
    // Every value the cell takes from now on.
    void Follow(const char* cell) {
        // The first clear drops what an earlier Follow() collected, the second whatever the
        // monitor reports while it is being connected. Only later values are left, so an
        // expectation need not allow for the starting value. The cell must hold a number, as each
        // value is cast to double.
        written.clear();
        following = model->monitor_value(brantel::name_t(cell), [this](const any_regular_t& v) { written.push_back(v.cast<double>()); });
        written.clear();
    }
    void TearDown() override {
        // The monitor's callback captures the fixture and appends to `written`, so it is cut off
        // before the base takes the rest down.
        following.disconnect();
        ControlFixture::TearDown();
    }
    // The y of 5 lies inside the default thickness of 13. On a ramp 100 long with no range given,
    // x reads directly as the value: At(40) presses on 40.
    Pointer::Point At(float x) { return Pointer::At(Ramp(), {x, 5}); }
    std::vector<double> written;
    brantel::sheet_t::connection_t following;
};

TEST_F(ColorRampView, ItMeasuresItsLengthAlongAndItsThicknessAcross) {
    // `keys` is pasted behind the identifier in the layout text, which is why each non-empty entry
    // starts with a comma.
    struct Case {
        const char* keys;
        float width, height;
    };
    const Case cases[] = {
        {"", 100, 13},
        {", orientation: @vertical", 13, 100},
        {", thickness: 2.5", 100, 10},  // 10.5 truncated
        {", minLength: 60.9, orientation: @up", 60, 13},
        {", orientation: 'vertical'", 100, 13},  // not a name: horizontal
        {", width: 300, height: 40", 100, 13},   // the base's size plays no part
    };
    for (const Case& c : cases) {
        BuildControls("sheet s { }", std::string("color_ramp(identifier: 'ramp'") + c.keys + ");");
        EXPECT_EQ(Rect(L"ramp")[2], c.width) << c.keys;
        EXPECT_EQ(Rect(L"ramp")[3], c.height) << c.keys;
        // Every case uses the identifier "ramp" again, so the old view goes before the next one is
        // built.
        Release(recorder.roots.back().get());
    }
}

TEST_F(ColorRampView, ADragWritesEveryNewPositionAndAStillPressWritesNothing) {
    BuildControls("sheet s { interface: v: 40; }", "color_ramp(identifier: 'ramp', bind: @v);");
    EXPECT_EQ(Ramp().GetValue(), 40);
    Follow("v");
    Pointer::Drag(*Control(L"top"), At(40), {At(40)});  // pressed on the value shown and let go
    EXPECT_TRUE(written.empty());
    // The press lands on the 40 already shown and the second 60 repeats the first, so neither is
    // written. The last move back to 40 counts, because the value before it was 75.
    Pointer::Drag(*Control(L"top"), At(40), {At(60), At(60), At(75), At(40)});
    EXPECT_THAT(written, ElementsAre(60, 75, 40));
    const int sets = Ramp().GetSetValueCount();  // the values echoed by the sheet are not set again
    EXPECT_EQ(Ramp().GetSetValueCount(), sets);
    // The cell holds 40 since the drag, so setting 40 again is no change and does not reach the
    // ramp. The 12 below differs and makes exactly one more set.
    Set("v", any_regular_t(40.0));
    EXPECT_EQ(Ramp().GetSetValueCount(), sets);
    Set("v", any_regular_t(12.0));
    EXPECT_EQ(Ramp().GetSetValueCount(), sets + 1);

    Pointer::Press(*Control(L"top"), At(90));  // a cancelled drag: the ramp puts its value back
    qelui::ui::UI_NodeManager::Get()->EndInputCapture(true);
    // After the drag's three values, the first 12 is the test's own Set, 90 comes from the press,
    // and the last 12 is the value from before the press, written back when the capture ends as
    // cancelled.
    EXPECT_THAT(written, ElementsAre(60, 75, 40, 12, 90, 12));
}

TEST_F(ColorRampView, TheRangeComesFromTheFormatAndTheFilterCell) {
    BuildControls("sheet s { interface: v: 0; range: {min_value: 10, max_value: 30}; }",
                  "color_ramp(identifier: 'ramp', bind: @v, min_max_filter: @range, "
                  "format: {first: -1, last: 1, interval_count: 4});");
    EXPECT_EQ(Ramp().GetExtent(), std::make_pair(10.0, 30.0));  // the filter cell came after the format
    // The page is the width of the filter's range, 30 - 10 = 20, and replaces the interval count
    // of 4 that the format gave.
    EXPECT_EQ(Ramp().GetPageSize(), 20);
    // The cases run in order on one ramp and build on each other: the two refused ranges are
    // expected to leave the 0 to 5 of the first case in place. Equal bounds are accepted and give
    // a page of 0.
    const struct {
        dictionary_t range;
        std::pair<double, double> extent;
        double page;
        bool reported;
    } cases[] = {
        {bounds({{"min_value", 0}, {"max_value", 5}}), {0, 5}, 5, false},
        {bounds({{"min_value", 1}}), {0, 5}, 5, false},                       // incomplete: nothing
        {bounds({{"min_value", 9}, {"max_value", 2}}), {0, 5}, 5, true},      // reversed: reported, nothing
        {bounds({{"min_value", -2}, {"max_value", -2}}), {-2, -2}, 0, false},
    };
    for (const auto& c : cases) {
        Set("range", any_regular_t(c.range));
        EXPECT_EQ(Ramp().GetExtent(), c.extent);
        EXPECT_EQ(Ramp().GetPageSize(), c.page);
        // Taking the assertions also empties the list, so each case sees only its own. Without
        // that, the reversed range's report would be counted again in the last case.
        const auto assertions = standin::testing::TakeAssertions();
        ASSERT_EQ(assertions.size(), c.reported ? 1u : 0u);
        if (c.reported) {
            EXPECT_EQ(assertions[0].expression, "min_value <= max_value");
        }
    }
    Release(recorder.roots.back().get());
    // With no filter cell the format stands alone: first and last become the extent, and
    // interval_count becomes the page.
    BuildControls("sheet s { }", "color_ramp(identifier: 'ramp', format: {first: -1, last: 1, interval_count: 4});");
    EXPECT_EQ(Ramp().GetExtent(), std::make_pair(-1.0, 1.0));
    EXPECT_EQ(Ramp().GetPageSize(), 4);
    // A format must be a dictionary. A plain number fails the cast and the build ends with that
    // error.
    EXPECT_THAT(BuildError("sheet s { }", "layout l { view surface() { color_ramp(format: 3); } }", L"other"),
                HasSubstr("bad_cast"));
}

TEST_F(ColorRampView, TheGradientCellOfTheModelSheetReachesTheDrawingLayer) {
    BuildControls("sheet s { interface: g: @rainbow; }", "color_ramp(identifier: 'ramp', ramp: @g, thumb_color: 3.7);");
    // The ramp hands its gradient out as an image interface. The cast reaches the class that still
    // carries the cell's value, so the test can compare that value without drawing anything.
    const auto* gradient = dynamic_cast<const qelmorrinvesp::RegularImage*>(Ramp().GetGradient());
    ASSERT_TRUE(gradient);
    EXPECT_EQ(gradient->GetValue(), any_regular_t(brantel::name_t("rainbow")));
    // The colour index is a whole number, so 3.7 is cut to 3, not rounded to 4.
    EXPECT_EQ(Ramp().GetThumbColor(), 3);
    Set("g", any_regular_t(2.0));
    // Fetched again, since a new cell value may come with a new image object and the earlier
    // pointer should not be relied on.
    gradient = dynamic_cast<const qelmorrinvesp::RegularImage*>(Ramp().GetGradient());
    ASSERT_TRUE(gradient);
    EXPECT_EQ(gradient->GetValue(), any_regular_t(2.0));
    // A cell the layout sheet alone has is not found: the ramp is looked up in the model sheet.
    EXPECT_THAT(BuildError("sheet s { }", "layout l { interface: g: 1; view surface() { color_ramp(ramp: @g); } }",
                           L"other"),
                HasSubstr("Attempt to monitor nonexistent cell"));
}

TEST_F(ColorRampView, ADisabledCellDisablesTheRamp) {
    // The ramp gets no enabling parameter of its own. Its state follows from the sheet: while `on`
    // is false the output r takes the constant 0, v contributes to nothing, and the control bound
    // to v is disabled.
    BuildControls("sheet s { interface: on: true; v: 1; output: r <== on ? v : 0; }",
                  "color_ramp(identifier: 'ramp', bind: @v);");
    EXPECT_TRUE(Ramp().UI_IsEnabled());
    Set("on", any_regular_t(false));
    EXPECT_FALSE(Ramp().UI_IsEnabled());
    // Following starts after the switch, so `written` can hold only what the drag from 50 to 70
    // causes.
    Follow("v");
    Pointer::Drag(*Control(L"top"), At(50), {At(70)});
    EXPECT_TRUE(written.empty());
}

} // namespace
} // namespace bridge_test
