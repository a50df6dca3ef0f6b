#ifndef QELMORRINVESP_UI_VESPCONTROLLERWRAPPERS_H
#define QELMORRINVESP_UI_VESPCONTROLLERWRAPPERS_H

// Controller holders: how the binding reaches what edits a cell. A
// brantel::poly<brantel::controller> is told the cell's setter once (monitor) and the
// cell's enabled state on every change (enable).
//
// Two kinds are held:
// - a pointer to an adapter X, kept in the holder itself: monitor hands X::monitor a
//   converting function of X's value type (X::controller_value_type, or what
//   brantel::controller_value_type<X> is specialised to), enable calls X::enable; a class
//   whose holder enables in another way specialises brantel::controller_operations<X>
//   with one of the rows of qelmorrinvesp::controller_rows;
// - brantel::implementation::functions_as_controller<V, M, E>, two functions bound to one
//   adapter (make_functions_as_controller<V>), kept as a heap copy: monitor calls M with
//   the converting function, enable calls E.
//
// The converting function keeps its own copy of the setter and makes a regular value of
// what it is called with: int and float become double, std::string a string_t, any other
// type is held as it is. An empty setter raises std::bad_function_call at each call.

#include <qelmorrinvesp/CellSetter.h>
#include <qelmorrinvesp/UI_VespWrappers.h>

#include <brantel/any_regular.hpp>
#include <brantel/poly.hpp>
#include <brantel/string.hpp>

#include <functional>
#include <string>
#include <type_traits>
#include <utility>

namespace brantel {

struct poly_controller_interface : poly_copyable_interface {
    virtual void monitor(const cell_setter_t& setter) = 0;
    virtual void enable(bool enabled) = 0;
};

/// A value of type V as the regular value that a setter takes.
template <class V>
struct controller_value {
    static any_regular_t to_regular(const V& v) {
        if constexpr (std::is_same_v<V, any_regular_t>) return v;
        else if constexpr (std::is_same_v<V, int> || std::is_same_v<V, float>) return any_regular_t(static_cast<double>(v));
        else if constexpr (std::is_same_v<V, std::string>) return any_regular_t(string_t(v));
        else return constructor<any_regular_t>()(v);
    }
};

/// The setter of values of type V that a controller hands to what it wraps.
template <class V>
std::function<void(const V&)> make_converting_setter(const cell_setter_t& setter) {
    return [setter](const V& v) { setter(controller_value<V>::to_regular(v)); };
}

namespace implementation {
template <class S>
struct setter_value;
template <class R, class A>
struct setter_value<std::function<R(A)>> {
    using type = std::remove_cvref_t<A>;
};
} // namespace implementation

/// The value type of the setter that an adapter takes: V of the std::function<void(const
/// V&)> that its monitor takes. A class whose monitor is overloaded specialises this.
template <class X>
struct controller_value_type {
    using type = typename implementation::setter_value<typename implementation::member_parameter<decltype(&X::monitor)>::type>::type;
};

namespace implementation {

// The adapter's own monitor and enable.
template <class X>
struct forwarding_controller {
    using value_type = typename controller_value_type<X>::type;
    static void monitor(X& x, const cell_setter_t& setter) { x.monitor(make_converting_setter<value_type>(setter)); }
    static void enable(X& x, bool enabled) { x.enable(enabled); }
};

// Two functions bound to one adapter: M takes the setter of V values, E the enabled state.
template <class V, class M, class E>
struct functions_as_controller {
    using value_type = V;
    M monitor_m;
    E enable_m;
};

template <class T>
struct is_functions_as_controller : std::false_type {};
template <class V, class M, class E>
struct is_functions_as_controller<functions_as_controller<V, M, E>> : std::true_type {};

} // namespace implementation

/// How the pointer holders of one adapter class reach it.
template <class X>
struct controller_operations : implementation::forwarding_controller<X> {};

template <class V, class M, class E>
implementation::functions_as_controller<V, M, E> make_functions_as_controller(M monitor, E enable) {
    return {std::move(monitor), std::move(enable)};
}

template <class T>
struct poly_controller_instance : implementation::optimized_storage_type<T, poly_controller_interface> {
    using implementation::optimized_storage_type<T, poly_controller_interface>::optimized_storage_type;

    void monitor(const cell_setter_t& setter) override {
        if constexpr (std::is_pointer_v<T>) {
            controller_operations<std::remove_pointer_t<T>>::monitor(*this->get(), setter);
        } else {
            static_assert(implementation::is_functions_as_controller<T>::value, "a controller holds an adapter pointer or bound functions");
            this->get().monitor_m(make_converting_setter<typename T::value_type>(setter));
        }
    }
    void enable(bool enabled) override {
        if constexpr (std::is_pointer_v<T>) controller_operations<std::remove_pointer_t<T>>::enable(*this->get(), enabled);
        else this->get().enable_m(enabled);
    }
};

struct controller : poly_base<poly_controller_interface, poly_controller_instance> {
    template <class T>
    explicit controller(T x) : poly_base(std::move(x)) {}
    void monitor(const cell_setter_t& setter) { interface_ref().monitor(setter); }
    void enable(bool enabled) { interface_ref().enable(enabled); }
};

using poly_controller_t = poly<controller>;

} // namespace brantel

namespace qelmorrinvesp::controller_rows {

/// The enabled state is not followed.
template <class X>
struct enables_nothing : brantel::implementation::forwarding_controller<X> {
    static void enable(X&, bool) {}
};

/// The enabled state goes to the control node (`Control` maps X to it).
template <class X, auto Control>
struct enables_control : brantel::implementation::forwarding_controller<X> {
    static void enable(X& x, bool enabled) { (*std::invoke(Control, x)).UI_SetEnabled(enabled); }
};

/// The control is told it is disabled when the cell is not enabled.
template <class X, auto Control>
struct disables_control : brantel::implementation::forwarding_controller<X> {
    static void enable(X& x, bool enabled) { (*std::invoke(Control, x)).SetDisabled(!enabled); }
};

} // namespace qelmorrinvesp::controller_rows

#endif
