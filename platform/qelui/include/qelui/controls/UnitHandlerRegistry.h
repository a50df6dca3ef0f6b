#pragma once
// The units a number field knows, found by the short names it shows them with.
#include <string>

namespace qelui::controls {

// The measurement units of a number field (the unit number field names their values).
enum NumberEditUnit : int;

class UnitHandlerRegistry {
public:
    static UnitHandlerRegistry& Get();

    // The unit shown as the text: "pt", "in", "ft", "mm", "cm", "m", "pc", "%", "\u00b0", "Q",
    // "hex", "px", "H" and "s" (the case of letters counts); no unit (0) for any other text.
    NumberEditUnit GetNativeUnitFromString(const std::wstring& text) const;
};

}  // namespace qelui::controls
