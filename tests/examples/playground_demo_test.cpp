// Runs the playground example as a user runs it: the sample page, laid out.

#include "run_command.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

#ifdef PLAYGROUND_DEMO_PATH

using ::testing::HasSubstr;
using ::testing::Not;

// A row for another platform has to be left out of the output, not merely marked, so the test
// looks for identifiers that must be there and for others that must not.
TEST(PlaygroundDemo, PrintsTheSamplePageWithTheRowsOfThisPlatformOnly) {
    const examples_test::run_t run = examples_test::run_command(std::string("'") + PLAYGROUND_DEMO_PATH + "' 2>&1");
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_THAT(run.out, HasSubstr("page \"qelmorrinvesp Layout Sample\" (vesp layout)\n"));
    // These lines sample the page from its title and outer container down to single controls. Each
    // check stands alone and says nothing about the order, which the test below covers.
    EXPECT_THAT(run.out, HasSubstr("container leftSubview  (0, 0, 1000 x 1200)"));
    EXPECT_THAT(run.out, HasSubstr("link button ID_Documentation_Button \"Layout documentation\""));
    EXPECT_THAT(run.out, HasSubstr("text arch_x64 \"x64\""));
    EXPECT_THAT(run.out, HasSubstr("text os_win \"win\""));
    EXPECT_THAT(run.out, HasSubstr("check box checkbox_plain [ ] \"Check box\""));
    EXPECT_THAT(run.out, HasSubstr("angle picker angle_plain"));
    // The bare identifier is searched for, so it may not turn up in any kind of line.
    EXPECT_THAT(run.out, Not(HasSubstr("arch_arm")));
    EXPECT_THAT(run.out, Not(HasSubstr("os_mac")));
}

// The groups of the sample page, each a heading, a separator and its controls, in the order
// of the page.
struct group_t {
    // An identifier as the demo prints it, not the text a user sees.
    const char* heading;
    std::vector<const char*> controls;
};
// The order of the groups matters, because the test compares each heading with the one before it.
// Within a group the controls can be listed in any order.
const group_t kGroups[] = {
    {"buttons_heading", {"button_action", "button_accent", "button_quiet", "button_selected", "button_emphasized",
                         "button_image", "button_picture_text", "button_small", "button_medium"}},
    {"ok_cancel_heading", {"okButton", "cancelButton"}},
    {"url_heading", {"url_plain"}},
    {"radio_heading", {"radio_group", "radio_first", "radio_second", "radio_error"}},
    {"checkbox_heading", {"checkbox_plain", "checkbox_second", "checkbox_switch"}},
    {"angle_heading", {"angle_plain"}},
    {"texts_heading", {"display_plain", "edit_single", "edit_multi", "edit_error"}},
    {"search_heading", {"search_plain"}},
    {"number_heading", {"unit_number", "inline_number"}},
    {"combobox_heading", {"combobox_plain"}},
    {"popup_heading", {"popup_plain"}},
    {"progress_heading", {"progress_plain"}},
    {"slider_heading", {"slider_plain", "knob_plain"}},
    {"group_heading", {"group_plain", "group_text"}},
    {"accordion_heading", {"accordion_plain", "section_first", "section_second", "section_third", "section_fourth"}},
};

TEST(PlaygroundDemo, PrintsEveryGroupOfThePageHeadingFirstInThePagesOrder) {
    const examples_test::run_t run = examples_test::run_command(std::string("'") + PLAYGROUND_DEMO_PATH + "' 2>&1");
    // Everything below searches the output, so a failed run stops here instead of reporting each
    // control as absent.
    ASSERT_EQ(run.status, 0) << run.out;
    // Where the control of an identifier is printed: its identifier then a blank.
    const auto at = [&run](const std::string& identifier) { return run.out.find(" " + identifier + " "); };
    // The place of the last heading found, which the next one has to lie beyond.
    std::size_t previous = 0;
    for (const group_t& group : kGroups) {
        SCOPED_TRACE(group.heading);
        const std::size_t heading = at(group.heading);
        // This has to be an ASSERT: npos is the largest value, so it would pass the comparison
        // below and then make each later heading fail.
        ASSERT_NE(heading, std::string::npos);
        EXPECT_GT(heading, previous);
        for (const char* control : group.controls) {
            // Absence is checked on its own because npos is greater than any heading's place and
            // would satisfy the next line.
            EXPECT_NE(at(control), std::string::npos) << control;
            EXPECT_GT(at(control), heading) << control;
        }
        // Only headings move the mark; a control is compared with its own heading alone.
        previous = heading;
    }
    // A switch is printed as a check box, with the same box for its state.
    EXPECT_THAT(run.out, HasSubstr("check box checkbox_switch [ ] \"Switch\""));
}

#endif

} // namespace
