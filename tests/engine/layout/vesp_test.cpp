/*
 * Checks the layout engine by building small trees, laying them out and comparing where each node
 * was placed. Most tests describe a tree with the fixture's item builders, wrap it in a layout_t
 * and compare its rects() string; the others drive vesp_t directly, with placeables that record
 * what they receive. An adjust measures the visible nodes, solves and places them, while an
 * evaluate solves and places again from the lengths already held, so evaluate is used after an
 * adjust to see what survives between layouts. The engine refers back to caller-owned nodes and
 * recorders, so these are declared before it and outlive it. The last test repeats the stability
 * and containment checks over seeded random trees.
 */
#include "layout_fixture.hpp"

#include <gtest/gtest.h>

#include <deque>
#include <limits>
#include <random>
#include <set>
#include <stdexcept>

namespace {

using namespace layout_test;
using namespace brantel;

// One row of a table test: a tree, the size to request and the expected outcome.
struct layout_case {
    const char* what;
    item_t tree;
    // A request of 0 on an axis means the natural size on that axis. A nonzero request can also be
    // smaller than natural, which gives the children negative extra space to share.
    int width, height;
    // The nodes in tree order as "name x y width height", separated by "; ". The comparison is on
    // the whole string, so a node's order and spelling count as well as its numbers.
    const char* rects;
};

// Builds a fresh layout for every case, so no measured length or visibility carries over from one
// to the next. The options choose nested or flat coordinates and matter only for trees with more
// than one level.
void run_cases(const std::vector<layout_case>& cases, int options = 0) {
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        layout_t l(c.tree);
        l.adjust(c.width, c.height, options);
        EXPECT_EQ(l.rects(), c.rects);
    }
}

// The forward fill makes the leaf absorb extra width, so its final length shows the share it was
// given.
item_t fill(const char* n, int w) { return leaf(n, w, 10).align_h(align_forward_fill); }

// Extra space is dealt out child by child, each taking what is left divided by the number still to
// be served, truncated toward zero. At width 150 the natural 140 leaves 10: 10/3 = 3, 7/2 = 3,
// then 4, giving 43, 43 and 44. At 130 the shares of -10 are -3, -3 and -4.
TEST(VespAlong, RowsShareTheirExtraSpace) {
    // Default spacing is 10. A centred child puts half its share before itself: 67 - 60 leaves 7,
    // so a starts at 3 and b at 3 + 40 + 4 + 10 = 57. Reverse children are served first, from the
    // trailing edge: at 101 the extra is 81, b takes 81/2 = 40 and becomes 50, and a gets the
    // other 41. The first spacing entry comes before the first child, so {2, 4, 6} starts a at 2
    // and b at 2 + 10 + 4 = 16.
    run_cases({
        {"fill children share evenly", row("r", {fill("a", 40), fill("b", 40), fill("c", 40)}), 200, 0,
         "r 0 0 200 10; a 0 0 60 10; b 70 0 60 10; c 140 0 60 10"},
        {"the remainder goes to the later children", row("r", {fill("a", 40), fill("b", 40), fill("c", 40)}), 150, 0,
         "r 0 0 150 10; a 0 0 43 10; b 53 0 43 10; c 106 0 44 10"},
        {"natural size", row("r", {fill("a", 40), fill("b", 40), fill("c", 40)}), 0, 0,
         "r 0 0 140 10; a 0 0 40 10; b 50 0 40 10; c 100 0 40 10"},
        {"too narrow: negative shares", row("r", {fill("a", 40), fill("b", 40), fill("c", 40)}), 130, 0,
         "r 0 0 130 10; a 0 0 37 10; b 47 0 37 10; c 94 0 36 10"},
        {"a reverse child sits against the trailing edge",
         row("r", {leaf("a", 40, 10).align_h(align_forward), leaf("b", 30, 10).align_h(align_reverse)}), 200, 0,
         "r 0 0 200 10; a 0 0 40 10; b 170 0 30 10"},
        {"a centred child takes half its share before it",
         row("r", {leaf("a", 40, 10).align_h(align_center), leaf("b", 10, 10)}), 67, 0,
         "r 0 0 67 10; a 3 0 40 10; b 57 0 10 10"},
        {"reverse fill stretches from the trailing edge",
         row("r", {leaf("a", 40, 10), leaf("b", 40, 10).align_h(align_reverse_fill)}), 200, 0,
         "r 0 0 200 10; a 0 0 40 10; b 50 0 150 10"},
        {"the reverse tail takes its share first",
         row("r", {fill("a", 10), leaf("b", 10, 10).align_h(align_reverse_fill)}).spacing({0}), 101, 0,
         "r 0 0 101 10; a 0 0 51 10; b 51 0 50 10"},
        {"a lone proportional child is centred", row("r", {leaf("a", 30, 10).align_h(align_proportional)}), 100, 0,
         "r 0 0 100 10; a 35 0 30 10"},
        {"a proportional child after another",
         row("r", {leaf("a", 40, 10), leaf("b", 20, 10).align_h(align_proportional)}), 100, 0,
         "r 0 0 100 10; a 0 0 40 10; b 80 0 20 10"},
        {"margins surround the children", row("r", {leaf("a", 10, 10), leaf("b", 20, 10)}).margin(5), 0, 0,
         "r 0 0 50 20; a 5 5 10 10; b 25 5 20 10"},
        {"an alignment outside the codes leaves the position alone (256 is no forward alignment)",
         row("r", {leaf("a", 10, 10), leaf("b", 20, 10).align_h(256), leaf("c", 30, 10)}), 100, 0,
         "r 0 0 100 10; a 0 0 10 10; b 0 0 20 10; c 50 0 30 10"},
        {"spacing per child, the last one repeating",
         row("r", {leaf("a", 10, 10), leaf("b", 10, 10), leaf("c", 10, 10), leaf("d", 10, 10)}).spacing({2, 4, 6}), 0, 0,
         "r 0 0 58 10; a 2 0 10 10; b 16 0 10 10; c 32 0 10 10; d 48 0 10 10"},
    });
}

