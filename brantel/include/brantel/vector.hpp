// The one-pointer vector of the value model.
//
// A vector is a handle of one pointer to a block, or null: a null handle is an
// empty vector with the default allocator, so an empty vector allocates
// nothing and fits the 8-byte slot of a regular value. The block holds a
// header (the allocator table that made it, the end of the elements, the end
// of the storage) followed by the elements. A block is always released through
// the table that made it, and regrowths use that same table; copies use it too,
// except the copies of an arena's blocks, which are made through the default
// table (see allocator_table_t).
//
// Growth: room for k more elements than the spare capacity allows reserves
// max(2 * size, size + k); reserve(n) never rounds up.
#pragma once

#include <brantel/config.hpp>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

namespace brantel {

// Two functions: allocate (bytes -> storage, or null) and deallocate.
//
// An arena's table sets `allocate_in` as well, and holds it at the arena's address
// (so that the function finds its arena from the table): its blocks come from
// `allocate_in`, their release is a no-op (the arena frees them all when it ends),
// and a copy of one of its blocks is made through the default table, so that the
// copy outlives the arena. The two functions above are then not called. An arena's
// blocks are aligned to 8 bytes (pointers, doubles and the value model's slots).
struct allocator_table_t {
    void* (*allocate)(std::size_t bytes) noexcept;
    void (*deallocate)(void* storage) noexcept;
    void* (*allocate_in)(const allocator_table_t& self, std::size_t bytes) noexcept = nullptr;

    bool is_arena() const noexcept { return allocate_in != nullptr; }
    void* get(std::size_t bytes) const noexcept { return allocate_in ? allocate_in(*this, bytes) : allocate(bytes); }
    void put(void* storage) const noexcept {
        if (!allocate_in) deallocate(storage);
    }
    // The table that a copy of a block of this table is made through.
    inline const allocator_table_t& copy_table() const noexcept;
};

namespace implementation {
inline void* default_allocate(std::size_t bytes) noexcept { return ::operator new(bytes, std::nothrow); }
inline void default_deallocate(void* storage) noexcept { ::operator delete(storage); }
} // namespace implementation

inline constexpr allocator_table_t default_allocator_table{&implementation::default_allocate,
                                                           &implementation::default_deallocate};

inline const allocator_table_t& allocator_table_t::copy_table() const noexcept {
    return allocate_in ? default_allocator_table : *this;
}

// An allocator whose whole state is a pointer to an allocator table.
template <class T>
class capture_allocator {
public:
    using value_type = T;

    constexpr capture_allocator() noexcept : table_m(&default_allocator_table) {}
    constexpr explicit capture_allocator(const allocator_table_t& table) noexcept : table_m(&table) {}
    template <class U>
    constexpr capture_allocator(const capture_allocator<U>& other) noexcept : table_m(&other.table()) {}

    T* allocate(std::size_t n) {
        void* p = table_m->get(n * sizeof(T));
        if (!p) throw std::bad_alloc();
        return static_cast<T*>(p);
    }
    void deallocate(T* p, std::size_t) noexcept { table_m->put(p); }

    constexpr const allocator_table_t& table() const noexcept { return *table_m; }

    template <class U>
    friend bool operator==(const capture_allocator& a, const capture_allocator<U>& b) noexcept {
        return &a.table() == &b.table();
    }

private:
    const allocator_table_t* table_m;
};

// Data a reader derives from a vector's elements and keeps with its block (a
// prepared form of them): published once by a const reader, freed through
// `release` with the block or on the first non-const access, never copied.
// Only blocks of regular values (token arrays) have room for one; the blocks of
// every other element type have no slot and never an attachment.
struct vector_attachment_t {
    void (*release)(vector_attachment_t* self) noexcept;
};

class any_regular_t;

namespace implementation {
struct vector_attachment_slot_t {
    std::atomic<vector_attachment_t*> attachment{nullptr};
};
struct vector_no_attachment_slot_t {};
} // namespace implementation

template <class T, class A = capture_allocator<T>>
class vector {
    static_assert(std::is_nothrow_move_constructible_v<T> && std::is_nothrow_move_assignable_v<T>,
                  "vector elements must move without throwing");

