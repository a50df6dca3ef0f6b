// The solve's round count where it can be seen from outside: a tree that never settles
// is refused once it has taken one round more than it has nodes, and what every node
// keeps of the refused layout is what that many rounds computed. The count includes
// nodes that take no part (invisible ones), so a caller can give the same tree more
// rounds. A solve that did its work in fewer or other rounds would change both.

#include "layout_fixture.hpp"

#include <gtest/gtest.h>

#include <deque>
#include <stdexcept>
#include <string>

namespace {

using namespace layout_test;
using namespace brantel;

struct unseen_t {
    void measure(extents_t&) {}
    void place(const place_data_t&) {}
};

// The tree with `unseen` invisible nodes added at the top level.
struct padded_t {
    layout_t layout;
    std::deque<poly<placeable>> holders;
    padded_t(const item_t& tree, int unseen) : layout(tree) {
        for (int i = 0; i < unseen; ++i) {
            holders.emplace_back(unseen_t{});
            const vesp_t::iterator at = layout.engine.add_placeable({}, layout_attributes_t(), false, holders.back());
            layout.engine.set_visible(at, false);
        }
    }
};

// Twelve nodes whose guides push each other outward in every round: the solve never
// settles, and its lengths grow with every round it is given.
item_t never_settles() {
    return column("top", {
        row("a", {leaf("a1", 8, 10).label_guide(7).label_guide(9).align_h(align_reverse_fill),
                  row("a2", {leaf("a21", 14, 10).label_guide(8), leaf("a22", 12, 10).label_guide(7).label_guide(16)})})
            .align_h(align_reverse_fill),
        row("b", {column("b1", {leaf("b11", 13, 10).label_guide(9).label_guide(18).align_h(align_reverse_fill)})
                      .align_h(align_forward_fill),
                  column("b2", {leaf("b21", 8, 10).label_guide(5).label_guide(6),
                                leaf("b22", 10, 10).label_guide(8).align_h(align_reverse)})})
            .align_h(align_forward_fill)}).align_h(align_reverse_fill);
}

// Two rows whose n labelled leaves align guide i with guide i; the labels alternate
// between the rows, so each guide moves the later leaves of one row and then of the
// other: the solve takes about one round a leaf, within its budget of 2n + 4.
item_t label_grid(int n) {
    std::vector<item_t> a, b;
    for (int i = 0; i < n; ++i) {
        a.push_back(leaf("a" + std::to_string(i), 60, 10).label_guide(i % 2 ? 10 : 50).align_h(align_forward));
        b.push_back(leaf("b" + std::to_string(i), 60, 10).label_guide(i % 2 ? 50 : 10).align_h(align_forward));
    }
    return column("c", {row("r1", a).spacing({0, 4}), row("r2", b).spacing({0, 4})});
}

TEST(VespSolveRounds, ATreeThatNeverSettlesKeepsWhatItsLastRoundComputed) {
    struct rounds_case {
        int unseen;   // rounds: 13 + unseen
        int top, a, b; // horizontal lengths kept by three nodes
    } cases[] = {
        {0, 255, 253, 255},
        {1, 278, 278, 262},
        {2, 287, 285, 287},
        {10, 415, 413, 415},
        {100, 1855, 1853, 1855},
    };
    for (const rounds_case& c : cases) {
        SCOPED_TRACE(c.unseen);
        padded_t t(never_settles(), c.unseen);
        try {
            t.layout.adjust(0, 0);
            ADD_FAILURE() << "laid out";
        } catch (const std::logic_error& e) {
            EXPECT_STREQ(e.what(), "vesp_t::implementation_t::solve: failing to make forward progress.");
        }
        EXPECT_EQ(t.layout["top"].position->length_m[0], c.top);
        EXPECT_EQ(t.layout["a"].position->length_m[0], c.a);
        EXPECT_EQ(t.layout["b"].position->length_m[0], c.b);
        for (const built_t& n : t.layout.nodes) EXPECT_EQ(n.calls, 1) << n.name << ": measured, never placed";
    }
}

TEST(VespSolveRounds, TheLabelGridSettlesWithinItsBudget) {
    for (const int n : {1, 2, 3, 10, 100}) {
        SCOPED_TRACE(n);
        padded_t t(label_grid(n), 0);
        // Every leaf after the first moves 40 out in one of the rows: 60 + 4 + 40 a leaf.
        EXPECT_EQ(t.layout.adjust(0, 0).first, 104 * n - 4);
    }
    layout_t small(label_grid(3));
    small.adjust(0, 0);
    EXPECT_EQ(small.rects(), "c 0 0 308 30; r1 0 0 268 10; a0 0 0 60 10; a1 144 0 60 10; a2 208 0 60 10; "
                             "r2 0 20 308 10; b0 40 0 60 10; b1 104 0 60 10; b2 248 0 60 10");
}

} // namespace