// Across the container's direction every child is aligned on its own against the full size, so a
// reverse child may stand before a centred one here, which along the direction is an error.
TEST(VespAcross, ColumnsAndOverlaysAlignEachChild) {
    // At width 100 the indent is taken from the edge a child is aligned to: a starts at 5, b at
    // 100 - 30 - 5 = 65, and the reverse fill child e ends up 97 wide. In natural size the indent
    // adds to the need: a wants 5 + 30 = 35 and b 20 + 8 = 28, so the column is 35 wide. In the
    // last case the column's spare 70 goes to the vertical fill child, 10 + 70 = 80.
    run_cases({
        {"every alignment across a column",
         column("col", {leaf("a", 30, 10).align_h(align_forward).indent(5), leaf("b", 30, 10).align_h(align_reverse).indent(5),
                        leaf("c", 30, 10).align_h(align_center), leaf("d", 30, 10).align_h(align_forward_fill),
                        leaf("e", 30, 10).align_h(align_reverse_fill).indent(3)}),
         100, 0, "col 0 0 100 90; a 5 0 30 10; b 65 20 30 10; c 35 40 30 10; d 0 60 100 10; e 0 80 97 10"},
        {"the indent counts in the natural width",
         column("col", {leaf("a", 30, 10).align_h(align_forward).indent(5), leaf("b", 20, 10).align_h(align_reverse).indent(8)}),
         0, 0, "col 0 0 35 30; a 5 0 30 10; b 7 20 20 10"},
        {"proportional is centred in an overlay",
         overlay("o", {leaf("a", 20, 20).align(align_proportional, align_proportional),
                       leaf("b", 10, 10).align(align_proportional, align_center)}),
         0, 0, "o 0 0 20 20; a 0 0 20 20; b 5 5 10 10"},
        {"a column stretches a vertical fill child",
         column("col", {leaf("a", 10, 10).align_v(align_forward_fill), leaf("b", 10, 10)}), 0, 100,
         "col 0 0 10 100; a 0 0 10 80; b 0 90 10 10"},
    });
}

// A guide is an offset inside a child that must meet the matching guides of its siblings. The
// solver shifts children until they coincide, and the container grows if the shift pushes one past
// its edge.
TEST(VespGuides, GuidesLineUpAcrossSiblings) {
    // The label's guide lies at its own trailing edge, so aligned guides make labels of different
    // widths end at the same x, and the edit fields after them start together.
    auto form_row = [](const char* r, const char* l, int w, const char* e) {
        return row(r, {leaf(l, w, 10).label_guide(w), leaf(e, 100, 10)});
    };
    // Guides at 30 and 50 meet at 50, so a moves by 20. With guides 30 and 10 it is b that moves
    // by 20, and 20 + 120 widens the column to 140. For trailing labels the distance from the far
    // edge counts, 70 and 80, so a moves 10 inward. A baseline outranks the bottom edge: a sits at
    // 3, not at 30 - 20 = 10. Balancing takes guides at 0, 10, 25 and 30, whose largest gap is 15,
    // and respaces them to 0, 15, 30 and 45.
    run_cases({
        {"label guides in a column",
         column("col", {leaf("a", 100, 10).label_guide(30), leaf("b", 120, 10).label_guide(50)}), 0, 0,
         "col 0 0 120 30; a 20 0 100 10; b 0 20 120 10"},
        {"a suppressed child takes no part in the guide",
         column("col", {leaf("a", 100, 10).label_guide(30), leaf("b", 120, 10).label_guide(10).suppress_h()}), 0, 0,
         "col 0 0 120 30; a 0 0 100 10; b 0 20 120 10"},
        {"the same child unsuppressed moves and widens the column",
         column("col", {leaf("a", 100, 10).label_guide(30), leaf("b", 120, 10).label_guide(10)}), 0, 0,
         "col 0 0 140 30; a 0 0 100 10; b 20 20 120 10"},
        {"baselines in a row",
         row("r", {leaf("a", 30, 20).baseline(12), leaf("b", 30, 20).baseline(15)}), 0, 0,
         "r 0 0 70 23; a 0 3 30 20; b 40 0 30 20"},
        {"baselines of bottom-aligned children",
         row("r", {leaf("a", 30, 20).baseline(12).align_v(align_reverse), leaf("b", 30, 30).baseline(15).align_v(align_reverse)}),
         0, 0, "r 0 0 70 30; a 0 3 30 20; b 40 0 30 30"},
        {"the labels of a form share one guide",
         column("form", {form_row("r1", "l1", 40, "e1"), form_row("r2", "l2", 60, "e2")}), 0, 0,
         "form 0 0 170 30; r1 0 0 170 10; l1 20 0 40 10; e1 70 0 100 10; r2 0 20 170 10; l2 0 0 60 10; e2 70 0 100 10"},
        {"two columns of a form share one guide through every level",
         column("form", {column("c1", {form_row("r1", "l1", 40, "e1")}), column("c2", {form_row("r2", "l2", 60, "e2")})}),
         0, 0,
         "form 0 0 170 30; c1 0 0 170 10; r1 0 0 170 10; l1 20 0 40 10; e1 70 0 100 10; c2 0 20 170 10; r2 0 0 170 10; "
         "l2 0 0 60 10; e2 70 0 100 10"},
        {"labels aligned to the trailing edge share a reverse guide",
         column("col", {leaf("a", 100, 10).label_guide(30).align_h(align_reverse),
                        leaf("b", 120, 10).label_guide(40).align_h(align_reverse)}),
         0, 0, "col 0 0 120 30; a 10 0 100 10; b 0 20 120 10"},
        {"balance spaces the guides by the largest gap",
         row("r", {leaf("a", 10, 10).label_guide(0), leaf("b", 15, 10).label_guide(0), leaf("c", 5, 10).label_guide(0),
                   leaf("d", 10, 10).label_guide(0)})
             .spacing({0})
             .balance_h(),
         0, 0, "r 0 0 55 10; a 0 0 10 10; b 15 0 15 10; c 30 0 5 10; d 45 0 10 10"},
        {"two guides are not balanced",
         row("r", {leaf("a", 10, 10).label_guide(0), leaf("b", 15, 10).label_guide(0)}).spacing({0}).balance_h(), 0, 0,
         "r 0 0 25 10; a 0 0 10 10; b 10 0 15 10"},
    });
}

