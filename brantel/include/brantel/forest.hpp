#ifndef BRANTEL_FOREST_HPP
#define BRANTEL_FOREST_HPP

// An ordered tree with any number of top-level nodes.
//
// A full traversal meets every node twice: at its leading edge, before its children,
// and at its trailing edge, after them. A position (`iterator`) is a node together
// with an edge. The default-constructed position stands for the (invisible) root,
// whose children are the top-level nodes.
//
// Insertion at a position:
//   - at the leading edge of a node: the new node becomes that node's previous sibling;
//   - at the trailing edge of a node (or of the root): the new node becomes its last child.
// Erasing a node lifts its children, in their order, into its place.
//
// The node count is kept by insertion and erasure, so asking for it costs nothing.

#include <cstddef>
#include <iterator>
#include <new>
#include <utility>
#include <vector>

namespace brantel {

enum class forest_edge : unsigned char { leading, trailing };

template <typename T>
class forest {
    struct node_t {
        node_t* parent_m = nullptr;
        node_t* first_child_m = nullptr;
        node_t* last_child_m = nullptr;
        node_t* prev_m = nullptr;
        node_t* next_m = nullptr;
    };
    struct value_node_t : node_t {
        template <typename... A>
        explicit value_node_t(A&&... a) : value_m(std::forward<A>(a)...) {}
        T value_m;
    };

public:
    using value_type = T;
    using size_type = std::size_t;

    // What both kinds of iterator share: the standard's member types, and the value of
    // the node they stand on.
    template <typename V>
    class iterator_base {
    public:
        using iterator_category = std::bidirectional_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using pointer = V*;
        using reference = V&;

        reference operator*() const { return static_cast<value_node_t*>(node_m)->value_m; }
        pointer operator->() const { return &**this; }

    protected:
        explicit iterator_base(node_t* n = nullptr) : node_m(n) {}
        node_t* node_m;
    };

    // A node with an edge; steps through the full two-edge traversal.
    template <typename V>
    class basic_iterator : public iterator_base<V> {
        using iterator_base<V>::node_m;

    public:
        basic_iterator() = default;
        template <typename W>
        basic_iterator(const basic_iterator<W>& x) : iterator_base<V>(x.node_m), edge_m(x.edge_m) {}

        forest_edge edge() const { return edge_m; }
        void set_edge(forest_edge e) { edge_m = e; }
        bool is_leading() const { return edge_m == forest_edge::leading; }
        bool is_root() const { return node_m == nullptr || node_m->parent_m == nullptr; }

        basic_iterator& operator++() {
            step<forest_edge::leading, &node_t::first_child_m, &node_t::next_m>();
            return *this;
        }
        basic_iterator operator++(int) { basic_iterator r = *this; ++*this; return r; }
        basic_iterator& operator--() {
            step<forest_edge::trailing, &node_t::last_child_m, &node_t::prev_m>();
            return *this;
        }
        basic_iterator operator--(int) { basic_iterator r = *this; --*this; return r; }

        friend bool operator==(const basic_iterator& a, const basic_iterator& b) {
            return a.node_m == b.node_m && a.edge_m == b.edge_m;
        }
        // Same node, whatever the edge.
        bool same_node(const basic_iterator& x) const { return node_m == x.node_m; }

    private:
        friend class forest;
        template <typename> friend class basic_iterator;

        // One step of the traversal, forward or backward: a node is entered at edge `in`
        // and left at the other; from edge `in` the step goes down to the child link
        // `into`, from the other edge on to the sibling link `beside`, else up.
        template <forest_edge in, node_t* node_t::*into, node_t* node_t::*beside>
        void step() {
            constexpr forest_edge out = in == forest_edge::leading ? forest_edge::trailing : forest_edge::leading;
            if (edge_m == in) {
                if (node_m->*into) node_m = node_m->*into;
                else edge_m = out;
            } else if (node_m->*beside) {
                node_m = node_m->*beside;
                edge_m = in;
            } else {
                node_m = node_m->parent_m;
            }
        }
        basic_iterator(node_t* n, forest_edge e) : iterator_base<V>(n), edge_m(e) {}
        forest_edge edge_m = forest_edge::leading;
    };
    using iterator = basic_iterator<T>;
    using const_iterator = basic_iterator<const T>;

