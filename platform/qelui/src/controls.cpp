// Control bases, messages and the standard controls.
#include <qelui/controls/UI_Controls.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include <qelcore/debug/Debug.h>
#include <qelui/skins/Skins.h>
#include <qelui/standin_metrics.h>
#include <qelui/ui/Events.h>
#include <qelui/ui/InputCapture.h>
#include <qelui/ui/Theme.h>
#include <qelui/ui/UI_NodeManager.h>

#include "qelui_standin.h"

namespace qelui::controls {
namespace {
// Turns pointer and keyboard input on controls into clicks, and clicks into messages for the
// registered handlers. A press either clicks at once or starts a capture that clicks at the
// release; both ways, and the space key, meet in SimulateClick, which calls Clicked. Pictures are
// not stored: a control asks its supply handler for one each time, passing its state. The static
// text and image controls build their measuring and drawing on this.
void callAll(const std::vector<ui::MessageHandler>& handlers, ui::Message& message) {
    const auto snapshot = handlers;  // a handler may add or remove handlers
    for (const auto& handler : snapshot)
        if (handler && *handler) (*handler)(&message);
}
}  // namespace

UI_ControlMessage::UI_ControlMessage(UI_ControlView* control) : ui::Message(control) {}
// Null when the sender is not a control.
UI_ControlView* UI_ControlMessage::GetControl() const { return dynamic_cast<UI_ControlView*>(GetSender()); }

const UI_ControlView* UI_ConstControlMessage::GetControl(const ui::Message* message) {
    return message ? dynamic_cast<const UI_ControlView*>(message->GetSender()) : nullptr;
}

UI_PictureSupplyMessage::UI_PictureSupplyMessage(UI_ControlView* control, unsigned stateFlags, int iconType,
                                                 unsigned modifiers)
    : UI_ControlMessage(control), state_(stateFlags), iconType_(iconType), modifiers_(modifiers) {}

// Strips the markers and notes where the mnemonic ends up in the stripped text: "Save && E&xit"
// becomes "Save & Exit" with location 8 and mnemonic x. Later single markers and one at the very
// end are dropped. Without a mnemonic the location is -1 and the character 0.
void UI_ControlView::UI_ProcessStringAndSetMnemonic(const std::wstring& text, std::wstring& processed) {
    std::wstring out;
    int location = -1;
    wchar_t mnemonic = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != L'&') {
            out += text[i];
            continue;
        }
        if (i + 1 < text.size() && text[i + 1] == L'&') {  // "&&" stands for "&"
            out += L'&';
            ++i;
        } else if (i + 1 < text.size() && location < 0) {  // the first marked character
            location = static_cast<int>(out.size());
            mnemonic = text[i + 1];
        }
    }
    mnemonicLocation_ = location;
    mnemonic_ = mnemonic;
    // Written last, so the same string may be passed as text and as processed.
    processed = out;
}

void UI_ControlView::NotifyWhenChanged(const ui::MessageHandler& handler) {
    if (handler) changeHandlers_.push_back(handler);
}

void UI_ControlView::NotifyHover(const ui::MessageHandler& handler) {
    if (handler) hoverHandlers_.push_back(handler);
}

void UI_ControlView::SendHover(int action) {
    UI_HoverMessage message(this, action);
    callAll(hoverHandlers_, message);
}

void UI_ControlView::SendValueChangedMessage() {
    UI_ControlChangedMessage message(this);
    callAll(changeHandlers_, message);
}

void UI_ControlView::SendControlMessages(ui::Message& message) const { callAll(changeHandlers_, message); }

// The disabled bit is worked out from the node on each call. Code that writes the flags back has
// to mask it out, or it would be stored and outlast the disabling.
unsigned UI_ControlView::GetControlState() const { return stateFlags_ | (UI_IsEnabled() ? 0u : kStateDisabled); }

PointT<float> UI_ControlView::UI_GetRecommendedSize(const glyphon::Glyphon*) const {
    const auto r = UI_GetLocalRectF();
    return {r.width, r.height};
}