// The two modes differ in what a position is relative to: the nearest enclosing node that has a
// view, or the top of the tree.
TEST(VespPositions, NestedOrFlat) {
    // The margin of 5 puts r at 5 and its own margin of 3 puts a at 3 inside it, reported as 3
    // nested and 8 flat. Since r2 has no view, b is reported at 5 31 in both modes instead of 0 0.
    item_t tree = column("col", {row("r", {leaf("a", 10, 10)}).margin(3), row("r2", {leaf("b", 10, 10)}).no_view()}).margin(5);
    run_cases({{"nested", tree, 0, 0, "col 0 0 26 46; r 5 5 16 16; a 3 3 10 10; r2 5 31 10 10; b 5 31 10 10"}},
              vesp_t::evaluate_nested);
    run_cases({{"flat", tree, 0, 0, "col 0 0 26 46; r 5 5 16 16; a 8 8 10 10; r2 5 31 10 10; b 5 31 10 10"}},
              vesp_t::evaluate_flat);
}

// Outsets are passed up from the children to the row that holds them, but they take no part in the
// rectangles.
TEST(VespPositions, OutsetsGrowOverTheChildren) {
    item_t a = leaf("a", 10, 10), b = leaf("b", 10, 10);
    a.extents.horizontal().outset_m = {4, 0};
    b.extents.horizontal().outset_m = {0, 5};
    a.extents.vertical().outset_m = {2, 0};
    layout_t l(row("r", {a, b}));
    l.adjust(0, 0);
    // The row's leading 4 comes from its first child and its trailing 5 from its last.
    EXPECT_EQ(l["r"].placed.horizontal().outset_m, pair_int32_t(4, 5));
    EXPECT_EQ(l["r"].placed.vertical().outset_m, pair_int32_t(2, 0));
    // The child's own outset is reported unchanged, without anything from its sibling.
    EXPECT_EQ(l["a"].placed.horizontal().outset_m, pair_int32_t(4, 0));
}

// The children's baselines reach their place data, while the row that used them for alignment
// reports none of its own.
TEST(VespPositions, PlacedGuidesReportTheSolvedPositions) {
    // One child is aligned to the top and the other to the bottom, so the guides of both
    // directions are covered.
    layout_t l(row("r", {leaf("a", 30, 20).baseline(12), leaf("b", 30, 30).baseline(15).align_v(align_reverse)}));
    l.adjust(0, 0);
    EXPECT_EQ(l["r"].placed.vertical().guide_set_m, guide_set_t{});
    EXPECT_EQ(l["a"].placed.vertical().guide_set_m, guide_set_t{12});
    EXPECT_EQ(l["b"].placed.vertical().guide_set_m, guide_set_t{15});
}

// A node keeps the record its placeable was handed, guides included (held only where
// there are any), also in a copy of the node and after a layout that places it otherwise.
TEST(VespPositions, ANodeKeepsWhatItsPlaceableWasGiven) {
    layout_t l(row("r", {leaf("a", 30, 20).baseline(12), leaf("b", 30, 30).baseline(15).align_v(align_reverse),
                         leaf("c", 10, 10)}));
    l.adjust(0, 0);
    for (const char* name : {"r", "a", "b", "c"}) {
        SCOPED_TRACE(name);
        // The position handed out by the engine dereferences to the live node, so this reference
        // also sees what later layouts write.
        const implementation::view_proxy_t& n = *l[name].position;
        EXPECT_EQ(n.placed(), l[name].placed);
        const implementation::view_proxy_t copy = n;
        EXPECT_EQ(copy.placed(), n.placed());
    }
    // Index 1 is the vertical axis, where baselines live.
    EXPECT_EQ(l["a"].position->placed_guides(1).size(), 1u);
    EXPECT_TRUE(l["c"].position->placed_guides(1).empty());

    // Writing the alignment straight into the node is enough for the next evaluate to use it. The
    // record must then follow the new placement and not the one kept from the adjust.
    l["a"].position->geometry_m.vertical_m.alignment_m = align_center;
    l.evaluate(0, 0);
    EXPECT_EQ(l["a"].position->placed(), l["a"].placed);
}

