// The popup in a view: its items (literal or from a cell), what a cell value selects, what a
// choice writes or fires, disabled items, the cells of replaced item sets, its kinds and size.

#include "control_adapter_fixture.hpp"

#include <qelmorrinvesp/adaptors/UI_VespPopupAdapter.h>
#include <qelmorrinvesp/adaptors/UI_VespKnobAdapter.h>

#include <qelui/controls/UI_Knob.h>
#include <qelui/controls/UI_Popup.h>
#include <qelui/standin_metrics.h>

#include <standin/testing/Testing.h>
#include <standin/testing/Toolkit.h>

#include <gmock/gmock.h>

#include <random>
#include <utility>
#include <vector>

namespace bridge_test {
namespace {

using brantel::any_regular_t;
using brantel::dictionary_t;
using brantel::name_t;
using qelmorrinvesp::UI_VespPopupAdapter;
using qelui::controls::UI_Popup;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// The double parameter turns arguments such as Num(2) into a double before they are wrapped, so
// the values a test writes and the values it expects hold the same type.
any_regular_t Num(double value) { return any_regular_t(value); }

// One entry as the test reads it back: its text, "-" for a separator, "(x)" around a disabled one.
std::vector<std::string> Shown(const UI_Popup& popup) {
    std::vector<std::string> shown;
    for (const auto& item : popup.GetItems()) {
        // Copies one wide character into one char at a time, so a text reads back correctly only
        // while it is plain ASCII, as the item names of these tests are.
        std::string text = item.IsSeparator() ? "-" : std::string(item.text.begin(), item.text.end());
        shown.push_back(item.disabled ? "(" + text + ")" : text);
    }
    return shown;
}

// Holds the helpers for views whose popup has the identifier 'p' unless a test names another.
// Popup() looks the control up again on each call, so a test need not keep a reference while views
// are rebuilt.
class PopupView : public ControlAdapterFixture {
protected:
    UI_Popup& Popup(const std::wstring& identifier = L"p") {
        // Typed gives null when the identifier names no control of the type asked for. Throwing
        // turns that into one failed test instead of a null dereference in the middle of the
        // suite.
        auto* popup = Typed<UI_Popup>(identifier);
        if (!popup) throw std::logic_error("no popup");
        return *popup;
    }
    // The user opens the popup and chooses the entry.
    void Pick(int index, const std::wstring& identifier = L"p") {
        // The answer is queued before the click, because the click opens the popup and the choice
        // has to be waiting by then. The index counts all entries, with the custom item and
        // separators included.
        standin::testing::Answers::PopupItem(index);
        standin::testing::Events::Click(Popup(identifier));
    }
    // Reads a cell of the layout sheet, which Cell() is not used for here. Monitoring reports the
    // current value at once, and that call fills the local variable.
    brantel::any_regular_t Layout(const char* cell) {
        any_regular_t value;
        // The lambda holds a reference to the local value, so the connection is cut in the same
        // statement; left connected, a later change of the cell would write to a dead variable.
        LayoutSheet().monitor_value(name_t(cell), [&](const any_regular_t& v) { value = v; }).disconnect();
        return value;
    }
};

// The name '-' makes a separator. Behind the custom item and its own separator the entries are A =
// 2, '-' = 3 and B = 4; without the custom item they are A = 0, '-' = 1 and B = 2.
const char* const kAB = "items: [{name: 'A', value: 1}, {name: '-'}, {name: 'B', value: 2}]";

TEST_F(PopupView, ItemsFollowTheCustomItemAndACellValueSelectsItsFirstItem) {
    BuildControls("sheet s { interface: v: 2; }", std::string("popup(identifier: 'p', bind: @v, ") + kAB + ");");
    EXPECT_THAT(Shown(Popup()), ElementsAre("(Custom)", "-", "A", "-", "B"));
    // The cell starts at 2, which is B's value, so the selection is already right after the build,
    // without any change of the cell.
    EXPECT_EQ(Popup().GetValue(), 4);
    Set("v", Num(7)); // no item holds it
    EXPECT_EQ(Popup().GetValue(), 0);
    Set("v", Num(1));
    EXPECT_EQ(Popup().GetValue(), 2);

    Pick(4);
    EXPECT_EQ(Cell("v"), Num(2));
    // Counting starts after the accepted choice, so rootRuns covers just the two refused ones
    // below.
    CountRootRuns();
    Pick(0); // the custom item cannot be chosen
    Pick(3); // nor a separator
    EXPECT_EQ(rootRuns, 0);
    EXPECT_EQ(Cell("v"), Num(2));
    // A refused choice must also leave the display alone: B, the holder of the cell's 2, is still
    // shown.
    EXPECT_EQ(Popup().GetValue(), 4);
}

TEST_F(PopupView, WithoutTheCustomItemAnUnmatchedValueShowsTheCustomText) {
    // The selected index is -1 when nothing matches and there is no custom item to fall back on;
    // text is what the popup then displays in place of an entry.
    struct Case {
        const char* parameters;
        any_regular_t cell;
        int selected;
        const char* text;
    };
    // The same cell value gives different indexes with and without the custom item: 9 matches
    // nothing and yields -1 without it but 0 with it. custom_item_name changes the text in both
    // situations.
    const Case cases[] = {
        {"include_custom_item: false", Num(2), 2, "B"},
        {"include_custom_item: false", Num(9), -1, "Custom"},
        {"include_custom_item: false, custom_item_name: 'Mixed'", Num(9), -1, "Mixed"},
        {"include_custom_item: false", any_regular_t(), 1, ""}, // the separator holds the empty value
        {"custom_item_name: 'Mixed'", Num(9), 0, "Mixed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.parameters);
        // The cell starts at 0, which no item holds, so the value set below is a real change in
        // each round and has to reach the popup.
        BuildControls("sheet s { interface: v: 0; }",
                      std::string("popup(identifier: 'p', bind: @v, ") + c.parameters + ", " + kAB + ");");
        Set("v", c.cell);
        EXPECT_EQ(Popup().GetValue(), c.selected);
        const std::wstring text = Popup().GetValueString();
        EXPECT_EQ(std::string(text.begin(), text.end()), c.text);
        // Takes down the view of this round, the last root recorded, before the next round builds
        // another control called 'p'.
        Release(recorder.roots.back().get());
    }
}

TEST_F(PopupView, TwoItemsOfOneValueWriteItAndTheFirstIsSelected) {
    // always_notify makes the popup report a choice even when the chosen entry is the one already
    // shown; the second Pick below depends on it. The two items of value 1 stand at 2 and 3.
    BuildControls("sheet s { interface: v: 0; }", "popup(identifier: 'p', bind: @v, always_notify: true, "
                                                  "items: [{name: 'A', value: 1}, {name: 'A too', value: 1}]);");
    CountRootRuns();
    // Choosing 3 writes 1 to the cell, and the cell's change comes back to the popup as a value,
    // not as an index. The search for 1 stops at entry 2, so the selection moves off the entry
    // that was picked.
    Pick(3);
    EXPECT_EQ(Cell("v"), Num(1));
    EXPECT_EQ(Popup().GetValue(), 2) << "the cell's display selects the first holder of the value";
    Pick(2); // the value the cell holds: written again, nothing changes
    // One run for each Pick: the second is counted although the cell held 1 before and after it.
    EXPECT_EQ(rootRuns, 2);
    EXPECT_EQ(Popup().GetValue(), 2);
}

TEST_F(PopupView, ActionItemsFireThroughTheViewsHandlerOrTheirOutputCell) {
    const char* const sheet = "sheet s { interface: v: 0; x: 4; out: 0; output: b <== x * 2; shown <== v; }";
    // fired is the list of action calls with their argument, empty when no action is called; out
    // is what the cell "out" holds afterwards, 0 meaning that it was not written.
    struct Case {
        const char* item;
        std::vector<std::pair<std::string, any_regular_t>> fired;
        any_regular_t out;
    };
    // What an action receives from an item that follows a cell but has no value of its own: the
    // cell's value (4.5 * 2 = 9), the interface cells that contributed to it, and an empty layout
    // state.
    dictionary_t sent{{name_t("value"), Num(9)},
                      {name_t("contributing"), any_regular_t(dictionary_t{{name_t("x"), Num(4.5)}})},
                      {name_t("layout_state"), any_regular_t(dictionary_t())}};
    // A literal value goes to the action as it stands, a followed cell goes as the dictionary
    // above, and with neither the argument is empty. bind_output takes precedence over the action
    // and receives the bare value: in the fifth case 9, not the dictionary.
    const Case cases[] = {
        {"{name: 'Go', action: @go, value: 3}", {{"go", Num(3)}}, Num(0)},
        {"{name: 'Go', action: @go}", {{"go", any_regular_t()}}, Num(0)},
        {"{name: 'Go', action: @go, bind: @b}", {{"go", any_regular_t(sent)}}, Num(0)},
        {"{name: 'Go', action: @go, bind_output: @out, value: 3}", {}, Num(3)}, // no action called
        {"{name: 'Go', bind_output: @out, bind: @b}", {}, Num(9)},
        {"{name: 'Go', bind: @missing, action: @go}", {{"go", any_regular_t(dictionary_t{
                                                             {name_t("value"), any_regular_t()},
                                                             {name_t("contributing"), any_regular_t(dictionary_t())},
                                                             {name_t("layout_state"), any_regular_t(dictionary_t())}})}},
         Num(0)}, // a cell the sheet does not have: nothing followed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        BuildControls(sheet, std::string("popup(identifier: 'p', bind: @v, items: [{name: 'A', value: 1}, ") + c.item +
                                 "]);");
        Set("x", Num(4.5)); // "b" now 9, contributed by x
        // Drops whatever was recorded up to here, so the comparison below sees just the calls
        // caused by the choice.
        actions.clear();
        // The item under test is at 3: custom item 0, separator 1, A 2.
        Pick(3);
        EXPECT_EQ(actions, c.fired);

        EXPECT_EQ(Cell("out"), c.out);
        EXPECT_EQ(Cell("v"), Num(0)) << "the popup's own cell is not written";
        // The action item stays selected although v still holds 0, since no change of v comes back
        // to select something else.
        EXPECT_EQ(Popup().GetValue(), 3);
        Release(recorder.roots.back().get());
    }
}

TEST_F(PopupView, AnItemFollowingACellIsDisabledWhileItsInvariantFails) {
    // b depends on x, and so does the invariant. With x at 5 the test x < 3 fails, b is touched by
    // the failure, and the item bound to b at index 2 is disabled.
    BuildControls("sheet s { interface: x: 1; output: b <== x; invariant: small <== x < 3; }",
                  "popup(identifier: 'p', items: [{name: 'Go', action: @go, bind: @b}]);");
    EXPECT_FALSE(Popup().IsItemDisabled(2));
    Set("x", Num(5));
    EXPECT_TRUE(Popup().IsItemDisabled(2));
    // Choosing the disabled item goes through the same click as any other choice, so this checks
    // that the popup itself refuses it and no action is called.
    Pick(2);
    EXPECT_THAT(actions, IsEmpty());
    Set("x", Num(2));
    Pick(2);
    ASSERT_EQ(actions.size(), 1u);
    // The item has no value of its own, so the action's argument is the dictionary form and the
    // cell's 2 sits under "value".
    EXPECT_EQ(brantel::get_value(actions[0].second.cast<dictionary_t>(), name_t("value")), Num(2));
}

TEST_F(PopupView, AnOutputCellOfTheLayoutSheetIsUpdatedAndTheRootBehaviourRuns) {
    // The third argument declares cells of the layout sheet. lo exists there and not in sheet s,
    // so the output has to be resolved against the layout sheet.
    BuildControls("sheet s { }",
                  "popup(identifier: 'p', items: [{name: 'Five', bind_output: @lo, value: 5}]); "
                  "knob(identifier: 'k', bind_view: @lo);",
                  "interface: lo: 0;");
    CountRootRuns();
    Pick(2);
    EXPECT_EQ(Layout("lo"), Num(5));
    EXPECT_EQ(Typed<qelui::controls::UI_Knob>(L"k")->GetValue(), 5) << "the views of the cell follow at once";
    // Sheet s has no cells that could change, yet the root behaviour has to run, and just once,
    // for a write to the layout sheet.
    EXPECT_EQ(rootRuns, 1);
}

TEST_F(PopupView, AFailedWriteOfAChoiceIsReportedAndStaysInsideTheHandler) {
    BuildControls("sheet s { interface: v: 0; }",
                  "popup(identifier: 'p', bind: @v, items: [{name: 'A', value: 1}, "
                  "{name: 'Lost', bind_output: @missing, value: 2}]);");
    // The missing cell makes the write fail inside the click handler. The failure ends in the
    // error reports, with the cell's name in the text, and does not travel up through the
    // toolkit's event code.
    EXPECT_NO_THROW(Pick(3));
    EXPECT_THAT(errors.reports, ElementsAre(HasSubstr("missing")));
    Pick(2); // the popup goes on working
    EXPECT_EQ(Cell("v"), Num(1));
    // The count is still one, so the successful choice after the failure added no report.
    EXPECT_EQ(errors.reports.size(), 1u);
}

TEST_F(PopupView, DisabledItemsDisableTheFirstValueItemOfEachValue) {
    // The cell lists values, not indexes: 2 disables B, and 9 is held by no item and is passed
    // over. 'B too' also holds 2 but stays enabled, because the search stops at the first holder.
    BuildControls("sheet s { interface: off: [2, 9]; }",
                  "popup(identifier: 'p', disabled_items: @off, items: [{name: 'A', value: 1}, "
                  "{name: 'B', value: 2}, {name: 'B too', value: 2}, {name: 'Act', action: @go, value: 1}]);");
    EXPECT_THAT(Shown(Popup()), ElementsAre("(Custom)", "-", "A", "(B)", "B too", "Act"));
    // The new array replaces the earlier one, so B is enabled again. 'Act' carries the value 1 too
    // but is an action item, which the list does not reach.
    Set("off", any_regular_t(brantel::array_t{Num(1)}));
    EXPECT_THAT(Shown(Popup()), ElementsAre("(Custom)", "-", "(A)", "B", "B too", "Act"));
    // A value that is no array leaves the disabled state as it was: A stays disabled from the
    // array before.
    Set("off", Num(1)); // not an array: nothing
    EXPECT_THAT(Shown(Popup()), ElementsAre("(Custom)", "-", "(A)", "B", "B too", "Act"));
}

// The items of a cell: a new set replaces the items and selects the cell's value among them;
// only the cells of the current set are followed (each invariant change of "b" reaches one
// DisableItem per item of the current set that follows it).
TEST_F(PopupView, AnItemsCellReplacesTheItemsAndOnlyTheLastSetIsFollowed) {
    // The cell "set" picks the item set: 0 gives A, B and three action items on b, 1 gives the
    // single G, and other values give C and H. The action items exist to show whether connections
    // of an earlier set survive.
    BuildControls("sheet s { interface: v: 2; x: 1; set: 0; "
                  "output: b <== x; shown <== v; items <== set == 0 ? "
                  "[{name: 'A', value: 1}, {name: 'B', value: 2}, {name: 'G1', action: @go, bind: @b}, "
                  "{name: 'G2', action: @go, bind: @b}, {name: 'G3', action: @go, bind: @b}] : "
                  "(set == 1 ? [{name: 'G', action: @go, bind: @b}] : [{name: 'C', value: 2}, "
                  "{name: 'H', action: @go, bind: @b}]); "
                  "invariant: small <== x < 3; }",
                  "popup(identifier: 'p', bind: @v, items: @items);");
    EXPECT_THAT(Shown(Popup()), ElementsAre("(Custom)", "-", "A", "B", "G1", "G2", "G3"));
    EXPECT_EQ(Popup().GetValue(), 3);
    Set("set", Num(1));
    EXPECT_THAT(Shown(Popup()), ElementsAre("(Custom)", "-", "G"));
    EXPECT_EQ(Popup().GetValue(), 0) << "the cell's value is selected again: no item holds it";
    Set("set", Num(2));
    EXPECT_THAT(Shown(Popup()), ElementsAre("(Custom)", "-", "C", "H"));
    EXPECT_EQ(Popup().GetValue(), 2);

    // Empties the log of calls made while the sets were built, so what follows comes from the
    // change of x alone.
    Popup().TakeDisableItemLog();
    Set("x", Num(5));
    // H at index 3 is the one item of the current set that follows b. A connection left from the
    // earlier sets would add entries, for example 4, 5 and 6 for G1 to G3.
    EXPECT_THAT(Popup().TakeDisableItemLog(), ElementsAre(std::make_pair(3, true)));
    EXPECT_THAT(errors.reports, IsEmpty());
    // C sits where A did before. Its value must come from the current set, so v holds 2 and not
    // A's 1.
    Pick(2);
    EXPECT_EQ(Cell("v"), Num(2));
}

TEST_F(PopupView, ItemsMustBeDictionariesWithANameText) {
    struct Case {
        const char* items;
        const char* error;
    };
    // An item that is no dictionary fails wherever it stands in the list, and so does a name that
    // is absent or is a cell name instead of a text. A cell that does not exist fails differently
    // from one that holds a number.
    const Case cases[] = {
        {"[12]", "bad_cast"},
        {"[{name: 'A'}, 12]", "bad_cast"},
        {"[{value: 1}]", "bad_cast"},
        {"[{name: @A}]", "bad_cast"},
        {"@n", "bad_cast"}, // a cell that holds no array
        {"@nothing", "Attempt to monitor nonexistent cell"},
    };
    // Gives each attempt a view identifier of its own, v1, v2 and so on, so a build cannot fail
    // merely because an earlier one used the name.
    int view = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.items);
        EXPECT_THAT(BuildError("sheet s { interface: n: 3; }",
                               std::string("layout l { view surface() { popup(items: ") + c.items + "); } }",
                               L"v" + std::to_wstring(++view)),
                    HasSubstr(c.error));
    }
}

