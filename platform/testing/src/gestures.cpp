/*
 * Performs a user's gestures on the controls of a window and throws a ScriptError that names the
 * gesture when it cannot be done. A public Gestures method runs its helper inside perform; the
 * helper finds the control by identifier, narrows it to the first part of the kind it needs,
 * checks that this part is shown and enabled, and then drives it by keys, pointer events or
 * simulated clicks. Where the outcome can be read back, the helper compares it with what was
 * asked. The free functions at the end perform nothing yet: they pair the gesture's description
 * with a call to be made once a window is given.
 */
#include <standin/testing/Gestures.h>
#include <standin/testing/Pointer.h>

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <functional>

#include <qelcore/string/Conversions.h>
#include <qelui/controls/UI_Checkbox.h>
#include <qelui/controls/UI_HotText.h>
#include <qelui/controls/UI_HotTextNumber.h>
#include <qelui/controls/UI_ListBox.h>
#include <qelui/controls/UI_ListBoxItem.h>
#include <qelui/controls/UI_Popup.h>
#include <qelui/controls/UI_Slider.h>
#include <qelui/controls/UI_TextEdit.h>
#include <qelui/ui/UI_NodeManager.h>

#include "nodes.h"
#include "qelui_standin.h"

namespace standin::testing {
namespace {
using qelui::ui::UI_Node;
namespace controls = qelui::controls;

std::string text8(const std::wstring& text) { return detail::Readable(text); }

// One gesture: its description for the messages, and the control it acts on.
struct Gesture {
    std::string what;  // "type \"800\" into width"
    std::string identifier;

    // Puts the description in front, so a message reads: uncheck sound: "sound" is disabled. As it
    // does not return, callers may dereference right after a failed test has been ruled out.
    [[noreturn]] void Fail(const std::string& why) const { throw ScriptError(what + ": " + why); }

    // The search goes on into popup windows when the tree under window has no match, so the
    // control can lie in another tree. The key and character helpers therefore route to the root
    // of the part itself and not to window.
    UI_Node& Control(UI_Node& window) const {
        UI_Node* node = detail::FindIn(window, identifier);
        if (!node) Fail("no control \"" + identifier + "\"");
        return *node;
    }

    // The part under the control that the gesture needs, shown and enabled.
    template <class Part>
    Part& Usable(Part* part, const char* kind) const {
        // The null test has to come first, as the two after it dereference the part. They test the
        // part that will receive the input, which may be a child of the named control.
        if (!part) Fail("\"" + identifier + "\" has no " + kind);
        if (!part->UI_IsVisible()) Fail("\"" + identifier + "\" is hidden");
        if (!part->UI_IsEnabled()) Fail("\"" + identifier + "\" is disabled");
        return *part;
    }

    // Has to precede Character and Key for the same part: those send to a root, and the focus
    // decides which node gets the input.
    void Focus(UI_Node& part) const {
        if (!part.UI_GainKeyboardFocus(qelui::ui::kFocusPointer)) Fail("\"" + identifier + "\" does not take the keyboard focus");
    }

    // A character routed as the keyboard sends it, to the focused node of the front window.
    void Character(UI_Node& part, wchar_t unit) const {
        // Sends one wchar_t, so on Windows a character outside the basic plane takes two calls,
        // one for each surrogate.
        if (!Events::Character(unit, 0, part.UI_GetRootNode()))
            Fail("the character '" + text8(std::wstring(1, unit)) + "' reached no control");
    }

    // The key is released even when the press reached nothing, and only then does the gesture
    // fail, so a failed step leaves no key down.
    void Key(UI_Node& part, short code) const {
        const bool down = Events::KeyDown(code, 0, part.UI_GetRootNode());
        Events::KeyUp(code, 0, part.UI_GetRootNode());
        if (!down) Fail("the key " + std::to_string(code) + " reached no control");
    }

