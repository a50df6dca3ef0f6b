// The lexer: characters to tokens.
#include <brantel/lex_stream.hpp>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <istream>
#include <limits>
#include <stdexcept>
#include <string>

#include <brantel/config.hpp>
#include <brantel/stream_error.hpp>
#include <brantel/string.hpp>

namespace brantel {
namespace {

// Operators and punctuation, one row a token. The row numbers are part of the
// table: row 0 is a placeholder that no character produces.
constexpr implementation::token_row_t token_rows[] = {
    {empty_k,             "",   "placeholder"},                       //  0
    {equal_k,             "==", "equal"},                             //  1
    {and_k,               "&&", "logical and, right operand lazy"},   //  2
    {or_k,                "||", "logical or, right operand lazy"},    //  3
    {less_equal_k,        "<=", "less or equal"},                     //  4
    {greater_equal_k,     ">=", "greater or equal"},                  //  5
    {not_equal_k,         "!=", "not equal"},                         //  6
    {add_k,               "+",  "addition, or unary plus"},           //  7
    {subtract_k,          "-",  "subtraction, or unary minus"},       //  8
    {multiply_k,          "*",  "multiplication"},                    //  9
    {divide_k,            "/",  "division"},                          // 10
    {modulus_k,           "%",  "remainder"},                         // 11
    {question_k,          "?",  "condition of a conditional"},        // 12
    {colon_k,             ":",  "branch separator, key separator"},   // 13
    {semicolon_k,         ";",  "end of a declaration"},              // 14
    {assign_k,            "=",  "assignment"},                        // 15
    {not_k,               "!",  "logical not"},                       // 16
    {open_brace_k,        "{",  "opens a dictionary or a block"},     // 17
    {close_brace_k,       "}",  "closes a dictionary or a block"},    // 18
    {less_k,              "<",  "less"},                              // 19
    {greater_k,           ">",  "greater"},                           // 20
    {open_parenthesis_k,  "(",  "opens a group or an argument list"}, // 21
    {close_parenthesis_k, ")",  "closes a group or an argument list"},// 22
    {at_k,                "@",  "name literal"},                      // 23
    {open_bracket_k,      "[",  "opens an array or an index"},        // 24
    {close_bracket_k,     "]",  "closes an array or an index"},       // 25
    {comma_k,             ",",  "list separator"},                    // 26
    {dot_k,               ".",  "member access"},                     // 27
    {to_k,                "->", "arrow"},                             // 28
    {bitwise_and_k,       "&",  "bitwise and"},                       // 29
    {bitwise_xor_k,       "^",  "bitwise exclusive or"},              // 30
    {bitwise_or_k,        "|",  "bitwise or"},                        // 31
    {bitwise_rshift_k,    ">>", "shift right"},                       // 32
    {bitwise_lshift_k,    "<<", "shift left"},                        // 33
    {bitwise_negate_k,    "~",  "bitwise not"},                       // 34
};
static_assert(std::size(token_rows) == 35);

// Recognised besides the rows of the table.
constexpr implementation::token_row_t define_row = {is_k, "<==", "define"};

// The words that are keywords in every language, sorted by text.
constexpr std::string_view keyword_table[] = {"empty", "false", "true"};

// Operator recognition, indexed by the first character: the spellings that
// begin with it, longest first.
struct operator_tables_t {
    std::array<std::array<const implementation::token_row_t*, 4>, 256> by_first{};
    std::array<bool, 256> longer{}; // some spelling longer than one character begins with it
    std::array<const implementation::token_row_t*, 256> single{}; // the one-character spelling
    // The two-character spellings that begin with the character, each with the one
    // three-character spelling that begins with it, if any. No spelling is longer.
    struct pair_t {
        char second = 0;
        const implementation::token_row_t* row = nullptr;
        char third = 0;
        const implementation::token_row_t* triple = nullptr; // null: none
    };
    std::array<std::array<pair_t, 4>, 256> pairs{};
    std::array<std::uint8_t, 256> pair_count{};

