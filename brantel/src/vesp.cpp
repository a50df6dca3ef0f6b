// The layout engine. Every pass is a linear walk of the tree; a container looks at its
// visible children only. Orientation o is 0 (horizontal) or 1 (vertical).
//
// Evaluate, for each orientation:
//   container pass (children first)  resolve default alignments, leaf guides, spacing, guide slots
//   solve                            pull guides and required lengths up, push aligned guides
//                                    down, until nothing moves
//   layout (parents first)           hand every container's length down to its children
//   outset pass (children first)     grow a container's outsets over its children
//   offset pass (parents first)      placed guides; positions made relative to the view
// then, after the horizontal orientation, the vertical measure of two-pass placeables;
// finally every placeable is placed (parents first).

#include <brantel/vesp.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace brantel {

using implementation::view_proxy_t;
using std::int32_t;

namespace {

using tree_t = forest<view_proxy_t>;
using guides_t = std::vector<int32_t>;

// Which guides a child of a given alignment exchanges with its container in the solve.
bool takes_forward(int32_t a) { return a == align_forward || a == align_forward_fill || a == align_reverse_fill; }
bool takes_reverse(int32_t a) { return a == align_reverse || a == align_forward_fill || a == align_reverse_fill; }
bool is_flexible(int32_t a) { return a >= align_center && a <= align_reverse_fill; }

bool is_leaf(const view_proxy_t& n) { return n.geometry_m.placement_m == place_leaf; }

// A row lays its children out along the horizontal orientation, a column along the vertical.
bool is_along(const view_proxy_t& n, int o) {
    return (n.geometry_m.placement_m == place_row && o == 0) ||
           (n.geometry_m.placement_m == place_column && o == 1);
}

int32_t alignment(const view_proxy_t& n, int o) { return n.geometry_m.orientation(o).alignment_m; }
bool suppressed(const view_proxy_t& n, int o) { return n.geometry_m.orientation(o).suppress_m; }

// Frame plus margin on the leading and the trailing side.
int32_t lead_of(const view_proxy_t& n, int o) {
    return n.geometry_m.extents_m[o].frame_m.first + n.geometry_m.orientation(o).margin_m.first;
}
int32_t trail_of(const view_proxy_t& n, int o) {
    return n.geometry_m.extents_m[o].frame_m.second + n.geometry_m.orientation(o).margin_m.second;
}

// A copy that skips the library call when both sides are empty, as most guide sets are.
void copy_guides(guides_t& to, const guides_t& from) {
    if (from.empty()) to.clear();
    else to = from;
}

bool assign(int32_t& to, int32_t value) {
    if (to == value) return false;
    to = value;
    return true;
}

// The visible children of a node, forward or backward.
template <typename F>
void for_each_visible_child(tree_t& tree, tree_t::iterator node, F f) {
    for (auto& c : tree.children(node))
        if (c.visible_m) f(c);
}
template <typename F>
void for_each_visible_child_backward(tree_t& tree, tree_t::iterator node, F f) {
    auto kids = tree.children(node);
    for (auto i = kids.end(); i != kids.begin();) {
        --i;
        if (i->visible_m) f(*i);
    }
}
// Like the above, but stops when `f` returns true; returns whether it stopped.
template <typename F>
bool any_visible_child_backward(tree_t& tree, tree_t::iterator node, F f) {
    auto kids = tree.children(node);
    for (auto i = kids.end(); i != kids.begin();) {
        --i;
        if (i->visible_m && f(*i)) return true;
    }
    return false;
}
template <typename F>
bool any_visible_child(tree_t& tree, tree_t::iterator node, F f) {
    for (auto& c : tree.children(node))
        if (c.visible_m && f(c)) return true;
    return false;
}

bool has_visible_child(tree_t& tree, tree_t::iterator node) {
    return any_visible_child(tree, node, [](view_proxy_t&) { return true; });
}

// A container with at least one visible child: the node the container pass, the solve, the
// distribution and the outsets work on. A leaf arranges nothing, whatever is under it.
bool arranges_children(tree_t& tree, tree_t::iterator node) {
    return !is_leaf(*node) && has_visible_child(tree, node);
}

// The passes visit the visible nodes only, and nothing below a leaf: an invisible node
// hides its subtree, and a leaf lays out no children, so whatever was added under one
// takes no part either (it is not measured, solved or placed).

// Visits every visible node after its children.
template <typename F>
void postorder(tree_t& tree, F f) {
    for (auto i = tree.begin(), e = tree.end(); i != e; ++i) {
        if (!i.is_leading()) {
            f(i); // a visible container, its children done
            continue;
        }
        if (i->visible_m && !is_leaf(*i)) continue;
        if (i->visible_m) f(i);
        i.set_edge(forest_edge::trailing); // past the subtree
    }
}

// Visits every visible node before its children.
template <typename F>
void preorder(tree_t& tree, F f) {
    for (auto i = tree.begin(), e = tree.end(); i != e; ++i) {
        if (!i.is_leading()) continue;
        if (i->visible_m) f(i);
        if (!i->visible_m || is_leaf(*i)) i.set_edge(forest_edge::trailing); // past the subtree
    }
}

// A proportional child is centred in the part of the content its share covers, in
// proportion to how far the cursor has come. Where the divisor is 0 (the child fills the
// content exactly) or the quotient does not fit, the centred position is given.
int32_t proportional_position(int32_t x, int32_t start, int32_t content, int32_t length, int32_t share) {
    const double divisor = double(content) - double(length) - double(share);
    const int32_t centred = x + share / 2;
    if (divisor == 0) return centred;
    const double p = double(x) + std::floor(double(x - start) / divisor * double(share) + 0.5);
    if (!std::isfinite(p) || p < double(std::numeric_limits<int32_t>::min()) ||
        p > double(std::numeric_limits<int32_t>::max()))
        return centred;
    return int32_t(p);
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

} // namespace

struct vesp_t::implementation_t {
    tree_t tree_m;

