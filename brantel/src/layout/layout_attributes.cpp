// Layout wishes read from the parameters of a layout element.

#include <brantel/layout_attributes.hpp>
#include <brantel/sheet.hpp>

#include <algorithm>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <vector>

namespace brantel {

// Stores spacing lists and turns the parameter dictionary of a layout element into its layout
// attributes. A spacing list keeps up to in_place values inside the object; a longer one reuses
// that space for a heap pointer and its capacity, so size_m alone tells which form is in use.
// set_size moves between the two forms and leaves added elements unset. The sorted name tables
// translate alignment and placement names into codes, and the same names resolve to themselves in
// variable lookup. apply_layout_parameters changes only what the dictionary mentions, so it can be
// applied over existing values.
void spacing_t::set_size(std::size_t n, bool keep) {
    if (n > std::numeric_limits<std::uint32_t>::max()) throw std::length_error("spacing list too long");
    const std::size_t old = size_m;
    if (n <= in_place) {
        if (old > in_place) {
            // The pointer is fetched first because the copy overwrites the storage that holds it.
            std::int32_t* p = heap();
            if (keep) std::copy(p, p + n, in_place_m);
            delete[] p;
        }
        size_m = std::uint32_t(n);
        return;
    }
    std::uint32_t capacity = in_place;
    // Only a heap list has its capacity here; in the in-place form the same bytes are an ordinary
    // element.
    if (old > in_place) std::memcpy(&capacity, &in_place_m[2], sizeof capacity);
    if (n > capacity) {
        // Doubling keeps repeated growth cheap: from capacity 100, a request for 101 allocates
        // 200, while one for 500 allocates exactly 500. The cap keeps the result within the 32-bit
        // capacity field.
        const std::size_t grown = std::max(n, std::min(std::size_t(capacity) * 2, std::size_t(std::numeric_limits<std::uint32_t>::max())));
        // Allocating before anything is released leaves the old list intact if new throws. The
        // copy must also precede release and the two memcpy calls, which destroy the old contents.
        std::int32_t* p = new std::int32_t[grown];
        if (keep) std::copy(data(), data() + std::min(old, n), p);
        release();
        capacity = std::uint32_t(grown);
        std::memcpy(in_place_m, &p, sizeof p);
        std::memcpy(&in_place_m[2], &capacity, sizeof capacity);
    }
    size_m = std::uint32_t(n);
}

namespace {

struct name_code_t {
    name_t name;
    std::int32_t code;
};
using name_table_t = std::vector<name_code_t>;

// Every table passed to find must go through here, since find searches by halving in the same
// order of names.
name_table_t sorted(name_table_t t) {
    std::sort(t.begin(), t.end(), [](const name_code_t& a, const name_code_t& b) { return a.name < b.name; });
    return t;
}

// One code serves both directions, so left and top share align_forward, as right and bottom share
// align_reverse. The orientation comes from the attribute that the code is stored in.
const name_table_t& alignment_table() {
    static const name_table_t table = sorted({
        {static_name_t("align_left"), align_forward},
        {static_name_t("align_right"), align_reverse},
        {static_name_t("align_top"), align_forward},
        {static_name_t("align_bottom"), align_reverse},
        {static_name_t("align_center"), align_center},
        {static_name_t("align_proportional"), align_proportional},
        {static_name_t("align_fill"), align_forward_fill},
    });
    return table;
}

const name_table_t& placement_table() {
    static const name_table_t table = sorted({
        {static_name_t("place_row"), place_row},
        {static_name_t("place_column"), place_column},
        {static_name_t("place_overlay"), place_overlay},
    });
    return table;
}

// Both tables' names in one sorted list.
const std::vector<name_t>& layout_constants() {
    static const std::vector<name_t> names = [] {
        std::vector<name_t> r;
        for (const auto* t : {&alignment_table(), &placement_table()})
            for (const auto& e : *t) r.push_back(e.name);
        // Each table is sorted by itself, but their concatenation is not, and is_layout_constant
        // needs one order throughout.
        std::sort(r.begin(), r.end());
        return r;
    }();
    return names;
}

// Writes code only on a hit. Callers pass the attribute itself, so an unknown name keeps the
// earlier setting.
bool find(const name_table_t& table, name_t name, std::int32_t& code) {
    auto i = std::lower_bound(table.begin(), table.end(), name,
                              [](const name_code_t& e, name_t n) { return e.name < n; });
    if (i == table.end() || !(i->name == name)) return false;
    code = i->code;
    return true;
}

const static_name_t key_indent("indent");
const static_name_t key_horizontal("horizontal");
const static_name_t key_vertical("vertical");
const static_name_t key_guide_mask("guide_mask");
const static_name_t key_guide_balance("guide_balance");
const static_name_t key_placement("placement");
const static_name_t key_child_horizontal("child_horizontal");
const static_name_t key_child_vertical("child_vertical");
const static_name_t key_spacing("spacing");
const static_name_t key_margin("margin");
// This and the next name are values expected inside the guide arrays, not dictionary keys.
const static_name_t guide_label("guide_label");
const static_name_t guide_baseline("guide_baseline");

// Returns null for an absent key, which callers take as "leave the attribute alone". The result
// points into the dictionary and must not outlive it.
const any_regular_t* lookup(const dictionary_t& d, name_t key) {
    auto i = d.find(key);
    return i == d.end() ? nullptr : &i->second;
}

std::int32_t to_int(const any_regular_t& v) { return v.cast<int>(); }

// An alignment name read into `code`; an unknown name leaves it unchanged.
void read_alignment(const dictionary_t& d, name_t key, std::int32_t& code) {
    if (const any_regular_t* v = lookup(d, key)) find_alignment(v->cast<name_t>(), code);
}

// The orientations named by a guide array: 0 horizontal ("guide_label"), 1 vertical.
template <typename F>
void for_each_guide(const any_regular_t& value, F f) {
    for (const any_regular_t& e : value.cast<array_t>()) {
        const name_t n = e.cast<name_t>();
        if (n == guide_label) f(0);
        else if (n == guide_baseline) f(1);
    }
}

} // namespace

bool find_alignment(name_t name, std::int32_t& code) { return find(alignment_table(), name, code); }
bool find_placement(name_t name, std::int32_t& code) { return find(placement_table(), name, code); }

bool is_layout_constant(name_t name) {
    const auto& names = layout_constants();
    return std::binary_search(names.begin(), names.end(), name);
}

any_regular_t find_layout_constant(sheet_t& sheet, name_t name) { return implementation::find_variable(name, &sheet); }

// Layout constants are tested first, so they hide a sheet variable of the same name. Without a
// sheet only the constants resolve, and other names throw.
any_regular_t implementation::find_variable(name_t name, sheet_t* sheet) {
    if (is_layout_constant(name)) return any_regular_t(name);
    if (!sheet) throw std::runtime_error("Variable lookup failed");
    return sheet->get(name);
}

// Applies the keys in a fixed order that matters for the guide settings. An exception from a bad
// value leaves the earlier keys already applied.
void apply_layout_parameters(layout_attributes_t& a, const dictionary_t& d) {
    if (const any_regular_t* v = lookup(d, key_indent); v && v->is<double>()) a.indent_m = to_int(*v);

    read_alignment(d, key_horizontal, a.horizontal_m.alignment_m);
    read_alignment(d, key_vertical, a.vertical_m.alignment_m);

    const any_regular_t* mask = lookup(d, key_guide_mask);
    if (mask) {
        // The array replaces the previous mask: both flags are cleared first, so an empty array
        // suppresses neither guide.
        a.horizontal_m.suppress_m = a.vertical_m.suppress_m = false;
        for_each_guide(*mask, [&](int o) { a.orientation(o).suppress_m = true; });
    }

    // A balanced container keeps its guides to itself.
    if (const any_regular_t* v = lookup(d, key_guide_balance)) {
        a.horizontal_m.balance_m = a.vertical_m.balance_m = false;
        // Runs after the mask and only adds suppression. A mask naming guide_label with a balance
        // naming guide_baseline ends with both orientations suppressed.
        for_each_guide(*v, [&](int o) { a.orientation(o).suppress_m = a.orientation(o).balance_m = true; });
    }

    // A row takes part in baseline alignment unless it says otherwise.
    if (const any_regular_t* v = lookup(d, key_placement)) {
        find_placement(v->cast<name_t>(), a.placement_m);
        // An explicit mask wins over this default. The test reads the stored placement, so it also
        // holds for an element that was a row before and got an unknown name now.
        if (a.placement_m == place_row && !mask) a.vertical_m.suppress_m = false;
    }

    read_alignment(d, key_child_horizontal, a.horizontal_m.child_alignment_m);
    read_alignment(d, key_child_vertical, a.vertical_m.child_alignment_m);

    // Element 0, the gap before the first child, is kept.
    if (const any_regular_t* v = lookup(d, key_spacing)) {
        if (v->is<array_t>()) {
            const array_t& gaps = v->cast<array_t>();
            // Gap i goes to element i + 1: the array [5, 8] gives three elements, with 5 at index
            // 1 and 8 at index 2.
            a.spacing_m.resize(gaps.size() + 1, 0);
            for (std::size_t i = 0; i < gaps.size(); ++i) a.spacing_m[i + 1] = to_int(gaps[i]);
        } else if (v->is<double>()) {
            // A single number sets element 1 only and never shortens the list, so 3 applied to 0,
            // 5, 8 gives 0, 3, 8.
            if (a.spacing_m.size() < 2) a.spacing_m.resize(2, 0);
            a.spacing_m[1] = to_int(*v);
        }
    }

    // An array gives top, left, bottom and right.
    if (const any_regular_t* v = lookup(d, key_margin)) {
        if (v->is<array_t>()) {
            const array_t& m = v->cast<array_t>();
            // Checked before any margin is written, so a short array changes none of them.
            // Elements after the fourth are ignored.
            if (m.size() < 4) throw std::logic_error("Not enough elements in margin array.");
            a.vertical_m.margin_m.first = to_int(m[0]);
            a.horizontal_m.margin_m.first = to_int(m[1]);
            a.vertical_m.margin_m.second = to_int(m[2]);
            a.horizontal_m.margin_m.second = to_int(m[3]);
        } else {
            a.set_margin(to_int(*v));
        }
    }
}

} // namespace brantel
