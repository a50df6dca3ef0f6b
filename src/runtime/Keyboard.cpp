/*
 * Keeps key handlers in a forest and offers a key press or release to the subtree of a target
 * until one handler takes it. Handlers may erase others while a key is being dispatched: such
 * nodes are only marked, and finish_dispatch removes them when the outermost dispatch ends.
 */
#include <qelmorrinvesp/Keyboard.h>

#include <qelmorrinvesp/ProcessObjects.h>

#include <mutex>

namespace brantel {

keyboard_t::keyboard_t() = default;
keyboard_t::~keyboard_t() = default;

keyboard_t& keyboard_t::get() {
    // Held by the owner of the module's process-wide objects, which destroys it after the
    // views whose clean-ups erase handlers from it.
    std::unique_ptr<keyboard_t>& registry = qelmorrinvesp::detail::process_objects().keyboard;
    static std::once_flag made;
    std::call_once(made, [&registry] { registry.reset(new keyboard_t); });
    return *registry;
}

keyboard_t::iterator keyboard_t::insert_at(const iterator& position, const poly_key_handler_t& handler) {
    return handlers_m.emplace(forest<entry_t>::trailing_of(position), handler);
}

void keyboard_t::erase(const iterator& position) {
    iterator node = forest<entry_t>::leading_of(position);
    if (dispatching_m == 0) {
        handlers_m.erase(node);
        return;
    }
    if (node->erased_m) return;
    // Queued before it is marked: if push_back throws, the node stays unmarked and a later erase
    // can try again.
    pending_erasures_m.push_back(node);
    node->erased_m = true;
}

void keyboard_t::finish_dispatch() noexcept {
    // A handler may dispatch again; the count keeps marked nodes in place for the outer walks
    // until it drops to 0.
    if (--dispatching_m != 0) return;
    for (const iterator& node : pending_erasures_m) handlers_m.erase(node);
    pending_erasures_m.clear();
}

bool keyboard_t::dispatch(int key, bool pressed, modifiers_t modifiers, const any_regular_t& target) {
    ++dispatching_m;
    // The destructor runs on each way out, also when a handler throws.
    struct finisher_t {
        keyboard_t& registry;
        ~finisher_t() { registry.finish_dispatch(); }
    } finisher{*this};

    iterator top;
    bool found = false;
    const auto top_level = handlers_m.children(iterator());
    for (auto child = top_level.begin(); child != top_level.end(); ++child) {
        if (!child->erased_m && child->handler_m.underlying_handler() == target) {
            top = child.position();
            found = true;
            break;
        }
    }
    if (!found) return false;

    // Post-order: every node is offered the key at its trailing edge, after its children.
    for (iterator node = top;; ++node) {
        if (node.is_leading()) continue;
        // An erased node is skipped, but its children have still been offered the key.
        if (!node->erased_m && node->handler_m.handle_key(key, pressed, modifiers)) return true;
        if (node.same_node(top)) return false;
    }
}

} // namespace brantel