    // The nodes of the range check whose trailing edge is not reached yet; kept between
    // evaluates so that the check allocates nothing once it has seen the tree's depth.
    struct open_t {
        const view_proxy_t* node;
        double children = 0; // summed or the largest, with the spacing before each
        double guides = 0;   // in the subtree
        std::size_t index = 0;
    };
    std::vector<open_t> open_m;

    // Whether the container pass of the current orientation gave any container a guide
    // slot, and any container three or more guides to balance.
    bool guided_m = false;
    bool balanced_m = false;

    // ---- measuring --------------------------------------------------------------------

    void measure() {
        postorder(tree_m, [](tree_t::iterator i) {
            view_proxy_t& n = *i;
            n.length_m[0] = n.length_m[1] = 0;
            n.required_m[0] = n.required_m[1] = 0;
            for (int o = 0; o < 2; ++o) {
                clear(n.geometry_m.extents_m[o]);
                clear(n.place_m[o]);
            }
            n.placeable_m->measure(n.geometry_m.extents_m);
            copy_measured(n, 0);
        });
    }

    // Zero, keeping the guide vectors' storage for the next measure.
    static void clear(extents_t::slice_t& s) {
        s.length_m = 0;
        s.outset_m = s.frame_m = s.inset_m = {};
        s.guide_set_m.clear();
    }
    static void clear(place_data_t::slice_t& s) {
        s.length_m = s.position_m = 0;
        s.outset_m = {};
        s.guide_set_m.clear();
    }

    // The measured slice becomes the placed one and the node's length.
    static void copy_measured(view_proxy_t& n, int o) {
        const extents_t::slice_t& e = n.geometry_m.extents_m[o];
        place_data_t::slice_t& p = n.place_m[o];
        p.length_m = e.length_m;
        p.outset_m = e.outset_m;
        copy_guides(p.guide_set_m, e.guide_set_m);
        n.length_m[o] = e.length_m;
    }

