#ifndef QELMORRINVESP_BEHAVIOR_H
#define QELMORRINVESP_BEHAVIOR_H

#include <qelmorrinvesp/Export.h>

#include <functional>
#include <list>
#include <memory>

namespace brantel {

/// An ordered list of things to do later: verbs (functions without arguments) and
/// nested behaviours, run first to last. A one-shot behaviour forgets everything it
/// holds once it has run.
///
/// A verb may insert into, disconnect from, reconnect in or destroy the behaviour that
/// is running it (or one of its ancestors). Such changes never disturb the run:
/// insertions join after the run, a verb disconnected during the run is not called
/// afterwards and is removed when the run ends, and a behaviour destroyed during its
/// run stops once the verb that destroyed it returns.
class QELMORRINVESP_API behavior_t {
public:
    using verb_t = std::function<void()>;

private:
    struct verb_slot_t {
        verb_t function_m;
        bool connected_m = true;
    };
    struct implementation_t;

public:
    using verb_list_t = std::list<verb_slot_t>;
    using behavior_list_t = std::list<behavior_t>;
    using verb_token_t = verb_list_t::iterator;
    using behavior_token_t = behavior_list_t::iterator;

    explicit behavior_t(bool one_shot);
    ~behavior_t();
    behavior_t(const behavior_t&) = delete;
    behavior_t& operator=(const behavior_t&) = delete;

    /// Appends a copy of the verb; the position stays valid until the verb is removed.
    verb_token_t insert(const verb_t& verb);
    /// Appends a new empty child behaviour and returns it for the caller to fill.
    behavior_token_t insert_behavior(bool one_shot);
    /// Removes the verb at `position`; the other entries keep their order.
    void disconnect(verb_token_t position);
    /// Replaces the function of the verb at `position`, keeping its place in the order.
    void reconnect(verb_token_t position, const verb_t& verb);

    /// Runs every verb and child behaviour in insertion order. An empty verb raises
    /// std::bad_function_call.
    void operator()();

    bool empty() const;

private:
    std::shared_ptr<implementation_t> object_m;
};

} // namespace brantel

#endif
