#ifndef QELMORRINVESP_CONTROLS_SEQUENCEMODEL_H
#define QELMORRINVESP_CONTROLS_SEQUENCEMODEL_H

// The sequence protocol's value types and interfaces.
//
// A sequence is an ordered list of values owned by one model and shown by any number
// of views. Every element is named by a sequence_key for its whole life; element values
// travel as copy_on_write handles, so views never copy them. Three interfaces, each held
// in a poly<> holder:
//   model       (poly<sequence_model_base<T>>)   push_back, set, insert_set, insert, erase, clear
//   view        (poly<sequence_view<T>>)         refresh, extend, extend_set, erase, clear
//   controller  (poly<sequence_controller<T>>)   monitor(model holder)
// The holders' instances forward every operation to the held object, which may be the
// object itself, a pointer to it or a std::reference_wrapper of it. A holder never owns
// an object it refers to.
//
// In this system T is always brantel::any_regular_t.

#include <brantel/any_regular.hpp>
#include <brantel/poly.hpp>
#include <brantel/typeinfo.hpp>
#include <brantel/vector.hpp>

#include <atomic>
#include <cstddef>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

namespace brantel {

/**************************************************************************************************/
// copy_on_write: a shared, reference-counted handle to one value.
//
// One pointer to a block (counter, allocator table, value), or null. Copying a handle
// adds a reference, the last release destroys the value through the table that made
// the block. The counter is changed with atomic operations. A null handle (default
// constructed, or moved from) reads as a default value.

template <class T>
class copy_on_write {
    struct block_t {
        template <class U>
        block_t(const allocator_table_t& t, U&& x) : count(1), table(&t), value(std::forward<U>(x)) {}
        std::atomic<std::size_t> count;
        const allocator_table_t* table;
        T value;
    };

public:
    using value_type = T;

    copy_on_write() noexcept = default;
    explicit copy_on_write(const T& x, const allocator_table_t& table = default_allocator_table)
        : block_m(make_block(table, x)) {}
    explicit copy_on_write(T&& x, const allocator_table_t& table = default_allocator_table)
        : block_m(make_block(table, std::move(x))) {}

    copy_on_write(const copy_on_write& x) noexcept : block_m(x.block_m) {
        if (block_m) block_m->count.fetch_add(1, std::memory_order_relaxed);
    }
    copy_on_write(copy_on_write&& x) noexcept : block_m(std::exchange(x.block_m, nullptr)) {}
    copy_on_write& operator=(const copy_on_write& x) noexcept {
        copy_on_write(x).swap(*this);
        return *this;
    }
    copy_on_write& operator=(copy_on_write&& x) noexcept {
        copy_on_write(std::move(x)).swap(*this);
        return *this;
    }
    ~copy_on_write() { release(block_m); }

    void swap(copy_on_write& x) noexcept { std::swap(block_m, x.block_m); }
    friend void swap(copy_on_write& a, copy_on_write& b) noexcept { a.swap(b); }

    const T& read() const noexcept { return block_m ? block_m->value : default_value(); }
    const T& operator*() const noexcept { return read(); }
    const T* operator->() const noexcept { return &read(); }

    // The number of handles sharing the value (0 for a null handle).
    std::size_t use_count() const noexcept { return block_m ? block_m->count.load(std::memory_order_relaxed) : 0; }
    // True when both handles share one value (or both are null).
    bool identity(const copy_on_write& x) const noexcept { return block_m == x.block_m; }

    friend bool operator==(const copy_on_write& a, const copy_on_write& b) {
        return a.identity(b) || a.read() == b.read();
    }
    friend bool operator!=(const copy_on_write& a, const copy_on_write& b) { return !(a == b); }

private:
    template <class U>
    static block_t* make_block(const allocator_table_t& table, U&& x) {
        void* storage = table.allocate(sizeof(block_t));
        if (!storage) throw std::bad_alloc();
        try {
            return ::new (storage) block_t(table, std::forward<U>(x));
        } catch (...) {
            table.deallocate(storage);
            throw;
        }
    }
    static void release(block_t* block) noexcept {
        if (!block || block->count.fetch_sub(1, std::memory_order_acq_rel) != 1) return;
        const allocator_table_t* table = block->table;
        block->~block_t();
        table->deallocate(block);
    }
    static const T& default_value() noexcept {
        static const T value{};
        return value;
    }

