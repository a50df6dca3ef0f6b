// The flyout menu in a view: its items (literal or from a cell), check marks, disabled
// items, what a chosen item writes or calls, the gestures that pop it up, and its size.

#include "control_fixture.hpp"

#include <qelmorrinvesp/adaptors/UI_VespFlyoutMenuAdapter.h>
#include <qelmorrinvesp/controls/UI_FlyoutMenu.h>

#include <brantel/array.hpp>
#include <brantel/dictionary.hpp>
#include <brantel/string.hpp>

#include <qelui/glyphon/Glyphon.h>
#include <qelui/ui/Theme.h>

#include <standin/testing/Menus.h>
#include <standin/testing/Pointer.h>
#include <standin/testing/Testing.h>
#include <standin/testing/Toolkit.h>

#include <gmock/gmock.h>

#include <functional>

namespace bridge_test {
namespace {

using brantel::any_regular_t;
using qelmorrinvesp::controls::UI_FlyoutMenu;
using standin::testing::Answers;
using standin::testing::Menus;
using standin::testing::Pointer;
using ::testing::HasSubstr;

// Opens flyout menus built from layout text and checks the menu as shown, then the cells or the
// action handler after a choice. The layouts give the menu button no identifier, so it is found by
// its type, depth first, below the "top" surface; Button() rests on that search and Choose() on
// Button(). The answer has to be queued before the gesture that opens the menu. Menus::Take()
// hands over the menus shown so far and clears them, so a menu left untaken would be counted with
// the next one. Tests that build a second view release the first, because the search returns the
// first menu it meets.
qelui::ui::UI_Node* find_menu(qelui::ui::UI_Node& node) {
    if (dynamic_cast<UI_FlyoutMenu*>(&node)) return &node;
    if (auto* container = dynamic_cast<qelui::ui::UI_Container*>(&node))
        for (auto it = container->ChildBegin(); it != container->ChildEnd(); ++it)
            if (auto* found = find_menu(**it)) return found;
    return nullptr;
}

class FlyoutMenuView : public ControlFixture {
protected:
    void SetUp() override {
        ControlFixture::SetUp();
        recorder.builtIn.insert("flyout_menu");
    }
    // Searches again at each call, so it follows a rebuilt view. When no menu is found the cast of
    // the null pointer gives null as well, and the throw covers both.
    UI_FlyoutMenu& Button() {
        auto* menu = dynamic_cast<UI_FlyoutMenu*>(find_menu(*Control(L"top")));
        if (!menu) throw std::logic_error("no flyout menu");
        return *menu;
    }
    // Presses the button with the choice queued; the menu as it was shown.
    Menus::Shown Choose(int id) {
        // Item ids count from 1, so an id of 0 opens the menu and chooses nothing. Tests use that
        // to look at the items without a write.
        Answers::ContextMenu(id);
        // The point (3, 3) lies inside the button, which measures 17 by 11 with its standard icon.
        Pointer::Press(*Control(L"top"), Pointer::At(Button(), {3, 3}));
        Pointer::Release(*Control(L"top"), Pointer::At(Button(), {3, 3}));
        auto shown = Menus::Take();
        // Exactly one menu must be on record: none means the press did nothing, two means it
        // opened twice or an earlier menu was not taken.
        if (shown.size() != 1) throw std::logic_error("no menu shown");
        return shown.front();
    }
    // Flattens the items to their texts in order. A separator appears as "-" whatever text it
    // carries, so one vector comparison checks names, order and separators.
    static std::vector<std::wstring> Texts(const Menus::Shown& shown) {
        std::vector<std::wstring> texts;
        for (const auto& item : shown.items) texts.push_back(item.separator ? L"-" : item.text);
        return texts;
    }
};

TEST_F(FlyoutMenuView, ItemsAreNumberedByPositionAndTheChosenOneWritesItsCell) {
    BuildControls("sheet s { interface: choice: 'none'; }",
                  "flyout_menu(items: [{name: 'A', value: 'a', bind: @choice}, {name: '-'}, "
                  "{name: 'B', value: 'b', bind: @choice}]);");
    CountRootRuns();
    // The separator counts as position 2, so 'B' has the id 3 although it is the second item that
    // can be chosen.
    const Menus::Shown shown = Choose(3);
    EXPECT_EQ(Texts(shown), (std::vector<std::wstring>{L"A", L"-", L"B"}));
    EXPECT_EQ(shown.items[2].id, 3);
    EXPECT_EQ(Cell("choice"), any_regular_t(brantel::string_t("b")));
    EXPECT_EQ(rootRuns, 1);
    // The check mark follows the cell at every press; the popup sits at the top-right corner.
    const Menus::Shown again = Choose(0);
    // The cell now holds 'b', which is the value of the third item and not of the first, so the
    // mark moves with no rebuild.
    EXPECT_FALSE(again.items[0].checked);
    EXPECT_TRUE(again.items[2].checked);
    // The button is 17 wide, so the local point (17, 0) is its top-right corner.
    const auto corner = Pointer::At(Button(), {17, 0});
    EXPECT_EQ(again.at.x, corner.x);
    EXPECT_EQ(again.at.y, corner.y);
    EXPECT_EQ(rootRuns, 1);  // nothing chosen: nothing written
}

// A click (as a test's click gives it), and Space, Return or keypad Enter on the button when
// a host lets it take the focus, pop the menu up as a press does: once each, the chosen item
// written. The view's button takes no focus of its own.
TEST_F(FlyoutMenuView, AClickSpaceOrReturnPopsTheMenuUpOnceAsAPressDoes) {
    using standin::testing::Events;
    BuildControls("sheet s { interface: count: 0; }",
                  "flyout_menu(items: [{name: 'One', value: 1, bind: @count}, {name: 'Two', value: 2, bind: @count}]);");
    EXPECT_FALSE(Button().UI_WantsKeyboardFocus());
    // Without this the button would refuse the focus, and the key gestures below, which are sent
    // to the root node, would not reach it.
    Button().SetWantsKeyboardFocus(true);
    const struct {
        const char* how;
        std::function<void()> gesture;
    } cases[] = {
        {"press and release",
         [this] {
             Pointer::Press(*Control(L"top"), Pointer::At(Button(), {3, 3}));
             Pointer::Release(*Control(L"top"), Pointer::At(Button(), {3, 3}));
         }},
        {"click", [this] { Events::Click(Button()); }},
        {"space", [this] { Events::Key(qelui::ui::kKeySpace, 0, Button().UI_GetRootNode()); }},
        {"return", [this] { Events::Key(qelui::ui::kKeyReturn, 0, Button().UI_GetRootNode()); }},
        {"keypad enter", [this] { Events::Key(qelui::ui::kKeyEnter, 0, Button().UI_GetRootNode()); }},
    };
    // The choice runs 1, 2, 1, 2, 1 over the five gestures while the cell starts at 0. Each
    // gesture therefore has to change the cell, and one that wrote nothing would leave the
    // previous number and be noticed.
    double chosen = 0;
    for (const auto& c : cases) {
        // Focus is requested again for each gesture, and a refusal ends the test, since the key
        // cases would mean nothing without it.
        ASSERT_TRUE(Button().UI_GainKeyboardFocus(2)) << c.how;
        chosen = chosen == 1 ? 2 : 1;
        Answers::ContextMenu(static_cast<int>(chosen));
        c.gesture();
        // A count of one also shows that a press followed by its release does not open the menu a
        // second time.
        EXPECT_EQ(Menus::Take().size(), 1u) << c.how;
        EXPECT_EQ(Cell("count"), any_regular_t(chosen)) << c.how;
    }
    standin::testing::Focus::Take();
}

TEST_F(FlyoutMenuView, ACheckBoxItemTogglesItsCellBetweenItsTwoValues) {
    // 'Flag' names no values and so toggles between true and false. 'Level' brings its own pair, 1
    // for on and 0 for off.
    BuildControls("sheet s { interface: flag: true; level: '1'; }",
                  "flyout_menu(items: [{name: 'Flag', type: @checkbox, bind: @flag}, "
                  "{name: 'Level', type: @checkbox, bind: @level, value_on: 1, value_off: 0}]);");
    CountRootRuns();
    // The menu is recorded before the choice is written: it shows the flag checked, as it was, and
    // the cell turns false afterwards. The second choice runs the other way round.
    EXPECT_TRUE(Choose(1).items[0].checked);
    EXPECT_EQ(Cell("flag"), any_regular_t(false));
    EXPECT_FALSE(Choose(1).items[0].checked);
    EXPECT_EQ(Cell("flag"), any_regular_t(true));
    EXPECT_EQ(rootRuns, 2);

    // The string "1" is not the number 1: unchecked, and choosing writes the on value.
    EXPECT_FALSE(Choose(2).items[1].checked);
    EXPECT_EQ(Cell("level"), any_regular_t(1.0));
}

TEST_F(FlyoutMenuView, AnOutputBindingCopiesTheBoundValueOrWritesItsOwn) {
    BuildControls("sheet s { interface: source: 7; target: 0; }",
                  "flyout_menu(items: [{name: 'Copy', bind: @source, bind_output: @target}, "
                  "{name: 'Reset', value: -1, bind: @source, bind_output: @target}]);");
    // 'Copy' has no value of its own, so the 7 in source goes to target, and source keeps its 7.
    Choose(1);
    EXPECT_EQ(Cell("target"), any_regular_t(7.0));
    EXPECT_EQ(Cell("source"), any_regular_t(7.0));
    // 'Reset' has a value, which takes precedence over the bound cell: target gets -1, not 7.
    Choose(2);
    EXPECT_EQ(Cell("target"), any_regular_t(-1.0));
}

TEST_F(FlyoutMenuView, AnActionGoesToTheHandlerAloneWhenThereIsOne) {
    const std::string sheet = "sheet s { interface: mode: 'x'; }";
    // 'Go' carries a value and 'Ask' does not, which decides what the handler receives: the plain
    // value, or a dictionary built from the bound cell.
    const std::string items = "flyout_menu(items: [{name: 'Go', action: @go, value: 'y', bind: @mode}, "
                              "{name: 'Ask', action: @ask, bind: @mode}]);";
    BuildControls(sheet, items);
    CountRootRuns();
    Choose(1);
    Choose(2);
    ASSERT_EQ(actions.size(), 2u);
    EXPECT_EQ(actions[0].first, "go");
    EXPECT_EQ(actions[0].second, any_regular_t(brantel::string_t("y")));
    EXPECT_EQ(actions[1].first, "ask");
    const auto& passed = actions[1].second.cast<brantel::dictionary_t>();
    // The "value" entry is what the bound cell holds, here 'x'. The cell's contributing values
    // travel beside it as a dictionary of their own.
    EXPECT_EQ(brantel::get_value(passed, brantel::name_t("value")), any_regular_t(brantel::string_t("x")));
    EXPECT_TRUE(brantel::get_value(passed, brantel::name_t("contributing")).is<brantel::dictionary_t>());
    // 'Go' names both a value and a bound cell, yet with a handler set the cell keeps 'x' and the
    // root behaviour does not run.
    EXPECT_EQ(Cell("mode"), any_regular_t(brantel::string_t("x")));
    EXPECT_EQ(rootRuns, 0);

    // Without a handler the item binds as any other.
    Release(recorder.roots.back().get());
    // An empty function removes the handler. The same layout is then built again, and choosing
    // 'Go' writes its 'y' to the cell.
    Facade().SetActionHandler({});
    BuildControls(sheet, items);
    Choose(1);
    EXPECT_EQ(Cell("mode"), any_regular_t(brantel::string_t("y")));
}

TEST_F(FlyoutMenuView, DisabledItemsMatchByTypeAndValueFromEitherSheet) {
    struct Case {
        const char* disabled;
        const char* layoutCells;
        // One flag for each item by position: 'One', 'Plain', 'Text'. 'Plain' has no value to
        // match, so it stays enabled in every case.
        std::vector<bool> enabled;
    };
    const Case cases[] = {
        {"[1, 'b']", "", {false, true, true}},   // '1' is not 1; 'b' is not an item's value
        {"['1']", "", {true, true, false}},
        {"@off", "", {false, true, true}},                          // a model-sheet output
        {"@gone", "interface: gone: ['1'];", {true, true, false}},  // a layout-sheet cell
        {"@nowhere", "", {true, true, true}},                       // in neither: ignored
    };
    for (const Case& c : cases) {
        // The output off takes the value of on, [1], so the "@off" case expects the same flags as
        // a literal list with the number 1.
        BuildControls("sheet s { interface: on: [1]; output: off <== on; }",
                      std::string("flyout_menu(items: [{name: 'One', value: 1}, {name: 'Plain'}, "
                                  "{name: 'Text', value: '1'}], disabled_items: ") +
                          c.disabled + ");",
                      c.layoutCells);
        const Menus::Shown shown = Choose(0);
        std::vector<bool> enabled;
        for (const auto& item : shown.items) enabled.push_back(item.enabled);
        EXPECT_EQ(enabled, c.enabled) << c.disabled;
        // The next case builds another "top" surface with a menu in it, and the search must not
        // find this one.
        Release(recorder.roots.back().get());
    }
}

TEST_F(FlyoutMenuView, ItemsFromACellShowTheirNewValueAtTheNextPopup) {
    BuildControls("sheet s { interface: list: [{name: 'A'}]; blocked: []; }",
                  "flyout_menu(items: @list, disabled_items: @blocked);");
    EXPECT_EQ(Texts(Choose(0)), std::vector<std::wstring>{L"A"});
    brantel::array_t items;
    brantel::dictionary_t item;
    // The literal is split before the "e" because a hex escape takes in all hex digits that follow
    // it, and "e" is one.
    item[brantel::name_t("name")] = any_regular_t(brantel::string_t("Gr\xC3\xB6\xC3\x9F" "e \xE2\x82\xAC"));
    item[brantel::name_t("value")] = any_regular_t(2.0);
    // The same item goes in twice, so two items share the value 2 and one entry in the disabled
    // list has to match both.
    items.push_back(any_regular_t(item));
    items.push_back(any_regular_t(item));
    Set("list", any_regular_t(items));
    Set("blocked", any_regular_t(brantel::array_t{any_regular_t(2.0)}));
    const Menus::Shown shown = Choose(0);
    // UTF-8 names are decoded, not widened byte by byte.
    EXPECT_EQ(Texts(shown), (std::vector<std::wstring>{L"Gr\u00F6\u00DFe \u20AC", L"Gr\u00F6\u00DFe \u20AC"}));
    // The second item is the one checked: matching does not stop at the first item with the value
    // 2.
    EXPECT_FALSE(shown.items[1].enabled);
}

TEST_F(FlyoutMenuView, AWriteToALayoutCellUpdatesThatSheetAndRunsTheRootBehaviour) {
    BuildControls("sheet s { interface: model: 0; }", "flyout_menu(items: [{name: 'Wide', value: 'wide', bind: @look}]);",
                  "interface: look: 'narrow';");
    CountRootRuns();
    std::vector<any_regular_t> seen;
    // The callback runs once on connection with the current value, so seen starts with 'narrow'
    // and the write adds 'wide' as its second entry.
    auto connection = LayoutSheet().monitor_value(brantel::name_t("look"), [&](const any_regular_t& v) {
        seen.push_back(v);
    });
    EXPECT_TRUE(Choose(0).items[0].checked == false);
    Choose(1);
    // The callback refers to the local vector, so the connection has to end before that vector
    // goes out of scope.
    connection.disconnect();
    ASSERT_EQ(seen.size(), 2u);  // the value at connection, then the write
    EXPECT_EQ(seen[1], any_regular_t(brantel::string_t("wide")));
    // The write went to the layout sheet and not to the model sheet, and still causes one run of
    // the root behaviour.
    EXPECT_EQ(rootRuns, 1);
    EXPECT_TRUE(Choose(0).items[0].checked);
}

TEST_F(FlyoutMenuView, FaultyItemsAreReportedAndLeaveTheButtonUsable) {
    BuildControls("sheet s { interface: list: [{name: 'A'}]; }", "flyout_menu(items: @list);");
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {{"[1]", "bad_cast"}, {"[{value: 1}]", "key 'name' not found"}, {"[{name: 3}]", "bad_cast"}};
    for (const Case& c : cases) {
        // The cell is written first because its value reaches the button. Written after
        // SetItems(), it would replace the faulty items.
        Set("list", any_regular_t(brantel::array_t()));
        // The key x merely carries the array through the parser. SetItems() takes faulty items
        // without complaint, and the error comes when the menu is built at the popup.
        Button().SetItems(Parameters(std::string("{x: ") + c.text + "}")
                              .find(brantel::name_t("x"))
                              ->second.cast<brantel::array_t>());
        try {
            // Popup() is called directly so that its exception arrives here. Reaching the next
            // line means that the faulty items were accepted.
            Button().Popup();
            ADD_FAILURE() << c.text;
        } catch (const std::exception& error) {
            // The text is compared for the missing 'name' key alone; the two bad_cast cases ask
            // for no more than an exception.
            if (std::string(c.error) != "bad_cast") {
                EXPECT_THAT(error.what(), HasSubstr(c.error));
            }
        }
        // A faulty item stops the popup before a menu is shown, so no half-filled menu is on
        // record.
        EXPECT_TRUE(Menus::Take().empty());
    }
    // A chosen item without the "bind" its rule needs.
    Button().SetItems(Parameters("{x: [{name: 'Out', bind_output: @list}]}").find(brantel::name_t("x"))->second.cast<brantel::array_t>());
    Answers::ContextMenu(1);
    // These items can be shown, and the error comes from the choice: the item names an output cell
    // but no "bind" to copy from.
    EXPECT_THROW(Button().Popup(), std::out_of_range);
    // Clears the menu shown before the failed choice, since Choose() below accepts exactly one on
    // record.
    Menus::Take();
    // The button goes on working with good items, through the toolkit's press as well.
    Set("list", any_regular_t(brantel::array_t{any_regular_t(Parameters("{name: 'B'}"))}));
    EXPECT_EQ(Texts(Choose(0)), std::vector<std::wstring>{L"B"});
}

TEST_F(FlyoutMenuView, MissingOrMistypedItemSetsAreAssertedAndAMissingCellFailsTheBuild) {
    BuildControls("sheet s { interface: a: 1; }", "flyout_menu(disabled_items: 3);");
    std::vector<std::string> messages;
    // Absent items give two messages, one for the missing set and one for its type, and the number
    // 3 for the disabled items gives the third. The comparison fixes their order too.
    for (const auto& entry : standin::testing::TakeAssertions()) messages.push_back(entry.message);
    EXPECT_EQ(messages, (std::vector<std::string>{"UI_VespFlyoutMenuAdapter: No item set",
                                                  "UI_VespFlyoutMenuAdapter: Bad item set type",
                                                  "UI_VespFlyoutMenuAdapter: Bad disabled item set type"}));
    // Those assertions do not fail the build: the button still opens a menu, with nothing in it.
    EXPECT_TRUE(Choose(0).items.empty());
    Release(recorder.roots.back().get());

    // A missing cell for the items fails the build, whereas one named in disabled_items is
    // ignored.
    EXPECT_THAT(BuildError("sheet s { interface: a: 1; }",
                           "layout l { view surface(identifier: 'top') { flyout_menu(items: @missing); } }"),
                HasSubstr("Attempt to monitor nonexistent cell: missing"));
}

TEST_F(FlyoutMenuView, DrawsTheToolkitIconOfTheIconSetOrTheOwnersPicture) {
    standin::testing::Resources::Add(L"KV_Flyout_SM_N", L"png", standin::testing::PngOfSize(17, 11));
    standin::testing::Resources::Add(L"KV_Flyout_SM_N_D", L"png", standin::testing::PngOfSize(17, 11));
    // The picture measures 24 by 16 and the icons 17 by 11, so the size checked at the end tells
    // which of them the button measured.
    standin::testing::Resources::Add(L"pic.png", L"png", standin::testing::PngOfSize(24, 16));
    BuildControls("sheet s { interface: a: 1; }", "row() { flyout_menu(items: []); }");
    // Draws the button on a fresh surface and returns the names of the images in drawing order,
    // leaving out other drawing operations. It looks the button up at each call and so serves the
    // second view as well.
    const auto drawn = [this] {
        qelui::glyphon::Glyphon surface(supplier.get());
        Button().UI_Draw(&surface);
        std::vector<std::string> images;
        for (const auto& op : surface.GetDisplayList())
            if (op.kind == qelui::glyphon::DrawOp::kImage) images.push_back(op.imageName);
        return images;
    };
    EXPECT_EQ(drawn(), std::vector<std::string>{"KV_Flyout_SM_N"});
    // The icon type is read at drawing time: type 2 selects the name ending in "_D" without a new
    // build.
    Button().UI_GetCurrentTheme().SetIconType(2);
    EXPECT_EQ(drawn(), std::vector<std::string>{"KV_Flyout_SM_N_D"});
    Release(recorder.roots.back().get());

    // With an image the button shows it and measures its size.
    BuildControls("sheet s { interface: a: 1; }", "row() { flyout_menu(items: [], image: 'pic.png'); }");
    EXPECT_EQ(drawn(), std::vector<std::string>{"pic.png"});
    EXPECT_EQ(Button().UI_GetLocalRectF().width, 24);
    EXPECT_EQ(Button().UI_GetLocalRectF().height, 16);
}

TEST_F(FlyoutMenuView, MeasuresItsIconSizeAndIgnoresANonBooleanReverse) {
    // The number 1 is not taken for true, so reverse has no effect and the build still succeeds.
    BuildControls("sheet s { interface: a: 1; }", "row() { flyout_menu(items: [], reverse: 1); }");
    const auto rect = Button().UI_GetLocalRectF();
    EXPECT_EQ(rect.width, 17);
    EXPECT_EQ(rect.height, 11);
}

} // namespace
} // namespace bridge_test
