// The keys of a dialog a host runs, as a user works it with the keyboard alone: Return and
// Escape while the default or the cancel button is disabled, the focus of a control that a
// page change or the sheet takes away, Tab and Shift+Tab round every kind of control, and
// the keys of a list, a tab group and a radio group.

#include "host_dialog.hpp"

#include <qelui/controls/UI_Popup.h>
#include <qelui/controls/UI_TabContainer.h>
#include <qelui/controls/UI_TextEdit.h>
#include <qelui/ui/Events.h>
#include <qelui/ui/UI_Dialog.h>

#include <standin/testing/Testing.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

namespace testing_ = standin::testing;
namespace ui = qelui::ui;
using testing_::Click;
using testing_::CloseBox;
using testing_::Key;
using testing_::Type;

constexpr unsigned kShift = ui::kModShift, kControl = ui::kModControl;

// A dialog of the elements, the steps of its script, the result cells read and the outcome:
// the closing action, the cells and the actions sent ("ok: [1] sent: ok").
struct Case {
    const char* title;
    std::string elements;
    std::vector<testing_::Action> steps;
    std::vector<const char*> cells;
    const char* outcome;
};

// The steps, then a click on OK.
std::vector<testing_::Action> ThenOk(std::vector<testing_::Action> steps) {
    steps.push_back(Click("okButton"));
    return steps;
}

// A press of each key, then a click on OK.
std::vector<testing_::Action> KeysThenOk(const std::vector<short>& codes) {
    std::vector<testing_::Action> steps;
    for (short code : codes) steps.push_back(Key(code));
    return ThenOk(std::move(steps));
}

// The user's click on the tab at the index of the dialog's tab group.
testing_::Action ClickTab(std::size_t index) {
    return testing_::Call([index](ui::UI_Dialog&) {
        auto& tabs = dynamic_cast<qelui::controls::UI_TabContainer&>(*testing_::FindNode("TabContainer"));
        tabs.GetTabWell()->ClickTab(index);
    });
}

// What has the focus: its identifier, or for a part of a control the control's identifier
// and the part's kind ("quality.field", "resolution.popup"); "none".
std::string Focused(const ui::UI_Node& dialog) {
    const ui::UI_Node* focused = dialog.UI_GetFocusedNodeInTree();
    if (!focused) return "none";
    if (!focused->UI_GetNodeID().empty()) return focused->UI_GetNodeID();
    const char* part = dynamic_cast<const qelui::controls::UI_TextEdit*>(focused) ? ".field"
                       : dynamic_cast<const qelui::controls::UI_Popup*>(focused) ? ".popup"
                                                                                   : ".part";
    for (const ui::UI_Node* node = focused->UI_GetParentNode(); node; node = node->UI_GetParentNode())
        if (!node->UI_GetNodeID().empty() && node->UI_GetNodeID().front() != '{') return node->UI_GetNodeID() + part;
    return part;
}

// A step that fails the test unless the focus is on a shown, enabled control.
testing_::Action FocusIsUsable() {
    return testing_::Call([](ui::UI_Dialog& dialog) {
        const ui::UI_Node* focused = dialog.UI_GetFocusedNodeInTree();
        EXPECT_TRUE(focused && focused->UI_IsVisible() && focused->UI_IsEnabled()) << Focused(dialog);
    });
}

class DialogKeys : public host_dialog::HostDialog {
protected:
    void Check(const char* sheet, const std::vector<Case>& cases) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.title);
            std::string outcome = Outcome(sheet, c.elements, {c.steps}, c.cells) + " sent:";
            for (const std::string& action : sent_) outcome += " " + action;
            EXPECT_EQ(outcome, c.outcome);
        }
    }
};

// The name must not be empty and the resolution lies from 1 to 120.
const char* const kExport = R"(sheet export {
interface: file_name: 'image'; resolution: 72; on: false;
invariant:
    named <== file_name != '';
    in_range <== resolution >= 1 && resolution <= 120;
output: result <== {file_name: file_name, resolution: resolution, on: on};
})";

