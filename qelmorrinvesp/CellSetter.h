#ifndef QELMORRINVESP_CELLSETTER_H
#define QELMORRINVESP_CELLSETTER_H

#include <qelmorrinvesp/Export.h>

#include <brantel/any_regular.hpp>
#include <brantel/dictionary.hpp>
#include <brantel/name.hpp>

#include <functional>
#include <vector>

namespace brantel {

class sheet_t;

/// The names of a widget's "touch" parameter, in their order: the cells whose priority
/// rises together with the widget's own cell. Empty when "touch" is absent or not an
/// array; an element that is not a name raises brantel::bad_cast.
QELMORRINVESP_API std::vector<name_t> get_touch_set(const dictionary_t& parameters);

/// What a bound control calls on a user edit: sets the cell to a copy of the value and
/// updates the sheet. The sheet must outlive the setter.
using cell_setter_t = std::function<void(const any_regular_t&)>;
QELMORRINVESP_API cell_setter_t make_cell_setter(sheet_t& sheet, name_t cell);

} // namespace brantel

#endif