TEST_F(PopupView, IconsAndColoursReachTheEntries) {
    BuildControls("sheet s { }", "popup(identifier: 'p', include_custom_item: false, items: ["
                                 "{name: 'I', icon: 'star'}, {name: 'N', icon: @moon}, {name: 'X', icon: 'none'}, "
                                 "{name: 'R', color: {r: 1, g: 0, b: 0}}, {name: 'H', color: {r: 0, g: 0, b: 1, a: 0.5}}, "
                                 "{name: 'P', color: {r: 1, g: 'x', b: 0}}]);");
    const auto& items = Popup().GetItems();
    ASSERT_EQ(items.size(), 6u);
    // An icon may be given as a text ('star') or as a name (@moon), while 'none' stands for no
    // icon and leaves the field empty.
    EXPECT_THAT(items[0].icon, HasSubstr(L"star"));
    EXPECT_THAT(items[1].icon, HasSubstr(L"moon"));
    EXPECT_EQ(items[2].icon, L"");
    EXPECT_EQ(items[3].color, (qelui::glyphon::ColorRGBA{255, 0, 0, 255}));
    // Components run from 0 to 1 and are scaled to 255 with rounding: 0.5 * 255 = 127.5 becomes
    // 128. An alpha that is left out counts as 1, hence 255 in the entry before.
    EXPECT_EQ(items[4].color, (qelui::glyphon::ColorRGBA{0, 0, 255, 128}));
    // One component that is no number drops the whole colour; the entry is still built and has no
    // colour at all.
    EXPECT_FALSE(items[5].color.has_value());
}

