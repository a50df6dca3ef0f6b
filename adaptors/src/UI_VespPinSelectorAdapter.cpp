#include <qelmorrinvesp/adaptors/UI_VespPinSelectorAdapter.h>

#include <qelmorrinvesp/UI_VespAdapterSkeleton.h>
#include <qelmorrinvesp/UI_VespViewHolder.h>

#include <qelcore/string/Conversions.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

namespace qelmorrinvesp {

namespace {

using brantel::dictionary_t;
using brantel::name_t;
using qelui::controls::PinSelectorType;
using qelui::controls::UI_PinSelector;

// The pin of a number: its integer part. The control numbers pins from 0 and keeps them
// unsigned, so a negative number (or one that is no integer at all) names no pin and is
// refused rather than wrapped around to a pin in the billions.
std::int32_t PinOf(double value) {
    if (!(value > -1.0) || !(value < static_cast<double>(std::numeric_limits<std::int32_t>::max()) + 1.0))
        throw std::runtime_error("pin_selector: " + std::to_string(value) +
                                 " names no pin (pins are numbered from 0)");
    return static_cast<std::int32_t>(value); // in range: checked above
}

} // namespace

UI_VespPinSelectorAdapter::UI_VespPinSelectorAdapter(const name_t& keyword, const dictionary_t& parameters,
                                                     const WidgetNode& parent, const FactoryToken& token)
    : UI_VespNodeAdapterBase(parameters, token, true) {
    const std::string type = skeleton::ReadParameter<std::string>(parameters, "selector_type", "PinSelector_NinePinType");
    const UI_PinSelector::SizeMode sizeMode =
        skeleton::ReadParameter(parameters, "is_large", false) ? UI_PinSelector::kLarge : UI_PinSelector::kRegular;
    mPinSelector = skeleton::ObtainControl<UI_PinSelector>(
        keyword, parameters, parent, token, "qelmorrinvesp::UI_VespPinSelectorAdapter::UI_VespPinSelectorAdapter",
        "mPinSelector", [&] {
            const PinSelectorType pins = type == "PinSelector_FourPinType" ? qelui::controls::PinSelector_FourPinType
                                                                           : qelui::controls::PinSelector_NinePinType;
            return boost::intrusive_ptr<UI_PinSelector>(new UI_PinSelector(pins, sizeMode));
        });
    mWidget = mPinSelector;

    // The initial pin; the last value stays unset, so the cell's first value shows whatever it is.
    mPinSelector->SetSelection(UI_PinSelector::ConvertToValueType(PinOf(skeleton::ReadParameter(parameters, "value", 0.0))));

    AddToParent(parent, mPinSelector, token);
    const float side = UI_PinSelector::GetRecommendedSize(sizeMode);
    mPinSelector->UI_SetLocalRectF({0, 0, side, side});
    bool wantsFocus = false;
    if (brantel::get_value(parameters, brantel::static_name_t("wants_focus"), wantsFocus))
        mPinSelector->SetWantsKeyboardFocus(wantsFocus);
    skeleton::ApplyNodeID(*this, *mPinSelector);
    skeleton::ApplyToolTipAndHover(*this, *mPinSelector);

    mPinSelector->SetSelectionChangedCallback(
        skeleton::ReportingNotification(*this, &UI_VespPinSelectorAdapter::SelectionChanged));

    // Only "label" labels the pin selector.
    std::wstring label = mLabelString;
    LocalizeString(label);
    if (!label.empty()) AdapterLabelInit(*this, parent, token, label, mPinSelector);

    mPinSelector->UI_Show(true);
    if (mSetDefaultFocus) token.mViewHolder.SetFocusedNode(mPinSelector);
    skeleton::RegisterControl(*this, token, mPinSelector);
    skeleton::ApplyScale(*this, *mPinSelector);
}

UI_VespPinSelectorAdapter::~UI_VespPinSelectorAdapter() {
    mPinSelector.reset();
    mSetter = nullptr;
}

void UI_VespPinSelectorAdapter::display(double value) {
    const std::int32_t pin = PinOf(value);
    if (mLastValue == pin) return;
    mLastValue = pin;
    mPinSelector->SetSelection(UI_PinSelector::ConvertToValueType(pin));
}

void UI_VespPinSelectorAdapter::SelectionChanged() {
    // The control's pin was set from PinOf or by a click on its own pins: within int.
    const auto pin = static_cast<std::int32_t>(mPinSelector->GetSelection());
    if (mLastValue == pin) return;
    mLastValue = pin;
    if (mSetter) mSetter(static_cast<double>(pin));
}

void UI_VespPinSelectorAdapter::measure(brantel::extents_t& extents) {
    skeleton::MeasureLocalRect(*this, *mPinSelector, extents, skeleton::ThemeTextSize(*mPinSelector));
    if (!mLabel) skeleton::AddLeftEdgeGuide(extents);
}

void UI_VespPinSelectorAdapter::place(const brantel::place_data_t& place) {
    skeleton::FrameBesideLabel(*this, *mPinSelector, place);
}

template <>
inline constexpr adapter_row_t adapter_row<UI_VespPinSelectorAdapter> = {.reads_reverse = false, .common_init = false};

WidgetNode CreatePinSelectorAdapter(const name_t& keyword, const dictionary_t& parameters, const WidgetNode& parent,
                                    const FactoryToken& token) {
    return CreateAdapter<UI_VespPinSelectorAdapter>(keyword, parameters, parent, token,
                                                    MakeControlAdapterLayoutAttributes());
}

} // namespace qelmorrinvesp
