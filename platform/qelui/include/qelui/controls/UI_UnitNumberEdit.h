#pragma once
// A number field that knows its measurement unit. The unit's short name (from a fixed
// table) shows inside the field after the number; the number itself goes in and comes
// back unchanged. The construction flags add parts beside the field: a stepper (1), a
// slider button (2) and a popup-list button (4) with a list of names the caller appends
// to or clears. Every setting is stored for the caller to read back.
#include <string>
#include <vector>

#include <qelui/controls/UI_NumberEdit.h>
#include <qelui/standin_metrics.h>

namespace qelui::controls {

// The measurement units of a unit number field (14 and 15 are not used).
enum NumberEditUnit : int {
    NumberEditUnit_NoUnit = 0,
    NumberEditUnit_Point = 1,
    NumberEditUnit_Inch = 2,
    NumberEditUnit_Foot = 3,
    NumberEditUnit_MM = 4,
    NumberEditUnit_CM = 5,
    NumberEditUnit_Pica = 6,
    NumberEditUnit_Percent = 7,
    NumberEditUnit_Degree = 8,
    NumberEditUnit_Q = 9,
    NumberEditUnit_Base16 = 10,
    NumberEditUnit_Pixel = 11,
    NumberEditUnit_Ha = 12,
    NumberEditUnit_Time = 13,
    NumberEditUnit_M = 16,
};

// The short name the field shows for the unit: empty for none and for a value outside the table.
std::wstring GetNumberEditUnitName(NumberEditUnit unit);

// The unit side of a number field class: the unit, the popup list and the parts' widths.
template <class NumberField>
class UI_UnitNumberBaseT : public NumberField {
public:
    using NumberField::NumberField;

    using NumberField::SetValue;
    virtual void SetValue(double value) { NumberField::SetValue(value); }
    virtual double GetValue() const { return NumberField::GetValue(); }
    virtual void SetMinValue(double value) { NumberField::SetMinValue(value); }
    virtual double GetMinValue() const { return NumberField::GetMinValue(); }
    virtual void SetMaxValue(double value) { NumberField::SetMaxValue(value); }
    virtual double GetMaxValue() const { return NumberField::GetMaxValue(); }

    void SetUnits(NumberEditUnit unit) {
        unit_ = unit;
        this->SetInlineUnit(GetNumberEditUnitName(unit), true);
    }
    NumberEditUnit GetUnits() const { return unit_; }

    void PopupListAppend(const std::wstring& name) { popupList_.push_back(name); }
    void PopupListClear() { popupList_.clear(); }
    const std::vector<std::wstring>& GetPopupList() const { return popupList_; }

    static float StepperWidth() { return standin_metrics::kNumberStepperWidth; }
    static float ListButtonWidth() { return standin_metrics::kNumberListButtonWidth; }

private:
    NumberEditUnit unit_ = NumberEditUnit_NoUnit;
    std::vector<std::wstring> popupList_;
};

class UI_UnitNumberEdit : public UI_UnitNumberBaseT<UI_NumberEdit> {
public:
    // Construction flags: the parts beside the field.
    enum Parts : unsigned {
        kStepper = 0x01,
        kSliderButton = 0x02,
        kPopupList = 0x04,
    };

    explicit UI_UnitNumberEdit(unsigned parts = 0);

    unsigned GetParts() const { return parts_; }
    // Whether the slider button's slider stops on whole numbers only.
    void SetSnapToInteger(bool snap) { snap_ = snap; }
    bool GetSnapToInteger() const { return snap_; }

    static float SliderButtonWidth() { return standin_metrics::kNumberSliderButtonWidth; }

private:
    unsigned parts_;
    bool snap_ = false;
};

}  // namespace qelui::controls
