// assemblage_t: a list of clean-up functions, run in registration order when
// the list is destroyed.
#pragma once

#include <functional>
#include <vector>

#include <boost/signals2/connection.hpp>

namespace brantel {

// Deletes a heap object made with new.
template <class T>
void delete_ptr(T* p) noexcept {
    delete p;
}

class assemblage_t {
public:
    assemblage_t() = default;
    assemblage_t(const assemblage_t&) = delete;
    assemblage_t& operator=(const assemblage_t&) = delete;

    // Runs every function, first registered first.
    ~assemblage_t();

    // Appends a copy of `f` (an empty function is not kept).
    void push_back(const std::function<void()>& f);
    void cleanup(const std::function<void()>& f) { push_back(f); }

    std::size_t size() const noexcept { return cleanups_m.size(); }

private:
    std::vector<std::function<void()>> cleanups_m;
};

// Deletes `p` when the list is destroyed.
template <class T>
void assemblage_cleanup_ptr(assemblage_t& list, T* p) {
    list.push_back([p] { delete_ptr(p); });
}

// Disconnects the connection when the list is destroyed (a dead connection is
// left alone).
void assemblage_cleanup_connection(assemblage_t& list, const boost::signals2::connection& connection);

} // namespace brantel
