// The button bar in a view and as a group's header: type-exact matching of values to
// buttons, writes, item lists from a cell, the value no button stands for.

#include "control_adapter_fixture.hpp"

#include <qelmorrinvesp/adaptors/UI_VespButtonBarAdapter.h>

#include <qelui/controls/UI_ButtonBar.h>

#include <standin/testing/Testing.h>

#include <gmock/gmock.h>

#include <string>

namespace bridge_test {
namespace {

using brantel::any_regular_t;
using brantel::array_t;
using brantel::dictionary_t;
using qelui::controls::UI_ButtonBar;

// Three values of three types, so that a match has to respect the type. The buttons are numbered
// by position: 10 is button 0, 'x' is button 1 and true is button 2.
const char* const kItems = "[{value: 10, name: 'ten'}, {value: 'x', name: 'ex'}, {value: true, name: 'yes'}]";

// Puts a button bar in a view or in a group's header and checks both directions: a cell's value
// picks a button, and a click writes that button's value to the cell. The bar itself knows just
// button numbers, so the tests compare GetValue() with a position and the cell with the item's
// value. An unmatched value raises an assertion that the test environment collects, and the tests
// drain that list so that one step's reports are not counted in the next.
class ButtonBarView : public ControlAdapterFixture {
protected:
    void SetUp() override {
        ControlAdapterFixture::SetUp();
        recorder.builtIn.insert({"button_bar", "group"});
    }
    UI_ButtonBar& Bar(const std::wstring& identifier = L"bar") {
        auto* bar = Typed<UI_ButtonBar>(identifier);
        if (!bar) throw std::logic_error("no bar");
        return *bar;
    }
    // Gathers the numbers in button order, so a test can see in one comparison how many buttons
    // there are and that no number is skipped.
    std::vector<int> Numbers(const std::wstring& identifier = L"bar") {
        std::vector<int> numbers;
        for (std::size_t i = 0; i < Bar(identifier).GetButtonCount(); ++i)
            numbers.push_back(Bar(identifier).GetButtonNumber(i));
        return numbers;
    }
};

TEST_F(ButtonBarView, ValuesMatchTheirButtonsOnlyWithTheSameTypeAndAChoiceWritesItsValue) {
    struct Case {
        const char* shown; // the cell's value
        int chosen;        // the bar's number; -1 none
    };
    // The near misses matter most: the string '10' must not match the number 10, and the number 1
    // must not match true.
    const Case cases[] = {
        {"10", 0}, {"'x'", 1}, {"true", 2}, {"'10'", -1}, {"1", -1}, {"false", -1}, {"empty", -1},
    };
    for (const Case& c : cases) {
        // Drops reports left from before, so the count taken after the build belongs to this case
        // alone.
        standin::testing::TakeAssertions();
        BuildControls(std::string("sheet s { interface: v: ") + c.shown + "; }",
                      std::string("button_bar(identifier: 'bar', bind: @v, items: ") + kItems + ");");
        EXPECT_EQ(Numbers(), (std::vector<int>{0, 1, 2}));
        EXPECT_EQ(Bar().GetValue(), c.chosen) << c.shown;
        EXPECT_EQ(Bar().IsValueUnknown(), c.chosen < 0) << c.shown;
        const auto assertions = standin::testing::TakeAssertions();
        // Checked with ASSERT because the element at index 0 is read next when a report is
        // expected.
        ASSERT_EQ(assertions.size(), c.chosen < 0 ? 1u : 0u) << c.shown;
        if (c.chosen < 0) {
            EXPECT_EQ(assertions[0].expression, "false && \"Invalid value. No match found in model\"");
        }
        Release(recorder.roots.back().get());
    }

    BuildControls("sheet s { interface: v: 10; }",
                  std::string("button_bar(identifier: 'bar', bind: @v, items: ") + kItems + ");");
    // Counting starts after the build, with 10 shown. The click on button 1 writes 'x' and makes
    // one write, the repeated click adds none, and the click on button 2 writes true and makes
    // two.
    CountWrites("v");
    Bar().Click(1);
    EXPECT_EQ(Cell("v"), any_regular_t(brantel::string_t("x")));
    Bar().Click(1); // the value shown already: nothing written
    EXPECT_EQ(writes, 1);
    Bar().Click(2);
    EXPECT_EQ(Cell("v"), any_regular_t(true));
    EXPECT_EQ(writes, 2);
}

TEST_F(ButtonBarView, AnUnmatchedValueShowsNoChoiceWithoutEndingTheBuildAndTheNextMatchShowsAgain) {
    BuildControls("sheet s { interface: v: 'nothing'; }",
                  std::string("button_bar(identifier: 'bar', bind: @v, items: ") + kItems + ");");
    standin::testing::TakeAssertions();
    EXPECT_TRUE(Bar().IsValueUnknown());
    Set("v", any_regular_t(10.0));
    EXPECT_EQ(Bar().GetValue(), 0);
    Set("v", any_regular_t(brantel::string_t("zz")));
    EXPECT_TRUE(Bar().IsValueUnknown());
    // 10 was also the last value that matched, so this fails if the bar skips a value because it
    // equals the last one shown while its present state is unknown.
    Set("v", any_regular_t(10.0)); // back to the value shown before the unmatched one
    EXPECT_EQ(Bar().GetValue(), 0);
    EXPECT_FALSE(Bar().IsValueUnknown());
    // Drains the report caused by 'zz', so it does not stay behind for a later test.
    standin::testing::TakeAssertions();
}

TEST_F(ButtonBarView, ItemsWithoutATextMakeNoButtonAndTheNumbersStayConsecutive) {
    BuildControls("sheet s { interface: v: 3; }",
                  "button_bar(identifier: 'bar', bind: @v, items: [{value: 1, name: 'a'}, {value: 2, name: ''},"
                  " {value: 2, name: 'b'}, {value: 3}, {value: 3, name: 'c', alt: 'Third'}, {value: 2, name: 'd'}]);");
    EXPECT_EQ(Numbers(), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(Bar().GetValue(), 2);
    EXPECT_EQ(Bar().GetButton(2)->UI_GetToolTip(), L"Third");
    Set("v", any_regular_t(2.0)); // two buttons stand for 2: the first is chosen
    EXPECT_EQ(Bar().GetValue(), 1);
    CountWrites("v");
    // Buttons 1 and 3 both stand for 2. The cell already holds 2, so choosing the other one
    // changes no value.
    Bar().Click(3); // the other button of the value shown: nothing to write
    EXPECT_EQ(writes, 0);

    // A name that is not a string, or an item that is not a dictionary, ends the build with an
    // exception instead of being passed over like an empty name.
    EXPECT_THROW(BuildControls("sheet s { }", "button_bar(identifier: 'b2', items: [{value: 1, name: 2}]);"),
                 std::exception);
    EXPECT_THROW(BuildControls("sheet s { }", "button_bar(identifier: 'b3', items: [3]);"), std::exception);
}

TEST_F(ButtonBarView, AnItemsCellRebuildsTheBarAndTheCellsValueShowsOnTheNewButtonsAtOnce) {
    BuildControls("sheet s { interface: v: 'c'; items: [{value: 'a', name: 'A'}, {value: 'b', name: 'B'}]; }",
                  "button_bar(identifier: 'bar', bind: @v, items: @items);");
    // The first build reports 'c' as unmatched. Draining that here lets the check at the end prove
    // that neither new list caused a report.
    standin::testing::TakeAssertions();
    EXPECT_TRUE(Bar().IsValueUnknown()); // 'c' is not among them yet
    array_t three;
    for (const char* v : {"a", "b", "c"})
        three.push_back(any_regular_t(dictionary_t{{brantel::name_t("value"), any_regular_t(brantel::string_t(v))},
                                                   {brantel::name_t("name"), any_regular_t(brantel::string_t(v))}}));
    Set("items", any_regular_t(three));
    EXPECT_EQ(Numbers(), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(Bar().GetValue(), 2); // shown at once, before the cell changes
    // With 'a' gone, 'c' moves from button 2 to button 1. The cell has not changed, so the bar
    // must look its value up again in the new list.
    three.erase(three.begin());
    Set("items", any_regular_t(three));
    EXPECT_EQ(Numbers(), (std::vector<int>{0, 1}));
    EXPECT_EQ(Bar().GetValue(), 1);
    EXPECT_TRUE(standin::testing::TakeAssertions().empty());
    // The bar has shrunk with its list and is now two buttons wide.
    EXPECT_EQ(Bar().UI_GetLocalRectF().width, 2 * UI_ButtonBar::kStandinButtonWidth);
}

TEST_F(ButtonBarView, AVerticalBarMeasuresTheBarsSize) {
    BuildControls("sheet s { interface: v: 1; }",
                  "button_bar(identifier: 'bar', bind: @v, is_vertical: true, height_margin: 2,"
                  " items: [{value: 1, name: 'a'}, {value: 2, name: 'b'}]);");
    EXPECT_TRUE(Bar().IsVertical());
    EXPECT_EQ(Bar().UI_GetLocalRectF().width, UI_ButtonBar::kStandinButtonWidth);
    // The margin counts once for each button: two buttons, each its own height plus 2. The width
    // stays that of one button.
    EXPECT_EQ(Bar().UI_GetLocalRectF().height, 2 * (UI_ButtonBar::kStandinButtonHeight + 2));
}

TEST_F(ButtonBarView, AHeaderBarBoundWithBindViewFollowsItsCellAndNeverWrites) {
    BuildControls("sheet s { interface: v: 2; w: 1; }",
                  "group(identifier: 'g', header: \"button_bar(identifier: 'h', bind: @w, bind_view: @v,"
                  " items: [{value: 1, name: 'a'}, {value: 2, name: 'b'}])\") { }");
    EXPECT_EQ(Bar(L"h").GetValue(), 1);
    Set("v", any_regular_t(1.0));
    EXPECT_EQ(Bar(L"h").GetValue(), 0);
    // Button 1 stands for 2. Both cells still hold 1 afterwards, so the click wrote neither the
    // followed cell nor the one named by bind.
    Bar(L"h").Click(1);
    EXPECT_EQ(Cell("v").cast<double>(), 1);
    EXPECT_EQ(Cell("w").cast<double>(), 1);

    // The same header without bind_view: now bind takes effect, and the click writes 2 to "w".
    BuildControls("sheet s { interface: w: 1; }",
                  "group(identifier: 'g', header: \"button_bar(identifier: 'h2', bind: @w,"
                  " items: [{value: 1, name: 'a'}, {value: 2, name: 'b'}])\") { }");
    Bar(L"h2").Click(1);
    EXPECT_EQ(Cell("w").cast<double>(), 2);
}

} // namespace
} // namespace bridge_test
