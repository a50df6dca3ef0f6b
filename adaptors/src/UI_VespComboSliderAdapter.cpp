/*
 * Joins a slider with an edit box, binds its number to the model and can set a suffix text behind
 * it. The constructor obtains one of two kinds of control and then reaches it through two handles:
 * mSlider, which owns it, and mComboSliderInterface, a raw pointer for the edit box side. It
 * reconciles the ranges of slider and edit box before it attaches the handlers. User changes leave
 * through ChangeNotifier and mSetter. measure computes the suffix baseline that place reads, so it
 * has to run first.
 */
#include <qelmorrinvesp/adaptors/UI_VespComboSliderAdapter.h>

#include <qelmorrinvesp/DebugAssert.h>
#include <qelmorrinvesp/UI_LayoutConversions.h>
#include <qelmorrinvesp/UI_VespAdapterSkeleton.h>
#include <qelmorrinvesp/UI_VespViewHolder.h>
#include <qelmorrinvesp/UI_VespWrappers.h>

#include <brantel/string.hpp>

#include <qelcore/string/Conversions.h>
#include <qelui/controls/UI_ComboSlider.h>
#include <qelui/controls/UnitHandlerRegistry.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace qelmorrinvesp {

namespace {

using brantel::any_regular_t;
using brantel::dictionary_t;
using brantel::name_t;
using brantel::static_name_t;
using qelui::controls::UI_ComboSliderT;

const static_name_t key_orientation("orientation");
const static_name_t key_horizontal("horizontal");
const static_name_t key_min_max_filter("min_max_filter");
const static_name_t key_value_range("value_range");
const static_name_t key_unit("unit");
const static_name_t key_show_units("show_units");
const static_name_t key_suffix_width("suffix_width");

constexpr const char* kConstructor = "qelmorrinvesp::UI_VespComboSliderAdapter::UI_VespComboSliderAdapter";

// The control of the kind: the host's when it supplies one of that class, else a new one.
template <int Kind>
boost::intrusive_ptr<UI_ComboSliderT<Kind>> ObtainComboSlider(const name_t& keyword, const dictionary_t& parameters,
                                                             const WidgetNode& parent, const FactoryToken& token,
                                                             qelui::controls::SliderDirection direction) {
    return skeleton::ObtainControl<UI_ComboSliderT<Kind>>(
        keyword, parameters, parent, token, kConstructor, "mComboSliderInterface",
        [direction] { return boost::intrusive_ptr<UI_ComboSliderT<Kind>>(new UI_ComboSliderT<Kind>(direction)); });
}

// The message's sender as the kind of combo slider the adapter made.
template <int Kind>
boost::intrusive_ptr<qelui::controls::UI_Slider> KindSender(const qelui::ui::Message& message,
                                                            const boost::intrusive_ptr<qelui::controls::UI_Slider>& own) {
    // If own is not of this Kind, the dynamic_cast gives null and the sender is compared with a
    // null pointer, so Kind has to agree with mSliderType.
    return skeleton::CheckedSender(message,
                                   boost::intrusive_ptr<UI_ComboSliderT<Kind>>(dynamic_cast<UI_ComboSliderT<Kind>*>(own.get())),
                                   "qelmorrinvesp::UI_VespComboSliderAdapter::ChangeNotifier",
                                   "slider.get() == mSlider.get()");
}

// A missing key is not told apart from an empty text: both pass an empty string to the
// localization.
std::wstring LocalizedText(const dictionary_t& parameters, const static_name_t& key) {
    std::string text;
    brantel::get_value(parameters, key, text);
    return skeleton::LocalizedWide(text);
}

} // namespace

