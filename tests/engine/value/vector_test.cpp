#include "fixtures.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

using namespace brantel;
using fixtures::counting_table;
using fixtures::numbers;

TEST(String, SizesKeepTheNul) {
    const string_t empty;
    EXPECT_EQ(empty.size(), 0u);
    EXPECT_EQ(empty.capacity(), 0u);
    EXPECT_STREQ(empty.c_str(), "");
    const string_t a("a");
    EXPECT_EQ(a.size(), 2u);
    EXPECT_EQ(a.capacity(), 2u);
    EXPECT_STREQ(a.c_str(), "a");
    EXPECT_EQ(a.to_std_string().size(), 1u);
    EXPECT_EQ(string_t(std::string()), empty);
    EXPECT_EQ(string_t(std::string("ab")), string_t("ab"));
    EXPECT_NE(string_t("ab"), string_t("abc"));
}

TEST(String, PushBackMovesTheNul) {
    string_t s;
    s.push_back('x');
    EXPECT_EQ(s.size(), 2u);
    EXPECT_EQ(s.capacity(), 2u); // 1 for 'x', then grown to 2 for the NUL
    s.push_back('y');
    EXPECT_EQ(s.to_std_string(), "xy");
    EXPECT_EQ(s.size(), 3u);
    EXPECT_EQ(s.capacity(), 4u);
}