TEST_F(PopupView, KindsAndSettingsFollowTheirParameters) {
    BuildControls("sheet s { }",
                  "popup(identifier: 'plain', show_border: false, is_quiet: true, popup_max_height: 300.7, "
                  "component_size: 'medium', always_notify: true, select_on_key: false); "
                  "popup(identifier: 'search', is_searchable: true); "
                  "popup(identifier: 'searchable', searchable: true); "
                  "popup(identifier: 'button', button_view: true, width: 90, show_border: false); "
                  "popup(identifier: 'menu', popup_type: 'touch_menu', title: 'Pick'); "
                  "popup(identifier: 'touch', popup_type: 'touch_popup'); "
                  "popup(identifier: 'icons', iconpopup_item_height: 24.9, iconpopup_selection_icon_name: 'tick');");
    UI_Popup& plain = Popup(L"plain");
    EXPECT_TRUE(plain.ShouldDisplayBorderNever());
    EXPECT_FALSE(plain.GetDrawDivider());
    EXPECT_EQ(plain.GetPopupVariantType(), 1);
    // The fraction is cut off: 300.7 becomes 300.
    EXPECT_EQ(plain.GetMaximumMenuHeight(), 300);
    EXPECT_EQ(plain.GetDesiredSizeVariation(), 1);
    EXPECT_TRUE(plain.GetAlwaysNotify());
    EXPECT_FALSE(plain.GetKeyboardSearchableWhenNotEditable());
    EXPECT_EQ(plain.GetPopupType(), 0);
    // is_searchable and searchable are two spellings of one setting and lead to the same popup
    // type.
    EXPECT_EQ(Popup(L"search").GetPopupType(), 2);
    EXPECT_EQ(Popup(L"searchable").GetPopupType(), 2);

    auto* button = Typed<qelui::controls::UI_PopupButton>(L"button");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->GetDrawStyle(), 2);
    EXPECT_FALSE(button->ShouldDisplayBorderNever()) << "a popup button reads no border";
    // The width of 90 given in the layout does not reach a popup button: its measured and its
    // minimum width are both 11.
    EXPECT_EQ(Rect(L"button")[2], 11);
    EXPECT_EQ(button->GetPopupMinimumWidth(), 11);

    auto* menu = Typed<qelui::controls::UI_TouchMenu>(L"menu");
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->GetTitle(), L"Pick");
    EXPECT_NE(Typed<qelui::controls::UI_TouchPopup>(L"touch"), nullptr);
    // The two touch kinds are separate types, so a touch popup must not be found when a touch menu
    // is asked for.
    EXPECT_EQ(Typed<qelui::controls::UI_TouchMenu>(L"touch"), nullptr);

    UI_Popup& icons = Popup(L"icons");
    // 24.9 is cut to 24 like the menu height. Parameter 6 is set to false although the layout does
    // not mention it, whereas parameter 0 stays without a value.
    EXPECT_EQ(icons.GetIconMenuParameter(2), UI_Popup::IconMenuValue(24));
    EXPECT_EQ(icons.GetIconMenuParameter(4), UI_Popup::IconMenuValue(std::wstring(L"tick")));
    EXPECT_EQ(icons.GetIconMenuParameter(6), UI_Popup::IconMenuValue(false));
    EXPECT_FALSE(icons.GetIconMenuParameter(0).has_value());

    // A height that is no number fails the whole build. The attempt uses another view identifier
    // because the first view is still standing.
    EXPECT_THAT(BuildError("sheet s { }", "layout l { view surface() { popup(iconpopup_item_height: 'tall'); } }",
                           L"other"),
                HasSubstr("bad_cast"));
}

