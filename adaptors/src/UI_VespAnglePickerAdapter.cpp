/*
 * Makes a dial for one angle and keeps it in step with a bound number. Values come in through
 * display and go out through ChangeNotifier, and both sides share mLastValue, the number last
 * known to dial and cell. The range takes a separate path through SetValueRange, which lets only a
 * readable range reach the dial.
 */
#include <qelmorrinvesp/adaptors/UI_VespAnglePickerAdapter.h>

#include <qelmorrinvesp/UI_VespAdapterSkeleton.h>
#include <qelmorrinvesp/UI_VespViewHolder.h>

namespace qelmorrinvesp {

namespace {

using brantel::any_regular_t;
using brantel::dictionary_t;
using brantel::name_t;
using brantel::static_name_t;
using qelui::controls::UI_AnglePicker;

const static_name_t key_show_editbox("show_editbox");
const static_name_t key_value_range("value_range");

} // namespace

UI_VespAnglePickerAdapter::UI_VespAnglePickerAdapter(const name_t& keyword, const dictionary_t& parameters,
                                                     const WidgetNode& parent, const FactoryToken& token)
    : UI_VespNodeAdapterBase(parameters, token, true) {
    mAnglePicker = skeleton::ObtainControl<UI_AnglePicker>(
        keyword, parameters, parent, token, "qelmorrinvesp::UI_VespAnglePickerAdapter::UI_VespAnglePickerAdapter",
        "mAnglePicker");
    mWidget = mAnglePicker;

    // Gives the dial a definite angle until display brings the bound one.
    mAnglePicker->SetValue(0.0);
    AddToParent(parent, mAnglePicker, token);
    // A first frame of 36 by 36, in use until place gives the dial its position in the layout.
    mAnglePicker->UI_SetLocalRectF({0, 0, 36, 36});
    skeleton::ApplyIdentity(*this, *mAnglePicker);
    skeleton::ApplyToolTipAndHover(*this, *mAnglePicker);

    bool showEditBox = false;
    // The box appears only when the key is present and true; a false value does the same as no
    // key. The argument is an option of the call, not the value read.
    if (brantel::get_value(parameters, key_show_editbox, showEditBox) && showEditBox) mAnglePicker->ShowEditBox(false);
    skeleton::ConnectRange(parameters, key_value_range, token,
                           [this](const any_regular_t& value) { SetValueRange(value); });
    // Without the keys the dial turns counter-clockwise from an origin of 0.
    mAnglePicker->SetRotationDirection(skeleton::ReadParameter(parameters, "counter_clockwise", true));
    mAnglePicker->SetOrigin(skeleton::ReadParameter(parameters, "origin", 0.0));

    // Connected after the starting value, range and direction are set, so none of that set-up can
    // reach ChangeNotifier as a user's edit.
    mAnglePicker->NotifyWhenChangedInteractively(MakeMessageHandler(&UI_VespAnglePickerAdapter::ChangeNotifier, this));
    skeleton::FinishControlConstruction(*this, mAnglePicker, parent, token);
}

UI_VespAnglePickerAdapter::~UI_VespAnglePickerAdapter() {
    mAnglePicker.reset();
    mCellSetter = nullptr;
}

void UI_VespAnglePickerAdapter::display(double value) {
    // Only a number that differs from mLastValue is stored and shown. With 45 stored, display(45)
    // leaves the dial alone, while display(90) stores 90 and turns it.
    if (skeleton::TakeShown(value, mLastValue)) mAnglePicker->SetValue(value);
}

void UI_VespAnglePickerAdapter::SetValueRange(const any_regular_t& range) {
    // A range that cannot be read gives no bounds, and the dial keeps the range it had.
    if (const auto bounds =
            skeleton::ReadValueRange(range, "qelmorrinvesp::UI_VespAnglePickerAdapter::SetValueRange"))
        mAnglePicker->SetValueRange(bounds->first, bounds->second);
}

void UI_VespAnglePickerAdapter::ChangeNotifier(qelui::controls::UI_ControlMessage* message) {
    // The local reference keeps the dial alive while the setter runs, whatever that call sets off.
    const boost::intrusive_ptr<UI_AnglePicker> picker =
        skeleton::CheckedSender(*message, mAnglePicker, "qelmorrinvesp::UI_VespAnglePickerAdapter::ChangeNotifier",
                                "AnglePicker.get() == mAnglePicker.get()");
    // Messages that are not a commit end here, so the cell does not see the steps in between.
    if (skeleton::IsCommit(*message)) skeleton::CommitNumber(picker->GetValue(), mLastValue, mCellSetter);
}

void UI_VespAnglePickerAdapter::measure(brantel::extents_t& extents) { skeleton::MeasureDial(*this, *mAnglePicker, extents); }

void UI_VespAnglePickerAdapter::place(const brantel::place_data_t& place) {
    skeleton::PlaceBesideLabel(*this, *mAnglePicker, place);
}

template <>
inline constexpr adapter_row_t adapter_row<UI_VespAnglePickerAdapter> = {.reads_reverse = false, .common_init = false};

WidgetNode CreateAnglePickerAdapter(const name_t& keyword, const dictionary_t& parameters, const WidgetNode& parent,
                                    const FactoryToken& token) {
    return CreateAdapter<UI_VespAnglePickerAdapter>(keyword, parameters, parent, token,
                                                    MakeControlAdapterLayoutAttributes());
}

} // namespace qelmorrinvesp
