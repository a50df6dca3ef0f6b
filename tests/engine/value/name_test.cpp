#include <brantel/name.hpp>

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <thread>
#include <vector>

using brantel::name_t;
using brantel::static_name_t;
using brantel::implementation::name_pool_stats;

TEST(Name, EmptyNamesAreEqualAndDoNotIntern) {
    const auto before = name_pool_stats();
    const name_t from_null(static_cast<const char*>(nullptr));
    const name_t from_empty("");
    const static_name_t literal("");
    EXPECT_EQ(from_null, from_empty);
    EXPECT_EQ(from_null, literal);
    EXPECT_TRUE(from_null.empty());
    EXPECT_STREQ(name_t().c_str(), "");
    const auto after = name_pool_stats();
    EXPECT_EQ(before.exists, after.exists);
    EXPECT_EQ(before.text_count, after.text_count);
}

TEST(Name, InterningSharesOneCopyAndStaticNamesCompareByText) {
    std::string text = "interned_once";
    const name_t a(text.c_str());
    text[0] = 'X'; // the name must not refer to the caller's buffer
    const name_t b("interned_once");
    EXPECT_EQ(a.c_str(), b.c_str());
    EXPECT_STREQ(a.c_str(), "interned_once");

    static const char literal[] = "interned_once";
    const static_name_t s(literal);
    EXPECT_EQ(s.c_str(), literal); // the literal is kept, not pooled
    EXPECT_NE(s.c_str(), a.c_str());
    EXPECT_EQ(s, a);
    EXPECT_NE(s, name_t("interned_twice"));
    EXPECT_EQ(sizeof(name_t), sizeof(void*));

    // Texts kept apart compare by every character: the first, the last, the length.
    static const char empty_text[] = "";
    static const char one[] = "x";
    static const char longer[] = "interned_oncE";
    EXPECT_EQ(static_name_t(empty_text), name_t());
    EXPECT_NE(static_name_t(empty_text), name_t("x"));
    EXPECT_EQ(static_name_t(one), name_t("x"));
    EXPECT_NE(static_name_t(one), name_t("xx"));
    EXPECT_NE(static_name_t(longer), a);
}

// A text ends at its first NUL; a view is read no further than its size, and texts that
// differ only in length or in their last character are different names.
TEST(Name, ATextEndsAtItsFirstNulOrTheEndOfItsView) {
    const std::string with_nul("cut\0after", 9);
    EXPECT_EQ(name_t(with_nul).c_str(), name_t("cut").c_str());
    EXPECT_EQ(name_t(std::string_view("cutting", 3)).c_str(), name_t("cut").c_str());
    EXPECT_TRUE(name_t(std::string_view("\0x", 2)).empty());
    EXPECT_TRUE(name_t(std::string_view()).empty());
    const char* const near[] = {"c", "cu", "cut", "cuts", "cuT", "dut", "cut_", "cut0"};
    for (const char* a : near)
        for (const char* b : near) EXPECT_EQ(name_t(a) == name_t(b), std::string(a) == b) << a << " " << b;
    for (const char* a : near) EXPECT_STREQ(name_t(std::string_view(a)).c_str(), a);
}

TEST(Name, OrderComparesSignedCharacters) {
    EXPECT_LT(name_t("Z"), name_t("a"));
    EXPECT_LT(name_t("\xC3\xA9t\xC3\xA9"), name_t("A"));
    EXPECT_LT(name_t("ab"), name_t("abc"));
    EXPECT_FALSE(name_t("abc") < name_t("abc"));
}

TEST(Name, LongTextGetsABlockOfItsOwnAndTheNextTextAFreshBlock) {
    const std::string long_text(5000, 'q');
    const auto before = name_pool_stats();
    const name_t big(long_text.c_str());
    auto stats = name_pool_stats();
    EXPECT_EQ(stats.block_count, before.block_count + 1);
    EXPECT_EQ(stats.last_block_size, 5001u);
    EXPECT_EQ(stats.last_block_free, 0u);

    const name_t small("fresh_after_big_block");
    stats = name_pool_stats();
    EXPECT_EQ(stats.block_count, before.block_count + 2);
    EXPECT_EQ(stats.last_block_size, 4096u);
    EXPECT_EQ(stats.last_block_free, 4096u - 22u);

    // Short texts share the block until one no longer fits in what is left.
    const std::string filler(stats.last_block_free - 1, 'f'); // fills it exactly with its NUL
    const name_t fill(filler.c_str());
    EXPECT_EQ(name_pool_stats().block_count, before.block_count + 2);
    EXPECT_EQ(name_pool_stats().last_block_free, 0u);
    const name_t next("one_more");
    EXPECT_EQ(name_pool_stats().block_count, before.block_count + 3);
    EXPECT_STREQ(big.c_str(), long_text.c_str());
}

TEST(Name, InterningIsSafeFromManyThreads) {
    std::vector<std::thread> threads;
    std::vector<const char*> seen(8);
    for (int t = 0; t != 8; ++t)
        threads.emplace_back([t, &seen] {
            for (int i = 0; i != 200; ++i) name_t(("thread_name_" + std::to_string(i)).c_str());
            seen[t] = name_t("thread_name_shared").c_str();
        });
    for (auto& th : threads) th.join();
    for (const char* p : seen) EXPECT_EQ(p, seen[0]);
}

// Many texts, from several threads at once, past every size the pool's table and each
// thread's cache of recent texts start from: each text is stored once and found again
// as the same copy from any thread, and the pool counts it once.
TEST(Name, ManyTextsAreEachStoredOnceAndFoundAgainFromAnyThread) {
    constexpr int count = 20000;
    auto text = [](int i) { return "many_" + std::to_string(i * 7919 % count); };
    const std::size_t before = name_pool_stats().text_count;
    std::vector<const char*> first(count);
    std::vector<std::thread> threads;
    for (int t = 0; t != 4; ++t)
        threads.emplace_back([t, &first, &text] {
            for (int i = t; i < count; i += 4) first[std::size_t(i)] = name_t(text(i)).c_str();
        });
    for (auto& th : threads) th.join();
    EXPECT_EQ(name_pool_stats().text_count, before + count);
    std::vector<const char*> again(count);
    threads.clear();
    for (int t = 0; t != 4; ++t)
        threads.emplace_back([t, &again, &text] {
            for (int i = count - 1 - t; i >= 0; i -= 4) again[std::size_t(i)] = name_t(text(i)).c_str();
        });
    for (auto& th : threads) th.join();
    for (int i = 0; i != count; ++i) {
        ASSERT_EQ(again[std::size_t(i)], first[std::size_t(i)]) << text(i);
        ASSERT_STREQ(first[std::size_t(i)], text(i).c_str());
    }
    EXPECT_EQ(name_pool_stats().text_count, before + count);
}
