/*
 * Looks up typed values in dictionaries, merges two dictionaries and picks capacities for the hash
 * table. The typed get_value overloads share find_typed, and on a missing key or another stored
 * type they return false and leave the output untouched. Numbers are looked up as double, so the
 * float and integer overloads convert from that. Merging relies on sorted_entries, which gives the
 * entries of a table in key order.
 */
#include <brantel/dictionary.hpp>

#include <algorithm>
#include <iterator>
#include <vector>

namespace brantel {
namespace implementation {
namespace {

// Must stay in ascending order, because closed_hash_capacity searches it by bisection.
constexpr std::size_t capacities[] = {
    3,         7,         17,        37,        79,        163,        331,        673,
    1361,      2729,      5471,      10949,     21911,     43853,      87719,      175447,
    350899,    701819,    1403641,   2807303,   5614657,   11229331,   22458671,   44917381,
    89834777,  179669557, 359339171, 718678369, 1437356741, 2874713497, 4294967295,
};

} // namespace

// Returns the smallest listed capacity that is not below n: 0 gives 3, 7 gives 7 and 8 gives 17. A
// request above the last entry throws instead of being cut down to it.
std::size_t closed_hash_capacity(std::size_t n) {
    const auto* found = std::lower_bound(std::begin(capacities), std::end(capacities), n);
    if (found == std::end(capacities)) throw std::length_error("closed_hash_map: capacity request too large");
    return *found;
}

} // namespace implementation

// The result refers to the value inside d, so it must not outlive that entry. Unlike the overloads
// with an output parameter, this one throws when the key is absent.
const any_regular_t& get_value(const dictionary_t& d, name_t key) {
    auto i = d.find(key);
    if (i == d.end()) throw std::out_of_range(std::string("dictionary_t: key '") + key.c_str() + "' not found");
    return i->second;
}

namespace {

// The value under `key` when it is present and holds a T, else null.
template <class T>
const T* find_typed(const dictionary_t& d, name_t key) {
    auto i = d.find(key);
    if (i == d.end() || !i->second.is<T>()) return nullptr;
    return &i->second.unsafe_get<T>();
}

// Copies without conversion: asking for a bool where a double is stored fails just like a missing
// key.
template <class T>
bool get_exact(const dictionary_t& d, name_t key, T& out) {
    const T* v = find_typed<T>(d, key);
    if (!v) return false;
    out = *v;
    return true;
}

} // namespace

bool get_value(const dictionary_t& d, name_t key, any_regular_t& out) {
    auto i = d.find(key);
    if (i == d.end()) return false;
    out = i->second;
    return true;
}
bool get_value(const dictionary_t& d, name_t key, name_t& out) { return get_exact(d, key, out); }
bool get_value(const dictionary_t& d, name_t key, bool& out) { return get_exact(d, key, out); }
bool get_value(const dictionary_t& d, name_t key, double& out) { return get_exact(d, key, out); }
bool get_value(const dictionary_t& d, name_t key, array_t& out) { return get_exact(d, key, out); }
bool get_value(const dictionary_t& d, name_t key, string_t& out) { return get_exact(d, key, out); }

bool get_value(const dictionary_t& d, name_t key, float& out) {
    const double* v = find_typed<double>(d, key);
    if (v) out = static_cast<float>(*v);
    return v;
}
bool get_value(const dictionary_t& d, name_t key, int& out) {
    const double* v = find_typed<double>(d, key);
    if (v) out = implementation::truncate_toward_zero<int>(*v);
    return v;
}
bool get_value(const dictionary_t& d, name_t key, unsigned int& out) {
    const double* v = find_typed<double>(d, key);
    // Going through 64-bit integers makes negative numbers wrap instead of hitting an undefined
    // conversion from double: with a 32-bit unsigned int, -1.0 becomes 4294967295.
    if (v) out = static_cast<unsigned int>(static_cast<std::uint64_t>(implementation::truncate_toward_zero<std::int64_t>(*v)));
    return v;
}
bool get_value(const dictionary_t& d, name_t key, std::string& out) {
    const string_t* v = find_typed<string_t>(d, key);
    if (v) out = v->to_std_string();
    return v;
}

// The pointers lead into d itself, so the result is usable only while d is alive and its entries
// stay in place.
std::vector<const dictionary_t::value_type*> implementation::sorted_entries(const dictionary_t& d) {
    std::vector<const dictionary_t::value_type*> entries;
    entries.reserve(d.size());
    for (const auto& e : d) entries.push_back(&e);
    std::sort(entries.begin(), entries.end(), [](auto* x, auto* y) { return x->first < y->first; });
    return entries;
}

dictionary_t merge_dictionaries(const dictionary_t& a, const dictionary_t& b) {
    if (a.empty()) return b;
    if (b.empty()) return a;
    const auto left = implementation::sorted_entries(a);
    const auto right = implementation::sorted_entries(b);
    dictionary_t merged;
    auto l = left.begin(), r = right.begin();
    while (l != left.end() || r != right.end()) {
        // Takes the left entry when the right side is used up or its key is not smaller. With keys
        // p, q in a and q, r in b, the steps yield p, then q from a while b's q is skipped, then
        // r.
        if (r == right.end() || (l != left.end() && !((*r)->first < (*l)->first))) {
            if (r != right.end() && (*l)->first == (*r)->first) ++r; // a wins on equal keys
            merged.insert(**l++);
        } else {
            merged.insert(**r++);
        }
    }
    return dictionary_t(merged); // the copy sizes the table for its entries
}

} // namespace brantel