    static constexpr bool attachable_s = std::is_same_v<T, any_regular_t>;
    struct header_t : std::conditional_t<attachable_s, implementation::vector_attachment_slot_t,
                                         implementation::vector_no_attachment_slot_t> {
        header_t(const allocator_table_t* t, T* f, T* e) noexcept : table(t), finish(f), end_of_storage(e) {}
        const allocator_table_t* table;
        T* finish;
        T* end_of_storage;
    };
    static constexpr std::size_t offset_s = (sizeof(header_t) + alignof(T) - 1) / alignof(T) * alignof(T);

public:
    using value_type = T;
    using allocator_type = A;
    using size_type = std::size_t;
    using difference_type = std::ptrdiff_t;
    using reference = T&;
    using const_reference = const T&;
    using pointer = T*;
    using const_pointer = const T*;
    using iterator = T*;
    using const_iterator = const T*;

    vector() noexcept = default;
    // A vector with another than the default table keeps a block (for one
    // element) so that the handle keeps the table.
    explicit vector(const A& allocator) : header_m(allocate_block(allocator.table(), 0)) {}

    template <class I, class = typename std::iterator_traits<I>::iterator_category>
    vector(I first, I last, const A& allocator = A()) : header_m(allocate_block(allocator.table(), 0)) {
        insert(end(), first, last);
    }
    vector(std::initializer_list<T> init, const A& allocator = A()) : vector(init.begin(), init.end(), allocator) {}
    vector(size_type n, const T& value, const A& allocator = A()) : header_m(allocate_block(allocator.table(), 0)) {
        insert(end(), n, value);
    }

    // A block of exactly the source's size through the source's table (the default
    // table for an arena's block).
    vector(const vector& other) : vector(other, A(other.table().copy_table())) {}
    // A block of exactly the source's size through the allocator's table.
    vector(const vector& other, const A& allocator) : header_m(allocate_block(allocator.table(), other.size())) {
        if (!header_m) return;
        T* out = first_element();
        try {
            for (const T& x : other) {
                ::new (static_cast<void*>(out)) T(x);
                ++out;
            }
        } catch (...) {
            std::destroy(first_element(), out);
            release(header_m);
            throw;
        }
        header_m->finish = out;
    }
    vector(vector&& other) noexcept : header_m(std::exchange(other.header_m, nullptr)) {}

    vector& operator=(const vector& other) {
        if (this != &other) vector(other).swap(*this);
        return *this;
    }
    vector& operator=(vector&& other) noexcept {
        vector old(std::move(other));
        swap(old);
        return *this;
    }

    ~vector() { destroy_block(header_m); }

    void swap(vector& other) noexcept { std::swap(header_m, other.header_m); }
    friend void swap(vector& a, vector& b) noexcept { a.swap(b); }

    A get_allocator() const noexcept { return A(table()); }

    size_type size() const noexcept { return header_m ? static_cast<size_type>(header_m->finish - first_element()) : 0; }
    size_type capacity() const noexcept {
        return header_m ? static_cast<size_type>(header_m->end_of_storage - first_element()) : 0;
    }
    bool empty() const noexcept { return size() == 0; }

    iterator begin() noexcept {
        detach();
        return first_element();
    }
    iterator end() noexcept {
        detach();
        return header_m ? header_m->finish : nullptr;
    }
    const_iterator begin() const noexcept { return first_element(); }
    const_iterator end() const noexcept { return header_m ? header_m->finish : nullptr; }
    const_iterator cbegin() const noexcept { return begin(); }
    const_iterator cend() const noexcept { return end(); }

    // Unchecked: callers compare with size().
    T& operator[](size_type i) noexcept { return begin()[i]; }
    const T& operator[](size_type i) const noexcept { return first_element()[i]; }
    T& front() noexcept { return *begin(); }
    const T& front() const noexcept { return *begin(); }
    T& back() noexcept { return end()[-1]; }
    const T& back() const noexcept { return end()[-1]; }

    void reserve(size_type n) {
        detach();
        if (capacity() >= n) return;
        header_t* block = allocate_block(table(), n);
        T* out = reinterpret_cast<T*>(reinterpret_cast<char*>(block) + offset_s);
        for (T& x : *this) {
            ::new (static_cast<void*>(out)) T(std::move(x));
            ++out;
        }
        block->finish = out;
        destroy_block(std::exchange(header_m, block));
    }

