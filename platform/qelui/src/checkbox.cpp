// Check boxes and image check boxes.
#include <qelui/controls/UI_Checkbox.h>

#include <algorithm>
#include <cmath>

#include <qelui/skins/Skins.h>
#include <qelui/standin_metrics.h>
#include <qelui/ui/Theme.h>

namespace qelui::controls {
namespace {
// Colour identifiers of the box: its frame and its mark (checked or mixed).
constexpr int kBoxColorID = 1110;
// Both identifiers are looked up through ui::GetColor at draw time, so a box takes its colours
// from the theme at each paint.
constexpr int kMarkColorID = 1111;

}  // namespace

// Clears the unknown state before comparing, so setting the value already stored still makes the
// box known again. No change message goes out from here; Clicked sends one itself after calling
// this.
void UI_Checkbox::SetValue(CheckboxValue value) {
    SetValueUnknown(false);
    if (value_ == value) return;
    value_ = value;
    UI_Invalidate();
}

void UI_Checkbox::SetText(const std::wstring& text) {
    if (text_ == text) return;
    text_ = text;
    UI_Invalidate();
}

void UI_Checkbox::SetIsOnOffToggle(bool toggle) {
    if (onOffToggle_ == toggle) return;
    onOffToggle_ = toggle;
    UI_Invalidate();
}

// For a toggle the result is the width of the switch, not its height. Callers that need the height
// pass false and get the plain check size. A variation other than medium gets the small metrics.
float UI_Checkbox::GetDefaultCheckSize(bool onOffToggle, int sizeVariation) {
    const bool medium = sizeVariation == SizedComponent::kSizeMedium;
    if (onOffToggle) return medium ? standin_metrics::kSwitchWidthMedium : standin_metrics::kSwitchWidthSmall;
    return medium ? standin_metrics::kCheckSizeMedium : standin_metrics::kCheckSizeSmall;
}

// Rounds the text width up so that the last character is not cut. Without text the gap is dropped
// too, and the width is that of the box alone.
PointT<float> UI_Checkbox::UI_GetRecommendedSize(const glyphon::Glyphon*) const {
    const auto font = GetTextFont();
    const float box = GetDefaultCheckSize(onOffToggle_, GetDesiredSizeVariation());
    const float text = static_cast<float>(std::ceil(font.GetTextWidth(text_)));
    const float width = box + (text_.empty() ? 0.0f : standin_metrics::kCheckTextGap + text);
    // The taller of box and text line decides. A line height of 14.6 counts as trunc(16.6) = 16.
    const float height = std::max(GetDefaultCheckSize(false, GetDesiredSizeVariation()),
                                  static_cast<float>(std::trunc(font.GetLineHeight() + 2.0)));
    return {width, height};
}

// A click on an unknown value gives checked, whatever value_ still holds. With three states the
// cycle is unchecked, checked, mixed, unchecked; with two, a mixed value that was set from outside
// goes to checked and never comes back by clicking.
void UI_Checkbox::Clicked(unsigned) {
    CheckboxValue next = kCheckboxChecked;
    if (!IsValueUnknown()) {
        switch (value_) {
            case kCheckboxUnchecked: next = kCheckboxChecked; break;
            case kCheckboxChecked: next = triState_ ? kCheckboxMixed : kCheckboxUnchecked; break;
            case kCheckboxMixed: next = triState_ ? kCheckboxUnchecked : kCheckboxChecked; break;
        }
    }
    SetValue(next);
    // Sent after the value is stored, so a handler that asks the box reads the new value.
    SendValueChangedMessage();
}

void UI_Checkbox::UI_Draw(glyphon::Glyphon* surface) const {
    if (!surface) return;
    const auto r = UI_GetLocalRectF();
    const float box = GetDefaultCheckSize(onOffToggle_, GetDesiredSizeVariation());
    const float boxHeight = GetDefaultCheckSize(false, GetDesiredSizeVariation());
    // Centred in the height only: a box 12 high in a row of 20 starts at 4.
    const RectT<float> boxRect{0, (r.height - boxHeight) / 2, box, boxHeight};
    surface->FrameRect(boxRect, ui::GetColor(kBoxColorID));
    // An unknown value draws the bare frame, just like an unchecked one.
    if (!IsValueUnknown() && value_ != kCheckboxUnchecked) {
        const float inset = 3;
        RectT<float> mark{boxRect.left + inset, boxRect.top + inset, boxRect.width - 2 * inset,
                          boxRect.height - 2 * inset};
        // The mixed mark is a bar 2 high across the middle: with the box top at 4 and a height of
        // 12 it covers 9 to 11.
        if (value_ == kCheckboxMixed) mark = {mark.left, boxRect.top + boxHeight / 2 - 1, mark.width, 2};
        surface->FillRect(mark, ui::GetColor(kMarkColorID));
    }
    const float left = box + standin_metrics::kCheckTextGap;
    if (!text_.empty())
        surface->DrawText(text_, {left, 0, std::max(0.0f, r.width - left), r.height}, GetTextFont(),
                          ui::GetColor(TextColorID()), kAlignLeft, GetMnemonicLocation());
    UI_Node::UI_Draw(surface);
}

// The down bit stands for the checked or mixed value, not for a pointer holding the control; the
// mask drops the control's own down and disabled bits.
glyphon::ImageP UI_ImageCheckbox::GetImage() const {
    unsigned state = GetControlState() & kStateRollover;
    if (!IsValueUnknown() && GetValue() != kCheckboxUnchecked) state |= kStateDown;
    return AskForPicture(supply_, state);
}

PointT<float> UI_ImageCheckbox::UI_GetRecommendedSize(const glyphon::Glyphon*) const {
    const auto image = GetImage();
    const float inset = likeAButton_ ? 2 * standin_metrics::kImageCheckboxInset : 0.0f;
    if (!image) return {inset, inset};
    return {static_cast<float>(image->GetWidth()) + inset, static_cast<float>(image->GetHeight()) + inset};
}

void UI_ImageCheckbox::UI_Draw(glyphon::Glyphon* surface) const {
    if (!surface) return;
    const auto r = UI_GetLocalRectF();
    const RectT<float> face{0, 0, r.width, r.height};
    if (likeAButton_) surface->FrameRect(face, ui::GetColor(kBoxColorID));
    if (const auto image = GetImage()) {
        RectT<float> at = face;
        // A picture that is not fitted keeps its own size and is centred. One larger than the
        // control hangs over evenly: 24 wide in 16 gives a left edge of -4.
        if (!fitImage_) {
            const auto w = static_cast<float>(image->GetWidth());
            const auto h = static_cast<float>(image->GetHeight());
            at = {(r.width - w) / 2, (r.height - h) / 2, w, h};
        }
        surface->DrawImage(*image, at, UI_IsEnabled() ? 1.0f : 0.5f);
    }
    UI_Node::UI_Draw(surface);
}

}  // namespace qelui::controls
