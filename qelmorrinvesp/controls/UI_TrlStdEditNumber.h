#ifndef QELMORRINVESP_CONTROLS_UI_TRLSTDEDITNUMBER_H
#define QELMORRINVESP_CONTROLS_UI_TRLSTDEDITNUMBER_H

// The numeric editor: a row of a label, an optional slider, a number field (or a popup of
// preset values), an optional flyout button and the unit (a static name or a popup of
// units). It keeps one value in the bound cell's units and shows it in the current unit
// (value × scale factor + scale offset), rounded half away from zero to the unit's decimal
// places and kept inside its limits when an edit finishes.
//
// Dragging over the label (label scrubbing), or over the value control with the command
// modifier alone held, changes the value continuously through TrlStdEditNumberCapture:
// each move past a dead zone adds the horizontal and vertical scrub factors per pixel,
// each wheel step adds the increment; cancelling puts back the value and decimal places
// of the press.

#include <qelmorrinvesp/Export.h>
#include <qelmorrinvesp/TrlStdEditNumberUnitInfo.h>
#include <qelmorrinvesp/UI_Composite.h>
#include <qelmorrinvesp/controls/UI_FlyoutSubView.h>

#include <qelui/controls/UI_ControlView.h>
#include <qelui/controls/UI_InteractiveControlView.h>
#include <qelui/controls/UI_NumberEdit.h>
#include <qelui/controls/UI_Popup.h>
#include <qelui/controls/UI_Slider.h>
#include <qelui/ui/InputCapture.h>

#include <boost/intrusive_ptr.hpp>

#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace qelmorrinvesp::controls {

class QELMORRINVESP_API UI_TrlStdEditNumber : public qelui::controls::UI_InteractiveControlView {
public:
    /// One unit of the editor, as the unit parser reads it.
    using UnitInfo = TrlStdEditNumberUnitInfo;
    using UnitEntry = std::pair<std::wstring, UnitInfo>;

    UI_TrlStdEditNumber(bool use_slider, bool use_value_popup, bool use_inline, bool use_flyout,
                        bool use_unit_popup, bool stretch_mode);
    ~UI_TrlStdEditNumber() override;

    void SetValue(double value);
    double GetValue() const { return mValue; }
    void SetValueForUnit(int slot, double value);
    void SetMinValue(double value);
    void SetMaxValue(double value);
    double GetMinValue() const { return mMinValue; }
    double GetMaxValue() const { return mMaxValue; }
    void SetMinValueForUnit(int slot, double value);
    void SetMaxValueForUnit(int slot, double value);
    void SetMinMaxValue(double min, double max, double value);
    void SetIncrement(double increment);
    double GetIncrement() const { return mIncrement; }
    void SetDecimalPlaces(int places);
    int GetDecimalPlaces() const;
    void SetFormatFlags(std::uint16_t flags);
    void SetAllowEmptyNumberField(bool allow);
    void SetAlwaysShowSign(bool show);
    void SetLabelScrubbing(bool scrubbing) { mLabelScrubbing = scrubbing; }
    bool GetLabelScrubbing() const { return mLabelScrubbing; }
    void SetHorizontalScrubbyFactor(float factor);
    void SetVerticalScrubbyFactor(float factor);
    double GetHorizontalScrubFactor() const { return mHorizontalScrubFactor; }
    double GetVerticalScrubFactor() const { return mVerticalScrubFactor; }
    bool HasSlider() const { return mUseSlider; }
    void SetSliderRange(std::pair<double, double> range);
    void SetSliderLength(double length);
    /// Sizes the value control for `digits` digits: the width of one more "0" than that
    /// in the field's font, at least 21.
    void SetDigits(int digits);
    void SetLabel(const std::wstring& text);
    void SetToolTip(const std::wstring& text);
    void SetEnabledToolTip(const std::wstring& text) { mEnabledToolTip = text; }
    void SetDisabledToolTip(const std::wstring& text) { mDisabledToolTip = text; }
    void SetDisabled(bool disabled);
    void SetDisabledPart(bool disabled, int slot);
    bool IsDisabled() const { return mDisabled; }
    void InsertUnit(const std::wstring& name, const std::string& short_name, int& index, int value_slot,
                    bool trailing_zeroes, int decimal_places, double increment, double scale_factor,
                    double scale_offset);
    void SetUnit(int& index);
    int GetUnitIndex() const { return mCurrentUnit.second.index; }
    const std::vector<UnitEntry>& GetUnits() const { return mUnits; }
    void AddValueItem(double value);
    void AddEmptyItem();

