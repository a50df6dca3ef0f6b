// Setting and touching cells, and the monitors that updates call.
#include "sheet_fixture.hpp"

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace sheet_test {
namespace {

using test::message_of;

dictionary_t dict(std::initializer_list<std::pair<const char*, double>> entries) {
    dictionary_t d;
    for (const auto& [key, x] : entries) d[name_t(key)] = num(x);
    return d;
}

using inputs = sheet_fixture;

TEST_F(inputs, only_input_side_cells_can_be_set) {
    input("a");
    logic("l", "1");
    output("o", "$a");
    for (const char* name : {"l", "o", "zz"})
        EXPECT_EQ(message_of([&] { set(name, 1); }), std::string("input cell ") + name + " does not exist.");
}

TEST_F(inputs, a_dictionary_with_a_bad_key_sets_nothing) {
    input("a", "1");
    input("b", "2");
    output("o", "$a $b .add");
    sheet.update();
    for (int i = 0; i != 8; ++i) { // whatever the key order of the table
        dictionary_t values = dict({{"a", 10}, {"b", 20}});
        values[name_t(("bad" + std::to_string(i)).c_str())] = num(0);
        EXPECT_THROW(sheet.set(values), std::logic_error);
    }
    sheet.update();
    EXPECT_EQ(value("o"), 3);

    sheet.set(dict({{"a", 10}, {"b", 20}}));
    sheet.update();
    EXPECT_EQ(value("o"), 30);
}

TEST_F(inputs, touching_an_undeclared_name_touches_the_rest) {
    interface("a", "1");
    interface("b", "2");
    relate({{{"a"}, "$b", 1}, {{"b"}, "$a", 2}});
    set("a", 5); // b follows
    sheet.update();
    set("a", 6);
    touch({"nothing", "b", "o"});
    sheet.update();
    EXPECT_EQ(value("b"), 5);
    EXPECT_EQ(value("a"), 5);
}

/**************************************************************************************************/

using monitors = sheet_fixture;

TEST_F(monitors, only_output_side_cells_can_be_monitored) {
    input("a");
    logic("l", "1");
    constant("k", "1");
    output("o", "$a");
    auto ignore = [](const any_regular_t&) {};
    const std::string prefix = "Attempt to monitor nonexistent cell: ";
    for (const char* name : {"a", "l", "k", "zz"}) {
        EXPECT_EQ(message_of([&] { sheet.monitor_value(name_t(name), ignore); }), prefix + name);
        EXPECT_EQ(message_of([&] { sheet.monitor_invariant_state(name_t(name), [](bool) {}); }), prefix + name);
        EXPECT_EQ(message_of([&] { sheet.monitor_contributing(name_t(name), {}, [](const dictionary_t&) {}); }),
                  prefix + name);
    }
    const name_t touched[] = {name_t("o")};
    EXPECT_EQ(message_of([&] { sheet.monitor_enabled(name_t("o"), no_touch.begin(), no_touch.end(), [](bool) {}); }), prefix + "o");
    EXPECT_EQ(message_of([&] { sheet.monitor_enabled(name_t("a"), touched, touched + 1, [](bool) {}); }),
              prefix + "o");
}

TEST_F(monitors, an_empty_monitor_fails_when_connected_and_connects_nothing) {
    interface("i", "1");
    EXPECT_THROW(sheet.monitor_value(name_t("i"), sheet_t::monitor_value_t()), std::bad_function_call);
    EXPECT_NO_THROW(sheet.update());
}

TEST_F(monitors, a_value_monitor_is_called_on_connection_and_then_on_each_change) {
    interface("i", "1");
    output("o", "$i 2 .multiply");
    sheet.update();
    std::vector<double> seen;
    sheet_t::connection_t connection =
        sheet.monitor_value(name_t("o"), [&](const any_regular_t& v) { seen.push_back(v.cast<double>()); });
    EXPECT_EQ(seen, std::vector<double>{2});
    sheet.update();
    set("i", 1); // the same value
    sheet.update();
    set("i", 4);
    sheet.update();
    EXPECT_EQ(seen, (std::vector<double>{2, 8}));
    connection.disconnect();
    set("i", 5);
    sheet.update();
    EXPECT_EQ(seen, (std::vector<double>{2, 8}));
}

TEST_F(monitors, the_first_update_reports_every_value_that_is_not_empty) {
    interface("i", "1");
    interface("e");
    output("o", "$i");
    std::vector<std::string> seen;
    for (const char* name : {"i", "e", "o"})
        sheet.monitor_value(name_t(name), [&seen, name](const any_regular_t&) { seen.push_back(name); });
    seen.clear();
    sheet.update();
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, (std::vector<std::string>{"i", "o"}));
}

TEST_F(monitors, run_inside_update_and_see_its_results) {
    interface("i", "1");
    output("o", "$i 1 .add");
    logic("l", "$i 10 .multiply");
    std::vector<double> read;
    sheet.monitor_value(name_t("o"), [&](const any_regular_t&) {
        read.push_back(value("o"));
        read.push_back(value("l"));
    });
    read.clear();
    set("i", 3);
    sheet.update();
    EXPECT_EQ(read, (std::vector<double>{4, 30}));
}

TEST_F(monitors, an_update_from_inside_an_update_is_refused_and_the_outer_one_completes) {
    interface("i", "1");
    output("first", "$i");
    output("second", "$i 1 .add");
    std::string refusal;
    std::vector<double> second;
    bool armed = false; // not on the calls made when the monitors connect
    auto update_again = [&](const any_regular_t&) {
        if (armed) refusal = message_of([&] { sheet.update(); });
    };
    sheet.monitor_value(name_t("first"), update_again);
    sheet.monitor_value(name_t("second"), update_again);
    sheet.monitor_value(name_t("second"), [&](const any_regular_t& v) {
        if (v.type_info() == type_info<double>()) second.push_back(v.cast<double>());
    });
    armed = true;
    set("i", 5);
    sheet.update();
    EXPECT_NE(refusal.find("sheet_t::update"), std::string::npos) << refusal;
    EXPECT_EQ(second, std::vector<double>{6});
    EXPECT_EQ(value("first"), 5);

    set("i", 6);
    sheet.update();
    EXPECT_EQ(second, (std::vector<double>{6, 7}));
}

// An expression whose variable lookup updates the sheet is refused the same way, whether
// it runs in an update, in a read between updates or in an initializer: the refusal
// fails what ran the expression, and the next update is correct.
TEST_F(monitors, an_update_from_inside_a_cell_read_is_refused) {
    int pokes = 0; // reads of poke that update the sheet
    sheet.machine_m.set_variable_lookup([&](name_t name) {
        if (name == name_t("poke")) {
            if (pokes > 0) {
                --pokes;
                sheet.update();
            }
            return num(1);
        }
        return sheet.get(name);
    });
    interface("i", "1");
    output("o", "$i $poke .add");
    const std::function<void()> runs[] = {[&] { sheet.update(); }, [&] { sheet.get(name_t("o")); },
                                          [&] { input("late", "$poke"); }};
    for (const auto& run : runs) {
        pokes = 1;
        const failure refused = stream_failure(run);
        EXPECT_NE(refused.message.find("sheet_t::update"), std::string::npos) << refused;
    }
    pokes = 0;
    set("i", 4);
    sheet.update();
    EXPECT_EQ(value("o"), 5);
}

TEST_F(monitors, an_invariant_monitor_reports_each_change_once) {
    interface("w", "1");
    invariant("positive", "$w 0 .greater");
    output("o", "$w");
    std::vector<bool> states;
    sheet.monitor_invariant_state(name_t("o"), [&](bool ok) { states.push_back(ok); });
    for (double w : {1, 2, -1, -2, 3}) {
        set("w", w);
        sheet.update();
    }
    EXPECT_EQ(states, (std::vector<bool>{false, true, false, true}));

    // Connected later, it starts from the state of the last update.
    std::vector<bool> late;
    sheet.monitor_invariant_state(name_t("o"), [&](bool ok) { late.push_back(ok); });
    EXPECT_EQ(late, std::vector<bool>{true});
}

/**************************************************************************************************/

// w and h are tied, h being the newer; volume depends on w, h and depth.
class contributing_values : public sheet_fixture {
public:
    contributing_values() {
        interface("w", "10");
        interface("h", "10");
        interface("depth", "1");
        relate({{{"w"}, "$h", 1}, {{"h"}, "$w", 2}});
        output("volume", "$w $h .multiply $depth .multiply");
    }
};

TEST_F(contributing_values, with_an_empty_mark_every_update_reports_every_value) {
    std::vector<dictionary_t> seen;
    sheet.monitor_contributing(name_t("volume"), {}, [&](const dictionary_t& d) { seen.push_back(d); });
    EXPECT_EQ(seen, std::vector<dictionary_t>{dictionary_t()});
    sheet.update();
    sheet.update();
    // w computed from h contributes nothing of its own; once w is set, h follows it.
    set("w", 3);
    sheet.update();
    EXPECT_EQ(seen, (std::vector<dictionary_t>{{},
                                               dict({{"h", 10}, {"depth", 1}}),
                                               dict({{"h", 10}, {"depth", 1}}),
                                               dict({{"w", 3}, {"depth", 1}})}));
}

TEST_F(contributing_values, compare_with_the_mark) {
    sheet.update();
    // Nothing changed against the mark: nothing, even for cells of an active clause.
    EXPECT_EQ(sheet.contributing(dict({{"h", 10}, {"depth", 1}})), dictionary_t());
    // A changed value alone.
    EXPECT_EQ(sheet.contributing(dict({{"h", 10}, {"depth", 5}})), dict({{"depth", 1}}));
    // A new name brings the unchanged cells of an active clause along.
    EXPECT_EQ(sheet.contributing(dict({{"h", 10}})), dict({{"h", 10}, {"depth", 1}}));
    EXPECT_EQ(sheet.contributing(dict({{"depth", 1}, {"h", 4}})), dict({{"h", 10}}));
    EXPECT_EQ(sheet.contributing(), dict({{"h", 10}, {"depth", 1}}));

    // A monitor connected now starts from the last update.
    dictionary_t first;
    sheet.monitor_contributing(name_t("volume"), dict({{"h", 10}}), [&](const dictionary_t& d) { first = d; });
    EXPECT_EQ(first, dict({{"h", 10}, {"depth", 1}}));
}

TEST_F(contributing_values, a_cell_kept_out_never_contributes_also_through_a_clause) {
    interface("secret", "\"pw\"");
    output("combined", "$secret \"pw\" .equal [ $volume ] [ 0 ] .ifelse");
    std::vector<dictionary_t> seen;
    sheet.monitor_contributing(name_t("combined"), {}, [&](const dictionary_t& d) { seen.push_back(d); });
    sheet.keep_out_of_contributing(name_t("secret"));
    sheet.keep_out_of_contributing(name_t("no_such_cell"));
    sheet.set(name_t("secret"), any_regular_t(string_t("pw"))); // typed: it would contribute
    sheet.update();
    set("h", 4); // w follows h through the clause: h and depth contribute, the secret never
    sheet.update();
    for (const dictionary_t& d : seen) EXPECT_EQ(d.count(name_t("secret")), 0u);
    EXPECT_EQ(seen.back(), dict({{"h", 4}, {"depth", 1}}));
    EXPECT_EQ(sheet.contributing(), dict({{"h", 4}, {"depth", 1}}));
    EXPECT_EQ(sheet.contributing(dict({{"h", 4}})), dict({{"h", 4}, {"depth", 1}}));
}

using contributing_query = sheet_fixture;

TEST_F(contributing_query, a_monitor_sees_the_relate_clauses_of_its_own_update) {
    // The clause joining w and h is active only in mode.
    sheet_t& s = sheet;
    interface("mode", "false");
    interface("w", "10");
    interface("h", "10");
    interface("depth", "1");
    relate({{{"w"}, "$h", 1}, {{"h"}, "$w", 2}}, "$mode");
    output("volume", "$w $h .multiply $depth .multiply");
    s.update();

    dictionary_t seen;
    dictionary_t mark = dict({{"h", 10}});
    mark[name_t("mode")] = any_regular_t(true);
    s.monitor_contributing(name_t("volume"), mark, [&](const dictionary_t& d) { seen = d; });
    s.set(name_t("mode"), any_regular_t(true));
    s.update();
    // depth is new against the mark, so h, unchanged but now tied, comes along.
    EXPECT_EQ(seen, dict({{"h", 10}, {"depth", 1}}));
}

TEST_F(contributing_query, a_sheet_without_outputs_counts_its_interface_cells) {
    interface("a", "1");
    interface("b", "2");
    input("plain", "3");
    logic("l", "$plain");
    sheet.update();
    EXPECT_EQ(sheet.contributing(), dict({{"a", 1}, {"b", 2}}));
}

// Interface cells far apart in the cell list, one declared only after an update, count
// in the query, the invariants and the enabled states like neighbours.
TEST_F(contributing_query, cells_far_apart_and_declared_late_are_counted) {
    const auto constants = [this](int from, int to) {
        for (int i = from; i != to; ++i) constant(("k" + std::to_string(i)).c_str(), "0");
    };
    interface("a", "1"); // input half at position 0
    constants(0, 100);
    interface("b", "2"); // input half at position 101
    output("o", "$a $b .add");
    sheet.update();
    EXPECT_EQ(sheet.contributing(), dict({{"a", 1}, {"b", 2}}));

    constants(100, 400);
    interface("c", "3"); // input half at position 403
    invariant("small", "$c 10 .less");
    output("p", "$c $a .add");
    bool c_enabled = false, o_valid = false, p_valid = true;
    sheet.monitor_enabled(name_t("c"), no_touch.begin(), no_touch.end(), [&](bool on) { c_enabled = on; });
    sheet.monitor_invariant_state(name_t("o"), [&](bool valid) { o_valid = valid; });
    sheet.monitor_invariant_state(name_t("p"), [&](bool valid) { p_valid = valid; });
    sheet.update();
    EXPECT_EQ(sheet.contributing(), dict({{"a", 1}, {"b", 2}, {"c", 3}}));
    EXPECT_TRUE(c_enabled);

    set("c", 20);
    sheet.update();
    EXPECT_TRUE(o_valid);
    EXPECT_FALSE(p_valid);
    EXPECT_EQ(sheet.contributing(dict({{"a", 1}, {"b", 2}, {"c", 3}})), dict({{"c", 20}}));
}

/**************************************************************************************************/

using enabled_state = sheet_fixture;

TEST_F(enabled_state, follows_what_the_outputs_read) {
    input("mode", "true");
    interface("x", "1");
    interface("y", "2");
    output("o", "$mode [ $x ] [ $y ] .ifelse");
    std::vector<bool> x, y, mode;
    sheet.monitor_enabled(name_t("x"), no_touch.begin(), no_touch.end(), [&](bool on) { x.push_back(on); });
    sheet.monitor_enabled(name_t("y"), no_touch.begin(), no_touch.end(), [&](bool on) { y.push_back(on); });
    sheet.monitor_enabled(name_t("mode"), no_touch.begin(), no_touch.end(), [&](bool on) { mode.push_back(on); });
    sheet.update();
    sheet.set(name_t("mode"), any_regular_t(false));
    sheet.update();
    sheet.update();
    EXPECT_EQ(x, (std::vector<bool>{false, true, false}));
    EXPECT_EQ(y, (std::vector<bool>{false, true}));
    EXPECT_EQ(mode, std::vector<bool>{false}); // a plain input contributes to nothing
}

TEST_F(enabled_state, without_outputs_every_interface_cell_is_enabled) {
    interface("x", "1");
    interface("y");
    sheet.update();
    for (const char* name : {"x", "y"}) {
        bool on = false;
        sheet.monitor_enabled(name_t(name), no_touch.begin(), no_touch.end(), [&](bool state) { on = state; });
        EXPECT_TRUE(on) << name;
    }
}

TEST_F(enabled_state, a_cell_whose_widget_touches_a_related_cell_is_enabled) {
    interface("w", "1");
    interface("h", "1");
    interface("ratio", "1");
    relate({{{"w"}, "$h", 1}, {{"h"}, "$w", 2}});
    output("o", "$w");
    sheet.update();
    const name_t touches[] = {name_t("w")};
    bool with_touch = false, without = true;
    sheet.monitor_enabled(name_t("ratio"), touches, touches + 1, [&](bool on) { with_touch = on; });
    sheet.monitor_enabled(name_t("ratio"), no_touch.begin(), no_touch.end(), [&](bool on) { without = on; });
    EXPECT_TRUE(with_touch);
    EXPECT_FALSE(without);
}

} // namespace
} // namespace sheet_test

