/*
 * Formats numbers for display and reads the description of a unit from a dictionary. The public
 * format_number fetches the current locale's decimal point and hands it to the implementation,
 * which takes only the number of decimals from the format string. unit_from_dictionary starts from
 * a set of defaults and overwrites the fields for which the dictionary has a value.
 */
#include <qelmorrinvesp/NumberFormat.h>

#include <qelmorrinvesp/LocaleMonitor.h>

#include <brantel/array.hpp>
#include <brantel/string.hpp>

#include <locale>
#include <sstream>

namespace brantel {

namespace implementation {

std::string format_number(const std::string& format, const any_regular_t& value,
                          const std::string& decimal_point) {
    // A value that is not a double, an integer included, yields this text as the result rather
    // than an exception.
    if (!value.is<double>()) return "formatter_format_number error";

    std::streamsize precision = 0;
    // The decimals are the characters after the decimal point: "0.00" with "." has its point at 1,
    // so 4 - 1 - 1 gives 2. A format without the point gives 0 decimals. An empty point is ruled
    // out first, because find would report it at position 0 and the whole format would count as
    // decimals.
    const std::size_t point = decimal_point.empty() ? std::string::npos : format.find(decimal_point);
    if (point != std::string::npos)
        precision = static_cast<std::streamsize>(format.size() - point - decimal_point.size());

    // The classic locale writes no grouping and "." as its decimal point, which becomes
    // the locale's; so no digit or point is lost to a separator.
    std::ostringstream text;
    text.imbue(std::locale::classic());
    text.setf(std::ios::fixed, std::ios::floatfield);
    text.precision(precision);
    text << value.cast<double>();
    std::string result = text.str();
    if (precision > 0 && !decimal_point.empty() && decimal_point != ".") {
        const std::size_t dot = result.find('.');
        if (dot != std::string::npos) result.replace(dot, 1, decimal_point);
    }
    return result;
}

} // namespace implementation

std::string format_number(const std::string& format, const any_regular_t& value) {
    std::string decimal_point;
    get_value(current_locale(), key_locale_decimal_point, decimal_point);
    return implementation::format_number(format, value, decimal_point);
}

namespace {

template <typename T, typename F>
void read_field(const dictionary_t& parameters, const char* key, F& field) {
    // T is the type looked up in the dictionary and F the type of the field. The value is read
    // only after get_value has succeeded, so the field otherwise keeps its default.
    T value;
    if (get_value(parameters, static_name_t(key), value)) field = value;
}

} // namespace

using UnitInfo = qelmorrinvesp::TrlStdEditNumberUnitInfo;

UnitInfo unit_from_dictionary(const dictionary_t& parameters, const UnitInfo& defaults) {
    UnitInfo unit = defaults;
    read_field<std::string>(parameters, "name", unit.name);
    read_field<std::string>(parameters, "short_name", unit.short_name);
    read_field<name_t>(parameters, "min_max_filter", unit.min_max_filter);
    read_field<name_t>(parameters, "bind", unit.bind);
    read_field<int>(parameters, "decimal_places", unit.decimal_places);
    read_field<bool>(parameters, "trailing_zeroes", unit.trailing_zeroes);
    read_field<std::string>(parameters, "format", unit.format);
    read_field<double>(parameters, "increment", unit.increment);
    read_field<double>(parameters, "min_value", unit.min_value);
    read_field<double>(parameters, "max_value", unit.max_value);

    array_t scale;
    // The first element is the factor and the second the offset. A shorter array leaves the
    // remaining defaults in place, and elements past the second are ignored.
    if (get_value(parameters, static_name_t("scale"), scale)) {
        if (scale.size() > 0) unit.scale_factor = scale[0].cast<double>();
        if (scale.size() > 1) unit.scale_offset = scale[1].cast<double>();
    }
    return unit;
}

} // namespace brantel