// The last argument of add_placeable puts the new child in front of its siblings instead of behind
// them.
TEST(VespPositions, AReverseAddBecomesTheFirstChild) {
    place_data_t placed[3];
    int calls = 0;
    // A deque does not move its elements when it grows at the end, so the holders already passed
    // to the engine by reference keep their address. A vector could relocate them.
    std::deque<poly<placeable>> holders;
    layout_attributes_t row_attributes, leaf_attributes;
    row_attributes.placement_m = place_row;
    vesp_t engine;
    holders.emplace_back(recorder_t{{}, &placed[0], &calls});
    auto r = engine.add_placeable({}, row_attributes, true, holders.back(), false);
    for (int i = 1; i < 3; ++i) {
        extents_t e;
        // Lengths 10 and 20 differ, so the resulting offsets tell which child came first.
        e.horizontal().length_m = 10 * i;
        holders.emplace_back(recorder_t{e, &placed[i], &calls});
        engine.add_placeable(r, leaf_attributes, false, holders.back(), true);
    }
    vesp_t moved(std::move(engine)); // positions and nodes move with the engine
    // Uses a position obtained before the move, which must still name its node in the new engine.
    moved.set_visible(r, true);
    moved.adjust(vesp_t::evaluate_nested, 0, 0);
    EXPECT_EQ(placed[2].horizontal().position_m, 0);  // added last, placed first
    // The 20 of the child placed first plus the default spacing of 10.
    EXPECT_EQ(placed[1].horizontal().position_m, 30);
}

// A requested size applies to the first top-level node only; those after it are laid out as if 0
// had been asked.
TEST(VespPositions, LaterTopLevelNodesTakeTheirNaturalSize) {
    place_data_t placed[4];
    int calls = 0;
    std::deque<poly<placeable>> holders;
    layout_attributes_t row_attributes, leaf_attributes;
    row_attributes.placement_m = place_row;
    // A fill leaf takes on whatever width its row has, so a stretched row would show in the leaf
    // as well.
    leaf_attributes.horizontal_m.alignment_m = align_forward_fill;
    vesp_t engine;
    for (int top = 0; top < 2; ++top) {
        // Slot 2 * top receives the row and 2 * top + 1 its leaf, so the first tree uses 0 and 1
        // and the second 2 and 3.
        holders.emplace_back(recorder_t{{}, &placed[2 * top], &calls});
        auto r = engine.add_placeable({}, row_attributes, true, holders.back(), false);
        extents_t e;
        e.horizontal().length_m = 40;
        holders.emplace_back(recorder_t{e, &placed[2 * top + 1], &calls});
        engine.add_placeable(r, leaf_attributes, false, holders.back(), false);
    }
    EXPECT_EQ(engine.adjust(vesp_t::evaluate_nested, 100, 0), std::make_pair(100, 0));
    EXPECT_EQ(placed[1].horizontal().length_m, 100);
    EXPECT_EQ(placed[2].horizontal().length_m, 40);
    EXPECT_EQ(placed[3].horizontal().length_m, 40);
}

TEST(VespVisibility, AnInvisibleChildTakesNoRoomAndIsNotCalled) {
    layout_t l(row("r", {leaf("a", 10, 10), leaf("b", 20, 10), leaf("c", 30, 10)}));
    // Hiding b drops its width and one spacing: 10 + 10 + 30 = 50 instead of 80.
    l.engine.set_visible(l["b"].position, false);
    EXPECT_EQ(l.adjust(0, 0), std::make_pair(50, 10));
    EXPECT_EQ(l["c"].placed.horizontal().position_m, 20);
    EXPECT_EQ(l["b"].calls, 0);

    l.engine.set_visible(l["b"].position, true);
    EXPECT_EQ(l.adjust(0, 0), std::make_pair(80, 10));
    EXPECT_EQ(l["c"].placed.horizontal().position_m, 50);
    // One call to measure and one to place, both from the second adjust.
    EXPECT_EQ(l["b"].calls, 2);
}

TEST(VespVisibility, AnEvaluateWithoutMeasuringSeesTheChange) {
    layout_t l(row("r", {leaf("a", 10, 10), leaf("b", 20, 10), leaf("c", 30, 10)}));
    EXPECT_EQ(l.adjust(0, 0), std::make_pair(80, 10));
    l.engine.set_visible(l["b"].position, false);
    // The row keeps the width it had (it never shrinks between two measures); c moves up.
    EXPECT_EQ(l.evaluate(0, 0), std::make_pair(80, 10));
    EXPECT_EQ(l["c"].placed.horizontal().position_m, 20);
    EXPECT_EQ(l["b"].calls, 2) << "measured and placed once, before it was hidden";
    l.engine.set_visible(l["b"].position, true);
    EXPECT_EQ(l.evaluate(0, 0), std::make_pair(80, 10));
    EXPECT_EQ(l["c"].placed.horizontal().position_m, 50);
    // An evaluate adds a place call but no measure call, hence 3 and not 4.
    EXPECT_EQ(l["b"].calls, 3);
}

