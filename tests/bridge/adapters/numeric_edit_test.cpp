// The number field in a view: its unit conversion both ways, the units popup, the field's
// limits per unit, "digits" and "max_digits", and the label.

#include "control_fixture.hpp"

#include <qelmorrinvesp/UI_VespNumericEditAdapter.h>

#include <qelui/controls/UI_NumberEdit.h>
#include <qelui/controls/UI_Popup.h>

#include <gmock/gmock.h>

#include <limits>

namespace bridge_test {
namespace {

using brantel::any_regular_t;
using qelui::controls::UI_NumberEdit;

class NumericEditView : public ControlFixture {
protected:
    void SetUp() override {
        ControlFixture::SetUp();
        recorder.builtIn.insert({"qel_edit_number"});
    }
    UI_NumberEdit& Field() { return *Typed<UI_NumberEdit>(L"n"); }
    void Type(const std::wstring& text) {
        Field().SelectAll();
        Field().Type(text);
        Field().PressReturn();
    }
};

constexpr const char* kTwoUnits =
    "units: [{name: 'one', scale: [1, 0]}, {name: 'ten', scale: [10, 0], decimal_places: 1, max_value: 100}]";

TEST_F(NumericEditView, TwoUnitsConvertTheShownNumberWithoutWriting) {
    BuildControls("sheet s { interface: v: 2; }", std::string("qel_edit_number(identifier: 'n', bind: @v, ") + kTwoUnits + ");");
    EXPECT_EQ(Field().GetText(), L"2");
    auto& popup = FirstChild<qelui::controls::UI_Popup>();
    ASSERT_EQ(popup.GetItemCount(), 2u);
    CountRootRuns();
    ASSERT_TRUE(popup.ChooseItem(1));
    EXPECT_EQ(Field().GetText(), L"20");  // trailing zeroes dropped
    EXPECT_EQ(Field().GetDecimalPlaces(), 1);
    EXPECT_EQ(Field().GetMaxValue(), 100);
    EXPECT_EQ(rootRuns, 0);
    EXPECT_EQ(Cell("v").cast<double>(), 2);
    Type(L"30");
    EXPECT_EQ(Cell("v").cast<double>(), 3);
}

// Every keystroke writes the cell (NaN while the text reads as no number); the cell's answer
// to what the field wrote leaves the text as typed, so a leading sign survives.
TEST_F(NumericEditView, AMinusSignTypedFirstStaysInTheField) {
    BuildControls("sheet s { interface: v: 2; }", std::string("qel_edit_number(identifier: 'n', bind: @v, ") + kTwoUnits + ");");
    ASSERT_TRUE(FirstChild<qelui::controls::UI_Popup>().ChooseItem(1));
    Field().SelectAll();
    for (const auto& [key, text] : {std::pair{L"-", L"-"}, {L".", L"-."}, {L"5", L"-.5"}}) {
        Field().Type(key);
        EXPECT_EQ(Field().GetText(), text);
    }
    Field().PressReturn();
    EXPECT_EQ(Cell("v").cast<double>(), -0.05);
}

// The top-level "scale" is the element's own scale; a unit's scale is given in "units".
TEST_F(NumericEditView, OneUnitTakesTheElementsKeysAndMakesNoPopup) {
    BuildControls("sheet s { interface: v: 0.25; }",
                  "qel_edit_number(identifier: 'n', bind: @v, increment: 5, trailing_zeroes: true, decimal_places: 1, "
                  "units: [{name: '%', scale: [100, 0]}]);");
    EXPECT_EQ(Field().GetText(), L"25.0");
    EXPECT_EQ(Field().GetIncrement(), 5);
    EXPECT_EQ(Field().GetFormatFlags(), 0);
    EXPECT_EQ(Field().GetMinValue(), std::numeric_limits<double>::min());
    EXPECT_EQ(Field().GetMaxValue(), std::numeric_limits<double>::max());
    EXPECT_THROW(FirstChild<qelui::controls::UI_Popup>(), std::logic_error);
    Type(L"50");
    EXPECT_EQ(Cell("v").cast<double>(), 0.5);
}

TEST_F(NumericEditView, DigitsAreHeldToACountAndMaxDigitsLasts) {
    struct Case {
        const char* digits;
        int count;  // the zeros the width is made of
    };
    const Case cases[] = {{"4", 4}, {"-5", 0}, {"1000000000000", 100}, {"0", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.digits);
        auto* root = BuildControls("sheet s { interface: v: 1; }",
                                   std::string("qel_edit_number(identifier: 'n', bind: @v, max_digits: 3, digits: ") +
                                       c.digits + ");");
        const double zeros = Field().GetFont().GetTextWidth(std::wstring(static_cast<std::size_t>(c.count), L'0'));
        const float expected = c.count == 0 ? 21.0f : std::ceil(std::max(static_cast<float>(zeros + 6), 21.0f));
        EXPECT_EQ(Field().UI_GetLocalRectF().width, expected);
        EXPECT_EQ(Field().GetMaxValue(), 999);  // the layout's limit, not the unit's largest double
        Release(root);
    }
}

TEST_F(NumericEditView, TheLabelIsTheNameAndAClickFocusesTheField) {
    BuildControls("sheet s { interface: v: 1; }", "qel_edit_number(identifier: 'n', bind: @v, name: '&Size');");
    EXPECT_EQ(Field().GetMnemonic(), L'S');
    auto& label = FirstChild<qelui::controls::UI_StaticText>();
    EXPECT_EQ(label.GetValue(), L"Size");
    label.SendValueChangedMessage();
    EXPECT_TRUE(Field().UI_HasKeyboardFocus());
}

} // namespace
} // namespace bridge_test
