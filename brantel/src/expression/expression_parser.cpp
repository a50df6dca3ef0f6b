// The expression parser: one function per grammar level, postfix output.
//
// Output notation in the comments: a and b are the tokens of the operands,
// [x] one array value holding the tokens of x (an operand the machine
// evaluates only when needed), n a count appended as a double.
#include <brantel/expression_parser.hpp>

#include <array>
#include <cassert>
#include <cstdint>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

#include <brantel/config.hpp>
#include <brantel/dictionary.hpp>
#include <brantel/stream_error.hpp>

namespace brantel {
namespace {

// Operators the parser appends that the lexer never produces.
constexpr static_name_t ifelse_k{".ifelse"};
constexpr static_name_t index_k{".index"};
constexpr static_name_t variable_k{".variable"};
constexpr static_name_t function_k{".function"};
constexpr static_name_t array_k{".array"};
constexpr static_name_t dictionary_k{".dictionary"};
constexpr static_name_t unary_negate_k{".unary_negate"};

constexpr static_name_t true_k{"true"};
constexpr static_name_t false_k{"false"};

// Unary operators: the token read and the operator appended (".add" appends nothing).
constexpr std::pair<static_name_t, static_name_t> unary_operators[] = {
    {subtract_k, unary_negate_k},
    {not_k, not_k},
    {bitwise_negate_k, bitwise_negate_k},
    {add_k, add_k},
};

constexpr static_name_t or_operators[] = {or_k};
constexpr static_name_t and_operators[] = {and_k};
constexpr static_name_t bitwise_or_operators[] = {bitwise_or_k};
constexpr static_name_t bitwise_xor_operators[] = {bitwise_xor_k};
constexpr static_name_t bitwise_and_operators[] = {bitwise_and_k};
constexpr static_name_t equality_operators[] = {equal_k, not_equal_k};
constexpr static_name_t relational_operators[] = {less_k, greater_k, less_equal_k, greater_equal_k};
constexpr static_name_t shift_operators[] = {bitwise_lshift_k, bitwise_rshift_k};
constexpr static_name_t additive_operators[] = {add_k, subtract_k};
constexpr static_name_t multiplicative_operators[] = {multiply_k, divide_k, modulus_k};

any_regular_t count_value(std::size_t count) { return any_regular_t(static_cast<double>(count)); }

} // namespace

// A left-associative two-operand level: after the first operand it loops while
// the next token is one of its operators. A nested level puts each right
// operand into an array of its own.
struct expression_parser::binary_level_t {
    const static_name_t* first;
    const static_name_t* last;
    bool nested;
    const char* missing; // the message when the operand after an operator is missing
};

namespace {

using P = expression_parser;
template <std::size_t N>
constexpr P::binary_level_t level(const static_name_t (&ops)[N], bool nested, const char* missing) {
    return {ops, ops + N, nested, missing};
}

// The levels, loosest first; the operand of each is the next level, that of the
// last the unary expression.
//                 operators                  nested  missing right operand
const P::binary_level_t binary_levels[] = {
    level(or_operators,             true,  "and_expression required"),
    level(and_operators,            true,  "bitwise_or_expression required"),
    level(bitwise_or_operators,     true,  "bitwise_xor_expression required"),
    level(bitwise_xor_operators,    true,  "bitwise_and_expression required"),
    level(bitwise_and_operators,    true,  "equality_expression required"),
    level(equality_operators,       false, "Primary required."),
    level(relational_operators,     false, "Primary required."),
    level(shift_operators,          false, "Primary required."),
    level(additive_operators,       false, "Primary required."),
    level(multiplicative_operators, false, "Primary required."),
};
constexpr std::size_t or_level = 0, and_level = 1, bitwise_or_level = 2, bitwise_xor_level = 3,
                      bitwise_and_level = 4, equality_level = 5, relational_level = 6, shift_level = 7,
                      additive_level = 8, multiplicative_level = 9, unary_level = std::size(binary_levels);

// What a token of each row of the lexer's table is to the parser: the binary
// level of its operator (unary_level for none) and the operator a unary
// expression appends for it (empty for none).
} // namespace

struct expression_parser::row_meanings_t {
    static constexpr std::size_t rows = 64;
    // One entry a value of a ring slot's row (a byte), so that a look needs no bound test.
    std::array<std::uint8_t, 256> binary_level;
    std::array<name_t, rows> unary;
    std::array<bool, rows> is_unary{};
    // The rows of the punctuation that begins a primary expression.
    std::size_t at_row, bracket_row, brace_row, parenthesis_row;
    std::size_t question_row; // a conditional's

