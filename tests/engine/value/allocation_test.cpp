// What must not allocate: scalar and name values on a machine stack, lookups,
// and dictionary changes that need no growth. Counts the global allocations of
// this program.
#include <brantel/value.hpp>

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <cstdlib>
#include <new>
#include <vector>

namespace {
std::atomic<long> allocations{0};
}

void* operator new(std::size_t n) {
    ++allocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
namespace {
// How many more allocations of the values' default table succeed; below 0, all.
std::atomic<int> value_allocations_left{-1};
}

void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    ++allocations;
    if (value_allocations_left.load() == 0) return nullptr;
    if (value_allocations_left.load() > 0) --value_allocations_left;
    return std::malloc(n ? n : 1);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }

using namespace brantel;

namespace {
template <class F>
long allocations_of(F&& f) {
    const long before = allocations.load();
    f();
    return allocations.load() - before;
}
} // namespace

TEST(Allocation, ScalarsAndNamesOnAStackAllocateNothing) {
    const name_t op("operator_name");
    std::vector<any_regular_t> stack;
    stack.reserve(64);
    const long n = allocations_of([&] {
        for (int i = 0; i != 10; ++i) {
            stack.emplace_back(double(i));
            stack.emplace_back(i % 2 == 0);
            stack.emplace_back(op);
            stack.push_back(stack.back()); // a copy
            any_regular_t moved(std::move(stack.back()));
            stack.pop_back();
            stack.back() = moved;
            EXPECT_EQ(stack.back().cast<name_t>(), op);
        }
        stack.clear();
        EXPECT_EQ(name_t("operator_name"), op); // an interned text is not copied again
        any_regular_t empty_array{array_t()}, empty_string{string_t()}, empty_dict{dictionary_t()};
        any_regular_t copy(empty_array);
        copy = empty_dict;
        copy = empty_string;
    });
    EXPECT_EQ(n, 0);
}

TEST(Allocation, DictionaryChangesWithoutGrowthAllocateNothing) {
    dictionary_t d;
    d.reserve(10);
    const name_t keys[] = {name_t("a1"), name_t("a2"), name_t("a3"), name_t("a4")};
    const long n = allocations_of([&] {
        for (const name_t& k : keys) d.insert({k, any_regular_t(1.0)});
        EXPECT_TRUE(d.count(keys[2]));
        d.erase(keys[0]);
        d[keys[0]] = any_regular_t(2.0);
        d.clear();
    });
    EXPECT_EQ(n, 0);
}

TEST(Allocation, AFailedPushBackLeavesTheStringAsItWas) {
    struct {
        const char* text;
        int succeeding; // allocations that succeed before the failing one
    } const cases[] = {
        {"", 0}, // no room for the character
        {"", 1}, // room for the character, none for its NUL
        {"a", 0},
        {"abc", 0},
    };
    for (const auto& c : cases) {
        string_t s(c.text);
        value_allocations_left = c.succeeding;
        EXPECT_THROW(s.push_back('x'), std::bad_alloc) << c.text;
        value_allocations_left = -1;
        EXPECT_STREQ(s.c_str(), c.text);
        EXPECT_EQ(s.size(), *c.text ? std::strlen(c.text) + 1 : 0u) << c.text;
        s.push_back('y');
        EXPECT_EQ(s.to_std_string(), std::string(c.text) + "y");
    }
}
