#pragma once
// A number field: a text edit whose text is a number. SetValue shows the number with the
// field's decimal places and format flags (NaN: an empty field); GetValue reads the text
// back (NaN unless the whole text is one finite number, qelcore::string::StringToNumber).
// Typing runs the text edit's interactive protocol, so a handler reads the number being
// typed on each Continue and the finished one on Finish. An edit that ends with a text that
// reads as no number shows the field's number again before its Finish goes out, or, while
// SetAllowEmptyNumberField holds, leaves the field empty (the empty value). The field's
// settings are stored for the caller to read back.
#include <string>

#include <qelui/controls/UI_TextEdit.h>

namespace qelui::controls {

class UI_NumberEdit : public UI_TextEdit {
public:
    explicit UI_NumberEdit(unsigned flags = 0);

    using UI_TextEdit::SetValue;
    void SetValue(double value);
    double GetValue() const;
    const std::wstring& GetText() const { return UI_TextEdit::GetValue(); }
    // How many numbers SetValue(double) was given.
    int GetNumberSetCount() const { return numberSets_; }
    double GetLastNumberSet() const { return lastNumber_; }

    void SetMinValue(double value) { min_ = value; }
    double GetMinValue() const { return min_; }
    void SetMaxValue(double value) { max_ = value; }
    double GetMaxValue() const { return max_; }
    void SetMinMaxValue(double min, double max, double value);
    void SetIncrement(double increment) { increment_ = increment; }
    double GetIncrement() const { return increment_; }
    // Shows the number again with the new places.
    void SetDecimalPlaces(int places);
    int GetDecimalPlaces() const { return places_; }
    void SetFormatFlags(unsigned short flags);
    unsigned short GetFormatFlags() const { return formatFlags_; }
    // Whether an edit may end with the field empty (see above).
    void SetAllowEmptyNumberField(bool allow) { allowEmpty_ = allow; }
    bool GetAllowEmptyNumberField() const { return allowEmpty_; }
    void SetAlwaysShowSign(bool show) { showSign_ = show; }
    bool GetAlwaysShowSign() const { return showSign_; }
    void SetHorizontalScrubbyFactor(float factor) { horizontalScrub_ = factor; }
    float GetHorizontalScrubbyFactor() const { return horizontalScrub_; }
    void SetVerticalScrubbyFactor(float factor) { verticalScrub_ = factor; }
    float GetVerticalScrubbyFactor() const { return verticalScrub_; }
    void SetUseErrorState(bool use) { errorState_ = use; }
    bool GetUseErrorState() const { return errorState_; }
    void SetModifiedScrubbing(bool scrub) { modifiedScrubbing_ = scrub; }
    bool GetModifiedScrubbing() const { return modifiedScrubbing_; }
    void SetOptionModifierIncrement(double increment) { optionIncrement_ = increment; }
    double GetOptionModifierIncrement() const { return optionIncrement_; }
    void SetCmdModifierIncrement(double increment) { cmdIncrement_ = increment; }
    double GetCmdModifierIncrement() const { return cmdIncrement_; }
    void SetShiftModifierIncrement(double increment) { shiftIncrement_ = increment; }
    double GetShiftModifierIncrement() const { return shiftIncrement_; }
    void SetIsOptionModifierAFactor(bool factor) { optionFactor_ = factor; }
    bool GetIsOptionModifierAFactor() const { return optionFactor_; }
    void SetIsShiftModifierAFactor(bool factor) { shiftFactor_ = factor; }
    bool GetIsShiftModifierAFactor() const { return shiftFactor_; }
    void SetIsCmdModifierAFactor(bool factor) { cmdFactor_ = factor; }
    bool GetIsCmdModifierAFactor() const { return cmdFactor_; }
    void SetIsDropPercisionOnIncrement(bool drop) { dropPrecision_ = drop; }
    bool GetIsDropPercisionOnIncrement() const { return dropPrecision_; }
    void SetNumericInput(bool numeric) { numericInput_ = numeric; }
    bool GetNumericInput() const { return numericInput_; }
    // A unit text shown inside the field after the number.
    void SetInlineUnit(const std::wstring& unit, bool redraw) {
        inlineUnit_ = unit;
        (void)redraw;
    }
    const std::wstring& GetInlineUnit() const { return inlineUnit_; }
    // One increment step: delta, times the increment of each held modifier that is a
    // factor (shift, command, option; a modifier that is no factor makes its increment the
    // step, with delta's sign), is added to the number; with holdToLimits the result is
    // kept inside the limits. An empty field stays empty. With notify the step goes out
    // as a Continue; the change type is recorded only.
    void IncrementValue(double delta, unsigned modifiers, bool notify, bool holdToLimits, int changeType);
    int GetIncrementCount() const { return increments_; }
    int GetLastIncrementChangeType() const { return lastChangeType_; }

protected:
    void EditEnding() override;

private:
    void Show();

    double number_ = 0;
    double lastNumber_ = 0;
    int numberSets_ = 0;
    double min_ = -1.7976931348623157e308;
    double max_ = 1.7976931348623157e308;
    double increment_ = 1;
    int places_ = 0;
    unsigned short formatFlags_ = 0;
    bool allowEmpty_ = false;
    bool showSign_ = false;
    float horizontalScrub_ = 1;
    float verticalScrub_ = 0;
    bool errorState_ = false;
    bool modifiedScrubbing_ = false;
    double optionIncrement_ = 0.1;
    double cmdIncrement_ = 1;
    double shiftIncrement_ = 10;
    bool optionFactor_ = false;
    bool shiftFactor_ = false;
    bool cmdFactor_ = false;
    bool dropPrecision_ = true;
    bool numericInput_ = false;
    std::wstring inlineUnit_;
    int increments_ = 0;
    int lastChangeType_ = 0;
};

}  // namespace qelui::controls
