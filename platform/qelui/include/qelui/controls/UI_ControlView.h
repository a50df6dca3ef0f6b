#pragma once
// The control base classes and their messages.
#include <cstdint>
#include <string>
#include <vector>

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

// A control asks its picture supply function for the image of a state (1 down, 2 rollover).
class UI_PictureSupplyMessage : public UI_ControlMessage {
public:
    UI_PictureSupplyMessage(UI_ControlView* control, unsigned stateFlags, int iconType);
    unsigned GetStateFlags() const { return state_; }
    int GetIconType() const { return iconType_; }
    void SetImage(glyphon::ImageInterface* image) { image_ = image; }
    glyphon::ImageInterface* GetImage() const { return image_.get(); }
    std::string GetIconStylePrefix() const { return {}; }
    std::string GetSVGResourceName(const utility::ResourceManager*, const std::string& name) const { return name; }

private:
    unsigned state_;
    int iconType_;
    glyphon::ImageP image_;
};

class UI_ButtonChangedMessage : public UI_ControlChangedMessage {
public:
    UI_ButtonChangedMessage(UI_ControlView* control, unsigned modifiers)
        : UI_ControlChangedMessage(control), modifiers_(modifiers) {}
    unsigned GetModKeys() const { return modifiers_; }

private:
    unsigned modifiers_;
};

enum ControlAlignment { kAlignLeft = 0, kAlignRight = 1, kAlignCenter = 2 };

// Controls are containers: a control may hold the views it is made of as its children.
class UI_ControlView : public ui::UI_Container {
public:
    enum ControlState : unsigned { kStateDown = 1, kStateRollover = 2, kStateDisabled = 4 };

    UI_ControlView() = default;

    void SetDisabled(bool disabled) { UI_SetEnabled(!disabled); }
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

    void SetWantsKeyboardFocus(bool wants) { wantsFocus_ = wants; }
    bool UI_WantsKeyboardFocus() const override { return wantsFocus_; }
    void SetValueUnknown(bool unknown) { valueUnknown_ = unknown; }
    bool IsValueUnknown() const { return valueUnknown_; }

    void SetFontSizeId(int id) { fontSizeId_ = id; }
    int GetFontSizeId() const { return fontSizeId_; }
    float GetFontSize() const;

    virtual PointT<float> UI_GetRecommendedSize() const;

    // A press and a release inside the control (what a test's click does). A hidden or
    // disabled control cannot be clicked: nothing is sent.
    void SimulateClick(unsigned modifiers = 0);

protected:
    // What a click sends: the change message.
    virtual void Clicked(unsigned modifiers);

    std::vector<ui::MessageHandler> changeHandlers_;
    std::vector<ui::MessageHandler> hoverHandlers_;

private:
    int mnemonicLocation_ = -1;
    wchar_t mnemonic_ = 0;
    unsigned stateFlags_ = 0;
    bool wantsFocus_ = false;
    bool valueUnknown_ = false;
    int fontSizeId_ = 0;
};

class UI_StaticText : public UI_ControlView {
public:
    UI_StaticText() = default;
    explicit UI_StaticText(const std::wstring& text) : text_(text) {}

    void SetValue(const std::wstring& text);
    const std::wstring& GetValue() const { return text_; }
    // The width of the text in the UI font at the text's size.
    double GetTextWidth() const;
    void SetAlignment(int alignment) { alignment_ = alignment; }
    int GetAlignment() const { return alignment_; }
    void RegisterMnemonicForDisplay(int location) { displayMnemonic_ = location; }
    int GetDisplayedMnemonic() const { return displayMnemonic_; }
    void UI_SetEmitLabelGuide(bool emit) { emitLabelGuide_ = emit; }
    bool GetEmitLabelGuide() const { return emitLabelGuide_; }
    // The baseline of the UI font at the size inside the rectangle; without a supplier the
    // debug assertion "supplierP" and 0.
    float GetTextBaselineExplicit(const glyphon::SupplierInterface* supplier, const RectT<float>& rect,
                                  float fontSize) const;

    PointT<float> UI_GetRecommendedSize() const override;
    void UI_Draw(glyphon::Glyphon* surface) const override;

private:
    std::wstring text_;
    int alignment_ = kAlignLeft;
    int displayMnemonic_ = -1;
    bool emitLabelGuide_ = false;
};

class UI_StaticImage : public UI_ControlView {
public:
    void SetImageSupplyFunction(const ui::MessageHandler& supply) { supply_ = supply; }
    // The image of the current state from the supply function, or null.
    glyphon::ImageP GetImage() const;
    // (0, 0, image width, image height); empty without an image.
    RectT<float> GetImageRect() const;
    PointT<float> UI_GetRecommendedSize() const override;
    void UI_Draw(glyphon::Glyphon* surface) const override;

private:
    ui::MessageHandler supply_;
};

class UI_OutlineBox : public UI_ControlView {};

class UI_Divider : public UI_ControlView {
public:
    static PointT<float> GetDefaultSize();
};

}  // namespace qelui::controls