UI_VespComboSliderAdapter::UI_VespComboSliderAdapter(const name_t& keyword, const dictionary_t& parameters,
                                                     const WidgetNode& parent, const FactoryToken& token)
    : UI_VespSliderAdapter(parameters, token) {
    name_t orientation = key_horizontal;
    brantel::get_value(parameters, key_orientation, orientation);
    // This only reports. If the report returns, construction goes on with the direction that
    // ParseOrientation reads.
    if (orientation != key_horizontal)
        detail::ReportAssertion(kConstructor, __FILE__, __LINE__, "orientation == key_horizontal");

    mSliderType = skeleton::ReadParameter(parameters, "slider_type", 0);
    const qelui::controls::SliderDirection direction = ParseOrientation(parameters);
    // Both branches do the same for their kind, but only kind 0 sets a minimum length. control is
    // a local counted pointer, so mSlider has to take the control over before the block ends;
    // otherwise a control held by nobody else would be destroyed and mComboSliderInterface would
    // dangle.
    if (mSliderType == 0) {
        const auto control = ObtainComboSlider<0>(keyword, parameters, parent, token, direction);
        mComboSliderInterface = control.get();
        mSlider = mComboSliderInterface->GetSlider();
        mMinLength = 150.0f;
    } else if (mSliderType == 1) {
        const auto control = ObtainComboSlider<1>(keyword, parameters, parent, token, direction);
        mComboSliderInterface = control.get();
        mSlider = mComboSliderInterface->GetSlider();
    } else {
        // No control of another kind exists: the element cannot be built.
        detail::ReportAssertion(kConstructor, __FILE__, __LINE__, "false && \"Unsupported Slider type!\"",
                                "Unsupported Slider type!");
        throw std::runtime_error("combo_slider: unsupported slider_type " + std::to_string(mSliderType) +
                                 " (0 or 1)");
    }
    // The interface is the control's own: it lives as long as mSlider holds the control.
    mWidget = mSlider;

    InitializeSlider(parameters, token);
    // Read after InitializeSlider, so it starts from the value the slider then has. ChangeNotifier
    // passes it to CommitNumber together with the new value.
    mLastValue = mSlider->GetValue();
    const bool showEditBox = skeleton::ReadParameter(parameters, "show_editbox", true);
    if (showEditBox) mComboSliderInterface->ShowEditBox();
    mHasMinMaxFilter = parameters.find(key_min_max_filter) != parameters.end();
    mHasValueRange = parameters.find(key_value_range) != parameters.end();
    // The range goes to the edit box, not to the slider; the first branch below carries it over
    // when the slider has no filter of its own.
    skeleton::ConnectRange(parameters, key_value_range, token,
                           [this](const any_regular_t& range) { SetEditBoxMinMax(range); });

    // min_max_filter stands for the slider's range and value_range for the edit box's. If only one
    // is given, it is copied to the other side so that both accept the same numbers. If both are
    // given they stay separate, but a visible edit box has to cover the slider: with a slider from
    // 0 to 100, a box from -50 to 500 passes and one from 10 to 500 is reported.
    if (mHasValueRange && !mHasMinMaxFilter) {
        double minimum = 0, maximum = 0;
        mComboSliderInterface->GetEditBoxExtent(minimum, maximum);
        mSlider->SetPageSize(maximum - minimum);
        mSlider->SetExtent({minimum, maximum});
    } else if (mHasMinMaxFilter && !mHasValueRange) {
        const auto extent = mSlider->GetExtent();
        mComboSliderInterface->SetEditBoxExtent(extent.first, extent.second);
    } else if (mHasMinMaxFilter && mHasValueRange && showEditBox) {
        double minimum = 0, maximum = 0;
        mComboSliderInterface->GetEditBoxExtent(minimum, maximum);
        const auto extent = mSlider->GetExtent();
        // With the negation outside the whole condition, a bound that is not a number is reported
        // too, since comparisons with it are false.
        if (!(minimum <= extent.first && maximum >= extent.second))
            detail::ReportAssertion(kConstructor, __FILE__, __LINE__,
                                    "!showEditBox || (editboxExtent.first <= sliderExtent.first) && "
                                    "(editboxExtent.second >= sliderExtent.second)");
    }

    AddToParent(parent, mSlider, token);

    // Pairs a parameter key with the setter it feeds, so one loop body serves all the labels. A
    // missing or empty text leaves the control's label as it is.
    struct MiniLabel {
        const char* key;
        void (ComboInterface::*set)(const std::wstring&);
    };
    for (const MiniLabel& label : {MiniLabel{"left_mini_label", &ComboInterface::SetLeftMiniLabel},
                                   MiniLabel{"right_mini_label", &ComboInterface::SetRightMiniLabel},
                                   MiniLabel{"center_mini_label", &ComboInterface::SetCenterMiniLabel}}) {
        const std::string text = skeleton::ReadParameter(parameters, label.key, std::string());
        if (!text.empty()) (mComboSliderInterface->*label.set)(qelcore::string::UTF8to16(text));
    }
    mComboSliderInterface->SetDigits(skeleton::ReadParameter(parameters, "digits", 0));
    mComboSliderInterface->SetDecimalPlaces(skeleton::ReadParameter(parameters, "decimal_places", 6));
    mComboSliderInterface->SetEditBoxOptions(4);
    // One step in the edit box equals one line step of the slider, so this has to follow the
    // slider's setup.
    mComboSliderInterface->SetEditBoxIncrement(mSlider->GetLineSize());

    // A name stands for a cell whose view calls ApplyUnit; anything else is taken as the unit text
    // itself and applied once.
    if (const auto unit = parameters.find(key_unit); unit != parameters.end()) {
        if (unit->second.is<name_t>())
            skeleton::ConnectCellView(*this, token, *token.mMorrinSheet, unit->second.cast<name_t>(),
                                      [this](const any_regular_t& value) { ApplyUnit(value); });
        else
            ApplyUnit(unit->second);
    }
    bool showUnits = false;
    if (brantel::get_value(parameters, key_show_units, showUnits)) mComboSliderInterface->SetShowUnits(showUnits);

    const std::wstring suffix = LocalizedText(parameters, static_name_t("suffix"));
    // CreateSuffix is where mSuffix is made and mHasSuffix is set, so without a suffix text
    // measure and place reserve no room.
    if (!suffix.empty()) {
        mSuffixText = suffix;
        CreateSuffix(parent, token, parameters, mSuffixText);
    }
    // Kept even when there is no suffix, because measure hands it to a control of kind 0.
    mSuffixWidthText = LocalizedText(parameters, key_suffix_width);

    // The sense is reversed: bind_final true lets only committing messages through, while false or
    // a missing parameter lets every change through.
    mCommitEveryChange = !skeleton::ReadParameter(parameters, "bind_final", false);
    // Attached late, so the changes made to the slider during the setup above do not reach
    // ChangeNotifier.
    mSlider->NotifyWhenChangedInteractively(MakeMessageHandler(&UI_VespComboSliderAdapter::ChangeNotifier, this));
    mComboSliderInterface->InstallStateChangedNotifyFunction(
        skeleton::ReportingNotification(*this, &UI_VespComboSliderAdapter::ControlStateChanged));
    skeleton::FinishControlConstruction(*this, mSlider, parent, token);
}

