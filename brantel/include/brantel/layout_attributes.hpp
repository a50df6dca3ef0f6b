#ifndef BRANTEL_LAYOUT_ATTRIBUTES_HPP
#define BRANTEL_LAYOUT_ATTRIBUTES_HPP

// How a placeable asks to be laid out, and the reading of those wishes from the
// parameters of a layout element.

#include <brantel/dictionary.hpp>
#include <brantel/extents.hpp>
#include <brantel/name.hpp>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <vector>

namespace brantel {

class sheet_t;

// Alignment codes: how a placeable sits in its container along one orientation.
enum alignment_t : std::int32_t {
    align_forward = 0,      // at the leading edge
    align_reverse = 1,      // at the trailing edge
    align_center = 2,       // centred
    align_proportional = 3, // centred by a proportional share of the extra space
    align_forward_fill = 4, // from the leading edge, stretched over the extra space
    align_reverse_fill = 5, // stretched, counted from the trailing edge
    align_default = 6       // take the container's child alignment
};

// Placement codes: how a placeable arranges its children.
enum placement_t : std::int32_t {
    place_leaf = 0,    // no children in the engine
    place_column = 1,  // stacked vertically
    place_row = 2,     // side by side horizontally
    place_overlay = 3  // on top of each other
};

// The gaps of a container, as a short vector of lengths. Up to four are held in place
// (the default {0, 10} and nearly every list a layout gives); a longer list lives on the
// heap, its address and capacity kept where the values would be.
class spacing_t {
public:
    using value_type = std::int32_t;
    using size_type = std::size_t;
    using iterator = std::int32_t*;
    using const_iterator = const std::int32_t*;

    spacing_t() = default;
    spacing_t(std::initializer_list<std::int32_t> values) { assign(values.begin(), values.end()); }
    spacing_t(const std::vector<std::int32_t>& values) { assign(values.begin(), values.end()); }
    spacing_t(const spacing_t& other) { assign(other.begin(), other.end()); }
    spacing_t(spacing_t&& other) noexcept : size_m(other.size_m) {
        std::memcpy(in_place_m, other.in_place_m, sizeof in_place_m);
        other.size_m = 0;
    }
    spacing_t& operator=(const spacing_t& other) {
        if (this != &other) assign(other.begin(), other.end());
        return *this;
    }
    spacing_t& operator=(spacing_t&& other) noexcept {
        if (this != &other) {
            release();
            size_m = other.size_m;
            std::memcpy(in_place_m, other.in_place_m, sizeof in_place_m);
            other.size_m = 0;
        }
        return *this;
    }
    spacing_t& operator=(std::initializer_list<std::int32_t> values) {
        assign(values.begin(), values.end());
        return *this;
    }
    ~spacing_t() { release(); }

    void assign(std::initializer_list<std::int32_t> values) { assign(values.begin(), values.end()); }
    template <typename It>
    void assign(It first, It last) {
        // Through a copy: the values may be this list's own.
        const std::size_t n = std::size_t(std::distance(first, last));
        if (n <= in_place) {
            std::int32_t values[in_place];
            std::copy(first, last, values);
            set_size(n, false);
            std::copy(values, values + n, data());
        } else {
            const std::vector<std::int32_t> values(first, last);
            set_size(n, false);
            std::copy(values.begin(), values.end(), data());
        }
    }
    // New values, when it grows, are `value`.
    void resize(std::size_t n, std::int32_t value = 0) {
        const std::size_t old = size_m;
        set_size(n, true);
        for (std::size_t i = old; i < n; ++i) data()[i] = value;
    }
    void push_back(std::int32_t value) { resize(size() + 1, value); }
    void clear() { set_size(0, false); }

    std::size_t size() const { return size_m; }
    bool empty() const { return size_m == 0; }
    std::int32_t* data() { return size_m <= in_place ? in_place_m : heap(); }
    const std::int32_t* data() const { return size_m <= in_place ? in_place_m : heap(); }
    std::int32_t* begin() { return data(); }
    std::int32_t* end() { return data() + size_m; }
    const std::int32_t* begin() const { return data(); }
    const std::int32_t* end() const { return data() + size_m; }
    std::int32_t& operator[](std::size_t i) { return data()[i]; }
    const std::int32_t& operator[](std::size_t i) const { return data()[i]; }
    std::int32_t& front() { return data()[0]; }
    const std::int32_t& front() const { return data()[0]; }
    std::int32_t& back() { return data()[size_m - 1]; }
    const std::int32_t& back() const { return data()[size_m - 1]; }

    friend bool operator==(const spacing_t& a, const spacing_t& b) { return equal(a, b.begin(), b.size()); }
    friend bool operator==(const spacing_t& a, const std::vector<std::int32_t>& b) {
        return equal(a, b.data(), b.size());
    }

private:
    static constexpr std::size_t in_place = 4;

    static bool equal(const spacing_t& a, const std::int32_t* b, std::size_t n) {
        return a.size() == n && std::equal(a.begin(), a.end(), b);
    }
    // A list on the heap: its address in the first two values, its capacity in the third.
    std::int32_t* heap() const {
        std::int32_t* p;
        std::memcpy(&p, in_place_m, sizeof p);
        return p;
    }
    void release() {
        if (size_m > in_place) delete[] heap();
    }
    // Keeps the first values (up to the new size) when `keep` is set.
    void set_size(std::size_t n, bool keep);

    std::int32_t in_place_m[in_place] = {};
    std::uint32_t size_m = 0;
};

struct layout_attributes_t {
    struct orientation_t {
        std::int32_t alignment_m = align_default;
        bool suppress_m = false;            // guides of this orientation stay out of the container's alignment
        bool balance_m = false;             // evenly space the own forward guides
        pair_int32_t margin_m{};            // (left, right) or (top, bottom)
        std::int32_t child_alignment_m = align_forward; // given to children whose alignment is the default

        friend bool operator==(const orientation_t&, const orientation_t&) = default;
    };

    extents_t extents_m;                    // rewritten by every measure
    spacing_t spacing_m{0, 10};             // gap before the i-th visible child; the last one repeats
    orientation_t horizontal_m;
    orientation_t vertical_m;
    std::int32_t indent_m = 0;              // extra distance from the aligned edge, across the container's axis
    std::int32_t placement_m = place_leaf;
    bool create_m = true;                   // creates a view: children are placed relative to it

    orientation_t& orientation(int o) { return o == 0 ? horizontal_m : vertical_m; }
    const orientation_t& orientation(int o) const { return o == 0 ? horizontal_m : vertical_m; }

    void set_margin(std::int32_t m) {
        horizontal_m.margin_m = vertical_m.margin_m = {m, m};
    }

    friend bool operator==(const layout_attributes_t&, const layout_attributes_t&) = default;
};

// Changes `attributes` as the layout keys present in `parameters` ask for. A value of
// the wrong type raises bad_cast, a margin array of fewer than four elements a
// std::logic_error; keys read before the failing one keep what they wrote.
void apply_layout_parameters(layout_attributes_t& attributes, const dictionary_t& parameters);

// The code of an alignment name ("align_left" ...); false for any other name.
bool find_alignment(name_t name, std::int32_t& code);

// The code of a placement name ("place_row" ...); false for any other name.
bool find_placement(name_t name, std::int32_t& code);

// Whether the name is one of the layout constants: the alignment and placement names.
bool is_layout_constant(name_t name);

// The variable lookup of a layout text: a layout constant is itself, as a name value;
// any other name is the value of the sheet's cell of that name.
any_regular_t find_layout_constant(sheet_t& sheet, name_t name);

} // namespace brantel

#endif
