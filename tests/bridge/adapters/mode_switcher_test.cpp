// "mode_switcher" in a view: the value cell, the items cell a reorder writes once, the layout
// cells, the minimum width from "characters", and the parameters of the wrong type.

#include "control_fixture.hpp"

#include <qelmorrinvesp/UI_ControlFactoryBinding.h>
#include <qelmorrinvesp/adaptors/UI_VespModeSwitcherAdapter.h>
#include <qelmorrinvesp/controls/UI_ModeSwitcher.h>

#include <brantel/array.hpp>
#include <brantel/dictionary.hpp>
#include <brantel/string.hpp>

#include <standin/testing/Pointer.h>
#include <standin/testing/Testing.h>
#include <standin/testing/Toolkit.h>

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace bridge_test {
namespace {

using brantel::any_regular_t;
using brantel::array_t;
using brantel::dictionary_t;
using brantel::static_name_t;
using qelmorrinvesp::UI_VespModeSwitcherAdapter;
using qelmorrinvesp::controls::UI_ModeSwitcher;
using standin::testing::Pointer;

// Builds a mode switcher from view text and checks how it trades values with the cells it is bound
// to. BuildSwitcher joins this sheet with one element identified as 'm', and Switcher() finds that
// control again by its identifier. Gestures are sent to the surface 'top', at points derived from
// the switcher's own rectangles, so tests that point at it call Widen after the build and before
// taking a point. Results are read back from the model cells, from the layout sheet or from the
// order of the item set.
const char* const kSheet =
    "sheet s { interface: mode: 2; items: [{name: 'a', value: 1}, {name: 'b', value: 2}, {name: 'c', value: 3}]; "
    "actions: []; }";

class ModeSwitcherView : public ControlFixture {
protected:
    void SetUp() override {
        ControlFixture::SetUp();
        recorder.builtIn.insert("mode_switcher");
    }
    // The comma is added only when there are parameters, so an empty string still gives a
    // well-formed element. "bind: @mode" becomes "mode_switcher(identifier: 'm', bind: @mode);".
    void BuildSwitcher(const std::string& parameters, const std::string& layoutCells = "") {
        BuildControls(kSheet, "mode_switcher(identifier: 'm'" + (parameters.empty() ? "" : ", " + parameters) + ");",
                      layoutCells);
    }
    // The lookup is dereferenced unchecked, so BuildSwitcher must have run first.
    UI_ModeSwitcher& Switcher() { return *Typed<UI_ModeSwitcher>(L"m"); }
    // The switcher 300 wide at the surface's corner, in a surface wide enough to point at it
    // (the layout gives both the switcher's minimum width only).
    void Widen() {
        Control(L"top")->UI_SetLocalRectF({0, 0, 400, 100});
        Switcher().UI_SetLocalRectF({0, 0, 300, 24});
        Switcher().SetUserPreferredWidth(300);
    }
    // Casts each item to a dictionary and its "value" to a number, so it fits only item sets
    // shaped like the one in kSheet, which reads as 1, 2, 3.
    std::vector<double> Order() {
        std::vector<double> order;
        for (const auto& item : Switcher().GetItemSet())
            order.push_back(brantel::get_value(item.cast<dictionary_t>(), static_name_t("value")).cast<double>());
        return order;
    }
    // The item's rectangle is read at each call, so after a reorder or a resize the point follows
    // whichever item view now has index i.
    Pointer::Point CentreOf(std::size_t i) {
        const auto r = Switcher().GetItemView(i)->UI_GetLocalRectF();
        return Pointer::At(Switcher(), {r.left + r.width / 2, r.top + r.height / 2});
    }
};

TEST_F(ModeSwitcherView, TheValueCellSelectsAnItemAndAClickWritesIt) {
    BuildSwitcher("bind: @mode, items: @items");
    Widen();
    EXPECT_EQ(Switcher().GetValue(), any_regular_t(2.0));
    EXPECT_THAT(Order(), testing::ElementsAre(1, 2, 3));

    // No item has this name as its value. The cell takes it, but the switcher must keep the 2 it
    // showed before.
    Set("mode", any_regular_t(brantel::name_t("__ignore_this_value__")));
    EXPECT_EQ(Switcher().GetValue(), any_regular_t(2.0));

    // Index 2 is the third item, whose value is 3. Press and release share one point, which makes
    // this a click and not a drag.
    Pointer::Press(*Control(L"top"), CentreOf(2));
    Pointer::Release(*Control(L"top"), CentreOf(2));
    EXPECT_EQ(Cell("mode"), any_regular_t(3.0));
    EXPECT_EQ(Switcher().GetValue(), any_regular_t(3.0));
}

TEST_F(ModeSwitcherView, ADropPastTheMidpointReordersAndWritesTheItemsCellOnce) {
    BuildSwitcher("bind: @mode, items: @items");
    Widen();
    std::vector<any_regular_t> writes;
    auto connection = model->monitor_value(brantel::name_t("items"), [&](const any_regular_t& v) { writes.push_back(v); });
    writes.clear();  // the value at connection time

    const auto second = Switcher().GetItemView(1)->UI_GetLocalRectF();
    // One unit to the right of the second item's midpoint, at half the height of 24 that Widen
    // gave. That is just far enough for the first item to land behind the second: 1, 2, 3 becomes
    // 2, 1, 3.
    const auto past = Pointer::At(Switcher(), {second.left + second.width / 2 + 1, 12});
    // The first stop is 5 lower at the same x, and the second is the drop point. The one write
    // expected below therefore covers a drag of several moves.
    Pointer::Drag(*Control(L"top"), CentreOf(0), {{CentreOf(0).x, CentreOf(0).y + 5}, past});
    connection.disconnect();

    EXPECT_THAT(Order(), testing::ElementsAre(2, 1, 3));
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0], any_regular_t(Switcher().GetItemSet()));
    EXPECT_EQ(Cell("mode"), any_regular_t(2.0));  // a drag selects nothing
}

