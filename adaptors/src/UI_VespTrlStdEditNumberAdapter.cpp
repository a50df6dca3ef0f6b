/*
 * Edits a number in a field that may also have a slider, a list of items and several units, each
 * unit with a cell of its own if it names one. The main adapter keeps one small adapter per unit;
 * they share one editor and one mEdit. Numbers from cells go through display to the editor, and
 * ChangeNotifier sends typed ones to the selected unit's setter or else to the main one.
 * mUnitIndex holds the chosen unit's index and mCurrentMini its position in mMiniAdapters;
 * SelectUnit brings them together. An empty field is NaN inside and the empty value in a cell.
 */
#include <qelmorrinvesp/adaptors/UI_VespTrlStdEditNumberAdapter.h>

#include <qelmorrinvesp/DebugAssert.h>
#include <qelmorrinvesp/UI_ControlFactoryBinding.h>
#include <qelmorrinvesp/UI_LayoutConversions.h>
#include <qelmorrinvesp/UI_VespAdapterSkeleton.h>
#include <qelmorrinvesp/UI_VespParameterParsers.h>
#include <qelmorrinvesp/UI_VespViewHolder.h>
#include <qelmorrinvesp/UI_VespWrappers.h>

#include <brantel/array.hpp>

#include <qelcore/string/Conversions.h>
#include <qelcore/string/NumberStrings.h>
#include <qelui/controls/UI_InteractiveControlView.h>

#include <cmath>
#include <optional>
#include <stdexcept>