TEST_F(PopupView, TheMeasuredWidthFollowsTheWidestItemOrTheTextShown) {
    const char* const items = "items: [{name: 'A', value: 1}, {name: 'A much longer entry', value: 2}]";
    // All four popups follow the same cell, which holds 1, so each shows the short 'A' while its
    // item list contains the long entry. The differences in width therefore come from the
    // parameters alone.
    BuildControls("sheet s { interface: v: 1; }",
                  std::string("column() { popup(identifier: 'all', bind: @v, ") + items + "); " +
                      "popup(identifier: 'shown', bind: @v, dynamic_layout: true, " + items + "); " +
                      "popup(identifier: 'capped', bind: @v, popup_maximum_width_chars: 1, " + items + "); " +
                      "popup(identifier: 'wide', bind: @v, width: 400, " + items + "); }");
    const UI_Popup& all = Popup(L"all");
    // The expected width is computed from the popup's own font, rounded up to a whole unit, plus
    // the room for the arrow, so it does not depend on fixed text metrics.
    const float widest = std::ceil(all.GetTextFont().GetTextWidth(L"A much longer entry")) +
                         qelui::standin_metrics::kPopupArrowWidth;
    EXPECT_EQ(Rect(L"all")[2], widest);
    EXPECT_EQ(Rect(L"shown")[2], 60) << "the text shown is narrower than the least width";
    EXPECT_LT(Rect(L"capped")[2], widest);
    EXPECT_EQ(Rect(L"wide")[2], 400);
    EXPECT_EQ(Rect(L"all")[3], 21);
}