    // The children of one node (or of the root), in order; bidirectional.
    template <typename V>
    class basic_child_iterator : public iterator_base<V> {
        using iterator_base<V>::node_m;

    public:
        basic_child_iterator() = default;
        basic_child_iterator& operator++() { node_m = node_m->next_m; return *this; }
        basic_child_iterator operator++(int) { auto r = *this; ++*this; return r; }
        basic_child_iterator& operator--() {
            node_m = node_m ? node_m->prev_m : parent_m->last_child_m;
            return *this;
        }
        basic_child_iterator operator--(int) { auto r = *this; --*this; return r; }
        friend bool operator==(const basic_child_iterator& a, const basic_child_iterator& b) {
            return a.node_m == b.node_m;
        }
        // The child as a full-traversal position at its leading edge.
        basic_iterator<V> position() const { return {node_m, forest_edge::leading}; }

    private:
        friend class forest;
        basic_child_iterator(node_t* parent, node_t* n) : iterator_base<V>(n), parent_m(parent) {}
        node_t* parent_m = nullptr;
    };
    using child_iterator = basic_child_iterator<T>;
    using const_child_iterator = basic_child_iterator<const T>;

    template <typename I>
    struct range {
        I first, last;
        I begin() const { return first; }
        I end() const { return last; }
        bool empty() const { return first == last; }
    };

    forest() = default;
    forest(const forest&) = delete;
    forest& operator=(const forest&) = delete;
    ~forest() {
        clear();
        for (void* b : blocks_m) ::operator delete(b, std::align_val_t(alignof(slot_t)));
    }

    bool empty() const { return root_m.first_child_m == nullptr; }

    size_type size() const { return size_m; }

    // Full traversal, from the leading edge of the first top-level node to the root's
    // trailing edge.
    iterator begin() { return ++root(); }
    iterator end() { return {&root_m, forest_edge::trailing}; }
    const_iterator begin() const { return const_cast<forest*>(this)->begin(); }
    const_iterator end() const { return const_cast<forest*>(this)->end(); }

    // The root at its leading edge; `insert(root_trailing(), x)` adds a last top-level node.
    iterator root() { return {&root_m, forest_edge::leading}; }
    iterator root_trailing() { return end(); }

    // The subtree of `x`, from its leading edge to just past its trailing edge.
    iterator subtree_end(iterator x) { return ++trailing_of(x); }

    static iterator leading_of(iterator x) { x.set_edge(forest_edge::leading); return x; }
    static iterator trailing_of(iterator x) { x.set_edge(forest_edge::trailing); return x; }

    range<child_iterator> children(iterator x) {
        node_t* n = resolve(x);
        return {child_iterator(n, n->first_child_m), child_iterator(n, nullptr)};
    }
    range<const_child_iterator> children(const_iterator x) const {
        node_t* n = x.node_m ? x.node_m : const_cast<node_t*>(&root_m);
        return {const_child_iterator(n, n->first_child_m), const_child_iterator(n, nullptr)};
    }
    static bool has_children(const_iterator x) { return x.node_m->first_child_m != nullptr; }

    // The parent of `x` at its leading edge (the root for a top-level node).
    iterator parent(iterator x) { return {resolve(x)->parent_m, forest_edge::leading}; }

    iterator insert(iterator pos, const T& x) { return emplace(pos, x); }
    iterator insert(iterator pos, T&& x) { return emplace(pos, std::move(x)); }

