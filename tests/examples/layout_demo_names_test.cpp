// The layout example reads the names of its layout text as a host does: a constant that
// reads another, a logic cell over an interface cell, and a name the layout lacks.

#include "run_command.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include <unistd.h>

namespace {

#ifdef LAYOUT_DEMO_PATH

// A layout file of its own beside the test's temporary directory, removed at the end.
struct named_layout_t {
    // The members of this type rely on the caller for a unique name; the tests put the process id
    // into it so that parallel runs keep apart.
    std::string path;
    named_layout_t(const std::string& name, const std::string& text) : path(testing::TempDir() + name) {
        std::ofstream(path, std::ios::binary) << text;
    }
    ~named_layout_t() { std::remove(path.c_str()); }
};

std::string layout_of(const std::string& sections, const std::string& width) {
    return "layout c\n{\n" + sections + "view row()\n    {\n    button(name: \"A\", width: " + width +
           ");\n    }\n}\n";
}

TEST(LayoutDemoNames, CellsOfTheLayoutReadOneAnother) {
    // The expected width proves the lookup: 40 * 2 gives 80 through the second constant, and 30 +
    // 5 gives 35 through the logic cell. The row has no other item, so it takes the same width.
    const struct {
        const char* title;
        std::string sections;
        const char* width;
        const char* out;
    } cases[] = {
        {"a constant that reads a constant", "constant:\n    w: 40;\n    w2: w * 2;\n", "w2",
         "row                                      x    0  y    0  w   80  h   22\n"
         "  button \"A\"                             x    0  y    0  w   80  h   22  baseline y   15\n"},
        {"a logic cell over an interface cell", "interface:\n    base: 30;\nlogic:\n    d <== base + 5;\n", "d",
         "row                                      x    0  y    0  w   35  h   22\n"
         "  button \"A\"                             x    0  y    0  w   35  h   22  baseline y   15\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        // Each pass uses the same name; the file of the last pass is already removed when this one
        // is written.
        const named_layout_t file("layout_demo_names_" + std::to_string(getpid()) + ".vesp",
                                  layout_of(c.sections, c.width));
        const examples_test::run_t r =
            examples_test::run_command(std::string("'") + LAYOUT_DEMO_PATH + "' '" + file.path + "' 2>&1");
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.out, c.out);
    }
}

TEST(LayoutDemoNames, ANameTheLayoutLacksIsReportedByName) {
    const named_layout_t file("layout_demo_unknown_" + std::to_string(getpid()) + ".vesp",
                              layout_of("", "nowhere"));
    const examples_test::run_t r =
        examples_test::run_command(std::string("'") + LAYOUT_DEMO_PATH + "' '" + file.path + "' 2>&1");
    EXPECT_EQ(r.status, 1);
    // Searching backwards from position 0 can match only at the very start, so this checks that
    // the message comes first.
    EXPECT_EQ(r.out.rfind("variable nowhere not found.\n", 0), 0u) << r.out;
    // The line is shown without its indentation, and 5 is its place in the text that `layout_of`
    // builds from empty sections.
    EXPECT_NE(r.out.find("Line 00005: button(name: \"A\", width: nowhere);"), std::string::npos) << r.out;
}

#endif

} // namespace
