// dictionary_t: the closed hash map from names to regular values.
//
// One pointer to a table block, or null (an empty dictionary that allocates
// nothing). The block holds a header (allocator table, free-list sentinel,
// used-list sentinel, capacity, size) followed by `capacity` nodes. A node is
// free (0), home (1: in the bucket its key hashes to) or misplaced (2: in a
// bucket of another key). Every occupied node is on the used list, where the
// entries of one bucket form a chain: the home node followed directly by the
// misplaced nodes of that bucket. Iteration walks the used list; its order
// follows neither insertion nor key order.
//
// Capacities are the 31 listed primes-or-near-primes, the smallest one not
// below the request; a full table doubles its request.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <new>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <brantel/any_regular.hpp>
#include <brantel/array.hpp>
#include <brantel/name.hpp>
#include <brantel/string.hpp>
#include <brantel/vector.hpp>

namespace brantel {

template <class T1, class T2>
using pair = std::pair<T1, T2>;

namespace implementation {

// The smallest listed capacity not below n; std::length_error beyond the
// largest.
std::size_t closed_hash_capacity(std::size_t n);

struct name_hasher {
    std::uint64_t operator()(name_t n) const noexcept { return name_hash(n); }
};

} // namespace implementation

template <class Key, class T, class Hash = implementation::name_hasher, class Pred = std::equal_to<Key>,
          class A = capture_allocator<pair<Key, T>>>
class closed_hash_map {
public:
    using key_type = Key;
    using mapped_type = T;
    using value_type = pair<Key, T>;
    using size_type = std::size_t;
    using allocator_type = A;

private:
    enum state_t : std::uintptr_t { state_free = 0, state_home = 1, state_misplaced = 2 };

    struct link_t {
        std::uintptr_t next_state; // next link of the node's list, the state in the two low bits
        link_t* prev;

        link_t* next() const noexcept { return reinterpret_cast<link_t*>(next_state & ~std::uintptr_t(3)); }
        unsigned state() const noexcept { return static_cast<unsigned>(next_state & 3); }
        void set_next(link_t* n) noexcept { next_state = reinterpret_cast<std::uintptr_t>(n) | state(); }
        void set_state(unsigned s) noexcept { next_state = (next_state & ~std::uintptr_t(3)) | s; }
    };
    struct node_t : link_t {
        alignas(value_type) unsigned char storage[sizeof(value_type)];
        value_type& entry() noexcept { return *std::launder(reinterpret_cast<value_type*>(storage)); }
    };
    struct header_t {
        const allocator_table_t* table;
        link_t free;
        link_t used;
        std::size_t capacity;
        std::size_t size;
    };

    template <bool Const>
    class basic_iterator {
    public:
        using iterator_category = std::bidirectional_iterator_tag;
        using value_type = closed_hash_map::value_type;
        using difference_type = std::ptrdiff_t;
        using reference = std::conditional_t<Const, const value_type&, value_type&>;
        using pointer = std::conditional_t<Const, const value_type*, value_type*>;

        basic_iterator() noexcept = default;
        template <bool C = Const, class = std::enable_if_t<C>>
        basic_iterator(const basic_iterator<false>& x) noexcept : link_m(x.link_m) {}

        reference operator*() const noexcept { return static_cast<node_t*>(link_m)->entry(); }
        pointer operator->() const noexcept { return &**this; }
        basic_iterator& operator++() noexcept {
            link_m = link_m->next();
            return *this;
        }
        basic_iterator operator++(int) noexcept {
            auto r = *this;
            ++*this;
            return r;
        }
        basic_iterator& operator--() noexcept {
            link_m = link_m->prev;
            return *this;
        }
        basic_iterator operator--(int) noexcept {
            auto r = *this;
            --*this;
            return r;
        }
        friend bool operator==(const basic_iterator& a, const basic_iterator& b) noexcept {
            return a.link_m == b.link_m;
        }
        friend bool operator!=(const basic_iterator& a, const basic_iterator& b) noexcept { return !(a == b); }