void UI_ControlView::SimulateClick(unsigned modifiers) {
    if (!UI_IsEnabled() || !UI_IsVisible()) return;
    // Without a use count no hold is taken, since dropping a first count again could delete the
    // control.
    const ui::UI_NodeP keep(GetUseCount() > 0 ? this : nullptr);  // a handler may release it
    struct HeldKeys {  // the keys are held for the click, also when a handler throws
        // Initialized before the constructor's body runs, so it reads the keys as they were before
        // the click.
        unsigned before = utility::GetCurrentModKeys();
        explicit HeldKeys(unsigned keys) { standin::SetCurrentModKeys(keys); }
        ~HeldKeys() { standin::SetCurrentModKeys(before); }
        HeldKeys(const HeldKeys&) = delete;
        HeldKeys& operator=(const HeldKeys&) = delete;
    } held(modifiers);
    Clicked(modifiers);
}

void UI_ControlView::Clicked(unsigned) { SendValueChangedMessage(); }

namespace {
// A control held down by the pointer: a primary release over it clicks it when the capture
// was made so; the control comes up at the release, or when the capture ends otherwise.
class PressCapture : public ui::InputCapture {
public:
    PressCapture(UI_ControlView* control, const ui::MouseEvent& press, bool clickOnRelease)
        : InputCapture(control, press), control_(control), clickOnRelease_(clickOnRelease) {}
    // Claims each event while the capture lasts; only the primary release does something.
    bool DoMouseEvent(const ui::MouseEvent& event) override {
        if (!event.IsAction(ui::MouseEvent::kRelease) || !event.IsButton(ui::MouseEvent::kPrimary)) return true;
        // Comes before the click, so that handlers find the control up. A release outside the
        // control lifts it without clicking.
        Lift();
        if (clickOnRelease_ && control_->UI_HitTest(event.GetPosition())) control_->SimulateClick(event.GetModKey());
        return true;
    }
    // After a normal release this lifts a second time, which merely clears a bit already clear.
    void CaptureEnded() override { Lift(); }

private:
    void Lift() {
        const unsigned resting = control_->GetControlState() & ~static_cast<unsigned>(UI_ControlView::kStateDisabled);
        control_->SetControlStateFlags(resting & ~static_cast<unsigned>(UI_ControlView::kStateDown));
    }
    UI_ControlView* control_;  // held by the capture's node count
    bool clickOnRelease_;
};
}  // namespace

bool UI_ControlView::IsPrimaryPress(const ui::MouseEvent& event) {
    return event.IsAction(ui::MouseEvent::kPress) && event.IsButton(ui::MouseEvent::kPrimary);
}

// With clickOnRelease false the control only shows the press, and the release just lifts it.
void UI_ControlView::HoldDown(const ui::MouseEvent& press, bool clickOnRelease) {
    auto* manager = ui::UI_NodeManager::Get();
    if (!manager || GetUseCount() == 0) return;  // nothing would lift it
    SetControlStateFlags((GetControlState() & ~kStateDisabled) | kStateDown);
    manager->BeginInputCapture(std::make_shared<PressCapture>(this, press, clickOnRelease));
}

bool UI_ControlView::UI_DoMouseEvent(const ui::MouseEvent& event) {
    const PointerClick click = GetPointerClick();
    if (click == kNoClick || !IsPrimaryPress(event) || !UI_IsEnabled() || !UI_IsVisible()) return false;
    const ui::UI_NodeP keep(GetUseCount() > 0 ? this : nullptr);
    if (click == kClickOnPress) SimulateClick(event.GetModKey());
    else HoldDown(event, true);
    // The press counts as handled even when HoldDown found no way to start a capture.
    return true;
}

// Only the first key-down clicks. Repeats and the key-up are claimed without effect, while the
// character event is left to others.
bool UI_ControlView::ClickOnSpace(const ui::KeyboardEvent& event) {
    if (event.GetOSCode() != ui::kKeySpace || event.IsActionKeyChar()) return false;
    if (event.IsActionKeyDown() && !event.IsRepeat()) SimulateClick(event.GetModKey());
    return true;
}

int UI_ControlView::TextColorID() const {
    return UI_IsEnabled() ? skins::core::utilities::kDefaultTextColorID
                          : skins::core::utilities::kDefaultTextDisabledColorID;
}

