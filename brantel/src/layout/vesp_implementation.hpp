// The layout engine's working state, shared by its passes (one file a pass):
//
//   vesp_measure.cpp     the entries built from the tree, measuring, the range check
//   vesp_solve.cpp       container pass, guides and required lengths, the solve loop
//   vesp_distribute.cpp  every container's length handed down to its children
//   vesp_place.cpp       outsets, offsets, placed guides; the results into the nodes
//   vesp.cpp             the passes in order, and the engine's handle
//
// Every pass is a linear walk over the nodes that take part, held as compact entries; a
// container looks at its visible children only. Orientation o is 0 (horizontal) or 1
// (vertical).
//
// Evaluate, for each orientation:
//   container pass (children first)  resolve default alignments, leaf guides, spacing, guide slots
//   solve                            pull guides and required lengths up, push aligned guides
//                                    down, until nothing moves
//   layout (parents first)           hand every container's length down to its children
//   outset pass (children first)     grow a container's outsets over its children
//   offset pass (parents first)      positions made relative to the view
// then, after the horizontal orientation, the vertical measure of two-pass placeables;
// finally every node takes its results and every placeable is placed (parents first).
#ifndef BRANTEL_LAYOUT_VESP_IMPLEMENTATION_HPP
#define BRANTEL_LAYOUT_VESP_IMPLEMENTATION_HPP

#include <brantel/vesp.hpp>

#include <cstdint>
#include <new>
#include <vector>

namespace brantel {

// The guides of one node and orientation: a stretch of the engine's guide store.
struct vesp_guide_span_t {
    std::int32_t* data;
    std::uint32_t count;
    std::size_t size() const { return count; }
    bool empty() const { return count == 0; }
    std::int32_t& operator[](std::size_t i) const { return data[i]; }
};

#if !defined(_MSC_VER) && UINTPTR_MAX > 0xffffffffu
// The visibility flag lies in the attributes' tail padding (see view_proxy_t).
static_assert(sizeof(implementation::view_proxy_t) == 256, "a layout node grew past 256 bytes");
#endif

struct vesp_t::implementation_t {
    using int32_t = std::int32_t;
    using view_proxy_t = implementation::view_proxy_t;
    using guide_span_t = vesp_guide_span_t;
    using guides_t = std::vector<int32_t>;

    forest<view_proxy_t> tree_m;

    // The passes do not walk the tree: they run over `entries_m`, the nodes that take part
    // (visible, and not under an invisible node or a leaf), children before their parents,
    // each entry linked to its visible children. An entry is the one working copy of its
    // node during a layout, one orientation apart (`axes_m[o]`), so that a pass reads a few
    // compact records in memory order instead of the whole node. It starts from what the
    // node kept of the last layout (or from the new extents, when measuring), and the node
    // takes the results once, when the placeables are placed (or when a layout fails). The
    // guides of all nodes lie side by side in one store per orientation (`guides_m[o]`),
    // refilled by the container pass; a node's guide slots (guide_slots_t) hold where its
    // own begin and how many there are. The entries are built anew from the tree by every
    // measure and every evaluate, so whatever changed in the nodes since (visibility,
    // attributes) takes effect; a measure after a kept layout (mark_t) refreshes them in
    // place from the same nodes.
    //
    // 36 bytes: packed to four-byte alignment (the node pointer of every other entry lies
    // at four bytes past an eight-byte boundary, which the processor reads as it reads any
    // other). The last visible child is the entry just before its container (last_child).
#pragma pack(push, 4)
    struct entry_t {
        view_proxy_t* node;
        int32_t parent = -1;               // -1 at the top level
        int32_t first = -1;                // the first visible child
        int32_t prev = -1, next = -1;      // visible siblings
        bool leaf;
        bool create;
        std::int8_t along;                 // the orientation it lays its children out along
                                           // (a row 0, a column 1), else -1
        std::uint8_t marks;                // what a kept layout redoes (mark_t)
        int32_t indent;
        int32_t spacing_before;            // the gap before it in its row or column
    };
#pragma pack(pop)
#if UINTPTR_MAX > 0xffffffffu
    static_assert(sizeof(entry_t) == 36);
#endif

    // 48 bytes. Whether the extents have guides and whether the node balances them, the
    // container pass reads from the node (which has them at hand, and most nodes have
    // neither); whether it lays its children out along the orientation, its entry says.
    struct axis_t {
        std::int8_t alignment;             // the node's alignment code, 7 for any other value
        bool suppress;
        bool forward, reverse;             // whether the node has forward and reverse guides
                                           // (how many, and where: its guide_slots_t)
        int32_t lead, trail;               // frame plus margin
        int32_t measured_length;           // of the extents
        pair_int32_t measured_outset;
        int32_t length, required;
        int32_t placed_length, position;
        pair_int32_t outset;
    };