    // The pair of `first` whose second character is `second`, or null.
    constexpr const pair_t* pair(unsigned char first, char second) const {
        const auto& list = pairs[first];
        for (std::size_t i = 0; i != pair_count[first]; ++i)
            if (list[i].second == second) return &list[i];
        return nullptr;
    }

    constexpr operator_tables_t() {
        auto add = [this](const implementation::token_row_t& row) {
            auto& slot = by_first[static_cast<unsigned char>(row.spelling[0])];
            auto at = std::find(slot.begin(), slot.end(), nullptr);
            if (at == slot.end()) throw std::logic_error("lex_stream_t: token table overflow");
            *at = &row;
            const auto first = static_cast<unsigned char>(row.spelling[0]);
            if (row.spelling.size() == 1) single[first] = &row;
            if (row.spelling.size() > 1) longer[first] = true;
            std::sort(slot.begin(), at + 1, [](auto* a, auto* b) { return a->spelling.size() > b->spelling.size(); });
        };
        for (const auto& row : token_rows)
            if (!row.spelling.empty()) add(row);
        add(define_row);
        // The pairs first, then the three-character spellings that extend them.
        auto add_longer = [this](const implementation::token_row_t& row, std::size_t size) {
            const std::string_view spelling = row.spelling;
            if (spelling.size() > 3) throw std::logic_error("lex_stream_t: spelling too long");
            if (spelling.size() != size) return;
            const auto first = static_cast<unsigned char>(spelling[0]);
            if (size == 2) {
                if (pair_count[first] == pairs[first].size()) throw std::logic_error("lex_stream_t: token table overflow");
                pairs[first][pair_count[first]++] = {spelling[1], &row, 0, nullptr};
                return;
            }
            for (std::size_t i = 0; i != pair_count[first]; ++i) {
                pair_t& extended = pairs[first][i];
                if (extended.second != spelling[1]) continue;
                if (extended.triple) throw std::logic_error("lex_stream_t: token table overflow");
                extended.third = spelling[2];
                extended.triple = &row;
            }
        };
        for (std::size_t size : {2, 3}) {
            for (const auto& row : token_rows) add_longer(row, size);
            add_longer(define_row, size);
        }
        // The recogniser relies on this: what begins a spelling is a spelling.
        auto is_spelling = [](std::string_view text) {
            if (text == define_row.spelling) return true;
            return std::any_of(std::begin(token_rows), std::end(token_rows),
                               [&](const auto& row) { return row.spelling == text; });
        };
        for (const auto& row : token_rows)
            for (std::size_t n = 1; n < row.spelling.size(); ++n)
                if (!is_spelling(row.spelling.substr(0, n))) throw std::logic_error("lex_stream_t: prefix missing");
        for (std::size_t n = 1; n < define_row.spelling.size(); ++n)
            if (!is_spelling(define_row.spelling.substr(0, n))) throw std::logic_error("lex_stream_t: prefix missing");
    }
};

// Built by the compiler: no guard to test on each use.
constexpr operator_tables_t operator_tables_v;
constexpr const operator_tables_t& operator_tables() { return operator_tables_v; }

constexpr bool keyword_start(char c) { return c == 'e' || c == 'f' || c == 't'; }
static_assert(std::all_of(std::begin(keyword_table), std::end(keyword_table),
                          [](std::string_view word) { return keyword_start(word[0]); }));

bool is_keyword_text(std::string_view word) {
    if (!keyword_start(word[0])) return false; // no keyword begins otherwise
    return std::find(std::begin(keyword_table), std::end(keyword_table), word) != std::end(keyword_table);
}

// Character classes of the "C" locale for 0 to 127; nothing from 128 on, nothing
// for the end of the stream (-1) or a negative char.
enum char_class_t : std::uint8_t { space_class = 1, digit_class = 2, word_start_class = 4 };
constexpr std::array<std::uint8_t, 256> char_classes = [] {
    std::array<std::uint8_t, 256> classes{};
    for (int c = 0; c != 128; ++c) {
        if (c == ' ' || (c >= '\t' && c <= '\r')) classes[c] |= space_class;
        if (c >= '0' && c <= '9') classes[c] |= digit_class;
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_') classes[c] |= word_start_class;
    }
    return classes;
}();
bool in_class(int c, std::uint8_t classes) {
    return static_cast<unsigned>(c) < char_classes.size() && (char_classes[static_cast<unsigned>(c)] & classes) != 0;
}
bool is_space(int c) { return in_class(c, space_class); }
bool is_digit(int c) { return in_class(c, digit_class); }
bool is_word_start(int c) { return in_class(c, word_start_class); }
bool is_word_char(int c) { return in_class(c, word_start_class | digit_class); }
int hex_value(int c) {
    if (is_digit(c)) return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

constexpr int end_of_stream = -1;

// The get area of a stream buffer, read and advanced as sbumpc does it: the lexer
// reads a span of the buffer's characters and moves the buffer's place past what it
// has read before anything else can look at the buffer.
struct get_area_t : std::streambuf {
    static const char* next(std::streambuf* buffer) { return (buffer->*&get_area_t::gptr)(); }
    static const char* end(std::streambuf* buffer) { return (buffer->*&get_area_t::egptr)(); }
    static void advance(std::streambuf* buffer, std::ptrdiff_t count) {
        constexpr std::ptrdiff_t step = std::numeric_limits<int>::max();
        while (count > step) [[unlikely]] {
            (buffer->*&get_area_t::gbump)(static_cast<int>(step));
            count -= step;
        }
        (buffer->*&get_area_t::gbump)(static_cast<int>(count));
    }
};

} // namespace

std::span<const implementation::token_row_t> implementation::token_table() { return token_rows; }

class lex_stream_t::implementation_t {
public:
    implementation_t(std::istream& in, const line_position_t& position, implementation::token_ring_t& ring)
        : in_m(&in), ios_m(&in), position_m(position), ring_m(ring) {
        in_m->unsetf(std::ios_base::skipws);
    }

