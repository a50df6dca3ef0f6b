// The multiplexers: every call becomes one command dictionary followed by the empty one.
#include "sequence_fixtures.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using namespace sequence_testing;

namespace {

using model_mux_t = sequence_model_multiplexer<any_regular_t>;
using view_mux_t = sequence_view_multiplexer<any_regular_t>;

const name_t command_key("command");

// Wraps the text as a name_t, since the multiplexers send the command as a name and the expected
// dictionaries must hold the same type.
any_regular_t cmd(const char* name) { return any_regular_t(name_t(name)); }

// An output function that keeps what it is sent.
struct recorder {
    std::vector<dictionary_t> sent;
    // The returned function refers to this recorder, so the recorder must stay in place and
    // outlive every call through a multiplexer that was given it.
    std::function<void(const dictionary_t&)> output() {
        return [this](const dictionary_t& d) { sent.push_back(d); };
    }
};

TEST(SequenceModelMultiplexerTest, PushBackSendsTheCommandThenTheEmptyDictionary) {
    model_mux_t silent;
    silent.push_back(num(5)); // no output function: nothing at all
    silent.clear();

    recorder r;
    model_mux_t mux(r.output());
    mux.push_back(num(5));
    ASSERT_EQ(r.sent.size(), 2u);
    EXPECT_EQ(r.sent[0], (dictionary_t{{command_key, cmd("push_back")}, {name_t("value"), num(5)}}));
    EXPECT_TRUE(r.sent[0].find(command_key)->second.is<name_t>()) << "the command is a name, not a string";
    EXPECT_EQ(r.sent[1], dictionary_t());

    // The output function can be installed later.
    silent.output_function_m = r.output();
    silent.clear();
    // Two dictionaries came from mux and two from this clear. The calls made before silent had an
    // output function were dropped; had they been queued, the count would be higher.
    EXPECT_EQ(r.sent.size(), 4u);
}

TEST(SequenceMultiplexerTest, EveryOperationSendsItsDictionary) {
    // The keys are built from the addresses of these two handles, so the handles have to live as
    // long as the keys are used.
    const cow_t a_element(nm("a")), b_element(nm("b"));
    const seq_key_t ka(&a_element), kb(&b_element);
    const key_set_t keys{kb, ka};
    const cow_t shared(num(3));
    const array_t value_set{num(1), nm("x")};

    recorder r;
    model_mux_t model_mux(r.output());
    view_mux_t view_mux(r.output());
    struct case_t {
        const char* what;
        // A std::function, since the calls capture the multiplexers, keys and values of this test
        // by reference.
        std::function<void()> call;
        dictionary_t sent;
    };
    // A null key is sent as an entry of its own under before, not left out. The model side sends
    // plain values, while the view side sends the copy-on-write handle. Erase and clear produce
    // equal dictionaries on both sides, so a command alone does not tell which multiplexer sent
    // it.
    const std::vector<case_t> cases = {
        {"model push_back", [&] { model_mux.push_back(nm("v")); },
         {{command_key, cmd("push_back")}, {name_t("value"), nm("v")}}},
        {"model set", [&] { model_mux.set(ka, num(2)); },
         {{command_key, cmd("set")}, {name_t("key"), any_regular_t(ka)}, {name_t("value"), num(2)}}},
        {"model insert_set", [&] { model_mux.insert_set(kb, value_set); },
         {{command_key, cmd("insert_set")}, {name_t("before"), any_regular_t(kb)},
          {name_t("value_set"), any_regular_t(value_set)}}},
        {"model insert", [&] { model_mux.insert(seq_key_t(), num(4)); },
         {{command_key, cmd("insert")}, {name_t("before"), any_regular_t(seq_key_t())}, {name_t("value"), num(4)}}},
        {"model erase", [&] { model_mux.erase(keys); },
         {{command_key, cmd("erase")}, {name_t("key_set"), any_regular_t(keys)}}},
        {"model clear", [&] { model_mux.clear(); }, {{command_key, cmd("clear")}}},
        {"view refresh", [&] { view_mux.refresh(ka, shared); },
         {{command_key, cmd("refresh")}, {name_t("key"), any_regular_t(ka)}, {name_t("value"), any_regular_t(shared)}}},
        {"view extend", [&] { view_mux.extend(seq_key_t(), kb, shared); },
         {{command_key, cmd("extend")}, {name_t("before"), any_regular_t(seq_key_t())},
          {name_t("key"), any_regular_t(kb)}, {name_t("value"), any_regular_t(shared)}}},
        {"view extend_set", [&] { view_mux.extend_set(ka, keys); },
         {{command_key, cmd("extend_set")}, {name_t("before"), any_regular_t(ka)},
          {name_t("key_set"), any_regular_t(keys)}}},
        {"view erase", [&] { view_mux.erase(keys); },
         {{command_key, cmd("erase")}, {name_t("key_set"), any_regular_t(keys)}}},
        {"view clear", [&] { view_mux.clear(); }, {{command_key, cmd("clear")}}},
    };
    for (const case_t& c : cases) {
        SCOPED_TRACE(c.what);
        // Both multiplexers write to the one recorder, so it is emptied for each case to make
        // indexes 0 and 1 the command and its reset.
        r.sent.clear();
        c.call();
        ASSERT_EQ(r.sent.size(), 2u);
        EXPECT_EQ(r.sent[0], c.sent);
        EXPECT_EQ(r.sent[1], dictionary_t());
    }
}

TEST(SequenceViewMultiplexerTest, ValuesTravelSharedAndKeysAsKeys) {
    std::vector<dictionary_t> sent;
    std::size_t shares_while_sent = 0;
    view_mux_t mux([&](const dictionary_t& d) {
        // The count is taken during delivery, while the command is alive. The empty dictionary
        // that follows has no value entry, so looking one up there would dereference the end
        // iterator.
        if (!d.empty()) shares_while_sent = d.find(name_t("value"))->second.cast<cow_t>().use_count();
        sent.push_back(d);
    });
    const cow_t shared(num(3));
    mux.extend(seq_key_t(), seq_key_t(&shared), shared);
    ASSERT_EQ(sent.size(), 2u);
    const any_regular_t& value = sent[0].find(name_t("value"))->second;
    EXPECT_TRUE(value.cast<cow_t>().identity(shared)) << "the handle is shared, not a copy of the value";
    // One share is the local handle and another is in the dictionary being delivered. The check is
    // a lower bound, so further copies made on the way do not matter.
    EXPECT_GE(shares_while_sent, 2u);
    EXPECT_EQ(sent[0].find(name_t("key"))->second.cast<seq_key_t>(), seq_key_t(&shared));
    EXPECT_TRUE(sent[0].find(name_t("before"))->second.cast<seq_key_t>().is_null());
    sent.clear();
    // Clearing sent destroyed the recorded copies, so a count of one shows that the multiplexer
    // did not hold on to its last command.
    EXPECT_EQ(shared.use_count(), 1u) << "nothing keeps the value once the command is gone";
}

TEST(SequenceMultiplexerTest, AFailedCommandLeavesAndTheLineIsStillReset) {
    // The first delivery fails: its error leaves, and the empty dictionary follows anyway.
    std::vector<dictionary_t> sent;
    // The lambda captures both flags by reference, so changing them between the steps switches
    // failures on and off in the same multiplexer.
    bool fail_command = true;
    bool fail_reset = false;
    model_mux_t mux([&](const dictionary_t& d) {
        // Recording comes before the throws, so a delivery that fails is still counted and both
        // attempts can be checked.
        sent.push_back(d);
        if (!d.empty() && fail_command) throw std::runtime_error("receiver failed");
        if (d.empty() && fail_reset) throw std::runtime_error("reset failed");
    });
    EXPECT_EQ(error_of([&] { mux.push_back(num(1)); }), "receiver failed");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1], dictionary_t());

    // When the reset fails too, the command's own error is the one that leaves.
    sent.clear();
    fail_reset = true;
    // Both deliveries throw here. The count of two shows the reset was attempted, yet its error
    // does not replace the first one.
    EXPECT_EQ(error_of([&] { mux.clear(); }), "receiver failed");
    EXPECT_EQ(sent.size(), 2u);

    // A failing reset after a delivered command leaves as it is.
    sent.clear();
    fail_command = false;
    // The command went through, so no earlier error is pending and the failure of the reset must
    // not be swallowed.
    EXPECT_EQ(error_of([&] { mux.clear(); }), "reset failed");
    EXPECT_EQ(sent.size(), 2u);
}

} // namespace
