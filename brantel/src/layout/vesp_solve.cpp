// The container pass and the solve: guides and required lengths pulled up into the
// containers, aligned guides pushed down into the children, until nothing moves.

#include "vesp_implementation.hpp"

#include <algorithm>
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
    std::vector<axis_t>& axes = axes_m[o];
    const axis_t& co = axes[std::size_t(ci)];
    const bool along = co.along;
    const std::vector<int32_t>* spacing = along ? &node(ci).geometry_m.spacing_m : nullptr;
    std::size_t index = 0;
    std::size_t forward_slots = 0, reverse_slots = 0;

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
            if (ca.measured_guides) {
                std::vector<int32_t>& store = guides_m[o];
                const guides_t& g = node(c).geometry_m.extents_m[o].guide_set_m;
                if (a == align_forward || a == align_forward_fill) {
                    ca.guides_at = std::uint32_t(store.size());
                    ca.forward = std::uint32_t(g.size());
                    store.insert(store.end(), g.begin(), g.end());
                } else if (a == align_reverse || a == align_reverse_fill) {
                    ca.guides_at = std::uint32_t(store.size());
                    ca.reverse = std::uint32_t(g.size());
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

        const std::size_t f = takes_forward(a) ? ca.forward : 0;
        const std::size_t r = takes_reverse(a) ? ca.reverse : 0;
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
    ca.guides_at = std::uint32_t(store.size());
    ca.forward = std::uint32_t(forward_slots);
    ca.reverse = std::uint32_t(reverse_slots);
    if (forward_slots || reverse_slots) {
        store.resize(store.size() + forward_slots + reverse_slots, 0);
        guided_m = true;
    }
    if (forward_slots >= 3 && ca.balance) balanced_m = true;
}

// ---- solve: pull-up ---------------------------------------------------------------

// A node's guides in the store.
// Of a container with visible children (as every pass over the containers hands them).
void vesp_t::implementation_t::pull_up(int32_t ci, int o) {
    axis(ci, o).along ? pull_up_along(ci, o) : pull_up_across(ci, o);
}

void vesp_t::implementation_t::pull_up_across(int32_t ci, int o) {
    std::vector<axis_t>& axes = axes_m[o];
    const axis_t& cn = axes[std::size_t(ci)];
    const int32_t lead = cn.lead, trail = cn.trail;

    if (cn.forward || cn.reverse) {
        const guide_span_t cf = forward_of(ci, o);
        const guide_span_t cr = reverse_of(ci, o);
        for_each_child(ci, [&](int32_t c) {
            const axis_t& ca = axes[std::size_t(c)];
            if (ca.suppress) return;
            if (takes_forward(ca.alignment) && ca.forward) {
                const guide_span_t g = forward_of(c, o);
                const int32_t off = off_lead(c, o, lead);
                for (std::size_t i = 0; i < g.size(); ++i) cf[i] = std::max(cf[i], g[i] + off);
            }
            if (takes_reverse(ca.alignment) && ca.reverse) {
                const guide_span_t g = reverse_of(c, o);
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
            if (takes_forward(ca.alignment) && ca.forward) l = forward_of(ci, o)[0] - forward_of(c, o)[0];
            if (takes_reverse(ca.alignment) && ca.reverse) t = reverse_of(ci, o)[0] - reverse_of(c, o)[0];
        }
        required = std::max(required, l + ca.length + t);
    });
    set_required(ci, o, required);
}

void vesp_t::implementation_t::pull_up_along(int32_t ci, int o) {
    std::vector<axis_t>& axes = axes_m[o];
    const axis_t& cn = axes[std::size_t(ci)];
    const int32_t lead = cn.lead, trail = cn.trail;

    // Backward: reverse guides collect from the trailing edge; a leaf moved outward to
    // meet its guide adds to the slack at the end.
    int32_t off = trail, slack = trail;
    std::size_t k = 0;
    any_child_backward(ci, [&](int32_t c) {
        const axis_t& ca = axes[std::size_t(c)];
        if (takes_reverse(ca.alignment) && !ca.suppress && ca.reverse) {
            const guide_span_t cr = reverse_of(ci, o);
            const guide_span_t g = reverse_of(c, o);
            for (std::size_t j = 0; j < g.size(); ++j) cr[k + j] = std::max(cr[k + j], g[j] + off);
            if (entry(c).leaf) {
                const int32_t moved = cr[k] - g[0];
                slack += moved - off;
                off = moved;
            }
            k += g.size();
        }
        off += ca.length + entry(c).spacing_before;
        return false;
    });

    // Forward: forward guides collect from the leading edge.
    int32_t x = lead;
    k = 0;
    for_each_child(ci, [&](int32_t c) {
        const axis_t& ca = axes[std::size_t(c)];
        int32_t p = x + entry(c).spacing_before;
        if (takes_forward(ca.alignment) && !ca.suppress && ca.forward) {
            const guide_span_t cf = forward_of(ci, o);
            const guide_span_t g = forward_of(c, o);
            for (std::size_t j = 0; j < g.size(); ++j) cf[k + j] = std::max(cf[k + j], g[j] + p);
            if (entry(c).leaf) p = cf[k] - g[0];
            k += g.size();
        }
        x = p + ca.length;
    });

    if (cn.balance && cn.forward >= 3) balance(forward_of(ci, o));
    set_required(ci, o, x + slack);
}

// Evenly spaces guides by the largest gap between consecutive ones.
void vesp_t::implementation_t::balance(const guide_span_t& g) {
    int32_t gap = g[1] - g[0];
    for (std::size_t i = 2; i < g.size(); ++i) gap = std::max(gap, g[i] - g[i - 1]);
    for (std::size_t i = 1; i < g.size(); ++i) g[i] = g[0] + int32_t(i) * gap;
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
    return cn.along ? push_down_along(ci, o) : push_down_across(ci, o);
}

bool vesp_t::implementation_t::push_down_across(int32_t ci, int o) {
    std::vector<axis_t>& axes = axes_m[o];
    const axis_t& cn = axes[std::size_t(ci)];
    const int32_t lead = cn.lead, trail = cn.trail;
    bool changed = false;
    for_each_child(ci, [&](int32_t c) {
        const axis_t& ca = axes[std::size_t(c)];
        if (ca.suppress) return;
        if (takes_forward(ca.alignment) && ca.forward)
            changed |= push_guides(forward_of(ci, o), 0, c, forward_of(c, o), off_lead(c, o, lead));
        if (takes_reverse(ca.alignment) && ca.reverse)
            changed |= push_guides(reverse_of(ci, o), 0, c, reverse_of(c, o), off_trail(c, o, trail));
    });
    return changed;
}

// Ends at the first child whose guides changed; the rest waits for the next iteration.
// The reverse guides first, from the trailing edge backward, then the forward ones.
bool vesp_t::implementation_t::push_down_along(int32_t ci, int o) {
    const axis_t& cn = axis(ci, o);
    return push_down_along<false>(ci, o, cn.trail) || push_down_along<true>(ci, o, cn.lead);
}

// One side of a row or column: the cursor is the distance from that side's edge to the
// child's near edge; the spacing before a child lies on its leading side.
template <bool forward>
bool vesp_t::implementation_t::push_down_along(int32_t ci, int o, int32_t x) {
    std::vector<axis_t>& axes = axes_m[o];
    std::size_t k = 0;
    auto visit = [&](int32_t c) {
        const axis_t& ca = axes[std::size_t(c)];
        if (forward) x += entry(c).spacing_before;
        bool changed = false;
        if ((forward ? takes_forward(ca.alignment) : takes_reverse(ca.alignment)) && !ca.suppress &&
            (forward ? ca.forward : ca.reverse)) {
            const guide_span_t cg = forward ? forward_of(ci, o) : reverse_of(ci, o);
            const guide_span_t g = forward ? forward_of(c, o) : reverse_of(c, o);
            if (entry(c).leaf) x = cg[k] - g[0];
            changed = push_guides(cg, k, c, g, x);
            k += g.size();
        }
        x += ca.length;
        if (!forward) x += entry(c).spacing_before;
        return changed;
    };
    return forward ? any_child(ci, visit) : any_child_backward(ci, visit);
}

// ---- solve loop -------------------------------------------------------------------

// The first pull-up comes with the container pass (a container is pulled up as soon as
// it is prepared, its children being done). Without a guide slot anywhere nothing can
// be pushed down, and a pull-up after a push-down that changed nothing gives what the
// last one gave, unless a container balances its guides (it then starts from the
// balanced ones); such walks are left out.
void vesp_t::implementation_t::solve(int o) {
    auto pull_up_all = [&] { containers_postorder([&](int32_t i) { pull_up(i, o); }); };
    std::size_t budget = tree_m.size() + 1;
    for (;;) {
        --budget;
        bool changed = false;
        if (guided_m) containers_preorder([&](int32_t i) { changed |= push_down(i, o); });
        if (changed || balanced_m) pull_up_all();
        if (!changed && budget > 0) return;
        if (budget == 0)
            throw std::logic_error("vesp_t::implementation_t::solve: failing to make forward progress.");
    }
}
} // namespace brantel