    row_meanings_t() {
        binary_level.fill(static_cast<std::uint8_t>(unary_level));
        const auto table = implementation::token_table();
        if (table.size() >= rows) throw std::logic_error("expression_parser: token table too large");
        auto row_of = [&](name_t kind) {
            for (std::size_t row = 1; row != table.size(); ++row)
                if (table[row].kind == kind) return row;
            throw std::logic_error("expression_parser: operator missing from the token table");
        };
        for (std::size_t l = 0; l != std::size(binary_levels); ++l)
            for (const auto* op = binary_levels[l].first; op != binary_levels[l].last; ++op)
                binary_level[row_of(*op)] = static_cast<std::uint8_t>(l);
        for (const auto& [token, appended] : unary_operators) {
            const std::size_t row = row_of(token);
            unary[row] = appended;
            is_unary[row] = true;
        }
        at_row = row_of(at_k);
        bracket_row = row_of(open_bracket_k);
        brace_row = row_of(open_brace_k);
        parenthesis_row = row_of(open_parenthesis_k);
        question_row = row_of(question_k);
        for (std::size_t r : {at_row, bracket_row, brace_row, parenthesis_row}) {
            const char first = table[r].kind.c_str()[0];
            if (first != '.' && first != 'o') throw std::logic_error("expression_parser: a primary's row is not looked up");
        }
    }
};

namespace {

using row_meanings_t = expression_parser::row_meanings_t;

const row_meanings_t& row_meanings() {
    static const row_meanings_t meanings;
    return meanings;
}

} // namespace

expression_parser::expression_parser(std::istream& in, const line_position_t& position)
    : lex_m(in, position), meanings_m(row_meanings()) {}

expression_parser::expression_parser(std::string_view text, const line_position_t& position)
    : lex_m(text, position), meanings_m(row_meanings()) {}

expression_parser::~expression_parser() = default;

void expression_parser::set_keyword_extension_lookup(const keyword_extension_lookup_t& lookup) {
    lex_m.set_keyword_extension_lookup(lookup);
}

void expression_parser::set_own_keyword_lookup(implementation::own_keyword_lookup_t lookup) {
    implementation::set_own_keyword_lookup(lex_m, lookup);
}

line_position_t expression_parser::next_position() { return lex_m.next_position(); }

void expression_parser::throw_exception(const char* message) { throw_parser_exception(message, next_position()); }

const lex_token_t& expression_parser::get_token() { return lex_m.get(); }

void expression_parser::putback_token() { lex_m.putback(); }

expression_parser::nesting_guard_t::nesting_guard_t(expression_parser& parser) : parser_m(parser) {
    if (parser_m.depth_m == parser_nesting_limit) parser_m.throw_exception(parser_nesting_message);
    ++parser_m.depth_m;
}

expression_parser::nesting_guard_t::~nesting_guard_t() { --parser_m.depth_m; }

// -- token predicates -------------------------------------------------------

bool expression_parser::is_token(name_t kind) {
    if (lex_m.get().kind == kind) return true;
    lex_m.putback();
    return false;
}

bool expression_parser::is_token(name_t kind, any_regular_t& value) {
    const lex_token_t& token = lex_m.get();
    if (token.kind == kind) {
        value = token.value;
        return true;
    }
    lex_m.putback();
    return false;
}

bool expression_parser::is_identifier(name_t& name) {
    const lex_token_t& token = lex_m.get();
    if (token.kind == identifier_k) {
        name = token.value.cast<name_t>();
        return true;
    }
    lex_m.putback();
    return false;
}

bool expression_parser::is_keyword(name_t keyword) {
    const lex_token_t& token = lex_m.get();
    if (token.kind == keyword_k && token.value.cast<name_t>() == keyword) return true;
    lex_m.putback();
    return false;
}

// The text is read from the token itself, not from a copy of its value.
bool expression_parser::is_comment(name_t kind, std::string& text) {
    const lex_token_t& token = lex_m.get();
    if (token.kind != kind) {
        lex_m.putback();
        return false;
    }
    text = token.value.cast<string_t>().to_std_string();
    return true;
}

bool expression_parser::is_lead_comment(std::string& text) { return is_comment(lead_comment_k, text); }

bool expression_parser::is_trail_comment(std::string& text) { return is_comment(trail_comment_k, text); }

bool expression_parser::is_one_of(const name_t* first, const name_t* last, name_t& kind) {
    const name_t found = lex_m.get().kind;
    for (; first != last; ++first)
        if (*first == found) {
            kind = *first;
            return true;
        }
    lex_m.putback();
    return false;
}

// -- requirements -----------------------------------------------------------

void expression_parser::require_token(name_t kind) {
    const name_t found = lex_m.get().kind;
    if (found != kind) throw_parser_exception(kind, found, next_position());
}

void expression_parser::require_keyword(name_t keyword) {
    const lex_token_t& token = lex_m.get();
    const bool is_name = token.value.type_info() == type_info<name_t>();
    if (token.kind == keyword_k && token.value.cast<name_t>() == keyword) return;
    // A token without a name (number, string, punctuation, end) is named by its kind.
    const name_t found = is_name ? token.value.cast<name_t>() : token.kind;
    throw_parser_exception(keyword, found, next_position());
}

// Arrays the parser builds aside (an outermost expression read into an array without
// room, the lazy operands of "&&", "||", "|", "^", "&", the branches of "?:") are built
// in scratch arrays kept by the thread, one a level of building aside, so their room is
// reused from one expression to the next; the finished tokens are moved into an array of
// their final size instead of growing that array token by token.
namespace {

#ifndef NDEBUG
bool holds_tokens_only(const array_t& tokens) {
    for (const any_regular_t& t : tokens)
        if (!t.is<double>() && !t.is<bool>() && !t.is<name_t>() && !t.is<string_t>() && !t.is<array_t>() &&
            !t.is<dictionary_t>() && !t.is<empty_t>())
            return false;
    return true;
}
#endif

struct scratch_t {
    scratch_t() : slot(top++) {
        if (slot < kept.size()) array.swap(kept[slot]);
    }
    ~scratch_t() {
        --top;
        array.clear();
        try {
            if (kept.size() <= slot) kept.resize(slot + 1);
            kept[slot].swap(array);
        } catch (...) { // no room to keep it: the next one starts empty
        }
    }
    scratch_t(const scratch_t&) = delete;
    scratch_t& operator=(const scratch_t&) = delete;