TEST_F(PopupView, TheHostIsAskedForThePopupAndForAPicturePopupByItsOwnName) {
    std::vector<std::string> asked;
    // The host answers each request with a static text, which is no popup. The adapter cannot use
    // it, raises its assertion and makes a popup of its own; the factory has to be set before the
    // build to be asked at all.
    Facade().SetClientWidgetNodeFactory([&](const name_t& keyword, const dictionary_t&, const qelmorrinvesp::WidgetNode&,
                                            const qelmorrinvesp::FactoryToken&) -> qelui::ui::UI_Node* {
        asked.push_back(keyword.c_str());
        return new qelui::controls::UI_StaticText();
    });
    BuildControls("sheet s { }", "popup(identifier: 'p'); popup(identifier: 'pic', image: 'face', show_popup_arrow: true); "
                                 "popup(identifier: 'b', button_view: true);");
    EXPECT_THAT(asked, ElementsAre("popup", "picture_popup")) << "a popup button is not asked for";
    const auto assertions = standin::testing::TakeAssertions();
    // One assertion for 'p' and one for 'pic'. The button adds none, in line with its not being
    // asked for.
    ASSERT_EQ(assertions.size(), 2u);
    for (const auto& assertion : assertions) {
        EXPECT_EQ(assertion.expression, "mPopup");
        EXPECT_EQ(assertion.function, "qelmorrinvesp::UI_VespPopupAdapter::UI_VespPopupAdapter");
    }
    auto* picture = Typed<qelui::controls::UI_PicturePopup>(L"pic");
    // Although the host returned the wrong kind of node, a real picture popup stands in the view,
    // with its arrow parameter applied.
    ASSERT_NE(picture, nullptr);
    EXPECT_TRUE(picture->ShouldDrawPopupArrow());
    standin::testing::TakeDiagnostics();
    // Without an image: the arrow's room and the frame around the image.
    EXPECT_EQ(Rect(L"pic")[2], 26);
    EXPECT_EQ(Rect(L"pic")[3], 6);
}

