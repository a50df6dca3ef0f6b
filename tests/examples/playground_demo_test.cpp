// Runs the playground example as a user runs it: the sample page, laid out.

#include "run_command.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

namespace {

#ifdef PLAYGROUND_DEMO_PATH

using ::testing::HasSubstr;
using ::testing::Not;

TEST(PlaygroundDemo, PrintsTheSamplePageWithTheRowsOfThisPlatformOnly) {
    const examples_test::run_t run = examples_test::run_command(std::string("'") + PLAYGROUND_DEMO_PATH + "' 2>&1");
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_THAT(run.out, HasSubstr("page \"qelmorrinvesp Layout Sample\" (vesp layout)\n"));
    EXPECT_THAT(run.out, HasSubstr("container leftSubview  (0, 0, 1000 x 1200)"));
    EXPECT_THAT(run.out, HasSubstr("link button ID_Documentation_Button \"Layout documentation\""));
    EXPECT_THAT(run.out, HasSubstr("text arch_x64 \"x64\""));
    EXPECT_THAT(run.out, HasSubstr("text os_win \"win\""));
    EXPECT_THAT(run.out, HasSubstr("check box checkbox_plain [ ] \"Check box\""));
    EXPECT_THAT(run.out, HasSubstr("angle picker angle_plain"));
    EXPECT_THAT(run.out, Not(HasSubstr("arch_arm")));
    EXPECT_THAT(run.out, Not(HasSubstr("os_mac")));
}

#endif

} // namespace
