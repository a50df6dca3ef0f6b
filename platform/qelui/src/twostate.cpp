// Radio buttons and groups, the outline box, the button group and the two-state picture
// buttons (lock, link, disclosure triangle).
#include <qelui/controls/UI_ButtonGroup.h>
#include <qelui/controls/UI_DisclosureTriangleButton.h>
#include <qelui/controls/UI_ImageRadioButton.h>
#include <qelui/controls/UI_LinkButton.h>
#include <qelui/controls/UI_LockButton.h>
#include <qelui/controls/UI_OutlineBox.h>
#include <qelui/controls/UI_RadioGroup.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include <qelui/standin_metrics.h>
#include <qelui/ui/Events.h>
#include <qelui/ui/Theme.h>

namespace qelui::controls {
namespace {
// Handles clicks, arrow keys and pictures for radio buttons, their groups and the two-state
// picture buttons. A click marks its button selected, announces that, then has the group clear the
// others through Chosen; an arrow key focuses the next usable button and simulates a click on it.
// A button finds its group by association first, else by climbing its parents, while a group lists
// its associated buttons and then its direct children. The picture buttons install an ownImages
// handler, which picks an image by the button's value.
UI_RadioGroup::GetNextIfCompositeFn& traversal() {
    // One function serves all groups; as a local static it exists from the first call, even during
    // static initialization.
    static UI_RadioGroup::GetNextIfCompositeFn function;
    return function;
}

// A picture supply of the control's own: the image named for the value, of that size.
ui::MessageHandler ownImages(const char* offName, const char* onName, int width, int height) {
    // The capture copies the name pointers, not the characters, so the names must outlive the
    // handler, as string literals do.
    return std::make_shared<std::function<void(ui::Message*)>>([=](ui::Message* message) {
        auto* supply = dynamic_cast<UI_PictureSupplyMessage*>(message);
        if (!supply) return;
        auto* button = dynamic_cast<UI_Button*>(supply->GetControl());
        const bool on = button && button->GetValue() == kButtonOn;
        glyphon::ImageP image(new glyphon::ImageInterface(on ? onName : offName, 1, width, height));
        supply->SetImage(image.get());
    });
}
}  // namespace

// Sends no message and leaves the rest of the group alone; Clicked is what brings in Chosen.
void UI_RadioButton::SetValue(RadioValue value) {
    if (value_ == value) return;
    value_ = value;
    UI_Invalidate();
}

void UI_RadioButton::SetText(const std::wstring& text) {
    if (text_ == text) return;
    text_ = text;
    UI_Invalidate();
}

PointT<float> UI_RadioButton::UI_GetRecommendedSize(const glyphon::SupplierInterface* supplier,
                                                    const std::wstring& text, float fontSize, int sizeVariation) {
    const float mark = sizeVariation == SizedComponent::kSizeMedium ? standin_metrics::kRadioMarkMedium
                                                                    : standin_metrics::kRadioMarkSmall;
    const auto font = glyphon::FontP::New(supplier, ui::GetFontName(0), "", fontSize);
    // Width rounds up and line height is cut after adding 2: a text 30.2 wide and 14.6 high counts
    // as 31 by 16. Without a font both are 0 and the mark alone sets the height.
    const float textWidth = font ? static_cast<float>(std::ceil(font->GetTextWidth(text))) : 0.0f;
    const float line = font ? static_cast<float>(std::trunc(font->GetLineHeight() + 2.0)) : 0.0f;
    return {mark + (text.empty() ? 0.0f : standin_metrics::kRadioTextGap + textWidth), std::max(mark, line)};
}

PointT<float> UI_RadioButton::UI_GetRecommendedSize(const glyphon::Glyphon*) const {
    const auto supplier = glyphon::NewOSSupplier();
    return UI_GetRecommendedSize(supplier.get(), text_, GetFontSize(), GetDesiredSizeVariation());
}

void UI_RadioButton::Clicked(unsigned) {
    if (value_ == kRadioSelected) return;
    // Handlers of the message may drop the last reference, so the button holds itself. At use
    // count zero it does not, since releasing that reference could destroy it.
    const ui::UI_NodeP keep(GetUseCount() > 0 ? this : nullptr);
    // The value is set before the message so that handlers already see the button selected; the
    // others are cleared only afterwards.
    value_ = kRadioSelected;
    UI_Invalidate();
    SendValueChangedMessage();
    if (UI_RadioGroup* group = EnclosingGroup()) group->Chosen(this);
}

UI_RadioGroup* UI_RadioButton::EnclosingGroup() const {
    if (group_) return group_;
    for (ui::UI_Node* node = UI_GetParentNode(); node; node = node->UI_GetParentNode())  // never associated
        if (auto* group = dynamic_cast<UI_RadioGroup*>(node)) return group;
    return nullptr;
}

bool UI_RadioButton::UI_DoKeyboardEvent(ui::UI_Node*, const ui::KeyboardEvent& event) {
    if (ClickOnSpace(event)) return true;
    if (!event.IsActionKeyDown()) return false;
    int step = 0;
    switch (event.GetOSCode()) {
        case ui::kKeyArrowDown:
        case ui::kKeyArrowRight: step = 1; break;
        case ui::kKeyArrowUp:
        case ui::kKeyArrowLeft: step = -1; break;
        default: return false;
    }
    UI_RadioGroup* group = EnclosingGroup();
    if (!group) return false;
    const ui::UI_NodeP keep(GetUseCount() > 0 ? this : nullptr);
    // This copy holds counted references, so the buttons survive handlers run by the focus change
    // and the click.
    const auto buttons = group->GetRadioButtons();
    const std::size_t count = buttons.size();
    const std::size_t at =
        static_cast<std::size_t>(std::find(buttons.begin(), buttons.end(), this) - buttons.begin());
    // A button nested deeper than a direct child finds the group through its parents, yet is
    // missing from this list unless associated or supplied by the traversal function.
    if (at == count) return false;
    for (std::size_t n = 1; n < count; ++n) {
        // Wraps at both ends: of 3 buttons, stepping back from 0 gives (0 + 3 - 1) % 3 = 2. Adding
        // count first keeps the unsigned subtraction from going below zero, and n stops before it
        // would return to the start.
        const auto& next = buttons[step > 0 ? (at + n) % count : (at + count - n) % count];
        if (!next->UI_IsVisible() || !next->UI_IsEnabled()) continue;
        next->UI_GainKeyboardFocus(ui::kFocusTab);
        next->SimulateClick(event.GetModKey());
        break;
    }
    // The key counts as handled even when no other button could take it.
    return true;
}

void UI_RadioButton::SendButtonChangedMessage(ModifierFlags modifiers) {
    UI_ButtonChangedMessage message(this, modifiers.Value());
    SendControlMessages(message);
}

bool UI_ImageRadioButton::UI_DoMouseEvent(const ui::MouseEvent& event) {
    if (!IsPrimaryPress(event) || !UI_IsEnabled()) return false;
    // Keeps the button alive past HoldDown, as notifyOnDown_ is read again after it.
    const ui::UI_NodeP keep(GetUseCount() > 0 ? this : nullptr);
    HoldDown(event, !notifyOnDown_);
    if (notifyOnDown_)
        SendButtonChangedMessage(ModifierFlags(static_cast<unsigned char>(utility::GetCurrentModKeys())));
    return true;
}

glyphon::ImageP UI_ImageRadioButton::GetImage() const {
    // Only the selected state is asked for; UI_Draw shows a disabled button with the same picture,
    // passing 0.5 instead of 1.
    return AskForPicture(supply_, GetValue() == kRadioSelected ? kStateDown : 0u);
}

PointT<float> UI_ImageRadioButton::UI_GetRecommendedSize(const glyphon::Glyphon*) const {
    const auto image = GetImage();
    if (!image) return {};
    const float inset = likeAButton_ ? 2 * standin_metrics::kImageCheckboxInset : 0.0f;
    return {static_cast<float>(image->GetWidth()) + inset, static_cast<float>(image->GetHeight()) + inset};
}

void UI_ImageRadioButton::UI_Draw(glyphon::Glyphon* surface) const {
    if (!surface) return;
    if (const auto image = GetImage()) {
        const auto r = UI_GetLocalRectF();
        surface->DrawImage(*image, {0, 0, r.width, r.height}, UI_IsEnabled() ? 1.0f : 0.5f);
    }
    UI_Node::UI_Draw(surface);
}

void UI_RadioGroup::SetGetNextIfCompositeFn(const GetNextIfCompositeFn& function) { traversal() = function; }
const UI_RadioGroup::GetNextIfCompositeFn& UI_RadioGroup::GetGetNextIfCompositeFn() { return traversal(); }

UI_RadioGroup::~UI_RadioGroup() {
    // Buttons can outlive the group, so their back pointers are cleared, except where a button now
    // names another group.
    for (UI_RadioButton* button : associated_)
        if (button->group_ == this) button->group_ = nullptr;
}

void UI_RadioGroup::AssociateRadioButton(UI_RadioButton* button, int position) {
    // Associating a button again changes nothing, not even its position.
    if (!button || std::find(associated_.begin(), associated_.end(), button) != associated_.end()) return;
    // Leaving the old group's list first keeps a button in one group's list at a time.
    if (button->group_ && button->group_ != this) button->group_->Forget(button);
    button->group_ = this;
    // A negative position, or one at or past the end, appends; position 1 in a list of 3 makes the
    // button second.
    if (position < 0 || static_cast<std::size_t>(position) >= associated_.size()) associated_.push_back(button);
    else associated_.insert(associated_.begin() + position, button);
}

void UI_RadioGroup::Forget(UI_RadioButton* button) {
    associated_.erase(std::remove(associated_.begin(), associated_.end(), button), associated_.end());
}

std::vector<boost::intrusive_ptr<UI_RadioButton>> UI_RadioGroup::GetRadioButtons() const {
    std::vector<boost::intrusive_ptr<UI_RadioButton>> buttons(associated_.begin(), associated_.end());
    const auto& next = traversal();
    for (std::size_t i = 0; i < ChildSize(); ++i) {
        ui::UI_NodeP child = ChildGet(i);
        // The function may swap a child for another node; a null result fails the cast below and
        // is skipped.
        if (next) child = next(child);
        auto* button = dynamic_cast<UI_RadioButton*>(child.get());
        // An associated button that is also a child is listed once, at its associated place.
        if (button && std::find(buttons.begin(), buttons.end(), button) == buttons.end()) buttons.emplace_back(button);
    }
    return buttons;
}

boost::intrusive_ptr<UI_RadioButton> UI_RadioGroup::GetSelectedRadioButton() const {
    for (const auto& button : GetRadioButtons())
        if (button->GetValue() == kRadioSelected) return button;
    return nullptr;
}

// Each button that loses the selection sends its own message, because SetValue sends none. The
// chosen one is skipped, having sent its message in Clicked.
void UI_RadioGroup::Chosen(UI_RadioButton* chosen) {
    for (const auto& button : GetRadioButtons()) {
        if (button.get() == chosen || button->GetValue() != kRadioSelected) continue;
        button->SetValue(kRadioNotSelected);
        button->SendValueChangedMessage();
    }
}

// The value kButtonOn shows LockClosed, other values LockOpen.
UI_LockButton::UI_LockButton() {
    SetSpringLoaded(false);
    SetImageSupplyFunction(ownImages("LockOpen", "LockClosed", standin_metrics::kLockImageWidth,
                                     standin_metrics::kLockImageHeight));
}

UI_LinkButton::UI_LinkButton() {
    SetSpringLoaded(false);
    SetImageSupplyFunction(ownImages("LinkBroken", "LinkJoined", standin_metrics::kLinkImageWidth,
                                     standin_metrics::kLinkImageHeight));
}

UI_DisclosureTriangleButton::UI_DisclosureTriangleButton() {
    SetSpringLoaded(false);
    SetImageSupplyFunction(ownImages("TriangleClosed", "TriangleOpen", standin_metrics::kTriangleImageSide,
                                     standin_metrics::kTriangleImageSide));
}

glyphon::ImageP UI_DisclosureTriangleButton::GetImageInButton() const { return GetImage(); }

}  // namespace qelui::controls
