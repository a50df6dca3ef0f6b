/*
 * Feeds small sheet texts to the morrin parser and checks what it reports, where it fails, and how
 * a real sheet behaves once its cells are declared from text. In the first half a suite of
 * recording callbacks turns each report into a line of a log, which tables compare with expected
 * lines, while failing texts are compared by message and position. The second half binds the
 * parser to a live sheet, then sets cells, updates and reads values back. There the variable
 * lookup has to be installed before parsing, because initializers are evaluated while their cells
 * are being declared.
 */
#include "language_support.hpp"

#include <brantel/morrin_parser.hpp>
#include <brantel/sheet.hpp>
#include <brantel/stream_error.hpp>

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using brantel::array_t;
using brantel::line_position_t;
using brantel::name_t;
using language_test::position_text;
using language_test::stream_error_text;
using language_test::tokens_text;
using suite_t = brantel::morrin_callback_suite_t;

std::string comments_text(const std::string& brief, const std::string& detailed) {
    std::string text;
    if (!brief.empty()) text += " //" + brief;
    if (!detailed.empty()) text += " /*" + detailed + "*/";
    return text;
}

// A suite that writes every report as one line: what, name, position, {tokens}, comments.
suite_t recording_suite(std::vector<std::string>& log) {
    // Indexed by the value of cell_type_t, so the words must keep the order of its enumerators. An
    // enumerator added without a word here would read past the end of the array.
    static const char* const kinds[] = {"input", "output", "constant", "logic", "invariant"};
    suite_t suite;
    // The callbacks hold the log by reference, so the vector must outlive the returned suite and
    // any copy of it.
    suite.add_cell_proc_m = [&log](suite_t::cell_type_t type, name_t name, const line_position_t& position,
                                   const array_t& expression, const std::string& brief, const std::string& detailed) {
        log.push_back(std::string(kinds[type]) + " " + name.c_str() + " " + position_text(position) + " {" +
                      tokens_text(expression) + "}" + comments_text(brief, detailed));
    };
    // An interface cell has two places and two expressions, initializer first. A part that the
    // text leaves out shows as "- {}": "z <== 2;" gives "- {}" for the initializer and then "4:10
    // {2}".
    suite.add_interface_proc_m = [&log](name_t name, bool linked, const line_position_t& position1,
                                        const array_t& initializer, const line_position_t& position2,
                                        const array_t& expression, const std::string& brief,
                                        const std::string& detailed) {
        log.push_back(std::string("interface ") + name.c_str() + (linked ? " linked " : " unlinked ") +
                      position_text(position1) + " {" + tokens_text(initializer) + "} " + position_text(position2) +
                      " {" + tokens_text(expression) + "}" + comments_text(brief, detailed));
    };
    // The terms arrive as a half-open range from first to last. The whole clause becomes a single
    // log entry, so a test also sees which terms belong together.
    suite.add_relation_proc_m = [&log](const line_position_t& position, const array_t& condition,
                                       const suite_t::relation_t* first, const suite_t::relation_t* last,
                                       const std::string& brief, const std::string& detailed) {
        std::string text = "relate " + position_text(position) + " when {" + tokens_text(condition) + "}";
        for (; first != last; ++first) {
            std::string names;
            // The comma is put before a name only when another precedes it, so "a, b <== f();" is
            // logged as "a,b" and a single name stands alone.
            for (name_t n : first->name_set_m) names += (names.empty() ? "" : ",") + std::string(n.c_str());
            text += " | " + names + " " + position_text(first->position_m) + " {" + tokens_text(first->expression_m) +
                    "}" + comments_text(std::string(first->brief_m), std::string(first->detailed_m));
        }
        // The clause's own comments come after the last term. In a log line they can look like
        // that term's comments, as with "// after the clause" behind the term for b.
        log.push_back(text + comments_text(brief, detailed));
    };
    // An external cell has no expression, so its entry has no braces.
    suite.add_external_proc_m = [&log](name_t name, const line_position_t& position, const std::string& brief,
                                       const std::string& detailed) {
        log.push_back(std::string("external ") + name.c_str() + " " + position_text(position) +
                      comments_text(brief, detailed));
    };
    return suite;
}

