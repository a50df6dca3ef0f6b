// The initializer registry.
#include <qelcore/config/Initializer.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "qelcore_standin.h"

namespace qelcore {
namespace {
// Keeps a registry of named initializers and runs them in dependency order. An
// InitializerRegistrar adds its Entry when constructed, and when destroyed terminates it if
// running and removes it. RunInitializers starts what is not yet running, with start noting each
// name in the registry's order, and then calls the idle functions of the newly started.
// TerminateInitializers walks that order backwards and clears it, so a later run starts everything
// again.
struct Entry {
    const config::InitializerRegistrar* owner;
    std::string name;
    unsigned flags;
    std::function<bool()> initialize;
    std::function<void()> terminate;
    std::function<void()> idle;
    std::vector<std::string> dependencies;
    bool running = false;
};
struct Registry {
    std::vector<Entry> entries;      // registration order
    std::vector<std::string> order;  // names in the order they ran
};
Registry& registry() {
    static Registry instance;
    return instance;
}
Entry* find(const std::string& name) {
    for (auto& e : registry().entries)
        if (e.name == name) return &e;
    return nullptr;
}
void start(Entry& entry) {
    // Set before the callback and kept whatever its outcome: an initializer that fails or throws
    // still counts as running, so its dependents start and its terminate function is called later.
    entry.running = true;
    registry().order.push_back(entry.name);
    bool ok = false;
    try {
        // An entry without an initialize function counts as successful.
        ok = !entry.initialize || entry.initialize();
    } catch (...) {
        ok = false;
    }
    if (!ok) standin::Diagnose("initializer " + entry.name + " failed");
}
}  // namespace

namespace config {

InitializerRegistrar::InitializerRegistrar(const char* name, EInitializerContextFlags flags,
                                           std::function<bool()> initialize, std::function<void()> terminate,
                                           std::function<void()> idle, const DependencyNamePacket& dependencies)
    : name_(name) {
    Entry entry{this, name ? name : "", flags, std::move(initialize), std::move(terminate), std::move(idle), {}};
    for (const char* dependency : dependencies)
        if (dependency && *dependency) entry.dependencies.emplace_back(dependency);
    registry().entries.push_back(std::move(entry));
}

InitializerRegistrar::~InitializerRegistrar() {
    auto& entries = registry().entries;
    // Matching by owner rather than by name makes a registrar remove its own entry even if another
    // has the same name.
    auto it = std::find_if(entries.begin(), entries.end(), [this](const Entry& e) { return e.owner == this; });
    if (it == entries.end()) return;
    // Must precede the erase, which destroys the function. The name stays in the registry's order;
    // later walks skip names that no longer resolve.
    if (it->running && it->terminate) it->terminate();
    entries.erase(it);
}

}  // namespace config

namespace standin {

// Runs every initializer not yet running, each after the registered ones it depends on.
// A dependency that is not registered is diagnosed and ignored; a cycle is diagnosed and
// its members run in registration order.
void RunInitializers() {
    auto& entries = registry().entries;
    // Names from this index on belong to this run; the idle loop at the end uses it to leave out
    // initializers started earlier.
    const std::size_t alreadyRunning = registry().order.size();
    for (auto& e : entries)
        for (const auto& d : e.dependencies)
            if (!find(d)) Diagnose("initializer " + e.name + " depends on unregistered " + d);
    // Passes repeat until one starts nothing. If A needs B and is registered first, pass one skips
    // A and starts B, pass two starts A, and pass three finds nothing to do and ends the loop.
    for (bool progress = true; progress;) {
        progress = false;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            Entry& e = entries[i];
            if (e.running) continue;
            const bool ready = std::all_of(e.dependencies.begin(), e.dependencies.end(), [](const std::string& d) {
                const Entry* dependency = find(d);
                // An unregistered dependency counts as met; otherwise its dependents would wait
                // for ever.
                return !dependency || dependency->running;
            });
            if (ready) {
                start(e);
                progress = true;
            }
        }
    }
    // What is still not running here is in a cycle or depends on one, directly or through others.
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (!entries[i].running) {
            Diagnose("initializer " + entries[i].name + " is part of a dependency cycle");
            start(entries[i]);
        }
    // The loop walks a copy of the names, so an idle function that changes the registry's order
    // cannot invalidate the iteration.
    for (const auto& name : std::vector<std::string>(registry().order.begin() + static_cast<long>(alreadyRunning),
                                                     registry().order.end()))
        if (Entry* e = find(name); e && e->idle) e->idle();
}

// Terminates the running initializers in the reverse order of their start.
void TerminateInitializers() {
    auto order = registry().order;
    for (auto it = order.rbegin(); it != order.rend(); ++it)
        if (Entry* e = find(*it); e && e->running) {
            // Cleared before the callback, so that the registrar's destructor does not terminate
            // the entry a second time.
            e->running = false;
            if (e->terminate) e->terminate();
        }
    registry().order.clear();
}

std::vector<std::string> InitializerOrder() { return registry().order; }

void Reset() {
    // Comes first because terminate functions may still log or use settings; whatever they log is
    // then discarded by the resets below.
    TerminateInitializers();
    detail::ResetDebugLogs();
    detail::ResetConfig();
    detail::ResetCounters();
    detail::ResetFolders();
    detail::ResetClock();
    detail::ResetModules();
}

}  // namespace standin
}  // namespace qelcore
