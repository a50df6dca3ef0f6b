// The expression parser as it was before it built arrays aside, on the reference lexer:
// kept here as the reference the parser's differential test compares the parser with.
// Included by that test only.
#pragma once

#include <array>
#include <cstdint>
#include <iterator>
#include <stdexcept>
#include <utility>
#include <brantel/dictionary.hpp>
#include <brantel/stream_error.hpp>

#include <brantel/array.hpp>
#include <brantel/expression_parser.hpp>

#include "reference_lexer.hpp"

namespace test_reference {

using namespace brantel;

class reference_parser_t {
public:
    reference_parser_t(std::istream& in, const line_position_t& position);
    virtual ~reference_parser_t();
    reference_parser_t(const reference_parser_t&) = delete;
    reference_parser_t& operator=(const reference_parser_t&) = delete;

    void set_keyword_extension_lookup(const keyword_extension_lookup_t& lookup);
    line_position_t next_position();
    // Throws stream_error_t with `message` at the next token's position.
    [[noreturn]] void throw_exception(const char* message);

    // Token predicates: on a match the token is consumed; otherwise it is put
    // back and nothing else happens.
    bool is_token(name_t kind);
    bool is_token(name_t kind, any_regular_t& value);
    bool is_identifier(name_t& name);
    bool is_keyword(name_t keyword);
    bool is_lead_comment(std::string& text);
    bool is_trail_comment(std::string& text);

    // Requirements: each throws stream_error_t when not met.
    void require_token(name_t kind);
    void require_keyword(name_t keyword);
    void require_expression(array_t& out);

    // Productions, loosest level first.
    bool is_expression(array_t& out);
    bool is_or_expression(array_t& out);
    bool is_and_expression(array_t& out);
    bool is_bitwise_or_expression(array_t& out);
    bool is_bitwise_xor_expression(array_t& out);
    bool is_bitwise_and_expression(array_t& out);
    bool is_equality_expression(array_t& out);
    bool is_relational_expression(array_t& out);
    bool is_shift_expression(array_t& out);
    bool is_additive_expression(array_t& out);
    bool is_multiplicative_expression(array_t& out);
    bool is_unary_expression(array_t& out);
    bool is_postfix_expression(array_t& out);
    bool is_primary_expression(array_t& out);
    bool is_variable_or_function(array_t& out);
    bool is_argument_expression_list(array_t& out);
    bool is_named_argument_list(array_t& out);
    bool is_named_argument(array_t& out);

    // Operator readers: the operator's name in the token array.
    bool is_relational_operator(name_t& op);
    bool is_unary_operator(name_t& op);

    // Counts one level of nesting for as long as it lives; entering a level
    // beyond parser_nesting_limit throws parser_nesting_message at the next
    // token's position.
    class nesting_guard_t {
    public:
        explicit nesting_guard_t(reference_parser_t& parser);
        ~nesting_guard_t();
        nesting_guard_t(const nesting_guard_t&) = delete;
        nesting_guard_t& operator=(const nesting_guard_t&) = delete;

    private:
        reference_parser_t& parser_m;
    };

    struct binary_level_t;

protected:
    // Raw access for derived parsers; the reference is valid until the next get.
    const lex_token_t& get_token();
    void putback_token();

private:
    bool is_binary_level(array_t& out, std::size_t first);
    void continue_binary_level(array_t& out, std::size_t first);
    void continue_conditional(array_t& out);
    void continue_postfix(array_t& out);
    void continue_variable_or_function(array_t& out, name_t name);
    bool is_one_of(const name_t* first, const name_t* last, name_t& kind);
    bool is_comment(name_t kind, std::string& text);
    bool is_comma_list(array_t& out, bool (reference_parser_t::*item)(array_t&), const char* missing, name_t op);

    reference_lexer_t lex_m;
    std::size_t depth_m = 0;
};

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
struct reference_parser_t::binary_level_t {
    const static_name_t* first;
    const static_name_t* last;
    bool nested;
    const char* missing; // the message when the operand after an operator is missing
};

namespace {

using P = reference_parser_t;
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
struct row_meanings_t {
    static constexpr std::size_t rows = 64;
    std::array<std::uint8_t, rows> binary_level;
    std::array<name_t, rows> unary;
    std::array<bool, rows> is_unary{};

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
    }
};

inline const row_meanings_t& row_meanings() {
    static const row_meanings_t meanings;
    return meanings;
}

} // namespace

