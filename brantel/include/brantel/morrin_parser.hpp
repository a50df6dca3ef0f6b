#ifndef BRANTEL_MORRIN_PARSER_HPP
#define BRANTEL_MORRIN_PARSER_HPP

// The sheet language: the cells and relate clauses of a sheet as text.
//
//     sheet image_size
//     {
//     interface:
//         width  : 640;
//         height : 480;
//     logic:
//         relate {
//             width  <== height * 4 / 3;
//             height <== width * 3 / 4;
//         }
//     output:
//         result <== { width: width, height: height };
//     }
//
// parse_sheet reads such a text and reports every declaration, in text order and as soon
// as it is read, through a callback suite; bind_to_sheet makes the suite that declares
// everything into a sheet_t. The parser is an expression_parser extended by the section
// productions below; the layout-language parser derives from it and reuses the
// "interface", "constant" and "logic" sections.

#include <brantel/array.hpp>
#include <brantel/expression_parser.hpp>
#include <brantel/line_position.hpp>
#include <brantel/name.hpp>
#include <brantel/string.hpp>

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace brantel {

class sheet_t;

struct morrin_callback_suite_t {
    enum cell_type_t { input_k = 0, output_k = 1, constant_k = 2, logic_k = 3, invariant_k = 4 };

    // One term of a relate clause: the cells it computes and the expression computing them.
    struct relation_t {
        std::vector<name_t> name_set_m;
        line_position_t position_m;
        array_t expression_m;
        string_t detailed_m; // lead comment
        string_t brief_m;    // trail comment
    };

    // Every callback receives the declaration's trail comment, then its lead comment
    // (empty texts when there are none).
    using add_cell_proc_t =
        std::function<void(cell_type_t type, name_t name, const line_position_t& position, const array_t& expression,
                           const std::string& brief, const std::string& detailed)>;
    using add_relation_proc_t =
        std::function<void(const line_position_t& position, const array_t& condition, const relation_t* first,
                           const relation_t* last, const std::string& brief, const std::string& detailed)>;
    using add_interface_proc_t =
        std::function<void(name_t name, bool linked, const line_position_t& position1, const array_t& initializer,
                           const line_position_t& position2, const array_t& expression, const std::string& brief,
                           const std::string& detailed)>;
    using add_external_proc_t = std::function<void(name_t name, const line_position_t& position,
                                                   const std::string& brief, const std::string& detailed)>;

    add_cell_proc_t add_cell_proc_m;
    add_relation_proc_t add_relation_proc_m;
    add_interface_proc_t add_interface_proc_m;
    add_external_proc_t add_external_proc_m;
};

// Parses every sheet of the text; `position` names the source. Errors of the text are
// stream_error_t; what was declared before an error stays declared.
void parse_sheet(std::istream& in, const line_position_t& position, const morrin_callback_suite_t& callbacks);

// The suite that declares into `sheet` (which must outlive it). It has no handler for
// external declarations: a text that declares one fails there with a stream_error_t.
morrin_callback_suite_t bind_to_sheet(sheet_t& sheet);

// Declares a relate clause into the sheet: the terms' names, positions and expressions
// (comments are dropped). The sheet binding uses it; so can any language that reports
// relate clauses with these terms.
void add_relation_to_sheet(sheet_t& sheet, const line_position_t& position, const array_t& condition,
                           const morrin_callback_suite_t::relation_t* first,
                           const morrin_callback_suite_t::relation_t* last);

// The keyword test of the sheet language ("constant", "external", "input", "interface",
// "invariant", "logic", "output", "relate", "sheet", "unlink", "when").
bool is_morrin_keyword(name_t name);

// The parser. Each is_* production reads its construct and reports it through the suite,
// or returns false having consumed nothing (a lead comment before a section's end is the
// one exception: it is dropped).
//
// A language built on this one derives from it, hands it a suite whose callbacks forward
// to its own, installs its own keyword test in its constructor (set_keyword_extension_lookup;
// no token has been read by then) and calls the section productions it shares:
//
//     while (is_interface_set_decl() || is_constant_set_decl() || is_logic_set_decl()) {}
//
// Those report constants as constant_k and logic cells as logic_k through add_cell_proc_m,
// interface cells through add_interface_proc_m and relate clauses through
// add_relation_proc_m; their messages are those of the sheet language.
class morrin_parser : public expression_parser {
public:
    morrin_parser(std::istream& in, const line_position_t& position, const morrin_callback_suite_t& callbacks);

    // text = { sheet } eof
    void parse();

    // sheet = [lead_comment] "sheet" identifier "{" { section } "}" [trail_comment]
    bool is_sheet_specifier();

    // section = interface_set_decl | input_set_decl | output_set_decl | constant_set_decl
    //         | logic_set_decl | invariant_set_decl | external_set_decl
    bool is_qualified_cell_decl();

    bool is_interface_set_decl();
    bool is_input_set_decl();
    bool is_output_set_decl();
    bool is_constant_set_decl();
    bool is_logic_set_decl();
    bool is_invariant_set_decl();
    bool is_external_set_decl();

    // Declarations; `detailed` is the lead comment read before the declaration.
    bool is_interface_cell_decl(const std::string& detailed);
    bool is_input_cell_decl(const std::string& detailed);
    bool is_output_cell_decl(const std::string& detailed);
    bool is_constant_cell_decl(const std::string& detailed);
    bool is_logic_cell_decl(const std::string& detailed);
    bool is_invariant_cell_decl(const std::string& detailed);
    bool is_external_cell_decl(const std::string& detailed);
    bool is_relate_decl(const std::string& detailed);
    bool is_relate_expression_decl(morrin_callback_suite_t::relation_t& term);

    const morrin_callback_suite_t& callbacks() const { return callbacks_m; }

protected:
    using decl_t = bool (morrin_parser::*)(const std::string& detailed);

    // keyword ":" { [lead_comment] declaration }
    bool is_set_decl(name_t keyword, decl_t decl);
    // identifier ("<==" else "define_expression required") expression ";" [trail_comment]
    bool is_define_decl(morrin_callback_suite_t::cell_type_t type, const std::string& detailed);
    // "<==" expression, reading the expression's position; false without "<=="
    bool is_define_expression(line_position_t& position, array_t& expression);
    // ";" [trail_comment]
    std::string end_of_statement();
    // Reports a declaration through a callback; an absent callback is an error of the text
    // at `position`, naming the kind of declaration and its cell.
    template <typename Proc, typename... Args>
    void report(const Proc& proc, const char* kind, name_t name, const line_position_t& position, Args&&... args);

private:
    // The next token when it is an identifier (valid until the next read), so that its
    // name and place come from one read; null, nothing consumed, when it is none.
    const lex_token_t* identifier_token() {
        const lex_token_t& token = get_token();
        if (token.kind == identifier_k) return &token;
        putback_token();
        return nullptr;
    }
    morrin_callback_suite_t callbacks_m;
    // The token array of the last define declaration, emptied, kept for its room.
    array_t expression_room_m;
};

} // namespace brantel

#endif
