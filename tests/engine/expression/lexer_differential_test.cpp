// The lexer against the reference lexer it replaced: seeded random texts (good and
// broken, every literal kind, comments, long lines, line ends of every kind) read
// through buffers that hand out one to seven characters at a time, through a whole
// buffer, and through a stream that is not read directly. After every get and put
// back both must give the same token (kind, value, position, table row) or the same
// error (message and positions), and leave the stream in the same state at the same
// place, also when someone else reads a character from the stream between two tokens.
#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include <brantel/expression_parser.hpp>
#include <brantel/lex_stream.hpp>
#include <brantel/morrin_parser.hpp>
#include <brantel/stream_error.hpp>

#include "reference_lexer.hpp"
#include "reference_parser.hpp"

namespace {

using namespace brantel;

// A buffer over a text that makes at most `most` characters readable per refill
// (seeded), and tells how far it has been read.
class chunked_buffer : public std::streambuf {
public:
    chunked_buffer(const std::string& text, std::size_t most, unsigned seed)
        : text_m(text), most_m(most), random_m(seed) {
        char* start = text_m.data();
        setg(start, start, start);
    }

    std::size_t taken() const { return static_cast<std::size_t>(gptr() - text_m.data()); }

protected:
    int_type underflow() override {
        const std::size_t at = static_cast<std::size_t>(egptr() - text_m.data());
        if (at == text_m.size()) return traits_type::eof();
        const std::size_t count = std::min(text_m.size() - at, 1 + random_m() % most_m);
        char* start = text_m.data();
        setg(start + at, start + at, start + at + count);
        return traits_type::to_int_type(*gptr());
    }

private:
    std::string text_m;
    std::size_t most_m;
    std::minstd_rand random_m;
};

// Pieces random texts are made of: tokens of every kind, their broken forms, white
// space and line ends, and characters that start no token.
const std::vector<std::string>& pieces() {
    static const std::vector<std::string> all = [] {
        std::vector<std::string> p = {
            "a", "x_1", "_y", "True", "true", "false", "empty", "sheet", "logic", "constant", "c12", "interface",
            "0", "7", "12.5", "1.2.3", "007", "1.", "0x1F", "0X", "0xg", "0x10000000000000001", "123456789012345678",
            "0.0000000000000000000000001", std::string(40, '9'), "3.14159265358979323846",
            "'a'", "\"b c\"", "''", "'it\"s'", "'a\nb'", "'open", "\"open",
            "// trail", "//", "// x\r", "// y\r\n", "/* lead */", "/**/", "/* a\r\nb\rc */", "/* open", "/",
            " ", "  ", "\t", "\n", "\r", "\r\n", "\n\r", "\v", "\f",
            "#", "$", "`", "\\", "\x80", "\xff",
        };
        for (const auto& row : implementation::token_table())
            if (!row.spelling.empty()) p.emplace_back(row.spelling);
        p.emplace_back("<==");
        p.emplace_back("<===");
        p.emplace_back("->>");
        return p;
    }();
    return all;
}

std::string random_text(std::mt19937& random) {
    const auto& p = pieces();
    std::string text;
    const std::size_t count = random() % 40;
    for (std::size_t i = 0; i != count; ++i) {
        if (random() % 50 == 0) text += std::string(200 + random() % 300, static_cast<char>('a' + random() % 3));
        text += p[random() % p.size()];
        if (random() % 2) text += ' ';
    }
    return text;
}

// What one step gave: the token or the error, the stream's state and place.
std::string describe(const lex_token_t& token, std::size_t row) {
    std::ostringstream out;
    out << token.kind.c_str() << " " << token.value.type_info().name() << " ";
    if (token.value.is<double>()) out << token.value.cast<double>();
    else if (token.value.is<name_t>()) out << token.value.cast<name_t>().c_str();
    else if (token.value.is<string_t>()) out << token.value.cast<string_t>().c_str();
    out << " @" << token.position.stream_name() << ":" << token.position.line_number_m << ":"
        << std::streamoff(token.position.line_start_m) << ":" << std::streamoff(token.position.position_m)
        << " row " << row << " fetch " << (token.position.getline_proc_m != nullptr);
    return out.str();
}

std::string describe(const stream_error_t& error) {
    std::ostringstream out;
    out << "error " << error.what();
    for (const auto& position : error.line_position_set())
        out << " @" << position.stream_name() << ":" << position.line_number_m << ":"
            << std::streamoff(position.line_start_m) << ":" << std::streamoff(position.position_m);
    return out.str();
}

// Both lexers, each on its own stream over the same text, driven by the same steps.
struct side_t {
    virtual ~side_t() = default;
    virtual const lex_token_t& get() = 0;
    virtual void putback() = 0;
    virtual std::size_t row() = 0;
    // The row of the token the next get gives, that get not made.
    virtual std::size_t next_row() = 0;
};

template <typename Lexer>
struct lexer_side_t;

template <>
struct lexer_side_t<lex_stream_t> : side_t {
    lex_stream_t lex;
    lexer_side_t(std::istream& in, const line_position_t& start) : lex(in, start) {}
    lexer_side_t(std::string_view text, const line_position_t& start) : lex(text, start) {}
    const lex_token_t& get() override { return lex.get(); }
    void putback() override { lex.putback(); }
    std::size_t row() override { return implementation::token_row(lex); }
    std::size_t next_row() override { return implementation::next_row(lex); }
    void keywords(const keyword_extension_lookup_t& lookup) { lex.set_keyword_extension_lookup(lookup); }
    // The engine's parsers give their own test as a plain function, called without a sync.
    void own_keywords(implementation::own_keyword_lookup_t lookup) { implementation::set_own_keyword_lookup(lex, lookup); }
};

template <>
struct lexer_side_t<test_reference::reference_lexer_t> : side_t {
    test_reference::reference_lexer_t lex;
    lexer_side_t(std::istream& in, const line_position_t& start) : lex(in, start) {}
    const lex_token_t& get() override { return lex.get(); }
    void putback() override { lex.putback(); }
    std::size_t row() override { return lex.row(); }
    // As the parsers looked at the next token before next_row: a get and a put back.
    std::size_t next_row() override {
        lex.get();
        const std::size_t row = lex.row();
        lex.putback();
        return row;
    }
    void keywords(const keyword_extension_lookup_t& lookup) { lex.keyword_lookup_m = lookup; }
    void own_keywords(bool (*lookup)(name_t)) { lex.keyword_lookup_m = lookup; }
};

enum class feed_t { chunks, whole, tied };
// No keywords of a language, a caller's extension lookup, a language's own test.
enum class keywords_t { none, extension, own };

struct run_t {
    std::unique_ptr<chunked_buffer> buffer;
    std::istream in{nullptr};
    std::ostringstream tie_target;
    std::unique_ptr<side_t> side;
    std::vector<std::string> log;

