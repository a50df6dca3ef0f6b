#ifndef QELMORRINVESP_NUMBERFORMAT_H
#define QELMORRINVESP_NUMBERFORMAT_H

#include <qelmorrinvesp/Export.h>
#include <qelmorrinvesp/TrlStdEditNumberUnitInfo.h>

#include <brantel/any_regular.hpp>
#include <brantel/dictionary.hpp>
#include <brantel/name.hpp>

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

/// A copy of `defaults` in which the unit keys present in `parameters` with their type
/// replace fields; keys of another type are passed over. "scale" is an array of factor
/// and offset, whose elements must be numbers (else brantel::bad_cast).
QELMORRINVESP_API qelmorrinvesp::TrlStdEditNumberUnitInfo unit_from_dictionary(
    const dictionary_t& parameters, const qelmorrinvesp::TrlStdEditNumberUnitInfo& defaults);

} // namespace brantel

#endif
