// "inline_edit_number": a scrubbable number bound to a numeric cell.

#include <qelmorrinvesp/UI_VespHotTextNumberAdapter.h>

#include <qelmorrinvesp/DebugAssert.h>
#include <qelmorrinvesp/UI_VespAdapterSkeleton.h>
#include <qelmorrinvesp/UI_VespNodeAdapters.h>
#include <qelmorrinvesp/UI_VespViewHolder.h>

#include <qelcore/string/Conversions.h>
#include <qelui/glyphon/Glyphon.h>
#include <qelui/skins/Skins.h>

#include <algorithm>
#include <cstdio>
#include <stdexcept>

namespace qelmorrinvesp {

using brantel::any_regular_t;
using brantel::dictionary_t;
using brantel::name_t;
using brantel::static_name_t;
using qelui::controls::UI_HotTextNumber;

namespace {

// A limit as the measure writes it: 17 significant digits, then a letter "M" for each
// decimal place.
std::wstring LimitText(double limit, int decimals) {
    // Trailing zeros are dropped by the g format, so 100 with two decimals becomes "100MM". The
    // longest result, with sign, point and exponent, stays far below 64 characters.
    char text[64];
    std::snprintf(text, sizeof text, "%1.*lg", 17, limit);
    // The clamp comes before the conversion to an unsigned size: a negative count would otherwise
    // turn into an enormous string length.
    return qelcore::string::UTF8to16(text) +
           std::wstring(static_cast<std::size_t>(std::clamp(decimals, 0, skeleton::kMaximumCharacters)), L'M');
}

} // namespace

// Parameters that are absent mostly leave the control as it was obtained: the control's own getter
// supplies the fallback for the value, the increments and the scalars. The control is fully
// configured before it is added to the parent and registered.
UI_VespHotTextNumberAdapter::UI_VespHotTextNumberAdapter(const name_t& kind, const dictionary_t& parameters,
                                                         const WidgetNode& parent, const FactoryToken& token)
    : UI_VespNodeAdapterBase(parameters, token, true) {
    // A zero width or height counts as not given and becomes 40 or 21. This has to happen before
    // the frame is set from the two fields.
    if (mWidth == 0) mWidth = 40;
    if (mHeight == 0) mHeight = 21;
    mHotTextNumber = skeleton::ObtainControl<UI_HotTextNumber>(
        kind, parameters, parent, token, "qelmorrinvesp::UI_VespHotTextNumberAdapter::UI_VespHotTextNumberAdapter",
        "mHotTextNumber");
    UI_HotTextNumber& control = *mHotTextNumber;
    control.SetDesiredSizeVariation(GetComponentSize(parameters, 0));
    control.UI_SetLocalRectF({0, 0, static_cast<float>(mWidth), static_cast<float>(mHeight)});
    skeleton::ApplyIdentity(*this, control);
    skeleton::ApplyToolTipAndHover(*this, control);
    control.NotifyWhenChanged(MakeMessageHandler(&UI_VespHotTextNumberAdapter::ChangeNotifier, this));
    control.UI_Show(true);
    if (mSetDefaultFocus) token.mViewHolder.SetFocusedNode(mHotTextNumber);

    std::wstring label;
    // The label is filled in by this call, and it is the processed text, not the raw one, that
    // becomes the text label.
    control.UI_ProcessStringAndSetMnemonic(skeleton::HotTextLabel(*this, parameters), label);
    control.SetTextLabel(label);
    control.SetValue(skeleton::ReadParameter(parameters, "value", control.GetValue()));
    // The second reaction has no error guard: a dictionary whose minimum exceeds its maximum
    // throws out of it. A value of another type is ignored there, before the cast in SetMinMax is
    // reached.
    skeleton::ConnectMemberView(
        parameters, static_name_t("min_max_filter"), token,
        // From a cell: a refused range is reported and leaves the sheet's update alone.
        [this](const any_regular_t& value) { RunReportingErrors([&] { SetMinMax(value); }); },
        [this](const any_regular_t& value) {
            if (value.is<dictionary_t>()) SetMinMax(value);
        });
    // Used as a probe for the key: the count itself is read again below through ReadCharacters.
    // When the key holds no number, both decimal settings of the control stay untouched.
    double given = 0;
    if (brantel::get_value(parameters, static_name_t("decimal_places"), given)) {
        // Each decimal place is a character of the text shown: a count of characters.
        const std::int32_t decimals = skeleton::ReadCharacters(parameters, "decimal_places", 0);
        control.SetDecimalPlaces(decimals);
        // The same count goes to the in-place editor, so a number keeps its number of decimals
        // when editing starts.
        control.SetInPlaceEditDecimalPlaces(decimals);
    }
    control.SetIncrement(skeleton::ReadParameter(parameters, "increment", control.GetIncrement()));
    control.SetCmdModifierIncrement(skeleton::ReadParameter(parameters, "cmd_increment", control.GetCmdModifierIncrement()));
    control.SetShiftModifierIncrement(
        skeleton::ReadParameter(parameters, "shift_increment", control.GetShiftModifierIncrement()));
    // The control keeps this scalar as a float, while numbers are read from the parameters as
    // doubles, hence the casts in both directions.
    control.SetHorizontalIncrementScalar(static_cast<float>(
        skeleton::ReadParameter(parameters, "inc_scale_x", static_cast<double>(control.GetHorizontalIncrementScalar()))));
    control.SetVerticalIncrementScalar(static_cast<float>(
        skeleton::ReadParameter(parameters, "inc_scale_y", static_cast<double>(control.GetVerticalIncrementScalar()))));

    if (!mDynamicName.empty()) CreateLocalizedLabel(parent, token, mDynamicName);
    AddToParent(parent, mHotTextNumber, token);
    skeleton::RegisterControl(*this, token, mHotTextNumber);
    skeleton::ApplyScale(*this, control);
}

UI_VespHotTextNumberAdapter::~UI_VespHotTextNumberAdapter() { mHotTextNumber.reset(); }

// Either limit may be missing, and a missing one leaves the control's current limit in place. The
// order of the two is checked when both are given: 0 and 10 pass, 5 and 5 pass, 10 and 0 throw.
void UI_VespHotTextNumberAdapter::SetMinMax(const any_regular_t& value) {
    const dictionary_t& range = value.cast<dictionary_t>();
    double minimum = 0, maximum = 0;
    const bool hasMinimum = brantel::get_value(range, static_name_t("min_value"), minimum);
    const bool hasMaximum = brantel::get_value(range, static_name_t("max_value"), maximum);
    // Checked before anything changes: a refused range leaves the control's limits.
    if (hasMinimum && hasMaximum && minimum > maximum)
        throw std::logic_error("UI_HotTextNumber: max_value must be greater than min_value.");
    if (hasMinimum) mHotTextNumber->SetMinValue(minimum);
    if (hasMaximum) mHotTextNumber->SetMaxValue(maximum);
}

// Takes a double or an empty value, and throws for anything else. A number that does not differ
// from mLastValue returns early, so the control is not set again for nothing. Since ChangeNotifier
// writes mLastValue too, a number the user has just entered does not come back as a change.
void UI_VespHotTextNumberAdapter::display(const any_regular_t& value) {
    if (value.is<double>()) {
        const double number = value.cast<double>();
        if (!skeleton::Differs(number, mLastValue)) return;
        mLastValue = number;
        mHotTextNumber->SetValue(number);
    } else if (value.is<brantel::empty_t>()) {
        // Nothing determined is shown: the next number, whatever it is, is shown again.
        mLastValue = std::numeric_limits<double>::quiet_NaN();
        mHotTextNumber->SetValue(mHotTextNumber->GetMinValue());
        mHotTextNumber->SetValueUnknown(true);
    } else {
        throw std::logic_error("edit number must be bound to either a number or an empty_t");
    }
}

void UI_VespHotTextNumberAdapter::enable(bool enabled) {
    if (!mHotTextNumber)
        return detail::ReportAssertion("qelmorrinvesp::UI_VespHotTextNumberAdapter::enable", __FILE__, __LINE__,
                                       "mHotTextNumber");
    mHotTextNumber->SetDisabled(!enabled);
}

void UI_VespHotTextNumberAdapter::ChangeNotifier(qelui::controls::UI_ControlMessage* message) {
    const boost::intrusive_ptr<UI_HotTextNumber> sender =
        skeleton::CheckedSender(*message, mHotTextNumber, "qelmorrinvesp::UI_VespHotTextNumberAdapter::ChangeNotifier",
                                "hottextnumber.get() == mHotTextNumber.get()");
    // Recorded before the setter is called, so a display call that the setter sets off compares
    // against the new number.
    mLastValue = sender->GetValue();
    if (mSetter) mSetter(mLastValue);
}

// The size comes from one of two sources: the control's recommended size under newer skins, or
// else the width of the label and the limits. If neither applies because no font could be made,
// the control's present frame size is reported.
void UI_VespHotTextNumberAdapter::measure(brantel::extents_t& extents) {
    const UI_HotTextNumber& control = *mHotTextNumber;
    qelcore::geom::RectT<float> rect = control.UI_GetLocalRectF(false);
    if (qelui::skins::core::SkinManager::IsRunningV7OrBeyond()) {
        const qelui::glyphon::MeasuringGlyphon surface(MeasuringSupplier());
        const qelcore::geom::PointT<float> size = control.UI_GetRecommendedSize(&surface);
        rect.width = size.x;
        rect.height = size.y;
    } else if (const qelui::glyphon::FontP font = skeleton::MakeUIFont(MeasuringSupplier(), L"", control.GetFontSize())) {
        // With a label of 30, limits 0 and 100 and two decimals, the wider of "0MM" and "100MM" is
        // added, then 10. If that text measures 40, the width is 30 + 40 + 10 = 80.
        double width = font->GetTextWidth(control.GetTextLabel());
        if (control.GetMaxValue() == 0 && control.GetMinValue() == 0) {
            width += 20; // no range to measure
        } else {
            const int decimals = control.GetDecimalPlaces();
            // Both limits are measured because the minimum can be the longer text: -1000 takes
            // more room than 10.
            width += std::max(font->GetTextWidth(LimitText(control.GetMaxValue(), decimals)),
                              font->GetTextWidth(LimitText(control.GetMinValue(), decimals)));
        }
        width += 10;
        // mWidth acts as a lower bound in this branch. The height is not changed here and remains
        // that of the control's frame.
        rect.width = mWidth > width ? static_cast<float>(mWidth) : static_cast<float>(width);
    }
    SetMeasuredLengths(extents, RoundUpToInt(rect.width), RoundUpToInt(rect.height));
    CalculateBaselines(extents, control.UI_GetLocalRectF(false), control.GetFontSize());
}

void UI_VespHotTextNumberAdapter::place(const brantel::place_data_t& place) {
    skeleton::FrameBesideLabel(*this, *mHotTextNumber, place);
}

// Leaves every field at its default. It must be declared before the creator function below could
// instantiate the template for this adapter.
template <>
inline constexpr adapter_row_t adapter_row<UI_VespHotTextNumberAdapter> = {};

WidgetNode CreateHotTextNumberAdapter(const name_t& keyword, const dictionary_t& parameters, const WidgetNode& parent,
                                      const FactoryToken& token) {
    return CreateAdapter<UI_VespHotTextNumberAdapter>(keyword, parameters, parent, token);
}

} // namespace qelmorrinvesp