    block_t* block_m = nullptr;
};

/**************************************************************************************************/
// sequence_key: names one element of one model for the element's whole life.
//
// The key is the address of the model's handle of that element, so a live key reads the
// element's current value. The default key is the null key: it names no element and,
// used as "before", means the end of the sequence. Two keys are equal exactly when they
// name the same element. A key outlives nothing: once its element is erased (or the
// model cleared or destroyed) it must not be read, and a later element may get an
// equal key.

template <class T>
class sequence_key {
public:
    using value_type = T;

    constexpr sequence_key() noexcept = default;
    constexpr explicit sequence_key(const copy_on_write<T>* handle) noexcept : handle_m(handle) {}

    constexpr bool is_null() const noexcept { return handle_m == nullptr; }
    constexpr explicit operator bool() const noexcept { return handle_m != nullptr; }

    // The element's handle and value; only for a live, non-null key.
    const copy_on_write<T>& handle() const noexcept { return *handle_m; }
    const T& value() const noexcept { return handle_m->read(); }

    constexpr const copy_on_write<T>* address() const noexcept { return handle_m; }

    friend constexpr bool operator==(sequence_key a, sequence_key b) noexcept { return a.handle_m == b.handle_m; }
    friend constexpr bool operator!=(sequence_key a, sequence_key b) noexcept { return a.handle_m != b.handle_m; }

private:
    const copy_on_write<T>* handle_m = nullptr;
};

// A set of keys, in order: its own regular type, distinct from array_t.
template <class T>
using sequence_key_set = vector<sequence_key<T>>;

namespace implementation {
template <class T>
struct type_record<sequence_key<T>> {
    static constexpr type_info_t value{nullptr, "sequence_key:version_0:brantel", type_parameters<T>::value};
};
template <class T>
struct type_record<copy_on_write<T>> {
    static constexpr type_info_t value{nullptr, "copy_on_write:version_1:brantel", type_parameters<T>::value};
};

// What an instance's word stands for: the object itself, a pointer to it or a
// std::reference_wrapper of it.
template <class W>
struct is_reference_wrapper : std::false_type {};
template <class U>
struct is_reference_wrapper<std::reference_wrapper<U>> : std::true_type {};

template <class W>
auto& sequence_target(W& word) noexcept {
    if constexpr (std::is_pointer_v<W>) return *word;
    else if constexpr (is_reference_wrapper<W>::value) return word.get();
    else return word;
}
} // namespace implementation

/**************************************************************************************************/
// The model interface: what a model does with changes.

template <class T>
struct poly_sequence_model_interface : poly_copyable_interface {
    using value_type = T;
    using key_type = sequence_key<T>;
    using key_set_type = sequence_key_set<T>;

    virtual void push_back(const T& value) = 0;
    virtual void set(key_type key, const T& value) = 0;
    virtual void insert_set(key_type before, const vector<T>& values) = 0;
    virtual void insert(key_type before, const T& value) = 0;
    virtual void erase(const key_set_type& keys) = 0;
    virtual void clear() = 0;
};

template <class T>
struct poly_sequence_model_instance {
    template <class U>
    struct type : implementation::optimized_storage_type<U, poly_sequence_model_interface<T>> {
        using base_t = implementation::optimized_storage_type<U, poly_sequence_model_interface<T>>;
        using typename poly_sequence_model_interface<T>::key_type;
        using typename poly_sequence_model_interface<T>::key_set_type;
        using base_t::base_t;

        void push_back(const T& value) override { target().push_back(value); }
        void set(key_type key, const T& value) override { target().set(key, value); }
        void insert_set(key_type before, const vector<T>& values) override { target().insert_set(before, values); }
        void insert(key_type before, const T& value) override { target().insert(before, value); }
        void erase(const key_set_type& keys) override { target().erase(keys); }
        void clear() override { target().clear(); }

