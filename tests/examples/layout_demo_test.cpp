// Runs the layout example as a user runs it: a layout file, a size, and what it prints.

#include "run_command.hpp"

#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <string>

namespace {

#ifdef LAYOUT_DEMO_PATH

using examples_test::run_t;

// `out` gets the standard output followed by the standard error.
run_t run_demo(const std::string& arguments) {
    // The redirection follows the arguments and applies to the whole command, so error texts can
    // be compared in the same string as the placement lines.
    return examples_test::run_command(std::string("'") + LAYOUT_DEMO_PATH + "' " + arguments + " 2>&1");
}

// A layout text in a file of its own, removed again at the end of the scope. The name is
// made unique on the spot: other runs of these tests (the same build run twice, another
// build or checkout on the machine) share the temporary directory and may be writing their
// layouts at the same time.
struct layout_file_t {
    // The error tests also need this path, since the demo prints it in its messages.
    std::string path;

    explicit layout_file_t(const std::string& text) {
        std::string name = testing::TempDir() + "layout_demo_XXXXXX.vesp";
        // The 5 is the length of ".vesp", which tells mkstemps where the six X end. It must change
        // along with the extension.
        const int fd = mkstemps(name.data(), 5);
        if (fd < 0) throw std::runtime_error("cannot make a temporary file");
        // The file now exists under its unique name, so no other run can be given the same one;
        // the descriptor itself is not needed.
        close(fd);
        path = name;
        // The stream is a temporary, closed at the end of this statement, so the whole text is on
        // disk before the demo starts.
        std::ofstream(path, std::ios::binary) << text;
    }
    ~layout_file_t() { std::remove(path.c_str()); }
    // Two owners of one path would remove the file twice, the first time while the other may still
    // need it.
    layout_file_t(const layout_file_t&) = delete;
    layout_file_t& operator=(const layout_file_t&) = delete;
};

// The natural width is three buttons of 40 and two gaps of 10, so 140. Each width above that
// leaves spare room for `align_fill` to hand out.
const char* const three_in_a_row = R"(layout three
{
view row(spacing: 10, child_horizontal: align_fill)
    {
    button(name: "A", width: 40);
    button(name: "B", width: 40);
    button(name: "C", width: 40);
    }
}
)";

TEST(LayoutDemo, ARowOfThreeFillsEveryWidth) {
    // At size 0 the row keeps its natural 140. At 200 the spare 60 gives each button 20 more, so
    // they are 60 wide and start at 0, 70 and 140. At 150 the last button takes the odd unit,
    // which makes 43, 43 and 44, and the right edge still falls on 106 + 44 = 150.
    struct {
        const char* size;
        const char* out;
    } cases[] = {
        {"0", "row                                      x    0  y    0  w  140  h   22\n"
              "  button \"A\"                             x    0  y    0  w   40  h   22  baseline y   15\n"
              "  button \"B\"                             x   50  y    0  w   40  h   22  baseline y   15\n"
              "  button \"C\"                             x  100  y    0  w   40  h   22  baseline y   15\n"},
        {"200", "row                                      x    0  y    0  w  200  h   22\n"
                "  button \"A\"                             x    0  y    0  w   60  h   22  baseline y   15\n"
                "  button \"B\"                             x   70  y    0  w   60  h   22  baseline y   15\n"
                "  button \"C\"                             x  140  y    0  w   60  h   22  baseline y   15\n"},
        // 10 over three: 3, 3, 4
        {"150", "row                                      x    0  y    0  w  150  h   22\n"
                "  button \"A\"                             x    0  y    0  w   43  h   22  baseline y   15\n"
                "  button \"B\"                             x   53  y    0  w   43  h   22  baseline y   15\n"
                "  button \"C\"                             x  106  y    0  w   44  h   22  baseline y   15\n"},
    };
    // One file serves all the sizes; it has to outlive the loop because each pass starts the demo
    // on it anew.
    const layout_file_t file(three_in_a_row);
    const std::string& path = file.path;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        run_t r = run_demo("'" + path + "' " + c.size);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.out, c.out);
    }
}

TEST(LayoutDemo, TheSampleSharesGuidesAndBaselines) {
    // Without a path the demo lays out its own sample, and `--events` puts the parser's callbacks,
    // with their line numbers, ahead of the placement.
    run_t r = run_demo("--events");
    EXPECT_EQ(r.status, 0);
    // The full output is compared, so a change to the sample's lines, to its texts or to the
    // column widths of the print shows up here. The numbers can be checked by hand: the dialog is
    // 353 wide, its 333 wide rows plus a margin of 10 on each side, and 164 high, since the last
    // row ends at 132 + 22 = 154. In that row OK ends at 305 + 38 = 343, the row's right edge, and
    // Cancel ends 10 before OK starts.
    EXPECT_EQ(r.out,
              "constant field (line 8)\n"
              "end of sections\n"
              "view dialog (line 9)\n"
              "view row (line 11)\n"
              "view column (line 13)\n"
              "view edit_text (line 15)\n"
              "view edit_text (line 16)\n"
              "view edit_text (line 17)\n"
              "view column (line 19)\n"
              "view popup (line 21)\n"
              "view popup (line 22)\n"
              "view row (line 25)\n"
              "view static_text (line 27)\n"
              "view edit_text (line 28)\n"
              "view button (line 29)\n"
              "view row (line 31)\n"
              "view checkbox (line 33)\n"
              "view button (line 34)\n"
              "view button (line 35)\n"
              // The labels of each column end on one guide (x 91 and x 239), where the
              // fields start; the fields of the two columns' rows share their baselines;
              // the texts of the second row sit on one baseline (y 115).
              "dialog \"Image Settings\"                  x    0  y    0  w  353  h  164\n"
              "  row                                    x   10  y   10  w  333  h   80\n"
              "    column                               x   10  y   10  w  159  h   80\n"
              "      edit_text \"Width:\"                 x   45  y   10  w  124  h   20  label ends x   91  baseline y   24\n"
              "      edit_text \"Height:\"                x   38  y   40  w  131  h   20  label ends x   91  baseline y   54\n"
              "      edit_text \"Resolution:\"            x   10  y   70  w  131  h   20  label ends x   91  baseline y   84\n"
              "    column                               x  193  y   10  w  150  h   50\n"
              "      popup \"Mode:\"                      x  200  y   10  w  143  h   20  label ends x  239  baseline y   24\n"
              "      popup \"Depth:\"                     x  193  y   40  w  108  h   20  label ends x  239  baseline y   54\n"
              "  row                                    x   10  y  100  w  178  h   22\n"
              "    static_text \"Size:\"                  x   10  y  104  w   35  h   14  baseline y  115\n"
              "    edit_text                            x   55  y  101  w   64  h   20  baseline y  115\n"
              "    button \"Reset\"                       x  129  y  100  w   59  h   22  baseline y  115\n"
              "  row                                    x   10  y  132  w  333  h   22\n"
              "    checkbox \"Resample\"                  x   10  y  135  w   76  h   16  baseline y  147\n"
              "    button \"Cancel\"                      x  229  y  132  w   66  h   22  baseline y  147\n"
              "    button \"OK\"                          x  305  y  132  w   38  h   22  baseline y  147\n");
}