    // With room at the end the element is built in place; otherwise the general
    // insertion regrows (and copes with x being an element of this vector).
    void push_back(const T& x) {
        detach();
        if (header_m && header_m->finish != header_m->end_of_storage) [[likely]] {
            ::new (static_cast<void*>(header_m->finish)) T(x);
            ++header_m->finish;
        } else {
            regrow_and_push(x);
        }
    }
    void push_back(T&& x) {
        detach();
        if (header_m && header_m->finish != header_m->end_of_storage) [[likely]] {
            ::new (static_cast<void*>(header_m->finish)) T(std::move(x));
            ++header_m->finish;
        } else {
            regrow_and_push(std::move(x));
        }
    }
    void pop_back() noexcept {
        detach();
        --header_m->finish;
        std::destroy_at(header_m->finish);
    }

    // Inserts before `position`; the result is the position just after the
    // inserted elements.
    iterator insert(const_iterator position, const T& x) {
        return insert_n(position, 1, [&](T* at, size_type) { ::new (static_cast<void*>(at)) T(x); });
    }
    iterator insert(const_iterator position, T&& x) {
        return insert_n(position, 1, [&](T* at, size_type) { ::new (static_cast<void*>(at)) T(std::move(x)); });
    }
    iterator insert(const_iterator position, size_type n, const T& x) {
        return insert_n(position, n, [&](T* at, size_type) { ::new (static_cast<void*>(at)) T(x); });
    }
    template <class I, class = typename std::iterator_traits<I>::iterator_category>
    iterator insert(const_iterator position, I first, I last) {
        static_assert(std::is_base_of_v<std::forward_iterator_tag, typename std::iterator_traits<I>::iterator_category>,
                      "inserting a range needs forward iterators");
        const auto n = static_cast<size_type>(std::distance(first, last));
        return insert_n(position, n, [&](T* at, size_type) {
            ::new (static_cast<void*>(at)) T(*first);
            ++first;
        });
    }
    // Appends a copy of [first, last).
    template <class I>
    void append(I first, I last) {
        insert(end(), first, last);
    }

    // The elements after `last` move down onto `first`; the tail is destroyed.
    iterator erase(const_iterator first, const_iterator last) noexcept {
        detach();
        T* f = const_cast<T*>(first);
        T* l = const_cast<T*>(last);
        if (f == l) return f;
        T* new_finish = std::move(l, end(), f);
        std::destroy(new_finish, end());
        header_m->finish = new_finish;
        return f;
    }
    iterator erase(const_iterator position) noexcept { return erase(position, position + 1); }

    // Moves every element of `from` to the end of this vector as its bytes, after
    // reserving exactly the room they need (as reserve(size() + from.size()) does);
    // `from` is left empty and keeps its room. Only for elements that may change their
    // address without their move constructor, which the caller vouches for (handles of
    // one pointer that do not know where they live). Nothing moves if the room cannot
    // be had.
    void append_relocated(vector& from) {
        if (from.empty()) return;
        const size_type n = from.size();
        reserve(size() + n);
        from.detach();
        std::memcpy(static_cast<void*>(header_m->finish), static_cast<const void*>(from.first_element()),
                    n * sizeof(T));
        header_m->finish += n;
        from.header_m->finish = from.first_element();
    }

    void clear() noexcept {
        if (!header_m) return;
        detach();
        std::destroy(begin(), end());
        header_m->finish = first_element();
    }

    // The attachment published with this block, or null.
    const vector_attachment_t* attachment() const noexcept {
        if constexpr (attachable_s) return header_m ? header_m->attachment.load(std::memory_order_acquire) : nullptr;
        else return nullptr;
    }
    // Publishes `a` (which the caller made from the elements) unless another
    // reader published one first; answers the one that stays, or null when the
    // vector has no block. The block takes over `a` only when it is answered.
    const vector_attachment_t* attach(vector_attachment_t* a) const noexcept
        requires attachable_s
    {
        if (!header_m) return nullptr;
        vector_attachment_t* expected = nullptr;
        if (header_m->attachment.compare_exchange_strong(expected, a, std::memory_order_acq_rel,
                                                         std::memory_order_acquire))
            return a;
        return expected;
    }