    // After the horizontal layout: a two-pass placeable sets its vertical extents for the
    // width it was granted; then every vertical slice starts from the vertical extents.
    void measure_vertical() {
        postorder(tree_m, [](tree_t::iterator i) {
            view_proxy_t& n = *i;
            if (auto* twopass = n.twopass_m) {
                extents_t e = n.geometry_m.extents_m;
                twopass->measure_vertical(e, n.place_m);
                n.geometry_m.extents_m.vertical() = std::move(e.vertical());
            }
            copy_measured(n, 1);
        });
    }

    // ---- container pass ---------------------------------------------------------------

    void prepare(tree_t::iterator ci, int o) {
        if (is_leaf(*ci)) return;
        view_proxy_t& c_node = *ci;
        const layout_attributes_t::orientation_t& co = c_node.geometry_m.orientation(o);
        const bool along = is_along(c_node, o);
        const std::vector<int32_t>& spacing = c_node.geometry_m.spacing_m;
        std::size_t index = 0;
        std::size_t forward_slots = 0, reverse_slots = 0;

        for_each_visible_child(tree_m, ci, [&](view_proxy_t& c) {
            layout_attributes_t::orientation_t& orient = c.geometry_m.orientation(o);
            if (orient.alignment_m == align_default) orient.alignment_m = co.child_alignment_m;
            const int32_t a = orient.alignment_m;

            if (is_leaf(c)) {
                guides_t& fwd = c.guides_m[o].forward_m;
                guides_t& rev = c.guides_m[o].reverse_m;
                const extents_t::slice_t& e = c.geometry_m.extents_m[o];
                fwd.clear();
                rev.clear();
                if (a == align_forward || a == align_forward_fill) {
                    copy_guides(fwd, e.guide_set_m);
                } else if (a == align_reverse || a == align_reverse_fill) {
                    rev.assign(e.guide_set_m.rbegin(), e.guide_set_m.rend());
                    for (int32_t& g : rev) g = c.length_m[o] - g;
                }
            }

            if (along) {
                c.spacing_before_m = spacing.empty() ? 0 : spacing[std::min(index, spacing.size() - 1)];
            }
            ++index;

            if (a == align_center || a == align_proportional || a == align_default) orient.suppress_m = true;
            if (orient.suppress_m) return;

            const std::size_t f = takes_forward(a) ? c.guides_m[o].forward_m.size() : 0;
            const std::size_t r = takes_reverse(a) ? c.guides_m[o].reverse_m.size() : 0;
            if (along) {
                forward_slots += f;
                reverse_slots += r;
            } else {
                forward_slots = std::max(forward_slots, f);
                reverse_slots = std::max(reverse_slots, r);
            }
        });

        c_node.guides_m[o].forward_m.assign(forward_slots, 0);
        c_node.guides_m[o].reverse_m.assign(reverse_slots, 0);
        if (forward_slots || reverse_slots) guided_m = true;
        if (forward_slots >= 3 && co.balance_m) balanced_m = true;
    }

    // ---- solve: pull-up ---------------------------------------------------------------

    void pull_up(tree_t::iterator ci, int o) {
        if (!arranges_children(tree_m, ci)) return;
        if (is_along(*ci, o)) pull_up_along(ci, o);
        else pull_up_across(ci, o);
    }

    // Distances from the container's edges to a child aligned to them.
    static int32_t off_lead(const view_proxy_t& c, int o, int32_t lead) {
        const int32_t a = alignment(c, o);
        return lead + ((a == align_forward || a == align_forward_fill) ? c.geometry_m.indent_m : 0);
    }
    static int32_t off_trail(const view_proxy_t& c, int o, int32_t trail) {
        const int32_t a = alignment(c, o);
        return trail + ((a == align_reverse || a == align_reverse_fill) ? c.geometry_m.indent_m : 0);
    }