    // Ends the edit as the user does: Tab moves the focus on. A field that keeps the focus
    // (where nothing else takes it) lets it go.
    void Commit(UI_Node& part) const {
        // The result of the Tab is ignored, because the focus test below settles whether the edit
        // has ended. The part is used again after the Tab, so the caller must keep it alive across
        // this call.
        Events::Key(qelui::ui::kKeyTab, 0, part.UI_GetRootNode());
        if (part.UI_HasKeyboardFocus()) part.UI_LoseKeyboardFocus();
    }
};

// Only a popup with editable text counts as a field; chooseEntry accepts the others too.
bool isEditablePopup(UI_Node& node) {
    auto* popup = dynamic_cast<controls::UI_Popup*>(&node);
    return popup && popup->IsEditable();
}

// These kinds must match the casts in typeIntoControl. It casts whatever is left to
// UI_HotTextNumber by reference, so a kind added only here would end in std::bad_cast instead of a
// ScriptError.
bool isField(UI_Node& node) {
    return dynamic_cast<controls::UI_TextEdit*>(&node) || dynamic_cast<controls::UI_HotTextEdit*>(&node) ||
           dynamic_cast<controls::UI_HotTextNumber*>(&node) || isEditablePopup(node);
}

// The text without its mnemonic markers: single "&" dropped, "&&" one "&".
std::wstring withoutMnemonic(const std::wstring& text) {
    std::wstring plain;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // At a pair the index moves to the second "&", which is then appended; a single one is
        // skipped, also at the end of the text. "Save && &Quit" becomes "Save & Quit".
        if (text[i] == L'&' && i + 1 < text.size() && text[i + 1] == L'&') ++i;
        else if (text[i] == L'&') continue;
        plain += text[i];
    }
    return plain;
}

std::string listed(const std::vector<std::wstring>& entries) {
    std::string list;
    // Only the first entry finds the list empty and so gets no comma: two entries A and B give
    // "A", "B".
    for (const auto& entry : entries) list += (list.empty() ? "\"" : ", \"") + text8(entry) + "\"";
    return list.empty() ? "none" : list;
}

// What the keys leave in a field whose whole text they replace: a Backspace removes the
// character before it, as it does in the field.
std::wstring typedText(const std::wstring& keys) {
    // L"12\b3" gives "13". A Backspace with nothing before it has no effect, so L"\b5" gives "5",
    // just as in a field whose selected text that first Backspace deletes.
    std::wstring text;
    for (wchar_t unit : keys)
        if (unit != L'\b') text += unit;
        else if (!text.empty()) text.pop_back();
    return text;
}

// Types the keys into the part, which has the focus and its whole text selected, checks
// that it shows what the keys leave, and commits.
void typeAndCommit(const Gesture& g, UI_Node& part, const std::wstring& text,
                   const std::function<std::wstring()>& shown) {
    // With no keys at all the selected old text would stay; one Backspace deletes the selection
    // and leaves the empty text that is expected below.
    if (text.empty()) g.Character(part, L'\b');
    for (wchar_t unit : text) g.Character(part, unit);
    // Compared before the commit, while the field still shows what the keys left and not what
    // ending the edit makes of it. On a mismatch Fail throws, so the edit is not committed.
    if (shown() != typedText(text))
        g.Fail("\"" + g.identifier + "\" shows \"" + text8(shown()) + "\" after the typing");
    g.Commit(part);
}

void typeIntoEdit(const Gesture& g, controls::UI_TextEdit& edit, const std::wstring& text) {
    // Refused before the focus is moved, so the failed gesture has not disturbed the edit in
    // progress elsewhere.
    if (edit.GetFlags() & controls::UI_TextEdit::kReadOnly) g.Fail("\"" + g.identifier + "\" is read-only");
    g.Focus(edit);
    edit.SelectAll();
    // Passed as a getter because the value must be read after the typing, and once more for the
    // message if it differs.
    typeAndCommit(g, edit, text, [&edit] { return edit.GetValue(); });
}

void typeIntoPopup(const Gesture& g, controls::UI_Popup& popup, const std::wstring& text) {
    g.Focus(popup);
    popup.SelectAllText();
    typeAndCommit(g, popup, text, [&popup] { return popup.GetValueString(); });
}

void typeInPlace(const Gesture& g, controls::UI_HotTextEdit& hot, const std::wstring& text) {
    hot.SimulateClick();  // opens the edit
    if (!hot.IsEditingInPlace()) g.Fail("\"" + g.identifier + "\" does not open its edit");
    g.Focus(hot);
    // Nothing is selected here, so the old text goes one Backspace per unit: "12.5" takes four.
    // The length is read once, as it shrinks with the keys. This relies on the caret standing at
    // the end; otherwise a rest of the old text stays and the comparison below fails. An empty new
    // text needs no special case, since the loop has already cleared the field.
    for (std::size_t n = hot.GetEditedText().size(); n != 0; --n) g.Character(hot, L'\b');
    for (wchar_t unit : text) g.Character(hot, unit);
    if (hot.GetEditedText() != typedText(text))
        g.Fail("\"" + g.identifier + "\" edits \"" + text8(hot.GetEditedText()) + "\" after the typing");
    g.Commit(hot);
}

void typeNumberInPlace(const Gesture& g, controls::UI_HotTextNumber& hot, const std::wstring& text) {
    wchar_t* end = nullptr;
    std::wcstod(text.c_str(), &end);
    // The whole text must parse: for "12a" the end pointer stops at the "a" and the gesture fails.
    // An empty text needs its own test, because there the end pointer equals the end of the text.
    // A Backspace among the keys is refused as well.
    if (text.empty() || end != text.c_str() + text.size()) g.Fail("\"" + text8(text) + "\" is no number");
    // The control gets the text in one call; no single keys are sent, and the resulting value is
    // not compared.
    hot.EditInPlace(text);
}

void choosePopupEntry(const Gesture& g, controls::UI_Popup& popup, const std::wstring& entry) {
    const auto& items = popup.GetItems();
    std::vector<std::wstring> offered;
    int index = -1;
    for (std::size_t i = 0; i != items.size(); ++i) {
        // Separators are left out of the offered entries but still count in the index: with Open,
        // a separator and Quit, choosing Quit gives index 2.
        if (items[i].IsSeparator()) continue;
        offered.push_back(items[i].text);
        // The caller may write the entry with or without its mnemonic, "&Quit" or "Quit". The
        // first match stays, so of two entries with the same text the later one cannot be chosen.
        if (index < 0 && (items[i].text == entry || withoutMnemonic(items[i].text) == entry)) index = static_cast<int>(i);
    }
    if (index < 0) g.Fail("\"" + g.identifier + "\" has no entry \"" + text8(entry) + "\" (its entries: " + listed(offered) + ")");
    if (items[static_cast<std::size_t>(index)].disabled)
        g.Fail("the entry \"" + text8(entry) + "\" of \"" + g.identifier + "\" is disabled");
    // Counted before the push, to tell afterwards whether the menu took the answer. With two
    // answers pending the push makes three; an opened menu brings them back to two, or fewer if
    // its command uses more, while three means that no menu asked.
    const std::size_t pending = Answers::Pending();
    qelui::standin::PushAnswerFirst(qelui::standin::AnswerKind::kPopupMenu, index);  // ahead of the host's answers
    popup.SimulateClick();  // opens the menu, which takes the answer
    if (Answers::Pending() > pending) {
        // Withdrawn before failing, or a later menu would receive this answer.
        qelui::standin::DiscardAnswer(qelui::standin::AnswerKind::kPopupMenu);
        g.Fail("the menu of \"" + g.identifier + "\" did not open");
    }
}

void chooseListEntry(const Gesture& g, controls::UI_ListBox& list, const std::wstring& entry) {
    std::vector<std::wstring> offered;
    for (std::size_t i = 0; i != list.GetItemCount(); ++i) {
        const auto item = list.GetItem(i);
        const controls::UI_StaticText* label = item ? item->GetItemLabel() : nullptr;
        // An item without a label cannot be matched or listed, but it keeps its place in the index
        // given to ClickItem.
        if (!label) continue;
        // The text must match exactly; unlike in a popup, mnemonic markers are not removed. The
        // first match is clicked and ends the search, so the list of offered entries is complete
        // whenever the failure below prints it.
        if (label->GetValue() == entry) return list.ClickItem(i);
        offered.push_back(label->GetValue());
    }
    g.Fail("\"" + g.identifier + "\" has no entry \"" + text8(entry) + "\" (its entries: " + listed(offered) + ")");
}

// The fraction of the track where the slider's value is the value (its track is monotonic).
double fractionOf(const controls::UI_Slider& slider, double value) {
    // Halves the interval until the two ends practically meet; 60 halvings exhaust the precision
    // of a double. For 25 on a track from 0 to 100 the middle 0.5 gives 50, so high becomes 0.5,
    // and the search closes in on 0.25. The value must lie on the track, or the result is merely
    // one of its ends.
    double low = 0, high = 1;
    // On a falling track the comparison turns round: from 100 to 0, the middle gives 50 for a
    // wanted 25, low becomes 0.5 and the search heads for 0.75.
    const bool rising = slider.ValueAtFraction(1) >= slider.ValueAtFraction(0);
    for (int i = 0; i < 60; ++i) {
        const double middle = (low + high) / 2;
        ((slider.ValueAtFraction(middle) < value) == rising ? low : high) = middle;
    }
    return (low + high) / 2;
}

// The point of the track at the fraction (a vertical track grows upwards), kept a little
// inside its far edge, where the next part may begin.
Pointer::Point pointAt(const controls::UI_Slider& slider, double fraction) {
    const auto r = slider.GetTrackRect();
    const auto along = [](float start, float length, double part) {
        // The cap matters only at the far end: a length of 200 and a part of 1 give the float just
        // below 200, to which the start is added.
        return start + std::min(static_cast<float>(part * length), std::nextafter(length, 0.0f));
    };
    // The point lies in the middle across the track. For a vertical track the fraction is measured
    // from the bottom: top 10, height 100 and fraction 0.25 give y = 10 + 75 = 85.
    const Pointer::Point local = slider.IsVertical()
                                     ? Pointer::Point{r.left + r.width / 2, along(r.top, r.height, 1 - fraction)}
                                     : Pointer::Point{along(r.left, r.width, fraction), r.top + r.height / 2};
    return Pointer::At(slider, local);
}

std::string number(double value) {
    std::string text = std::to_string(value);
    // std::to_string writes six decimals: 2.500000 becomes 2.5, and 100.000000 becomes "100." and
    // then 100. The decimal point stops the stripping, so the zeros of the whole part survive. A
    // value below half a millionth prints as 0.
    text.erase(text.find_last_not_of('0') + 1);
    if (!text.empty() && text.back() == '.') text.pop_back();
    return text;
}

// This and the next five functions word a gesture in one place, for the failures while it runs and
// for the description of its Action, so both read the same.
Gesture typing(const std::string& identifier, const std::wstring& text) {
    return {"type \"" + text8(text) + "\" into " + identifier, identifier};
}
Gesture choosing(const std::string& identifier, const std::wstring& entry) {
    return {"choose \"" + text8(entry) + "\" in " + identifier, identifier};
}
Gesture checking(const std::string& identifier, bool checked) {
    return {std::string(checked ? "check " : "uncheck ") + identifier, identifier};
}
Gesture dragging(const std::string& identifier, double value) {
    return {"drag " + identifier + " to " + number(value), identifier};
}
Gesture stepping(const std::string& identifier, int steps) {
    return {"step " + identifier + " by " + std::to_string(steps), identifier};
}
Gesture opening(const std::string& identifier) { return {"open " + identifier, identifier}; }

void typeIntoControl(UI_Node& window, const std::string& identifier, const std::wstring& text) {
    const Gesture g = typing(identifier, text);
    // A control made of several parts yields its first field in depth-first order.
    UI_Node& field = g.Usable(detail::FirstPartOf(g.Control(window), isField), "text or number field");
    // Holds a reference while the gesture runs, as the input may make the window drop the field. A
    // node with a count of zero is not managed by counted pointers; taking and releasing a
    // reference would bring it back to zero and destroy it under its real owner.
    const qelui::ui::UI_NodeP keep(field.GetUseCount() > 0 ? &field : nullptr);
    if (auto* edit = dynamic_cast<controls::UI_TextEdit*>(&field)) return typeIntoEdit(g, *edit, text);
    if (auto* hot = dynamic_cast<controls::UI_HotTextEdit*>(&field)) return typeInPlace(g, *hot, text);
    if (auto* popup = dynamic_cast<controls::UI_Popup*>(&field)) return typeIntoPopup(g, *popup, text);
    typeNumberInPlace(g, dynamic_cast<controls::UI_HotTextNumber&>(field), text);
}

void chooseEntry(UI_Node& window, const std::string& identifier, const std::wstring& entry) {
    const Gesture g = choosing(identifier, entry);
    // Whichever kind comes first in the tree decides whether a menu or a list is used.
    UI_Node& part = g.Usable(detail::FirstPartOf(g.Control(window),
                                                 [](UI_Node& n) {
                                                     return dynamic_cast<controls::UI_Popup*>(&n) ||
                                                            dynamic_cast<controls::UI_ListBox*>(&n);
                                                 }),
                             "popup or list");
    const qelui::ui::UI_NodeP keep(part.GetUseCount() > 0 ? &part : nullptr);
    if (auto* popup = dynamic_cast<controls::UI_Popup*>(&part)) return choosePopupEntry(g, *popup, entry);
    chooseListEntry(g, dynamic_cast<controls::UI_ListBox&>(part), entry);
}

void checkBox(UI_Node& window, const std::string& identifier, bool checked) {
    const Gesture g = checking(identifier, checked);
    auto& box = g.Usable(detail::FirstPartOf<controls::UI_Checkbox>(g.Control(window)), "check box");
    const qelui::ui::UI_NodeP keep(box.GetUseCount() > 0 ? &box : nullptr);
    const auto wanted = checked ? controls::kCheckboxChecked : controls::kCheckboxUnchecked;
    // A box already in the wanted state is not clicked, so its command does not run. The second
    // click serves a box that passes through another state on the way; more would not help.
    for (int clicks = 0; clicks < 2 && box.GetValue() != wanted; ++clicks) box.SimulateClick();
    if (box.GetValue() != wanted) g.Fail("\"" + identifier + "\" does not change its state when clicked");
}

void dragSlider(UI_Node& window, const std::string& identifier, double value) {
    const Gesture g = dragging(identifier, value);
    auto& slider = g.Usable(detail::FirstPartOf<controls::UI_Slider>(g.Control(window)), "slider");
    const qelui::ui::UI_NodeP keep(slider.GetUseCount() > 0 ? &slider : nullptr);
    const double first = slider.ValueAtFraction(0), last = slider.ValueAtFraction(1);
    // The ends are ordered first because a track may fall from left to right. Written as a negated
    // range test so that NaN, for which each comparison is false, is refused too.
    if (!(value >= std::min(first, last) && value <= std::max(first, last)))
        g.Fail(number(value) + " lies outside the track of \"" + identifier + "\" (" + number(first) + " to " +
               number(last) + ")");
    UI_Node& root = *slider.UI_GetRootNode();
    // Both fractions are worked out before the drag changes the value. The press lands where the
    // current value lies, so the drag starts there.
    const double from = fractionOf(slider, slider.GetValue()), to = fractionOf(slider, value);
    Pointer::Drag(root, pointAt(slider, from), {pointAt(slider, to)});
    // A snapping slider stops at a whole number, so dragging to 3.4 and ending at 3 passes with a
    // difference of 0.4. Otherwise a ten-thousandth of the range is allowed, 0.02 for 0 to 200,
    // for rounding in float coordinates and the cap at the far edge.
    const double tolerance = slider.GetSnapToIntegralValues() ? 0.5 : std::abs(last - first) * 1e-4;
    if (!(std::abs(slider.GetValue() - value) <= tolerance))
        g.Fail("the drag left \"" + identifier + "\" at " + number(slider.GetValue()));
}

void stepSlider(UI_Node& window, const std::string& identifier, int steps) {
    const Gesture g = stepping(identifier, steps);
    auto& slider = g.Usable(detail::FirstPartOf<controls::UI_Slider>(g.Control(window)), "slider");
    const qelui::ui::UI_NodeP keep(slider.GetUseCount() > 0 ? &slider : nullptr);
    g.Focus(slider);
    // The sign picks the key and the size the number of presses: -3 presses the left arrow three
    // times, 0 only sets the focus. The value is not compared, so a step that a slider at its end
    // ignores is a failure only if the key reached no control.
    for (int n = std::abs(steps); n != 0; --n) g.Key(slider, steps > 0 ? qelui::ui::kKeyArrowRight : qelui::ui::kKeyArrowLeft);
}

void openControl(UI_Node& window, const std::string& identifier) {
    const Gesture g = opening(identifier);
    auto& control = g.Usable(detail::FirstPartOf<controls::UI_ControlView>(g.Control(window)), "control");
    const qelui::ui::UI_NodeP keep(control.GetUseCount() > 0 ? &control : nullptr);
    // Compared with the count after the click, so windows opened earlier do not pass for this one.
    const std::size_t before = qelui::standin::Openings();
    control.SimulateClick();
    if (qelui::standin::Openings() == before) g.Fail("\"" + identifier + "\" opened nothing");
}

// Runs the gesture. A dialog it opens (a control's command) may fail while the code between
// swallows the failure: the gesture then fails with it, as when it passed straight through.
void perform(const std::function<void()>& gesture) {
    // The temporary scope ends before the throw, so the new ScriptError travels outside it, to a
    // step that may enclose this gesture.
    if (auto failure = detail::ScriptScope().Run(gesture)) throw ScriptError(*failure);
}
}  // namespace