TEST(VespVisibility, AVisibilityWrittenIntoTheNodeActsAsSetVisible) {
    // The node behind a position is the caller's: a visibility written into it takes
    // effect at the next layout, measured or not, as one given to set_visible does.
    const item_t tree = row("r", {leaf("a", 10, 10), leaf("b", 20, 10), column("c", {leaf("d", 30, 10)})});
    for (const bool measured : {true, false}) {
        SCOPED_TRACE(measured ? "adjust" : "evaluate");
        // Two identical layouts take the same steps, one through the node's field and one through
        // set_visible, so each serves as the expected result of the other.
        layout_t direct(tree), called(tree);
        for (layout_t* l : {&direct, &called}) {
            // Starting with b hidden means the adjust below does not measure it. In the evaluate
            // round b is therefore shown without ever having been measured.
            l->engine.set_visible((*l)["b"].position, false);
            l->adjust(0, 0);
        }
        const auto lay_out = [&](layout_t& l) { return measured ? l.adjust(100, 0) : l.evaluate(100, 0); };
        const auto show = [&](const char* name, bool visible) {
            direct[name].position->visible_m = visible;
            called.engine.set_visible(called[name].position, visible);
            EXPECT_EQ(lay_out(direct), lay_out(called));
            EXPECT_EQ(direct.rects(), called.rects());
            // Equal call counts show that both routes also measure and place the same nodes, which
            // equal rectangles alone would not prove.
            for (const char* n : {"a", "b", "c", "d"}) EXPECT_EQ(direct[n].calls, called[n].calls) << n;
        };
        // The three steps build on each other, so each starts from the visibility the previous one
        // left. The second keeps the number of visible nodes equal to before, which a check on the
        // count alone would miss.
        show("b", true);  // one node more takes part
        show("a", false); // as many nodes, another one
        show("c", false); // a container and what it holds
    }
}

// The visibility flag shares storage with the attributes' tail padding: writing the
// attributes, whole or in part, and copying the node keep it.
TEST(VespVisibility, WritingTheAttributesKeepsTheVisibility) {
    layout_t l(row("r", {leaf("a", 10, 10), leaf("b", 20, 10)}));
    implementation::view_proxy_t& b = *l["b"].position;
    for (const bool visible : {false, true}) {
        SCOPED_TRACE(visible);
        b.visible_m = visible;
        layout_attributes_t attributes = b.geometry_m;
        // Flipping the flag gives the assignment below a value that differs from the stored one,
        // so it really writes.
        attributes.create_m = !attributes.create_m;
        b.geometry_m = attributes;
        b.geometry_m = std::move(attributes);
        // Writes a single member next to the visibility, after the whole-object copy and move.
        b.geometry_m.create_m = true;
        EXPECT_EQ(b.visible_m, visible);
        const implementation::view_proxy_t copy = b;
        EXPECT_EQ(copy.visible_m, visible);
        EXPECT_EQ(copy.geometry_m, b.geometry_m);
    }
    b.visible_m = false;
    // The flag is also what the layout reads: with b hidden only a's 10 by 10 remains.
    EXPECT_EQ(l.adjust(0, 0), std::make_pair(10, 10));
    EXPECT_EQ(l["b"].calls, 0);
}

TEST(VespVisibility, NothingAddedUnderALeafTakesPart) {
    // A leaf lays out no children: what a caller adds under one is left alone, and the
    // leaf keeps its own size.
    item_t a = leaf("a", 30, 10).label_guide(5);
    // The sizes and guides below a are larger than its own. If they took part, the column would be
    // wider than b's 40, or the guides would no longer meet at 5.
    a.children = {leaf("x", 50, 10).label_guide(20), row("y", {leaf("z", 60, 10).label_guide(40)})};
    a.children[0].attributes.extents_m = a.children[0].extents; // extents the caller put in
    layout_t l(column("col", {a, leaf("b", 40, 10).label_guide(5)}));
    // The second pass checks that the first left nothing behind that would let the children in.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        l.adjust(0, 0, vesp_t::evaluate_flat);
        // The zero rectangles of x, y and z are the initial values of their records, since place
        // was not called on them.
        EXPECT_EQ(l.rects(), "col 0 0 40 30; a 0 0 30 10; x 0 0 0 0; y 0 0 0 0; z 0 0 0 0; b 0 20 40 10");
        for (const char* n : {"x", "y", "z"}) EXPECT_EQ(l[n].calls, 0) << n;
    }
}

// Along a container's direction, a reverse child has to come after all forward and centred ones,
// because the reverse ones are packed from the trailing edge. The rule is the same for rows and
// columns.
TEST(VespErrors, ReportedAsLogicErrors) {
    struct error_case {
        const char* what;
        item_t tree;
        const char* message;
    } cases[] = {
        {"reverse before forward",
         row("r", {leaf("a", 10, 10).align_h(align_reverse), leaf("b", 10, 10).align_h(align_forward)}),
         "Right align item before other item."},
        {"reverse fill before centred",
         column("c", {leaf("a", 10, 10).align_v(align_reverse_fill), leaf("b", 10, 10).align_v(align_center)}),
         "Right align item before other item."},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        layout_t l(c.tree);
        try {
            l.adjust(0, 0);
            // Reached only if adjust returned normally; without it a missing error would pass
            // unnoticed.
            ADD_FAILURE() << "no error";
        } catch (const std::logic_error& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }

    // With no node to solve, the engine throws instead of returning an empty size.
    vesp_t empty;
    try {
        empty.adjust(vesp_t::evaluate_nested, 0, 0);
        ADD_FAILURE() << "an empty engine was evaluated";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "vesp_t::implementation_t::solve: failing to make forward progress.");
    }
}

