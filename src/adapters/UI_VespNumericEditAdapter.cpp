// "qel_edit_number": the number field with its units.
#include <qelmorrinvesp/UI_VespNumericEditAdapter.h>

#include <qelmorrinvesp/DebugAssert.h>
#include <qelmorrinvesp/UI_VespAdapterSkeleton.h>
#include <qelmorrinvesp/UI_VespViewHolder.h>
#include <qelmorrinvesp/UI_VespWrappers.h>
#include <qelmorrinvesp/adaptors/UI_VespPopupAdapter.h>

#include <qelcore/string/NumberStrings.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace qelmorrinvesp {

using brantel::dictionary_t;
using brantel::name_t;
using brantel::static_name_t;
using qelcore::geom::RectT;

// Runs a number field that can show one stored value in several units. The constructor builds the
// field, reads the units and, when there are several, adds a popup to choose among them. mValue
// stays in the cell's own scale; Shown and Stored convert through the current unit whenever a
// number enters or leaves the field. A change of unit rewrites the displayed number and the
// field's limits. For layout, measure has to run before place, which reuses the popup width it
// recorded.
template <class NumberEdit>
UI_VespNumericEditAdapter<NumberEdit>::UI_VespNumericEditAdapter(const name_t& kind, const dictionary_t& parameters,
                                                                 const WidgetNode& parent, const FactoryToken& token)
    : UI_VespNodeAdapterBase(parameters, token, true) {
    mNumberEdit = skeleton::ObtainControl<NumberEdit>(
        kind, parameters, parent, token, "qelmorrinvesp::UI_VespNumericEditAdapter::UI_VespNumericEditAdapter",
        "mNumberEdit", [] { return boost::intrusive_ptr<NumberEdit>(new NumberEdit(0)); });
    NumberEdit& edit = *mNumberEdit;
    // A width or height of 0 counts as not given and becomes 21.
    if (mWidth == 0) mWidth = 21;
    if (mHeight == 0) mHeight = 21;

    // Counts of characters, kept to 0..100: a negative or huge one would ask for billions.
    mWidth = skeleton::NumberFieldWidth(edit, skeleton::ReadCharacters(parameters, "digits", 10), mWidth);
    mDigitsMaximum = skeleton::DigitsMaximum(skeleton::ReadCharacters(parameters, "max_digits", 0));
    // Optional cap from max_digits; SetupNumberEdit applies it again for each unit, since it sets
    // the maximum anew.
    if (mDigitsMaximum) edit.SetMaxValue(*mDigitsMaximum);

    edit.UI_SetLocalRectF({0, 0, static_cast<float>(mWidth), static_cast<float>(mHeight)});
    skeleton::ApplyIdentity(*this, edit);
    edit.SetDecimalPlaces(6);
    edit.SetFormatFlags(qelcore::string::kNumberDropTrailingZeroes);
    skeleton::ApplyToolTipAndHover(*this, edit);

    ParseUnits(parameters, mUnits);
    // Keeps at least one unit in the list, so that indexing mUnits with mCurrentUnit works even
    // when the parameters name none.
    if (mUnits.empty()) mUnits.emplace_back();

    edit.NotifyWhenChangedInteractively(MakeMessageHandler(&UI_VespNumericEditAdapter::ChangeNotifier, this));
    AddToParent(parent, mNumberEdit, token);

    // A single unit leaves nothing to choose, so mUnitPopup is set only for two or more; later
    // code tests it before use. The names go in with the order of mUnits, because the popup's
    // value serves directly as an index into that vector.
    if (mUnits.size() > 1) {
        std::vector<std::string> names;
        for (const TrlStdEditNumberUnitInfo& unit : mUnits) names.push_back(unit.name);
        auto* popup = new UI_VespPopupAdapter(names, parent, token);
        token.mViewHolder.InsertAdapter(popup);
        mUnitPopup = popup;
        popup->GetPopup()->NotifyWhenChanged(MakeMessageHandler(&UI_VespNumericEditAdapter::OnUnitChanged, this));
        // Taken from the popup rather than assumed, so that the first conversion uses the unit the
        // popup displays.
        mCurrentUnit = popup->GetPopup()->GetValue();
    }

    edit.UI_Show(true);
    if (mSetDefaultFocus) token.mViewHolder.SetFocusedNode(mNumberEdit);

    skeleton::ApplyNumberKeys(parameters, edit, std::numeric_limits<double>::min());
    // Comes after the general number keys and the settings made above: the current unit's limits,
    // increment, decimal places and format flags replace those set earlier, such as the 6 decimal
    // places.
    SetupNumberEdit(mUnits[static_cast<std::size_t>(mCurrentUnit)]);

    std::wstring label = mDynamicName;
    AdapterLabelInit(*this, parent, token, label, mNumberEdit);
    // Where a label exists, its control events are switched on so that activating it moves the
    // keyboard focus into the field.
    if (mLabel) {
        mLabel->NotifyWhenChanged(MakeMessageHandler(&UI_VespNumericEditAdapter::FocusNumberEdit, this));
        mLabel->SetEnableControlEvents(true);
    }
    skeleton::RegisterControl(*this, token, mNumberEdit);
    skeleton::ApplyScale(*this, edit);
}

