// "edit_number" in a view: the value cell (numbers and the empty value), the parameters the
// editor takes, the slider's bounds, the range cell, units with their own cells and the
// cell of the selected unit, and a scrub of the label writing the cell.

#include "control_fixture.hpp"

#include <qelmorrinvesp/adaptors/UI_VespTrlStdEditNumberAdapter.h>
#include <qelmorrinvesp/controls/UI_TrlStdEditNumber.h>

#include <qelui/controls/UI_NumberEdit.h>
#include <qelui/controls/UI_Popup.h>
#include <qelui/controls/UI_Slider.h>

#include <standin/testing/Pointer.h>

#include <gmock/gmock.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace bridge_test {
namespace {

using brantel::any_regular_t;
using qelmorrinvesp::controls::UI_TrlStdEditNumber;
using testing::HasSubstr;

constexpr const char* kNeedsBounds = "TrlStdEditNumber:using a slider requires bounds.";
constexpr const char* kSliderNeedsBoth = "TrlStdEditNumber: Cannot create a slider without defining min and max bounds.";
constexpr const char* kReversed = "TrlStdEditNumber: max_value must be greater than min_value.";

class EditNumberView : public ControlFixture {
protected:
    void SetUp() override {
        ControlFixture::SetUp();
        recorder.builtIn.insert({"edit_number"});
    }
    UI_TrlStdEditNumber& Editor(const std::wstring& id = L"e") { return *Typed<UI_TrlStdEditNumber>(id); }
    qelui::controls::UI_NumberEdit& Field(const std::wstring& id = L"e") { return *Editor(id).GetNumberEdit(); }
    void Type(const std::wstring& text, const std::wstring& id = L"e") {
        Field(id).SelectAll();
        if (text.empty()) Field(id).Backspace();
        else Field(id).Type(text);
        Field(id).PressReturn();
    }
    void ChooseUnit(int index) { ASSERT_TRUE(Editor().GetUnitPopup()->ChooseItem(index)); }
    double Number(const char* cell) { return Cell(cell).cast<double>(); }
    // The message of what a new cell value makes the view throw ("" when nothing).
    std::string SetError(const char* cell, const any_regular_t& value) {
        try {
            Set(cell, value);
        } catch (const std::exception& error) {
            return error.what();
        }
        return "";
    }
};

TEST_F(EditNumberView, AnEmptyCellShowsAnEmptyFieldAndAnEmptiedFieldWritesTheEmptyValue) {
    BuildControls("sheet s { interface: v: empty; }", "edit_number(identifier: 'e', bind: @v);");
    EXPECT_TRUE(std::isnan(Editor().GetValue()));
    EXPECT_EQ(Field().GetText(), L"");
    Type(L"7");
    EXPECT_EQ(Number("v"), 7);
    Type(L"");
    EXPECT_TRUE(Cell("v").is<brantel::empty_t>());
    Set("v", any_regular_t(2.0));
    EXPECT_EQ(Field().GetText(), L"2");

    EXPECT_THAT(BuildError("sheet s { interface: v: 'text'; }", "layout l { view surface() { edit_number(bind: @v); } }",
                           L"other"),
                HasSubstr("edit number must be bound to either a number or an empty_t"));
}

TEST_F(EditNumberView, TypingWritesTheRoundedLimitedValue) {
    BuildControls("sheet s { interface: v: 1; }", "edit_number(identifier: 'e', bind: @v, min_value: 0, max_value: 10);");
    Type(L"2.5");  // the end of the edit rounds half away from zero
    EXPECT_EQ(Number("v"), 3);
    EXPECT_EQ(Field().GetText(), L"3");
    Type(L"12");
    EXPECT_EQ(Number("v"), 10);
    EXPECT_EQ(Field().GetText(), L"10");
}

// A unit's cell answers each keystroke; what the field shows while the user types stays.
TEST_F(EditNumberView, TypingIntoAUnitKeepsTheTypedText) {
    BuildControls("sheet s { interface: v: 1; }",
                  "edit_number(identifier: 'e', bind: @v, decimal_places: 2, trailing_zeroes: true, "
                  "units: [{name: 'one'}, {name: 'ten', scale: [10, 0]}]);");
    ChooseUnit(1);
    Field().SelectAll();
    Field().Type(L"2.5");
    EXPECT_EQ(Field().GetText(), L"2.5");
    EXPECT_EQ(Number("v"), 0.25);
    Field().PressReturn();
    EXPECT_EQ(Number("v"), 0.25);
}

TEST_F(EditNumberView, ConstructionRefusesWhatTheEditorCannotShow) {
    struct Case {
        const char* keys;
        const char* error;  // "" when the view builds
    };
    const Case cases[] = {
        {"use_slider: true", kNeedsBounds},
        {"use_slider: true, min_value: 0", kNeedsBounds},
        {"use_slider: true, min_value: 0, max_value: 50", ""},
        {"use_slider: true, min_max_filter: @r", ""},
        {"use_slider: true, units: [{name: 'a', bind: @v}]", kNeedsBounds},
        {"use_slider: true, units: [{name: 'a', bind: @v, min_max_filter: @r}]", ""},
        {"use_slider: true, units: []", ""},
        {"items: [1, 'x']", "bad_cast"},
    };
    int view = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        const std::string error =
            BuildError("sheet s { interface: v: 1; r: {min_value: 0, max_value: 5}; }",
                       std::string("layout l { view surface() { edit_number(bind: @v, ") + c.keys + "); } }",
                       L"v" + std::to_wstring(view++));
        if (*c.error) EXPECT_THAT(error, HasSubstr(c.error));
        else EXPECT_EQ(error, "");
    }
}

