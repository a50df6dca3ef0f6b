// "progress_bar": a numeric cell shown as progress within a range.
#include <qelmorrinvesp/UI_VespProgressBarAdapter.h>

#include <qelmorrinvesp/DebugAssert.h>
#include <qelmorrinvesp/UI_VespAdapterSkeleton.h>
#include <qelmorrinvesp/UI_VespViewHolder.h>
#include <qelmorrinvesp/UI_VespWrappers.h>

#include <qelcore/string/Conversions.h>
#include <qelui/skins/Skins.h>

#include <cmath>

namespace qelmorrinvesp {

using brantel::any_regular_t;
using brantel::dictionary_t;
using brantel::name_t;
using brantel::static_name_t;
using qelcore::geom::RectT;

// Shows a number as the filled part of a range that can change while the view is up. The
// constructor obtains the bar, connects the "min_max_filter" cell to SetMinMax and settles the
// size. New values enter through display and new ranges through SetMinMax; once a value is known,
// both end in ShowValue, which turns it into a whole number of steps out of Total(). The last
// value is kept in mValue so that a new range can redraw it. Nothing is written back to a cell.
UI_VespProgressBarAdapter::UI_VespProgressBarAdapter(const name_t& kind, const dictionary_t& parameters,
                                                     const WidgetNode& parent, const FactoryToken& token)
    : UI_VespNodeAdapterBase(parameters, token, true) {
    mProgressBar = skeleton::ObtainControl<qelui::controls::UI_ProgressBar>(
        kind, parameters, parent, token, "qelmorrinvesp::UI_VespProgressBarAdapter::UI_VespProgressBarAdapter",
        "mProgressBar");
    // SetMinMax uses mProgressBar, so the bar has to exist before this connection is made.
    skeleton::ConnectMemberView(parameters, static_name_t("min_max_filter"), token,
                                [this](const any_regular_t& filter) { SetMinMax(filter); });
    mProgressBar->SetDesiredSizeVariation(GetComponentSize(parameters, 1));

    // The two defaults are independent and depend on the key being present, not on its value: with
    // "width" given and "height" missing, only the height is filled in, from the recommended size
    // or, when v7 is false, as 21.
    const bool v7 = qelui::skins::core::SkinManager::IsRunningV7OrBeyond();
    const auto recommended = mProgressBar->UI_GetRecommendedSize();
    if (parameters.find(static_name_t("width")) == parameters.end())
        mWidth = v7 ? RoundUpToInt(recommended.x) : 60;
    if (parameters.find(static_name_t("height")) == parameters.end())
        mHeight = v7 ? RoundUpToInt(recommended.y) : 21;
    if (skeleton::ReadParameter(parameters, "over_background", false)) mProgressBar->SetOverBackground(true);

    // measure reads its size back from this rectangle, so the final mWidth and mHeight must be
    // settled before this line.
    mProgressBar->UI_SetLocalRectF({0, 0, static_cast<float>(mWidth), static_cast<float>(mHeight)});
    skeleton::ApplyIdentity(*this, *mProgressBar);
    skeleton::ApplyToolTipAndHover(*this, *mProgressBar);
    mProgressBar->UI_Show(true);
    mProgressBar->SetProgress(0, Total());
    AddToParent(parent, mProgressBar, token);
    skeleton::RegisterControl(*this, token, mProgressBar);
    skeleton::ApplyScale(*this, *mProgressBar);
}

UI_VespProgressBarAdapter::~UI_VespProgressBarAdapter() { mProgressBar.reset(); }

// The range is counted in a fixed number of steps: a whole-number count of the range's
// own units would give a range of 0..1 a single step.
unsigned UI_VespProgressBarAdapter::Total() const { return mMaxValue > mMinValue ? kResolution : 0; }

// The new range is taken as a whole or not at all: if either bound cannot be read, or the order is
// wrong, both members keep their old values. The filter must hold a dictionary.
void UI_VespProgressBarAdapter::SetMinMax(const any_regular_t& filter) {
    const dictionary_t& range = filter.cast<dictionary_t>();
    double min = 0, max = 0;
    if (!brantel::get_value(range, static_name_t("min_value"), min) ||
        !brantel::get_value(range, static_name_t("max_value"), max))
        return;
    // The negated form also refuses NaN, because a comparison with NaN is false; testing min > max
    // would let it through. Equal bounds are accepted and make Total() return 0.
    if (!(min <= max)) {
        // Checked before anything changes: the bar keeps its range.
        detail::ReportAssertion("qelmorrinvesp::UI_VespProgressBarAdapter::SetMinMax", __FILE__, __LINE__,
                                "min_value <= max_value");
        return;
    }
    mMinValue = min;
    mMaxValue = max;
    // The value shown so far, within the new range; before the first value, none.
    if (mValue) ShowValue(*mValue);
    else mProgressBar->SetProgress(0, Total());
}

// The value is stored as it came, not clamped, so a later range can show it correctly: 15 fills a
// bar of 0 to 10, and after a change to 0 to 20 it stands at three quarters.
void UI_VespProgressBarAdapter::display(const double& value) {
    mValue = value;
    ShowValue(value);
}

// Clamps the value to the range and scales it to steps. In a range of 10 to 30 the value 15 gives
// (15 - 10) / 20 = 0.25, a quarter of the steps. NaN or a range without width shows an empty bar.
void UI_VespProgressBarAdapter::ShowValue(double value) {
    const unsigned total = Total();
    double fraction = 0;
    if (total != 0 && !std::isnan(value)) {
        // Both ends are tested before the division, so an infinite value gives a full or an empty
        // bar and never enters the arithmetic.
        if (value >= mMaxValue) fraction = 1;
        else if (value > mMinValue) fraction = (value - mMinValue) / (mMaxValue - mMinValue);
    }
    // Adding 0.5 before floor rounds to the nearest step. At fraction 1 the result is exactly
    // total, so the count does not pass the end.
    mProgressBar->SetProgress(static_cast<unsigned>(std::floor(fraction * total + 0.5)), total);
}

// Reads the control's current rectangle, so once place has run, a further measure starts from the
// placed size and not from mWidth and mHeight.
void UI_VespProgressBarAdapter::measure(brantel::extents_t& extents) {
    const RectT<float> rect = mProgressBar->UI_GetLocalRectF();
    SetMeasuredLengths(extents, RoundUpToInt(rect.width), RoundUpToInt(rect.height));
    CalculateBaselines(extents, rect, skeleton::ThemeTextSize(*mProgressBar));
}

void UI_VespProgressBarAdapter::place(const brantel::place_data_t& place) {
    mProgressBar->UI_SetLocalRectF(GetTransformedRect(mProgressBar, place, false));
}

// Shows the cell of "bind" only; "bind_view" and "bind_controller" are ignored.
template <>
inline constexpr adapter_row_t adapter_row<UI_VespProgressBarAdapter> = {.bind_view = nullptr, .view_only = true};

WidgetNode CreateProgressBarAdapter(const name_t& keyword, const dictionary_t& parameters, const WidgetNode& parent,
                                    const FactoryToken& token) {
    return CreateAdapter<UI_VespProgressBarAdapter>(keyword, parameters, parent, token);
}

} // namespace qelmorrinvesp
