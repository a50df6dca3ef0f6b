/*
 * Checks the text made from a number and a format, and the reading of a number unit from a
 * dictionary. The format cases hand the decimal point to format_number directly, so they do not
 * depend on the locale of the machine. The unit cases fill a dictionary, pass it to
 * unit_from_dictionary with a set of defaults, and compare the fields of the result, covering
 * complete, wrongly typed and partly given input.
 */
#include <qelmorrinvesp/NumberFormat.h>

#include <brantel/array.hpp>
#include <brantel/string.hpp>

#include <gtest/gtest.h>

#include <initializer_list>
#include <limits>
#include <string>
#include <utility>

namespace {

using brantel::any_regular_t;
using brantel::array_t;
using brantel::dictionary_t;
using brantel::name_t;
using UnitInfo = qelmorrinvesp::TrlStdEditNumberUnitInfo;
using brantel::string_t;
namespace impl = brantel::implementation;

struct FormatCase {
    const char* decimal_point;
    const char* format;
    double value;
    const char* text;
};

// The zeros after the decimal point set the number of places. Values exactly halfway go to the
// even digit: 1234.5 without places gives 1234, and 1234567.25 with one place gives 1234567.2.
const FormatCase kFormats[] = {
    {".", "0.00", 1234.5, "1234.50"},
    {".", "0", 1234.6, "1235"},
    {".", "#", 0.25, "0"},
    {".", "0.000", -2.5, "-2.500"},
    {".", "0.0", 1234567.25, "1234567.2"},
    {".", "0,00", 1234.5, "1234"},    // no decimal point of the locale: no places
    {",", "0,00", 1234.5, "1234,50"}, // never "123450"
    {",", "0.00", 1234.5, "1234"},
    {",", "0,0", 1000000.0, "1000000,0"},
};

TEST(FormatNumber, PlacesFollowTheLocalesDecimalPoint) {
    for (const FormatCase& c : kFormats) {
        SCOPED_TRACE(std::string(c.decimal_point) + " " + c.format);
        EXPECT_EQ(impl::format_number(c.format, any_regular_t(c.value), c.decimal_point), c.text);
    }
}

TEST(FormatNumber, ValuesThatAreNoNumberGiveTheErrorText) {
    // A string that spells a number is not parsed, and a bool does not count as a number. The
    // failure is reported as text, not as an exception.
    for (const any_regular_t& value :
         {any_regular_t(true), any_regular_t(), any_regular_t(string_t("1.5")), any_regular_t(name_t("x"))}) {
        EXPECT_EQ(impl::format_number("0.00", value, "."), "formatter_format_number error");
    }
}

// The elements of an initializer_list are const and cannot be moved from, so each one is copied
// before it goes into the array.
any_regular_t Numbers(std::initializer_list<any_regular_t> values) {
    array_t array;
    for (const any_regular_t& v : values) array.push_back(any_regular_t(v));
    return any_regular_t(std::move(array));
}

TEST(UnitFromDictionary, ReadsEveryKeyOverTheDefaults) {
    dictionary_t parameters;
    parameters[name_t("name")] = any_regular_t(string_t("Centimeters"));
    parameters[name_t("short_name")] = any_regular_t(string_t("cm"));
    parameters[name_t("min_max_filter")] = any_regular_t(name_t("clamp"));
    parameters[name_t("bind")] = any_regular_t(name_t("length"));
    // The fraction is cut off, not rounded: 1.9 is read as 1 place.
    parameters[name_t("decimal_places")] = any_regular_t(1.9);
    parameters[name_t("trailing_zeroes")] = any_regular_t(true);
    parameters[name_t("format")] = any_regular_t(string_t("0.0"));
    parameters[name_t("increment")] = any_regular_t(0.5);
    parameters[name_t("scale")] = Numbers({any_regular_t(2.0), any_regular_t(32.0)});
    parameters[name_t("min_value")] = any_regular_t(-10.0);
    parameters[name_t("max_value")] = any_regular_t(10.0);

    UnitInfo defaults;
    // No key in the dictionary sets these two fields, so they show that the result starts from the
    // defaults passed in.
    defaults.index = 4;
    defaults.value_slot = 2;
    const UnitInfo unit = brantel::unit_from_dictionary(parameters, defaults);
    EXPECT_EQ(unit.index, 4);
    EXPECT_EQ(unit.value_slot, 2);
    EXPECT_EQ(unit.name, "Centimeters");
    EXPECT_EQ(unit.short_name, "cm");
    EXPECT_EQ(unit.min_max_filter, name_t("clamp"));
    EXPECT_EQ(unit.bind, name_t("length"));
    EXPECT_EQ(unit.decimal_places, 1);
    EXPECT_TRUE(unit.trailing_zeroes);
    EXPECT_EQ(unit.format, "0.0");
    EXPECT_EQ(unit.increment, 0.5);
    EXPECT_EQ(unit.scale_factor, 2.0);
    EXPECT_EQ(unit.scale_offset, 32.0);
    EXPECT_EQ(unit.min_value, -10.0);
    EXPECT_EQ(unit.max_value, 10.0);
}

TEST(UnitFromDictionary, KeysOfAnotherTypeKeepTheDefaults) {
    dictionary_t parameters;
    // Each value is close to the wanted type but not of it: a name for a string, a string for a
    // name or a number, a number for a bool or an array, a bool for a number. None is converted
    // and none raises.
    parameters[name_t("name")] = any_regular_t(name_t("cm"));
    parameters[name_t("bind")] = any_regular_t(string_t("length"));
    parameters[name_t("decimal_places")] = any_regular_t(string_t("3"));
    parameters[name_t("trailing_zeroes")] = any_regular_t(1.0);
    parameters[name_t("increment")] = any_regular_t(true);
    parameters[name_t("scale")] = any_regular_t(3.0);

    UnitInfo defaults;
    defaults.name = "inches";
    defaults.decimal_places = 2;
    const UnitInfo unit = brantel::unit_from_dictionary(parameters, defaults);
    EXPECT_EQ(unit.name, "inches");
    EXPECT_EQ(unit.bind, name_t());
    EXPECT_EQ(unit.decimal_places, 2);
    EXPECT_FALSE(unit.trailing_zeroes);
    // The defaults above leave this field alone, so the value comes from UnitInfo itself; the same
    // holds for scale_factor, format and min_value.
    EXPECT_EQ(unit.increment, 1.0);
    EXPECT_EQ(unit.scale_factor, 1.0);
    EXPECT_EQ(unit.format, "#");
    // For double, min() is the smallest positive normal value, not the most negative one, so the
    // default min_value lies just above zero.
    EXPECT_EQ(unit.min_value, std::numeric_limits<double>::min());
}

TEST(UnitFromDictionary, ScaleElements) {
    UnitInfo defaults;
    // An offset other than zero makes it visible that a scale with one element changes the factor
    // and leaves the offset as it was.
    defaults.scale_offset = 7.0;
    dictionary_t parameters;
    parameters[name_t("scale")] = Numbers({any_regular_t(2.0)});
    UnitInfo unit = brantel::unit_from_dictionary(parameters, defaults);
    EXPECT_EQ(unit.scale_factor, 2.0);
    EXPECT_EQ(unit.scale_offset, 7.0);

    // A second element that is present must be a number. This raises, whereas a scale that is no
    // array at all is ignored.
    parameters[name_t("scale")] = Numbers({any_regular_t(2.0), any_regular_t(name_t("offset"))});
    EXPECT_THROW(brantel::unit_from_dictionary(parameters, defaults), brantel::bad_cast);
}

} // namespace
