// Push buttons: appearance, clicks, and the sizes of the button kinds.
#include <qelui/controls/UI_Buttons.h>

#include <algorithm>
#include <cmath>

#include <qelcore/string/Conversions.h>
#include <qelui/controls/UI_ColorChangeMap.h>
#include <qelui/skins/Skins.h>
#include <qelui/standin_metrics.h>
#include <qelui/ui/Events.h>
#include <qelui/ui/Theme.h>

namespace qelui::controls {
namespace {
// Narrowed to the key type of the modifier tables, so that lookups compare like with like.
unsigned char heldKeys() { return static_cast<unsigned char>(utility::GetCurrentModKeys()); }

float buttonHeight(const ButtonComponents& components) {
    return components.GetSizeVariation() == SizedComponent::kSizeMedium ? standin_metrics::kButtonHeightMedium
                                                                        : standin_metrics::kButtonHeight;
}

// The width of the text in the UI font at the size and style, rounded up; 0 without a
// supplier (after the font's assertion).
float textWidth(const glyphon::SupplierInterface* supplier, const std::wstring& fontName, const std::wstring& text,
                float fontSize, const std::wstring& style) {
    const auto font = glyphon::FontP::New(supplier, fontName, qelcore::string::UTF16to8(style), fontSize);
    return font ? static_cast<float>(std::ceil(font->GetTextWidth(text))) : 0.0f;
}


// Drawing uses the control's own coordinates, so the position within the parent is dropped and
// only the size is kept.
RectT<float> faceRect(const ui::UI_Node& node) {
    const auto r = node.UI_GetLocalRectF();
    return {0, 0, r.width, r.height};
}

// The image at its own size, centred in the rectangle and moved by the offset.
RectT<float> centred(const glyphon::ImageInterface& image, const RectT<float>& in, const PointT<float>& offset = {}) {
    // An image 16 wide in an area 40 wide starts 12 from its left. One that is larger than the
    // area gets a negative offset and sticks out equally on both sides.
    const auto w = static_cast<float>(image.GetWidth());
    const auto h = static_cast<float>(image.GetHeight());
    return {in.left + (in.width - w) / 2 + offset.x, in.top + (in.height - h) / 2 + offset.y, w, h};
}
}  // namespace

void UI_Button::SendButtonChangedMessage(unsigned modifiers) {
    UI_ButtonChangedMessage message(this, modifiers);
    SendControlMessages(message);
}

// The variation is kept twice: in the base class and in the components from which the recommended
// height is worked out. Setting only one would let them disagree.
void UI_Button::SetDesiredSizeVariation(int variation) {
    UI_ControlView::SetDesiredSizeVariation(variation);
    components_.SetSizeVariation(variation);
}

void UI_Button::SetIsQuiet(bool quiet) {
    QuietComponent::SetIsQuiet(quiet);
    components_.SetQuiet(quiet);
}

// Never and always exclude each other: switching one on switches the other off, while switching
// one off leaves the other as it was.
void UI_Button::SetDisplayBorderNever(bool never) {
    borderNever_ = never;
    if (never) borderAlways_ = false;
}

void UI_Button::SetDisplayBorderAlways(bool always) {
    borderAlways_ = always;
    if (always) borderNever_ = false;
}

// A second text for the same modifiers replaces the first.
void UI_Button::InsertModifiedToolTip(ModifierFlags modifiers, const std::wstring& text) {
    modifiedToolTips_[modifiers.Value()] = text;
}

// The held keys must match an entry exactly, so a text for Shift is not found while Shift and
// Control are both down. The result points into the map and is valid only as long as that entry
// is.
const std::wstring* UI_Button::ForHeldKeys(const std::map<unsigned char, std::wstring>& entries) {
    auto it = entries.find(heldKeys());
    return it == entries.end() ? nullptr : &it->second;
}

std::wstring UI_Button::GetDisplayedToolTip() const {
    const std::wstring* modified = ForHeldKeys(modifiedToolTips_);
    return modified ? *modified : UI_GetToolTip();
}

// The press, then the release inside; one message, at the press or at the release.
void UI_Button::Clicked(unsigned modifiers) {
    if (springLoaded_ == 1) {  // on for the press, off again at the release
        // The state to return to, without the disabled flag; it is put back both after a normal
        // press and when a handler throws.
        const unsigned resting = GetControlState() & ~static_cast<unsigned>(kStateDisabled);
        SetControlStateFlags(resting | kStateDown);
        value_ = kButtonOn;
        try {
            SendButtonChangedMessage(modifiers);
        } catch (...) {
            // A handler that throws must not leave the button down and on. Both are reset before
            // the exception travels on, and the message for off is not sent.
            SetControlStateFlags(resting);
            value_ = kButtonOff;
            throw;
        }
        SetControlStateFlags(resting);
        value_ = kButtonOff;
        SendButtonChangedMessage(modifiers);
        return;
    }
    // Flipped before any message, so the handler reads the new value; a handler that throws does
    // not undo it.
    if (springLoaded_ == 0) value_ = value_ == kButtonOn ? kButtonOff : kButtonOn;
    const unsigned before = GetControlState() & ~static_cast<unsigned>(kStateDisabled);
    // The message goes out at the press only if the press alone is asked for; with both flags set,
    // or neither, it waits for the release.
    const bool atPress = notifyOnDown_ && !notifyOnUp_;
    SetControlStateFlags(before | kStateDown);
    if (atPress) {
        try {
            SendButtonChangedMessage(modifiers);
        } catch (...) {
            SetControlStateFlags(before);
            throw;
        }
    }
    // The button is up again before the release message, so its handler sees the resting state.
    SetControlStateFlags(before);
    if (!atPress) SendButtonChangedMessage(modifiers);
}

void UI_Button::DrawFace(glyphon::Glyphon* surface) const {
    const auto face = faceRect(*this);
    // The chrome type is an offset from the first face colour, so type 2 uses kFaceColorID + 2;
    // the default appearance overrides it.
    const int faceColor = defaultAppearance_ ? kDefaultFaceColorID : kFaceColorID + chromeType_;
    if (!GetIsQuiet()) surface->FillRect(face, ui::GetColor(faceColor));
    // Never wins over always, and always draws the border even on a quiet button; without either,
    // only a button that is not quiet gets one.
    if (!borderNever_ && (borderAlways_ || !GetIsQuiet())) surface->FrameRect(face, ui::GetColor(kBorderColorID));
}

// The state and rectangle are taken at construction, but the change map and theme are kept as
// pointers to the control's own, so the parameters must not outlive the control.
DrawParameters::DrawParameters(const UI_ControlView& control)
    : state_(control.GetControlState()),
      rect_(faceRect(control)),
      changeMap_(&control),
      theme_(&control.UI_GetCurrentTheme()) {}

const ui::Theme& DrawParameters::GetTheme() const { return theme_ ? *theme_ : ui::Theme::Get(); }

glyphon::ColorRGBA DrawParameters::GetColor(int colorId) const {
    // The colour ID passes through the control's change map first, so a control can swap single
    // colours without a theme of its own.
    return GetTheme().GetColor(UI_GetColorFromChangeMap(changeMap_, colorId));
}

DrawButtonParameters::DrawButtonParameters(const UI_ControlView& control) : DrawParameters(control) {
    SetDrawContainer(true);
    SetDrawOutline(true);
}

// The same rule as in DrawFace: quiet removes the container, and the outline follows the never and
// always flags.
DrawButtonParameters::DrawButtonParameters(const UI_Button& button) : DrawParameters(button) {
    SetDrawContainer(!button.GetIsQuiet());
    SetDrawOutline(!button.ShouldDisplayBorderNever() && (button.ShouldDisplayBorderAlways() || !button.GetIsQuiet()));
}

void UI_Button::Draw(const DrawButtonParameters& parameters, glyphon::Glyphon* surface) {
    if (!surface) return;
    const auto& rect = parameters.GetRect();
    const auto container =
        parameters.GetColor(parameters.GetSelectedAppearance() ? kFrameSelectedColorID : kFrameContainerColorID);
    // The frame is recorded first, with the state and flags that the plain fill and outline after
    // it do not carry.
    glyphon::DrawOp frame{glyphon::DrawOp::kButtonFrame, rect, container, {}, {}, 0, 0, -1, {}, 1};
    frame.state = parameters.GetControlState();
    frame.buttonFlags = parameters.GetFlags();
    surface->Record(std::move(frame));
    if (parameters.GetDrawContainer()) surface->FillRect(rect, container);
    if (parameters.GetDrawOutline()) surface->FrameRect(rect, parameters.GetColor(kFrameOutlineColorID));
    if (const auto* face = parameters.GetDrawButtonFace()) {
        // Save and Restore keep whatever the face changes on the surface from reaching later
        // drawing.
        surface->Save();
        face->DrawFace(parameters.GetControlState(), rect, surface);
        surface->Restore();
    }
}

void UI_Button::UI_Draw(glyphon::Glyphon* surface) const {
    if (!surface) return;
    DrawFace(surface);
    UI_Node::UI_Draw(surface);
}

void UI_TextButton::SetText(const std::wstring& text) {
    if (text_ == text) return;
    text_ = text;
    UI_Invalidate();
}

void UI_TextButton::InsertModifiedName(ModifierFlags modifiers, const std::wstring& text) {
    modifiedNames_[modifiers.Value()] = text;
}

// Returns a reference to either the stored text or a map entry, so it should not be kept across
// changes to them.
const std::wstring& UI_TextButton::GetDisplayedText() const {
    const std::wstring* modified = ForHeldKeys(modifiedNames_);
    return modified ? *modified : text_;
}

PointT<float> UI_TextButton::UI_GetRecommendedSize(const glyphon::SupplierInterface* supplier,
                                                   const std::wstring& text, float fontSize,
                                                   const std::wstring& style, const ButtonComponents& components) {
    // A text of several lines makes the button taller than the size variation's height.
    const auto lines = static_cast<float>(1 + std::count(text.begin(), text.end(), L'\n'));
    float height = buttonHeight(components);
    if (lines > 1) {
        const auto font = glyphon::FontP::New(supplier, ui::GetFontName(0), qelcore::string::UTF16to8(style), fontSize);
        // The height only grows: with a line height of 12, two lines need 28, which counts only if
        // it exceeds the standard height. Without a font the standard height stays.
        if (font) height = std::max(height, lines * static_cast<float>(font->GetLineHeight()) + 4);
    }
    return {textWidth(supplier, ui::GetFontName(0), text, fontSize, style) + standin_metrics::kButtonPadding, height};
}

float UI_TextButton::UI_GetMinimumWidth(const glyphon::SupplierInterface* supplier, const std::wstring& text,
                                        float fontSize, const std::wstring& style,
                                        const ButtonComponents& components) {
    return UI_GetRecommendedSize(supplier, text, fontSize, style, components).x;
}

// Measures text_ rather than the displayed text, so the recommended size does not change while
// modifier keys are held.
PointT<float> UI_TextButton::UI_GetRecommendedSize(const glyphon::Glyphon*) const {
    const auto supplier = glyphon::NewOSSupplier();
    return UI_GetRecommendedSize(supplier.get(), text_, GetFontSize(), GetFontStyleName(), GetButtonComponents());
}

void UI_TextButton::UI_Draw(glyphon::Glyphon* surface) const {
    if (!surface) return;
    DrawFace(surface);
    surface->DrawText(GetDisplayedText(), faceRect(*this), GetTextFont(), ui::GetColor(TextColorID()),
                      kAlignCenter, GetMnemonicLocation());
    UI_Node::UI_Draw(surface);
}

glyphon::ImageP UI_PictureButton::GetImage() const {
    const unsigned char held = heldKeys();
    const bool modified = std::find(modifiedPictures_.begin(), modifiedPictures_.end(), held) != modifiedPictures_.end();
    // The held keys are passed on only if a picture was registered for exactly that combination,
    // otherwise 0. Of the state, the supplier is given just the down and rollover flags.
    return AskForPicture(supply_, GetControlState() & (kStateDown | kStateRollover), modified ? held : 0u);
}

void UI_PictureButton::InsertModifiedPicture(ModifierFlags modifiers) {
    if (std::find(modifiedPictures_.begin(), modifiedPictures_.end(), modifiers.Value()) == modifiedPictures_.end())
        modifiedPictures_.push_back(modifiers.Value());
}

// Without a picture the rectangle is empty, so the recommended size shrinks to the insets alone.
RectT<int> UI_PictureButton::GetImageRect() const {
    const auto image = GetImage();
    if (!image) return {};
    return {0, 0, image->GetWidth(), image->GetHeight()};
}

RectT<float> UI_PictureButton::GetMorrinVespAdapterSize(const RectT<float>& imageRect, float padding, float width,
                                                        float height) {
    // A positive width or height is used as it is, and any other is replaced by the image's size
    // plus padding. A 16 by 16 image with padding 4, width 0 and height 30 gives 20 by 30.
    return {0, 0, width > 0 ? width : imageRect.width + padding, height > 0 ? height : imageRect.height + padding};
}

PointT<float> UI_PictureButton::UI_GetRecommendedSize(const glyphon::Glyphon*) const {
    const auto r = GetImageRect();
    const float inset = 2 * standin_metrics::kPictureButtonInset;
    return {static_cast<float>(r.width) + inset, static_cast<float>(r.height) + inset};
}

void UI_PictureButton::UI_Draw(glyphon::Glyphon* surface) const {
    if (!surface) return;
    DrawFace(surface);
    // A disabled button shows its picture at half opacity.
    if (const auto image = GetImage()) surface->DrawImage(*image, centred(*image, faceRect(*this)), UI_IsEnabled() ? 1.0f : 0.5f);
    UI_Node::UI_Draw(surface);
}

glyphon::ImageP UI_PictureTextButton::GetImage() const {
    // Passes the held keys on unfiltered, unlike UI_PictureButton, which passes only registered
    // combinations.
    return AskForPicture(supply_, GetControlState() & (kStateDown | kStateRollover), heldKeys());
}

int UI_PictureTextButton::GetIconType() const { return ui::GetIconType(); }

float UI_PictureTextButton::GetDefaultSpacing() { return standin_metrics::kPictureTextSpacing; }

PointT<float> UI_PictureTextButton::UI_GetRecommendedSize(const glyphon::SupplierInterface* supplier,
                                                          const glyphon::ImageInterface* image,
                                                          const std::wstring& text, float fontSize, float spacing,
                                                          const std::wstring& style,
                                                          const ButtonComponents& components) {
    const float text_width = text.empty() ? 0.0f : textWidth(supplier, ui::GetFontName(0), text, fontSize, style);
    float width = standin_metrics::kButtonPadding + text_width;
    float height = buttonHeight(components);
    if (image) {
        // Spacing counts only between an image and a text: an image 16 wide, a text of 40 and a
        // spacing of 4 add up to 60 plus the button padding.
        width += static_cast<float>(image->GetWidth()) + (text.empty() ? 0.0f : spacing);
        height = std::max(height, static_cast<float>(image->GetHeight()) + 2 * standin_metrics::kPictureButtonInset);
    }
    return {width, height};
}

PointT<float> UI_PictureTextButton::UI_GetRecommendedSize(const glyphon::Glyphon*) const {
    const auto supplier = glyphon::NewOSSupplier();
    // The size uses the same default spacing as UI_Draw; if the two differed, the text would get
    // more or less room than was measured.
    const auto image = GetImage();
    return UI_GetRecommendedSize(supplier.get(), image.get(), GetText(), GetFontSize(), GetDefaultSpacing(),
                                 GetFontStyleName(), GetButtonComponents());
}

void UI_PictureTextButton::UI_Draw(glyphon::Glyphon* surface) const {
    if (!surface) return;
    DrawFace(surface);
    const auto face = faceRect(*this);
    RectT<float> textArea = face;
    if (const auto image = GetImage()) {
        const auto w = static_cast<float>(image->GetWidth());
        // The image's slot starts half the padding from the left and is as wide as the image, so
        // centring matters only vertically, apart from the image offset.
        const RectT<float> slot{standin_metrics::kButtonPadding / 2, 0, w, face.height};
        surface->DrawImage(*image, centred(*image, slot, imageOffset_), UI_IsEnabled() ? 1.0f : 0.5f);
        const float left = slot.left + w + GetDefaultSpacing();
        // The text gets what is left to the right of the image; on a button too narrow for both,
        // the width stops at 0 instead of turning negative.
        textArea = {left, 0, std::max(0.0f, face.width - left), face.height};
    }
    surface->DrawText(GetDisplayedText(), textArea, GetTextFont(), ui::GetColor(TextColorID()),
                      alignment_ == 0 ? kAlignLeft : alignment_ == 2 ? kAlignRight : kAlignCenter,
                      GetMnemonicLocation());
    UI_Node::UI_Draw(surface);
}

PointT<float> UI_HotTextButton::UI_GetRecommendedSize(const glyphon::SupplierInterface* supplier,
                                                      const ui::Theme& theme, const std::wstring& text,
                                                      float fontSize) {
    const auto font = glyphon::FontP::New(supplier, theme.GetFontName(), "", fontSize);
    // Without a font there is no text width to give, but the label height still keeps the line's
    // place.
    if (!font) return {0, standin_metrics::kLabelHeight};
    return {static_cast<float>(std::ceil(font->GetTextWidth(text))),
            static_cast<float>(std::trunc(font->GetLineHeight() + 2.0))};
}

PointT<float> UI_HotTextButton::UI_GetRecommendedSize(const glyphon::Glyphon*) const {
    const auto supplier = glyphon::NewOSSupplier();
    return UI_GetRecommendedSize(supplier.get(), UI_GetCurrentTheme(), GetText(), GetFontSize());
}

// Draws no face or border, only left-aligned text, in the link colour while enabled and in the
// skin's disabled text colour otherwise.
void UI_HotTextButton::UI_Draw(glyphon::Glyphon* surface) const {
    if (!surface) return;
    surface->DrawText(GetDisplayedText(), faceRect(*this), GetTextFont(),
                      ui::GetColor(UI_IsEnabled() ? kLinkColorID : skins::core::utilities::kDefaultTextDisabledColorID),
                      kAlignLeft, GetMnemonicLocation());
    UI_Node::UI_Draw(surface);
}

}  // namespace qelui::controls
