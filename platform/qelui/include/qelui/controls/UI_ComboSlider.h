#pragma once
// Combo sliders: a slider joined to a number field (the edit box), with optional small
// labels at the ends and the middle of the track. The control is the slider itself (its
// value, extent, steps and drag protocol are the slider's); the edit box shows the same
// value in a range of its own. A step of the edit box (StepEditBox) moves the value by the
// edit box's increment, kept inside the edit box's range, and sends one increment message
// (UI_InteractiveNumberEditControlChangedMessage, IsIncrement true) with the control as its
// sender. The edit box's settings are stored for the caller to read back.
//
// Once shown, the edit box is a number field among the control's children that the user
// types into, at the right end of the control's frame after a gap; the track is the rest of
// the frame, so a press reaches the part under it and a drag maps positions along the track
// only. The control measures as long as its frame is before it is placed (the track's
// length), widened by the box and the gap; once placed, its frame holds the box, and it
// measures as long as that frame, so that a layout run again gives the same frames. A frame
// given otherwise than by placing it (UI_SetLocalRectF) is the track's length again. While
// the user types, the text is the user's;
// when the edit ends (Return, the focus leaving) a number, kept inside the edit box's range,
// becomes the control's value and the control sends one Finish (kInteractiveFinish) with
// itself as the sender; a text that reads as no number shows the value again.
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
#include <qelui/controls/UI_UnitNumberEdit.h>
#include <qelui/controls/UnitHandlerRegistry.h>
#include <qelui/glyphon/Glyphon.h>
#include <qelui/standin_metrics.h>
#include <qelui/ui/Layout.h>
#include <qelui/ui/Theme.h>

namespace qelui::controls {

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
    void ShowEditBox() override {
        editBoxShown_ = true;
        if (editBox_) return;
        editBox_ = new Edit();
        this->ChildPushBack(editBox_);
        editBox_->UI_Show(true);
        editBox_->NotifyWhenChangedInteractively(std::make_shared<std::function<void(ui::Message*)>>(
            [this](ui::Message* message) { EditBoxChanged(message); }));
        PlaceEditBox();
        ApplyEditBoxSettings();
    }
    bool IsEditBoxShown() const { return editBoxShown_; }
    // The edit box's number field; null until the edit box is shown.
    Edit* GetEditBox() const { return editBox_.get(); }

    // The value shows in the edit box too, unless the user is typing there.
    void SetValue(double value) override {
        SliderPart::SetValue(value);
        if (editBox_ && !editBox_->IsEditing()) editBox_->SetValue(value);
    }
    // The frame less the shown edit box and its gap.
    RectT<float> GetTrackRect() const override {
        const RectT<float> frame = SliderPart::GetTrackRect();
        if (!editBox_) return frame;
        return {0, 0, std::max(0.0f, frame.width - editBoxWidth_ - standin_metrics::kComboEditBoxGap), frame.height};
    }
    // The track as long as the frame, then the shown edit box after its gap; a placed frame
    // already holds them.
    void DoMeasure(ui::LayoutExtents& extents) override {
        SliderPart::DoMeasure(extents);
        if (editBoxShown_ && !placed_)
            extents.horizontal.length += static_cast<int>(editBoxWidth_ + standin_metrics::kComboEditBoxGap);
    }
    void DoPlace(const ui::LayoutPlaceData& place) override {
        SliderPart::DoPlace(place);
        placed_ = true;
    }
    void UI_SetLocalRectF(const RectT<float>& rect) override {
        placed_ = false;
        SliderPart::UI_SetLocalRectF(rect);
    }
    void UI_SizeChanged(const RectT<float>& rect) override {
        SliderPart::UI_SizeChanged(rect);
        PlaceEditBox();
    }
    // Keys the edit box leaves (the arrows) do not step the track under it.
    bool UI_DoKeyboardEvent(ui::UI_Node* target, const ui::KeyboardEvent& event) override {
        if (editBox_ && target == editBox_.get()) return false;
        return SliderPart::UI_DoKeyboardEvent(target, event);
    }