TEST_F(EditNumberView, ASliderTakesTheElementsOwnBoundsAlsoAcrossUnits) {
    BuildControls("sheet s { interface: v: 3; }",
                  "edit_number(identifier: 'e', bind: @v, use_slider: true, min_value: 0, max_value: 50, "
                  "units: [{name: 'one'}, {name: 'two', scale: [2, 0]}]);");
    auto* slider = Editor().GetSlider();
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->GetExtent(), (std::pair<double, double>(0, 50)));
    EXPECT_EQ(slider->GetValue(), 3);
    ChooseUnit(1);
    EXPECT_EQ(slider->GetExtent(), (std::pair<double, double>(0, 100)));
    EXPECT_EQ(slider->GetValue(), 6);
    EXPECT_EQ(Editor().GetMaxValue(), 50);
}

TEST_F(EditNumberView, TheRangeCellIsCheckedBeforeItIsApplied) {
    struct Case {
        const char* range;
        bool slider;
        const char* error;  // "" when applied
        double min, max;    // the editor's limits afterwards
    };
    constexpr double lowest = std::numeric_limits<double>::lowest();
    constexpr double highest = std::numeric_limits<double>::max();
    const Case cases[] = {
        {"{min_value: 5}", false, "", 5, highest},
        {"{min_value: 5}", true, kSliderNeedsBoth, 0, 10},
        {"{min_value: 5, max_value: 5}", true, "", 5, 5},
        {"{min_value: 6, max_value: 5}", true, kReversed, 0, 10},
        {"{min_value: 6, max_value: 5}", false, kReversed, lowest, highest},
        {"", false, "bad_cast", lowest, highest},  // a number, no dictionary
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.range) + (c.slider ? " with a slider" : ""));
        BuildControls(c.slider ? "sheet s { interface: v: 1; r: {min_value: 0, max_value: 10}; }"
                               : "sheet s { interface: v: 1; r: {}; }",
                      std::string("edit_number(identifier: 'e', bind: @v, min_max_filter: @r") +
                          (c.slider ? ", use_slider: true" : "") + ");");
        const std::string error = SetError("r", *c.range ? any_regular_t(Parameters(c.range)) : any_regular_t(3.0));
        if (*c.error) EXPECT_THAT(error, HasSubstr(c.error));
        else EXPECT_EQ(error, "");
        EXPECT_EQ(Editor().GetMinValue(), c.min);
        EXPECT_EQ(Editor().GetMaxValue(), c.max);
        if (c.slider) {
            EXPECT_EQ(Editor().GetSlider()->GetExtent(), (std::pair<double, double>(c.min, c.max)));
        }
    }
}

