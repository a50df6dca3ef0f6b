/*
 * Shows a number on a UI_Slider and writes the user's moves back as multiples of an interval. The
 * constructor creates the slider with its direction, and InitializeSlider then sets range, steps,
 * ticks, segments and size. Values come in through display and a range cell's limits through
 * SetMinMax; moves go out through ChangeNotifier, which rounds them with CommittedValue before the
 * setter gets them. Both directions share mLastValue, which keeps a committed value from being
 * shown again when the cell returns it.
 */
#include <qelmorrinvesp/adaptors/UI_VespSliderAdapter.h>

#include <qelmorrinvesp/UI_LayoutConversions.h>
#include <qelmorrinvesp/UI_VespAdapterSkeleton.h>
#include <qelmorrinvesp/UI_VespViewHolder.h>

#include <brantel/array.hpp>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

namespace qelmorrinvesp {

namespace {

using brantel::any_regular_t;
using brantel::array_t;
using brantel::dictionary_t;
using brantel::name_t;
using brantel::static_name_t;
using qelui::controls::SliderDirection;
using qelui::controls::UI_Slider;

const static_name_t key_orientation("orientation");
const static_name_t key_slider_point("slider_point");
const static_name_t key_vertical("vertical");
const static_name_t key_min_max_filter("min_max_filter");
const static_name_t key_ticks_pos("ticks_pos");
const static_name_t key_segments("segments");

bool IsVertical(const dictionary_t& parameters) {
    // A missing orientation, or another name than "vertical", means horizontal.
    name_t orientation;
    return brantel::get_value(parameters, key_orientation, orientation) && orientation == key_vertical;
}

// The array a parameter holds, or none; a present but empty one is refused, named.
const array_t* ReadArray(const dictionary_t& parameters, const static_name_t& key) {
    const auto found = parameters.find(key);
    // A value of another type counts as absent, without an error. The pointer returned leads into
    // the dictionary, so it is valid no longer than the entry is.
    if (found == parameters.end() || found->second.type_info() != brantel::type_info<array_t>()) return nullptr;
    const array_t& array = found->second.cast<array_t>();
    if (array.empty()) throw std::logic_error(std::string(key.c_str()) + " is a malformed array");
    return &array;
}

} // namespace

// Sets up the base alone. Because the other constructor delegates to this one, the object counts
// as constructed once this returns: if InitializeSlider throws later, the destructor still runs.
UI_VespSliderAdapter::UI_VespSliderAdapter(const dictionary_t& parameters, const FactoryToken& token)
    : UI_VespNodeAdapterBase(parameters, token, true) {}

UI_VespSliderAdapter::UI_VespSliderAdapter(const name_t& keyword, const dictionary_t& parameters,
                                           const WidgetNode& parent, const FactoryToken& token)
    : UI_VespSliderAdapter(parameters, token) {
    mSlider = skeleton::ObtainControl<UI_Slider>(keyword, parameters, parent, token,
                                                 "qelmorrinvesp::UI_VespSliderAdapter::UI_VespSliderAdapter", "mSlider",
                                                 [&] {
                                                     return boost::intrusive_ptr<UI_Slider>(
                                                         new UI_Slider(ParseOrientation(parameters), false));
                                                 });
    mWidget = mSlider;
    // Needs mSlider, and comes before AddToParent so that the parent receives a slider that
    // already has its range and frame.
    InitializeSlider(parameters, token);
    AddToParent(parent, mSlider, token);
    // Registered after InitializeSlider, so messages sent while the first settings are made do not
    // reach ChangeNotifier.
    mSlider->NotifyWhenChangedInteractively(MakeMessageHandler(&UI_VespSliderAdapter::ChangeNotifier, this));
    skeleton::FinishControlConstruction(*this, mSlider, parent, token);
}

UI_VespSliderAdapter::~UI_VespSliderAdapter() {
    mSlider.reset();
    mSetter = nullptr;
}

SliderDirection UI_VespSliderAdapter::ParseOrientation(const dictionary_t& parameters) {
    // "none" stays when the key is missing. A point counts only for the fitting orientation: "up"
    // on a vertical slider gives the plain vertical one.
    name_t point("none");
    brantel::get_value(parameters, key_slider_point, point);
    if (!IsVertical(parameters)) {
        if (point == static_name_t("up")) return qelui::controls::kSliderHorizontalUp;
        if (point == static_name_t("down")) return qelui::controls::kSliderHorizontalDown;
        return qelui::controls::kSliderHorizontal;
    }
    if (point == static_name_t("left")) return qelui::controls::kSliderVerticalLeft;
    if (point == static_name_t("right")) return qelui::controls::kSliderVerticalRight;
    return qelui::controls::kSliderVertical;
}

qelcore::geom::RectT<float> UI_VespSliderAdapter::ApplyMinLength(const dictionary_t& parameters) const {
    // The toolkit measures the track in whole pixels of an int: a length past 2^30 (no view
    // lays one out) is 2^30, a negative one or NaN none.
    constexpr float kLongest = 1 << 30;
    const float read = skeleton::ReadParameter(parameters, "minLength", mMinLength);
    const float length = read > 0 ? std::min(read, kLongest) : 0.0f;
    // The thickness depends on the slider's direction, so the slider must exist before this is
    // called.
    const float thickness = UI_Slider::GetDefaultSize(mSlider->GetDirection(), false);
    // A minLength of 120 gives {0, 0, 120, thickness} when horizontal and {0, 0, thickness, 120}
    // when vertical.
    if (IsVertical(parameters)) return {0, 0, thickness, length};
    return {0, 0, length, thickness};
}

void UI_VespSliderAdapter::InitializeSlider(const dictionary_t& parameters, const FactoryToken& token) {
    if (!mSlider) {
        detail::ReportAssertion("qelmorrinvesp::UI_VespSliderAdapter::InitializeSlider", __FILE__, __LINE__,
                                "mSlider && \"mSlider is NULL!\"", "mSlider is NULL!");
        return;
    }
    const float value = skeleton::ReadParameter(parameters, "value", 0.0f);
    const bool centerTick = skeleton::ReadParameter(parameters, "center_tick", false);
    const bool snapToInt = skeleton::ReadParameter(parameters, "snap_to_int", true);
    mEnabled = skeleton::ReadParameter(parameters, "enabled", true);
    // CommittedValue divides by this number, so it is checked before the slider gets any of its
    // settings.
    mInterval = skeleton::ReadParameter(parameters, "interval", 1.0);
    // Committed values are multiples of the interval: a step of 0 (or less, or NaN) has none.
    if (!(mInterval > 0)) throw std::logic_error("slider interval must be greater than 0");

    // With a range cell the "min_value" and "max_value" parameters are not read; the limits then
    // arrive through SetMinMax.
    if (parameters.find(key_min_max_filter) != parameters.end()) {
        skeleton::ConnectRange(parameters, key_min_max_filter, token,
                               [this](const any_regular_t& range) { SetMinMax(range); });
    } else {
        mSlider->SetExtent({skeleton::ReadParameter(parameters, "min_value", 0.0f),
                            skeleton::ReadParameter(parameters, "max_value", 0.0f)});
    }

    mSlider->SetValue(value);
    mSlider->SetLineSize(mInterval);
    // An interval of 0.5 gives a line step of 0.5 and a page step of 5. A later range from the
    // cell replaces the page step.
    mSlider->SetPageSize(10.0 * mInterval);
    mSlider->SetCenterTick(centerTick);
    mSlider->SetDisabled(!mEnabled);
    mSlider->SetSnapToIntegralValues(snapToInt);
    mSlider->SetSnapOnTicks(skeleton::ReadParameter(parameters, "snap_on_ticks", true));
    // A centre tick needs ticks to be visible, so it overrides "show_ticks".
    mSlider->SetShowTicks(centerTick || skeleton::ReadParameter(parameters, "show_ticks", false));

    if (const array_t* ticks = ReadArray(parameters, key_ticks_pos)) {
        std::vector<float> positions;
        // Each tick must hold a double, or the cast throws; it is then narrowed to float for the
        // slider.
        for (const any_regular_t& tick : *ticks) positions.push_back(static_cast<float>(tick.cast<double>()));
        mSlider->SetTicks(positions);
    }
    // Expects pairs such as [[0, 0], [50, 10]]; a flat [0, 50] is refused at its first element.
    // The exception ends the construction, so a slider with half of its segments does not come
    // into use.
    if (const array_t* segments = ReadArray(parameters, key_segments)) {
        for (const any_regular_t& element : *segments) {
            if (element.type_info() != brantel::type_info<array_t>())
                throw std::logic_error("segments must be an array of arrays");
            const array_t& pair = element.cast<array_t>();
            if (pair.size() != 2) throw std::logic_error("each segment must be a percent value pair");
            mSlider->AddSliderSegment({pair[0].cast<double>(), pair[1].cast<double>()});
        }
    }

    mBounds = ApplyMinLength(parameters);
    mSlider->UI_SetLocalRectF(mBounds);
    skeleton::ApplyIdentity(*this, *mSlider);
    skeleton::ApplyToolTipAndHover(*this, *mSlider);
    skeleton::ApplyScale(*this, *mSlider);
}

void UI_VespSliderAdapter::SetMinMax(const any_regular_t& range) {
    // Without a usable range nothing changes. Limits of 20 and 80 set a page step of 60, the whole
    // range.
    if (const auto bounds = skeleton::ReadValueRange(range, "qelmorrinvesp::UI_VespSliderAdapter::SetMinMax")) {
        mSlider->SetPageSize(bounds->second - bounds->first);
        mSlider->SetExtent(*bounds);
    }
}

void UI_VespSliderAdapter::display(double value) {
    // Tested against mLastValue, which ChangeNotifier also passes on when it commits, so the
    // cell's answer to a move does not set the thumb again.
    if (skeleton::TakeShown(value, mLastValue)) mSlider->SetValue(value);
}

void UI_VespSliderAdapter::ChangeNotifier(qelui::controls::UI_ControlMessage* message) {
    const boost::intrusive_ptr<UI_Slider> slider = skeleton::CheckedSender(
        *message, mSlider, "qelmorrinvesp::UI_VespSliderAdapter::ChangeNotifier", "slider.get() == mSlider.get()");
    // Every change counts, whatever its kind. The thumb then shows what is committed, so
    // that the slider shows its cell: the value last written is not shown again.
    const double committed = CommittedValue(slider->GetValue());
    // With a range of 0 to 100 and an interval of 5, a thumb at 12.4 gives the quotient 2.48,
    // rounded to 2, and so moves to 10. This comes before the write, so the cell's listeners find
    // the thumb already in place.
    if (slider->GetValue() != committed) slider->SetValue(committed);
    skeleton::CommitNumber(committed, mLastValue, mSetter);
}

double UI_VespSliderAdapter::CommittedValue(double value) const {
    // The nearest multiple of the interval (halves away from zero) that lies inside the
    // range. The quotients of the ends are widened by a rounding error of theirs, so that
    // an end that is a multiple (0.3 for 0.1) counts as one, and the product is kept to
    // the range. Without a multiple inside (or a range), the value as the slider keeps it.
    double quotient = std::round(value / mInterval);
    const auto [low, high] = mSlider->GetExtent();
    // Written as a negation so that a NaN end lands here as well as a reversed range. The rounded
    // value is then returned without limits.
    if (!(low <= high)) return quotient * mInterval;
    constexpr double kSlack = 1e-9;
    // For high = 0.3 and an interval of 0.1 the double quotient is just below 3; without the slack
    // floor would give 2 and the end could not be reached.
    const double first = std::ceil(low / mInterval - kSlack), last = std::floor(high / mInterval + kSlack);
    // A range of 1 to 4 with an interval of 5 has no multiple inside: first is 1 and last is 0, so
    // 3.2 stays 3.2.
    if (!(first <= last)) return std::clamp(value, low, high);
    // In a range of 0 to 23 with an interval of 5, the value 23 rounds to quotient 5, which is 25;
    // last is 4, so 20 is committed.
    quotient = std::clamp(quotient, first, last);
    // The product can overshoot as well: 3 * 0.1 is slightly more than 0.3 in double, and the
    // clamp brings it back to 0.3.
    return std::clamp(quotient * mInterval, low, high);
}

void UI_VespSliderAdapter::measure(brantel::extents_t& extents) {
    qelui::ui::LayoutExtents measured = Create(extents);
    mSlider->DoMeasure(measured);
    const brantel::extents_t converted = Convert(measured);
    extents.horizontal() = converted.horizontal();
    extents.vertical() = converted.vertical();
    // Comes after the two assignments, which could otherwise overwrite what it adds to the
    // extents.
    CalculateBaselines(extents, mSlider->UI_GetLocalRectF(false), skeleton::ThemeTextSize(*mSlider));
}

void UI_VespSliderAdapter::place(const brantel::place_data_t& place) {
    skeleton::FrameBesideLabel(*this, *mSlider, place);
}

template <>
inline constexpr adapter_row_t adapter_row<UI_VespSliderAdapter> = {.reads_reverse = false, .common_init = false};

WidgetNode CreateSliderAdapter(const name_t& keyword, const dictionary_t& parameters, const WidgetNode& parent,
                               const FactoryToken& token) {
    return CreateAdapter<UI_VespSliderAdapter>(keyword, parameters, parent, token,
                                               MakeControlAdapterLayoutAttributes());
}

} // namespace qelmorrinvesp
