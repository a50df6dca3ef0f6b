// Names: the identifier type of the engine.
//
// A name is one pointer to constant NUL-terminated text. Names built from
// literals (static_name_t) keep the literal; names built from text at run time
// are interned in one process-wide pool, so equal run-time texts share one
// stored copy and copying a name copies a pointer. The pooled texts never move
// and are never freed while the module is loaded.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>

#include <brantel/typeinfo.hpp>

namespace brantel {

class name_t {
public:
    // The empty name.
    constexpr name_t() noexcept : text_m(empty_text_s) {}

    // Interns `text`; a null or empty text gives the empty name and does not
    // touch the pool.
    name_t(const char* text);
    explicit name_t(std::string_view text);
    explicit name_t(const std::string& text) : name_t(std::string_view(text)) {}

    constexpr const char* c_str() const noexcept { return text_m; }
    constexpr bool empty() const noexcept { return *text_m == '\0'; }
    constexpr explicit operator bool() const noexcept { return !empty(); }

    // Equal pointers first, then the first characters, then the rest byte for byte: most
    // names that differ (a token kind against a literal of another) differ at once.
    friend bool operator==(name_t a, name_t b) noexcept {
        return a.text_m == b.text_m ||
               (a.text_m[0] == b.text_m[0] && (a.text_m[0] == '\0' || std::strcmp(a.text_m + 1, b.text_m + 1) == 0));
    }
    // Characters compared as signed 8-bit values; a prefix sorts first.
    friend bool operator<(name_t a, name_t b) noexcept { return compare(a.text_m, b.text_m) < 0; }
    friend bool operator>(name_t a, name_t b) noexcept { return b < a; }
    friend bool operator<=(name_t a, name_t b) noexcept { return !(b < a); }
    friend bool operator>=(name_t a, name_t b) noexcept { return !(a < b); }

    // The name order on raw texts (signed characters).
    static int compare(const char* a, const char* b) noexcept {
        for (;; ++a, ++b) {
            const auto ca = static_cast<signed char>(*a);
            const auto cb = static_cast<signed char>(*b);
            if (ca != cb) return ca < cb ? -1 : 1;
            if (ca == 0) return 0;
        }
    }

protected:
    struct literal_tag {};
    constexpr name_t(const char* literal, literal_tag) noexcept : text_m(literal ? literal : empty_text_s) {}

private:
    static constexpr const char* empty_text_s = "";
    const char* text_m;
};

// A name that keeps a string literal as it is, without entering the pool.
class static_name_t : public name_t {
public:
    constexpr explicit static_name_t(const char* literal) noexcept : name_t(literal, literal_tag{}) {}
};

std::ostream& operator<<(std::ostream& os, name_t name);

// The hash of a name: h = 5 * h + c over the text, each character taken as a
// signed 8-bit value, h an unsigned 64-bit number that wraps.
inline std::uint64_t name_hash(name_t name) noexcept {
    std::uint64_t h = 0;
    for (const char* p = name.c_str(); *p; ++p)
        h = 5 * h + static_cast<std::uint64_t>(static_cast<std::int64_t>(static_cast<signed char>(*p)));
    return h;
}

namespace implementation {

// What the pool holds right now; for tests and diagnostics.
struct name_pool_stats_t {
    bool exists = false;
    std::size_t block_count = 0;
    std::size_t last_block_size = 0; // characters in the current block
    std::size_t last_block_free = 0; // characters left in the current block
    std::size_t text_count = 0;
};
name_pool_stats_t name_pool_stats();

} // namespace implementation
} // namespace brantel

template <>
struct std::hash<brantel::name_t> {
    std::size_t operator()(brantel::name_t n) const noexcept { return static_cast<std::size_t>(brantel::name_hash(n)); }
};

BRANTEL_TYPE_RECORD(brantel::name_t, "name_t:version_1:brantel")
