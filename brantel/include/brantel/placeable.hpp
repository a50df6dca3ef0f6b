#ifndef BRANTEL_PLACEABLE_HPP
#define BRANTEL_PLACEABLE_HPP

// What the layout engine lays out: anything that can be measured and placed, held
// in a poly<placeable>. A two-pass placeable also sets its vertical extents once it
// knows the width it was granted (wrapped text).

#include <brantel/extents.hpp>
#include <brantel/poly.hpp>

#include <type_traits>
#include <utility>

namespace brantel {

struct poly_placeable_interface : poly_copyable_interface {
    virtual void measure(extents_t& result) = 0;
    virtual void place(const place_data_t& place_data) = 0;
};

struct poly_placeable_twopass_interface : poly_placeable_interface {
    virtual void measure_vertical(extents_t& calculated_horizontal, const place_data_t& placed_horizontal) = 0;
};

// How the holders of one wrapped class reach it: each operation calls the class's
// member of the same name with the arguments unchanged. A class whose holder measures
// or places in its own way specialises this template; the specialisation must be
// visible wherever a holder of that class is made.
template <class X>
struct placeable_operations {
    static void measure(X& x, extents_t& result) { x.measure(result); }
    static void place(X& x, const place_data_t& place_data) { x.place(place_data); }
    static void measure_vertical(X& x, extents_t& calculated_horizontal, const place_data_t& placed_horizontal) {
        x.measure_vertical(calculated_horizontal, placed_horizontal);
    }
};

namespace implementation {

// Forwards to the held object, or to what a held pointer points at, through the
// operations of its class.
template <class T, class Interface>
struct placeable_instance_base : optimized_storage_type<T, Interface> {
    using optimized_storage_type<T, Interface>::optimized_storage_type;
    using object_type = std::remove_pointer_t<T>;
    using operations = placeable_operations<object_type>;

    void measure(extents_t& result) override { operations::measure(target(), result); }
    void place(const place_data_t& place_data) override { operations::place(target(), place_data); }

protected:
    object_type& target() {
        if constexpr (std::is_pointer_v<T>) return *this->get();
        else return this->get();
    }
};

} // namespace implementation

template <class T>
using poly_placeable_instance = implementation::placeable_instance_base<T, poly_placeable_interface>;

template <class T>
struct poly_placeable_twopass_instance : implementation::placeable_instance_base<T, poly_placeable_twopass_interface> {
    using implementation::placeable_instance_base<T, poly_placeable_twopass_interface>::placeable_instance_base;
    void measure_vertical(extents_t& calculated_horizontal, const place_data_t& placed_horizontal) override {
        using operations = typename poly_placeable_twopass_instance::operations;
        operations::measure_vertical(this->target(), calculated_horizontal, placed_horizontal);
    }
};

struct placeable : poly_base<poly_placeable_interface, poly_placeable_instance> {
    template <class T>
    explicit placeable(T x) : poly_base(std::move(x)) {}
    void measure(extents_t& result) { interface_ref().measure(result); }
    void place(const place_data_t& place_data) { interface_ref().place(place_data); }
};

// Viewed as a poly<placeable> with poly_cast when handed to the engine.
struct placeable_twopass : poly_base<poly_placeable_twopass_interface, poly_placeable_twopass_instance> {
    template <class T>
    explicit placeable_twopass(T x) : poly_base(std::move(x)) {}
    void measure(extents_t& result) { interface_ref().measure(result); }
    void place(const place_data_t& place_data) { interface_ref().place(place_data); }
    void measure_vertical(extents_t& calculated_horizontal, const place_data_t& placed_horizontal) {
        interface_ref().measure_vertical(calculated_horizontal, placed_horizontal);
    }
};

using poly_placeable_t = poly<placeable>;
using poly_placeable_twopass_t = poly<placeable_twopass>;

} // namespace brantel

#endif
