// Pins what the solver gives for seeded random trees and for forms of labelled rows:
// every placed slice (length, position, outsets, guides), every error text and the order
// of every measure and place call, folded into one digest per group of seeds. The
// digests were taken from the solver as it stood before its passes were reworked for
// speed; a rework that changes any result, any message or any call order changes them.
// The generator draws from std::mt19937 directly, so the trees are the same with every
// standard library.

#include <brantel/vesp.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace brantel;

struct digest_t {
    std::uint64_t h = 1469598103934665603ull;
    void add(std::int64_t v) {
        for (int i = 0; i < 8; ++i) {
            h ^= std::uint64_t(v >> (8 * i)) & 0xff;
            h *= 1099511628211ull;
        }
    }
    void add(const std::string& s) {
        add(std::int64_t(s.size()));
        for (char c : s) add(c);
    }
};

// Every slice of a placed record.
void add_placed(digest_t& d, const place_data_t& p) {
    for (int o = 0; o < 2; ++o) {
        d.add(p[o].length_m);
        d.add(p[o].position_m);
        d.add(p[o].outset_m.first);
        d.add(p[o].outset_m.second);
        d.add(std::int64_t(p[o].guide_set_m.size()));
        for (int g : p[o].guide_set_m) d.add(g);
    }
}

// Runs one layout (measured or not) and folds its outcome and what every placeable was
// given into the log.
template <class Placed>
void lay_out(vesp_t& engine, digest_t& log, const Placed& placed, bool measure, int options, int w, int h) {
    try {
        const auto r = measure ? engine.adjust(vesp_t::evaluate_options_t(options), w, h)
                               : engine.evaluate(vesp_t::evaluate_options_t(options), w, h);
        log.add(r.first);
        log.add(r.second);
    } catch (const std::exception& e) {
        log.add(e.what());
    }
    for (const place_data_t& p : placed) add_placed(log, p);
}

struct traced_t {
    extents_t* extents;
    place_data_t* placed;
    int id;
    digest_t* log;
    void measure(extents_t& e) {
        log->add(1000000 + id);
        e = *extents;
    }
    void place(const place_data_t& p) {
        log->add(2000000 + id);
        *placed = p;
    }
};

struct spec_t {
    int parent;
    bool container;
    layout_attributes_t attributes;
    extents_t extents;
};

struct engine_t {
    std::vector<spec_t> specs;
    std::deque<extents_t> extents;
    std::deque<place_data_t> placed;
    std::deque<poly<placeable>> holders;
    std::vector<vesp_t::iterator> at;
    vesp_t engine;
    digest_t log;

    explicit engine_t(const std::vector<spec_t>& s) : specs(s) {
        for (std::size_t i = 0; i != specs.size(); ++i) {
            extents.push_back(specs[i].extents);
            placed.emplace_back();
            holders.emplace_back(traced_t{&extents.back(), &placed.back(), int(i), &log});
            const int p = specs[i].parent;
            at.push_back(engine.add_placeable(p < 0 ? vesp_t::iterator() : at[std::size_t(p)], specs[i].attributes,
                                              specs[i].container, holders.back()));
        }
    }

    // Runs one layout and folds its outcome into the log.
    void run(bool measure, int options, int w, int h) { lay_out(engine, log, placed, measure, options, w, h); }
};

struct generator_t {
    std::mt19937 rng;
    int pick(int lo, int hi) { return lo + int(rng() % std::uint32_t(hi - lo + 1)); }

    int alignment(bool last) {
        const int forward[] = {align_default, align_forward, align_center, align_proportional, align_forward_fill};
        if (last && pick(0, 3) == 0) return pick(0, 1) ? align_reverse : align_reverse_fill;
        return forward[pick(0, 4)];
    }

    void guides(std::vector<int>& g, int length) {
        const int n = pick(0, 5) == 0 ? pick(2, 4) : pick(0, 1);
        for (int i = 0; i < n; ++i) g.push_back(pick(0, length));
    }

