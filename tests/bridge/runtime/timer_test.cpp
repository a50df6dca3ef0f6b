/*
 * Checks system_timer_t against a clock that the tests advance by hand, so no test waits in real
 * time. A timer runs from its construction to its destruction, and Clock::Advance calls the
 * functions that fall due in between.
 */
#include <qelmorrinvesp/SystemTimer.h>

#include <standin/testing/PlatformTest.h>

#include <chrono>
#include <memory>
#include <stdexcept>

namespace {

using brantel::system_timer_t;
using standin::testing::Clock;
using namespace std::chrono_literals;

class SystemTimer : public standin::testing::PlatformTest {};

TEST_F(SystemTimer, EachTimerRunsOnlyItsOwnFunction) {
    int fast = 0;
    int slow = 0;
    system_timer_t fastTimer([&] { ++fast; }, 100);
    system_timer_t slowTimer([&] { ++slow; }, 250);

    Clock::Advance(99ms);
    EXPECT_EQ(fast, 0);
    Clock::Advance(1ms);
    EXPECT_EQ(fast, 1);
    // The clock now stands at 500 ms: the fast timer has run at each 100 ms, and the slow one at
    // 250 and 500 ms.
    Clock::Advance(400ms);
    EXPECT_EQ(fast, 5);
    EXPECT_EQ(slow, 2);
}

TEST_F(SystemTimer, DestroyedTimerStopsAndItsIdentifierIsIgnored) {
    int ticks = 0;
    int others = 0;
    system_timer_t other([&] { ++others; }, 1000);
    auto timer = std::make_unique<system_timer_t>([&] { ++ticks; }, 100);
    Clock::Advance(200ms);
    EXPECT_EQ(standin::testing::LiveTimers(), 2u);

    timer.reset();
    EXPECT_EQ(standin::testing::LiveTimers(), 1u);
    Clock::Advance(1000ms);
    // Only the two runs before the reset count; ten more would have come due since.
    EXPECT_EQ(ticks, 2);
    EXPECT_EQ(others, 1);

    // A timer message for an identifier no timer holds any more does nothing.
    system_timer_t::fire(2);
    system_timer_t::fire(12345);
    EXPECT_EQ(ticks, 2);
    EXPECT_EQ(others, 1);
}

TEST_F(SystemTimer, FunctionMayDestroyItsOwnTimer) {
    int ticks = 0;
    // Declared before the timer is made, so that the lambda can capture it by reference.
    std::unique_ptr<system_timer_t> timer;
    timer = std::make_unique<system_timer_t>(
        [&] {
            ++ticks;
            // This destroys the timer while its function is running, so it comes last and the
            // count is taken before it.
            timer.reset();
        },
        100);
    Clock::Advance(500ms);
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(standin::testing::LiveTimers(), 0u);
}

TEST_F(SystemTimer, NoExceptionLeavesTheTimerProcedure) {
    int ticks = 0;
    system_timer_t failing(
        [&] {
            ++ticks;
            throw std::runtime_error("poll failed");
        },
        100);
    EXPECT_NO_THROW(Clock::Advance(300ms));
    // The exception does not stop the timer either: it runs again at 200 and 300 ms.
    EXPECT_EQ(ticks, 3);
}

} // namespace
