// The entries built from the tree, measuring, and the range check.

#include "vesp_implementation.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>

namespace brantel {

using implementation::view_proxy_t;
using std::int32_t;

namespace {

bool is_leaf(const view_proxy_t& n) { return n.geometry_m.placement_m == place_leaf; }

// A row lays its children out along the horizontal orientation, a column along the vertical.
bool is_along(const view_proxy_t& n, int o) {
    return (n.geometry_m.placement_m == place_row && o == 0) ||
           (n.geometry_m.placement_m == place_column && o == 1);
}
// The orientation it lays them out along, -1 for neither (entry_t::along).
std::int8_t along_of(const view_proxy_t& n) {
    return n.geometry_m.placement_m == place_row ? 0 : n.geometry_m.placement_m == place_column ? 1 : -1;
}


// Frame plus margin on the leading and the trailing side. The entries take them before
// the range check has seen the tree: a sum beyond 32 bits is held at the nearest bound,
// and the range check, which counts frames and margins, refuses such a node before any
// pass uses it.
int32_t bounded_sum(int32_t a, int32_t b) {
    return int32_t(std::clamp<int64_t>(int64_t(a) + b, std::numeric_limits<int32_t>::min(),
                                       std::numeric_limits<int32_t>::max()));
}
int32_t lead_of(const view_proxy_t& n, int o) {
    return bounded_sum(n.geometry_m.extents_m[o].frame_m.first, n.geometry_m.orientation(o).margin_m.first);
}
int32_t trail_of(const view_proxy_t& n, int o) {
    return bounded_sum(n.geometry_m.extents_m[o].frame_m.second, n.geometry_m.orientation(o).margin_m.second);
}

double magnitude(int32_t v) { return std::fabs(double(v)); }
double magnitude(const pair_int32_t& p) { return magnitude(p.first) + magnitude(p.second); }

// What one node brings to the lengths of an orientation, before its children.
double own_magnitude(const view_proxy_t& n, int o) {
    const extents_t::slice_t& e = n.geometry_m.extents_m[o];
    double m = magnitude(e.length_m) + magnitude(e.outset_m) + magnitude(e.frame_m) +
               magnitude(n.geometry_m.orientation(o).margin_m) + magnitude(n.geometry_m.indent_m);
    for (int32_t g : e.guide_set_m) m += magnitude(g);
    return m;
}

// Zero, keeping the guide vectors' storage for the next measure.
void clear(extents_t::slice_t& s) {
    s.length_m = 0;
    s.outset_m = s.frame_m = s.inset_m = {};
    s.guide_set_m.clear();
}

} // namespace

// One walk of the whole tree: measures every visible node, children before parents, and
// builds the entries (`measure`), only builds them (`build`), or only finds the range
// check's vertical sum (`vertical_bound`). The range check's sums cover every node.
// A measure after a kept layout refreshes the entries in place while the tree has the
// shape they were built from, marking what changed (see mark_t); where the shape
// differs, the entries so far start afresh and the walk builds the rest.
void vesp_t::implementation_t::walk(walk_t what) {
    const bool entries = what != walk_t::vertical_bound;
    bool reusing = false;
    bool plain = true; // no guides, no two-pass placeable, no frame, every container a view
    if (entries) {
        reusing = kept_m && what == walk_t::measure;
        kept_m = skipping_m = false;
        bound_known_m[0] = bound_known_m[1] = false;
        if (!reusing) {
            // At most one entry a node: reserved at once, so the entries hold no spare
            // room from growing and are never moved while they are built.
            entries_m.clear();
            entries_m.reserve(tree_m.size());
            for (axes_t& axes : axes_m) {
                axes.clear();
                axes.reserve(tree_m.size());
            }
            containers_m.clear();
            twopass_m.clear();
        }
        top_m.clear();
        measured_m = what == walk_t::measure;
        stage_m = stage_t::built;
    }
    const int first_o = what == walk_t::vertical_bound ? 1 : 0;
    double bound[2] = {0, 0};
    const view_proxy_t* heaviest[2] = {nullptr, nullptr};
    double heaviest_weight[2] = {0, 0};
    int32_t top_first = -1, top_last = -1;
    int32_t walked = 0;
    std::vector<open_t>& open = open_m;
    open.clear();
    for (auto i = tree_m.begin(), e = tree_m.end(); i != e; ++i) {
        if (i.is_leading()) {
            const bool outside = !i->visible_m || (!open.empty() && (open.back().outside || is_leaf(*open.back().node)));
            open.push_back({&*i, outside});
            continue;
        }
        // The node whose trailing edge this is, and its container's record (null at the
        // top level); the node's record is dropped once it is done.
        const open_t& done = open.back();
        open_t* const up = open.size() > 1 ? &open[open.size() - 2] : nullptr;
        view_proxy_t& n = *done.node;
        if (entries && !done.outside) {
            if (what == walk_t::measure) {
                try {
                    measure(n);
                } catch (...) {
                    // What this walk measured so far is kept in the nodes, and the node
                    // that failed is reset.
                    if (reusing) restart_entries(walked);
                    take_all_results();
                    n.length_m[0] = n.length_m[1] = n.required_m[0] = n.required_m[1] = 0;
                    n.clear_placed();
                    // A layout of the placeable's own that refused its lengths refuses this node's.
                    try {
                        throw;
                    } catch (const layout_range_error& refusal) {
                        if (refusal.source() == 0 && source_of(&n) != 0) refuse(&n);
                        throw;
                    }
                }
            }
            int32_t at = walked++;
            bool changed = done.changed;
            if (reusing) {
                const entry_t* old = at < int32_t(entries_m.size()) ? &entries_m[std::size_t(at)] : nullptr;
                // Its last visible child is the entry before it, in either (last_child).
                if (old && old->node == &n && old->first == done.first) {
                    changed = refresh_entry(at, n) || changed;
                    for (int32_t c = done.first; c >= 0; c = entries_m[std::size_t(c)].next)
                        entries_m[std::size_t(c)].parent = at;
                } else {
                    restart_entries(at);
                    reusing = false;
                }
            }
            if (!reusing) {
                add_entry(n, done.first, what == walk_t::measure);
                if (arranges_children(at)) containers_m.push_back(at);
                if (n.twopass_m) twopass_m.push_back(at);
            }
            entry_t& en = entries_m[std::size_t(at)];
            if (n.twopass_m || (!en.leaf && !en.create)) plain = false;
            for (int o = 0; o < 2; ++o) {
                const extents_t::slice_t& x = n.geometry_m.extents_m[o];
                if (!x.guide_set_m.empty() || x.frame_m != pair_int32_t{}) plain = false;
            }
            if (up) {
                open_t& parent = *up;
                if (reusing) {
                    // The gap before it, as the container pass gives it to a child of a
                    // row or column; a change is the container's.
                    const view_proxy_t& p = *parent.node;
                    const spacing_t& spacing = p.geometry_m.spacing_m;
                    int32_t gap = 0;
                    if ((p.geometry_m.placement_m == place_row || p.geometry_m.placement_m == place_column) &&
                        !spacing.empty())
                        gap = spacing[std::min(parent.visible, spacing.size() - 1)];
                    if (gap != en.spacing_before) {
                        en.spacing_before = gap;
                        changed = true;
                    }
                }
                parent.changed = parent.changed || changed;
                ++parent.visible;
            }
            en.marks = changed ? std::uint8_t(mark_t::changed) : std::uint8_t(0);
            // Worked on again: it starts as a measure starts it.
            if (reusing && changed)
                for (axes_t& axes : axes_m) start_axis(axes[std::size_t(at)]);
            int32_t& first = up ? up->first : top_first;
            int32_t& last = up ? up->last : top_last;
            en.parent = en.next = -1; // given by its container and its next sibling
            en.prev = last;
            (last < 0 ? first : entries_m[std::size_t(last)].next) = at;
            last = at;
        }
        for (int o = first_o; o < 2; ++o) {
            const double own = own_magnitude(n, o);
            double b = own + done.children[o];
            const double guides = done.guides[o] + double(n.geometry_m.extents_m[o].guide_set_m.size());
            // What the node's own parameters and measure bring, its spacing included.
            double weight = own + done.gaps[o];
            if (n.geometry_m.orientation(o).balance_m) {
                b *= 1 + guides;
                weight *= 1 + guides;
            }
            if (weight > heaviest_weight[o]) {
                heaviest[o] = &n;
                heaviest_weight[o] = weight;
            }
            if (!up) {
                bound[o] += b;
                continue;
            }
            open_t& parent = *up;
            const spacing_t& spacing = parent.node->geometry_m.spacing_m;
            if (is_along(*parent.node, o)) {
                if (!spacing.empty()) {
                    const double gap = magnitude(spacing[std::min(parent.index, spacing.size() - 1)]);
                    b += gap;
                    parent.gaps[o] += gap;
                }
                parent.children[o] += b;
            } else {
                parent.children[o] = std::max(parent.children[o], b);
            }
            parent.guides[o] += guides;
        }
        if (up) ++up->index;
        open.pop_back();
    }
    for (int o = first_o; o < 2; ++o) {
        bound_m[o] = bound[o];
        bound_known_m[o] = true;
        heaviest_m[o] = heaviest[o];
        heaviest_weight_m[o] = heaviest_weight[o];
    }
    if (!entries) return;
    if (reusing && walked != int32_t(entries_m.size())) {
        restart_entries(walked);
        reusing = false;
    }
    for (int32_t t = top_first; t >= 0; t = entries_m[std::size_t(t)].next) top_m.push_back(t);
    plain_m = plain && measured_m;
    if (reusing && !plain) restart_entries(walked);
    else skipping_m = reusing;
}

// Lengths and placement as a measure starts them.
void vesp_t::implementation_t::start_axis(axis_t& a) {
    a.required = a.position = 0;
    a.length = a.placed_length = a.measured_length;
    a.outset = a.measured_outset;
}

// Entries 0 to `count` start as a fresh measure builds them; those after are dropped.
void vesp_t::implementation_t::restart_entries(int32_t count) {
    skipping_m = false;
    entries_m.resize(std::size_t(count));
    for (entry_t& en : entries_m) en.spacing_before = 0;
    for (axes_t& axes : axes_m) {
        axes.resize(std::size_t(count));
        for (axis_t& a : axes) start_axis(a);
    }
    const auto beyond = [&](std::vector<int32_t>& v) {
        v.erase(std::lower_bound(v.begin(), v.end(), count), v.end());
    };
    beyond(containers_m);
    beyond(twopass_m);
}

// A node just measured again, at the entry it had: the entry takes what it is built from
// afresh; where all of that is as it was, it keeps its results. Returns whether anything
// differed. The node's balance and the guides of its extents are not kept in the entry:
// the container pass reads them from the node. In a kept layout neither changes a result
// (it has no guides), and a node that has guides now makes the walk start the entries
// afresh.
bool vesp_t::implementation_t::refresh_entry(int32_t at, view_proxy_t& n) {
    entry_t& en = entries_m[std::size_t(at)];
    const layout_attributes_t& g = n.geometry_m;
    bool same = en.leaf == is_leaf(n) && en.create == g.create_m && en.along == along_of(n) &&
                en.indent == g.indent_m;
    for (int o = 0; same && o < 2; ++o) {
        const layout_attributes_t::orientation_t& orient = g.orientation(o);
        const extents_t::slice_t& e = g.extents_m[o];
        const axis_t& a = axes_m[o][std::size_t(at)];
        same = a.alignment == alignment_code(orient.alignment_m) && a.suppress == orient.suppress_m &&
               a.measured_length == e.length_m && a.measured_outset == e.outset_m && a.lead == lead_of(n, o) &&
               a.trail == trail_of(n, o);
    }
    if (same) return false;
    en.leaf = is_leaf(n);
    en.create = g.create_m;
    en.along = along_of(n);
    en.indent = g.indent_m;
    en.spacing_before = 0;
    for (int o = 0; o < 2; ++o) {
        const layout_attributes_t::orientation_t& orient = g.orientation(o);
        axis_t& a = axes_m[o][std::size_t(at)];
        a.alignment = alignment_code(orient.alignment_m);
        a.suppress = orient.suppress_m;
        a.forward = a.reverse = false;
        take_extents(a, n, o);
        start_axis(a);
    }
    return true;
}

// An entry starts from what the node kept of the last layout, or, just measured, from
// its new extents: as measuring resets them, lengths and placement zero, then the
// horizontal ones taken from the extents. Its vertical lengths and outsets are those the
// vertical measure gives every node that does not measure its height for its width (it
// would take them from the extents); until the vertical measure has come to the entry,
// its results stand as they were before (see vertical_reached).
int32_t vesp_t::implementation_t::add_entry(view_proxy_t& n, int32_t first, bool measured) {
    const int32_t at = int32_t(entries_m.size());
    entries_m.push_back({&n, -1, first, -1, -1, is_leaf(n), n.geometry_m.create_m, along_of(n), 0,
                         n.geometry_m.indent_m, 0});
    for (int32_t c = first; c >= 0; c = entries_m[std::size_t(c)].next) entries_m[std::size_t(c)].parent = at;
    for (int o = 0; o < 2; ++o) {
        const layout_attributes_t::orientation_t& orient = n.geometry_m.orientation(o);
        axis_t& a = axes_m[o].emplace_back();
        a.alignment = alignment_code(orient.alignment_m);
        a.suppress = orient.suppress_m;
        a.forward = a.reverse = false; // the container pass gives them
        take_extents(a, n, o);
        if (measured) {
            a.required = a.position = 0;
            a.length = a.placed_length = a.measured_length;
            a.outset = a.measured_outset;
        } else if (o == 0) {
            a.length = n.length_m[o];
            a.required = n.required_m[o];
            a.placed_length = n.placed_m[o].length_m;
            a.position = n.placed_m[o].position_m;
            a.outset = n.placed_m[o].outset_m;
        } else {
            a.length = a.placed_length = a.measured_length;
            a.outset = a.measured_outset;
            a.required = n.required_m[o];
            a.position = n.placed_m[o].position_m;
        }
    }
    return at;
}

// What an entry takes of the node's extents.
inline void vesp_t::implementation_t::take_extents(axis_t& a, const view_proxy_t& n, int o) {
    const extents_t::slice_t& e = n.geometry_m.extents_m[o];
    a.lead = lead_of(n, o);
    a.trail = trail_of(n, o);
    a.measured_length = e.length_m;
    a.measured_outset = e.outset_m;
}

// The node's extents are reset and measured anew; its entry takes its lengths and
// placement from them (add_entry).
void vesp_t::implementation_t::measure(view_proxy_t& n) {
    for (int o = 0; o < 2; ++o) clear(n.geometry_m.extents_m[o]);
    n.placeable_m->measure(n.geometry_m.extents_m);
}

// After the horizontal layout, children before parents: a two-pass placeable sets its
// vertical extents for the width it was granted, and its vertical slice starts from them.
// Every other node keeps the extents it was measured with; its entry started from those
// (add_entry), and counts as reached once the walk has passed it.
void vesp_t::implementation_t::measure_vertical() {
    axes_t& axes = axes_m[1];
    for (int32_t i : twopass_m) {
        vertical_measured_m = i;
        axis_t& a = axes[std::size_t(i)];
        view_proxy_t& n = node(i);
        poly<placeable_twopass>* twopass = n.twopass_m;
        write_placement(i, placed_m, false); // its horizontal placement, as the passes left it
        extents_t e = n.geometry_m.extents_m;
        twopass->measure_vertical(e, placed_m);
        n.geometry_m.extents_m.vertical() = std::move(e.vertical());
        bound_known_m[1] = false;
        take_extents(a, n, 1);
        a.placed_length = a.length = a.measured_length;
        a.outset = a.measured_outset;
    }
    vertical_measured_m = int32_t(entries_m.size());
    stage_m = stage_t::vertical_measured;
}

// The passes compute in 32 bits. Every length and position they compute is made of
// the lengths they are given: summed along a row or column, the largest across one,
// multiplied by the number of guides where a container balances them. Those bounds,
// with room for the sums of a few of them, must fit, or the arithmetic would
// overflow; a layout beyond them is refused before anything is computed.
void vesp_t::implementation_t::check_range(int o, int32_t requested) {
    if (!bound_known_m[o]) walk(o == 0 ? walk_t::build : walk_t::vertical_bound);
    if ((magnitude(requested) + bound_m[o]) * 4 > double(std::numeric_limits<int32_t>::max()))
        refuse(magnitude(requested) >= heaviest_weight_m[o] ? nullptr : heaviest_m[o]);
}

std::uint32_t vesp_t::implementation_t::source_of(const view_proxy_t* n) const {
    for (const auto& [node, source] : sources_m)
        if (node == n) return source;
    return 0;
}

void vesp_t::implementation_t::refuse(const view_proxy_t* n) const { throw layout_range_error(n ? source_of(n) : 0); }

} // namespace brantel
