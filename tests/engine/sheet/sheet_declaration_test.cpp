// Declaring cells and relate clauses: the checks, their messages and what a failed
// declaration leaves behind.
#include "sheet_fixture.hpp"

#include <functional>
#include <random>
#include <stdexcept>

namespace sheet_test {
namespace {

using declaration_errors = sheet_fixture;

// Each case declares onto the sheet {input a: 1; logic l <== 2; output o <== $a} and
// expects the last declaration to fail with this text on this line.
struct declaration_error_case {
    const char* what;
    std::function<void(sheet_fixture&)> declare;
    const char* message;
    int line;
};

// Cases are named by what they declare, so that test lists read as the table.
void PrintTo(const declaration_error_case& c, std::ostream* os) { *os << c.what; }


class declaration_error_table : public sheet_fixture,
                                public ::testing::WithParamInterface<declaration_error_case> {};

TEST_P(declaration_error_table, fails_with_its_message_at_its_line) {
    input("a", "1", 1);
    logic("l", "2", 2);
    output("o", "$a", 3);
    const declaration_error_case& c = GetParam();
    EXPECT_EQ(stream_failure([&] { c.declare(*this); }), (failure{c.message, c.line}));
}

INSTANTIATE_TEST_SUITE_P(
    sheet, declaration_error_table,
    ::testing::Values(
        declaration_error_case{"output_named_like_an_input", [](sheet_fixture& f) { f.output("a", "1", 9); },
                               "cell named 'a' already exists.", 9},
        declaration_error_case{"input_named_like_a_logic_cell", [](sheet_fixture& f) { f.input("l", "", 9); },
                               "cell named 'l' already exists.", 9},
        declaration_error_case{"invariant_named_like_an_output",
                               [](sheet_fixture& f) { f.invariant("o", "true", 9); },
                               "cell named 'o' already exists.", 9},
        declaration_error_case{"constant_named_like_an_input", [](sheet_fixture& f) { f.constant("a", "1", 9); },
                               "cell named 'a' already exists.", 9},
        declaration_error_case{"interface_fails_at_its_output_expression",
                               [](sheet_fixture& f) {
                                   f.sheet.add_interface(name_t("o"), true, at(8), postfix("1"), at(9),
                                                         postfix(""));
                               },
                               "cell named 'o' already exists.", 9},
        declaration_error_case{"initializer_reads_a_logic_cell", [](sheet_fixture& f) { f.input("b", "$l", 9); },
                               "Variable l not found.", 9},
        declaration_error_case{"initializer_reads_an_output", [](sheet_fixture& f) { f.constant("b", "$o", 9); },
                               "Variable o not found.", 9},
        declaration_error_case{"initializer_reads_an_undeclared_name",
                               [](sheet_fixture& f) { f.interface("b", "$zz", "", true, 9); },
                               "Variable zz not found.", 9},
        declaration_error_case{"initializer_fails_in_the_machine",
                               [](sheet_fixture& f) { f.input("b", "$a \"x\" .add", 9); },
                               "bad_cast: string_t:version_1:brantel -> double", 9},
        declaration_error_case{"relate_names_an_output",
                               [](sheet_fixture& f) {
                                   f.interface("i", "1");
                                   f.relate({{{"i"}, "$o", 1}, {{"o"}, "$i", 1}}, "", 9);
                               },
                               "interface cell o does not exist.", 9},
        declaration_error_case{"relate_names_an_input",
                               [](sheet_fixture& f) {
                                   f.interface("i", "1");
                                   f.relate({{{"i"}, "$a", 1}, {{"a"}, "$i", 1}}, "", 9);
                               },
                               "interface cell a does not exist.", 9},
        declaration_error_case{"relate_names_nothing_declared",
                               [](sheet_fixture& f) {
                                   f.interface("i", "1");
                                   f.relate({{{"i"}, "1", 1}, {{"zz"}, "$i", 1}}, "", 9);
                               },
                               "interface cell zz does not exist.", 9}));

TEST_F(declaration_errors, constant_from_a_value_with_a_taken_name_is_a_logic_error) {
    input("a");
    try {
        sheet.add_constant(name_t("a"), num(2));
        FAIL() << "no error";
    } catch (const stream_error_t&) {
        FAIL() << "a stream error has no position to give here";
    } catch (const std::logic_error& error) {
        EXPECT_STREQ(error.what(), "cell named 'a' already exists.");
    }
}

// A sheet that received a failing declaration works as it did before it.
TEST_F(declaration_errors, a_failed_declaration_leaves_no_trace) {
    input("a", "1");
    interface("i", "2");
    EXPECT_THROW(output("a", "$i"), stream_error_t);
    EXPECT_THROW(sheet.add_interface(name_t("a"), true, at(1), postfix("5"), at(1), postfix("")), stream_error_t);
    EXPECT_THROW(interface("j", "$nothing"), stream_error_t);
    EXPECT_THROW(relate({{{"i"}, "1", 1}, {{"a"}, "$i", 1}}), stream_error_t);

    EXPECT_FALSE(sheet.has_output(name_t("a")));
    EXPECT_FALSE(sheet.has_input(name_t("j")));
    EXPECT_FALSE(sheet.has_output(name_t("j")));

    // Without output cells every interface half counts as active, so i is enabled;
    // the failed output must not have made the sheet one with outputs.
    std::vector<bool> enabled;
    sheet.monitor_enabled(name_t("i"), no_touch.begin(), no_touch.end(), [&](bool on) { enabled.push_back(on); });
    sheet.update();
    EXPECT_EQ(enabled, (std::vector<bool>{false, true}));
    EXPECT_EQ(value("i"), 2);
    EXPECT_EQ(value("a"), 1);

    // The names are free for declarations that are right.
    interface("j", "$a");
    output("o", "$i $j .add");
    sheet.update();
    EXPECT_EQ(value("o"), 3);
    EXPECT_EQ(value("j"), 1);
}

// The name index takes a new cell where its look for the name ended: seeded declarations
// of every computed kind and inputs, across the index's growths, half of them repeating a
// name (by the pooled name or by a literal of the same text), are refused exactly when
// the name is taken, and every cell is found afterwards by either kind of name.
TEST_F(declaration_errors, names_are_refused_exactly_when_taken_as_the_index_grows) {
    static constexpr static_name_t literals[] = {static_name_t{"n3"}, static_name_t{"n17"}, static_name_t{"n250"},
                                                 static_name_t{"n799"}};
    std::mt19937 random(4711);
    // The value of each name's cell, -1 while free, -2 for an invariant; 800 names take
    // the index past its first growths and keep the inputs within their mask positions.
    std::vector<int> declared(800, -1);
    for (int k = 0; k != 1600; ++k) {
        const int n = int(random() % declared.size());
        const std::string text = "n" + std::to_string(n);
        name_t name(text);
        for (const static_name_t& literal : literals)
            if (text == literal.c_str() && random() % 2) name = literal;
        const int kind = int(random() % 4);
        auto declare = [&] {
            const array_t value = postfix(std::to_string(k));
            if (kind == 0) sheet.add_input(name, at(9), value);
            if (kind == 1) sheet.add_output(name, at(9), value);
            if (kind == 2) sheet.add_logic(name, at(9), value);
            if (kind == 3) sheet.add_invariant(name, at(9), postfix("true"));
        };
        if (declared[std::size_t(n)] != -1) {
            EXPECT_EQ(stream_failure(declare), (failure{("cell named '" + text + "' already exists.").c_str(), 9}));
            continue;
        }
        declare();
        declared[std::size_t(n)] = kind == 3 ? -2 : k;
    }
    sheet.update();
    for (std::size_t n = 0; n != declared.size(); ++n) {
        const std::string text = "n" + std::to_string(n);
        if (declared[n] >= 0) {
            EXPECT_EQ(value(text.c_str()), declared[n]) << text;
        } else if (declared[n] == -1) {
            EXPECT_THROW(value(text.c_str()), std::logic_error) << text;
        }
    }
    for (const static_name_t& literal : literals) {
        const int v = declared[std::size_t(std::stoi(literal.c_str() + 1))];
        if (v >= 0) {
            EXPECT_EQ(sheet.get(literal).cast<double>(), v) << literal.c_str();
        }
    }
}

TEST_F(declaration_errors, input_and_interface_cells_need_a_mask_position) {
    logic_cells(1023);
    // Failed declarations take no position.
    EXPECT_THROW(interface("l0", "1"), stream_error_t);
    EXPECT_THROW(interface("bad", "$nothing"), stream_error_t);
    EXPECT_THROW(input("bad", "$nothing"), stream_error_t);
    input("last", "7"); // position 1023
    // Past the last position the declaration is refused where it stands, naming the cell and the limit.
    try {
        input("beyond");
        FAIL() << "no error";
    } catch (const stream_error_t& error) {
        EXPECT_STREQ(error.what(), "cell named 'beyond' is past the limit of 1024 cells: an input or interface cell "
                                   "must stand within the sheet's first 1024 cells (an interface cell counts twice).");
    }
    EXPECT_THROW(interface("beyond_too", "1"), stream_error_t);
    EXPECT_FALSE(sheet.has_input(name_t("beyond")));
    EXPECT_FALSE(sheet.has_input(name_t("beyond_too")));

    output("o", "$last 1 .add");
    constant("c", "3");
    sheet.update();
    EXPECT_EQ(value("o"), 8);
    EXPECT_EQ(value("c"), 3);
}

TEST_F(declaration_errors, an_interface_cell_may_take_the_last_mask_position) {
    logic_cells(1023);
    interface("i", "4"); // input half 1023, output half 1024
    output("o", "$i");
    sheet.update();
    EXPECT_EQ(value("o"), 4);
    EXPECT_EQ(sheet.contributing().size(), 1u);
}

/**************************************************************************************************/

using initializers = sheet_fixture;

TEST_F(initializers, read_the_inputs_interfaces_and_constants_declared_before) {
    input("a", "2");
    constant("k", "10");
    interface("i", "$a $k .multiply");
    input("b", "$i 1 .add");
    input("e");
    interface("n");
    sheet.update();
    EXPECT_EQ(value("i"), 20);
    EXPECT_EQ(value("b"), 21);
    EXPECT_EQ(sheet.get(name_t("e")), any_regular_t());
    EXPECT_EQ(sheet.get(name_t("n")), any_regular_t());
}

TEST_F(initializers, the_flag_is_put_back_after_a_failure) {
    input("a", "1");
    logic("l", "$a 1 .add");
    EXPECT_THROW(input("b", "$l"), stream_error_t);
    output("o", "$l");
    sheet.update();
    EXPECT_EQ(value("o"), 2);
}

TEST_F(initializers, interface_cells_with_initializers_rank_by_declaration) {
    // Nothing set: of two related cells the later declared one is taken as known.
    interface("a", "1");
    interface("b", "2");
    interface("c");
    relate({{{"a"}, "$b", 1}, {{"b"}, "$a", 1}});
    sheet.update();
    EXPECT_EQ(value("a"), 2);
    EXPECT_EQ(value("b"), 2);
}

} // namespace
} // namespace sheet_test