    void pull_up_across(tree_t::iterator ci, int o) {
        view_proxy_t& cn = *ci;
        guides_t& cf = cn.guides_m[o].forward_m;
        guides_t& cr = cn.guides_m[o].reverse_m;
        const int32_t lead = lead_of(cn, o), trail = trail_of(cn, o);

        for_each_visible_child(tree_m, ci, [&](view_proxy_t& c) {
            if (suppressed(c, o)) return;
            const int32_t a = alignment(c, o);
            if (takes_forward(a)) {
                const guides_t& g = c.guides_m[o].forward_m;
                const int32_t off = off_lead(c, o, lead);
                for (std::size_t i = 0; i < g.size(); ++i) cf[i] = std::max(cf[i], g[i] + off);
            }
            if (takes_reverse(a)) {
                const guides_t& g = c.guides_m[o].reverse_m;
                const int32_t off = off_trail(c, o, trail);
                for (std::size_t i = 0; i < g.size(); ++i) cr[i] = std::max(cr[i], g[i] + off);
            }
        });

        int32_t required = lead + trail;
        for_each_visible_child(tree_m, ci, [&](view_proxy_t& c) {
            int32_t l = off_lead(c, o, lead), t = off_trail(c, o, trail);
            if (is_leaf(c) && !suppressed(c, o)) {
                const int32_t a = alignment(c, o);
                const guides_t& f = c.guides_m[o].forward_m;
                const guides_t& r = c.guides_m[o].reverse_m;
                if (takes_forward(a) && !f.empty()) l = cf[0] - f[0];
                if (takes_reverse(a) && !r.empty()) t = cr[0] - r[0];
            }
            required = std::max(required, l + c.length_m[o] + t);
        });
        set_required(cn, o, required);
    }

    void pull_up_along(tree_t::iterator ci, int o) {
        view_proxy_t& cn = *ci;
        guides_t& cf = cn.guides_m[o].forward_m;
        guides_t& cr = cn.guides_m[o].reverse_m;
        const int32_t lead = lead_of(cn, o), trail = trail_of(cn, o);

        // Backward: reverse guides collect from the trailing edge; a leaf moved outward to
        // meet its guide adds to the slack at the end.
        int32_t off = trail, slack = trail;
        std::size_t k = 0;
        for_each_visible_child_backward(tree_m, ci, [&](view_proxy_t& c) {
            if (takes_reverse(alignment(c, o)) && !suppressed(c, o)) {
                const guides_t& g = c.guides_m[o].reverse_m;
                for (std::size_t j = 0; j < g.size(); ++j) cr[k + j] = std::max(cr[k + j], g[j] + off);
                if (is_leaf(c) && !g.empty()) {
                    const int32_t moved = cr[k] - g[0];
                    slack += moved - off;
                    off = moved;
                }
                k += g.size();
            }
            off += c.length_m[o] + c.spacing_before_m;
        });

        // Forward: forward guides collect from the leading edge.
        int32_t x = lead;
        k = 0;
        for_each_visible_child(tree_m, ci, [&](view_proxy_t& c) {
            int32_t p = x + c.spacing_before_m;
            if (takes_forward(alignment(c, o)) && !suppressed(c, o)) {
                const guides_t& g = c.guides_m[o].forward_m;
                for (std::size_t j = 0; j < g.size(); ++j) cf[k + j] = std::max(cf[k + j], g[j] + p);
                if (is_leaf(c) && !g.empty()) p = cf[k] - g[0];
                k += g.size();
            }
            x = p + c.length_m[o];
        });

        if (cn.geometry_m.orientation(o).balance_m && cf.size() >= 3) balance(cf);
        set_required(cn, o, x + slack);
    }

    // Evenly spaces guides by the largest gap between consecutive ones.
    static void balance(guides_t& g) {
        int32_t gap = g[1] - g[0];
        for (std::size_t i = 2; i < g.size(); ++i) gap = std::max(gap, g[i] - g[i - 1]);
        for (std::size_t i = 1; i < g.size(); ++i) g[i] = g[0] + int32_t(i) * gap;
    }

    static void set_required(view_proxy_t& n, int o, int32_t required) {
        n.required_m[o] = required;
        n.length_m[o] = std::max(n.length_m[o], required);
    }