// Return and Escape press the default and the cancel button only while the button is
// enabled: after a Backspace empties the name, after 200 typed into the number field, or on
// a focused check box, a button that the failing invariant disabled takes no key, the
// dialog stays open (the close box closes it at the end) and nothing is sent. With the
// invariant holding, the same keys press the buttons.
TEST_F(DialogKeys, ReturnAndEscapePressOnlyAnEnabledDefaultOrCancelButton) {
    const std::string fields = "edit_text(identifier: 'file_name', name: 'Name:', bind: @file_name); "
                               "edit_number(identifier: 'resolution', name: 'Resolution:', bind: @resolution); "
                               "checkbox(identifier: 'on', name: 'On', bind: @on); ";
    const std::string row = fields + "ok_cancel_row(bind_ok: @result);";
    const std::string both = fields +
                             "button(identifier: 'ok', name: 'OK', action: @ok, default: true, bind: @result); "
                             "button(identifier: 'cancel', name: 'Cancel', action: @cancel, cancel: true, bind: @result);";
    const std::vector<const char*> cells{"file_name", "resolution"};
    const testing_::Action empty = Type(L"\b"), toNumber = Key(ui::kKeyTab);
    const testing_::Action returnKey = Key(ui::kKeyReturn), escape = Key(ui::kKeyEscape);
    Check(kExport, {
        {"Return, the name emptied", row, {empty, returnKey, CloseBox()}, cells, ": [] [72] sent:"},
        {"Return, 200 typed", row, {toNumber, Type(L"200"), returnKey, CloseBox()}, cells, ": [image] [200] sent:"},
        {"Return on the check box", row, {empty, Key(ui::kKeyTab), Key(ui::kKeyTab), returnKey, CloseBox()}, cells,
         ": [] [72] sent:"},
        {"Return, both bound, the name emptied", both, {empty, returnKey, CloseBox()}, cells, ": [] [72] sent:"},
        {"Escape, the name emptied", both, {empty, escape, CloseBox()}, cells, ": [] [72] sent:"},
        {"Escape, 200 typed", both, {toNumber, Type(L"200"), escape, CloseBox()}, cells, ": [image] [200] sent:"},
        {"Escape on the check box", both, {empty, Key(ui::kKeyTab), Key(ui::kKeyTab), escape, CloseBox()}, cells,
         ": [] [72] sent:"},

        {"Return, a name typed", row, {Type(L"x"), returnKey}, cells, "ok: [x] [72] sent: ok"},
        {"Return, 100 typed", row, {toNumber, Type(L"100"), returnKey}, cells, "ok: [image] [100] sent: ok"},
        {"Return on the check box, the invariant holding", row, {Key(ui::kKeyTab), Key(ui::kKeyTab), returnKey}, cells,
         "ok: [image] [72] sent: ok"},
        {"Return, both bound", both, {Type(L"x"), returnKey}, cells, "ok: [x] [72] sent: ok"},
        {"Escape, both bound", both, {Type(L"x"), escape}, cells, "cancel: [x] [72] sent: cancel"},
        {"Escape on the check box, the invariant holding", both, {Key(ui::kKeyTab), Key(ui::kKeyTab), escape}, cells,
         "cancel: [image] [72] sent: cancel"},
    });
}

// The built-in rows mark no button "cancel": there Escape is the dialog's own cancel, which
// sends nothing and closes with an empty action (also while the row's Cancel is disabled); a
// button with "cancel: true" makes Escape send its action.
TEST_F(DialogKeys, EscapeSendsAnActionOnlyThroughACancelButton) {
    const std::string name = "edit_text(identifier: 'file_name', bind: @file_name); ";
    const std::vector<const char*> cells{"file_name"};
    Check(kExport, {
        {"ok_cancel_row", name + "ok_cancel_row();", {Key(ui::kKeyEscape)}, cells, ": [image] sent:"},
        {"ok_cancel_row, its Cancel disabled", name + "ok_cancel_row(bind: @result);",
         {Type(L"\b"), Key(ui::kKeyEscape)}, cells, ": [] sent:"},
        {"a cancel button", name + "button(name: 'Cancel', action: @cancel, cancel: true); ok_row();",
         {Key(ui::kKeyEscape)}, cells, "cancel: [image] sent: cancel"},
    });
}

// Every cell is in the result, so that every control is enabled; "limit" only while
// "use_limit" is on, so that its field is disabled while it is off.
const char* const kPreferences = R"(sheet preferences {
interface:
    title: 'Prefs'; show_more: true; more: 'm'; use_limit: true; limit: 'l';
    page: @general; user_name: 'me'; notes: '';
