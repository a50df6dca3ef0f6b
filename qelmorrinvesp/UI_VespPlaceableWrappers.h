#ifndef QELMORRINVESP_UI_VESPPLACEABLEWRAPPERS_H
#define QELMORRINVESP_UI_VESPPLACEABLEWRAPPERS_H

// Placeable holders over the bridge's adapters and layout parts.
//
// A holder over `X*` is a brantel::poly<brantel::placeable> (or, for nodes whose height
// follows their width, a brantel::poly<brantel::placeable_twopass>) made from the
// pointer; it is stored in place and never owns the object. Each operation calls X's
// member of the same name, unless X's holder is one of the rows below: a class picks
// its row by specialising brantel::placeable_operations next to its own declaration,
//
//     template <>
//     struct brantel::placeable_operations<qelmorrinvesp::UI_VespRowAdapter>
//         : qelmorrinvesp::placeable_rows::inert<qelmorrinvesp::UI_VespRowAdapter> {};
//
// so that every holder made of it sees the row.

#include <qelmorrinvesp/UI_VespWrappers.h>

#include <brantel/extents.hpp>
#include <brantel/placeable.hpp>

#include <functional>

namespace qelmorrinvesp {

/// Sets the two measured lengths and leaves every other field of the extents alone.
inline void SetMeasuredLengths(brantel::extents_t& extents, int width, int height) {
    extents.horizontal().length_m = width;
    extents.vertical().length_m = height;
}

namespace placeable_rows {

/// Takes no room of its own and ignores where it is put: containers whose size comes
/// from their children and their attributes.
template <class X>
struct inert {
    static void measure(X&, brantel::extents_t&) {}
    static void place(X&, const brantel::place_data_t&) {}
};

/// Leaves the extents as the engine passed them; the placement is forwarded.
template <class X>
struct measures_nothing {
    static void measure(X&, brantel::extents_t&) {}
    static void place(X& x, const brantel::place_data_t& place_data) { x.place(place_data); }
};

/// Measures through the object; the placement has no effect.
template <class X>
struct places_nothing {
    static void measure(X& x, brantel::extents_t& extents) { x.measure(extents); }
    static void place(X&, const brantel::place_data_t&) {}
};

/// Measures the width and the height that the object stores (`Width` and `Height`
/// are data members or getters of X); the placement is forwarded.
template <class X, auto Width, auto Height>
struct measures_stored_size {
    static void measure(X& x, brantel::extents_t& extents) {
        SetMeasuredLengths(extents, static_cast<int>(std::invoke(Width, x)), static_cast<int>(std::invoke(Height, x)));
    }
    static void place(X& x, const brantel::place_data_t& place_data) { x.place(place_data); }
};

/// Measures the size that the object's control recommends (`RecommendedSize` maps X
/// to a record with width and height), each truncated to a whole unit; the placement
/// is forwarded.
template <class X, auto RecommendedSize>
struct measures_recommended_size {
    static void measure(X& x, brantel::extents_t& extents) {
        const auto size = std::invoke(RecommendedSize, x);
        SetMeasuredLengths(extents, TruncateToInt(size.width), TruncateToInt(size.height));
    }
    static void place(X& x, const brantel::place_data_t& place_data) { x.place(place_data); }
};

/// Measures the control's current local rectangle (`Control` maps X to the control),
/// each length rounded up to a whole unit; the placement is forwarded.
template <class X, auto Control>
struct measures_local_rect {
    static void measure(X& x, brantel::extents_t& extents) {
        const auto rect = (*std::invoke(Control, x)).UI_GetLocalRectF();
        SetMeasuredLengths(extents, RoundUpToInt(rect.width), RoundUpToInt(rect.height));
    }
    static void place(X& x, const brantel::place_data_t& place_data) { x.place(place_data); }
};

} // namespace placeable_rows

} // namespace qelmorrinvesp

#endif
