// "angle_altitude_picker": the angle-altitude dial bound to an angle and an altitude cell.

#include <qelmorrinvesp/UI_VespAngleAltitudePickerAdapter.h>

#include <qelmorrinvesp/DebugAssert.h>
#include <qelmorrinvesp/UI_VespAdapterSkeleton.h>
#include <qelmorrinvesp/UI_VespViewHolder.h>

#include <qelui/ui/Theme.h>

#include <cmath>
#include <string>

namespace qelmorrinvesp {

namespace {

using brantel::any_regular_t;
using brantel::dictionary_t;
using brantel::name_t;
using brantel::static_name_t;
using controls::UI_AngleAltitudePicker;

// Shows one dial for two sheet cells, an angle and an optional altitude, and writes the user's
// changes back to both. The constructor reads the parameters, sizes a square from text metrics,
// configures the picker, connects the altitude cell, and then adds the picker to its parent. Cell
// values arrive through display and DisplayAltitude, which share the mAngle and mAltitude caches
// with TakeShown. User changes go the other way, from the picker to ChangeNotifier and on to
// whichever setters are set.
constexpr int kDefaultDiameter = 8;

// Maps a direction name to the picker's integer code. Right has no test of its own: an absent
// parameter gives an empty name and, like any unlisted name, falls through to 2.
int median_location(name_t location) {
    if (location == static_name_t("up")) return 3;
    if (location == static_name_t("left")) return 0;
    if (location == static_name_t("down")) return 1;
    return 2;
}

} // namespace

UI_VespAngleAltitudePickerAdapter::UI_VespAngleAltitudePickerAdapter(const name_t& kind,
                                                                     const dictionary_t& parameters,
                                                                     const WidgetNode& parent,
                                                                     const FactoryToken& token)
    : UI_VespNodeAdapterBase(parameters, token, true) {
    // The diameter counts the zeros the side is measured by: a count of characters.
    const int diameter = skeleton::ReadCharacters(parameters, "diameter", kDefaultDiameter);
    // The flag matters more than this zero: SetRangeMedian is called when the parameter was found,
    // so an absent range_median leaves the picker's own median alone, while an explicit 0 is
    // applied.
    double median = 0;
    const bool hasMedian = brantel::get_value(parameters, static_name_t("range_median"), median);
    const bool symmetric = skeleton::ReadParameter(parameters, "symmetric", false);
    const int location = median_location(skeleton::ReadParameter(parameters, "range_median_location", name_t()));
    // Only the exact name "clockwise" gives 0. An absent or different name gives 1.
    const int rotation =
        skeleton::ReadParameter(parameters, "rotation_direction", name_t()) == static_name_t("clockwise") ? 0 : 1;
    // An empty name means the dial has no altitude. It turns off the altitude part of the picker
    // and skips both altitude connections below.
    const name_t altitude = skeleton::ReadParameter(parameters, "bind_altitude", name_t());

    // The side: a run of zeros in the UI font (a view without a drawing supplier measures
    // with the toolkit's own, as the texts do).
    if (const qelui::glyphon::FontP font = skeleton::MakeUIFont(MeasuringSupplier(), L"", qelui::ui::GetFontSize(0)))
        mWidth = mHeight =
            TruncateToInt(font->GetTextWidth(std::wstring(static_cast<std::size_t>(diameter), L'0'))); // 0..100

    mPicker = skeleton::ObtainControl<UI_AngleAltitudePicker>(
        kind, parameters, parent, token,
        "qelmorrinvesp::UI_VespAngleAltitudePickerAdapter::UI_VespAngleAltitudePickerAdapter", "mPicker");
    mWidget = mPicker;
    // Puts the cached angle on the dial, so that control and cache agree before the first display
    // call compares against mAngle.
    mPicker->SetAngle(mAngle);
    // The median is read as a double but set as a whole number, so 89.9 becomes 89.
    if (hasMedian) mPicker->SetRangeMedian(TruncateToInt(median));
    mPicker->SetSymmetric(symmetric);
    mPicker->SetRangeMedianLocation(location);
    mPicker->SetRotationDirection(rotation);
    skeleton::ApplyToolTipAndHover(*this, *mPicker);
    mPicker->SetHasAltitude(!altitude.empty());
    if (!altitude.empty()) {
        // The controller half of the altitude binding. The setter takes an any_regular_t while the
        // picker deals in doubles, so the inner lambda wraps each altitude before passing it on.
        // The second lambda routes the enabled state to EnableAltitude, apart from the angle's.
        skeleton::ConnectModelController(
            *this, token, altitude,
            [this](const std::function<void(const any_regular_t&)>& setter) {
                MonitorAltitude([setter](const double& value) { setter(any_regular_t(value)); });
            },
            [this](bool enabled) { EnableAltitude(enabled); }, &parameters);
        // The view half of the binding: values of the altitude cell in the model sheet are cast to
        // double and shown by DisplayAltitude, so the cell has to hold a number.
        skeleton::ConnectCellView(*this, token, *token.mMorrinSheet, altitude,
                                  [this](const any_regular_t& value) { DisplayAltitude(value.cast<double>()); });
    }
    AddToParent(parent, mPicker, token);
    skeleton::RegisterControl(*this, token, mPicker);
    // Listens to interactive changes, so the handler is tied to what the user does on the dial.
    // The handler is bound to this adapter.
    mPicker->NotifyWhenChangedInteractively(
        MakeMessageHandler(&UI_VespAngleAltitudePickerAdapter::ChangeNotifier, this));
    mPicker->UI_Show(true);
    skeleton::ApplyScale(*this, *mPicker);
}

UI_VespAngleAltitudePickerAdapter::~UI_VespAngleAltitudePickerAdapter() {
    // The setters are dropped before the picker, so a notification arriving while the picker is
    // released finds both empty and writes nothing to the sheets.
    mAltitudeSetter = nullptr;
    mSetter = nullptr;
    mPicker.reset();
}

void UI_VespAngleAltitudePickerAdapter::display(const double& angle) {
    // TakeShown gets the new value and the cached one, and the picker is touched only when it
    // returns true.
    if (skeleton::TakeShown(angle, mAngle)) mPicker->SetAngle(angle);
}

void UI_VespAngleAltitudePickerAdapter::DisplayAltitude(const double& altitude) {
    if (skeleton::TakeShown(altitude, mAltitude)) mPicker->SetAltitude(altitude);
}

void UI_VespAngleAltitudePickerAdapter::enable(bool enabled) { mEnabling.SetFirst(enabled, *mPicker); }

// The angle and altitude cells each report their own enabled state. Both go into the shared
// mEnabling, as first and second, instead of setting the picker directly, where the later call
// would override the earlier.
void UI_VespAngleAltitudePickerAdapter::EnableAltitude(bool enabled) { mEnabling.SetSecond(enabled, *mPicker); }

void UI_VespAngleAltitudePickerAdapter::ChangeNotifier(qelui::ui::Message* message) {
    const boost::intrusive_ptr<UI_AngleAltitudePicker> picker = skeleton::CheckedSender(
        *message, mPicker, "qelmorrinvesp::UI_VespAngleAltitudePickerAdapter::ChangeNotifier",
        "AngleAltitudePicker.get() == mPicker.get()");
    // One user gesture can change both values, so both are written each time, angle first. Each
    // setter is tested separately because either cell may be unbound.
    if (mSetter) mSetter(picker->GetAngle());
    if (mAltitudeSetter) mAltitudeSetter(picker->GetAltitude());
}

void UI_VespAngleAltitudePickerAdapter::measure(brantel::extents_t& extents) {
    SetMeasuredLengths(extents, mWidth, mHeight);
}

void UI_VespAngleAltitudePickerAdapter::place(const brantel::place_data_t& place) {
    mPicker->UI_SetLocalRectF(GetTransformedRect(mPicker, place, false));
}

WidgetNode CreateAngleAltitudePickerAdapter(const name_t& keyword, const dictionary_t& parameters,
                                            const WidgetNode& parent, const FactoryToken& token) {
    return CreateAdapter<UI_VespAngleAltitudePickerAdapter>(keyword, parameters, parent, token);
}

} // namespace qelmorrinvesp
