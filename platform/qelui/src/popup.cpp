// Popups: entries, selection, the headless menu and the user's choice.
#include <qelui/controls/UI_Popup.h>

#include <algorithm>
#include <any>
#include <cmath>
#include <utility>

#include <qelui/standin_metrics.h>
#include <qelui/ui/Events.h>
#include <qelui/ui/Theme.h>

#include "qelui_standin.h"

namespace qelui::controls {
using ui::kFocusPointer;

// Holds a list of entries and a current value, which is either an index in selected_ or free text
// in shownText_; setting one clears the other. No menu is drawn: a click leads to DoPopupMenu,
// which takes a queued answer and passes it to ChooseItem to select and notify. An editable popup
// also builds its text from key events, and announces it once, when typing ends.
UI_Popup::UI_Popup(int popupType, bool editable) : popupType_(popupType), editable_(editable) {}

void UI_Popup::AddItem(const std::wstring& text, const std::wstring& icon) {
    items_.push_back({text, icon, std::nullopt, false});
    // The first entry becomes the value by itself, unless something is already selected or free
    // text is shown.
    if (selected_ < 0 && !shownText_) selected_ = 0;
}

void UI_Popup::AddItem(const std::wstring& text, const glyphon::ColorRGBA& color) {
    items_.push_back({text, std::wstring(), color, false});
    if (selected_ < 0 && !shownText_) selected_ = 0;
}

void UI_Popup::DeleteAllItems() {
    items_.clear();
    // Free text in shownText_ survives. Without it, the next AddItem selects its entry again.
    selected_ = -1;
}

void UI_Popup::SetItemString(int index, const std::wstring& text) {
    if (index < 0 || static_cast<std::size_t>(index) >= items_.size()) return;
    items_[index].text = text;
}

void UI_Popup::EnableAllItems() {
    for (PopupItem& item : items_) item.disabled = false;
}

void UI_Popup::DisableItem(int index, bool disabled) {
    // Logged before the range check, so calls for entries that do not exist are recorded too.
    disableLog_.emplace_back(index, disabled);
    if (index < 0 || static_cast<std::size_t>(index) >= items_.size()) {
        standin::Diagnose("UI_Popup::DisableItem: no entry " + std::to_string(index));
        return;
    }
    items_[index].disabled = disabled;
}

bool UI_Popup::IsItemDisabled(int index) const {
    return index >= 0 && static_cast<std::size_t>(index) < items_.size() && items_[index].disabled;
}

std::vector<std::pair<int, bool>> UI_Popup::TakeDisableItemLog() { return std::exchange(disableLog_, {}); }

void UI_Popup::SetValue(int index) {
    // The index is not checked here; one outside the list makes GetValueString return an empty
    // string. No message is sent, which is left to ChooseItem.
    selected_ = index;
    shownText_.reset();
    UI_Invalidate();
}

std::wstring UI_Popup::GetValueString() const {
    if (shownText_) return *shownText_;
    return selected_ >= 0 && static_cast<std::size_t>(selected_) < items_.size() ? items_[selected_].text
                                                                                 : std::wstring();
}

void UI_Popup::SetValueString(const std::wstring& text, bool, bool) {
    shownText_ = text;
    // Drops the selection even if the text equals an entry, so choosing that entry later counts as
    // a change.
    selected_ = -1;
    UI_Invalidate();
}

std::optional<UI_Popup::IconMenuValue> UI_Popup::GetIconMenuParameter(int parameter) const {
    const auto found = iconMenu_.find(parameter);
    if (found == iconMenu_.end()) return std::nullopt;
    return found->second;
}

PointT<float> UI_Popup::UI_GetRecommendedSize(const glyphon::SupplierInterface*, const PopupItemList& items,
                                              float width) const {
    const auto font = GetTextFont();
    double widest = 0;
    for (const auto& item : items) widest = std::max(widest, font.GetTextWidth(item.text));
    const float height = GetDesiredSizeVariation() == kSizeMedium ? standin_metrics::kButtonHeightMedium
                                                                   : standin_metrics::kPopupHeight;
    // The width passed in is a minimum; the widest entry plus the arrow may exceed it.
    return {std::max(width, static_cast<float>(std::ceil(widest)) + standin_metrics::kPopupArrowWidth), height};
}

PointT<float> UI_Popup::UI_GetRecommendedSize(const glyphon::SupplierInterface*, const PopupItemList& items,
                                              float fontSize, float width, float, float height,
                                              float iconColumnWidth, float contentOffset, bool, bool withArrow,
                                              int, int sizeVariation) {
    const glyphon::Font font(ui::GetFontName(0), std::string(), fontSize);
    double widest = 0;
    for (const auto& item : items) widest = std::max(widest, font.GetTextWidth(item.text));
    // Measured at the given font size, not with the control's own font. A widest text of 80.2
    // rounds up to 81; with an icon column of 20, an offset of 4 and no arrow the face is 105, and
    // a requested width of 120 would still win.
    const float face = static_cast<float>(std::ceil(widest)) + iconColumnWidth + contentOffset +
                       (withArrow ? standin_metrics::kPopupArrowWidth : 0.0f);
    const float variationHeight = sizeVariation == kSizeMedium ? standin_metrics::kButtonHeightMedium
                                                                : standin_metrics::kPopupHeight;
    return {std::max(width, face), std::max(height, variationHeight)};
}

float UI_Popup::GetIconColumnWidth() const {
    const bool icons = std::any_of(items_.begin(), items_.end(), [](const PopupItem& item) { return !item.icon.empty(); });
    return icons ? standin_metrics::kPopupIconColumnWidth : 0.0f;
}

void UI_Popup::NotifyWhenChangedInteractively(const ui::MessageHandler& handler) {
    // Empty handlers are dropped because ChooseItem dereferences each one without a check.
    if (handler) interactiveHandlers_.push_back(handler);
}

PointT<float> UI_Popup::UI_GetRecommendedSize(const glyphon::Glyphon*) const {
    return UI_GetRecommendedSize(nullptr, items_, 0);
}

void UI_Popup::DoPopupMenu() {
    const auto answer = standin::PopAnswer(standin::AnswerKind::kPopupMenu, "UI_Popup::DoPopupMenu");
    // Without an answer the value stays as it is. The answer must hold an int, or std::any_cast
    // throws.
    if (answer) ChooseItem(std::any_cast<int>(*answer));
}

bool UI_Popup::ChooseItem(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= items_.size()) return false;
    const PopupItem& item = items_[index];
    if (item.disabled || item.IsSeparator()) return false;
    // Has to be worked out before SetValue, which overwrites both selected_ and shownText_.
    const bool same = index == selected_ && !shownText_;
    SetValue(index);
    // Choosing the current entry again is silent unless alwaysNotify_ is set, yet it still returns
    // true. The value is already updated when the message and the handlers run.
    if (!same || alwaysNotify_) {
        SendValueChangedMessage();
        UI_ControlChangedMessage message(this);
        const auto handlers = interactiveHandlers_;  // a handler may add more
        for (const auto& handler : handlers) (*handler)(&message);
    }
    return true;
}

