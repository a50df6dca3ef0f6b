#pragma once
// A square grid of pins (nine, or four) of which one is selected, as an anchor is chosen.
// Pins are numbered from 0 in reading order. A user's pick (Pick) selects a pin and calls
// the selection-changed callback; SetSelection calls nothing.
#include <cstdint>
#include <functional>

#include <qelui/controls/UI_ControlView.h>

namespace qelui::controls {

enum PinSelectorType : std::int32_t { PinSelector_NinePinType = 0, PinSelector_FourPinType = 1 };
// A pin's number as the control keeps it.
enum PinSelectorValueType : std::uint32_t {};

class UI_PinSelector : public UI_ControlView {
public:
    enum SizeMode : std::int32_t { kRegular = 0, kLarge = 1 };

    UI_PinSelector(PinSelectorType type, SizeMode sizeMode) : type_(type), sizeMode_(sizeMode) {}

    // The side of the square the control is drawn in: 24 regular, 36 large.
    static float GetRecommendedSize(SizeMode sizeMode) { return sizeMode == kLarge ? 36.0f : 24.0f; }
    static PinSelectorValueType ConvertToValueType(int pin) {
        return static_cast<PinSelectorValueType>(static_cast<std::uint32_t>(pin));
    }

    PinSelectorType GetType() const { return type_; }
    SizeMode GetSizeMode() const { return sizeMode_; }
    int GetPinCount() const { return type_ == PinSelector_FourPinType ? 4 : 9; }

    // Every call is counted.
    void SetSelection(PinSelectorValueType selection) {
        selection_ = selection;
        ++setSelections_;
    }
    PinSelectorValueType GetSelection() const { return selection_; }
    int GetSetSelectionCount() const { return setSelections_; }

    void SetSelectionChangedCallback(std::function<void()> callback) { callback_ = std::move(callback); }
    // The user picks the pin: it is selected and the callback runs (also for the pin selected).
    void Pick(int pin) {
        selection_ = ConvertToValueType(pin);
        if (callback_) callback_();
    }

private:
    PinSelectorType type_;
    SizeMode sizeMode_;
    PinSelectorValueType selection_{};
    int setSelections_ = 0;
    std::function<void()> callback_;
};

}  // namespace qelui::controls