// If the parser throws, the log is lost with the exception. A test that wants the reports made
// before an error must own the log itself and call parse_sheet directly.
std::vector<std::string> parse_log(const std::string& text) {
    std::vector<std::string> log;
    std::istringstream in(text);
    brantel::parse_sheet(in, line_position_t("test"), recording_suite(log));
    return log;
}

// The reports hold one string for each callback call, in call order, and a relate clause counts as
// one however many terms it has. An empty list says that the text parses without a report.
struct parse_case_t {
    const char* title;
    const char* text;
    std::vector<std::string> reports;
};

// Cases are named by their title, so that test lists read as the table.
void PrintTo(const parse_case_t& c, std::ostream* os) { *os << c.title; }


// Texts and what the parser reports for them, in order. Columns count from 0 on every line
// but the first, where the first character is column 1.
const parse_case_t parse_cases[] = {
    {"empty text", "", {}},
    {"only a lead comment", "/* nothing here */", {}},
    {"empty sheet with an empty external section", "sheet s { external: }", {}},
    {"inputs with and without initializer",
     "sheet s {\n"
     "input:\n"
     "    a;\n"
     "    b: 5;\n"
     "}",
     {"input a - {}", "input b 4:7 {5}"}},
    {"interface cells, unlinked and linked",
     "sheet s {\n"
     "interface:\n"
     "    unlink x: 1 <== y;\n"
     "    z <== 2;\n"
     "    w;\n"
     "}",
     {"interface x unlinked 3:14 {1} 3:20 {@y .variable}", "interface z linked - {} 4:10 {2}",
      "interface w linked - {} - {}"}},
    {"every section once",
     "sheet s {\n"
     "constant: k: 2;\n"
     "logic: l <== k * 2;\n"
     "output: o <== l + 1;\n"
     "invariant: v <== o > 0;\n"
     "external: e;\n"
     "}",
     {"constant k 2:13 {2}", "logic l 3:13 {@k .variable 2 .multiply}", "output o 4:14 {@l .variable 1 .add}",
      "invariant v 5:17 {@o .variable 0 .greater}", "external e 6:10"}},
    {"sections repeat in any order",
     "sheet s {\n"
     "output: o <== 1;\n"
     "input: a;\n"
     "output: p <== 2;\n"
     "}",
     {"output o 2:14 {1}", "input a - {}", "output p 4:14 {2}"}},
    {"relate clauses with and without a condition",
     "sheet s {\n"
     "logic:\n"
     "    when (c) relate {\n"
     "        a, b <== f();\n"
     "        c <== a;\n"
     "    }\n"
     "    relate {\n"
     "        a <== 1;\n"
     "        b <== 2;\n"
     "        c <== 3;\n"
     "    }\n"
     "}",
     {"relate 3:10 when {@c .variable} | a,b 4:17 {[ ] @f .function} | c 5:14 {@a .variable}",
      "relate 7:11 when {} | a 8:14 {1} | b 9:14 {2} | c 10:14 {3}"}},
    {"comments reach their declarations",
     "/* the sheet */ sheet s {\n"
     "output:\n"
     "    /* about r */\n"
     "    r <== 1; // trail of r\n"
     "logic:\n"
     "    /* the clause */\n"
     "    relate {\n"
     "        /* first */ a <== b; // of a\n"
     "        b <== a;\n"
     "    } // after the clause\n"
     "} // after the sheet\n",
     {"output r 4:10 {1} // trail of r /* about r */",
      "relate 7:11 when {} | a 8:26 {@b .variable} // of a /* first */ | b 9:14 {@a .variable} // after the "
      "clause /* the clause */"}},
    {"a lead comment before a section's end is dropped",
     "sheet s {\n"
     "input: a;\n"
     "/* belongs to nothing */\n"
     "output: b <== 1;\n"
     "}",
     {"input a - {}", "output b 4:14 {1}"}},
    {"two sheets in one text",
     "sheet first { input: x: 1; }\n"
     "sheet second { output: y <== x; }",
     {"input x 1:25 {1}", "output y 2:29 {@x .variable}"}},
};

