// The Windows emulation: timers on the manual clock and the user locale.
#include <gtest/gtest.h>

#include <standin/testing/PlatformTest.h>
#include <win32/api.h>

namespace {
using standin::testing::Clock;
using std::chrono::milliseconds;

// The time is the one handed to the callback. It counts in milliseconds from 0 at the start of a
// test, as the expected 1000 after the first second shows.
struct Fired {
    UINT_PTR id;
    DWORD time;
};
// A timer callback gets no pointer to the test's data, so the log is static and shared by the
// tests.
std::vector<Fired>& fired() {
    static std::vector<Fired> log;
    return log;
}
void CALLBACK record(HWND window, UINT message, UINT_PTR id, DWORD time) {
    EXPECT_EQ(window, nullptr);
    EXPECT_EQ(message, WM_TIMER);
    fired().push_back({id, time});
}

class Win32 : public standin::testing::PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        // The static log outlives each test; entries left by an earlier one would shift the counts
        // and indexes.
        fired().clear();
    }
};

TEST_F(Win32, TimerFiresWhenTheClockPassesAndRepeatsUntilKilled) {
    const UINT_PTR id = SetTimer(nullptr, 0, 1000, record);
    ASSERT_NE(id, 0u);
    Clock::Advance(milliseconds(999));
    EXPECT_TRUE(fired().empty());
    Clock::Advance(milliseconds(1));
    ASSERT_EQ(fired().size(), 1u);
    EXPECT_EQ(fired()[0].id, id);
    EXPECT_EQ(fired()[0].time, 1000u);
    Clock::Advance(milliseconds(2500));  // due at 2000 and 3000
    ASSERT_EQ(fired().size(), 3u);
    // Each callback gets its own due time, not the 3500 at which the clock stops.
    EXPECT_EQ(fired()[2].time, 3000u);
    EXPECT_TRUE(KillTimer(nullptr, id));
    Clock::Advance(milliseconds(5000));
    EXPECT_EQ(fired().size(), 3u);
    // The first kill removed the timer, so a second finds nothing and reports false.
    EXPECT_FALSE(KillTimer(nullptr, id));
    EXPECT_EQ(standin::testing::LiveTimers(), 0u);
}

TEST_F(Win32, TimersFireInDueOrderTiesInCreationOrder) {
    const UINT_PTR slow = SetTimer(nullptr, 0, 300, record);
    const UINT_PTR fast = SetTimer(nullptr, 0, 100, record);
    EXPECT_NE(slow, fast);
    Clock::Advance(milliseconds(300));
    std::vector<UINT_PTR> order;
    for (const auto& f : fired()) order.push_back(f.id);
    EXPECT_EQ(order, (std::vector<UINT_PTR>{fast, fast, slow, fast}));  // at 300 both: slow was created first
    KillTimer(nullptr, slow);
    KillTimer(nullptr, fast);
}

// The callback kills through this variable, so it has to be set before the clock moves.
UINT_PTR selfKilling = 0;
void CALLBACK killSelf(HWND, UINT, UINT_PTR id, DWORD) {
    fired().push_back({id, 0});
    // The timer disappears while its own callback is still running, so the code that called it
    // must not rely on the entry afterwards.
    KillTimer(nullptr, selfKilling);
}

TEST_F(Win32, TimerMayKillItselfWhileItRuns) {
    selfKilling = SetTimer(nullptr, 0, 50, killSelf);
    Clock::Advance(milliseconds(500));
    // A timer still alive would have fired ten times in 500 ms at a period of 50.
    EXPECT_EQ(fired().size(), 1u);
}

TEST_F(Win32, ResetDropsTimers) {
    SetTimer(nullptr, 0, 10, record);
    // No KillTimer here: the reset alone has to drop the timer.
    standin::testing::Reset();
    Clock::Advance(milliseconds(100));
    EXPECT_TRUE(fired().empty());
}

// Asks for the size first, NUL included, and then fetches the text. A second answer that differs
// from the first counts as a failure.
std::string localeText(LCTYPE kind) {
    const int size = GetLocaleInfoA(GetUserDefaultLCID(), kind, nullptr, 0);
    if (size <= 0) return "<failed>";
    std::string text(static_cast<std::size_t>(size), '\0');
    if (GetLocaleInfoA(GetUserDefaultLCID(), kind, text.data(), size) != size) return "<failed>";
    text.pop_back();  // the NUL
    return text;
}

TEST_F(Win32, LocaleAnswersTheTestsLanguageAndCountry) {
    EXPECT_EQ(GetUserDefaultLCID(), 0x0409u);
    EXPECT_EQ(GetLocaleInfoA(0x0409, LOCALE_SENGLANGUAGE, nullptr, 0), 8);  // "English" and its NUL
    EXPECT_EQ(localeText(LOCALE_SENGLANGUAGE), "English");
    EXPECT_EQ(localeText(LOCALE_SENGCOUNTRY), "United States");

    char small[4];
    // The name needs 8 bytes, so a buffer of 4 gives 0 and not a shortened text.
    EXPECT_EQ(GetLocaleInfoA(0x0409, LOCALE_SENGLANGUAGE, small, sizeof small), 0);
    EXPECT_EQ(GetLocaleInfoA(0x0409, 0x9999, nullptr, 0), 0);

    standin::testing::Locale::Set(0x0407, "German", "Germany");
    EXPECT_EQ(GetUserDefaultLCID(), 0x0407u);
    EXPECT_EQ(localeText(LOCALE_SENGLANGUAGE) + "_" + localeText(LOCALE_SENGCOUNTRY), "German_Germany");

    standin::testing::Locale::FailQueries(true);
    // The size query already answers 0, so the helper stops before the fetch.
    EXPECT_EQ(localeText(LOCALE_SENGLANGUAGE), "<failed>");
}

}  // namespace
