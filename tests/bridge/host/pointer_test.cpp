// A dialog a host runs, as its user works it with the mouse alone: a press and a release of
// the pointer on a button press it, on a check box or a radio button change it, on a file
// picker open its dialog; a press on a popup opens its menu, on a list row or a button of a button bar chooses it, on a tab
// brings its page to the front; a press that ends outside the button presses nothing.

#include "host_dialog.hpp"

#include <qelui/controls/UI_ButtonBar.h>
#include <qelui/controls/UI_ListBox.h>
#include <qelui/controls/UI_TabContainer.h>

#include <standin/testing/Testing.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

namespace testing_ = standin::testing;
using host_dialog::PressIn;
using host_dialog::PressOn;

const char* const kSheet = R"(sheet mouse {
interface:
    on: false; mode: 1; pick: 1; page: 1; path: '';
output:
    result <== {on: on, mode: mode, pick: pick, page: page, path: path};
})";

// A node of the control with the identifier, found when the step runs.
template <class Control>
Control& Found(const std::string& identifier) {
    return dynamic_cast<Control&>(*testing_::FindNode(identifier));
}

struct Case {
    const char* title;
    std::string elements;
    std::vector<testing_::Action> steps;
    const char* outcome;
};

class Mouse : public host_dialog::HostDialog {};

TEST_F(Mouse, APressAndAReleaseDoWhatTheUsersClickDoes) {
    const auto queueChoice = testing_::Call([](qelui::ui::UI_Dialog&) { testing_::Answers::PopupItem(3); });  // Custom and a separator lead
    const auto pickFile = testing_::Call([](qelui::ui::UI_Dialog&) { testing_::Answers::FilePicker("/tmp/chosen"); });
    const auto row = PressOn([]() -> qelui::ui::UI_Node& { return *Found<qelui::controls::UI_ListBox>("l").GetItem(1); });
    const auto bar = PressOn(
        []() -> qelui::ui::UI_Node& { return *Found<qelui::controls::UI_ButtonBar>("bb").GetButton(1); });
    const auto tab = PressOn([]() -> qelui::ui::UI_Node& {
        return *Found<qelui::controls::UI_TabContainer>("TabContainer").GetTabWell()->GetTab(1);
    });
    const std::vector<Case> cases = {
        {"OK", "ok_cancel_row();", {PressIn("okButton")}, "ok: [false] [1] [1] [1] []"},
        {"Cancel, the press ending outside it, then OK", "ok_cancel_row();",
         {PressIn("cancelButton", false), PressIn("okButton")}, "ok: [false] [1] [1] [1] []"},
        {"a check box", "checkbox(identifier: 'c', name: 'On', bind: @on); ok_cancel_row();",
         {PressIn("c"), PressIn("okButton")}, "ok: [true] [1] [1] [1] []"},
        {"a check box, the press ending outside it", "checkbox(identifier: 'c', name: 'On', bind: @on); ok_cancel_row();",
         {PressIn("c", false), PressIn("okButton")}, "ok: [false] [1] [1] [1] []"},
        {"a radio button",
         "radio_button(identifier: 'r1', name: 'One', value: 1, bind: @mode); "
         "radio_button(identifier: 'r2', name: 'Two', value: 2, bind: @mode); ok_cancel_row();",
         {PressIn("r2"), PressIn("okButton")}, "ok: [false] [2] [1] [1] []"},
        {"a popup", "popup(identifier: 'p', bind: @pick, items: [{name: 'One', value: 1}, {name: 'Two', value: 2}]); "
                    "ok_cancel_row();",
         {queueChoice, PressIn("p"), PressIn("okButton")}, "ok: [false] [1] [2] [1] []"},
        {"a row of a list", "list(identifier: 'l', bind: @pick, items: [{name: 'One', value: 1}, {name: 'Two', value: 2}]); "
                            "ok_cancel_row();",
         {row, PressIn("okButton")}, "ok: [false] [1] [2] [1] []"},
        {"a button of a button bar",
         "button_bar(identifier: 'bb', bind: @pick, items: [{name: 'One', value: 1}, {name: 'Two', value: 2}]); "
         "ok_cancel_row();",
         {bar, PressIn("okButton")}, "ok: [false] [1] [2] [1] []"},
        {"a file picker", "file_picker(identifier: 'f', bind: @path); ok_cancel_row();",
         {pickFile, PressIn("f"), PressIn("okButton")}, "ok: [false] [1] [1] [1] [/tmp/chosen]"},
        {"a tab",
         "tab_group(bind: @page, items: [{name: 'One', value: 1}, {name: 'Two', value: 2}]) { "
         "panel(value: 1, bind: @page) { static_text(name: 'First'); } "
         "panel(value: 2, bind: @page) { static_text(name: 'Second'); } } ok_cancel_row();",
         {tab, PressIn("okButton")}, "ok: [false] [1] [1] [2] []"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        EXPECT_EQ(Outcome(kSheet, c.elements, {c.steps}, {"on", "mode", "pick", "page", "path"}), c.outcome);
    }
    testing_::Focus::Take();
}

}  // namespace
