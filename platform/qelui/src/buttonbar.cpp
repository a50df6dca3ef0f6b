/*
 * Keeps a row or column of buttons, each paired with a number, and takes the number of the clicked
 * button as its value. Add makes the button a child, places it after the earlier ones and
 * subscribes to its changes. When a button reports a change, the bar finds the sender in its list,
 * and Click stores that number and sends the bar's own message.
 */
#include <qelui/controls/UI_ButtonBar.h>

#include <functional>
#include <memory>

namespace qelui::controls {

UI_Button* UI_ButtonBar::Add(const boost::intrusive_ptr<UI_Button>& button, int number) {
    buttons_.push_back({button, number});
    ChildPushBack(button);
    // The button keeps this callback and the bar keeps the button, so a counted pointer here would
    // hold all of them alive in a circle.
    const ui::UI_NodeWeakP bar(this);
    button->NotifyWhenChanged(std::make_shared<std::function<void(ui::Message*)>>([bar](ui::Message* message) {
        auto* self = dynamic_cast<UI_ButtonBar*>(bar.get());
        if (!self) return;
        for (std::size_t i = 0; i != self->buttons_.size(); ++i)
            if (self->buttons_[i].button.get() == message->GetSender()) return self->Click(i);
    }));
    // The new entry is already in the list, hence the minus one: with a width of 20 and a margin
    // of 4, the third button starts at 48.
    button->UI_SetLocalRectF({vertical_ ? 0 : (buttons_.size() - 1) * (kStandinButtonWidth + widthMargin_),
                              vertical_ ? (buttons_.size() - 1) * (kStandinButtonHeight + heightMargin_) : 0,
                              kStandinButtonWidth + widthMargin_, kStandinButtonHeight + heightMargin_});
    return button.get();
}

UI_Button* UI_ButtonBar::AddTextButton(const std::wstring& text, int number) {
    boost::intrusive_ptr<UI_TextButton> button(new UI_TextButton());
    button->SetText(text);
    return Add(button, number);
}

UI_Button* UI_ButtonBar::AddImageButton(const ui::MessageHandler& supply, int number) {
    boost::intrusive_ptr<UI_PictureButton> button(new UI_PictureButton());
    button->SetImageSupplyFunction(supply);
    return Add(button, number);
}

void UI_ButtonBar::RemoveAllButtons() {
    for (const Entry& entry : buttons_) ChildRemove(entry.button.get());
    buttons_.clear();
    value_ = -1;
}

// Sends no message; only Click does, after calling this.
void UI_ButtonBar::SetValue(int number) {
    value_ = number;
    unknown_ = false;
}

void UI_ButtonBar::Click(std::size_t index) {
    if (index >= buttons_.size() || !UI_IsEnabled()) return;
    SetValue(buttons_[index].number);
    SendValueChangedMessage();
}

float UI_ButtonBar::GetButtonbarWidth() const {
    const float one = kStandinButtonWidth + widthMargin_;
    return buttons_.empty() ? 0 : vertical_ ? one : one * static_cast<float>(buttons_.size());
}

float UI_ButtonBar::GetButtonbarHeight() const {
    const float one = kStandinButtonHeight + heightMargin_;
    return buttons_.empty() ? 0 : vertical_ ? one * static_cast<float>(buttons_.size()) : one;
}

}  // namespace qelui::controls