output:
    result <== {title: title, show_more: show_more, more: more, use_limit: use_limit,
                limit: use_limit ? limit : 'off', page: page, user_name: user_name, notes: notes};
})";

const std::string kPreferencesElements =
    "edit_text(identifier: 'title', name: 'Title:', bind: @title); "
    "checkbox(identifier: 'show_more', name: 'More', bind: @show_more); "
    "checkbox(identifier: 'use_limit', name: 'Limit', bind: @use_limit); "
    "edit_text(identifier: 'limit', bind: @limit); "
    "panel(bind: @show_more, value: true) { group(name: 'More') { edit_text(identifier: 'more', bind: @more); } } "
    "tab_group(identifier: 'pages', bind: @page, items: [{name: 'General', value: @general}, "
    "                                                    {name: 'Notes', value: @notes}]) { "
    "    panel(value: @general) { edit_text(identifier: 'user_name', name: 'User:', bind: @user_name); } "
    "    panel(value: @notes) { edit_text(identifier: 'notes', bind: @notes, lines: 3); } "
    "} "
    "ok_cancel_row();";

// A control hidden or disabled while it has the focus gives the focus up: to the first
// control on what is shown (the title), or, after Control+Tab, to the first of the new
// page. A character typed next changes the control that has the focus now, and nothing that
// is hidden or disabled.
TEST_F(DialogKeys, FocusLeavesAControlThatIsHiddenOrDisabled) {
    const std::vector<const char*> cells{"title", "more", "limit", "user_name", "notes"};
    Check(kPreferences, {
        {"a click on the other tab", kPreferencesElements,
         ThenOk({Click("user_name"), ClickTab(1), FocusIsUsable(), Type(L"X")}), cells,
         "ok: [X] [m] [l] [me] [] sent: ok"},
        {"a click on the other tab while typing", kPreferencesElements,
         ThenOk({Click("user_name"), Type(L"Y"), ClickTab(1), FocusIsUsable(), Type(L"X")}), cells,
         "ok: [X] [m] [l] [Yme] [] sent: ok"},
        {"Control+Tab", kPreferencesElements,
         ThenOk({Click("user_name"), Key(ui::kKeyTab, kControl), FocusIsUsable(), Type(L"X")}), cells,
         "ok: [Prefs] [m] [l] [me] [X] sent: ok"},
        {"the sheet hiding its group", kPreferencesElements,
         ThenOk({Click("more"), Click("show_more"), FocusIsUsable(), Type(L"X"), Click("show_more")}), cells,
         "ok: [X] [m] [l] [me] [] sent: ok"},
        {"the sheet disabling it", kPreferencesElements,
         ThenOk({Click("limit"), Click("use_limit"), FocusIsUsable(), Type(L"X"), Click("use_limit")}), cells,
         "ok: [X] [m] [l] [me] [] sent: ok"},
        {"the sheet disabling it while typing", kPreferencesElements,
         ThenOk({Click("limit"), Type(L"7"), Click("use_limit"), FocusIsUsable(), Type(L"X"), Click("use_limit")}),
         cells, "ok: [X] [m] [7l] [me] [] sent: ok"},
    });
}

const char* const kEveryControl = R"(sheet every {
interface:
    name: ''; resolution: 72; level: 5; quality: 50; format: @png; pick: @x; other: @x; on: false;
    mode: @a; page: @one; first: ''; second: '';
output:
    result <== {name: name, resolution: resolution, level: level, quality: quality, format: format, pick: pick,
                other: other, on: on, mode: mode, page: page, first: first, second: second};
})";

