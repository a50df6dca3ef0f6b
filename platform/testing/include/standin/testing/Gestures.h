#pragma once
// The user's gestures on the controls of a window, each control found by its identifier in
// the window's tree, else in the popup windows over it (a flyout's, a popup window button's:
// the open ones first). A composite control's part is the first part of the kind the gesture
// needs at or under the node with the identifier: the number field and the unit popup of a
// number field with units, the popup of a preset or a combo box. Every gesture acts as the
// user does, through the toolkit's own focus, key, pointer and menu routing, and throws a
// ScriptError (Toolkit.h) that names the gesture and the identifier when it cannot: no node
// has the identifier, no part of the kind is under it, the part is disabled or hidden, or
// the input did not reach it.
//
// The actions are steps of a modal script (Modal::Expect); the Gestures calls do the same in
// any window or view root outside a modal run.
#include <string>

#include <standin/testing/Toolkit.h>

namespace qelui::ui {
class UI_Node;
}

namespace standin::testing {

// Focuses the field, selects all its text, types the text ('\b' is a Backspace), checks that
// the field shows what the keys leave, and commits it with Tab, which moves the focus on:
// text edits, number fields (alone, with units, a combo slider's), editable popups, search
// boxes, texts edited in place. A number edited in place takes the text as its new number.
Action TypeInto(const std::string& identifier, const std::wstring& text);
// Opens the popup or the list and chooses the entry with that text (a mnemonic "&" in the
// entry's text need not be given): popups, the unit popup of a number field with units,
// presets, combo boxes, list boxes. Disabled entries and separators cannot be chosen.
Action Choose(const std::string& identifier, const std::wstring& entry);
// Clicks the check box until it shows the state (no click when it shows it already).
Action Check(const std::string& identifier, bool checked = true);
// Drags the slider's thumb from where it is to where the value lies (combo sliders too).
Action DragTo(const std::string& identifier, double value);
// Presses the right arrow key (negative: the left one) that many times on the slider, which
// takes the focus first.
Action Step(const std::string& identifier, int steps);
// Clicks the control as Click does and checks that the click opened something: a popup
// window (a flyout sub-view's, a popup window button's), a menu (a popup's, a flyout menu's),
// an icon flyout, a file dialog or box, or a dialog. Fails when nothing opened.
Action Open(const std::string& identifier);

struct Gestures {
    static void TypeInto(qelui::ui::UI_Node& window, const std::string& identifier, const std::wstring& text);
    static void Choose(qelui::ui::UI_Node& window, const std::string& identifier, const std::wstring& entry);
    static void Check(qelui::ui::UI_Node& window, const std::string& identifier, bool checked = true);
    static void DragTo(qelui::ui::UI_Node& window, const std::string& identifier, double value);
    static void Step(qelui::ui::UI_Node& window, const std::string& identifier, int steps);
    static void Open(qelui::ui::UI_Node& window, const std::string& identifier);
};

}  // namespace standin::testing
