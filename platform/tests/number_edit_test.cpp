// Numbers as text, and the number fields that show and read them.
#include <qelcore/string/NumberStrings.h>
#include <qelui/controls/UI_NumberEdit.h>
#include <qelui/controls/UI_UnitNumberEdit.h>

#include <standin/testing/PlatformTest.h>

#include <gtest/gtest.h>

#include <boost/intrusive_ptr.hpp>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

using qelcore::string::NumberToString;
using qelcore::string::StringToNumber;

// The first two tests run tables of values through NumberToString and StringToNumber; the others
// type into number fields and read back text and value. NaN stands for "no number" throughout: it
// formats as an empty text, and a text that can't be read parses to it. The fields tie both
// directions together, since setting a value or a format rewrites the text and typing changes the
// value.
TEST(NumberStrings, Formatting) {
    // A null text marks a case that is checked by its length alone. The limit of 31 counts the
    // whole text: 1e29 has 29 digits, so the point and one of its two places fit, and 0.1 keeps 29
    // of its 40 places after "0.".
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
        // A text too long for the limit is never cut into another number: fewer places where
        // they write the same number, else scientific notation, else longer than the limit.
        {123456, 1, 0, 0, 4, L"123456"},
        {1.7976931348623157e308, 1, 2, qelcore::string::kNumberDropTrailingZeroes, 31, L"1.7976931348623157e+308"},
        {-1e40, 1, 0, 0, 31, L"-1e+40"},
        {1e29, 1, 2, 0, 31, L"99999999999999991433150857216.0"},
        {0.1, 1, 40, 0, 31, L"0.10000000000000000555111512313"},
        {1, 1, -5, 0, 31, L"1"},  // places clamped to 0..100
        {1, 1, 1000, 0, 0, nullptr},
        {nan, 1, 2, 0, 31, L""},
    };
    for (const auto& c : cases) {
        const std::wstring text = NumberToString(c.value, c.minDigits, c.places, c.flags, c.maxCharacters);
        // The null case asks for 1000 places, which are clamped to 100. All 102 characters remain
        // despite a limit of 0, because the limit gives way when no shorter form is found.
        if (c.text) EXPECT_EQ(text, c.text) << c.value;
        else EXPECT_EQ(text.size(), 102u);  // "1." and 100 places
    }
}

