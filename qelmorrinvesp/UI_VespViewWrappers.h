#ifndef QELMORRINVESP_UI_VESPVIEWWRAPPERS_H
#define QELMORRINVESP_UI_VESPVIEWWRAPPERS_H

// View holders: what a cell's value monitor calls to show the cell's value.
//
// A brantel::poly<brantel::view> is made from a std::reference_wrapper to a view object
// (an adapter, or another view holder) or from a function view
// (brantel::make_function_as_view). It always keeps one heap copy of what it was made
// from, and never owns the object referred to. display reads the value as the model
// type of the object (the parameter of its display) and calls the display with the
// reading:
//
//   model type        the value must hold     the object receives
//   any_regular_t     anything                the value unchanged
//   bool, double      that type               the held value
//   int               double                  truncated toward zero (NaN 0, saturated)
//   float             double                  the nearest float
//   std::string       string_t                a temporary copy of its characters
//   name_t, array_t, dictionary_t, and the bridge's value types: that type, by reference
//   void              anything                nothing: the object shows nothing
//
// A value of another type raises brantel::bad_cast before the object is reached.

#include <qelmorrinvesp/UI_VespWrappers.h>

#include <brantel/any_regular.hpp>
#include <brantel/poly.hpp>

#include <functional>
#include <type_traits>
#include <utility>

namespace brantel {

struct poly_view_interface : poly_copyable_interface {
    virtual void display(const any_regular_t& value) = 0;
};

namespace implementation {

template <class X>
struct deduced_view_model_type {
    static_assert(requires { &X::display; },
                  "a view object has one display member; otherwise specialise brantel::view_model_type "
                  "(void for an object that shows nothing)");
    using type = typename member_parameter<decltype(&X::display)>::type;
};

} // namespace implementation

/// The type in which a view object takes a cell's value: the parameter of its display.
/// A class whose display is overloaded specialises this, and so does one that shows
/// nothing (with void).
template <class X>
struct view_model_type {
    using type = typename implementation::deduced_view_model_type<X>::type;
};
// A function view reads the value itself.
template <class V, class F>
struct view_model_type<implementation::function_as_view<V, F>> {
    using type = any_regular_t;
};

namespace implementation {

template <class T>
struct is_std_reference_wrapper : std::false_type {};
template <class U>
struct is_std_reference_wrapper<std::reference_wrapper<U>> : std::true_type {};

// The object behind a held reference, else the held object itself.
template <class T>
decltype(auto) referred_object(T& held) {
    if constexpr (is_std_reference_wrapper<T>::value) return (held.get());
    else return (held);
}

template <class X>
void display_as_model_type(X& x, const any_regular_t& value) {
    using model_type = typename view_model_type<std::remove_cv_t<X>>::type;
    if constexpr (std::is_void_v<model_type>) {
        (void)x;
        (void)value;
    } else if constexpr (std::is_same_v<model_type, any_regular_t>) {
        x.display(value);
    } else {
        x.display(value.cast<model_type>());
    }
}

} // namespace implementation

/// Every view holder keeps a heap copy, whatever it was made from.
template <class T>
struct poly_view_instance : implementation::poly_state_remote<T, poly_view_interface> {
    using implementation::poly_state_remote<T, poly_view_interface>::poly_state_remote;
    void display(const any_regular_t& value) override {
        implementation::display_as_model_type(implementation::referred_object(this->get()), value);
    }
};

struct view : poly_base<poly_view_interface, poly_view_instance> {
    template <class T>
    explicit view(T x) : poly_base(std::move(x)) {}
    void display(const any_regular_t& value) { interface_ref().display(value); }
};

using poly_view_t = poly<view>;

} // namespace brantel

#endif
