// The layout-language parser: the sheet-language parser's interface, constant and logic
// sections, followed by one tree of view elements.

#include <brantel/vesp_parser.hpp>

#include <brantel/layout_attributes.hpp>
#include <brantel/lex_stream.hpp>
#include <brantel/sheet.hpp>
#include <brantel/stream_error.hpp>
#include <brantel/virtual_machine.hpp>

#include <algorithm>
#include <array>
#include <exception>
#include <stdexcept>

namespace brantel {

namespace {

// Turns layout text into callback calls and supplies callbacks that feed a sheet and a view
// builder. parse_layout runs a parser derived from the sheet-language one: the sections are
// reported first, then the finalize callback runs, then the view tree is read from the top down.
// What the view callback returns for one view is passed as the parent to its children.
// bind_layout_callbacks builds a suite whose cells and relations go into a sheet and whose view
// arguments are evaluated by a virtual machine before the view is added.
const static_name_t layout_word("layout");
const static_name_t view_word("view");

// Sorted by text for bisection.
const std::array<static_name_t, 8> keyword_table = {
    static_name_t("constant"), static_name_t("interface"), static_name_t("layout"), static_name_t("logic"),
    static_name_t("relate"),   static_name_t("unlink"),    static_name_t("view"),   static_name_t("when"),
};

// The sheet-language suite that reports the shared sections through a layout suite.
morrin_callback_suite_t section_callbacks(const vesp_callback_suite_t& suite) {
    morrin_callback_suite_t sections;
    // An unset callback stays unset in the converted suite; wrapping it regardless would make it
    // look set.
    if (suite.add_cell_proc_m) {
        sections.add_cell_proc_m = [add = suite.add_cell_proc_m](morrin_callback_suite_t::cell_type_t type, name_t name,
                                                               const line_position_t& position, const array_t& expression,
                                                               const std::string& brief, const std::string& detailed) {
            // The two suites have separate enums, so the type is translated: constant stays
            // constant, and any other type is passed on as logic.
            add(type == morrin_callback_suite_t::constant_k ? vesp_callback_suite_t::constant_k
                                                            : vesp_callback_suite_t::logic_k,
                name, position, expression, brief, detailed);
        };
    }
    sections.add_relation_proc_m = suite.add_relation_proc_m;
    sections.add_interface_proc_m = suite.add_interface_proc_m;
    return sections;
}

class vesp_parser : public morrin_parser {
public:
    vesp_parser(std::istream& in, const line_position_t& position, const vesp_callback_suite_t& callbacks)
        : morrin_parser(in, position, section_callbacks(callbacks)), callbacks_m(callbacks) {
        set_own_keyword_lookup(&is_vesp_keyword);
    }

    // layout = [lead_comment] "layout" identifier "{" { interface_set_decl | constant_set_decl
    //          | logic_set_decl } "view" view_definition "}" [trail_comment]
    line_position_t parse(const std::any& parent) {
        std::string comment;
        (void)is_lead_comment(comment);
        if (!is_keyword(layout_word)) throw_exception("layout specifier required");
        require_token(identifier_k);
        require_token(open_brace_k);
        // Each call consumes one section, so sections may come in any order, repeat or be absent;
        // the loop ends at the first text that starts none of the three.
        while (is_interface_set_decl() || is_constant_set_decl() || is_logic_set_decl()) {
        }
        // This must come after the last section and before the first view: the bound suite updates
        // the sheet here, ahead of any view argument being evaluated.
        if (callbacks_m.finalize_sheet_proc_m) callbacks_m.finalize_sheet_proc_m();
        (void)is_lead_comment(comment); // a comment before the view, when no section took it
        require_keyword(view_word);
        if (!is_view_definition(parent)) throw_exception("view definition required");
        require_token(close_brace_k);
        (void)is_trail_comment(comment);
        return next_position();
    }

private:
    // view_definition = [lead_comment] identifier "(" [named_argument_list] ")"
    //                   ( ";" [trail_comment] | [trail_comment] "{" { view_definition } "}" [trail_comment] )
    bool is_view_definition(const std::any& parent) {
        // Returns false only when no identifier follows, which is how the child loop below finds
        // its end. Once a name has been read, a missing piece throws instead.
        std::string detailed, brief;
        (void)is_lead_comment(detailed);
        // Taken after the lead comment, so the callback and any error it raises refer to the
        // view's name.
        const line_position_t position = next_position();
        name_t name;
        if (!is_identifier(name)) return false;

        require_token(open_parenthesis_k);
        array_t arguments;
        // With empty parentheses the expression is a single empty dictionary, so evaluating it
        // still yields the dictionary that evaluate_view_arguments casts to.
        if (!is_named_argument_list(arguments)) arguments.push_back(any_regular_t(dictionary_t()));
        require_token(close_parenthesis_k);
        // A semicolon ends the view here; without one a braced child list is required, though it
        // may be empty, as in "name() { }".
        const bool has_children = !is_token(semicolon_k);
        (void)is_trail_comment(brief);

        std::any view;
        try {
            // Called before the children are read, because they need its result as their parent.
            view = callbacks_m.add_view_proc_m(parent, position, name, arguments, brief, detailed);
        } catch (const std::exception& error) {
            // Adds the text position to a callback's error. Children are parsed outside this try
            // block, so their errors are not wrapped again by each enclosing view.
            throw stream_error_t(error, position);
        }

        if (has_children) {
            // Lives until the child list is closed, so it spans the recursive calls for deeper
            // views.
            nesting_guard_t level(*this);
            require_token(open_brace_k);
            while (is_view_definition(view)) {
            }
            require_token(close_brace_k);
            (void)is_trail_comment(brief);
        }
        return true;
    }

