#ifndef BRANTEL_VESP_HPP
#define BRANTEL_VESP_HPP

// The layout engine of one view: a tree of placeables, measured and placed in passes,
// one orientation at a time (horizontal first).

#include <brantel/extents.hpp>
#include <brantel/forest.hpp>
#include <brantel/layout_attributes.hpp>
#include <brantel/placeable.hpp>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace brantel {

namespace implementation {

// One node of the layout tree: what it keeps from one layout to the next. During a
// layout the engine works on entries of its own and writes the results here when it
// places the placeables; its guides of the solve live in the engine, side by side with
// those of every node.
struct view_proxy_t {
    poly<placeable>* placeable_m = nullptr; // not owned
    bool visible_m = true;                  // false: the whole subtree takes no part
    layout_attributes_t geometry_m;
    place_data_t place_m;
    std::int32_t length_m[2] = {0, 0};
    std::int32_t required_m[2] = {0, 0};

    // The placeable viewed as a two-pass one, or null; a holder keeps its interface for
    // its life, so this is found once, when the node is added.
    poly<placeable_twopass>* twopass_m = nullptr;
};

} // namespace implementation

class vesp_t {
public:
    using iterator = forest<implementation::view_proxy_t>::iterator;

    // 0 keeps positions relative to the nearest ancestor that creates a view;
    // any other value makes every position relative to the top level.
    enum evaluate_options_t : int { evaluate_nested = 0, evaluate_flat = 1 };

    struct implementation_t;

    vesp_t();
    ~vesp_t();
    vesp_t(const vesp_t&) = delete;
    vesp_t& operator=(const vesp_t&) = delete;
    // Positions stay valid: the nodes belong to the implementation, which moves whole. A
    // moved-from engine may only be destroyed or assigned to.
    vesp_t(vesp_t&&) noexcept;
    vesp_t& operator=(vesp_t&&) noexcept;

    // Adds a node under `parent` (the default position is the top level): as its last
    // child, or as its first when `reverse` is set. A node that is not a container is a
    // leaf whatever the attributes say. The placeable must outlive the engine's use of it.
    iterator add_placeable(iterator parent, const layout_attributes_t& attributes, bool is_container,
                           poly<placeable>& placeable, bool reverse = false);

    // Takes effect at the next evaluate.
    void set_visible(iterator node, bool visible);

    // Re-measures every visible placeable, then evaluates.
    std::pair<std::int32_t, std::int32_t> adjust(evaluate_options_t options, std::int32_t width,
                                                 std::int32_t height);

    // Lays out with the current measurements; a width or height of 0 asks for the natural
    // size. Returns the placed lengths of the first top-level node.
    // Lengths are 32-bit: a tree whose lengths (extents, margins, indents, spacing, guides
    // and the requested size, summed along rows and columns) come within a factor of 4 of
    // that range is refused with std::range_error before any placeable is placed.
    std::pair<std::int32_t, std::int32_t> evaluate(evaluate_options_t options, std::int32_t width,
                                                   std::int32_t height);

private:
    std::unique_ptr<implementation_t> object_m;
};

} // namespace brantel

#endif