    // Moves the tokens to the end of `out`, which grows once. They move as their bytes:
    // a token holds a number, a bool, a name, a string, an array, a dictionary or
    // nothing, each a value of one word or a handle of one pointer.
    void move_to(array_t& out) {
        assert(holds_tokens_only(array));
        out.append_relocated(array);
    }
    // The tokens in an array of their own, of their size.
    any_regular_t take() {
        array_t exact;
        move_to(exact);
        return any_regular_t(std::move(exact));
    }

    array_t array;
    std::size_t slot;
    static thread_local std::vector<array_t> kept;
    static thread_local std::size_t top;
};

thread_local std::vector<array_t> scratch_t::kept;
thread_local std::size_t scratch_t::top = 0;

} // namespace

// On success and on failure the caller's array holds what the direct path leaves.
void expression_parser::require_expression(array_t& out) {
    if (depth_m != 0 || out.capacity() != 0) {
        if (!is_expression(out)) throw_exception("Expression required.");
        return;
    }
    require_expression_aside(out);
}

void expression_parser::require_expression_aside(array_t& out) {
    scratch_t scratch;
    try {
        if (!is_expression(scratch.array)) throw_exception("Expression required.");
    } catch (...) {
        scratch.move_to(out);
        throw;
    }
    scratch.move_to(out);
}

// -- productions ------------------------------------------------------------

// The operand of the binary levels read in one pass: a primary expression and its
// postfixes from one read of each token, where the productions one a level would read
// the token after an identifier three times (for "(", for a postfix, for the operator
// after the operand) and put it back twice. The output, the errors and what is consumed
// are those of the productions.
struct expression_parser::steps_t {
    // The binary level of the next token's operator, unary_level for a token that is none.
    static std::size_t binary_level_next(expression_parser& p) {
        const std::size_t row = implementation::next_row(p.lex_m);
        static_assert(std::is_same_v<decltype(implementation::token_ring_t::slot_t::row), std::uint8_t>);
        return p.meanings_m.binary_level[row];
    }

