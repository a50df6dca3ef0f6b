// The process-wide name pool: a text arena of 4096-character blocks and a
// hash set of the stored texts, guarded by one mutex.
#include <brantel/name.hpp>

#include <array>
#include <atomic>
#include <cstring>
#include <memory>
#include <mutex>
#include <ostream>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace brantel {
namespace {

// Odd while a pool lives; rises when one is made and when it is destroyed, so
// that a text found through a thread's cache of an earlier pool is not used.
constinit std::atomic<unsigned> pool_generation{0};

class name_pool {
public:
    static constexpr std::size_t block_size = 4096;

    name_pool() = default;
    name_pool(const name_pool&) = delete;
    name_pool& operator=(const name_pool&) = delete;
    ~name_pool() { pool_generation.fetch_add(1, std::memory_order_relaxed); }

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
    std::unordered_set<std::string_view> texts_m;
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

const char* intern_locked(std::string_view text) {
    std::lock_guard<std::mutex> lock(pool_mutex());
    auto& pool = pool_slot();
    if (!pool) {
        pool = std::make_unique<name_pool>();
        pool_generation.fetch_add(1, std::memory_order_relaxed);
    }
    return pool->intern(text);
}

// Each thread keeps the texts it interned last in a small table indexed by a
// hash of the text: a name made again (a parser meets the same identifiers and
// keywords over and over) is found without the lock and the ordered set.
struct cached_text_t {
    const char* text = nullptr;
    std::size_t size = 0;
    unsigned generation = 0;
};
constexpr std::size_t cache_size = 256;
constexpr std::size_t cached_length_limit = 64;
thread_local std::array<cached_text_t, cache_size> text_cache;

const char* intern(std::string_view text) {
    if (text.size() > cached_length_limit) return intern_locked(text);
    std::uint32_t hash = 2166136261u;
    for (const char c : text) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    cached_text_t& entry = text_cache[(hash ^ (hash >> 16)) % cache_size];
    const unsigned generation = pool_generation.load(std::memory_order_relaxed);
    if (entry.text && entry.generation == generation && entry.size == text.size() &&
        std::memcmp(entry.text, text.data(), text.size()) == 0)
        return entry.text;
    const char* interned = intern_locked(text);
    entry = {interned, text.size(), pool_generation.load(std::memory_order_relaxed)};
    return interned;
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
