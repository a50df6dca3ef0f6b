#pragma once
// An owning list of shared functions; removal is by identity of the shared object.
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace qelcore::utility {

template <class Signature>
class SharedFunctions {
public:
    using Function = std::shared_ptr<std::function<Signature>>;

    void Add(const Function& function) {
        if (function) functions_.push_back(function);
    }
    bool Remove(const Function& function) {
        auto it = std::find(functions_.begin(), functions_.end(), function);
        if (it == functions_.end()) return false;
        functions_.erase(it);
        return true;
    }
    // Calls each function once, in order of addition; functions added or removed
    // by a call take effect at the next call.
    template <class... Args>
    void Call(Args&&... args) const {
        auto snapshot = functions_;
        for (const auto& function : snapshot) (*function)(args...);
    }
    std::size_t Size() const { return functions_.size(); }
    bool Empty() const { return functions_.empty(); }

private:
    std::vector<Function> functions_;
};

}  // namespace qelcore::utility