TEST(NumberStrings, Parsing) {
    // Flag 1 lets a leading plus through: "+4" reads as 4 with it and as no number without it. A
    // number too large, such as 1e400, is no number, but one too small, such as 1e-400, reads as
    // 0.
    struct Case {
        const wchar_t* text;
        unsigned flags;
        double value;  // NaN: no number
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Only a whole text, blanks around it aside, that is one finite number.
    const Case cases[] = {
        {L"12.5", 1, 12.5},   {L"  -3", 1, -3},       {L"+4", 1, 4},       {L"+4", 0, nan},
        {L"", 1, nan},        {L"   ", 1, nan},       {L"px", 1, nan},     {L"5 px", 1, nan},
        {L".5", 1, 0.5},      {L"5.", 1, 5},          {L"05", 1, 5},       {L" 5 ", 1, 5},
        {L"-.5", 1, -0.5},    {L"1e2", 1, 100},       {L"2.5E-3", 1, 0.0025}, {L"1e+2", 1, 100},
        {L"3abc", 1, nan},    {L"56 78", 1, nan},     {L"0x10", 1, nan},   {L"1,5", 1, nan},
        {L"nan", 1, nan},     {L"inf", 1, nan},       {L"-", 1, nan},      {L".", 1, nan},
        {L"1e", 1, nan},      {L"1e+", 1, nan},       {L"--5", 1, nan},    {L"1.2.3", 1, nan},
        {L"1e400", 1, nan},   {L"-1e400", 1, nan},    {L"1e-400", 1, 0},
        {L"1.7976931348623157e+308", 1, 1.7976931348623157e308},
    };
    for (const auto& c : cases) {
        const double value = StringToNumber(c.text, c.flags);
        // NaN is unequal even to itself, so an equality check would fail on the very cases that
        // are right.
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
    // A new format rewrites the text at once from the number held, without another SetValue.
    edit->SetFormatFlags(qelcore::string::kNumberDropTrailingZeroes);
    EXPECT_EQ(edit->GetText(), L"1.5");
    // Selecting the whole text first makes the typed text replace "1.5" and not join it.
    edit->SelectAll();
    edit->Type(L"8.25");
    EXPECT_EQ(edit->GetValue(), 8.25);
    edit->SetValue(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(edit->GetText(), L"");
    EXPECT_TRUE(std::isnan(edit->GetValue()));
    // The two are the SetValue calls with 1.5 and NaN; neither the format change nor the typing
    // counts as setting a number.
    EXPECT_EQ(edit->GetNumberSetCount(), 2);
}

// An edit that ends with a text that reads as no number shows the field's number again
// before its Finish goes out, unless the field may be left empty; a number stays as typed.
TEST_F(NumberEditTest, AnEditEndingWithNoNumberShowsTheNumberAgainUnlessTheFieldMayBeEmpty) {
    // The field holds 12 before each edit, so "12" at the end means that the number was put back,
    // and an empty text that the field was left empty.
    struct Case {
        const wchar_t* typed;
        bool allowEmpty;
        const wchar_t* text;  // at the Finish
    };
    const Case cases[] = {
        {L"abc", false, L"12"}, {L"", false, L"12"}, {L"3abc", false, L"12"},
        {L"abc", true, L""},    {L"", true, L""},    {L".5", false, L".5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const boost::intrusive_ptr<qelui::controls::UI_NumberEdit> edit(new qelui::controls::UI_NumberEdit);
        edit->SetValue(12);
        edit->SetAllowEmptyNumberField(c.allowEmpty);
        std::vector<std::wstring> finished;
        edit->NotifyWhenChangedInteractively(std::make_shared<std::function<void(qelui::ui::Message*)>>(
            [&](qelui::ui::Message* message) {
                auto* change = dynamic_cast<qelui::controls::UI_InteractiveControlChangedMessage*>(message);
                // The text is read while the Finish is being handled, so a number put back only
                // afterwards would be caught. Other interactive messages are passed over.
                if (change && change->GetChangeMessage() == qelui::controls::kInteractiveFinish)
                    finished.push_back(edit->GetText());
            }));
        edit->SelectAll();
        // An empty text can't be typed, so that case deletes the selection instead.
        if (*c.typed) edit->Type(c.typed);
        else edit->Backspace();
        edit->PressReturn();
        // Comparing the whole list also checks that Return sends exactly one Finish.
        EXPECT_EQ(finished, std::vector<std::wstring>{c.text});
    }
}

TEST_F(NumberEditTest, AUnitFieldShowsItsUnitBesideAnUnchangedNumber) {
    using qelui::controls::UI_UnitNumberEdit;
    const boost::intrusive_ptr<UI_UnitNumberEdit> edit(new UI_UnitNumberEdit(UI_UnitNumberEdit::kStepper));
    EXPECT_EQ(edit->GetParts(), UI_UnitNumberEdit::kStepper);
    EXPECT_EQ(edit->GetFlags(), 0u);  // the text underneath is one plain line
    edit->SetUnits(qelui::controls::NumberEditUnit_M);
    EXPECT_EQ(edit->GetUnits(), qelui::controls::NumberEditUnit_M);
    EXPECT_EQ(edit->GetInlineUnit(), L"m");
    // The value 14 has no unit text, and the "m" set before must not linger.
    edit->SetUnits(static_cast<qelui::controls::NumberEditUnit>(14));
    EXPECT_EQ(edit->GetInlineUnit(), L"");
    // The same field seen through its base type: a number set through one view must show in the
    // other, which is checked in both directions below.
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