    private:
        friend class closed_hash_map;
        friend class basic_iterator<!Const>;
        explicit basic_iterator(link_t* l) noexcept : link_m(l) {}
        link_t* link_m = nullptr;
    };

public:
    using iterator = basic_iterator<false>;
    using const_iterator = basic_iterator<true>;

    closed_hash_map() noexcept = default;
    // A map with another than the default table keeps a table of the
    // smallest capacity so that the handle keeps its allocator.
    explicit closed_hash_map(const A& allocator) {
        if (&allocator.table() != &default_allocator_table) header_m = allocate_table(allocator.table(), 3);
    }
    closed_hash_map(std::initializer_list<value_type> init) {
        for (const value_type& e : init) insert(e);
    }
    template <class I>
    closed_hash_map(I first, I last) {
        for (; first != last; ++first) insert(*first);
    }

    closed_hash_map(const closed_hash_map& other) {
        closed_hash_map copy(A(other.get_allocator().table().copy_table()));
        copy.reserve(other.size());
        for (const value_type& e : other) copy.insert(e);
        swap(copy);
    }
    closed_hash_map(closed_hash_map&& other) noexcept : header_m(std::exchange(other.header_m, nullptr)) {}
    closed_hash_map& operator=(const closed_hash_map& other) {
        if (this != &other) closed_hash_map(other).swap(*this);
        return *this;
    }
    closed_hash_map& operator=(closed_hash_map&& other) noexcept {
        closed_hash_map old(std::move(other));
        swap(old);
        return *this;
    }
    ~closed_hash_map() { destroy_table(header_m); }

    void swap(closed_hash_map& other) noexcept { std::swap(header_m, other.header_m); }
    friend void swap(closed_hash_map& a, closed_hash_map& b) noexcept { a.swap(b); }

    A get_allocator() const noexcept { return A(header_m ? *header_m->table : default_allocator_table); }

    size_type size() const noexcept { return header_m ? header_m->size : 0; }
    size_type capacity() const noexcept { return header_m ? header_m->capacity : 0; }
    bool empty() const noexcept { return size() == 0; }

    iterator begin() noexcept { return iterator(header_m ? header_m->used.next() : nullptr); }
    iterator end() noexcept { return iterator(header_m ? &header_m->used : nullptr); }
    const_iterator begin() const noexcept { return const_cast<closed_hash_map*>(this)->begin(); }
    const_iterator end() const noexcept { return const_cast<closed_hash_map*>(this)->end(); }

    iterator find(const Key& key) noexcept {
        if (!header_m) return end();
        link_t* n = bucket(key);
        if (n->state() != state_home) return end();
        for (;;) {
            if (Pred()(static_cast<node_t*>(n)->entry().first, key)) return iterator(n);
            n = n->next();
            if (n == &header_m->used || n->state() == state_home) return end();
        }
    }
    const_iterator find(const Key& key) const noexcept { return const_cast<closed_hash_map*>(this)->find(key); }
    bool count(const Key& key) const noexcept { return find(key) != end(); }

    // Inserting always leaves the given value under the key; the result is
    // the entry and whether a new entry was made.
    pair<iterator, bool> insert(const value_type& entry) { return insert(value_type(entry)); }
    pair<iterator, bool> insert(value_type&& entry) {
        make_room();
        link_t* home = bucket(entry.first);
        switch (home->state()) {
        case state_misplaced: {
            // Evict the entry of another chain to the first free node, which
            // takes the evicted node's place in the used list.
            link_t* f = take_free();
            construct(f, static_cast<node_t*>(home)->entry().first, std::move(static_cast<node_t*>(home)->entry().second));
            replace_in_used(home, f);
            f->set_state(state_misplaced);
            std::destroy_at(&static_cast<node_t*>(home)->entry());
            home->set_state(state_free);
            [[fallthrough]];
        }
        case state_free:
            if (home->state() == state_free && home->prev) unlink(home); // off the free list
            construct(home, entry.first, std::move(entry.second));
            link_after(&header_m->used, home);
            home->set_state(state_home);
            break;
        default: {
            for (link_t* n = home;;) {
                auto& e = static_cast<node_t*>(n)->entry();
                if (Pred()(e.first, entry.first)) {
                    e.second = std::move(entry.second);
                    return {iterator(n), false};
                }
                n = n->next();
                if (n == &header_m->used || n->state() == state_home) break;
            }
            link_t* f = take_free();
            construct(f, entry.first, std::move(entry.second));
            link_after(home, f);
            f->set_state(state_misplaced);
            home = f;
        }
        }
        ++header_m->size;
        return {iterator(home), true};
    }

