#ifndef QELMORRINVESP_NUMBERFORMAT_H
#define QELMORRINVESP_NUMBERFORMAT_H

#include <qelmorrinvesp/Export.h>

#include <brantel/any_regular.hpp>
#include <brantel/dictionary.hpp>
#include <brantel/name.hpp>

#include <cstdint>
#include <limits>
#include <string>

namespace brantel {

/// The text of a number in the user's locale. The format's decimal point (the locale's)
/// sets the precision: as many places as the format has characters after it, none
/// without it. The number is written in fixed notation with the locale's decimal point
/// and without grouping. A value that is not a double gives
/// "formatter_format_number error".
QELMORRINVESP_API std::string format_number(const std::string& format, const any_regular_t& value);

namespace implementation {
/// format_number with the given decimal point in place of the locale's.
QELMORRINVESP_API std::string format_number(const std::string& format, const any_regular_t& value,
                                            const std::string& decimal_point);
} // namespace implementation

/// The measurement unit of a numeric edit.
struct number_unit_t {
    std::int32_t index = 0;
    std::string name;
    std::string short_name;
    name_t min_max_filter;
    name_t bind;
    std::int32_t value_slot = 0;
    std::int32_t decimal_places = 0;
    bool trailing_zeroes = false;
    std::string format = "#";
    double increment = 1.0;
    double scale_factor = 1.0;
    double scale_offset = 0.0;
    double min_value = std::numeric_limits<double>::min();
    double max_value = std::numeric_limits<double>::max();
};

/// A copy of `defaults` in which the unit keys present in `parameters` with their type
/// replace fields; keys of another type are passed over. "scale" is an array of factor
/// and offset, whose elements must be numbers (else brantel::bad_cast).
QELMORRINVESP_API number_unit_t unit_from_dictionary(const dictionary_t& parameters,
                                                     const number_unit_t& defaults);

} // namespace brantel

#endif
