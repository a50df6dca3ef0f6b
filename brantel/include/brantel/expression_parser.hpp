// The expression parser: text of the expression language to postfix token arrays.
//
// expression_parser reads expressions from its lexer and appends their postfix
// form (the token-array format the virtual machine runs) to an array the
// caller supplies. It is a recursive-descent parser with one member function
// per grammar level; the sheet-language and layout-language parsers derive
// from it and use its token predicates for their own statements.
//
// Every production returns true when it read its construct and appended it,
// false when the next token cannot begin it (then nothing was consumed).
// Failures throw stream_error_t with one position:
//   - a message ending in "required" stands at the token that failed to start
//     the missing construct;
//   - an expected-and-found message (Expected "x", Found "y") stands at the
//     token after the unexpected one, which has been consumed.
//
// Nesting limit: parentheses, brackets, braces, conditional branches,
// arguments and unary operators nest at most parser_nesting_limit levels
// deep; deeper input fails with parser_nesting_message instead of exhausting
// the stack. Derived parsers count their own nested blocks with
// nesting_guard_t so that one limit covers every language.
#pragma once

#include <cstddef>
#include <iosfwd>
#include <string>
#include <string_view>

#include <brantel/array.hpp>
#include <brantel/lex_stream.hpp>
#include <brantel/line_position.hpp>
#include <brantel/name.hpp>

namespace brantel {

inline constexpr std::size_t parser_nesting_limit = 256;
inline constexpr const char* parser_nesting_message = "Nesting too deep: more than 256 levels.";

class expression_parser {
public:
    expression_parser(std::istream& in, const line_position_t& position);
    // Reads a text already in memory, which must outlive the parser (see lex_stream_t).
    expression_parser(std::string_view text, const line_position_t& position);
    virtual ~expression_parser();
    expression_parser(const expression_parser&) = delete;
    expression_parser& operator=(const expression_parser&) = delete;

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
        explicit nesting_guard_t(expression_parser& parser);
        ~nesting_guard_t();
        nesting_guard_t(const nesting_guard_t&) = delete;
        nesting_guard_t& operator=(const nesting_guard_t&) = delete;

    private:
        expression_parser& parser_m;
    };

    struct binary_level_t;
    struct row_meanings_t;

protected:
    // Raw access for derived parsers; the reference is valid until the next get.
    const lex_token_t& get_token();
    void putback_token();
    // A language's own keyword test (see implementation::set_own_keyword_lookup).
    void set_own_keyword_lookup(implementation::own_keyword_lookup_t lookup);

private:
    struct steps_t; // the parser's own steps that need no declaration here
    friend struct steps_t;

    void require_expression_aside(array_t& out);
    bool is_binary_level(array_t& out, std::size_t first);
    void continue_binary_level(array_t& out, std::size_t first);
    void continue_conditional(array_t& out);
    void continue_postfix(array_t& out);
    void continue_variable_or_function(array_t& out, name_t name);
    bool is_one_of(const name_t* first, const name_t* last, name_t& kind);
    bool is_comment(name_t kind, std::string& text);
    bool is_comma_list(array_t& out, bool (expression_parser::*item)(array_t&), const char* missing, name_t op);

    lex_stream_t lex_m;
    const row_meanings_t& meanings_m; // what each operator row of the lexer's table is to the parser
    std::size_t depth_m = 0;
};

} // namespace brantel
