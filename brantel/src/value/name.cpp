// The process-wide name pool: a text arena of 4096-character blocks and an
// open-addressing hash table of the stored texts (16 bytes a slot, at most three
// quarters full), guarded by one mutex.
#include <brantel/name.hpp>

#include <array>
#include <atomic>
#include <cstring>
#include <memory>
#include <mutex>
#include <ostream>
#include <cstdint>
#include <string_view>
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

    // `hash` is the text's FNV-1a hash.
    const char* intern(std::string_view text, std::uint32_t hash) {
        if (slots_m.empty()) slots_m.resize(initial_slots);
        std::size_t at = find(text, hash);
        if (slots_m[at].text) return slots_m[at].text;

        // Room first, then the copy, then the entry: a failed allocation leaves
        // the table without a dangling entry (the arena space is simply not reused).
        if (4 * (count_m + 1) > 3 * slots_m.size()) {
            grow();
            at = find(text, hash);
        }
        const std::size_t needed = text.size() + 1;
        if (static_cast<std::size_t>(end_m - next_m) < needed) {
            const std::size_t size = needed > block_size ? needed : block_size;
            blocks_m.reserve(blocks_m.size() + 1);
            blocks_m.push_back(std::make_unique<char[]>(size));
            next_m = blocks_m.back().get();
            end_m = next_m + size;
            last_block_size_m = size;
        }
        char* copy = next_m;
        std::memcpy(copy, text.data(), text.size());
        copy[text.size()] = '\0';
        next_m += needed;
        slots_m[at] = {copy, stored_size(text.size()), hash};
        ++count_m;
        return copy;
    }

    implementation::name_pool_stats_t stats() const {
        return {true, blocks_m.size(), last_block_size_m, static_cast<std::size_t>(end_m - next_m), count_m};
    }

private:
    std::vector<std::unique_ptr<char[]>> blocks_m;
    char* next_m = nullptr;
    char* end_m = nullptr;
    std::size_t last_block_size_m = 0;

    // An open-addressing table of the stored texts, at most three quarters full. A
    // size from 2^32 - 1 characters on is kept as 2^32 - 1 (such a text is compared by
    // its length: a stored text ends at its first NUL).
    struct slot_t {
        const char* text = nullptr; // null: a free slot
        std::uint32_t size = 0;
        std::uint32_t hash = 0;
    };
    static_assert(sizeof(void*) != 8 || sizeof(slot_t) == 16);
    static constexpr std::uint32_t size_limit = ~std::uint32_t(0);
    static std::uint32_t stored_size(std::size_t size) {
        return size < size_limit ? static_cast<std::uint32_t>(size) : size_limit;
    }
    static bool same_text(const slot_t& slot, std::string_view text) {
        if (slot.size != stored_size(text.size())) return false;
        if (slot.size == size_limit && std::strlen(slot.text) != text.size()) return false;
        return std::memcmp(slot.text, text.data(), text.size()) == 0;
    }
    static constexpr std::size_t initial_slots = 1024;
    std::vector<slot_t> slots_m;
    std::size_t count_m = 0;

    // The slot holding `text`, or the free slot where it would go.
    std::size_t find(std::string_view text, std::uint32_t hash) const {
        const std::size_t mask = slots_m.size() - 1;
        for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
            const slot_t& slot = slots_m[at];
            if (!slot.text || (slot.hash == hash && same_text(slot, text))) return at;
        }
    }

    void grow() {
        std::vector<slot_t> old(2 * slots_m.size());
        old.swap(slots_m);
        const std::size_t mask = slots_m.size() - 1;
        for (const slot_t& slot : old) {
            if (!slot.text) continue;
            std::size_t at = slot.hash & mask;
            while (slots_m[at].text) at = (at + 1) & mask;
            slots_m[at] = slot;
        }
    }
};

std::mutex& pool_mutex() {
    static std::mutex mutex; // made once, thread-safely
    return mutex;
}

std::unique_ptr<name_pool>& pool_slot() {
    // Never destroyed: a name may be read by whatever is destroyed at exit, also
    // by objects made before the first interning (a module's owner of its
    // process-wide objects, set up when it loads, destroys views that hold names).
    static auto* pool = new std::unique_ptr<name_pool>;
    return *pool;
}

// FNV-1a over the text's bytes.
constexpr std::uint32_t hash_basis = 2166136261u;
constexpr std::uint32_t hash_step(std::uint32_t hash, char c) {
    return (hash ^ static_cast<unsigned char>(c)) * 16777619u;
}

const char* intern_locked(std::string_view text, std::uint32_t hash) {
    std::lock_guard<std::mutex> lock(pool_mutex());
    auto& pool = pool_slot();
    if (!pool) {
        pool = std::make_unique<name_pool>();
        pool_generation.fetch_add(1, std::memory_order_relaxed);
    }
    return pool->intern(text, hash);
}

// Each thread keeps the texts it interned last in a small table indexed by a
// hash of the text: a name made again (a parser meets the same identifiers and
// keywords over and over) is found without the lock and the table.
struct cached_text_t {
    const char* text = nullptr;
    std::size_t size = 0;
    unsigned generation = 0;
};
constexpr std::size_t cache_size = 256;
constexpr std::size_t cached_length_limit = 64;
thread_local std::array<cached_text_t, cache_size> text_cache;

// Whether `stored` (of `size` characters) is `text`; the texts are short, so a
// loop here costs less than a call.
bool same_short_text(const char* stored, std::string_view text, std::size_t size) {
    if (size != text.size()) return false;
    for (std::size_t i = 0; i != size; ++i)
        if (stored[i] != text[i]) return false;
    return true;
}

// `hash` is the text's FNV-1a hash.
const char* intern(std::string_view text, std::uint32_t hash) {
    if (text.size() > cached_length_limit) return intern_locked(text, hash);
    cached_text_t& entry = text_cache[(hash ^ (hash >> 16)) % cache_size];
    const unsigned generation = pool_generation.load(std::memory_order_relaxed);
    if (entry.text && entry.generation == generation && same_short_text(entry.text, text, entry.size))
        return entry.text;
    const char* interned = intern_locked(text, hash);
    entry = {interned, text.size(), pool_generation.load(std::memory_order_relaxed)};
    return interned;
}

} // namespace

name_t::name_t(const char* text) : name_t(text ? std::string_view(text) : std::string_view()) {}

name_t::name_t(std::string_view text) : text_m(empty_text_s) {
    // A name's text ends at its first NUL: found in the pass that hashes it.
    const char* const first = text.data();
    const char* const end = first + text.size();
    std::uint32_t hash = hash_basis;
    const char* p = first;
    for (; p != end && *p != '\0'; ++p) hash = hash_step(hash, *p);
    if (p != first) text_m = intern(std::string_view(first, static_cast<std::size_t>(p - first)), hash);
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