    // A text in memory: the window is the whole text from the start, and its end is the
    // end of the characters; there is no buffer whose place to move.
    implementation_t(std::string_view text, const line_position_t& position, implementation::token_ring_t& ring)
        : memory_m(true), base_m(text.data()), next_m(text.data()), end_m(text.data() + text.size()),
          position_m(position), ring_m(ring) {}

    // Where a token begins: its line, the line's start and its place. A token read from
    // the window keeps it in registers; the character path, whose tokens may span lines
    // and whose errors stand at the token's start, in the members below (start_token).
    struct token_start_t {
        int line;
        std::streamoff line_start;
        std::streamoff position;
    };

    // A new token from the characters; in line in the stream's lex, its one caller.
    // Made once for each kind of source, so that the tests of which it is fold away.
    BRANTEL_ALWAYS_INLINE const lex_token_t& lex() { return memory_m ? lex_from<true>() : lex_from<false>(); }
    template <bool Memory>
    BRANTEL_ALWAYS_INLINE const lex_token_t& lex_from() {
#if defined(__GNUC__) || defined(__clang__)
        if (memory_m != Memory) __builtin_unreachable();
#elif defined(_MSC_VER)
        __assume(memory_m == Memory);
#endif
        if constexpr (!Memory) check_stream(); // which a text in memory has no need of
        const bool ready = skip_blanks();
        if (!token_in_window<Memory>(ready)) {
            start_token();
            const int c = take();
            if (c == end_of_stream)
                add_token(eof_k, any_regular_t());
            else
                parse_token(static_cast<char>(c));
        }
        if constexpr (!Memory) sync(); // see sync
        return *made_m; // add_token made it the one read
    }