    static_assert(sizeof(axis_t) == 48);

    // How many forward and reverse guides a node has in one orientation, and where they
    // begin in the store (the reverse ones after the forward ones). Most trees have no
    // guides at all: the slots of an orientation (`slots_m[o]`, one an entry) are made by
    // its container pass when it gives the first node guides, and only a node that has
    // guides (axis_t::forward or reverse) has a slot to read. Every entry starts without
    // guides.
    //
    // A container's slots also say whether a push-down on a side can change a child at
    // all: a leaf keeps its first guide (it is placed by it), so a child that takes one
    // guide on the side and is a leaf never changes; a container, or a leaf with two or
    // more guides there, can.
    struct guide_slots_t {
        std::uint32_t forward = 0, reverse = 0;
        std::uint32_t at = 0;
        bool forward_moves = false, reverse_moves = false;
        std::uint16_t unused = 0;          // 16 bytes: a slot is found with a shift
    };
    static_assert(sizeof(guide_slots_t) == 16);

    // A layout that measures again a tree of the same shape keeps the entries of the last
    // one, when that one succeeded and needed no guides, no two-pass placeable, no frame
    // and no offset (nested, every container creating a view); then every pass below
    // depends only on what an entry was built from and on what its children and its
    // container computed. A node whose inputs are all what they were keeps its results
    // (lengths, placement, outsets), and a container whose subtree kept its inputs and
    // whose granted length stayed is not worked on again: its passes would compute what
    // they computed last time.
    enum mark_t : std::uint8_t {
        changed = 1,                       // its inputs or those of a node under it changed
        moved = 2,                         // its container gave it another length
        distributed = 4,                   // its children were placed again
        touched = 8,                       // a child's outsets changed
    };
    bool kept_m = false;                   // the entries hold such a layout
    bool plain_m = false;                  // the last walk measured a tree that can be kept
    bool skipping_m = false;               // this layout skips what did not change
    bool marked(int32_t i, std::uint8_t m) const { return (entries_m[std::size_t(i)].marks & m) != 0; }
    void mark(int32_t i, std::uint8_t m, bool on) {
        std::uint8_t& k = entries_m[std::size_t(i)].marks;
        k = std::uint8_t(on ? k | m : k & ~m);
    }
    static void start_axis(axis_t& a);
    bool refresh_entry(int32_t at, view_proxy_t& n);
    void restart_entries(int32_t count);

    // An alignment as the entries hold it: every value other than the seven codes acts alike.
    static std::int8_t alignment_code(int32_t a) { return std::int8_t(a >= align_forward && a <= align_default ? a : 7); }
    std::vector<entry_t> entries_m;
        // The records of an orientation start on a cache line, as they did when a record was
    // one. Measured with glibc in a process that builds and drops many engines: records in
    // a block of the same size without the alignment were faulted in anew by every engine
    // (a first layout of 10,000 nodes took ~1,200 page faults more, and twice the time).
    template <typename T>
    struct line_allocator_t {
        using value_type = T;
        line_allocator_t() = default;
        template <typename U>
        line_allocator_t(const line_allocator_t<U>&) {}
        T* allocate(std::size_t n) { return static_cast<T*>(::operator new(n * sizeof(T), std::align_val_t(64))); }
        void deallocate(T* p, std::size_t) { ::operator delete(p, std::align_val_t(64)); }
        friend bool operator==(const line_allocator_t&, const line_allocator_t&) = default;
    };
    using axes_t = std::vector<axis_t, line_allocator_t<axis_t>>;
    axes_t axes_m[2];
    std::vector<int32_t> top_m;            // the visible top-level nodes, in order
    std::vector<int32_t> containers_m;     // the entries that arrange children, in entry order
    std::vector<int32_t> twopass_m;        // the entries of two-pass placeables, in entry order
    place_data_t placed_m;                 // the record a placeable is handed, reused
    std::vector<int32_t> guides_m[2];      // forward guides from a node's leading edge, in
                                           // order; reverse ones from its trailing edge,
                                           // nearest first

    // How far the current layout has come, for the results the nodes take: the entries
    // were built by a measure (`measured_m`), the stage reached since, and, while the
    // vertical measure runs, the entry it has come to (those before it are done).
    enum class stage_t { built, horizontal_placed, vertical_measured, vertical_placed };
    bool measured_m = false;
    stage_t stage_m = stage_t::built;
    int32_t vertical_measured_m = 0;
    bool vertical_reached(int32_t i) const {
        return stage_m >= stage_t::vertical_measured || (stage_m == stage_t::horizontal_placed && i < vertical_measured_m);
    }