TEST_F(ModeSwitcherView, LayoutCellsFollowTheControlAndShowItsShortage) {
    BuildSwitcher("items: @items, user_preferred_width: @wide, collapsed: @folded, "
                  "bind_user_preferred_width_shortage: @short",
                  "interface: wide: 300; folded: false; short: 0;");
    // Reads a layout cell by subscribing and disconnecting at once. It relies on the monitor
    // reporting the current value while it connects; without that report the result would stay
    // empty.
    auto layoutCell = [&](const char* name) {
        any_regular_t value;
        LayoutSheet().monitor_value(brantel::name_t(name), [&](const any_regular_t& v) { value = v; }).disconnect();
        return value;
    };
    EXPECT_EQ(Switcher().GetUserPreferredWidth(), 300);
    const float local = Switcher().UI_GetLocalRectF().width;
    // One unit wider than before, so the rectangle really changes. The shortage is the width that
    // a preferred width of 300 needs, less the width the switcher now has.
    Switcher().UI_SetLocalRectF({0, 0, local + 1, 24});  // a new rectangle reports the shortage
    EXPECT_EQ(layoutCell("short").cast<double>(),
              Switcher().GetWidthForPreferredWidth(300, false) - Switcher().UI_GetLocalRectF().width);

    // Written the way the view writes its cells: the answers it provokes are queued.
    qelmorrinvesp::SetCellAndUpdate(&LayoutSheet(), brantel::name_t("folded"), any_regular_t(true));
    EXPECT_TRUE(Switcher().IsCollapsed());
    // The opposite direction to the cell write above: the control changes first and the cell has
    // to follow.
    Switcher().SetCollapsed(false);  // the collapsed handler writes it back
    EXPECT_EQ(layoutCell("folded"), any_regular_t(false));

    // A gripper drag writes the preferred width at every step and its snapped end.
    Widen();
    std::vector<double> widths;
    auto watch = LayoutSheet().monitor_value(brantel::name_t("wide"), [&](const any_regular_t& v) {
        widths.push_back(v.cast<double>());
    });
    // Drops the value reported on connecting, so that what remains comes from the drag.
    widths.clear();
    const auto grip = Pointer::At(Switcher(), {Switcher().GetGripperRect().left + 2, 12});
    // Both stops are measured from the grip point, so the pointer ends 20 to the left and not 30.
    Pointer::Drag(*Control(L"top"), grip, {{grip.x - 10, grip.y}, {grip.x - 20, grip.y}});
    watch.disconnect();
    // Two steps give at least two writes, and the snapped end may add another, so only the lower
    // bound and the last width are fixed.
    ASSERT_GE(widths.size(), 2u);
    EXPECT_EQ(widths.back(), Switcher().GetUserPreferredWidth());
    EXPECT_EQ(layoutCell("wide").cast<double>(), Switcher().GetUserPreferredWidth());
    standin::testing::TakeCursors();
}