// Sizes, margins, spacings, guides and outsets are checked before they are summed, and the sums
// too, so that a result that cannot be held ends in a range_error and not in an overflow. The
// limit lies below the largest int: half of it is already refused as a width, while two lengths of
// 200000000 plus spacing pass.
TEST(VespErrors, LengthsBeyondTheRangeAreRefused) {
    const int most = std::numeric_limits<int>::max();
    std::vector<item_t> many;
    // The 2999 gaps between these children at 1000000 each come to 2999000000, past the 2147483647
    // an int holds, although every single value is acceptable. Stacked in a column without spacing
    // they need just 3000 * 10 = 30000.
    for (int i = 0; i != 3000; ++i) many.push_back(leaf("l" + std::to_string(i), 10, 10));
    struct range_case {
        const char* what;
        item_t tree;
        int width;
        bool refused;
    } cases[] = {
        // A spacing of "~8" in a layout text reads as 4294967287, the largest int once truncated.
        {"the largest spacing", row("r", {leaf("a", 10, 10), leaf("b", 10, 10)}).spacing({most}), 0, true},
        {"the largest length", row("r", {leaf("a", most, 10)}), 0, true},
        {"the largest margin", column("c", {leaf("a", 10, 10)}).margin(most), 0, true},
        {"the largest guide", row("r", {leaf("a", 10, 10).label_guide(most)}), 0, true},
        // A frame and a margin that overflow 32 bits only once added together.
        {"a leading frame and margin", leaf("a", 10, 10).with([&](item_t& i) {
             i.attributes.horizontal_m.margin_m = {most, 0};
             i.extents.horizontal().frame_m = {1, 0};
         }), 0, true},
        {"a trailing frame and margin", row("r", {leaf("a", 10, 10).with([&](item_t& i) {
             // The mirror image at the negative end: the smallest int and -1 add up to less than
             // an int can hold.
             i.attributes.vertical_m.margin_m = {0, std::numeric_limits<int>::min()};
             i.extents.vertical().frame_m = {0, -1};
         })}), 0, true},
        {"the largest outsets", column("c", {leaf("a", 10, 10).with([&](item_t& i) {
             // Both sides are at the maximum, so their sum overflows as well as each value being
             // too large.
             i.extents.horizontal().outset_m = {most, most};
             i.extents.vertical().outset_m = {most, most};
         })}), 0, true},
        {"a large requested width", row("r", {leaf("a", 10, 10)}), most / 2, true},
        {"a spacing that adds up over many children", row("r", many).spacing({1000000}), 0, true},
        {"large lengths that still fit", row("r", {leaf("a", 200000000, 10), leaf("b", 200000000, 10)}), 0, false},
        {"a spacing that does not add up across a column", column("c", many).spacing({0}), 0, false},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        layout_t l(c.tree);
        if (c.refused) {
            EXPECT_THROW(l.adjust(c.width, 0), std::range_error);
            // The front node is the root. One call means the refusal came after its measure and
            // before its place, so the caller's objects were not left half placed.
            EXPECT_EQ(l.nodes.front().calls, 1) << "measured, never placed";
        } else {
            EXPECT_NO_THROW(l.adjust(c.width, 0));
        }
    }
}

// An exception from a placeable passes through the engine, which must stay usable afterwards and
// hold a well-defined mix of new and old lengths.
TEST(VespErrors, AFailedMeasureKeepsWhatWasMeasuredBeforeIt) {
    struct flaky_t {
        int* width;
        bool* fail;
        place_data_t* placed;
        void measure(extents_t& e) {
            // Throws before writing anything to the extents, so what remains in them is what the
            // engine put there.
            if (*fail) throw std::runtime_error("cannot measure");
            e.horizontal().length_m = *width;
            e.vertical().length_m = 10;
        }
        void place(const place_data_t& p) { *placed = p; }
    };
    // Index 0 belongs to the row, 1 to 3 to its leaves. The placeables hold pointers into these
    // arrays, so the test changes their answers without touching the engine.
    int widths[4] = {0, 10, 20, 30};
    bool fails[4] = {};
    place_data_t placed[4];
    std::deque<poly<placeable>> holders;
    for (int i = 0; i != 4; ++i) holders.emplace_back(flaky_t{&widths[i], &fails[i], &placed[i]});
    layout_attributes_t row_attributes;
    row_attributes.placement_m = place_row;
    vesp_t engine;
    auto r = engine.add_placeable({}, row_attributes, true, holders[0]);
    for (int i = 1; i != 4; ++i) engine.add_placeable(r, layout_attributes_t(), false, holders[i]);
    // 10 + 20 + 30 plus two spacings of 10.
    EXPECT_EQ(engine.adjust(vesp_t::evaluate_nested, 0, 0), std::make_pair(80, 10));

    // Every width changes by one, so a length of 11, 21 or 31 can be told from the earlier 10, 20
    // or 30.
    for (int& w : widths) ++w;
    fails[2] = true;
    EXPECT_THROW(engine.adjust(vesp_t::evaluate_nested, 0, 0), std::runtime_error);
    fails[2] = false;
    // Laid out again without measuring: the first leaf has its new width, the failed one
    // was reset before it was asked, the last keeps its old width; the row keeps its own.
    EXPECT_EQ(engine.evaluate(vesp_t::evaluate_nested, 0, 0), std::make_pair(80, 10));
    // Position and length on the horizontal axis and the height; the vertical position is left
    // out.
    auto rect = [](const place_data_t& p) {
        return std::vector<int>{p.horizontal().position_m, p.horizontal().length_m, p.vertical().length_m};
    };
    EXPECT_EQ(rect(placed[1]), (std::vector<int>{0, 11, 10}));
    // Starts after 11 + 10 with no size at all, because the reset cleared both its width and its
    // height.
    EXPECT_EQ(rect(placed[2]), (std::vector<int>{21, 0, 0}));
    // Follows the empty child at 21 + 0 + 10 with the old width of 30: the failure came before its
    // turn, so its new 31 was not read.
    EXPECT_EQ(rect(placed[3]), (std::vector<int>{31, 30, 10}));
    // A full measure recovers everything: 11 + 21 + 31 + 20 = 83.
    EXPECT_EQ(engine.adjust(vesp_t::evaluate_nested, 0, 0), std::make_pair(83, 10));
}