    friend bool operator==(const vector& a, const vector& b) {
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
    }
    friend bool operator!=(const vector& a, const vector& b) { return !(a == b); }

private:
    const allocator_table_t& table() const noexcept { return header_m ? *header_m->table : default_allocator_table; }

    T* first_element() const noexcept {
        return header_m ? reinterpret_cast<T*>(reinterpret_cast<char*>(header_m) + offset_s) : nullptr;
    }

    // n = 0 with the default table gives no block; with another table a block
    // for one element, so that the handle keeps the table.
    static header_t* allocate_block(const allocator_table_t& table, size_type n) {
        if (n == 0) {
            if (&table == &default_allocator_table) return nullptr;
            n = 1;
        }
        void* storage = table.get(offset_s + n * sizeof(T));
        if (!storage) throw std::bad_alloc();
        T* first = reinterpret_cast<T*>(static_cast<char*>(storage) + offset_s);
        return ::new (storage) header_t{&table, first, first + n};
    }
    static void release(header_t* block) noexcept {
        if (block) block->table->put(block);
    }
    static void destroy_block(header_t* block) noexcept {
        if (!block) return;
        if constexpr (attachable_s)
            if (vector_attachment_t* a = block->attachment.load(std::memory_order_acquire)) a->release(a);
        std::destroy(reinterpret_cast<T*>(reinterpret_cast<char*>(block) + offset_s), block->finish);
        release(block);
    }

    // Any non-const access may change the elements: the attachment goes. A
    // non-const access is exclusive, so no reader can be using it.
    void detach() noexcept {
        if constexpr (attachable_s) {
            if (!header_m) [[unlikely]]
                return;
            if (vector_attachment_t* a = header_m->attachment.load(std::memory_order_relaxed)) [[unlikely]] {
                header_m->attachment.store(nullptr, std::memory_order_relaxed);
                a->release(a);
            }
        }
    }

    // The full-vector paths of push_back, kept out of line so that the common path
    // stays small enough to inline.
    BRANTEL_NOINLINE void regrow_and_push(const T& x) {
        insert_n(end(), 1, [&](T* at, size_type) { ::new (static_cast<void*>(at)) T(x); });
    }
    BRANTEL_NOINLINE void regrow_and_push(T&& x) {
        insert_n(end(), 1, [&](T* at, size_type) { ::new (static_cast<void*>(at)) T(std::move(x)); });
    }

    // Makes room for n elements before `position` and builds them with
    // make(address, index). The new elements are built before any existing
    // element moves, so a throwing copy leaves the vector as it was (and a
    // source range inside this vector stays valid while it is read).
    template <class Make>
    iterator insert_n(const_iterator position, size_type n, Make&& make) {
        const auto index = static_cast<size_type>(position - begin());
        if (n == 0) return begin() + index;
        const size_type old_size = size();
        if (capacity() - old_size < n) {
            const size_type new_capacity = std::max(2 * old_size, old_size + n);
            header_t* block = allocate_block(table(), new_capacity);
            T* out = reinterpret_cast<T*>(reinterpret_cast<char*>(block) + offset_s);
            size_type built = 0;
            try {
                for (; built != n; ++built) make(out + index + built, built);
            } catch (...) {
                std::destroy(out + index, out + index + built);
                release(block);
                throw;
            }
            T* old = first_element();
            for (size_type i = 0; i != index; ++i) ::new (static_cast<void*>(out + i)) T(std::move(old[i]));
            for (size_type i = index; i != old_size; ++i)
                ::new (static_cast<void*>(out + n + i)) T(std::move(old[i]));
            block->finish = out + old_size + n;
            destroy_block(std::exchange(header_m, block));
            return first_element() + index + n;
        }
        T* finish = header_m->finish;
        size_type built = 0;
        try {
            for (; built != n; ++built) make(finish + built, built);
        } catch (...) {
            std::destroy(finish, finish + built);
            throw;
        }
        header_m->finish = finish + n;
        if (index != old_size) std::rotate(first_element() + index, finish, finish + n);
        return first_element() + index + n;
    }

    header_t* header_m = nullptr;
};

} // namespace brantel
