// The text edit: stored text and selection, typing as the interactive protocol.
#include <qelui/controls/UI_TextEdit.h>

#include <algorithm>

#include <qelui/standin_metrics.h>
#include <qelui/ui/Theme.h>

namespace qelui::controls {
using ui::kFocusInitial;
using ui::kFocusPointer;
using ui::kFocusTab;

UI_TextEdit::UI_TextEdit(unsigned flags, int alignment) : flags_(flags), alignment_(alignment) {
    SetWantsKeyboardFocus(true);
}

// Setting text from code is counted and starts no interactive change, unlike typing.
void UI_TextEdit::SetValue(const std::wstring& text, bool) {
    ++setValues_;
    SetValueOverride(text);
}

void UI_TextEdit::SetValueOverride(const std::wstring& text) {
    text_ = text;
    const int length = static_cast<int>(text_.size());
    // A shorter text pulls the selection in with it, because erase and replace later use these
    // positions unchecked. Text of the same or greater length leaves the selection where it was.
    start_ = std::min(start_, length);
    end_ = std::min(end_, length);
    UI_Invalidate();
}

void UI_TextEdit::GetSelection(int& start, int& end) const {
    start = start_;
    end = end_;
}

// Takes the ends in either order and out of range: with "abc", (5, 1) selects 1 to 3. Afterwards
// start_ <= end_ holds, which the editing methods rely on.
void UI_TextEdit::SetSelection(int start, int end) {
    const int length = static_cast<int>(text_.size());
    start_ = std::clamp(std::min(start, end), 0, length);
    end_ = std::clamp(std::max(start, end), 0, length);
}

void UI_TextEdit::SelectAll() { SetSelection(0, static_cast<int>(text_.size())); }

void UI_TextEdit::GetDefaultSize(PointT<float>& size, const glyphon::Glyphon*) const {
    size.x = standin_metrics::kTextEditWidth;
    size.y = standin_metrics::kTextEditHeight;
}

// Each unit is a keystroke of its own with its own change report, whereas Paste puts in the whole
// text as one.
void UI_TextEdit::Type(const std::wstring& text) {
    for (wchar_t unit : text) Replace(std::wstring(1, unit));
}

void UI_TextEdit::Paste(const std::wstring& text) { Replace(text); }

void UI_TextEdit::Backspace() {
    if ((flags_ & kReadOnly) || !UI_IsEnabled()) return;
    if (start_ == end_ && start_ == 0) return;
    // With no selection the unit before the caret goes, otherwise the selected text: in "abcd"
    // with 1 to 3 selected, "ad" remains and the caret is at 1.
    const int from = start_ == end_ ? start_ - 1 : start_;
    text_.erase(static_cast<std::size_t>(from), static_cast<std::size_t>(end_ - from));
    start_ = end_ = from;
    Keystroke();
}

void UI_TextEdit::PressReturn() {
    if (flags_ & kMultiLine) return Replace(L"\r");
    EndEdit();
}

// The common path for typing, pasting and line breaks: it replaces the selection and puts the
// caret after the new text.
void UI_TextEdit::Replace(const std::wstring& text) {
    if ((flags_ & kReadOnly) || !UI_IsEnabled()) return;
    std::wstring inserted = text;
    if (maximum_ > 0) {
        // Selected text is about to go, so its length counts as free room. With a maximum of 5,
        // "abcd" and two units selected, room is 5 - 4 + 2 = 3 and "wxyz" is cut to "wxy". A
        // maximum of zero or less means no limit.
        const std::size_t room =
            static_cast<std::size_t>(std::max(0, maximum_ - static_cast<int>(text_.size()) + (end_ - start_)));
        if (inserted.size() > room) inserted.resize(room);
        // Leaves before the replace, so input that does not fit at all does not delete the
        // selection.
        if (inserted.empty()) return;
    }
    text_.replace(static_cast<std::size_t>(start_), static_cast<std::size_t>(end_ - start_), inserted);
    start_ = end_ = start_ + static_cast<int>(inserted.size());
    Keystroke();
}

void UI_TextEdit::Keystroke() {
    // A change handler may release the edit, so a counted one is held until the reports are done.
    const ui::UI_NodeP keep(GetUseCount() > 0 ? this : nullptr);
    UI_Invalidate();
    // The first keystroke opens the change and later ones only continue it, until EndEdit. The
    // flag is set before the call, so a handler that types again does not open a second one.
    if (!editing_) {
        editing_ = true;
        BeginInteractiveChange();
    }
    ContinueInteractiveChange();
}

void UI_TextEdit::EndEdit() {
    // Safe to reach twice, by Return and then by loss of focus: the flag is cleared before
    // anything is called, so the edit finishes once.
    if (!editing_) return;
    editing_ = false;
    EditEnding();
    FinishInteractiveChange();
}

bool UI_TextEdit::UI_DoKeyboardEvent(ui::UI_Node*, const ui::KeyboardEvent& event) {
    if (event.IsActionKeyChar()) {
        const wchar_t unit = event.GetCharacter();
        if (unit == L'\b') Backspace();
        else if (unit == L'\r') PressReturn();
        else Replace(std::wstring(1, unit));
        return true;
    }
    // Return ends a one-line edit and goes on to the window (its default button); a multi-line
    // edit keeps it for a line break.
    if (event.IsActionKeyDown() && (event.GetOSCode() == ui::kKeyReturn || event.GetOSCode() == ui::kKeyEnter)) {
        PressReturn();
        return (flags_ & kMultiLine) != 0;
    }
    return false;
}

bool UI_TextEdit::UI_GainKeyboardFocus(int reason) {
    // Read before the base call, which may change it. Focus arriving by tab or at the start
    // selects everything, so typing replaces the text; a click, or focus it already had, leaves
    // the selection alone.
    const bool had = UI_HasKeyboardFocus();
    if (!UI_InteractiveControlView::UI_GainKeyboardFocus(reason)) return false;
    if (!had && (reason == kFocusInitial || reason == kFocusTab)) SelectAll();
    return true;
}

// Leaving the field ends the open edit, just as Return does in a one-line field.
void UI_TextEdit::UI_KeyboardFocusChanged(bool gained) {
    if (!gained) EndEdit();
}

void UI_TextEdit::Clicked(unsigned modifiers) {
    UI_GainKeyboardFocus(kFocusPointer);
    UI_InteractiveControlView::Clicked(modifiers);
}

bool UI_TextEdit::UI_DoMouseEvent(const ui::MouseEvent& event) {
    if (event.IsAction(ui::MouseEvent::kPress) && event.IsButton(ui::MouseEvent::kPrimary))
        UI_GainKeyboardFocus(kFocusPointer);
    // Takes the focus but reports the press as unhandled, so it can go on to other handling.
    return false;
}

void UI_TextEdit::UI_Draw(glyphon::Glyphon* surface) const {
    if (!surface) return;
    const auto r = UI_GetLocalRectF();
    // One star for each stored unit, so the length still shows. The placeholder stands in for
    // empty text and is not masked.
    const std::wstring shown = (flags_ & kPassword) ? std::wstring(text_.size(), L'*') : text_;
    surface->DrawText(shown.empty() ? placeholder_ : shown, {0, 0, r.width, r.height}, GetTextFont(),
                      ui::GetColor(TextColorID()), alignment_);
}

void UI_ClearButtonTextEdit::ClickClearButton() {
    if (!UI_IsEnabled() || GetValue().empty()) return;
    // Clears by way of the editing path and not SetValue, so listeners get the same reports as for
    // typing. Everything must be selected first, or Backspace would remove just one unit or the
    // old selection.
    SelectAll();
    Backspace();
    PressReturn();
}

}  // namespace qelui::controls