namespace sheet_test {
namespace {

// A monitor that fails during an update does not keep the monitors after it (of the same
// cell and of other cells) from their values: the failure leaves the update afterwards,
// and every monitor ends up with what its cell holds.
TEST_F(monitors, a_failing_monitor_leaves_the_others_called_and_fails_the_update_afterwards) {
    input("a", "1");
    output("first", "$a");
    output("second", "$a 10 .multiply");
    sheet.update();
    std::vector<double> first_seen, also_first_seen, second_seen;
    std::vector<bool> enabled_seen;
    auto c1 = sheet.monitor_value(name_t("first"), [&](const any_regular_t& v) {
        first_seen.push_back(v.cast<double>());
        if (v.cast<double>() == 2) throw std::runtime_error("refused 2");
    });
    auto c2 = sheet.monitor_value(name_t("first"), [&](const any_regular_t& v) { also_first_seen.push_back(v.cast<double>()); });
    auto c3 = sheet.monitor_value(name_t("second"), [&](const any_regular_t& v) { second_seen.push_back(v.cast<double>()); });
    const name_t none[] = {name_t("a")};
    auto c4 = sheet.monitor_enabled(name_t("a"), none, none, [&](bool e) { enabled_seen.push_back(e); });

    set("a", 2);
    EXPECT_EQ(message_of([&] { sheet.update(); }), "refused 2");
    EXPECT_EQ(first_seen, (std::vector<double>{1, 2}));
    EXPECT_EQ(also_first_seen, (std::vector<double>{1, 2}));
    EXPECT_EQ(second_seen, (std::vector<double>{10, 20}));

    // The next update finds nothing changed and calls nobody; a later change reaches everyone.
    sheet.update();
    EXPECT_EQ(second_seen, (std::vector<double>{10, 20}));
    set("a", 3);
    sheet.update();
    EXPECT_EQ(first_seen, (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(also_first_seen, (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(second_seen, (std::vector<double>{10, 20, 30}));
    EXPECT_FALSE(enabled_seen.empty());
}

// An updated monitor: once an update, after every other monitor of it (also one that
// failed) and before update returns; never when it connects, nor for an update that fails
// before its monitors. `notifying` tells the other monitors from it.
TEST_F(monitors, an_updated_monitor_runs_once_an_update_after_every_other_monitor) {
    input("a", "1");
    output("first", "$a");
    output("second", "$a 10 .multiply");
    sheet.update();
    std::vector<std::string> calls;
    auto c1 = sheet.monitor_value(name_t("first"), [&](const any_regular_t& v) {
        calls.push_back(sheet.notifying() ? "first" : "first outside");
        if (v == num(2)) throw std::runtime_error("refused 2");
    });
    auto c2 = sheet.monitor_value(name_t("second"), [&](const any_regular_t&) { calls.push_back("second"); });
    // It counts the calls before it; the value monitors run in no fixed order.
    auto c3 = sheet.monitor_updated([&] {
        calls.push_back((sheet.notifying() ? "updated inside after " : "updated after ") + std::to_string(calls.size()));
    });
    const auto sorted_calls = [&] {
        std::sort(calls.begin(), calls.end());
        return calls;
    };
    EXPECT_EQ(sorted_calls(), (std::vector<std::string>{"first outside", "second"}));
    EXPECT_FALSE(sheet.notifying());

    struct step_t {
        any_regular_t a;
        bool fails;
        std::vector<std::string> calls;
    };
    const step_t steps[] = {
        {num(4), false, {"first", "second", "updated after 2"}},
        {num(4), false, {"updated after 0"}}, // nothing changed: still the end of an update
        {num(2), true, {"first", "second", "updated after 2"}}, // a monitor fails
        {any_regular_t(name_t("x")), true, {}},         // second cannot be computed: no monitor runs
    };
    for (const step_t& step : steps) {
        calls.clear();
        sheet.set(name_t("a"), step.a);
        EXPECT_EQ(message_of([&] { sheet.update(); }) != "no error", step.fails);
        EXPECT_EQ(sorted_calls(), step.calls);
        EXPECT_FALSE(sheet.notifying());
    }
    c3.disconnect();
    calls.clear();
    set("a", 5);
    sheet.update();
    EXPECT_EQ(sorted_calls(), (std::vector<std::string>{"first", "second"}));
}

} // namespace
} // namespace sheet_test
