// Layout: nested rows and columns of fixed-size leaves with margins and spacing, and a
// form of labelled rows, laid out by vesp_t; the peer (bench/peers/layout.mjs) lays out
// the equivalent flexbox tree. Both build their trees from the same description, node
// for node in the same order (shape_t below and its twin in the peer).
//
// Cases, N the number of leaves:
//   layout/nested/N           a first layout of a tree just built, per node
//   layout/nested/N/relayout  a layout after one leaf changed width, per node
//   layout/form/N, layout/form/N/relayout
//                             the form; its label and baseline guides have no flexbox
//                             counterpart, so its positions are not compared
// Results: left, top, width and height of every node, parents before children, each
// relative to its parent; for a relayout, after one change.
#include "compare_common.hpp"

#include <brantel/vesp.hpp>

#include <chrono>
#include <deque>

namespace {

using namespace brantel;

constexpr int margin = 5;
constexpr int spacing = 4;

struct node_t {
    int parent;    // index of the parent, -1 for the root
    int placement; // place_leaf, place_row or place_column
    int width = 0, height = 0;
    int label_guide = -1; // horizontal guide of a label, -1 for none
    int baseline = -1;    // vertical guide, -1 for none
};

struct shape_t {
    std::vector<node_t> nodes;
    int changed = -1; // the leaf a relayout changes

    int add(node_t node) {
        nodes.push_back(node);
        return static_cast<int>(nodes.size()) - 1;
    }
};

// Rows of columns of rows ..., ten children a container, down to `leaves` leaves.
void nested(shape_t& s, int parent, int placement, int leaves, int& leaf) {
    if (leaves <= 1) {
        s.add({parent, place_leaf, 20 + leaf % 7, 10 + leaf % 3});
        ++leaf;
        return;
    }
    const int c = s.add({parent, placement});
    const int per = (leaves + 9) / 10;
    for (int left = leaves; left > 0; left -= per)
        nested(s, c, placement == place_row ? place_column : place_row, left < per ? left : per, leaf);
}

shape_t nested_shape(int leaves) {
    shape_t s;
    int leaf = 0;
    nested(s, -1, place_column, leaves, leaf);
    for (std::size_t i = 0, seen = 0; i != s.nodes.size(); ++i)
        if (s.nodes[i].placement == place_leaf && seen++ == static_cast<std::size_t>(leaves / 2)) s.changed = int(i);
    return s;
}

// A column of rows, each a label (its end a guide, and a baseline) and a field.
shape_t form_shape(int leaves) {
    shape_t s;
    const int column = s.add({-1, place_column});
    for (int i = 0; i < leaves / 2; ++i) {
        const int row = s.add({column, place_row});
        const int width = 30 + i % 40;
        s.add({row, place_leaf, width, 12, width, 9});
        const int field = s.add({row, place_leaf, 120, 16 + i % 2, -1, 11});
        if (i == leaves / 4) s.changed = field;
    }
    return s;
}

struct sized_t {
    extents_t* extents;
    place_data_t* placed;
    void measure(extents_t& e) { e = *extents; }
    void place(const place_data_t& p) { *placed = p; }
};

struct tree_t {
    vesp_t engine;
    std::vector<extents_t> extents;
    std::vector<place_data_t> placed;
    std::deque<poly<placeable>> holders;
    int changed;

    explicit tree_t(const shape_t& s) : extents(s.nodes.size()), placed(s.nodes.size()), changed(s.changed) {
        for (std::size_t i = 0; i != s.nodes.size(); ++i) {
            const node_t& n = s.nodes[i];
            extents[i].horizontal().length_m = n.width;
            extents[i].vertical().length_m = n.height;
            if (n.label_guide >= 0) extents[i].horizontal().guide_set_m = {n.label_guide};
            if (n.baseline >= 0) extents[i].vertical().guide_set_m = {n.baseline};
            holders.emplace_back(sized_t{&extents[i], &placed[i]});
        }
        std::vector<vesp_t::iterator> at(s.nodes.size());
        for (std::size_t i = 0; i != s.nodes.size(); ++i) {
            const node_t& n = s.nodes[i];
            layout_attributes_t a;
            a.placement_m = n.placement;
            a.horizontal_m.alignment_m = a.vertical_m.alignment_m = align_forward;
            if (n.placement != place_leaf) {
                a.set_margin(margin);
                a.spacing_m = {0, spacing};
            }
            at[i] = engine.add_placeable(n.parent < 0 ? vesp_t::iterator() : at[std::size_t(n.parent)], a,
                                         n.placement != place_leaf, holders[i]);
        }
    }