    // The range check's sum over the tree, per orientation, found when the entries are
    // built; the vertical one is found again once a two-pass placeable has been asked.
    double bound_m[2] = {0, 0};
    bool bound_known_m[2] = {false, false};
    // The node whose own lengths weigh most in each sum, and what they weigh: the node a
    // refusal names.
    const view_proxy_t* heaviest_m[2] = {nullptr, nullptr};
    double heaviest_weight_m[2] = {0, 0};

    // The source stamped on nodes added now (vesp_t::set_source), and every node added
    // with one, in the order added: searched only when a layout is refused.
    std::uint32_t source_m = 0;
    std::vector<std::pair<const view_proxy_t*, std::uint32_t>> sources_m;
    std::uint32_t source_of(const view_proxy_t* n) const;
    // Refuses the layout, naming the node's source (none for null).
    [[noreturn]] void refuse(const view_proxy_t* n) const;

    // The nodes of a walk whose trailing edge is not reached yet; kept between walks so
    // that a walk allocates nothing once it has seen the tree's depth.
    struct open_t {
        view_proxy_t* node;
        bool outside = false;              // takes no part in the passes
        bool changed = false;              // a child's inputs changed (kept layouts)
        std::size_t visible = 0;           // visible children so far
        int32_t first = -1, last = -1;     // entries of its visible children
        double children[2] = {0, 0};       // summed or the largest, with the spacing before each
        double guides[2] = {0, 0};         // in the subtree
        double gaps[2] = {0, 0};           // its spacing before its children, summed
        std::size_t index = 0;
    };
    std::vector<open_t> open_m;

    // Whether the container pass of the current orientation gave any container a guide
    // slot, and any container three or more guides to balance.
    bool guided_m = false;
    bool balanced_m = false;

    // ---- the entries and their order (vesp_measure.cpp) ------------------------------

    enum class walk_t { measure, build, vertical_bound };
    void walk(walk_t what);
    int32_t add_entry(view_proxy_t& n, int32_t first, bool measured);
    static void take_extents(axis_t& a, const view_proxy_t& n, int o);

    entry_t& entry(int32_t i) { return entries_m[std::size_t(i)]; }
    view_proxy_t& node(int32_t i) { return *entries_m[std::size_t(i)].node; }
    axis_t& axis(int32_t i, int o) { return axes_m[o][std::size_t(i)]; }

    // The visible children of an entry, forward or backward.
    template <typename F>
    void for_each_child(int32_t i, F f) {
        for (int32_t c = entry(i).first; c >= 0; c = entry(c).next) f(c);
    }

    // Children come just before their container, each after the subtree of the one
    // before it: the last visible child is the entry before the container's own.
    int32_t last_child(int32_t i) { return entry(i).first >= 0 ? i - 1 : -1; }

    // Whether the node lays its children out along the orientation.
    bool lays_along(int32_t i, int o) { return entry(i).along == o; }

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

    // ---- measuring (vesp_measure.cpp) --------------------------------------------------

    static void measure(view_proxy_t& n);
    void measure_vertical();
    void check_range(int o, int32_t requested);

    // ---- container pass and solve (vesp_solve.cpp) --------------------------------------

    void prepare(int32_t ci, int o);
    void pull_up(int32_t ci, int o);
    void solve(int o);

    std::vector<guide_slots_t> slots_m[2];
    guide_slots_t* slots_at_m[2] = {nullptr, nullptr}; // slots_m[o]'s, once made
    // A node's guide counts; `a` is its record, axis(i, o).
    std::uint32_t forward_count(const axis_t& a, int32_t i, int o) const { return a.forward ? slots_at_m[o][i].forward : 0; }
    std::uint32_t reverse_count(const axis_t& a, int32_t i, int o) const { return a.reverse ? slots_at_m[o][i].reverse : 0; }
    // Gives a node guides (a count above zero): the slots of the orientation are made
    // first where there are none yet.
    void take_slots(int32_t i, int o, const guide_slots_t& s) {
        if (!slots_at_m[o]) {
            slots_m[o].resize(entries_m.size());
            slots_at_m[o] = slots_m[o].data();
        }
        slots_at_m[o][i] = s;
        axis_t& a = axis(i, o);
        a.forward = s.forward != 0;
        a.reverse = s.reverse != 0;
    }
    // Before the container pass of an orientation: no slots yet.
    void start_slots(int o) {
        slots_m[o].clear();
        slots_at_m[o] = nullptr;
    }

