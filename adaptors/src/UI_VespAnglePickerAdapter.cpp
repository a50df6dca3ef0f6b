#include <qelmorrinvesp/adaptors/UI_VespAnglePickerAdapter.h>

#include <qelmorrinvesp/DebugAssert.h>
#include <qelmorrinvesp/UI_VespAdapterSkeleton.h>
#include <qelmorrinvesp/UI_ControlFactoryBinding.h>
#include <qelmorrinvesp/UI_LayoutConversions.h>
#include <qelmorrinvesp/UI_VespPlaceableWrappers.h>
#include <qelmorrinvesp/UI_VespViewHolder.h>

#include <brantel/poly.hpp>

#include <qelcore/config/Error.h>
#include <qelcore/string/Conversions.h>
#include <qelui/controls/UI_InteractiveControlView.h>
#include <qelui/ui/Theme.h>

#include <cmath>

namespace qelmorrinvesp {

namespace {

using brantel::any_regular_t;
using brantel::dictionary_t;
using brantel::name_t;
using brantel::static_name_t;
using qelui::controls::UI_AnglePicker;

const static_name_t key_show_editbox("show_editbox");
const static_name_t key_value_range("value_range");
const static_name_t key_min_value("min_value");
const static_name_t key_max_value("max_value");

} // namespace

UI_VespAnglePickerAdapter::UI_VespAnglePickerAdapter(const name_t& keyword, const dictionary_t& parameters,
                                                     const WidgetNode& parent, const FactoryToken& token)
    : UI_VespNodeAdapterBase(parameters, token, true) {
    mAnglePicker = skeleton::ObtainControl<UI_AnglePicker>(
        keyword, parameters, parent, token, "qelmorrinvesp::UI_VespAnglePickerAdapter::UI_VespAnglePickerAdapter",
        "mAnglePicker");
    mWidget = mAnglePicker;

    mAnglePicker->SetValue(0.0);
    token.mViewHolder.AddToParent(parent, mAnglePicker);
    mAnglePicker->UI_SetLocalRectF({0, 0, 36, 36});
    skeleton::ApplyIdentity(*this, *mAnglePicker);
    skeleton::ApplyToolTipAndHover(*this, *mAnglePicker);

    bool showEditBox = false;
    if (brantel::get_value(parameters, key_show_editbox, showEditBox) && showEditBox) mAnglePicker->ShowEditBox(false);
    skeleton::ConnectMemberView(
        parameters, key_value_range, token, [this](const any_regular_t& value) { SetValueRange(value); },
        [this](const any_regular_t& value) {
            if (value.type_info() == brantel::type_info<dictionary_t>()) SetValueRange(value);
        });
    mAnglePicker->SetRotationDirection(skeleton::ReadParameter(parameters, "counter_clockwise", true));
    mAnglePicker->SetOrigin(skeleton::ReadParameter(parameters, "origin", 0.0));

    mAnglePicker->NotifyWhenChangedInteractively(MakeMessageHandler(&UI_VespAnglePickerAdapter::ChangeNotifier, this));
    skeleton::FinishControlConstruction(*this, mAnglePicker, parent, token);
}

UI_VespAnglePickerAdapter::~UI_VespAnglePickerAdapter() {
    mAnglePicker.reset();
    mCellSetter = nullptr;
}

void UI_VespAnglePickerAdapter::display(double value) {
    if (!skeleton::Differs(value, mLastValue)) return;
    mLastValue = value;
    mAnglePicker->SetValue(value);
}

void UI_VespAnglePickerAdapter::SetValueRange(const any_regular_t& range) {
    const dictionary_t& bounds = range.cast<dictionary_t>();
    double minimum = 0, maximum = 0;
    if (!brantel::get_value(bounds, key_min_value, minimum) || !brantel::get_value(bounds, key_max_value, maximum))
        return;
    if (!(minimum <= maximum))
        detail::ReportAssertion("qelmorrinvesp::UI_VespAnglePickerAdapter::SetValueRange", __FILE__, __LINE__,
                                "min_value <= max_value");
    mAnglePicker->SetValueRange(minimum, maximum);
}

void UI_VespAnglePickerAdapter::ChangeNotifier(qelui::controls::UI_ControlMessage* message) {
    const boost::intrusive_ptr<UI_AnglePicker> picker =
        skeleton::CheckedSender(*message, mAnglePicker, "qelmorrinvesp::UI_VespAnglePickerAdapter::ChangeNotifier",
                                "AnglePicker.get() == mAnglePicker.get()");
    const double value = picker->GetValue();
    if (!skeleton::IsCommit(*message) || !skeleton::Differs(value, mLastValue)) return;
    mLastValue = value;
    if (mCellSetter) mCellSetter(value);
}

void UI_VespAnglePickerAdapter::measure(brantel::extents_t& extents) {
    qelcore::geom::RectT<float> rect = mAnglePicker->UI_GetLocalRectF(false);
    const int side = std::min(RoundUpToInt(rect.width), RoundUpToInt(rect.height));
    int horizontal = side;
    mAnglePicker->Measure(horizontal);
    SetMeasuredLengths(extents, horizontal, side);
    rect.width = static_cast<float>(horizontal);
    rect.height = static_cast<float>(side);
    mAnglePicker->UI_SetLocalRectF(rect);
    const float fontSize =
        mAnglePicker->UI_GetCurrentTheme().GetFontSize(qelui::controls::UI_ControlView::DefaultTextSizeId());
    CalculateBaselines(extents, rect, fontSize);
}

void UI_VespAnglePickerAdapter::place(const brantel::place_data_t& place) {
    const int x = PlaceLabel(place);
    const qelcore::geom::RectT<float> rect = mAnglePicker->UI_GetLocalRectF(false);
    const int width = static_cast<int>(rect.width);
    const int height = static_cast<int>(rect.height);
    if (mLabel) {
        // The label centred on the dial.
        brantel::place_data_t labelPlace = place;
        labelPlace.horizontal().length_m = width + x;
        labelPlace.vertical().length_m = height;
        const int guide = place.vertical().guide_set_m.empty() ? 0 : place.vertical().guide_set_m.front();
        labelPlace.vertical().position_m += (height / 2 - mLabelHeight / 2) - (guide - mLabelBaseline);
        PlaceLabel(labelPlace);
    }
    brantel::place_data_t control = place;
    control.horizontal().length_m = width;
    control.vertical().length_m = height;
    control.horizontal().position_m += x;
    mAnglePicker->DoPlace(Convert(control));
}

template <>
inline constexpr adapter_row_t adapter_row<UI_VespAnglePickerAdapter> = {.reads_reverse = false, .common_init = false};

WidgetNode CreateAnglePickerAdapter(const name_t& keyword, const dictionary_t& parameters, const WidgetNode& parent,
                                    const FactoryToken& token) {
    return CreateAdapter<UI_VespAnglePickerAdapter>(keyword, parameters, parent, token,
                                                    MakeControlAdapterLayoutAttributes());
}

} // namespace qelmorrinvesp
