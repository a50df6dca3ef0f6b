// The layout engine. Every pass is a linear walk over the nodes that take part, held as
// compact entries (see implementation_t); a container looks at its visible children only.
// Orientation o is 0 (horizontal) or 1 (vertical).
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

// The guides of one node and orientation: a stretch of the engine's guide store.
struct guide_span_t {
    int32_t* data;
    std::uint32_t count;
    std::size_t size() const { return count; }
    bool empty() const { return count == 0; }
    int32_t& operator[](std::size_t i) const { return data[i]; }
};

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

    // The passes do not walk the tree: they run over `entries_m`, the nodes that take part
    // (visible, and not under an invisible node or a leaf), children before their parents,
    // each entry linked to its visible children. What the passes read and write of a node
    // is copied into its entry, one orientation apart (`axes_m[o]`), so that a pass reads
    // a few compact records in memory order instead of the whole node. The guides of all
    // nodes lie side by side in one store per orientation (`guides_m[o]`), refilled by the
    // container pass; an entry holds where its own begin and how many there are. The
    // nodes are brought up to date when the placeables are placed, and when an evaluate
    // fails. The entries are built anew from the tree by every measure and every evaluate,
    // so whatever changed in the nodes since (visibility, attributes) takes effect.
    struct entry_t {
        view_proxy_t* node;
        int32_t parent = -1;               // -1 at the top level
        int32_t first = -1, last = -1;     // visible children
        int32_t prev = -1, next = -1;      // visible siblings
        bool leaf;
        bool create;
        int32_t indent;
        int32_t spacing_before;
    };
    // One cache line, aligned to one.
    struct alignas(64) axis_t {
        std::int8_t alignment;             // the node's alignment code, 7 for any other value
        bool suppress;
        bool balance;
        bool along;                        // the node lays its children out along this orientation
        bool measured_guides;              // whether the extents have guides
        bool placed_guides;                // whether the placed guide set has any
        int32_t lead, trail;               // frame plus margin
        int32_t measured_length;           // of the extents
        pair_int32_t measured_outset;
        std::uint32_t forward, reverse;    // how many forward and reverse guides the node has,
        std::uint32_t guides_at;           // in the store from here, the reverse ones after
        int32_t length, required;
        int32_t placed_length, position;
        pair_int32_t outset;
    };

    static_assert(sizeof(axis_t) == 64);

    // An alignment as the entries hold it: every value other than the seven codes acts alike.
    static std::int8_t alignment_code(int32_t a) { return std::int8_t(a >= align_forward && a <= align_default ? a : 7); }
    std::vector<entry_t> entries_m;
    std::vector<axis_t> axes_m[2];
    std::vector<int32_t> top_m;            // the visible top-level nodes, in order
    std::vector<int32_t> containers_m;     // the entries that arrange children, in entry order
    std::vector<int32_t> guides_m[2];      // forward guides from a node's leading edge, in
                                           // order; reverse ones from its trailing edge,
                                           // nearest first

    // The range check's sum over the tree, per orientation, found when the entries are
    // built; the vertical one is found again once a two-pass placeable has been asked.
    double bound_m[2] = {0, 0};
    bool bound_known_m[2] = {false, false};

    // The nodes of a walk whose trailing edge is not reached yet; kept between walks so
    // that a walk allocates nothing once it has seen the tree's depth.
    struct open_t {
        view_proxy_t* node;
        bool outside = false;              // takes no part in the passes
        int32_t first = -1, last = -1;     // entries of its visible children
        double children[2] = {0, 0};       // summed or the largest, with the spacing before each
        double guides[2] = {0, 0};         // in the subtree
        std::size_t index = 0;
    };
    std::vector<open_t> open_m;

    // Whether the container pass of the current orientation gave any container a guide
    // slot, and any container three or more guides to balance.
    bool guided_m = false;
    bool balanced_m = false;

    // ---- the entries --------------------------------------------------------------------

    enum class walk_t { measure, build, vertical_bound };

    // One walk of the whole tree: measures every visible node, children before parents, and
    // builds the entries (`measure`), only builds them (`build`), or only finds the range
    // check's vertical sum (`vertical_bound`). The range check's sums cover every node.
    void walk(walk_t what) {
        const bool entries = what != walk_t::vertical_bound;
        if (entries) {
            bound_known_m[0] = bound_known_m[1] = false;
            entries_m.clear();
            axes_m[0].clear();
            axes_m[1].clear();
            top_m.clear();
            containers_m.clear();
        }
        const int first_o = what == walk_t::vertical_bound ? 1 : 0;
        double bound[2] = {0, 0};
        int32_t top_first = -1, top_last = -1;
        std::vector<open_t>& open = open_m;
        open.clear();
        for (auto i = tree_m.begin(), e = tree_m.end(); i != e; ++i) {
            if (i.is_leading()) {
                const bool outside = !i->visible_m || (!open.empty() && (open.back().outside || is_leaf(*open.back().node)));
                open.push_back({&*i, outside});
                continue;
            }
            const open_t done = open.back();
            open.pop_back();
            view_proxy_t& n = *done.node;
            if (entries && !done.outside) {
                if (what == walk_t::measure) {
                    try {
                        measure(n);
                    } catch (...) {
                        // What this walk measured so far, and the node that failed, are
                        // reset in the nodes themselves.
                        store_all();
                        n.length_m[0] = n.length_m[1] = n.required_m[0] = n.required_m[1] = 0;
                        for (int o = 0; o < 2; ++o) clear(n.place_m[o]);
                        throw;
                    }
                }
                const int32_t at = add_entry(n, done.first, done.last);
                if (arranges_children(at)) containers_m.push_back(at);
                int32_t& first = open.empty() ? top_first : open.back().first;
                int32_t& last = open.empty() ? top_last : open.back().last;
                entries_m[std::size_t(at)].prev = last;
                (last < 0 ? first : entries_m[std::size_t(last)].next) = at;
                last = at;
                if (what == walk_t::measure) take_measured(at, n);
            }
            for (int o = first_o; o < 2; ++o) {
                double b = own_magnitude(n, o) + done.children[o];
                const double guides = done.guides[o] + double(n.geometry_m.extents_m[o].guide_set_m.size());
                if (n.geometry_m.orientation(o).balance_m) b *= 1 + guides;
                if (open.empty()) {
                    bound[o] += b;
                    continue;
                }
                open_t& parent = open.back();
                const std::vector<int32_t>& spacing = parent.node->geometry_m.spacing_m;
                if (is_along(*parent.node, o)) {
                    if (!spacing.empty()) b += magnitude(spacing[std::min(parent.index, spacing.size() - 1)]);
                    parent.children[o] += b;
                } else {
                    parent.children[o] = std::max(parent.children[o], b);
                }
                parent.guides[o] += guides;
            }
            if (!open.empty()) ++open.back().index;
        }
        for (int o = first_o; o < 2; ++o) {
            bound_m[o] = bound[o];
            bound_known_m[o] = true;
        }
        if (entries)
            for (int32_t t = top_first; t >= 0; t = entries_m[std::size_t(t)].next) top_m.push_back(t);
    }

    int32_t add_entry(view_proxy_t& n, int32_t first, int32_t last) {
        const int32_t at = int32_t(entries_m.size());
        entries_m.push_back({&n, -1, first, last, -1, -1, is_leaf(n), n.geometry_m.create_m, n.geometry_m.indent_m,
                             n.spacing_before_m});
        for (int32_t c = first; c >= 0; c = entries_m[std::size_t(c)].next) entries_m[std::size_t(c)].parent = at;
        for (int o = 0; o < 2; ++o) {
            const layout_attributes_t::orientation_t& orient = n.geometry_m.orientation(o);
            axis_t& a = axes_m[o].emplace_back();
            a.alignment = alignment_code(orient.alignment_m);
            a.suppress = orient.suppress_m;
            a.balance = orient.balance_m;
            a.along = is_along(n, o);
            a.forward = a.reverse = a.guides_at = 0; // the container pass gives them
        }
        load(at, n);
        return at;
    }

    // What the entry copies of the node's lengths and placement.
    void load(int32_t at, const view_proxy_t& n) {
        for (int o = 0; o < 2; ++o) {
            axis_t& a = axes_m[o][std::size_t(at)];
            a.length = n.length_m[o];
            a.required = n.required_m[o];
            a.position = n.place_m[o].position_m;
            load_measured(a, n, o);
        }
    }

    // After measuring, as measuring resets them: lengths and placement zero, then the
    // horizontal ones taken from the extents. The node takes them when it is placed; only
    // a placed guide set that changes is written at once.
    void take_measured(int32_t at, view_proxy_t& n) {
        for (int o = 0; o < 2; ++o) {
            axis_t& a = axes_m[o][std::size_t(at)];
            const extents_t::slice_t& e = n.geometry_m.extents_m[o];
            const bool placed = a.placed_guides;
            a.lead = lead_of(n, o);
            a.trail = trail_of(n, o);
            a.measured_length = e.length_m;
            a.measured_outset = e.outset_m;
            a.measured_guides = !e.guide_set_m.empty();
            a.required = a.position = 0;
            a.length = a.placed_length = o == 0 ? e.length_m : 0;
            a.outset = o == 0 ? e.outset_m : pair_int32_t{};
            a.placed_guides = o == 0 && a.measured_guides;
            if (placed || a.placed_guides) {
                guides_t& g = n.place_m[o].guide_set_m;
                if (o == 0) copy_guides(g, e.guide_set_m);
                else g.clear();
            }
        }
    }

    // What an entry copies of the node's extents and of its placement.
    static void load_measured(axis_t& a, const view_proxy_t& n, int o) {
        const extents_t::slice_t& e = n.geometry_m.extents_m[o];
        a.lead = lead_of(n, o);
        a.trail = trail_of(n, o);
        a.measured_length = e.length_m;
        a.measured_outset = e.outset_m;
        a.measured_guides = !e.guide_set_m.empty();
        a.placed_length = n.place_m[o].length_m;
        a.outset = n.place_m[o].outset_m;
        a.placed_guides = !n.place_m[o].guide_set_m.empty();
    }

    // The node takes what the passes computed (its guides are already its own).
    void store(int32_t i) {
        const entry_t& e = entries_m[std::size_t(i)];
        view_proxy_t& n = *e.node;
        n.spacing_before_m = e.spacing_before;
        for (int o = 0; o < 2; ++o) {
            const axis_t& a = axes_m[o][std::size_t(i)];
            n.length_m[o] = a.length;
            n.required_m[o] = a.required;
            n.place_m[o].length_m = a.placed_length;
            n.place_m[o].position_m = a.position;
            n.place_m[o].outset_m = a.outset;
        }
    }
    void store_all() {
        for (int32_t i = 0, n = int32_t(entries_m.size()); i != n; ++i) store(i);
    }

    entry_t& entry(int32_t i) { return entries_m[std::size_t(i)]; }
    view_proxy_t& node(int32_t i) { return *entries_m[std::size_t(i)].node; }

    // The visible children of an entry, forward or backward.
    template <typename F>
    void for_each_child(int32_t i, F f) {
        for (int32_t c = entry(i).first; c >= 0; c = entry(c).next) f(c);
    }
    // Stops when `f` returns true; returns whether it stopped.
    template <typename F>
    bool any_child(int32_t i, F f) {
        for (int32_t c = entry(i).first; c >= 0; c = entry(c).next)
            if (f(c)) return true;
        return false;
    }
    template <typename F>
    bool any_child_backward(int32_t i, F f) {
        for (int32_t c = entry(i).last; c >= 0; c = entry(c).prev)
            if (f(c)) return true;
        return false;
    }

    // A container with at least one visible child: the node the container pass, the solve, the
    // distribution and the outsets work on. A leaf arranges nothing, whatever is under it.
    bool arranges_children(int32_t i) { return !entry(i).leaf && entry(i).first >= 0; }

    // Children before parents, and parents before children (siblings in either order:
    // these passes only look from a container to its own children).
    template <typename F>
    void postorder(F f) {
        for (int32_t i = 0, n = int32_t(entries_m.size()); i != n; ++i) f(i);
    }
    template <typename F>
    void preorder(F f) {
        for (int32_t i = int32_t(entries_m.size()); i-- != 0;) f(i);
    }
    // The same over the containers only, for the passes that work from a container.
    template <typename F>
    void containers_postorder(F f) {
        for (int32_t i : containers_m) f(i);
    }
    template <typename F>
    void containers_preorder(F f) {
        for (auto i = containers_m.rbegin(); i != containers_m.rend(); ++i) f(*i);
    }
    // Parents before children, siblings in order: the order the placeables are placed in.
    template <typename F>
    void document_order(F f) {
        if (top_m.empty()) return;
        for (int32_t i = top_m.front();;) {
            f(i);
            if (entry(i).first >= 0) {
                i = entry(i).first;
                continue;
            }
            while (i >= 0 && entry(i).next < 0) i = entry(i).parent;
            if (i < 0) return;
            i = entry(i).next;
        }
    }

    // ---- measuring --------------------------------------------------------------------

    // The node's lengths and placement are reset, and its horizontal ones taken from the
    // new extents, in its entry (take_measured).
    static void measure(view_proxy_t& n) {
        for (int o = 0; o < 2; ++o) clear(n.geometry_m.extents_m[o]);
        n.placeable_m->measure(n.geometry_m.extents_m);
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
    // Other nodes keep the extents they were measured with, so their entries start from
    // those, and only a node with vertical guides is touched (for its placed guide set).
    void measure_vertical() {
        std::vector<axis_t>& axes = axes_m[1];
        postorder([&](int32_t i) {
            view_proxy_t& n = node(i);
            axis_t& a = axes[std::size_t(i)];
            if (auto* twopass = n.twopass_m) {
                store(i); // its horizontal placement, as the passes left it
                extents_t e = n.geometry_m.extents_m;
                twopass->measure_vertical(e, n.place_m);
                n.geometry_m.extents_m.vertical() = std::move(e.vertical());
                bound_known_m[1] = false;
                copy_measured(n, 1);
                load_measured(a, n, 1);
                a.length = n.length_m[1];
                return;
            }
            a.placed_length = a.length = a.measured_length;
            a.outset = a.measured_outset;
            if (a.measured_guides || a.placed_guides) {
                copy_guides(n.place_m[1].guide_set_m, n.geometry_m.extents_m[1].guide_set_m);
                a.placed_guides = a.measured_guides;
            }
        });
    }

    // ---- container pass ---------------------------------------------------------------

    void prepare(int32_t ci, int o) {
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
    guide_span_t forward_of(int32_t i, int o) {
        const axis_t& a = axes_m[o][std::size_t(i)];
        return {guides_m[o].data() + a.guides_at, a.forward};
    }
    guide_span_t reverse_of(int32_t i, int o) {
        const axis_t& a = axes_m[o][std::size_t(i)];
        return {guides_m[o].data() + a.guides_at + a.forward, a.reverse};
    }

    void pull_up(int32_t ci, int o) {
        if (!arranges_children(ci)) return;
        if (axes_m[o][std::size_t(ci)].along) pull_up_along(ci, o);
        else pull_up_across(ci, o);
    }

    // Distances from the container's edges to a child aligned to them.
    int32_t off_lead(int32_t c, int o, int32_t lead) {
        const int32_t a = axes_m[o][std::size_t(c)].alignment;
        return lead + ((a == align_forward || a == align_forward_fill) ? entry(c).indent : 0);
    }
    int32_t off_trail(int32_t c, int o, int32_t trail) {
        const int32_t a = axes_m[o][std::size_t(c)].alignment;
        return trail + ((a == align_reverse || a == align_reverse_fill) ? entry(c).indent : 0);
    }

    void pull_up_across(int32_t ci, int o) {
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

    void pull_up_along(int32_t ci, int o) {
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
    static void balance(const guide_span_t& g) {
        int32_t gap = g[1] - g[0];
        for (std::size_t i = 2; i < g.size(); ++i) gap = std::max(gap, g[i] - g[i - 1]);
        for (std::size_t i = 1; i < g.size(); ++i) g[i] = g[0] + int32_t(i) * gap;
    }

    void set_required(int32_t i, int o, int32_t required) {
        axis_t& a = axes_m[o][std::size_t(i)];
        a.required = required;
        a.length = std::max(a.length, required);
    }

    // ---- solve: push-down -------------------------------------------------------------

    // Copies the container's guides into a child: a leaf keeps its first guide (it is the
    // one the child is placed by) and takes the rest relative to it.
    bool push_guides(const guide_span_t& from, std::size_t k, int32_t c, const guide_span_t& to, int32_t off) {
        std::size_t j = 0;
        if (entry(c).leaf && !to.empty()) {
            off = from[k] - to[0];
            j = 1;
        }
        bool changed = false;
        for (; j < to.size(); ++j) changed |= assign(to[j], from[k + j] - off);
        return changed;
    }

    bool push_down(int32_t ci, int o) {
        if (!arranges_children(ci)) return false;
        const axis_t& cn = axes_m[o][std::size_t(ci)];
        if (!cn.forward && !cn.reverse) return false; // no guide to hand down
        return cn.along ? push_down_along(ci, o) : push_down_across(ci, o);
    }

    bool push_down_across(int32_t ci, int o) {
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
    bool push_down_along(int32_t ci, int o) {
        std::vector<axis_t>& axes = axes_m[o];
        const axis_t& cn = axes[std::size_t(ci)];

        int32_t off = cn.trail;
        std::size_t k = 0;
        if (any_child_backward(ci, [&](int32_t c) {
                const axis_t& ca = axes[std::size_t(c)];
                bool changed = false;
                if (takes_reverse(ca.alignment) && !ca.suppress && ca.reverse) {
                    const guide_span_t cr = reverse_of(ci, o);
                    const guide_span_t g = reverse_of(c, o);
                    if (entry(c).leaf) off = cr[k] - g[0];
                    changed = push_guides(cr, k, c, g, off);
                    k += g.size();
                }
                off += ca.length + entry(c).spacing_before;
                return changed;
            }))
            return true;

        int32_t x = cn.lead;
        k = 0;
        return any_child(ci, [&](int32_t c) {
            const axis_t& ca = axes[std::size_t(c)];
            int32_t p = x + entry(c).spacing_before;
            bool changed = false;
            if (takes_forward(ca.alignment) && !ca.suppress && ca.forward) {
                const guide_span_t cf = forward_of(ci, o);
                const guide_span_t g = forward_of(c, o);
                if (entry(c).leaf) p = cf[k] - g[0];
                changed = push_guides(cf, k, c, g, p);
                k += g.size();
            }
            x = p + ca.length;
            return changed;
        });
    }

    // ---- solve loop -------------------------------------------------------------------

    // The first pull-up comes with the container pass (a container is pulled up as soon as
    // it is prepared, its children being done). Without a guide slot anywhere nothing can
    // be pushed down, and a pull-up after a push-down that changed nothing gives what the
    // last one gave, unless a container balances its guides (it then starts from the
    // balanced ones); such walks are left out.
    void solve(int o) {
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

    // ---- layout -----------------------------------------------------------------------

    void distribute(int32_t ci, int o) {
        if (!arranges_children(ci)) return;
        if (axes_m[o][std::size_t(ci)].along) distribute_along(ci, o);
        else distribute_across(ci, o);
    }

    void distribute_along(int32_t ci, int o) {
        std::vector<axis_t>& axes = axes_m[o];
        const axis_t& cn = axes[std::size_t(ci)];
        const int32_t length = cn.placed_length;
        const int32_t start = cn.lead;
        const int32_t content = length - start - cn.trail;
        int32_t r = length - cn.trail;
        int32_t extra = length - cn.required;
        int32_t flexible = 0;
        for_each_child(ci, [&](int32_t c) { flexible += is_flexible(axes[std::size_t(c)].alignment); });

        // The reverse tail: the last children aligned to the trailing edge, from the end.
        int32_t tail = -1;
        std::size_t k = 0;
        for (int32_t c = entry(ci).last; c >= 0; c = entry(c).prev) {
            axis_t& ca = axes[std::size_t(c)];
            const int32_t a = ca.alignment;
            if (a != align_reverse && a != align_reverse_fill) break;
            tail = c;
            ca.placed_length = ca.length;
            if (!ca.suppress && ca.reverse) {
                if (entry(c).leaf) r = length - (reverse_of(ci, o)[k] - reverse_of(c, o)[0]);
                k += ca.reverse;
            }
            if (a == align_reverse_fill) {
                const int32_t share = extra / flexible;
                extra -= share;
                --flexible;
                ca.placed_length += share;
            }
            ca.position = r - ca.placed_length;
            r -= entry(c).spacing_before + ca.placed_length;
        }

        // The forward walk up to the tail.
        int32_t x = start;
        k = 0;
        for (int32_t c = entry(ci).first; c != tail; c = entry(c).next) {
            axis_t& ca = axes[std::size_t(c)];
            const int32_t a = ca.alignment;
            x += entry(c).spacing_before;
            if (a != align_forward_fill) ca.placed_length = ca.length;
            int32_t share = 0;
            if (a == align_center || a == align_proportional || a == align_forward_fill) {
                share = extra / std::max(flexible, int32_t(1));
                extra -= share;
                --flexible;
            }
            switch (a) {
            case align_forward:
            case align_forward_fill: {
                if (!ca.suppress && ca.forward) {
                    if (entry(c).leaf) x = forward_of(ci, o)[k] - forward_of(c, o)[0];
                    k += ca.forward;
                }
                if (a == align_forward_fill) ca.placed_length = ca.length + share;
                ca.position = x;
                break;
            }
            case align_reverse:
            case align_reverse_fill:
                throw std::logic_error("Right align item before other item.");
            case align_center:
                ca.position = x + share / 2;
                x += share;
                break;
            case align_proportional:
                ca.position = proportional_position(x, start, content, ca.length, share);
                x += share;
                break;
            default:
                break;
            }
            x += ca.placed_length;
        }
    }

    void distribute_across(int32_t ci, int o) {
        std::vector<axis_t>& axes = axes_m[o];
        const axis_t& cn = axes[std::size_t(ci)];
        const int32_t length = cn.placed_length;
        const int32_t s0 = cn.lead;
        const int32_t e0 = length - cn.trail;

        for_each_child(ci, [&](int32_t c) {
            axis_t& ca = axes[std::size_t(c)];
            const int32_t a = ca.alignment;
            const bool guided = entry(c).leaf && !ca.suppress;
            if (a != align_forward_fill) ca.placed_length = ca.length;
            int32_t s = s0, e = e0;
            if (a == align_forward || a == align_forward_fill) s += entry(c).indent;
            if (a == align_reverse || a == align_reverse_fill) e -= entry(c).indent;
            switch (a) {
            case align_forward:
            case align_forward_fill:
                if (guided && ca.forward) s = forward_of(ci, o)[0] - forward_of(c, o)[0];
                if (a == align_forward_fill) ca.placed_length = e - s;
                ca.position = s;
                break;
            case align_reverse:
            case align_reverse_fill:
                if (guided && ca.reverse) e = length - reverse_of(ci, o)[0] + reverse_of(c, o)[0];
                if (a == align_reverse_fill) ca.placed_length = e - s;
                ca.position = e - ca.placed_length;
                break;
            case align_center:
            case align_proportional:
                ca.position = (s + e - ca.length) / 2;
                break;
            default:
                break;
            }
        });
    }

    // ---- outsets, offsets, placed guides ----------------------------------------------

    void grow_outsets(int32_t ci, int o) {
        std::vector<axis_t>& axes = axes_m[o];
        axis_t& p = axes[std::size_t(ci)];
        p.outset = p.measured_outset;
        if (!arranges_children(ci)) return;

        if (p.along) {
            const axis_t& f = axes[std::size_t(entry(ci).first)];
            const axis_t& l = axes[std::size_t(entry(ci).last)];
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

    void offset(int32_t ni, int o, evaluate_options_t options) {
        std::vector<axis_t>& axes = axes_m[o];
        axis_t& p = axes[std::size_t(ni)];
        const int32_t a = p.alignment;
        if ((a == align_forward || a == align_forward_fill) && (p.forward || p.placed_guides)) {
            const guide_span_t f = forward_of(ni, o);
            node(ni).place_m[o].guide_set_m.assign(f.data, f.data + f.count);
            p.placed_guides = p.forward != 0;
        } else if ((a == align_reverse || a == align_reverse_fill) && (p.reverse || p.placed_guides)) {
            const guide_span_t r = reverse_of(ni, o);
            guides_t& placed = node(ni).place_m[o].guide_set_m;
            placed.resize(r.size());
            for (std::size_t j = 0; j < r.size(); ++j) placed[j] = p.placed_length - r[r.size() - 1 - j];
            p.placed_guides = p.reverse != 0;
        }
        const entry_t& n = entry(ni);
        if (!n.leaf && (options != evaluate_nested || !n.create)) {
            for_each_child(ni, [&](int32_t c) { axes[std::size_t(c)].position += p.position; });
        }
    }

    // ---- range --------------------------------------------------------------------------

    // The passes compute in 32 bits. Every length and position they compute is made of
    // the lengths they are given: summed along a row or column, the largest across one,
    // multiplied by the number of guides where a container balances them. Those bounds,
    // with room for the sums of a few of them, must fit, or the arithmetic would
    // overflow; a layout beyond them is refused before anything is computed.
    void check_range(int o, int32_t requested) {
        if (!bound_known_m[o]) walk(o == 0 ? walk_t::build : walk_t::vertical_bound);
        if ((magnitude(requested) + bound_m[o]) * 4 > double(std::numeric_limits<int32_t>::max()))
            throw std::range_error("vesp_t::evaluate: lengths too large to lay out.");
    }

    // ---- evaluate ---------------------------------------------------------------------

    std::pair<int32_t, int32_t> evaluate(evaluate_options_t options, int32_t width, int32_t height) {
        try {
            const int32_t requested[2] = {width, height};
            for (int o = 0; o < 2; ++o) {
                check_range(o, requested[o]);
                guided_m = balanced_m = false;
                guides_m[o].clear();
                containers_postorder([&](int32_t i) {
                    prepare(i, o);
                    pull_up(i, o);
                });
                solve(o);
                // The first top-level node takes the requested length; the others keep their own.
                bool first = true;
                std::size_t visible = 0;
                for (auto& top : tree_m.children(tree_m.root())) {
                    const bool requested_here = first && requested[o] != 0;
                    first = false;
                    if (!top.visible_m) {
                        top.place_m[o].length_m = requested_here ? requested[o] : top.length_m[o];
                        continue;
                    }
                    axis_t& a = axes_m[o][std::size_t(top_m[visible++])];
                    a.placed_length = requested_here ? requested[o] : a.length;
                }
                containers_preorder([&](int32_t i) { distribute(i, o); });
                postorder([&](int32_t i) { grow_outsets(i, o); });
                preorder([&](int32_t i) { offset(i, o, options); });
                if (o == 0) measure_vertical();
            }
            document_order([&](int32_t i) {
                store(i);
                view_proxy_t& n = node(i);
                n.placeable_m->place(n.place_m);
            });
        } catch (...) {
            store_all();
            throw;
        }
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

void vesp_t::set_visible(iterator node, bool visible) {
    node->visible_m = visible;
}

std::pair<int32_t, int32_t> vesp_t::adjust(evaluate_options_t options, int32_t width, int32_t height) {
    object_m->walk(implementation_t::walk_t::measure);
    return object_m->evaluate(options, width, height);
}

std::pair<int32_t, int32_t> vesp_t::evaluate(evaluate_options_t options, int32_t width, int32_t height) {
    object_m->walk(implementation_t::walk_t::build);
    return object_m->evaluate(options, width, height);
}

} // namespace brantel