    // unary_expression, its usual case (an operand without unary operator) in line.
    BRANTEL_ALWAYS_INLINE static bool unary(expression_parser& p, array_t& out) {
        return operand(p, out) || unary_operator_expression(p, out);
    }

    // unary_operator unary_expression
    static bool unary_operator_expression(expression_parser& p, array_t& out) {
        name_t op;
        if (!p.is_unary_operator(op)) return false;
        nesting_guard_t guard(p);
        if (!unary(p, out)) p.throw_exception("Unary expression required.");
        if (op != add_k) out.push_back(any_regular_t(op));
        return true;
    }

    // require_token, its passing case in line: a token of the kind (told by the name's
    // text pointer) is taken; any other is put back for require_token to read and judge.
    BRANTEL_ALWAYS_INLINE static void require(expression_parser& p, name_t kind) {
        if (p.lex_m.get().kind.c_str() == kind.c_str()) return;
        p.lex_m.putback();
        p.require_token(kind);
    }

    // The arguments of the function `name` after its "(", the ")", and the call.
    static void function(expression_parser& p, array_t& out, name_t name) {
        if (!p.is_named_argument_list(out) && !p.is_argument_expression_list(out))
            out.push_back(any_regular_t(array_t()));
        require(p, close_parenthesis_k);
        out.push_back(any_regular_t(name));
        out.push_back(any_regular_t(function_k));
    }

    // postfix_expression: false, nothing consumed, when the next token begins no primary.
    // In line, with its postfixes, in the binary level that reads every operand.
    BRANTEL_ALWAYS_INLINE static bool operand(expression_parser& p, array_t& out) {
        lex_stream_t& lex = p.lex_m;
        const lex_token_t& token = lex.get();
        if (token.kind != identifier_k) {
            // A number, the commonest other primary, in line (as primary_after pushes it).
            if (token.kind.c_str() == number_k.c_str()) out.push_back(token.value);
            else if (!primary_after(p, out, token)) return false;
            postfixes(p, out, lex.get().kind);
            return true;
        }
        // variable_or_function, then the postfixes, from the token after the identifier.
        const name_t name = token.value.cast<name_t>();
        name_t kind = lex.get().kind;
        if (kind == open_parenthesis_k) {
            function(p, out, name);
            kind = lex.get().kind;
        } else {
            out.push_back(any_regular_t(name));
            out.push_back(any_regular_t(variable_k));
        }
        return postfixes(p, out, kind), true;
    }