    vesp_callback_suite_t callbacks_m;
};

} // namespace

bool is_vesp_keyword(name_t name) {
    auto found = std::lower_bound(keyword_table.begin(), keyword_table.end(), name);
    // The end test comes first because a word sorting after "when", such as "width", finds no
    // entry to compare. For "row" the search stops at "unlink", which differs, so the result is
    // false.
    return found != keyword_table.end() && *found == name;
}

line_position_t parse_layout(std::istream& in, const line_position_t& position, const std::any& parent,
                             const vesp_callback_suite_t& callbacks) {
    vesp_parser parser(in, position, callbacks);
    return parser.parse(parent);
}

dictionary_t evaluate_view_arguments(virtual_machine_t& machine, const array_t& expression) {
    any_regular_t result = machine.evaluate_to_value(expression);
    return std::move(result.cast<dictionary_t>());
}

void add_layout_cell(sheet_t& sheet, vesp_callback_suite_t::cell_type_t type, name_t name,
                     const line_position_t& position, const array_t& expression) {
    switch (type) {
    case vesp_callback_suite_t::constant_k: sheet.add_constant(name, position, expression); break;
    case vesp_callback_suite_t::logic_k: sheet.add_logic(name, position, expression); break;
    default: break;
    }
}

void add_layout_relation(sheet_t& sheet, const line_position_t& position, const array_t& condition,
                         const vesp_callback_suite_t::relation_t* first,
                         const vesp_callback_suite_t::relation_t* last) {
    add_relation_to_sheet(sheet, position, condition, first, last);
}

// The callbacks hold the sheet and the machine by reference, so both must outlive the returned
// suite; add_view is copied into it.
vesp_callback_suite_t bind_layout_callbacks(const add_view_t& add_view, sheet_t& sheet, virtual_machine_t& machine) {
    (void)is_layout_constant(name_t()); // the name tables are built before any text is read

    vesp_callback_suite_t suite;
    suite.add_view_proc_m = [add_view, &machine](const std::any& parent, const line_position_t&, name_t name,
                                                 const array_t& parameters, const std::string&, const std::string&) {
        return add_view(parent, name, evaluate_view_arguments(machine, parameters));
    };
    suite.add_cell_proc_m = [&sheet](vesp_callback_suite_t::cell_type_t type, name_t name,
                                     const line_position_t& position, const array_t& expression, const std::string&,
                                     const std::string&) { add_layout_cell(sheet, type, name, position, expression); };
    suite.finalize_sheet_proc_m = [&sheet] { sheet.update(); };
    // Relate clauses and interface cells go into the sheet as a sheet text's do.
    morrin_callback_suite_t sheet_suite = bind_to_sheet(sheet);
    // Only these two are taken from the sheet's own suite; cells go through add_layout_cell, set
    // above.
    suite.add_relation_proc_m = std::move(sheet_suite.add_relation_proc_m);
    suite.add_interface_proc_m = std::move(sheet_suite.add_interface_proc_m);
    return suite;
}

} // namespace brantel
