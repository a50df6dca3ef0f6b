// The lexer as it was before it read its stream's buffer as a span: kept here as
// the reference the lexer's differential test compares the lexer with, token by
// token, error by error, and the stream's state after each token.
#pragma once

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <istream>
#include <stdexcept>
#include <string>

#include <brantel/lex_stream.hpp>
#include <brantel/stream_error.hpp>
#include <brantel/string.hpp>

namespace test_reference {

using namespace brantel;

// Recognised besides the rows of the table.
constexpr implementation::token_row_t define_row = {is_k, "<==", "define"};

// The words that are keywords in every language, sorted by text.
constexpr const char* keyword_table[] = {"empty", "false", "true"};

// Operator recognition, indexed by the first character: the spellings that
// begin with it, longest first.
struct operator_tables_t {
    std::array<std::array<const implementation::token_row_t*, 4>, 256> by_first{};
    std::array<bool, 256> longer{}; // some spelling longer than one character begins with it

    operator_tables_t() {
        auto add = [this](const implementation::token_row_t& row) {
            auto& slot = by_first[static_cast<unsigned char>(row.spelling[0])];
            auto at = std::find(slot.begin(), slot.end(), nullptr);
            if (at == slot.end()) throw std::logic_error("lex_stream_t: token table overflow");
            *at = &row;
            if (row.spelling.size() > 1) longer[static_cast<unsigned char>(row.spelling[0])] = true;
            std::sort(slot.begin(), at + 1, [](auto* a, auto* b) { return a->spelling.size() > b->spelling.size(); });
        };
        for (const auto& row : brantel::implementation::token_table())
            if (!row.spelling.empty()) add(row);
        add(define_row);
    }
};

inline const operator_tables_t& reference_operator_tables() {
    static const operator_tables_t tables;
    return tables;
}

// The row number the lexer reports: the table's size for "<==".
inline std::size_t row_index(const implementation::token_row_t* row) {
    const auto table = brantel::implementation::token_table();
    return row == &define_row ? table.size() : static_cast<std::size_t>(row - table.data());
}

constexpr bool keyword_start(char c) { return c == 'e' || c == 'f' || c == 't'; }
static_assert(std::all_of(std::begin(keyword_table), std::end(keyword_table),
                          [](const char* word) { return keyword_start(word[0]); }));

inline bool is_keyword_text(const char* word) {
    if (!keyword_start(*word)) return false; // no keyword begins otherwise
    auto at = std::lower_bound(std::begin(keyword_table), std::end(keyword_table), word,
                               [](const char* a, const char* b) { return std::strcmp(a, b) < 0; });
    return at != std::end(keyword_table) && std::strcmp(*at, word) == 0;
}

// Character classes of the "C" locale for 0 to 127; nothing from 128 on.
inline bool is_space(int c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
inline bool is_digit(int c) { return c >= '0' && c <= '9'; }
inline bool is_letter(int c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
inline bool is_word_start(int c) { return is_letter(c) || c == '_'; }
inline bool is_word_char(int c) { return is_word_start(c) || is_digit(c); }
inline int hex_value(int c) {
    if (is_digit(c)) return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

constexpr int end_of_stream = -1;


class reference_lexer_t {
public:
    reference_lexer_t(std::istream& in, const line_position_t& position) : in_m(in), position_m(position) {
        in_m.unsetf(std::ios_base::skipws);
    }

    const lex_token_t& get() {
        if (waiting_m != 0) {
            read_m = (write_m + ring_m.size() - waiting_m--) % ring_m.size();
            return ring_m[read_m].token;
        }

        check_stream();
        skip_space();
        start_token();
        const int c = take();
        if (c == end_of_stream)
            add_token(eof_k, any_regular_t());
        else
            parse_token(static_cast<char>(c));
        read_m = (write_m + ring_m.size() - 1) % ring_m.size();
        return ring_m[read_m].token;
    }

    void putback() {
        if (waiting_m == ring_m.size() || waiting_m == produced_m)
            throw std::logic_error("lex_stream_t: no token to put back");
        ++waiting_m;
    }

    std::size_t row() const { return ring_m[read_m].row; }

    keyword_extension_lookup_t keyword_lookup_m;

private:
    // -- characters ---------------------------------------------------------

    // The next character without taking it.
    int peek() {
        if (pending_count_m != 0) return static_cast<unsigned char>(pending_m[pending_count_m - 1]);
        const int c = read();
        if (c == end_of_stream) return end_of_stream;
        pending_m[pending_count_m++] = static_cast<char>(c);
        return c;
    }

    // The stream is asked once per token whether its buffer may be read
    // directly; nothing but the lexer's own reads changes its state meanwhile.
    void check_stream() {
        direct_m = in_m.rdstate() == std::ios_base::goodbit && !in_m.tie() ? in_m.rdbuf() : nullptr;
    }

    // One character from the stream, as std::istream::get takes it: from the
    // buffer directly while the stream is good and tied to no other stream,
    // with the same state bits at the end and on a failing buffer.
    int read() {
        if (!direct_m) {
            const auto c = in_m.get();
            return in_m ? static_cast<unsigned char>(c) : end_of_stream;
        }
        std::streambuf::int_type c;
        try {
            c = direct_m->sbumpc();
        } catch (...) {
            direct_m = nullptr;
            if (!(in_m.exceptions() & std::ios_base::badbit)) {
                in_m.setstate(std::ios_base::badbit);
                return end_of_stream;
            }
            try {
                in_m.setstate(std::ios_base::badbit);
            } catch (const std::ios_base::failure&) {
            }
            throw;
        }
        if (std::streambuf::traits_type::eq_int_type(c, std::streambuf::traits_type::eof())) {
            direct_m = nullptr;
            in_m.setstate(std::ios_base::eofbit | std::ios_base::failbit);
            return end_of_stream;
        }
        return static_cast<unsigned char>(std::streambuf::traits_type::to_char_type(c));
    }

    // Takes the next character, counting it and any line end it makes.
    int take() {
        const int c = peek();
        if (c == end_of_stream) return c;
        return consume(c);
    }

    // Takes the character peek has just given (not the end), counting it.
    int consume(int c) {
        --pending_count_m;
        ++counter_m;
        if (c == '\r' || (c == '\n' && !after_return_m)) {
            ++line_number_m;
            line_start_m = counter_m;
        } else if (c == '\n') {
            line_start_m = counter_m; // the line feed of a carriage return and line feed
        }
        after_return_m = c == '\r';
        return c;
    }

    // Takes the character peek has just given, known to be no line end.
    char take_peeked(int c) {
        --pending_count_m;
        ++counter_m;
        after_return_m = false;
        return static_cast<char>(c);
    }

    // Puts back a character just taken that is no line end.
    void untake(char c) {
        if (pending_count_m == pending_m.size()) throw std::logic_error("lex_stream_t: put-back stack full");
        pending_m[pending_count_m++] = c;
        --counter_m;
        after_return_m = false;
    }

    bool take_if(char c) {
        if (peek() != static_cast<unsigned char>(c)) return false;
        take();
        return true;
    }

    void skip_space() {
        for (int c = peek(); is_space(c); c = peek()) consume(c);
    }

    // -- tokens -------------------------------------------------------------

    void start_token() {
        token_line_m = line_number_m;
        token_line_start_m = line_start_m;
        token_position_m = counter_m;
    }

    line_position_t token_position() const {
        line_position_t result = position_m;
        result.line_number_m = token_line_m;
        result.line_start_m = token_line_start_m;
        result.position_m = token_position_m;
        return result;
    }

    [[noreturn]] void fail(const char* message) const { throw_parser_exception(message, token_position()); }

    // The slots keep the stream name and the line-fetch callback from the
    // start; a token sets only its line and place.
    void add_token(name_t kind, any_regular_t value, std::size_t row = 0) {
        slot_t& slot = ring_m[write_m];
        slot.row = static_cast<std::uint8_t>(row);
        lex_token_t& token = slot.token;
        token.kind = kind;
        token.value = std::move(value);
        token.position.line_number_m = token_line_m;
        token.position.line_start_m = token_line_start_m;
        token.position.position_m = token_position_m;
        write_m = (write_m + 1) % ring_m.size();
        produced_m = std::min(produced_m + 1, ring_m.size());
    }

    // The recognisers, in the order they are tried on the first character of a
    // token; each begins with a test of that character, so the character's class
    // picks the first one that can accept it.
    void parse_token(char c) {
        if (is_word_start(c)) {
            is_word(c);
        } else if (is_digit(c)) {
            if (!is_hex_number(c)) is_number(c);
        } else if (!is_comment(c) && !is_string(c)) {
            is_operator(c);
        }
    }

    // "0x" or "0X" followed by at least one hexadecimal digit.
    bool is_hex_number(char c) {
        if (c != '0' || (peek() != 'x' && peek() != 'X')) return false;
        const char x = static_cast<char>(take());
        if (hex_value(peek()) < 0) {
            untake(x);
            return false;
        }
        std::uint64_t value = 0;
        while (hex_value(peek()) >= 0) value = value * 16 + static_cast<std::uint64_t>(hex_value(take()));
        add_token(number_k, any_regular_t(static_cast<double>(value)));
        return true;
    }

    // Digits and "." read as one double in the classic notation; what the
    // reading leaves (a second "." and what follows) is dropped.
    bool is_number(char c) {
        if (!is_digit(c)) return false;
        buffer_m.assign(1, c);
        for (int d = peek(); is_digit(d) || d == '.'; d = peek()) buffer_m.push_back(take_peeked(d));
        double value = 0;
        if (small_decimal(value)) {
            add_token(number_k, any_regular_t(value));
            return true;
        }
        const auto [end, error] = std::from_chars(buffer_m.data(), buffer_m.data() + buffer_m.size(), value);
        if (error == std::errc::result_out_of_range) {
            // Too many digits for a double: overflow gives infinity, underflow zero.
            const auto integer_end = std::find(buffer_m.begin(), buffer_m.end(), '.');
            const bool large = std::any_of(buffer_m.begin(), integer_end, [](char d) { return d != '0'; });
            value = large ? HUGE_VAL : 0.0;
        }
        add_token(number_k, any_regular_t(value));
        return true;
    }

    // The buffer's digits with at most one "." as a double, when the digits
    // make an integer below 2^53 and the fraction has at most 22 digits: both
    // are exact doubles, so one division rounds as reading the text does.
    bool small_decimal(double& value) const {
        static constexpr double powers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                            1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
        std::uint64_t digits = 0;
        std::size_t fraction = 0, count = 0;
        bool dot = false;
        for (const char d : buffer_m) {
            if (d == '.') {
                if (dot) break; // a second "." ends what is read
                dot = true;
                continue;
            }
            if (++count > 15) return false;
            digits = digits * 10 + static_cast<std::uint64_t>(d - '0');
            if (dot) ++fraction;
        }
        if (fraction >= std::size(powers)) return false;
        value = static_cast<double>(digits) / powers[fraction];
        return true;
    }

    bool is_word(char c) {
        if (!is_word_start(c)) return false;
        buffer_m.assign(1, c);
        for (int d = peek(); is_word_char(d); d = peek()) buffer_m.push_back(take_peeked(d));
        const name_t word{std::string_view(buffer_m)};
        const bool keyword = is_keyword_text(buffer_m.c_str()) || (keyword_lookup_m && keyword_lookup_m(word));
        add_token(keyword ? keyword_k : identifier_k, any_regular_t(word));
        return true;
    }

    bool is_comment(char c) {
        if (c != '/' || (peek() != '/' && peek() != '*')) return false;
        buffer_m.clear();
        if (take() == '/') {
            for (int d = take(); d != end_of_stream && d != '\n'; d = take()) {
                if (d == '\r') {
                    take_if('\n');
                    break;
                }
                buffer_m.push_back(static_cast<char>(d));
            }
            add_token(trail_comment_k, any_regular_t(string_t(buffer_m)));
            return true;
        }
        for (;;) {
            const int d = take();
            if (d == end_of_stream) fail("Unexpected EOF in comment.");
            if (d == '*' && take_if('/')) break;
            if (d == '\r') {
                take_if('\n');
                buffer_m.push_back('\n');
            } else {
                buffer_m.push_back(static_cast<char>(d));
            }
        }
        add_token(lead_comment_k, any_regular_t(string_t(buffer_m)));
        return true;
    }

    // One or more quoted literals separated by white space only.
    bool is_string(char c) {
        if (c != '\'' && c != '"') return false;
        buffer_m.clear();
        for (int quote = c;;) {
            for (int d = take(); d != quote; d = take()) {
                if (d == end_of_stream) fail("Unexpected EOF in string.");
                buffer_m.push_back(static_cast<char>(d));
            }
            skip_space();
            quote = peek();
            if (quote != '\'' && quote != '"') break;
            take();
        }
        add_token(string_k, any_regular_t(string_t(buffer_m)));
        return true;
    }

    // The longest spelling of the token table that the characters make.
    void is_operator(char c) {
        const auto& tables = reference_operator_tables();
        const auto& candidates = tables.by_first[static_cast<unsigned char>(c)];
        if (!tables.longer[static_cast<unsigned char>(c)]) {
            // One character, one row, or none.
            const auto* row = candidates[0];
            if (!row) fail("Syntax Error");
            add_token(row->kind, any_regular_t(), row_index(row));
            return;
        }
        auto row_of = [&](std::string_view spelling) -> const implementation::token_row_t* {
            for (const auto* row : candidates)
                if (row && row->spelling == spelling) return row;
            return nullptr;
        };
        auto extends = [&](std::string_view so_far, int next) {
            return std::any_of(candidates.begin(), candidates.end(), [&](const auto* row) {
                return row && row->spelling.size() > so_far.size() && row->spelling.starts_with(so_far) &&
                       row->spelling[so_far.size()] == static_cast<char>(next);
            });
        };

        char taken[3] = {c};
        std::size_t count = 1;
        const auto* best = row_of({taken, count});
        std::size_t best_count = count;
        while (count < std::size(taken) && peek() != end_of_stream && extends({taken, count}, peek())) {
            taken[count++] = static_cast<char>(take());
            if (const auto* row = row_of({taken, count})) {
                best = row;
                best_count = count;
            }
        }
        if (!best) fail("Syntax Error");
        while (count > best_count) untake(taken[--count]);
        add_token(best->kind, any_regular_t(),
                  row_index(best));
    }

    std::istream& in_m;
    std::streambuf* direct_m = nullptr; // the buffer read directly, or null to read through the stream
    std::array<char, 4> pending_m{}; // characters put back, read before the stream
    std::size_t pending_count_m = 0;
    std::streamoff counter_m = 1;
    bool after_return_m = false;

    line_position_t position_m; // stream name and line-fetch callback of every token
    int line_number_m = position_m.line_number_m;
    std::streamoff line_start_m = position_m.line_start_m;
    int token_line_m = 0;
    std::streamoff token_line_start_m = 0;
    std::streamoff token_position_m = 0;

    std::string buffer_m;

    struct slot_t {
        lex_token_t token;
        std::uint8_t row = 0; // the token table row, one past its end for "<==", 0 for no operator
    };
    std::array<slot_t, 2> ring_m{slot_t{{{}, {}, position_m}}, slot_t{{{}, {}, position_m}}};
    std::size_t read_m = 0;     // the slot of the token the last get gave
    std::size_t write_m = 0;    // the slot the next new token goes to
    std::size_t waiting_m = 0;  // tokens put back and not read again
    std::size_t produced_m = 0; // tokens in the ring, at most its size
};


} // namespace test_reference
