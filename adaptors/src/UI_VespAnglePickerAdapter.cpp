#include <qelmorrinvesp/adaptors/UI_VespAnglePickerAdapter.h>

#include <qelmorrinvesp/DebugAssert.h>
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

const static_name_t key_bind("bind");
const static_name_t key_bind_view("bind_view");
const static_name_t key_bind_controller("bind_controller");
const static_name_t key_show_editbox("show_editbox");
const static_name_t key_value_range("value_range");
const static_name_t key_counter_clockwise("counter_clockwise");
const static_name_t key_origin("origin");
const static_name_t key_min_value("min_value");
const static_name_t key_max_value("max_value");

// Equal values need no new display or commit; a NaN equals nothing.
bool differs(double a, double b) { return !(a == b); }

} // namespace

brantel::layout_attributes_t MakeControlAdapterLayoutAttributes() { return brantel::layout_attributes_t(); }

UI_VespAnglePickerAdapter::UI_VespAnglePickerAdapter(const name_t& keyword, const dictionary_t& parameters,
                                                     const WidgetNode& parent, const FactoryToken& token)
    : UI_VespNodeAdapterBase(parameters, token, true) {
    if (token.mClientWidgetNodeFactory) {
        if (qelui::ui::UI_Node* node = token.mClientWidgetNodeFactory(keyword, parameters, parent, token)) {
            mAnglePicker = dynamic_cast<UI_AnglePicker*>(node);
            QMV_ASSERT("qelmorrinvesp::UI_VespAnglePickerAdapter::UI_VespAnglePickerAdapter", mAnglePicker);
            if (!mAnglePicker) boost::intrusive_ptr<qelui::ui::UI_Node> discarded(node);
        }
    }
    if (!mAnglePicker) mAnglePicker = new UI_AnglePicker;
    mWidget = mAnglePicker;

    mAnglePicker->SetValue(0.0);
    token.mViewHolder.AddToParent(parent, mAnglePicker);
    mAnglePicker->UI_SetLocalRectF({0, 0, 36, 36});
    mAnglePicker->SetWantsKeyboardFocus(mWantsFocus);
    mAnglePicker->UI_SetNodeID(qelcore::string::UTF16to8(mIdentifier));
    if (!mToolTip.empty()) {
        std::wstring tip = mToolTip;
        LocalizeString(tip);
        mAnglePicker->UI_SetToolTip(tip, 400);
    }
    if (!mHoverValue.is<brantel::empty_t>())
        mAnglePicker->NotifyHover(MakeMessageHandler(&UI_VespNodeAdapterBase::SetHover,
                                                     static_cast<UI_VespNodeAdapterBase*>(this)));

    bool showEditBox = false;
    if (brantel::get_value(parameters, key_show_editbox, showEditBox) && showEditBox) mAnglePicker->ShowEditBox(false);
    if (const auto found = parameters.find(key_value_range); found != parameters.end()) {
        const any_regular_t& range = found->second;
        if (range.type_info() == brantel::type_info<name_t>()) {
            const name_t cell = range.cast<name_t>();
            brantel::assemblage_t& cleanups = token.mViewHolder.GetAssemblage();
            auto* view = NewHolder<brantel::poly<brantel::view>>(
                cleanups, brantel::make_function_as_view<any_regular_t>(
                              [this](const any_regular_t& value) { SetValueRange(value); }));
            attach_view(cleanups, BindingSheet(token, cell), cell, *view);
        } else if (range.type_info() == brantel::type_info<dictionary_t>()) {
            SetValueRange(range);
        }
    }
    bool counterClockwise = true;
    brantel::get_value(parameters, key_counter_clockwise, counterClockwise);
    mAnglePicker->SetRotationDirection(counterClockwise);
    double origin = 0.0;
    brantel::get_value(parameters, key_origin, origin);
    mAnglePicker->SetOrigin(origin);

    mAnglePicker->NotifyWhenChangedInteractively(MakeMessageHandler(&UI_VespAnglePickerAdapter::ChangeNotifier, this));
    mAnglePicker->UI_Show(true);
    if (mSetDefaultFocus) token.mViewHolder.SetFocusedNode(mAnglePicker);
    token.mViewHolder.InsertControl(mIdentifier, mAnglePicker);
    if (mScaleX != 1.0f || mScaleY != 1.0f) mAnglePicker->UI_SetMatrix({0, 0, mScaleX, mScaleY});

    std::wstring label = mLabelString.empty() ? mDynamicName : mLabelString;
    AdapterLabelInit(*this, parent, token, label, mAnglePicker);
}

UI_VespAnglePickerAdapter::~UI_VespAnglePickerAdapter() {
    mAnglePicker.reset();
    mCellSetter = nullptr;
}

void UI_VespAnglePickerAdapter::display(double value) {
    if (!differs(value, mLastValue)) return;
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
    boost::intrusive_ptr<UI_AnglePicker> picker(dynamic_cast<UI_AnglePicker*>(message->GetSender()));
    if (!picker)
        qelcore::config::ThrowError(1, "$$$/qelcore/utility/Error/InvalidTypeConversion=Invalid type conversion.", 105,
                                    21, true);
    if (picker != mAnglePicker)
        detail::ReportAssertion("qelmorrinvesp::UI_VespAnglePickerAdapter::ChangeNotifier", __FILE__, __LINE__,
                                "AnglePicker.get() == mAnglePicker.get()");
    const double value = picker->GetValue();
    bool commit = false;
    if (auto* number = dynamic_cast<qelui::controls::UI_InteractiveNumberEditControlChangedMessage*>(message))
        commit = number->IsIncrement();
    if (!commit)
        if (auto* change = dynamic_cast<qelui::controls::UI_InteractiveControlChangedMessage*>(message))
            commit = change->GetChangeMessage() == qelui::controls::kInteractiveFinish;
    if (!commit || !differs(value, mLastValue)) return;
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

WidgetNode CreateAnglePickerAdapter(const name_t& keyword, const dictionary_t& parameters, const WidgetNode& parent,
                                    const FactoryToken& token) {
    auto* adapter = new UI_VespAnglePickerAdapter(keyword, parameters, parent, token);
    UI_VespViewHolder& holder = token.mViewHolder;
    holder.InsertAdapter(adapter);
    const brantel::vesp_t::iterator position = PlaceAdapter<brantel::placeable>(
        adapter, MakeControlAdapterLayoutAttributes(), false, parameters, parent, token);
    attach_view_and_controller(*adapter, parameters, token, key_bind, key_bind_view, key_bind_controller);
    return MakeWidgetNode(holder.GetAssemblage(), position, adapter->GetIdentifier(), parent, false, true,
                          brantel::keyboard_t::iterator());
}

} // namespace qelmorrinvesp
