#pragma once
// A radio button: a round mark and a text, selected or not. In a radio group a click on an
// unselected button selects it and then unselects the group's other buttons, each of which
// reports its change after the chosen one did.
#include <string>

#include <qelui/controls/UI_ControlView.h>

namespace qelui::controls {

enum RadioValue { kRadioNotSelected = 0, kRadioSelected = 1 };

class UI_RadioGroup;

class UI_RadioButton : public UI_ControlView, public UI_TextControlBase, public EmphasizedComponent {
public:
    UI_RadioButton() = default;
    UI_RadioButton(const std::wstring& text, RadioValue value) : text_(text), value_(value) {}

    // Programmatic: no change message, and the group's other buttons are left alone.
    void SetValue(RadioValue value);
    RadioValue GetValue() const { return value_; }
    void SetText(const std::wstring& text);
    const std::wstring& GetText() const { return text_; }
    // Drawn in the error colour.
    void SetError(bool error) { error_ = error; }
    bool GetError() const { return error_; }

    // Sends a UI_ButtonChangedMessage with the modifier keys to every change handler; the
    // value is left alone.
    virtual void SendButtonChangedMessage(ModifierFlags modifiers);

    // The group the button was associated with, or null.
    UI_RadioGroup* GetRadioGroup() const { return group_; }

    // The mark, the gap and the text in the UI font at the size; as high as the mark or a
    // line of text, whichever is higher.
    static PointT<float> UI_GetRecommendedSize(const glyphon::SupplierInterface* supplier, const std::wstring& text,
                                               float fontSize, int sizeVariation);
    PointT<float> UI_GetRecommendedSize(const glyphon::Glyphon* surface = nullptr) const override;
    // Space clicks the focused button. The arrows choose another button of its group: Down and
    // Right the next one, Up and Left the previous one, round past either end, passing by the
    // disabled and hidden ones; that button takes the focus (reason 1) and is clicked, with the
    // keys' modifiers. A button in no group leaves the arrows alone.
    bool UI_DoKeyboardEvent(ui::UI_Node*, const ui::KeyboardEvent& event) override;

protected:
    // A click on a selected button changes nothing and sends nothing; on an unselected one
    // it selects the button, sends its change message, then has the group unselect the rest.
    void Clicked(unsigned modifiers) override;
    // A press and a release over the button click it.
    PointerClick GetPointerClick() const override { return kClickOnRelease; }

private:
    friend class UI_RadioGroup;
    // The group the button was associated with, else the nearest radio group it is in; null for none.
    UI_RadioGroup* EnclosingGroup() const;
    std::wstring text_;
    RadioValue value_ = kRadioNotSelected;
    bool error_ = false;
    UI_RadioGroup* group_ = nullptr;  // the group outlives neither its buttons nor is kept alive by them
};

}  // namespace qelui::controls
