// The layout engine's handle, and the passes of one layout in order. The passes live in
// files of their own (see vesp_implementation.hpp).

#include "vesp_implementation.hpp"

namespace brantel {

using implementation::view_proxy_t;
using std::int32_t;

// Runs over entries that a walk has already built, so both public callers walk first. The
// horizontal orientation is finished before the vertical one starts, because two-pass placeables
// are measured vertically in between.
std::pair<int32_t, int32_t> vesp_t::implementation_t::evaluate(evaluate_options_t options, int32_t width,
                                                               int32_t height) {
    // A layout is kept only when it ran nested, so its results can't be reused under other options
    // and every entry starts over.
    if (skipping_m && options != evaluate_nested) restart_entries(int32_t(entries_m.size()));
    bool placing = false;
    try {
        const int32_t requested[2] = {width, height};
        for (int o = 0; o < 2; ++o) {
            check_range(o, requested[o]);
            guided_m = balanced_m = false;
            guides_m[o].clear();
            start_slots(o);
            containers_postorder([&](int32_t i) {
                // The mark also covers changes further down the subtree, so an unmarked container
                // can keep its lengths from the last layout.
                if (skipping_m && !marked(i, changed)) return;
                prepare(i, o);
                pull_up(i, o);
            });
            solve(o);
            // The first top-level node takes the requested length; the others keep their own.
            bool first = true;
            std::size_t visible = 0;
            for (auto& top : tree_m.children(tree_m.root())) {
                // A request of 0 means none, and the solved length stands. An invisible first node
                // still uses up the request: with width 500 it gets 500, and the visible node
                // after it keeps its own length.
                const bool requested_here = first && requested[o] != 0;
                first = false;
                if (!top.visible_m) {
                    // An invisible node has no entry, so its length is written straight to the
                    // node.
                    top.placed_m[o].length_m = requested_here ? requested[o] : top.length_m[o];
                    continue;
                }
                const int32_t t = top_m[visible++];
                axis_t& a = axes_m[o][std::size_t(t)];
                const int32_t placed = requested_here ? requested[o] : a.length;
                // Must compare before the next line overwrites the old length: 300 then 320 sets
                // the mark, 320 again clears it.
                if (skipping_m) mark(t, moved, placed != a.placed_length);
                a.placed_length = placed;
                start_outset(t, a);
            }
            // Only containers move their children, or grow over them.
            if (skipping_m) {
                containers_preorder([&](int32_t i) { distribute_kept(i, o); });
                containers_postorder([&](int32_t i) { grow_outsets_kept(i, o); });
            } else {
                containers_preorder([&](int32_t i) { distribute(i, o); });
                containers_postorder([&](int32_t i) { grow_outsets(i, o); });
            }
            containers_preorder([&](int32_t i) { offset(i, o, options); });
            // Set before the vertical measure, since vertical_reached counts the entries measured
            // so far only from this stage on.
            stage_m = o == 0 ? stage_t::horizontal_placed : stage_t::vertical_placed;
            if (o == 0) measure_vertical();
        }
        // From here placeables may have been called, so a failure is no longer answered by a
        // second layout.
        placing = true;
        place_all();
    } catch (...) {
        // A kept layout that fails before it places anything is laid out again in full,
        // which calls no placeable before it places them and fails where the full
        // layout fails, with what every entry holds there.
        if (skipping_m && !placing) {
            restart_entries(int32_t(entries_m.size()));
            stage_m = stage_t::built;
            // The retry has its own handler; if it fails too, its exception replaces the first
            // one.
            return evaluate(options, width, height);
        }
        take_all_results();
        throw;
    }
    // Reached only when nothing threw, so a failed layout is never marked as kept here.
    kept_m = plain_m && options == evaluate_nested;
    const view_proxy_t& top = *tree_m.children(tree_m.root()).begin();
    return {top.placed_m[0].length_m, top.placed_m[1].length_m};
}

vesp_t::vesp_t() : object_m(std::make_unique<implementation_t>()) {}
// Defaulted here because destroying the implementation needs its complete type.
vesp_t::~vesp_t() = default;
vesp_t::vesp_t(vesp_t&&) noexcept = default;
vesp_t& vesp_t::operator=(vesp_t&&) noexcept = default;

// Stores the address of the placeable, not a copy, so it must outlive its node and stay where it
// is.
vesp_t::iterator vesp_t::add_placeable(iterator parent, const layout_attributes_t& attributes, bool is_container,
                                       poly<placeable>& placeable, bool reverse) {
    view_proxy_t node;
    node.placeable_m = &placeable;
    node.twopass_m = poly_cast<poly<placeable_twopass>*>(&placeable);
    node.geometry_m = attributes;
    if (!is_container) node.geometry_m.placement_m = place_leaf;
    forest<view_proxy_t>& tree = object_m->tree_m;
    // The kept entries describe the tree without this node.
    object_m->kept_m = false;
    const iterator added = reverse ? tree.insert_first_child(parent, std::move(node))
                                   : tree.insert_last_child(parent, std::move(node));
    // Keyed by the node's address inside the tree, hence taken after the insertion; source 0
    // records nothing.
    if (object_m->source_m != 0) object_m->sources_m.emplace_back(&*added, object_m->source_m);
    return added;
}

void vesp_t::set_source(std::uint32_t source) { object_m->source_m = source; }
std::uint32_t vesp_t::source() const { return object_m->source_m; }

void vesp_t::set_visible(iterator node, bool visible) {
    node->visible_m = visible;
    object_m->kept_m = false;
}

// Measures the placeables again before the layout, whereas evaluate rebuilds the entries from what
// the nodes already hold.
std::pair<int32_t, int32_t> vesp_t::adjust(evaluate_options_t options, int32_t width, int32_t height) {
    object_m->walk(implementation_t::walk_t::measure);
    return object_m->evaluate(options, width, height);
}

std::pair<int32_t, int32_t> vesp_t::evaluate(evaluate_options_t options, int32_t width, int32_t height) {
    object_m->walk(implementation_t::walk_t::build);
    return object_m->evaluate(options, width, height);
}

} // namespace brantel
