// Number fields.
#include <qelui/controls/UI_NumberEdit.h>

#include <qelcore/string/NumberStrings.h>

namespace qelui::controls {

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
    number_ = GetValue();
    Show();
}

void UI_NumberEdit::SetFormatFlags(unsigned short flags) {
    formatFlags_ = flags;
    number_ = GetValue();
    Show();
}

void UI_NumberEdit::Show() {
    unsigned flags = formatFlags_;
    if (showSign_) flags |= qelcore::string::kNumberAlwaysShowSign;
    UI_TextEdit::SetValue(qelcore::string::NumberToString(number_, 1, places_, flags, 31));
}

}  // namespace qelui::controls