inline reference_parser_t::reference_parser_t(std::istream& in, const line_position_t& position) : lex_m(in, position) {}

inline reference_parser_t::~reference_parser_t() = default;

inline void reference_parser_t::set_keyword_extension_lookup(const keyword_extension_lookup_t& lookup) {
    lex_m.keyword_lookup_m = lookup;
}

inline line_position_t reference_parser_t::next_position() {
    line_position_t result = lex_m.get().position;
    lex_m.putback();
    return result;
}

inline void reference_parser_t::throw_exception(const char* message) { throw_parser_exception(message, next_position()); }

inline const lex_token_t& reference_parser_t::get_token() { return lex_m.get(); }

inline void reference_parser_t::putback_token() { lex_m.putback(); }

inline reference_parser_t::nesting_guard_t::nesting_guard_t(reference_parser_t& parser) : parser_m(parser) {
    if (parser_m.depth_m == parser_nesting_limit) parser_m.throw_exception(parser_nesting_message);
    ++parser_m.depth_m;
}

inline reference_parser_t::nesting_guard_t::~nesting_guard_t() { --parser_m.depth_m; }

// -- token predicates -------------------------------------------------------

inline bool reference_parser_t::is_token(name_t kind) {
    if (lex_m.get().kind == kind) return true;
    lex_m.putback();
    return false;
}

inline bool reference_parser_t::is_token(name_t kind, any_regular_t& value) {
    const lex_token_t& token = lex_m.get();
    if (token.kind == kind) {
        value = token.value;
        return true;
    }
    lex_m.putback();
    return false;
}

inline bool reference_parser_t::is_identifier(name_t& name) {
    const lex_token_t& token = lex_m.get();
    if (token.kind == identifier_k) {
        name = token.value.cast<name_t>();
        return true;
    }
    lex_m.putback();
    return false;
}

inline bool reference_parser_t::is_keyword(name_t keyword) {
    const lex_token_t& token = lex_m.get();
    if (token.kind == keyword_k && token.value.cast<name_t>() == keyword) return true;
    lex_m.putback();
    return false;
}

inline bool reference_parser_t::is_comment(name_t kind, std::string& text) {
    any_regular_t value;
    if (!is_token(kind, value)) return false;
    text = value.cast<string_t>().to_std_string();
    return true;
}

inline bool reference_parser_t::is_lead_comment(std::string& text) { return is_comment(lead_comment_k, text); }

inline bool reference_parser_t::is_trail_comment(std::string& text) { return is_comment(trail_comment_k, text); }

