// The units of number fields by their short names.
#include <qelui/controls/UnitHandlerRegistry.h>

#include <utility>

namespace qelui::controls {

UnitHandlerRegistry& UnitHandlerRegistry::Get() {
    static UnitHandlerRegistry registry;
    return registry;
}

NumberEditUnit UnitHandlerRegistry::GetNativeUnitFromString(const std::wstring& text) const {
    static const std::pair<const wchar_t*, int> units[] = {
        {L"pt", 1},  {L"in", 2}, {L"ft", 3},   {L"mm", 4},  {L"cm", 5}, {L"m", 16}, {L"pc", 6},
        {L"%", 7},   {L"\u00b0", 8}, {L"Q", 9}, {L"hex", 10}, {L"px", 11}, {L"H", 12}, {L"s", 13},
    };
    for (const auto& [name, unit] : units)
        if (text == name) return static_cast<NumberEditUnit>(unit);
    return static_cast<NumberEditUnit>(0);
}

}  // namespace qelui::controls
