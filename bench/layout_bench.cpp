// Layout cost per node: a first layout and a re-layout after one leaf changed size,
// for trees of nested rows and columns and for a form whose rows share one label
// guide and align their baselines; and a first layout of two rows whose guides are
// pushed into every leaf.

#include <brantel/vesp.hpp>

#include <benchmark/benchmark.h>

#include <deque>
#include <memory>

namespace {

using namespace brantel;

struct sized_t {
    extents_t* extents;
    void measure(extents_t& e) { e = *extents; }
    void place(const place_data_t&) {}
};

struct tree_t {
    vesp_t engine;
    std::deque<extents_t> extents;
    std::deque<poly<placeable>> holders;
    int nodes = 0;

    vesp_t::iterator add(vesp_t::iterator parent, int placement, extents_t e, int alignment = align_default) {
        extents.push_back(std::move(e));
        holders.emplace_back(sized_t{&extents.back()});
        layout_attributes_t a;
        a.placement_m = placement;
        a.horizontal_m.alignment_m = alignment;
        a.spacing_m = {0, 4};
        ++nodes;
        return engine.add_placeable(parent, a, placement != place_leaf, holders.back(), false);
    }
};

extents_t sized(int w, int h) {
    extents_t e;
    e.horizontal().length_m = w;
    e.vertical().length_m = h;
    return e;
}

// Rows of columns of rows ..., ten children each, down to `n` leaves.
void nested(tree_t& t, vesp_t::iterator parent, int placement, int leaves) {
    if (leaves <= 1) {
        t.add(parent, place_leaf, sized(20 + t.nodes % 7, 10 + t.nodes % 3), align_forward_fill);
        return;
    }
    auto c = t.add(parent, placement, {});
    const int per = (leaves + 9) / 10;
    for (int left = leaves; left > 0; left -= per)
        nested(t, c, placement == place_row ? place_column : place_row, left < per ? left : per);
}

// A column of rows, each a label (label guide at its end, a baseline) and a field.
void form(tree_t& t, int leaves) {
    auto col = t.add({}, place_column, {});
    for (int i = 0; i < leaves / 2; ++i) {
        auto r = t.add(col, place_row, {});
        extents_t label = sized(30 + i % 40, 12);
        label.horizontal().guide_set_m = {label.horizontal().length_m};
        label.vertical().guide_set_m = {9};
        t.add(r, place_leaf, label);
        extents_t field = sized(120, 16 + i % 2);
        field.vertical().guide_set_m = {11};
        t.add(r, place_leaf, field);
    }
}

// A column of two rows of `leaves` / 2 leaves with two label guides each, the second row's
// further in: every leaf of the first row has its guides pushed, one leaf a round of the
// solve, so the solve has as many rounds as a row has leaves.
void pushed_rows(tree_t& t, int leaves) {
    auto col = t.add({}, place_column, {}, align_forward);
    for (int r = 0; r < 2; ++r) {
        auto row = t.add(col, place_row, {}, align_forward);
        for (int i = 0; i < leaves / 2; ++i) {
            extents_t leaf = sized(20, 10);
            leaf.horizontal().guide_set_m = {2, r == 0 ? 5 : 9};
            t.add(row, place_leaf, leaf, align_forward);
        }
    }
}

using build_t = void (*)(tree_t&, int);
void build_nested(tree_t& t, int n) { nested(t, {}, place_column, n); }

void per_node(benchmark::State& state, const tree_t& t) {
    state.counters["per_node"] =
        benchmark::Counter(double(t.nodes), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["nodes"] = t.nodes;
}

void first_layout(benchmark::State& state, build_t build) {
    tree_t t;
    build(t, int(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(t.engine.adjust(vesp_t::evaluate_nested, 0, 0));
    per_node(state, t);
}

void relayout(benchmark::State& state, build_t build) {
    tree_t t;
    build(t, int(state.range(0)));
    t.engine.adjust(vesp_t::evaluate_nested, 0, 0);
    extents_t& changed = t.extents[t.extents.size() / 2];
    int grow = 0;
    for (auto _ : state) {
        changed.horizontal().length_m += (grow++ % 2) ? -5 : 5;
        benchmark::DoNotOptimize(t.engine.adjust(vesp_t::evaluate_nested, 0, 0));
    }
    per_node(state, t);
}

BENCHMARK_CAPTURE(first_layout, nested, build_nested)->Arg(1000)->Arg(10000)->Arg(100000);
BENCHMARK_CAPTURE(relayout, nested, build_nested)->Arg(1000)->Arg(10000)->Arg(100000);
BENCHMARK_CAPTURE(first_layout, form, form)->Arg(1000)->Arg(10000)->Arg(100000);
BENCHMARK_CAPTURE(relayout, form, form)->Arg(1000)->Arg(10000)->Arg(100000);
BENCHMARK_CAPTURE(first_layout, pushed_rows, pushed_rows)->Arg(1000)->Arg(4000);

} // namespace

BENCHMARK_MAIN();
