#pragma once
// A text field. Typing runs the interactive protocol: the first keystroke of an edit sends
// Begin, every keystroke (a typed character, a paste, a deletion) a Continue after the text
// changed; Return or the loss of the keyboard focus ends the edit with one Finish. A
// programmatic SetValue sends nothing. The selection counts UTF-16 units; the caret is an
// empty selection. A click focuses the field; the focus that comes with the window (reason
// 0) or by Tab (reason 1) selects the whole text, so that what is typed replaces it.
#include <string>

#include <qelui/controls/UI_Components.h>
#include <qelui/controls/UI_InteractiveControlView.h>
#include <qelui/ui/Events.h>

namespace qelui::controls {

class UI_TextEdit : public UI_InteractiveControlView, public UI_TextControlBase, public QuietComponent {
public:
    // Construction flags.
    enum Flags : unsigned {
        kMultiLine = 0x01,
        kScrollable = 0x02,       // one line
        kScrollableLines = 0x04,  // several lines
        kPassword = 0x20,
        kReadOnly = 0x40,
    };

    explicit UI_TextEdit(unsigned flags = 0, int alignment = kAlignLeft);

    unsigned GetFlags() const { return flags_; }
    int GetTextAlignment() const { return alignment_; }

    // Stores the text through SetValueOverride; the selection is kept inside the new text.
    // `notify` is stored for the caller's tests only: nothing is sent either way.
    void SetValue(const std::wstring& text, bool notify = false);
    const std::wstring& GetValue() const { return text_; }
    // How many SetValue calls the edit has had.
    int GetSetValueCount() const { return setValues_; }

    void GetSelection(int& start, int& end) const;
    void SetSelection(int start, int end);
    void SelectAll();

    // 0: no limit. Typing beyond the limit is refused.
    void SetMaximumCharacters(int count) { maximum_ = count; }
    int GetMaximumCharacters() const { return maximum_; }
    void SetPlaceholderText(const std::wstring& text) { placeholder_ = text; }
    const std::wstring& GetPlaceholderText() const { return placeholder_; }

    // The font of the text (family, style, size).
    glyphon::Font GetFont() const { return GetTextFont(); }
    // Fills the size with the edit's default size on the surface (without a skin the
    // standin_metrics text edit size).
    void GetDefaultSize(PointT<float>& size, const glyphon::Glyphon* surface) const;

    // The user's input, as keystrokes would make it.
    void Type(const std::wstring& text);          // one keystroke per UTF-16 unit
    void Paste(const std::wstring& text);         // one keystroke for the whole text
    void Backspace();                             // deletes the selection or the unit before the caret
    void PressReturn();                           // ends the edit (a multi-line edit takes a line break)
    bool IsEditing() const { return editing_; }

    // Characters are typed; Return ends the edit and, in a one-line edit, goes on to the window.
    bool UI_DoKeyboardEvent(ui::UI_Node* target, const ui::KeyboardEvent& event) override;
    bool UI_GainKeyboardFocus(int reason = 0) override;
    void UI_KeyboardFocusChanged(bool gained) override;
    void UI_Draw(glyphon::Glyphon* surface) const override;

protected:
    void Clicked(unsigned modifiers) override;
    // A press of the primary button takes the focus; the press goes on to the parents.
    bool UI_DoMouseEvent(const ui::MouseEvent& event) override;
    // Where every value set on the edit arrives.
    virtual void SetValueOverride(const std::wstring& text);
    // The edit ends: called before its Finish goes out, so that a field can settle its text.
    virtual void EditEnding() {}

private:
    void Replace(const std::wstring& text);  // the selection by the text, as one keystroke
    void Keystroke();
    void EndEdit();

    unsigned flags_;
    int alignment_;
    std::wstring text_;
    std::wstring placeholder_;
    int start_ = 0;
    int end_ = 0;
    int maximum_ = 0;
    int setValues_ = 0;
    bool editing_ = false;
};

// A text edit with a button that clears it.
class UI_ClearButtonTextEdit : public UI_TextEdit {
public:
    using UI_TextEdit::UI_TextEdit;
    // A click on the clear button: the text emptied as one keystroke, and the edit ended.
    void ClickClearButton();
};

}  // namespace qelui::controls