    void make(std::vector<spec_t>& out, int parent, int depth, bool last) {
        spec_t s{parent, false, {}, {}};
        layout_attributes_t& a = s.attributes;
        a.horizontal_m.alignment_m = alignment(last);
        a.vertical_m.alignment_m = alignment(last);
        if (pick(0, 9) == 0) a.horizontal_m.suppress_m = true;
        if (pick(0, 5) == 0) a.indent_m = pick(0, 8);
        if (pick(0, 4) == 0) a.create_m = false;
        if (depth == 0 || pick(0, 3) == 0) {
            s.extents.horizontal().length_m = pick(0, 60);
            s.extents.vertical().length_m = pick(0, 30);
            guides(s.extents.horizontal().guide_set_m, s.extents.horizontal().length_m);
            guides(s.extents.vertical().guide_set_m, s.extents.vertical().length_m);
            if (pick(0, 4) == 0) s.extents.horizontal().outset_m = {pick(0, 3), pick(0, 3)};
            out.push_back(s);
            return;
        }
        s.container = true;
        const int placements[] = {place_row, place_column, place_overlay};
        a.placement_m = placements[pick(0, 2)];
        if (pick(0, 2) == 0) a.set_margin(pick(0, 6));
        if (pick(0, 3) == 0) a.spacing_m = {0, pick(0, 12), pick(0, 5)};
        if (pick(0, 5) == 0) a.horizontal_m.balance_m = true;
        if (pick(0, 5) == 0) a.horizontal_m.child_alignment_m = alignment(false);
        if (pick(0, 5) == 0) s.extents.horizontal().frame_m = {pick(0, 4), pick(0, 4)};
        const int here = int(out.size());
        out.push_back(s);
        const int n = pick(1, 5);
        for (int i = 0; i < n; ++i) make(out, here, depth - 1, i == n - 1);
    }
};

// One seed: a tree (sometimes with a second top-level node), laid out natural, at a
// size, after changes of leaves, after hiding and showing nodes, and without measuring.
std::uint64_t random_run(unsigned seed) {
    generator_t gen{std::mt19937(seed)};
    std::vector<spec_t> specs;
    gen.make(specs, -1, 4, false);
    if (gen.pick(0, 3) == 0) gen.make(specs, -1, 2, false);
    engine_t t(specs);
    t.run(true, vesp_t::evaluate_nested, 0, 0);
    t.run(true, vesp_t::evaluate_flat, gen.pick(0, 300), gen.pick(0, 200));
    for (int step = 0; step < 3; ++step) {
        const std::size_t i = std::size_t(gen.pick(0, int(specs.size()) - 1));
        if (!specs[i].container) {
            t.extents[i].horizontal().length_m += gen.pick(-5, 9);
            if (t.extents[i].horizontal().length_m < 0) t.extents[i].horizontal().length_m = 0;
        }
        t.run(true, vesp_t::evaluate_nested, gen.pick(0, 1) * gen.pick(0, 300), 0);
    }
    std::vector<std::size_t> hidden;
    for (std::size_t i = 1; i < specs.size(); ++i)
        if (gen.pick(0, 5) == 0) {
            hidden.push_back(i);
            t.engine.set_visible(t.at[i], false);
        }
    t.run(false, vesp_t::evaluate_flat, 0, 0);
    t.run(true, vesp_t::evaluate_nested, gen.pick(0, 300), gen.pick(0, 300));
    for (std::size_t i : hidden) t.engine.set_visible(t.at[i], true);
    t.run(false, vesp_t::evaluate_nested, 0, 0);
    t.run(true, vesp_t::evaluate_nested, 0, 0);
    return t.log.h;
}