    template <typename... A>
    iterator emplace(iterator pos, A&&... a) {
        void* slot = allocate();
        node_t* n;
        try {
            n = new (slot) value_node_t(std::forward<A>(a)...);
        } catch (...) {
            free_slot(slot);
            throw;
        }
        node_t* at = pos.node_m ? pos.node_m : &root_m;
        if (!pos.node_m || pos.edge_m == forest_edge::trailing) {
            link_before(at, nullptr, n);
        } else {
            link_before(at->parent_m, at, n);
        }
        ++size_m;
        return {n, forest_edge::leading};
    }

    iterator insert_last_child(iterator parent, const T& x) { return insert(trailing_of(at(parent)), x); }
    iterator insert_first_child(iterator parent, const T& x) {
        node_t* p = resolve(parent);
        return p->first_child_m ? insert(iterator(p->first_child_m, forest_edge::leading), x)
                                : insert(iterator(p, forest_edge::trailing), x);
    }

    // Removes the node at `x`; its children take its place among its siblings.
    void erase(iterator x) {
        node_t* n = x.node_m;
        node_t* parent = n->parent_m;
        node_t* next = n->next_m;
        while (node_t* c = n->first_child_m) {
            unlink(c);
            link_before(parent, next, c);
        }
        unlink(n);
        release(static_cast<value_node_t*>(n));
        --size_m;
    }

    void clear() {
        while (node_t* n = root_m.first_child_m) destroy(n);
        size_m = 0;
    }

private:
    node_t* resolve(iterator x) { return x.node_m ? x.node_m : &root_m; }
    iterator at(iterator x) { return {resolve(x), x.edge_m}; }

    static void link_before(node_t* parent, node_t* before, node_t* n) {
        n->parent_m = parent;
        n->next_m = before;
        n->prev_m = before ? before->prev_m : parent->last_child_m;
        (n->prev_m ? n->prev_m->next_m : parent->first_child_m) = n;
        (before ? before->prev_m : parent->last_child_m) = n;
    }
    static void unlink(node_t* n) {
        (n->prev_m ? n->prev_m->next_m : n->parent_m->first_child_m) = n->next_m;
        (n->next_m ? n->next_m->prev_m : n->parent_m->last_child_m) = n->prev_m;
        n->parent_m = n->prev_m = n->next_m = nullptr;
    }
    // Deletes a subtree without recursion: descend to a leaf, unlink and delete it.
    void destroy(node_t* top) {
        node_t* n = top;
        for (;;) {
            while (n->first_child_m) n = n->first_child_m;
            node_t* up = n->parent_m;
            bool last = n == top;
            unlink(n);
            release(static_cast<value_node_t*>(n));
            if (last) return;
            n = up;
        }
    }

    // Nodes come from blocks in creation order, so that a walk of a tree built in
    // document order runs through memory forward; erased nodes are reused.
    static constexpr std::size_t block_nodes = 256;
    union slot_t {
        slot_t* next_free;
        alignas(value_node_t) unsigned char bytes[sizeof(value_node_t)];
    };
    void* allocate() {
        if (free_m) {
            slot_t* s = free_m;
            free_m = s->next_free;
            return s;
        }
        if (used_m == block_nodes || blocks_m.empty()) {
            blocks_m.reserve(blocks_m.size() + 1);
            blocks_m.push_back(::operator new(sizeof(slot_t) * block_nodes, std::align_val_t(alignof(slot_t))));
            used_m = 0;
        }
        return static_cast<slot_t*>(blocks_m.back()) + used_m++;
    }
    void release(value_node_t* n) {
        n->~value_node_t();
        free_slot(n);
    }
    void free_slot(void* p) {
        slot_t* s = static_cast<slot_t*>(p);
        s->next_free = free_m;
        free_m = s;
    }

    node_t root_m;
    size_type size_m = 0;
    std::vector<void*> blocks_m;
    std::size_t used_m = 0;
    slot_t* free_m = nullptr;
};

} // namespace brantel

#endif