namespace qelmorrinvesp {

namespace {

using brantel::any_regular_t;
using brantel::dictionary_t;
using brantel::name_t;
using brantel::static_name_t;
using Editor = controls::UI_TrlStdEditNumber;

const static_name_t key_items("items");
const static_name_t key_units("units");
const static_name_t key_min_value("min_value");
const static_name_t key_max_value("max_value");
const static_name_t key_min_max_filter("min_max_filter");
const static_name_t key_empty_number_field("empty_number_field");
const static_name_t key_always_show_sign("always_show_sign");
const static_name_t key_bind_unit("bind_unit");

constexpr const char* kNeedsBounds = "TrlStdEditNumber:using a slider requires bounds.";
constexpr const char* kSliderNeedsBoth = "TrlStdEditNumber: Cannot create a slider without defining min and max bounds.";
constexpr const char* kReversedBounds = "TrlStdEditNumber: max_value must be greater than min_value.";
constexpr const char* kNotANumber = "edit number must be bound to either a number or an empty_t";

// NaN compares unequal even to itself, so an empty field has to be recognised with std::isnan, as
// CellValue does.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// A number cell's value for the editor: the number, or NaN for the empty value.
double NumberOrNaN(const any_regular_t& value) {
    // The exact type double is wanted here; a string, for example, falls through to the exception.
    if (value.type_info() == brantel::type_info<double>()) return value.cast<double>();
    if (value.is<brantel::empty_t>()) return kNaN;
    throw std::logic_error(kNotANumber);
}

// What a number cell receives: the number, or the empty value for NaN.
any_regular_t CellValue(double value) { return std::isnan(value) ? any_regular_t() : any_regular_t(value); }

// The bounds of a range cell's {min_value, max_value}: each when it holds a number. With
// a slider both are needed, and a maximum below the minimum is refused; both checks come
// before the caller applies anything.
struct Bounds {
    // Unset means that the range says nothing about this end, and the caller then keeps the limit
    // it has.
    std::optional<double> min;
    std::optional<double> max;
};

Bounds ReadBounds(const any_regular_t& value, bool slider) {
    const dictionary_t& range = value.cast<dictionary_t>();
    Bounds bounds;
    // Scratch space for both reads; it is copied only when get_value reports success, so a missing
    // key cannot pass on a 0 or the other end's number.
    double number = 0;
    if (brantel::get_value(range, key_min_value, number)) bounds.min = number;
    if (brantel::get_value(range, key_max_value, number)) bounds.max = number;
    if (slider && (!bounds.min || !bounds.max)) throw std::logic_error(kSliderNeedsBoth);
    // Equal limits pass: 5 and 5 are accepted, 6 and 5 refused. A single limit has nothing to be
    // compared with.
    if (bounds.min && bounds.max && *bounds.min > *bounds.max) throw std::logic_error(kReversedBounds);
    return bounds;
}

std::wstring Localized(const std::string& text) {
    std::wstring wide = qelcore::string::UTF8to16(text);
    // An empty text is returned as it is, without a lookup.
    if (!wide.empty()) LocalizeString(wide);
    return wide;
}

// "decimal_places" truncated toward zero (saturated at the ends of int), else `value`.
int ReadDecimalPlaces(const dictionary_t& parameters, int value) {
    double places = 0;
    // 2.7 gives 2 and -0.5 gives 0.
    return brantel::get_value(parameters, static_name_t("decimal_places"), places) ? TruncateToInt(places) : value;
}

bool HoldsName(const dictionary_t& parameters, name_t key) {
    // Cells are given as names, so a key that holds some other type counts as having no cell.
    const auto found = parameters.find(key);
    return found != parameters.end() && found->second.type_info() == brantel::type_info<name_t>();
}

} // namespace

// ---- one unit ----

UI_VespMiniTrlStdEditNumberAdapter::UI_VespMiniTrlStdEditNumberAdapter(boost::intrusive_ptr<Editor> editor,
                                                                       const Editor::UnitInfo& unit,
                                                                       std::weak_ptr<const void> liveness,
                                                                       double min_value, double max_value,
                                                                       std::shared_ptr<skeleton::FieldEdit> edit)
    : mTrlStdEditNumber(std::move(editor)),
      mUnit(unit),
      mMinValue(min_value),
      mMaxValue(max_value),
      mLiveness(std::move(liveness)),
      mEdit(std::move(edit)) {}

UI_VespMiniTrlStdEditNumberAdapter::~UI_VespMiniTrlStdEditNumberAdapter() {
    mTrlStdEditNumber.reset();
    mSetter = nullptr;
}

void UI_VespMiniTrlStdEditNumberAdapter::display(const any_regular_t& value) {
    // Show gets mValue along with the new number, and it is mValue, not the argument, that goes to
    // the editor. The number goes into the unit's value slot, which is not the same thing as the
    // unit's index.
    if (mEdit->Show(NumberOrNaN(value), mValue)) mTrlStdEditNumber->SetValueForUnit(mUnit.value_slot, mValue);
}

void UI_VespMiniTrlStdEditNumberAdapter::enable(bool enabled) {
    if (!mTrlStdEditNumber)
        return detail::ReportAssertion("qelmorrinvesp::UI_VespMiniTrlStdEditNumberAdapter::enable", __FILE__,
                                       __LINE__, "mTrlStdEditNumber");
    // Remembered as well as applied, because SelectUnit applies it again when this unit is chosen.
    mEnabled = enabled;
    mTrlStdEditNumber->SetDisabledPart(!enabled, mUnit.value_slot);
}

void UI_VespMiniTrlStdEditNumberAdapter::SetMinMax(const any_regular_t& value) {
    // ReadBounds throws before either limit is touched, so a refused range leaves the old pair
    // whole.
    const Bounds bounds = ReadBounds(value, mTrlStdEditNumber->HasSlider());
    // The adapter's own limit and the one in its copy of the unit change together. A range with
    // just a maximum of 50 leaves the minimum alone.
    if (bounds.min) mMinValue = mUnit.min_value = *bounds.min;
    if (bounds.max) mMaxValue = mUnit.max_value = *bounds.max;
}

// ---- the editor ----

UI_VespTrlStdEditNumberAdapter::UI_VespTrlStdEditNumberAdapter(const name_t& keyword, const dictionary_t& parameters,
                                                               const WidgetNode& parent, const FactoryToken& token)
    : UI_VespNodeAdapterBase(parameters, token, true), mParams(parameters), mToken(token) {
    // A size of 0 is taken as not given and becomes 21, separately for width and height.
    if (mWidth == 0) mWidth = 21;
    if (mHeight == 0) mHeight = 21;

    const bool hasItems = parameters.find(key_items) != parameters.end();
    const bool useSlider = skeleton::ReadParameter(parameters, "use_slider", false);
    const bool useInline = skeleton::ReadParameter(parameters, "use_inline", false);
    const bool useFlyout = skeleton::ReadParameter(parameters, "use_flyout", false);
    const bool hasUnits = parameters.find(key_units) != parameters.end();
    // Parsed before the editor is created, because the editor's constructor is told whether there
    // are two units or more.
    if (hasUnits) ParseUnits(parameters, mUnits);
    const bool stretch = skeleton::ReadParameter(parameters, "stretch_mode", false);

    mTrlStdEditNumber = skeleton::ObtainControl<Editor>(
        keyword, parameters, parent, token, "qelmorrinvesp::UI_VespTrlStdEditNumberAdapter::UI_VespTrlStdEditNumberAdapter",
        "mTrlStdEditNumber", [&] {
            return boost::intrusive_ptr<Editor>(
                new Editor(useSlider, hasItems, useInline, useFlyout, mUnits.size() >= 2, stretch));
        });
    mWidget = mTrlStdEditNumber;
    Editor& editor = *mTrlStdEditNumber;

    editor.SetValue(0.0);
    if (useSlider) editor.SetSliderLength(skeleton::ReadParameter(parameters, "min_slider_width", 100.0));

    mAltDisabled = qelcore::string::UTF8to16(skeleton::ReadParameter(parameters, "alt_disabled", std::string()));
    // A copy is localized, so mToolTip keeps its original text.
    std::wstring alt = mToolTip;
    if (!alt.empty()) {
        LocalizeString(alt);
        editor.SetEnabledToolTip(alt);
        editor.SetToolTip(alt);
    }
    if (!mAltDisabled.empty()) {
        std::wstring disabled = mAltDisabled;
        LocalizeString(disabled);
        editor.SetDisabledToolTip(disabled);
    }

    // Shared by both reads. mGivenMin and mGivenMax change only when their key is present, and
    // BuildUnits later hands them to each unit as its starting limits.
    double bound = 0;
    const bool givenMin = brantel::get_value(parameters, key_min_value, bound);
    if (givenMin) {
        mGivenMin = bound;
        editor.SetMinValue(bound);
    }
    const bool givenMax = brantel::get_value(parameters, key_max_value, bound);
    if (givenMax) {
        mGivenMax = bound;
        editor.SetMaxValue(bound);
    }
    bool flag = false;
    if (brantel::get_value(parameters, key_empty_number_field, flag)) editor.SetAllowEmptyNumberField(flag);
    if (brantel::get_value(parameters, key_always_show_sign, flag)) editor.SetAlwaysShowSign(flag);

    const bool rangeCell = HoldsName(parameters, key_min_max_filter);
    if (rangeCell) {
        const name_t cell = parameters.find(key_min_max_filter)->second.cast<name_t>();
        skeleton::ConnectCellView(*this, token, BindingSheet(token, cell), cell,
                                  [this](const any_regular_t& value) { SetMinMax(value); });
    }
    // A slider takes its bounds from the range cell, or from the element's own limits.
    mSliderNeedsBounds = useSlider && !rangeCell && !(givenMin && givenMax);

    editor.SetLabelScrubbing(skeleton::ReadParameter(parameters, "use_scrubby", true));
    editor.SetHorizontalScrubbyFactor(static_cast<float>(skeleton::ReadParameter(parameters, "horizontal_scrubby", 1.0)));
    editor.SetVerticalScrubbyFactor(static_cast<float>(skeleton::ReadParameter(parameters, "vertical_scrubby", 0.0)));
    // The parameter is turned round into the flag: true gives 0, while false, the default, sets
    // kNumberDropTrailingZeroes.
    editor.SetFormatFlags(skeleton::ReadParameter(parameters, "trailing_zeroes", false)
                              ? std::uint16_t{0}
                              : std::uint16_t{qelcore::string::kNumberDropTrailingZeroes});
    editor.SetDecimalPlaces(ReadDecimalPlaces(parameters, 0));

    if (const auto items = parameters.find(key_items);
        items != parameters.end() && items->second.type_info() == brantel::type_info<brantel::array_t>()) {
        for (const any_regular_t& item : items->second.cast<brantel::array_t>()) {
            // The list [1, "-", 5] becomes a value, an empty item and a value, in that order.
            // Anything but the string "-" must hold a double, or the cast throws.
            if (item.is<brantel::string_t>() && item.cast<std::string>() == "-")
                editor.AddEmptyItem();
            else editor.AddValueItem(item.cast<double>());
        }
    }

    skeleton::ApplyNodeID(*this, editor);
    if (!alt.empty()) editor.UI_SetToolTip(alt, skeleton::kToolTipWidth);
    skeleton::ApplyHover(*this, editor);
    editor.NotifyWhenChangedInteractively(MakeMessageHandler(&UI_VespTrlStdEditNumberAdapter::ChangeNotifier, this));

    AddToParent(parent, mTrlStdEditNumber, token);

    editor.SetDigits(skeleton::ReadCharacters(parameters, "digits", 10));
    // The digit count has just changed, so the same value goes in once more under the new setting.
    editor.SetValue(editor.GetValue());
    // Here the fallback is what the editor itself reports, so without the key its present number
    // of places stays.
    editor.SetDecimalPlaces(ReadDecimalPlaces(parameters, editor.GetDecimalPlaces()));
    editor.SetIncrement(skeleton::ReadParameter(parameters, "increment", 1.0));

    // The label string wins over the dynamic name. The chosen text is copied, and localizing does
    // not alter either member.
    std::wstring label = mLabelString.empty() ? mDynamicName : mLabelString;
    if (!label.empty()) LocalizeString(label);
    editor.SetLabel(label);

    // With units the check for missing slider limits is left to BuildUnits, since a unit's own
    // range cell can still supply them. Without units nothing more can, so it fails here.
    if (hasUnits) BuildUnits();
    else if (mSliderNeedsBounds) throw std::logic_error(kNeedsBounds);

    editor.UI_Show(true);

    // Connected after BuildUnits: DisplayUnit ignores an index while there are no unit adapters,
    // so a first value delivered earlier would be lost.
    if (HoldsName(parameters, key_bind_unit)) {
        // SelectUnit tests this flag before it calls mUnitSetter, which has no target when there
        // is no unit cell.
        mHasUnitCell = true;
        const name_t cell = parameters.find(key_bind_unit)->second.cast<name_t>();
        // The cell holds the index as a double, so 2.0 selects the unit with index 2. This
        // direction ends in DisplayUnit, which does not write back.
        skeleton::ConnectCellView(*this, token, *token.mMorrinSheet, cell, [this](const any_regular_t& value) {
            DisplayUnit(TruncateToInt(value.cast<double>()));
        });
        skeleton::ConnectModelController(
            *this, token, cell,
            [this](const std::function<void(const any_regular_t&)>& setter) {
                // The setter is captured by value, because the reference passed in need not
                // outlive this call.
                MonitorUnit([setter](int index) { setter(any_regular_t(static_cast<double>(index))); });
            },
            [](bool) {});
    }

    skeleton::RegisterControl(*this, token, mTrlStdEditNumber);
    if (mSetDefaultFocus) token.mViewHolder.SetFocusedNode(mTrlStdEditNumber);
    token.mViewHolder.SetFocusedNodeDefault(mTrlStdEditNumber, false);
}

UI_VespTrlStdEditNumberAdapter::~UI_VespTrlStdEditNumberAdapter() {
    mTrlStdEditNumber.reset();
    // Drops this adapter's references. A unit adapter captured by a range view lives on for as
    // long as that view keeps its function.
    mMiniAdapters.clear();
    mUnits.clear();
    mSetter = nullptr;
    mUnitSetter = nullptr;
}

void UI_VespTrlStdEditNumberAdapter::BuildUnits() {
    Editor& editor = *mTrlStdEditNumber;
    // Unit changes have a handler of their own, apart from ChangeNotifier, which deals with the
    // number.
    editor.NotifyWhenChanged(MakeMessageHandler(&UI_VespTrlStdEditNumberAdapter::UnitChangeNotifier, this));
    for (const Editor::UnitInfo& unit : mUnits) {
        // The unit adapter gets its own copy of the unit and of the limits, but shares the editor
        // and mEdit. The liveness token is held weakly there, so it does not keep this adapter
        // alive.
        boost::intrusive_ptr<Mini> mini(
            new Mini(mTrlStdEditNumber, unit, GetLivenessToken(), mGivenMin, mGivenMax, mEdit));
        // Added in the order of mUnits; mCurrentMini is a position in this list.
        mMiniAdapters.push_back(mini);
        // The unit is the editor's before its cells are: their first values then show
        // through its scale.
        int index = unit.index;
        // The short name is widened to be localized and then turned back into UTF-8, while the
        // long name stays wide.
        editor.InsertUnit(Localized(unit.name), qelcore::string::UTF16to8(Localized(unit.short_name)), index,
                          unit.value_slot, unit.trailing_zeroes, unit.decimal_places, unit.increment, unit.scale_factor,
                          unit.scale_offset);
        // A unit without a cell connects nothing here: it shows mLastValue, and its edits go to
        // the main setter.
        if (!unit.bind.empty()) {
            if (!unit.min_max_filter.empty()) {
                // The range view holds the unit adapter too.
                skeleton::ConnectCellView(*this, mToken, BindingSheet(mToken, unit.min_max_filter), unit.min_max_filter,
                                          [mini](const any_regular_t& value) { mini->SetMinMax(value); });
                // Read back from the unit adapter after the connection, so limits the range cell
                // has already delivered are used, and the given ones otherwise.
                editor.SetMinValueForUnit(unit.value_slot, mini->GetMinValue());
                editor.SetMaxValueForUnit(unit.value_slot, mini->GetMaxValue());
            } else if (mSliderNeedsBounds) {
                throw std::logic_error(kNeedsBounds);
            }
            // Comes after the unit's range has been dealt with, so that the first number from the
            // cell meets limits already in place.
            attach_view_and_controller_direct(*mini, mParams, mToken, unit.bind, name_t(), name_t());
        }
    }
}

// The value the field itself just wrote is no news, and the cell's answers to a keystroke
// leave the text as typed.
void UI_VespTrlStdEditNumberAdapter::display(const any_regular_t& value) {
    // mLastValue is brought up to date before the unit is looked at. A later switch to a unit
    // without its own cell then finds the current number through ShownValue.
    if (!mEdit->Show(NumberOrNaN(value), mLastValue)) return;
    // A unit with a cell of its own shows that cell only.
    if (const Mini* unit = SelectedUnit(); unit && HasOwnCell(*unit)) return;
    mTrlStdEditNumber->SetValue(mLastValue);
}

const UI_VespTrlStdEditNumberAdapter::Mini* UI_VespTrlStdEditNumberAdapter::SelectedUnit() const {
    // Null when there are no units: mCurrentMini is then not below the list's size of 0.
    return mCurrentMini < mMiniAdapters.size() ? mMiniAdapters[mCurrentMini].get() : nullptr;
}

bool UI_VespTrlStdEditNumberAdapter::HasOwnCell(const Mini& unit) { return !unit.GetUnit().bind.empty(); }

double UI_VespTrlStdEditNumberAdapter::ShownValue(const Mini& unit) const {
    return HasOwnCell(unit) ? unit.GetValue() : mLastValue;
}

void UI_VespTrlStdEditNumberAdapter::enable(bool enabled) {
    skeleton::EnableControl(mTrlStdEditNumber, enabled, "qelmorrinvesp::UI_VespTrlStdEditNumberAdapter::enable",
                            "mTrlStdEditNumber");
}

void UI_VespTrlStdEditNumberAdapter::ChangeNotifier(qelui::ui::Message* message) {
    const Mini* unit = SelectedUnit();
    // A unit that has no setter cannot take the number, so the edit is handled as if there were no
    // unit and goes to mSetter.
    if (unit && !unit->GetSetter()) unit = nullptr;
    const double typed = mTrlStdEditNumber->GetValue();
    // The end of the edit shows what the field's cell then holds.
    const auto show = [this] {
        // Looked up again when the edit ends and not captured from above, so the unit selected at
        // that moment decides what is shown.
        const Mini* selected = SelectedUnit();
        mTrlStdEditNumber->SetValue(selected ? ShownValue(*selected) : mLastValue);
    };
    // Each is compared with what its own cell last held (an empty field after an empty one
    // is no change either).
    if (!unit) {
        // With neither a unit setter nor a main one the message is dropped, and mEdit does not
        // hear of it.
        if (mSetter)
            mEdit->Change(*message, typed, mLastValue, [this](double value) { mSetter(CellValue(value)); }, show);
        return;
    }
    // A local copy for the comparison. The unit adapters' own values change through Written, in
    // the function below.
    double last = unit->GetValue();
    mEdit->Change(
        *message, typed, last,
        [this, unit](double value) {
            // Every unit on that cell takes the value now: the cell's answer to it is no news.
            for (const boost::intrusive_ptr<Mini>& other : mMiniAdapters)
                if (other->GetUnit().value_slot == unit->GetUnit().value_slot) other->Written(value);
            // Called after the loop, because the cell may answer through display before the setter
            // returns. An emptied field arrives here as NaN and leaves as the empty value.
            unit->GetSetter()(CellValue(value));
        },
        show);
}

void UI_VespTrlStdEditNumberAdapter::SetMinMax(const any_regular_t& value) {
    Editor& editor = *mTrlStdEditNumber;
    // Throws before the editor is changed, so a refused range has no partial effect.
    const Bounds bounds = ReadBounds(value, editor.HasSlider());
    if (bounds.min) editor.SetMinValue(*bounds.min);
    if (bounds.max) editor.SetMaxValue(*bounds.max);
    // The slider needs both ends; a range with one limit changes just that limit of the field.
    if (!bounds.min || !bounds.max) return;
    editor.SetSliderRange({*bounds.min, *bounds.max});
}

void UI_VespTrlStdEditNumberAdapter::SelectUnit(bool write_unit) {
    // Position 0 stands when no unit has the index, so the access below stays inside the list. The
    // list must not be empty, which both callers check. With unit indices 3, 7 and 9, index 7
    // gives position 1.
    mCurrentMini = 0;
    for (std::size_t i = 0; i < mMiniAdapters.size(); ++i)
        if (mMiniAdapters[i]->GetUnit().index == mUnitIndex) {
            mCurrentMini = static_cast<std::uint32_t>(i); // a position in the unit list
            break;
        }
    // Written when the user chose the unit, not when the choice came from the cell itself.
    if (write_unit && mHasUnitCell) mUnitSetter(mUnitIndex);
    Mini& mini = *mMiniAdapters[mCurrentMini];
    // Applies the unit's remembered state to its slot of the editor again.
    mini.enable(mini.IsEnabled());
    // Limits and number go in with one call, so the new number is not held against the previous
    // unit's limits.
    mTrlStdEditNumber->SetMinMaxValue(mini.GetMinValue(), mini.GetMaxValue(), ShownValue(mini));
}

void UI_VespTrlStdEditNumberAdapter::UnitChangeNotifier(qelui::ui::Message*) {
    if (mMiniAdapters.empty()) return;
    const int unit = mTrlStdEditNumber->GetUnitIndex();
    if (unit == mUnitIndex) return;
    // Set before SelectUnit writes to the unit cell: when the cell answers with the same index,
    // DisplayUnit finds no difference and returns.
    mUnitIndex = unit;
    SelectUnit(true);
}

void UI_VespTrlStdEditNumberAdapter::DisplayUnit(int index) {
    if (mMiniAdapters.empty() || index == mUnitIndex) return;
    // Set before the editor's unit, so if SetUnit sends a change message, UnitChangeNotifier sees
    // the index it already has and does not write it back.
    mUnitIndex = index;
    mTrlStdEditNumber->SetUnit(index);
    SelectUnit(false);
}

void UI_VespTrlStdEditNumberAdapter::measure(brantel::extents_t& extents) {
    // The editor measures itself in the toolkit's form of the extents; the result is converted and
    // copied back axis by axis.
    qelui::ui::LayoutExtents measured = Create(extents);
    mTrlStdEditNumber->DoMeasure(measured);
    const brantel::extents_t result = Convert(measured);
    extents.horizontal() = result.horizontal();
    extents.vertical() = result.vertical();
}

void UI_VespTrlStdEditNumberAdapter::place(const brantel::place_data_t& place) {
    // The editor arranges its own parts, so it gets the converted place data and not a finished
    // rectangle.
    mTrlStdEditNumber->DoPlace(Convert(place));
}

template <>
inline constexpr adapter_row_t adapter_row<UI_VespTrlStdEditNumberAdapter> = {.reads_reverse = false,
                                                                             .common_init = false};

WidgetNode CreateTrlEditNumberAdapter(const name_t& keyword, const dictionary_t& parameters, const WidgetNode& parent,
                                      const FactoryToken& token) {
    return CreateAdapter<UI_VespTrlStdEditNumberAdapter>(keyword, parameters, parent, token,
                                                         MakeControlAdapterLayoutAttributes());
}

} // namespace qelmorrinvesp
