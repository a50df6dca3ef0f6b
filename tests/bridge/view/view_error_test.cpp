// Builds that fail: what the caller receives and what the manager is left with.

#include "view_fixture.hpp"
#include "messages.hpp"

#include <qelmorrinvesp/UI_ControlFactory.h>
#include <qelmorrinvesp/UI_VespAdapterSkeleton.h>
#include <qelmorrinvesp/UI_VespViewHolder.h>

#include <gmock/gmock.h>

#include <algorithm>
#include <set>
#include <stdexcept>

namespace bridge_test {
namespace {

using namespace qelmorrinvesp;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::StartsWith;

using ViewErrors = ViewFixture;

// Runs builds and parses that have to fail, and checks both the message that reaches the caller
// and the state left behind. BuildError hands back the message of a failed build as a string.
// Messages open with the cause and go on with the source position, so most checks compare just the
// beginning. This sheet text is valid, which puts the cause of each failed build in its layout
// text. The keyword table behind the "not a control name" errors is checked here as well.
const char* const kSheet = "sheet model { interface: title: 'Hello'; }";

TEST_F(ViewErrors, ALayoutWithoutItsSpecifierNamesTheSourceLineAndCaretAndLeavesTheManagerAsItWas) {
    qelui::vespcontracts::UI_VespSignalCallbackSuite enclosing;
    // A suite other than null is installed first, so that putting the enclosing one back can be
    // told from merely clearing it.
    Manager().SetSignalCallbackSuite(&enclosing);
    EXPECT_EQ(BuildError(kSheet, "\nsheet x {}"),
              "layout specifier required\nFile: layout description\nLine 00002: sheet x {}\nchar 00000: ^^^\n");
    EXPECT_EQ(Manager().GetSignalCallbackSuite(), &enclosing);
    EXPECT_EQ(Manager().GetViewHolder(L"view"), nullptr);
    EXPECT_THAT(recorder.live, IsEmpty());
    // The suite is a local of this test, so the manager must let go of its address before the test
    // returns.
    Manager().SetSignalCallbackSuite(nullptr);
}

TEST_F(ViewErrors, AKeywordOutsideTheTableIsAStreamErrorAtItsStatement) {
    // A keyword listed as built in is left by the recorder to the library, so the lookup reaches
    // the table.
    recorder.builtIn.insert("Checkbox");
    const std::string message = BuildError(kSheet, "layout l {\nview surface() {\n    Checkbox(name: 'x');\n} }");
    EXPECT_THAT(message, StartsWith("Checkbox is not a control name and could not be created. \n"));
    // The statement is on the third line of the layout text and is quoted without its indentation.
    EXPECT_THAT(message, HasSubstr("Line 00003: Checkbox(name: 'x');"));
    EXPECT_EQ(Manager().GetViewHolder(L"view"), nullptr);
    // Everything the failed build had made is gone with it.
    EXPECT_THAT(recorder.live, IsEmpty());
}

TEST_F(ViewErrors, AKeywordWithoutAFactoryFailsNamingTheKeyword) {
    // Not in the table at all: the build fails with the keyword and leaves no view.
    recorder.builtIn.insert("no_such_control");
    const std::string message = BuildError(kSheet, "layout l { view surface() { no_such_control(name: 'x'); } }");
    EXPECT_THAT(message, StartsWith("no_such_control is not a control name and could not be created."));
    EXPECT_EQ(Manager().GetViewHolder(L"view"), nullptr);
    // A row of the table still without its adapter refuses with this message.
    try {
        skeleton::ThrowNotAvailable(brantel::name_t("some_control"));
        // FAIL records the failure and returns from the test, so it does not end up in the catch
        // below.
        FAIL() << "nothing thrown";
    } catch (const std::runtime_error& error) {
        EXPECT_THAT(error.what(), StartsWith("some_control is a control name whose adapter is not available in this build"));
    }
}

TEST_F(ViewErrors, TheKeywordTableHasItsEightyFiveNamesSortedWithoutDuplicates) {
    const std::vector<brantel::name_t> names = GetAvailableWidgetNames();
    ASSERT_EQ(names.size(), 85u);
    // The order is judged by the characters of the names, independent of how name_t itself
    // compares.
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end(), [](brantel::name_t a, brantel::name_t b) {
        return std::string_view(a.c_str()) < std::string_view(b.c_str());
    }));
    // The sort check accepts equal neighbours, so duplicates need this count of distinct names. A
    // keyword added to the table changes both counts, and the first or last name if it sorts
    // there.
    EXPECT_EQ(std::set<brantel::name_t>(names.begin(), names.end()).size(), 85u);
    EXPECT_STREQ(names.front().c_str(), "accordion_section");
    EXPECT_STREQ(names.back().c_str(), "unit_edit_number");
    // The names made at run time find the literal keys.
    EXPECT_EQ(GetWidgetFactoryMap().count(brantel::name_t(std::string("spin_button"))), 1u);
}

TEST_F(ViewErrors, LayoutParameterErrorsLeaveTheFactoryAsStreamErrors) {
    // Three margins are refused as too few; the missing one is not filled in.
    EXPECT_THAT(BuildError(kSheet, "layout l { view surface() { row(margin: [1, 2, 3]); } }"),
                StartsWith("Not enough elements in margin array.\n"));
    // A parameter of the wrong type names the element, the key and both types.
    EXPECT_THAT(BuildError(kSheet, "layout l { view surface(scale: 'big') {} }"),
                StartsWith("surface: \"scale\" must be a number, not a string\n"));
    EXPECT_THAT(BuildError(kSheet, "layout l { view surface() { checkbox(identifier: 7); } }"),
                StartsWith("checkbox: \"identifier\" must be a string, not a number\n"));
    // All three failed builds used this identifier, so one look covers what each of them left.
    EXPECT_EQ(Manager().GetViewHolder(L"view"), nullptr);
}

TEST_F(ViewErrors, ASheetTextErrorNamesTheSourceAndKeepsWhatWasDeclaredBefore) {
    UI_Vesp facade;
    std::shared_ptr<brantel::sheet_t> sheet = ReadingSheet();
    std::istringstream text("sheet s {\ninput: a: 1;\nb: ;\n}");
    EXPECT_THAT(test::message_of<std::runtime_error>([&] { facade.ParseMorrinScript(text, sheet, "settings.mrn"); }),
                HasSubstr("File: settings.mrn\nLine 00003: b: ;\n"));
    EXPECT_TRUE(sheet->has_input(brantel::name_t("a")));
}

} // namespace
} // namespace bridge_test
