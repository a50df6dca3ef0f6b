/*
 * Exercises dictionary_t, a hash table from names to values, through growth, lookup, erasure,
 * copying and merging. The collision tests work out placement from outside: a key's home bucket is
 * its name_hash modulo the capacity, so they search for texts that share a bucket and then check
 * that the surviving keys are still found. Lookups use two forms of get_value: with two arguments
 * it returns the value or throws, with three it returns a bool and fills the last argument.
 */
#include "fixtures.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

using namespace brantel;

namespace {

// Nothing is reserved, so the capacity follows from growth alone, and a key listed twice would
// keep its last value.
dictionary_t numbers(std::initializer_list<std::pair<const char*, double>> entries) {
    dictionary_t d;
    for (const auto& [k, v] : entries) d.insert({name_t(k), any_regular_t(v)});
    return d;
}

// Keys whose names hash to the same bucket of a table of `capacity`.
std::vector<std::string> colliding_keys(std::size_t capacity, std::size_t count) {
    std::vector<std::string> keys;
    // The bucket of "k0" is the target, so "k0" itself is the first key found. The search has no
    // upper limit and relies on the hash spreading the numbered texts over the buckets. The result
    // collides only while the table really has this capacity.
    const std::uint64_t target = name_hash(name_t("k0")) % capacity;
    for (int i = 0; keys.size() != count; ++i) {
        const std::string k = "k" + std::to_string(i);
        if (name_hash(name_t(k)) % capacity == target) keys.push_back(k);
    }
    return keys;
}

} // namespace

TEST(Dictionary, HashOfANameUsesSignedCharacters) {
    EXPECT_EQ(name_hash(name_t("")), 0u);
    // Each step multiplies the hash so far by 5 and adds the next character: 5 * 97 + 98 = 583.
    EXPECT_EQ(name_hash(name_t("ab")), 5u * 'a' + 'b');
    // 0xC3 is -61 as a signed character: the hash wraps below zero.
    EXPECT_EQ(name_hash(name_t("\xC3")), static_cast<std::uint64_t>(-61));
}

TEST(Dictionary, GrowsThroughTheListedCapacities) {
    dictionary_t d;
    EXPECT_EQ(d.capacity(), 0u);
    std::vector<std::size_t> capacities;
    for (int i = 0; i != 40; ++i) {
        d.insert({name_t(("g" + std::to_string(i)).c_str()), any_regular_t(double(i))});
        // Records a capacity only when it differs from the last one, which leaves one entry per
        // growth step.
        if (capacities.empty() || capacities.back() != d.capacity()) capacities.push_back(d.capacity());
    }
    // Forty entries do not fit in 37 nodes, so the last growth must reach 79.
    EXPECT_EQ(capacities, (std::vector<std::size_t>{3, 7, 17, 37, 79}));
    for (int i = 0; i != 40; ++i) EXPECT_EQ(get_value(d, name_t(("g" + std::to_string(i)).c_str())), any_regular_t(double(i)));

    dictionary_t r;
    r.reserve(0);
    EXPECT_EQ(r.capacity(), 0u);
    r.reserve(100);
    // A request is rounded up to the next listed capacity: 79 is too small for 100, so the table
    // gets 163.
    EXPECT_EQ(r.capacity(), 163u);
    // This is 2 to the power of 32; cut to 32 bits it would become 0 and look like a request for
    // nothing.
    EXPECT_THROW(r.reserve(std::size_t(4294967296ull)), std::length_error);
}

TEST(Dictionary, InsertReplacesAndReportsWhetherNew) {
    dictionary_t d;
    EXPECT_TRUE(d.insert({name_t("x"), any_regular_t(1.0)}).second);
    // Unlike std::map::insert, this overwrites the value of an existing key; the bool still tells
    // whether the key was new.
    const auto again = d.insert({name_t("x"), any_regular_t(2.0)});
    EXPECT_FALSE(again.second);
    EXPECT_EQ(again.first->second, any_regular_t(2.0));
    EXPECT_EQ(d.size(), 1u);
    EXPECT_EQ(d[name_t("missing")], any_regular_t()); // inserted empty
    EXPECT_EQ(d.size(), 2u);
    d[name_t("x")] = any_regular_t(3.0);
    EXPECT_EQ(get_value(d, name_t("x")), any_regular_t(3.0));
}

TEST(Dictionary, ThrowingLookupNamesTheMissingKey) {
    const dictionary_t d = numbers({{"x", 1}});
    try {
        get_value(d, name_t("y"));
        FAIL() << "no exception";
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "dictionary_t: key 'y' not found");
    }
    // An empty dictionary has capacity 0, so the lookup must give up before it takes a hash modulo
    // the capacity.
    EXPECT_THROW(get_value(dictionary_t(), name_t("x")), std::out_of_range);
}

