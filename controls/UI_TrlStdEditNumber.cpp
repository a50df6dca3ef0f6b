/*
 * Edits one number through a row of child controls: a label, an optional slider, a number field or
 * value popup, and a unit shown as text or popup. mValue holds the number in stored units;
 * Displayed and Stored convert between it and what the children show in the current unit. Setters
 * push mValue out to the children, while the children's handlers read an edit back into it, bring
 * the other child in line and report the change. TrlStdEditNumberCapture does the scrubbing by
 * sending drags and wheel turns through IncrementValue. The first inserted unit turns the
 * conversion on.
 */
#include <qelmorrinvesp/controls/UI_TrlStdEditNumber.h>

#include <qelmorrinvesp/DebugAssert.h>
#include <qelmorrinvesp/UI_LayoutConversions.h>
#include <qelmorrinvesp/UI_VespAdapterSkeleton.h>
#include <qelmorrinvesp/UI_VespNodeAdapterBase.h>
#include <qelmorrinvesp/UI_VespWrappers.h>

#include <qelcore/string/Conversions.h>
#include <qelcore/string/NumberStrings.h>
#include <qelcore/utility/RefCounted.h>

#include <brantel/layout_attributes.hpp>

#include <qelui/ui/Events.h>
#include <qelui/ui/UI_NodeManager.h>
#include <qelui/utility/ResourceManager.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