TEST_F(PopupView, TheUnitPopupShowsItsNamesWithoutRecords) {
    BuildControls("sheet s { }", "");
    qelmorrinvesp::FactoryToken token = Token();
    // This constructor takes plain names. From "$$$/units/px=Pixels" the text after the equals
    // sign is shown, while "cm" has no such prefix and is shown as it is.
    auto* adapter = new UI_VespPopupAdapter(std::vector<std::string>{"$$$/units/px=Pixels", "cm"},
                                            qelmorrinvesp::WidgetNode(), token);
    // Hands the adapter to the view, which releases it later; the test must not delete it.
    token.mViewHolder.InsertAdapter(adapter);
    EXPECT_THAT(Shown(*adapter->GetPopup()), ElementsAre("Pixels", "cm"));
    // There is no custom item here, so index 0 is the first unit.
    EXPECT_EQ(adapter->GetPopup()->GetValue(), 0);
    EXPECT_TRUE(adapter->GetItemRecords().empty());
    EXPECT_EQ(adapter->GetPopup()->UI_GetLocalRectF().width, 60);
}

// Cell values, choices and new item sets in any order: the popup selects what a fresh popup
// given the same items and the cell's value selects.
TEST_F(PopupView, AfterAnyRunTheSelectionIsWhatAFreshPopupShowsForTheCell) {
    BuildControls("sheet s { interface: v: 0; set: 0; output: shown <== v; items <== set == 0 ? "
                  "[{name: 'A', value: 1}, {name: '-'}, {name: 'B', value: 2}] : "
                  "(set == 1 ? [{name: 'B', value: 2}, {name: 'C', value: 3}] : []); }",
                  "popup(identifier: 'p', bind: @v, items: @items);");
    // A fixed seed makes the run repeatable: a failure at a given step comes back at the same
    // step.
    std::mt19937 random(105);
    for (int step = 0; step < 150; ++step) {
        SCOPED_TRACE(step);
        switch (random() % 3) {
            // v ranges over 0 to 3, and 0 is held by no item in any set, so the custom item gets
            // its turn as well.
            case 0: Set("v", Num(static_cast<double>(random() % 4))); break;
            case 1: Set("set", Num(static_cast<double>(random() % 3))); break;
            // Indexes 0 to 5 include the custom item, separators and places beyond the end of the
            // shorter sets, where a choice must change nothing.
            default: Pick(static_cast<int>(random() % 6)); break;
        }
        standin::testing::TakeDiagnostics();
        auto& fresh = Make<UI_VespPopupAdapter>("{}");
        // Items go in before the value, since display selects among the items present at that
        // moment.
        fresh.ApplyItems(Cell("items").cast<brantel::array_t>());
        fresh.display(Cell("v"));
        ASSERT_EQ(Popup().GetValue(), fresh.GetPopup()->GetValue());
        ASSERT_EQ(Shown(Popup()), Shown(*fresh.GetPopup()));
    }
    EXPECT_THAT(errors.reports, IsEmpty());
}

} // namespace
} // namespace bridge_test
