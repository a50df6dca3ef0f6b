// Typing into the number fields of a dialog as a user types: the field focused, its text
// selected, one character event per keystroke, then the end of the edit (Return, Tab, or the
// focus leaving). After every keystroke the field shows the text as typed and nothing is
// reported; when the edit ends the field shows what it shows for the cell's value when a
// dialog opens with that value, and a text that is not wholly one finite number writes
// nothing (or, where the field may be left empty, the empty value).

#include <qelmorrinvesp/UI_ModalDialogInterface.h>
#include <qelmorrinvesp/UI_VespManager.h>
#include <qelmorrinvesp/VirtualMachineUtilities.h>

#include <qelcore/string/Conversions.h>
#include <qelcore/string/NumberStrings.h>
#include <qelui/controls/UI_HotTextNumber.h>
#include <qelui/controls/UI_Popup.h>
#include <qelui/controls/UI_TextEdit.h>
#include <qelui/glyphon/Glyphon.h>
#include <qelui/ui/Events.h>
#include <qelui/ui/UI_Dialog.h>

#include <standin/testing/Gestures.h>
#include <standin/testing/PlatformTest.h>
#include <standin/testing/Testing.h>
#include <standin/testing/Toolkit.h>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using brantel::any_regular_t;
using brantel::name_t;
namespace testing_ = standin::testing;

// A sheet whose invariant compares the cell: it cannot take the empty value.
const char* const kPositive = R"(sheet t {
interface: n: 12;
invariant: positive <== n > 0;
output: result <== { n: n };
})";

// The sheet of the "Resize Image" dialog: the width and its percentage of the original.
const char* const kResize = R"(sheet resize_image {
input: original_width: 1600; original_height: 1200;
interface: constrain: true; percent: 100; width: original_width; height: original_height;
logic:
    relate {
        width   <== round(original_width * percent / 100);
        percent <== width * 100 / original_width;
    }
    when (constrain) relate {
        height  <== round(original_height * percent / 100);
        percent <== height * 100 / original_height;
    }
invariant: positive <== width > 0 && height > 0;
output: result <== { width: width, height: height, percent: percent };
})";

// The part under the node (the node included) that the user types into: a text field, the
// editable popup of the popup form, or a number edited in place.
qelui::ui::UI_Node* FieldUnder(qelui::ui::UI_Node& node) {
    if (dynamic_cast<qelui::controls::UI_TextEdit*>(&node) || dynamic_cast<qelui::controls::UI_HotTextNumber*>(&node))
        return &node;
    if (auto* popup = dynamic_cast<qelui::controls::UI_Popup*>(&node); popup && popup->IsEditable()) return &node;
    if (auto* container = dynamic_cast<qelui::ui::UI_Container*>(&node))
        for (std::size_t i = 0; i != container->ChildSize(); ++i)
            if (auto* field = FieldUnder(*container->ChildGet(i))) return field;
    return nullptr;
}

qelui::ui::UI_Node& Field() {
    qelui::ui::UI_Node* control = testing_::FindNode("e");
    qelui::ui::UI_Node* field = control ? FieldUnder(*control) : nullptr;
    if (!field) throw std::logic_error("no number field under e");
    return *field;
}

// What the field shows (a number edited in place: the number it stands for).
std::wstring FieldText() {
    qelui::ui::UI_Node& field = Field();
    if (auto* edit = dynamic_cast<qelui::controls::UI_TextEdit*>(&field)) return edit->GetValue();
    if (auto* hot = dynamic_cast<qelui::controls::UI_HotTextNumber*>(&field))
        return qelcore::string::UTF8to16(qelmorrinvesp::serialize_regular(any_regular_t(hot->GetValue())).c_str());
    return dynamic_cast<qelui::controls::UI_Popup&>(field).GetValueString();
}

// The field's whole text selected, as the next keystroke replaces it.
void SelectAll(qelui::ui::UI_Node& field) {
    if (auto* edit = dynamic_cast<qelui::controls::UI_TextEdit*>(&field)) return edit->SelectAll();
    dynamic_cast<qelui::controls::UI_Popup&>(field).SelectAllText();
}

// The cell holds the number (NaN included).
::testing::AssertionResult Holds(const any_regular_t& cell, double expected) {
    double number = 0;
    if (cell.cast(number) && (number == expected || (std::isnan(number) && std::isnan(expected))))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the cell holds " << qelmorrinvesp::serialize_regular(cell) << ", not "
                                         << expected;
}

// The text with a Backspace shown as "<BS>".
std::string Narrow(const std::wstring& text) {
    std::string narrow;
    for (wchar_t unit : text)
        narrow += unit == L'\b' ? std::string("<BS>") : qelcore::string::UTF16to8(std::wstring(1, unit));
    return narrow;
}

