#pragma once
// Check boxes: a box (or an on/off switch) with a text, and the image check box.
#include <string>

#include <qelui/controls/UI_ControlView.h>

namespace qelui::controls {

enum CheckboxValue { kCheckboxUnchecked = 0, kCheckboxChecked = 1, kCheckboxMixed = 2 };

class UI_Checkbox : public UI_ControlView, public UI_TextControlBase {
public:
    // Programmatic: no change message. Setting a value ends the unknown state.
    void SetValue(CheckboxValue value);
    CheckboxValue GetValue() const { return value_; }
    // A tri-state box cycles through the mixed state on clicks.
    void SetTriState(bool triState) { triState_ = triState; }
    bool GetTriState() const { return triState_; }
    void SetText(const std::wstring& text);
    const std::wstring& GetText() const { return text_; }
    void SetIsOnOffToggle(bool toggle);
    bool GetIsOnOffToggle() const { return onOffToggle_; }

    // The width of the box (of the switch's track when onOffToggle) for the size variation.
    static float GetDefaultCheckSize(bool onOffToggle, int sizeVariation);

    // Box (or track), the gap and the text; as high as the box or a line of text, whichever is higher.
    PointT<float> UI_GetRecommendedSize(const glyphon::Glyphon* surface = nullptr) const override;
    void UI_Draw(glyphon::Glyphon* surface) const override;
    bool UI_DoKeyboardEvent(ui::UI_Node*, const ui::KeyboardEvent& event) override { return ClickOnSpace(event); }

protected:
    // A click moves on to the next value, then sends the change message: unchecked to
    // checked; checked to mixed on a tri-state box, else to unchecked; mixed to unchecked
    // on a tri-state box, else to checked. An unknown value becomes checked.
    void Clicked(unsigned modifiers) override;
    // A press and a release over the box click it.
    PointerClick GetPointerClick() const override { return kClickOnRelease; }

private:
    CheckboxValue value_ = kCheckboxUnchecked;
    bool triState_ = false;
    bool onOffToggle_ = false;
    std::wstring text_;
};

// A check box that shows an image from its supply function instead of a box: the state
// asked for is down while checked or mixed.
class UI_ImageCheckbox : public UI_Checkbox {
public:
    void SetImageSupplyFunction(const ui::MessageHandler& supply) { supply_ = supply; }
    glyphon::ImageP GetImage() const;
    // Drawn on a button face, with an inset around the image.
    void SetDrawsLikeAButton(bool likeAButton) { likeAButton_ = likeAButton; }
    bool GetDrawsLikeAButton() const { return likeAButton_; }
    // The image is drawn over the whole face instead of at its own size, centred.
    void SetFitImageSize(bool fit) { fitImage_ = fit; }
    bool GetFitImageSize() const { return fitImage_; }

    // The image's size, with the inset on each side when drawn like a button.
    PointT<float> UI_GetRecommendedSize(const glyphon::Glyphon* surface = nullptr) const override;
    void UI_Draw(glyphon::Glyphon* surface) const override;

private:
    ui::MessageHandler supply_;
    bool likeAButton_ = false;
    bool fitImage_ = false;
};

}  // namespace qelui::controls
