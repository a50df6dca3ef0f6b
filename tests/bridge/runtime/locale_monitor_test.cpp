#include <qelmorrinvesp/LocaleMonitor.h>
#include <qelmorrinvesp/NumberFormat.h>

#include <brantel/string.hpp>

#include <standin/testing/PlatformTest.h>

#include <chrono>
#include <locale>
#include <string>
#include <vector>

namespace {

using brantel::any_regular_t;
using brantel::dictionary_t;
using standin::testing::Clock;
using standin::testing::Locale;
using namespace std::chrono_literals;

std::string Entry(const dictionary_t& locale, brantel::name_t key) {
    std::string text;
    EXPECT_TRUE(brantel::get_value(locale, key, text)) << key.c_str();
    return text;
}

bool LocaleAvailable(const char* name) {
    try {
        std::locale{name};
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

class LocaleMonitor : public standin::testing::PlatformTest {};

// The monitor starts once per process, so the whole story is one test.
TEST_F(LocaleMonitor, PollsTheUserLocaleAndSignalsChanges) {
    std::vector<dictionary_t> signalled;
    boost::signals2::scoped_connection connection =
        brantel::locale_change_signal().connect([&](const dictionary_t& d) { signalled.push_back(d); });

    // The first call polls at once. The system's name of the locale is no locale name
    // that the standard library builds here, so the classic punctuation applies unless
    // the matching POSIX locale is installed.
    const dictionary_t first = brantel::current_locale();
    EXPECT_EQ(Entry(first, brantel::key_locale_identifier), "English_United States");
    EXPECT_EQ(Entry(first, brantel::key_locale_decimal_point), ".");
    EXPECT_EQ(Entry(first, brantel::key_locale_thousands_separator), ",");
    ASSERT_EQ(signalled.size(), 1u);
    EXPECT_EQ(signalled[0], first);
    EXPECT_EQ(standin::testing::LiveTimers(), 1u);

    // Numbers follow it, and its thousands separator never shows.
    EXPECT_EQ(brantel::format_number("0.00", any_regular_t(1234567.126)), "1234567.13");
    EXPECT_EQ(brantel::format_number("0", any_regular_t(1234.6)), "1235");

    // Unchanged: polls fire nothing.
    Clock::Advance(3000ms);
    EXPECT_EQ(signalled.size(), 1u);

    // Changed: one signal with the new dictionary at the next poll.
    Locale::Set(0x0407, "German", "Germany");
    Clock::Advance(999ms);
    EXPECT_EQ(signalled.size(), 1u);
    Clock::Advance(1ms);
    ASSERT_EQ(signalled.size(), 2u);
    EXPECT_EQ(signalled[1], brantel::current_locale());
    EXPECT_EQ(Entry(signalled[1], brantel::key_locale_identifier), "German_Germany");
    const bool german = LocaleAvailable("de_DE.UTF-8");
    EXPECT_EQ(Entry(signalled[1], brantel::key_locale_decimal_point), german ? "," : ".");
    EXPECT_EQ(Entry(signalled[1], brantel::key_locale_thousands_separator), german ? "." : ",");
    EXPECT_EQ(brantel::format_number(german ? "0,00" : "0.00", any_regular_t(1234.5)),
              german ? "1234,50" : "1234.50");
    Clock::Advance(2000ms);
    EXPECT_EQ(signalled.size(), 2u);

    // A locale whose name no library locale matches: the classic punctuation.
    Locale::Set(0x0c0c, "Klingon", "Qo'noS");
    Clock::Advance(1000ms);
    ASSERT_EQ(signalled.size(), 3u);
    EXPECT_EQ(Entry(signalled[2], brantel::key_locale_identifier), "Klingon_Qo'noS");
    EXPECT_EQ(Entry(signalled[2], brantel::key_locale_decimal_point), ".");

    // Failing queries: no exception leaves the timer; the locale becomes unknown, with
    // the classic punctuation, and the next good poll restores it.
    Locale::FailQueries(true);
    EXPECT_NO_THROW(Clock::Advance(1000ms));
    ASSERT_EQ(signalled.size(), 4u);
    EXPECT_EQ(Entry(signalled[3], brantel::key_locale_identifier), "");
    EXPECT_EQ(Entry(signalled[3], brantel::key_locale_decimal_point), ".");
    EXPECT_EQ(Entry(signalled[3], brantel::key_locale_thousands_separator), ",");
    Clock::Advance(1000ms);
    EXPECT_EQ(signalled.size(), 4u);
    Locale::FailQueries(false);
    Clock::Advance(1000ms);
    ASSERT_EQ(signalled.size(), 5u);
    EXPECT_EQ(Entry(signalled[4], brantel::key_locale_identifier), "Klingon_Qo'noS");
}

} // namespace