    // The postfixes from the token of kind `kind`, just read: put back when it begins none.
    BRANTEL_ALWAYS_INLINE static void postfixes(expression_parser& p, array_t& out, name_t kind) {
        for (;; kind = p.lex_m.get().kind) {
            if (kind == open_bracket_k) {
                p.require_expression(out);
                require(p, close_bracket_k);
            } else if (kind == dot_k) {
                name_t member;
                if (!p.is_identifier(member)) {
                    const name_t found = p.lex_m.get().kind;
                    throw_parser_exception(identifier_k, found, p.next_position());
                }
                out.push_back(any_regular_t(member));
            } else {
                p.lex_m.putback();
                return;
            }
            out.push_back(any_regular_t(index_k));
        }
    }

    // The binary levels from `first` on (see is_binary_level): no_operand, nothing consumed,
    // when the next token begins no operand, else the level of the token after what was
    // read (looked at where it stands, not read), so that a level returning to the one
    // around it hands that one its next look.
    static constexpr std::size_t no_operand = std::size_t(-1);
    static std::size_t binary(expression_parser& p, array_t& out, std::size_t first) {
        if (!unary(p, out)) return no_operand;
        const std::size_t l = binary_level_next(p);
        return l >= first && l != unary_level ? continue_binary(p, out, first, l) : l;
    }

    // The operators of the levels from `first` on, from the next token's, of level l.
    static std::size_t continue_binary(expression_parser& p, array_t& out, std::size_t first, std::size_t l) {
        do {
            const any_regular_t op(p.lex_m.get().kind);
            const binary_level_t& level = binary_levels[l];
            // The right operand, as binary(p, to, l + 1) reads it, in line here: into an
            // array of its own at a nested level.
            std::optional<scratch_t> right;
            array_t& to = level.nested ? right.emplace().array : out;
            if (!unary(p, to)) p.throw_exception(level.missing);
            std::size_t next = binary_level_next(p);
            if (next >= l + 1 && next != unary_level) next = continue_binary(p, to, l + 1, next);
            if (right) out.push_back(right->take());
            out.push_back(op);
            l = next;
        } while (l >= first && l != unary_level);
        return l;
    }