namespace qelmorrinvesp::controls {

namespace {

using qelui::controls::UI_InteractiveControlChangedMessage;

// Shared by the children, since SetToolTip gives them the same text.
constexpr int kTooltipWidth = 400;
// The value control's modifier increments, each a factor of the step.
constexpr double kOptionIncrement = 0.1;
// A factor of 1 because Command is also the key that starts a scrub over the value control:
// holding it during the drag leaves the step as it is.
constexpr double kCommandIncrement = 1.0;
constexpr double kShiftIncrement = 10.0;
// A press or cursor with exactly these modifiers scrubs over the value control.
constexpr unsigned kScrubModifiers = qelui::ui::kModCommand;
constexpr int kScrubCursor = 18;
constexpr int kCursorMode = 3;
// A move this far from the press, in either axis, starts the scrub.
constexpr float kDeadZone = 4.0f;
constexpr std::uint16_t kDropTrailingZeroes = qelcore::string::kNumberDropTrailingZeroes;

qelui::ui::RectT<float> Rect(float width, float height) { return {0, 0, width, height}; }

// A handler the children call with the editor held directly: the editor owns them.
template <class F>
qelui::ui::MessageHandler Handler(F function) {
    // Wrapping the call here means the handlers themselves need no error handling towards the
    // toolkit.
    return std::make_shared<std::function<void(qelui::ui::Message*)>>(
        [function](qelui::ui::Message* message) { RunReportingErrors([&] { function(message); }); });
}

std::wstring FormatNumber(double value, int places) {
    return qelcore::string::NumberToString(value, 1, places, 0, 31);
}

} // namespace

// The flags decide which children exist, and they are created here once. The other methods test
// the child pointers, so a setter for a child that was not made does nothing.
UI_TrlStdEditNumber::UI_TrlStdEditNumber(bool use_slider, bool use_value_popup, bool use_inline, bool use_flyout,
                                         bool use_unit_popup, bool stretch_mode)
    : mUseFlyout(use_flyout),
      mUseInline(use_inline),
      mUseValuePopup(use_value_popup),
      mUseSlider(use_slider),
      mUseUnitPopup(use_unit_popup) {
    UI_SetNodeID("UI_TrlStdEditNumber");
    // The label, slider, fields and popups are laid out by this composite, which is the editor's
    // one direct child. The positions it returns are kept for ShowPart.
    mComposite = new UI_Composite(2);
    ChildPushBack(mComposite.get());
    mComposite->UI_Show(true);

    brantel::layout_attributes_t attributes;
    if (stretch_mode) attributes.horizontal_m.alignment_m = brantel::align_reverse;
    const brantel::layout_attributes_t plain;

    mLabel = new qelui::controls::UI_StaticText(std::wstring());
    mLabel->UI_SetEmitLabelGuide(true);
    mLabelNode = mComposite->AttachCompositeNodeFacade(mLabel.get(), plain, false);
    mLabel->UI_SetLocalRectF(Rect(10, 14));

    if (mUseSlider) {
        mSlider = new qelui::controls::UI_Slider(qelui::controls::kSliderHorizontalUp, false);
        mSliderNode = mComposite->AttachCompositeNodeFacade(mSlider.get(), plain, false);
        mSlider->UI_SetLocalRectF(Rect(60, 21));
        mSlider->NotifyWhenChangedInteractively(Handler([this](qelui::ui::Message* m) { OnSlider(m); }));
        mSlider->SetWantsKeyboardFocus(true);
    }

    // Either mNumberEdit or mValuePopup is created, not both and not neither. The methods below
    // rely on this when they test one and use the other without a check.
    if (!mUseValuePopup) {
        mNumberEdit = new qelui::controls::UI_NumberEdit(0);
        mNumberEdit->SetUseErrorState(true);
        mNumberEdit->SetModifiedScrubbing(true);
        mNumberEdit->SetOptionModifierIncrement(kOptionIncrement);
        mNumberEdit->SetCmdModifierIncrement(kCommandIncrement);
        mNumberEdit->SetShiftModifierIncrement(kShiftIncrement);
        // As factors, the increments multiply the step: with a step of 5, Option gives 0.5,
        // Command 5 and Shift 50.
        mNumberEdit->SetIsOptionModifierAFactor(true);
        mNumberEdit->SetIsShiftModifierAFactor(true);
        mNumberEdit->SetIsCmdModifierAFactor(true);
        mNumberEdit->SetIsDropPercisionOnIncrement(false);
        if (!mUseInline) mNumberEdit->SetNumericInput(true);
        brantel::layout_attributes_t field = attributes;
        field.horizontal_m.alignment_m = stretch_mode ? brantel::align_reverse : brantel::align_forward_fill;
        mNumberEditNode = mComposite->AttachCompositeNodeFacade(mNumberEdit.get(), field, false);
        mNumberEdit->UI_SetLocalRectF(Rect(21, 21));
        mNumberEdit->NotifyWhenChangedInteractively(Handler([this](qelui::ui::Message* m) { OnNumberEdit(m); }));
        mNumberEdit->SetWantsKeyboardFocus(true);
    } else {
        mValuePopup = new qelui::controls::UI_Popup(1, true);
        mValuePopupNode = mComposite->AttachCompositeNodeFacade(mValuePopup.get(), attributes, false);
        mValuePopup->UI_SetLocalRectF(Rect(21, 21));
        // Item 0 is kept for values that are not among the presets. It is disabled until
        // ShowInOtherItem writes a number into it.
        mValuePopup->AddItem(L"Other");
        mValuePopup->AddItem(std::wstring());
        mValuePopup->DisableItem(0, true);
        mValuePopup->SetWantsKeyboardFocus(true);
        // The stand-in popup reports a chosen preset as a plain change: the edit finished.
        mValuePopup->NotifyWhenChanged(Handler([this](qelui::ui::Message* m) { OnValuePopup(m); }));
    }

    if (mUseFlyout) {
        mFlyout = new UI_FlyoutSubView();
        mFlyoutNode = mComposite->AttachCompositeNodeFacade(mFlyout.get(), attributes, false);
        mFlyout->UI_SetLocalRectF(Rect(21, 21));
    }

    // In inline mode the unit belongs to the number field's own text, so neither the unit popup
    // nor the unit text is made.
    if (mUseUnitPopup && !mUseInline) {
        mUnitPopup = new qelui::controls::UI_Popup(0, false);
        mUnitPopupNode = mComposite->AttachCompositeNodeFacade(mUnitPopup.get(), attributes, false);
        mUnitPopup->UI_SetLocalRectF(Rect(40, 21));
        // This handler holds a weak pointer and does nothing once the editor is gone, unlike the
        // others, which hold the editor directly.
        const qelcore::utility::WeakPtr<UI_TrlStdEditNumber> self(this);
        mUnitPopup->NotifyWhenChanged(Handler([self](qelui::ui::Message*) {
            if (UI_TrlStdEditNumber* editor = self.get()) editor->OnUnitPopup();
        }));
        mUnitPopup->SetWantsKeyboardFocus(true);
        // Stays hidden while there are fewer than two units; InsertUnit swaps it with the unit
        // text when the second one arrives.
        ShowPart(*mUnitPopup, mUnitPopupNode, false);
    }

    if (!mUseInline) {
        mUnitText = new qelui::controls::UI_StaticText(std::wstring());
        mUnitTextNode = mComposite->AttachCompositeNodeFacade(mUnitText.get(), attributes, false);
        mUnitText->UI_SetLocalRectF(Rect(10, 14));
        ShowPart(*mUnitText, mUnitTextNode, true);
    }
}

UI_TrlStdEditNumber::~UI_TrlStdEditNumber() = default;

// Sets the node and its place in the composite together, so that what is drawn and what the layout
// makes room for agree.
void UI_TrlStdEditNumber::ShowPart(qelui::ui::UI_Node& part, UI_Composite::position_t position, bool shown) {
    part.UI_Show(shown);
    mComposite->SetNodeVisible(position, shown);
}

// With a scale factor of 1.8 and an offset of 32, a stored 100 is shown as 212, and Stored(212)
// gives (212 - 32) / 1.8 = 100. Before the first unit is inserted the number passes through
// unchanged.
double UI_TrlStdEditNumber::Displayed(double value) const {
    if (!mScaled) return value;
    return value * mCurrentUnit.second.scale_factor + mCurrentUnit.second.scale_offset;
}

double UI_TrlStdEditNumber::Stored(double shown) const {
    if (!mScaled) return shown;
    // Undoes Displayed in reverse order, offset first and then factor. The factor must not be
    // zero.
    return (shown - mCurrentUnit.second.scale_offset) / mCurrentUnit.second.scale_factor;
}

// Rounds halves away from zero. A negative count of places rounds to tens, hundreds and so on; NaN
// and infinities come back as they are.
double UI_TrlStdEditNumber::RoundHalfAway(double x, int places) {
    if (!std::isfinite(x)) return x;
    // The power of ten is exact where the step 10^-places is not: 1.2 to one decimal is
    // 12 / 10, which is 1.2, where 12 × 0.1 is 1.2000000000000002. Past 10^308 the power is
    // no longer a finite double: a layout's "decimal_places" of 1e10 must not turn every
    // number into NaN.
    const double scale = std::pow(10.0, std::abs(std::clamp(places, -308, 308)));
    double q = places >= 0 ? x * scale : x / scale;
    // A step finer than the number's own precision leaves it as it is.
    if (!std::isfinite(q)) return x;
    // Adding 0.5 before floor, or subtracting it before ceil, sends halves outwards: 1.25 to one
    // place goes 12.5, 13, 1.3, and -1.25 goes -12.5, -13, -1.3. With -1 places, 15 goes 1.5, 2,
    // 20.
    q = q >= 0 ? std::floor(q + 0.5) : std::ceil(q - 0.5);
    return places >= 0 ? q / scale : q * scale;
}

// ---- the value control ----

double UI_TrlStdEditNumber::ValueControlNumber() const {
    // The number is in displayed units. For the popup it is read from the text, so a text that is
    // no number gives NaN and callers have to allow for that.
    if (mNumberEdit) return mNumberEdit->GetValue();
    return qelcore::string::StringToNumber(mValuePopup->GetValueString(), 1);
}

void UI_TrlStdEditNumber::SetValueControlNumber(double shown) {
    if (mNumberEdit) mNumberEdit->SetValue(shown);
    else mValuePopup->SetValueString(FormatNumber(shown, mDecimalPlaces), true, true);
}

void UI_TrlStdEditNumber::SetValueControlMin(double shown) {
    // The popup takes no limits of its own; mMinValue still applies when ReadBack takes in a
    // number for it.
    if (mNumberEdit) mNumberEdit->SetMinValue(shown);
}

void UI_TrlStdEditNumber::SetValueControlMax(double shown) {
    if (mNumberEdit) mNumberEdit->SetMaxValue(shown);
}

// The slider may cover less than the values allowed, because SetSliderRange sets its extent
// separately. With an extent of 0 to 100, a value of 150 puts the slider at 100 while mValue stays
// 150. The caller must have checked that the slider exists.
void UI_TrlStdEditNumber::SetSliderClamped(double shown) {
    const auto extent = mSlider->GetExtent();
    if (shown < extent.first) shown = extent.first;
    else if (shown > extent.second) shown = extent.second;
    mSlider->SetValue(shown);
}

// Takes the value as given, without rounding or clamping it, and sends no change message from
// here.
void UI_TrlStdEditNumber::SetValue(double value) {
    mValue = value;
    const double shown = Displayed(value);
    if (mValuePopup) {
        if (mScaled) {
            const double current = qelcore::string::StringToNumber(mValuePopup->GetValueString(), 1);
            // The numbers are compared rather than the texts, so an equal number written
            // differently is left alone. The negated test is also true for NaN, so an empty or
            // unreadable text gets replaced.
            if (!(shown == current)) {
                const std::wstring text = FormatNumber(shown, mDecimalPlaces);
                mValuePopup->SetValueString(text, true, true);
                // A result of -1 means that no item has this text, so the number goes into the
                // reserved first item.
                if (mValuePopup->GetValue() == -1) ShowInOtherItem(text);
            }
        } else {
            mValuePopup->SetValueString(FormatNumber(value, mDecimalPlaces), true, true);
        }
    } else {
        mNumberEdit->SetValue(shown);
    }
    if (mSlider) SetSliderClamped(shown);
}

void UI_TrlStdEditNumber::ShowInOtherItem(const std::wstring& text) {
    mValuePopup->SetItemString(0, text);
    // The first number written here turns the disabled entry into one that can be selected.
    if (mValuePopup->IsItemDisabled(0)) mValuePopup->EnableAllItems();
    mValuePopup->SetValue(0);
}

void UI_TrlStdEditNumber::SetValueForUnit(int slot, double value) {
    // Units can refer to different values of the host, told apart by slot. A value for a slot
    // other than the current unit's is dropped here, not stored.
    if (mCurrentUnit.second.value_slot == slot) SetValue(value);
}

void UI_TrlStdEditNumber::SetMinValue(double value) {
    mMinValue = value;
    SetValueControlMin(Displayed(value));
    // The slider needs both ends at once, so it waits until a maximum is known; the largest double
    // stands for none. With no limits yet, SetMinValue(0) leaves the slider alone and
    // SetMaxValue(100) then sets 0 to 100.
    if (mSlider && mMaxValue != std::numeric_limits<double>::max())
        mSlider->SetExtent({Displayed(mMinValue), Displayed(mMaxValue)});
}

void UI_TrlStdEditNumber::SetMaxValue(double value) {
    mMaxValue = value;
    SetValueControlMax(Displayed(value));
    // The mirror of the test in SetMinValue, so the two limits may arrive in either order.
    if (mSlider && mMinValue != std::numeric_limits<double>::lowest())
        mSlider->SetExtent({Displayed(mMinValue), Displayed(mMaxValue)});
}

void UI_TrlStdEditNumber::SetMinValueForUnit(int slot, double value) {
    if (mCurrentUnit.second.value_slot == slot) SetMinValue(value);
}

void UI_TrlStdEditNumber::SetMaxValueForUnit(int slot, double value) {
    if (mCurrentUnit.second.value_slot == slot) SetMaxValue(value);
}

void UI_TrlStdEditNumber::SetMinMaxValue(double min, double max, double value) {
    mMinValue = min;
    mMaxValue = max;
    mValue = value;
    const double shown = Displayed(value);
    // The field gets both limits and the value in one call, so the new value does not meet the old
    // limits on the way.
    if (mNumberEdit) mNumberEdit->SetMinMaxValue(Displayed(min), Displayed(max), shown);
    else SetValueControlNumber(shown);
    if (mSlider) {
        // The extent comes first because SetSliderClamped holds the value to the extent the slider
        // has at that moment.
        mSlider->SetExtent({Displayed(min), Displayed(max)});
        SetSliderClamped(shown);
    }
}

void UI_TrlStdEditNumber::SetIncrement(double increment) {
    // Kept in the editor as well, because StartScrub hands it to the capture as the step for one
    // turn of the wheel.
    mIncrement = increment;
    if (mNumberEdit) mNumberEdit->SetIncrement(increment);
}

void UI_TrlStdEditNumber::SetDecimalPlaces(int places) {
    // The editor's own copy is what the popup's texts are formatted with.
    mDecimalPlaces = places;
    if (mNumberEdit) mNumberEdit->SetDecimalPlaces(places);
}

int UI_TrlStdEditNumber::GetDecimalPlaces() const {
    // The field's own count goes first when there is one. ReadBack rounds with this number, so it
    // decides how exact an edited value can be.
    return mNumberEdit ? mNumberEdit->GetDecimalPlaces() : mDecimalPlaces;
}

void UI_TrlStdEditNumber::SetFormatFlags(std::uint16_t flags) {
    if (mNumberEdit) mNumberEdit->SetFormatFlags(flags);
}

void UI_TrlStdEditNumber::SetAllowEmptyNumberField(bool allow) {
    // Kept for the popup, which has no such setting: OnValuePopup reads it to decide whether an
    // unreadable text means empty or is undone.
    mAllowEmpty = allow;
    if (mNumberEdit) mNumberEdit->SetAllowEmptyNumberField(allow);
}

void UI_TrlStdEditNumber::SetAlwaysShowSign(bool show) {
    if (mNumberEdit) mNumberEdit->SetAlwaysShowSign(show);
}

void UI_TrlStdEditNumber::SetHorizontalScrubbyFactor(float factor) {
    // Stored even without a number field, because a drag started on the label or the popup gets
    // its factors from here.
    mHorizontalScrubFactor = factor;
    if (mNumberEdit) mNumberEdit->SetHorizontalScrubbyFactor(factor);
}

void UI_TrlStdEditNumber::SetVerticalScrubbyFactor(float factor) {
    mVerticalScrubFactor = factor;
    if (mNumberEdit) mNumberEdit->SetVerticalScrubbyFactor(factor);
}

void UI_TrlStdEditNumber::SetSliderRange(std::pair<double, double> range) {
    // The range is taken as displayed numbers and is not converted, whereas SetMinValue and
    // SetMaxValue convert theirs.
    if (mSlider) mSlider->SetExtent(range);
}

void UI_TrlStdEditNumber::SetSliderLength(double length) {
    if (!mSlider) return;
    // A layout's "min_slider_width" is held to what a layout can add up (NaN and a negative
    // length are none), so that the slider's frame stays a length the toolkit can measure;
    // past a quarter of int the layout refuses it.
    constexpr double kLongest = std::numeric_limits<std::int32_t>::max() / 4;
    // NaN is tested first because std::clamp would let it through: its comparisons with both ends
    // are false. A length of -5 becomes 0, and 1e12 becomes 536870911.
    const double held = std::isnan(length) ? 0.0 : std::clamp(length, 0.0, kLongest);
    mSlider->UI_SetLocalRectF(
        Rect(static_cast<float>(held), qelui::controls::UI_Slider::GetDefaultSize(qelui::controls::kSliderHorizontalUp, false)));
}

void UI_TrlStdEditNumber::SetDigits(int digits) {
    if (digits == mDigits) return;
    mDigits = digits;
    const qelui::controls::UI_TextControlBase* text =
        mNumberEdit ? static_cast<const qelui::controls::UI_TextControlBase*>(mNumberEdit.get()) : mValuePopup.get();
    // The adapter reads "digits" held to 0..100; a negative count asks for one "0".
    const std::wstring sample(static_cast<std::size_t>(std::max(digits, 0)) + 1, L'0');
    // Measures a row of zeros one longer than the digit count, so 4 digits are measured as 00000.
    // The extra one leaves some room, and 21 is the smallest width.
    const float width = std::ceil(std::max(static_cast<float>(text->GetTextFont().GetTextWidth(sample)), 21.0f));
    if (mValuePopup) mValuePopup->SetPopupMaximumWidth(width);
    else mNumberEdit->UI_SetLocalRectF(Rect(width, 21));
}

void UI_TrlStdEditNumber::SetLabel(const std::wstring& text) {
    // An empty text hides the label and takes it out of the layout.
    mHasLabel = !text.empty();
    ShowPart(*mLabel, mLabelNode, mHasLabel);
    std::wstring processed;
    // Has to run before the two calls below: it gives the text to show and sets the mnemonic
    // position that GetMnemonicLocation then returns.
    UI_ProcessStringAndSetMnemonic(text, processed);
    mLabel->SetValue(processed);
    mLabel->RegisterMnemonicForDisplay(GetMnemonicLocation());
    UI_Invalidate();
}

// The children cover the editor, so the text is set on them one by one.
void UI_TrlStdEditNumber::SetToolTip(const std::wstring& text) {
    if (mNumberEdit) mNumberEdit->UI_SetToolTip(text, kTooltipWidth);
    if (mValuePopup) mValuePopup->UI_SetToolTip(text, kTooltipWidth);
    if (mUnitText) mUnitText->UI_SetToolTip(text, kTooltipWidth);
    mLabel->UI_SetToolTip(text, kTooltipWidth);
    if (mFlyout) mFlyout->UI_SetToolTip(text, kTooltipWidth);
    if (mUnitPopup) mUnitPopup->UI_SetToolTip(text, kTooltipWidth);
    if (mSlider) mSlider->UI_SetToolTip(text, kTooltipWidth);
}

void UI_TrlStdEditNumber::SetDisabled(bool disabled) {
    // The tooltip follows the state, so a disabled editor can show a text of its own.
    SetToolTip(disabled ? mDisabledToolTip : mEnabledToolTip);
    mDisabled = disabled;
    if (mNumberEdit) mNumberEdit->SetDisabled(disabled);
    if (mValuePopup) mValuePopup->SetDisabled(disabled);
    // The unit popup is not touched in this method, so a unit tied to another slot can still be
    // chosen while this value is disabled.
    if (mUnitText) mUnitText->SetDisabled(disabled);
    mLabel->SetDisabled(disabled);
    if (mFlyout) mFlyout->SetDisabled(disabled);
    if (mSlider) mSlider->SetDisabled(disabled);
}

void UI_TrlStdEditNumber::SetDisabledPart(bool disabled, int slot) {
    // The state of a slot other than the current unit's is ignored, as with SetValueForUnit.
    if (mCurrentUnit.second.value_slot == slot) SetDisabled(disabled);
}

// Sets how numbers look and step in a unit, but does not rewrite the number shown; SetUnit does
// that afterwards.
void UI_TrlStdEditNumber::ApplyUnitFormat(const UnitInfo& unit) {
    SetIncrement(unit.increment);
    SetDecimalPlaces(unit.decimal_places);
    if (mNumberEdit) mNumberEdit->SetFormatFlags(unit.trailing_zeroes ? 0 : kDropTrailingZeroes);
}

// Adds a unit and changes the display according to how many there are: the first becomes current
// and shows as text, the second brings in the popup, and later ones just join the lists. Names
// should differ, since OnUnitPopup looks a unit up by its name and takes the first match.
void UI_TrlStdEditNumber::InsertUnit(const std::wstring& name, const std::string& short_name, int& index,
                                     int value_slot, bool trailing_zeroes, int decimal_places, double increment,
                                     double scale_factor, double scale_offset) {
    const bool listed = mUseUnitPopup && !mUseInline && mUnitPopup;
    int item = -1;
    if (listed) {
        mUnitPopup->AddItem(name);
        item = static_cast<int>(mUnitPopup->GetItemCount()) - 1; // one item per unit of the layout
    }
    UnitInfo unit;
    unit.index = index;
    unit.short_name = short_name;
    unit.value_slot = value_slot;
    unit.trailing_zeroes = trailing_zeroes;
    unit.decimal_places = decimal_places;
    unit.increment = increment;
    unit.scale_factor = scale_factor;
    unit.scale_offset = scale_offset;
    mUnits.emplace_back(name, unit);

    if (mUnits.size() == 1) {
        // From here on Displayed and Stored convert with the current unit. Numbers already in the
        // children are not converted here; the next call that sets them does that.
        mScaled = true;
        if (listed) mUnitPopup->SetValue(item);
        mCurrentUnit = mUnits.back();
        ApplyUnitFormat(unit);
        if (mUseInline) {
            if (mNumberEdit) mNumberEdit->SetInlineUnit(qelcore::string::UTF8to16(short_name), false);
            // Inline mode has no unit text to fill, so it must leave before the lines below.
            return;
        }
        mUnitText->SetValue(name);
        ShowPart(*mUnitText, mUnitTextNode, true);
    } else if (mUnits.size() == 2) {
        if (!mUseUnitPopup)
            detail::ReportAssertion("qelmorrinvesp::controls::UI_TrlStdEditNumber::InsertUnit",
                                    "controls/UI_TrlStdEditNumber", 1011, "mUseUnitPopup && \"by definition\"");
        // With two units a fixed text inside the field could name the wrong one, so it is cleared.
        if (mNumberEdit) mNumberEdit->SetInlineUnit(std::wstring(), false);
        if (mUseInline || !mUseUnitPopup) return;
        // The popup takes the place of the text, so one of the two is visible at a time.
        ShowPart(*mUnitText, mUnitTextNode, false);
        ShowPart(*mUnitPopup, mUnitPopupNode, true);
    }
}

void UI_TrlStdEditNumber::SendUnitChanged() {
    // A choice of unit goes out as a plain control message, apart from the interactive messages
    // that report an edited value.
    qelui::controls::UI_ControlMessage message(this);
    SendControlMessages(message);
}

// Finds the unit by the index given to InsertUnit, not by its place in the list. An unknown index
// changes nothing.
void UI_TrlStdEditNumber::SetUnit(int& index) {
    for (const UnitEntry& entry : mUnits) {
        if (entry.second.index != index) continue;
        mCurrentUnit = entry;
        // After a choice in the popup it already shows this name and OnUnitPopup has applied the
        // format, so a call that follows for the same unit stops here and sends no second message.
        if (mUnitPopup && mUnitPopup->GetValueString() == entry.first) return;
        if (mUseUnitPopup && !mUseInline && mUnitPopup) mUnitPopup->SetValueString(entry.first, true, true);
        ApplyUnitFormat(entry.second);
        // The stored numbers stay the same and are shown again in the new unit: a stored 100 seen
        // through a factor of 0.01 reads 1. It follows the format change so that the popup's text
        // gets the new decimal places.
        SetMinMaxValue(mMinValue, mMaxValue, mValue);
        SendUnitChanged();
        return;
    }
}

void UI_TrlStdEditNumber::OnUnitPopup() {
    const std::wstring shown = mUnitPopup->GetValueString();
    for (const UnitEntry& entry : mUnits) {
        if (entry.first != shown) continue;
        // Choosing the unit that is already current sends no message.
        if (entry.second.index == mCurrentUnit.second.index) return;
        mCurrentUnit = entry;
        ApplyUnitFormat(entry.second);
        SendUnitChanged();
        return;
    }
}

void UI_TrlStdEditNumber::AddValueItem(double value) {
    // Uses the same formatting as SetValue, so a value equal to a preset gives the same text and
    // finds its item. The decimal places must therefore be set before the items are added.
    if (mValuePopup) mValuePopup->AddItem(FormatNumber(value, mDecimalPlaces));
}

void UI_TrlStdEditNumber::AddEmptyItem() {
    if (mValuePopup) mValuePopup->AddItem(std::wstring());
}

// ---- reading the children back ----

void UI_TrlStdEditNumber::ReadBack(double shown) {
    // Rounds in displayed units, because the decimal places describe what the user sees, and then
    // converts and clamps in stored units. With a factor of 100 and no decimals, a shown 37.6
    // becomes 38 and is stored as 0.38; a maximum of 0.25 then makes it 0.25.
    double r = RoundHalfAway(shown, GetDecimalPlaces());
    // NaN stands for an empty field. It skips the conversion and the limits and is stored as it
    // is.
    if (!std::isnan(r)) {
        r = Stored(r);
        if (r < mMinValue) r = mMinValue;
        else if (r > mMaxValue) r = mMaxValue;
    }
    mValue = r;
}

void UI_TrlStdEditNumber::PushToSlider() {
    // Leaves the slider alone when it already stands for this value. NaN equals nothing, so it is
    // passed on. Callers check first that there is a slider.
    if (!std::isnan(mValue) && mValue == Stored(mSlider->GetValue())) return;
    mSlider->SetValue(Displayed(mValue));
}

void UI_TrlStdEditNumber::PushToValueControl() {
    // The same test for the field or popup: a text that already reads as this value keeps its
    // form.
    if (!std::isnan(mValue) && mValue == Stored(ValueControlNumber())) return;
    SetValueControlNumber(Displayed(mValue));
}

void UI_TrlStdEditNumber::OnNumberEdit(qelui::ui::Message* message) {
    auto* change = dynamic_cast<UI_InteractiveControlChangedMessage*>(message);
    if (!change) return;
    switch (change->GetChangeMessage()) {
    case qelui::controls::kInteractiveBegin: BeginInteractiveChange(); break;
    case qelui::controls::kInteractiveContinue: {
        // While typing goes on, the number is taken without rounding or limits and the field is
        // not written to, so that half-typed input such as 1 on the way to 15 is not replaced by a
        // minimum of 10.
        const double x = Stored(mNumberEdit->GetValue());
        // NaN does not equal itself, so a field that stays empty needs the second test to count as
        // unchanged.
        if (x == mValue || (std::isnan(x) && std::isnan(mValue))) return;
        mValue = x;
        ContinueInteractiveChange(0);
        break;
    }
    case qelui::controls::kInteractiveFinish:
        // The value is settled first, so the slider and the listeners see the rounded and limited
        // number.
        ReadBackNumberEdit();
        if (mSlider) PushToSlider();
        FinishInteractiveChange();
        break;
    default: break;
    }
}

void UI_TrlStdEditNumber::ReadBackNumberEdit() {
    const double typed = mNumberEdit->GetValue();
    ReadBack(typed);
    const double back = Stored(typed);
    // A text that reads as no number ("-", "-.") ends as the empty field the value is.
    const bool unread = std::isnan(back) && !mNumberEdit->GetText().empty();
    // The field is rewritten only if rounding or the limits changed the number, or if its text is
    // no number. With two decimals and no unit, a typed 12.346 is replaced by 12.35 while a typed
    // 12.35 stays as it is.
    if (!skeleton::SameFieldNumber(back, mValue) || unread) mNumberEdit->SetValue(Displayed(mValue));
}

// A text that reads as no number ends as the number field's does: the value shown again,
// or, where the field may be left empty, the empty value.
void UI_TrlStdEditNumber::OnValuePopup(qelui::ui::Message*) {
    const double typed = qelcore::string::StringToNumber(mValuePopup->GetValueString(), 1);
    if (std::isnan(typed) && !mAllowEmpty) {
        // Puts the last value back into the popup and still reports a finished edit.
        SetValue(mValue);
        return FinishInteractiveChange();
    }
    mValue = Stored(typed);
    // A number typed in that matches no preset is moved to the first item, so the popup has a
    // selected entry.
    if (mValuePopup->GetValue() == -1) ShowInOtherItem(mValuePopup->GetValueString());
    if (mSlider) PushToSlider();
    FinishInteractiveChange();
}

void UI_TrlStdEditNumber::OnSlider(qelui::ui::Message* message) {
    auto* change = dynamic_cast<UI_InteractiveControlChangedMessage*>(message);
    if (!change) return;
    const int kind = change->GetChangeMessage();
    // The slider's begin message is dropped; moves and the release are passed on.
    if (kind != qelui::controls::kInteractiveContinue && kind != qelui::controls::kInteractiveFinish) return;
    const double x = mSlider->GetValue();
    ReadBack(x);
    // Moves the slider to the value really taken: with no decimals and no unit, a drag to 3.7
    // stores 4 and sets the slider to 4.
    if (!(Stored(x) == mValue)) mSlider->SetValue(Displayed(mValue));
    PushToValueControl();
    if (kind == qelui::controls::kInteractiveContinue) {
        ContinueInteractiveChange(0);
    } else {
        FinishInteractiveChange();
        // After the slider is released the focus goes to the field, ready for typing.
        FocusField();
    }
}

void UI_TrlStdEditNumber::FocusField() {
    if (mNumberEdit) {
        // With the whole text selected, the next key typed replaces the number.
        mNumberEdit->SelectAll();
        mNumberEdit->UI_GainKeyboardFocus(qelui::ui::kFocusPointer);
    } else {
        mValuePopup->UI_GainKeyboardFocus(qelui::ui::kFocusPointer);
    }
}

// ---- scrubbing ----

void UI_TrlStdEditNumber::IncrementValue(double delta, unsigned modifiers) {
    if (mNumberEdit) {
        // The field applies the modifier factors itself, so the plain step is passed along with
        // the modifiers.
        mNumberEdit->IncrementValue(delta, modifiers, false, true, 0);
        ReadBackNumberEdit();
    } else {
        // The popup keeps no number of its own: its text steps with the same modifier
        // factors as the number field's.
        double step = delta;
        // Held modifiers multiply together: a delta of 2 becomes 20 with Shift, 0.2 with Option
        // and 2 again with both.
        if (modifiers & qelui::ui::kModShift) step *= kShiftIncrement;
        if (modifiers & qelui::ui::kModCommand) step *= kCommandIncrement;
        if (modifiers & qelui::ui::kModOption) step *= kOptionIncrement;
        const double shown = ValueControlNumber();
        // An empty or unreadable popup has no number to step from, so it stays as it is.
        if (std::isnan(shown)) return;
        ReadBack(shown + step);
        PushToValueControl();
    }
    if (mSlider) PushToSlider();
}

qelui::ui::UI_Node* UI_TrlStdEditNumber::PartAt(const qelcore::geom::PointT<float>& point) const {
    // The point is in the editor's coordinates and the composite looks up its children in its own,
    // so it goes through global coordinates.
    const auto local = mComposite->UI_GlobalToLocalF(UI_LocalToGlobalF(point));
    const auto hit = mComposite->GetChildHit(false, false, local);
    return hit.found ? hit.node.get() : nullptr;
}

void UI_TrlStdEditNumber::StartScrub(const qelui::ui::MouseEvent& press) {
    UI_GainKeyboardFocus(qelui::ui::kFocusPointer);
    qelui::ui::UI_NodeManager* manager = qelui::ui::UI_NodeManager::Get();
    // The capture refers to the editor by pointer, so an editor without an owner starts none.
    if (!manager || GetUseCount() == 0) return;
    manager->BeginInputCapture(std::make_shared<TrlStdEditNumberCapture>(this, press, mIncrement,
                                                                         mHorizontalScrubFactor, mVerticalScrubFactor));
}

bool UI_TrlStdEditNumber::UI_DoMouseEvent(qelui::ui::UI_Node* target, const qelui::ui::MouseEvent& event) {
    // A disabled editor takes no press, so a scrub cannot start on it.
    if (mDisabled) return false;
    SendHover(event.GetAction());
    const bool press = event.IsAction(qelui::ui::MouseEvent::kPress) && event.IsButton(qelui::ui::MouseEvent::kPrimary);
    if (!press) return false;
    // The null test matters because one of the two children does not exist: without it, a press
    // that hit nothing would equal that null pointer.
    const bool valueControl = target && (target == mNumberEdit.get() || target == mValuePopup.get());
    // The modifiers must match exactly, so Command with Shift starts no scrub from the value
    // control. The label needs no modifier, but label scrubbing has to be turned on.
    if ((event.GetModKey() == kScrubModifiers && valueControl) || (target == mLabel.get() && mLabelScrubbing)) {
        StartScrub(event);
        return true;
    }
    return false;
}

bool UI_TrlStdEditNumber::UI_DoCursor(qelui::ui::UI_Node* target, const qelcore::geom::PointT<float>&,
                                      unsigned modifiers) {
    if (mDisabled || !target) return false;
    if ((modifiers == kScrubModifiers && target == mNumberEdit.get()) || (target == mLabel.get() && mLabelScrubbing)) {
        qelui::ui::UI_NodeManager::Get()->GetResourceManager()->SetCursor(kScrubCursor, kCursorMode);
        return true;
    }
    // False leaves the cursor to the child or the toolkit.
    return false;
}

bool UI_TrlStdEditNumber::UI_DoMouseEvent(const qelui::ui::MouseEvent& event) {
    // Stays false if the handling throws, so such an event counts as not taken.
    bool handled = false;
    RunReportingErrors([&] { handled = UI_DoMouseEvent(PartAt(event.GetPosition()), event); });
    return handled;
}

bool UI_TrlStdEditNumber::UI_DoCursor(const qelui::ui::MouseEvent& event) {
    return UI_DoCursor(PartAt(event.GetPosition()), event.GetPosition(), event.GetModKey());
}

// Follows the pointer from the press until the capture ends. The factors are copied at the start,
// so changing them on the editor during a drag has no effect on it.
TrlStdEditNumberCapture::TrlStdEditNumberCapture(UI_TrlStdEditNumber* editor, const qelui::ui::MouseEvent& press,
                                                 double wheel_factor, double horizontal_factor, double vertical_factor)
    : InputCapture(editor, press),
      mWheelFactor(wheel_factor),
      mHorizontalFactor(horizontal_factor),
      mVerticalFactor(vertical_factor) {}

TrlStdEditNumberCapture::~TrlStdEditNumberCapture() = default;

// Throws when the node is not this kind of editor. The four capture methods below call it inside
// RunReportingErrors.
UI_TrlStdEditNumber* TrlStdEditNumberCapture::GetTrlStdEditNumber() const {
    auto* editor = dynamic_cast<UI_TrlStdEditNumber*>(GetNode());
    if (!editor) skeleton::ThrowInvalidTypeConversion();
    return editor;
}

void TrlStdEditNumberCapture::CaptureStarted() {
    RunReportingErrors([this] {
        UI_TrlStdEditNumber* editor = GetTrlStdEditNumber();
        // The value and the decimal places are remembered so that a cancelled scrub can put both
        // back.
        mStartValue = editor->GetValue();
        mStartDecimals = editor->GetDecimalPlaces();
        editor->BeginInteractiveChange();
    });
}

bool TrlStdEditNumberCapture::DoMouseEvent(const qelui::ui::MouseEvent& event) {
    bool handled = false;
    RunReportingErrors([&] {
        UI_TrlStdEditNumber* editor = GetTrlStdEditNumber();
        double delta = 0;
        if (event.IsAction(qelui::ui::MouseEvent::kMove)) {
            const auto& at = event.GetPosition();
            const auto& previous = GetPreviousEvent().GetPosition();
            const auto& pressed = GetInitialEvent().GetPosition();
            const float dx = at.x - previous.x, dy = at.y - previous.y;
            // Uses the distance from the previous event, so one move adds its own part. Right adds
            // and a growing y subtracts: with both factors 1, dx 3 and dy -2 give 5.
            delta = static_cast<float>(dx * mHorizontalFactor) - static_cast<float>(dy * mVerticalFactor);
            // The dead zone is left by its distance along either axis, so that a drag in any
            // direction (also the diagonal) starts the scrub.
            if (!mMoved) mMoved = std::abs(at.x - pressed.x) >= kDeadZone || std::abs(at.y - pressed.y) >= kDeadZone;
            handled = true;
            // Movement inside the dead zone is dropped, not saved up. After a press at (10, 10), a
            // move to (12, 13) does nothing; the next to (14, 13) starts the scrub and counts just
            // its own 2 units.
            if (delta == 0 || !mMoved) return;
        } else if (event.IsAction(qelui::ui::MouseEvent::kWheel)) {
            // Turns of less than one whole unit are cut to 0 and reported as not handled.
            const int wheel = TruncateToInt(event.GetWheelDelta());
            if (wheel == 0) return;
            // Turning the wheel counts as a scrub, so the end of the capture is not mistaken for a
            // plain click.
            mMoved = true;
            // A turn of 2 with an increment of 0.5 changes the shown number by 1, before the
            // modifier factors.
            delta = wheel * mWheelFactor;
        } else {
            return;
        }
        editor->IncrementValue(delta, event.GetModKey());
        // Comes after the step, so listeners read the new value.
        editor->ContinueInteractiveChange(event.GetModKey());
        handled = true;
    });
    return handled;
}

bool TrlStdEditNumberCapture::DoCursor(const qelui::ui::MouseEvent& event) {
    RunReportingErrors([&] {
        UI_TrlStdEditNumber* editor = GetTrlStdEditNumber();
        // The editor itself is passed as the target, which is neither its field nor its label, so
        // the scrub cursor is set here and stays wherever the drag goes.
        if (!editor->UI_DoCursor(editor, event.GetPosition(), event.GetModKey()))
            qelui::ui::UI_NodeManager::Get()->GetResourceManager()->SetCursor(kScrubCursor, kCursorMode);
    });
    return true;
}

void TrlStdEditNumberCapture::CaptureEnded() {
    RunReportingErrors([this] {
        UI_TrlStdEditNumber* editor = GetTrlStdEditNumber();
        if (HasBeenCancelled()) {
            // The old value is put back and sent as one more step before the cancel, so listeners
            // that followed the drag return to it as well.
            editor->SetValue(mStartValue);
            editor->ContinueInteractiveChange(0);
            editor->CancelInteractiveChange();
            editor->SetDecimalPlaces(mStartDecimals);
            return;
        }
        editor->FinishInteractiveChange();
        editor->FinishedUserChange();
        // A press that never left the dead zone was a click, so it puts the focus in the field.
        if (!mMoved) editor->FocusField();
    });
}

// ---- the node ----

void UI_TrlStdEditNumber::UI_Draw(qelui::glyphon::Glyphon* surface) const { qelui::ui::UI_Node::UI_Draw(surface); }

bool UI_TrlStdEditNumber::UI_DoKeyboardEvent(qelui::ui::UI_Node*, const qelui::ui::KeyboardEvent&) { return false; }

bool UI_TrlStdEditNumber::UI_GainKeyboardFocus(int reason) {
    // For these two reasons the focus goes on to the field or popup, and the result tells whether
    // that child really has it. Other reasons are left to the base class.
    if (reason == 0 || reason == 1) {
        FocusField();
        return mNumberEdit ? mNumberEdit->UI_HasKeyboardFocus() : mValuePopup->UI_HasKeyboardFocus();
    }
    return qelui::controls::UI_ControlView::UI_GainKeyboardFocus(reason);
}

void UI_TrlStdEditNumber::DoMeasure(qelui::ui::LayoutExtents& extents) {
    // The composite works with the layout library's own type, so the extents are converted,
    // measured in place and converted back.
    brantel::extents_t measured = Convert(extents);
    mComposite->measure(measured);
    extents = Create(measured);
}

void UI_TrlStdEditNumber::DoPlace(const qelui::ui::LayoutPlaceData& place) {
    // The editor takes its real position here. The composite inside it starts at 0, because a
    // child's position counts from its parent, and adding the position again would shift it twice.
    qelui::ui::UI_Node::DoPlace(place);
    qelui::ui::LayoutPlaceData inner = place;
    inner.horizontal.position = 0;
    inner.vertical.position = 0;
    mComposite->DoPlace(inner);
    // The parts are spread over the given lengths in a separate step, once the composite itself
    // has been placed.
    brantel::place_data_t parts;
    parts.horizontal().length_m = place.horizontal.length;
    parts.vertical().length_m = place.vertical.length;
    mComposite->place(parts);
}

} // namespace qelmorrinvesp::controls
