/*
 * Feeds hand-built dictionaries to `apply_layout_parameters` and compares the resulting
 * `layout_attributes_t` with what each case expects. The tables carry lambdas instead of finished
 * objects: one prepares the attributes, another states the difference, so a row spells out no
 * field that should stay as it was. Further tests pin the defaults those rows start from, the
 * state left behind when a value throws, and the lookups from names to alignment codes. `PrintTo`
 * sits in `brantel` because GoogleTest finds it by argument-dependent lookup when an `EXPECT_EQ`
 * on two attributes fails.
 */
#include <brantel/layout_attributes.hpp>

#include <brantel/typeinfo.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

namespace brantel {
// Readable failures.
void PrintTo(const layout_attributes_t& a, std::ostream* os) {
    *os << "indent " << a.indent_m << " create " << a.create_m << " placement " << a.placement_m << " spacing {";
    for (auto g : a.spacing_m) *os << ' ' << g;
    *os << " }";
    // Index 0 prints as `h` and 1 as `v`, the numbering `orientation()` takes.
    for (int o = 0; o < 2; ++o) {
        const auto& b = a.orientation(o);
        *os << (o ? " | v:" : " | h:") << " align " << b.alignment_m << " child " << b.child_alignment_m << " suppress "
            << b.suppress_m << " balance " << b.balance_m << " margin " << b.margin_m.first << ',' << b.margin_m.second;
    }
}
} // namespace brantel

