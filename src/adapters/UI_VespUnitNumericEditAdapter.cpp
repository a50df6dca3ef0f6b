// "unit_edit_number": the number field that knows its measurement unit.
#include <qelmorrinvesp/UI_VespUnitNumericEditAdapter.h>

#include <qelmorrinvesp/UI_VespAdapterSkeleton.h>
#include <qelmorrinvesp/UI_VespViewHolder.h>
#include <qelmorrinvesp/UI_VespWrappers.h>

#include <qelcore/string/Conversions.h>
#include <qelcore/string/NumberStrings.h>
#include <qelui/glyphon/Glyphon.h>
#include <qelui/skins/Skins.h>

#include <cstdint>
#include <string>
#include <vector>

namespace qelmorrinvesp {

using brantel::any_regular_t;
using brantel::array_t;
using brantel::dictionary_t;
using brantel::name_t;
using brantel::static_name_t;
using qelui::controls::NumberEditUnit;
using qelui::controls::UI_UnitNumberEdit;

namespace {

// Pairs a "unit" text with the toolkit's constant, so that a new unit needs only a new row in the
// table below.
struct NamedUnit {
    const char* name;
    NumberEditUnit unit;
};

// The "unit" texts, in the order they are compared.
constexpr NamedUnit kUnits[] = {
    {"NumberEditUnit_NoUnit", qelui::controls::NumberEditUnit_NoUnit},
    {"NumberEditUnit_Point", qelui::controls::NumberEditUnit_Point},
    {"NumberEditUnit_Inch", qelui::controls::NumberEditUnit_Inch},
    {"NumberEditUnit_Foot", qelui::controls::NumberEditUnit_Foot},
    {"NumberEditUnit_MM", qelui::controls::NumberEditUnit_MM},
    {"NumberEditUnit_CM", qelui::controls::NumberEditUnit_CM},
    {"NumberEditUnit_M", qelui::controls::NumberEditUnit_M},
    {"NumberEditUnit_Pica", qelui::controls::NumberEditUnit_Pica},
    {"NumberEditUnit_Percent", qelui::controls::NumberEditUnit_Percent},
    {"NumberEditUnit_Degree", qelui::controls::NumberEditUnit_Degree},
    {"NumberEditUnit_Q", qelui::controls::NumberEditUnit_Q},
    {"NumberEditUnit_Base16", qelui::controls::NumberEditUnit_Base16},
    {"NumberEditUnit_Pixel", qelui::controls::NumberEditUnit_Pixel},
    {"NumberEditUnit_Ha", qelui::controls::NumberEditUnit_Ha},
    {"NumberEditUnit_Time", qelui::controls::NumberEditUnit_Time},
};

// The unit the "unit" text names, whole and case-sensitive; no unit for anything else.
NumberEditUnit ReadUnit(const dictionary_t& parameters) {
    std::string name;
    // A missing key and an unmatched text both fall through to the last return.
    // "NumberEditUnit_Inch" finds its row, while "Inch" alone gives no unit.
    if (brantel::get_value(parameters, static_name_t("unit"), name))
        for (const NamedUnit& entry : kUnits)
            if (name == entry.name) return entry.unit;
    return qelui::controls::NumberEditUnit_NoUnit;
}

} // namespace

// The order matters: the parts are chosen before the control is made, the unit is set before the
// width is computed, the width is final before the frame is set, and the list is filled last, when
// the control exists and is connected.
UI_VespUnitNumericEditAdapter::UI_VespUnitNumericEditAdapter(const name_t& kind, const dictionary_t& parameters,
                                                             const WidgetNode& parent, const FactoryToken& token)
    : UI_VespNodeAdapterBase(parameters, token, true) {
    const auto items = parameters.find(static_name_t("items"));
    const bool stepper = skeleton::ReadParameter(parameters, "stepper", false);
    const bool slider = skeleton::ReadParameter(parameters, "slider", false);
    // Giving "items" is enough to ask for the list button, even without "popuplist". With
    // "stepper" as well, the parts are kStepper and kPopupList; adding "slider" swaps the latter
    // for kSliderButton.
    const bool popupList = skeleton::ReadParameter(parameters, "popuplist", false) || items != parameters.end();
    const bool quiet = skeleton::ReadParameter(parameters, "is_quiet", false);
    // The slider button and the list button share one place: the slider wins.
    const unsigned parts = (stepper ? unsigned{UI_UnitNumberEdit::kStepper} : 0u) |
                           (slider ? unsigned{UI_UnitNumberEdit::kSliderButton}
                                   : popupList ? unsigned{UI_UnitNumberEdit::kPopupList} : 0u);

    // The parts are a constructor argument of the control, so the lambda supplies a way to create
    // it with them.
    mUnitNumberEdit = skeleton::ObtainControl<UI_UnitNumberEdit>(
        kind, parameters, parent, token, "qelmorrinvesp::UI_VespUnitNumericEditAdapter::UI_VespUnitNumericEditAdapter",
        "mUnitNumberEdit", [parts] { return boost::intrusive_ptr<UI_UnitNumberEdit>(new UI_UnitNumberEdit(parts)); });
    UI_UnitNumberEdit& edit = *mUnitNumberEdit;
    if (slider) edit.SetSnapToInteger(skeleton::ReadParameter(parameters, "snap_to_int", true));
    // Set before GetDefaultSize() is called below, as the answer to that call can become the size
    // of the field.
    edit.SetDesiredSizeVariation(GetComponentSize(parameters, 0));

    const qelui::glyphon::MeasuringGlyphon surface(MeasuringSupplier());
    qelcore::geom::PointT<float> defaultSize(21, 21);
    edit.GetDefaultSize(defaultSize, &surface);
    // The toolkit's default size of the field, a few dozen units: in range.
    if (mWidth == 0) mWidth = static_cast<std::int32_t>(defaultSize.x);
    if (mHeight == 0) mHeight = static_cast<std::int32_t>(defaultSize.y); // the same default size
    // Below skin version 7, "is_quiet" is read but has no effect.
    if (qelui::skins::core::SkinManager::GetSkinVersion() >= 7) edit.SetIsQuiet(quiet);

    // A count of characters, kept to 0..100: a negative or huge one would ask for billions.
    std::int32_t digits = skeleton::ReadCharacters(parameters, "digits", 12);
    // Room for the buttons is added only when "digits" is given explicitly. With the default of 12
    // characters this stays 0.
    float partsWidth = 0;
    if (parameters.find(static_name_t("digits")) != parameters.end()) {
        if (stepper) partsWidth += UI_UnitNumberEdit::StepperWidth();
        // Follows the same precedence as the parts above, so that room is reserved for the one
        // button that is really there.
        if (slider) partsWidth += UI_UnitNumberEdit::SliderButtonWidth();
        else if (popupList) partsWidth += UI_UnitNumberEdit::ListButtonWidth();
    }
    // Has to come before the width is computed, since GetUnits() decides below whether two more
    // characters are needed.
    edit.SetUnits(ReadUnit(parameters));
    // A "digits" of 0 skips the computation and keeps mWidth as given or defaulted. With 5 digits
    // and inches, room is made for 7 characters; with no unit, for 5.
    if (digits != 0) {
        if (edit.GetUnits() != qelui::controls::NumberEditUnit_NoUnit) digits += 2; // room for the unit
        // A "width" of 2147483647 and the parts' room stay at the end of int.
        mWidth = SaturatingAdd(skeleton::NumberFieldWidth(edit, digits, mWidth), RoundUpToInt(partsWidth));
    }
    // An empty result leaves the control's own maximum in place.
    if (const auto maximum = skeleton::DigitsMaximum(skeleton::ReadCharacters(parameters, "max_digits", 0)))
        edit.SetMaxValue(*maximum);

    // A provisional frame at the origin; place() sets the real one once the layout is known.
    edit.UI_SetLocalRectF({0, 0, static_cast<float>(mWidth), static_cast<float>(mHeight)});
    skeleton::ApplyIdentity(*this, edit);
    // Together with the flag below, this shows up to six decimals without padding: 1.5 appears as
    // 1.5 and not as 1.500000.
    edit.SetDecimalPlaces(6);
    edit.SetFormatFlags(qelcore::string::kNumberDropTrailingZeroes);
    skeleton::ApplyToolTipAndHover(*this, edit);
    edit.NotifyWhenChangedInteractively(MakeMessageHandler(&UI_VespUnitNumericEditAdapter::ChangeNotifier, this));
    skeleton::ApplyNumberKeys(parameters, edit, edit.GetMinValue());
    skeleton::FinishUnlabelledConstruction(*this, mUnitNumberEdit, parent, token);

    // The label follows the field among the parent's children.
    if (mLabelString.empty()) mLabelString = mDynamicName;
    // The dynamic name stands in for a missing label text; when both are empty no label is
    // created.
    if (!mLabelString.empty()) CreateLocalizedLabel(parent, token, mLabelString);

    if (items != parameters.end()) {
        // An array is a fixed list, set once. A name refers to a cell of the sheet, whose value
        // refills the list through the lambda, and this needs token.mMorrinSheet to be set. A
        // value of another type leaves the list empty.
        if (items->second.type_info() == brantel::type_info<array_t>()) {
            SetUnitList(items->second.cast<array_t>());
        } else if (items->second.type_info() == brantel::type_info<name_t>()) {
            skeleton::ConnectCellView(*this, token, *token.mMorrinSheet, items->second.cast<name_t>(),
                                      [this](const any_regular_t& value) { SetUnitList(value.cast<array_t>()); });
        }
    }
}

// Gives up the control first and then the setter; with an empty mSetter, ChangeNotifier() does
// nothing.
UI_VespUnitNumericEditAdapter::~UI_VespUnitNumericEditAdapter() {
    mUnitNumberEdit.reset();
    mSetter = nullptr;
}

// Works in two passes: all names are read and localized first, and only then is the list touched.
// If the second of two items lacks "name", the exception leaves the old list complete. An empty
// array clears the list.
void UI_VespUnitNumericEditAdapter::SetUnitList(const array_t& items) {
    std::vector<std::wstring> names;
    names.reserve(items.size());
    for (const any_regular_t& element : items) {
        const dictionary_t& item = element.cast<dictionary_t>();
        const auto name = item.find(static_name_t("name"));
        // A missing name fails in the same way as an item of the wrong type, so callers have one
        // exception to expect.
        if (name == item.end()) throw brantel::bad_cast();
        std::wstring text = qelcore::string::UTF8to16(name->second.cast<std::string>());
        LocalizeString(text);
        names.push_back(std::move(text));
    }
    // The new set replaces the names shown, and only a whole set does.
    mUnitNumberEdit->PopupListClear();
    for (const std::wstring& text : names) mUnitNumberEdit->PopupListAppend(text);
}

void UI_VespUnitNumericEditAdapter::display(const double& value) {
    // mEdit compares the new value with the stored one and decides whether the control has to be
    // written.
    if (mEdit.Show(value, mValue)) mUnitNumberEdit->SetValue(value);
}

void UI_VespUnitNumericEditAdapter::enable(bool enabled) {
    skeleton::EnableControl(mUnitNumberEdit, enabled, "qelmorrinvesp::UI_VespUnitNumericEditAdapter::enable",
                            "mUnitNumberEdit");
}

void UI_VespUnitNumericEditAdapter::ChangeNotifier(qelui::ui::Message* message) {
    // Without a setter there is nobody to tell, so the change is ignored. Otherwise mEdit gets the
    // new number, the stored value and the setter, along with a lambda that can put the stored
    // value back into the field.
    if (mSetter)
        mEdit.Change(*message, mUnitNumberEdit->GetValue(), mValue, mSetter,
                     [this] { mUnitNumberEdit->SetValue(mValue); });
}

void UI_VespUnitNumericEditAdapter::measure(brantel::extents_t& extents) {
    // The size comes from mWidth and mHeight as the constructor left them, so it does not vary
    // with the number being shown.
    const qelcore::geom::RectT<float> rect{0, 0, static_cast<float>(mWidth), static_cast<float>(mHeight)};
    SetMeasuredLengths(extents, RoundUpToInt(rect.width), RoundUpToInt(rect.height));
    CalculateBaselines(extents, rect, skeleton::ThemeTextSize(*mUnitNumberEdit));
    // Only a field without a label adds the guide for its own left edge.
    if (!mHasLabel) skeleton::AddLeftEdgeGuide(extents);
}

void UI_VespUnitNumericEditAdapter::place(const brantel::place_data_t& place) {
    skeleton::FrameBesideLabel(*this, *mUnitNumberEdit, place);
}

WidgetNode CreateUnitNumericEditAdapter(const name_t& keyword, const dictionary_t& parameters,
                                        const WidgetNode& parent, const FactoryToken& token) {
    return CreateAdapter<UI_VespUnitNumericEditAdapter>(keyword, parameters, parent, token);
}

} // namespace qelmorrinvesp