UI_VespComboSliderAdapter::~UI_VespComboSliderAdapter() {
    mSlider.reset();
    mSuffix.reset();
    mSuffixText.clear();
    mSuffixWidthText.clear();
}

// Called directly by the constructor or by the cell view. The registry turns the text into the
// toolkit's unit; without a control the unit is dropped.
void UI_VespComboSliderAdapter::ApplyUnit(const any_regular_t& unit) {
    const std::string text = unit.cast<brantel::string_t>().to_std_string();
    if (!mComboSliderInterface) return;
    mComboSliderInterface->SetUnit(
        qelui::controls::UnitHandlerRegistry::Get().GetNativeUnitFromString(qelcore::string::UTF8to16(text)));
}

// May measure one text and show another. With suffix_width given, its localized text is the
// sample, and its width, rounded up, is what GetSuffixWidth returns from then on. A sample
// measuring 27.3 reserves 28, whatever the suffix itself needs. Without a sample, the suffix text
// is measured.
void UI_VespComboSliderAdapter::CreateSuffix(const WidgetNode& parent, const FactoryToken& token,
                                             const dictionary_t& parameters, const std::wstring& text) {
    mSuffix = new qelui::controls::UI_StaticText();
    AddToParent(parent, mSuffix, token);
    std::string sample;
    if (brantel::get_value(parameters, key_suffix_width, sample)) {
        mSuffix->SetValue(LocalizedText(parameters, key_suffix_width));
        mSuffixWidth = static_cast<float>(std::ceil(mSuffix->GetTextWidth()));
    } else {
        mSuffix->SetValue(text);
    }
    // The first rectangle is at least 10 wide, so 6.2 gives 10 and 31.4 gives 32. place sets the
    // final position and width later.
    const float width = std::max(10.0f, static_cast<float>(std::ceil(mSuffix->GetTextWidth())));
    mSuffix->UI_SetLocalRectF({0, 0, width, 14.0f});
    mSuffix->SetFontSizeId(static_cast<int>(mTextSizeId)); // the toolkit's own text size identifier
    // Until here the control may still hold the sample, so the real suffix has to be put in before
    // it is shown.
    mSuffix->SetValue(text);
    mSuffix->UI_Show(true);
    mSuffix->UI_SetNodeID(qelcore::string::UTF16to8(mIdentifier) + "_suffix");
    mHasSuffix = true;
}