// Has no state of its own: each row of the table runs as a separate test, so one failing text does
// not hide the others.
class parse_sheet_reports : public testing::TestWithParam<parse_case_t> {};

TEST_P(parse_sheet_reports, in_text_order) {
    const parse_case_t& c = GetParam();
    // Comparing whole vectors also catches a missing, extra or misplaced report. The text is added
    // because a row prints only its title.
    EXPECT_EQ(parse_log(c.text), c.reports) << c.text;
}

// ValuesIn takes the length from the array, so a new row in the table is enough to add a test.
INSTANTIATE_TEST_SUITE_P(texts, parse_sheet_reports, testing::ValuesIn(parse_cases));

// Shared by the table below and by later tests that keep their cases in a local array. The text is
// parsed whole, and the error must match to the last character, position included.
struct error_case_t {
    const char* text;
    const char* error; // message "at" line:column
};

// Cases are named by their text, so that test lists read as the table.
void PrintTo(const error_case_t& c, std::ostream* os) { *os << testing::PrintToString(std::string(c.text)); }


// Texts that fail, with the message and where it stands.
const error_case_t error_cases[] = {
    {"sheet\n{ }", "sheet name identifier expected at 2:0"},
    {"sheet s {\nconstant: a; }", "initializer required at 2:11"},
    {"sheet s {\noutput: a; }", "define_expression required at 2:9"},
    {"sheet s {\ninvariant: a; }", "define_expression required at 2:12"},
    {"sheet s {\nlogic: a; }", "define_expression required at 2:8"},
    {"sheet s {\nlogic: relate { a b <== 1; } }", "define_expression required at 2:18"},
    {"sheet s {\nlogic: when (x) a <== 1; }", "relate required at 2:16"},
    {"sheet s {\nlogic: relate { a <== 1; } }", "minimum two relate_expression required at 2:25"},
    {"sheet s {\nlogic: relate { } }", "minimum two relate_expression required at 2:16"},
    {"sheet s {\nlogic: relate { a, <== 1; b <== 2; } }", "identifier required at 2:19"},
    {"sheet s {\ninput a; }", "Expected \"colon\", Found \"identifier\" at 2:7"},
    {"sheet s {\ninput: a: 1 }", "Expected \"semicolon\", Found \"close_brace\" at 2:13"},
    {"sheet s\ninput: }", "Expected \"open_brace\", Found \"keyword\" at 2:5"},
    {"sheet s {\ninput: a; ", "Expected \"close_brace\", Found \"eof\" at 2:10"},
    {"sheet s {\nlogic: when x relate { } }", "Expected \"open_parenthesis\", Found \"identifier\" at 2:14"},
    {"sheet s {\nlogic: when (x relate { } }", "Expected \"close_parenthesis\", Found \"keyword\" at 2:22"},
    {"sheet s {\nlogic: relate a <== 1; }", "Expected \"open_brace\", Found \"identifier\" at 2:16"},
    {"sheet s {\ninterface: unlink; }", "Expected \"identifier\", Found \"semicolon\" at 2:19"},
    {"sheet s { }\nx", "Expected \"eof\", Found \"identifier\" at 2:1"},
    {"sheet s {\ninput: when: 1; }", "Expected \"close_brace\", Found \"keyword\" at 2:11"},
    {"sheet s {\ninput: a: ; }", "Expression required. at 2:10"},
    {"sheet s {\noutput: r <== ; }", "Expression required. at 2:14"},
    {"sheet s {\nlogic: when () relate { a <== 1; b <== 2; } }", "Expression required. at 2:13"},
    {"sheet s {\ninput: a: #; }", "Syntax Error at 2:10"},
};