class NumberTyping : public testing_::PlatformTest {
protected:
    void TearDown() override {
        qelmorrinvesp::UI_VespManager::TerminateInstance();
        testing_::PlatformTest::TearDown();
    }

    // Runs a dialog of the element over the sheet (its cells set from `input` first) with
    // the steps, then OK (unless the steps press it themselves); the cell as OK returned it.
    any_regular_t Run(const char* sheet, const std::string& element, std::vector<testing_::Action> steps,
                      const char* cell, bool stepsPressOk = false,
                      const brantel::dictionary_t& input = brantel::dictionary_t()) {
        std::istringstream sheetText(sheet);
        std::istringstream layout("layout l { view dialog(name: 'Numbers') { " + element + " ok_cancel_row(); } }");
        if (!stepsPressOk) steps.push_back(testing_::Click("okButton"));
        testing_::Modal::Expect(std::move(steps));
        const qelmorrinvesp::dialog_result_t result = qelmorrinvesp::handle_dialog(
            input, brantel::dictionary_t(), brantel::dictionary_t(), qelmorrinvesp::display_always, layout, sheetText,
            [](name_t action, const any_regular_t&) { return action == name_t("ok"); }, L"", fonts.get(), nullptr);
        EXPECT_EQ(result.terminating_action_m, name_t("ok"));
        return brantel::get_value(result.command_m, name_t(cell));
    }

    // What the field shows when a dialog of the element opens with the cell at the value.
    std::wstring Opening(const char* sheet, const std::string& element, const char* cell, const any_regular_t& value) {
        const auto text = std::make_shared<std::wstring>(L"(not read)"); // the script may outlive a failed run
        brantel::dictionary_t input;
        input[name_t(cell)] = value;
        Run(sheet, element, {testing_::Call([text](qelui::ui::UI_Dialog&) { *text = FieldText(); })}, cell, false,
            input);
        return *text;
    }

    std::unique_ptr<qelui::glyphon::SupplierInterface> fonts = qelui::glyphon::NewOSSupplier();
};

// What is typed: the keystrokes ('\b' is Backspace), the field's text after each, and the
// cell's number at the end (the sheet's start value where it refuses the entry).
struct Typing {
    const wchar_t* keys;
    std::vector<std::wstring> shown;
    double positive;  // over kPositive (n: 12)
    double width;     // the width over kResize (1600)
    double height;    // the height over kResize (1200)
};

const std::vector<Typing>& Typings() {
    static const std::vector<Typing> typings = {
        {L"-5", {L"-", L"-5"}, -5, -5, -5},
        {L".5", {L".", L".5"}, 0.5, 0.5, 0.5},
        {L"7\b64", {L"7", L"", L"6", L"64"}, 64, 64, 64},
        {L"abc", {L"a", L"ab", L"abc"}, 12, 1600, 1200},
    };
    return typings;
}

// Every number-field keyword with a field the user types into, bound to `cell` (the units
// of edit_number are `units`), each element with the further keys `keys` (", key: value").
struct NumberField {
    const char* title;
    std::string element;
    // The keyword reads "empty_number_field" (edit_number in every form).
    bool emptyKey = false;
};

std::vector<NumberField> NumberFields(const std::string& cell, const std::string& units,
                                      const std::string& keys = ", decimal_places: 1") {
    const std::string bind = "identifier: 'e', name: 'N:', bind: @" + cell;
    return {
        {"edit_number", "edit_number(" + bind + keys + ");", true},
        {"edit_number with units", "edit_number(identifier: 'e', name: 'N:', units: " + units + keys + ");", true},
        {"edit_number with a slider",
         "edit_number(" + bind + ", use_slider: true, min_value: -10000, max_value: 10000" + keys + ");", true},
        {"edit_number inline", "edit_number(" + bind + ", use_inline: true" + keys + ");", true},
        {"edit_number in popup form", "edit_number(" + bind + ", items: [5, 64]" + keys + ");", true},
        {"unit_edit_number", "unit_edit_number(" + bind + keys + ");"},
        {"qel_edit_number", "qel_edit_number(" + bind + keys + ");"},
        {"combo_slider", "combo_slider(" + bind + ", min_max_filter: {min_value: -10000, max_value: 10000}" + keys + ");"},
    };
}

struct Sheet {
    const char* title;
    const char* text;
    const char* cell;
    double Typing::*expected;
    std::vector<NumberField> fields;
};

std::vector<Sheet> Sheets() {
    return {
        {"n > 0", kPositive, "n", &Typing::positive,
         NumberFields("n", "[{name: 'px', bind: @n, decimal_places: 1}, {name: 'cm', bind: @n, scale: [2, 0]}]")},
        {"the resize dialog's width", kResize, "width", &Typing::width,
         NumberFields("width", "[{name: 'pixels', bind: @width, decimal_places: 1}, {name: 'percent', bind: "
                               "@percent}]")},
        {"the resize dialog's height", kResize, "height", &Typing::height,
         NumberFields("height", "[{name: 'pixels', bind: @height, decimal_places: 1}, {name: 'percent', bind: "
                                "@percent}]")},
    };
}

