#pragma once
// The control base classes and their messages.
#include <cstdint>
#include <string>
#include <vector>

#include <qelcore/utility/Flags.h>
#include <qelui/controls/UI_Components.h>
#include <qelui/glyphon/Glyphon.h>
#include <qelui/svg/ICSSData.h>
#include <qelui/ui/Message.h>
#include <qelui/ui/UI_Node.h>

namespace qelui::utility {
class ResourceManager;
}

namespace qelui::controls {

using qelcore::geom::PointT;
using qelcore::geom::RectT;
class UI_ControlView;

// Modifier keys as messages report them (0x01 control, 0x02 shift, 0x04 command, 0x08 a
// further flag, 0x10 option).
using ModifierFlags = qelcore::utility::Flags<unsigned char>;

class UI_ControlMessage : public ui::Message {
public:
    explicit UI_ControlMessage(UI_ControlView* control);
    UI_ControlView* GetControl() const;
    template <class T>
    T* GetTypedControl() const { return dynamic_cast<T*>(GetControl()); }
};

class UI_ConstControlMessage {
public:
    // The control that sent the message, or null.
    static const UI_ControlView* GetControl(const ui::Message* message);
};

class UI_ControlChangedMessage : public UI_ControlMessage {
public:
    using UI_ControlMessage::UI_ControlMessage;
};

// Hover reports: pointer actions as in PointerEvent (5: the pointer left).
class UI_HoverMessage : public UI_ControlMessage {
public:
    UI_HoverMessage(UI_ControlView* control, int action) : UI_ControlMessage(control), action_(action) {}
    bool IsAction(int action) const { return action_ == action; }
    int GetAction() const { return action_; }

private:
    int action_;
};

// A control asks its picture supply function for the image of a state (1 down, 2 rollover),
// with the modifier keys the picture is asked under.
class UI_PictureSupplyMessage : public UI_ControlMessage {
public:
    UI_PictureSupplyMessage(UI_ControlView* control, unsigned stateFlags, int iconType, unsigned modifiers = 0);
    unsigned GetStateFlags() const { return state_; }
    int GetIconType() const { return iconType_; }
    void SetIconType(int iconType) { iconType_ = iconType; }
    ModifierFlags GetModKeys() const { return ModifierFlags(static_cast<unsigned char>(modifiers_)); }
    void SetImage(glyphon::ImageInterface* image) { image_ = image; }
    glyphon::ImageInterface* GetImage() const { return image_.get(); }
    std::string GetIconStylePrefix() const { return {}; }
    std::string GetSVGResourceName(const utility::ResourceManager*, const std::string& name) const { return name; }

private:
    unsigned state_;
    int iconType_;
    unsigned modifiers_;
    glyphon::ImageP image_;
};

class UI_ButtonChangedMessage : public UI_ControlChangedMessage {
public:
    UI_ButtonChangedMessage(UI_ControlView* control, unsigned modifiers)
        : UI_ControlChangedMessage(control), modifiers_(modifiers) {}
    ModifierFlags GetModKeys() const { return ModifierFlags(static_cast<unsigned char>(modifiers_)); }

private:
    unsigned modifiers_;
};

enum ControlAlignment { kAlignLeft = 0, kAlignCenter = 1, kAlignRight = 2 };

// Controls are containers: a control may hold the views it is made of as its children.
// Every control has a size variation (SizedComponent).
class UI_ControlView : public ui::UI_Container, public SizedComponent {
public:
    enum ControlState : unsigned { kStateDown = 1, kStateRollover = 2, kStateDisabled = 4 };

    UI_ControlView() = default;

    void SetDisabled(bool disabled) { UI_SetEnabled(!disabled); }
    bool IsDisabled() const { return !UI_IsEnabled(); }
    static int DefaultTextSizeId() { return 0; }

    // Mnemonics: a single "&" marks the next character, "&&" stands for "&", a trailing "&"
    // is dropped. The first marked character becomes the mnemonic.
    virtual void UI_ProcessStringAndSetMnemonic(const std::wstring& text, std::wstring& processed);
    int GetMnemonicLocation() const { return mnemonicLocation_; }
    wchar_t GetMnemonic() const { return mnemonic_; }

    // Handlers are held strongly; each change message goes to every handler in order.
    void NotifyWhenChanged(const ui::MessageHandler& handler);
    void NotifyHover(const ui::MessageHandler& handler);
    void SendHover(int action);
    void SendValueChangedMessage();
    void SendControlMessages(ui::Message& message) const;

    virtual svg::ICSSDataP GetIconData() const { return nullptr; }
    unsigned GetControlState() const;
    void SetControlStateFlags(unsigned flags) { stateFlags_ = flags; }

    // The weight that orders the control among its neighbours for the keyboard focus; stored.
    void SetTabWeight(int weight) { tabWeight_ = weight; }
    int GetTabWeight() const { return tabWeight_; }
    void SetWantsKeyboardFocus(bool wants) { wantsFocus_ = wants; }
    bool UI_WantsKeyboardFocus() const override { return wantsFocus_; }
    void SetValueUnknown(bool unknown) { valueUnknown_ = unknown; }
    bool IsValueUnknown() const { return valueUnknown_; }

    // The size the control asks for. The headless font model needs no surface: the one given
    // (a measuring surface, or none) does not change the answer.
    virtual PointT<float> UI_GetRecommendedSize(const glyphon::Glyphon* surface = nullptr) const;

    // A press and a release inside the control (what a test's click does), with the modifier
    // keys held for the duration of the click. A hidden or disabled control cannot be
    // clicked: nothing is sent.
    void SimulateClick(unsigned modifiers = 0);

