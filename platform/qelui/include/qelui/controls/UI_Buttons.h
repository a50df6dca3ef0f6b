#pragma once
// Push buttons: the button base with its appearance, bevel and border settings, and the
// text, picture, picture-text and hot-text buttons. Sizes come from the font model and the
// button sizes of qelui/standin_metrics.h.
#include <cstdint>
#include <map>
#include <string>

#include <qelui/controls/UI_ControlView.h>

namespace qelui::ui {
class Theme;
}

namespace qelui::controls {

enum ButtonValue : std::int32_t { kButtonOff = 0, kButtonOn = 1, kButtonMixed = 2 };

class UI_Button;

// What a control-like part is drawn with: its control-state flags (UI_ControlView's down,
// rollover, disabled), its rectangle in the surface's coordinates, the control whose colour
// change map its colour identifiers go through (UI_GetColorFromChangeMap; none maps every
// identifier to itself) and the theme that resolves them (none: the current theme).
class DrawParameters {
public:
    DrawParameters() = default;
    // The control's state, its own rectangle (0, 0, width, height), its change map and its theme.
    explicit DrawParameters(const UI_ControlView& control);

    unsigned GetControlState() const { return state_; }
    void SetControlState(unsigned state) { state_ = state; }
    const RectT<float>& GetRect() const { return rect_; }
    void SetRect(const RectT<float>& rect) { rect_ = rect; }
    const ui::UI_Node* GetColorChangeMap() const { return changeMap_; }
    void SetColorChangeMap(const ui::UI_Node* control) { changeMap_ = control; }
    const ui::Theme& GetTheme() const;
    void SetTheme(const ui::Theme& theme) { theme_ = &theme; }
    // The theme's colour for the identifier, mapped through the change map.
    glyphon::ColorRGBA GetColor(int colorId) const;

private:
    unsigned state_ = 0;
    RectT<float> rect_{};
    const ui::UI_Node* changeMap_ = nullptr;
    const ui::Theme* theme_ = nullptr;
};

// The part of a button inside its frame; UI_Button::Draw asks it to paint after the frame,
// with the parameters' state and rectangle, the surface's state saved around the call.
class DrawButtonFace {
public:
    virtual ~DrawButtonFace() = default;
    virtual void DrawFace(unsigned state, const RectT<float>& rect, glyphon::Glyphon* surface) const = 0;
};

// The parameters of a button frame (UI_Button::Draw). Default-made: the outline only (no
// container, not selected, not semi-rounded), no face, state 0, an empty rectangle.
class DrawButtonParameters : public DrawParameters {
public:
    // The bits of a recorded frame's DrawOp::buttonFlags.
    enum Flag : unsigned { kContainer = 1, kOutline = 2, kSelectedAppearance = 4, kSemiRounded = 8 };

    DrawButtonParameters() = default;
    // A control's parameters (DrawParameters), container and outline drawn.
    explicit DrawButtonParameters(const UI_ControlView& control);
    // A button's parameters: the container unless the button is quiet, the outline as the
    // button's border settings say (never, always, else unless quiet).
    explicit DrawButtonParameters(const UI_Button& button);

