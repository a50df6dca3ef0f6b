// "display_number": a caption and a number written in the unit its size picks.

#include <qelmorrinvesp/UI_VespDisplayNumberAdapter.h>

#include <qelmorrinvesp/NumberFormat.h>
#include <qelmorrinvesp/UI_VespAdapterSkeleton.h>
#include <qelmorrinvesp/UI_VespNodeAdapters.h>
#include <qelmorrinvesp/UI_VespViewHolder.h>

#include <qelcore/string/Conversions.h>

#include <algorithm>

namespace qelmorrinvesp {

using brantel::dictionary_t;
using brantel::name_t;
using controls::UI_DisplayText;

namespace {

std::wstring LocalizedUnitName(const qelmorrinvesp::TrlStdEditNumberUnitInfo& unit) {
    std::wstring name = qelcore::string::UTF8to16(unit.name);
    LocalizeString(name);
    return name;
}

// The unit of the largest factor not above the number (units in ascending order): the
// walk stops at the first unit whose factor is above the number and takes the one before.
const qelmorrinvesp::TrlStdEditNumberUnitInfo& UnitFor(const UnitList& units, double number) {
    std::size_t index = 0;
    while (index < units.size() && !(number < units[index].scale_factor)) ++index;
    return units[index == 0 ? 0 : index - 1];
}

} // namespace

UI_VespDisplayNumberAdapter::UI_VespDisplayNumberAdapter(const name_t& kind, const dictionary_t& parameters,
                                                         const WidgetNode& parent, const FactoryToken& token)
    : UI_VespNodeAdapterBase(parameters, token, true) {
    // Kept to 0..100 like "characters": the digits size a run of zeros.
    mDigits = skeleton::ReadCharacters(parameters, "digits", 5);
    const std::int32_t gap = skeleton::ThemeLabelSpacing(*this);
    mNumberDisplay = skeleton::ObtainControl<UI_DisplayText>(
        kind, parameters, parent, token, "qelmorrinvesp::UI_VespDisplayNumberAdapter::UI_VespDisplayNumberAdapter",
        "mNumberDisplay", [gap] { return boost::intrusive_ptr<UI_DisplayText>(new UI_DisplayText(gap)); });
    mNumberDisplay->SetCharacters(mDigits / 2 + 1);
    mNumberDisplay->SetNameText(mDynamicName);
    ParseUnits(parameters, mUnits);
    mNumberDisplay->UI_SetLocalRectF({0, 0, static_cast<float>(mWidth), static_cast<float>(mHeight)});
    skeleton::ApplyNodeID(*this, *mNumberDisplay);
    skeleton::ApplyToolTipAndHover(*this, *mNumberDisplay, 0);
    skeleton::FinishUnlabelledConstruction(*this, mNumberDisplay, parent, token);
}

UI_VespDisplayNumberAdapter::~UI_VespDisplayNumberAdapter() { mNumberDisplay.reset(); }

void UI_VespDisplayNumberAdapter::display(double number) {
    if (!skeleton::Differs(number, mLastValue)) return;
    mLastValue = number;
    if (mUnits.empty()) return;
    const qelmorrinvesp::TrlStdEditNumberUnitInfo& unit = UnitFor(mUnits, number);
    const double shown = (number - unit.scale_offset) / unit.scale_factor;
    std::wstring text = qelcore::string::UTF8to16(brantel::format_number(unit.format, brantel::any_regular_t(shown)));
    if (!unit.name.empty()) text += L" " + LocalizedUnitName(unit);
    mNumberDisplay->SetValueText(text);
}

void UI_VespDisplayNumberAdapter::measure(brantel::extents_t& extents) {
    std::size_t longest = 0;
    for (const qelmorrinvesp::TrlStdEditNumberUnitInfo& unit : mUnits) longest = std::max(longest, LocalizedUnitName(unit).size());
    mNumberDisplay->SetCharacters(
        SaturatingAdd(mDigits, TruncateToInt(static_cast<double>(longest))) / 2 + 1); // unit names may be long
    mNumberDisplay->measure(extents);
}

// Shows the cell of "bind" only; "bind_view" and "bind_controller" are ignored.
template <>
inline constexpr adapter_row_t adapter_row<UI_VespDisplayNumberAdapter> = {.bind_view = nullptr, .view_only = true};

WidgetNode CreateDisplayNumberAdapter(const name_t& keyword, const dictionary_t& parameters, const WidgetNode& parent,
                                      const FactoryToken& token) {
    return CreateAdapter<UI_VespDisplayNumberAdapter>(keyword, parameters, parent, token);
}

} // namespace qelmorrinvesp
