// "edit_number" in a view: the value cell (numbers and the empty value), the parameters the
// editor takes, the slider's bounds, the range cell, units with their own cells and the
// cell of the selected unit, and a scrub of the label writing the cell; dialogs run by the
// modal runner and typed into as a user types.

#include "control_fixture.hpp"

#include <qelmorrinvesp/UI_ModalDialogInterface.h>
#include <qelmorrinvesp/UI_VespManager.h>
#include <qelmorrinvesp/adaptors/UI_VespTrlStdEditNumberAdapter.h>
#include <qelmorrinvesp/controls/UI_TrlStdEditNumber.h>

#include <qelui/controls/UI_NumberEdit.h>
#include <qelui/controls/UI_Popup.h>
#include <qelui/controls/UI_Slider.h>

#include <qelui/ui/Events.h>
#include <qelui/ui/UI_Dialog.h>

#include <standin/testing/PlatformTest.h>
#include <standin/testing/Pointer.h>
#include <standin/testing/Testing.h>
#include <standin/testing/Toolkit.h>

#include <gmock/gmock.h>

#include <cmath>
#include <limits>
#include <sstream>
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

// An emptied field writes the empty value only where the element lets the field be left
// empty; elsewhere it writes nothing and shows the cell's number again.
TEST_F(EditNumberView, AnEmptyCellShowsAnEmptyFieldAndAnEmptiedFieldWritesTheEmptyValueWhereAllowed) {
    for (const bool allowed : {false, true}) {
        SCOPED_TRACE(allowed ? "empty_number_field: true" : "without empty_number_field");
        BuildControls("sheet s { interface: v: empty; }",
                      std::string("edit_number(identifier: 'e', bind: @v") + (allowed ? ", empty_number_field: true" : "") +
                          ");");
        EXPECT_TRUE(std::isnan(Editor().GetValue()));
        EXPECT_EQ(Field().GetText(), L"");
        Type(L"7");
        EXPECT_EQ(Number("v"), 7);
        Type(L"");
        EXPECT_EQ(Cell("v").is<brantel::empty_t>(), allowed);
        EXPECT_EQ(Field().GetText(), allowed ? L"" : L"7");
        Set("v", any_regular_t(2.0));
        EXPECT_EQ(Field().GetText(), L"2");
    }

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

// Keystroke by keystroke on the way to a number and back: each number is written, a text
// that reads as no number writes nothing until the edit ends, and the cell's answer leaves
// the text as typed.
TEST_F(EditNumberView, PartialEntriesSurviveTheCellsAnswer) {
    const char* const fields[] = {"edit_number(identifier: 'e', bind: @v, decimal_places: 1);",
                                  "edit_number(identifier: 'e', bind: @v, decimal_places: 1, "
                                  "units: [{name: 'one'}, {name: 'two', bind: @w}]);"};
    const std::vector<std::pair<std::wstring, double>> keystrokes = {
        {L"-", 0.25}, {L"-.", 0.25}, {L"-.5", -0.5}, {L"-.", -0.5}, {L"-", -0.5}, {L"", -0.5},
        {L".", -0.5}, {L".5", 0.5},   {L".", 0.5},    {L"", 0.5},   {L"1", 1},     {L"1.", 1},
        {L"1.2", 1.2}, {L"1.", 1},    {L"1.2", 1.2},
    };
    for (const char* field : fields) {
        SCOPED_TRACE(field);
        BuildControls("sheet s { interface: v: 0.25; w: 3; }", field);
        Field().SelectAll();
        std::wstring text; // the first keystroke replaces the selected text
        for (const auto& [typed, cell] : keystrokes) {
            if (typed.size() < text.size()) Field().Backspace();
            else Field().Type(typed.substr(text.size()));
            text = typed;
            EXPECT_EQ(Field().GetText(), typed);
            EXPECT_EQ(Cell("v"), any_regular_t(cell)) << Field().GetText();
        }
        Field().PressReturn();
        EXPECT_EQ(Number("v"), 1.2);
        EXPECT_EQ(Field().GetText(), L"1.2");
        // A text that never became a number writes nothing when the edit ends, and the field
        // shows its cell's number again.
        Field().SelectAll();
        Field().Type(L"-");
        Field().PressReturn();
        EXPECT_EQ(Number("v"), 1.2);
        EXPECT_EQ(Field().GetText(), L"1.2");
    }
}

// Only the cell's answers to the keystrokes keep the typed text: a change of the cell from
// elsewhere while the user types (a preset chosen with the field still focused) shows at
// once, and the end of the edit keeps it.
TEST_F(EditNumberView, ACellChangedFromElsewhereWhileTheUserTypesShowsInTheField) {
    for (const char* field : {"edit_number(identifier: 'e', bind: @v);",
                              "edit_number(identifier: 'e', units: [{name: 'a', bind: @v}, {name: 'b', bind: @v}]);"}) {
        SCOPED_TRACE(field);
        BuildControls("sheet s { interface: v: 12; }", field);
        Field().SelectAll();
        Field().Type(L"-");
        Set("v", any_regular_t(40.0));
        EXPECT_EQ(Field().GetText(), L"40");
        Field().PressReturn();
        EXPECT_EQ(Number("v"), 40);
        EXPECT_EQ(Field().GetText(), L"40");
    }
}

// The number fields' numbers at the ends of their range, from the layout and from the unit
// cell: each builds, lays out and takes an edit, or the layout engine refuses lengths it
// cannot add up; never an overflow (the sanitizers watch).
TEST_F(EditNumberView, NumbersAtTheEndsOfTheirRangeBuildOrAreRefusedCleanly) {
    recorder.builtIn.insert({"unit_edit_number", "qel_edit_number"});
    const char* const tooLarge = "vesp_t::evaluate: lengths too large to lay out.";
    const char* const units = "units: [{name: 'a'}, {name: 'b', bind: @w, decimal_places: 10000000000}]";
    const struct {
        std::string element;
        const char* error;  // "" when it builds
    } cases[] = {
        {"unit_edit_number(identifier: 'e', bind: @v, width: 2147483647, digits: 5, stepper: true);", tooLarge},
        {"unit_edit_number(identifier: 'e', bind: @v, width: -2147483648, digits: 5, slider: true);", ""},
        {"unit_edit_number(identifier: 'e', bind: @v, decimal_places: 10000000000, max_digits: -1);", ""},
        {"qel_edit_number(identifier: 'e', bind: @v, width: 2147483647, digits: 5, decimal_places: -10000000000);",
         tooLarge},
        {"edit_number(identifier: 'e', bind: @v, decimal_places: 10000000000, digits: 2147483647);", ""},
        {"edit_number(identifier: 'e', bind: @v, decimal_places: -10000000000, width: -2147483648);", ""},
        {"edit_number(identifier: 'e', bind: @v, use_slider: true, min_value: (0 / 0), max_value: (1 / 0), "
         "min_slider_width: 1000000000000000000000);",
         tooLarge},
        {"edit_number(identifier: 'e', bind: @v, use_slider: true, min_value: 0, max_value: 1, "
         "min_slider_width: (0 / 0));",
         ""},
        {std::string("edit_number(identifier: 'e', bind: @v, bind_unit: @u, ") + units + ");", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.element);
        const std::string error = BuildError("sheet s { interface: v: 1; w: 2; u: 0; }",
                                             "layout l { view surface(identifier: 'top') { " + c.element + " } }");
        EXPECT_EQ(error.substr(0, std::string(c.error).size()), c.error);
        if (!error.empty()) continue;
        for (const double unit : {1e300, -1e300, std::numeric_limits<double>::quiet_NaN(), 1.0})
            Set("u", any_regular_t(unit));
        auto* field = dynamic_cast<qelui::controls::UI_NumberEdit*>(Control(L"e").get());
        if (!field) field = Editor().GetNumberEdit();
        field->SelectAll();
        field->Type(L"-2.5");
        field->PressReturn();
        EXPECT_TRUE(Cell("v").is<double>() || Cell("w").is<double>());
    }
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

// Units without a cell of their own (the element binds none with "bind") show the editor's
// value cell, whichever of them is selected.
TEST_F(EditNumberView, UnitsWithoutACellOfTheirOwnShowTheEditorsCell) {
    BuildControls("sheet s { interface: v: 2; }",
                  "edit_number(identifier: 'e', bind_view: @v, bind_controller: @v, "
                  "units: [{name: 'one'}, {name: 'ten', scale: [10, 0]}]);");
    EXPECT_EQ(Field().GetText(), L"2");
    ChooseUnit(1);
    EXPECT_EQ(Field().GetText(), L"20");
    Set("v", any_regular_t(4.0));
    EXPECT_EQ(Field().GetText(), L"40");
    Type(L"30");
    EXPECT_EQ(Number("v"), 3);
    ChooseUnit(0);
    EXPECT_EQ(Field().GetText(), L"3");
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

// A dialog on the headless toolkit, driven as a user drives it: the field focused with its
// text selected, one character event per keystroke, Return; then OK.
class EditNumberDialog : public standin::testing::PlatformTest {
protected:
    void TearDown() override {
        qelmorrinvesp::UI_VespManager::TerminateInstance();
        PlatformTest::TearDown();
    }
    // Runs the controls in a dialog over the sheet (whose result is the command), with the
    // steps and then a click on OK; `fieldText` takes what the field "id" shows before OK.
    brantel::dictionary_t Run(const std::string& sheet, const std::string& controls,
                              std::vector<standin::testing::Action> steps, const std::string& id = "e") {
        steps.push_back(standin::testing::Call([this, id](qelui::ui::UI_Dialog&) { fieldText = Field(id).GetText(); }));
        steps.push_back(standin::testing::Click("okButton"));
        standin::testing::Modal::Expect(std::move(steps));
        std::istringstream layout("layout l { view dialog(name: 'Resize') { " + controls + " ok_cancel_row(); } }");
        std::istringstream sheetText(sheet);
        const qelmorrinvesp::dialog_result_t result = qelmorrinvesp::handle_dialog(
            brantel::dictionary_t(), brantel::dictionary_t(), brantel::dictionary_t(), qelmorrinvesp::display_always,
            layout, sheetText,
            [](brantel::name_t action, const any_regular_t&) {
                return action == brantel::name_t("ok") || action == brantel::name_t("cancel");
            },
            std::wstring(), supplier.get());
        EXPECT_EQ(standin::testing::Modal::PendingScripts(), 0u);
        EXPECT_EQ(result.terminating_action_m, brantel::name_t("ok"));
        return result.command_m;
    }
    static UI_TrlStdEditNumber& Editor(const std::string& id) {
        auto* editor = dynamic_cast<UI_TrlStdEditNumber*>(standin::testing::FindNode(id));
        if (!editor) throw std::logic_error("no number editor " + id);
        return *editor;
    }
    static qelui::controls::UI_NumberEdit& Field(const std::string& id) { return *Editor(id).GetNumberEdit(); }
    // Select all, type the text, Tab (Return would press OK).
    static std::vector<standin::testing::Action> TypeInto(const std::wstring& text, const std::string& id = "e") {
        return {standin::testing::Call([id](qelui::ui::UI_Dialog&) { Editor(id).UI_GainKeyboardFocus(0); }),
                standin::testing::Type(text), standin::testing::Key(qelui::ui::kKeyTab)};
    }
    // The user opens the unit popup and picks the unit.
    static standin::testing::Action ChooseUnit(int index, const std::string& id = "e") {
        return standin::testing::Call([index, id](qelui::ui::UI_Dialog&) {
            standin::testing::Answers::PopupItem(index);
            standin::testing::Events::Click(*Editor(id).GetUnitPopup());
        });
    }
    static std::vector<standin::testing::Action> Steps(std::vector<standin::testing::Action> first,
                                                       const std::vector<standin::testing::Action>& then) {
        first.insert(first.end(), then.begin(), then.end());
        return first;
    }
    static any_regular_t Value(const brantel::dictionary_t& command, const char* key) {
        return brantel::get_value(command, brantel::name_t(key));
    }

    std::unique_ptr<qelui::glyphon::SupplierInterface> supplier = qelui::glyphon::NewOSSupplier();
    std::wstring fieldText;
};

// The sheet of a "Resize image" dialog: the width and its percentage of the original.
const char* const kResizeSheet = R"(sheet resize {
    input: original_width: 1600;
    interface: percent: 100; width: 1600;
    logic: relate {
        width <== round(original_width * percent / 100);
        percent <== width * 100 / original_width;
    }
    output: result <== {width: width, percent: percent};
})";

// The field of a unit with a cell of its own shows that cell only: the width the percentage
// makes neither shows in the field nor goes back into the percentage.
TEST_F(EditNumberDialog, AUnitWithItsOwnCellShowsAndWritesThatCellOnly) {
    const char* const field =
        "edit_number(identifier: 'e', name: 'Width', bind: @width, "
        "units: [{name: 'pixels'}, {name: 'percent', bind: @percent}]);";
    brantel::dictionary_t command = Run(kResizeSheet, field, Steps({ChooseUnit(1)}, TypeInto(L"50")));
    EXPECT_EQ(Value(command, "percent"), any_regular_t(50.0));
    EXPECT_EQ(Value(command, "width"), any_regular_t(800.0));
    EXPECT_EQ(fieldText, L"50");

    // Back in pixels the field shows the width the percentage made, and typing writes it.
    command = Run(kResizeSheet, field, Steps(Steps({ChooseUnit(1)}, TypeInto(L"25")), Steps({ChooseUnit(0)}, {})));
    EXPECT_EQ(Value(command, "width"), any_regular_t(400.0));
    EXPECT_EQ(fieldText, L"400");
    command = Run(kResizeSheet, field, Steps(Steps({ChooseUnit(1)}, TypeInto(L"25")), Steps({ChooseUnit(0)}, TypeInto(L"320"))));
    EXPECT_EQ(Value(command, "width"), any_regular_t(320.0));
    EXPECT_EQ(Value(command, "percent"), any_regular_t(20.0));
    EXPECT_EQ(fieldText, L"320");
}

// Every keystroke writes the cell; the cell's answer to what the field wrote leaves the text
// as typed, also where it reads as no number yet ("-", "-."), so the sign survives; the end
// of the edit shows the cell's number.
TEST_F(EditNumberDialog, ASignedNumberTypedKeystrokeByKeystrokeKeepsItsSign) {
    struct Case {
        const char* name;
        const char* keys;  // of the element
        int unit;          // the unit chosen first (-1: none)
        const wchar_t* typed;
        double cell;
        const wchar_t* shown;
    };
    const Case cases[] = {
        {"rounded half away from zero", "decimal_places: 0", -1, L"-2.5", -3, L"-3"},
        {"a whole number", "decimal_places: 0", -1, L"-2", -2, L"-2"},
        {"a point before the digits", "decimal_places: 1", -1, L"-.5", -0.5, L"-0.5"},
        {"one decimal", "decimal_places: 1", -1, L"-2.54", -2.5, L"-2.5"},
        {"within limits", "min_value: -10, max_value: 10", -1, L"-7", -7, L"-7"},
        {"past the lower limit", "min_value: -10, max_value: 10", -1, L"-12", -10, L"-10"},
        {"in a unit", "units: [{name: 'a', scale: [10, 0]}]", -1, L"-25", -2.5, L"-25"},
        {"in the second unit", "units: [{name: 'a'}, {name: 'b', scale: [10, 0]}]", 1, L"-25", -2.5, L"-25"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<standin::testing::Action> typing = TypeInto(c.typed);
        const brantel::dictionary_t command =
            Run("sheet s { interface: n: 0.25; output: result <== {n: n}; }",
                std::string("edit_number(identifier: 'e', bind: @n, ") + c.keys + ");",
                c.unit < 0 ? typing : Steps({ChooseUnit(c.unit)}, typing));
        EXPECT_EQ(Value(command, "n"), any_regular_t(c.cell));
        EXPECT_EQ(fieldText, c.shown);
    }
}

} // namespace
} // namespace bridge_test