    template <typename Lexer>
    void start(const std::string& text, feed_t feed, unsigned seed, keywords_t keywords) {
        const std::size_t most = feed == feed_t::whole ? text.size() + 1 : 1 + seed % 7;
        buffer = std::make_unique<chunked_buffer>(text, most, seed);
        in.rdbuf(buffer.get());
        if (feed == feed_t::tied) in.tie(&tie_target);
        auto fetch = std::make_shared<line_position_t::getline_proc_impl_t>(
            [](name_t, std::streampos) { return std::string(); });
        const line_position_t start(name_t("random"), seed % 2 ? fetch : nullptr, 3, 7, 0);
        auto made = std::make_unique<lexer_side_t<Lexer>>(in, start);
        if (keywords == keywords_t::extension) made->keywords(&is_morrin_keyword);
        if (keywords == keywords_t::own) made->own_keywords(&is_morrin_keyword);
        side = std::move(made);
    }

    void note() {
        log.back() += " state " + std::to_string(in.rdstate()) + " taken " + std::to_string(buffer->taken());
    }

    // One step: a get, a put back, or a character read from the stream by someone
    // else between two tokens; false after an error.
    bool step(int what) {
        try {
            if (what == 5) {
                log.push_back("next row " + std::to_string(side->next_row()));
            } else if (what == 4) {
                const int c = in.get();
                log.push_back("read " + std::to_string(c));
            } else if (what == 0) {
                side->putback();
                log.push_back("putback");
            } else {
                const lex_token_t& token = side->get();
                log.push_back(describe(token, side->row()));
            }
        } catch (const stream_error_t& error) {
            log.push_back(describe(error));
            note();
            return false;
        } catch (const std::logic_error& error) {
            log.push_back(std::string("logic ") + error.what());
        }
        note();
        return true;
    }
};

// Our lexer and the reference lexer on `rounds` seeded random texts, each on its own
// stream, driven by the same steps (`pick` chooses each from the steps' generator):
// every step must give the same outcome on both.
template <typename Pick>
void compare_with_reference(unsigned texts_seed, int rounds, Pick pick) {
    std::mt19937 random(texts_seed);
    for (int round = 0; round != rounds; ++round) {
        const std::string text = random_text(random);
        const feed_t feed = static_cast<feed_t>(round % 3);
        const unsigned seed = static_cast<unsigned>(random());
        const auto keywords = static_cast<keywords_t>(random() % 3);
        run_t ours, theirs;
        ours.start<lex_stream_t>(text, feed, seed, keywords);
        theirs.start<test_reference::reference_lexer_t>(text, feed, seed, keywords);
        std::mt19937 steps(seed);
        for (int i = 0; i != 80; ++i) {
            const int what = pick(steps);
            const bool go_on = ours.step(what);
            theirs.step(what);
            ASSERT_EQ(ours.log.back(), theirs.log.back())
                << "round " << round << " step " << i << " text " << testing::PrintToString(text);
            if (!go_on || ours.log.back().starts_with("eof")) break;
        }
    }
}

TEST(LexerDifferential, SameTokensErrorsAndStreamAsTheReference) {
    // A quarter put backs, one in twenty a character read by someone else.
    compare_with_reference(20261227, 3000,
                           [](std::mt19937& steps) { return steps() % 20 == 0 ? 4 : static_cast<int>(steps() % 4); });
}

// The look at the next token's row against a get and a put back: seeded steps that mix
// gets, put backs, looks and characters read by someone else.
TEST(LexerDifferential, NextRowIsWhatAGetAndAPutBackFind) {
    compare_with_reference(4711, 2000, [](std::mt19937& steps) {
        const unsigned pick = steps() % 20;
        return pick == 0 ? 4 : pick < 7 ? 5 : static_cast<int>(pick % 4);
    });
}

// The lexer on a text in memory against the reference lexer on a stream over the same
// text: after every get and put back the same token or the same error. Nothing else
// reads the text, so no character is read between two tokens.
TEST(LexerDifferential, TextInMemoryGivesTheTokensAndErrorsOfAStream) {
    std::mt19937 random(20261228);
    for (int round = 0; round != 3000; ++round) {
        const std::string text = random_text(random);
        const unsigned seed = static_cast<unsigned>(random());
        const auto keywords = static_cast<keywords_t>(random() % 3);
        run_t theirs;
        theirs.start<test_reference::reference_lexer_t>(text, static_cast<feed_t>(round % 3), seed, keywords);
        auto fetch = std::make_shared<line_position_t::getline_proc_impl_t>(
            [](name_t, std::streampos) { return std::string(); });
        const line_position_t start(name_t("random"), seed % 2 ? fetch : nullptr, 3, 7, 0);
        const std::string kept = text; // the lexer reads it in place
        lexer_side_t<lex_stream_t> ours{std::string_view(kept), start};
        if (keywords == keywords_t::extension) ours.keywords(&is_morrin_keyword);
        if (keywords == keywords_t::own) ours.own_keywords(&is_morrin_keyword);
        std::mt19937 steps(seed);
        for (int i = 0; i != 80; ++i) {
            const int what = static_cast<int>(steps() % 4);
            std::string mine;
            bool go_on = true;
            try {
                if (what == 0) {
                    ours.putback();
                    mine = "putback";
                } else {
                    const lex_token_t& token = ours.get();
                    mine = describe(token, ours.row());
                }
            } catch (const stream_error_t& error) {
                mine = describe(error);
                go_on = false;
            } catch (const std::logic_error& error) {
                mine = std::string("logic ") + error.what();
            }
            theirs.step(what);
            const std::string& reference = theirs.log.back();
            ASSERT_EQ(mine, reference.substr(0, reference.rfind(" state ")))
                << "round " << round << " step " << i << " text " << testing::PrintToString(text);
            if (!go_on || mine.starts_with("eof")) break;
        }
    }
}

// The parser against the reference parser (the parser as it was before it built arrays
// aside, on the reference lexer): seeded random expression texts, good and broken, read
// into an array without room and into one with room, two expressions in a row, through
// a buffer of one to seven characters a refill. Same token arrays (as values), same
// error texts and positions, same stream state and place afterwards.
template <typename Parser>
std::string parse_twice(const std::string& text, unsigned seed, bool room, array_t& out) {
    chunked_buffer buffer(text, 1 + seed % 7, seed);
    std::istream in(&buffer);
    Parser parser(in, line_position_t("random"));
    if (room) out.reserve(64);
    std::string outcome = "ok";
    try {
        parser.require_expression(out);
        parser.require_expression(out); // a second expression appends to the first
    } catch (const stream_error_t& error) {
        outcome = describe(error);
    }
    return outcome + " state " + std::to_string(in.rdstate()) + " taken " + std::to_string(buffer.taken());
}

// parse_twice on the parser's entry for a text in memory.
std::string parse_text_twice(const std::string& text, bool room, array_t& out) {
    expression_parser parser(std::string_view(text), line_position_t("random"));
    if (room) out.reserve(64);
    try {
        parser.require_expression(out);
        parser.require_expression(out);
    } catch (const stream_error_t& error) {
        return describe(error);
    }
    return "ok";
}

// A random expression of the language, `depth` levels deep at most.
std::string random_expression(std::mt19937& random, int depth) {
    static const char* const leaves[] = {"a", "b1", "1", "2.5", "0x1f", "'s'", "true", "false", "empty", "@n"};
    static const char* const binary[] = {" + ", " - ", " * ", " / ", " % ", " && ", " || ", " == ", " != ", " < ",
                                         " <= ", " > ", " >= ", " << ", " >> ", " & ", " ^ ", " | "};
    static const char* const unary[] = {"-", "!", "~", "+"};
    auto sub = [&] { return random_expression(random, depth - 1); };
    switch (depth <= 0 ? 0 : random() % 10) {
    case 0: case 1: return leaves[random() % std::size(leaves)];
    case 2: case 3: return sub() + binary[random() % std::size(binary)] + sub();
    case 4: return unary[random() % std::size(unary)] + sub();
    case 5: return sub() + " ? " + sub() + " : " + sub();
    case 6: return "(" + sub() + ")";
    case 7: return random() % 2 ? "f(" + sub() + ", " + sub() + ")" : "g(k: " + sub() + ")";
    case 8: return random() % 2 ? "[" + sub() + ", " + sub() + "]" : "{k: " + sub() + ", j: " + sub() + "}";
    default: return random() % 2 ? sub() + "[" + sub() + "]" : sub() + ".m";
    }
}

TEST(ParserDifferential, SameArraysAndErrorsAsTheReference) {
    const std::vector<std::string> parts = {
        "a", "f(", ")", "(", "[", "]", "{", "}", "k: ", ", ", "1", "'s'", " + ", " && ", " || ", " ? ", " : ",
        "!", "-", ".", "[0]", ";", "#", " // c\n", "/* c */", "\n", "@"};
    std::mt19937 random(977);
    for (int round = 0; round != 4000; ++round) {
        // Two expressions, one in three broken by a piece put in somewhere or cut short.
        std::string text = random_expression(random, 4) + " " + random_expression(random, 3);
        if (random() % 3 == 0) {
            const std::size_t at = random() % (text.size() + 1);
            if (random() % 2) text.insert(at, parts[random() % parts.size()]);
            else text.resize(at);
        }
        const unsigned seed = static_cast<unsigned>(random());
        for (const bool room : {false, true}) {
            array_t ours, theirs;
            const std::string our_outcome = parse_twice<expression_parser>(text, seed, room, ours);
            const std::string their_outcome = parse_twice<test_reference::reference_parser_t>(text, seed, room, theirs);
            ASSERT_EQ(our_outcome, their_outcome) << testing::PrintToString(text);
            ASSERT_TRUE(ours == theirs) << testing::PrintToString(text);
            // The same text in memory: the same arrays and errors (there is no stream).
            array_t in_memory;
            const std::string memory_outcome = parse_text_twice(text, room, in_memory);
            ASSERT_EQ(memory_outcome, their_outcome.substr(0, their_outcome.rfind(" state ")))
                << testing::PrintToString(text);
            ASSERT_TRUE(in_memory == theirs) << testing::PrintToString(text);
        }
    }
}

} // namespace