    // ---- solve: push-down -------------------------------------------------------------

    // Copies the container's guides into a child: a leaf keeps its first guide (it is the
    // one the child is placed by) and takes the rest relative to it.
    static bool push_guides(const guides_t& from, std::size_t k, view_proxy_t& c, guides_t& to, int32_t off) {
        std::size_t j = 0;
        if (is_leaf(c) && !to.empty()) {
            off = from[k] - to[0];
            j = 1;
        }
        bool changed = false;
        for (; j < to.size(); ++j) changed |= assign(to[j], from[k + j] - off);
        return changed;
    }

    bool push_down(tree_t::iterator ci, int o) {
        if (!arranges_children(tree_m, ci)) return false;
        return is_along(*ci, o) ? push_down_along(ci, o) : push_down_across(ci, o);
    }

    bool push_down_across(tree_t::iterator ci, int o) {
        view_proxy_t& cn = *ci;
        const int32_t lead = lead_of(cn, o), trail = trail_of(cn, o);
        bool changed = false;
        for_each_visible_child(tree_m, ci, [&](view_proxy_t& c) {
            if (suppressed(c, o)) return;
            const int32_t a = alignment(c, o);
            if (takes_forward(a))
                changed |= push_guides(cn.guides_m[o].forward_m, 0, c, c.guides_m[o].forward_m, off_lead(c, o, lead));
            if (takes_reverse(a))
                changed |= push_guides(cn.guides_m[o].reverse_m, 0, c, c.guides_m[o].reverse_m, off_trail(c, o, trail));
        });
        return changed;
    }

    // Ends at the first child whose guides changed; the rest waits for the next iteration.
    bool push_down_along(tree_t::iterator ci, int o) {
        view_proxy_t& cn = *ci;
        const guides_t& cf = cn.guides_m[o].forward_m;
        const guides_t& cr = cn.guides_m[o].reverse_m;

        int32_t off = trail_of(cn, o);
        std::size_t k = 0;
        if (any_visible_child_backward(tree_m, ci, [&](view_proxy_t& c) {
                bool changed = false;
                if (takes_reverse(alignment(c, o)) && !suppressed(c, o)) {
                    guides_t& g = c.guides_m[o].reverse_m;
                    if (is_leaf(c) && !g.empty()) off = cr[k] - g[0];
                    changed = push_guides(cr, k, c, g, off);
                    k += g.size();
                }
                off += c.length_m[o] + c.spacing_before_m;
                return changed;
            }))
            return true;

        int32_t x = lead_of(cn, o);
        k = 0;
        return any_visible_child(tree_m, ci, [&](view_proxy_t& c) {
            int32_t p = x + c.spacing_before_m;
            bool changed = false;
            if (takes_forward(alignment(c, o)) && !suppressed(c, o)) {
                guides_t& g = c.guides_m[o].forward_m;
                if (is_leaf(c) && !g.empty()) p = cf[k] - g[0];
                changed = push_guides(cf, k, c, g, p);
                k += g.size();
            }
            x = p + c.length_m[o];
            return changed;
        });
    }

    // ---- solve loop -------------------------------------------------------------------

    // Without a guide slot anywhere nothing can be pushed down, and a pull-up after a
    // push-down that changed nothing gives what the last one gave, unless a container
    // balances its guides (it then starts from the balanced ones); such walks are left out.
    void solve(int o) {
        auto pull_up_all = [&] { postorder(tree_m, [&](tree_t::iterator i) { pull_up(i, o); }); };
        pull_up_all();
        std::size_t budget = tree_m.size() + 1;
        for (;;) {
            --budget;
            bool changed = false;
            if (guided_m) preorder(tree_m, [&](tree_t::iterator i) { changed |= push_down(i, o); });
            if (changed || balanced_m) pull_up_all();
            if (!changed && budget > 0) return;
            if (budget == 0)
                throw std::logic_error("vesp_t::implementation_t::solve: failing to make forward progress.");
        }
    }