TEST(VespResults, RandomTreesGiveThePinnedResults) {
    const std::uint64_t expected[] = {
        12937565057898076980ull, 9345358978042936212ull, 16227949913124755215ull, 5053382692423026928ull,
        8560448448259848158ull,  10737125673425572910ull, 12560080629185026466ull, 10315148127181279642ull,
    };
    for (unsigned group = 0; group < 8; ++group) {
        digest_t d;
        for (unsigned seed = group * 100 + 1; seed <= group * 100 + 100; ++seed) d.add(std::int64_t(random_run(seed)));
        EXPECT_EQ(d.h, expected[group]) << "seeds " << group * 100 + 1 << " to " << group * 100 + 100;
    }
}

// A column of rows, each a label whose end is a guide the rows share, and a field; both
// carry baselines. Laid out, then again after a label and a field changed width.
std::vector<spec_t> form(int rows) {
    std::vector<spec_t> s;
    layout_attributes_t container;
    container.horizontal_m.alignment_m = container.vertical_m.alignment_m = align_forward;
    container.set_margin(5);
    container.spacing_m = {0, 4};
    container.placement_m = place_column;
    s.push_back({-1, true, container, {}});
    container.placement_m = place_row;
    layout_attributes_t leaf;
    leaf.horizontal_m.alignment_m = leaf.vertical_m.alignment_m = align_forward;
    for (int i = 0; i < rows; ++i) {
        s.push_back({0, true, container, {}});
        const int row = int(s.size()) - 1;
        extents_t label, field;
        label.horizontal().length_m = 30 + i % 40;
        label.vertical().length_m = 12;
        label.horizontal().guide_set_m = {label.horizontal().length_m};
        label.vertical().guide_set_m = {9};
        field.horizontal().length_m = 120;
        field.vertical().length_m = 16 + i % 2;
        field.vertical().guide_set_m = {11};
        s.push_back({row, false, leaf, label});
        s.push_back({row, false, leaf, field});
    }
    return s;
}

TEST(VespResults, AFormOfLabelledRows) {
    engine_t small(form(2));
    EXPECT_EQ(small.engine.adjust(vesp_t::evaluate_flat, 0, 0), std::make_pair(175, 67));
    std::string rects;
    for (const place_data_t& p : small.placed)
        rects += std::to_string(p[0].position_m) + ' ' + std::to_string(p[1].position_m) + ' ' +
                 std::to_string(p[0].length_m) + ' ' + std::to_string(p[1].length_m) + "; ";
    // The second label is the longer: the first moves to the shared guide.
    EXPECT_EQ(rects, "0 0 175 67; 5 5 165 26; 11 12 30 12; 45 10 120 16; 5 35 165 27; 10 42 31 12; 45 40 120 17; ");

    const struct {
        int rows;
        std::uint64_t digest;
    } sizes[] = {{10, 17676714096166704884ull}, {1000, 11996215670237680298ull}, {20000, 15012576014556598418ull}};
    for (const auto& c : sizes) {
        engine_t t(form(c.rows));
        t.run(true, vesp_t::evaluate_nested, 0, 0);
        t.extents[2].horizontal().length_m += 50;
        t.extents[t.extents.size() / 2 / 3 * 3].horizontal().length_m += 7;
        t.run(true, vesp_t::evaluate_nested, 0, 0);
        t.extents[2].horizontal().length_m -= 50;
        t.run(true, vesp_t::evaluate_nested, 400, 0);
        EXPECT_EQ(t.log.h, c.digest) << c.rows << " rows";
    }
}