// measure reserves this width and place hands it out, so both must get the same number. mHasSuffix
// with a null mSuffix contradicts CreateSuffix, which sets both; that state is reported and counts
// as no width.
int UI_VespComboSliderAdapter::GetSuffixWidth() const {
    if (!mHasSuffix) return 0;
    if (!mSuffix) {
        detail::ReportAssertion("qelmorrinvesp::UI_VespComboSliderAdapter::GetSuffixWidth", __FILE__, __LINE__,
                                "mSuffix != 0");
        return 0;
    }
    // A text's width follows its font size, which the layout may make huge.
    if (mSuffixWidth != 0) return TruncateToInt(mSuffixWidth);
    // This is a raw measurement and needs rounding up. The stored width above was already rounded
    // up in CreateSuffix, so truncating it loses nothing.
    return RoundUpToInt(mSuffix->GetTextWidth());
}

// Label and suffix are nodes of their own, so the slider's enabled state has to be passed on to
// them. A missing slider counts as disabled.
void UI_VespComboSliderAdapter::ControlStateChanged() {
    const bool enabled = mSlider && mSlider->UI_IsEnabled();
    if (mLabel) mLabel->UI_SetEnabled(enabled);
    if (mSuffix) mSuffix->UI_SetEnabled(enabled);
}

// Without a setter it returns before the sender is checked. With bind_final true, moving from 10
// to 40 sends nothing until a committing message arrives, which then delivers the slider's value
// at that moment.
void UI_VespComboSliderAdapter::ChangeNotifier(qelui::controls::UI_ControlMessage* message) {
    if (!mSetter) return;
    const boost::intrusive_ptr<qelui::controls::UI_Slider> slider =
        mSliderType == 0 ? KindSender<0>(*message, mSlider) : KindSender<1>(*message, mSlider);
    if (mCommitEveryChange || skeleton::IsCommit(*message)) skeleton::CommitNumber(slider->GetValue(), mLastValue, mSetter);
}

// A range that yields no bounds leaves the edit box's limits as they were. The slider's own extent
// is not changed here.
void UI_VespComboSliderAdapter::SetEditBoxMinMax(const any_regular_t& range) {
    if (const auto bounds =
            skeleton::ReadValueRange(range, "qelmorrinvesp::UI_VespComboSliderAdapter::SetEditBoxMinMax"))
        mComboSliderInterface->SetEditBoxExtent(bounds->first, bounds->second);
}

