#ifndef BRANTEL_VESP_PARSER_HPP
#define BRANTEL_VESP_PARSER_HPP

// The layout language: one view as text, the cells only the layout needs and the
// tree of view elements.
//
//     layout settings
//     {
//     constant:
//         gap: 8;
//     view dialog(name: "Settings", spacing: gap)
//         {
//         row(guide_mask: [])
//             {
//             edit_text(name: "Width:", bind: @width);
//             }
//         }
//     }
//
// parse_layout reads such a text and reports what it finds through a callback suite;
// bind_layout_callbacks makes the suite that puts the cells into a layout sheet,
// evaluates every element's arguments and hands the element to an add-view function.

#include <brantel/array.hpp>
#include <brantel/dictionary.hpp>
#include <brantel/line_position.hpp>
#include <brantel/morrin_parser.hpp>
#include <brantel/name.hpp>

#include <any>
#include <functional>
#include <iosfwd>
#include <string>

namespace brantel {

class sheet_t;
class virtual_machine_t;

struct vesp_callback_suite_t {
    enum cell_type_t { constant_k = 0, logic_k = 1 };

    // One term of a relate clause; the same record as the sheet language's.
    using relation_t = morrin_callback_suite_t::relation_t;

    // Every callback that reports a declaration receives its trail comment, then its
    // lead comment (empty texts when there are none).
    using add_view_proc_t = std::function<std::any(const std::any& parent, const line_position_t& position,
                                                   name_t name, const array_t& parameters,
                                                   const std::string& brief, const std::string& detailed)>;
    using add_cell_proc_t = std::function<void(cell_type_t type, name_t name, const line_position_t& position,
                                               const array_t& expression, const std::string& brief,
                                               const std::string& detailed)>;
    using finalize_sheet_proc_t = std::function<void()>;
    using add_relation_proc_t = morrin_callback_suite_t::add_relation_proc_t;
    using add_interface_proc_t = morrin_callback_suite_t::add_interface_proc_t;

    add_view_proc_t add_view_proc_m;
    add_cell_proc_t add_cell_proc_m;
    finalize_sheet_proc_t finalize_sheet_proc_m;
    add_relation_proc_t add_relation_proc_m;
    add_interface_proc_t add_interface_proc_m;
};

// Parses one layout text. `parent` is handed to the add-view callback of the top view.
// Returns the position at which parsing stopped. Errors of the text are stream_error_t;
// an exception of the add-view callback comes back as a stream_error_t at the element.
line_position_t parse_layout(std::istream& in, const line_position_t& position, const std::any& parent,
                             const vesp_callback_suite_t& callbacks);

// The element's parameters: evaluates its argument expression, which must leave a
// dictionary (bad_cast otherwise).
dictionary_t evaluate_view_arguments(virtual_machine_t& machine, const array_t& expression);

// Declares a layout cell: a constant or a logic cell; any other type is ignored.
void add_layout_cell(sheet_t& sheet, vesp_callback_suite_t::cell_type_t type, name_t name,
                     const line_position_t& position, const array_t& expression);

// Declares a relate clause of a layout into the sheet (comments are dropped).
void add_layout_relation(sheet_t& sheet, const line_position_t& position, const array_t& condition,
                         const vesp_callback_suite_t::relation_t* first,
                         const vesp_callback_suite_t::relation_t* last);

using add_view_t = std::function<std::any(const std::any& parent, name_t name, const dictionary_t& parameters)>;

// The suite that builds a view: cells go into `sheet`, which is updated once the
// sections are read; every element's arguments are evaluated by `machine` and handed to
// `add_view`, whose result is the parent of the element's children. Sheet and machine
// must outlive the suite.
vesp_callback_suite_t bind_layout_callbacks(const add_view_t& add_view, sheet_t& sheet, virtual_machine_t& machine);

// The keyword test of the layout language ("constant", "interface", "layout", "logic",
// "relate", "unlink", "view", "when").
bool is_vesp_keyword(name_t name);

} // namespace brantel

#endif