    // The value of the key, inserted with the empty value when absent.
    T& operator[](const Key& key) {
        iterator i = find(key);
        if (i == end()) i = insert(value_type(key, T())).first;
        return i->second;
    }

    // Removes the entry; the result designates the entry that follows it in
    // iteration order.
    iterator erase(iterator position) noexcept {
        link_t* n = position.link_m;
        link_t* next = n->next();
        link_t* removed = n;
        iterator result(next);
        if (n->state() == state_home && next != &header_m->used && next->state() == state_misplaced) {
            // Keep the chain's home node occupied: the follower's entry moves in.
            using std::swap;
            swap(static_cast<node_t*>(n)->entry(), static_cast<node_t*>(next)->entry());
            removed = next;
            result = iterator(n);
        }
        unlink(removed);
        std::destroy_at(&static_cast<node_t*>(removed)->entry());
        removed->set_state(state_free);
        link_after(&header_m->free, removed);
        --header_m->size;
        return result;
    }
    size_type erase(const Key& key) noexcept {
        iterator i = find(key);
        if (i == end()) return 0;
        erase(i);
        return 1;
    }

    // Every entry erased; the capacity stays.
    void clear() noexcept {
        for (iterator i = begin(); i != end();) i = erase(i);
    }

    // A table of the smallest listed capacity not below n.
    void reserve(size_type n) {
        if (n == 0 && (!header_m || header_m->table == &default_allocator_table)) return;
        const std::size_t wanted = implementation::closed_hash_capacity(n);
        if (wanted > capacity()) rebuild(wanted);
    }

    // Same size, and every key of the left found in the right with an equal
    // value; iteration order plays no part.
    friend bool operator==(const closed_hash_map& a, const closed_hash_map& b) {
        if (a.size() != b.size()) return false;
        for (const value_type& e : a) {
            const_iterator i = b.find(e.first);
            if (i == b.end() || !(i->second == e.second)) return false;
        }
        return true;
    }
    friend bool operator!=(const closed_hash_map& a, const closed_hash_map& b) { return !(a == b); }

private:
    node_t* nodes() const noexcept {
        return reinterpret_cast<node_t*>(reinterpret_cast<char*>(header_m) + nodes_offset_s);
    }
    link_t* bucket(const Key& key) const noexcept {
        return nodes() + static_cast<std::size_t>(Hash()(key) % header_m->capacity);
    }

    static constexpr std::size_t nodes_offset_s =
        (sizeof(header_t) + alignof(node_t) - 1) / alignof(node_t) * alignof(node_t);

    static header_t* allocate_table(const allocator_table_t& table, std::size_t capacity) {
        void* storage = table.get(nodes_offset_s + capacity * sizeof(node_t));
        if (!storage) throw std::bad_alloc();
        auto* h = ::new (storage) header_t{&table, {}, {}, capacity, 0};
        h->used.next_state = reinterpret_cast<std::uintptr_t>(&h->used);
        h->used.prev = &h->used;
        h->free.next_state = reinterpret_cast<std::uintptr_t>(&h->free);
        h->free.prev = &h->free;
        auto* n = reinterpret_cast<node_t*>(static_cast<char*>(storage) + nodes_offset_s);
        // The free list in bucket order.
        for (std::size_t i = capacity; i-- != 0;) {
            link_t* node = ::new (static_cast<void*>(n + i)) node_t;
            node->next_state = 0;
            node->prev = nullptr;
            link_after(&h->free, node);
        }
        return h;
    }
    static void destroy_table(header_t* h) noexcept {
        if (!h) return;
        for (link_t* n = h->used.next(); n != &h->used; n = n->next()) std::destroy_at(&static_cast<node_t*>(n)->entry());
        h->table->put(h);
    }