// The handler answers by putting an image into the message; null comes back when there is no
// handler. The cast is needed because the message carries a non-const sender.
glyphon::ImageP UI_ControlView::AskForPicture(const ui::MessageHandler& supply, unsigned stateFlags,
                                              unsigned modifiers) const {
    if (!supply || !*supply) return nullptr;
    UI_PictureSupplyMessage message(const_cast<UI_ControlView*>(this), stateFlags, ui::GetIconType(), modifiers);
    (*supply)(&message);
    return message.GetImage();
}

void UI_StaticText::SetValue(const std::wstring& text) {
    if (text_ == text) return;
    text_ = text;
    UI_Invalidate();
}

double UI_StaticText::GetTextWidth() const { return GetTextFont().GetTextWidth(text_); }

// Unlike DoMeasure, this never goes below the minimum label width, and it takes the height of a
// single line.
PointT<float> UI_StaticText::UI_GetRecommendedSize(const glyphon::Glyphon*) const {
    const auto font = GetTextFont();
    return {std::max(static_cast<float>(std::ceil(font.GetTextWidth(text_))), standin_metrics::kLabelMinimumWidth),
            static_cast<float>(std::trunc(font.GetLineHeight() + 2.0))};
}

void UI_StaticText::DoMeasure(ui::LayoutExtents& extents) {
    const glyphon::Font font = GetTextFont();
    extents.horizontal.length = static_cast<int>(std::ceil(font.GetTextWidth(text_)));
    // The huge width keeps lines from wrapping here; DoMeasureVertical measures again once the
    // real width is known.
    extents.vertical.length = static_cast<int>(
        std::ceil(std::max(font.GetLineHeight(), font.GetWrappedHeight(text_, 1e9))));
}

void UI_StaticText::DoMeasureVertical(ui::LayoutExtents& extents, const ui::LayoutPlaceData& horizontalPlace) {
    const glyphon::Font font = GetTextFont();
    extents.vertical.length = static_cast<int>(std::ceil(
        std::max(font.GetLineHeight(), font.GetWrappedHeight(text_, horizontalPlace.horizontal.length))));
}

void UI_StaticText::UI_Draw(glyphon::Glyphon* surface) const {
    if (!surface) return;
    const auto r = UI_GetLocalRectF();
    const int color = TextColorID();
    const auto font = GetTextFont();
    // Drawn first and shifted by 1, so that the text itself lies over its shadow.
    if (shadow_)
        surface->DrawText(text_, {1, 1, r.width, r.height}, font, ui::GetColor(kShadowColorID), alignment_,
                          displayMnemonic_);
    surface->DrawText(text_, {0, 0, r.width, r.height}, font, ui::GetColor(color), alignment_, displayMnemonic_);
}

// Only the two lowest state bits reach the supply handler, so being disabled shows through the
// opacity in UI_Draw instead.
glyphon::ImageP UI_StaticImage::GetImage() const { return AskForPicture(supply_, GetControlState() & 3u); }

RectT<float> UI_StaticImage::GetImageRect() const {
    const auto image = GetImage();
    if (!image) return {};
    return {0, 0, static_cast<float>(image->GetWidth()), static_cast<float>(image->GetHeight())};
}

PointT<float> UI_StaticImage::UI_GetRecommendedSize(const glyphon::Glyphon*) const {
    const auto r = GetImageRect();
    return {r.width, r.height};
}

void UI_StaticImage::UI_Draw(glyphon::Glyphon* surface) const {
    if (!surface) return;
    // GetImageRect asks for the picture again, so the supply handler runs twice for a draw and
    // should give the same size both times.
    if (const auto image = GetImage()) surface->DrawImage(*image, GetImageRect(), alpha_ * (UI_IsEnabled() ? 1.0f : 0.5f));
}

PointT<float> UI_Divider::GetDefaultSize() { return {standin_metrics::kDividerThickness, standin_metrics::kDividerThickness}; }

}  // namespace qelui::controls

namespace qelui::standin {
void ResetControls() {
    controls::UI_RadioGroup::SetGetNextIfCompositeFn({});
    ResetColorManagement();
}
}  // namespace qelui::standin
