// The keyboard focus of a dialog a host runs, as its user meets it: the field that has the
// focus when the dialog opens, a click in a field, Tab and Shift+Tab, Return and Escape in a
// field, Space on a button or check box, and the focus after the typing gesture. Every case
// types or presses keys only: what the keys reach is what the focus is.

#include "host_dialog.hpp"

#include <qelui/ui/Events.h>
#include <qelui/ui/UI_Dialog.h>

#include <standin/testing/Gestures.h>
#include <standin/testing/Testing.h>

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace {

using brantel::any_regular_t;
using brantel::name_t;
namespace testing_ = standin::testing;

// Every cell is in the result, so that every control is enabled.
const char* const kSheet = R"(sheet focus {
interface:
    a: ''; b: ''; c: ''; n: 1; on: false; mode: @one; preset_a: 1;
output:
    result <== {a: a, b: b, c: c, n: n, on: on, mode: mode, preset_a: preset_a};
})";

constexpr short kTab = 9, kReturn = 13, kEscape = 27, kSpace = 32;
constexpr unsigned kShift = qelui::ui::kModShift;

// A dialog of the elements, the scripts it runs (its own, then those of the dialogs it opens,
// in order), the result cells read and the outcome, as Outcome gives it.
struct Case {
    const char* title;
    std::string elements;
    std::vector<std::vector<testing_::Action>> scripts;
    std::vector<const char*> cells;
    const char* outcome;
};

// The steps, then a click on OK.
std::vector<testing_::Action> ThenOk(std::vector<testing_::Action> steps) {
    steps.push_back(testing_::Click("okButton"));
    return steps;
}

const std::string kThreeFields = "edit_text(identifier: 'ta', name: 'A:', bind: @a); "
                                 "edit_text(identifier: 'tb', name: 'B:', bind: @b); "
                                 "edit_text(identifier: 'tc', name: 'C:', bind: @c);";

using host_dialog::PressIn;

class Focus : public host_dialog::HostDialog {
protected:
    void Check(const std::vector<Case>& cases) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.title);
            EXPECT_EQ(Outcome(kSheet, c.elements + " ok_cancel_row();", c.scripts, c.cells), c.outcome);
        }
    }
};

// What the user types at once, before any click, reaches the field that opens with the focus.
// The Save Preset dialog a preset widget opens takes its name so, with Return, and the
// preset is then chosen by that name.
TEST_F(Focus, TypingAtOnceReachesTheInitialFocus) {
    using testing_::Type;
    Check({
        {"the first text edit", "edit_text(identifier: 't', name: 'S:', bind: @a); edit_text(bind: @b);",
         {ThenOk({Type(L"7")})}, {"a", "b"}, "ok: [7] []"},
        {"a number field with set_default_focus",
         "edit_text(bind: @a); edit_number(identifier: 'n', name: 'N:', bind: @n, set_default_focus: true);",
         {ThenOk({Type(L"5")})}, {"a", "n"}, "ok: [] [5]"},
        {"a text edit after the default button's fallback",
         "button(name: 'Go', action: @ok, default: true); edit_text(identifier: 't', bind: @a);",
         {ThenOk({Type(L"7")})}, {"a"}, "ok: [7]"},
        {"the Save Preset dialog's name field",
         "preset(identifier: 'pr', name: 'looks', bind: [[@preset_a, 'A']], bind_output: @result); "
         "edit_number(identifier: 'na', bind: @preset_a);",
         {ThenOk({testing_::Choose("pr", L"Save Preset..."), testing_::TypeInto("na", L"9"),
                  testing_::Choose("pr", L"Mine")}),
          {Type(L"Mine"), testing_::Key(kReturn)}},
         {"preset_a"}, "ok: [1]"},
    });
}

TEST_F(Focus, AClickInAFieldFocusesIt) {
    using testing_::Click;
    using testing_::Type;
    Check({
        {"a text field", kThreeFields, {ThenOk({Click("tb"), Type(L"AA")})}, {"a", "b", "c"}, "ok: [] [AA] []"},
        {"a number field", kThreeFields + " qel_edit_number(identifier: 'n', bind: @n);",
         {ThenOk({Click("n"), Type(L"4")})}, {"a", "n"}, "ok: [] [41]"},
        {"a press of the pointer in a text field", kThreeFields, {ThenOk({PressIn("tc"), Type(L"AA")})},
         {"a", "b", "c"}, "ok: [] [] [AA]"},
    });
}