    // primary_expression other than variable_or_function, from its token just read (the
    // last get's); put back, false, when it begins none.
    //
    // Operators and the opening punctuation (kinds that begin with "." or "o") are told
    // apart by their row in the lexer's table rather than by text; the other tokens by kind.
    static bool primary_after(expression_parser& p, array_t& out, const lex_token_t& token) {
        lex_stream_t& lex = p.lex_m;
        const row_meanings_t& meanings = p.meanings_m;
        const name_t kind = token.kind;
        const char first = kind.c_str()[0];
        const std::size_t row = first == '.' || first == 'o' ? implementation::token_row(lex) : 0;
        if (row == 0 && (kind == number_k || kind == string_k)) {
            out.push_back(token.value);
        } else if (row == 0 && kind == keyword_k && token.value.cast<name_t>() == true_k) {
            out.push_back(any_regular_t(true));
        } else if (row == 0 && kind == keyword_k && token.value.cast<name_t>() == false_k) {
            out.push_back(any_regular_t(false));
        } else if (row == 0 && kind == keyword_k && token.value.cast<name_t>() == empty_k) {
            out.push_back(any_regular_t());
        } else if (row != 0 && row == meanings.at_row) {
            const lex_token_t& named = lex.get();
            if (named.kind != identifier_k && named.kind != keyword_k)
                throw_parser_exception("identifier or keyword required.", named.position);
            out.push_back(named.value);
        } else if (row != 0 && row == meanings.bracket_row) {
            if (!p.is_argument_expression_list(out)) out.push_back(any_regular_t(array_t()));
            require(p, close_bracket_k);
        } else if (row != 0 && row == meanings.brace_row) {
            if (!p.is_named_argument_list(out)) out.push_back(any_regular_t(dictionary_t()));
            require(p, close_brace_k);
        } else if (row != 0 && row == meanings.parenthesis_row) {
            p.require_expression(out);
            require(p, close_parenthesis_k);
        } else {
            lex.putback();
            return false;
        }
        return true;
    }
};

// The binary levels from `first` on, by precedence climbing: one look at the
// token after each operand finds the level of its operator, so that an operand
// costs one read however many levels lie between the expression and it. The
// output and the errors are those of one production per level: an operator of
// level l takes as its right operand everything of the levels after l.
//
// The token after an operand is looked at where it stands (put back by the operand), and
// read only when it is an operator of the levels from `first` on.
bool expression_parser::is_binary_level(array_t& out, std::size_t first) {
    return steps_t::binary(*this, out, first) != steps_t::no_operand;
}

void expression_parser::continue_binary_level(array_t& out, std::size_t first) {
    const std::size_t l = steps_t::binary_level_next(*this);
    if (l >= first && l != unary_level) steps_t::continue_binary(*this, out, first, l);
}

// expression = or_expression [ "?" expression ":" expression ]      c [t] [e] .ifelse
// The look for "?" in line: most expressions have none.
bool expression_parser::is_expression(array_t& out) {
    nesting_guard_t guard(*this);
    if (steps_t::binary(*this, out, or_level) == steps_t::no_operand) return false; // is_or_expression
    if (implementation::next_row(lex_m) == meanings_m.question_row) continue_conditional(out);
    return true;
}

// The token after the condition is looked at where it stands, and read only when it is "?".
void expression_parser::continue_conditional(array_t& out) {
    if (implementation::next_row(lex_m) != meanings_m.question_row) return;
    lex_m.get();
    scratch_t then_branch;
    require_expression(then_branch.array);
    any_regular_t then_tokens = then_branch.take();
    require_token(colon_k);
    scratch_t else_branch;
    require_expression(else_branch.array);
    out.push_back(std::move(then_tokens));
    out.push_back(else_branch.take());
    out.push_back(any_regular_t(ifelse_k));
}

// or_expression = and_expression { "||" and_expression }           a [b] .or
bool expression_parser::is_or_expression(array_t& out) { return is_binary_level(out, or_level); }

// and_expression = bitwise_or_expression { "&&" bitwise_or_expression }   a [b] .and
bool expression_parser::is_and_expression(array_t& out) { return is_binary_level(out, and_level); }

// bitwise_or_expression = bitwise_xor_expression { "|" bitwise_xor_expression }   a [b] .bitwise_or
bool expression_parser::is_bitwise_or_expression(array_t& out) { return is_binary_level(out, bitwise_or_level); }

// bitwise_xor_expression = bitwise_and_expression { "^" bitwise_and_expression }   a [b] .bitwise_xor
bool expression_parser::is_bitwise_xor_expression(array_t& out) { return is_binary_level(out, bitwise_xor_level); }

// bitwise_and_expression = equality_expression { "&" equality_expression }   a [b] .bitwise_and
bool expression_parser::is_bitwise_and_expression(array_t& out) { return is_binary_level(out, bitwise_and_level); }

// equality_expression = relational_expression { ("==" | "!=") relational_expression }   a b op
bool expression_parser::is_equality_expression(array_t& out) { return is_binary_level(out, equality_level); }

// relational_expression = shift_expression { ("<" | ">" | "<=" | ">=") shift_expression }   a b op
bool expression_parser::is_relational_expression(array_t& out) { return is_binary_level(out, relational_level); }

// shift_expression = additive_expression { ("<<" | ">>") additive_expression }   a b op
bool expression_parser::is_shift_expression(array_t& out) { return is_binary_level(out, shift_level); }

// additive_expression = multiplicative_expression { ("+" | "-") multiplicative_expression }   a b op
bool expression_parser::is_additive_expression(array_t& out) { return is_binary_level(out, additive_level); }

// multiplicative_expression = unary_expression { ("*" | "/" | "%") unary_expression }   a b op
bool expression_parser::is_multiplicative_expression(array_t& out) {
    return is_binary_level(out, multiplicative_level);
}

// relational_operator = "<" | ">" | "<=" | ">="
bool expression_parser::is_relational_operator(name_t& op) {
    return is_one_of(std::begin(relational_operators), std::end(relational_operators), op);
}

// unary_operator = "-" | "!" | "~" | "+"          .unary_negate, .not, .bitwise_negate, .add
bool expression_parser::is_unary_operator(name_t& op) {
    lex_m.get();
    const std::size_t row = implementation::token_row(lex_m);
    const row_meanings_t& meanings = meanings_m;
    if (row < row_meanings_t::rows && meanings.is_unary[row]) {
        op = meanings.unary[row];
        return true;
    }
    lex_m.putback();
    return false;
}

// unary_expression = postfix_expression | unary_operator unary_expression     a op (nothing for "+")
bool expression_parser::is_unary_expression(array_t& out) { return steps_t::unary(*this, out); }

// postfix_expression = primary_expression { "[" expression "]" | "." identifier }
//                                         object key .index
bool expression_parser::is_postfix_expression(array_t& out) { return steps_t::operand(*this, out); }

void expression_parser::continue_postfix(array_t& out) { steps_t::postfixes(*this, out, lex_m.get().kind); }

// primary_expression = "@" (identifier | keyword) | number | "true" | "false" | string | "empty"
//                    | "[" [ argument_expression_list ] "]" | "{" [ named_argument_list ] "}"
//                    | "(" expression ")" | variable_or_function
//
// One read of the token decides; a token that starts no primary is put back.
bool expression_parser::is_primary_expression(array_t& out) {
    const lex_token_t& token = lex_m.get();
    if (token.kind == identifier_k) {
        continue_variable_or_function(out, token.value.cast<name_t>());
        return true;
    }
    return steps_t::primary_after(*this, out, token);
}

// variable_or_function = identifier [ "(" [ named_argument_list | argument_expression_list ] ")" ]
//                        args @f .function  |  @x .variable
bool expression_parser::is_variable_or_function(array_t& out) {
    name_t name;
    if (!is_identifier(name)) return false;
    continue_variable_or_function(out, name);
    return true;
}

// What follows the identifier `name` of a variable or function.
void expression_parser::continue_variable_or_function(array_t& out, name_t name) {
    if (is_token(open_parenthesis_k)) {
        steps_t::function(*this, out, name);
    } else {
        out.push_back(any_regular_t(name));
        out.push_back(any_regular_t(variable_k));
    }
}

// item { "," item }, read by `item`, then the count and `op`; an item missing after a
// comma is the error `missing`.
bool expression_parser::is_comma_list(array_t& out, bool (expression_parser::*item)(array_t&), const char* missing,
                                      name_t op) {
    if (!(this->*item)(out)) return false;
    std::size_t count = 1;
    for (; is_token(comma_k); ++count)
        if (!(this->*item)(out)) throw_exception(missing);
    out.push_back(count_value(count));
    out.push_back(any_regular_t(op));
    return true;
}

// argument_expression_list = expression { "," expression }        items n .array
bool expression_parser::is_argument_expression_list(array_t& out) {
    return is_comma_list(out, &expression_parser::is_expression, "Expression required.", array_k);
}

// named_argument_list = named_argument { "," named_argument }     pairs n .dictionary
bool expression_parser::is_named_argument_list(array_t& out) {
    return is_comma_list(out, &expression_parser::is_named_argument, "Named argument required.", dictionary_k);
}

// named_argument = identifier ":" expression                       @key value
bool expression_parser::is_named_argument(array_t& out) {
    name_t key;
    if (!is_identifier(key)) return false;
    if (!is_token(colon_k)) {
        lex_m.putback(); // the identifier, behind the token is_token put back
        return false;
    }
    out.push_back(any_regular_t(key));
    require_expression(out);
    return true;
}

} // namespace brantel