void UI_Popup::Clicked(unsigned) {
    if (editable_) UI_GainKeyboardFocus(kFocusPointer);
    DoPopupMenu();
}

bool UI_Popup::UI_DoMouseEvent(const ui::MouseEvent& event) {
    if (!editable_ || !IsPrimaryPress(event) || !UI_IsEnabled() || !UI_IsVisible())
        return UI_Button::UI_DoMouseEvent(event);
    // Keeps the popup alive through the focus change, which may run other code, as HoldDown still
    // uses it afterwards.
    const ui::UI_NodeP keep(GetUseCount() > 0 ? this : nullptr);
    UI_GainKeyboardFocus(kFocusPointer);
    HoldDown(event, true);
    return false;  // a control made of parts may take the press over (its capture replaces the popup's)
}

bool UI_Popup::UI_DoKeyboardEvent(ui::UI_Node* target, const ui::KeyboardEvent& event) {
    if (!editable_) return UI_Button::UI_DoKeyboardEvent(target, event);
    const bool returnKey =
        event.IsActionKeyDown() && (event.GetOSCode() == ui::kKeyReturn || event.GetOSCode() == ui::kKeyEnter);
    if (returnKey) {
        EndTyping();
        // The key press ends typing but is reported as unhandled, so it can still be acted on
        // elsewhere.
        return false;
    }
    if (!event.IsActionKeyChar() || !UI_IsEnabled()) return false;
    const wchar_t unit = event.GetCharacter();
    if (unit == L'\r') {
        // If the Return key press came first, typing_ is already false and no second message goes
        // out.
        EndTyping();
        return true;
    }
    // The first character after gaining focus replaces the old text: with "Arial" shown, typing B
    // and o gives "B", then "Bo". A backspace typed first clears the whole text.
    std::wstring text = replaceOnType_ ? std::wstring() : GetValueString();
    replaceOnType_ = false;
    if (unit == L'\b') {
        if (!text.empty()) text.pop_back();
    } else if (maximumCharacters_ <= 0 || static_cast<int>(text.size()) < maximumCharacters_) {
        // A limit of zero or less means no limit. At the limit the character is dropped, but the
        // key still counts as typing.
        text += unit;
    }
    // Marks a message as owed, since SetValueString sends none; EndTyping sends it.
    typing_ = true;
    SetValueString(text, true, true);
    return true;
}

void UI_Popup::UI_KeyboardFocusChanged(bool gained) {
    if (!editable_) return;
    if (gained) replaceOnType_ = true;
    else EndTyping();
}

void UI_Popup::EndTyping() {
    replaceOnType_ = false;
    // The flag is cleared before the message goes out, so a receiver that moves the focus and gets
    // back here does not cause a second one.
    if (std::exchange(typing_, false)) SendValueChangedMessage();
}

glyphon::ImageP UI_PicturePopup::GetImage() const { return AskForPicture(supply_, GetControlState() & kStateDown); }

RectT<int> UI_PicturePopup::GetImageRect() const {
    const auto image = GetImage();
    // With no picture the rectangle is empty.
    if (!image) return {};
    return {0, 0, image->GetWidth(), image->GetHeight()};
}

}  // namespace qelui::controls