// One control of every kind that takes the focus; the list with "wants_focus: false" is no stop.
const std::string kEveryControlElements =
    "edit_text(identifier: 'name', bind: @name); "
    "edit_number(identifier: 'resolution', bind: @resolution, "
    "            units: [{name: 'ppi', short_name: 'ppi'}, {name: 'ppcm', short_name: 'ppcm', scale: [2.54, 0]}]); "
    "slider(identifier: 'level', bind: @level, min_value: 0, max_value: 10); "
    "combo_slider(identifier: 'quality', bind: @quality, min_value: 0, max_value: 100); "
    "popup(identifier: 'format', bind: @format, items: [{name: 'PNG', value: @png}, {name: 'JPEG', value: @jpg}]); "
    "list(identifier: 'pick', bind: @pick, items: [{name: 'X', value: @x}, {name: 'Y', value: @y}]); "
    "list(identifier: 'other', bind: @other, wants_focus: false, items: [{name: 'X', value: @x}]); "
    "checkbox(identifier: 'on', name: 'On', bind: @on); "
    "radiogroup() { radio_button(identifier: 'a', name: 'A', value: @a, bind: @mode); "
    "               radio_button(identifier: 'b', name: 'B', value: @b, bind: @mode); } "
    "tab_group(bind: @page, items: [{name: 'One', value: @one}, {name: 'Two', value: @two}]) { "
    "    panel(value: @one) { edit_text(identifier: 'first', bind: @first); } "
    "    panel(value: @two) { edit_text(identifier: 'second', bind: @second); } "
    "} "
    "ok_cancel_row();";

// Tab goes round every control once, the parts of a control after it (the number field's
// unit popup, the combo slider's field), the front page's field, and back to the first;
// Shift+Tab goes the same way back.
TEST_F(DialogKeys, TabAndShiftTabReachEveryControlOnceEachWay) {
    const std::vector<std::string> order{
        "name",   "resolution.field", "resolution.popup", "level", "quality", "quality.field", "format", "pick",
        "on",     "a",                "b",                "first", "okButton", "cancelButton"};
    std::vector<std::string> forward, backward;
    std::vector<testing_::Action> steps;
    const auto record = [&steps](std::vector<std::string>& into) {
        steps.push_back(testing_::Call([&into](ui::UI_Dialog& dialog) { into.push_back(Focused(dialog)); }));
    };
    record(forward);
    for (std::size_t i = 0; i != order.size(); ++i) {
        steps.push_back(Key(ui::kKeyTab));
        record(forward);
    }
    for (std::size_t i = 0; i != order.size(); ++i) {
        steps.push_back(Key(ui::kKeyTab, kShift));
        record(backward);
    }
    EXPECT_EQ(Outcome(kEveryControl, kEveryControlElements, {ThenOk(std::move(steps))}, {}), "ok:");
    std::vector<std::string> round = order;
    round.push_back(order.front());
    EXPECT_EQ(forward, round);
    EXPECT_EQ(backward, std::vector<std::string>(order.rbegin(), order.rend()));
}

const char* const kChoices = R"(sheet choices {
interface: pick: @y; mode: @a; page: @one; title: ''; first: ''; second: ''; third: '';
output: result <== {pick: pick, mode: mode, page: page, title: title, first: first, second: second, third: third};
})";

// Up and Down move a focused list's selection by one, Home and End to the first and the
// last item, and the cell follows as it does a click; at either end nothing moves.
TEST_F(DialogKeys, AFocusedListMovesItsSelectionWithTheKeys) {
    const std::string list = "list(identifier: 'pick', bind: @pick, set_default_focus: true, "
                             "items: [{name: 'X', value: @x}, {name: 'Y', value: @y}, {name: 'Z', value: @z}]); "
                             "ok_cancel_row();";
    const std::vector<const char*> cells{"pick"};
    Check(kChoices, {
        {"Down", list, KeysThenOk({ui::kKeyArrowDown}), cells, "ok: [@z] sent: ok"},
        {"Down past the last", list, KeysThenOk({ui::kKeyArrowDown, ui::kKeyArrowDown}), cells, "ok: [@z] sent: ok"},
        {"Up", list, KeysThenOk({ui::kKeyArrowUp}), cells, "ok: [@x] sent: ok"},
        {"Up past the first", list, KeysThenOk({ui::kKeyArrowUp, ui::kKeyArrowUp}), cells, "ok: [@x] sent: ok"},
        {"Up, then Down", list, KeysThenOk({ui::kKeyArrowUp, ui::kKeyArrowDown}), cells, "ok: [@y] sent: ok"},
        {"Home", list, KeysThenOk({ui::kKeyHome}), cells, "ok: [@x] sent: ok"},
        {"End", list, KeysThenOk({ui::kKeyEnd}), cells, "ok: [@z] sent: ok"},
        {"End, then Home", list, KeysThenOk({ui::kKeyEnd, ui::kKeyHome}), cells, "ok: [@x] sent: ok"},
    });
}

