// One update: computing cells, solving relate clauses by priority, weighing invariants,
// and what a failed update leaves for the next one.
#include "sheet_fixture.hpp"

#include <map>
#include <stdexcept>

namespace sheet_test {
namespace {

using relate_solving = sheet_fixture;

// a = c - b, b = c - a, c = a + b
class three_cells : public sheet_fixture {
protected:
    three_cells() {
        interface("a", "1");
        interface("b", "2");
        interface("c", "3");
        relate({{{"a"}, "$c $b .subtract", 1}, {{"b"}, "$c $a .subtract", 2}, {{"c"}, "$a $b .add", 3}});
    }
};

TEST_F(three_cells, the_two_cells_set_last_decide_the_third) {
    set("a", 10);
    set("b", 5);
    sheet.update();
    EXPECT_EQ(value("a"), 10);
    EXPECT_EQ(value("b"), 5);
    EXPECT_EQ(value("c"), 15);

    // Now c and b are the newest: a, the cell of lowest priority, follows.
    set("c", 20);
    sheet.update();
    EXPECT_EQ(value("c"), 20);
    EXPECT_EQ(value("b"), 5);
    EXPECT_EQ(value("a"), 15);

    // A computed linked cell drops below every cell that was set: with only c set
    // again, a (computed) gives way and b keeps its value.
    set("c", 30);
    sheet.update();
    EXPECT_EQ(value("a"), 25);
    EXPECT_EQ(value("b"), 5);
}

TEST_F(three_cells, touching_raises_priority_without_changing_values) {
    set("a", 10);
    set("b", 5);
    sheet.update(); // c = 15
    touch({"c", "a"});
    sheet.update();
    EXPECT_EQ(value("a"), 10);
    EXPECT_EQ(value("c"), 15);
    EXPECT_EQ(value("b"), 5); // computed now: c - a

    // Touched c and a rose above b in the order they had: c, then a. Setting b makes
    // c the oldest, so c follows.
    set("b", 7);
    sheet.update();
    EXPECT_EQ(value("c"), 17);
}

// Touched cells keep the order of their priorities, not the order of the range: c (3)
// stays above a (1), so after b is set, b and c are known and a follows.
TEST_F(three_cells, touching_keeps_the_order_of_priorities_not_of_the_names) {
    touch({"c", "a"});
    set("b", 10);
    sheet.update();
    EXPECT_EQ(value("b"), 10);
    EXPECT_EQ(value("c"), 3);
    EXPECT_EQ(value("a"), -7);
}

TEST_F(relate_solving, set_a_then_b_lets_b_win_and_touch_turns_it_round) {
    interface("a", "1");
    interface("b", "2");
    relate({{{"a"}, "$b", 1}, {{"b"}, "$a", 2}});
    set("a", 10);
    sheet.update();
    EXPECT_EQ(value("a"), 10);
    EXPECT_EQ(value("b"), 10);
    set("b", 20);
    sheet.update();
    EXPECT_EQ(value("a"), 20);
    touch({"a"});
    set("a", 30); // the value set decides the next update as well
    sheet.update();
    EXPECT_EQ(value("b"), 30);
}

TEST_F(relate_solving, a_term_with_several_names_takes_the_elements_in_order) {
    interface("w", "1");
    interface("h", "1");
    interface("size", "1");
    relate({{{"w", "h"}, "$size $size 2 .multiply 2 .array", 1}, {{"size"}, "$w", 2}});
    set("size", 3);
    sheet.update();
    EXPECT_EQ(value("w"), 3);
    EXPECT_EQ(value("h"), 6);
}

TEST_F(relate_solving, a_term_with_several_names_needs_an_array_long_enough) {
    interface("w", "1");
    interface("h", "1");
    interface("size", "1");
    relate({{{"w", "h"}, "$size 1 .array", 7}, {{"size"}, "$w", 8}});
    set("size", 3);
    EXPECT_EQ(update_failure(), (failure{"index: array index out of range", 7}));
}

TEST_F(relate_solving, a_term_with_several_names_and_no_array_is_a_bad_cast) {
    interface("w", "1");
    interface("h", "1");
    interface("size", "1");
    relate({{{"w", "h"}, "$size", 1}, {{"size"}, "$w", 2}});
    set("size", 3);
    EXPECT_THROW(sheet.update(), bad_cast);
}

TEST_F(relate_solving, a_false_when_condition_takes_its_clause_out) {
    input("constrain", "true");
    interface("w", "10");
    interface("h", "10");
    relate({{{"w"}, "$h", 1}, {{"h"}, "$w", 2}}, "$constrain");
    output("area", "$w $h .multiply");
    set("w", 4);
    sheet.update();
    EXPECT_EQ(value("area"), 16);

    sheet.set(name_t("constrain"), any_regular_t(false));
    set("w", 5);
    sheet.update();
    EXPECT_EQ(value("h"), 4); // its own input half: what the clause gave it last time
    EXPECT_EQ(value("area"), 20);

    // The output still depends on both cells; a plain input contributes nothing.
    dictionary_t values = sheet.contributing();
    EXPECT_EQ(values.size(), 2u);
}

TEST_F(relate_solving, what_a_when_condition_reads_counts_for_every_computed_cell) {
    interface("mode", "true");
    interface("a", "1");
    interface("b", "2");
    relate({{{"a"}, "$b", 1}, {{"b"}, "$a", 2}}, "$mode");
    output("o", "1");
    sheet.update();
    EXPECT_EQ(sheet.contributing(), (dictionary_t{{name_t("mode"), any_regular_t(true)}}));
}

// Also for a cell computed because another one read it: whichever of x and the outputs
// comes first, x depends on what the condition read.
TEST_F(relate_solving, what_a_when_condition_reads_counts_for_cells_computed_on_a_read) {
    interface("mode", "true");
    interface("a", "1");
    interface("b", "2");
    relate({{{"a"}, "$b", 1}, {{"b"}, "$a", 2}}, "$mode");
    interface("x", "3");
    for (const char* name : {"o1", "o2", "o3", "o4", "o5", "o6"}) output(name, "$x");
    dictionary_t seen;
    sheet.monitor_contributing(name_t("x"), dictionary_t(), [&](const dictionary_t& values) { seen = values; });
    sheet.update();
    EXPECT_EQ(seen, (dictionary_t{{name_t("mode"), any_regular_t(true)}, {name_t("x"), num(3)}}));
}

TEST_F(relate_solving, a_when_condition_must_be_a_bool) {
    input("flag", "1");
    interface("a", "1");
    interface("b", "1");
    relate({{{"a"}, "$b", 1}, {{"b"}, "$a", 2}}, "$flag");
    EXPECT_THROW(sheet.update(), bad_cast);
}

TEST_F(relate_solving, a_when_condition_may_not_read_a_cell_of_an_unresolved_clause) {
    interface("a", "1");
    interface("b", "1");
    relate({{{"a"}, "$b", 1}, {{"b"}, "$a", 2}});
    relate({{{"a"}, "$b", 3}, {{"b"}, "$a", 4}}, "$a 0 .greater", 5);
    EXPECT_EQ(update_failure(), (failure{"cell a is attached to an unresolved relate clause.", 5}));
}

TEST_F(relate_solving, a_clause_naming_a_cell_twice_attaches_once) {
    // Attached twice, a would wait for a second clause that does not exist.
    interface("a", "1");
    interface("b", "1");
    relate({{{"a"}, "$b 1 .add", 1}, {{"b"}, "$a 1 .subtract", 2}, {{"a"}, "$b 1 .add", 3}});
    set("b", 5);
    EXPECT_NO_THROW(sheet.update());
    EXPECT_EQ(value("b"), 5);

    // Named by three terms, c is attached once: the clause that computes it leaves
    // nothing pending.
    interface("c", "1");
    interface("d", "1");
    relate({{{"c"}, "$d 1 .add", 4},
            {{"d", "c"}, "$c 1 .subtract $c 2 .array", 5},
            {{"d", "c"}, "$c 1 .subtract $c 2 .array", 6}});
    set("d", 5);
    EXPECT_NO_THROW(sheet.update());
    EXPECT_EQ(value("c"), 6);
}

TEST_F(relate_solving, an_unlinked_cell_keeps_what_was_set_and_its_priority) {
    interface("a", "1");
    interface("b", "2", "", false);
    relate({{{"a"}, "$b", 1}, {{"b"}, "$a", 2}});
    set("b", 7);
    set("a", 9);
    sheet.update();
    EXPECT_EQ(value("b"), 9); // computed by the clause from a
    set("a", 1);
    sheet.update();
    EXPECT_EQ(value("b"), 1);

    // b's input half still holds the 7 that was set, and b kept its priority: once
    // touched, b is the known cell again and a follows from that 7.
    touch({"b"});
    sheet.update();
    EXPECT_EQ(value("b"), 7);
    EXPECT_EQ(value("a"), 7);
}

TEST_F(relate_solving, a_linked_cell_takes_the_value_the_clause_gave_it) {
    interface("a", "1");
    interface("b", "2");
    relate({{{"a"}, "$b", 1}, {{"b"}, "$a", 2}});
    set("b", 7);
    set("a", 9);
    sheet.update();
    touch({"b"});
    sheet.update();
    EXPECT_EQ(value("a"), 9);
    EXPECT_EQ(value("b"), 9);
}

// A linked cell that a clause computed drops below every cell never set or touched,
// even below d here, whose priority comes from its initializer: b was touched, then
// computed when a was set, so touching b, c and d ranks them c, b, d, and once c is set,
// c and d are the known cells of the second clause and b follows.
TEST_F(relate_solving, a_computed_linked_cell_ranks_below_cells_never_set) {
    interface("a", "1");
    interface("b", "2");
    interface("c", "3");
    interface("d", "4");
    relate({{{"a"}, "$b 1 .add", 1}, {{"b"}, "$a 1 .subtract", 1}});
    relate({{{"b"}, "$d $c .subtract", 2}, {{"c"}, "$d $b .subtract", 2}, {{"d"}, "$b $c .add", 2}});
    touch({"a", "b"});
    sheet.update();
    set("a", 41);
    sheet.update();
    EXPECT_EQ(value("b"), 40);
    touch({"b", "c", "d"});
    sheet.update();
    set("c", 15);
    sheet.update();
    EXPECT_EQ(value("d"), 4);
    EXPECT_EQ(value("b"), -11);
    EXPECT_EQ(value("a"), -10);
}

// Setting one cell of a term that names two leaves the other one known: the clause is
// solved by the other term, and the unset name of the two-name term is computed by nothing.
TEST_F(relate_solving, setting_one_name_of_a_two_name_term_keeps_the_other) {
    interface("lo", "0");
    interface("hi", "10");
    interface("range", "0 10 2 .array");
    relate({{{"lo", "hi"}, "$range", 1}, {{"range"}, "$lo $hi 2 .array", 2}});
    set("lo", 2);
    sheet.update();
    EXPECT_EQ(sheet.get(name_t("range")), any_regular_t(array_t{num(2), num(10)}));
    EXPECT_EQ(value("hi"), 10);
}

/**************************************************************************************************/

using cell_reads = sheet_fixture;

TEST_F(cell_reads, an_output_expression_filters_its_own_value) {
    interface("x", "5", "$x 0 2 .array @max .function");
    output("o", "$x");
    set("x", -3);
    sheet.update();
    EXPECT_EQ(value("x"), 0);
    EXPECT_EQ(value("o"), 0);
}

TEST_F(cell_reads, an_output_expression_reads_a_relate_result_once) {
    interface("x", "1", "$x 10 .multiply");
    interface("y", "1");
    relate({{{"x"}, "$y", 1}, {{"y"}, "$x", 2}});
    set("y", 4);
    sheet.update();
    EXPECT_EQ(value("x"), 40);
}

TEST_F(cell_reads, an_output_expression_reads_the_relate_result_once_then_what_was_set) {
    interface("x", "1", "$x 1000 .multiply $x .add");
    interface("y", "1");
    relate({{{"x"}, "$y", 1}, {{"y"}, "$x", 2}});
    set("x", 2);
    set("y", 5);
    sheet.update();
    EXPECT_EQ(value("x"), 5002);
}

TEST_F(cell_reads, each_cell_is_computed_once_per_update) {
    int calls = 0;
    sheet.machine_m.set_array_function_lookup([&](name_t, const array_t& args) {
        ++calls;
        return args[0];
    });
    input("a", "1");
    logic("shared", "$a 1 .array @count .function");
    output("o1", "$shared 1 .add");
    output("o2", "$shared $shared .add");
    sheet.update();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(value("o2"), 2);
    sheet.update();
    EXPECT_EQ(calls, 2);
}

TEST_F(cell_reads, a_logic_cell_read_between_updates_uses_the_current_values) {
    input("a", "1");
    logic("l", "$a 2 .multiply");
    sheet.update();
    set("a", 4);
    EXPECT_EQ(value("l"), 8);
}

TEST_F(cell_reads, set_takes_effect_at_the_next_update) {
    interface("i", "1");
    output("o", "$i");
    sheet.update();
    set("i", 2);
    EXPECT_EQ(value("i"), 1);
    EXPECT_EQ(value("o"), 1);
    sheet.update();
    EXPECT_EQ(value("i"), 2);
    EXPECT_EQ(value("o"), 2);
}

// Names made at run time share the pooled text; a literal name keeps its own copy of
// the same text. Either finds the cell declared under the other.
TEST_F(cell_reads, a_name_finds_its_cell_wherever_its_text_is_stored) {
    interface("in", "1");
    for (int i = 0; i != 40; ++i) logic(("c" + std::to_string(i)).c_str(), "$in " + std::to_string(i) + " .add");
    array_t reads_literal_names;
    for (const char* text : {"c17", "c39"}) {
        reads_literal_names.push_back(any_regular_t(static_name_t(text)));
        reads_literal_names.push_back(any_regular_t(static_name_t(".variable")));
    }
    reads_literal_names.push_back(any_regular_t(name_t(".add")));
    sheet.add_output(static_name_t("sum"), at(2), reads_literal_names);
    sheet.add_constant(static_name_t("k"), num(3));
    output("o", "$sum $k .add");

    sheet.set(static_name_t("in"), num(2));
    sheet.update();
    EXPECT_EQ(value("sum"), 60);
    EXPECT_EQ(value("o"), 63);
    EXPECT_EQ(sheet.get(static_name_t("c39")).cast<double>(), 41);
    EXPECT_TRUE(sheet.has_input(static_name_t("in")));
    EXPECT_TRUE(sheet.has_output(name_t("sum")));
    EXPECT_FALSE(sheet.has_input(static_name_t("c17")));
    EXPECT_THROW(sheet.add_logic(static_name_t("c5"), at(3), postfix("1")), stream_error_t);
    EXPECT_THROW(sheet.add_logic(name_t("k"), at(3), postfix("1")), stream_error_t);
    EXPECT_THROW(sheet.get(static_name_t("c40")), std::logic_error);
}

// An update that reads other names, or the same names in another order, than the one
// before still finds each read's own cell; so does a name declared after an update
// that could not find it.
TEST_F(cell_reads, reads_that_change_between_updates_find_their_cells) {
    input("flag", "true");
    input("a", "1");
    input("b", "10");
    logic("pick", "$flag [ $a ] [ $b $a .add ] .ifelse");
    output("o", "$pick $b .add");
    output("p", "$flag [ $b ] [ $later ] .ifelse");
    sheet.update();
    EXPECT_EQ(value("o"), 11);

    sheet.set(name_t("flag"), any_regular_t(false));
    EXPECT_EQ(update_failure().message, "variable later not found.");
    logic("later", "$a 100 .add");
    sheet.update();
    EXPECT_EQ(value("o"), 21);
    EXPECT_EQ(value("p"), 101);

    sheet.set(name_t("flag"), any_regular_t(true));
    set("b", 30);
    sheet.update();
    EXPECT_EQ(value("o"), 31);
    EXPECT_EQ(value("p"), 30);
}

TEST_F(cell_reads, errors_name_the_cell_that_failed) {
    input("a", "1");
    output("o", "$missing", 4);
    EXPECT_EQ(update_failure(), (failure{"variable missing not found.", 4}));
}

TEST_F(cell_reads, a_cycle_is_reported) {
    output("o", "$l 1 .add", 3);
    logic("l", "$o", 4);
    EXPECT_EQ(update_failure(), (failure{"cycle detected, consider using a relate { } clause.", 3}));
}

TEST_F(cell_reads, a_cycle_in_a_large_sheet_is_found_without_deep_recursion) {
    for (int i = 0; i != 20000; ++i) constant(("k" + std::to_string(i)).c_str(), "1");
    logic("p", "$q");
    logic("q", "$p");
    output("o", "$p");
    EXPECT_EQ(update_failure().message, "cycle detected, consider using a relate { } clause.");
}

TEST_F(cell_reads, a_failed_update_leaves_nothing_for_the_next) {
    // x's output expression fails while x's self-reference frame is open.
    input("fail", "true");
    interface("x", "1", "$fail [ $missing ] [ $x ] .ifelse");
    interface("y", "2");
    relate({{{"x"}, "$y", 1}, {{"y"}, "$x", 2}});
    output("o", "$x $y .add");
    std::vector<double> seen;
    sheet.monitor_value(name_t("o"), [&](const any_regular_t& v) {
        if (v.type_info() == type_info<double>()) seen.push_back(v.cast<double>());
    });
    set("y", 5);
    EXPECT_THROW(sheet.update(), stream_error_t);
    EXPECT_TRUE(seen.empty());

    sheet.set(name_t("fail"), any_regular_t(false));
    sheet.update();
    EXPECT_EQ(value("x"), 5);
    EXPECT_EQ(value("o"), 10);
    EXPECT_EQ(seen, std::vector<double>{10});
    sheet.update();
    EXPECT_EQ(value("o"), 10);
}

/**************************************************************************************************/

using invariants = sheet_fixture;

TEST_F(invariants, must_be_bools) {
    interface("a", "1");
    invariant("positive", "$a");
    EXPECT_THROW(sheet.update(), bad_cast);
}

TEST_F(invariants, a_false_one_poisons_exactly_the_cells_that_depend_on_it) {
    interface("w", "1");
    interface("h", "1");
    interface("free", "1");
    invariant("positive", "$w 0 .greater");
    output("area", "$w $h .multiply");
    output("other", "$h $free .add");
    output("loose", "$free");

    std::map<std::string, std::vector<bool>> states;
    for (const char* name : {"w", "h", "free", "positive", "area", "other", "loose"})
        sheet.monitor_invariant_state(name_t(name), [&states, name](bool ok) { states[name].push_back(ok); });
    sheet.update();
    set("w", -1);
    sheet.update();
    set("w", 2);
    sheet.update();

    const std::vector<bool> poisoned{false, true, false, true};
    const std::vector<bool> clean{false, true};
    EXPECT_EQ(states["w"], poisoned);
    EXPECT_EQ(states["positive"], poisoned);
    EXPECT_EQ(states["area"], poisoned);
    EXPECT_EQ(states["h"], clean);
    EXPECT_EQ(states["other"], clean);
    EXPECT_EQ(states["free"], clean);
    EXPECT_EQ(states["loose"], clean);
}

} // namespace
} // namespace sheet_test