    // The children, for tests and for the scrubbing capture; null when absent.
    qelui::controls::UI_NumberEdit* GetNumberEdit() const { return mNumberEdit.get(); }
    qelui::controls::UI_Slider* GetSlider() const { return mSlider.get(); }
    qelui::controls::UI_Popup* GetUnitPopup() const { return mUnitPopup.get(); }
    qelui::controls::UI_Popup* GetValuePopup() const { return mValuePopup.get(); }
    qelui::controls::UI_StaticText* GetLabel() const { return mLabel.get(); }
    qelui::controls::UI_StaticText* GetUnitText() const { return mUnitText.get(); }
    UI_FlyoutSubView* GetFlyout() const { return mFlyout.get(); }
    UI_Composite* GetComposite() const { return mComposite.get(); }

    /// The value shown for `value` in the current unit.
    double Displayed(double value) const;
    /// The value in the cell's units for `shown` in the current unit.
    double Stored(double shown) const;
    /// `x` rounded half away from zero to `places` decimals.
    static double RoundHalfAway(double x, int places);

    /// One scrub step of `delta` (in the shown unit) with the held modifiers: the value
    /// control steps, then its number is read back (rounded, converted, limited).
    void IncrementValue(double delta, unsigned modifiers);
    /// A press on `target` (the editor or one of its children): on the label with label
    /// scrubbing, or on the value control with the command modifier alone, starts a scrub.
    bool UI_DoMouseEvent(qelui::ui::UI_Node* target, const qelui::ui::MouseEvent& event);
    /// The scrub cursor over the label (with label scrubbing) and, with the command
    /// modifier alone, over the number field.
    bool UI_DoCursor(qelui::ui::UI_Node* target, const qelcore::geom::PointT<float>& point, unsigned modifiers);
    /// The toolkit's routing: the target is the child under the event.
    bool UI_DoMouseEvent(const qelui::ui::MouseEvent& event) override;
    bool UI_DoCursor(const qelui::ui::MouseEvent& event) override;
    /// Focuses the value control with its text selected.
    void FocusField();

    void UI_Draw(qelui::glyphon::Glyphon* surface) const override;
    bool UI_DoKeyboardEvent(qelui::ui::UI_Node* target, const qelui::ui::KeyboardEvent& event) override;
    bool UI_GainKeyboardFocus(int reason = 0) override;
    void DoMeasure(qelui::ui::LayoutExtents& extents) override;
    void DoPlace(const qelui::ui::LayoutPlaceData& place) override;

protected:
    /// The rounding step for a child whose number is `shown`: mValue takes it rounded,
    /// converted back and limited (NaN stays NaN).
    void ReadBack(double shown);
    /// The value control's number in the current unit (NaN when empty).
    double ValueControlNumber() const;
    void SetValueControlNumber(double shown);
    void PushToSlider();
    void PushToValueControl();
    void SetSliderClamped(double shown);

private:
    void OnNumberEdit(qelui::ui::Message* message);
    void OnSlider(qelui::ui::Message* message);
    void OnUnitPopup();
    void ApplyUnitFormat(const UnitInfo& unit);
    // The rounding step from the number edit: the field snaps to the kept value.
    void ReadBackNumberEdit();
    // The composite's part under a point of the editor's coordinates (null: none).
    qelui::ui::UI_Node* PartAt(const qelcore::geom::PointT<float>& point) const;
    void StartScrub(const qelui::ui::MouseEvent& press);
    void SetValueControlMin(double shown);
    void SetValueControlMax(double shown);
    void SendUnitChanged();
    // A text that matches no preset shows in item 0, which is enabled and selected.
    void ShowInOtherItem(const std::wstring& text);
    // A part shown and laid out, or hidden and given no room: a part the layout leaves out
    // must not stand, drawn and hit, where it was placed last.
    void ShowPart(qelui::ui::UI_Node& part, UI_Composite::position_t position, bool shown);
    void OnValuePopup(qelui::ui::Message* message);

