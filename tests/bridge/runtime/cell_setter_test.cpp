/*
 * Checks two helpers: get_touch_set, which reads the names listed under the "touch" key of a
 * parameter dictionary, and make_cell_setter, which ties a sheet and a cell name into a callable
 * that stores a value. A missing or non-array entry counts as no names, while a wrong element
 * inside the array is an error. The setter is tried on a real sheet whose cell is watched through
 * monitor_value.
 */
#include <qelmorrinvesp/CellSetter.h>

#include <brantel/array.hpp>
#include <brantel/sheet.hpp>

#include <gtest/gtest.h>

#include "messages.hpp"

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

using brantel::any_regular_t;
using brantel::array_t;
using brantel::dictionary_t;
using brantel::line_position_t;
using brantel::name_t;

dictionary_t Touch(any_regular_t value) {
    dictionary_t parameters;
    parameters[name_t("touch")] = std::move(value);
    return parameters;
}

any_regular_t Array(std::vector<any_regular_t> values) {
    array_t array;
    for (any_regular_t& v : values) array.push_back(std::move(v));
    return any_regular_t(std::move(array));
}

TEST(TouchSet, NamesOfTheTouchArrayInOrder) {
    EXPECT_EQ(brantel::get_touch_set(Touch(Array({any_regular_t(name_t("b")), any_regular_t(name_t("a"))}))),
              (std::vector<name_t>{name_t("b"), name_t("a")}));
    EXPECT_TRUE(brantel::get_touch_set(Touch(Array({}))).empty());
}

TEST(TouchSet, AbsentOrNotAnArrayGivesNothing) {
    EXPECT_TRUE(brantel::get_touch_set(dictionary_t()).empty());
    EXPECT_TRUE(brantel::get_touch_set(Touch(any_regular_t(name_t("a")))).empty());
    EXPECT_TRUE(brantel::get_touch_set(Touch(any_regular_t(1.0))).empty());
}

// A valid name ahead of the wrong element does not help: the call throws instead of returning the
// names read so far.
TEST(TouchSet, ElementThatIsNoNameRaisesBadCast) {
    EXPECT_EQ(test::message_of<brantel::bad_cast>(
                  [] { brantel::get_touch_set(Touch(Array({any_regular_t(name_t("a")), any_regular_t(2.0)}))); }),
              "bad_cast: double -> name_t:version_1:brantel");
}

TEST(CellSetter, SetsTheCellAndUpdatesTheSheet) {
    brantel::sheet_t sheet;
    sheet.add_interface(name_t("width"), false, line_position_t(), array_t(), line_position_t(), array_t());
    std::vector<any_regular_t> shown;
    auto connection = sheet.monitor_value(name_t("width"), [&](const any_regular_t& v) { shown.push_back(v); });

    const brantel::cell_setter_t setter = brantel::make_cell_setter(sheet, name_t("width"));
    any_regular_t value(12.0);
    setter(value);
    value = any_regular_t(99.0); // the cell keeps its own copy
    EXPECT_EQ(sheet.get(name_t("width")), any_regular_t(12.0));
    // The test never updates the sheet itself, so the last report of 12.0 shows that calling the
    // setter does.
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown.back(), any_regular_t(12.0));
    // The monitor writes to shown, which is destroyed before the sheet.
    connection.disconnect();
}

TEST(CellSetter, UnknownCellRaisesTheSheetsError) {
    brantel::sheet_t sheet;
    // Making a setter for a missing cell succeeds; the error comes when it is called.
    const brantel::cell_setter_t setter = brantel::make_cell_setter(sheet, name_t("missing"));
    EXPECT_EQ(test::message_of<std::logic_error>([&] { setter(any_regular_t(1.0)); }),
              "input cell missing does not exist.");
}

} // namespace
