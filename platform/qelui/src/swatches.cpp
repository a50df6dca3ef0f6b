// The colour swatch and the swatch pair.
#include <qelui/controls/UI_ColorSwatchPair.h>
#include <qelui/controls/UI_Swatch.h>

namespace qelui::controls {
namespace {
// Handlers added during the call wait for the next message. Looping over the original vector would
// break if it grew. Null pointers and empty functions are skipped.
void callAll(const std::vector<ui::MessageHandler>& handlers, ui::Message& message) {
    const auto snapshot = handlers;  // a handler may add handlers
    for (const auto& handler : snapshot)
        if (handler && *handler) (*handler)(&message);
}

// Without a colour nothing is painted, and what was already on the surface shows through.
void fill(glyphon::Glyphon& surface, const glyphon::AbstractColor* color, const RectT<float>& rect) {
    if (color) surface.FillRect(rect, glyphon::ToRGBA(color->GetColor(glyphon::ColorDestinationProfile())));
}
}  // namespace

// The path for code: every call is counted, even with the same colour, and no message is sent. A
// user's choice goes through SimulatePick, which sends one and leaves the count alone.
void UI_Swatch::SetValue(glyphon::AbstractColor* color) {
    ++setCount_;
    color_ = color;
    UI_Invalidate();
}

void UI_Swatch::SimulatePick(glyphon::AbstractColor* color) {
    if (!UI_IsEnabled() || !UI_IsVisible()) return;
    // Only a swatch that is already counted is kept. For an uncounted one, letting go of this
    // reference would be letting go of the last.
    const ui::UI_NodeP keep(GetUseCount() > 0 ? this : nullptr);  // a handler may release it
    // The colour is stored before the message goes out, so handlers that ask for the value get the
    // new one.
    color_ = color;
    UI_Invalidate();
    SendValueChangedMessage();
}

void UI_Swatch::UI_Draw(glyphon::Glyphon* surface) const {
    if (!surface) return;
    const auto r = UI_GetLocalRectF();
    RectT<float> inside{0, 0, r.width, r.height};
    if (border_) {
        surface->FrameRect(inside, borderState_ == kBorderHighlighted ? glyphon::ColorRGBA{0, 0, 255, 255}
                                                                       : glyphon::ColorRGBA{0, 0, 0, 255});
        // Each frame takes one unit from every side. A swatch 20 wide has 18 left from 1 with the
        // border, and 16 from 2 with the inset as well.
        inside = {1, 1, r.width - 2, r.height - 2};
    }
    if (inset_) inside = {inside.left + 1, inside.top + 1, inside.width - 2, inside.height - 2};
    fill(*surface, color_.get(), inside);
}

UI_ColorSwatchPair::UI_ColorSwatchPair()
    : defaultFirst_(new glyphon::UnManagedRGBA(0, 0, 0, 1)), defaultSecond_(new glyphon::UnManagedRGBA(1, 1, 1, 1)) {
    UI_SetLocalRectF({0, 0, kSide, kSide});
}

void UI_ColorSwatchPair::SetFirstValue(glyphon::AbstractColor* color) {
    first_ = color;
    UI_Invalidate();
}
void UI_ColorSwatchPair::SetSecondValue(glyphon::AbstractColor* color) {
    second_ = color;
    UI_Invalidate();
}
// No redraw is needed for the defaults, as UI_Draw paints just the first and second colours.
void UI_ColorSwatchPair::SetDefaultFirstValue(glyphon::AbstractColor* color) { defaultFirst_ = color; }
void UI_ColorSwatchPair::SetDefaultSecondValue(glyphon::AbstractColor* color) { defaultSecond_ = color; }

void UI_ColorSwatchPair::SetSmallMode(bool small) {
    if (small_ == small) return;
    small_ = small;
    UI_Invalidate();
}

// Runs the handlers of the clicked part and changes no colour itself; swapping or restoring the
// defaults is up to those handlers. A disabled or hidden pair ignores the click.
void UI_ColorSwatchPair::SimulatePartClick(Part part) {
    if (!UI_IsEnabled() || !UI_IsVisible()) return;
    // Declared before the message so that it is destroyed after it, and the pair outlasts the
    // message that points at it.
    const ui::UI_NodeP keep(GetUseCount() > 0 ? this : nullptr);
    UI_ControlChangedMessage message(this);
    switch (part) {
        case kFirstSwatch: callAll(first_handlers_, message); break;
        case kSecondSwatch: callAll(second_handlers_, message); break;
        case kSwapButton: callAll(swap_handlers_, message); break;
        case kDefaultsButton: callAll(defaults_handlers_, message); break;
    }
}

// Small mode alters this recommendation only; SetSmallMode does not resize the control.
PointT<float> UI_ColorSwatchPair::UI_GetRecommendedSize(const glyphon::Glyphon*) const {
    const float side = small_ ? kSmallSide : kSide;
    return {side, side};
}

// The second swatch behind, lower right; the first in front, upper left.
void UI_ColorSwatchPair::UI_Draw(glyphon::Glyphon* surface) const {
    if (!surface) return;
    const auto r = UI_GetLocalRectF();
    // Both squares take two thirds of the shorter side. In a 30 by 30 pair each is 20, the second
    // starts at (10, 10), and the first covers the 10 by 10 overlap.
    const float side = std::min(r.width, r.height) * 2 / 3;
    fill(*surface, second_.get(), {r.width - side, r.height - side, side, side});
    fill(*surface, first_.get(), {0, 0, side, side});
}

}  // namespace qelui::controls