// Control+Tab and Control+Page Down bring the next page to the front, Control+Shift+Tab and
// Control+Page Up the previous one, round past either end, from anywhere in the tab group;
// the focus moves into the new page. Outside the group the keys do nothing.
TEST_F(DialogKeys, ControlTabBringsTheNextOrPreviousPageToTheFront) {
    const std::string pages = "edit_text(identifier: 'title', bind: @title); "
                              "tab_group(bind: @page, items: [{name: 'One', value: @one}, {name: 'Two', value: @two}, "
                              "                               {name: 'Three', value: @three}]) { "
                              "    panel(value: @one) { edit_text(identifier: 'first', bind: @first); } "
                              "    panel(value: @two) { edit_text(identifier: 'second', bind: @second); } "
                              "    panel(value: @three) { edit_text(identifier: 'third', bind: @third); } "
                              "} "
                              "ok_cancel_row();";
    const auto keys = [](std::vector<std::pair<short, unsigned>> presses) {
        std::vector<testing_::Action> steps{Click("first")};
        for (const auto& [code, modifiers] : presses) steps.push_back(Key(code, modifiers));
        steps.push_back(Type(L"X"));
        return ThenOk(std::move(steps));
    };
    const std::pair<short, unsigned> next{ui::kKeyTab, kControl}, previous{ui::kKeyTab, kControl | kShift};
    const std::vector<const char*> cells{"page", "title", "first", "second", "third"};
    Check(kChoices, {
        {"Control+Tab", pages, keys({next}), cells, "ok: [@two] [] [] [X] [] sent: ok"},
        {"Control+Tab twice", pages, keys({next, next}), cells, "ok: [@three] [] [] [] [X] sent: ok"},
        {"Control+Tab past the last page", pages, keys({next, next, next}), cells,
         "ok: [@one] [] [X] [] [] sent: ok"},
        {"Control+Shift+Tab past the first page", pages, keys({previous}), cells,
         "ok: [@three] [] [] [] [X] sent: ok"},
        {"Control+Shift+Tab back", pages, keys({next, previous}), cells, "ok: [@one] [] [X] [] [] sent: ok"},
        {"Control+Page Down", pages, keys({{ui::kKeyPageDown, kControl}}), cells,
         "ok: [@two] [] [] [X] [] sent: ok"},
        {"Control+Page Up", pages, keys({{ui::kKeyPageUp, kControl}}), cells,
         "ok: [@three] [] [] [] [X] sent: ok"},
        {"outside the group", pages, ThenOk({Click("title"), Key(ui::kKeyTab, kControl), Type(L"X")}), cells,
         "ok: [@one] [X] [] [] [] sent: ok"},
    });
}

// On a focused radio button, Down and Right choose the next button of its group, Up and
// Left the previous one, round past either end; the focus moves with the choice.
TEST_F(DialogKeys, ArrowsChooseTheNextOrPreviousRadioButton) {
    const std::string group = "radiogroup() { "
                              "    radio_button(identifier: 'a', name: 'A', value: @a, bind: @mode, set_default_focus: true); "
                              "    radio_button(identifier: 'b', name: 'B', value: @b, bind: @mode); "
                              "    radio_button(identifier: 'c', name: 'C', value: @c, bind: @mode); "
                              "} "
                              "ok_cancel_row();";
    const std::vector<const char*> cells{"mode"};
    Check(kChoices, {
        {"Down", group, KeysThenOk({ui::kKeyArrowDown}), cells, "ok: [@b] sent: ok"},
        {"Right", group, KeysThenOk({ui::kKeyArrowRight}), cells, "ok: [@b] sent: ok"},
        {"Down twice", group, KeysThenOk({ui::kKeyArrowDown, ui::kKeyArrowDown}), cells, "ok: [@c] sent: ok"},
        {"Down past the last", group, KeysThenOk({ui::kKeyArrowDown, ui::kKeyArrowDown, ui::kKeyArrowDown}), cells,
         "ok: [@a] sent: ok"},
        {"Up past the first", group, KeysThenOk({ui::kKeyArrowUp}), cells, "ok: [@c] sent: ok"},
        {"Left past the first", group, KeysThenOk({ui::kKeyArrowLeft}), cells, "ok: [@c] sent: ok"},
        {"Right, then Left", group, KeysThenOk({ui::kKeyArrowRight, ui::kKeyArrowLeft}), cells, "ok: [@a] sent: ok"},
    });
}

}  // namespace