TEST_F(EditNumberView, TheParametersReachTheEditor) {
    BuildControls("sheet s { interface: v: 1; }",
                  "edit_number(identifier: 'e', bind: @v, name: '&Size', decimal_places: 2.9, increment: 0.5, "
                  "horizontal_scrubby: 2, vertical_scrubby: 0.5, use_scrubby: false, always_show_sign: true);"
                  "edit_number(identifier: 'd', bind: @v, decimal_places: 'x', trailing_zeroes: true);");
    UI_TrlStdEditNumber& e = Editor();
    EXPECT_EQ(e.GetDecimalPlaces(), 2);
    EXPECT_EQ(e.GetIncrement(), 0.5);
    EXPECT_EQ(e.GetHorizontalScrubFactor(), 2);
    EXPECT_EQ(e.GetVerticalScrubFactor(), 0.5);
    EXPECT_FALSE(e.GetLabelScrubbing());
    EXPECT_TRUE(Field().GetAlwaysShowSign());
    EXPECT_EQ(Field().GetFormatFlags(), 4);  // trailing zeroes dropped unless asked for
    EXPECT_EQ(e.GetLabel()->GetValue(), L"Size");
    UI_TrlStdEditNumber& d = Editor(L"d");
    EXPECT_EQ(d.GetDecimalPlaces(), 0);
    EXPECT_EQ(Field(L"d").GetFormatFlags(), 0);
    EXPECT_TRUE(d.GetLabelScrubbing());
    EXPECT_EQ(d.GetHorizontalScrubFactor(), 1);
    EXPECT_EQ(d.GetVerticalScrubFactor(), 0);
}

TEST_F(EditNumberView, ItemsMakeThePopupOfPresetValues) {
    BuildControls("sheet s { interface: v: 1; }",
                  "edit_number(identifier: 'e', bind: @v, items: 'none');"
                  "edit_number(identifier: 'f', bind: @v, decimal_places: 1, items: [1, '-', 2.5]);");
    ASSERT_NE(Editor().GetValuePopup(), nullptr);
    EXPECT_EQ(Editor().GetNumberEdit(), nullptr);
    EXPECT_EQ(Editor().GetValuePopup()->GetItemCount(), 2u);  // "Other" and the empty item
    std::vector<std::wstring> texts;
    for (const auto& item : Editor(L"f").GetValuePopup()->GetItems()) texts.push_back(item.text);
    EXPECT_EQ(texts, (std::vector<std::wstring>{L"Other", L"", L"1.0", L"", L"2.5"}));
}

// Two units with factors 1 and 10 on one cell (the units take the element's "bind").
TEST_F(EditNumberView, SwitchingUnitsShowsTheValueInTheNewUnitAndWritesNothing) {
    BuildControls("sheet s { interface: v: 2; }",
                  "edit_number(identifier: 'e', bind: @v, units: [{name: 'one'}, {name: 'ten', scale: [10, 0]}]);");
    EXPECT_EQ(Field().GetText(), L"2");
    CountRootRuns();
    ChooseUnit(1);
    EXPECT_EQ(Field().GetText(), L"20");
    EXPECT_EQ(rootRuns, 0);
    EXPECT_EQ(Number("v"), 2);
    Type(L"30");
    EXPECT_EQ(Number("v"), 3);
    Set("v", any_regular_t(4.0));
    EXPECT_EQ(Field().GetText(), L"40");
}

TEST_F(EditNumberView, UnitsSharingACellShareAnId) {
    BuildControls("sheet s { interface: a: 1; b: 2; }",
                  "edit_number(identifier: 'e', units: [{name: 'x', bind: @a}, {name: 'y', bind: @b}, "
                  "{name: 'z', bind: @a, scale: [100, 0]}]);");
    std::vector<int> slots;
    for (const auto& unit : Editor().GetUnits()) slots.push_back(unit.second.value_slot);
    EXPECT_EQ(slots, (std::vector<int>{0, 1, 0}));
    EXPECT_EQ(Field().GetText(), L"1");
    ChooseUnit(1);
    EXPECT_EQ(Field().GetText(), L"2");
    Type(L"5");
    EXPECT_EQ(Number("b"), 5);
    EXPECT_EQ(Number("a"), 1);
    ChooseUnit(2);
    EXPECT_EQ(Field().GetText(), L"100");
    Type(L"250");
    EXPECT_EQ(Number("a"), 2.5);
    Set("a", any_regular_t(0.5));  // the shared cell reaches the selected unit
    EXPECT_EQ(Field().GetText(), L"50");
    Set("b", any_regular_t(9.0));  // another unit's cell waits until it is selected
    EXPECT_EQ(Field().GetText(), L"50");
    ChooseUnit(1);
    EXPECT_EQ(Field().GetText(), L"9");
}