    void SetDecimalPlaces(std::int32_t places) override {
        decimalPlaces_ = places;
        ApplyEditBoxSettings();
    }
    std::int32_t GetDecimalPlaces() const { return decimalPlaces_; }
    void SetDigits(const std::int32_t& digits) override { digits_ = digits; }
    std::int32_t GetDigits() const { return digits_; }
    void SetLeftMiniLabel(const std::wstring& text) override { leftLabel_ = text; }
    const std::wstring& GetLeftMiniLabel() const { return leftLabel_; }
    void SetRightMiniLabel(const std::wstring& text) override { rightLabel_ = text; }
    const std::wstring& GetRightMiniLabel() const { return rightLabel_; }
    void SetCenterMiniLabel(const std::wstring& text) override { centerLabel_ = text; }
    const std::wstring& GetCenterMiniLabel() const { return centerLabel_; }
    void SetEditBoxOptions(const std::uint16_t& options) override {
        options_ = options;
        ApplyEditBoxSettings();
    }
    std::uint16_t GetEditBoxOptions() const { return options_; }
    void SetEditBoxIncrement(double increment) override {
        increment_ = increment;
        ApplyEditBoxSettings();
    }
    double GetEditBoxIncrement() const { return increment_; }
    void InstallStateChangedNotifyFunction(std::function<void()> function) override {
        if (stateNotify_) this->UI_UninstallDisabledStateChangedNotifyFunction(stateNotify_);
        stateNotify_ = std::make_shared<std::function<void()>>(std::move(function));
        this->UI_InstallDisabledStateChangedNotifyFunction(stateNotify_);
    }
    float GetEditBoxFontSize() const override { return editFontSize_; }
    void SetEditBoxFontSize(float size) { editFontSize_ = size; }
    void SetUnit(NumberEditUnit unit) override {
        unit_ = unit;
        ApplyEditBoxSettings();
    }
    NumberEditUnit GetUnit() const { return unit_; }
    void SetShowUnits(bool show) override {
        showUnits_ = show;
        ApplyEditBoxSettings();
    }
    bool GetShowUnits() const { return showUnits_; }
    void SetEditBoxExtent(double minimum, double maximum) override {
        editExtent_ = {minimum, maximum};
        ApplyEditBoxSettings();
    }
    void GetEditBoxExtent(double& minimum, double& maximum) const override {
        minimum = editExtent_.first;
        maximum = editExtent_.second;
    }

    // The user steps the edit box up or down by its increment (see above).
    void StepEditBox(bool up) {
        SetValue(HeldToEditBox(this->GetValue() + (up ? increment_ : -increment_)));
        UI_InteractiveNumberEditControlChangedMessage message(this, true);
        this->SendInteractive(message);
    }

    // DoMeasure with the edit box as wide as the sample text at the edit box's text size
    // (kComboEditBoxWidth for an empty one); the box keeps that width when placed.
    void MeasureSize(ui::LayoutExtents& extents, const std::wstring& sample) {
        const float size = editFontSize_ != 0 ? editFontSize_ : ui::GetFontSize(0);
        editBoxWidth_ = sample.empty() ? standin_metrics::kComboEditBoxWidth
                                       : static_cast<float>(std::ceil(
                                             glyphon::Font(ui::GetFontName(0), std::string(), size).GetTextWidth(sample)));
        this->DoMeasure(extents);
        PlaceEditBox();
    }

private:
    double HeldToEditBox(double value) const {
        return std::clamp(value, editExtent_.first, std::max(editExtent_.first, editExtent_.second));
    }
    void ApplyEditBoxSettings() {
        if (!editBox_) return;
        editBox_->SetMinValue(editExtent_.first);
        editBox_->SetMaxValue(editExtent_.second);
        editBox_->SetIncrement(increment_);
        editBox_->SetDecimalPlaces(decimalPlaces_);
        editBox_->SetFormatFlags(options_);
        editBox_->SetUnits(showUnits_ ? unit_ : NumberEditUnit_NoUnit);
        if (!editBox_->IsEditing()) editBox_->SetValue(this->GetValue());
    }
    // At the right end of the frame, after the track and the gap.
    void PlaceEditBox() {
        if (!editBox_) return;
        const auto track = GetTrackRect();
        const float left = track.width + standin_metrics::kComboEditBoxGap;
        editBox_->UI_SetLocalRectF(
            {left, 0, std::max(0.0f, this->UI_GetLocalRectF().width - left), track.height});
    }
    void EditBoxChanged(ui::Message* message) {
        auto* change = dynamic_cast<UI_InteractiveControlChangedMessage*>(message);
        if (!change || change->GetChangeMessage() != kInteractiveFinish) return;
        const double typed = editBox_->GetValue();
        if (std::isnan(typed)) return editBox_->SetValue(this->GetValue());
        SetValue(HeldToEditBox(typed));
        editBox_->SetValue(this->GetValue());
        UI_InteractiveControlChangedMessage finished(this, kInteractiveFinish);
        this->SendInteractive(finished);
    }

    boost::intrusive_ptr<Edit> editBox_;
    bool editBoxShown_ = false;
    bool placed_ = false;  // the frame is the one the layout placed
    float editBoxWidth_ = standin_metrics::kComboEditBoxWidth;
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