// A text that wraps: its height depends on the width it was granted.
struct wrapped_t {
    int area;
    place_data_t* placed;
    place_data_t* horizontal_seen;
    // The height of 1 is provisional and is replaced once the width is known.
    void measure(extents_t& e) { e.horizontal().length_m = 100; e.vertical().length_m = 1; }
    void place(const place_data_t& p) { *placed = p; }
    void measure_vertical(extents_t& e, const place_data_t& p) {
        *horizontal_seen = p;
        // Called after the horizontal axis is solved and before the vertical one. It divides by
        // the granted width, so a test has to make sure this is not 0.
        e.vertical().length_m = area / p.horizontal().length_m;
        // A guide set in this second step must still reach the place data.
        e.vertical().guide_set_m = {3};
    }
};

// The solver finishes the horizontal axis first, asks the text for its height at that width, then
// solves the vertical axis, so the container's height follows as well.
TEST(VespTwoPass, HeightFollowsTheGrantedWidth) {
    place_data_t placed, seen, other;
    int calls = 0;
    recorder_t column_recorder{{}, &other, &calls};
    poly<placeable> col(&column_recorder); // held by pointer
    poly<placeable_twopass> text(wrapped_t{1000, &placed, &seen});
    layout_attributes_t column_attributes;
    column_attributes.placement_m = place_column;
    layout_attributes_t text_attributes;
    // Fill ties the text's width to that of the column, so the requested width is the one it wraps
    // at.
    text_attributes.horizontal_m.alignment_m = align_forward_fill;

    vesp_t engine;
    auto c = engine.add_placeable({}, column_attributes, true, col, false);
    // The engine takes a poly<placeable>&, so the two-pass holder is passed through a cast to that
    // reference. The text has to be asked for its height even though it arrives as a plain
    // placeable.
    engine.add_placeable(c, text_attributes, false, poly_cast<poly<placeable>&>(text), false);
    // The text asks for 100 but is granted 50, and 1000 / 50 = 20.
    EXPECT_EQ(engine.adjust(vesp_t::evaluate_nested, 50, 0), std::make_pair(50, 20));
    EXPECT_EQ(seen.horizontal().length_m, 50);
    EXPECT_EQ(placed.vertical().length_m, 20);
    EXPECT_EQ(placed.vertical().guide_set_m, guide_set_t{3});
    // A second layout asks for the height again: 1000 / 25 = 40.
    EXPECT_EQ(engine.adjust(vesp_t::evaluate_nested, 25, 0), std::make_pair(25, 40));
    EXPECT_EQ(other.vertical().length_m, 40);
    // The pointer form of the cast returns null when the held object lacks the second measuring
    // step, so a plain placeable can be told from a two-pass one.
    EXPECT_EQ(poly_cast<poly<placeable_twopass>*>(&col), nullptr);
}

TEST(VespTwoPass, AHeightBeyondTheRangeIsRefusedOnceKnown) {
    // Measured one unit high, the text wraps to a height the solver cannot hold once it is
    // granted its width: refused before anything is placed, at every layout.
    place_data_t placed, seen;
    // At width 1 the height equals the whole area, 1073741823, which still fits an int but exceeds
    // what the solver accepts.
    poly<placeable_twopass> text(wrapped_t{std::numeric_limits<int>::max() / 2, &placed, &seen});
    vesp_t engine;
    engine.add_placeable({}, layout_attributes_t(), false, poly_cast<poly<placeable>&>(text), false);
    for (int i = 0; i != 2; ++i) {
        EXPECT_THROW(engine.adjust(vesp_t::evaluate_nested, 1, 0), std::range_error);
        // The refusal must not depend on measuring: evaluate goes through the same check, and the
        // failed adjust before it does not change that.
        EXPECT_THROW(engine.evaluate(vesp_t::evaluate_nested, 1, 0), std::range_error);
    }
    EXPECT_EQ(placed.vertical().length_m, 0) << "never placed";
    // The same engine works once the height fits: 1073741823 / 100 = 10737418, which equals the
    // largest int divided by 200.
    EXPECT_EQ(engine.adjust(vesp_t::evaluate_nested, 100, 0).second, std::numeric_limits<int>::max() / 200);
}

