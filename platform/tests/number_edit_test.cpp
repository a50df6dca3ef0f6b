// Numbers as text, and the number fields that show and read them.
#include <qelcore/string/NumberStrings.h>
#include <qelui/controls/UI_NumberEdit.h>
#include <qelui/controls/UI_UnitNumberEdit.h>

#include <standin/testing/PlatformTest.h>

#include <gtest/gtest.h>

#include <boost/intrusive_ptr.hpp>

#include <cmath>
#include <limits>

namespace {

using qelcore::string::NumberToString;
using qelcore::string::StringToNumber;

TEST(NumberStrings, Formatting) {
    struct Case {
        double value;
        int minDigits, places;
        unsigned flags;
        int maxCharacters;
        const wchar_t* text;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {2.5, 1, 2, 0, 31, L"2.50"},
        {2.5, 1, 2, qelcore::string::kNumberDropTrailingZeroes, 31, L"2.5"},
        {2.0, 1, 3, qelcore::string::kNumberDropTrailingZeroes, 31, L"2"},
        {0.25, 1, 0, 0, 31, L"0"},
        {-0.001, 1, 2, 0, 31, L"0.00"},  // no negative zero
        {7, 3, 0, 0, 31, L"007"},
        {-7, 3, 1, 0, 31, L"-007.0"},
        {3, 1, 0, qelcore::string::kNumberAlwaysShowSign, 31, L"+3"},
        {123456, 1, 0, 0, 4, L"1234"},
        {1, 1, -5, 0, 31, L"1"},  // places clamped to 0..100
        {1, 1, 1000, 0, 0, nullptr},
        {nan, 1, 2, 0, 31, L""},
    };
    for (const auto& c : cases) {
        const std::wstring text = NumberToString(c.value, c.minDigits, c.places, c.flags, c.maxCharacters);
        if (c.text) EXPECT_EQ(text, c.text) << c.value;
        else EXPECT_EQ(text.size(), 102u);  // "1." and 100 places
    }
}

TEST(NumberStrings, Parsing) {
    struct Case {
        const wchar_t* text;
        unsigned flags;
        double value;  // NaN: no number
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {L"12.5", 1, 12.5}, {L"  -3", 1, -3}, {L"+4", 1, 4}, {L"+4", 0, nan},
        {L"", 1, nan},      {L"   ", 1, nan}, {L"px", 1, nan}, {L"5 px", 1, 5},
    };
    for (const auto& c : cases) {
        const double value = StringToNumber(c.text, c.flags);
        if (std::isnan(c.value)) EXPECT_TRUE(std::isnan(value)) << c.text;
        else EXPECT_EQ(value, c.value) << c.text;
    }
}

class NumberEditTest : public standin::testing::PlatformTest {};

TEST_F(NumberEditTest, ShowsWithItsPlacesAndReadsTypedText) {
    const boost::intrusive_ptr<qelui::controls::UI_NumberEdit> edit(new qelui::controls::UI_NumberEdit);
    edit->SetDecimalPlaces(2);
    edit->SetValue(1.5);
    EXPECT_EQ(edit->GetText(), L"1.50");
    edit->SetFormatFlags(qelcore::string::kNumberDropTrailingZeroes);
    EXPECT_EQ(edit->GetText(), L"1.5");
    edit->SelectAll();
    edit->Type(L"8.25");
    EXPECT_EQ(edit->GetValue(), 8.25);
    edit->SetValue(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(edit->GetText(), L"");
    EXPECT_TRUE(std::isnan(edit->GetValue()));
    EXPECT_EQ(edit->GetNumberSetCount(), 2);
}

TEST_F(NumberEditTest, AUnitFieldShowsItsUnitBesideAnUnchangedNumber) {
    using qelui::controls::UI_UnitNumberEdit;
    const boost::intrusive_ptr<UI_UnitNumberEdit> edit(new UI_UnitNumberEdit(UI_UnitNumberEdit::kStepper));
    EXPECT_EQ(edit->GetParts(), UI_UnitNumberEdit::kStepper);
    EXPECT_EQ(edit->GetFlags(), 0u);  // the text underneath is one plain line
    edit->SetUnits(qelui::controls::NumberEditUnit_M);
    EXPECT_EQ(edit->GetUnits(), qelui::controls::NumberEditUnit_M);
    EXPECT_EQ(edit->GetInlineUnit(), L"m");
    edit->SetUnits(static_cast<qelui::controls::NumberEditUnit>(14));
    EXPECT_EQ(edit->GetInlineUnit(), L"");
    qelui::controls::UI_UnitNumberBaseT<qelui::controls::UI_NumberEdit>& base = *edit;
    edit->SetDecimalPlaces(1);
    base.SetValue(2.5);
    EXPECT_EQ(edit->GetText(), L"2.5");
    edit->SelectAll();
    edit->Type(L"7");
    EXPECT_EQ(base.GetValue(), 7);
    edit->PopupListAppend(L"a");
    edit->PopupListAppend(L"b");
    EXPECT_EQ(edit->GetPopupList(), (std::vector<std::wstring>{L"a", L"b"}));
    edit->PopupListClear();
    EXPECT_TRUE(edit->GetPopupList().empty());
}

} // namespace