TEST(Dictionary, TypedLookups) {
    dictionary_t d = numbers({{"pos", 3.9}, {"neg", -3.9}, {"minus_one", -1}});
    d.insert({name_t("text"), any_regular_t(string_t("3"))});
    d.insert({name_t("flag"), any_regular_t(true)});
    d.insert({name_t("nm"), any_regular_t(name_t("v"))});

    int i = 7;
    EXPECT_TRUE(get_value(d, name_t("pos"), i));
    EXPECT_EQ(i, 3);
    EXPECT_TRUE(get_value(d, name_t("neg"), i));
    EXPECT_EQ(i, -3);
    // No entry holds 7, so finding it unchanged below proves that none of the three failed reads
    // wrote to i.
    i = 7;
    EXPECT_FALSE(get_value(d, name_t("text"), i)); // never a number from a string
    EXPECT_FALSE(get_value(d, name_t("flag"), i)); // nor from a bool
    EXPECT_FALSE(get_value(d, name_t("absent"), i));
    EXPECT_EQ(i, 7);

    unsigned int u = 0;
    // The value wraps modulo 2 to the power of 32. C++ does not define converting a negative
    // double straight to unsigned, so the read needs a signed step in between.
    EXPECT_TRUE(get_value(d, name_t("minus_one"), u));
    EXPECT_EQ(u, 0xFFFFFFFFu);
    float f = 0;
    EXPECT_TRUE(get_value(d, name_t("pos"), f));
    EXPECT_FLOAT_EQ(f, 3.9f);
    bool b = false;
    EXPECT_TRUE(get_value(d, name_t("flag"), b));
    EXPECT_TRUE(b);
    double x = 0;
    EXPECT_FALSE(get_value(d, name_t("flag"), x));
    std::string s;
    EXPECT_TRUE(get_value(d, name_t("text"), s));
    EXPECT_EQ(s, "3");
    name_t n;
    EXPECT_FALSE(get_value(d, name_t("text"), n));
    EXPECT_TRUE(get_value(d, name_t("nm"), n));
    EXPECT_EQ(n, name_t("v"));
    any_regular_t any;
    EXPECT_TRUE(get_value(d, name_t("text"), any));
    EXPECT_EQ(any.cast<std::string>(), "3");
}

TEST(Dictionary, EqualityIgnoresInsertionOrder) {
    // Insertion order can change which node an entry occupies, so equality has to look entries up
    // by key instead of comparing node by node.
    EXPECT_EQ(numbers({{"a", 1}, {"b", 2}, {"c", 3}}), numbers({{"c", 3}, {"a", 1}, {"b", 2}}));
    EXPECT_NE(numbers({{"a", 1}, {"b", 2}}), numbers({{"a", 1}, {"b", 3}}));
    // Every entry on the left is also on the right, so only the differing sizes tell these apart.
    EXPECT_NE(numbers({{"a", 1}}), numbers({{"a", 1}, {"b", 2}}));
    EXPECT_EQ(dictionary_t(), numbers({}));
}

TEST(Dictionary, EveryKeyIsFoundAfterErasures) {
    // Chains of colliding keys, with home entries erased from the middle.
    const auto keys = colliding_keys(37, 6);
    dictionary_t d;
    for (int i = 0; i != 20; ++i) d.insert({name_t(("other" + std::to_string(i)).c_str()), any_regular_t(1.0)});
    // The keys were chosen for 37 buckets and would no longer share one at another capacity.
    // Twenty entries need more than 17 nodes, and the six added next make 26, which still fit.
    ASSERT_EQ(d.capacity(), 37u);
    for (const auto& k : keys) d.insert({name_t(k), any_regular_t(2.0)});
    ASSERT_EQ(d.capacity(), 37u);

    std::set<std::string> present;
    for (const auto& e : d) present.insert(e.first.c_str());
    const std::size_t order[] = {2, 0, 5, 1, 4, 3};
    for (int step = 0; step != 6; ++step) {
        EXPECT_EQ(d.erase(name_t(keys[order[step]])), 1u);
        present.erase(keys[order[step]]);
        EXPECT_EQ(d.erase(name_t("never_there")), 0u);
        for (const auto& k : present) EXPECT_TRUE(d.count(name_t(k))) << k << " after step " << step;
        EXPECT_EQ(d.size(), present.size());
        // Walking the table checks iteration separately from lookup: an entry could be reachable
        // by one and missed or repeated by the other.
        std::size_t walked = 0;
        for (auto it = d.begin(); it != d.end(); ++it) ++walked;
        EXPECT_EQ(walked, present.size());
    }

    // Erasing while iterating visits every entry once.
    std::size_t erased = 0;
    // Erasing can move a chained entry into the freed node, so the loop continues from the
    // iterator that erase returns; advancing it as well could skip an entry.
    for (auto it = d.begin(); it != d.end();) {
        it = d.erase(it);
        ++erased;
    }
    EXPECT_EQ(erased, present.size());
    EXPECT_TRUE(d.empty());
    EXPECT_EQ(d.capacity(), 37u);
}

