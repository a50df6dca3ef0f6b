#ifndef BRANTEL_VESP_HPP
#define BRANTEL_VESP_HPP

// The layout engine of one view: a tree of placeables, measured and placed in passes,
// one orientation at a time (horizontal first).

#include <brantel/extents.hpp>
#include <brantel/forest.hpp>
#include <brantel/layout_attributes.hpp>
#include <brantel/placeable.hpp>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>
#include <utility>
#include <vector>

namespace brantel {

namespace implementation {

// Where a node was placed along one orientation, its placed guides apart.
struct placed_slice_t {
    std::int32_t length_m = 0;
    std::int32_t position_m = 0;
    pair_int32_t outset_m{};

    friend bool operator==(const placed_slice_t&, const placed_slice_t&) = default;
};

// The placed guides of both orientations, held apart from the node in one block and
// only while one of them is not empty (most nodes have none); copied whole with the node.
class placed_guides_t {
public:
    placed_guides_t() = default;
    placed_guides_t(const placed_guides_t& other) {
        if (!other.block_m) return;
        const std::size_t n = other.block_size();
        block_m = std::make_unique_for_overwrite<std::int32_t[]>(n);
        std::copy(other.block_m.get(), other.block_m.get() + n, block_m.get());
    }
    placed_guides_t(placed_guides_t&&) noexcept = default;
    placed_guides_t& operator=(const placed_guides_t& other) {
        if (this != &other) *this = placed_guides_t(other);
        return *this;
    }
    placed_guides_t& operator=(placed_guides_t&&) noexcept = default;

    // Empty while there are none.
    std::span<const std::int32_t> get(int o) const {
        if (!block_m) return {};
        return {block_m.get() + 2 + (o == 0 ? 0 : block_m[0]), std::size_t(block_m[o])};
    }
    void set(const guide_set_t& horizontal, const guide_set_t& vertical) {
        const std::size_t h = horizontal.size(), v = vertical.size();
        if (h + v == 0) {
            if (block_m) block_m.reset();
            return;
        }
        // A block of the same size, as most are from one layout to the next, is reused.
        if (!block_m || block_size() != 2 + h + v) block_m = std::make_unique_for_overwrite<std::int32_t[]>(2 + h + v);
        std::int32_t* p = block_m.get();
        p[0] = std::int32_t(h);
        p[1] = std::int32_t(v);
        for (std::size_t j = 0; j != h; ++j) p[2 + j] = horizontal[j];
        for (std::size_t j = 0; j != v; ++j) p[2 + h + j] = vertical[j];
    }
    void clear() { block_m.reset(); }

private:
    std::size_t block_size() const { return 2 + std::size_t(block_m[0]) + std::size_t(block_m[1]); }

    std::unique_ptr<std::int32_t[]> block_m; // the two counts, then the guides in order
};

// One node of the layout tree: what it keeps from one layout to the next. During a
// layout the engine works on entries of its own and writes the results here when it
// places the placeables; its guides of the solve live in the engine, side by side with
// those of every node. What the node was last placed with is `placed()`: kept as the
// lengths, positions and outsets, and the placed guides only where there are any.
struct view_proxy_t {
    poly<placeable>* placeable_m = nullptr; // not owned
    // The flag after the attributes lies in their tail padding where the compiler allows
    // it: 8 bytes less a node.
    [[no_unique_address]] layout_attributes_t geometry_m;
    bool visible_m = true;                  // false: the whole subtree takes no part
    placed_slice_t placed_m[2];
    std::int32_t length_m[2] = {0, 0};
    std::int32_t required_m[2] = {0, 0};

    // The placeable viewed as a two-pass one, or null; a holder keeps its interface for
    // its life, so this is found once, when the node is added.
    poly<placeable_twopass>* twopass_m = nullptr;

    placed_guides_t placed_guides_m;

    // The record the placeable was last placed with (or what a failed layout left).
    place_data_t placed() const {
        place_data_t p;
        for (int o = 0; o < 2; ++o) {
            p[o].length_m = placed_m[o].length_m;
            p[o].position_m = placed_m[o].position_m;
            p[o].outset_m = placed_m[o].outset_m;
            const std::span<const std::int32_t> g = placed_guides_m.get(o);
            p[o].guide_set_m.assign(g.begin(), g.end());
        }
        return p;
    }
    std::span<const std::int32_t> placed_guides(int o) const { return placed_guides_m.get(o); }

    // Takes a placement: the guides are kept only where there are any.
    void set_placed(const place_data_t& p) {
        for (int o = 0; o < 2; ++o) placed_m[o] = {p[o].length_m, p[o].position_m, p[o].outset_m};
        placed_guides_m.set(p[0].guide_set_m, p[1].guide_set_m);
    }
    void clear_placed() {
        placed_m[0] = placed_m[1] = {};
        placed_guides_m.clear();
    }
};

} // namespace implementation

// The refusal of a layout whose lengths do not fit in 32 bits (vesp_t::evaluate). `source()`
// is the source the node whose own lengths weigh most in the refused sum was added with
// (vesp_t::set_source), 0 when it has none or when the requested size weighs most.
class layout_range_error : public std::range_error {
public:
    explicit layout_range_error(std::uint32_t source)
        : std::range_error("vesp_t::evaluate: lengths too large to lay out."), source_m(source) {}
    std::uint32_t source() const noexcept { return source_m; }

private:
    std::uint32_t source_m;
};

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

    // The source the nodes added from now on carry (0, the start, is none): a number of the
    // owner's that a refusal of their lengths gives back (layout_range_error), so that the
    // owner can say where those nodes came from.
    void set_source(std::uint32_t source);
    std::uint32_t source() const;

    // Takes effect at the next evaluate.
    void set_visible(iterator node, bool visible);

    // Re-measures every visible placeable, then evaluates. A placeable whose measure raises
    // a layout_range_error without a source (a layout of its own refused) has it raised
    // again with its node's.
    std::pair<std::int32_t, std::int32_t> adjust(evaluate_options_t options, std::int32_t width,
                                                 std::int32_t height);

    // Lays out with the current measurements; a width or height of 0 asks for the natural
    // size. Returns the placed lengths of the first top-level node.
    // Lengths are 32-bit: a tree whose lengths (extents, margins, indents, spacing, guides
    // and the requested size, summed along rows and columns) come within a factor of 4 of
    // that range is refused with layout_range_error (a std::range_error) before any
    // placeable is placed.
    std::pair<std::int32_t, std::int32_t> evaluate(evaluate_options_t options, std::int32_t width,
                                                   std::int32_t height);

private:
    std::unique_ptr<implementation_t> object_m;
};

} // namespace brantel

#endif