// The place depends on the kind of message. A "required" error stands at the start of the token
// found instead: in "constant: a; }" the semicolon is column 11, giving 2:11. An "Expected, Found"
// error can stand further on: in "input a; }" the a is column 6, but the error says 2:7.
class parse_sheet_errors : public testing::TestWithParam<error_case_t> {};

TEST_P(parse_sheet_errors, name_the_place) {
    const error_case_t& c = GetParam();
    // The log that parse_log returns is dropped, since only the error counts here.
    EXPECT_EQ(stream_error_text([&] { parse_log(c.text); }), c.error) << c.text;
}

INSTANTIATE_TEST_SUITE_P(texts, parse_sheet_errors, testing::ValuesIn(error_cases));

TEST(parse_sheet, stops_at_the_first_error_keeping_what_came_before) {
    std::vector<std::string> log;
    // The declaration of a is complete at its semicolon and is reported at once. The name and
    // initializer of b are read too, but c stands where its semicolon should be, so b is not
    // reported.
    std::istringstream in("sheet s { input: a; b: 1 c; }");
    EXPECT_THROW(brantel::parse_sheet(in, line_position_t("test"), recording_suite(log)), brantel::stream_error_t);
    EXPECT_EQ(log, std::vector<std::string>{"input a - {}"});
}

TEST(parse_sheet, deep_nesting_ends_in_the_nesting_error) {
    // These parentheses are balanced, so depth is the only thing wrong with the expression itself.
    // The brackets below are left open, so the depth must be noticed before the missing ends are.
    const std::string deep_parentheses = std::string(10000, '(') + "1" + std::string(10000, ')');
    const std::string deep_brackets(10000, '[');
    for (const std::string& expression : {deep_parentheses, deep_brackets}) {
        // An expression can be entered as an initializer, a definition, a condition or a relate
        // term. With two expressions this makes eight texts, and the limit has to hold on each
        // route.
        for (const char* section : {"input: a: ", "output: a <== ", "logic: when (", "logic: relate { a <== "}) {
            const std::string text = std::string("sheet s { ") + section + expression;
            try {
                parse_log(text);
                // Reached only if parsing succeeds. ADD_FAILURE, unlike FAIL, lets the remaining
                // combinations run. The longest lead-in is 32 characters, so 40 are enough to show
                // the section without printing thousands of brackets.
                ADD_FAILURE() << "no error for " << text.substr(0, 40);
            } catch (const brantel::stream_error_t& error) {
                // Only the message is compared, not the position, and it is taken from the
                // parser's own constant so that its wording may change.
                EXPECT_STREQ(error.what(), brantel::parser_nesting_message) << text.substr(0, 40);
            }
        }
    }
}

TEST(parse_sheet, keywords_of_the_language_are_never_cell_names) {
    for (const char* word : {"constant", "external", "input", "interface", "invariant", "logic", "output", "relate",
                             "sheet", "unlink", "when"}) {
        // The keyword test and the parser are checked side by side, so the two cannot drift apart
        // on one of these words.
        EXPECT_TRUE(brantel::is_morrin_keyword(name_t(word))) << word;
        std::string text = std::string("sheet s { input: ") + word + "; }";
        EXPECT_THROW(parse_log(text), brantel::stream_error_t) << text;
    }
    EXPECT_FALSE(brantel::is_morrin_keyword(name_t("layout")));
    // Keywords are matched with their case, so "When" is an ordinary name. The last check of this
    // test shows the parser agreeing by reporting a cell of that name.
    EXPECT_FALSE(brantel::is_morrin_keyword(name_t("When")));
    // Words that share a keyword's first characters, or are a keyword cut short or made longer.
    for (const char* word : {"c", "co", "cn", "constan", "constants", "i", "in", "inputs", "interfac", "o", "output_",
                             "s", "sh", "sheets", "w", "wh", "whe", "whenx", "u", "unlin"})
        EXPECT_FALSE(brantel::is_morrin_keyword(name_t(word))) << word;
    EXPECT_EQ(parse_log("sheet s { input: When; }"), std::vector<std::string>{"input When - {}"});
}