TEST_F(EditNumberView, AUnitsRangeCellTakesEffectWhenTheUnitIsSelected) {
    BuildControls("sheet s { interface: a: 1; b: 2; ra: {min_value: 0, max_value: 4}; rb: {}; }",
                  "edit_number(identifier: 'e', units: [{name: 'x', bind: @a, min_max_filter: @ra}, "
                  "{name: 'y', bind: @b, min_max_filter: @rb}]);");
    EXPECT_EQ(Editor().GetMaxValue(), 4);
    EXPECT_EQ(SetError("rb", any_regular_t(Parameters("{min_value: 1}"))), "");
    EXPECT_EQ(Editor().GetMinValue(), 0);  // not yet
    ChooseUnit(1);
    EXPECT_EQ(Editor().GetMinValue(), 1);
    EXPECT_EQ(Editor().GetMaxValue(), std::numeric_limits<double>::max());
    EXPECT_THAT(SetError("rb", any_regular_t(Parameters("{min_value: 8, max_value: 3}"))), HasSubstr(kReversed));
    ChooseUnit(0);
    ChooseUnit(1);
    EXPECT_EQ(Editor().GetMinValue(), 1);  // the refused range kept nothing
}

TEST_F(EditNumberView, TheUnitCellSelectsTheUnitAndFollowsThePopup) {
    BuildControls("sheet s { interface: u: 0; a: 1; b: 2; }",
                  "edit_number(identifier: 'e', bind_unit: @u, units: [{name: 'x', bind: @a}, {name: 'y', bind: @b}]);");
    CountRootRuns();
    Set("u", any_regular_t(1.0));
    EXPECT_EQ(Editor().GetUnitIndex(), 1);
    EXPECT_EQ(Field().GetText(), L"2");
    ChooseUnit(0);
    EXPECT_EQ(Number("u"), 0);
    EXPECT_EQ(Field().GetText(), L"1");
    EXPECT_EQ(rootRuns, 0);  // the unit cell is set without the root behaviour
    ChooseUnit(0);           // the selected unit again: nothing
    EXPECT_EQ(Number("u"), 0);
    // An index no unit has: the editor keeps its unit, the first unit's cells are shown.
    Set("u", any_regular_t(7.0));
    EXPECT_EQ(Editor().GetUnitIndex(), 0);
    EXPECT_EQ(Field().GetText(), L"1");
    EXPECT_THAT(SetError("u", any_regular_t(brantel::string_t("x"))), HasSubstr("bad_cast"));
}

TEST_F(EditNumberView, ScrubbingTheLabelWritesEachStepAndTheEnd) {
    BuildControls("sheet s { interface: v: 10; }", "edit_number(identifier: 'e', bind: @v, name: 'Size');");
    auto& window = *Control(L"top");
    const auto at = standin::testing::Pointer::At(*Editor().GetLabel(), {2, 2});
    standin::testing::Pointer::Press(window, at);
    standin::testing::Pointer::Move(window, {at.x + 6, at.y});
    EXPECT_EQ(Number("v"), 16);
    standin::testing::Pointer::Move(window, {at.x + 8, at.y});
    standin::testing::Pointer::Release(window, {at.x + 8, at.y});
    EXPECT_EQ(Number("v"), 18);
}

TEST_F(EditNumberView, DisablingTheCellDisablesEveryPartWithItsToolTip) {
    BuildControls("sheet s { interface: v: 1; }", "edit_number(identifier: 'e', bind: @v);");
    auto& adapter = Make<qelmorrinvesp::UI_VespTrlStdEditNumberAdapter>("{alt: 'on', alt_disabled: 'off'}");
    UI_TrlStdEditNumber& editor = *adapter.GetEditor();
    EXPECT_EQ(editor.GetNumberEdit()->UI_GetToolTip(), L"on");
    adapter.enable(false);
    EXPECT_TRUE(editor.IsDisabled());
    EXPECT_EQ(editor.GetNumberEdit()->UI_GetToolTip(), L"off");
    EXPECT_EQ(editor.GetLabel()->UI_GetToolTip(), L"off");
    adapter.enable(true);
    EXPECT_FALSE(editor.IsDisabled());
    EXPECT_EQ(editor.GetNumberEdit()->UI_GetToolTip(), L"on");
}

} // namespace
} // namespace bridge_test