void Gestures::TypeInto(UI_Node& window, const std::string& identifier, const std::wstring& text) {
    // Capturing by reference is enough here, since the gesture runs before perform returns.
    perform([&] { typeIntoControl(window, identifier, text); });
}
void Gestures::Choose(UI_Node& window, const std::string& identifier, const std::wstring& entry) {
    perform([&] { chooseEntry(window, identifier, entry); });
}
void Gestures::Check(UI_Node& window, const std::string& identifier, bool checked) {
    perform([&] { checkBox(window, identifier, checked); });
}
void Gestures::DragTo(UI_Node& window, const std::string& identifier, double value) {
    perform([&] { dragSlider(window, identifier, value); });
}
void Gestures::Step(UI_Node& window, const std::string& identifier, int steps) {
    perform([&] { stepSlider(window, identifier, steps); });
}
void Gestures::Open(UI_Node& window, const std::string& identifier) {
    perform([&] { openControl(window, identifier); });
}

Action TypeInto(const std::string& identifier, const std::wstring& text) {
    // Copies the identifier and the text, because the Action may run after the caller's strings
    // are gone. A wrong identifier shows only then, when the window is searched.
    return {typing(identifier, text).what, [=](UI_Node& d) { Gestures::TypeInto(d, identifier, text); }};
}
Action Choose(const std::string& identifier, const std::wstring& entry) {
    return {choosing(identifier, entry).what, [=](UI_Node& d) { Gestures::Choose(d, identifier, entry); }};
}
Action Check(const std::string& identifier, bool checked) {
    return {checking(identifier, checked).what, [=](UI_Node& d) { Gestures::Check(d, identifier, checked); }};
}
Action DragTo(const std::string& identifier, double value) {
    return {dragging(identifier, value).what, [=](UI_Node& d) { Gestures::DragTo(d, identifier, value); }};
}
Action Step(const std::string& identifier, int steps) {
    return {stepping(identifier, steps).what, [=](UI_Node& d) { Gestures::Step(d, identifier, steps); }};
}
Action Open(const std::string& identifier) {
    return {opening(identifier).what, [=](UI_Node& d) { Gestures::Open(d, identifier); }};
}

}  // namespace standin::testing