    void layout() { engine.adjust(vesp_t::evaluate_nested, 0, 0); }

    // Widens the changed leaf by 5 on odd calls, back on even ones.
    void change(int step) {
        extents[std::size_t(changed)].horizontal().length_m += step % 2 ? 5 : -5;
    }

    std::vector<double> positions() const {
        std::vector<double> out;
        for (const place_data_t& p : placed)
            for (int v : {p.horizontal().position_m, p.vertical().position_m, p.horizontal().length_m,
                          p.vertical().length_m})
                out.push_back(v);
        return out;
    }
};

using make_shape_t = shape_t (*)(int);
const std::pair<const char*, make_shape_t> shapes[] = {{"nested", nested_shape}, {"form", form_shape}};
constexpr int sizes[] = {1000, 10000, 100000};

std::string case_name(const char* shape, int n, const char* suffix = "") {
    return std::string("layout/") + shape + "/" + std::to_string(n) + suffix;
}

compare::results_t results() {
    compare::results_t out;
    for (const auto& [shape, make] : shapes)
        for (int n : sizes) {
            tree_t t(make(n));
            t.layout();
            out.add(case_name(shape, n), t.positions());
            t.change(1);
            t.layout();
            out.add(case_name(shape, n, "/relayout"), t.positions());
        }
    return out;
}

compare::results_t memory() {
    compare::results_t out;
    for (int n : sizes) {
        const shape_t s = nested_shape(n);
        // The placeables and their records belong to the caller; only the engine is counted.
        std::vector<extents_t> extents(s.nodes.size());
        std::vector<place_data_t> placed(s.nodes.size());
        std::deque<poly<placeable>> holders;
        for (std::size_t i = 0; i != extents.size(); ++i) holders.emplace_back(sized_t{&extents[i], &placed[i]});
        std::vector<vesp_t::iterator> at(s.nodes.size());
        const std::size_t before = compare::heap_in_use();
        {
            vesp_t engine;
            for (std::size_t i = 0; i != s.nodes.size(); ++i) {
                layout_attributes_t a;
                a.placement_m = s.nodes[i].placement;
                a.spacing_m = {0, spacing};
                const int parent = s.nodes[i].parent;
                at[i] = engine.add_placeable(parent < 0 ? vesp_t::iterator() : at[std::size_t(parent)], a,
                                             a.placement_m != place_leaf, holders[i]);
            }
            out.add("memory/placeable/" + std::to_string(n),
                    {double(compare::heap_in_use() - before) / double(s.nodes.size())});
            // What the engine holds once it has laid the tree out (its entries are kept).
            engine.adjust(vesp_t::evaluate_nested, 0, 0);
            out.add("memory/placeable/" + std::to_string(n) + "/laid-out",
                    {double(compare::heap_in_use() - before) / double(s.nodes.size())});
        }
    }
    return out;
}

// A first layout of a tree just built, as the peer's: only the layout is timed (the
// counter is the measured time, not the loop's).
void first_layout(benchmark::State& state, make_shape_t make, int n) {
    const shape_t shape = make(n);
    double seconds = 0;
    for (auto _ : state) {
        tree_t t(shape);
        const auto start = std::chrono::steady_clock::now();
        {
            compare::collected counted;
            t.layout();
        }
        const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        seconds += took;
    }
    compare::per_unit_measured(state, "node", double(shape.nodes.size()), seconds);
}

void relayout(benchmark::State& state, make_shape_t make, int n) {
    tree_t t(make(n));
    t.layout();
    int step = 0;
    {
        compare::collected counted;
        for (auto _ : state) {
            t.change(++step);
            t.layout();
        }
    }
    compare::per_unit(state, "node", double(t.placed.size()));
}

[[maybe_unused]] const bool registered = [] {
    for (const auto& [shape, make] : shapes)
        for (int n : sizes) {
            benchmark::RegisterBenchmark(case_name(shape, n).c_str(), first_layout, make, n);
            benchmark::RegisterBenchmark(case_name(shape, n, "/relayout").c_str(), relayout, make, n);
        }
    return true;
}();

} // namespace

int main(int argc, char** argv) { return compare::main(argc, argv, results, memory); }
