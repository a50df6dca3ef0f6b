// Small helpers shared by the value tests.
#pragma once

#include <brantel/value.hpp>

#include "messages.hpp"

#include <cstdlib>
#include <initializer_list>
#include <string>

namespace fixtures {

// A registered type of one word that counts its live instances.
struct counted {
    static inline int live = 0;
    int id = 0;
    explicit counted(int i) : id(i) { ++live; }
    counted(const counted& o) : id(o.id) { ++live; }
    counted(counted&& o) noexcept : id(o.id) { ++live; }
    counted& operator=(const counted&) = default;
    ~counted() { --live; }
    friend bool operator==(const counted& a, const counted& b) { return a.id == b.id; }
};

// An allocator table that counts its blocks and can be told to fail.
struct counting_table {
    static inline int blocks = 0;
    static inline bool fail = false;
    static void* allocate(std::size_t n) noexcept {
        if (fail) return nullptr;
        ++blocks;
        return std::malloc(n);
    }
    static void deallocate(void* p) noexcept {
        --blocks;
        std::free(p);
    }
    static inline const brantel::allocator_table_t table{&allocate, &deallocate};
};

// An array of numbers.
inline brantel::array_t numbers(std::initializer_list<double> xs) {
    brantel::array_t a;
    for (double x : xs) a.push_back(brantel::any_regular_t(x));
    return a;
}

// The message of the bad_cast that f raises, or "no error".
template <class F>
std::string bad_cast_text(F&& f) {
    return test::message_of<brantel::bad_cast>(f);
}

} // namespace fixtures
