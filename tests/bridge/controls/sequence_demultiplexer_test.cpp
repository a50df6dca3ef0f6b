// The demultiplexers: a command dictionary back into the call, or the error, before
// anything is touched.
#include "sequence_fixtures.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

using namespace sequence_testing;

namespace {

using model_demux_t = sequence_model_demultiplexer<any_regular_t>;
using log_t = std::vector<std::string>;

const name_t command_key("command");

// Commands are names, not strings: a string with the same letters counts as no command at all.
any_regular_t cmd(const char* name) { return any_regular_t(name_t(name)); }

// The commands become known only when a model takes the demultiplexer as its controller. Before
// that even a complete command is refused by its name.
TEST(SequenceModelDemultiplexerTest, NeverMonitoredKnowsNoCommand) {
    model_demux_t demux;
    const cow_t element(num(0));
    // The key is made from the address of the element, which therefore has to outlive it.
    const seq_key_t k(&element);
    EXPECT_EQ(error_of([&] {
                  demux.display(any_regular_t(
                      dictionary_t{{command_key, cmd("set")}, {name_t("key"), any_regular_t(k)}, {name_t("value"), num(1)}}));
              }),
              "find_named: function 'set' not found");
    EXPECT_EQ(error_of([&] { demux.display(any_regular_t(dictionary_t{{command_key, cmd("clear")}})); }),
              "find_named: function 'clear' not found");
    EXPECT_EQ(error_of([&] { demux.display(any_regular_t(dictionary_t())); }), "") << "the idle value is ignored";
    EXPECT_EQ(demux.model(), nullptr);
}

// A model holding a and b, driven by a demultiplexer attached as its controller.
struct DemultiplexedModel : ModelHoldingAB {
    model_demux_t demux;
    // Holds a reference, so that the model connects to this very demultiplexer and not to a copy.
    controller_holder_t demux_holder{std::ref(demux)};