    // ---- layout -----------------------------------------------------------------------

    void distribute(tree_t::iterator ci, int o) {
        if (!arranges_children(tree_m, ci)) return;
        if (is_along(*ci, o)) distribute_along(ci, o);
        else distribute_across(ci, o);
    }

    void distribute_along(tree_t::iterator ci, int o) {
        view_proxy_t& cn = *ci;
        const guides_t& cf = cn.guides_m[o].forward_m;
        const guides_t& cr = cn.guides_m[o].reverse_m;
        const int32_t length = cn.place_m[o].length_m;
        const int32_t start = lead_of(cn, o);
        const int32_t content = length - start - trail_of(cn, o);
        int32_t r = length - trail_of(cn, o);
        int32_t extra = length - cn.required_m[o];
        int32_t flexible = 0;
        for_each_visible_child(tree_m, ci, [&](view_proxy_t& c) { flexible += is_flexible(alignment(c, o)); });

        // The reverse tail: the last children aligned to the trailing edge, from the end.
        auto kids = tree_m.children(ci);
        auto tail = kids.end();
        std::size_t k = 0;
        for (auto i = kids.end(); i != kids.begin();) {
            --i;
            view_proxy_t& c = *i;
            if (!c.visible_m) {
                tail = i;
                continue;
            }
            const int32_t a = alignment(c, o);
            if (a != align_reverse && a != align_reverse_fill) break;
            tail = i;
            place_data_t::slice_t& p = c.place_m[o];
            p.length_m = c.length_m[o];
            const guides_t& g = c.guides_m[o].reverse_m;
            if (!suppressed(c, o) && !g.empty()) {
                if (is_leaf(c)) r = length - (cr[k] - g[0]);
                k += g.size();
            }
            if (a == align_reverse_fill) {
                const int32_t share = extra / flexible;
                extra -= share;
                --flexible;
                p.length_m += share;
            }
            p.position_m = r - p.length_m;
            r -= c.spacing_before_m + p.length_m;
        }

        // The forward walk up to the tail.
        int32_t x = start;
        k = 0;
        for (auto i = kids.begin(); i != tail; ++i) {
            view_proxy_t& c = *i;
            if (!c.visible_m) continue;
            const int32_t a = alignment(c, o);
            place_data_t::slice_t& p = c.place_m[o];
            x += c.spacing_before_m;
            if (a != align_forward_fill) p.length_m = c.length_m[o];
            int32_t share = 0;
            if (a == align_center || a == align_proportional || a == align_forward_fill) {
                share = extra / std::max(flexible, int32_t(1));
                extra -= share;
                --flexible;
            }
            switch (a) {
            case align_forward:
            case align_forward_fill: {
                const guides_t& g = c.guides_m[o].forward_m;
                if (!suppressed(c, o) && !g.empty()) {
                    if (is_leaf(c)) x = cf[k] - g[0];
                    k += g.size();
                }
                if (a == align_forward_fill) p.length_m = c.length_m[o] + share;
                p.position_m = x;
                break;
            }
            case align_reverse:
            case align_reverse_fill:
                throw std::logic_error("Right align item before other item.");
            case align_center:
                p.position_m = x + share / 2;
                x += share;
                break;
            case align_proportional:
                p.position_m = proportional_position(x, start, content, c.length_m[o], share);
                x += share;
                break;
            default:
                break;
            }
            x += p.length_m;
        }
    }

