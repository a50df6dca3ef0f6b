/*
 * Checks the single process-wide slot for a localization routine: empty it refuses calls, a later
 * routine replaces the earlier one, and a routine's own exception reaches the caller unchanged.
 */
#include <brantel/localization.hpp>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

TEST(Localization, SlotHoldsOneRoutineAtATime) {
    // Clearing first keeps the result independent of whatever was registered before this test.
    brantel::set_localization_routine({});
    EXPECT_FALSE(brantel::localization_registered());
    try {
        brantel::invoke_localization("abc");
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Attempting to call an unregistered localization routine.");
    }

    brantel::set_localization_routine([](const std::string& s) { return "first:" + s; });
    brantel::set_localization_routine([](const std::string& s) { return "second:" + s; });
    EXPECT_TRUE(brantel::localization_registered());
    EXPECT_EQ(brantel::invoke_localization("abc"), "second:abc");

    brantel::set_localization_routine([](const std::string&) -> std::string { throw std::out_of_range("routine"); });
    EXPECT_THROW(brantel::invoke_localization("abc"), std::out_of_range);

    // Leaves the slot empty again for later tests.
    brantel::set_localization_routine({});
    EXPECT_FALSE(brantel::localization_registered());
}

} // namespace
