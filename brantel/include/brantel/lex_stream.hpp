// The lexer of the expression, sheet and layout languages.
//
// lex_stream_t reads a character stream once and hands out tokens: a kind (a
// name), a value (numbers, strings, names of identifiers and keywords,
// comment texts; empty for operators and punctuation) and the position where
// the token begins. One lexer serves every language of the engine; a language
// adds its own keywords through a keyword-extension lookup.
//
// Lexical rules:
//   - white space is the "C" set (blank, tab, line feed, vertical tab, form
//     feed, carriage return); a line feed, a carriage return, or a carriage
//     return followed by a line feed is one line end;
//   - numbers: decimal digits and "." (read as one double, "1.2.3" is 1.2),
//     or "0x"/"0X" and hexadecimal digits; no sign, no exponent;
//   - identifiers: a letter or "_", then letters, digits and "_"; "empty",
//     "true" and "false" and the words the extension lookup accepts are
//     keywords;
//   - strings: between single or between double quotes, no escapes;
//     adjacent literals separated only by white space join into one token;
//   - comments: "//" to the end of the line, "/*" to "*/";
//   - operators and punctuation: the token table in lex_stream.cpp, matched
//     longest first ("<==" before "<=" before "<");
//   - bytes from 128 on start no token outside strings and comments.
//
// Positions: character positions count from 1 at the start of the stream
// (the counter starts at 1 and rises by one per character); a line's start
// is the counter value just after the line end before it. A token carries
// the line number and line start of the line on which it begins.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <span>
#include <string_view>

#include <brantel/any_regular.hpp>
#include <brantel/line_position.hpp>
#include <brantel/name.hpp>

namespace brantel {

// Token kinds that carry a value.
inline constexpr static_name_t number_k{"number"};               // double
inline constexpr static_name_t identifier_k{"identifier"};       // name
inline constexpr static_name_t keyword_k{"keyword"};             // name (the word itself)
inline constexpr static_name_t string_k{"string"};               // string_t, adjacent literals joined
inline constexpr static_name_t lead_comment_k{"lead_comment"};   // string_t of a /* */ comment
inline constexpr static_name_t trail_comment_k{"trail_comment"}; // string_t of a // comment
inline constexpr static_name_t eof_k{"eof"};                     // empty: the end of the stream

// Operator and punctuation kinds (their spellings are in the token table).
inline constexpr static_name_t empty_k{"empty"};
inline constexpr static_name_t equal_k{".equal"};
inline constexpr static_name_t and_k{".and"};
inline constexpr static_name_t or_k{".or"};
inline constexpr static_name_t less_equal_k{".less_equal"};
inline constexpr static_name_t greater_equal_k{".greater_equal"};
inline constexpr static_name_t not_equal_k{".not_equal"};
inline constexpr static_name_t add_k{".add"};
inline constexpr static_name_t subtract_k{".subtract"};
inline constexpr static_name_t multiply_k{".multiply"};
inline constexpr static_name_t divide_k{".divide"};
inline constexpr static_name_t modulus_k{".modulus"};
inline constexpr static_name_t question_k{"question"};
inline constexpr static_name_t colon_k{"colon"};
inline constexpr static_name_t semicolon_k{"semicolon"};
inline constexpr static_name_t assign_k{"assign"};
inline constexpr static_name_t not_k{".not"};
inline constexpr static_name_t open_brace_k{"open_brace"};
inline constexpr static_name_t close_brace_k{"close_brace"};
inline constexpr static_name_t less_k{".less"};
inline constexpr static_name_t greater_k{".greater"};
inline constexpr static_name_t open_parenthesis_k{"open_parenthesis"};
inline constexpr static_name_t close_parenthesis_k{"close_parenthesis"};
inline constexpr static_name_t at_k{".at"};
inline constexpr static_name_t open_bracket_k{"open_bracket"};
inline constexpr static_name_t close_bracket_k{"close_bracket"};
inline constexpr static_name_t comma_k{"comma"};
inline constexpr static_name_t dot_k{"dot"};
inline constexpr static_name_t to_k{".to"};
inline constexpr static_name_t bitwise_and_k{".bitwise_and"};
inline constexpr static_name_t bitwise_xor_k{".bitwise_xor"};
inline constexpr static_name_t bitwise_or_k{".bitwise_or"};
inline constexpr static_name_t bitwise_rshift_k{".bitwise_rshift"};
inline constexpr static_name_t bitwise_lshift_k{".bitwise_lshift"};
inline constexpr static_name_t bitwise_negate_k{".bitwise_negate"};
inline constexpr static_name_t is_k{".is"}; // "<==", the define token of the sheet and layout languages

struct lex_token_t {
    name_t kind;
    any_regular_t value;
    line_position_t position;
};

// A language's keyword test: true when the word is one of its keywords.
using keyword_extension_lookup_t = std::function<bool(name_t)>;

class lex_stream_t;

namespace implementation {
// For the engine's parsers: the row of the token table (token_table below) of
// the token the last get gave; the table's size for "<==", 0 for a token that
// is no operator or punctuation.
inline std::size_t token_row(const lex_stream_t& lex);

// For the engine's parsers: the row (as token_row gives it) of the token the next get
// will give, as a get followed by a putback finds it; without a call when that token
// has been put back.
inline std::size_t next_row(lex_stream_t& lex);

// For the engine's parsers: a language's own keyword test, a plain function of the
// word that needs no look at the stream; it replaces the extension lookup (and a
// later extension lookup replaces it).
using own_keyword_lookup_t = bool (*)(name_t);
void set_own_keyword_lookup(lex_stream_t& lex, own_keyword_lookup_t lookup);

// The last two tokens made, kept by the stream so that a token put back is read
// again without a call.
struct token_ring_t {
    struct slot_t {
        lex_token_t token;
        std::uint8_t row = 0; // the token table row, one past its end for "<==", 0 for no operator
    };
    std::array<slot_t, 2> slots;
    std::uint8_t read = 0;     // the slot of the token the last get gave
    std::uint8_t write = 0;    // the slot the next new token goes to
    std::uint8_t waiting = 0;  // tokens put back and not read again
    std::uint8_t produced = 0; // tokens in the ring, at most its size
};
} // namespace implementation

class lex_stream_t {
public:
    // Reads `in` from its current place; `position` names the stream and gives
    // the line number and line start to count from.
    lex_stream_t(std::istream& in, const line_position_t& position);
    // Reads a text already in memory, which must outlive the lexer: the same tokens,
    // errors and positions as a stream over the same characters, without a stream.
    lex_stream_t(std::string_view text, const line_position_t& position);
    ~lex_stream_t();
    lex_stream_t(const lex_stream_t&) = delete;
    lex_stream_t& operator=(const lex_stream_t&) = delete;