template <class NumberEdit>
UI_VespNumericEditAdapter<NumberEdit>::~UI_VespNumericEditAdapter() {
    mNumberEdit.reset();
    mSetter = nullptr;
}

// From the cell's scale to the displayed one. With scale_factor 100 and scale_offset 0, a stored
// 0.25 is shown as 25.
template <class NumberEdit>
double UI_VespNumericEditAdapter<NumberEdit>::Shown(double value) const {
    const TrlStdEditNumberUnitInfo& unit = mUnits[static_cast<std::size_t>(mCurrentUnit)];
    return value * unit.scale_factor + unit.scale_offset;
}

// Exact reverse of Shown, so the offset comes off before the division: with factor 1.8 and offset
// 32, a displayed 212 gives 180 / 1.8 = 100. Both must change together.
template <class NumberEdit>
double UI_VespNumericEditAdapter<NumberEdit>::Stored(double shown) const {
    const TrlStdEditNumberUnitInfo& unit = mUnits[static_cast<std::size_t>(mCurrentUnit)];
    return (shown - unit.scale_offset) / unit.scale_factor;
}

template <class NumberEdit>
void UI_VespNumericEditAdapter<NumberEdit>::SetupNumberEdit(const TrlStdEditNumberUnitInfo& unit) {
    mNumberEdit->SetMinValue(unit.min_value);
    // The tighter limit wins: a unit maximum of 1000 with a digits maximum of 99 stops the field
    // at 99.
    mNumberEdit->SetMaxValue(mDigitsMaximum ? std::min(unit.max_value, *mDigitsMaximum) : unit.max_value);
    mNumberEdit->SetIncrement(unit.increment);
    mNumberEdit->SetDecimalPlaces(unit.decimal_places);
    mNumberEdit->SetFormatFlags(
        static_cast<unsigned short>(unit.trailing_zeroes ? 0u : unsigned{qelcore::string::kNumberDropTrailingZeroes}));
}

template <class NumberEdit>
void UI_VespNumericEditAdapter<NumberEdit>::display(const double& value) {
    // mEdit decides whether the new value may reach the field; when Show returns false, the
    // displayed text is left alone.
    if (mEdit.Show(value, mValue)) mNumberEdit->SetValue(Shown(value));
}

template <class NumberEdit>
void UI_VespNumericEditAdapter<NumberEdit>::enable(bool enabled) {
    if (!mNumberEdit)
        return detail::ReportAssertion("qelmorrinvesp::UI_VespNumericEditAdapter::enable", __FILE__, __LINE__,
                                       "mNumberEdit");
    mNumberEdit->SetDisabled(!enabled);
    // The unit popup follows the field, so a disabled number cannot have its unit switched.
    if (mUnitPopup) mUnitPopup->GetPopup()->SetDisabled(!enabled);
}

template <class NumberEdit>
void UI_VespNumericEditAdapter<NumberEdit>::ChangeNotifier(qelui::ui::Message* message) {
    // With no setter there is nowhere to send a change, so nothing happens. Otherwise the number
    // is converted to the cell's scale first, and mEdit gets a callback that can put the last
    // mValue back into the field.
    if (mSetter)
        mEdit.Change(*message, Stored(mNumberEdit->GetValue()), mValue, mSetter,
                     [this] { mNumberEdit->SetValue(Shown(mValue)); });
}