TEST(Dictionary, RandomOperationsAgreeWithAnOrderedMap) {
    dictionary_t d;
    std::map<std::string, double> model;
    unsigned state = 12345;
    // A fixed seed makes each run repeat the same operations. Unsigned overflow wraps by
    // definition, and the comma operator returns 15 bits of the updated state, 0 to 32767.
    auto next = [&] { return state = state * 1103515245u + 12345u, (state >> 16) & 0x7FFF; };
    for (int i = 0; i != 3000; ++i) {
        // With only 60 keys for 3000 operations, many inserts replace an entry and many erasures
        // hit one.
        const std::string key = "r" + std::to_string(next() % 60);
        if (next() % 3 == 0) {
            EXPECT_EQ(d.erase(name_t(key)), model.erase(key));
        } else {
            const double v = next();
            d.insert({name_t(key), any_regular_t(v)});
            model[key] = v;
        }
    }
    ASSERT_EQ(d.size(), model.size());
    // Together with the equal sizes, finding each model entry rules out extra entries in d.
    for (const auto& [k, v] : model) EXPECT_EQ(get_value(d, name_t(k)), any_regular_t(v));
}

TEST(Dictionary, CopyMoveAndClear) {
    dictionary_t d = numbers({{"a", 1}, {"b", 2}});
    d.insert({name_t("s"), any_regular_t(string_t("text"))});
    dictionary_t copy(d);
    EXPECT_EQ(copy, d);
    EXPECT_EQ(copy.capacity(), 3u); // reserved for the source's three entries
    dictionary_t moved(std::move(copy));
    EXPECT_TRUE(copy.empty());
    EXPECT_EQ(moved, d);
    moved.clear();
    EXPECT_TRUE(moved.empty());
    EXPECT_EQ(moved.capacity(), 3u);
    EXPECT_FALSE(moved.count(name_t("a")));

    {
        const capture_allocator<dictionary_t::value_type> alloc(fixtures::counting_table::table);
        dictionary_t custom(alloc);
        custom.insert({name_t("k"), any_regular_t(1.0)});
        const dictionary_t custom_copy(custom);
        EXPECT_EQ(&custom_copy.get_allocator().table(), &fixtures::counting_table::table);
        // One block for each dictionary: the copy allocates from the same table as its source, and
        // neither the name nor the number takes a block from it.
        EXPECT_EQ(fixtures::counting_table::blocks, 2);
    }
    EXPECT_EQ(fixtures::counting_table::blocks, 0);
}

TEST(Dictionary, MergeTakesTheLeftValueOnSharedKeys) {
    EXPECT_EQ(merge_dictionaries(numbers({{"a", 1}, {"b", 2}}), numbers({{"b", 3}, {"c", 4}})),
              numbers({{"a", 1}, {"b", 2}, {"c", 4}}));
    EXPECT_EQ(merge_dictionaries(dictionary_t(), numbers({{"c", 4}})), numbers({{"c", 4}}));
    EXPECT_EQ(merge_dictionaries(numbers({{"a", 1}}), dictionary_t()), numbers({{"a", 1}}));
    // Nested dictionaries are not merged further.
    dictionary_t left, right;
    left.insert({name_t("n"), any_regular_t(numbers({{"x", 1}}))});
    right.insert({name_t("n"), any_regular_t(numbers({{"y", 2}}))});
    // Both sides hold a dictionary under "n"; the left one is kept whole and "y" is dropped.
    EXPECT_EQ(merge_dictionaries(left, right), left);
}

TEST(Dictionary, EvictedEntriesStayFindable) {
    // In a table of 3: two keys of bucket 1 (the second lands misplaced in
    // the first free node, node 0), then a key of bucket 0, whose insertion
    // evicts it.
    std::vector<std::string> bucket0, bucket1;
    for (int i = 0; bucket0.size() < 1 || bucket1.size() < 2; ++i) {
        const std::string k = "e" + std::to_string(i);
        const auto b = name_hash(name_t(k)) % 3;
        if (b == 0 && bucket0.size() < 1) bucket0.push_back(k);
        if (b == 1 && bucket1.size() < 2) bucket1.push_back(k);
    }
    dictionary_t d;
    d.insert({name_t(bucket1[0]), any_regular_t(1.0)});
    d.insert({name_t(bucket1[1]), any_regular_t(2.0)});
    // Node 1 holds the first key and node 0 the second, so the evicted entry can only go to node
    // 2, and the chain from node 1 must then lead there.
    d.insert({name_t(bucket0[0]), any_regular_t(3.0)});
    // Growth would have redistributed the keys, and no eviction would have been tested.
    ASSERT_EQ(d.capacity(), 3u);
    EXPECT_EQ(get_value(d, name_t(bucket1[0])), any_regular_t(1.0));
    EXPECT_EQ(get_value(d, name_t(bucket1[1])), any_regular_t(2.0));
    EXPECT_EQ(get_value(d, name_t(bucket0[0])), any_regular_t(3.0));

    // Erasing the home entry moves its follower home.
    EXPECT_EQ(d.erase(name_t(bucket1[0])), 1u);
    EXPECT_EQ(get_value(d, name_t(bucket1[1])), any_regular_t(2.0));
    EXPECT_EQ(get_value(d, name_t(bucket0[0])), any_regular_t(3.0));
    EXPECT_FALSE(d.count(name_t(bucket1[0])));
}