    void SetDrawContainer(bool draw) { Set(kContainer, draw); }
    bool GetDrawContainer() const { return flags_ & kContainer; }
    void SetDrawOutline(bool draw) { Set(kOutline, draw); }
    bool GetDrawOutline() const { return flags_ & kOutline; }
    void SetSelectedAppearance(bool selected) { Set(kSelectedAppearance, selected); }
    bool GetSelectedAppearance() const { return flags_ & kSelectedAppearance; }
    void SetSemiRounded(bool semiRounded) { Set(kSemiRounded, semiRounded); }
    bool GetSemiRounded() const { return flags_ & kSemiRounded; }
    unsigned GetFlags() const { return flags_; }
    // The face is not held: it must outlive the draw.
    void SetDrawButtonFace(const DrawButtonFace* face) { face_ = face; }
    const DrawButtonFace* GetDrawButtonFace() const { return face_; }

private:
    void Set(Flag flag, bool on) { flags_ = on ? flags_ | flag : flags_ & ~static_cast<unsigned>(flag); }
    unsigned flags_ = kOutline;
    const DrawButtonFace* face_ = nullptr;
};

class UI_Button : public UI_ControlView,
                  public QuietComponent,
                  public EmphasizedComponent,
                  public SelectableComponent,
                  public HoldIconComponent {
public:
    // The rounding of the face's corners; stored.
    void SetCornerRadius(float radius) { cornerRadius_ = radius; }
    float GetCornerRadius() const { return cornerRadius_; }
    // Colour identifiers of the face: kFaceColorID + chrome type, the default face, the border.
    static constexpr int kFaceColorID = 1100;
    static constexpr int kDefaultFaceColorID = 1120;
    static constexpr int kBorderColorID = 1121;

    void SetValue(ButtonValue value) { value_ = value; }
    ButtonValue GetValue() const { return value_; }

    // When the change message goes out: at the press with notify-on-down (unless notification
    // on mouse-up is set, which wins), else at the release inside. A click sends one either way;
    // the button is down (GetControlState) during the press.
    void SetNotifyOnDown(bool onDown) { notifyOnDown_ = onDown; }
    bool GetNotifyOnDown() const { return notifyOnDown_; }
    void SetNotificationOnMouseDown(bool onDown) { notifyOnDown_ = onDown; }
    void SetNotificationOnMouseUp(bool onUp) { notifyOnUp_ = onUp; }
    bool GetNotificationOnMouseUp() const { return notifyOnUp_; }
    // Sends a UI_ButtonChangedMessage to every change handler.
    virtual void SendButtonChangedMessage(unsigned modifiers);
    // Spring loaded: on while pressed, with a change message at the press and another at
    // the release (off again). Not spring loaded: each click toggles the value between off
    // and on, then sends one message. Neither set (a push button): the value is left alone
    // and one message goes out.
    void SetSpringLoaded(bool springLoaded) { springLoaded_ = springLoaded ? 1 : 0; }
    bool IsSpringLoaded() const { return springLoaded_ == 1; }

    // Appearance: chrome type codes 0 call to action, 1 primary, 2 quiet primary, 3 secondary,
    // 4 quiet secondary, 5 negative, 6 quiet negative, 7 over background, 8 quiet over
    // background, 9 action, 10 quiet action.
    void SetButtonChromeType(int chromeType) { chromeType_ = chromeType; }
    int GetButtonChromeType() const { return chromeType_; }
    void SetDefaultAppearance(bool isDefault) { defaultAppearance_ = isDefault; }
    bool GetDefaultAppearance() const { return defaultAppearance_; }
    void SetCommitAppearance(bool commit) { commitAppearance_ = commit; }
    bool GetCommitAppearance() const { return commitAppearance_; }
    // The component settings; the size variation and the quiet look follow the components' setters.
    ButtonComponents& GetButtonComponents() { return components_; }
    const ButtonComponents& GetButtonComponents() const { return components_; }
    void SetDesiredSizeVariation(int variation) override;
    void SetIsQuiet(bool quiet) override;

    void SetDrawInnerBevelOutline(bool draw) { innerBevel_ = draw; }
    bool GetDrawInnerBevelOutline() const { return innerBevel_; }
    void SetDrawOuterBevelOutline(bool draw) { outerBevel_ = draw; }
    bool GetDrawOuterBevelOutline() const { return outerBevel_; }
    void SetInsetUndrawnSpace(bool inset) { insetUndrawn_ = inset; }
    bool GetInsetUndrawnSpace() const { return insetUndrawn_; }

    // The border: by default drawn as the look decides; "never" and "always" exclude each other.
    void SetDisplayBorderNever(bool never);
    bool ShouldDisplayBorderNever() const { return borderNever_; }
    void SetDisplayBorderAlways(bool always);
    bool ShouldDisplayBorderAlways() const { return borderAlways_; }

    // The tooltip shown while exactly those modifier keys are held.
    void InsertModifiedToolTip(ModifierFlags modifiers, const std::wstring& text);
    // The tooltip for the modifier keys held now (utility::GetCurrentModKeys).
    std::wstring GetDisplayedToolTip() const;

    void UI_Draw(glyphon::Glyphon* surface) const override;
    bool UI_DoKeyboardEvent(ui::UI_Node*, const ui::KeyboardEvent& event) override { return ClickOnSpace(event); }

    // Colour identifiers of a drawn frame (Draw): the container, a selected one's, the outline.
    static constexpr int kFrameContainerColorID = 1122;
    static constexpr int kFrameSelectedColorID = 1123;
    static constexpr int kFrameOutlineColorID = 1124;
    // Draws a button frame: records one DrawOp::kButtonFrame with the parameters' rectangle,
    // state and flags, its colour the container's (the selected one's with the selected
    // appearance) even when no container is drawn; then fills the container when the flag is
    // set, frames the outline when that flag is set, and asks the face, when there is one, to
    // paint inside the rectangle. Colours go through the parameters' change map and theme.
    static void Draw(const DrawButtonParameters& parameters, glyphon::Glyphon* surface);

protected:
    void Clicked(unsigned modifiers) override;
    // A press and a release over the button click it: the message goes out at the release.
    PointerClick GetPointerClick() const override { return kClickOnRelease; }
    // The face and, unless never, the border, in the control's rectangle.
    void DrawFace(glyphon::Glyphon* surface) const;
    // The entry for the modifier keys held now, or null.
    static const std::wstring* ForHeldKeys(const std::map<unsigned char, std::wstring>& entries);

private:
    float cornerRadius_ = -1;
    ButtonValue value_ = kButtonOff;
    bool notifyOnDown_ = false;
    bool notifyOnUp_ = false;
    int springLoaded_ = -1;  // -1 never set
    int chromeType_ = 1;
    bool defaultAppearance_ = false;
    bool commitAppearance_ = false;
    ButtonComponents components_;
    bool innerBevel_ = false;
    bool outerBevel_ = false;
    bool insetUndrawn_ = false;
    bool borderNever_ = false;
    bool borderAlways_ = false;
    std::map<unsigned char, std::wstring> modifiedToolTips_;
};

class UI_TextButton : public UI_Button, public UI_TextControlBase {
public:
    UI_TextButton() = default;
    explicit UI_TextButton(const std::wstring& text) : text_(text) {}
    void SetText(const std::wstring& text);
    const std::wstring& GetText() const { return text_; }
    // The text shown while exactly those modifier keys are held.
    void InsertModifiedName(ModifierFlags modifiers, const std::wstring& text);
    // The text for the modifier keys held now.
    const std::wstring& GetDisplayedText() const;