    void SetUp() override {
        ModelHoldingAB::SetUp();
        model.attach_controller(demux_holder);
    }
    void TearDown() override {
        // Detached while the model, the holder and the demultiplexer all still exist, before the
        // base class clears up.
        model.detach_controller(demux_holder);
        ModelHoldingAB::TearDown();
    }
    void send(dictionary_t d) { demux.display(any_regular_t(std::move(d))); }
};

// The contents go from [a, b] to [a, b, 1], then [2, a, b, 1], [2, a, b, 1, 3, 4] and [2, a, 5, 1,
// 3, 4], and without a to [2, 5, 1, 3, 4].
TEST_F(DemultiplexedModel, EveryCommandRunsOnTheModel) {
    send({{command_key, cmd("push_back")}, {name_t("value"), num(1)}});
    send({{command_key, cmd("insert")}, {name_t("before"), any_regular_t(ka)}, {name_t("value"), num(2)}});
    // A default key stands for the end of the sequence, so the two values are appended.
    send({{command_key, cmd("insert_set")}, {name_t("before"), any_regular_t(seq_key_t())},
          {name_t("value_set"), any_regular_t(array_t{num(3), num(4)})}});
    // Arguments that the command does not ask for are passed over without an error.
    send({{command_key, cmd("set")}, {name_t("key"), any_regular_t(kb)}, {name_t("value"), num(5)},
          {name_t("unused"), nm("ignored")}});
    send({{command_key, cmd("erase")}, {name_t("key_set"), any_regular_t(key_set_t{ka})}});
    send(dictionary_t());
    // The view hears its own vocabulary: push_back and insert both arrive as extend, and set as
    // refresh. The idle dictionary leaves no entry.
    EXPECT_EQ(view.log, (log_t{"extend(null, 1)", "extend(a, 2)", "extend_set(null, [3, 4])", "refresh(b, 5)",
                               "erase([a])"}));
    EXPECT_EQ(contents(model), values({num(2), num(5), num(1), num(3), num(4)}));
    send({{command_key, cmd("clear")}});
    EXPECT_EQ(model.size(), 0u);
}

TEST_F(DemultiplexedModel, ABadCommandFailsBeforeTheModelIsTouched) {
    struct case_t {
        const char* what;
        // Held as an any_regular_t and not as a dictionary, so that values of other types can be
        // sent too.
        any_regular_t value;
        std::string error;
    };
    // Three kinds of failure: no usable command name, a missing argument and an argument of the
    // wrong type. Where several arguments are missing, the error names the one read first, so the
    // order of reading is part of what is checked. An empty value is an error, unlike the empty
    // dictionary, which is idle.
    const std::vector<case_t> cases = {
        {"a command given as a string", any_regular_t(dictionary_t{{command_key, any_regular_t(string_t("set"))}}),
         "find_named: no function name specified"},
        {"no command", any_regular_t(dictionary_t{{name_t("value"), num(1)}}), "find_named: no function name specified"},
        {"an unknown command", any_regular_t(dictionary_t{{command_key, cmd("frobnicate")}}),
         "find_named: function 'frobnicate' not found"},
        {"a view command", any_regular_t(dictionary_t{{command_key, cmd("refresh")}}),
         "find_named: function 'refresh' not found"},
        {"set without a value", any_regular_t(dictionary_t{{command_key, cmd("set")}, {name_t("key"), any_regular_t(ka)}}),
         "No value for named argument 'value'"},
        {"set without a key", any_regular_t(dictionary_t{{command_key, cmd("set")}, {name_t("value"), num(1)}}),
         "No value for named argument 'key'"},
        {"set, neither: the value is read first", any_regular_t(dictionary_t{{command_key, cmd("set")}}),
         "No value for named argument 'value'"},
        {"insert without before", any_regular_t(dictionary_t{{command_key, cmd("insert")}, {name_t("value"), num(1)}}),
         "No value for named argument 'before'"},
        {"insert_set without values",
         any_regular_t(dictionary_t{{command_key, cmd("insert_set")}, {name_t("before"), any_regular_t(ka)}}),
         "No value for named argument 'value_set'"},
        {"push_back without a value", any_regular_t(dictionary_t{{command_key, cmd("push_back")}}),
         "No value for named argument 'value'"},
        {"erase without keys", any_regular_t(dictionary_t{{command_key, cmd("erase")}}),
         "No value for named argument 'key_set'"},
        {"a key that is a number",
         any_regular_t(dictionary_t{{command_key, cmd("set")}, {name_t("key"), num(0)}, {name_t("value"), num(1)}}),
         "bad_cast"},
        {"keys as an array of keys",
         any_regular_t(dictionary_t{{command_key, cmd("erase")}, {name_t("key_set"), any_regular_t(array_t{any_regular_t(ka)})}}),
         "bad_cast"},
        {"values that are no array",
         any_regular_t(dictionary_t{{command_key, cmd("insert_set")}, {name_t("before"), any_regular_t(ka)},
                                    {name_t("value_set"), num(1)}}),
         "bad_cast"},
        {"a line value that is no dictionary", num(1), "bad_cast"},
        {"a line left empty", any_regular_t(), "bad_cast"},
    };
    for (const case_t& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(error_of([&] { demux.display(c.value); }), c.error);
        // One model serves all the cases, so a change made by any of them would also show in those
        // after it.
        EXPECT_TRUE(view.log.empty());
        EXPECT_EQ(contents(model), values({nm("a"), nm("b")}));
    }
}

TEST(SequenceViewDemultiplexerTest, EveryCommandRunsOnTheView) {
    // The keys and handles come from a model, as they do on a view line.
    model_t model;
    // This first view is attached to the model only to obtain real keys for a and b.
    mirror_view source;
    view_holder_t source_holder{std::ref(source)};
    model.attach_view(source_holder);
    model.push_back(nm("a"));
    model.push_back(nm("b"));
    const seq_key_t ka = source.entries[0].first, kb = source.entries[1].first;

    // Not attached to the model: whatever appears in this view came through the demultiplexer.
    mirror_view view;
    // The view is given at construction, so the commands are known at once, with no step of
    // attaching.
    sequence_view_demultiplexer_t demux(view);
    const auto send = [&](dictionary_t d) { demux.display(any_regular_t(std::move(d))); };
    send({{command_key, cmd("extend")}, {name_t("before"), any_regular_t(seq_key_t())}, {name_t("key"), any_regular_t(kb)},
          {name_t("value"), any_regular_t(kb.handle())}});
    // The command carries keys but no values. Inserting a before b puts it first, which is why the
    // next check looks at entry 0.
    send({{command_key, cmd("extend_set")}, {name_t("before"), any_regular_t(kb)},
          {name_t("key_set"), any_regular_t(key_set_t{ka})}});
    // The number is wrapped in a shared handle, because view commands carry handles where model
    // commands carry plain values.
    const cow_t fresh(num(7));
    send({{command_key, cmd("refresh")}, {name_t("key"), any_regular_t(ka)}, {name_t("value"), any_regular_t(fresh)},
          {name_t("unused"), num(0)}});
    EXPECT_TRUE(view.entries[0].second.identity(fresh)) << "the view holds the handle that travelled, shared";
    send(dictionary_t());
    send({{command_key, cmd("erase")}, {name_t("key_set"), any_regular_t(key_set_t{kb})}});
    EXPECT_EQ(view.log, (log_t{"extend(null, b)", "extend_set(b, [a])", "refresh(a, 7)", "erase([b])"}));
    EXPECT_EQ(view.values(), values({num(7)}));
    send({{command_key, cmd("clear")}});
    EXPECT_TRUE(view.entries.empty());

    // Errors, before the view is touched.
    view.log.clear();
    EXPECT_EQ(error_of([&] { send({{command_key, cmd("refresh")}, {name_t("key"), any_regular_t(ka)}}); }),
              "No value for named argument 'value'");
    EXPECT_EQ(error_of([&] {
                  send({{command_key, cmd("refresh")}, {name_t("key"), any_regular_t(ka)}, {name_t("value"), num(1)}});
              }),
              "bad_cast")
        << "a view value is a shared handle";
    // With all arguments missing, the value is the one named, as with set on the model's side.
    EXPECT_EQ(error_of([&] { send({{command_key, cmd("extend")}}); }), "No value for named argument 'value'");
    // The two sides have separate sets of commands: push_back belongs to the model, just as
    // refresh is unknown there.
    EXPECT_EQ(error_of([&] { send({{command_key, cmd("push_back")}, {name_t("value"), num(1)}}); }),
              "find_named: function 'push_back' not found");
    EXPECT_EQ(error_of([&] { send({{command_key, any_regular_t(string_t("clear"))}}); }),
              "find_named: no function name specified");
    EXPECT_EQ(error_of([&] { demux.display(any_regular_t(array_t())); }), "bad_cast");
    EXPECT_TRUE(view.log.empty());
    // The holder and its view were declared after the model and are destroyed before it, so the
    // model must let go of them first.
    model.detach_view(source_holder);
}

} // namespace
