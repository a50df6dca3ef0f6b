#pragma once
// A number shown as hot text that the user scrubs (drags), steps with the modifier keys or
// edits in place. User changes keep to the range while it is not 0 to 0, and send the
// change message; programmatic setters send nothing.
#include <string>

#include <qelui/controls/UI_HotText.h>

namespace qelui::controls {

class UI_NumberEdit;

template <class Base>
class UI_HotTextNumberBaseT;
template <class Base>
class UI_HotTextNumberT;

template <>
class UI_HotTextNumberBaseT<UI_NumberEdit> : public UI_HotText {
public:
    void SetValue(double value);
    double GetValue() const { return value_; }
    int GetSetValueCount() const { return setValues_; }
    void SetMinValue(double value) { min_ = value; }
    double GetMinValue() const { return min_; }
    void SetMaxValue(double value) { max_ = value; }
    double GetMaxValue() const { return max_; }
    void SetIncrement(double increment) { increment_ = increment; }
    double GetIncrement() const { return increment_; }
    void SetHorizontalIncrementScalar(float scalar) { scaleX_ = scalar; }
    float GetHorizontalIncrementScalar() const { return scaleX_; }
    void SetVerticalIncrementScalar(float scalar) { scaleY_ = scalar; }
    float GetVerticalIncrementScalar() const { return scaleY_; }

protected:
    // The user's new value, kept to the range, then the change message.
    void UserValue(double value);

private:
    double value_ = 0;
    double min_ = 0;
    double max_ = 0;
    double increment_ = 1;
    float scaleX_ = 1;
    float scaleY_ = 1;
    int setValues_ = 0;
};

template <>
class UI_HotTextNumberT<UI_NumberEdit> : public UI_HotTextNumberBaseT<UI_NumberEdit> {
public:
    void SetDecimalPlaces(int places) { decimals_ = places; }
    int GetDecimalPlaces() const { return decimals_; }
    void SetInPlaceEditDecimalPlaces(int places) { editDecimals_ = places; }
    int GetInPlaceEditDecimalPlaces() const { return editDecimals_; }
    void SetCmdModifierIncrement(double increment) { cmdIncrement_ = increment; }
    double GetCmdModifierIncrement() const { return cmdIncrement_; }
    void SetShiftModifierIncrement(double increment) { shiftIncrement_ = increment; }
    double GetShiftModifierIncrement() const { return shiftIncrement_; }

    // A drag of that many steps to the right (negative: left) under the modifier keys: each
    // step is the increment (shift, command: their increments) times the horizontal scalar.
    void Scrub(int steps, unsigned modifiers = 0);
    // The in-place edit of a number text; a text that is not wholly one finite number
    // (qelcore::string::StringToNumber) changes nothing.
    void EditInPlace(const std::wstring& text);

private:
    int decimals_ = 0;
    int editDecimals_ = 0;
    double cmdIncrement_ = 1;
    double shiftIncrement_ = 10;
};

class UI_HotTextNumber : public UI_HotTextNumberT<UI_NumberEdit> {};

}  // namespace qelui::controls