    void distribute_across(tree_t::iterator ci, int o) {
        view_proxy_t& cn = *ci;
        const guides_t& cf = cn.guides_m[o].forward_m;
        const guides_t& cr = cn.guides_m[o].reverse_m;
        const int32_t length = cn.place_m[o].length_m;
        const int32_t s0 = lead_of(cn, o);
        const int32_t e0 = length - trail_of(cn, o);

        for_each_visible_child(tree_m, ci, [&](view_proxy_t& c) {
            const int32_t a = alignment(c, o);
            place_data_t::slice_t& p = c.place_m[o];
            const bool guided = is_leaf(c) && !suppressed(c, o);
            if (a != align_forward_fill) p.length_m = c.length_m[o];
            int32_t s = s0, e = e0;
            if (a == align_forward || a == align_forward_fill) s += c.geometry_m.indent_m;
            if (a == align_reverse || a == align_reverse_fill) e -= c.geometry_m.indent_m;
            switch (a) {
            case align_forward:
            case align_forward_fill: {
                const guides_t& g = c.guides_m[o].forward_m;
                if (guided && !g.empty()) s = cf[0] - g[0];
                if (a == align_forward_fill) p.length_m = e - s;
                p.position_m = s;
                break;
            }
            case align_reverse:
            case align_reverse_fill: {
                const guides_t& g = c.guides_m[o].reverse_m;
                if (guided && !g.empty()) e = length - cr[0] + g[0];
                if (a == align_reverse_fill) p.length_m = e - s;
                p.position_m = e - p.length_m;
                break;
            }
            case align_center:
            case align_proportional:
                p.position_m = (s + e - c.length_m[o]) / 2;
                break;
            default:
                break;
            }
        });
    }

    // ---- outsets, offsets, placed guides ----------------------------------------------

    void grow_outsets(tree_t::iterator ci, int o) {
        view_proxy_t& cn = *ci;
        place_data_t::slice_t& p = cn.place_m[o];
        p.outset_m = cn.geometry_m.extents_m[o].outset_m;
        if (!arranges_children(tree_m, ci)) return;

        if (is_along(cn, o)) {
            const view_proxy_t* first = nullptr;
            const view_proxy_t* last = nullptr;
            for_each_visible_child(tree_m, ci, [&](view_proxy_t& c) {
                if (!first) first = &c;
                last = &c;
            });
            const place_data_t::slice_t& f = first->place_m[o];
            const place_data_t::slice_t& l = last->place_m[o];
            p.outset_m.first = std::max(p.outset_m.first, f.outset_m.first - f.position_m);
            p.outset_m.second =
                std::max(p.outset_m.second, l.position_m + l.length_m + l.outset_m.second - p.length_m);
        } else {
            const pair_int32_t& frame = cn.geometry_m.extents_m[o].frame_m;
            int32_t m1 = frame.first, m2 = frame.second;
            for_each_visible_child(tree_m, ci, [&](view_proxy_t& c) {
                const place_data_t::slice_t& q = c.place_m[o];
                m1 = std::min(m1, q.position_m - q.outset_m.first);
                m2 = std::min(m2, p.length_m - q.outset_m.second - q.length_m - q.position_m);
            });
            p.outset_m.first = std::max(p.outset_m.first, -m1);
            p.outset_m.second = std::max(p.outset_m.second, -m2);
        }
    }

    void offset(tree_t::iterator ni, int o, evaluate_options_t options) {
        view_proxy_t& n = *ni;
        place_data_t::slice_t& p = n.place_m[o];
        const int32_t a = alignment(n, o);
        if (a == align_forward || a == align_forward_fill) {
            copy_guides(p.guide_set_m, n.guides_m[o].forward_m);
        } else if (a == align_reverse || a == align_reverse_fill) {
            const guides_t& r = n.guides_m[o].reverse_m;
            p.guide_set_m.assign(r.rbegin(), r.rend());
            for (int32_t& g : p.guide_set_m) g = p.length_m - g;
        }
        if (!is_leaf(n) && (options != evaluate_nested || !n.geometry_m.create_m)) {
            for_each_visible_child(tree_m, ni, [&](view_proxy_t& c) { c.place_m[o].position_m += p.position_m; });
        }
    }

    // ---- range --------------------------------------------------------------------------