    // The guides of one orientation as a loop over a container's children reads them: the
    // store and the slots taken once, before the loop (neither moves once the container
    // pass is done). Only a node that has guides (axis_t::forward or reverse) is looked up.
    struct guide_view_t {
        int32_t* store;
        const guide_slots_t* slots;
        guide_span_t forward(int32_t i) const {
            const guide_slots_t& s = slots[i];
            return {store + s.at, s.forward};
        }
        guide_span_t reverse(int32_t i) const {
            const guide_slots_t& s = slots[i];
            return {store + s.at + s.forward, s.reverse};
        }
    };
    guide_view_t guide_view(int o) { return {guides_m[o].data(), slots_at_m[o]}; }

    // A node's guides in the store, where it has any.
    guide_span_t forward_of(int32_t i, int o) { return guide_view(o).forward(i); }
    guide_span_t reverse_of(int32_t i, int o) { return guide_view(o).reverse(i); }

    // Distances from the container's edges to a child aligned to them.
    int32_t off_lead(int32_t c, int o, int32_t lead) {
        const int32_t a = axis(c, o).alignment;
        return lead + ((a == align_forward || a == align_forward_fill) ? entry(c).indent : 0);
    }
    int32_t off_trail(int32_t c, int o, int32_t trail) {
        const int32_t a = axis(c, o).alignment;
        return trail + ((a == align_reverse || a == align_reverse_fill) ? entry(c).indent : 0);
    }

    // ---- layout (vesp_distribute.cpp) ---------------------------------------------------

    void distribute(int32_t ci, int o);

    // ---- outsets, offsets, results (vesp_place.cpp) ------------------------------------

    void grow_outsets(int32_t ci, int o);
    void distribute_kept(int32_t ci, int o);
    void grow_outsets_kept(int32_t ci, int o);
    // A node that arranges no children takes its measured outsets as its placed ones,
    // once its position is given; a container's are grown later (grow_outsets).
    void start_outset(int32_t i, axis_t& a) {
        if (!arranges_children(i)) a.outset = a.measured_outset;
    }
    void offset(int32_t ni, int o, evaluate_options_t options);
    void write_placement(int32_t i, place_data_t& placed, bool reached);
    void take_results(int32_t i, bool reached);
    void take_all_results();
    void place_all();

    // ---- evaluate (vesp.cpp) -----------------------------------------------------------

    std::pair<int32_t, int32_t> evaluate(evaluate_options_t options, int32_t width, int32_t height);

    // ---- the passes' own steps ---------------------------------------------------------

    void pull_up_across(int32_t ci, int o);
    void pull_up_along(int32_t ci, int o);
    void balance(const guide_span_t& g, int32_t ci) const;
    void set_required(int32_t i, int o, int32_t required);
    bool push_guides(const guide_span_t& from, std::size_t k, int32_t c, const guide_span_t& to, int32_t off);
    bool push_down(int32_t ci, int o);
    bool push_down_across(int32_t ci, int o);
    bool push_down_along(int32_t ci, int o);
    template <bool forward>
    bool push_down_side(int32_t ci, int o);
    void pull_up_tracked(int32_t ci, int o);
    void changed_guides(int32_t ci);
    void changed_child(int32_t ci);

    // The solve's work lists. A push-down or pull-up whose inputs did not change since it
    // last ran would write what it wrote then (a pull-up that balances excepted), so the
    // solve runs only those whose inputs changed, in the order of a full walk.
    //
    // Where a row's or column's push-down stopped at a changed child, the next one starts
    // at that child with the cursor it had there, as long as nothing before it changed:
    // the side (0 the reverse guides, 1 the forward ones, 2 done without a change), the
    // child (-1 for the side's first), the cursor and the guide index.
    struct resume_t {
        std::int8_t side = 0;
        int32_t child = -1;
        int32_t x = 0;
        std::uint32_t k = 0;
    };
    struct solve_state_t {
        resume_t resume;
        bool push = false;                 // listed for the next push-down walk
        bool pull = false;                 // listed for the next pull-up walk
    };
    std::vector<solve_state_t> solve_m;
    std::vector<int32_t> lists_m[2];       // listed for the next push-down and pull-up walk
    int walking_m = 0, taking_m = 0;       // the walk under way (1 push-down, 2 pull-up)
    std::vector<int32_t> again_m;          // containers to push down in the next walk
    std::vector<int32_t> balancing_m;      // containers whose pull-up balances their guides
    std::vector<int32_t> before_m;         // a container's guides before its pull-up
    void list(int32_t ci, int which);
    void list_push(int32_t ci);
    void list_pull(int32_t ci);
    template <typename F>
    void take_listed(int which, F f);
    void distribute_along(int32_t ci, int o);
    void distribute_across(int32_t ci, int o);
    void write_guides(int32_t i, int o, guides_t& placed);
};

} // namespace brantel

#endif