    private:
        auto& target() { return implementation::sequence_target(this->get()); }
    };
};

template <class T>
struct sequence_model_base
    : poly_base<poly_sequence_model_interface<T>, poly_sequence_model_instance<T>::template type> {
    using base_t = poly_base<poly_sequence_model_interface<T>, poly_sequence_model_instance<T>::template type>;
    using key_type = sequence_key<T>;
    using key_set_type = sequence_key_set<T>;

    template <class U>
    explicit sequence_model_base(U x) : base_t(std::move(x)) {}

    void push_back(const T& value) { this->interface_ref().push_back(value); }
    void set(key_type key, const T& value) { this->interface_ref().set(key, value); }
    void insert_set(key_type before, const vector<T>& values) { this->interface_ref().insert_set(before, values); }
    void insert(key_type before, const T& value) { this->interface_ref().insert(before, value); }
    void erase(const key_set_type& keys) { this->interface_ref().erase(keys); }
    void clear() { this->interface_ref().clear(); }
};

/**************************************************************************************************/
// The view interface: what a view is told about changes. Values arrive as shared handles.

template <class T>
struct poly_sequence_view_interface : poly_copyable_interface {
    using value_type = T;
    using key_type = sequence_key<T>;
    using key_set_type = sequence_key_set<T>;
    using cow_value_type = copy_on_write<T>;

    virtual void refresh(key_type key, cow_value_type value) = 0;
    virtual void extend(key_type before, key_type key, cow_value_type value) = 0;
    virtual void extend_set(key_type before, const key_set_type& keys) = 0;
    virtual void erase(const key_set_type& keys) = 0;
    virtual void clear() = 0;
};

template <class T>
struct poly_sequence_view_instance {
    template <class U>
    struct type : implementation::optimized_storage_type<U, poly_sequence_view_interface<T>> {
        using base_t = implementation::optimized_storage_type<U, poly_sequence_view_interface<T>>;
        using typename poly_sequence_view_interface<T>::key_type;
        using typename poly_sequence_view_interface<T>::key_set_type;
        using typename poly_sequence_view_interface<T>::cow_value_type;
        using base_t::base_t;

        void refresh(key_type key, cow_value_type value) override { target().refresh(key, std::move(value)); }
        void extend(key_type before, key_type key, cow_value_type value) override {
            target().extend(before, key, std::move(value));
        }
        void extend_set(key_type before, const key_set_type& keys) override { target().extend_set(before, keys); }
        void erase(const key_set_type& keys) override { target().erase(keys); }
        void clear() override { target().clear(); }

    private:
        auto& target() { return implementation::sequence_target(this->get()); }
    };
};

template <class T>
struct sequence_view : poly_base<poly_sequence_view_interface<T>, poly_sequence_view_instance<T>::template type> {
    using base_t = poly_base<poly_sequence_view_interface<T>, poly_sequence_view_instance<T>::template type>;
    using key_type = sequence_key<T>;
    using key_set_type = sequence_key_set<T>;
    using cow_value_type = copy_on_write<T>;

    template <class U>
    explicit sequence_view(U x) : base_t(std::move(x)) {}

    void refresh(key_type key, cow_value_type value) { this->interface_ref().refresh(key, std::move(value)); }
    void extend(key_type before, key_type key, cow_value_type value) {
        this->interface_ref().extend(before, key, std::move(value));
    }
    void extend_set(key_type before, const key_set_type& keys) { this->interface_ref().extend_set(before, keys); }
    void erase(const key_set_type& keys) { this->interface_ref().erase(keys); }
    void clear() { this->interface_ref().clear(); }
};

/**************************************************************************************************/
// The controller interface: a controller is handed the model it is to drive, and keeps
// the reference.

template <class T>
struct poly_sequence_controller_interface : poly_copyable_interface {
    using value_type = T;
    using model_type = poly<sequence_model_base<T>>;

    virtual void monitor(model_type& model) = 0;
};

template <class T>
struct poly_sequence_controller_instance {
    template <class U>
    struct type : implementation::optimized_storage_type<U, poly_sequence_controller_interface<T>> {
        using base_t = implementation::optimized_storage_type<U, poly_sequence_controller_interface<T>>;
        using typename poly_sequence_controller_interface<T>::model_type;
        using base_t::base_t;

        void monitor(model_type& model) override { implementation::sequence_target(this->get()).monitor(model); }
    };
};

template <class T>
struct sequence_controller
    : poly_base<poly_sequence_controller_interface<T>, poly_sequence_controller_instance<T>::template type> {
    using base_t = poly_base<poly_sequence_controller_interface<T>, poly_sequence_controller_instance<T>::template type>;
    using model_type = poly<sequence_model_base<T>>;

    template <class U>
    explicit sequence_controller(U x) : base_t(std::move(x)) {}

    void monitor(model_type& model) { this->interface_ref().monitor(model); }
};

} // namespace brantel

#endif
