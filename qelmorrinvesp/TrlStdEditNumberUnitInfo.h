#ifndef QELMORRINVESP_TRLSTDEDITNUMBERUNITINFO_H
#define QELMORRINVESP_TRLSTDEDITNUMBERUNITINFO_H

// The unit record of the numeric editor (UI_TrlStdEditNumber::UnitInfo). It lives in a
// header of its own so that the unit parser and the adapters that read units need not
// include the editor.

#include <brantel/name.hpp>

#include <cstdint>
#include <limits>
#include <string>

namespace qelmorrinvesp {

struct TrlStdEditNumberUnitInfo {
    std::int32_t index = 0;          // position in the unit list; the unit's identity
    std::string name;                // display name (localized by the adapter)
    std::string short_name;          // shown inside the field in inline mode
    brantel::name_t min_max_filter;  // the unit's range cell
    brantel::name_t bind;            // the unit's value cell
    std::int32_t value_slot = 0;     // index of the first unit bound to the same cell
    std::int32_t decimal_places = 0;
    bool trailing_zeroes = false;
    std::string format = "#";
    double increment = 1.0;
    double scale_factor = 1.0;  // shown = value × factor + offset
    double scale_offset = 0.0;
    double min_value = std::numeric_limits<double>::min();
    double max_value = std::numeric_limits<double>::max();
};

} // namespace qelmorrinvesp

#endif
