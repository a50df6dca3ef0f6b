#ifndef BRANTEL_EXTENTS_HPP
#define BRANTEL_EXTENTS_HPP

// The records exchanged between the layout engine and what it lays out.
// Every record has two orientations: index 0 is horizontal, index 1 vertical.
// Lengths and positions are toolkit units.

#include <cstdint>
#include <utility>
#include <vector>

namespace brantel {

using guide_set_t = std::vector<std::int32_t>;
using pair_int32_t = std::pair<std::int32_t, std::int32_t>; // (leading, trailing)

namespace implementation {

// Two slices of one record, horizontal then vertical.
template <typename Slice>
struct slice_pair_t {
    using slice_t = Slice;

    Slice slice_m[2];

    Slice& horizontal() { return slice_m[0]; }
    Slice& vertical() { return slice_m[1]; }
    const Slice& horizontal() const { return slice_m[0]; }
    const Slice& vertical() const { return slice_m[1]; }
    Slice& operator[](int o) { return slice_m[o]; }
    const Slice& operator[](int o) const { return slice_m[o]; }

    friend bool operator==(const slice_pair_t&, const slice_pair_t&) = default;
};

// What a placeable reports for one orientation when it is measured.
struct extents_slice_t {
    std::int32_t length_m = 0;  // natural length
    pair_int32_t outset_m{};    // drawing beyond the box on each side
    pair_int32_t frame_m{};     // a container's own decoration on each side
    pair_int32_t inset_m{};     // carried for the placeables; the solver never reads it
    guide_set_t guide_set_m;    // guides from the leading edge, ascending

    friend bool operator==(const extents_slice_t&, const extents_slice_t&) = default;
};

// Where a placeable ended up along one orientation.
struct place_data_slice_t {
    std::int32_t length_m = 0;   // length granted
    std::int32_t position_m = 0; // leading edge
    pair_int32_t outset_m{};     // as measured, grown to cover the children of a container
    guide_set_t guide_set_m;     // solved guides from the leading edge, ascending

    friend bool operator==(const place_data_slice_t&, const place_data_slice_t&) = default;
};

} // namespace implementation

// What a placeable reports when it is measured.
struct extents_t : implementation::slice_pair_t<implementation::extents_slice_t> {};

// Where a placeable ended up.
struct place_data_t : implementation::slice_pair_t<implementation::place_data_slice_t> {};

} // namespace brantel

#endif