    keyword_extension_lookup_t keyword_lookup_m;
    implementation::own_keyword_lookup_t own_lookup_m = nullptr; // set only while keyword_lookup_m is empty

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
        if (memory_m) return; // the window is the text, and nothing else reads it
        std::streambuf* direct = ios_m->rdstate() == std::ios_base::goodbit && !ios_m->tie() ? ios_m->rdbuf() : nullptr;
        if (next_m < base_m) {
            // The character held in the window is still there while nothing has moved
            // the buffer since; otherwise it is put back as peek would have kept it.
            if (direct && direct == direct_m && get_area_t::next(direct) == base_m) {
                end_m = get_area_t::end(direct);
                return;
            }
            pending_m[pending_count_m++] = held_m;
        }
        direct_m = direct;
        open_window();
    }

    // The characters of the buffer's get area from its place on, read without a
    // call into the buffer.
    void open_window() {
        if (direct_m) {
            base_m = next_m = get_area_t::next(direct_m);
            end_m = get_area_t::end(direct_m);
        } else {
            base_m = next_m = end_m = nullptr;
        }
    }

    // Moves the buffer's place past the characters read from the window, so that
    // the stream stands where reading them one by one would have left it. A
    // character that ended a word or number is held in the window (next_m is
    // before base_m): taken from the buffer, as peek takes it, and read from the
    // window again by the next token.
    // A text in memory has no buffer place to move (and base_m serves no one there).
    void sync() {
        if (memory_m) return;
        if (next_m > base_m) {
            get_area_t::advance(direct_m, next_m - base_m);
            base_m = next_m;
        }
    }

    // One character from the stream, as std::istream::get takes it: from the
    // buffer directly while the stream is good and tied to no other stream,
    // with the same state bits at the end and on a failing buffer.
    int read() {
        if (next_m != end_m) [[likely]]
            return static_cast<unsigned char>(*next_m++);
        if (memory_m) return end_of_stream;
        sync();
        const int c = read_one();
        if (direct_m) open_window();
        return c;
    }

