// Shared by the fuzz targets: the input as text, and value equality that holds
// not-a-number equal to itself (a text may well evaluate to one).
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <brantel/any_regular.hpp>
#include <brantel/array.hpp>
#include <brantel/dictionary.hpp>

namespace fuzz_support {

// Inputs longer than this are skipped: the fronts ends are linear in their
// input, and longer texts only slow the search down. It still leaves room for
// nesting far past the parsers' limit.
inline constexpr std::size_t max_input = 16 * 1024;

inline std::string text_of(const std::uint8_t* data, std::size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

// Whether the text is well-formed UTF-8 (shortest forms, scalar values only).
// Strings that are not come back from value texts as their Latin-1 reading.
inline bool is_utf8(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = 0;
        std::uint32_t code = 0;
        if (lead < 0x80) length = 1, code = lead;
        else if ((lead & 0xE0) == 0xC0) length = 2, code = lead & 0x1F;
        else if ((lead & 0xF0) == 0xE0) length = 3, code = lead & 0x0F;
        else if ((lead & 0xF8) == 0xF0) length = 4, code = lead & 0x07;
        else return false;
        if (text.size() - i < length) return false;
        for (std::size_t k = 1; k != length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            code = code << 6 | (next & 0x3F);
        }
        static constexpr std::uint32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < smallest[length] || code > 0x10FFFF || (code >= 0xD800 && code < 0xE000)) return false;
        i += length;
    }
    return true;
}

inline bool same_value(const brantel::any_regular_t& a, const brantel::any_regular_t& b) {
    using namespace brantel;
    double x = 0, y = 0;
    if (a.cast(x) && b.cast(y)) return x == y || (std::isnan(x) && std::isnan(y));
    array_t p, q;
    if (a.cast(p) && b.cast(q)) {
        if (p.size() != q.size()) return false;
        for (std::size_t i = 0; i != p.size(); ++i)
            if (!same_value(p[i], q[i])) return false;
        return true;
    }
    dictionary_t d, e;
    if (a.cast(d) && b.cast(e)) {
        if (d.size() != e.size()) return false;
        for (const auto& entry : d) {
            auto found = e.find(entry.first);
            if (found == e.end() || !same_value(entry.second, found->second)) return false;
        }
        return true;
    }
    return a == b;
}

// A broken property: report it and stop, so that the fuzzer keeps the input.
[[noreturn]] inline void fail(const char* what, const std::string& detail = {}) {
    std::fprintf(stderr, "property broken: %s\n%s\n", what, detail.c_str());
    std::abort();
}

} // namespace fuzz_support