inline bool reference_parser_t::is_one_of(const name_t* first, const name_t* last, name_t& kind) {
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

inline void reference_parser_t::require_token(name_t kind) {
    const name_t found = lex_m.get().kind;
    if (found != kind) throw_parser_exception(kind, found, next_position());
}

inline void reference_parser_t::require_keyword(name_t keyword) {
    const lex_token_t& token = lex_m.get();
    const bool is_name = token.value.type_info() == type_info<name_t>();
    if (token.kind == keyword_k && token.value.cast<name_t>() == keyword) return;
    // A token without a name (number, string, punctuation, end) is named by its kind.
    const name_t found = is_name ? token.value.cast<name_t>() : token.kind;
    throw_parser_exception(keyword, found, next_position());
}

inline void reference_parser_t::require_expression(array_t& out) {
    if (!is_expression(out)) throw_exception("Expression required.");
}

// -- productions ------------------------------------------------------------

// The binary levels from `first` on, by precedence climbing: one look at the
// token after each operand finds the level of its operator, so that an operand
// costs one read however many levels lie between the expression and it. The
// output and the errors are those of one production per level: an operator of
// level l takes as its right operand everything of the levels after l.
inline bool reference_parser_t::is_binary_level(array_t& out, std::size_t first) {
    return is_unary_expression(out) && (continue_binary_level(out, first), true);
}

inline void reference_parser_t::continue_binary_level(array_t& out, std::size_t first) {
    const row_meanings_t& meanings = row_meanings();
    for (;;) {
        const lex_token_t& token = lex_m.get();
        const std::size_t row = lex_m.row();
        const std::size_t l = row < row_meanings_t::rows ? meanings.binary_level[row] : unary_level;
        if (l < first || l == unary_level) {
            lex_m.putback();
            return;
        }
        const any_regular_t op(token.kind);
        const binary_level_t& level = binary_levels[l];
        if (level.nested) {
            array_t right;
            if (!is_binary_level(right, l + 1)) throw_exception(level.missing);
            out.push_back(any_regular_t(std::move(right)));
        } else if (!is_binary_level(out, l + 1)) {
            throw_exception(level.missing);
        }
        out.push_back(op);
    }
}

// expression = or_expression [ "?" expression ":" expression ]      c [t] [e] .ifelse
inline bool reference_parser_t::is_expression(array_t& out) {
    nesting_guard_t guard(*this);
    return is_or_expression(out) && (continue_conditional(out), true);
}

inline void reference_parser_t::continue_conditional(array_t& out) {
    if (!is_token(question_k)) return;
    array_t then_branch, else_branch;
    require_expression(then_branch);
    require_token(colon_k);
    require_expression(else_branch);
    out.push_back(any_regular_t(std::move(then_branch)));
    out.push_back(any_regular_t(std::move(else_branch)));
    out.push_back(any_regular_t(ifelse_k));
}

// or_expression = and_expression { "||" and_expression }           a [b] .or
inline bool reference_parser_t::is_or_expression(array_t& out) { return is_binary_level(out, or_level); }

// and_expression = bitwise_or_expression { "&&" bitwise_or_expression }   a [b] .and
inline bool reference_parser_t::is_and_expression(array_t& out) { return is_binary_level(out, and_level); }

// bitwise_or_expression = bitwise_xor_expression { "|" bitwise_xor_expression }   a [b] .bitwise_or
inline bool reference_parser_t::is_bitwise_or_expression(array_t& out) { return is_binary_level(out, bitwise_or_level); }

// bitwise_xor_expression = bitwise_and_expression { "^" bitwise_and_expression }   a [b] .bitwise_xor
inline bool reference_parser_t::is_bitwise_xor_expression(array_t& out) { return is_binary_level(out, bitwise_xor_level); }

// bitwise_and_expression = equality_expression { "&" equality_expression }   a [b] .bitwise_and
inline bool reference_parser_t::is_bitwise_and_expression(array_t& out) { return is_binary_level(out, bitwise_and_level); }

// equality_expression = relational_expression { ("==" | "!=") relational_expression }   a b op
inline bool reference_parser_t::is_equality_expression(array_t& out) { return is_binary_level(out, equality_level); }

// relational_expression = shift_expression { ("<" | ">" | "<=" | ">=") shift_expression }   a b op
inline bool reference_parser_t::is_relational_expression(array_t& out) { return is_binary_level(out, relational_level); }

// shift_expression = additive_expression { ("<<" | ">>") additive_expression }   a b op
inline bool reference_parser_t::is_shift_expression(array_t& out) { return is_binary_level(out, shift_level); }

// additive_expression = multiplicative_expression { ("+" | "-") multiplicative_expression }   a b op
inline bool reference_parser_t::is_additive_expression(array_t& out) { return is_binary_level(out, additive_level); }

// multiplicative_expression = unary_expression { ("*" | "/" | "%") unary_expression }   a b op
inline bool reference_parser_t::is_multiplicative_expression(array_t& out) {
    return is_binary_level(out, multiplicative_level);
}

// relational_operator = "<" | ">" | "<=" | ">="
inline bool reference_parser_t::is_relational_operator(name_t& op) {
    return is_one_of(std::begin(relational_operators), std::end(relational_operators), op);
}

// unary_operator = "-" | "!" | "~" | "+"          .unary_negate, .not, .bitwise_negate, .add
inline bool reference_parser_t::is_unary_operator(name_t& op) {
    lex_m.get();
    const std::size_t row = lex_m.row();
    const row_meanings_t& meanings = row_meanings();
    if (row < row_meanings_t::rows && meanings.is_unary[row]) {
        op = meanings.unary[row];
        return true;
    }
    lex_m.putback();
    return false;
}

// unary_expression = postfix_expression | unary_operator unary_expression     a op (nothing for "+")
inline bool reference_parser_t::is_unary_expression(array_t& out) {
    if (is_postfix_expression(out)) return true;
    name_t op;
    if (!is_unary_operator(op)) return false;
    nesting_guard_t guard(*this);
    if (!is_unary_expression(out)) throw_exception("Unary expression required.");
    if (op != add_k) out.push_back(any_regular_t(op));
    return true;
}

// postfix_expression = primary_expression { "[" expression "]" | "." identifier }
//                                         object key .index
inline bool reference_parser_t::is_postfix_expression(array_t& out) {
    return is_primary_expression(out) && (continue_postfix(out), true);
}

inline void reference_parser_t::continue_postfix(array_t& out) {
    for (;;) {
        const name_t kind = lex_m.get().kind;
        if (kind == open_bracket_k) {
            require_expression(out);
            require_token(close_bracket_k);
        } else if (kind == dot_k) {
            name_t member;
            if (!is_identifier(member)) {
                const name_t found = lex_m.get().kind;
                throw_parser_exception(identifier_k, found, next_position());
            }
            out.push_back(any_regular_t(member));
        } else {
            lex_m.putback();
            return;
        }
        out.push_back(any_regular_t(index_k));
    }
}

// primary_expression = "@" (identifier | keyword) | number | "true" | "false" | string | "empty"
//                    | "[" [ argument_expression_list ] "]" | "{" [ named_argument_list ] "}"
//                    | "(" expression ")" | variable_or_function
//
// One read of the token decides; a token that starts no primary is put back.
inline bool reference_parser_t::is_primary_expression(array_t& out) {
    const lex_token_t& token = lex_m.get();
    const name_t kind = token.kind;
    if (kind == identifier_k) {
        continue_variable_or_function(out, token.value.cast<name_t>());
        return true;
    }
    if (kind == at_k) {
        const lex_token_t& named = lex_m.get();
        if (named.kind != identifier_k && named.kind != keyword_k)
            throw_parser_exception("identifier or keyword required.", named.position);
        out.push_back(named.value);
    } else if (kind == number_k || kind == string_k) {
        out.push_back(token.value);
    } else if (kind == keyword_k && token.value.cast<name_t>() == true_k) {
        out.push_back(any_regular_t(true));
    } else if (kind == keyword_k && token.value.cast<name_t>() == false_k) {
        out.push_back(any_regular_t(false));
    } else if (kind == keyword_k && token.value.cast<name_t>() == empty_k) {
        out.push_back(any_regular_t());
    } else if (kind == open_bracket_k) {
        if (!is_argument_expression_list(out)) out.push_back(any_regular_t(array_t()));
        require_token(close_bracket_k);
    } else if (kind == open_brace_k) {
        if (!is_named_argument_list(out)) out.push_back(any_regular_t(dictionary_t()));
        require_token(close_brace_k);
    } else if (kind == open_parenthesis_k) {
        require_expression(out);
        require_token(close_parenthesis_k);
    } else {
        lex_m.putback();
        return false;
    }
    return true;
}

// variable_or_function = identifier [ "(" [ named_argument_list | argument_expression_list ] ")" ]
//                        args @f .function  |  @x .variable
inline bool reference_parser_t::is_variable_or_function(array_t& out) {
    name_t name;
    if (!is_identifier(name)) return false;
    continue_variable_or_function(out, name);
    return true;
}

// What follows the identifier `name` of a variable or function.
inline void reference_parser_t::continue_variable_or_function(array_t& out, name_t name) {
    if (is_token(open_parenthesis_k)) {
        if (!is_named_argument_list(out) && !is_argument_expression_list(out)) out.push_back(any_regular_t(array_t()));
        require_token(close_parenthesis_k);
        out.push_back(any_regular_t(name));
        out.push_back(any_regular_t(function_k));
    } else {
        out.push_back(any_regular_t(name));
        out.push_back(any_regular_t(variable_k));
    }
}

// item { "," item }, read by `item`, then the count and `op`; an item missing after a
// comma is the error `missing`.
inline bool reference_parser_t::is_comma_list(array_t& out, bool (reference_parser_t::*item)(array_t&), const char* missing,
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
inline bool reference_parser_t::is_argument_expression_list(array_t& out) {
    return is_comma_list(out, &reference_parser_t::is_expression, "Expression required.", array_k);
}

// named_argument_list = named_argument { "," named_argument }     pairs n .dictionary
inline bool reference_parser_t::is_named_argument_list(array_t& out) {
    return is_comma_list(out, &reference_parser_t::is_named_argument, "Named argument required.", dictionary_k);
}

// named_argument = identifier ":" expression                       @key value
inline bool reference_parser_t::is_named_argument(array_t& out) {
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


} // namespace test_reference