    // The passes compute in 32 bits. Every length and position they compute is made of
    // the lengths they are given: summed along a row or column, the largest across one,
    // multiplied by the number of guides where a container balances them. Those bounds,
    // with room for the sums of a few of them, must fit, or the arithmetic would
    // overflow; a layout beyond them is refused before anything is computed.
    void check_range(int o, int32_t requested) {
        std::vector<open_t>& open = open_m;
        open.clear();
        double total = magnitude(requested);
        for (auto i = tree_m.begin(), e = tree_m.end(); i != e; ++i) {
            if (i.is_leading()) {
                open.push_back({&*i});
                continue;
            }
            const open_t done = open.back();
            open.pop_back();
            const view_proxy_t& n = *done.node;
            double bound = own_magnitude(n, o) + done.children;
            const double guides = done.guides + double(n.geometry_m.extents_m[o].guide_set_m.size());
            if (n.geometry_m.orientation(o).balance_m) bound *= 1 + guides;
            if (open.empty()) {
                total += bound;
                continue;
            }
            open_t& parent = open.back();
            const std::vector<int32_t>& spacing = parent.node->geometry_m.spacing_m;
            if (is_along(*parent.node, o)) {
                if (!spacing.empty()) bound += magnitude(spacing[std::min(parent.index, spacing.size() - 1)]);
                parent.children += bound;
            } else {
                parent.children = std::max(parent.children, bound);
            }
            parent.guides += guides;
            ++parent.index;
        }
        if (total * 4 > double(std::numeric_limits<int32_t>::max()))
            throw std::range_error("vesp_t::evaluate: lengths too large to lay out.");
    }

    // ---- evaluate ---------------------------------------------------------------------

    std::pair<int32_t, int32_t> evaluate(evaluate_options_t options, int32_t width, int32_t height) {
        const int32_t requested[2] = {width, height};
        for (int o = 0; o < 2; ++o) {
            check_range(o, requested[o]);
            guided_m = balanced_m = false;
            postorder(tree_m, [&](tree_t::iterator i) { prepare(i, o); });
            solve(o);
            // The first top-level node takes the requested length; the others keep their own.
            bool first = true;
            for (auto& top : tree_m.children(tree_m.root())) {
                top.place_m[o].length_m = (first && requested[o] != 0) ? requested[o] : top.length_m[o];
                first = false;
            }
            preorder(tree_m, [&](tree_t::iterator i) { distribute(i, o); });
            postorder(tree_m, [&](tree_t::iterator i) { grow_outsets(i, o); });
            preorder(tree_m, [&](tree_t::iterator i) { offset(i, o, options); });
            if (o == 0) measure_vertical();
        }
        preorder(tree_m, [](tree_t::iterator i) { i->placeable_m->place(i->place_m); });
        const view_proxy_t& top = *tree_m.children(tree_m.root()).begin();
        return {top.place_m[0].length_m, top.place_m[1].length_m};
    }
};

vesp_t::vesp_t() : object_m(std::make_unique<implementation_t>()) {}
vesp_t::~vesp_t() = default;
vesp_t::vesp_t(vesp_t&&) noexcept = default;
vesp_t& vesp_t::operator=(vesp_t&&) noexcept = default;

vesp_t::iterator vesp_t::add_placeable(iterator parent, const layout_attributes_t& attributes, bool is_container,
                                       poly<placeable>& placeable, bool reverse) {
    view_proxy_t node;
    node.placeable_m = &placeable;
    node.twopass_m = poly_cast<poly<placeable_twopass>*>(&placeable);
    node.geometry_m = attributes;
    if (!is_container) node.geometry_m.placement_m = place_leaf;
    tree_t& tree = object_m->tree_m;
    return reverse ? tree.insert_first_child(parent, std::move(node))
                   : tree.insert_last_child(parent, std::move(node));
}

void vesp_t::set_visible(iterator node, bool visible) { node->visible_m = visible; }

std::pair<int32_t, int32_t> vesp_t::adjust(evaluate_options_t options, int32_t width, int32_t height) {
    object_m->measure();
    return evaluate(options, width, height);
}

std::pair<int32_t, int32_t> vesp_t::evaluate(evaluate_options_t options, int32_t width, int32_t height) {
    return object_m->evaluate(options, width, height);
}

} // namespace brantel
