/*
 * Parses layout texts and checks what reaches the callbacks, in which order, and which error with
 * which line comes out. `recorder_t` turns each callback into a line of text, and `parse` joins
 * those lines and flattens a stream error into a string, so most cases compare plain strings. The
 * `bound_t` tests go further: cells land in a real sheet, arguments are evaluated, and the results
 * pass through `apply_layout_parameters`. In both setups the value returned for a view comes back
 * as the parent of its children, starting from the string "top".
 */
#include <brantel/layout_attributes.hpp>
#include <brantel/sheet.hpp>
#include <brantel/stream_error.hpp>
#include <brantel/vesp_parser.hpp>
#include <brantel/virtual_machine.hpp>

#include <gtest/gtest.h>

#include "layout_host.hpp"

#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace brantel;

// A suite that writes down what the parser reports, one line per callback.
struct recorder_t {
    std::vector<std::string> events;
    std::string throw_on; // an element name whose add-view throws

    // The detailed comment comes first and empty ones leave no trace, so an uncommented element
    // yields a line without a suffix.
    static std::string comments(const std::string& brief, const std::string& detailed) {
        std::string r;
        if (!detailed.empty()) r += " /*" + detailed + "*/";
        if (!brief.empty()) r += " //" + brief;
        return r;
    }

    // The lambdas capture `this`, so the recorder must outlive the returned suite and must not be
    // moved while the suite is in use.
    vesp_callback_suite_t suite() {
        vesp_callback_suite_t s;
        s.add_view_proc_m = [this](const std::any& parent, const line_position_t& position, name_t name,
                                   const array_t& arguments, const std::string& brief, const std::string& detailed) {
            // Thrown before the event is recorded, so a failed element doesn't appear in `events`.
            if (name == name_t(throw_on.c_str())) throw std::runtime_error(throw_on + " cannot be made");
            // An element written `v()` arrives as a single empty dictionary and not as an empty
            // array. It is recorded as `{}`, anything else by its number of tokens:
            // `column(spacing: b)` gives "tokens 5".
            const bool no_arguments = arguments.size() == 1 && arguments[0].is<dictionary_t>() &&
                                      arguments[0].cast<dictionary_t>().empty();
            events.push_back("view " + std::string(name.c_str()) + " in " + std::any_cast<std::string>(parent) +
                             " line " + std::to_string(position.line_number_m) +
                             (no_arguments ? " {}" : " tokens " + std::to_string(arguments.size())) +
                             comments(brief, detailed));
            // This result is handed back as `parent` for the children, which is how "view row in
            // dialog" comes about. It has to be a `std::string`, or the `any_cast` above would
            // throw on the next level.
            return std::any(std::string(name.c_str()));
        };
        s.add_cell_proc_m = [this](vesp_callback_suite_t::cell_type_t type, name_t name, const line_position_t& position,
                                   const array_t&, const std::string& brief, const std::string& detailed) {
            events.push_back(std::string(type == vesp_callback_suite_t::constant_k ? "constant " : "logic ") +
                             name.c_str() + " line " + std::to_string(position.line_number_m) + comments(brief, detailed));
        };
        s.finalize_sheet_proc_m = [this] { events.push_back("finalize"); };
        s.add_relation_proc_m = [this](const line_position_t&, const array_t& condition,
                                       const vesp_callback_suite_t::relation_t* first,
                                       const vesp_callback_suite_t::relation_t* last, const std::string&,
                                       const std::string&) {
            // A plain `relate` and one under `when` share this callback; a non-empty condition is
            // what tells them apart.
            std::string e = condition.empty() ? "relate" : "when relate";
            for (; first != last; ++first) {
                e += " ";
                // The names of one term are joined without a separator: `a, b <== x` is recorded
                // as "ab", while separate terms are divided by a space.
                for (name_t n : first->name_set_m) e += n.c_str();
            }
            events.push_back(e);
        };
        s.add_interface_proc_m = [this](name_t name, bool linked, const line_position_t&, const array_t& initializer,
                                        const line_position_t&, const array_t& expression, const std::string&,
                                        const std::string&) {
            // Records only whether an initializer and an expression were given: `unlink y: 1 <==
            // 2;` becomes "interface y unlinked init expr", a bare `z;` just "interface z".
            events.push_back(std::string("interface ") + name.c_str() + (linked ? "" : " unlinked") +
                             (initializer.empty() ? "" : " init") + (expression.empty() ? "" : " expr"));
        };
        return s;
    }
};