// Two rows of leaves with two label guides each, the second row's second guide further
// in: every leaf of the first row has its guides pushed, one a round of the solve. Laid
// out, then again after guides of a few leaves moved.
TEST(VespResults, RowsWhoseGuidesArePushedIntoEveryLeaf) {
    const struct {
        int leaves;
        std::uint64_t digest;
    } sizes[] = {{3, 15486920391782670253ull}, {50, 8772200888803950972ull}, {3000, 3311126210045382236ull}};
    for (const auto& c : sizes) {
        std::vector<spec_t> s;
        layout_attributes_t a;
        a.horizontal_m.alignment_m = a.vertical_m.alignment_m = align_forward;
        a.placement_m = place_column;
        s.push_back({-1, true, a, {}});
        a.spacing_m = {0, 3};
        for (int r = 0; r < 2; ++r) {
            a.placement_m = place_row;
            s.push_back({0, true, a, {}});
            const int row = int(s.size()) - 1;
            a.placement_m = place_leaf;
            for (int i = 0; i < c.leaves; ++i) {
                extents_t e;
                e.horizontal().length_m = 20 + i % 3;
                e.vertical().length_m = 10;
                e.horizontal().guide_set_m = {2, r == 0 ? 5 : 9 + i % 2};
                s.push_back({row, false, a, e});
            }
        }
        engine_t t(s);
        t.run(true, vesp_t::evaluate_nested, 0, 0);
        t.extents[2].horizontal().guide_set_m = {1, 12};
        t.extents.back().horizontal().guide_set_m = {4, 6};
        t.run(true, vesp_t::evaluate_flat, 0, 0);
        t.run(false, vesp_t::evaluate_nested, 100000, 0);
        EXPECT_EQ(t.log.h, c.digest) << c.leaves << " leaves a row";
    }
}


// Trees whose leaves are sometimes texts that wrap (their height follows the width they
// were granted), and whose placeables sometimes fail while they are measured: every
// call a placeable gets with what it was handed, and what every node keeps, also after
// a failed layout.
struct wrapping_t {
    extents_t* extents;
    place_data_t* placed;
    int id;
    digest_t* log;
    const bool* failing;
    const bool* place_failing = nullptr;
    void measure(extents_t& e) {
        log->add(1000000 + id);
        if (*failing && id % 7 == 3) throw std::runtime_error("measure " + std::to_string(id));
        e = *extents;
    }
    void place(const place_data_t& p) {
        log->add(2000000 + id);
        if (place_failing && *place_failing && id % 11 == 5) throw std::runtime_error("place " + std::to_string(id));
        *placed = p;
    }
    void measure_vertical(extents_t& e, const place_data_t& p) {
        log->add(3000000 + id);
        add_placed(*log, p);
        log->add(e.horizontal().length_m);
        log->add(e.vertical().length_m);
        if (*failing && p.horizontal().length_m % 3 == 0) throw std::runtime_error("wrap " + std::to_string(id));
        e.vertical().length_m = extents->vertical().length_m + 300 / std::max(1, p.horizontal().length_m);
        e.vertical().guide_set_m.clear();
        if (id % 2) e.vertical().guide_set_m = {e.vertical().length_m / 2};
    }
};

