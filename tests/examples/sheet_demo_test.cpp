/*
 * Runs the sheet example through the shell and compares what it prints and its exit status with
 * expected texts. `run_demo` builds the command and drops the error output unless asked for it,
 * `write_temp` supplies a sheet for the demo to read, and `read_file` loads the stored output of
 * the built-in sample. The tests cover that sample, accepted edits, refused edits and a sheet that
 * does not parse. When the example's path is not defined, a single skipped test stands in for
 * them.
 */
#include "run_command.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

#ifdef SHEET_DEMO_PATH

using examples_test::run_t;

// Runs the example with `arguments` (already quoted for the shell); `out` gets its standard
// output, and its standard error too when `with_errors` is set.
run_t run_demo(const std::string& arguments, bool with_errors = false) {
    // The error output is thrown away by default, so a test that compares `out` sees the standard
    // output alone.
    return examples_test::run_command(std::string("'") + SHEET_DEMO_PATH + "' " + arguments +
                                      (with_errors ? " 2>&1" : " 2>/dev/null"));
}

// Reads in binary so that line ends compare byte for byte. A file that cannot be opened gives an
// empty text, which then shows up as a failed comparison.
std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The file is closed when this returns, ready for the demo. It stays in the temporary directory,
// and a later call with the same name overwrites it, so each test uses a name of its own.
std::string write_temp(const char* name, const std::string& text) {
    std::string path = testing::TempDir() + name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

TEST(sheet_demo, runs_its_embedded_sample) {
    const char* source = std::getenv("QMV_SOURCE_DIR");
    // Building a string from a null pointer is undefined, so the test has to stop here when the
    // variable is not set.
    ASSERT_NE(source, nullptr);
    run_t run = run_demo("");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, read_file(std::string(source) + "/tests/examples/sheet_demo.expected"));
}

TEST(sheet_demo, applies_edits_to_a_sheet_file) {
    std::string path = write_temp("demo_area.mrn", "sheet area {\n"
                                                   "interface: w: 2; h: 3;\n"
                                                   "output: area <== w * h;\n"
                                                   "}\n");
    // Edits add up from left to right: w=5 makes the area 5 * 3 = 15, then `[1][0] * 4` takes the
    // array's first element, 1, times 4 and the area becomes 5 * 4 = 20. The second edit is quoted
    // because of its blanks, brackets and star.
    run_t run = run_demo("'" + path + "' w=5 'h=[1][0] * 4'");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "sheet " + path +
                           "\ninitial state\n  w = 2\n  h = 3\n  area = 6\n"
                           "\nw=5\n  w = 5\n  area = 15\n"
                           "\nh=[1][0] * 4\n  h = 4\n  area = 20\n");
}

TEST(sheet_demo, rejects_a_bad_edit_and_changes_nothing) {
    std::string path = write_temp("demo_edits.mrn", "sheet s { interface: w: 2; output: twice <== w * 2; }\n");
    run_t run = run_demo("'" + path + "' nowhere=1 w=1+ w= =3 w=3");
    // One refused edit is enough for status 2, even though the last edit is accepted. The refusals
    // are part of the standard output, since this call drops the error output.
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.out.find("nowhere=1\n  rejected: the sheet has no input or interface cell nowhere\n"),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("w=1+\n  rejected: the value of w cannot be read: Primary required.\n"), std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("w=\n  rejected: the value of w cannot be read: Expression required.\n"), std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("=3\n  rejected: an edit reads cell=value\n"), std::string::npos) << run.out;
    // Only the last edit took effect, on the initial values.
    EXPECT_NE(run.out.find("w=3\n  w = 3\n  twice = 6\n"), std::string::npos) << run.out;
}

TEST(sheet_demo, shows_where_a_sheet_text_is_wrong) {
    std::string path = write_temp("demo_bad.mrn", "sheet s {\n"
                                                  "\toutput: r 1;\n"
                                                  "}\n");
    // The report of a sheet that does not parse is compared in full, so the error output is wanted
    // here. The tab is left out of the shown line, and the column counts the 10 characters of
    // `output: r `.
    run_t run = run_demo("'" + path + "'", true);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "define_expression required\n"
                       "File: " +
                           path +
                           "\n"
                           "Line 00002: output: r 1;\n"
                           "char 00010: output: r ^^^\n");
}

#else

// It bears the name of a real test, so a build without the examples reports a skip under a known
// name.
TEST(sheet_demo, runs_its_embedded_sample) { GTEST_SKIP() << "examples are not built"; }

#endif

} // namespace