    // How the pointer clicks a control a user clicks (GetPointerClick): a primary press on
    // the shown, enabled control either clicks it at once, as SimulateClick does, with the
    // press's modifier keys (kClickOnPress), or holds it down until the release and clicks it
    // when the release is over it (kClickOnRelease; a release elsewhere only lifts it). The
    // press is then done with. Other presses, other events and controls that take no click
    // (kNoClick) go on to the parents.
    enum PointerClick { kNoClick, kClickOnPress, kClickOnRelease };
    bool UI_DoMouseEvent(const ui::MouseEvent& event) override;

protected:
    // What a click sends: the change message.
    virtual void Clicked(unsigned modifiers);
    // Whether and when a pointer press clicks the control: none by default.
    virtual PointerClick GetPointerClick() const { return kNoClick; }
    // Holds the control down (GetControlState has the down flag) from the press and follows
    // the pointer with a capture of its own until it ends; a primary release over the control
    // clicks it when `clickOnRelease`. A capture begun while the press is handled replaces the
    // control's, which lifts it.
    void HoldDown(const ui::MouseEvent& press, bool clickOnRelease);
    static bool IsPrimaryPress(const ui::MouseEvent& event);
    // The keys of a control that a user presses (a button, a check box, a radio button): a
    // Space key-down on the focused control clicks it, as the pointer does, with the keys'
    // modifiers; Space is then done with, its key-up too. Other keys go on.
    bool ClickOnSpace(const ui::KeyboardEvent& event);
    // The image the supply function gives for the state flags (1 down, 2 rollover) under the
    // modifier keys; null without a function or an answer.
    glyphon::ImageP AskForPicture(const ui::MessageHandler& supply, unsigned stateFlags, unsigned modifiers = 0) const;
    // The colour identifier of the control's text: the default text colour, or the disabled one.
    int TextColorID() const;

    std::vector<ui::MessageHandler> changeHandlers_;
    std::vector<ui::MessageHandler> hoverHandlers_;

private:
    int mnemonicLocation_ = -1;
    wchar_t mnemonic_ = 0;
    unsigned stateFlags_ = 0;
    bool wantsFocus_ = false;
    bool valueUnknown_ = false;
    int tabWeight_ = 0;
};

class UI_StaticText : public UI_ControlView, public UI_TextControlBase {
public:
    static constexpr int kShadowColorID = 1003;  // the colour of a text's shadow

    UI_StaticText() = default;
    explicit UI_StaticText(const std::wstring& text) : text_(text) {}

    void SetValue(const std::wstring& text);
    const std::wstring& GetValue() const { return text_; }
    // The width of the text in the UI font at the text's size and style.
    double GetTextWidth() const;
    // Stored for the caller's measures; the text is drawn as one text operation either way.
    void SetIsMultiline(bool multiline) { multiline_ = multiline; }
    bool GetIsMultiline() const { return multiline_; }
    // A shadow is drawn under the text, one unit right and down, in the shadow colour.
    void SetTextHasShadow(bool shadow) { shadow_ = shadow; }
    bool GetTextHasShadow() const { return shadow_; }
    void SetAlignment(int alignment) { alignment_ = alignment; }
    int GetAlignment() const { return alignment_; }
    void RegisterMnemonicForDisplay(int location) { displayMnemonic_ = location; }
    int GetDisplayedMnemonic() const { return displayMnemonic_; }
    void UI_SetEmitLabelGuide(bool emit) { emitLabelGuide_ = emit; }
    bool GetEmitLabelGuide() const { return emitLabelGuide_; }
    // Whether the text reports clicks as a control would: a press and a release of the
    // pointer over it then click it, and otherwise go on to its parents. A click sends the
    // change message either way.
    void SetEnableControlEvents(bool enable) { controlEvents_ = enable; }
    bool GetEnableControlEvents() const { return controlEvents_; }

    PointT<float> UI_GetRecommendedSize(const glyphon::Glyphon* surface = nullptr) const override;
    void UI_Draw(glyphon::Glyphon* surface) const override;
    // The text's measures: its widest line, rounded up, by its lines (one at least); the
    // vertical measure wraps the text at the placed width.
    void DoMeasure(ui::LayoutExtents& extents) override;
    void DoMeasureVertical(ui::LayoutExtents& extents, const ui::LayoutPlaceData& horizontalPlace) override;

protected:
    PointerClick GetPointerClick() const override { return controlEvents_ ? kClickOnRelease : kNoClick; }

private:
    std::wstring text_;
    int alignment_ = kAlignLeft;
    int displayMnemonic_ = -1;
    bool emitLabelGuide_ = false;
    bool controlEvents_ = false;
    bool multiline_ = false;
    bool shadow_ = false;
};

class UI_StaticImage : public UI_ControlView {
public:
    void SetImageSupplyFunction(const ui::MessageHandler& supply) { supply_ = supply; }
    // The image of the current state from the supply function, or null.
    glyphon::ImageP GetImage() const;
    // (0, 0, image width, image height); empty without an image.
    RectT<float> GetImageRect() const;
    PointT<float> UI_GetRecommendedSize(const glyphon::Glyphon* surface = nullptr) const override;
    // The image at the opacity (halved while the control is disabled).
    void UI_Draw(glyphon::Glyphon* surface) const override;
    void SetAlpha(float alpha) { alpha_ = alpha; }
    float GetAlpha() const { return alpha_; }

private:
    ui::MessageHandler supply_;
    float alpha_ = 1;
};

class UI_Divider : public UI_ControlView {
public:
    static PointT<float> GetDefaultSize();
};

}  // namespace qelui::controls
