// Text to postfix token arrays: the grammar levels, the messages and their positions.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include <brantel/expression_parser.hpp>
#include <brantel/stream_error.hpp>

#include "fixtures.hpp"

namespace {

using namespace brantel;
using test_support::token_text;

using test_support::parse;

// One row of the postfix tables below: a source expression and the token stream it has to become.
// Each row goes through parse() and then token_text(), so the tables pin down the order of the
// tokens and their nesting, not the value an expression would evaluate to.
struct parse_case {
    std::string text;
    // Expected stream as token_text() prints it: @k is a name, a word with a leading dot is an
    // operator, and [ ... ] is an array held as a single token. One space separates neighbours, so
    // the spelling has to match exactly.
    std::string tokens;
};

// Cases are named by their text, so that test lists read as the table.
void PrintTo(const parse_case& c, std::ostream* os) { *os << testing::PrintToString(c.text); }


class ParserTokens : public testing::TestWithParam<parse_case> {};

// The source text is streamed into the assertion because two different expressions can share one
// expected stream, as [] and [ ] do, and the tokens alone would not say which row failed.
TEST_P(ParserTokens, Postfix) { EXPECT_EQ(token_text(parse(GetParam().text)), GetParam().tokens) << GetParam().text; }

// Operands come before their operator. The right side of && and both branches of ?: are wrapped in
// brackets, so they reach the operator as unevaluated arrays. Lists end in a count: [1, 2] gives 1
// 2, then the count 2, then .array. An empty list is the literal [ ] with no count or .array, and
// h() passes that same literal.
INSTANTIATE_TEST_SUITE_P(WorkedForms, ParserTokens, testing::Values(
    parse_case{"a + b * 2", "@a .variable @b .variable 2 .multiply .add"},
    parse_case{"-x", "@x .variable .unary_negate"},
    parse_case{"a && b", "@a .variable [ @b .variable ] .and"},
    parse_case{"c ? 1 : 2", "@c .variable [ 1 ] [ 2 ] .ifelse"},
    parse_case{"[1, 2]", "1 2 2 .array"},
    parse_case{"[]", "[ ]"},
    parse_case{"{k: 1}", "@k 1 1 .dictionary"},
    parse_case{"f(1, x)", "1 @x .variable 2 .array @f .function"},
    parse_case{"g(m: 2)", "@m 2 1 .dictionary @g .function"},
    parse_case{"h()", "[ ] @h .function"},
    parse_case{"p.q[0]", "@p .variable @q .index 0 .index"}));

// Operators of one level group to the left, so a - b - c subtracts b first, while ?: groups to the
// right and puts the second conditional inside the else branch. The long row climbs from | to *
// one level at a time. In it &, ^ and | bracket their right operand as && and || do, whereas ==,
// <, << and the arithmetic operators leave theirs inline.
INSTANTIATE_TEST_SUITE_P(Grouping, ParserTokens, testing::Values(
    parse_case{"a - b - c", "@a .variable @b .variable .subtract @c .variable .subtract"},
    parse_case{"a || b || c", "@a .variable [ @b .variable ] .or [ @c .variable ] .or"},
    parse_case{"a < b < c", "@a .variable @b .variable .less @c .variable .less"},
    parse_case{"a && b || c && d", "@a .variable [ @b .variable ] .and [ @c .variable [ @d .variable ] .and ] .or"},
    parse_case{"a ? b : c ? d : e",
               "@a .variable [ @b .variable ] [ @c .variable [ @d .variable ] [ @e .variable ] .ifelse ] .ifelse"},
    parse_case{"a ? b ? 1 : 2 : 3", "@a .variable [ @b .variable [ 1 ] [ 2 ] .ifelse ] [ 3 ] .ifelse"},
    parse_case{"a | b ^ c & d == e < f << g + h * i",
               "@a .variable [ @b .variable [ @c .variable [ @d .variable @e .variable @f .variable @g .variable "
               "@h .variable @i .variable .multiply .add .bitwise_lshift .less .equal ] .bitwise_and ] "
               ".bitwise_xor ] .bitwise_or"},
    parse_case{"a != b >= c >> 1 - d % e / f",
               "@a .variable @b .variable @c .variable 1 @d .variable @e .variable .modulus @f .variable .divide "
               ".subtract .bitwise_rshift .greater_equal .not_equal"},
    parse_case{"a <= b > c", "@a .variable @b .variable .less_equal @c .variable .greater"},
    parse_case{"(a + b) * c", "@a .variable @b .variable .add @c .variable .multiply"},
    parse_case{"((a))", "@a .variable"}));

// Postfix forms bind tighter than unary ones, so -x.y indexes first and negates the result, and !a
// == b negates a alone. Unary plus leaves no token behind. A member access such as x.y pushes the
// bare name @y and shares .index with the bracket form.
INSTANTIATE_TEST_SUITE_P(UnaryAndPostfix, ParserTokens, testing::Values(
    parse_case{"+x", "@x .variable"},
    parse_case{"- - x", "@x .variable .unary_negate .unary_negate"},
    parse_case{"!a == b", "@a .variable .not @b .variable .equal"},
    parse_case{"~x", "@x .variable .bitwise_negate"},
    parse_case{"-x.y", "@x .variable @y .index .unary_negate"},
    parse_case{"x.y.z", "@x .variable @y .index @z .index"},
    parse_case{"f(1)[0].k", "1 1 .array @f .function 0 .index @k .index"},
    parse_case{"a[b + 1]", "@a .variable @b .variable 1 .add .index"}));

// Adjacent strings join into one value, which is why the first row counts 6 elements although
// seven literals are written. A dictionary counts pairs, not tokens, and an inner one is finished
// before the outer count. After @ even the keyword true is a plain name. In a call, the colon
// after the first identifier decides between .array and .dictionary.
INSTANTIATE_TEST_SUITE_P(Literals, ParserTokens, testing::Values(
    parse_case{"[true, false, empty, 0x10, 'x' \"y\", 1.5]", "true false empty 16 \"xy\" 1.5 6 .array"},
    parse_case{"@true", "@true"},
    parse_case{"@name", "@name"},
    parse_case{"{ }", "{ }"},
    parse_case{"[ ]", "[ ]"},
    parse_case{"{a: [1], b: {c: 2}}", "@a 1 1 .array @b @c 2 1 .dictionary 2 .dictionary"},
    parse_case{"f(a)", "@a .variable 1 .array @f .function"},
    parse_case{"f(a: 1)", "@a 1 1 .dictionary @f .function"},
    parse_case{"f(a: b ? 1 : 2, c: [])", "@a @b .variable [ 1 ] [ 2 ] .ifelse @c [ ] 2 .dictionary @f .function"}));

// -- messages -------------------------------------------------------------------

struct error_case {
    std::string text;
    std::string message;
    // Counted from 1.
    int line;
    long position;
};

// Cases are named by their text, so that test lists read as the table.
void PrintTo(const error_case& c, std::ostream* os) { *os << testing::PrintToString(c.text); }


class ParserErrors : public testing::TestWithParam<error_case> {};

TEST_P(ParserErrors, ThrowsAtThePosition) {
    const auto& c = GetParam();
    try {
        parse(c.text);
        // FAIL() returns from the test, so a text that parses by mistake is reported here and no
        // position is checked.
        FAIL() << "no error for " << c.text;
    } catch (const stream_error_t& error) {
        EXPECT_EQ(error.what(), c.message) << c.text;
        // Has to be an ASSERT: the lines after it read element 0, which does not exist if the set
        // is empty.
        ASSERT_EQ(error.line_position_set().size(), 1u);
        EXPECT_EQ(error.line_position_set()[0].line_number_m, c.line) << c.text;
        EXPECT_EQ(std::streamoff(error.line_position_set()[0].position_m), c.position) << c.text;
    }
}

// A "required" message stands at the token that failed to begin the construct.
INSTANTIATE_TEST_SUITE_P(Required, ParserErrors, testing::Values(
    error_case{"", "Expression required.", 1, 1},
    error_case{"a || )", "and_expression required", 1, 6},
    error_case{"a && )", "bitwise_or_expression required", 1, 6},
    error_case{"a | )", "bitwise_xor_expression required", 1, 5},
    error_case{"a ^ )", "bitwise_and_expression required", 1, 5},
    error_case{"a & )", "equality_expression required", 1, 5},
    error_case{"a == )", "Primary required.", 1, 6},
    error_case{"a < )", "Primary required.", 1, 5},
    error_case{"a << )", "Primary required.", 1, 6},
    error_case{"a +", "Primary required.", 1, 4},
    error_case{"a * )", "Primary required.", 1, 5},
    error_case{"- )", "Unary expression required.", 1, 3},
    error_case{"c ? : 2", "Expression required.", 1, 5},
    error_case{"c ? 1 :", "Expression required.", 1, 8},
    error_case{"()", "Expression required.", 1, 2},
    error_case{"a[]", "Expression required.", 1, 3},
    error_case{"[1,]", "Expression required.", 1, 4},
    error_case{"{a:}", "Expression required.", 1, 4},
    error_case{"{a: 1, 2}", "Named argument required.", 1, 8},
    error_case{"f(a: 1, 2)", "Named argument required.", 1, 9},
    error_case{"@1", "identifier or keyword required.", 1, 2},
    error_case{"@", "identifier or keyword required.", 1, 2},
    error_case{"a +\n\n  )", "Primary required.", 3, 8}));

// An expected-and-found message stands at the token after the unexpected one.
INSTANTIATE_TEST_SUITE_P(ExpectedFound, ParserErrors, testing::Values(
    error_case{"c ? 1 2", "Expected \"colon\", Found \"number\"", 1, 8},
    error_case{"(a", "Expected \"close_parenthesis\", Found \"eof\"", 1, 3},
    error_case{"a[1 2] + 3", "Expected \"close_bracket\", Found \"number\"", 1, 6},
    error_case{"[1 2]", "Expected \"close_bracket\", Found \"number\"", 1, 5},
    error_case{"{empty: 1}", "Expected \"close_brace\", Found \"keyword\"", 1, 7},
    error_case{"{a 1}", "Expected \"close_brace\", Found \"identifier\"", 1, 4},
    error_case{"f(1", "Expected \"close_parenthesis\", Found \"eof\"", 1, 4},
    error_case{"x.1", "Expected \"identifier\", Found \"number\"", 1, 4},
    error_case{"x.true", "Expected \"identifier\", Found \"keyword\"", 1, 7},
    error_case{"a b", "Expected \"eof\", Found \"identifier\"", 1, 4}));

// Errors raised while reading a token pass through the parser with their own message and position.
// For the unterminated string that is the opening quote, character 3, and not the end of the text
// where the problem shows.
INSTANTIATE_TEST_SUITE_P(FromTheLexer, ParserErrors, testing::Values(
    error_case{"a + #", "Syntax Error", 1, 5},
    error_case{"f('x", "Unexpected EOF in string.", 1, 3}));

// -- nesting --------------------------------------------------------------------

std::string repeat(const std::string& text, std::size_t n) {
    std::string result;
    for (std::size_t i = 0; i != n; ++i) result += text;
    return result;
}

// Each text recurses through a different construct, so a grammar path that forgot to count its
// depth would show up here, possibly as a stack overflow. Several texts are also left unclosed;
// the limit has to be hit before the parser gets far enough to complain about that.
TEST(ParserNesting, DeepInputEndsInAStreamError) {
    const std::vector<std::string> deep = {
        repeat("(", 10000) + "1" + repeat(")", 10000),
        repeat("[", 10000),
        repeat("{a: ", 10000) + "1",
        repeat("f(", 10000),
        repeat("x[", 10000),
        repeat("-", 10000) + "1",
        repeat("!", 100000) + "x",
        repeat("c ? ", 10000),
        repeat("c ? 1 : ", 10000) + "2",
    };
    for (const auto& text : deep) {
        try {
            parse(text);
            // Texts run to 100001 characters, so messages quote the first 20.
            FAIL() << "no error for " << text.substr(0, 20);
        } catch (const stream_error_t& error) {
            // Compares characters, not pointers. The exact message matters because a plain syntax
            // error is a stream_error_t too and would otherwise pass for the nesting limit.
            EXPECT_STREQ(error.what(), parser_nesting_message) << text.substr(0, 20);
        }
    }
}

TEST(ParserNesting, LimitIsExact) {
    // The outermost expression is one level, each parenthesis one more.
    const std::size_t inside = parser_nesting_limit - 1;
    // Parentheses leave no tokens, so the deepest accepted text still gives just "1".
    EXPECT_EQ(token_text(parse(repeat("(", inside) + "1" + repeat(")", inside))), "1");
    // One parenthesis more has to fail, which together with the line above fixes the limit from
    // both sides.
    EXPECT_THROW(parse(repeat("(", inside + 1) + "1" + repeat(")", inside + 1)), stream_error_t);
    // Unary operators use up levels like parentheses do, but each leaves a token. " .unary_negate"
    // with its leading space is 14 characters, so 255 signs would print as 1 + 255 * 14 = 3571.
    EXPECT_EQ(token_text(parse(repeat("-", inside) + "1")).size(), std::string("1").size() + inside * 14);
}

// A derived language counts its own blocks with the same limit.
class block_parser : public expression_parser {
public:
    using expression_parser::expression_parser;
    // block = "{" { block } "}"
    bool is_block() {
        // Tested before the guard is made, so looking for a block that is not there costs no
        // level. The innermost of 256 blocks still calls is_block() once more to look for a child;
        // with the guard first, that call would be counted as level 257 and throw.
        if (!is_token(open_brace_k)) return false;
        // A named local, so that it lives until this block's closing brace has been read and
        // covers the blocks inside. An unnamed temporary would be destroyed at the end of this
        // statement.
        nesting_guard_t guard(*this);
        // The body is empty because the call itself consumes a child block. The loop ends at the
        // first token that is not an opening brace, which stays unread for the check below.
        while (is_block()) {
        }
        require_token(close_brace_k);
        return true;
    }
};

TEST(ParserNesting, DerivedParsersShareTheLimit) {
    // 256 nested blocks are the deepest accepted; the 257 further down have to throw.
    std::istringstream fine(repeat("{", 256) + repeat("}", 256));
    EXPECT_TRUE(block_parser(fine, line_position_t("test")).is_block());
    std::istringstream deep(repeat("{", 257) + repeat("}", 257));
    block_parser parser(deep, line_position_t("test"));
    EXPECT_THROW(parser.is_block(), stream_error_t);
}

// -- predicates for derived parsers -----------------------------------------------

TEST(ParserPredicates, MismatchPutsTheTokenBack) {
    std::istringstream in("/* lead */ name 12 // trail\n");
    expression_parser parser(in, line_position_t("test"));
    std::string text;
    name_t name;
    any_regular_t value;
    // The next token is the lead comment. Both refused predicates have to leave it in place, or
    // the is_lead_comment() call after them would fail.
    EXPECT_FALSE(parser.is_identifier(name));
    EXPECT_FALSE(parser.is_trail_comment(text));
    EXPECT_TRUE(parser.is_lead_comment(text));
    // Comment text comes without its delimiters but keeps its inner spaces; the trail comment
    // further down also drops the line break.
    EXPECT_EQ(text, " lead ");
    // No keyword lookup is set on this parser, so "name" is an ordinary identifier and is refused
    // as a keyword.
    EXPECT_FALSE(parser.is_keyword(name_t("name")));
    EXPECT_FALSE(parser.is_token(number_k, value));
    EXPECT_TRUE(parser.is_identifier(name));
    EXPECT_EQ(name, name_t("name"));
    EXPECT_TRUE(parser.is_token(number_k, value));
    EXPECT_EQ(value.cast<double>(), 12.0);
    EXPECT_TRUE(parser.is_trail_comment(text));
    EXPECT_EQ(text, " trail");
    EXPECT_TRUE(parser.is_token(eof_k));
}

// is_expression() reports a missing expression by returning false and leaves the output array
// empty. Turning that into the "Expression required." error, as parse("") does, is left to the
// caller.
TEST(ParserPredicates, EmptyTextHasNoExpression) {
    std::istringstream in("  ");
    expression_parser parser(in, line_position_t("test"));
    array_t out;
    EXPECT_FALSE(parser.is_expression(out));
    EXPECT_TRUE(out.empty());
    EXPECT_TRUE(parser.is_token(eof_k));
}

// An empty message marks the case that must succeed. Words are reported by their own spelling,
// whether keyword or identifier, while other tokens are reported by kind, so 12 appears as
// "number".
TEST(ParserPredicates, RequireKeywordNamesWhatItFound) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"sheet", ""},
        {"layout", "Expected \"sheet\", Found \"layout\""},
        {"true", "Expected \"sheet\", Found \"true\""},
        {"12", "Expected \"sheet\", Found \"number\""},
        {"", "Expected \"sheet\", Found \"eof\""},
    };
    for (const auto& [text, message] : cases) {
        std::istringstream in(text);
        expression_parser parser(in, line_position_t("test"));
        parser.set_keyword_extension_lookup([](name_t word) { return word == name_t("sheet"); });
        try {
            parser.require_keyword(name_t("sheet"));
            // Reached when nothing was thrown, so it fails for a case that expected a message.
            EXPECT_EQ(message, "") << text;
        } catch (const stream_error_t& error) {
            EXPECT_EQ(error.what(), message) << text;
        }
    }
}

