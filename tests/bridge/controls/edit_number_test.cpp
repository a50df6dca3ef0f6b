// The numeric editor: scaling into the display unit and back, rounding half away from zero
// and the limits when an edit finishes, units and their popup, the slider, inline units and
// the popup of preset values.

#include <qelmorrinvesp/controls/UI_TrlStdEditNumber.h>

#include <qelui/controls/UI_InteractiveControlView.h>

#include <standin/testing/PlatformTest.h>
#include <standin/testing/Testing.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

using qelmorrinvesp::controls::UI_TrlStdEditNumber;
using Editor = boost::intrusive_ptr<UI_TrlStdEditNumber>;

// Stands for an empty field. NaN is unequal to itself, so checks on it have to use std::isnan.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Names for the constructor's switches, in its order. Tests set them with designated initializers,
// which must follow the order of declaration, so moving a field breaks those calls.
struct Flags {
    bool slider = false, value_popup = false, inline_unit = false, flyout = false, unit_popup = false,
         stretch = false;
};

// Returns the owning pointer. A raw pointer to one of the parts is good only while the test keeps
// this editor.
Editor MakeEditor(Flags f = {}) {
    return Editor(new UI_TrlStdEditNumber(f.slider, f.value_popup, f.inline_unit, f.flyout, f.unit_popup, f.stretch));
}

// The shown number is the stored value times factor plus offset: with factor 1 and offset 32, a
// stored 180 shows as 212. A negative slot means the same slot as the index.
void AddUnit(UI_TrlStdEditNumber& editor, const std::wstring& name, int index, double factor, int places = 0,
             double offset = 0, const std::string& short_name = "", int slot = -1) {
    editor.InsertUnit(name, short_name, index, slot < 0 ? index : slot, false, places, 1.0, factor, offset);
}

// The kinds of interactive change the editor reported, and its unit-change messages.
struct Listener {
    std::vector<int> kinds;
    int unitChanges = 0;
    // Both callbacks keep the address of this listener, so it must not be moved, and must stay
    // alive while the editor can still send messages.
    void Attach(UI_TrlStdEditNumber& editor) {
        editor.NotifyWhenChangedInteractively(std::make_shared<std::function<void(qelui::ui::Message*)>>(
            [this](qelui::ui::Message* m) {
                if (auto* c = dynamic_cast<qelui::controls::UI_InteractiveControlChangedMessage*>(m))
                    kinds.push_back(c->GetChangeMessage());
            }));
        // Counts each message on this channel without looking at its type, unlike the interactive
        // one above.
        editor.NotifyWhenChanged(
            std::make_shared<std::function<void(qelui::ui::Message*)>>([this](qelui::ui::Message*) { ++unitChanges; }));
    }
};

// Edits as a user does: the old text is selected so that it is replaced, and Return finishes the
// edit. Empty text needs the backspace, since typing nothing would leave the selected number in
// place.
void Type(UI_TrlStdEditNumber& editor, const std::wstring& text) {
    auto* field = editor.GetNumberEdit();
    field->SelectAll();
    if (text.empty()) field->Backspace();
    else field->Type(text);
    field->PressReturn();
}

class EditNumberTest : public standin::testing::PlatformTest {};

TEST_F(EditNumberTest, Defaults) {
    const Editor editor = MakeEditor();
    EXPECT_EQ(editor->GetValue(), 0.0);
    EXPECT_EQ(editor->GetIncrement(), 1.0);
    // No limit at all is the lowest double; min() of a double would be the smallest positive
    // normal number.
    EXPECT_EQ(editor->GetMinValue(), std::numeric_limits<double>::lowest());
    EXPECT_EQ(editor->GetMaxValue(), std::numeric_limits<double>::max());
    EXPECT_EQ(editor->GetHorizontalScrubFactor(), 1.0);
    EXPECT_EQ(editor->GetVerticalScrubFactor(), 0.0);
    EXPECT_TRUE(editor->GetLabelScrubbing());
    EXPECT_EQ(editor->UI_GetNodeID(), "UI_TrlStdEditNumber");
    // Checked with an assertion that stops the test, because the field is used further down. The
    // optional parts are null until their switches are given.
    ASSERT_NE(editor->GetNumberEdit(), nullptr);
    EXPECT_EQ(editor->GetValuePopup(), nullptr);
    EXPECT_EQ(editor->GetSlider(), nullptr);
    EXPECT_EQ(editor->GetUnitPopup(), nullptr);
    EXPECT_EQ(editor->GetFlyout(), nullptr);
    EXPECT_TRUE(editor->GetNumberEdit()->GetNumericInput());
    EXPECT_TRUE(editor->GetNumberEdit()->GetIsShiftModifierAFactor());
    EXPECT_FALSE(editor->GetNumberEdit()->GetIsDropPercisionOnIncrement());
}