std::uint64_t wrapping_run(unsigned seed) {
    generator_t gen{std::mt19937(seed)};
    std::vector<spec_t> specs;
    gen.make(specs, -1, 4, false);
    if (gen.pick(0, 3) == 0) gen.make(specs, -1, 2, false);

    digest_t log;
    bool failing = false;
    std::deque<extents_t> extents;
    std::deque<place_data_t> placed;
    std::deque<poly<placeable>> plain;
    std::deque<poly<placeable_twopass>> wrapped;
    std::vector<vesp_t::iterator> at;
    vesp_t engine;
    for (std::size_t i = 0; i != specs.size(); ++i) {
        extents.push_back(specs[i].extents);
        placed.emplace_back();
        const wrapping_t w{&extents.back(), &placed.back(), int(i), &log, &failing};
        poly<placeable>* holder = nullptr;
        if (!specs[i].container && gen.pick(0, 2) == 0) {
            wrapped.emplace_back(w);
            holder = &poly_cast<poly<placeable>&>(wrapped.back());
        } else {
            plain.emplace_back(w);
            holder = &plain.back();
        }
        const int p = specs[i].parent;
        at.push_back(engine.add_placeable(p < 0 ? vesp_t::iterator() : at[std::size_t(p)], specs[i].attributes,
                                          specs[i].container, *holder));
    }
    const auto run = [&](bool measure, bool fail, int options, int w, int h) {
        failing = fail;
        lay_out(engine, log, placed, measure, options, w, h);
        for (const vesp_t::iterator& n : at) {
            for (int o = 0; o < 2; ++o) {
                log.add(n->length_m[o]);
                log.add(n->required_m[o]);
            }
            add_placed(log, n->placed());
        }
    };
    run(true, false, vesp_t::evaluate_nested, 0, 0);
    run(true, true, vesp_t::evaluate_flat, gen.pick(0, 300), gen.pick(0, 200));
    // A requested length beyond the range stops the layout before either orientation is placed.
    const int huge = 1 << 29;
    run(false, true, vesp_t::evaluate_nested, gen.pick(0, 3) == 0 ? huge : gen.pick(0, 300), 0);
    run(true, false, vesp_t::evaluate_flat, gen.pick(0, 300), gen.pick(0, 3) == 0 ? huge : 0);
    for (int step = 0; step < 3; ++step) {
        const std::size_t i = std::size_t(gen.pick(0, int(specs.size()) - 1));
        if (!specs[i].container) extents[i].horizontal().length_m += gen.pick(0, 9);
        run(gen.pick(0, 1) != 0, gen.pick(0, 1) != 0, vesp_t::evaluate_nested, gen.pick(0, 1) * gen.pick(0, 300), 0);
    }
    std::vector<std::size_t> hidden;
    for (std::size_t i = 1; i < specs.size(); ++i)
        if (gen.pick(0, 5) == 0) {
            hidden.push_back(i);
            engine.set_visible(at[i], false);
        }
    run(false, true, vesp_t::evaluate_flat, 0, 0);
    run(true, false, vesp_t::evaluate_nested, gen.pick(0, 300), gen.pick(0, 300));
    for (std::size_t i : hidden) engine.set_visible(at[i], true);
    run(false, false, vesp_t::evaluate_nested, 0, 0);
    run(true, true, vesp_t::evaluate_nested, 0, 0);
    return log.h;
}

TEST(VespResults, RandomTreesWithWrappingTextsAndFailingPlaceables) {
    const std::uint64_t expected[] = {
        6763638692283528908ull, 12778666125571979902ull, 4467385994571723600ull, 14073280012674246854ull,
    };
    for (unsigned group = 0; group < 4; ++group) {
        digest_t d;
        for (unsigned seed = group * 100 + 1; seed <= group * 100 + 100; ++seed)
            d.add(std::int64_t(wrapping_run(seed)));
        EXPECT_EQ(d.h, expected[group]) << "seeds " << group * 100 + 1 << " to " << group * 100 + 100;
    }
}


// A layout that measures again keeps what did not change since the last one; laid out
// by an engine that is made to start afresh every time (a visibility given through
// set_visible, unchanged), every result, every call and every node must be the same.
// The trees start without guides, so that they are kept, and change between layouts as
// a caller changes them: extents, attributes and visibility written into the nodes,
// guides and frames that come and go, flat layouts, requested lengths beyond the range,
// placeables that fail.
struct twin_t {
    std::vector<spec_t> specs;
    std::deque<extents_t> extents;
    std::deque<place_data_t> placed[2];
    std::deque<poly<placeable>> holders;
    std::vector<vesp_t::iterator> at[2];
    vesp_t engine[2];
    digest_t log[2];
    bool failing = false;

    explicit twin_t(const std::vector<spec_t>& s) : specs(s) {
        for (std::size_t i = 0; i != specs.size(); ++i) extents.push_back(specs[i].extents);
        for (int k = 0; k < 2; ++k)
            for (std::size_t i = 0; i != specs.size(); ++i) {
                placed[k].emplace_back();
                holders.emplace_back(wrapping_t{&extents[i], &placed[k].back(), int(i), &log[k], &failing, &failing});
                const int p = specs[i].parent;
                at[k].push_back(engine[k].add_placeable(p < 0 ? vesp_t::iterator() : at[k][std::size_t(p)],
                                                        specs[i].attributes, specs[i].container, holders.back()));
            }
    }

    template <typename F>
    void both(std::size_t i, F f) {
        f(*at[0][i]);
        f(*at[1][i]);
    }