template <class NumberEdit>
void UI_VespNumericEditAdapter<NumberEdit>::OnUnitChanged(qelui::ui::Message*) {
    const int chosen = mUnitPopup->GetPopup()->GetValue();
    // Picking the same unit again needs no work, and an index outside mUnits, such as -1 for no
    // selection, must not reach the conversions.
    if (chosen == mCurrentUnit || chosen < 0 || static_cast<std::size_t>(chosen) >= mUnits.size()) return;
    // Has to be read before mCurrentUnit changes, because Stored divides by the current unit's
    // factor. Going from factor 1 to factor 100 with no offsets, a displayed 0.5 is stored as 0.5
    // and then shown as 50. The setter is not called, since the quantity itself stays the same.
    const double value = Stored(mNumberEdit->GetValue());
    mCurrentUnit = chosen;
    mNumberEdit->SetValue(Shown(value));
    SetupNumberEdit(mUnits[static_cast<std::size_t>(chosen)]);
}

template <class NumberEdit>
void UI_VespNumericEditAdapter<NumberEdit>::FocusNumberEdit(qelui::ui::Message*) {
    mNumberEdit->UI_GainKeyboardFocus(qelui::ui::kFocusPointer);
}

template <class NumberEdit>
void UI_VespNumericEditAdapter<NumberEdit>::measure(brantel::extents_t& extents) {
    RectT<float> rect{0, 0, static_cast<float>(mWidth), static_cast<float>(mHeight)};
    int popupHeight = 0;
    mUnitPopupWidth = 0;
    if (mUnitPopup) {
        // The popup measures into its own extents, so the caller's are written once, with the
        // combined size.
        brantel::extents_t scratch;
        mUnitPopup->measure(scratch);
        // The extra 10 is the gap between field and popup; place takes it off the field's width
        // again.
        mUnitPopupWidth = scratch.horizontal().length_m + 10;
        popupHeight = scratch.vertical().length_m;
    }
    rect.width += static_cast<float>(mUnitPopupWidth);
    SetMeasuredLengths(extents, RoundUpToInt(rect.width), std::max(RoundUpToInt(rect.height), popupHeight));
    CalculateBaselines(extents, rect, skeleton::ThemeTextSize(*mNumberEdit));
}

template <class NumberEdit>
void UI_VespNumericEditAdapter<NumberEdit>::place(const brantel::place_data_t& place) {
    const int gap = mUnitPopup ? 10 : 0;
    const int x = std::max(place.horizontal().position_m, 0);
    const int y = std::max(place.vertical().position_m, 0);
    const int label = PlaceLabel(place);
    // Width left for field and gap. With x 0, a length of 200, a label of 60 and a popup 40 wide,
    // mUnitPopupWidth is 50 and rest is 90: the field covers 60 to 140 and the popup starts at
    // 150.
    const int rest = place.horizontal().length_m - mUnitPopupWidth - label;
    mNumberEdit->UI_SetLocalRectF({static_cast<float>(x + label), static_cast<float>(y), static_cast<float>(rest - gap),
                                   static_cast<float>(place.vertical().length_m)});
    if (mUnitPopup) {
        brantel::place_data_t popup = place;
        popup.horizontal().position_m = x + label + rest;
        popup.horizontal().length_m = mUnitPopupWidth;
        mUnitPopup->place(popup);
    }
}

// The member templates are defined in this source file, so each control type used with the adapter
// needs an instantiation like this one.
template class UI_VespNumericEditAdapter<qelui::controls::UI_NumberEdit>;

using NumberEditAdapter = UI_VespNumericEditAdapter<qelui::controls::UI_NumberEdit>;

template <>
inline constexpr adapter_row_t adapter_row<NumberEditAdapter> = {};

WidgetNode CreateNumericEditAdapter(const name_t& keyword, const dictionary_t& parameters, const WidgetNode& parent,
                                    const FactoryToken& token) {
    return CreateAdapter<NumberEditAdapter>(keyword, parameters, parent, token);
}

} // namespace qelmorrinvesp
