// Outsets, offsets and placed guides; the nodes take the results, and the placeables
// are placed.

#include "vesp_implementation.hpp"

#include <algorithm>

namespace brantel {

using implementation::view_proxy_t;
using std::int32_t;

namespace {

// A copy that skips the library call when both sides are empty, as most guide sets are.
void copy_guides(std::vector<int32_t>& to, const std::vector<int32_t>& from) {
    if (from.empty()) to.clear();
    else to = from;
}

} // namespace

// ---- outsets, offsets ----------------------------------------------------------------

// Of a container, once its children have their outsets; a node that arranges no children
// keeps the outsets it was measured with (given when its container distributes, or at the
// top level, see start_outset).
void vesp_t::implementation_t::grow_outsets(int32_t ci, int o) {
    axes_t& axes = axes_m[o];
    axis_t& p = axes[std::size_t(ci)];
    p.outset = p.measured_outset;

    if (lays_along(ci, o)) {
        const axis_t& f = axes[std::size_t(entry(ci).first)];
        const axis_t& l = axes[std::size_t(last_child(ci))];
        p.outset.first = std::max(p.outset.first, f.outset.first - f.position);
        p.outset.second = std::max(p.outset.second, l.position + l.placed_length + l.outset.second - p.placed_length);
    } else {
        const pair_int32_t& frame = node(ci).geometry_m.extents_m[o].frame_m;
        int32_t m1 = frame.first, m2 = frame.second;
        for_each_child(ci, [&](int32_t c) {
            const axis_t& q = axes[std::size_t(c)];
            m1 = std::min(m1, q.position - q.outset.first);
            m2 = std::min(m2, p.placed_length - q.outset.second - q.placed_length - q.position);
        });
        p.outset.first = std::max(p.outset.first, -m1);
        p.outset.second = std::max(p.outset.second, -m2);
    }
}


// The same in a kept layout: only a container whose subtree changed, that was given
// another length, whose children were placed again or a child of which grew other
// outsets. The marks of a pass are written before they are read: `moved` of a child by
// its container's distribution (or the top level), `distributed` by the distribution of
// every container, `touched` by the children's outsets, cleared once read.
void vesp_t::implementation_t::distribute_kept(int32_t ci, int o) {
    const bool again = marked(ci, changed) || marked(ci, moved);
    mark(ci, distributed, again);
    if (!again) return;
    std::vector<int32_t>& before = before_m;
    before.clear();
    for_each_child(ci, [&](int32_t c) { before.push_back(axis(c, o).placed_length); });
    distribute(ci, o);
    std::size_t k = 0;
    for_each_child(ci, [&](int32_t c) { mark(c, moved, axis(c, o).placed_length != before[k++]); });
}

void vesp_t::implementation_t::grow_outsets_kept(int32_t ci, int o) {
    const bool again = marked(ci, changed) || marked(ci, distributed) || marked(ci, touched);
    mark(ci, touched, false);
    if (!again) return;
    const pair_int32_t was = axis(ci, o).outset;
    grow_outsets(ci, o);
    const int32_t p = entry(ci).parent;
    if (p >= 0 && axis(ci, o).outset != was) mark(p, touched, true);
}

// A container that does not create a view hands its position down to its children; with
// flat options every container does.
void vesp_t::implementation_t::offset(int32_t ni, int o, evaluate_options_t options) {
    const entry_t& n = entry(ni);
    if (options != evaluate_nested || !n.create) {
        axes_t& axes = axes_m[o];
        const int32_t position = axes[std::size_t(ni)].position;
        for_each_child(ni, [&](int32_t c) { axes[std::size_t(c)].position += position; });
    }
}

// ---- the results ---------------------------------------------------------------------

// The placed guide set of one orientation, as far as the layout has come: aligned to an
// edge, the guides the solve gave the node, from that edge; otherwise those it was
// measured with (the vertical ones by every layout, the horizontal ones by a measure).
// Before its orientation is placed, a measure leaves the horizontal guides measured and
// the vertical ones empty (until the vertical measure has come to the node); what was
// not reached stays as the node has it (`placed` is never the node's own record).
void vesp_t::implementation_t::write_guides(int32_t i, int o, guides_t& placed) {
    const axis_t& a = axis(i, o);
    const view_proxy_t& n = node(i);
    const bool placed_here = stage_m >= (o == 0 ? stage_t::horizontal_placed : stage_t::vertical_placed);
    if (placed_here && (a.alignment == align_forward || a.alignment == align_forward_fill)) {
        if (!a.forward) {
            placed.clear();
        } else {
            const guide_span_t f = forward_of(i, o);
            placed.assign(f.data, f.data + f.count);
        }
    } else if (placed_here && (a.alignment == align_reverse || a.alignment == align_reverse_fill)) {
        const guide_span_t r = a.reverse ? reverse_of(i, o) : guide_span_t{nullptr, 0};
        placed.resize(r.size());
        for (std::size_t j = 0; j < r.size(); ++j) placed[j] = a.placed_length - r[r.size() - 1 - j];
    } else if (o == 1 && vertical_reached(i)) {
        copy_guides(placed, n.geometry_m.extents_m[o].guide_set_m);
    } else if (measured_m) {
        if (o == 0) copy_guides(placed, n.geometry_m.extents_m[o].guide_set_m);
        else placed.clear();
    } else {
        const std::span<const int32_t> kept = n.placed_guides(o);
        placed.assign(kept.begin(), kept.end());
    }
}

// What the passes computed for entry i, as the placeable is given it. Before the vertical
// measure has come to the entry, its vertical length and outsets are those it started
// with: zero after a measure, or else what the node kept of the last layout.
void vesp_t::implementation_t::write_placement(int32_t i, place_data_t& placed, bool reached) {
    int32_t kept_length = 0;
    pair_int32_t kept_outset{};
    if (!reached && !measured_m) {
        kept_length = node(i).placed_m[1].length_m;
        kept_outset = node(i).placed_m[1].outset_m;
    }
    for (int o = 0; o < 2; ++o) {
        const axis_t& a = axis(i, o);
        place_data_t::slice_t& p = placed[o];
        p.length_m = a.placed_length;
        p.position_m = a.position;
        p.outset_m = a.outset;
        // Most nodes, once placed: aligned to the leading edge without guides.
        if (stage_m == stage_t::vertical_placed && !a.forward &&
            (a.alignment == align_forward || a.alignment == align_forward_fill))
            p.guide_set_m.clear();
        else
            write_guides(i, o, p.guide_set_m);
    }
    if (!reached) {
        placed.vertical().length_m = kept_length;
        placed.vertical().outset_m = kept_outset;
    }
}

// The node takes what the passes computed: the one place a layout writes its results.
// The full record stays in `placed_m` until the next entry takes its own.
// `reached`: whether the vertical measure has come to it (vertical_reached).
void vesp_t::implementation_t::take_results(int32_t i, bool reached) {
    view_proxy_t& n = node(i);
    for (int o = 0; o < 2; ++o) {
        if (o == 0 || reached) n.length_m[o] = axis(i, o).length;
        else if (measured_m) n.length_m[o] = 0;
        n.required_m[o] = axis(i, o).required;
    }
    write_placement(i, placed_m, reached);
    n.set_placed(placed_m);
}

// When a layout fails: every node keeps what the passes had come to.
void vesp_t::implementation_t::take_all_results() {
    for (int32_t i = 0, n = int32_t(entries_m.size()); i != n; ++i) take_results(i, vertical_reached(i));
}

// Parents before children, siblings in order: every node takes its results and its
// placeable is placed.
void vesp_t::implementation_t::place_all() {
    if (top_m.empty()) return;
    for (int32_t i = top_m.front();;) {
        take_results(i, true);
        view_proxy_t& n = node(i);
        n.placeable_m->place(placed_m);
        if (entry(i).first >= 0) {
            i = entry(i).first;
            continue;
        }
        while (i >= 0 && entry(i).next < 0) i = entry(i).parent;
        if (i < 0) return;
        i = entry(i).next;
    }
}

} // namespace brantel
