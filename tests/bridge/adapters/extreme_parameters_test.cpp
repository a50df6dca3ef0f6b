// Numbers at the ends of their range in a layout text: every element builds and lays out
// without overflowing (the sanitizers watch), or is refused with a message naming its key.

#include "adapter_fixture.hpp"

#include <gmock/gmock.h>

namespace bridge_test {
namespace {

using ::testing::HasSubstr;

using ExtremeParameters = AdapterView;

const char* const kSheet = "sheet s { interface: c: 3; title: 'Title'; }";

std::string InSurface(const std::string& element) {
    return "layout l { view surface(identifier: 'top') { " + element + " } }";
}

// Each builds, or the layout engine refuses lengths it cannot add up: never an overflow.
TEST_F(ExtremeParameters, NumbersAtTheEndsOfTheirRangeBuildAndLayOutOrAreRefusedCleanly) {
    const char* const tooLarge = "vesp_t::evaluate: lengths too large to lay out.";
    const struct {
        const char* element;
        const char* error; // "" when it builds
    } cases[] = {
        {"static_text(name: @title, width: 2147483647);", tooLarge},
        {"static_text(name: 'x', font_size: 1000000000000);", tooLarge},
        {"static_text(name: 'x', characters: 2147483647, height: -2147483648);", ""},
        {"checkbox(name: 'x', bind: @c, tab_weight: 3000000000);", ""},
        {"checkbox(name: 'x', bind: @c, tab_weight: -1000000000000000000000, width: 1000000000000000000000);",
         tooLarge},
        {"placeholder(width: 2147483647, height: 2147483647);", tooLarge},
        {"guide_consumer(consume_horizontal: -2147483647);", ""},
        {"separator(minLength: 100000000000000000000, minThickness: -100000000000000000000);", tooLarge},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.element);
        EXPECT_EQ(BuildError(kSheet, InSurface(c.element)).substr(0, std::string(c.error).size()), c.error);
    }
}

TEST_F(ExtremeParameters, AGuideCountThatWouldSizeAHugeListIsRefusedNamingItsKey) {
    EXPECT_THAT(BuildError(kSheet, InSurface("guide_consumer(consume_horizontal: 2147483647);")),
                HasSubstr("guide_consumer: \"consume_horizontal\" is 2147483647, more than the 1000 guides"));
    EXPECT_THAT(BuildError(kSheet, InSurface("guide_consumer(consume_vertical: 1001);")),
                HasSubstr("\"consume_vertical\" is 1001"));
    EXPECT_EQ(BuildError(kSheet, InSurface("guide_consumer(consume_vertical: 1000);")), "");
}

} // namespace
} // namespace bridge_test