    int read_one() {
        if (!direct_m) {
            const auto c = in_m->get();
            return *in_m ? static_cast<unsigned char>(c) : end_of_stream;
        }
        std::streambuf::int_type c;
        try {
            c = direct_m->sbumpc();
        } catch (...) {
            direct_m = nullptr;
            if (!(in_m->exceptions() & std::ios_base::badbit)) {
                in_m->setstate(std::ios_base::badbit);
                return end_of_stream;
            }
            try {
                in_m->setstate(std::ios_base::badbit);
            } catch (const std::ios_base::failure&) {
            }
            throw;
        }
        if (std::streambuf::traits_type::eq_int_type(c, std::streambuf::traits_type::eof())) {
            direct_m = nullptr;
            in_m->setstate(std::ios_base::eofbit | std::ios_base::failbit);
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
        count(c);
        return c;
    }

    // Counts a character taken, and the line end it makes.
    void count(int c) {
        ++counter_m;
        if (c == '\r' || (c == '\n' && !after_return_m)) {
            ++line_number_m;
            line_start_m = counter_m;
        } else if (c == '\n') {
            line_start_m = counter_m; // the line feed of a carriage return and line feed
        }
        after_return_m = c == '\r';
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

    // skip_space, with the usual white space before a token (blanks in the window,
    // followed by a character that is no white space) taken without the call.
    // Answers whether the token's first character is in the window (nothing put back,
    // the window not at its end), as token_in_window needs it.
    bool skip_blanks() {
        if (pending_count_m == 0) {
            const char* p = next_m;
            while (p != end_m && *p == ' ') ++p;
            if (p != next_m) {
                counter_m += p - next_m;
                after_return_m = false;
                next_m = p;
            }
            if (p != end_m && !is_space(static_cast<unsigned char>(*p))) return true;
        }
        skip_space();
        return pending_count_m == 0 && next_m != end_m;
    }

    void skip_space() {
        if (pending_count_m != 0 && !is_space(static_cast<unsigned char>(pending_m[pending_count_m - 1]))) return;
        for (;;) {
            if (pending_count_m == 0) {
                // The window's white space, counted as consume counts it; a character that
                // is none is left in the window for the token.
                for (; next_m != end_m; ++next_m) {
                    const char c = *next_m;
                    if (c == ' ' || c == '\t') {
                        ++counter_m;
                        after_return_m = false;
                    } else if (is_space(static_cast<unsigned char>(c))) {
                        count(c);
                    } else {
                        return;
                    }
                }
            }
            const int c = peek();
            if (!is_space(c)) return;
            consume(c);
        }
    }

    // A token that lies in the window with the character after it, read from the
    // window; false (nothing read) for anything else, which the character path reads.
    // In line in lex, its one caller: a call of its own saves and restores registers
    // for every token.
    // `ready`: the token's first character is in the window (see skip_blanks).
    template <bool Memory>
    // Such a token begins where the window stands, on the current line (see token_start_t).
    BRANTEL_ALWAYS_INLINE bool token_in_window(bool ready) {
        if (!ready) return false;
        const token_start_t here{line_number_m, line_start_m, counter_m};
        const auto c = static_cast<unsigned char>(*next_m);
        if (is_word_start(c)) return word_in_window<Memory>(here);
        if (is_digit(c)) return number_in_window<Memory>(here);
        const auto& tables = operator_tables();
        if (tables.longer[c] || c == '/') return operator_in_window<Memory>(c, here);
        const implementation::token_row_t* row = tables.single[c];
        if (!row) return false;
        ++next_m;
        ++counter_m;
        after_return_m = false;
        add_token(row->kind, any_regular_t(), static_cast<std::size_t>(row - token_rows), here);
        return true;
    }

    // An operator with a longer spelling, or a "/" that begins no comment, read from
    // the window as the character path reads it: the character that extends no
    // spelling is looked at (held), one after three characters is not. False (nothing
    // read) where the window ends first, a comment begins or nothing matches; the
    // character path reads on.
    template <bool Memory>
    bool operator_in_window(unsigned char c, const token_start_t& here) {
        const auto& tables = operator_tables();
        const char* const first = next_m;
        if (first + 1 == end_m) return false;
        if (c == '/' && (first[1] == '/' || first[1] == '*')) return false; // a comment
        const implementation::token_row_t* best = tables.single[c];
        std::size_t count = 1; // characters taken; the one after them is looked at unless three are
        if (const auto* pair = tables.pair(c, first[1])) {
            if (first + 2 == end_m) return false;
            count = pair->triple && first[2] == pair->third ? 3 : 2;
            best = count == 3 ? pair->triple : pair->row;
        }
        if (!best) return false;
        counter_m += static_cast<std::streamoff>(count);
        after_return_m = false;
        if (count != 3)
            hold<Memory>(first + count);
        else
            next_m = first + count;
        add_operator(best, here);
        return true;
    }

    void add_operator(const implementation::token_row_t* row, const token_start_t& start) {
        add_token(row->kind, any_regular_t(),
                  row == &define_row ? std::size(token_rows) : static_cast<std::size_t>(row - token_rows), start);
    }
    void add_operator(const implementation::token_row_t* row) { add_operator(row, started()); }

    // Digits and "." in the window with the character after them; "0x" is left to
    // the character path.
    template <bool Memory>
    bool number_in_window(const token_start_t& here) {
        const char* first = next_m;
        const char* p = first + 1;
        if (*first == '0' && p != end_m && (*p == 'x' || *p == 'X')) return false;
        while (p != end_m && (is_digit(static_cast<unsigned char>(*p)) || *p == '.')) ++p;
        if (p == end_m) return false;
        counter_m += p - first;
        after_return_m = false;
        hold<Memory>(p);
        add_number(std::string_view(first, static_cast<std::size_t>(p - first)), here);
        return true;
    }

    // Takes the window's characters up to `at` and holds the one at `at`: the
    // buffer's place moves past it, the next token reads it from the window. A text in
    // memory has no buffer place, nor a held character for check_stream to put back.
    template <bool Memory>
    void hold(const char* at) {
        next_m = at;
        if constexpr (!Memory) {
            held_m = *at;
            get_area_t::advance(direct_m, at + 1 - base_m);
            base_m = at + 1;
        }
    }

    // A word that lies in the window with the character after it: read from the window
    // without copying it, that character looked at (put back) as is_word leaves it.
    template <bool Memory>
    // From token_in_window, at a word's first character in the window.
    bool word_in_window(const token_start_t& here) {
        const char* first = next_m;
        const char* p = first + 1;
        while (p != end_m && is_word_char(static_cast<unsigned char>(*p))) ++p;
        if (p == end_m) return false; // the window ends first: the character path reads on
        counter_m += p - first;
        after_return_m = false;
        hold<Memory>(p);
        add_word(std::string_view(first, static_cast<std::size_t>(p - first)), here);
        return true;
    }

    // Takes the window's characters of the class `in` while nothing is put back;
    // they are no line ends.
    template <typename Class>
    void take_run(Class in) {
        if (pending_count_m != 0) return;
        const char* p = next_m;
        while (p != end_m && in(static_cast<unsigned char>(*p))) ++p;
        if (p == next_m) return;
        buffer_m.append(next_m, p);
        counter_m += p - next_m;
        after_return_m = false;
        next_m = p;
    }

    // -- tokens -------------------------------------------------------------

    void start_token() {
        token_line_m = line_number_m;
        token_line_start_m = line_start_m;
        token_position_m = counter_m;
    }
    token_start_t started() const { return {token_line_m, token_line_start_m, token_position_m}; }

    line_position_t token_position() const {
        line_position_t result = position_m;
        result.line_number_m = token_line_m;
        result.line_start_m = token_line_start_m;
        result.position_m = token_position_m;
        return result;
    }

    [[noreturn]] void fail(const char* message) {
        sync();
        throw_parser_exception(message, token_position());
    }

    // The slots keep the stream name and the line-fetch callback from the
    // start; a token sets only its line and place.
    void add_token(name_t kind, any_regular_t value, std::size_t row = 0) {
        add_token(kind, std::move(value), row, started());
    }
    BRANTEL_ALWAYS_INLINE void add_token(name_t kind, any_regular_t value, std::size_t row, const token_start_t& start) {
        implementation::token_ring_t::slot_t& slot = ring_m.slots[ring_m.write];
        slot.row = static_cast<std::uint8_t>(row);
        lex_token_t& token = slot.token;
        token.kind = kind;
        token.value = std::move(value);
        token.position.line_number_m = start.line;
        token.position.line_start_m = start.line_start;
        token.position.position_m = start.position;
        made_m = &token;
        ring_m.read = ring_m.write;
        ring_m.write ^= 1;
        if (ring_m.produced != ring_m.slots.size()) ++ring_m.produced;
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
        auto number_char = [](int d) { return is_digit(d) || d == '.'; };
        take_run(number_char);
        for (int d = peek(); number_char(d); d = peek()) buffer_m.push_back(take_peeked(d));
        add_number(buffer_m);
        return true;
    }

    // Digits and "." as one double: what the reading leaves is dropped.
    void add_number(std::string_view text) { add_number(text, started()); }
    void add_number(std::string_view text, const token_start_t& start) {
        double value = 0;
        if (small_decimal(text, value)) {
            add_token(number_k, any_regular_t(value), 0, start);
            return;
        }
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (error == std::errc::result_out_of_range) {
            // Too many digits for a double: overflow gives infinity, underflow zero.
            const auto integer_end = std::find(text.begin(), text.end(), '.');
            const bool large = std::any_of(text.begin(), integer_end, [](char d) { return d != '0'; });
            value = large ? HUGE_VAL : 0.0;
        }
        add_token(number_k, any_regular_t(value), 0, start);
    }

    // The text's digits with at most one "." as a double, when the digits
    // make an integer below 2^53 and the fraction has at most 22 digits: both
    // are exact doubles, so one division rounds as reading the text does.
    static bool small_decimal(std::string_view text, double& value) {
        static constexpr double powers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                            1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
        std::uint64_t digits = 0;
        std::size_t fraction = 0, count = 0;
        bool dot = false;
        for (const char d : text) {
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
        take_run(is_word_char);
        for (int d = peek(); is_word_char(d); d = peek()) buffer_m.push_back(take_peeked(d));
        add_word(buffer_m);
        return true;
    }

    void add_word(std::string_view text) { add_word(text, started()); }
    void add_word(std::string_view text, const token_start_t& start) {
        const name_t word{text};
        bool keyword = is_keyword_text(text);
        if (!keyword && own_lookup_m) {
            keyword = own_lookup_m(word);
        } else if (!keyword && keyword_lookup_m) {
            sync(); // the lookup sees the stream as it stands
            keyword = keyword_lookup_m(word);
        }
        add_token(keyword ? keyword_k : identifier_k, any_regular_t(word), 0, start);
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
        const auto& tables = operator_tables();
        const auto& candidates = tables.by_first[static_cast<unsigned char>(c)];
        if (!tables.longer[static_cast<unsigned char>(c)]) {
            // One character, one row, or none.
            const auto* row = candidates[0];
            if (!row) fail("Syntax Error");
            add_token(row->kind, any_regular_t(), static_cast<std::size_t>(row - token_rows));
            return;
        }
        // Every spelling's beginnings are spellings too (checked where the table is
        // built), so the longest match grows one character at a time and never
        // has to give characters back.
        const implementation::token_row_t* best = tables.single[static_cast<unsigned char>(c)];
        const int second = peek();
        if (second != end_of_stream) {
            if (const auto* pair = tables.pair(static_cast<unsigned char>(c), static_cast<char>(second))) {
                take();
                best = pair->row;
                const int third = peek();
                if (third != end_of_stream && pair->triple && static_cast<char>(third) == pair->third) {
                    take();
                    best = pair->triple;
                }
            }
        }
        if (!best) fail("Syntax Error");
        add_operator(best);
    }

    bool memory_m = false;        // a text in memory: no stream, in_m and ios_m null
    std::istream* in_m = nullptr; // the stream read
    std::ios* ios_m = nullptr;    // in_m's state, found once: each token asks it
    std::streambuf* direct_m = nullptr; // the buffer read directly, or null to read through the stream
    // The window on direct_m's get area: the buffer's place, the next character to
    // read, the area's end.
    const char* base_m = nullptr;
    const char* next_m = nullptr;
    const char* end_m = nullptr;
    char held_m = 0; // the character held in the window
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

    implementation::token_ring_t& ring_m; // the stream's: the slots keep the stream name and callback
    const lex_token_t* made_m = nullptr;  // the token add_token made last
};

// The ring's slots keep the stream name and the line-fetch callback from the
// start; a token sets only its line and place.
lex_stream_t::lex_stream_t(std::istream& in, const line_position_t& position)
    : ring_m{{implementation::token_ring_t::slot_t{{{}, {}, position}},
              implementation::token_ring_t::slot_t{{{}, {}, position}}}},
      object_m(std::make_unique<implementation_t>(in, position, ring_m)) {}

lex_stream_t::lex_stream_t(std::string_view text, const line_position_t& position)
    : ring_m{{implementation::token_ring_t::slot_t{{{}, {}, position}},
              implementation::token_ring_t::slot_t{{{}, {}, position}}}},
      object_m(std::make_unique<implementation_t>(text, position, ring_m)) {}

lex_stream_t::~lex_stream_t() = default;

const lex_token_t& lex_stream_t::lex() { return object_m->lex(); }

void lex_stream_t::refuse_putback() { throw std::logic_error("lex_stream_t: no token to put back"); }

line_position_t lex_stream_t::next_position() {
    line_position_t result = get().position;
    putback();
    return result;
}

void lex_stream_t::set_keyword_extension_lookup(const keyword_extension_lookup_t& lookup) {
    object_m->keyword_lookup_m = lookup;
    object_m->own_lookup_m = nullptr;
}

void implementation::set_own_keyword_lookup(lex_stream_t& lex, own_keyword_lookup_t lookup) {
    lex.object_m->keyword_lookup_m = nullptr;
    lex.object_m->own_lookup_m = lookup;
}

} // namespace brantel
