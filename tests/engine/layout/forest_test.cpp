/*
 * Checks a forest of strings by building small trees, changing them and comparing their traversal
 * as text. Each node shows up twice in a full walk, so one string pins down both nesting and
 * sibling order. An empty iterator stands for the root, which is how top-level nodes are inserted.
 */
#include <brantel/forest.hpp>

#include <gtest/gtest.h>

#include <string>

namespace {

using tree_t = brantel::forest<std::string>;

// The full traversal as text: "a" at a leading edge, "/a" at a trailing edge.
std::string walk(tree_t& t) {
    std::string r;
    for (auto i = t.begin(); i != t.end(); ++i) {
        if (!r.empty()) r += ' ';
        r += (i.is_leading() ? "" : "/") + *i;
    }
    return r;
}

std::string walk_back(tree_t& t) {
    std::string r;
    // The step back comes before the read, because end() is past the last edge; the loop stops
    // after reading the edge at begin().
    for (auto i = t.end(); i != t.begin();) {
        --i;
        if (!r.empty()) r += ' ';
        r += (i.is_leading() ? "" : "/") + *i;
    }
    return r;
}

std::string kids(tree_t& t, tree_t::iterator p) {
    std::string r;
    for (auto& c : t.children(p)) r += c;
    return r;
}

TEST(Forest, TraversalMeetsEveryNodeAtBothEdges) {
    tree_t t;
    auto a = t.insert_last_child({}, "a");
    auto b = t.insert_last_child(a, "b");
    t.insert_last_child(b, "c");
    t.insert_last_child(a, "d");
    t.insert_last_child({}, "e");
    EXPECT_EQ(walk(t), "a b c /c /b d /d /a e /e");
    EXPECT_EQ(walk_back(t), "/e e /a /d d /b /c c b a");
    EXPECT_EQ(t.size(), 5u);
    EXPECT_EQ(kids(t, {}), "ae");
    EXPECT_EQ(kids(t, a), "bd");
    EXPECT_EQ(*t.parent(b), "a");
    EXPECT_TRUE(t.parent(a).is_root());
}

TEST(Forest, InsertAsFirstChildOrBeforeASibling) {
    tree_t t;
    auto a = t.insert_first_child({}, "a");
    t.insert_first_child(a, "c");
    t.insert_first_child(a, "b");
    auto d = t.insert_last_child(a, "d");
    // The children of a are b, c, d at this point, so x lands between c and d.
    t.insert(d, "x");  // at a leading edge: before that node
    t.insert_first_child({}, "z");
    EXPECT_EQ(walk(t), "z /z a b /b c /c x /x d /d /a");
    EXPECT_EQ(t.size(), 6u);
}

TEST(Forest, ErasingLiftsTheChildrenInPlace) {
    tree_t t;
    auto d = t.insert_last_child({}, "D");
    auto b1 = t.insert_last_child(d, "1");
    t.insert_last_child(b1, "c");
    t.insert_last_child(d, "2");
    t.insert_last_child({}, "E");
    // The children 1 and 2 take the place of D, ahead of E, and 1 keeps its own child c. The
    // iterator b1 is used again below, so it has to survive the erasing of its parent.
    t.erase(d);
    EXPECT_EQ(walk(t), "1 c /c /1 2 /2 E /E");
    EXPECT_EQ(kids(t, {}), "12E");
    EXPECT_EQ(t.size(), 4u);
    t.erase(b1);
    EXPECT_EQ(walk(t), "c /c 2 /2 E /E");
    EXPECT_EQ(t.size(), 3u);
    t.insert_last_child({}, "F"); // reuses an erased node's storage
    t.insert_first_child({}, "G");
    EXPECT_EQ(walk(t), "G /G c /c 2 /2 E /E F /F");
}

TEST(Forest, ChildRangeRunsBackwards) {
    tree_t t;
    for (const char* s : {"a", "b", "c"}) t.insert_last_child({}, s);
    std::string r;
    auto kids_range = t.children({});
    for (auto i = kids_range.end(); i != kids_range.begin();) r += *--i;
    EXPECT_EQ(r, "cba");
}

TEST(Forest, DeepTreeIsDestroyedWithoutRecursion) {
    tree_t t;
    tree_t::iterator p;
    // p starts as the root and then moves to each new node, giving a single chain 200000 levels
    // deep. The destructor at the end of the test is the real check: one stack frame per level
    // could exhaust the stack.
    for (int i = 0; i < 200000; ++i) p = t.insert_last_child(p, "n");
    EXPECT_EQ(t.size(), 200000u);
}

} // namespace