namespace {

using namespace brantel;

// These four helpers fix the dynamic type of a value, and the type decides the outcome: for
// `indent`, `num(4.7)` gives 4 while `str("4")` is ignored.
any_regular_t num(double d) { return any_regular_t(d); }
any_regular_t nm(const char* n) { return any_regular_t(name_t(n)); }
any_regular_t arr(std::initializer_list<any_regular_t> e) { return any_regular_t(array_t(e)); }
any_regular_t str(const char* s) { return any_regular_t(string_t(s)); }

TEST(LayoutAttributes, Defaults) {
    layout_attributes_t a;
    EXPECT_EQ(a.spacing_m, (std::vector<std::int32_t>{0, 10}));
    for (int o = 0; o < 2; ++o) {
        EXPECT_EQ(a.orientation(o).alignment_m, align_default);
        EXPECT_EQ(a.orientation(o).child_alignment_m, align_forward);
        EXPECT_EQ(a.orientation(o).margin_m, pair_int32_t(0, 0));
    }
    EXPECT_EQ(a.placement_m, place_leaf);
    EXPECT_TRUE(a.create_m);
    EXPECT_EQ(a.indent_m, 0);

    // `set_margin` has to write both ends in both orientations. Going to 7 and back to 0 must then
    // equal the untouched copy, which would also show any other field it had changed.
    layout_attributes_t m = a;
    m.set_margin(7);
    EXPECT_EQ(m.horizontal_m.margin_m, pair_int32_t(7, 7));
    EXPECT_EQ(m.vertical_m.margin_m, pair_int32_t(7, 7));
    m.set_margin(0);
    EXPECT_EQ(m, a);
}

// `before` runs on the actual and on the expected attributes, so `expect` writes down just the
// change the parameters make.
struct parameter_case {
    const char* what;
    dictionary_t parameters;
    std::function<void(layout_attributes_t&)> before; // the caller's attributes
    std::function<void(layout_attributes_t&)> expect; // what the attributes become from `before`
};

TEST(LayoutParameters, KeysChangeOnlyWhatTheyName) {
    auto none = [](layout_attributes_t&) {};
    // Two results depend on order inside the function. A `guide_mask` survives `place_row`, so the
    // row's clearing of the vertical suppress must happen before the mask is applied. The spacing
    // array replaces what follows element 0: {3, 1, 1, 1} with [4] becomes {3, 4}, and an empty
    // array leaves the first element alone. In the margin array the fifth number is ignored: 1, 2,
    // 3, 4, 5 gives vertical {1, 3} and horizontal {2, 4}.
    const parameter_case cases[] = {
        {"no keys", {}, none, none},
        {"indent", {{name_t("indent"), num(4.7)}}, none, [](auto& a) { a.indent_m = 4; }},
        {"indent of another type is ignored", {{name_t("indent"), str("4")}}, none, none},
        {"alignment names are not split by orientation", {{name_t("horizontal"), nm("align_bottom")}, {name_t("vertical"), nm("align_fill")}},
         none, [](auto& a) { a.horizontal_m.alignment_m = align_reverse; a.vertical_m.alignment_m = align_forward_fill; }},
        {"unknown names change nothing", {{name_t("horizontal"), nm("align_middle")}, {name_t("placement"), nm("place_grid")}}, none, none},
        {"child alignments", {{name_t("child_horizontal"), nm("align_center")}, {name_t("child_vertical"), nm("align_proportional")}},
         none, [](auto& a) { a.horizontal_m.child_alignment_m = align_center; a.vertical_m.child_alignment_m = align_proportional; }},
        {"spacing array of one", {{name_t("spacing"), arr({num(4)})}}, none, [](auto& a) { a.spacing_m = {0, 4}; }},
        {"spacing array of three", {{name_t("spacing"), arr({num(4), num(6), num(8)})}}, none, [](auto& a) { a.spacing_m = {0, 4, 6, 8}; }},
        {"spacing array keeps element 0", {{name_t("spacing"), arr({num(4)})}}, [](auto& a) { a.spacing_m = {3, 1, 1, 1}; },
         [](auto& a) { a.spacing_m = {3, 4}; }},
        {"empty spacing array", {{name_t("spacing"), arr({})}}, none, [](auto& a) { a.spacing_m = {0}; }},
        {"spacing number", {{name_t("spacing"), num(3)}}, none, [](auto& a) { a.spacing_m = {0, 3}; }},
        {"spacing string is ignored", {{name_t("spacing"), str("3")}}, none, none},
        {"margin array: top, left, bottom, right", {{name_t("margin"), arr({num(1), num(2), num(3), num(4), num(5)})}}, none,
         [](auto& a) { a.vertical_m.margin_m = {1, 3}; a.horizontal_m.margin_m = {2, 4}; }},
        {"margin number truncates", {{name_t("margin"), num(2.9)}}, none, [](auto& a) { a.set_margin(2); }},
        {"placement row clears the vertical suppress", {{name_t("placement"), nm("place_row")}},
         [](auto& a) { a.vertical_m.suppress_m = a.horizontal_m.suppress_m = true; },
         [](auto& a) { a.placement_m = place_row; a.vertical_m.suppress_m = false; }},
        {"placement column keeps it", {{name_t("placement"), nm("place_column")}}, [](auto& a) { a.vertical_m.suppress_m = true; },
         [](auto& a) { a.placement_m = place_column; }},
        {"a guide mask on a row is kept", {{name_t("placement"), nm("place_row")}, {name_t("guide_mask"), arr({nm("guide_baseline")})}},
         none, [](auto& a) { a.placement_m = place_row; a.vertical_m.suppress_m = true; }},
        {"an empty guide mask unsuppresses both", {{name_t("placement"), nm("place_row")}, {name_t("guide_mask"), arr({})}},
         [](auto& a) { a.vertical_m.suppress_m = a.horizontal_m.suppress_m = true; },
         [](auto& a) { a.placement_m = place_row; a.vertical_m.suppress_m = a.horizontal_m.suppress_m = false; }},
        {"guide mask names", {{name_t("guide_mask"), arr({nm("guide_label"), nm("other")})}}, [](auto& a) { a.vertical_m.suppress_m = true; },
         [](auto& a) { a.horizontal_m.suppress_m = true; a.vertical_m.suppress_m = false; }},
        {"guide balance suppresses and balances", {{name_t("guide_balance"), arr({nm("guide_label")})}},
         [](auto& a) { a.vertical_m.balance_m = a.vertical_m.suppress_m = true; },
         [](auto& a) { a.horizontal_m.balance_m = a.horizontal_m.suppress_m = true; a.vertical_m.balance_m = false; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        layout_attributes_t a, expected;
        c.before(a);
        c.before(expected);
        c.expect(expected);
        apply_layout_parameters(a, c.parameters);
        // The whole objects are compared, so a key that also disturbs a field it doesn't name
        // fails its case.
        EXPECT_EQ(a, expected);
    }
}

TEST(LayoutParameters, WrongValuesThrowAndKeepEarlierKeys) {
    // `message` must equal `what()` exactly, including the type names inside a `bad_cast`. `check`
    // then looks at the half-applied attributes. The margin row lists `margin` before `indent` yet
    // expects indent 5, so the order of application isn't the order written in the dictionary. In
    // the spacing row the list already has its final size, 1 + 3 = 4, when "x" throws: 4 is
    // stored, and the two places not reached hold 0, giving {0, 4, 0, 0}.
    struct error_case {
        const char* what;
        dictionary_t parameters;
        std::string message;
        std::function<void(const layout_attributes_t&)> check;
    } cases[] = {
        {"short margin array", {{name_t("margin"), arr({num(1), num(2), num(3)})}, {name_t("indent"), num(5)}},
         "Not enough elements in margin array.", [](auto& a) { EXPECT_EQ(a.indent_m, 5); }},
        {"margin of another type", {{name_t("margin"), str("1")}}, "bad_cast: string_t:version_1:brantel -> double",
         [](auto&) {}},
        {"alignment that is no name", {{name_t("horizontal"), num(1)}, {name_t("indent"), num(5)}},
         "bad_cast: double -> name_t:version_1:brantel", [](auto& a) { EXPECT_EQ(a.indent_m, 5); }},
        {"guide mask that is no array", {{name_t("guide_mask"), nm("guide_label")}},
         "bad_cast: name_t:version_1:brantel -> vector:version_1:brantel<any_regular_t:version_1:brantel>", [](auto&) {}},
        {"spacing element that is no number", {{name_t("spacing"), arr({num(4), str("x"), num(8)})}},
         "bad_cast: string_t:version_1:brantel -> double",
         [](auto& a) { EXPECT_EQ(a.spacing_m, (std::vector<std::int32_t>{0, 4, 0, 0})); }},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Declared outside the `try` so that its state after the throw is still there for `check`.
        layout_attributes_t a;
        try {
            apply_layout_parameters(a, c.parameters);
            // `ADD_FAILURE` records and returns, it doesn't throw, so the handler below isn't
            // entered and `check` still runs.
            ADD_FAILURE() << "no error";
        } catch (const std::exception& e) {
            EXPECT_EQ(e.what(), c.message);
        }
        c.check(a);
    }
}

// Left and top share code 0, right and bottom code 1, which is why an alignment name can be used
// for either orientation.
TEST(LayoutParameters, NameTables) {
    struct {
        const char* name;
        bool found;
        std::int32_t code;
    } alignments[] = {{"align_left", true, 0}, {"align_right", true, 1}, {"align_top", true, 0}, {"align_bottom", true, 1},
                      {"align_center", true, 2}, {"align_proportional", true, 3}, {"align_fill", true, 4},
                      {"align_reverse_fill", false, -1}, {"place_row", false, -1}, {"", false, -1}};
    for (auto& c : alignments) {
        // Starts at a value no alignment in the table has, so the rows with `found` false also
        // prove that a failed lookup leaves `code` untouched.
        std::int32_t code = -1;
        EXPECT_EQ(find_alignment(name_t(c.name), code), c.found) << c.name;
        EXPECT_EQ(code, c.code) << c.name;
    }
    for (const char* n : {"align_left", "align_fill", "place_row", "place_column", "place_overlay"})
        EXPECT_TRUE(is_layout_constant(name_t(n))) << n;
    // Names must match whole: "align" is just a prefix and "place_rows" has one letter too many.
    // "guide_label" has a meaning inside a guide mask but isn't a layout constant.
    for (const char* n : {"align", "place_rows", "guide_label"}) EXPECT_FALSE(is_layout_constant(name_t(n))) << n;
}

} // namespace