// Without the lookup, "when" would parse as a variable. As an extension keyword it starts no
// expression, and it has to be put back so that is_keyword() can still take it.
TEST(ParserPredicates, ExtensionKeywordsAreNoVariables) {
    std::istringstream in("when");
    expression_parser parser(in, line_position_t("test"));
    parser.set_keyword_extension_lookup([](name_t word) { return word == name_t("when"); });
    array_t out;
    EXPECT_FALSE(parser.is_expression(out));
    EXPECT_TRUE(parser.is_keyword(name_t("when")));
}

TEST(ParserPredicates, NamedArgumentListOnItsOwn) {
    // The layout language reads a view's arguments this way.
    std::istringstream in("name: 'OK', width: 2 * 40)");
    expression_parser parser(in, line_position_t("test"));
    array_t out;
    EXPECT_TRUE(parser.is_named_argument_list(out));
    // The count 2 is the number of name and value pairs; the tokens of 2 * 40 sit inside the
    // second pair.
    EXPECT_EQ(token_text(out), "@name \"OK\" @width 2 40 .multiply 2 .dictionary");
    // The list stops at the parenthesis without consuming it, so the caller has to read it.
    EXPECT_TRUE(parser.is_token(close_parenthesis_k));

    std::istringstream positional("x, y");
    expression_parser other(positional, line_position_t("test"));
    array_t none;
    // A first argument without a colon makes the whole list a quiet mismatch. Once one named
    // argument has been read, a positional one after it throws instead, as the row f(a: 1, 2)
    // shows.
    EXPECT_FALSE(other.is_named_argument_list(none));
    EXPECT_TRUE(none.empty());
    name_t first;
    EXPECT_TRUE(other.is_identifier(first)); // both look-ahead tokens were put back
    EXPECT_EQ(first, name_t("x"));
}

} // namespace
