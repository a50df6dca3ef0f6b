// What a small host of layout texts does, shared by the example programs, the fuzz
// targets and the tests: a layout sheet, and the machine that evaluates the elements'
// arguments, reading the layout constants as themselves and every other name from the
// sheet; the parser's callbacks bound to both; one node a view element, with the
// element's layout parameters applied to its attributes.
#pragma once

#include <brantel/dictionary.hpp>
#include <brantel/layout_attributes.hpp>
#include <brantel/placeable.hpp>
#include <brantel/sheet.hpp>
#include <brantel/vesp.hpp>
#include <brantel/vesp_parser.hpp>
#include <brantel/virtual_machine.hpp>

#include <any>
#include <istream>
#include <optional>

namespace layout_host {

class host_t {
public:
    host_t() {
        machine.set_variable_lookup([this](brantel::name_t name) { return brantel::find_layout_constant(sheet, name); });
        // The layout's own cells (a constant that reads another) read through the same lookup.
        sheet.machine_m.set_variable_lookup(
            [this](brantel::name_t name) { return brantel::find_layout_constant(sheet, name); });
    }
    host_t(const host_t&) = delete;
    host_t& operator=(const host_t&) = delete;

    // The suite that puts the cells into the sheet and hands every element to `add_view`.
    brantel::vesp_callback_suite_t callbacks(const brantel::add_view_t& add_view) {
        return brantel::bind_layout_callbacks(add_view, sheet, machine);
    }

    // Parses one layout text; `top` is the parent of the top view.
    brantel::line_position_t parse(std::istream& in, const brantel::line_position_t& position,
                                   const brantel::vesp_callback_suite_t& suite, const std::any& top = {}) {
        return brantel::parse_layout(in, position, top, suite);
    }
    brantel::line_position_t parse(std::istream& in, const brantel::line_position_t& position,
                                   const brantel::add_view_t& add_view, const std::any& top = {}) {
        return parse(in, position, callbacks(add_view), top);
    }

    brantel::sheet_t sheet;
    brantel::virtual_machine_t machine;
};

// Adds the node of one view element under `parent` (the default position is the top
// level): `attributes` with the element's layout parameters applied. Without
// `is_container` the element is a container when its placement is not a leaf.
inline brantel::vesp_t::iterator add_element(brantel::vesp_t& engine, brantel::vesp_t::iterator parent,
                                             brantel::layout_attributes_t attributes,
                                             const brantel::dictionary_t& parameters,
                                             brantel::poly<brantel::placeable>& placeable,
                                             std::optional<bool> is_container = std::nullopt) {
    brantel::apply_layout_parameters(attributes, parameters);
    const bool container = is_container.value_or(attributes.placement_m != brantel::place_leaf);
    return engine.add_placeable(parent, attributes, container, placeable, false);
}

} // namespace layout_host