    // Lays out both; returns a description of the first difference, or "".
    std::string run(bool measure, int options, int w, int h) {
        std::string out[2];
        for (int k = 0; k < 2; ++k) {
            if (k == 1) engine[1].set_visible(at[1][0], at[1][0]->visible_m);
            try {
                const auto r = measure ? engine[k].adjust(vesp_t::evaluate_options_t(options), w, h)
                                       : engine[k].evaluate(vesp_t::evaluate_options_t(options), w, h);
                out[k] = std::to_string(r.first) + "," + std::to_string(r.second);
            } catch (const std::exception& e) {
                out[k] = e.what();
            }
        }
        if (out[0] != out[1]) return "returned " + out[0] + " against " + out[1];
        if (log[0].h != log[1].h) return "calls differ";
        for (std::size_t i = 0; i != specs.size(); ++i) {
            const auto& a = *at[0][i];
            const auto& b = *at[1][i];
            if (placed[0][i] != placed[1][i]) return "placed " + std::to_string(i);
            if (a.placed() != b.placed() || a.length_m[0] != b.length_m[0] || a.length_m[1] != b.length_m[1] ||
                a.required_m[0] != b.required_m[0] || a.required_m[1] != b.required_m[1])
                return "node " + std::to_string(i);
            if (!(a.geometry_m == b.geometry_m)) return "attributes " + std::to_string(i);
        }
        return "";
    }
};