    // Width: the widest line of the text in the UI font at the size and style, rounded up,
    // plus the padding; height: the button height of the components' size variation, or,
    // for a text of several lines, the lines' height plus 4 when that is more. Without a supplier the
    // debug assertion "supplierP" and the padding alone.
    static PointT<float> UI_GetRecommendedSize(const glyphon::SupplierInterface* supplier, const std::wstring& text,
                                               float fontSize, const std::wstring& style,
                                               const ButtonComponents& components);
    // The width a button needs to show the text: the recommended width.
    static float UI_GetMinimumWidth(const glyphon::SupplierInterface* supplier, const std::wstring& text,
                                    float fontSize, const std::wstring& style, const ButtonComponents& components);
    // The recommended size of the button's own text, font and components.
    PointT<float> UI_GetRecommendedSize(const glyphon::Glyphon* surface = nullptr) const override;
    void UI_Draw(glyphon::Glyphon* surface) const override;

private:
    std::wstring text_;
    std::map<unsigned char, std::wstring> modifiedNames_;
};

class UI_PictureButton : public UI_Button, public ColorizableImage {
public:
    void SetImageSupplyFunction(const ui::MessageHandler& supply) { supply_ = supply; }
    // The picture of the current state. The request carries the modifier keys held when a
    // modified picture was inserted for them, else none.
    glyphon::ImageP GetImage() const;
    void SetImageBaseName(const std::string& name) { baseName_ = name; }
    const std::string& GetImageBaseName() const { return baseName_; }
    // The button asks for a picture under those modifier keys while they are held.
    void InsertModifiedPicture(ModifierFlags modifiers);
    // (0, 0, image width, image height); empty without an image.
    RectT<int> GetImageRect() const;
    // The button's rectangle at the origin: a positive width or height is taken as it is,
    // else the image's plus the padding.
    static RectT<float> GetMorrinVespAdapterSize(const RectT<float>& imageRect, float padding, float width,
                                                 float height);
    // The image with the inset on each side.
    PointT<float> UI_GetRecommendedSize(const glyphon::Glyphon* surface = nullptr) const override;
    void UI_Draw(glyphon::Glyphon* surface) const override;

private:
    ui::MessageHandler supply_;
    std::string baseName_;
    std::vector<unsigned char> modifiedPictures_;
};

// Image and text side by side; alignments 0 left, 1 centre, 2 right.
class UI_PictureTextButton : public UI_TextButton, public ColorizableImage {
public:
    void SetImageSupplyFunction(const ui::MessageHandler& supply) { supply_ = supply; }
    // The picture of the current state; the request carries the modifier keys held now.
    glyphon::ImageP GetImage() const;
    void SetImageAndTextAlignment(int alignment) { alignment_ = alignment; }
    int GetImageAndTextAlignment() const { return alignment_; }
    void SetImageOffsetAdjustment(const PointT<float>& offset) { imageOffset_ = offset; }
    const PointT<float>& GetImageOffsetAdjustment() const { return imageOffset_; }
    // The icon type the pictures are asked for: the theme's.
    int GetIconType() const;
    static float GetDefaultSpacing();

    // Width: padding + image width + spacing (when there are both an image and a text) + text
    // width; height: the button height, or the image's with the inset when higher.
    static PointT<float> UI_GetRecommendedSize(const glyphon::SupplierInterface* supplier,
                                               const glyphon::ImageInterface* image, const std::wstring& text,
                                               float fontSize, float spacing, const std::wstring& style,
                                               const ButtonComponents& components);
    PointT<float> UI_GetRecommendedSize(const glyphon::Glyphon* surface = nullptr) const override;
    void UI_Draw(glyphon::Glyphon* surface) const override;

private:
    ui::MessageHandler supply_;
    int alignment_ = 1;
    PointT<float> imageOffset_;
};

// A text drawn as a link, without a face.
class UI_HotTextButton : public UI_TextButton {
public:
    static constexpr int kLinkColorID = 1122;

    // The text in the theme's font at the size, rounded up, by a label's height
    // (trunc(ascent + descent + 2)).
    static PointT<float> UI_GetRecommendedSize(const glyphon::SupplierInterface* supplier, const ui::Theme& theme,
                                               const std::wstring& text, float fontSize);
    PointT<float> UI_GetRecommendedSize(const glyphon::Glyphon* surface = nullptr) const override;
    void UI_Draw(glyphon::Glyphon* surface) const override;
};

}  // namespace qelui::controls