TEST_F(Focus, TabAndShiftTabMoveTheFocusInTheDialogsOrder) {
    using testing_::Key;
    using testing_::Type;
    Check({
        {"three fields, on and back", kThreeFields,
         {ThenOk({Type(L"1"), Key(kTab), Type(L"2"), Key(kTab), Type(L"3"), Key(kTab, kShift), Key(kTab, kShift),
                  Type(L"4")})},
         {"a", "b", "c"}, "ok: [4] [2] [3]"},
        {"round past the first and the last control (the buttons take the focus too)", kThreeFields,
         {ThenOk({Key(kTab, kShift), Key(kTab, kShift), Key(kTab, kShift), Type(L"3"), Key(kTab), Key(kTab), Key(kTab),
                  Type(L"1")})},
         {"a", "b", "c"}, "ok: [1] [] [3]"},
        {"out of a number field's parts",
         "edit_number(identifier: 'n', bind: @n); edit_text(identifier: 'tb', bind: @b);",
         {ThenOk({Type(L"5"), Key(kTab), Type(L"x")})}, {"n", "b"}, "ok: [5] [x]"},
        {"into a group and out of it",
         "edit_text(identifier: 'ta', bind: @a); group(name: 'G') { edit_text(identifier: 'tb', bind: @b); } "
         "edit_text(identifier: 'tc', bind: @c);",
         {ThenOk({Type(L"1"), Key(kTab), Type(L"2"), Key(kTab), Type(L"3"), Key(kTab, kShift), Type(L"4")})},
         {"a", "b", "c"}, "ok: [1] [4] [3]"},
    });
}

TEST_F(Focus, ReturnAndEscapeInAFieldPressTheDefaultAndTheCancelButton) {
    using testing_::Key;
    using testing_::Type;
    const std::string cancel = " button(name: 'Stop', action: @cancel, cancel: true);";
    const std::string text = "edit_text(identifier: 't', bind: @a);" + cancel;
    const std::string number = "edit_number(identifier: 'n', bind: @n);" + cancel;
    Check({
        {"Return in a text field", text, {{Type(L"AA"), Key(kReturn)}}, {"a"}, "ok: [AA]"},
        {"Escape in a text field", text, {{Type(L"AA"), Key(kEscape)}}, {}, "cancel:"},
        {"Return in a number field", number, {{Type(L"55"), Key(kReturn)}}, {"n"}, "ok: [55]"},
        {"Escape in a number field", number, {{Type(L"55"), Key(kEscape)}}, {}, "cancel:"},
        {"Return in a text edited in place", "inline_edit_text(identifier: 'h', bind: @a, supports_inline_editing: true);" + cancel,
         {{testing_::Click("h"), Type(L"AA"), Key(kReturn)}}, {"a"}, "ok: [AA]"},
        {"Return in a multi-line field, a line break", "edit_text(identifier: 'm', bind: @a, lines: 3);",
         {ThenOk({Type(L"x"), Key(kReturn), Type(L"y")})}, {"a"}, "ok: [x\ry]"},
    });
}

TEST_F(Focus, SpacePressesTheFocusedButtonCheckBoxOrRadioButton) {
    using testing_::Key;
    Check({
        {"the default button, focused as the fallback", "", {{Key(kSpace)}}, {"on"}, "ok: [false]"},
        {"a check box", "checkbox(identifier: 'c', name: 'On', bind: @on, set_default_focus: true);",
         {ThenOk({Key(kSpace)})}, {"on"}, "ok: [true]"},
        {"a radio button",
         "radio_button(identifier: 'r1', name: 'One', value: @one, bind: @mode); "
         "radio_button(identifier: 'r2', name: 'Two', value: @two, bind: @mode, set_default_focus: true);",
         {ThenOk({Key(kSpace)})}, {"mode"}, "ok: [@two]"},
    });
}

// The gesture ends its typing as the user does, with Tab: the next field has the focus.
TEST_F(Focus, TypingAfterTheTypingGestureReachesTheNextField) {
    Check({{"a text field", kThreeFields, {ThenOk({testing_::TypeInto("ta", L"x"), testing_::Type(L"y")})},
            {"a", "b", "c"}, "ok: [x] [y] []"}});
}

}  // namespace