    // Links `n` right after `at` in at's list; n keeps its state bits.
    static void link_after(link_t* at, link_t* n) noexcept {
        link_t* next = at->next();
        n->set_next(next);
        n->prev = at;
        next->prev = n;
        at->set_next(n);
    }
    static void unlink(link_t* n) noexcept {
        link_t* next = n->next();
        n->prev->set_next(next);
        next->prev = n->prev;
        n->set_next(nullptr);
        n->prev = nullptr;
    }
    // `with` takes `old`'s place in the used list.
    static void replace_in_used(link_t* old, link_t* with) noexcept {
        link_t* next = old->next();
        with->set_next(next);
        with->prev = old->prev;
        old->prev->set_next(with);
        next->prev = with;
        old->set_next(nullptr);
        old->prev = nullptr;
    }
    link_t* take_free() noexcept {
        link_t* f = header_m->free.next();
        unlink(f);
        return f;
    }
    static void construct(link_t* n, const Key& key, T&& value) noexcept {
        ::new (static_cast<void*>(static_cast<node_t*>(n)->storage)) value_type(key, std::move(value));
    }

    void make_room() {
        if (!header_m) {
            header_m = allocate_table(default_allocator_table, 3);
            return;
        }
        if (header_m->size != header_m->capacity) return;
        const std::size_t request = header_m->size == 0 ? 3 : 2 * header_m->size;
        if (request > header_m->capacity) rebuild(implementation::closed_hash_capacity(request));
    }

    // Every entry, in iteration order, moves into a new table of the given
    // capacity through the same allocator.
    void rebuild(std::size_t capacity) {
        closed_hash_map fresh;
        fresh.header_m = allocate_table(header_m ? *header_m->table : default_allocator_table, capacity);
        if (header_m) {
            for (link_t* n = header_m->used.next(); n != &header_m->used; n = n->next()) {
                auto& e = static_cast<node_t*>(n)->entry();
                fresh.insert(value_type(e.first, std::move(e.second)));
            }
        }
        swap(fresh);
    }

    header_t* header_m = nullptr;
};

using dictionary_t = closed_hash_map<name_t, any_regular_t>;

namespace implementation {
template <class K, class T, class H, class P, class A>
struct type_record<closed_hash_map<K, T, H, P, A>> {
    static constexpr type_info_t value{nullptr, "closed_hash_map:version_1:brantel", type_parameters<K, T>::value};
};
} // namespace implementation

// The value of `key`; std::out_of_range "dictionary_t: key '<key>' not found"
// when it is absent.
const any_regular_t& get_value(const dictionary_t& d, name_t key);

// Typed lookups: true and the value in `out` when the key is present and holds
// the type (a number always from a double); otherwise false and `out` untouched.
bool get_value(const dictionary_t& d, name_t key, any_regular_t& out);
bool get_value(const dictionary_t& d, name_t key, name_t& out);
bool get_value(const dictionary_t& d, name_t key, bool& out);
bool get_value(const dictionary_t& d, name_t key, double& out);
bool get_value(const dictionary_t& d, name_t key, float& out);
bool get_value(const dictionary_t& d, name_t key, int& out);
bool get_value(const dictionary_t& d, name_t key, unsigned int& out); // low 32 bits of the truncated number
bool get_value(const dictionary_t& d, name_t key, array_t& out);
bool get_value(const dictionary_t& d, name_t key, string_t& out);
bool get_value(const dictionary_t& d, name_t key, std::string& out);

// Every key of a and of b; a key present in both takes its value from a.
dictionary_t merge_dictionaries(const dictionary_t& a, const dictionary_t& b);

namespace implementation {
// The entries in ascending key order (the name order), for the writers and the
// merge that need an order the iteration does not give.
std::vector<const dictionary_t::value_type*> sorted_entries(const dictionary_t& d);
} // namespace implementation

} // namespace brantel
