// Runs the dialog example as a user runs it: its sample, texts and clicks of one's own, and
// the statuses of what goes wrong.

#include "run_command.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <string>

namespace {

#ifdef DIALOG_DEMO_PATH

using ::testing::HasSubstr;
using ::testing::Not;

// `out` gets the standard output followed by the standard error.
examples_test::run_t run_demo(const std::string& arguments) {
    // Only the program's path is quoted here. Callers quote their own arguments, so a file path
    // goes in between single quotes and a step such as `up+shift` can stay bare.
    return examples_test::run_command(std::string("'") + DIALOG_DEMO_PATH + "' " + arguments + " 2>&1");
}

// A text in a file of its own, removed at the end of the scope; the name is unique on the spot.
struct text_file_t {
    // This doubles as the argument for the demo and as the name the destructor removes.
    std::string path;
    text_file_t(const std::string& text, const char* extension) {
        std::string name = testing::TempDir() + "dialog_demo_XXXXXX" + extension;
        // mkstemps overwrites the six X in place, which is why it gets the writable buffer. It
        // needs the length of what follows them, 5 for ".vesp" and 4 for ".mrn".
        const int fd = mkstemps(name.data(), static_cast<int>(std::string(extension).size()));
        if (fd < 0) throw std::runtime_error("cannot make a temporary file");
        // Only the reserved name is wanted; the empty file stays on disk and is opened again
        // below.
        close(fd);
        path = name;
        // The unnamed stream dies at the end of this statement, which flushes and closes the file
        // before the demo opens it.
        std::ofstream(path, std::ios::binary) << text;
    }
    ~text_file_t() { std::remove(path.c_str()); }
    // A copy would hold the same path, and the first of the two to die would remove the file under
    // the other.
    text_file_t(const text_file_t&) = delete;
    text_file_t& operator=(const text_file_t&) = delete;
};

// The output repeats the interface cell, so the value a click wrote can be seen in the printed
// result.
const char* const kSheet = "sheet s { interface: level: 1; output: result <== {level: level}; }";
// A plain click on `up` would write 2 and one with shift writes 9. Neither is the initial 1, so
// the printed level tells which item was used.
const char* const kLayout = R"(layout l { view dialog(name: "Level") {
    button(identifier: "up", name: "Up", bind_output: @level, value: 2, items: [{name: "Up"},
           {name: "Way up", value: 9, modifiers: @shift}]);
    ok_cancel_row();
} })";

TEST(DialogDemo, TheSamplePrintsTheTreeTheStepsAndTheResult) {
    const examples_test::run_t run = run_demo("");
    EXPECT_EQ(run.status, 0) << run.out;
    // Each part is looked up on its own, so the order of the parts is not checked, only the lines
    // within one. The numbers hang together: 800 pixels shown as 50 percent make a full width of
    // 1600, and 25 percent of that is the final 400.
    const char* const parts[] = {
        "check box constrain [x] \"Constrain Proportions\"",
        "button okButton \"OK\"",
        "  choose preset Web\n    height [600]\n    preset <Web>\n    width [800] <pixels>\n",
        "  choose width percent\n    width [50] <percent>\n",
        // The invariant fails at 0 percent and holds again at 25.
        "  type width 0\n    height [0]\n    okButton \"OK\" (disabled)\n    width [0] <percent>\n",
        "  type width 25\n    height [300]\n    okButton \"OK\"\n    width [25] <percent>\n",
        "  choose resample Nearest Neighbor\n    resample <Nearest Neighbor>\n",
        "  click okButton\n    action ok ",
        "  action: ok\n",
        "width: 400",
    };
    for (const char* part : parts) EXPECT_THAT(run.out, HasSubstr(part));
}

TEST(DialogDemo, OwnTextsAndClicksWithModifierKeys) {
    const text_file_t sheet(kSheet, ".mrn"), layout(kLayout, ".vesp");
    // The steps run from left to right, and the click on `okButton` comes last because it ends the
    // dialog with a result.
    const examples_test::run_t run = run_demo("'" + sheet.path + "' '" + layout.path + "' up+shift okButton");
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_THAT(run.out, HasSubstr("  click up+shift\n  click okButton\n"));
    EXPECT_THAT(run.out, HasSubstr("level: 9"));
    // Without clicks the dialog is shown and closes as cancelled.
    const examples_test::run_t none = run_demo("'" + sheet.path + "' '" + layout.path + "'");
    EXPECT_EQ(none.status, 0) << none.out;
    EXPECT_THAT(none.out, HasSubstr("  action: (none)\n"));
}

TEST(DialogDemo, WhatGoesWrongEndsWithItsStatus) {
    const text_file_t sheet(kSheet, ".mrn"), layout(kLayout, ".vesp"), broken("layout l { view dialog( }", ".vesp");
    struct Case {
        std::string arguments;
        int status;
        const char* says;
    };
    // Status 1 stands for wrong usage or a text that does not parse, 2 for a step that cannot be
    // carried out and 3 for a file that cannot be read. The step `'up:Way up'` is quoted because
    // of its blank.
    const Case cases[] = {
        {"'" + sheet.path + "' '" + layout.path + "' nowhere okButton", 2, "dialog_demo: no control \"nowhere\" to click"},
        {"'" + sheet.path + "' '" + layout.path + "' up+hyper", 2, "not a step: \"up+hyper\""},
        {"'" + sheet.path + "' '" + layout.path + "' up=3 okButton", 2,
         "dialog_demo: type \"3\" into up: \"up\" has no text or number field"},
        {"'" + sheet.path + "' '" + layout.path + "' 'up:Way up' okButton", 2,
         "dialog_demo: choose \"Way up\" in up: \"up\" has no popup or list"},
        {"'" + sheet.path + "' '" + broken.path + "'", 1, "layout description"},
        {"'" + sheet.path + "' /no/such/file.vesp", 3, "dialog_demo: cannot read /no/such/file.vesp: "},
        {"'" + sheet.path + "'", 1, "usage: dialog_demo"},
    };
    for (const Case& c : cases) {
        const examples_test::run_t run = run_demo(c.arguments);
        EXPECT_EQ(run.status, c.status) << c.arguments << "\n" << run.out;
        EXPECT_THAT(run.out, HasSubstr(c.says)) << c.arguments;
    }
}

#endif

} // namespace
