#ifndef QELMORRINVESP_KEYBOARD_H
#define QELMORRINVESP_KEYBOARD_H

#include <qelmorrinvesp/Export.h>
#include <qelmorrinvesp/Modifiers.h>

#include <brantel/any_regular.hpp>
#include <brantel/forest.hpp>
#include <brantel/poly.hpp>

#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

namespace brantel {

/// Something that handles keys: `handle_key` answers true when it consumed the key, and
/// `underlying_handler` names what the handler belongs to (for a dialog's handler, a
/// pointer to the dialog).
struct poly_key_handler_interface : poly_copyable_interface {
    virtual bool handle_key(int key, bool pressed, modifiers_t modifiers) = 0;
    virtual any_regular_t underlying_handler() = 0;
};

namespace implementation {

// The object behind a held pointer or reference wrapper, else the held object itself.
template <class T>
decltype(auto) key_handler_object(T& held) {
    if constexpr (std::is_pointer_v<T>) return (*held);
    else if constexpr (requires { held.get(); } && !requires { held.handle_key(0, false, modifiers_none); })
        return (held.get());
    else return (held);
}

} // namespace implementation

template <class T>
struct poly_key_handler_instance : implementation::optimized_storage_type<T, poly_key_handler_interface> {
    using base_t = implementation::optimized_storage_type<T, poly_key_handler_interface>;
    using base_t::base_t;

    bool handle_key(int key, bool pressed, modifiers_t modifiers) override {
        return implementation::key_handler_object(this->get()).handle_key(key, pressed, modifiers);
    }
    any_regular_t underlying_handler() override {
        return implementation::key_handler_object(this->get()).underlying_handler();
    }
};

struct key_handler : poly_base<poly_key_handler_interface, poly_key_handler_instance> {
    template <class T>
    explicit key_handler(T x) : poly_base(std::move(x)) {}

    bool handle_key(int key, bool pressed, modifiers_t modifiers) {
        return interface_ref().handle_key(key, pressed, modifiers);
    }
    any_regular_t underlying_handler() { return interface_ref().underlying_handler(); }
};

using poly_key_handler_t = poly<key_handler>;

/// The process-wide registry of key handlers: a tree with any number of top-level nodes.
/// A dialog's handler is a top-level node and the handlers of its widgets lie below it.
class QELMORRINVESP_API keyboard_t {
    struct entry_t {
        explicit entry_t(const poly_key_handler_t& handler) : handler_m(handler) {}
        poly_key_handler_t handler_m;
        bool erased_m = false;
    };

public:
    using iterator = forest<entry_t>::iterator;

    /// The registry, made on first use (once, whichever thread asks first).
    static keyboard_t& get();

    /// Stores a copy of the handler as the last child of the node at `position`; the
    /// default position stands for the top level.
    iterator insert_at(const iterator& position, const poly_key_handler_t& handler);
    /// Removes the node; its children take its place among its siblings. During a
    /// dispatch the node is no longer offered keys and goes when the dispatch is over.
    void erase(const iterator& position);

    /// Offers the key to the subtree of the top-level handler whose underlying handler
    /// equals `target`: children before their parents, siblings in order, that handler
    /// last. True when one of them consumed it.
    bool dispatch(int key, bool pressed, modifiers_t modifiers, const any_regular_t& target);

    keyboard_t(const keyboard_t&) = delete;
    keyboard_t& operator=(const keyboard_t&) = delete;
    /// Destroyed with every handler still in it by the module's owner of its process-wide
    /// objects, after the views whose clean-ups erase their handlers.
    ~keyboard_t();

private:
    keyboard_t();
    void finish_dispatch() noexcept;

    forest<entry_t> handlers_m;
    int dispatching_m = 0;
    std::vector<iterator> pending_erasures_m;
};

} // namespace brantel

#endif