// A suite may leave callbacks empty: a declaration that needs one is an error of the text
// at that declaration.
TEST(parse_sheet, a_declaration_without_a_handler_fails_where_it_stands) {
    // The place is where the declaration begins: the name for external and input cells (2:10 and
    // 2:7), the word unlink for the interface cell (2:11), and the word relate for the clause
    // (2:7).
    const error_case_t cases[] = {
        {"sheet s {\nexternal: e; }", "external cell e is not supported here. at 2:10"},
        {"sheet s {\ninput: a: 1; }", "input cell a is not supported here. at 2:7"},
        {"sheet s {\ninterface: unlink a; }", "interface cell a is not supported here. at 2:11"},
        {"sheet s {\nlogic: relate { a <== 1; b <== 2; } }", "relate clause is not supported here. at 2:7"},
    };
    for (const error_case_t& c : cases) {
        std::istringstream in(c.text);
        // A default suite has none of its callbacks set, unlike the one from recording_suite.
        EXPECT_EQ(stream_error_text([&] { brantel::parse_sheet(in, line_position_t("test"), suite_t()); }), c.error)
            << c.text;
    }
    EXPECT_NO_THROW(parse_log("sheet s { external: }"));
}

// ---------------------------------------------------------------------------------------
// The binding to a sheet

class bound_sheet : public testing::Test {
protected:
    // The lookup captures this fixture and answers from its sheet, so an expression can read cells
    // by name. It must be in place before parse is called.
    bound_sheet() {
        sheet.machine_m.set_variable_lookup([this](name_t name) { return sheet.get(name); });
    }
    void parse(const std::string& text) {
        std::istringstream in(text);
        brantel::parse_sheet(in, line_position_t("bound"), brantel::bind_to_sheet(sheet));
    }
    // For cells that hold a number. Empty and boolean cells are compared as any_regular_t instead,
    // as a and v are in the next test.
    double number(const char* cell) { return sheet.get(name_t(cell)).cast<double>(); }

    brantel::sheet_t sheet;
};

TEST_F(bound_sheet, declares_every_kind_of_cell) {
    // The cells build on one another: b is 5, k is 5 * 2 = 10, i is 10 + 1 = 11, l is 11 * 2 = 22,
    // o is 22 + 5 = 27, and v is 27 > 0, hence true.
    parse("sheet s {\n"
          "input: a; b: 5;\n"
          "constant: k: b * 2;\n"
          "interface: i: k + 1;\n"
          "logic: l <== i * 2;\n"
          "output: o <== l + b;\n"
          "invariant: v <== o > 0;\n"
          "}");
    sheet.update();
    // An input without an initializer holds the empty value, not zero.
    EXPECT_EQ(sheet.get(name_t("a")), brantel::any_regular_t());
    EXPECT_EQ(number("b"), 5);
    EXPECT_EQ(number("k"), 10);
    EXPECT_EQ(number("i"), 11);
    EXPECT_EQ(number("o"), 27);
    EXPECT_EQ(sheet.get(name_t("v")), brantel::any_regular_t(true));
    EXPECT_TRUE(sheet.has_input(name_t("a")));
    // An invariant is listed among the outputs, so has_output is true for it.
    EXPECT_TRUE(sheet.has_output(name_t("v")));
}