TEST(Array, GrowthFollowsDoubleOrNeeded) {
    array_t a;
    std::vector<std::size_t> capacities;
    for (int i = 0; i != 5; ++i) {
        a.push_back(any_regular_t(double(i)));
        capacities.push_back(a.capacity());
    }
    EXPECT_EQ(capacities, (std::vector<std::size_t>{1, 2, 4, 4, 8}));

    array_t b;
    b.reserve(6);
    EXPECT_EQ(b.capacity(), 6u); // never rounded up
    for (int i = 0; i != 5; ++i) b.push_back(any_regular_t(double(i)));
    const array_t three = numbers({5, 6, 7});
    b.append(three.begin(), three.end());
    EXPECT_EQ(b.capacity(), 10u); // max(10, 8)
    EXPECT_EQ(b, numbers({0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(three.size(), 3u); // the source keeps its values
}

TEST(Array, PushBackOfItsOwnElement) {
    // Strings, so that a copy made from a moved or released element shows.
    array_t a;
    a.push_back(any_regular_t(string_t("s")));
    a.push_back(a.back());  // full: regrows
    a.push_back(a.front()); // full: regrows
    a.push_back(a[1]);      // room at the end
    ASSERT_EQ(a.size(), 4u);
    for (const any_regular_t& x : a) EXPECT_EQ(x.cast<std::string>(), "s");
}

TEST(Array, InsertEraseAndEquality) {
    array_t a = numbers({1, 3});
    auto after = a.insert(a.begin() + 1, any_regular_t(2.0));
    EXPECT_EQ(after, a.begin() + 2);
    EXPECT_EQ(a, numbers({1, 2, 3}));
    a.insert(a.begin(), 2, any_regular_t(0.0));
    EXPECT_EQ(a, numbers({0, 0, 1, 2, 3}));
    a.insert(a.end(), a.begin(), a.begin() + 2); // a range from the same array
    EXPECT_EQ(a, numbers({0, 0, 1, 2, 3, 0, 0}));
    EXPECT_EQ(a.erase(a.begin(), a.begin() + 2), a.begin());
    EXPECT_EQ(a, numbers({1, 2, 3, 0, 0}));
    EXPECT_NE(numbers({1, 2}), numbers({2, 1}));
    EXPECT_EQ(numbers({}), array_t());
}

TEST(Array, EraseDestroysExactlyOneValue) {
    {
        array_t a;
        for (int i = 0; i != 3; ++i) a.push_back(any_regular_t(fixtures::counted(i)));
        EXPECT_EQ(fixtures::counted::live, 3);
        a.erase(a.begin() + 1);
        EXPECT_EQ(fixtures::counted::live, 2);
        EXPECT_EQ(a[0].cast<fixtures::counted>().id, 0);
        EXPECT_EQ(a[1].cast<fixtures::counted>().id, 2);
    }
    EXPECT_EQ(fixtures::counted::live, 0);
}

TEST(Array, CustomAllocatorTableTravelsWithTheBlock) {
    {
        const capture_allocator<any_regular_t> alloc(counting_table::table);
        array_t a(alloc);
        EXPECT_EQ(a.capacity(), 1u); // a block so that the handle keeps the table
        EXPECT_EQ(counting_table::blocks, 1);
        const array_t copy(a);
        EXPECT_EQ(copy.capacity(), 1u);
        EXPECT_EQ(&copy.get_allocator().table(), &counting_table::table);
        EXPECT_EQ(counting_table::blocks, 2);
        for (int i = 0; i != 4; ++i) a.push_back(any_regular_t(1.0));
        EXPECT_EQ(counting_table::blocks, 2); // regrowth released the old block through the table
    }
    EXPECT_EQ(counting_table::blocks, 0);
}

TEST(Array, FailedAllocationLeavesTheArrayAsItWas) {
    array_t a{capture_allocator<any_regular_t>(counting_table::table)};
    a.push_back(any_regular_t(string_t("kept")));
    counting_table::fail = true;
    EXPECT_THROW(a.push_back(any_regular_t(2.0)), std::bad_alloc);
    EXPECT_THROW(array_t{a}, std::bad_alloc);
    counting_table::fail = false;
    EXPECT_EQ(a.size(), 1u);
    EXPECT_EQ(a[0].cast<std::string>(), "kept");
}

// Handles moved as their bytes: the target grows to exactly its new size once, the
// source is left empty with its room, and every moved value is released once (the
// sanitizers see a double release or a leak); when the room cannot be had nothing moves.
TEST(Array, AppendRelocatedMovesHandlesAsTheirBytes) {
    array_t from;
    from.reserve(8);
    from.push_back(any_regular_t(string_t("a string long enough to own its block")));
    from.push_back(any_regular_t(numbers({1, 2})));
    from.push_back(any_regular_t(3.0));
    array_t to = numbers({0});
    to.append_relocated(from);
    EXPECT_EQ(to.capacity(), 4u);
    ASSERT_EQ(to.size(), 4u);
    EXPECT_EQ(to[1].cast<std::string>(), "a string long enough to own its block");
    EXPECT_EQ(to[2].cast<array_t>(), numbers({1, 2}));
    EXPECT_EQ(to[3], any_regular_t(3.0));
    EXPECT_TRUE(from.empty());
    EXPECT_EQ(from.capacity(), 8u);
    from.append_relocated(to);
    EXPECT_EQ(from.size(), 4u);
    EXPECT_EQ(from.capacity(), 8u); // room enough: no regrowth

    array_t failing{capture_allocator<any_regular_t>(counting_table::table)};
    failing.push_back(any_regular_t(string_t("kept")));
    counting_table::fail = true;
    EXPECT_THROW(failing.append_relocated(from), std::bad_alloc);
    counting_table::fail = false;
    EXPECT_EQ(failing.size(), 1u);
    EXPECT_EQ(from.size(), 4u);
    EXPECT_EQ(from[1].cast<std::string>(), "a string long enough to own its block");
}

// An arena's table: its blocks are taken through allocate_in with the table (so that the
// arena is found from it), never given back one by one, and copied out of it through the
// default table, so that a copy outlives the arena; dictionaries copy out of it alike.
namespace {
struct test_arena_t {
    brantel::allocator_table_t table{nullptr, nullptr, &take};
    std::vector<void*> blocks;
    bool fail = false;
    static void* take(const brantel::allocator_table_t& self, std::size_t n) noexcept {
        auto& arena = *reinterpret_cast<test_arena_t*>(const_cast<brantel::allocator_table_t*>(&self));
        if (arena.fail) return nullptr;
        arena.blocks.push_back(std::malloc(n));
        return arena.blocks.back();
    }
    test_arena_t() = default;
    test_arena_t(const test_arena_t&) = delete;
    ~test_arena_t() {
        for (void* p : blocks) std::free(p);
    }
};
} // namespace

TEST(Array, AnArenasBlocksAreCopiedOutOfIt) {
    array_t copy, assigned;
    closed_hash_map<name_t, any_regular_t> map_copy;
    {
        test_arena_t arena;
        const capture_allocator<any_regular_t> alloc(arena.table);
        const array_t source = numbers({1, 2, 3});
        array_t kept(source, alloc); // exactly the source's size, in the arena
        EXPECT_EQ(kept.capacity(), 3u);
        EXPECT_EQ(&kept.get_allocator().table(), &arena.table);
        EXPECT_EQ(arena.blocks.size(), 1u);
        kept.push_back(any_regular_t(string_t("a string long enough to own its block")));
        EXPECT_EQ(arena.blocks.size(), 2u); // regrowth stays in the arena
        copy = kept;
        assigned = copy;
        assigned = kept;
        EXPECT_EQ(&copy.get_allocator().table(), &default_allocator_table);
        EXPECT_EQ(&assigned.get_allocator().table(), &default_allocator_table);
        EXPECT_EQ(copy.capacity(), 4u);
        EXPECT_EQ(arena.blocks.size(), 2u);

        closed_hash_map<name_t, any_regular_t> map{
            capture_allocator<closed_hash_map<name_t, any_regular_t>::value_type>(arena.table)};
        map.insert({name_t("k"), any_regular_t(kept)});
        map_copy = map;
        EXPECT_EQ(&map_copy.get_allocator().table(), &default_allocator_table);

        arena.fail = true;
        EXPECT_THROW(array_t(source, alloc), std::bad_alloc);
        EXPECT_NO_THROW(array_t{kept}); // a copy does not ask the arena
    }
    ASSERT_EQ(copy.size(), 4u);
    EXPECT_EQ(copy[3].cast<std::string>(), "a string long enough to own its block");
    EXPECT_EQ(assigned, copy);
    EXPECT_EQ(map_copy.find(name_t("k"))->second.cast<array_t>(), copy);
}
