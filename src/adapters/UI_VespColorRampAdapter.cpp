// "color_ramp": a numeric cell on a slider whose track shows a gradient.

#include <qelmorrinvesp/UI_VespColorRampAdapter.h>

#include <qelmorrinvesp/DebugAssert.h>
#include <qelmorrinvesp/RegularColor.h>
#include <qelmorrinvesp/UI_VespAdapterSkeleton.h>
#include <qelmorrinvesp/UI_VespViewHolder.h>

#include <qelcore/string/Conversions.h>

#include <cmath>

namespace qelmorrinvesp {

namespace {

using brantel::any_regular_t;
using brantel::dictionary_t;
using brantel::name_t;
using brantel::static_name_t;
using qelui::controls::UI_ColorRamp;

// Ties a numeric cell to a slider with a gradient track and gives the layout its size. Numbers
// come in through display and go out through ChangeNotifier; both hand the same mLastValue to
// their helpers, so the two directions share one record of the number. The slider's range comes
// from "format" when that is given, and SetMinMax can replace it later, while UpdateGradient
// replaces the picture on the track. Until mSetter is filled, a change made on the slider goes no
// further than ChangeNotifier.
constexpr int kHorizontal = 0, kVertical = 4;
// What the ramp adds to its thickness across its axis.
constexpr double kThicknessAllowance = 8.0;

} // namespace

UI_VespColorRampAdapter::UI_VespColorRampAdapter(const name_t& kind, const dictionary_t& parameters,
                                                 const WidgetNode& parent, const FactoryToken& token)
    : UI_VespNodeAdapterBase(parameters, token, true) {
    // The member's own value is the fallback, so a layout without "minLength" keeps the default;
    // "thickness" below works the same way.
    mMinLength = skeleton::ReadParameter(parameters, "minLength", mMinLength);
    const name_t orientation = skeleton::ReadParameter(parameters, "orientation", name_t("horizontal"));
    mThickness = skeleton::ReadParameter(parameters, "thickness", mThickness);
    // Only the name "vertical" selects the vertical ramp; a missing or misspelt orientation ends
    // up horizontal.
    const int direction = orientation == static_name_t("vertical") ? kVertical : kHorizontal;

    mColorRamp = skeleton::ObtainControl<UI_ColorRamp>(
        kind, parameters, parent, token, "qelmorrinvesp::UI_VespColorRampAdapter::UI_VespColorRampAdapter",
        "mColorRamp", [direction] { return boost::intrusive_ptr<UI_ColorRamp>(new UI_ColorRamp(direction)); });
    mWidget = mColorRamp;

    if (const auto format = parameters.find(static_name_t("format")); format != parameters.end()) {
        ReadValueRangeFormat(format->second.cast<dictionary_t>(), mValueRange);
        mColorRamp->SetExtent({mValueRange.first, mValueRange.last});
        mColorRamp->SetPageSize(static_cast<double>(mValueRange.intervalCount));
    }
    skeleton::ConnectMemberView(parameters, static_name_t("min_max_filter"), token,
                                [this](const any_regular_t& value) { SetMinMax(value); });
    AddToParent(parent, mColorRamp, token);
    skeleton::ApplyIdentity(*this, *mColorRamp);
    skeleton::ApplyToolTipAndHover(*this, *mColorRamp);
    double thumb = 0;
    if (brantel::get_value(parameters, static_name_t("thumb_color"), thumb))
        mColorRamp->SetThumbColor(TruncateToInt(thumb));
    const name_t ramp = skeleton::ReadParameter(parameters, "ramp", name_t());
    // Without a "ramp" name nothing is connected here, and the track keeps the gradient the
    // control starts with.
    if (!ramp.empty())
        skeleton::ConnectCellView(*this, token, *token.mMorrinSheet, ramp,
                                  [this](const any_regular_t& value) { UpdateGradient(value); });
    mColorRamp->NotifyWhenChangedInteractively(MakeMessageHandler(&UI_VespColorRampAdapter::ChangeNotifier, this));
    if (mSetDefaultFocus) token.mViewHolder.SetFocusedNode(mColorRamp);
    skeleton::RegisterControl(*this, token, mColorRamp);
    mColorRamp->UI_Show(true);
}

UI_VespColorRampAdapter::~UI_VespColorRampAdapter() {
    // The setter goes first: should releasing the ramp still raise a change, ChangeNotifier
    // returns at its first test.
    mSetter = nullptr;
    mColorRamp.reset();
}

void UI_VespColorRampAdapter::display(double value) {
    // TakeShown weighs the value against mLastValue, and the slider is touched only when it
    // answers true.
    if (skeleton::TakeShown(value, mLastValue)) mColorRamp->SetValue(value);
}

void UI_VespColorRampAdapter::ChangeNotifier(qelui::ui::Message* message) {
    if (!mSetter) return;
    const boost::intrusive_ptr<UI_ColorRamp> ramp = skeleton::CheckedSender(
        *message, mColorRamp, "qelmorrinvesp::UI_VespColorRampAdapter::ChangeNotifier", "ramp.get() == mColorRamp.get()");
    skeleton::CommitNumber(ramp->GetValue(), mLastValue, mSetter);
}

void UI_VespColorRampAdapter::SetMinMax(const any_regular_t& value) {
    const dictionary_t& bounds = value.cast<dictionary_t>();
    double minimum = 0, maximum = 0;
    // Both bounds are needed; if either is missing the range stays as it was, so a half-filled
    // dictionary never mixes a new bound with an old one.
    if (!brantel::get_value(bounds, static_name_t("min_value"), minimum) ||
        !brantel::get_value(bounds, static_name_t("max_value"), maximum))
        return;
    // A reversed range would leave the thumb nowhere to go: reported, and not applied.
    if (!(minimum <= maximum))
        return detail::ReportAssertion("qelmorrinvesp::UI_VespColorRampAdapter::SetMinMax", __FILE__, __LINE__,
                                       "min_value <= max_value");
    // The page covers the whole range: bounds 10 and 60 give a page of 50 over an extent of 10 to
    // 60. Equal bounds pass the test above and give a page of 0. A NaN bound fails that test and
    // is reported like a reversed range.
    mColorRamp->SetPageSize(maximum - minimum);
    mColorRamp->SetExtent({minimum, maximum});
}

void UI_VespColorRampAdapter::UpdateGradient(const any_regular_t& value) {
    // A new image is built from the cell's value at each call. This pointer keeps it alive during
    // UpdateGradient and drops its reference on return.
    const boost::intrusive_ptr<RegularImage> gradient(new RegularImage(value));
    mColorRamp->UpdateGradient(gradient.get());
}

void UI_VespColorRampAdapter::measure(brantel::extents_t& extents) {
    // With a thickness of 20 the ramp measures 28 across its axis. A minimum length of 100 then
    // gives 100 by 28 when horizontal and 28 by 100 when vertical; fractions are cut off.
    const double across = mThickness + kThicknessAllowance;
    if (mColorRamp->IsHorizontal()) SetMeasuredLengths(extents, TruncateToInt(mMinLength), TruncateToInt(across));
    else SetMeasuredLengths(extents, TruncateToInt(across), TruncateToInt(mMinLength));
}

void UI_VespColorRampAdapter::place(const brantel::place_data_t& place) {
    mColorRamp->UI_SetLocalRectF(GetTransformedRect(mColorRamp, place, false));
}

WidgetNode CreateColorRampAdapter(const name_t& keyword, const dictionary_t& parameters, const WidgetNode& parent,
                                  const FactoryToken& token) {
    return CreateAdapter<UI_VespColorRampAdapter>(keyword, parameters, parent, token);
}

} // namespace qelmorrinvesp
