#include <qelmorrinvesp/Behavior.h>

#include <cstddef>
#include <iterator>
#include <utility>
#include <vector>

namespace brantel {

// The order holds one entry per insertion and interleaves the two lists.
enum order_entry_t : unsigned char { order_verb = 0, order_behavior = 1 };

struct behavior_t::implementation_t {
    explicit implementation_t(bool one_shot) : one_shot_m(one_shot) {}

    bool one_shot_m;
    verb_list_t verbs_m;
    behavior_list_t children_m;
    std::vector<unsigned char> order_m;

    // State of a run. Entries appended during a run lie past the part of the order the
    // run walks; removals and replacements wait until the run is over.
    bool running_m = false;
    bool run_again_m = false;
    bool destroyed_m = false;
    std::vector<verb_token_t> pending_disconnects_m;
    std::vector<std::pair<verb_token_t, verb_t>> pending_reconnects_m;

    static void run(const std::shared_ptr<implementation_t>& self);
    void walk(std::size_t order_count);
    void finish(std::size_t walked_order, bool walk_completed) noexcept;
    std::size_t erase_verb(verb_token_t position) noexcept;
    void mark_destroyed() noexcept;
};

void behavior_t::implementation_t::mark_destroyed() noexcept {
    // Destroying a behaviour destroys its children too, also for a run in progress.
    destroyed_m = true;
    for (behavior_t& child : children_m) child.object_m->mark_destroyed();
}

std::size_t behavior_t::implementation_t::erase_verb(verb_token_t position) noexcept {
    // The verb is the i-th of the verb list, so its entry is the i-th verb entry of the
    // order; returns the index of that entry.
    auto i = static_cast<std::size_t>(std::distance(verbs_m.begin(), position));
    verbs_m.erase(position);
    std::size_t index = 0;
    for (;; ++index) {
        if (order_m[index] == order_verb && i-- == 0) break;
    }
    order_m.erase(order_m.begin() + static_cast<std::ptrdiff_t>(index));
    return index;
}

void behavior_t::implementation_t::walk(std::size_t order_count) {
    auto verb = verbs_m.begin();
    auto child = children_m.begin();
    for (std::size_t i = 0; i != order_count && !destroyed_m; ++i) {
        if (order_m[i] == order_verb) {
            verb_slot_t& slot = *verb++;
            if (!slot.connected_m) continue;
            if (!slot.function_m) throw std::bad_function_call();
            slot.function_m();
        } else {
            (*child++)();
        }
    }
}

void behavior_t::implementation_t::finish(std::size_t walked_order, bool walk_completed) noexcept {
    running_m = false;
    if (destroyed_m) return;

    for (auto& [position, function] : pending_reconnects_m) position->function_m.swap(function);
    pending_reconnects_m.clear();

    for (verb_token_t position : pending_disconnects_m) {
        if (erase_verb(position) < walked_order) --walked_order;
    }
    pending_disconnects_m.clear();

    if (!one_shot_m || !walk_completed) return;
    // A one-shot behaviour forgets what it ran; what was inserted during the run stays
    // for the next run.
    std::size_t verbs = 0;
    std::size_t children = 0;
    for (std::size_t i = 0; i != walked_order; ++i) {
        ++(order_m[i] == order_verb ? verbs : children);
    }
    order_m.erase(order_m.begin(), order_m.begin() + static_cast<std::ptrdiff_t>(walked_order));
    verbs_m.erase(verbs_m.begin(), std::next(verbs_m.begin(), static_cast<std::ptrdiff_t>(verbs)));
    children_m.erase(children_m.begin(),
                     std::next(children_m.begin(), static_cast<std::ptrdiff_t>(children)));
}

void behavior_t::implementation_t::run(const std::shared_ptr<implementation_t>& self) {
    if (self->running_m) {
        // Asked to run from inside its own run: run once more when this run is over.
        self->run_again_m = true;
        return;
    }
    do {
        self->run_again_m = false;
        self->running_m = true;
        struct finisher_t {
            implementation_t& object;
            std::size_t order_count;
            bool completed = false;
            ~finisher_t() { object.finish(order_count, completed); }
        } finisher{*self, self->order_m.size()};
        self->walk(finisher.order_count);
        finisher.completed = true;
    } while (self->run_again_m && !self->destroyed_m);
}

behavior_t::behavior_t(bool one_shot) : object_m(std::make_shared<implementation_t>(one_shot)) {}

behavior_t::~behavior_t() {
    // A run in progress keeps the state alive until it returns, and stops there.
    object_m->mark_destroyed();
}

namespace {

// Appends an element to one of the lists and its entry to the order, or neither.
template <class List, class... A>
typename List::iterator append_entry(List& list, std::vector<unsigned char>& order, unsigned char kind,
                                     A&&... arguments) {
    auto position = list.emplace(list.end(), std::forward<A>(arguments)...);
    try {
        order.push_back(kind);
    } catch (...) {
        list.erase(position);
        throw;
    }
    return position;
}

} // namespace

behavior_t::verb_token_t behavior_t::insert(const verb_t& verb) {
    return append_entry(object_m->verbs_m, object_m->order_m, order_verb, verb_slot_t{verb});
}

behavior_t::behavior_token_t behavior_t::insert_behavior(bool one_shot) {
    return append_entry(object_m->children_m, object_m->order_m, order_behavior, one_shot);
}

void behavior_t::disconnect(verb_token_t position) {
    if (!object_m->running_m) {
        object_m->erase_verb(position);
        return;
    }
    if (!position->connected_m) return;
    object_m->pending_disconnects_m.push_back(position);
    position->connected_m = false;
}

void behavior_t::reconnect(verb_token_t position, const verb_t& verb) {
    if (!object_m->running_m) {
        position->function_m = verb;
        return;
    }
    object_m->pending_reconnects_m.emplace_back(position, verb);
}

void behavior_t::operator()() {
    const std::shared_ptr<implementation_t> keep_alive = object_m;
    implementation_t::run(keep_alive);
}

bool behavior_t::empty() const { return object_m->order_m.empty(); }

} // namespace brantel