// `balances`: the balance of the container with the most leaves (three or more) is also
// switched on and off, and its leaves all take guides or lose them (step kind 13), so
// that the balance changes while the layout is kept and counts once the guides come.
std::string kept_run(unsigned seed, int depth, bool balances = false) {
    generator_t gen{std::mt19937(seed)};
    std::vector<spec_t> specs;
    gen.make(specs, -1, depth, false);
    if (gen.pick(0, 3) == 0) gen.make(specs, -1, 2, false);
    for (spec_t& s : specs) {
        s.attributes.horizontal_m.balance_m = false;
        for (int o = 0; o < 2; ++o) {
            s.extents[o].guide_set_m.clear();
            s.extents[o].frame_m = {};
        }
        if (gen.pick(0, 5) != 0) s.attributes.create_m = true;
    }
    twin_t t(specs);
    const int n = int(specs.size());
    // The container with the most leaves, whose balance and guides step kind 13 changes.
    int busiest = -1;
    std::vector<int> leaves(specs.size(), 0);
    for (const spec_t& s : specs)
        if (s.parent >= 0 && !s.container) ++leaves[std::size_t(s.parent)];
    for (int i = 0; i != n; ++i)
        if (leaves[std::size_t(i)] >= 3 && (busiest < 0 || leaves[std::size_t(i)] > leaves[std::size_t(busiest)]))
            busiest = i;
    for (int step = 0; step < 24; ++step) {
        const std::size_t i = std::size_t(gen.pick(0, n - 1));
        const bool container = specs[i].container;
        switch (gen.pick(0, 13)) {
        case 0: case 1: case 2:
            if (!container) t.extents[i][gen.pick(0, 1)].length_m = gen.pick(0, 60);
            break;
        case 3:
            if (!container) t.extents[i].horizontal().outset_m = {gen.pick(0, 3), gen.pick(0, 3)};
            break;
        case 4: {
            const int m = gen.pick(0, 6);
            t.both(i, [&](auto& node) { node.geometry_m.set_margin(m); });
            break;
        }
        case 5: {
            const int v = gen.pick(0, 8);
            t.both(i, [&](auto& node) { node.geometry_m.indent_m = v; });
            break;
        }
        case 6: {
            const int a = gen.alignment(gen.pick(0, 1) != 0);
            const int o = gen.pick(0, 1);
            t.both(i, [&](auto& node) { node.geometry_m.orientation(o).alignment_m = a; });
            break;
        }
        case 7: {
            const std::vector<std::int32_t> sp = {0, gen.pick(0, 12), gen.pick(0, 5)};
            t.both(i, [&](auto& node) { node.geometry_m.spacing_m = sp; });
            break;
        }
        case 8:
            if (container) {
                const int placements[] = {place_row, place_column, place_overlay};
                const int p = placements[gen.pick(0, 2)];
                t.both(i, [&](auto& node) { node.geometry_m.placement_m = p; });
            }
            break;
        case 9:
            if (i != 0) {
                const bool v = gen.pick(0, 2) != 0;
                if (gen.pick(0, 1)) t.both(i, [&](auto& node) { node.visible_m = v; });
                else
                    for (int k = 0; k < 2; ++k) t.engine[k].set_visible(t.at[k][i], v);
            }
            break;
        case 10:
            if (!container) {
                auto& g = t.extents[i][gen.pick(0, 1)].guide_set_m;
                if (g.empty()) g = {gen.pick(0, 10)};
                else g.clear();
            } else {
                t.extents[i].horizontal().frame_m = gen.pick(0, 1) ? pair_int32_t{1, 2} : pair_int32_t{};
            }
            break;
        case 11: {
            const bool c = gen.pick(0, 3) != 0;
            t.both(i, [&](auto& node) { node.geometry_m.create_m = c; });
            break;
        }
        case 12: {
            const bool v = gen.pick(0, 3) == 0;
            const int o = gen.pick(0, 1);
            t.both(i, [&](auto& node) { node.geometry_m.orientation(o).suppress_m = v; });
            break;
        }
        case 13:
            if (balances && busiest >= 0) {
                // Along the row or column, where guides add up.
                const int placement = t.at[0][std::size_t(busiest)]->geometry_m.placement_m;
                const int o = placement == place_row ? 0 : placement == place_column ? 1 : gen.pick(0, 1);
                if (gen.pick(0, 1) != 0) {
                    const bool v = gen.pick(0, 2) != 0;
                    t.both(std::size_t(busiest), [&](auto& node) { node.geometry_m.orientation(o).balance_m = v; });
                } else {
                    // Guides for all its leaves, or none.
                    const bool give = gen.pick(0, 1) != 0;
                    for (std::size_t j = 0; j != specs.size(); ++j)
                        if (specs[j].parent == busiest && !specs[j].container)
                            t.extents[j][o].guide_set_m = give ? std::vector<std::int32_t>{gen.pick(0, 10)}
                                                               : std::vector<std::int32_t>{};
                }
            }
            break;
        default:
            break;
        }
        t.failing = gen.pick(0, 7) == 0;
        const bool measure = gen.pick(0, 5) != 0;
        const int options = gen.pick(0, 5) == 0 ? vesp_t::evaluate_flat : vesp_t::evaluate_nested;
        const int w = gen.pick(0, 9) == 0 ? 1 << 29 : gen.pick(0, 2) * gen.pick(0, 300);
        const int h = gen.pick(0, 2) * gen.pick(0, 300);
        const std::string d = t.run(measure, options, w, h);
        if (!d.empty()) return "step " + std::to_string(step) + ": " + d;
    }
    return "";
}

TEST(VespResults, AKeptLayoutGivesWhatAFreshOneGives) {
    for (unsigned seed = 1; seed <= 600; ++seed) EXPECT_EQ(kept_run(seed, 4), "") << "seed " << seed;
    for (unsigned seed = 1; seed <= 40; ++seed) EXPECT_EQ(kept_run(seed, 6), "") << "deeper, seed " << seed;
}

// The balance is read from the node where the container pass needs it, not kept with the
// layout: switched while a layout is kept (where, without guides, it changes nothing) and
// then met by guides, it gives what a fresh layout gives.
TEST(VespResults, AKeptLayoutWhoseBalanceChangesGivesWhatAFreshOneGives) {
    for (unsigned seed = 1; seed <= 400; ++seed) EXPECT_EQ(kept_run(seed, 4, true), "") << "seed " << seed;
}

} // namespace
