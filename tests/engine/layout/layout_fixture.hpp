/*
 * Lets a test describe a layout as nested items, run the engine on it and read back where
 * everything was put. Building a layout_t walks the description depth first and registers one
 * recorder per item with the engine. During adjust or evaluate the engine calls those recorders,
 * which report their fixed extents and write the rectangles they are given into the matching node.
 * The text from rects therefore shows a layout only once placing has taken place.
 */
#ifndef QMV_TESTS_LAYOUT_FIXTURE_HPP
#define QMV_TESTS_LAYOUT_FIXTURE_HPP

// A small description of a layout tree, built into a vesp_t with recording placeables,
// and the placed rectangles written as text: "name x y w h" per element, in tree order.

#include <brantel/vesp.hpp>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace layout_test {

using brantel::extents_t;
using brantel::layout_attributes_t;
using brantel::place_data_t;

// A plain value that can be copied into its parent's list of children. The setters change the item
// in place and return a reference to it, so calls can be chained on a fresh leaf or container.
struct item_t {
    std::string name;
    bool container = false;
    layout_attributes_t attributes;
    extents_t extents;
    std::vector<item_t> children;

    // Attribute setters that read as a description.
    item_t& align(int h, int v) { attributes.horizontal_m.alignment_m = h; attributes.vertical_m.alignment_m = v; return *this; }
    item_t& align_h(int h) { attributes.horizontal_m.alignment_m = h; return *this; }
    item_t& align_v(int v) { attributes.vertical_m.alignment_m = v; return *this; }
    item_t& indent(int i) { attributes.indent_m = i; return *this; }
    item_t& spacing(std::vector<int> s) { attributes.spacing_m.assign(s.begin(), s.end()); return *this; }
    item_t& margin(int m) { attributes.set_margin(m); return *this; }
    // Guides are appended, so repeated calls add further ones in call order, whereas spacing
    // replaces the whole list.
    item_t& label_guide(int g) { extents.horizontal().guide_set_m.push_back(g); return *this; }
    item_t& baseline(int g) { extents.vertical().guide_set_m.push_back(g); return *this; }
    item_t& suppress_h() { attributes.horizontal_m.suppress_m = true; return *this; }
    item_t& balance_h() { attributes.horizontal_m.balance_m = true; return *this; }
    item_t& no_view() { attributes.create_m = false; return *this; }
    item_t& with(std::function<void(item_t&)> f) { f(*this); return *this; }
};

inline item_t leaf(std::string name, int w, int h) {
    item_t i;
    i.name = std::move(name);
    i.extents.horizontal().length_m = w;
    i.extents.vertical().length_m = h;
    return i;
}

inline item_t container(std::string name, int placement, std::vector<item_t> children) {
    item_t i;
    i.name = std::move(name);
    i.container = true;
    i.attributes.placement_m = placement;
    i.children = std::move(children);
    return i;
}
inline item_t row(std::string name, std::vector<item_t> c) { return container(std::move(name), brantel::place_row, std::move(c)); }
inline item_t column(std::string name, std::vector<item_t> c) { return container(std::move(name), brantel::place_column, std::move(c)); }
inline item_t overlay(std::string name, std::vector<item_t> c) { return container(std::move(name), brantel::place_overlay, std::move(c)); }

// Reports fixed extents and records what it is given.
struct recorder_t {
    // The recorder holds pointers into a built_t rather than results of its own, so a copy of it
    // still reports to the same node. Measuring and placing share one counter.
    extents_t extents;
    place_data_t* placed;
    int* calls;
    void measure(extents_t& e) { e = extents; ++*calls; }
    void place(const place_data_t& p) { *placed = p; ++*calls; }
};

struct built_t {
    std::string name;
    brantel::vesp_t::iterator position;
    place_data_t placed;
    int calls = 0;
    std::unique_ptr<brantel::poly<brantel::placeable>> holder;
};

class layout_t {
public:
    explicit layout_t(const item_t& top) { add({}, top); }

    std::pair<int, int> adjust(int w, int h, int options = 0) {
        return engine.adjust(brantel::vesp_t::evaluate_options_t(options), w, h);
    }
    std::pair<int, int> evaluate(int w, int h, int options = 0) {
        return engine.evaluate(brantel::vesp_t::evaluate_options_t(options), w, h);
    }

    // Finds the first node of that name in tree order, so a later duplicate can't be reached this
    // way. An unknown name throws instead of adding a node.
    built_t& operator[](const std::string& name) {
        for (auto& b : nodes) if (b.name == name) return b;
        throw std::out_of_range(name);
    }

    // "name x y w h" for every element, separated by "; ", in tree order.
    std::string rects() const {
        std::ostringstream s;
        for (const auto& b : nodes) {
            // Comparing addresses picks out the first element, which gets no separator, even if
            // names repeat.
            if (&b != &nodes.front()) s << "; ";
            s << b.name << ' ' << b.placed.horizontal().position_m << ' ' << b.placed.vertical().position_m << ' '
              << b.placed.horizontal().length_m << ' ' << b.placed.vertical().length_m;
        }
        return s.str();
    }

    brantel::vesp_t engine;
    // A deque keeps its elements where they are when more are added at the end. The recorders
    // point at placed and calls inside these nodes, and add holds a reference across its
    // recursion; a vector that grew would leave both dangling.
    std::deque<built_t> nodes;

private:
    // A parent is added before its children, because they need its position, and siblings follow
    // in the order described. A row r holding a and b thus gives the nodes r, a, b, the order
    // rects prints.
    void add(brantel::vesp_t::iterator parent, const item_t& i) {
        built_t& b = nodes.emplace_back();
        b.name = i.name;
        b.holder = std::make_unique<brantel::poly<brantel::placeable>>(recorder_t{i.extents, &b.placed, &b.calls});
        b.position = engine.add_placeable(parent, i.attributes, i.container, *b.holder, false);
        for (const auto& c : i.children) add(b.position, c);
    }
};

} // namespace layout_test

#endif
