#pragma once
// Combo sliders: a slider joined to a number field (the edit box), with optional small
// labels at the ends and the middle of the track. The control is the slider itself (its
// value, extent, steps and drag protocol are the slider's); the edit box shows the same
// value in a range of its own. A step of the edit box (StepEditBox) moves the value by the
// edit box's increment, kept inside the edit box's range, and sends one increment message
// (UI_InteractiveNumberEditControlChangedMessage, IsIncrement true) with the control as its
// sender. The edit box's settings are stored for the caller to read back.
//
// Two kinds: UI_ComboSliderT<0> (the slider kind) and UI_ComboSliderT<1> (the colour-ramp
// kind; its track is a plain slider's here, a ramp's gradient is not drawn).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include <qelui/controls/UI_Slider.h>
#include <qelui/controls/UnitHandlerRegistry.h>
#include <qelui/glyphon/Glyphon.h>
#include <qelui/standin_metrics.h>
#include <qelui/ui/Layout.h>
#include <qelui/ui/Theme.h>

namespace qelui::controls {

class UI_UnitNumberEdit;

// What a combo slider offers besides its slider part; `Edit` names the edit box's class.
template <class Edit>
class UI_ComboBaseSliderInterfaceT {
public:
    virtual ~UI_ComboBaseSliderInterfaceT() = default;

    // The slider node (the control itself).
    virtual UI_Slider* GetSlider() = 0;
    virtual void ShowEditBox() = 0;
    virtual void SetDecimalPlaces(std::int32_t places) = 0;
    virtual void SetDigits(const std::int32_t& digits) = 0;
    virtual void SetLeftMiniLabel(const std::wstring& text) = 0;
    virtual void SetRightMiniLabel(const std::wstring& text) = 0;
    virtual void SetCenterMiniLabel(const std::wstring& text) = 0;
    virtual void SetEditBoxOptions(const std::uint16_t& options) = 0;
    virtual void SetEditBoxIncrement(double increment) = 0;
    // The function runs whenever the control's enabled state changes.
    virtual void InstallStateChangedNotifyFunction(std::function<void()> function) = 0;
    // The edit box's text size; 0 while none was set.
    virtual float GetEditBoxFontSize() const = 0;
    virtual void SetUnit(NumberEditUnit unit) = 0;
    virtual void SetShowUnits(bool show) = 0;
    virtual void SetEditBoxExtent(double minimum, double maximum) = 0;
    virtual void GetEditBoxExtent(double& minimum, double& maximum) const = 0;
};

template <class SliderPart, class Edit>
class UI_ComboBaseSliderT : public SliderPart, public UI_ComboBaseSliderInterfaceT<Edit> {
public:
    explicit UI_ComboBaseSliderT(SliderDirection direction) : SliderPart(direction, false) {}

    UI_Slider* GetSlider() override { return this; }
    void ShowEditBox() override { editBoxShown_ = true; }
    bool IsEditBoxShown() const { return editBoxShown_; }
    void SetDecimalPlaces(std::int32_t places) override { decimalPlaces_ = places; }
    std::int32_t GetDecimalPlaces() const { return decimalPlaces_; }
    void SetDigits(const std::int32_t& digits) override { digits_ = digits; }
    std::int32_t GetDigits() const { return digits_; }
    void SetLeftMiniLabel(const std::wstring& text) override { leftLabel_ = text; }
    const std::wstring& GetLeftMiniLabel() const { return leftLabel_; }
    void SetRightMiniLabel(const std::wstring& text) override { rightLabel_ = text; }
    const std::wstring& GetRightMiniLabel() const { return rightLabel_; }
    void SetCenterMiniLabel(const std::wstring& text) override { centerLabel_ = text; }
    const std::wstring& GetCenterMiniLabel() const { return centerLabel_; }
    void SetEditBoxOptions(const std::uint16_t& options) override { options_ = options; }
    std::uint16_t GetEditBoxOptions() const { return options_; }
    void SetEditBoxIncrement(double increment) override { increment_ = increment; }
    double GetEditBoxIncrement() const { return increment_; }
    void InstallStateChangedNotifyFunction(std::function<void()> function) override {
        if (stateNotify_) this->UI_UninstallDisabledStateChangedNotifyFunction(stateNotify_);
        stateNotify_ = std::make_shared<std::function<void()>>(std::move(function));
        this->UI_InstallDisabledStateChangedNotifyFunction(stateNotify_);
    }
    float GetEditBoxFontSize() const override { return editFontSize_; }
    void SetEditBoxFontSize(float size) { editFontSize_ = size; }
    void SetUnit(NumberEditUnit unit) override { unit_ = unit; }
    NumberEditUnit GetUnit() const { return unit_; }
    void SetShowUnits(bool show) override { showUnits_ = show; }
    bool GetShowUnits() const { return showUnits_; }
    void SetEditBoxExtent(double minimum, double maximum) override { editExtent_ = {minimum, maximum}; }
    void GetEditBoxExtent(double& minimum, double& maximum) const override {
        minimum = editExtent_.first;
        maximum = editExtent_.second;
    }

    // The user steps the edit box up or down by its increment (see above).
    void StepEditBox(bool up) {
        const double stepped = this->GetValue() + (up ? increment_ : -increment_);
        this->SetValue(std::clamp(stepped, editExtent_.first, std::max(editExtent_.first, editExtent_.second)));
        UI_InteractiveNumberEditControlChangedMessage message(this, true);
        this->SendInteractive(message);
    }

    // The slider's measure, widened by the shown edit box: as wide as the sample text at the
    // edit box's text size (kComboEditBoxWidth for an empty one), after a gap.
    void MeasureSize(ui::LayoutExtents& extents, const std::wstring& sample) {
        this->DoMeasure(extents);
        if (!editBoxShown_) return;
        const float size = editFontSize_ != 0 ? editFontSize_ : ui::GetFontSize(0);
        const float box = sample.empty() ? standin_metrics::kComboEditBoxWidth
                                         : static_cast<float>(std::ceil(
                                               glyphon::Font(ui::GetFontName(0), std::string(), size).GetTextWidth(sample)));
        extents.horizontal.length += static_cast<int>(box + standin_metrics::kComboEditBoxGap);
    }

private:
    bool editBoxShown_ = false;
    std::int32_t decimalPlaces_ = 0;
    std::int32_t digits_ = 0;
    std::wstring leftLabel_, rightLabel_, centerLabel_;
    std::uint16_t options_ = 0;
    double increment_ = 1;
    std::shared_ptr<std::function<void()>> stateNotify_;
    float editFontSize_ = 0;
    NumberEditUnit unit_ = static_cast<NumberEditUnit>(0);
    bool showUnits_ = false;
    std::pair<double, double> editExtent_{0, 100};
};

// The two kinds, told apart by their class.
template <int Kind>
class UI_ComboSliderT : public UI_ComboBaseSliderT<UI_Slider, UI_UnitNumberEdit> {
    static_assert(Kind == 0 || Kind == 1, "combo sliders come in kinds 0 and 1");

public:
    explicit UI_ComboSliderT(SliderDirection direction) : UI_ComboBaseSliderT(direction) {}
};

}  // namespace qelui::controls
