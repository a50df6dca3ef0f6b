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

// What a placeable reports when it is measured.
struct extents_t {
    struct slice_t {
        std::int32_t length_m = 0;  // natural length
        pair_int32_t outset_m{};    // drawing beyond the box on each side
        pair_int32_t frame_m{};     // a container's own decoration on each side
        pair_int32_t inset_m{};     // carried for the placeables; the solver never reads it
        guide_set_t guide_set_m;    // guides from the leading edge, ascending

        friend bool operator==(const slice_t&, const slice_t&) = default;
    };

    slice_t slice_m[2];

    slice_t& horizontal() { return slice_m[0]; }
    slice_t& vertical() { return slice_m[1]; }
    const slice_t& horizontal() const { return slice_m[0]; }
    const slice_t& vertical() const { return slice_m[1]; }
    slice_t& operator[](int o) { return slice_m[o]; }
    const slice_t& operator[](int o) const { return slice_m[o]; }

    friend bool operator==(const extents_t&, const extents_t&) = default;
};

// Where a placeable ended up.
struct place_data_t {
    struct slice_t {
        std::int32_t length_m = 0;   // length granted
        std::int32_t position_m = 0; // leading edge
        pair_int32_t outset_m{};     // as measured, grown to cover the children of a container
        guide_set_t guide_set_m;     // solved guides from the leading edge, ascending

        friend bool operator==(const slice_t&, const slice_t&) = default;
    };

    slice_t slice_m[2];

    slice_t& horizontal() { return slice_m[0]; }
    slice_t& vertical() { return slice_m[1]; }
    const slice_t& horizontal() const { return slice_m[0]; }
    const slice_t& vertical() const { return slice_m[1]; }
    slice_t& operator[](int o) { return slice_m[o]; }
    const slice_t& operator[](int o) const { return slice_m[o]; }

    friend bool operator==(const place_data_t&, const place_data_t&) = default;
};

} // namespace brantel

#endif
