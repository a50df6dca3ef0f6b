// The text edit, the hot texts and the scrubbable number: typing, selection, focus, the
// in-place edit and the opened URL.
#include <gtest/gtest.h>

#include <qelui/controls/UI_HotText.h>
#include <qelui/controls/UI_HotTextNumber.h>
#include <qelui/controls/UI_TextEdit.h>
#include <qelui/ui/Events.h>
#include <standin/testing/PlatformTest.h>
#include <standin/testing/Testing.h>
#include <standin/testing/Toolkit.h>

#include <string>
#include <vector>

namespace {
using namespace qelui;
using controls::UI_ClearButtonTextEdit;
using controls::UI_HotTextEdit;
using controls::UI_HotTextNumber;
using controls::UI_HotTextURL;
using controls::UI_TextEdit;
namespace testing_ = standin::testing;

// What a handler saw: the change kind and the edit's text when the message arrived.
struct Seen {
    // The tests here expect 0 when an edit begins, 1 for a step within it and 2 when it ends.
    int kind;
    std::wstring text;
    bool operator==(const Seen&) const = default;
};

// Edits made by this fixture append what they send to a vector the test owns, so one comparison
// checks the order of the messages and the text visible at each.
class TextEdits : public testing_::PlatformTest {
protected:
    // The vector is captured by reference, so no message may be sent once it is gone. Several
    // edits may share one vector, as in the focus test.
    boost::intrusive_ptr<UI_TextEdit> Edit(std::vector<Seen>& seen, unsigned flags = 0) {
        boost::intrusive_ptr<UI_TextEdit> edit(new UI_ClearButtonTextEdit(flags));
        // No owner of the function is kept here, so the edit itself has to hold it. That is why
        // the lambda gets a raw pointer: a counted one would tie the edit to itself and keep it
        // alive.
        edit->NotifyWhenChangedInteractively(
            std::make_shared<std::function<void(ui::Message*)>>([&seen, raw = edit.get()](ui::Message* m) {
                auto* message = dynamic_cast<controls::UI_InteractiveControlChangedMessage*>(m);
                // A fatal assertion returns from this lambda, not from the test. The test goes on,
                // and the entry is then absent from the vector.
                ASSERT_NE(message, nullptr);
                EXPECT_EQ(message->GetControl(), raw);
                seen.push_back({message->GetChangeMessage(), raw->GetValue()});
            }));
        return edit;
    }
};

TEST_F(TextEdits, TypingBeginsAnEditSendsAStepPerKeystrokeAndReturnEndsIt) {
    std::vector<Seen> seen;
    auto edit = Edit(seen);
    edit->Type(L"ab");
    edit->Backspace();
    edit->PressReturn();
    edit->PressReturn(); // no edit in progress: nothing
    // The first key gives two entries, the beginning and the step, both with "a" already in place.
    // The b and the backspace add a step each, the first Return adds the end and the second Return
    // adds nothing.
    EXPECT_EQ(seen, (std::vector<Seen>{{0, L"a"}, {1, L"a"}, {1, L"ab"}, {1, L"a"}, {2, L"a"}}));
}

TEST_F(TextEdits, LosingTheFocusEndsTheEditAndProgrammaticValuesSendNothing) {
    boost::intrusive_ptr<ui::UI_Container> root(new ui::UI_Container);
    std::vector<Seen> seen;
    auto first = Edit(seen);
    auto second = Edit(seen);
    root->ChildPushBack(first);
    root->ChildPushBack(second);
    ASSERT_TRUE(first->UI_GainKeyboardFocus());
    // The edit has the focus here, yet setting a value from code does not begin an edit.
    first->SetValue(L"x");
    EXPECT_TRUE(seen.empty());
    // The caret goes behind the x, so that the y makes "xy" wherever SetValue leaves the caret.
    first->SetSelection(1, 1);
    first->Type(L"y");
    // Moving the focus to the second edit takes it from the first, which ends the edit in progress
    // with kind 2. The second shares the vector but was not typed into, so it adds nothing.
    ASSERT_TRUE(second->UI_GainKeyboardFocus());
    EXPECT_EQ(seen, (std::vector<Seen>{{0, L"xy"}, {1, L"xy"}, {2, L"xy"}}));
    testing_::Focus::Take();
}

TEST_F(TextEdits, TypingReplacesTheSelectionAndKeepsToTheMaximumAndReadOnly) {
    std::vector<Seen> seen;
    auto edit = Edit(seen);
    edit->SetValue(L"hello");
    // The end is exclusive: 1 to 4 covers "ell", so the paste leaves h, EY and o.
    edit->SetSelection(1, 4);
    edit->Paste(L"EY");
    EXPECT_EQ(edit->GetValue(), L"hEYo");
    int start = -1, end = -1;
    edit->GetSelection(start, end);
    // The selection collapses to a caret behind the pasted text: start 1 plus two characters is 3.
    EXPECT_EQ(start, 3);
    EXPECT_EQ(end, 3);
    edit->SetMaximumCharacters(5);
    // "hEYo" has four characters and the maximum is five, so the 1 goes in at the caret and the 2
    // is dropped.
    edit->Type(L"12");
    EXPECT_EQ(edit->GetValue(), L"hEY1o");
    edit->SelectAll();
    edit->GetSelection(start, end);
    EXPECT_EQ(end - start, 5);

    // A vector of its own keeps the earlier edit's messages out of the check that a read-only edit
    // sends none.
    std::vector<Seen> none;
    auto readOnly = Edit(none, UI_TextEdit::kReadOnly);
    readOnly->Type(L"a");
    EXPECT_TRUE(readOnly->GetValue().empty());
    EXPECT_TRUE(none.empty());
}

TEST_F(TextEdits, KeyboardEventsReachTheEditAndTheClearButtonEmptiesItAsOneEdit) {
    std::vector<Seen> seen;
    auto edit = Edit(seen);
    // A typed character comes as a key-char event with the character and key code 0; Return comes
    // as a key-down event with a key code and no character.
    edit->UI_DoKeyboardEvent(edit.get(), ui::KeyboardEvent(ui::KeyboardEvent::kKeyChar, 0, L'q'));
    edit->UI_DoKeyboardEvent(edit.get(), ui::KeyboardEvent(ui::KeyboardEvent::kKeyDown, ui::kKeyReturn));
    // Edit returns the base type. The cast holds because the helper creates a
    // UI_ClearButtonTextEdit.
    static_cast<UI_ClearButtonTextEdit&>(*edit).ClickClearButton();
    // Return has closed the first edit, so the click makes a complete one of its own: beginning,
    // step and end, each seen with the text already empty.
    EXPECT_EQ(seen, (std::vector<Seen>{{0, L"q"}, {1, L"q"}, {2, L"q"}, {0, L""}, {1, L""}, {2, L""}}));
}

// Return ends a one-line edit and leaves the key to the window (its default button); a
// multi-line edit takes it as a line break.
TEST_F(TextEdits, ReturnGoesOnToTheWindowFromAOneLineEditOnly) {
    const ui::KeyboardEvent returnKey(ui::KeyboardEvent::kKeyDown, ui::kKeyReturn);
    std::vector<Seen> seen;
    auto line = Edit(seen);
    line->Type(L"a");
    EXPECT_FALSE(line->UI_DoKeyboardEvent(line.get(), returnKey));
    EXPECT_FALSE(line->IsEditing());
    auto lines = Edit(seen, UI_TextEdit::kMultiLine);
    lines->Type(L"a");
    EXPECT_TRUE(lines->UI_DoKeyboardEvent(lines.get(), returnKey));
    // The break is stored as a single carriage return, with no line feed.
    EXPECT_EQ(lines->GetValue(), L"a\r");
    EXPECT_TRUE(lines->IsEditing());
}

// A click focuses the edit and keeps its caret; the focus the window gives (reason 0) or Tab
// gives (reason 1) selects the whole text, once, as it arrives.
TEST_F(TextEdits, AClickFocusesTheEditAndTheWindowsOrTabsFocusSelectsItsText) {
    boost::intrusive_ptr<ui::UI_Container> root(new ui::UI_Container);
    std::vector<Seen> seen;
    auto edit = Edit(seen);
    edit->SetWantsKeyboardFocus(true);
    edit->SetValue(L"text");
    root->ChildPushBack(edit);
    const auto selection = [&edit] {
        int start = 0, end = 0;
        edit->GetSelection(start, end);
        return std::pair(start, end);
    };
    edit->SimulateClick();
    EXPECT_TRUE(edit->UI_HasKeyboardFocus());
    // A whole selection of "text" would read 0 to 4, so 0 to 0 shows that the click selected
    // nothing.
    EXPECT_EQ(selection(), std::pair(0, 0));
    for (int reason : {0, 1}) {
        // The selecting happens on arrival, so the focus has to be given up first. Otherwise the
        // gain below would find the edit focused already and leave the selection as it was.
        edit->UI_LoseKeyboardFocus();
        ASSERT_TRUE(edit->UI_GainKeyboardFocus(reason));
        EXPECT_EQ(selection(), std::pair(0, 4)) << reason;
        edit->SetSelection(4, 4);
        ASSERT_TRUE(edit->UI_GainKeyboardFocus(reason));  // it has the focus already
        EXPECT_EQ(selection(), std::pair(4, 4)) << reason;
    }
    edit->UI_LoseKeyboardFocus();
    // Another reason does not select: the caret the loop left at 4 is still there after the focus
    // has gone and come back.
    ASSERT_TRUE(edit->UI_GainKeyboardFocus(2));
    EXPECT_EQ(selection(), std::pair(4, 4));
    testing_::Focus::Take();
}

TEST_F(TextEdits, AHotTextEditCommitsItsEditedTextThenSendsTheChange) {
    boost::intrusive_ptr<UI_HotTextEdit> hot(new UI_HotTextEdit);
    hot->SetText(L"old");
    std::vector<std::wstring> seen;
    hot->NotifyWhenChanged(std::make_shared<std::function<void(ui::Message*)>>(
        [&seen, raw = hot.get()](ui::Message*) { seen.push_back(raw->GetText()); }));
    hot->SimulateClick();
    EXPECT_TRUE(hot->IsEditingInPlace());
    // Starting from "old", the keys give "old!", then "old" and then "old?". Backspace arrives as
    // a character here, not as a key-down event.
    for (wchar_t c : std::wstring(L"!\b?")) hot->UI_DoKeyboardEvent(hot.get(), ui::KeyboardEvent(ui::KeyboardEvent::kKeyChar, 0, c));
    // The keystrokes alone send nothing. Return commits the text, and the handler then reads
    // "old?" from the control.
    hot->UI_DoKeyboardEvent(hot.get(), ui::KeyboardEvent(ui::KeyboardEvent::kKeyDown, ui::kKeyReturn));
    // This overload is a whole edit in one call: it replaces the text and sends one change.
    hot->EditInPlace(L"new");
    EXPECT_EQ(seen, (std::vector<std::wstring>{L"old?", L"new"}));
}

TEST_F(TextEdits, AHotTextURLOpensItsAddressWhenClicked) {
    boost::intrusive_ptr<UI_HotTextURL> link(new UI_HotTextURL(L"https://example.org/a"));
    link->SimulateClick();
    // With an empty address the second click opens nothing, so the list taken below has one entry.
    link->SetURL(L"");
    link->SimulateClick();
    EXPECT_EQ(testing_::Core::TakeOpenedURLs(), std::vector<std::wstring>{L"https://example.org/a"});
}

TEST_F(TextEdits, AHotTextNumberKeepsUserChangesToItsRangeUnlessItHasNone) {
    boost::intrusive_ptr<UI_HotTextNumber> number(new UI_HotTextNumber);
    int changes = 0;
    number->NotifyWhenChanged(
        std::make_shared<std::function<void(ui::Message*)>>([&changes](ui::Message*) { ++changes; }));
    number->Scrub(5);
    EXPECT_EQ(number->GetValue(), 5); // no range
    number->SetMinValue(0);
    number->SetMaxValue(10);
    // Shift enlarges the step. A plain 2 would give 7, which is inside the range; reaching 10
    // shows that the larger step went past the maximum and was held there.
    number->Scrub(2, ui::kModShift);
    EXPECT_EQ(number->GetValue(), 10);
    // Edited text is held to the range too: -3 becomes the minimum, 0.
    number->EditInPlace(L"-3");
    EXPECT_EQ(number->GetValue(), 0);
    // Text that is not a number sends no change. The three counted are the two scrubs and the -3.
    number->EditInPlace(L"abc");
    EXPECT_EQ(changes, 3);
    number->SetValue(42); // programmatic: kept as given, silent
    EXPECT_EQ(number->GetValue(), 42);
    EXPECT_EQ(changes, 3);
}

} // namespace
