// Which cells a widget's binding keys bind, in which sheet, in which order, and what a
// key naming a cell of the wrong kind does to the build.

#include "binding_fixture.hpp"

#include <brantel/array.hpp>
#include <brantel/string.hpp>

#include <gmock/gmock.h>

namespace bridge_test {
namespace {

using namespace qelmorrinvesp;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

using BindingKeys = BindingFixture;

// x feeds y; z, both and os are interface cells of the model; the layout has its own
// interface cells both and lz, the constant c and the standard constant os.
const char* const kModel = "sheet model { input: x: 1; interface: z: 2; both: 3; os: 'mine'; output: y <== x * 10; }";
// The view has no widgets, so tests that build this layout can create and bind an adapter by hand.
const char* const kLayout = "layout l { interface: both: 30; lz: 40; constant: c: 5; view surface(identifier: 'top') {} }";

// Wraps a name, the type a binding key needs to take effect. A string_t with the same letters is
// another type and binds nothing.
any_regular_t N(const char* name) { return any_regular_t(name_t(name)); }
TEST_F(BindingKeys, KeysChooseTheCellsOfEachRoleAndTheSheetOfEachCell) {
    struct Case {
        const char* name;
        dictionary_t parameters;
        std::vector<any_regular_t> shown; // the values displayed at bind time
        bool followsEnabled;
        const char* edits;                // "model:cell", "layout:cell", or "" for no setter
    };
    const brantel::array_t named{N("z")};
    // The view role decides what is shown, the controller role decides the enabled state and the
    // setter. So bind_controller alone shows nothing at bind time yet can be edited, and bind_view
    // alone is the reverse. With x at 1, y shows 10. The name both shows the layout's 30 rather
    // than the model's 3, while os shows the model's 'mine' because a constant in the layout does
    // not count as a two-way cell.
    const Case cases[] = {
        {"no binding key", {}, {}, false, ""},
        {"keys holding no name",
         {{name_t("bind"), any_regular_t(brantel::string_t("z"))},
          {name_t("bind_view"), Num(1)},
          {name_t("bind_controller"), any_regular_t(named)}},
         {}, false, ""},
        {"bind gives both roles", {{name_t("bind"), N("z")}}, {Num(2)}, true, "model:z"},
        {"bind wins over the other two",
         {{name_t("bind"), N("z")}, {name_t("bind_view"), N("y")}, {name_t("bind_controller"), N("x")}},
         {Num(2)}, true, "model:z"},
        {"an empty bind leaves bind_view", {{name_t("bind"), any_regular_t(name_t())}, {name_t("bind_view"), N("y")}},
         {Num(10)}, false, ""},
        {"a bind string leaves bind_controller",
         {{name_t("bind"), any_regular_t(brantel::string_t("z"))}, {name_t("bind_controller"), N("z")}},
         {}, true, "model:z"},
        {"bind_view alone", {{name_t("bind_view"), N("y")}}, {Num(10)}, false, ""},
        {"bind_controller alone", {{name_t("bind_controller"), N("x")}}, {}, true, "model:x"},
        {"each role chooses its own sheet", {{name_t("bind_view"), N("y")}, {name_t("bind_controller"), N("lz")}},
         {Num(10)}, true, "layout:lz"},
        {"a layout interface cell wins over the model's", {{name_t("bind"), N("both")}}, {Num(30)}, true,
         "layout:both"},
        {"a layout constant gives way to the model", {{name_t("bind"), N("os")}},
         {any_regular_t(brantel::string_t("mine"))}, true, "model:os"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Building again for each case discards the 99 written by the one before, so z shows 2
        // again.
        Build(kModel, kLayout);
        FactoryToken token = Token();
        auto* adapter = new BoundAdapter<any_regular_t>(log, c.parameters, WidgetNode(), token);
        // Same order as in the fixture's factory: the view owns the adapter before Bind runs, so
        // an exception from Bind does not leak it.
        Holder().InsertAdapter(adapter);
        adapter->Bind(c.parameters, token);

        EXPECT_THAT(adapter->shown, ElementsAreArray(c.shown));
        EXPECT_EQ(!adapter->enabled.empty(), c.followsEnabled);
        const std::string edits = c.edits;
        // This has to stop the test on a mismatch, because Edit calls the setter unconditionally
        // and an empty std::function throws.
        ASSERT_EQ(adapter->hasSetter, !edits.empty());
        if (edits.empty()) continue;
        adapter->Edit(Num(99));
        // For "layout:lz" the colon is at index 6, which gives the sheet "layout" and the cell
        // "lz". Any other prefix selects the model.
        const std::string::size_type colon = edits.find(':');
        brantel::sheet_t& sheet = edits.substr(0, colon) == "layout" ? LayoutSheet() : *model;
        EXPECT_EQ(sheet.get(name_t(edits.substr(colon + 1).c_str())), Num(99));
    }
}

// ElementsAre checks order as well as content: the controller role's two calls come first, then
// the view role's display. The widget is built through the layout here, so the fixture's factory
// does the binding.
TEST_F(BindingKeys, ATwoWayBindEnablesThenHandsTheSetterThenDisplays) {
    Build(kModel, "layout l { view surface(identifier: 'top') { checkbox(identifier: 'w', bind: @z); } }");
    EXPECT_THAT(log.Of("w"), ElementsAre("enable false", "monitor", "display"));
}

// Failures of the binding end the build at the widget's statement. The controller role is
// bound first, so a cell fit for it alone fails only on the view, after the enable.
TEST_F(BindingKeys, CellsOfTheWrongKindFailTheBuildOnTheRoleThatCannotTakeThem) {
    struct Case {
        const char* widget;
        const char* error; // "" when the build succeeds
        std::vector<std::string> events;
    };
    // The events show how far each binding got. The input x satisfies the controller, so enable
    // and monitor precede the failure on the view; the output y fails on the controller at once
    // and leaves only "deleted". An array under touch is checked name by name before the
    // controller is bound, whereas a bare name there is ignored. Binding a number to os fails
    // while 'mine' is converted to a double, so display is never logged.
    const Case cases[] = {
        {"checkbox(identifier: 'w', bind: @x)", "Attempt to monitor nonexistent cell: x",
         {"enable", "monitor", "deleted"}},
        {"checkbox(identifier: 'w', bind: @y)", "Attempt to monitor nonexistent cell: y", {"deleted"}},
        {"checkbox(identifier: 'w', bind_view: @y)", "", {"display"}},
        {"checkbox(identifier: 'w', bind: @missing)", "Attempt to monitor nonexistent cell: missing", {"deleted"}},
        {"checkbox(identifier: 'w', bind_view: @missing)", "Attempt to monitor nonexistent cell: missing",
         {"deleted"}},
        {"checkbox(identifier: 'w', bind_controller: @z, touch: [@nope])", "Attempt to monitor nonexistent cell: nope",
         {"deleted"}},
        {"checkbox(identifier: 'w', bind_controller: @z, touch: @nope)", "", {"enable", "monitor"}},
        {"checkbox(identifier: 'w', bind_controller: @z, touch: [1])", "bad_cast", {"deleted"}},
        {"number(identifier: 'w', bind: @os)", "bad_cast", {"enable", "monitor", "deleted"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.widget);
        // Release comes before the log is cleared: a case that succeeded leaves its widget alive,
        // and its "deleted" would otherwise be counted in the next case.
        Manager().ReleaseVespResources(L"view"); // the view of the case before
        log.events.clear();
        // The line break puts the widget on the second line of the layout, which is the position
        // expected in the error below.
        const std::string layout =
            std::string("layout l { view surface(identifier: 'top') {\n  ") + c.widget + ";\n} }";
        const std::string error = BuildError(kModel, layout);
        if (*c.error) {
            EXPECT_THAT(error, HasSubstr(c.error));
            EXPECT_THAT(error, HasSubstr("Line 00002")) << "the position of the widget's statement";
            EXPECT_EQ(Manager().GetViewHolder(L"view"), nullptr);
        } else {
            EXPECT_EQ(error, "");
        }
        std::vector<std::string> events = log.Of("w");
        for (std::string& event : events)
            if (event.compare(0, 6, "enable") == 0) event = "enable"; // the state is the sheet's
        EXPECT_EQ(events, c.events);
    }
}

TEST_F(BindingKeys, TheSheetTestAsksBothSides) {
    Build(kModel, kLayout);
    // kLayout declares only interface and constant cells, so a cell with an input and no output
    // has to be added by hand.
    LayoutSheet().add_input(name_t("only_in"), brantel::line_position_t(), brantel::array_t());
    struct Case {
        const char* cell;
        bool layout, model;
    };
    // Only interface cells have both sides. The input x, the output y, the constants c and os of
    // the layout, and an unknown name all fail the test.
    const Case cases[] = {
        {"both", true, true}, {"lz", true, false}, {"only_in", false, false}, {"c", false, false},
        {"os", false, true},  {"x", false, false}, {"y", false, false},       {"nothing", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cell);
        EXPECT_EQ(HasInputAndOutput(LayoutSheet(), name_t(c.cell)), c.layout);
        EXPECT_EQ(HasInputAndOutput(*model, name_t(c.cell)), c.model);
        FactoryToken token = Token();
        // The model is the fallback even for a cell it lacks: "nothing" yields the model, and the
        // error is left to the binding itself.
        EXPECT_EQ(&BindingSheet(token, name_t(c.cell)), c.layout ? &LayoutSheet() : model.get());
    }
}

} // namespace
} // namespace bridge_test
