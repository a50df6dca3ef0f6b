/*
 * Reads the text of a sheet by recursive descent and hands each declaration to a callback as soon
 * as its statement is complete. A sheet is a run of sections, and one shared loop drives a section
 * by trying its declaration method until that method finds no start of its own. Methods return
 * false while the text may still be something else; once a distinguishing token has been taken, a
 * mismatch throws instead. Comments gathered around a declaration travel with it to the callback.
 * The functions at the end supply callbacks that pass cells, relations and interfaces on to a
 * sheet_t.
 */
#include <brantel/morrin_parser.hpp>

#include <brantel/lex_stream.hpp>
#include <brantel/sheet.hpp>
#include <brantel/stream_error.hpp>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <istream>
#include <iterator>
#include <utility>

namespace brantel {

namespace {

// Keywords of the sheet language, sorted by text: the words of one first character are neighbours.
constexpr static_name_t constant_word{"constant"};
constexpr static_name_t external_word{"external"};
constexpr static_name_t input_word{"input"};
constexpr static_name_t interface_word{"interface"};
constexpr static_name_t invariant_word{"invariant"};
constexpr static_name_t logic_word{"logic"};
constexpr static_name_t output_word{"output"};
constexpr static_name_t relate_word{"relate"};
constexpr static_name_t sheet_word{"sheet"};
constexpr static_name_t unlink_word{"unlink"};
constexpr static_name_t when_word{"when"};

// The order matters to the range table below: words sharing a first character must stay adjacent,
// or a range would also span words that begin differently. A new keyword belongs at its sorted
// place, and the array size changes with it.
constexpr std::array<name_t, 11> keyword_table = {
    constant_word, external_word, input_word, interface_word, invariant_word, logic_word,
    output_word,   relate_word,   sheet_word, unlink_word,    when_word,
};

using suite_t = morrin_callback_suite_t;

// The keywords that begin with each character: a range of keyword_table.
struct keyword_ranges_t {
    // Half-open ranges: the words for character c are at first[c] up to but not including last[c].
    // A character that begins no keyword keeps 0 and 0, which is an empty range.
    std::array<std::uint8_t, 256> first{}, last{};
    constexpr keyword_ranges_t() {
        // Walking backward lets the last write to first[c] be the lowest index. For 'i' the loop
        // meets 4, 3 and 2: last becomes 5 at the first of them and stays, while first ends at 2,
        // giving the range 2 to 5 for input, interface and invariant.
        for (std::size_t i = keyword_table.size(); i-- != 0;) {
            const auto c = static_cast<unsigned char>(keyword_table[i].c_str()[0]);
            // The end is stored as index plus one, so 0 can mean not set yet even for the word at
            // index 0.
            if (last[c] == 0) last[c] = static_cast<std::uint8_t>(i + 1);
            first[c] = static_cast<std::uint8_t>(i);
        }
    }
};
constexpr keyword_ranges_t keyword_ranges;

} // namespace

// Looks only at the keywords sharing the first character. An empty name has the terminator as its
// first character, whose range is empty, so the answer is false without a comparison.
bool is_morrin_keyword(name_t name) {
    const char* text = name.c_str();
    const auto c = static_cast<unsigned char>(text[0]);
    // The second characters compared first: most words that share a keyword's first
    // character differ from it there, without a call.
    for (std::size_t i = keyword_ranges.first[c]; i < keyword_ranges.last[c]; ++i) {
        const char* keyword = keyword_table[i].c_str();
        // The test of the second character also guards the call: a one-letter name such as "i" has
        // its terminator there and fails, so text + 2 is never formed past its end. "index" passes
        // it against all three words with 'i' and is turned down by strcmp.
        if (keyword[1] == text[1] && std::strcmp(keyword + 2, text + 2) == 0) return true;
    }
    return false;
}

morrin_parser::morrin_parser(std::istream& in, const line_position_t& position,
                             const morrin_callback_suite_t& callbacks)
    : expression_parser(in, position), callbacks_m(callbacks) {
    // The section loops depend on this lookup: a word such as "output" has to be seen as a keyword
    // to end the section before it, rather than be read as the name of another cell.
    set_own_keyword_lookup(&is_morrin_keyword);
}

// A suite may leave a callback empty; a declaration that would need it is an error of the
// text at that declaration, not a bare failed call.
template <typename Proc, typename... Args>
void morrin_parser::report(const Proc& proc, const char* kind, name_t name, const line_position_t& position,
                           Args&&... args) {
    // Callers get here after the whole statement has been read, so a syntax error inside it is
    // raised before this one. An input cell named a gives "input cell a is not supported here."; a
    // relate clause passes an empty name and gets the kind alone.
    if (!proc) {
        std::string what = name.empty() ? std::string(kind) : std::string(kind) + " cell " + name.c_str();
        throw stream_error_t(what + " is not supported here.", position);
    }
    proc(std::forward<Args>(args)...);
}

// text = { sheet } eof
void morrin_parser::parse() {
    // The work happens in the condition. A text with no sheet at all passes the loop and needs
    // only the end of input.
    while (is_sheet_specifier()) {
    }
    require_token(eof_k);
}

// sheet = [lead_comment] "sheet" identifier "{" { section } "}" [trail_comment]
bool morrin_parser::is_sheet_specifier() {
    std::string detailed;
    (void)is_lead_comment(detailed);
    if (!is_keyword(sheet_word)) return false;

    // The name must be present, but it is not handed to a callback; neither are the comments
    // around the sheet.
    name_t name;
    if (!is_identifier(name)) throw_exception("sheet name identifier expected");
    require_token(open_brace_k);
    while (is_qualified_cell_decl()) {
    }
    require_token(close_brace_k);
    std::string brief;
    (void)is_trail_comment(brief);
    return true;
}

// section = interface_set_decl | input_set_decl | output_set_decl | constant_set_decl
//         | logic_set_decl | invariant_set_decl | external_set_decl
bool morrin_parser::is_qualified_cell_decl() {
    // Takes one section for each call; the caller's loop is what allows sections to repeat and
    // come in any order. Each alternative must leave the tokens alone when its keyword is not
    // next, since the following one starts from the same place.
    return is_interface_set_decl() || is_input_set_decl() || is_output_set_decl() || is_constant_set_decl() ||
           is_logic_set_decl() || is_invariant_set_decl() || is_external_set_decl();
}

// interface_set_decl = "interface" ":" { [lead_comment] interface_cell_decl }
bool morrin_parser::is_interface_set_decl() {
    return is_set_decl(interface_word, &morrin_parser::is_interface_cell_decl);
}
// input_set_decl = "input" ":" { [lead_comment] input_cell_decl }
bool morrin_parser::is_input_set_decl() { return is_set_decl(input_word, &morrin_parser::is_input_cell_decl); }
// output_set_decl = "output" ":" { [lead_comment] output_cell_decl }
bool morrin_parser::is_output_set_decl() { return is_set_decl(output_word, &morrin_parser::is_output_cell_decl); }
// constant_set_decl = "constant" ":" { [lead_comment] constant_cell_decl }
bool morrin_parser::is_constant_set_decl() { return is_set_decl(constant_word, &morrin_parser::is_constant_cell_decl); }
// logic_set_decl = "logic" ":" { [lead_comment] logic_cell_decl }
bool morrin_parser::is_logic_set_decl() { return is_set_decl(logic_word, &morrin_parser::is_logic_cell_decl); }
// invariant_set_decl = "invariant" ":" { [lead_comment] invariant_cell_decl }
bool morrin_parser::is_invariant_set_decl() {
    return is_set_decl(invariant_word, &morrin_parser::is_invariant_cell_decl);
}
// external_set_decl = "external" ":" { [lead_comment] external_cell_decl }
bool morrin_parser::is_external_set_decl() { return is_set_decl(external_word, &morrin_parser::is_external_cell_decl); }

// Shared by the seven section kinds, which differ only in the keyword and in the member called for
// each declaration. A section may be empty. The declaration method must return false without
// taking a token when no declaration starts, because that is how the loop ends.
bool morrin_parser::is_set_decl(name_t keyword, decl_t decl) {
    if (!is_keyword(keyword)) return false;
    require_token(colon_k);
    while (true) {
        // Fresh in each round, so one declaration's comment cannot reach the next. A comment
        // before the next section's keyword or the closing brace is read here too, and is dropped
        // when the declaration method returns false.
        std::string detailed;
        (void)is_lead_comment(detailed);
        if (!(this->*decl)(detailed)) break;
    }
    return true;
}

// interface_cell_decl = ["unlink"] identifier [":" expression] ["<==" expression] ";" [trail_comment]
bool morrin_parser::is_interface_cell_decl(const std::string& detailed) {
    // Taken before "unlink" is tried, so an error about a missing callback points at that word
    // when it is present.
    line_position_t start = next_position();
    bool linked = !is_keyword(unlink_word);
    name_t name;
    if (!is_identifier(name)) {
        // Without "unlink" nothing has been taken yet, and the section can simply end here. After
        // "unlink" there is no way back, so the missing identifier is demanded below to raise the
        // error.
        if (linked) return false;
        require_token(identifier_k);
    }

    // Both clauses are optional but their order is fixed. A clause left out leaves its position
    // default-constructed and its array empty, and the callback receives both pairs either way.
    line_position_t position1;
    array_t initializer;
    if (is_token(colon_k)) {
        position1 = next_position();
        require_expression(initializer);
    }
    line_position_t position2;
    array_t expression;
    (void)is_define_expression(position2, expression);

    std::string brief = end_of_statement();
    report(callbacks_m.add_interface_proc_m, "interface", name, start, name, linked, position1, initializer, position2,
           expression, brief, detailed);
    return true;
}

// input_cell_decl = identifier [":" expression] ";" [trail_comment]
bool morrin_parser::is_input_cell_decl(const std::string& detailed) {
    const lex_token_t* first = identifier_token();
    if (!first) return false;
    // Position and name are copied out of the token before more text is read, so nothing below
    // relies on the pointer staying valid.
    const line_position_t start = first->position;
    const name_t name = first->value.cast<name_t>();

    line_position_t position;
    array_t initializer;
    if (is_token(colon_k)) {
        position = next_position();
        require_expression(initializer);
    }

    std::string brief = end_of_statement();
    report(callbacks_m.add_cell_proc_m, "input", name, start, suite_t::input_k, name, position, initializer, brief,
           detailed);
    return true;
}

// output_cell_decl = identifier "<==" expression ";" [trail_comment]
bool morrin_parser::is_output_cell_decl(const std::string& detailed) {
    return is_define_decl(suite_t::output_k, detailed);
}

// invariant_cell_decl = identifier "<==" expression ";" [trail_comment]
bool morrin_parser::is_invariant_cell_decl(const std::string& detailed) {
    return is_define_decl(suite_t::invariant_k, detailed);
}

// constant_cell_decl = identifier (":" else "initializer required") expression ";" [trail_comment]
bool morrin_parser::is_constant_cell_decl(const std::string& detailed) {
    const lex_token_t* first = identifier_token();
    if (!first) return false;
    const line_position_t start = first->position;
    const name_t name = first->value.cast<name_t>();
    // The identifier has already been taken, so returning false would lose it; a constant without
    // an initializer is therefore an error and not the end of the section.
    if (!is_token(colon_k)) throw_exception("initializer required");

    line_position_t position = next_position();
    array_t initializer;
    require_expression(initializer);

    std::string brief = end_of_statement();
    report(callbacks_m.add_cell_proc_m, "constant", name, start, suite_t::constant_k, name, position, initializer,
           brief, detailed);
    return true;
}

// logic_cell_decl = identifier "<==" expression ";" [trail_comment] | relate_decl
bool morrin_parser::is_logic_cell_decl(const std::string& detailed) {
    // The first alternative returns false only when no identifier is next, which leaves "when" or
    // "relate" for the second. Both receive the same leading comment.
    return is_define_decl(suite_t::logic_k, detailed) || is_relate_decl(detailed);
}

// external_cell_decl = identifier ";" [trail_comment]
bool morrin_parser::is_external_cell_decl(const std::string& detailed) {
    const lex_token_t* first = identifier_token();
    if (!first) return false;
    const line_position_t position = first->position;
    const name_t name = first->value.cast<name_t>();

    std::string brief = end_of_statement();
    report(callbacks_m.add_external_proc_m, "external", name, position, name, position, brief, detailed);
    return true;
}

// relate_decl = ["when" "(" expression ")"] "relate" "{" relate_expression relate_expression
//               { relate_expression } "}" [trail_comment]
bool morrin_parser::is_relate_decl(const std::string& detailed) {
    // Two positions are reported on: start is the first word of the clause, whether "when" or
    // "relate", and position is the first token of the condition or, without one, the token after
    // "relate". An empty condition array tells the callback that there was no "when".
    line_position_t start = next_position();
    line_position_t position;
    array_t condition;
    if (is_keyword(when_word)) {
        require_token(open_parenthesis_k);
        position = next_position();
        require_expression(condition);
        require_token(close_parenthesis_k);
        if (!is_keyword(relate_word)) throw_exception("relate required");
    } else {
        if (!is_keyword(relate_word)) return false;
        position = next_position();
    }

    require_token(open_brace_k);
    std::vector<suite_t::relation_t> terms;
    suite_t::relation_t term;
    while (is_relate_expression_decl(term)) {
        terms.push_back(std::move(term));
        // The term was moved from, and the next call appends to its name set without clearing it,
        // so it has to begin as a new, empty one.
        term = suite_t::relation_t();
    }
    // Checked before the closing brace, so a clause with a single expression is reported as too
    // short.
    if (terms.size() < 2) throw_exception("minimum two relate_expression required");
    require_token(close_brace_k);
    std::string brief;
    (void)is_trail_comment(brief);

    // The callback gets a half-open range into the local vector, valid only during the call; what
    // it wants to keep it must copy.
    const suite_t::relation_t* first = terms.data();
    report(callbacks_m.add_relation_proc_m, "relate clause", name_t(), start, position, condition, first,
           first + terms.size(), brief, detailed);
    return true;
}

// relate_expression = [lead_comment] identifier { "," identifier } "<==" expression ";" [trail_comment]
bool morrin_parser::is_relate_expression_decl(morrin_callback_suite_t::relation_t& term) {
    std::string detailed;
    (void)is_lead_comment(detailed);
    name_t name;
    if (!is_identifier(name)) return false;

    // Names are collected in written order: "a, b <== c;" gives a set of a and b with one
    // expression. Duplicates are not looked for here.
    term.name_set_m.push_back(name);
    while (is_token(comma_k)) {
        if (!is_identifier(name)) throw_exception("identifier required");
        term.name_set_m.push_back(name);
    }
    if (!is_define_expression(term.position_m, term.expression_m)) throw_exception("define_expression required");

    std::string brief = end_of_statement();
    term.detailed_m = string_t(detailed);
    term.brief_m = string_t(brief);
    return true;
}

// identifier ("<==" else "define_expression required") expression ";" [trail_comment]
bool morrin_parser::is_define_decl(morrin_callback_suite_t::cell_type_t type, const std::string& detailed) {
    const lex_token_t* first = identifier_token();
    if (!first) return false;
    const line_position_t start = first->position;
    const name_t name = first->value.cast<name_t>();

    line_position_t position;
    // The array is built in the room of the last one: callbacks take a copy if they keep it.
    array_t expression;
    // The swap leaves the member empty while the array is in use. If parsing or the callback
    // throws, the array goes away with this call and the next declaration starts from an empty
    // one.
    expression.swap(expression_room_m);
    if (!is_define_expression(position, expression)) throw_exception("define_expression required");

    std::string brief = end_of_statement();
    // Indexed by the cell type, so the order must follow the enumeration. Callers here pass only
    // output, logic and invariant; the other two entries keep the indexes aligned.
    static const char* const kinds[] = {"input", "output", "constant", "logic", "invariant"};
    report(callbacks_m.add_cell_proc_m, kinds[type], name, start, type, name, position, expression, brief, detailed);
    // Cleared before it goes back, or the next declaration would begin with this one's elements in
    // its array.
    expression.clear();
    expression.swap(expression_room_m);
    return true;
}

// define_expression = "<==" expression
bool morrin_parser::is_define_expression(line_position_t& position, array_t& expression) {
    if (!is_token(is_k)) return false;
    // The position is that of the expression's first token, not of "<==". When the token is
    // absent, both output arguments are left untouched.
    position = next_position();
    require_expression(expression);
    return true;
}

// end_of_statement = ";" [trail_comment]
std::string morrin_parser::end_of_statement() {
    require_token(semicolon_k);
    // Read right after the semicolon, before the section loop asks for the next leading comment.
    // It stays empty when there is none.
    std::string brief;
    (void)is_trail_comment(brief);
    return brief;
}

// Callbacks run while the text is being read, so when an error is thrown the declarations before
// it have already been reported and are not undone here.
void parse_sheet(std::istream& in, const line_position_t& position, const morrin_callback_suite_t& callbacks) {
    morrin_parser(in, position, callbacks).parse();
}

// Copies each term of the half-open range into the sheet's own relation type, leaving out the
// brief and detailed comments, which that copy does not carry.
void add_relation_to_sheet(sheet_t& sheet, const line_position_t& position, const array_t& condition,
                           const morrin_callback_suite_t::relation_t* first,
                           const morrin_callback_suite_t::relation_t* last) {
    std::vector<sheet_t::relation_t> relations;
    relations.reserve(static_cast<std::size_t>(last - first));
    for (; first != last; ++first) {
        sheet_t::relation_t relation;
        relation.name_set_m.assign(first->name_set_m.begin(), first->name_set_m.end());
        relation.position_m = first->position_m;
        relation.expression_m = first->expression_m;
        relations.push_back(std::move(relation));
    }
    // These pointers refer to the local vector and end with this call.
    sheet.add_relation(position, condition, relations.data(), relations.data() + relations.size());
}

namespace {

// How a cell of each type is declared, in the order of the cell types.
using declare_cell_t = void (sheet_t::*)(name_t, const line_position_t&, const array_t&);
constexpr declare_cell_t declare_cell[] = {
    &sheet_t::add_input,     // input_k
    &sheet_t::add_output,    // output_k
    &sheet_t::add_constant,  // constant_k
    &sheet_t::add_logic,     // logic_k
    &sheet_t::add_invariant, // invariant_k
};
// Ties the table's length to the enumeration: with invariant_k at 4 it needs five entries. It does
// not check their order, nor notice a type added after invariant_k.
static_assert(std::size(declare_cell) == suite_t::invariant_k + 1);

} // namespace

// The callbacks hold the sheet by reference, so it must outlive the returned suite and its copies.
// The external callback is not set here; where a callback is empty, report() refuses the
// declaration at its position.
morrin_callback_suite_t bind_to_sheet(sheet_t& sheet) {
    morrin_callback_suite_t suite;
    suite.add_cell_proc_m = [&sheet](suite_t::cell_type_t type, name_t name, const line_position_t& position,
                                     const array_t& expression, const std::string&, const std::string&) {
        const std::size_t kind = std::size_t(type);
        // A type beyond the table is ignored without an error. Otherwise the type picks the member
        // to call, so logic_k, index 3, reaches add_logic.
        if (kind < std::size(declare_cell)) (sheet.*declare_cell[kind])(name, position, expression);
    };
    suite.add_relation_proc_m = [&sheet](const line_position_t& position, const array_t& condition,
                                         const suite_t::relation_t* first, const suite_t::relation_t* last,
                                         const std::string&, const std::string&) {
        add_relation_to_sheet(sheet, position, condition, first, last);
    };
    suite.add_interface_proc_m = [&sheet](name_t name, bool linked, const line_position_t& position1,
                                          const array_t& initializer, const line_position_t& position2,
                                          const array_t& expression, const std::string&, const std::string&) {
        sheet.add_interface(name, linked, position1, initializer, position2, expression);
    };
    return suite;
}

} // namespace brantel
