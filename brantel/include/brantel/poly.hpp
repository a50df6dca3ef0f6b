// poly<I>: a value-like holder of any object that implements interface I.
//
// The holder's storage holds one instance object: its table of virtual
// operations and one word. Every instance offers, in this order, the copyable
// operations common to all holders (clone, move_clone, cast, cast const,
// type_info, assign, exchange, destructor) and then the operations of I, which
// it forwards to the held object.
//
// The word is the held object itself when that is a plain pointer (local
// storage) and otherwise the address of a heap copy (remote storage), so
// swapping two holders never copies the held objects.
//
// Defining an interface, for example something that can be placed:
//
//     struct poly_placeable_interface : poly_copyable_interface {
//         virtual void place(const place_data_t&) = 0;
//     };
//     template <class T>
//     struct poly_placeable_instance : implementation::optimized_storage_type<T, poly_placeable_interface> {
//         using implementation::optimized_storage_type<T, poly_placeable_interface>::optimized_storage_type;
//         void place(const place_data_t& p) override { this->get().place(p); }
//     };
//     struct placeable : poly_base<poly_placeable_interface, poly_placeable_instance> {
//         template <class T>
//         explicit placeable(T x) : poly_base(std::move(x)) {}
//         void place(const place_data_t& p) { interface_ref().place(p); }
//     };
//     using poly_placeable = poly<placeable>;
//
// An interface that extends another derives its interface from the other's
// interface and its instance from the other's instance; poly_cast then views a
// holder of the extended interface as a holder of the base one.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <new>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include <brantel/any_regular.hpp>
#include <brantel/typeinfo.hpp>

namespace brantel {

struct poly_copyable_interface {
    virtual void clone(void* storage) const = 0;           // a copy of this instance in raw storage
    virtual void move_clone(void* storage) noexcept = 0;   // a new instance taking over the held object
    virtual void* cast() noexcept = 0;                     // the address of the held object
    virtual const void* cast() const noexcept = 0;
    virtual const std::type_info& type_info() const noexcept = 0; // of the held type
    virtual void assign(const poly_copyable_interface& x) = 0;    // same held type: becomes a copy
    virtual void exchange(poly_copyable_interface& x) noexcept = 0; // same held type: swaps the words
    virtual ~poly_copyable_interface() = default;
};

namespace implementation {

// The held object is the word itself.
template <class T, class I>
struct poly_state_local : I {
    static_assert(sizeof(T) <= sizeof(void*) && std::is_trivially_copyable_v<T>, "local storage holds one plain word");
    using value_type = T;

    explicit poly_state_local(T x) noexcept : value_m(x) {}

    T& get() noexcept { return value_m; }
    const T& get() const noexcept { return value_m; }

    void* cast() noexcept override { return &value_m; }
    const void* cast() const noexcept override { return &value_m; }
    const std::type_info& type_info() const noexcept override { return typeid(T); }
    void assign(const poly_copyable_interface& x) override { value_m = static_cast<const poly_state_local&>(x).value_m; }
    void exchange(poly_copyable_interface& x) noexcept override {
        std::swap(value_m, static_cast<poly_state_local&>(x).value_m);
    }

    T value_m;
};

// The word points to a heap copy of the held object, which the instance owns;
// null once the holder has been moved from.
template <class T, class I>
struct poly_state_remote : I {
    using value_type = T;

    explicit poly_state_remote(T x) : value_ptr_m(new T(std::move(x))) {}
    poly_state_remote(const poly_state_remote& x) : value_ptr_m(new T(x.get())) {}
    poly_state_remote(poly_state_remote&& x) noexcept : value_ptr_m(std::exchange(x.value_ptr_m, nullptr)) {}
    poly_state_remote& operator=(const poly_state_remote&) = delete;
    ~poly_state_remote() override { delete value_ptr_m; }

    T& get() noexcept { return *value_ptr_m; }
    const T& get() const noexcept { return *value_ptr_m; }

    void* cast() noexcept override { return value_ptr_m; }
    const void* cast() const noexcept override { return value_ptr_m; }
    const std::type_info& type_info() const noexcept override { return typeid(T); }
    // Into the existing copy where T can be assigned; a T that cannot (a bound lambda)
    // is copied into a new block before the old one goes.
    void assign(const poly_copyable_interface& x) override {
        const T& source = static_cast<const poly_state_remote&>(x).get();
        if constexpr (std::is_copy_assignable_v<T>) {
            if (value_ptr_m) {
                *value_ptr_m = source;
                return;
            }
        }
        T* copy = new T(source);
        delete value_ptr_m;
        value_ptr_m = copy;
    }
    void exchange(poly_copyable_interface& x) noexcept override {
        std::swap(value_ptr_m, static_cast<poly_state_remote&>(x).value_ptr_m);
    }

    T* value_ptr_m;
};

// Plain pointers are held locally, everything else remotely.
template <class T, class I>
using optimized_storage_type =
    std::conditional_t<std::is_pointer_v<T>, poly_state_local<T, I>, poly_state_remote<T, I>>;

// The most derived class of every instance: adds clone and move_clone.
template <class J>
struct poly_instance final : J {
    using J::J;
    poly_instance(const poly_instance&) = default;
    poly_instance(poly_instance&&) noexcept = default;