// Each case is a small faulty text with the full report expected for it: the message, the file,
// the line and a marker under the place. The cases run from faults in the grammar to ones found
// while views are built, such as a short margin or an unknown widget.
TEST(LayoutDemo, ErrorsShowTheirTextAndPlace) {
    struct {
        const char* what;
        const char* text;
        const char* message; // then the place: line number, the line shown, column
        // Counted from 1 over the whole text.
        int line_number;
        // The faulty line as it is printed, without its leading blanks or tab.
        const char* line;
        // The number of characters of `line` printed ahead of the marker, so it counts from the
        // first character that is not indentation. In `relate { a <== 1; }` the 18 characters up
        // to the closing brace are shown and the marker takes the place of the brace.
        int column;
    } cases[] = {
        {"not a layout", "sheet s { }", "layout specifier required", 1, "sheet s { }", 0},
        {"no view definition", "layout l {\n  view ;\n}", "view definition required", 2, "view ;", 5},
        {"no view", "layout l {\n  constant: a: 1;\n}", "Expected \"view\", Found \"close_brace\"", 3, "}", 1},
        {"constant without colon", "layout l {\nconstant:\n   a 1;\nview v();\n}", "initializer required", 3, "a 1;", 2},
        {"logic without define", "layout l {\nlogic:\n   a 1;\nview v();\n}", "define_expression required", 3, "a 1;", 2},
        {"one relate term", "layout l {\nlogic:\n  relate { a <== 1; }\nview v();\n}",
         "minimum two relate_expression required", 3, "relate { a <== 1; }", 18},
        {"when without relate", "layout l {\nlogic:\n  when (a) { a <== 1; }\nview v();\n}", "relate required", 3,
         "when (a) { a <== 1; }", 9},
        {"relate name missing", "layout l {\nlogic:\n  relate { a, <== 1; b <== 2; }\nview v();\n}",
         "identifier required", 3, "relate { a, <== 1; b <== 2; }", 12},
        {"short margin", "layout l {\nview dialog() {\n\trow(margin: [1, 2]);\n}\n}",
         "Not enough elements in margin array.", 3, "row(margin: [1, 2]);", 0},
        {"alignment that is no name", "layout l {\nview dialog() {\n  row(horizontal: 2);\n}\n}",
         "bad_cast: double -> name_t:version_1:brantel", 3, "row(horizontal: 2);", 0},
        {"unknown widget", "layout l {\nview dialog() {\n  gadget();\n}\n}", "gadget is not a widget of this demo.", 3,
         "gadget();", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a fresh file, and its path goes into the expected text because the name
        // differs from run to run.
        const layout_file_t file(c.text);
        const std::string& path = file.path;
        run_t r = run_demo("'" + path + "'");
        char place[64];
        std::snprintf(place, sizeof place, "Line %05d: ", c.line_number);
        std::string expected = std::string(c.message) + "\nFile: " + path + "\n" + place + c.line + "\n";
        std::snprintf(place, sizeof place, "char %05d: ", c.column);
        // The column may be at most the length of the line, or substr throws. When it equals the
        // length, as for the lone `}` with column 1, the whole line comes before the marker, and 0
        // leaves the marker alone.
        expected += place + std::string(c.line).substr(0, std::size_t(c.column)) + "^^^\n";
        EXPECT_EQ(r.status, 1);
        // Comparing the full text also shows that nothing was laid out or printed beside the
        // report.
        EXPECT_EQ(r.out, expected);
    }
}

TEST(LayoutDemo, AReverseItemBeforeAForwardOneIsRefused) {
    // A is aligned to the right while B, which names no alignment, follows it in the same row. It
    // is this order that is refused.
    const layout_file_t file(
        "layout l {\nview row() {\n  button(name: \"A\", horizontal: align_right);\n  button(name: \"B\");\n}\n}");
    run_t r = run_demo("'" + file.path + "'");
    EXPECT_EQ(r.status, 1);
    // The exact comparison shows that this message comes alone, without the file, line and marker
    // that the errors above carry.
    EXPECT_EQ(r.out, "Right align item before other item.\n");
}

#endif

} // namespace
