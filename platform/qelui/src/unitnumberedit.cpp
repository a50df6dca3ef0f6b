// Number fields with a measurement unit.
#include <qelui/controls/UI_UnitNumberEdit.h>

namespace qelui::controls {

std::wstring GetNumberEditUnitName(NumberEditUnit unit) {
    switch (unit) {
    case NumberEditUnit_Point: return L"pt";
    case NumberEditUnit_Inch: return L"in";
    case NumberEditUnit_Foot: return L"ft";
    case NumberEditUnit_MM: return L"mm";
    case NumberEditUnit_CM: return L"cm";
    case NumberEditUnit_M: return L"m";
    case NumberEditUnit_Pica: return L"pc";
    case NumberEditUnit_Percent: return L"%";
    case NumberEditUnit_Degree: return L"\u00b0";
    case NumberEditUnit_Q: return L"Q";
    case NumberEditUnit_Base16: return L"hex";
    case NumberEditUnit_Pixel: return L"px";
    case NumberEditUnit_Ha: return L"H";
    case NumberEditUnit_Time: return L"s";
    case NumberEditUnit_NoUnit: break;
    }
    return L"";
}

// The parts are the unit field's own; the text field underneath is a plain one-line edit.
UI_UnitNumberEdit::UI_UnitNumberEdit(unsigned parts) : UI_UnitNumberBaseT<UI_NumberEdit>(0), parts_(parts) {}

}  // namespace qelui::controls
