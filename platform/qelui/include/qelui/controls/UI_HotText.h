#pragma once
// Hot text: a clickable text with a text label after it. A click sends the change message;
// a press and a release over the text click it.
#include <string>

#include <qelui/controls/UI_Components.h>
#include <qelui/controls/UI_ControlView.h>

namespace qelui::controls {

class UI_HotText : public UI_ControlView, public UI_TextControlBase {
public:
    // `redraw` is stored for the caller's tests only.
    void SetText(const std::wstring& text, bool redraw = true);
    const std::wstring& GetText() const { return text_; }
    int GetSetTextCount() const { return setTexts_; }
    void SetTextLabel(const std::wstring& label) { label_ = label; }
    const std::wstring& GetTextLabel() const { return label_; }
    const std::wstring& GetFontStyle() const { return GetFontStyleName(); }
    // The size the control's skin gives; false when no skin gives one (the headless toolkit).
    bool GetSkinDefaultSize(PointT<float>& size) const;

    void UI_Draw(glyphon::Glyphon* surface) const override;

protected:
    PointerClick GetPointerClick() const override { return kClickOnRelease; }

private:
    std::wstring text_;
    std::wstring label_;
    int setTexts_ = 0;
};

// A hot text the user edits in place: a click opens the edit, typing changes the edited
// text, Return or the loss of the focus commits it (the text replaced, then the change
// message), Escape drops it.
class UI_HotTextEdit : public UI_HotText {
public:
    void BeginInPlaceEdit();
    bool IsEditingInPlace() const { return editing_; }
    const std::wstring& GetEditedText() const { return edited_; }
    void CommitInPlaceEdit();
    void CancelInPlaceEdit() { editing_ = false; }
    // The whole in-place edit: begin, type the text over the old one, commit.
    void EditInPlace(const std::wstring& text);

    bool UI_WantsKeyboardFocus() const override { return true; }
    bool UI_DoKeyboardEvent(ui::UI_Node* target, const ui::KeyboardEvent& event) override;
    void UI_KeyboardFocusChanged(bool gained) override;

protected:
    void Clicked(unsigned modifiers) override;

private:
    std::wstring edited_;
    bool editing_ = false;
};

// A hot text that opens its URL in the default browser when clicked; it sends no change message.
class UI_HotTextURL : public UI_HotText, public QuietComponent {
public:
    explicit UI_HotTextURL(const std::wstring& url = {}) : url_(url) {}
    void SetURL(const std::wstring& url) { url_ = url; }
    const std::wstring& GetURL() const { return url_; }
    // The text's width and the standin_metrics padding, a line and the padding high.
    PointT<float> UI_GetRecommendedSize(const glyphon::Glyphon* surface = nullptr) const override;

protected:
    void Clicked(unsigned modifiers) override;

private:
    std::wstring url_;
};

}  // namespace qelui::controls