// A finished edit: rounded half away from zero to the unit's places, stored in the cell's
// units, limited; the field snaps to what was kept.
TEST_F(EditNumberTest, AFinishedEditIsRoundedScaledAndLimited) {
    // min, max and stored are in the cell's units; typed and shown are in the unit of the display.
    struct Case {
        const char* name;
        double factor, offset;
        int places;
        double min, max;
        std::wstring typed;
        double stored;
        std::wstring shown;
    };
    const double lo = std::numeric_limits<double>::lowest(), hi = std::numeric_limits<double>::max();
    // The typed number is rounded, then the offset is taken off, the result divided by the factor,
    // and the limits applied last. So 12.5 percent becomes 13 and then 0.13, and 150 percent
    // becomes 1.5, which is held at 1 and shown as 100. Negative places round to tens: 25 is 2.5
    // tens, so 30. The huge place counts must not overflow: far too many places leave 2.5 alone,
    // and rounding to an immense power of ten gives 0.
    const Case cases[] = {
        {"half up", 1, 0, 0, lo, hi, L"2.5", 3, L"3"},
        {"half down, away from zero", 1, 0, 0, lo, hi, L"-2.5", -3, L"-3"},
        {"below half", 1, 0, 0, lo, hi, L"2.49", 2, L"2"},
        {"above the maximum", 1, 0, 0, 0, 10, L"12", 10, L"10"},
        {"below the minimum", 1, 0, 0, 0, 10, L"-4", 0, L"0"},
        {"percent of a fraction", 100, 0, 0, lo, hi, L"50", 0.5, L"50"},
        {"percent, rounded before scaling back", 100, 0, 0, lo, hi, L"12.5", 0.13, L"13"},
        {"offset", 1, 32, 0, lo, hi, L"212", 180, L"212"},
        {"one place", 1, 0, 1, lo, hi, L"0.25", 0.3, L"0.3"},
        {"limit in the cell's units", 100, 0, 0, 0, 1, L"150", 1, L"100"},
        {"one place, the nearest double", 1, 0, 1, lo, hi, L"1.2", 1.2, L"1.2"},
        {"negative places, tens", 1, 0, -1, lo, hi, L"25", 30, L"30"},
        {"more places than a double holds", 1, 0, 400, lo, hi, L"2.5", 2.5, L"2.5"},
        {"places a layout saturated", 1, 0, std::numeric_limits<int>::max(), lo, hi, L"-2.5", -2.5, L"-2.5"},
        {"tens past every double", 1, 0, std::numeric_limits<int>::min(), lo, hi, L"2.5", 0, L"0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Editor editor = MakeEditor();
        AddUnit(*editor, L"u", 0, c.factor, c.places, c.offset);
        // The limits go in before the listener is attached, so that only the typed edit can add to
        // the record.
        editor->SetMinMaxValue(c.min, c.max, 0);
        Listener listener;
        listener.Attach(*editor);
        Type(*editor, c.typed);
        // Compared exactly on purpose: the kept value must be the double nearest to the decimal
        // number. Computing 3 * 0.1 would give 0.30000000000000004 and fail against 0.3.
        EXPECT_EQ(editor->GetValue(), c.stored);
        EXPECT_EQ(editor->GetNumberEdit()->GetText(), c.shown);
        ASSERT_FALSE(listener.kinds.empty());
        EXPECT_EQ(listener.kinds.front(), qelui::controls::kInteractiveBegin);
        EXPECT_EQ(listener.kinds.back(), qelui::controls::kInteractiveFinish);
    }
}

TEST_F(EditNumberTest, ShowingAValueScalesWithoutRoundingOrLimits) {
    const Editor editor = MakeEditor({.slider = true});
    AddUnit(*editor, L"%", 0, 100);
    editor->SetValue(0.25);
    EXPECT_EQ(editor->GetNumberEdit()->GetText(), L"25");
    EXPECT_EQ(editor->GetValue(), 0.25);

    editor->SetMinMaxValue(0, 0.1, 0);
    // The slider works in the shown unit, so the limits 0 and 0.1 become 0 and 10. The stored 0.25
    // was accepted although no rounding to whole numbers or limit applied to it.
    EXPECT_EQ(editor->GetSlider()->GetExtent(), (std::pair<double, double>(0, 10)));
    editor->SetValue(1000);  // kept and shown as given; only the slider is held inside
    EXPECT_EQ(editor->GetValue(), 1000);
    EXPECT_EQ(editor->GetNumberEdit()->GetLastNumberSet(), 100000);
    EXPECT_EQ(editor->GetSlider()->GetValue(), 10);
}

// A field that may be left empty ends an emptied edit as NaN (not limited to 0); one that
// may not shows its number again.
TEST_F(EditNumberTest, AnEmptyFieldIsNaNBothWaysWhereItMayBeLeftEmpty) {
    for (const bool allowed : {false, true}) {
        SCOPED_TRACE(allowed ? "may be left empty" : "may not be left empty");
        const Editor editor = MakeEditor();
        AddUnit(*editor, L"u", 0, 1);
        editor->SetAllowEmptyNumberField(allowed);
        editor->SetMinMaxValue(0, 10, 5);
        // A NaN set from code empties the field in both cases; the permission matters only when an
        // edit finishes.
        editor->SetValue(kNaN);
        EXPECT_EQ(editor->GetNumberEdit()->GetText(), L"");
        // The number that has to come back when the field may not be left empty.
        editor->SetValue(3);
        Type(*editor, L"");
        // The limits 0 and 10 must not turn the NaN into one of them.
        EXPECT_EQ(std::isnan(editor->GetValue()), allowed);
        EXPECT_EQ(editor->GetNumberEdit()->GetText(), allowed ? L"" : L"3");
    }
}

TEST_F(EditNumberTest, TwoUnitsScaleTheOneValue) {
    const Editor editor = MakeEditor({.unit_popup = true});
    AddUnit(*editor, L"one", 0, 1);
    AddUnit(*editor, L"ten", 1, 10);
    Listener listener;
    listener.Attach(*editor);
    editor->SetValue(2);
    EXPECT_EQ(editor->GetNumberEdit()->GetText(), L"2");
    // Two units need a choice, so the popup is shown and the plain unit text is hidden.
    EXPECT_TRUE(editor->GetUnitPopup()->UI_IsShown());
    EXPECT_FALSE(editor->GetUnitText()->UI_IsShown());

    int second = 1;
    editor->SetUnit(second);
    EXPECT_EQ(editor->GetUnitIndex(), 1);
    // Changing the unit rescales only what is shown: the stored 2 appears as 2 * 10 = 20.
    EXPECT_EQ(editor->GetNumberEdit()->GetText(), L"20");
    EXPECT_EQ(editor->GetValue(), 2);
    EXPECT_TRUE(listener.kinds.empty());  // the switch alone is no value edit
    EXPECT_EQ(listener.unitChanges, 1);

    // Typed text is read in the current unit, so 30 is stored as 3.
    Type(*editor, L"30");
    EXPECT_EQ(editor->GetValue(), 3);

    // No unit has this index, so the current unit stays and the listener hears nothing.
    int missing = 7;
    editor->SetUnit(missing);
    EXPECT_EQ(editor->GetUnitIndex(), 1);
    EXPECT_EQ(listener.unitChanges, 1);
}

TEST_F(EditNumberTest, PickingAUnitInThePopupTellsTheListener) {
    const Editor editor = MakeEditor({.unit_popup = true});
    AddUnit(*editor, L"px", 0, 1, 0);
    AddUnit(*editor, L"mm", 1, 0.5, 2);
    Listener listener;
    listener.Attach(*editor);
    auto* popup = editor->GetUnitPopup();
    ASSERT_EQ(popup->GetItemCount(), 2u);
    EXPECT_EQ(popup->GetValueString(), L"px");
    // Chosen through the popup rather than SetUnit, yet it takes the same effect: the unit's index
    // and its two decimal places become current, and one message goes out.
    ASSERT_TRUE(popup->ChooseItem(1));
    EXPECT_EQ(editor->GetUnitIndex(), 1);
    EXPECT_EQ(editor->GetDecimalPlaces(), 2);
    EXPECT_EQ(listener.unitChanges, 1);
    // Makes the popup report a choice even when the item is already current. The editor sees that
    // its unit is unchanged and passes nothing on, so the count stays at 1.
    popup->SetAlwaysNotify(true);
    ASSERT_TRUE(popup->ChooseItem(1));  // the current unit again
    EXPECT_EQ(listener.unitChanges, 1);
}

TEST_F(EditNumberTest, ASecondUnitWithoutTheUnitPopupIsAnAssertion) {
    const Editor editor = MakeEditor();
    AddUnit(*editor, L"a", 0, 1);
    AddUnit(*editor, L"b", 1, 2);
    const auto assertions = standin::testing::TakeAssertions();
    ASSERT_EQ(assertions.size(), 1u);
    EXPECT_EQ(assertions[0].function, "qelmorrinvesp::controls::UI_TrlStdEditNumber::InsertUnit");
    EXPECT_EQ(assertions[0].expression, "mUseUnitPopup && \"by definition\"");
    // The assertion only reports: the second unit is still stored, and the first stays current.
    EXPECT_EQ(editor->GetUnits().size(), 2u);
    EXPECT_EQ(editor->GetUnitIndex(), 0);
}

TEST_F(EditNumberTest, InlineUnitShowsInsideTheFieldUntilASecondUnit) {
    const Editor editor = MakeEditor({.inline_unit = true, .unit_popup = true});
    // The inline switch wins over the unit popup: with both given, neither the unit text nor the
    // popup is made.
    EXPECT_EQ(editor->GetUnitText(), nullptr);
    EXPECT_EQ(editor->GetUnitPopup(), nullptr);
    EXPECT_FALSE(editor->GetNumberEdit()->GetNumericInput());
    // The field shows the short name, "px", and not the long one. The second unit below empties it
    // again.
    AddUnit(*editor, L"pixels", 0, 1, 0, 0, "px");
    EXPECT_EQ(editor->GetNumberEdit()->GetInlineUnit(), L"px");
    AddUnit(*editor, L"millimetres", 1, 1, 0, 0, "mm");
    EXPECT_EQ(editor->GetNumberEdit()->GetInlineUnit(), L"");
}

TEST_F(EditNumberTest, SliderExtentFollowsTheLimits) {
    const Editor editor = MakeEditor({.slider = true});
    const auto start = editor->GetSlider()->GetExtent();
    // The minimum is still the lowest double, so there is no usable range and the slider keeps the
    // extent it started with. Setting the minimum completes the pair.
    editor->SetMaxValue(50);  // no minimum yet
    EXPECT_EQ(editor->GetSlider()->GetExtent(), start);
    editor->SetMinValue(5);
    EXPECT_EQ(editor->GetSlider()->GetExtent(), (std::pair<double, double>(5, 50)));
    // The value 7 lies outside 1 to 2, so the slider rests at its upper end.
    editor->SetMinMaxValue(1, 2, 7);
    EXPECT_EQ(editor->GetSlider()->GetExtent(), (std::pair<double, double>(1, 2)));
    EXPECT_EQ(editor->GetSlider()->GetValue(), 2);
    // Sets the slider's extent directly, so it may differ from the limits of the value, which are
    // 1 and 2 at this point.
    editor->SetSliderRange({-1, 1});
    EXPECT_EQ(editor->GetSlider()->GetExtent(), (std::pair<double, double>(-1, 1)));
    editor->SetSliderLength(120);
    EXPECT_EQ(editor->GetSlider()->UI_GetLocalRectF().width, 120.0f);
}

TEST_F(EditNumberTest, ASliderStepReachesTheFieldRounded) {
    const Editor editor = MakeEditor({.slider = true});
    AddUnit(*editor, L"u", 0, 1, 1);
    editor->SetMinMaxValue(0, 10, 0);
    Listener listener;
    listener.Attach(*editor);
    // Setting the slider's value does not count as a user's step; the call after it reports the
    // change to the editor. With one decimal place 3.14 becomes 3.1, and the slider itself is
    // moved to the rounded value.
    editor->GetSlider()->SetValue(3.14);
    editor->GetSlider()->ContinueInteractiveChange();
    EXPECT_DOUBLE_EQ(editor->GetValue(), 3.1);
    EXPECT_EQ(editor->GetNumberEdit()->GetText(), L"3.1");
    EXPECT_DOUBLE_EQ(editor->GetSlider()->GetValue(), 3.1);
    editor->GetSlider()->FinishInteractiveChange();
    // There is no begin, as the test starts with a continuing change; the listener gets just the
    // kinds that the slider sent.
    EXPECT_EQ(listener.kinds, (std::vector<int>{qelui::controls::kInteractiveContinue, qelui::controls::kInteractiveFinish}));
}

TEST_F(EditNumberTest, ValuePopupShowsAnUnlistedValueInItsFirstItem) {
    const Editor editor = MakeEditor({.value_popup = true});
    ASSERT_EQ(editor->GetNumberEdit(), nullptr);
    auto* popup = editor->GetValuePopup();
    ASSERT_NE(popup, nullptr);
    // The first item is kept for a value that is not in the list, and is disabled until there is
    // one.
    EXPECT_TRUE(popup->IsItemDisabled(0));
    editor->AddValueItem(1);
    editor->AddEmptyItem();
    editor->AddValueItem(2.5);
    // Added after the values, so the item for 1 keeps its text without decimals, while the later 7
    // is shown as "7.0".
    AddUnit(*editor, L"u", 0, 1, 1);
    // Two items stand before the three added ones, so the first added value is item 2 and the
    // separator item 3.
    ASSERT_EQ(popup->GetItemCount(), 5u);
    EXPECT_EQ(popup->GetItems()[2].text, L"1");  // formatted with the places of the time (0)
    EXPECT_TRUE(popup->GetItems()[3].IsSeparator());
    editor->SetValue(7);
    // Item 0 is now the chosen one, since 7 matches none of the listed values.
    EXPECT_EQ(popup->GetValue(), 0);
    EXPECT_EQ(popup->GetItems()[0].text, L"7.0");
    EXPECT_FALSE(popup->IsItemDisabled(0));
}

TEST_F(EditNumberTest, DigitsSizeTheField) {
    const Editor editor = MakeEditor();
    const auto font = editor->GetNumberEdit()->GetFont();
    editor->SetDigits(10);
    // The width is that of one zero more than the digits asked for, rounded up and never below 21.
    // With 0 digits the minimum decides.
    const float wide = std::ceil(std::max(static_cast<float>(font.GetTextWidth(L"00000000000")), 21.0f));
    EXPECT_EQ(editor->GetNumberEdit()->UI_GetLocalRectF().width, wide);
    editor->SetDigits(0);
    EXPECT_EQ(editor->GetNumberEdit()->UI_GetLocalRectF().width, 21.0f);
}

TEST_F(EditNumberTest, DisablingAppliesTheStateToolTipToEveryPart) {
    const Editor editor = MakeEditor({.slider = true, .flyout = true, .unit_popup = true});
    editor->SetEnabledToolTip(L"on");
    editor->SetDisabledToolTip(L"off");
    editor->SetDisabled(true);
    // The element type is spelled out because the parts are pointers to different classes that
    // share only the base.
    for (qelui::ui::UI_Node* part : std::vector<qelui::ui::UI_Node*>{editor->GetNumberEdit(), editor->GetLabel(),
                                                                    editor->GetSlider(), editor->GetFlyout()}) {
        EXPECT_EQ(part->UI_GetToolTip(), L"off");
        EXPECT_EQ(part->UI_GetToolTipWidth(), 400);
        EXPECT_FALSE(part->UI_IsSelfEnabled());
    }
    // The unit popup is the exception: it stays usable while the rest of the editor is disabled.
    EXPECT_TRUE(editor->GetUnitPopup()->UI_IsSelfEnabled());
    editor->SetDisabledPart(false, 3);  // another unit's slot: nothing
    EXPECT_TRUE(editor->IsDisabled());
    // Slot 0 is the current one, so this call enables the editor again and the label goes back to
    // the tooltip for the enabled state.
    editor->SetDisabledPart(false, 0);
    EXPECT_FALSE(editor->IsDisabled());
    EXPECT_EQ(editor->GetLabel()->UI_GetToolTip(), L"on");
}

TEST_F(EditNumberTest, TheLabelTakesTheMnemonic) {
    const Editor editor = MakeEditor();
    editor->SetLabel(L"&Size:");
    // The ampersand marks the next letter as the mnemonic and is taken out of the shown text; the
    // colon stays.
    EXPECT_EQ(editor->GetLabel()->GetValue(), L"Size:");
    EXPECT_EQ(editor->GetMnemonic(), L'S');
}

} // namespace
