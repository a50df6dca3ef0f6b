// The error manager, localizer and node manager that the widget set installs.
#include "host_fixture.hpp"

#include <qelcore/config/Error.h>

#include <functional>
#include <stdexcept>

namespace widgetset_test {
namespace {

using qelcore::config::ReplacementValue;
using qelcore::config::ReplacementValues;

// Checks the error manager, localizer and node manager directly, without a widget set or the host
// fixture. This helper raises one message through a fresh manager and returns the text of the
// runtime_error it threw, so that a table of cases can compare texts. A call that raises nothing
// gives a marker, which stays apart from an error with an empty text.
std::string Raised(const char* message, const ReplacementValues& values) {
    qelmorrinvesp::QELErrorManager manager;
    try {
        manager.RaiseError(1, message, 105, 21, true, values);
    } catch (const std::runtime_error& error) {
        return error.what();
    }
    return "<nothing raised>";
}

TEST(ErrorManager, RaisesTheDefaultTextWithItsPlaceholdersReplacedOnce) {
    struct Case {
        const char* message;
        ReplacementValues values;
        const char* expected;
    };
    // The text starts after the first = of a $$$ key; a message without a key is used whole. ^n
    // takes the n-th value counting from 1, and its first occurrence alone: "^2 then ^1" with -4
    // and 7 gives "7 then -4". An empty value leaves its placeholder standing, an unused value is
    // ignored, and 1234567.0 is written with six significant digits. Inserted text is not scanned
    // again.
    const Case cases[] = {
        {"$$$/qelcore/utility/Error/InvalidTypeConversion=Invalid type conversion.", {}, "Invalid type conversion."},
        {"no key at all", {}, "no key at all"},
        {"$$$/a/b=", {}, ""},
        {"$$$/a=b=c", {}, "b=c"},
        {"$$$/a=^1 and ^1", {ReplacementValue(L"x")}, "x and ^1"},
        {"$$$/a=^2 then ^1", {ReplacementValue(std::int64_t{-4}), ReplacementValue(std::uint64_t{7})}, "7 then -4"},
        {"$$$/a=^1 ^3", {ReplacementValue(), ReplacementValue(1.0), ReplacementValue(0.5)}, "^1 0.5"},
        {"$$$/a=^1", {ReplacementValue(1234567.0)}, "1.23457e+06"},
        {"$$$/a=\xC3\xA9: ^1", {ReplacementValue(L"\u00FC")}, "\xC3\xA9: \xC3\xBC"},
        // A replacement that brings its own placeholder keeps it.
        {"$$$/a=^1 / ^2", {ReplacementValue(L"^2"), ReplacementValue(L"two")}, "^2 / two"},
        {"$$$/a=^1", {ReplacementValue(L"^1^2"), ReplacementValue(L"two")}, "^1^2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        EXPECT_EQ(Raised(c.message, c.values), c.expected);
    }
}

TEST(ErrorManager, RunReportingErrorsAnswersTheResultOrReportsAndAnswersOne) {
    qelmorrinvesp::QELErrorManager manager;
    struct Case {
        const char* name;
        std::function<int()> function;
        int expected;
        const char* report;
    };
    const Case cases[] = {
        {"result", [] { return 7; }, 7, ""},
        {"empty", std::function<int()>(), 1, "Exception: bad_function_call\n"},
        {"std error", []() -> int { throw std::runtime_error("broken"); }, 1, "Exception: broken\n"},
        {"other", []() -> int { throw 3; }, 1, "Exception: unknown\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::internal::CaptureStderr();
        EXPECT_EQ(manager.RunReportingErrors(c.function), c.expected);
        const std::string written = testing::internal::GetCapturedStderr();
        // The text of bad_function_call differs between standard libraries, so this row's report
        // is not compared; the prefix and a single line end are enough.
        if (std::string(c.name) == "empty") {
            EXPECT_EQ(written.rfind("Exception: ", 0), 0u);
            EXPECT_EQ(std::count(written.begin(), written.end(), '\n'), 1);
        } else {
            EXPECT_EQ(written, c.report);
        }
    }
}

TEST(Localizer, GivesTheDefaultTextOfAKeyAndNothingForOtherTexts) {
    const qelmorrinvesp::QELLocalizer localizer;
    struct Case {
        const char* key;
        const wchar_t* expected;
    };
    // A key without = falls back to itself, parentheses around a key are dropped even when the
    // closing one is missing, and text that is no key gives nothing.
    const Case cases[] = {
        {"$$$/qelmorrinvesp/Sample=Sample text", L"Sample text"},
        {"$$$/qelmorrinvesp/Sample", L"$$$/qelmorrinvesp/Sample"},
        {"($$$/qelmorrinvesp/Sample=Wrapped)", L"Wrapped"},
        {"($$$/qelmorrinvesp/Sample=Open", L"Open"},
        {"$$$/a=\xC3\xA9t\xC3\xA9", L"\u00E9t\u00E9"},
        {"plain text", L""},
        {"(plain)", L""},
        {"", L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(localizer.Localize(c.key), c.expected);
    }
    // A null key is allowed and gives the same empty text as a plain one.
    EXPECT_EQ(localizer.Localize(nullptr), L"");
}

TEST(NodeManager, IsTheToolkitsNodeManagerWhileItLives) {
    {
        // The constructor registers the manager, and the destructor, at the end of this block,
        // clears the registration.
        qelmorrinvesp::QELOSNodeManager manager;
        EXPECT_EQ(qelui::ui::UI_NodeManager::Get(), &manager);
    }
    EXPECT_EQ(qelui::ui::UI_NodeManager::Get(), nullptr);
}

} // namespace
} // namespace widgetset_test