TEST_F(bound_sheet, an_invariant_poisons_what_depends_on_it) {
    parse("sheet s { interface: w: 0; invariant: positive <== w > 0; output: o <== w; }");
    // Starts as true, so the test also fails if the monitor is not called at all. Since w is 0,
    // the invariant w > 0 is false, and o is marked because it reads w.
    bool valid = true;
    sheet.monitor_invariant_state(name_t("o"), [&](bool state) { valid = state; });
    sheet.update();
    EXPECT_FALSE(valid);
}

TEST_F(bound_sheet, relate_clauses_follow_the_last_edit_while_their_condition_holds) {
    parse("sheet s {\n"
          "interface:\n"
          "    lock: true;\n"
          "    a: 1;\n"
          "    b: 2;\n"
          "logic:\n"
          "    when (lock) relate {\n"
          "        a <== b;\n"
          "        b <== a;\n"
          "    }\n"
          "output: result <== [a, b];\n"
          "}");
    // a is now the latest edit, so the term b <== a is the one used and b becomes 5 in place of 2.
    sheet.set(name_t("a"), brantel::any_regular_t(5.0));
    sheet.update();
    EXPECT_EQ(number("a"), 5);
    EXPECT_EQ(number("b"), 5);

    // The direction turns round: b is the latest edit, so a <== b gives a the value 8.
    sheet.set(name_t("b"), brantel::any_regular_t(8.0));
    sheet.update();
    EXPECT_EQ(number("a"), 8);

    // Both edits are made before a single update. With the lock off the clause no longer applies,
    // so a takes 7 and b stays at 8.
    sheet.set(name_t("lock"), brantel::any_regular_t(false));
    sheet.set(name_t("a"), brantel::any_regular_t(7.0));
    sheet.update();
    EXPECT_EQ(number("a"), 7);
    EXPECT_EQ(number("b"), 8);
}

TEST_F(bound_sheet, a_term_with_two_names_takes_the_elements_of_its_array) {
    parse("sheet s {\n"
          "interface: lo: 0; hi: 10; range: [0, 10];\n"
          "logic: relate {\n"
          "    lo, hi <== range;\n"
          "    range <== [lo, hi];\n"
          "}\n"
          "}");
    // The edit makes range the source, so the term for lo and hi is used: lo takes element 0,
    // which is 2, and hi takes element 1, which is 4.
    sheet.set(name_t("range"),
              brantel::any_regular_t(brantel::array_t{brantel::any_regular_t(2.0), brantel::any_regular_t(4.0)}));
    sheet.update();
    EXPECT_EQ(number("lo"), 2);
    EXPECT_EQ(number("hi"), 4);
}

// The place is that of the expression or clause refused: 3:14 is the 1 in "output: a <== 1;" and
// 1:42 is the brace after relate. The first case also shows that two sheets in one text declare
// into the same sheet_t and so share their names.
TEST_F(bound_sheet, errors_of_the_sheet_carry_the_declaration) {
    const error_case_t cases[] = {
        {"sheet one { input: a; }\nsheet two {\noutput: a <== 1; }", "cell named 'a' already exists. at 3:14"},
        {"sheet s { interface: a: 1; logic: relate {\nx <== a;\na <== x; } }",
         "interface cell x does not exist. at 1:42"},
        {"sheet s {\ninput: a: nowhere; }", "Variable nowhere not found. at 2:10"},
        // The binding has no handler for external cells.
        {"sheet s { input: a; }\nsheet t {\nexternal: e; }", "external cell e is not supported here. at 3:10"},
    };
    for (const error_case_t& c : cases) {
        // Each case needs its own sheet, because several declare a cell named a and would collide
        // on a shared one. For the same reason the fixture's sheet and its parse are not used
        // here.
        brantel::sheet_t fresh;
        fresh.machine_m.set_variable_lookup([&fresh](name_t name) { return fresh.get(name); });
        std::istringstream in(c.text);
        EXPECT_EQ(stream_error_text(
                      [&] { brantel::parse_sheet(in, line_position_t("bound"), brantel::bind_to_sheet(fresh)); }),
                  c.error)
            << c.text;
    }
}

} // namespace
