// Number fields.
#include <qelui/controls/UI_NumberEdit.h>

#include <qelcore/string/NumberStrings.h>
#include <qelui/ui/Events.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace qelui::controls {

// Keeps a number next to the text of a right-aligned field. The setters and IncrementValue store
// it in number_ and call Show, which formats it into the text; GetValue goes the other way and
// parses whatever the text holds now. While the user types, number_ therefore stays at the last
// number shown, which EditEnding relies on to restore the field.
UI_NumberEdit::UI_NumberEdit(unsigned flags) : UI_TextEdit(flags, kAlignRight) {}

void UI_NumberEdit::SetValue(double value) {
    ++numberSets_;
    lastNumber_ = value;
    number_ = value;
    Show();
}

double UI_NumberEdit::GetValue() const { return qelcore::string::StringToNumber(GetText(), 1); }

void UI_NumberEdit::SetMinMaxValue(double min, double max, double value) {
    min_ = min;
    max_ = max;
    SetValue(value);
}

void UI_NumberEdit::SetDecimalPlaces(int places) {
    places_ = places;
    // Rereads the text before it is reformatted, so a typed number is kept.
    number_ = GetValue();
    Show();
}

void UI_NumberEdit::SetFormatFlags(unsigned short flags) {
    formatFlags_ = flags;
    number_ = GetValue();
    Show();
}

void UI_NumberEdit::IncrementValue(double delta, unsigned modifiers, bool notify, bool holdToLimits,
                                   int changeType) {
    ++increments_;
    lastChangeType_ = changeType;
    const struct {
        unsigned flag;
        double increment;
        bool factor;
    } steps[] = {{ui::kModShift, shiftIncrement_, shiftFactor_},
                 {ui::kModCommand, cmdIncrement_, cmdFactor_},
                 {ui::kModOption, optionIncrement_, optionFactor_}};
    double step = delta;
    for (const auto& s : steps) {
        if (!(modifiers & s.flag)) continue;
        // Held modifiers apply in table order: a factor multiplies the step so far, anything else
        // replaces it, signed like delta. With delta -1, a shift factor of 10 and a fixed option
        // increment of 0.5, the step goes to -10, then -0.5.
        step = s.factor ? step * s.increment : std::copysign(s.increment, delta);
    }
    double number = GetValue();
    if (std::isnan(number)) return;
    number += step;
    // std::clamp requires min_ not to exceed max_.
    if (holdToLimits) number = std::clamp(number, min_, max_);
    number_ = number;
    Show();
    if (notify) ContinueInteractiveChange(modifiers);
}

// The number the field showed last (the one it was given or stepped to), unless the field
// may be left empty.
void UI_NumberEdit::EditEnding() {
    if (!std::isnan(GetValue())) return;
    if (allowEmpty_) number_ = std::numeric_limits<double>::quiet_NaN();
    Show();
}

void UI_NumberEdit::Show() {
    unsigned flags = formatFlags_;
    if (showSign_) flags |= qelcore::string::kNumberAlwaysShowSign;
    UI_TextEdit::SetValue(qelcore::string::NumberToString(number_, 1, places_, flags, 31));
}

}  // namespace qelui::controls
