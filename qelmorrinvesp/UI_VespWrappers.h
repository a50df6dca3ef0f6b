#ifndef QELMORRINVESP_UI_VESPWRAPPERS_H
#define QELMORRINVESP_UI_VESPWRAPPERS_H

// The holders through which the layout engine, the sheets, the key registry and the
// sequence lists reach the bridge's objects without knowing their types.
//
// Every holder is a brantel::poly<I>: a pointer is kept inside the holder itself, any
// other wrapped value (a reference wrapper, a bound function) as a heap copy that the
// holder owns. No holder owns what it points or refers to. The holders that a view
// keeps on the heap are deleted by the view's clean-up list.

#include <brantel/assemblage.hpp>
#include <brantel/placeable.hpp>
#include <brantel/poly.hpp>

#include <cmath>
#include <memory>
#include <type_traits>
#include <utility>

namespace brantel::implementation {

// The parameter type of a member function of one parameter, without reference and const.
template <class F>
struct member_parameter;
template <class C, class R, class A>
struct member_parameter<R (C::*)(A)> {
    using type = std::remove_cvref_t<A>;
};
template <class C, class R, class A>
struct member_parameter<R (C::*)(A) const> : member_parameter<R (C::*)(A)> {};
template <class C, class R, class A>
struct member_parameter<R (C::*)(A) noexcept> : member_parameter<R (C::*)(A)> {};
template <class C, class R, class A>
struct member_parameter<R (C::*)(A) const noexcept> : member_parameter<R (C::*)(A)> {};

} // namespace brantel::implementation

namespace qelmorrinvesp {

/// A new heap holder of type H over `x`, deleted when `cleanups` runs. Nothing is
/// left behind when the registration fails.
template <class H, class T>
H* NewHolder(brantel::assemblage_t& cleanups, T x) {
    auto holder = std::make_unique<H>(std::move(x));
    brantel::assemblage_cleanup_ptr(cleanups, holder.get());
    return holder.release();
}

/// A two-pass placeable holder seen as the plain placeable holder that the layout
/// engine takes; the engine finds the second pass again by the holder's interface.
inline brantel::poly<brantel::placeable>& AsPlaceable(brantel::poly<brantel::placeable_twopass>& holder) {
    return brantel::poly_cast<brantel::poly<brantel::placeable>&>(holder);
}
inline brantel::poly<brantel::placeable>& AsPlaceable(brantel::poly<brantel::placeable>& holder) { return holder; }

/// `x` truncated toward zero (2.9 gives 2, -2.9 gives -2); NaN gives 0 and what lies
/// beyond the range of int its nearest end.
inline int TruncateToInt(double x) { return brantel::implementation::truncate_toward_zero<int>(x); }

/// `x` rounded up (20.1 gives 21), saturated alike.
inline int RoundUpToInt(double x) { return brantel::implementation::truncate_toward_zero<int>(std::ceil(x)); }

/// a + b, saturated at the ends of int instead of overflowing.
inline int SaturatingAdd(int a, int b) { return TruncateToInt(static_cast<double>(a) + static_cast<double>(b)); }

} // namespace qelmorrinvesp

#endif