    boost::intrusive_ptr<UI_Composite> mComposite;
    boost::intrusive_ptr<qelui::controls::UI_Slider> mSlider;
    boost::intrusive_ptr<qelui::controls::UI_Popup> mUnitPopup;
    boost::intrusive_ptr<qelui::controls::UI_Popup> mValuePopup;
    boost::intrusive_ptr<qelui::controls::UI_NumberEdit> mNumberEdit;
    boost::intrusive_ptr<qelui::controls::UI_StaticText> mUnitText;
    boost::intrusive_ptr<qelui::controls::UI_StaticText> mLabel;
    boost::intrusive_ptr<UI_FlyoutSubView> mFlyout;
    bool mDisabled = false;
    bool mScaled = false;
    bool mUseFlyout;
    bool mLabelScrubbing = true;
    bool mUseInline;
    bool mHasLabel = false;
    bool mUseValuePopup;
    bool mUseSlider;
    bool mUseUnitPopup;
    // An edit may end with the value control empty (the empty value).
    bool mAllowEmpty = false;
    double mValue = 0.0;
    double mIncrement = 1.0;
    double mVerticalScrubFactor = 0.0;
    double mHorizontalScrubFactor = 1.0;
    double mMinValue = std::numeric_limits<double>::lowest();
    double mMaxValue = std::numeric_limits<double>::max();
    std::wstring mEnabledToolTip;
    std::wstring mDisabledToolTip;
    std::vector<UnitEntry> mUnits;
    int mDecimalPlaces = 0;
    int mDigits = 0;
    UnitEntry mCurrentUnit;
    UI_Composite::position_t mLabelNode{};
    UI_Composite::position_t mNumberEditNode{};
    UI_Composite::position_t mUnitPopupNode{};
    UI_Composite::position_t mValuePopupNode{};
    UI_Composite::position_t mUnitTextNode{};
    UI_Composite::position_t mFlyoutNode{};
    UI_Composite::position_t mSliderNode{};
};

/// The capture of a scrub: moves past the dead zone (4 pixels in either axis from the
/// press) and wheel steps change the editor's value through its interactive-change
/// protocol; the end finishes the change (a click that never moved focuses the field), a
/// cancel puts back the value and decimal places of the start.
class QELMORRINVESP_API TrlStdEditNumberCapture : public qelui::ui::InputCapture {
public:
    TrlStdEditNumberCapture(UI_TrlStdEditNumber* editor, const qelui::ui::MouseEvent& press, double wheel_factor,
                            double horizontal_factor, double vertical_factor);
    ~TrlStdEditNumberCapture() override;

    void CaptureStarted() override;
    void CaptureEnded() override;
    bool DoKeyboardEvent(const qelui::ui::KeyboardEvent&) override { return false; }
    bool DoCursor(const qelui::ui::MouseEvent& event) override;
    bool DoMouseEvent(const qelui::ui::MouseEvent& event) override;
    /// The captured node as the editor; another node raises the core library's
    /// "Invalid type conversion." error.
    virtual UI_TrlStdEditNumber* GetTrlStdEditNumber() const;

    bool HasMoved() const { return mMoved; }

private:
    double mStartValue = 0.0;
    std::int32_t mStartDecimals = 0;
    bool mMoved = false;
    double mWheelFactor;
    double mHorizontalFactor;
    double mVerticalFactor;
};

} // namespace qelmorrinvesp::controls

#endif