std::string join(const std::vector<std::string>& lines) {
    std::string r;
    for (const auto& l : lines) r += l + "\n";
    return r;
}

struct parse_result {
    std::string events;
    std::string error; // the message of a stream error, then " @ line" for each position
};

// Catches stream errors only; an exception of another type escapes and fails the calling test. The
// events are joined after the handler, so they are kept on failure too and show how far the parser
// got.
parse_result parse(const std::string& text, std::string throw_on = {}) {
    recorder_t r;
    r.throw_on = std::move(throw_on);
    std::istringstream in(text);
    parse_result result;
    try {
        parse_layout(in, line_position_t("test"), std::any(std::string("top")), r.suite());
    } catch (const stream_error_t& e) {
        result.error = e.what();
        for (const auto& p : e.line_position_set()) result.error += " @ " + std::to_string(p.line_number_m);
    }
    result.events = join(r.events);
    return result;
}

TEST(VespParser, ReportsSectionsThenFinalizeThenViews) {
    struct {
        const char* what;
        const char* text;
        const char* events;
    } cases[] = {
        {"an empty block", "layout l { view column() { } }", "finalize\nview column in top line 1 {}\n"},
        {"a semicolon instead of the block", "layout l { view column(); }", "finalize\nview column in top line 1 {}\n"},
        {"constants in order, finalize once, then the view",
         "layout l {\nconstant:\n a: 1;\n b: a + 1;\nview column(spacing: b);\n}",
         "constant a line 3\nconstant b line 4\nfinalize\nview column in top line 5 tokens 5\n"},
        {"sections in any order",
         "layout l {\nlogic:\n x <== y;\ninterface:\n unlink y: 1 <== 2;\n z;\nconstant:\n k: 3;\n"
         "logic:\n relate { x <== z; z <== x; }\n when (k) relate { a, b <== x; x <== a; }\nview v();\n}",
         "logic x line 3\ninterface y unlinked init expr\ninterface z\nconstant k line 8\nrelate x z\nwhen relate ab x\n"
         "finalize\nview v in top line 12 {}\n"},
        {"children get their parent's result",
         "layout l {\nview dialog(name: \"D\")\n {\n row()\n {\n button(); button();\n }\n column();\n }\n}",
         "finalize\nview dialog in top line 2 tokens 4\nview row in dialog line 4 {}\nview button in row line 6 {}\n"
         "view button in row line 6 {}\nview column in dialog line 8 {}\n"},
        {"comments around elements",
         "/* file */ layout l {\n/* the view */\nview\n/* a */ row() // trail\n { /* b */ x(); // bt\n } // after\n} // end",
         "finalize\nview row in top line 4 {} /* a */ // trail\nview x in row line 5 {} /* b */ // bt\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        parse_result r = parse(c.text);
        EXPECT_EQ(r.error, "");
        EXPECT_EQ(r.events, c.events);
    }
}

TEST(VespParser, ErrorsNameTheirLine) {
    // `events` shows where parsing stopped. An error inside a section comes before "finalize"; a
    // missing or malformed view comes after it, because the sections are closed before a view is
    // looked for. A view whose own parentheses were read is already reported when its block or the
    // layout's closing brace turns out wrong.
    struct {
        const char* what;
        const char* text;
        const char* error;
        const char* events;
    } cases[] = {
        {"a sheet instead of a layout", "sheet s { }", "layout specifier required @ 1", ""},
        {"no name", "layout { view v(); }", "Expected \"identifier\", Found \"open_brace\" @ 1", ""},
        {"no view", "layout l {\n}", "Expected \"view\", Found \"close_brace\" @ 2", "finalize\n"},
        {"a view keyword without a view", "layout l {\nview ;\n}", "view definition required @ 2", "finalize\n"},
        {"a keyword is no element name", "layout l { view layout(); }", "view definition required @ 1", "finalize\n"},
        {"a keyword is no child either", "layout l { view v() {\n when();\n} }", "Expected \"close_brace\", Found \"keyword\" @ 2",
         "finalize\nview v in top line 1 {}\n"},
        {"a constant without its colon", "layout l {\nconstant:\n a 1;\nview v();}", "initializer required @ 3", ""},
        {"a logic cell without its define", "layout l {\nlogic:\n a : 1;\nview v();}", "define_expression required @ 3", ""},
        {"one relate term", "layout l {\nlogic:\n relate { a <== b; }\nview v();}", "minimum two relate_expression required @ 3", ""},
        {"when without relate", "layout l {\nlogic:\n when (c) { a <== b; }\nview v();}", "relate required @ 3", ""},
        {"a relate name missing after a comma", "layout l {\nlogic:\n relate { a, <== b; b <== a; }\nview v();}",
         "identifier required @ 3", ""},
        {"a missing closing brace", "layout l { view v(); \n", "Expected \"close_brace\", Found \"eof\" @ 2", "finalize\nview v in top line 1 {}\n"},
        {"an element without parentheses", "layout l { view v; }", "Expected \"open_parenthesis\", Found \"semicolon\" @ 1",
         "finalize\n"},
        {"a bad argument", "layout l { view v(a: ); }", "Expression required. @ 1", "finalize\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        parse_result r = parse(c.text);
        EXPECT_EQ(r.error, c.error);
        EXPECT_EQ(r.events, c.events);
    }
}

TEST(VespParser, DeepNestingEndsInTheNestingError) {
    std::string deep_views = "layout l { view v() ";
    // The blocks are never closed, so the nesting error has to come on the way down, long before
    // the end of the text is reached.
    for (int i = 0; i != 10000; ++i) deep_views += "{ v() ";
    std::string fine_views = "layout l { view v() ";
    // Starts at 1 because the outer `v()` is the first level, which makes `parser_nesting_limit`
    // elements in total. The innermost gets an empty block, then limit - 1 braces close the others
    // and a final one closes the layout.
    for (std::size_t i = 1; i != parser_nesting_limit; ++i) fine_views += "{ v() ";
    fine_views += "{ }" + std::string(parser_nesting_limit - 1, '}') + " }";
    // Three separate ways to recurse: child views, parentheses in a view's argument, and brackets
    // in a constant's initializer.
    for (const std::string& text : {deep_views, "layout l { view v(a: " + std::string(10000, '('),
                                    "layout l { constant: a: " + std::string(10000, '[')}) {
        SCOPED_TRACE(text.substr(0, 30));
        // Compares just the start, since `parse` appends " @ line" to the message.
        EXPECT_EQ(parse(text).error.substr(0, std::string(parser_nesting_message).size()), parser_nesting_message);
    }
    EXPECT_EQ(parse(fine_views).error, "");
}

TEST(VespParser, KeywordsAreTheLayoutLanguagesOwn) {
    for (const char* word : {"constant", "interface", "layout", "logic", "relate", "unlink", "view", "when"}) {
        SCOPED_TRACE(word);
        EXPECT_TRUE(is_vesp_keyword(name_t(word)));
        // The predicate and the parser are checked together, so a word added to one but not to the
        // other shows up here.
        EXPECT_EQ(parse(std::string("layout l { view ") + word + "(); }").error, "view definition required @ 1");
    }
    // The words only the sheet language reserves name elements here.
    for (const char* word : {"sheet", "input", "output", "invariant", "external"}) {
        SCOPED_TRACE(word);
        EXPECT_FALSE(is_vesp_keyword(name_t(word)));
        EXPECT_EQ(parse(std::string("layout l { view ") + word + "(); }").events,
                  std::string("finalize\nview ") + word + " in top line 1 {}\n");
    }
}

TEST(VespParser, AnAddViewFailureCarriesTheElementsLine) {
    parse_result r = parse("layout l {\nview dialog()\n {\n row();\n\n broken(a: 1);\n row();\n }\n}", "broken");
    EXPECT_EQ(r.error, "broken cannot be made @ 6");
    EXPECT_EQ(r.events, "finalize\nview dialog in top line 2 {}\nview row in dialog line 4 {}\n");
}

TEST(VespParser, ReturnsWhereItStopped) {
    std::istringstream in("layout l { view v(); } // done\nrest");
    recorder_t r;
    line_position_t end = parse_layout(in, line_position_t("test"), std::any(std::string("top")), r.suite());
    EXPECT_EQ(end.line_number_m, 2);
}

// The bound suite: cells into a sheet, arguments evaluated by the layout machine.
struct bound_t : layout_host::host_t {
    std::vector<std::string> views;

    // Hides the base class's `parse`, hence the explicit `host_t::` in the call below. The
    // callback receives a finished dictionary here, not the token array `recorder_t` sees.
    void parse(const std::string& text) {
        std::istringstream in(text);
        host_t::parse(
            in, line_position_t("layout description"),
            [this](const std::any& parent, name_t name, const dictionary_t& parameters) {
                std::string v = std::string(name.c_str()) + " in " + std::any_cast<std::string>(parent) + ":";
                // Fresh for each view, so a key that isn't given shows its default and nothing
                // carries over from the parent.
                layout_attributes_t a;
                apply_layout_parameters(a, parameters);
                // `back()` is the spacing between children when a single number was given:
                // `spacing: 6` makes the list {0, 6}.
                v += " placement " + std::to_string(a.placement_m) + " horizontal " +
                     std::to_string(a.horizontal_m.alignment_m) + " spacing " + std::to_string(a.spacing_m.back());
                views.push_back(v);
                return std::any(std::string(name.c_str()));
            },
            std::any(std::string("top")));
    }
};

// The constant gap is 4 + 2 = 6, so the column gets 6 and the row 6 * 2 = 12. `place_row` and
// `align_fill` are bare identifiers that resolve to names of their own, whereas `@align_right` is
// a name already. The row gives no placement and therefore prints 0, the default.
TEST(VespBinding, CellsGoToTheSheetAndArgumentsAreEvaluated) {
    bound_t b;
    b.parse("layout l {\n"
            "constant: gap: 4 + 2;\n"
            "interface: mode: @wide;\n"
            "view column(placement: place_row, horizontal: align_fill, spacing: gap) {\n"
            "  row(spacing: gap * 2, horizontal: @align_right);\n"
            "}\n}");
    EXPECT_EQ(join(b.views), "column in top: placement 2 horizontal 4 spacing 6\nrow in column: placement 0 horizontal 1 spacing 12\n");
    EXPECT_EQ(b.sheet.get(name_t("gap")), any_regular_t(6.0));
    EXPECT_EQ(b.sheet.get(name_t("mode")), any_regular_t(name_t("wide")));
}

// A sheet cell can't shadow a layout constant: `place_overlay` is 1 in the sheet, yet the lookup
// returns the name. `other` is no such constant and falls through to the sheet's value.
TEST(VespBinding, LayoutConstantsComeBeforeTheSheet) {
    bound_t b;
    b.sheet.add_constant(name_t("place_overlay"), any_regular_t(1.0));
    b.sheet.add_constant(name_t("other"), any_regular_t(2.0));
    b.sheet.update();
    EXPECT_EQ(find_layout_constant(b.sheet, name_t("place_overlay")), any_regular_t(name_t("place_overlay")));
    EXPECT_EQ(find_layout_constant(b.sheet, name_t("other")), any_regular_t(2.0));
}

// A lone number evaluates without trouble but is no dictionary, so the cast throws and `bad_cast`
// reaches the caller.
TEST(VespBinding, ArgumentsMustMakeADictionary) {
    virtual_machine_t machine;
    EXPECT_THROW(evaluate_view_arguments(machine, array_t{any_regular_t(1.0)}), bad_cast);
    dictionary_t d = evaluate_view_arguments(machine, array_t{any_regular_t(dictionary_t{{name_t("a"), any_regular_t(1.0)}})});
    EXPECT_EQ(d.size(), 1u);
}

// The margin array has two of the four numbers needed, so `apply_layout_parameters` throws inside
// the view callback. The message survives, and the line is that of the `row` element.
TEST(VespBinding, AViewErrorLeavesAsAStreamErrorAtTheElement) {
    bound_t b;
    try {
        b.parse("layout l {\nview column()\n{\n  row(margin: [1, 2]);\n}\n}");
        ADD_FAILURE() << "no error";
    } catch (const stream_error_t& e) {
        EXPECT_STREQ(e.what(), "Not enough elements in margin array.");
        // An `ASSERT`, because the next line indexes the set and must not run if it is empty.
        ASSERT_EQ(e.line_position_set().size(), 1u);
        EXPECT_EQ(e.line_position_set()[0].line_number_m, 4);
    }
}

} // namespace