// The keystrokes as character events to the focused field, each checked, with nothing
// reported; the end of the edit by Return or by the focus leaving; then what the field
// shows.
testing_::Action TypeKeys(const Typing& typing, bool returnEnds, std::wstring& endText) {
    return testing_::Call([&typing, returnEnds, &endText](qelui::ui::UI_Dialog& dialog) {
        qelui::ui::UI_Node& field = Field();
        ASSERT_TRUE(field.UI_GainKeyboardFocus(2));
        SelectAll(field);
        ::testing::internal::CaptureStderr();
        std::vector<std::wstring> shown;
        for (const wchar_t* key = typing.keys; *key; ++key) {
            testing_::Events::Character(*key, 0, &dialog);
            shown.push_back(FieldText());
        }
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
        EXPECT_EQ(shown, typing.shown);
        if (returnEnds) testing_::Events::KeyDown(qelui::ui::kKeyReturn, 0, &dialog);
        else Field().UI_LoseKeyboardFocus();
        endText = FieldText();
    });
}

// The ways a user types a row: key by key, the edit ended by Return (which presses OK too)
// or by the focus leaving, and the typing gesture.
struct Way {
    const char* title;
    std::function<std::vector<testing_::Action>(const Typing&, std::wstring& endText)> steps;
    bool pressesOk = false;
};

const Way kWays[] = {
    {"key by key, Return",
     [](const Typing& typing, std::wstring& endText) { return std::vector{TypeKeys(typing, true, endText)}; }, true},
    {"key by key, the focus leaving",
     [](const Typing& typing, std::wstring& endText) { return std::vector{TypeKeys(typing, false, endText)}; }},
    {"by the gesture",
     [](const Typing& typing, std::wstring& endText) {
         return std::vector{testing_::TypeInto("e", typing.keys), testing_::Call([&endText](qelui::ui::UI_Dialog&) {
                                endText = FieldText();
                            })};
     }},
};

TEST_F(NumberTyping, EachKeystrokeKeepsTheTextAndTheEndShowsTheCell) {
    for (const Sheet& sheet : Sheets()) {
        for (const NumberField& field : sheet.fields) {
            for (const Typing& typing : Typings()) {
                for (const Way& way : kWays) {
                    SCOPED_TRACE(std::string(sheet.title) + ", " + field.title + ", \"" + Narrow(typing.keys) +
                                 "\" typed " + way.title);
                    std::wstring endText = L"(not read)";
                    std::vector<testing_::Action> steps = way.steps(typing, endText);
                    const double expected = typing.*sheet.expected;
                    try {
                        EXPECT_TRUE(Holds(Run(sheet.text, field.element, std::move(steps), sheet.cell, way.pressesOk), expected));
                        EXPECT_EQ(endText, Opening(sheet.text, field.element, sheet.cell, any_regular_t(expected)));
                    } catch (const std::exception& error) {
                        ADD_FAILURE() << error.what();
                    }
                }
            }
        }
    }
}

// A text typed into a field and committed with Tab, over n: 12 under "n > 0": the number the
// whole text is, or none; what the cell then holds and the field shows, for edit_number with
// two decimal places (trailing zeroes dropped).
struct Entry {
    const wchar_t* typed;
    double cell; // NaN: the text is no number
    const wchar_t* shown;
};

constexpr double kNoNumber = std::numeric_limits<double>::quiet_NaN();

const Entry kEntries[] = {
    {L".5", 0.5, L"0.5"},       {L"05", 5, L"5"},           {L"5.", 5, L"5"},
    {L"+5", 5, L"5"},           {L" 5", 5, L"5"},           {L"1e2", 100, L"100"},
    {L"3abc", kNoNumber, L"12"}, {L"56 78", kNoNumber, L"12"}, {L"0x10", kNoNumber, L"12"},
    {L"1,5", kNoNumber, L"12"},  {L"1e400", kNoNumber, L"12"}, {L"abc", kNoNumber, L"12"},
    {L"nan", kNoNumber, L"12"},  {L"", kNoNumber, L"12"},
};

// A sheet that takes the empty value (n > 0 cannot compare it).
const char* const kAnyValue = R"(sheet t {
interface: n: 12;
output: result <== { n: n };
})";

