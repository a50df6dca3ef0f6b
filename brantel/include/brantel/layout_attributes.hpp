#ifndef BRANTEL_LAYOUT_ATTRIBUTES_HPP
#define BRANTEL_LAYOUT_ATTRIBUTES_HPP

// How a placeable asks to be laid out, and the reading of those wishes from the
// parameters of a layout element.

#include <brantel/dictionary.hpp>
#include <brantel/extents.hpp>
#include <brantel/name.hpp>

#include <cstdint>
#include <vector>

namespace brantel {

class sheet_t;

// Alignment codes: how a placeable sits in its container along one orientation.
enum alignment_t : std::int32_t {
    align_forward = 0,      // at the leading edge
    align_reverse = 1,      // at the trailing edge
    align_center = 2,       // centred
    align_proportional = 3, // centred by a proportional share of the extra space
    align_forward_fill = 4, // from the leading edge, stretched over the extra space
    align_reverse_fill = 5, // stretched, counted from the trailing edge
    align_default = 6       // take the container's child alignment
};

// Placement codes: how a placeable arranges its children.
enum placement_t : std::int32_t {
    place_leaf = 0,    // no children in the engine
    place_column = 1,  // stacked vertically
    place_row = 2,     // side by side horizontally
    place_overlay = 3  // on top of each other
};

struct layout_attributes_t {
    struct orientation_t {
        std::int32_t alignment_m = align_default;
        bool suppress_m = false;            // guides of this orientation stay out of the container's alignment
        bool balance_m = false;             // evenly space the own forward guides
        pair_int32_t margin_m{};            // (left, right) or (top, bottom)
        std::int32_t child_alignment_m = align_forward; // given to children whose alignment is the default

        friend bool operator==(const orientation_t&, const orientation_t&) = default;
    };

    extents_t extents_m;                    // rewritten by every measure
    std::int32_t indent_m = 0;              // extra distance from the aligned edge, across the container's axis
    bool create_m = true;                   // creates a view: children are placed relative to it
    std::vector<std::int32_t> spacing_m{0, 10}; // gap before the i-th visible child; the last one repeats
    orientation_t horizontal_m;
    orientation_t vertical_m;
    std::int32_t placement_m = place_leaf;

    orientation_t& orientation(int o) { return o == 0 ? horizontal_m : vertical_m; }
    const orientation_t& orientation(int o) const { return o == 0 ? horizontal_m : vertical_m; }

    void set_margin(std::int32_t m) {
        horizontal_m.margin_m = vertical_m.margin_m = {m, m};
    }

    friend bool operator==(const layout_attributes_t&, const layout_attributes_t&) = default;
};

// Changes `attributes` as the layout keys present in `parameters` ask for. A value of
// the wrong type raises bad_cast, a margin array of fewer than four elements a
// std::logic_error; keys read before the failing one keep what they wrote.
void apply_layout_parameters(layout_attributes_t& attributes, const dictionary_t& parameters);

// The code of an alignment name ("align_left" ...); false for any other name.
bool find_alignment(name_t name, std::int32_t& code);

// The code of a placement name ("place_row" ...); false for any other name.
bool find_placement(name_t name, std::int32_t& code);

// Whether the name is one of the layout constants: the alignment and placement names.
bool is_layout_constant(name_t name);

// The variable lookup of a layout text: a layout constant is itself, as a name value;
// any other name is the value of the sheet's cell of that name.
any_regular_t find_layout_constant(sheet_t& sheet, name_t name);

} // namespace brantel

#endif
