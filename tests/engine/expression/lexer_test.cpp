// Characters to tokens: kinds, values, positions and the lexer's messages.
#include <gtest/gtest.h>

#include <charconv>
#include <sstream>
#include <stdexcept>
#include <streambuf>
#include <string>

#include <brantel/lex_stream.hpp>
#include <brantel/stream_error.hpp>

#include "fixtures.hpp"

namespace {

using namespace brantel;

// Every token of `text` up to the end: kind, and "=" and the value when it has one.
std::string lex_all(const std::string& text, const keyword_extension_lookup_t& lookup = {}) {
    std::istringstream in(text);
    lex_stream_t lex(in, line_position_t("test"));
    if (lookup) lex.set_keyword_extension_lookup(lookup);
    std::string result;
    for (;;) {
        const lex_token_t& token = lex.get();
        if (!result.empty()) result += ' ';
        result += token.kind.c_str();
        if (!token.value.is<empty_t>()) result += "=" + test_support::value_text(token.value);
        if (token.kind == eof_k) return result;
    }
}

struct lex_case {
    std::string text;
    std::string tokens;
};

// Cases are named by their text, so that test lists read as the table; a long text by its
// start and length.
void PrintTo(const lex_case& c, std::ostream* os) {
    constexpr std::size_t shown = 24;
    if (c.text.size() <= shown) *os << testing::PrintToString(c.text);
    else *os << testing::PrintToString(c.text.substr(0, shown)) << "... (" << c.text.size() << " characters)";
}


class LexerTokens : public testing::TestWithParam<lex_case> {};

TEST_P(LexerTokens, Recognises) { EXPECT_EQ(lex_all(GetParam().text), GetParam().tokens) << GetParam().text; }

INSTANTIATE_TEST_SUITE_P(Numbers, LexerTokens, testing::Values(
    lex_case{"0x1F", "number=31 eof"},
    lex_case{"0X1f", "number=31 eof"},
    lex_case{"0xg", "number=0 identifier=@xg eof"},
    lex_case{"0x", "number=0 identifier=@x eof"},
    lex_case{"0x10000000000000001", "number=1 eof"},          // wraps modulo 2^64
    lex_case{"1.2.3", "number=1.2 eof"},
    lex_case{"007", "number=7 eof"},
    lex_case{"1.", "number=1 eof"},
    lex_case{"1e5", "number=1 identifier=@e5 eof"},            // no exponent
    lex_case{"-5", ".subtract number=5 eof"},
    lex_case{".5", "dot number=5 eof"},
    lex_case{std::string(400, '9'), "number=inf eof"}));

INSTANTIATE_TEST_SUITE_P(Words, LexerTokens, testing::Values(
    lex_case{"true false empty", "keyword=@true keyword=@false keyword=@empty eof"},
    lex_case{"True x_1 _y", "identifier=@True identifier=@x_1 identifier=@_y eof"},
    lex_case{"", "eof"},
    lex_case{" \t\v\f\r\n ", "eof"}));

INSTANTIATE_TEST_SUITE_P(StringsAndComments, LexerTokens, testing::Values(
    lex_case{"'a' \"b\"", "string=\"ab\" eof"},
    lex_case{"'a'\r\n\n  \"b\" 'c'", "string=\"abc\" eof"},
    lex_case{"'a' /* c */ 'b'", "string=\"a\" lead_comment=\" c \" string=\"b\" eof"},
    lex_case{"'say \"hi\"'", "string=\"say \"hi\"\" eof"},
    lex_case{"\"\"", "string=\"\" eof"},
    lex_case{"'a\nb'", "string=\"a\nb\" eof"},
    lex_case{"a // rest\nb", "identifier=@a trail_comment=\" rest\" identifier=@b eof"},
    lex_case{"a // rest\r\nb", "identifier=@a trail_comment=\" rest\" identifier=@b eof"},
    lex_case{"// last", "trail_comment=\" last\" eof"},
    lex_case{"/* a\r\nb\rc\nd **/", "lead_comment=\" a\nb\nc\nd *\" eof"},
    lex_case{"a/b", "identifier=@a .divide identifier=@b eof"}));

INSTANTIATE_TEST_SUITE_P(Operators, LexerTokens, testing::Values(
    lex_case{"a<==b", "identifier=@a .is identifier=@b eof"},
    lex_case{"a<=b", "identifier=@a .less_equal identifier=@b eof"},
    lex_case{"a<<b", "identifier=@a .bitwise_lshift identifier=@b eof"},
    lex_case{"a->b", "identifier=@a .to identifier=@b eof"},
    lex_case{"a=b", "identifier=@a assign identifier=@b eof"},
    lex_case{"<===", ".is assign eof"},
    lex_case{"<=<", ".less_equal .less eof"},
    lex_case{">>=", ".bitwise_rshift assign eof"},
    lex_case{"!!=", ".not .not_equal eof"},
    lex_case{"&&&", ".and .bitwise_and eof"},
    lex_case{"|||", ".or .bitwise_or eof"},
    lex_case{"--", ".subtract .subtract eof"},
    lex_case{"<", ".less eof"}));

// Every spelling of the token table comes back as its own row's kind.
TEST(LexerTable, EverySpellingGivesItsKind) {
    const auto table = implementation::token_table();
    ASSERT_EQ(table.size(), 35u);
    EXPECT_EQ(table[0].kind, name_t("empty"));
    EXPECT_EQ(table[3].spelling, "||");
    EXPECT_EQ(table[34].kind, name_t(".bitwise_negate"));
    for (std::size_t row = 1; row != table.size(); ++row)
        EXPECT_EQ(lex_all(std::string(table[row].spelling)), std::string(table[row].kind.c_str()) + " eof")
            << "row " << row;
}

TEST(LexerKeywords, ExtensionLookupAddsKeywords) {
    auto sheet_words = [](name_t word) { return word == name_t("sheet") || word == name_t("when"); };
    EXPECT_EQ(lex_all("sheet when x true", sheet_words),
              "keyword=@sheet keyword=@when identifier=@x keyword=@true eof");
    EXPECT_EQ(lex_all("true", [](name_t) { return false; }), "keyword=@true eof");
}

bool is_sheet_word(name_t word) { return word == name_t("sheet"); }

// A language's own keyword test and a caller's extension lookup: whichever was set
// last holds.
TEST(LexerKeywords, TheLookupSetLastHolds) {
    const keyword_extension_lookup_t when_word = [](name_t word) { return word == name_t("when"); };
    for (const bool own_last : {true, false}) {
        std::istringstream in("sheet when true");
        lex_stream_t lex(in, line_position_t("test"));
        if (own_last) lex.set_keyword_extension_lookup(when_word);
        implementation::set_own_keyword_lookup(lex, &is_sheet_word);
        if (!own_last) lex.set_keyword_extension_lookup(when_word);
        std::string result;
        for (const lex_token_t* token = &lex.get();; token = &lex.get()) {
            result += std::string(token->kind.c_str()) + ' ';
            if (token->kind == eof_k) break;
        }
        EXPECT_EQ(result, own_last ? "keyword identifier keyword eof " : "identifier keyword keyword eof ")
            << "own last " << own_last;
    }
}

// -- positions ----------------------------------------------------------------

struct where {
    int line;
    long line_start;
    long position;
};

std::vector<where> positions_of(const std::string& text, const line_position_t& start = line_position_t("test")) {
    std::istringstream in(text);
    lex_stream_t lex(in, start);
    std::vector<where> result;
    for (;;) {
        const lex_token_t& token = lex.get();
        if (token.kind == eof_k) return result;
        result.push_back({token.position.line_number_m, static_cast<long>(std::streamoff(token.position.line_start_m)),
                          static_cast<long>(std::streamoff(token.position.position_m))});
    }
}

void expect_positions(const std::string& text, const std::vector<where>& expected) {
    const auto found = positions_of(text);
    ASSERT_EQ(found.size(), expected.size()) << text;
    for (std::size_t i = 0; i != found.size(); ++i) {
        EXPECT_EQ(found[i].line, expected[i].line) << text << " token " << i;
        EXPECT_EQ(found[i].line_start, expected[i].line_start) << text << " token " << i;
        EXPECT_EQ(found[i].position, expected[i].position) << text << " token " << i;
    }
}

TEST(LexerPositions, LinesAndCharacters) {
    // The first character is position 1; a later line's first character sits at its line start.
    expect_positions("ab c", {{1, 0, 1}, {1, 0, 4}});
    expect_positions("a\nb", {{1, 0, 1}, {2, 3, 3}});
    expect_positions("a\r\nb", {{1, 0, 1}, {2, 4, 4}});   // carriage return and line feed: one line end
    expect_positions("a\rb", {{1, 0, 1}, {2, 3, 3}});     // a lone carriage return: one line end
    expect_positions("a\n\rb", {{1, 0, 1}, {3, 4, 4}});   // line feed then carriage return: two
    expect_positions("0xg\nb", {{1, 0, 1}, {1, 0, 2}, {2, 5, 5}});
}

TEST(LexerPositions, TokensSpanningLinesKeepTheLineTheyBeginOn) {
    // A string or comment over several lines, and joined literals, stand at their first line.
    expect_positions("x 'a\nb' y", {{1, 0, 1}, {1, 0, 3}, {2, 6, 9}});
    expect_positions("'a'\n\n'b'\nz", {{1, 0, 1}, {4, 10, 10}});
    expect_positions("/* a\n\n */ z", {{1, 0, 1}, {3, 7, 11}});
}

TEST(LexerPositions, StartingPositionNamesTheStream) {
    std::istringstream in("\nx");
    lex_stream_t lex(in, line_position_t("layout description", 4));
    const lex_token_t& token = lex.get();
    EXPECT_EQ(token.position.line_number_m, 6);
    EXPECT_STREQ(token.position.stream_name(), "layout description");
}

// -- errors -------------------------------------------------------------------

struct error_case {
    const char* text;
    const char* message;
    int line;
    long position;
};

// Cases are named by their text, so that test lists read as the table.
void PrintTo(const error_case& c, std::ostream* os) { *os << testing::PrintToString(std::string(c.text)); }


class LexerErrors : public testing::TestWithParam<error_case> {};

TEST_P(LexerErrors, ThrowsAtTheToken) {
    const auto& c = GetParam();
    try {
        lex_all(c.text);
        FAIL() << "no error for " << c.text;
    } catch (const stream_error_t& error) {
        EXPECT_STREQ(error.what(), c.message) << c.text;
        ASSERT_EQ(error.line_position_set().size(), 1u);
        EXPECT_EQ(error.line_position_set()[0].line_number_m, c.line) << c.text;
        EXPECT_EQ(std::streamoff(error.line_position_set()[0].position_m), c.position) << c.text;
        EXPECT_STREQ(error.line_position_set()[0].stream_name(), "test");
    }
}

INSTANTIATE_TEST_SUITE_P(Messages, LexerErrors, testing::Values(
    error_case{"#", "Syntax Error", 1, 1},
    error_case{"a $", "Syntax Error", 1, 3},
    error_case{"x\n\xC3\xA9", "Syntax Error", 2, 3},
    error_case{"/* open", "Unexpected EOF in comment.", 1, 1},
    error_case{"a /* open *", "Unexpected EOF in comment.", 1, 3},
    error_case{"'open", "Unexpected EOF in string.", 1, 1},
    error_case{"\"", "Unexpected EOF in string.", 1, 1},
    error_case{"'a' \"b", "Unexpected EOF in string.", 1, 1},
    error_case{"x\n  'ab\ncd", "Unexpected EOF in string.", 2, 5}));

// -- the token ring -------------------------------------------------------------

TEST(LexerRing, PutsBackTwoTokensAtMost) {
    std::istringstream in("a b c");
    lex_stream_t lex(in, line_position_t("test"));
    EXPECT_THROW(lex.putback(), std::logic_error); // nothing read yet
    lex.get();
    lex.get();
    lex.putback();
    lex.putback();
    EXPECT_THROW(lex.putback(), std::logic_error);
    EXPECT_EQ(lex.get().value.cast<name_t>(), name_t("a"));
    EXPECT_EQ(std::streamoff(lex.next_position().position_m), 3);
    EXPECT_EQ(lex.get().value.cast<name_t>(), name_t("b"));
    EXPECT_EQ(lex.get().value.cast<name_t>(), name_t("c"));
    EXPECT_EQ(lex.get().kind, eof_k);
    EXPECT_EQ(lex.get().kind, eof_k); // every get at the end
}

// -- numbers read as the text's nearest double ----------------------------------

// Short decimals take a shortcut; every length and place of the "." reads as
// std::from_chars reads the same text.
TEST(LexerNumbers, DecimalsReadAsTheNearestDouble) {
    const char* texts[] = {
        "0.1", "0.3", "2.675", "1.25", "123456789012345", "999999999999999", "9007199254740993",
        "123456789012345.6", "12345678901234.56", "0.000000000000000000001", "0.0000000000000000000001",
        "0.00000000000000000000001", "4503599627370497.5", "0.1000000000000000055511151231257827",
        "3.14159265358979323846", "000000000000000000001.5", "1.7976931348623157", "8.5.1",
    };
    for (const char* text : texts) {
        std::istringstream in(text);
        lex_stream_t lex(in, line_position_t("test"));
        const lex_token_t& token = lex.get();
        ASSERT_EQ(token.kind, number_k) << text;
        const std::string digits(text);
        const auto second_dot = digits.find('.', digits.find('.') + 1);
        const std::string read = digits.substr(0, second_dot);
        double expected = 0;
        std::from_chars(read.data(), read.data() + read.size(), expected);
        EXPECT_EQ(token.value.cast<double>(), expected) << text;
    }
}

// -- the stream -------------------------------------------------------------------

// The lexer leaves its stream as reading it character by character would: at the
// end with the end and failure bits, after a token with the one character it
// looked at taken, and a stream that has failed already gives the end at once.
TEST(LexerStream, LeavesTheStreamAsCharacterReadsDo) {
    {
        std::istringstream in("a + 1");
        lex_stream_t lex(in, line_position_t("test"));
        while (lex.get().kind != eof_k) {}
        EXPECT_TRUE(in.eof());
        EXPECT_TRUE(in.fail());
        EXPECT_FALSE(in.bad());
    }
    {
        std::istringstream in("ab;cd");
        lex_stream_t lex(in, line_position_t("test"));
        EXPECT_EQ(lex.get().value.cast<name_t>(), name_t("ab"));
        std::string rest;
        std::getline(in, rest);
        EXPECT_EQ(rest, "cd"); // ";" was looked at to end the word
    }
    {
        std::istringstream in("a b");
        in.setstate(std::ios_base::failbit);
        lex_stream_t lex(in, line_position_t("test"));
        EXPECT_EQ(lex.get().kind, eof_k);
    }
}

// A buffer that gives its text and then fails.
class failing_buffer : public std::streambuf {
public:
    explicit failing_buffer(std::string text) : text_m(std::move(text)) {
        setg(text_m.data(), text_m.data(), text_m.data() + text_m.size());
    }

protected:
    int_type underflow() override { throw std::runtime_error("device lost"); }

private:
    std::string text_m;
};

TEST(LexerStream, AFailingBufferMarksTheStreamBad) {
    {
        // Without the bad bit among the stream's exceptions the failure ends the tokens.
        failing_buffer buffer("a ");
        std::istream in(&buffer);
        lex_stream_t lex(in, line_position_t("test"));
        EXPECT_EQ(lex.get().kind, identifier_k);
        EXPECT_EQ(lex.get().kind, eof_k);
        EXPECT_TRUE(in.bad());
    }
    {
        // With it, the buffer's own exception comes through.
        failing_buffer buffer("a ");
        std::istream in(&buffer);
        in.exceptions(std::ios_base::badbit);
        lex_stream_t lex(in, line_position_t("test"));
        EXPECT_EQ(lex.get().kind, identifier_k);
        try {
            lex.get();
            FAIL() << "no exception";
        } catch (const std::runtime_error& error) {
            EXPECT_STREQ(error.what(), "device lost");
        }
        EXPECT_TRUE(in.bad());
    }
}

} // namespace
