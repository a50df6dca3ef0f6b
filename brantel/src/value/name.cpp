// The process-wide name pool: a text arena of 4096-character blocks and an
// ordered set of the stored texts, guarded by one mutex.
#include <brantel/name.hpp>

#include <memory>
#include <mutex>
#include <ostream>
#include <set>
#include <vector>

namespace brantel {
namespace {

struct text_less {
    bool operator()(std::string_view a, std::string_view b) const noexcept {
        const std::size_t n = a.size() < b.size() ? a.size() : b.size();
        for (std::size_t i = 0; i != n; ++i) {
            const auto ca = static_cast<signed char>(a[i]);
            const auto cb = static_cast<signed char>(b[i]);
            if (ca != cb) return ca < cb;
        }
        return a.size() < b.size();
    }
};

class name_pool {
public:
    static constexpr std::size_t block_size = 4096;

    const char* intern(std::string_view text) {
        auto found = texts_m.find(text);
        if (found != texts_m.end()) return found->data();

        const std::size_t needed = text.size() + 1;
        if (static_cast<std::size_t>(end_m - next_m) < needed) {
            const std::size_t size = needed > block_size ? needed : block_size;
            blocks_m.reserve(blocks_m.size() + 1);
            blocks_m.push_back(std::make_unique<char[]>(size));
            next_m = blocks_m.back().get();
            end_m = next_m + size;
            last_block_size_m = size;
        }
        // Copy first, then enter the set: a failed insertion leaves the set
        // without a dangling entry (the arena space is simply not reused).
        char* copy = next_m;
        std::memcpy(copy, text.data(), text.size());
        copy[text.size()] = '\0';
        texts_m.insert(std::string_view(copy, text.size()));
        next_m += needed;
        return copy;
    }

    implementation::name_pool_stats_t stats() const {
        return {true, blocks_m.size(), last_block_size_m, static_cast<std::size_t>(end_m - next_m), texts_m.size()};
    }

private:
    std::vector<std::unique_ptr<char[]>> blocks_m;
    char* next_m = nullptr;
    char* end_m = nullptr;
    std::size_t last_block_size_m = 0;
    std::set<std::string_view, text_less> texts_m;
};

std::mutex& pool_mutex() {
    static std::mutex mutex; // made once, thread-safely
    return mutex;
}

std::unique_ptr<name_pool>& pool_slot() {
    // Lives until the module unloads; destroyed after every static that was
    // built after the first interning.
    static std::unique_ptr<name_pool> pool;
    return pool;
}

const char* intern(std::string_view text) {
    std::lock_guard<std::mutex> lock(pool_mutex());
    auto& pool = pool_slot();
    if (!pool) pool = std::make_unique<name_pool>();
    return pool->intern(text);
}

} // namespace

name_t::name_t(const char* text) : name_t(text ? std::string_view(text) : std::string_view()) {}

name_t::name_t(std::string_view text) : text_m(empty_text_s) {
    text = text.substr(0, text.find('\0')); // a name's text ends at its first NUL
    if (!text.empty()) text_m = intern(text);
}

std::ostream& operator<<(std::ostream& os, name_t name) { return os << name.c_str(); }

namespace implementation {
name_pool_stats_t name_pool_stats() {
    std::lock_guard<std::mutex> lock(pool_mutex());
    const auto& pool = pool_slot();
    return pool ? pool->stats() : name_pool_stats_t{};
}
} // namespace implementation

} // namespace brantel
