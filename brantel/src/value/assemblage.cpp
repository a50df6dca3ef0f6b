/*
 * Collects cleanup functions and runs them in the order they were added when the assemblage is
 * destroyed; empty functions are dropped on entry.
 */
#include <brantel/assemblage.hpp>

namespace brantel {

assemblage_t::~assemblage_t() {
    for (auto& f : cleanups_m) f();
}

void assemblage_t::push_back(const std::function<void()>& f) {
    if (f) cleanups_m.push_back(f);
}

void assemblage_cleanup_connection(assemblage_t& list, const boost::signals2::connection& connection) {
    list.push_back([connection] { connection.disconnect(); });
}

} // namespace brantel