// Every number-field keyword, with and without "empty_number_field": a text that is no
// number writes nothing, so the cell keeps 12 (also where a keystroke on the way wrote a
// number, as "3" of "3abc" does), unless the keyword reads the key and it is true: then it
// writes the empty value (over a sheet that takes it). The field then shows what it shows
// when the dialog opens with the cell's value; that is the table's text for the plain
// edit_number.
TEST_F(NumberTyping, AnEndedEditShowsWhatTheFieldShowsForTheCellsValue) {
    for (const bool allowEmpty : {false, true}) {
        const char* const sheet = allowEmpty ? kAnyValue : kPositive;
        const std::string keys = std::string(", decimal_places: 2") + (allowEmpty ? ", empty_number_field: true" : "");
        std::vector<NumberField> fields =
            NumberFields("n", "[{name: 'px', bind: @n, decimal_places: 2}, {name: 'cm', bind: @n, scale: [2, 0]}]", keys);
        fields.push_back({"inline_edit_number", "inline_edit_number(identifier: 'e', name: 'N:', bind: @n" + keys + ");"});
        for (const NumberField& field : fields) {
            for (const Entry& entry : kEntries) {
                SCOPED_TRACE(field.element + " \"" + Narrow(entry.typed) + "\"");
                const bool inPlace = std::string(field.title) == "inline_edit_number";
                const auto endText = std::make_shared<std::wstring>(L"(not read)");
                const std::wstring typed = entry.typed;
                std::vector<testing_::Action> steps;
                if (inPlace) // the gesture refuses a text that is no number
                    steps.push_back(testing_::Call([typed](qelui::ui::UI_Dialog&) {
                        dynamic_cast<qelui::controls::UI_HotTextNumber&>(Field()).EditInPlace(typed);
                    }));
                else steps.push_back(testing_::TypeInto("e", typed));
                steps.push_back(testing_::Call([endText](qelui::ui::UI_Dialog&) { *endText = FieldText(); }));
                const bool number = !std::isnan(entry.cell);
                const any_regular_t expected = number ? any_regular_t(entry.cell)
                                               : allowEmpty && field.emptyKey ? any_regular_t()
                                                                              : any_regular_t(12.0);
                try {
                    EXPECT_EQ(Run(sheet, field.element, std::move(steps), "n"), expected);
                    EXPECT_EQ(*endText, Opening(sheet, field.element, "n", expected));
                } catch (const std::exception& error) {
                    ADD_FAILURE() << error.what();
                }
                if (field.title == fields.front().title && expected != any_regular_t()) {
                    EXPECT_EQ(*endText, entry.shown);
                }
            }
        }
    }
}

// The number edited in place takes the finished text only; one that reads as no number
// changes nothing.
TEST_F(NumberTyping, ANumberEditedInPlaceTakesTheFinishedText) {
    for (const Sheet& sheet : Sheets()) {
        for (const Typing& typing : Typings()) {
            std::wstring text;
            for (const wchar_t* key = typing.keys; *key; ++key)
                if (*key == L'\b') text.pop_back();
                else text += *key;
            SCOPED_TRACE(std::string(sheet.title) + ", \"" + Narrow(text) + "\"");
            const any_regular_t cell =
                Run(sheet.text,
                    "inline_edit_number(identifier: 'e', name: 'N:', bind: @" + std::string(sheet.cell) + ");",
                    {testing_::Call([&text](qelui::ui::UI_Dialog&) {
                        dynamic_cast<qelui::controls::UI_HotTextNumber&>(*testing_::FindNode("e")).EditInPlace(text);
                    })},
                    sheet.cell);
            EXPECT_TRUE(Holds(cell, typing.*sheet.expected));
        }
    }
}

// The popup form of edit_number: a preset value chosen ends the edit at once.
TEST_F(NumberTyping, APresetValueOfThePopupFormIsWritten) {
    EXPECT_EQ(Run(kPositive, "edit_number(identifier: 'e', name: 'N:', bind: @n, items: [5, 64]);",
                  {testing_::Choose("e", L"64")}, "n"),
              any_regular_t(64.0));
}

// One unit without a cell of its own shows the editor's cell through its scale, as one of
// several does; typing in it writes the cell through the scale.
TEST_F(NumberTyping, AScaledUnitWithoutACellShowsTheCellThroughItsScale) {
    const char* const sheet = "sheet s { interface: n: 0.25; output: result <== { n: n }; }";
    for (const char* units : {"[{name: 'percent', scale: [100, 0]}]",
                              "[{name: 'percent', scale: [100, 0]}, {name: 'fraction'}]"}) {
        SCOPED_TRACE(units);
        std::wstring opened = L"(not read)";
        const any_regular_t cell =
            Run(sheet, std::string("edit_number(identifier: 'e', bind: @n, units: ") + units + ");",
                {testing_::Call([&opened](qelui::ui::UI_Dialog&) { opened = FieldText(); }),
                 testing_::TypeInto("e", L"50")},
                "n");
        EXPECT_EQ(opened, L"25");
        EXPECT_EQ(cell, any_regular_t(0.5));
    }
}

} // namespace
