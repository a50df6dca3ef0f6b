// Hot text, its in-place edit, the URL link and the scrubbable number.
#include <qelui/controls/UI_HotText.h>
#include <qelui/controls/UI_HotTextNumber.h>

#include <algorithm>
#include <cmath>

#include <qelcore/string/NumberStrings.h>
#include <qelcore/utility/Module.h>
#include <qelui/standin_metrics.h>
#include <qelui/ui/Events.h>
#include <qelui/ui/Theme.h>

namespace qelui::controls {
using ui::kFocusPointer;

// Sends no change message; a caller acting for the user, such as CommitInPlaceEdit, sends it
// itself. Setting the same text again still counts and redraws.
void UI_HotText::SetText(const std::wstring& text, bool) {
    ++setTexts_;
    text_ = text;
    UI_Invalidate();
}

bool UI_HotText::GetSkinDefaultSize(PointT<float>&) const { return false; }

void UI_HotText::UI_Draw(glyphon::Glyphon* surface) const {
    if (!surface) return;
    const auto r = UI_GetLocalRectF();
    const std::wstring shown = label_.empty() ? text_ : text_ + L" " + label_;
    surface->DrawText(shown, {0, 0, r.width, r.height}, GetTextFont(), ui::GetColor(TextColorID()));
}

// The edit works on a copy, so GetText returns the old text until the commit. A second call keeps
// what has been typed so far.
void UI_HotTextEdit::BeginInPlaceEdit() {
    if (!UI_IsEnabled() || editing_) return;
    editing_ = true;
    edited_ = GetText();
}

void UI_HotTextEdit::CommitInPlaceEdit() {
    if (!editing_) return;
    // Cleared before the message goes out, so that a handler which takes the focus away and so
    // calls this again finds nothing to commit.
    editing_ = false;
    SetText(edited_, true);
    SendValueChangedMessage();
}

void UI_HotTextEdit::EditInPlace(const std::wstring& text) {
    BeginInPlaceEdit();
    edited_ = text;
    CommitInPlaceEdit();
}

// A click opens the edit with the keyboard focus in it, so that the user types at once.
void UI_HotTextEdit::Clicked(unsigned) {
    BeginInPlaceEdit();
    // A disabled control refuses the edit, and then the focus stays where it is.
    if (editing_) UI_GainKeyboardFocus(kFocusPointer);
}

bool UI_HotTextEdit::UI_DoKeyboardEvent(ui::UI_Node*, const ui::KeyboardEvent& event) {
    if (!editing_) return false;
    if (event.IsActionKeyChar()) {
        const wchar_t unit = event.GetCharacter();
        if (unit == L'\b') {
            // Backspace on an empty text changes nothing but is still consumed.
            if (!edited_.empty()) edited_.pop_back();
        } else if (unit == L'\r') {
            CommitInPlaceEdit();
        } else {
            edited_ += unit;
        }
        return true;
    }
    // Return ends the edit and goes on to the window, whose default button it presses.
    if (event.IsActionKeyDown() && (event.GetOSCode() == ui::kKeyReturn || event.GetOSCode() == ui::kKeyEnter)) {
        // With the edit closed here, a '\r' character that follows is no longer handled by this
        // control.
        CommitInPlaceEdit();
        return false;
    }
    if (event.IsActionKeyDown() && event.GetOSCode() == ui::kKeyEscape) {
        CancelInPlaceEdit();
        return true;
    }
    return false;
}

void UI_HotTextEdit::UI_KeyboardFocusChanged(bool gained) {
    if (!gained) CommitInPlaceEdit();
}

PointT<float> UI_HotTextURL::UI_GetRecommendedSize(const glyphon::Glyphon*) const {
    const glyphon::Font font = GetTextFont();
    const float padding = standin_metrics::kHotTextURLPadding;
    return {static_cast<float>(font.GetTextWidth(GetText())) + 2 * padding,
            static_cast<float>(font.GetLineHeight()) + 2 * padding};
}

void UI_HotTextURL::Clicked(unsigned) {
    if (!url_.empty()) qelcore::utility::OpenURLInDefaultBrowser(url_);
}

// The program's way to set the value: no range check and no message. UserValue does both.
void UI_HotTextNumberBaseT<UI_NumberEdit>::SetValue(double value) {
    ++setValues_;
    value_ = value;
    SetValueUnknown(false);
    UI_Invalidate();
}

void UI_HotTextNumberBaseT<UI_NumberEdit>::UserValue(double value) {
    if (!UI_IsEnabled()) return;
    // A range of 0 to 0 means no limits. The ends are put in order first because std::clamp
    // requires it: with min 10 and max 0, a value of 12 becomes 10.
    if (!(min_ == 0 && max_ == 0)) value = std::clamp(value, std::min(min_, max_), std::max(min_, max_));
    value_ = value;
    SetValueUnknown(false);
    UI_Invalidate();
    SendValueChangedMessage();
}

void UI_HotTextNumberT<UI_NumberEdit>::Scrub(int steps, unsigned modifiers) {
    double increment = GetIncrement();
    // Shift wins when both modifiers are held.
    if (modifiers & ui::kModShift) increment = shiftIncrement_;
    else if (modifiers & ui::kModCommand) increment = cmdIncrement_;
    // Negative steps go down: from 10, -4 steps of 0.5 with a scalar of 1 give 8, which UserValue
    // then limits to the range.
    UserValue(GetValue() + steps * increment * GetHorizontalIncrementScalar());
}

void UI_HotTextNumberT<UI_NumberEdit>::EditInPlace(const std::wstring& text) {
    const double value = qelcore::string::StringToNumber(text, 1);
    // Text that gives no number leaves the value as it was and sends nothing.
    if (std::isnan(value)) return;
    UserValue(value);
}

}  // namespace qelui::controls