// Random trees of rows, columns and overlays, with guides, every alignment (reverse ones
// only at the end of a container) and hidden subtrees. Laying out an unchanged tree again
// gives the same rectangles, also after hiding and showing parts of it, and every visible
// child lies inside its parent when the tree gets at least its natural size.
struct random_tree {
    // The sequence of draws determines the tree, so adding, removing or reordering a pick changes
    // what every seed stands for. The distribution's results are library-specific, so a failing
    // seed is repeatable with the same standard library.
    std::mt19937 rng;
    int count = 0;
    // Both bounds are included.
    int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }

    int alignment(bool last) {
        const int forward[] = {align_default, align_forward, align_center, align_proportional, align_forward_fill};
        // Only the last child may be reverse, with a chance of one in four; any earlier one could
        // stand before a forward sibling, which the engine answers with an exception.
        if (last && pick(0, 3) == 0) return pick(0, 1) ? align_reverse : align_reverse_fill;
        return forward[pick(0, 4)];
    }

    item_t make(int depth, bool last) {
        // The number is taken before the children are made, so the root is n0. Names must be
        // unique because layout_t looks nodes up by them.
        std::string name = "n" + std::to_string(count++);
        // Depth 0 always ends in a leaf; above it one node in four does, so branches differ in
        // length and the whole tree can be a single leaf.
        if (depth == 0 || pick(0, 3) == 0) {
            item_t l = leaf(name, pick(0, 60), pick(0, 30));
            // Guides are kept within the leaf's own size, from one edge to the other.
            if (pick(0, 2) == 0) l.label_guide(pick(0, l.extents.horizontal().length_m));
            if (pick(0, 2) == 0) l.baseline(pick(0, l.extents.vertical().length_m));
            l.align(alignment(last), alignment(last));
            return l;
        }
        std::vector<item_t> kids;
        const int n = pick(1, 4);
        // The last flag is decided by the place among the siblings and applied to both axes, since
        // the child does not know its parent's direction.
        for (int i = 0; i < n; ++i) kids.push_back(make(depth - 1, i == n - 1));
        const int placements[] = {place_row, place_column, place_overlay};
        item_t c = container(name, placements[pick(0, 2)], std::move(kids));
        c.align(alignment(last), alignment(last));
        if (pick(0, 2) == 0) c.margin(pick(0, 6));
        // The leading entry of 0 keeps the first child at the edge; the second is used for the
        // gaps between the children.
        if (pick(0, 3) == 0) c.spacing({0, pick(0, 12)});
        return c;
    }
};

// Compares child and parent positions directly, so the layout must have been made with
// evaluate_flat. Nested positions are relative to the parent and would fail or pass for the wrong
// reason.
void expect_children_inside(layout_t& l, const item_t& tree, const std::set<std::string>& hidden) {
    std::function<void(const item_t&, const built_t*)> walk = [&](const item_t& i, const built_t* parent) {
        // Returning here skips the whole subtree, whose records may still hold the rectangles of
        // an earlier layout.
        if (hidden.count(i.name)) return;
        const built_t& b = l[i.name];
        // Axis 0 is horizontal and 1 vertical. The root has no parent, so its loop body does not
        // run.
        for (int o = 0; parent && o < 2; ++o) {
            const auto& c = b.placed[o];
            const auto& p = parent->placed[o];
            EXPECT_GE(c.position_m, p.position_m) << b.name << " in " << parent->name << " o=" << o;
            EXPECT_LE(c.position_m + c.length_m, p.position_m + p.length_m) << b.name << " in " << parent->name << " o=" << o;
        }
        for (auto& c : i.children) walk(c, &b);
    };
    walk(tree, nullptr);
}

TEST(VespProperties, RelayoutIsStableAndChildrenStayInside) {
    for (unsigned seed = 1; seed <= 300; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        // The generator is used again below to choose what to hide, so the seed determines that
        // too.
        random_tree gen{std::mt19937(seed)};
        item_t tree = gen.make(4, false);
        layout_t l(tree);
        auto natural = l.adjust(0, 0, vesp_t::evaluate_flat);
        // Adds 0 to 16 in width and 0 to 4 in height, so the tree gets at least its natural size,
        // which the containment check requires. Seeds where both are 0 test the exact fit.
        const int w = natural.first + int(seed % 17), h = natural.second + int(seed % 5);
        l.adjust(w, h, vesp_t::evaluate_flat);
        const std::string first = l.rects();
        expect_children_inside(l, tree, {});
        // First repeated from the stored measurements, then below with a new measure; both must
        // reproduce the same string, so solving may not alter its own inputs.
        l.evaluate(w, h, vesp_t::evaluate_flat);
        EXPECT_EQ(l.rects(), first);
        l.adjust(w, h, vesp_t::evaluate_flat);
        EXPECT_EQ(l.rects(), first);

        std::set<std::string> hidden;
        // Starts at 1 to leave the root visible. Every other node is hidden with a chance of one
        // in six, including nodes below one already hidden.
        for (std::size_t i = 1; i < l.nodes.size(); ++i) {
            if (gen.pick(0, 5) != 0) continue;
            hidden.insert(l.nodes[i].name);
            l.engine.set_visible(l.nodes[i].position, false);
        }
        // The natural size is taken anew, because it can change when nodes are hidden.
        natural = l.adjust(0, 0, vesp_t::evaluate_flat);
        l.adjust(natural.first + 3, natural.second, vesp_t::evaluate_flat);
        // A hidden node hides its subtree: the walk stops at it.
        expect_children_inside(l, tree, hidden);

        // Showing a node that was not hidden has no effect on the result, so all are set without
        // checking.
        for (auto& b : l.nodes) l.engine.set_visible(b.position, true);
        l.adjust(w, h, vesp_t::evaluate_flat);
        // Back at the original size with everything visible, no trace of the hidden round may
        // remain.
        EXPECT_EQ(l.rects(), first);
    }
}

} // namespace