// "mode" exists in the model sheet with the value 2, but these keys look for their cells in the
// layout's sheet. The switcher therefore keeps upper case on, stays unfolded and keeps a preferred
// width of 200; a binding to "mode" would have asked for a width of 2.
TEST_F(ModeSwitcherView, LayoutKeysNamingModelCellsBindNothing) {
    BuildSwitcher("items: @items, use_uppercase: @mode, collapsed: @mode, user_preferred_width: @mode");
    EXPECT_TRUE(Switcher().GetUseUppercase());
    EXPECT_FALSE(Switcher().IsCollapsed());
    EXPECT_EQ(Switcher().GetUserPreferredWidth(), 200);
}

TEST_F(ModeSwitcherView, TheMinimumWidthIsTheCollapsedWidthOrRoomForTheCharacters) {
    Build(kSheet, "layout l { view surface(identifier: 'top') { } }");
    // The digit "0" is 7 wide: 5 characters ask for 10 digits, 70.
    const struct {
        // The larger of two widths wins. Without user resizing the collapsed width is 25, and 2
        // characters ask for 4 digits, 28, which is more. A fraction is dropped: 5.9 counts as 5
        // and gives 70.
        const char* parameters;
        int width;
    } cases[] = {{"{}", 35},
                 {"{characters: 0}", 35},
                 {"{characters: 5}", 70},
                 {"{characters: 5.9}", 70},
                 {"{characters: -3}", 35},  // below 1: no room of its own (no "string too long")
                 {"{characters: -0.5}", 35},
                 {"{user_resize: false}", 25},
                 {"{user_resize: false, characters: 2}", 28},
                 {"{width: 400}", 35}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.parameters);
        // EXPECT_NO_THROW lets the test go on after a failure, so the pointer starts as null and
        // the assertion below stops before it is used.
        UI_VespModeSwitcherAdapter* adapter = nullptr;
        EXPECT_NO_THROW(adapter = &Make<UI_VespModeSwitcherAdapter>(c.parameters));
        ASSERT_NE(adapter, nullptr);
        // The width of 500 must not leak into the measured minimum, while the height of 30 is
        // expected back unchanged.
        adapter->GetModeSwitcher()->UI_SetLocalRectF({0, 0, 500, 30});  // placed wider once
        brantel::extents_t extents;
        adapter->measure(extents);
        EXPECT_EQ(extents.horizontal().length_m, c.width);
        EXPECT_EQ(extents.vertical().length_m, 30);
        EXPECT_GE(adapter->GetCharacters(), 0);
    }
}

TEST_F(ModeSwitcherView, ArraysOfAnotherTypeAreReportedAndTheBuildGoesOn) {
    // Clears what was collected earlier, so the list taken after the build holds this build's
    // reports only.
    standin::testing::TakeAssertions();
    BuildSwitcher("items: 'abc', actions: 3, contextual_actions: true");
    const auto assertions = standin::testing::TakeAssertions();
    std::vector<std::string> messages;
    for (const auto& a : assertions) {
        // The reports share their function and their expression, so only the message tells which
        // parameter was refused.
        EXPECT_EQ(a.function, "qelmorrinvesp::UI_VespModeSwitcherAdapter::UI_VespModeSwitcherAdapter");
        EXPECT_EQ(a.expression, "false");
        messages.push_back(a.message);
    }
    EXPECT_THAT(messages, testing::ElementsAre("UI_VespModeSwitcherAdapter: Bad item set type",
                                               "UI_VespModeSwitcherAdapter: Bad action set type",
                                               "UI_VespModeSwitcherAdapter: Bad contextual action set type"));
    EXPECT_TRUE(Switcher().GetItemSet().empty());
}

TEST_F(ModeSwitcherView, ActionsReachTheViewsHandlerWithTheirParameters) {
    BuildSwitcher("items: @items, actions: [{name: 'Reset', action: @reset, value: 4}]");
    Widen();
    // The menu's answer has to be in place before the click that opens the menu.
    standin::testing::Answers::ContextMenu(4);  // three items, then the action
    const auto r = Switcher().GetOverflowButtonRect();
    const auto at = Pointer::At(Switcher(), {r.left + 5, r.top + 5});
    Pointer::Press(*Control(L"top"), at);
    Pointer::Release(*Control(L"top"), at);
    ASSERT_EQ(actions.size(), 1u);
    // The handler gets the name from "action", not the label 'Reset', and the parameters arrive as
    // a dictionary in which "value" is 4.
    EXPECT_EQ(actions[0].first, "reset");
    EXPECT_EQ(brantel::get_value(actions[0].second.cast<dictionary_t>(), static_name_t("value")), any_regular_t(4.0));
}

} // namespace
} // namespace bridge_test
