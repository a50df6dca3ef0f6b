// The units of number fields by their short names.
#include <qelui/controls/UI_UnitNumberEdit.h>
#include <qelui/controls/UnitHandlerRegistry.h>

namespace qelui::controls {

UnitHandlerRegistry& UnitHandlerRegistry::Get() {
    static UnitHandlerRegistry registry;
    return registry;
}

// The short names are those the unit number field shows; values 14 and 15 name no unit.
NumberEditUnit UnitHandlerRegistry::GetNativeUnitFromString(const std::wstring& text) const {
    if (text.empty()) return NumberEditUnit_NoUnit;
    for (int unit = NumberEditUnit_Point; unit <= NumberEditUnit_M; ++unit)
        if (GetNumberEditUnitName(static_cast<NumberEditUnit>(unit)) == text) return static_cast<NumberEditUnit>(unit);
    return NumberEditUnit_NoUnit;
}

}  // namespace qelui::controls