void UI_VespComboSliderAdapter::measure(brantel::extents_t& extents) {
    // Bounds without a positive width and height are passed over, and the slider keeps its present
    // rectangle.
    if (mBounds.width > 0 && mBounds.height > 0) mSlider->UI_SetLocalRectF(mBounds);
    qelui::ui::LayoutExtents measured = Create(extents);
    // Only kind 0 takes the suffix width text into its measurement; for kind 1 the cast gives null
    // and the general measurement runs.
    if (auto* combo = dynamic_cast<UI_ComboSliderT<0>*>(mSlider.get())) combo->MeasureSize(measured, mSuffixWidthText);
    else mSlider->DoMeasure(measured);
    const brantel::extents_t converted = Convert(measured);
    extents.horizontal() = converted.horizontal();
    extents.vertical() = converted.vertical();

    // A font size of 0 in the edit box means none is set, so the theme's text size is used for the
    // baselines.
    const float editSize = mComboSliderInterface->GetEditBoxFontSize();
    const float textSize = editSize != 0 ? editSize : skeleton::ThemeTextSize(*mSlider);
    qelcore::geom::RectT<float> r = mSlider->UI_GetLocalRectF(false);
    const float length = static_cast<float>(extents.vertical().length_m);
    // Extends the local copy of the rectangle down to the measured height and never shrinks it.
    // With a top of 4, a height of 16 and a length of 30, the height becomes 26, so the bottom
    // lies at 30.
    if (r.top + r.height < length) r.height = length - r.top;
    CalculateBaselines(extents, r, textSize);
    // With a label, the suffix takes over its baseline so that both stand on one line. Otherwise
    // the baseline comes from the suffix's font, or is 0 when no font is made.
    if (mSuffix) {
        if (mLabel) {
            mSuffixBaseline = mLabelBaseline;
        } else {
            const qelui::glyphon::FontP font = skeleton::MakeUIFont(mDrawSupplier, std::wstring(), mSuffix->GetFontSize());
            mSuffixBaseline = font ? RoundUpToInt(font->GetBaseline(mSuffix->UI_GetLocalRectF(false)))
                                   : 0;
        }
        // The extra 1 is the gap between slider and suffix. place subtracts the same sum, so the
        // two must change together.
        extents.horizontal().length_m += GetSuffixWidth() + 1;
    }
    if (!mLabel) extents.horizontal().guide_set_m.push_back(TruncateToInt(r.left));
}

// Divides the width into label, slider and suffix. With a length of 300, a label offset of 80 and
// a suffix of 28, the slider starts at 80 and gets 300 - 80 - 29 = 191, and the suffix fills the
// last 28 from 272.
void UI_VespComboSliderAdapter::place(const brantel::place_data_t& place) {
    brantel::place_data_t p = place;
    const int x = PlaceLabel(place);
    p.horizontal().position_m += x;
    p.horizontal().length_m -= x;
    if (mHasSuffix) p.horizontal().length_m -= GetSuffixWidth() + 1;
    mSlider->DoPlace(Convert(p));
    if (!mSuffix) return;
    brantel::place_data_t q = place;
    const auto& guides = place.vertical().guide_set_m;
    // Shifts the suffix so that its baseline meets the first vertical guide: a guide at 20 and a
    // baseline of 12 move it down by 8.
    q.vertical().position_m += (guides.empty() ? 0 : guides[0]) - mSuffixBaseline;
    // The right edge comes from the full length, so the position has to be computed before the
    // next line overwrites that length.
    q.horizontal().position_m += q.horizontal().length_m - GetSuffixWidth();
    q.horizontal().length_m = GetSuffixWidth();
    mSuffix->DoPlace(Convert(q));
}

// Kept ahead of the factory function, because the specialization must be known before the primary
// template would be instantiated.
template <>
inline constexpr adapter_row_t adapter_row<UI_VespComboSliderAdapter> = {.reads_reverse = false, .common_init = false};

WidgetNode CreateComboSliderAdapter(const name_t& keyword, const dictionary_t& parameters, const WidgetNode& parent,
                                    const FactoryToken& token) {
    return CreateAdapter<UI_VespComboSliderAdapter>(keyword, parameters, parent, token,
                                                    MakeControlAdapterLayoutAttributes());
}

} // namespace qelmorrinvesp
