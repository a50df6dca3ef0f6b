/*
 * Reads the "touch" names from a parameter dictionary, and makes setters that write a value to a
 * sheet cell.
 */
#include <qelmorrinvesp/CellSetter.h>

#include <brantel/array.hpp>
#include <brantel/sheet.hpp>

namespace brantel {

std::vector<name_t> get_touch_set(const dictionary_t& parameters) {
    std::vector<name_t> names;
    array_t touch;
    if (!get_value(parameters, static_name_t("touch"), touch)) return names;
    names.reserve(touch.size());
    for (const any_regular_t& element : touch) names.push_back(element.cast<name_t>());
    return names;
}

cell_setter_t make_cell_setter(sheet_t& sheet, name_t cell) {
    // The sheet is captured by reference and must outlive the setter.
    return [&sheet, cell](const any_regular_t& value) {
        sheet.set(cell, value);
        sheet.update();
    };
}

} // namespace brantel