    // The next token; the reference stays valid until the next call. At the
    // end of the stream every call gives an "eof" token.
    const lex_token_t& get() {
        if (ring_m.waiting != 0) {
            ring_m.read = static_cast<std::uint8_t>((ring_m.write + 2 - ring_m.waiting--) & 1);
            return ring_m.slots[ring_m.read].token;
        }
        return lex();
    }
    // The next get returns the last token again; at most two in a row.
    void putback() {
        if (ring_m.waiting == ring_m.slots.size() || ring_m.waiting == ring_m.produced) refuse_putback();
        ++ring_m.waiting;
    }
    // Where the next token begins (a get followed by a putback).
    line_position_t next_position();

    void set_keyword_extension_lookup(const keyword_extension_lookup_t& lookup);

    class implementation_t;

private:
    friend std::size_t implementation::token_row(const lex_stream_t& lex);
    friend std::size_t implementation::next_row(lex_stream_t& lex);
    friend void implementation::set_own_keyword_lookup(lex_stream_t& lex, implementation::own_keyword_lookup_t lookup);
    const lex_token_t& lex(); // a new token from the characters
    [[noreturn]] static void refuse_putback();

    implementation::token_ring_t ring_m;
    std::unique_ptr<implementation_t> object_m;
};

inline std::size_t implementation::token_row(const lex_stream_t& lex) { return lex.ring_m.slots[lex.ring_m.read].row; }

inline std::size_t implementation::next_row(lex_stream_t& lex) {
    if (lex.ring_m.waiting == 0) {
        lex.get();
        lex.putback();
    }
    return lex.ring_m.slots[(lex.ring_m.write + 2 - lex.ring_m.waiting) & 1].row;
}

namespace implementation {

// One row of the operator and punctuation table.
struct token_row_t {
    name_t kind;
    std::string_view spelling; // empty for the placeholder row 0
    const char* meaning;
};

// The 35 rows, in row order; row 0 is a placeholder no character produces.
std::span<const token_row_t> token_table();

} // namespace implementation
} // namespace brantel
