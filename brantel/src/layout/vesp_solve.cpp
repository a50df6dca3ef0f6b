// The container pass and the solve: guides and required lengths pulled up into the
// containers, aligned guides pushed down into the children, until nothing moves.

#include "vesp_implementation.hpp"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <stdexcept>

namespace brantel {

using std::int32_t;

namespace {

// Which guides a child of a given alignment exchanges with its container in the solve.
bool takes_forward(int32_t a) { return a == align_forward || a == align_forward_fill || a == align_reverse_fill; }
bool takes_reverse(int32_t a) { return a == align_reverse || a == align_forward_fill || a == align_reverse_fill; }

bool assign(int32_t& to, int32_t value) {
    if (to == value) return false;
    to = value;
    return true;
}

} // namespace

// ---- container pass ---------------------------------------------------------------

void vesp_t::implementation_t::prepare(int32_t ci, int o) {
    if (entry(ci).leaf) return;
    axes_t& axes = axes_m[o];
    const bool along = lays_along(ci, o);
    const spacing_t* spacing = along ? &node(ci).geometry_m.spacing_m : nullptr;
    std::size_t index = 0;
    std::size_t forward_slots = 0, reverse_slots = 0;
    bool forward_moves = false, reverse_moves = false;

    for_each_child(ci, [&](int32_t c) {
        axis_t& ca = axes[std::size_t(c)];
        if (ca.alignment == align_default) {
            const int32_t given = node(ci).geometry_m.orientation(o).child_alignment_m;
            node(c).geometry_m.orientation(o).alignment_m = given;
            ca.alignment = alignment_code(given);
        }
        const int32_t a = ca.alignment;

        if (entry(c).leaf) {
            ca.forward = ca.reverse = 0;
            const guides_t& g = node(c).geometry_m.extents_m[o].guide_set_m;
            if (!g.empty()) {
                std::vector<int32_t>& store = guides_m[o];
                if (a == align_forward || a == align_forward_fill) {
                    take_slots(c, o, {std::uint32_t(g.size()), 0, std::uint32_t(store.size())});
                    store.insert(store.end(), g.begin(), g.end());
                } else if (a == align_reverse || a == align_reverse_fill) {
                    take_slots(c, o, {0, std::uint32_t(g.size()), std::uint32_t(store.size())});
                    for (auto r = g.rbegin(); r != g.rend(); ++r) store.push_back(ca.length - *r);
                }
            }
        }

        if (along) {
            entry(c).spacing_before = spacing->empty() ? 0 : (*spacing)[std::min(index, spacing->size() - 1)];
        }
        ++index;

        if ((a == align_center || a == align_proportional || a == align_default) && !ca.suppress) {
            ca.suppress = true;
            node(c).geometry_m.orientation(o).suppress_m = true;
        }
        if (ca.suppress) return;

        const std::size_t f = takes_forward(a) ? forward_count(ca, c, o) : 0;
        const std::size_t r = takes_reverse(a) ? reverse_count(ca, c, o) : 0;
        if (f || r) {
            const std::size_t kept = entry(c).leaf ? 1 : 0; // guides a push-down leaves as they are
            forward_moves |= f > kept;
            reverse_moves |= r > kept;
        }
        if (along) {
            forward_slots += f;
            reverse_slots += r;
        } else {
            forward_slots = std::max(forward_slots, f);
            reverse_slots = std::max(reverse_slots, r);
        }
    });

    axis_t& ca = axes[std::size_t(ci)];
    std::vector<int32_t>& store = guides_m[o];
    ca.forward = ca.reverse = false;
    if (forward_slots || reverse_slots) {
        take_slots(ci, o, {std::uint32_t(forward_slots), std::uint32_t(reverse_slots), std::uint32_t(store.size()),
                           forward_moves, reverse_moves});
        store.resize(store.size() + forward_slots + reverse_slots, 0);
        guided_m = true;
    }
    if (forward_slots >= 3 && node(ci).geometry_m.orientation(o).balance_m) balanced_m = true;
}

// ---- solve: pull-up ---------------------------------------------------------------

// A node's guides in the store.
// Of a container with visible children (as every pass over the containers hands them).
void vesp_t::implementation_t::pull_up(int32_t ci, int o) {
    lays_along(ci, o) ? pull_up_along(ci, o) : pull_up_across(ci, o);
}

void vesp_t::implementation_t::pull_up_across(int32_t ci, int o) {
    axes_t& axes = axes_m[o];
    const axis_t& cn = axes[std::size_t(ci)];
    const int32_t lead = cn.lead, trail = cn.trail;

    // A child that takes guides on a side makes its container have some there.
    const guide_view_t gv = guide_view(o);
    guide_span_t cf{}, cr{};
    if (cn.forward || cn.reverse) {
        cf = gv.forward(ci);
        cr = gv.reverse(ci);
        for_each_child(ci, [&](int32_t c) {
            const axis_t& ca = axes[std::size_t(c)];
            if (ca.suppress) return;
            if (takes_forward(ca.alignment) && ca.forward) {
                const guide_span_t g = gv.forward(c);
                const int32_t off = off_lead(c, o, lead);
                for (std::size_t i = 0; i < g.size(); ++i) cf[i] = std::max(cf[i], g[i] + off);
            }
            if (takes_reverse(ca.alignment) && ca.reverse) {
                const guide_span_t g = gv.reverse(c);
                const int32_t off = off_trail(c, o, trail);
                for (std::size_t i = 0; i < g.size(); ++i) cr[i] = std::max(cr[i], g[i] + off);
            }
        });
    }

    int32_t required = lead + trail;
    for_each_child(ci, [&](int32_t c) {
        const axis_t& ca = axes[std::size_t(c)];
        int32_t l = off_lead(c, o, lead), t = off_trail(c, o, trail);
        if (entry(c).leaf && !ca.suppress) {
            if (takes_forward(ca.alignment) && ca.forward) l = cf[0] - gv.forward(c)[0];
            if (takes_reverse(ca.alignment) && ca.reverse) t = cr[0] - gv.reverse(c)[0];
        }
        required = std::max(required, l + ca.length + t);
    });
    set_required(ci, o, required);
}

void vesp_t::implementation_t::pull_up_along(int32_t ci, int o) {
    axes_t& axes = axes_m[o];
    const axis_t& cn = axes[std::size_t(ci)];
    const int32_t lead = cn.lead, trail = cn.trail;

    // Backward: reverse guides collect from the trailing edge; a leaf moved outward to
    // meet its guide adds to the slack at the end. Without reverse slots no child takes
    // reverse guides, and the walk would leave the slack as it is.
    const guide_view_t gv = guide_view(o);
    int32_t off = trail, slack = trail;
    std::size_t k = 0;
    if (cn.reverse) {
        const guide_span_t cr = gv.reverse(ci);
        for (int32_t c = last_child(ci); c >= 0; c = entry(c).prev) {
            const axis_t& ca = axes[std::size_t(c)];
            if (takes_reverse(ca.alignment) && !ca.suppress && ca.reverse) {
                const guide_span_t g = gv.reverse(c);
                for (std::size_t j = 0; j < g.size(); ++j) cr[k + j] = std::max(cr[k + j], g[j] + off);
                if (entry(c).leaf) {
                    const int32_t moved = cr[k] - g[0];
                    slack += moved - off;
                    off = moved;
                }
                k += g.size();
            }
            off += ca.length + entry(c).spacing_before;
        }
    }

    // Forward: forward guides collect from the leading edge.
    const guide_span_t cf = cn.forward ? gv.forward(ci) : guide_span_t{};
    int32_t x = lead;
    k = 0;
    for_each_child(ci, [&](int32_t c) {
        const axis_t& ca = axes[std::size_t(c)];
        int32_t p = x + entry(c).spacing_before;
        if (takes_forward(ca.alignment) && !ca.suppress && ca.forward) {
            const guide_span_t g = gv.forward(c);
            for (std::size_t j = 0; j < g.size(); ++j) cf[k + j] = std::max(cf[k + j], g[j] + p);
            if (entry(c).leaf) p = cf[k] - g[0];
            k += g.size();
        }
        x = p + ca.length;
    });

    if (cf.count >= 3 && node(ci).geometry_m.orientation(o).balance_m) balance(cf, ci);
    set_required(ci, o, x + slack);
}

// Evenly spaces guides by the largest gap between consecutive ones. The range check's
// sums multiply a container's own lengths by its guide count; a container that takes
// guides from its container can be handed a gap as wide as any guide of the tree, so
// guides that would leave 32 bits once balanced are refused here with the range check's
// error, naming the container.
void vesp_t::implementation_t::balance(const guide_span_t& g, int32_t ci) const {
    std::int64_t gap = std::int64_t(g[1]) - g[0];
    for (std::size_t i = 2; i < g.size(); ++i) gap = std::max(gap, std::int64_t(g[i]) - g[i - 1]);
    const double last = double(g[0]) + double(g.size() - 1) * double(gap);
    if (gap > std::numeric_limits<int32_t>::max() || last > std::numeric_limits<int32_t>::max() ||
        last < std::numeric_limits<int32_t>::min())
        refuse(entries_m[std::size_t(ci)].node);
    for (std::size_t i = 1; i < g.size(); ++i) g[i] = int32_t(g[0] + std::int64_t(i) * gap);
}

void vesp_t::implementation_t::set_required(int32_t i, int o, int32_t required) {
    axis_t& a = axes_m[o][std::size_t(i)];
    a.required = required;
    a.length = std::max(a.length, required);
}

// ---- solve: push-down -------------------------------------------------------------

// Copies the container's guides into a child: a leaf keeps its first guide (it is the
// one the child is placed by) and takes the rest relative to it.
bool vesp_t::implementation_t::push_guides(const guide_span_t& from, std::size_t k, int32_t c, const guide_span_t& to, int32_t off) {
    std::size_t j = 0;
    if (entry(c).leaf && !to.empty()) {
        off = from[k] - to[0];
        j = 1;
    }
    bool changed = false;
    for (; j < to.size(); ++j) changed |= assign(to[j], from[k + j] - off);
    return changed;
}

bool vesp_t::implementation_t::push_down(int32_t ci, int o) {
    const axis_t& cn = axes_m[o][std::size_t(ci)];
    if (!cn.forward && !cn.reverse) return false; // no guide to hand down
    return lays_along(ci, o) ? push_down_along(ci, o) : push_down_across(ci, o);
}

bool vesp_t::implementation_t::push_down_across(int32_t ci, int o) {
    axes_t& axes = axes_m[o];
    const axis_t& cn = axes[std::size_t(ci)];
    const int32_t lead = cn.lead, trail = cn.trail;
    const guide_view_t gv = guide_view(o);
    const guide_slots_t& s = gv.slots[ci];
    if (!s.forward_moves && !s.reverse_moves) return false; // no child a push-down can change
    const guide_span_t cf = gv.forward(ci), cr = gv.reverse(ci);
    bool changed = false;
    for_each_child(ci, [&](int32_t c) {
        const axis_t& ca = axes[std::size_t(c)];
        if (ca.suppress) return;
        bool here = false;
        if (s.forward_moves && takes_forward(ca.alignment) && ca.forward)
            here |= push_guides(cf, 0, c, gv.forward(c), off_lead(c, o, lead));
        if (s.reverse_moves && takes_reverse(ca.alignment) && ca.reverse)
            here |= push_guides(cr, 0, c, gv.reverse(c), off_trail(c, o, trail));
        if (here) changed_guides(c);
        changed |= here;
    });
    return changed;
}

// Ends at the first child whose guides changed; the rest waits for the next iteration.
// The reverse guides first, from the trailing edge backward, then the forward ones. A
// side without a child that a push-down can change (none takes guides on it, or only
// leaves with one guide) has nothing to walk.
bool vesp_t::implementation_t::push_down_along(int32_t ci, int o) {
    resume_t& r = solve_m[std::size_t(ci)].resume;
    const guide_slots_t& s = slots_at_m[o][ci];
    if (r.side == 0) {
        if (s.reverse_moves && push_down_side<false>(ci, o)) return true;
        r = {1, -1, 0, 0};
    }
    if (r.side == 1) {
        if (s.forward_moves && push_down_side<true>(ci, o)) return true;
        r.side = 2;
    }
    return false;
}

// One side of a row or column, from where the last push-down of that side stopped: the
// cursor is the distance from that side's edge to the child's near edge; the spacing
// before a child lies on its leading side.
template <bool forward>
bool vesp_t::implementation_t::push_down_side(int32_t ci, int o) {
    axes_t& axes = axes_m[o];
    resume_t& r = solve_m[std::size_t(ci)].resume;
    const bool start = r.child < 0;
    int32_t x = start ? (forward ? axis(ci, o).lead : axis(ci, o).trail) : r.x;
    std::size_t k = start ? 0 : r.k;
    int32_t c = !start ? r.child : forward ? entry(ci).first : last_child(ci);
    const guide_view_t gv = guide_view(o);
    const guide_span_t cg = forward ? gv.forward(ci) : gv.reverse(ci);
    for (; c >= 0; c = forward ? entry(c).next : entry(c).prev) {
        const int32_t x0 = x;
        const std::size_t k0 = k;
        const axis_t& ca = axes[std::size_t(c)];
        if (forward) x += entry(c).spacing_before;
        if ((forward ? takes_forward(ca.alignment) : takes_reverse(ca.alignment)) && !ca.suppress &&
            (forward ? ca.forward : ca.reverse)) {
            const guide_span_t g = forward ? gv.forward(c) : gv.reverse(c);
            if (entry(c).leaf) x = cg[k] - g[0];
            if (push_guides(cg, k, c, g, x)) {
                changed_guides(c);
                r.child = c;
                r.x = x0;
                r.k = std::uint32_t(k0);
                return true;
            }
            k += g.size();
        }
        x += ca.length;
        if (!forward) x += entry(c).spacing_before;
    }
    return false;
}

// ---- solve loop -------------------------------------------------------------------

// A listed container has its mark set; it is added to the list too, unless the walk that
// takes it runs over every container's mark (`walking_m`); a list that is being taken is
// kept as a heap.
void vesp_t::implementation_t::list(int32_t ci, int which) {
    solve_state_t& s = solve_m[std::size_t(ci)];
    bool& mark = which == 0 ? s.push : s.pull;
    if (mark) return;
    mark = true;
    if (walking_m == which + 1) return;
    std::vector<int32_t>& l = lists_m[which];
    l.push_back(ci);
    if (taking_m == which + 1) {
        if (which == 0) std::push_heap(l.begin(), l.end());
        else std::push_heap(l.begin(), l.end(), std::greater<>());
    }
}
// Most listings find the container listed already: that test stays in the caller.
void vesp_t::implementation_t::list_push(int32_t ci) {
    if (!solve_m[std::size_t(ci)].push) list(ci, 0);
}
void vesp_t::implementation_t::list_pull(int32_t ci) {
    if (!solve_m[std::size_t(ci)].pull) list(ci, 1);
}

// Takes what is listed for one walk, parents first (push-down, `which` 0) or children first
// (pull-up, 1); what the walk lists comes later in it. Where much is listed, the walk
// runs over every container's mark instead of keeping a heap.
template <typename F>
void vesp_t::implementation_t::take_listed(int which, F f) {
    std::vector<int32_t>& l = lists_m[which];
    auto marked = [&](int32_t ci) -> bool& {
        solve_state_t& s = solve_m[std::size_t(ci)];
        return which == 0 ? s.push : s.pull;
    };
    if (l.size() * 8 >= containers_m.size()) {
        l.clear();
        walking_m = which + 1;
        auto visit = [&](int32_t ci) {
            bool& m = marked(ci);
            if (!m) return;
            m = false;
            f(ci);
        };
        which == 0 ? containers_preorder(visit) : containers_postorder(visit);
        walking_m = 0;
        return;
    }
    taking_m = which + 1;
    if (which == 0) std::make_heap(l.begin(), l.end());
    else std::make_heap(l.begin(), l.end(), std::greater<>());
    while (!l.empty()) {
        if (which == 0) std::pop_heap(l.begin(), l.end());
        else std::pop_heap(l.begin(), l.end(), std::greater<>());
        const int32_t ci = l.back();
        l.pop_back();
        marked(ci) = false;
        f(ci);
    }
    taking_m = 0;
}

// A push-down changed the guides of a child: a container is pushed down again from its
// start, and pulled up.
void vesp_t::implementation_t::changed_guides(int32_t ci) {
    if (!arranges_children(ci)) return;
    solve_m[std::size_t(ci)].resume = {};
    list_push(ci);
    list_pull(ci);
}

// A child's guides or length changed in its pull-up: its container is pushed down again
// from its start, and pulled up.
void vesp_t::implementation_t::changed_child(int32_t ci) {
    solve_m[std::size_t(ci)].resume = {};
    list_push(ci);
    list_pull(ci);
}

// A pull-up that tells the container above when the guides or the length changed, and
// the container itself when its guides did.
void vesp_t::implementation_t::pull_up_tracked(int32_t ci, int o) {
    const axis_t& a = axis(ci, o);
    const std::uint32_t n = forward_count(a, ci, o) + reverse_count(a, ci, o);
    const int32_t* guides = guides_m[o].data() + (n ? slots_at_m[o][ci].at : 0);
    before_m.assign(guides, guides + n);
    const int32_t length = a.length;
    pull_up(ci, o);
    if (a.length == length && std::equal(before_m.begin(), before_m.end(), guides)) return;
    if (!std::equal(before_m.begin(), before_m.end(), guides)) {
        solve_m[std::size_t(ci)].resume = {};
        list_push(ci);
    }
    if (entry(ci).parent >= 0) changed_child(entry(ci).parent);
}

// The first pull-up comes with the container pass (a container is pulled up as soon as
// it is prepared, its children being done). Without a guide slot anywhere nothing can
// be pushed down, and a pull-up after a push-down that changed nothing gives what the
// last one gave, unless a container balances its guides (it then starts from the
// balanced ones); such walks are left out. An iteration pushes down, parents first, what
// is listed, and, where that changed anything or a container balances, pulls up,
// children first, what is listed and every container that balances.
void vesp_t::implementation_t::solve(int o) {
    // Nothing of an earlier solve is kept, also where it ended in an exception.
    lists_m[0].clear();
    lists_m[1].clear();
    again_m.clear();
    walking_m = taking_m = 0;
    balancing_m.clear();
    if (guided_m || balanced_m) {
        solve_m.assign(entries_m.size(), {});
        containers_postorder([&](int32_t i) {
            const axis_t& a = axis(i, o);
            if (forward_count(a, i, o) >= 3 && node(i).geometry_m.orientation(o).balance_m) balancing_m.push_back(i);
            if (guided_m) list_push(i);
        });
    }
    std::size_t budget = tree_m.size() + 1;
    for (;;) {
        --budget;
        bool changed = false;
        if (guided_m) {
            // A container that changed something is pushed down again in the next walk.
            take_listed(0, [&](int32_t ci) {
                if (!push_down(ci, o)) return;
                changed = true;
                again_m.push_back(ci);
            });
            for (int32_t ci : again_m) list_push(ci);
            again_m.clear();
        }
        if (changed || balanced_m) {
            for (int32_t i : balancing_m) list_pull(i);
            take_listed(1, [&](int32_t ci) { pull_up_tracked(ci, o); });
        }
        if (!changed && budget > 0) return;
        if (budget == 0)
            throw std::logic_error("vesp_t::implementation_t::solve: failing to make forward progress.");
    }
}
} // namespace brantel