    void clone(void* storage) const override { ::new (storage) poly_instance(*this); }
    void move_clone(void* storage) noexcept override { ::new (storage) poly_instance(std::move(*this)); }
};

} // namespace implementation

// The storage of a holder and its common operations; an interface's holder
// class derives from it and adds the interface's operations.
template <class Interface, template <class> class Instance>
class poly_base {
public:
    using interface_type = Interface;

    template <class T, class = std::enable_if_t<!std::is_base_of_v<poly_base, std::decay_t<T>>>>
    explicit poly_base(T x) {
        using instance_t = implementation::poly_instance<Instance<T>>;
        static_assert(sizeof(instance_t) <= sizeof(storage_m), "an instance is its table and one word");
        ::new (static_cast<void*>(storage_m)) instance_t(std::move(x));
    }
    poly_base(const poly_base& x) { x.interface_ref().clone(storage_m); }
    poly_base(poly_base&& x) noexcept { x.interface_ref().move_clone(storage_m); }

    poly_base& operator=(const poly_base& x) {
        if (type_info() == x.type_info()) {
            interface_ref().assign(x.interface_ref());
        } else {
            poly_base copy(x);
            swap(*this, copy);
        }
        return *this;
    }
    poly_base& operator=(poly_base&& x) noexcept {
        if (this != &x) {
            destroy();
            x.interface_ref().move_clone(storage_m);
        }
        return *this;
    }

    ~poly_base() { destroy(); }

    // Same held type: the words are exchanged; otherwise three moves through
    // a temporary. The held objects themselves are never copied.
    friend void swap(poly_base& a, poly_base& b) noexcept {
        if (a.type_info() == b.type_info()) {
            a.interface_ref().exchange(b.interface_ref());
            return;
        }
        alignas(void*) unsigned char tmp[sizeof(storage_m)];
        a.interface_ref().move_clone(tmp);
        a.destroy();
        b.interface_ref().move_clone(a.storage_m);
        b.destroy();
        auto& t = *std::launder(reinterpret_cast<Interface*>(tmp));
        t.move_clone(b.storage_m);
        t.~Interface();
    }

    const std::type_info& type_info() const noexcept { return interface_ref().type_info(); }

    // The held object; bad_cast (held -> requested) when it is not a T.
    template <class T>
    T& cast() {
        if (type_info() != typeid(T)) throw bad_cast(type_info(), typeid(T));
        return *static_cast<T*>(interface_ref().cast());
    }
    template <class T>
    const T& cast() const {
        if (type_info() != typeid(T)) throw bad_cast(type_info(), typeid(T));
        return *static_cast<const T*>(interface_ref().cast());
    }

    Interface& interface_ref() noexcept { return *std::launder(reinterpret_cast<Interface*>(storage_m)); }
    const Interface& interface_ref() const noexcept {
        return *std::launder(reinterpret_cast<const Interface*>(storage_m));
    }

private:
    void destroy() noexcept { interface_ref().~Interface(); }

    alignas(void*) unsigned char storage_m[2 * sizeof(void*)];
};

// The holder of an interface class I (derived from poly_base).
template <class I>
class poly : public I {
public:
    template <class T, class = std::enable_if_t<!std::is_base_of_v<typename I::interface_type, std::decay_t<T>> &&
                                                !std::is_base_of_v<I, std::decay_t<T>>>>
    explicit poly(T x) : I(std::move(x)) {}
    poly(const poly&) = default;
    poly(poly&&) noexcept = default;
    poly& operator=(const poly&) = default;
    poly& operator=(poly&&) noexcept = default;
};

namespace implementation {
template <class Target>
using poly_target_interface = typename std::remove_cv_t<Target>::interface_type;
} // namespace implementation

// The same holder viewed as a holder of interface J, when the held instance
// implements J; otherwise bad_cast from the type of poly<I> to that of poly<J>.
template <class Result, class I>
std::enable_if_t<std::is_reference_v<Result>, Result> poly_cast(poly<I>& x) {
    using target = std::remove_reference_t<Result>;
    using target_interface = implementation::poly_target_interface<target>;
    if (!dynamic_cast<const target_interface*>(&x.interface_ref()))
        throw bad_cast(typeid(poly<I>), typeid(std::remove_cv_t<target>));
    return reinterpret_cast<Result>(x);
}
// The pointer form: null when the held instance does not implement J.
template <class Result, class I>
std::enable_if_t<std::is_pointer_v<Result>, Result> poly_cast(poly<I>* x) noexcept {
    using target = std::remove_pointer_t<Result>;
    using target_interface = implementation::poly_target_interface<target>;
    if (!x || !dynamic_cast<const target_interface*>(&x->interface_ref())) return nullptr;
    return reinterpret_cast<Result>(x);
}

namespace implementation {

// The view that a function of one parameter of type T makes: display reads
// the value as a T (bad_cast escapes) and calls the function; with
// T = any_regular_t the value is passed unchanged.
template <class T, class F>
struct function_as_view {
    explicit function_as_view(F f) : function_m(std::move(f)) {}
    void display(const any_regular_t& value) {
        if constexpr (std::is_same_v<T, any_regular_t>) function_m(value);
        else function_m(value.cast<T>());
    }
    F function_m;
};

} // namespace implementation

template <class T, class F>
implementation::function_as_view<T, F> make_function_as_view(F f) {
    return implementation::function_as_view<T, F>(std::move(f));
}

} // namespace brantel
