// The mode switcher: its width rules (snapping, collapsed widths, hidden items), the click
// and drag of an item, the gripper, and both menus, driven by scripted pointer sequences.

#include <qelmorrinvesp/controls/UI_ModeSwitcher.h>

#include <qelmorrinvesp/ModuleInfo.h>

#include <brantel/any_regular.hpp>
#include <brantel/array.hpp>
#include <brantel/dictionary.hpp>
#include <brantel/name.hpp>
#include <brantel/string.hpp>

#include <qelui/controls/UI_Buttons.h>
#include <qelui/glyphon/Glyphon.h>
#include <qelui/skins/Skins.h>
#include <qelui/ui/Theme.h>
#include <qelui/ui/UI_Dialog.h>
#include <qelui/ui/UI_NodeManager.h>

#include <standin/testing/Menus.h>
#include <standin/testing/PlatformTest.h>
#include <standin/testing/Pointer.h>
#include <standin/testing/Testing.h>
#include <standin/testing/Toolkit.h>

#include <gmock/gmock.h>

#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

using brantel::any_regular_t;
using brantel::array_t;
using brantel::dictionary_t;
using brantel::static_name_t;
using qelmorrinvesp::controls::UI_ModeSwitcher;
using standin::testing::Pointer;

// An item of one letter whose text is `width` − 18 wide (the letter's advance is set so).
any_regular_t Item(wchar_t letter, float width, double value, array_t actions = {}) {
    // The advance is set per letter, not per item, so two items with the same letter share the
    // width set last; tests that want different widths use different letters. For a width of 80
    // the advance is 62, and the switcher adds the other 18. A width below 18 would make the
    // advance negative.
    standin::testing::Fonts::SetAdvance(letter, width - 18);
    dictionary_t item;
    item[static_name_t("name")] = any_regular_t(brantel::string_t(std::string(1, static_cast<char>(letter))));
    item[static_name_t("value")] = any_regular_t(value);
    // The entry is left out for an empty list, so most tests run with items that have no `actions`
    // key at all.
    if (!actions.empty()) item[static_name_t("actions")] = any_regular_t(actions);
    return any_regular_t(item);
}

// `value` and `enabled` are written only when they differ from the defaults. An action without
// them checks that a missing `enabled` means enabled and that a missing `value` is accepted.
any_regular_t Action(const char* name, const char* action, any_regular_t value = {}, bool enabled = true) {
    dictionary_t entry;
    entry[static_name_t("name")] = any_regular_t(brantel::string_t(name));
    entry[static_name_t("action")] = any_regular_t(brantel::name_t(action));
    if (!value.is<brantel::empty_t>()) entry[static_name_t("value")] = value;
    if (!enabled) entry[static_name_t("enabled")] = any_regular_t(false);
    return any_regular_t(entry);
}

// Values serve as the items' identities in these tests, because positions change with a drag. The
// item must be a dictionary with a number under "value"; anything else throws.
double ValueOf(const any_regular_t& item) {
    return brantel::get_value(item.cast<dictionary_t>(), static_name_t("value")).cast<double>();
}

std::vector<double> Order(const UI_ModeSwitcher& switcher) {
    std::vector<double> order;
    for (const auto& item : switcher.GetItemSet()) order.push_back(ValueOf(item));
    return order;
}

// Counters and lists collect what the switcher reports, so a test can tell a silent change from an
// announced one. They run on for the whole test: one that makes several switchers, or changes
// state as part of its setup, has to reset them.
class ModeSwitcher : public standin::testing::PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        supplier = qelui::glyphon::NewOSSupplier();
        window = new qelui::ui::OS_Window(supplier.get());
        // At 800 units the window is wider than any switcher placed in it, so only the switcher's
        // own rectangle limits the row.
        window->UI_SetLocalRectF({0, 0, 800, 100});
    }
    // The switcher leaves the window before either is released, and both go while the supplier the
    // window was built with is still alive.
    void TearDown() override {
        if (switcher) window->ChildRemove(switcher);
        switcher.reset();
        window.reset();
        PlatformTest::TearDown();
    }
    // A switcher at (0, 0) in the window, its items given, the handlers counting; a fixed one
    // prefers its whole width.
    UI_ModeSwitcher& Make(bool resizable, float width, const array_t& items) {
        // This replaces the fixture's reference but does not take an earlier switcher out of the
        // window. A test that calls `Make` in a loop removes the old one itself at the end of each
        // round.
        switcher = new UI_ModeSwitcher(resizable);
        window->ChildPushBack(switcher);
        // The rectangle and the preferred width come before the items, so the first layout with
        // items already has its final limits. The handlers come last, so nothing done in this
        // setup is counted.
        switcher->UI_SetLocalRectF({0, 0, width, 24});
        if (!resizable) switcher->SetUserPreferredWidth(width);  // a fixed row shows all it is given
        switcher->SetItems(items);
        switcher->NotifyWhenChanged(Count(valueChanges));
        switcher->AddChangedHandler(Count(orderChanges));
        switcher->AddCollapsedChangedHandler(Count(collapseChanges));
        switcher->NotifyWhenChangedInteractively(std::make_shared<std::function<void(qelui::ui::Message*)>>(
            [this](qelui::ui::Message* m) {
                interactive.push_back(
                    dynamic_cast<qelui::controls::UI_InteractiveControlChangedMessage*>(m)->GetChangeMessage());
            }));
        switcher->AddWidthShortageHandler(std::make_shared<std::function<void(qelui::ui::Message*)>>(
            [this](qelui::ui::Message* m) {
                shortages.push_back(dynamic_cast<UI_ModeSwitcher::WidthShortageChangedMessage*>(m)->GetShortage());
            }));
        return *switcher;
    }
    // The handler keeps a reference to the counter. The counters are fixture members and the
    // switcher is released in `TearDown`, so the reference outlives its use.
    static UI_ModeSwitcher::Handler Count(int& counter) {
        return std::make_shared<std::function<void(qelui::ui::Message*)>>([&counter](qelui::ui::Message*) { ++counter; });
    }
    // The centre of item i's view, in window coordinates.
    Pointer::Point CentreOf(std::size_t i) const {
        // The view's rectangle is relative to the switcher, while pointer events are sent to the
        // window, hence the conversion. The item must have a view, so a hidden one that was never
        // shown cannot be asked for.
        const auto r = switcher->GetItemView(i)->UI_GetLocalRectF();
        return Pointer::At(*switcher, {r.left + r.width / 2, r.top + r.height / 2});
    }
    Pointer::Point Offset(Pointer::Point p, float dx, float dy) const { return {p.x + dx, p.y + dy}; }
    // `answer` is the number of the entry to choose, counted from 1 without the separators; 0
    // chooses nothing. It is queued before the press because the menu opens, and takes its answer,
    // while the press is being handled. The point is 5 units inside the button's corner.
    void OpenOverflowMenu(int answer, int button = 1) {
        const auto r = switcher->GetOverflowButtonRect();
        standin::testing::Answers::ContextMenu(answer);
        const auto at = Pointer::At(*switcher, {r.left + 5, r.top + 5});
        Pointer::Press(*window, at, 0, button);
        Pointer::Release(*window, at, 0, button);
    }
    // The centre is worked out again for the release. If the chosen entry moved items, the release
    // goes to the item that is now at index `i`.
    void RightClickItem(std::size_t i, int answer) {
        standin::testing::Answers::ContextMenu(answer);
        Pointer::Press(*window, CentreOf(i), 0, qelui::ui::MouseEvent::kSecondary);
        Pointer::Release(*window, CentreOf(i), 0, qelui::ui::MouseEvent::kSecondary);
    }

    // Declared first, so destroyed last, after everything that draws through it.
    std::unique_ptr<qelui::glyphon::SupplierInterface> supplier;
    boost::intrusive_ptr<qelui::ui::OS_Window> window;
    boost::intrusive_ptr<UI_ModeSwitcher> switcher;
    int valueChanges = 0, orderChanges = 0, collapseChanges = 0;
    std::vector<int> interactive;
    std::vector<float> shortages;
};

// ---------------------------------------------------------------------------------------
// Widths.

TEST_F(ModeSwitcher, APreferredWidthSnapsToWholeItems) {
    // Each case gets a new switcher so that no earlier wish or width carries over.
    struct Case {
        float preferred, displayed;
    };
    // Items 80 and 100 wide, gripper, 400 wide: the first item costs 80 + 40 = 120; the
    // second is taken whole when more than 53 of it, or more than half of it + 9, would show.
    for (const Case c : {Case{180, 225}, Case{170, 120}, Case{400, 225}, Case{100, 120}}) {
        Make(true, 400, {Item(L'A', 80, 1), Item(L'B', 100, 2)});
        switcher->SetUserPreferredWidth(c.preferred);
        // The wish is kept as given and only the displayed width is snapped. A wish of 180 leaves
        // 60 units past the first item's 120, enough for the second: 80 + 5 + 100 + 5 + 35 = 225.
        // A wish of 170 leaves 50, too few, so the row falls back to 120. Even a wish of 100 shows
        // the first item.
        EXPECT_EQ(switcher->GetUserPreferredWidth(), c.preferred);
        EXPECT_EQ(switcher->GetDisplayedWidth(), c.displayed) << "preferred " << c.preferred;
        EXPECT_EQ(switcher->GetLastVisibleIndex(), c.displayed == 225 ? 1 : 0);
        window->ChildRemove(switcher);
    }
    // The shortage reports the snapped wish without the local width's limit.
    Make(true, 150, {Item(L'A', 80, 1), Item(L'B', 100, 2)});
    // Reports sent while the switcher was being set up are dropped.
    shortages.clear();
    switcher->SetUserPreferredWidth(180);
    switcher->SendWidthShortage();
    // In 150 units only the first item fits, but the report still compares the 225 needed for both
    // items with the 150 available, giving 75. Whoever lays out the parent learns how much more
    // room would help.
    EXPECT_THAT(shortages, testing::ElementsAre(225 - 150));
}

TEST_F(ModeSwitcher, TheCollapsedWidthIs35WithTheGripperAnd25Without) {
    for (const bool resizable : {true, false}) {
        Make(resizable, 300, {});
        // The overflow button takes 25 units and the gripper another 10.
        const float collapsed = resizable ? 35 : 25;
        EXPECT_EQ(switcher->GetCollapsedWidth(), collapsed);
        // A wish below the collapsed width is raised to it, so the button always has room.
        switcher->SetUserPreferredWidth(10);
        EXPECT_EQ(switcher->GetUserPreferredWidth(), collapsed);
        EXPECT_EQ(switcher->GetMinimumExpandedWidth(), collapsed);  // no items
        // -1 stands for no visible item, which lets loops run up to this index without a special
        // case for an empty row.
        EXPECT_EQ(switcher->GetLastVisibleIndex(), -1);
        window->ChildRemove(switcher);
    }
    Make(true, 300, {});
    // The wish has not been set here. With no items to show there is nothing to snap to, so the
    // row takes only its button and gripper.
    EXPECT_EQ(switcher->GetDisplayedWidth(), 35);
}

TEST_F(ModeSwitcher, ItemsAfterTheFirstThatDoesNotFitAreHidden) {
    // No gripper; items 50, 80, 30 and 20 wide; the row ends 30 units left of the right edge.
    // At 190 the third item has 20 units left (less than the ellipsis width 26), so it is
    // hidden, and so is the fourth, though 20 would hold it.
    struct Case {
        float width;
        int lastVisible;
        float thirdWidth;  // 0: hidden
    };
    // The third item starts at 50 + 5 + 80 + 5 = 140. A width of 196 ends the row at 166 and
    // leaves exactly 26, so it is shown, shortened. A width of 240 ends it at 210: the third item
    // is shown in full up to 170, and the fourth fits from 175 to 195.
    for (const Case c : {Case{190, 1, 0}, Case{196, 2, 26}, Case{240, 3, 30}}) {
        Make(false, c.width, {Item(L'A', 50, 1), Item(L'B', 80, 2), Item(L'C', 30, 3), Item(L'D', 20, 4)});
        // A row without a gripper keeps the width it was given and does not shrink to whole items.
        EXPECT_EQ(switcher->GetDisplayedWidth(), c.width);
        EXPECT_EQ(switcher->GetLastVisibleIndex(), c.lastVisible) << "width " << c.width;
        EXPECT_EQ(switcher->GetItemView(1)->UI_GetLocalRectF().left, 55);
        auto* third = switcher->GetItemView(2);
        // Both are accepted: a view that was not made for a hidden item, and one that exists but
        // is hidden.
        if (c.thirdWidth == 0) {
            EXPECT_TRUE(third == nullptr || third->UI_IsHidden());
        } else {
            EXPECT_EQ(third->UI_GetLocalRectF().left, 140);
            EXPECT_EQ(third->UI_GetLocalRectF().width, c.thirdWidth);
        }
        window->ChildRemove(switcher);
    }
    // A view left over from a longer item set is hidden.
    Make(false, 240, {Item(L'A', 50, 1), Item(L'B', 80, 2), Item(L'C', 30, 3)});
    // The views for the old second and third items remain and can still be fetched, so they have
    // to be hidden or they would be drawn over the shorter row.
    switcher->SetItems({Item(L'A', 50, 1)});
    EXPECT_EQ(switcher->GetLastVisibleIndex(), 0);
    EXPECT_TRUE(switcher->GetItemView(1)->UI_IsHidden());
    EXPECT_TRUE(switcher->GetItemView(2)->UI_IsHidden());
}

// ---------------------------------------------------------------------------------------
// Clicks and drags of items.

TEST_F(ModeSwitcher, AMoveOfFewerThanFiveUnitsIsAClickAndFiveStartADrag) {
    struct Case {
        float dx, dy;
        bool drag;
    };
    // Each axis is measured on its own. The case of -4 and 4 is more than 5 units in a straight
    // line, about 5.7, and still counts as a click. The sign does not matter, as -5 shows.
    for (const Case c : {Case{4, 0, false}, Case{0, 4, false}, Case{-4, 4, false}, Case{5, 0, true},
                         Case{0, 5, true}, Case{0, -5, true}}) {
        Make(false, 400, {Item(L'A', 60, 1), Item(L'B', 60, 2), Item(L'C', 60, 3)});
        // The counters belong to the fixture and would otherwise carry over from the previous
        // case.
        valueChanges = orderChanges = 0;
        const auto press = CentreOf(1);
        Pointer::Press(*window, press);
        // The lowest state bit marks an item as pressed. It is set with the press and must be
        // clear after the release, whether that ended a click or a drag.
        EXPECT_TRUE(switcher->GetItemView(1)->GetControlState() & 1u);
        Pointer::Move(*window, Offset(press, c.dx, c.dy));
        EXPECT_EQ(switcher->IsMovingItem(), c.drag);
        Pointer::Release(*window, Offset(press, c.dx, c.dy));
        EXPECT_FALSE(switcher->IsMovingItem());
        EXPECT_FALSE(switcher->GetItemView(1)->GetControlState() & 1u);
        if (c.drag) {
            // Dropped on its own place: the order stays, the handlers are told all the same.
            EXPECT_EQ(valueChanges, 0);
            EXPECT_EQ(orderChanges, 1);
            // A drag does not select the item it moved, so the value is still empty.
            EXPECT_TRUE(switcher->GetValue().is<brantel::empty_t>());
            // The window that shows the dragged item is kept after the drop and only hidden.
            ASSERT_NE(switcher->GetDragWindow(), nullptr);
            EXPECT_FALSE(switcher->GetDragWindow()->UI_IsShown());
        } else {
            EXPECT_EQ(valueChanges, 1);
            EXPECT_EQ(orderChanges, 0);
            // The click chose index 1, whose value is 2.
            EXPECT_EQ(switcher->GetValue(), any_regular_t(2.0));
        }
        EXPECT_THAT(Order(*switcher), testing::ElementsAre(1, 2, 3));
        window->ChildRemove(switcher);
    }
}

TEST_F(ModeSwitcher, ADropPastAnItemsMidpointReordersOnce) {
    Make(false, 400, {Item(L'A', 60, 1), Item(L'B', 60, 2), Item(L'C', 60, 3), Item(L'D', 60, 4)});
    const auto third = switcher->GetItemView(2)->UI_GetLocalRectF();
    // Item 0 dragged just past the midpoint of item 2: it goes after item 2.
    Pointer::Press(*window, CentreOf(0));
    // Six units straight down pass the five-unit limit and start the drag without moving it
    // sideways.
    Pointer::Move(*window, Offset(CentreOf(0), 0, 6));
    Pointer::Move(*window, Pointer::At(*switcher, {third.left + third.width / 2 + 1, 12}));
    // The drop index is a gap in the old order, with the dragged item still counted. The third
    // item spans 130 to 190, so 161 is past its middle at 160 and gives gap 3. Taking item 0 out
    // first shifts that gap to place 2, which yields 2, 3, 1, 4.
    EXPECT_EQ(switcher->GetDropIndex(), 3);
    ASSERT_NE(switcher->GetDragWindow(), nullptr);
    EXPECT_TRUE(switcher->GetDragWindow()->UI_IsShown());
    EXPECT_EQ(switcher->GetDragWindow()->UI_GetOpacity(), 0.5f);
    Pointer::Release(*window, Pointer::At(*switcher, {third.left + third.width / 2 + 1, 12}));
    EXPECT_THAT(Order(*switcher), testing::ElementsAre(2, 3, 1, 4));
    EXPECT_EQ(orderChanges, 1);
    EXPECT_EQ(valueChanges, 0);

    // One unit short of the midpoint: before item 2.
    orderChanges = 0;
    // The row is now 2, 3, 1, 4, so index 2 is the item of value 1. Its rectangle is read again
    // because the first drop changed the layout.
    const auto target = switcher->GetItemView(2)->UI_GetLocalRectF();
    Pointer::Drag(*window, CentreOf(3),
                  {Offset(CentreOf(3), 0, 6), Pointer::At(*switcher, {target.left + target.width / 2 - 1, 12})});
    EXPECT_THAT(Order(*switcher), testing::ElementsAre(2, 3, 4, 1));
    EXPECT_EQ(orderChanges, 1);

    // Right of the last shown item with every item shown: to the end.
    Pointer::Drag(*window, CentreOf(0), {Offset(CentreOf(0), 0, 6), Pointer::At(*switcher, {360, 12})});
    // The four items end at 255, and 360 lies past them. The item of value 2 leaves the front of
    // 2, 3, 4, 1 and is added at the end.
    EXPECT_THAT(Order(*switcher), testing::ElementsAre(3, 4, 1, 2));
}

TEST_F(ModeSwitcher, ACancelledPressSelectsNothing) {
    Make(false, 400, {Item(L'A', 60, 1), Item(L'B', 60, 2)});
    Pointer::Press(*window, CentreOf(1));
    // Ending the capture stands for losing the pointer before a release. The value is set by the
    // release and not by the press, so there is nothing to undo except the pressed look.
    qelui::ui::UI_NodeManager::Get()->EndInputCapture(true);
    EXPECT_EQ(valueChanges, 0);
    EXPECT_TRUE(switcher->GetValue().is<brantel::empty_t>());
    EXPECT_FALSE(switcher->GetItemView(1)->GetControlState() & 1u);
}

// ---------------------------------------------------------------------------------------
// The gripper.

TEST_F(ModeSwitcher, AGripperDragSnapsToWholeItemsOrCollapsesToTheFirst) {
    const array_t items{Item(L'A', 80, 1), Item(L'B', 100, 2), Item(L'C', 60, 3)};
    Make(true, 400, items);
    ASSERT_EQ(switcher->GetDisplayedWidth(), 225);  // 200 snapped up to two items
    // The gripper is at the left end of the row and the row's right end stays in place, so
    // dragging left widens it and dragging right narrows it.
    const auto grip = Pointer::At(*switcher, {switcher->GetGripperRect().left + 2, 12});

    // A press released without moving a unit changes nothing.
    Pointer::Press(*window, grip);
    Pointer::Release(*window, grip);
    // Even the message that begins an interactive change is held back until the pointer has moved.
    EXPECT_TRUE(interactive.empty());

    // Dragged 20 units left: 245 wanted while moving, 225 once released.
    shortages.clear();
    Pointer::Press(*window, grip);
    Pointer::Move(*window, Offset(grip, -20, 0));
    EXPECT_TRUE(switcher->IsResizing());
    // While the pointer moves, the width follows it without snapping: 225 + 20 = 245. That leaves
    // only 20 units for the third item of 60, far less than half of it plus 9, so the release
    // falls back to 225.
    EXPECT_EQ(switcher->GetUserPreferredWidth(), 245);
    EXPECT_EQ(switcher->GetDisplayedWidth(), 245);
    EXPECT_EQ(standin::testing::TakeCursors().back(), std::make_pair(10, 3));
    Pointer::Release(*window, Offset(grip, -20, 0));
    EXPECT_FALSE(switcher->IsResizing());
    EXPECT_EQ(switcher->GetUserPreferredWidth(), 225);
    EXPECT_EQ(switcher->GetDisplayedWidth(), 225);
    // The four messages arrive once each and in this order: one whole drag is one interactive
    // change, with its beginning and its end marked.
    EXPECT_THAT(interactive, testing::ElementsAre(0, 1, 2, 3));
    EXPECT_EQ(collapseChanges, 0);
    ASSERT_FALSE(shortages.empty());
    // A negative shortage, -175 here, means that the row has more room than it needs.
    EXPECT_EQ(shortages.back(), 225 - 400);

    // Dragged right until only the first item would show: the old width back, collapsed.
    const auto grip2 = Pointer::At(*switcher, {switcher->GetGripperRect().left + 2, 12});
    Pointer::Press(*window, grip2);
    // At 130 only 10 units would be left for the second item. Snapping would leave the first item
    // alone, and that is treated as a collapse.
    Pointer::Move(*window, Offset(grip2, 95, 0));  // 225 - 95 = 130 wanted
    Pointer::Release(*window, Offset(grip2, 95, 0));
    EXPECT_TRUE(switcher->IsCollapsed());
    EXPECT_EQ(collapseChanges, 1);
    // The width from before the drag is kept as the wish while the row shows 120. Without it,
    // expanding would not know how wide to become.
    EXPECT_EQ(switcher->GetUserPreferredWidth(), 225);
    EXPECT_EQ(switcher->GetDisplayedWidth(), 120);
    EXPECT_EQ(switcher->GetLastVisibleIndex(), 0);

    // A double click on the gripper expands it again.
    const auto grip3 = Pointer::At(*switcher, {switcher->GetGripperRect().left + 2, 12});
    // The last argument makes this the second click of a double click. Expanding uses the kept
    // wish, so the row returns to 225 and not to the 130 of the drag.
    Pointer::Press(*window, grip3, 0, 1, 2);
    Pointer::Release(*window, grip3);
    EXPECT_FALSE(switcher->IsCollapsed());
    EXPECT_EQ(collapseChanges, 2);
    EXPECT_EQ(switcher->GetDisplayedWidth(), 225);
    standin::testing::TakeCursors();
}

TEST_F(ModeSwitcher, ADoubleClickThatCannotGainWidthLeavesTheRowCollapsed) {
    // 120 wide: exactly the first item (80), its gap, the button and the gripper.
    Make(true, 120, {Item(L'A', 80, 1), Item(L'B', 100, 2)});
    switcher->SetCollapsed(true);
    // Collapsing the row above is part of the setup and its report is not to be counted.
    collapseChanges = 0;
    const auto grip = Pointer::At(*switcher, {switcher->GetGripperRect().left + 2, 12});
    Pointer::Press(*window, grip, 0, 1, 2);
    Pointer::Release(*window, grip);
    // Expanding could not show more than the 120 units available, which the collapsed row already
    // fills: 80 + 5 + 25 + 10. The state therefore stays as it is and nobody is told of a change.
    EXPECT_TRUE(switcher->IsCollapsed());
    EXPECT_EQ(collapseChanges, 0);
    EXPECT_EQ(switcher->GetDisplayedWidth(), 120);
    standin::testing::TakeCursors();
}

// ---------------------------------------------------------------------------------------
// Menus.

TEST_F(ModeSwitcher, TheOverflowMenuListsShownItemsHiddenItemsAndActions) {
    // 150 wide, no gripper: only the first two items show.
    Make(false, 150, {Item(L'A', 50, 1), Item(L'B', 50, 2), Item(L'C', 50, 3)});
    // The row ends at 150 - 30 = 120. The third item would start at 110 and have 10 units, less
    // than the 26 it needs as a minimum, so it is hidden.
    std::vector<std::pair<std::string, any_regular_t>> sent;
    switcher->SetActionHandler([&](brantel::name_t action, const any_regular_t& value) {
        sent.emplace_back(action.c_str(), value);
    });
    switcher->SetActions({Action("Reset", "reset", any_regular_t(7.0)), Action("Off", "off", {}, false)});
    ASSERT_EQ(switcher->GetLastVisibleIndex(), 1);
    switcher->SetValue(any_regular_t(3.0));
    // The value may belong to an item that is not shown. The row does not move that item into
    // view; it reports that the selection is hidden.
    EXPECT_TRUE(switcher->IsSelectionHidden());

    OpenOverflowMenu(0);
    auto shown = standin::testing::Menus::Take();
    ASSERT_EQ(shown.size(), 1u);
    std::vector<std::wstring> texts;
    for (const auto& item : shown[0].items) texts.push_back(item.separator ? L"-" : item.text);
    EXPECT_THAT(texts, testing::ElementsAre(L"A", L"B", L"-", L"C", L"-", L"Reset", L"Off"));
    // Positions in the recorded menu do count separators, unlike the answers: index 3 is C, after
    // A, B and a separator.
    EXPECT_TRUE(shown[0].items[3].checked);
    EXPECT_FALSE(shown[0].items[0].checked);
    EXPECT_FALSE(shown[0].items[6].enabled);
    // The button must not look pressed once the menu has closed, even though nothing was chosen.
    EXPECT_FALSE(switcher->GetOverflowView().GetControlState() & 1u);

    // An item chosen (the secondary button opens the menu too), then an action.
    OpenOverflowMenu(2, qelui::ui::MouseEvent::kSecondary);
    EXPECT_EQ(switcher->GetValue(), any_regular_t(2.0));
    // A single report, for the choice from the menu. Setting the value from code earlier did not
    // call the handler.
    EXPECT_EQ(valueChanges, 1);
    // Entry 4 is Reset: A, B and C take the numbers 1 to 3 across the separator.
    OpenOverflowMenu(4);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].first, "reset");
    const auto& parameters = sent[0].second.cast<dictionary_t>();
    // The action's own value is wrapped in a dictionary under "value". The "item" entry is missing
    // because the overflow menu is not opened for a particular item.
    EXPECT_EQ(brantel::get_value(parameters, static_name_t("value")), any_regular_t(7.0));
    EXPECT_EQ(parameters.count(static_name_t("item")), 0u);
    shown = standin::testing::Menus::Take();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_TRUE(shown[1].items[1].checked);  // the new value's item

    // With every item shown there is no separator among the items.
    switcher->UI_SetLocalRectF({0, 0, 400, 24});
    // `Make` gave this fixed row a preferred width of 150, so widening the rectangle alone would
    // not let the third item show.
    switcher->SetUserPreferredWidth(400);
    OpenOverflowMenu(0);
    texts.clear();
    shown = standin::testing::Menus::Take();
    ASSERT_EQ(shown.size(), 1u);
    for (const auto& item : shown[0].items)
        texts.push_back(item.separator ? L"-" : item.text);
    EXPECT_THAT(texts, testing::ElementsAre(L"A", L"B", L"C", L"-", L"Reset", L"Off"));
}

TEST_F(ModeSwitcher, AnItemsMenuHasItsActionsTheContextualOnesAndTheInsertList) {
    Make(false, 400,
         {Item(L'A', 50, 1), Item(L'B', 50, 2), Item(L'C', 50, 3, {Action("Rename", "rename", any_regular_t(5.0))})});
    // Only the third item has an action of its own, so its menu shows all three groups.
    std::vector<std::pair<std::string, any_regular_t>> sent;
    switcher->SetActionHandler([&](brantel::name_t action, const any_regular_t& value) {
        sent.emplace_back(action.c_str(), value);
    });
    switcher->SetContextualActions({Action("Delete", "delete")});
    switcher->SetContextualInsertHeaderName(L"Insert");

    // The first item chosen in the insert list of the third item's menu goes before it.
    RightClickItem(2, 4);  // separators take no number: Rename 1, Delete 2, Insert 3, A 4
    auto shown = standin::testing::Menus::Take();
    ASSERT_EQ(shown.size(), 1u);
    std::vector<std::wstring> texts;
    for (const auto& item : shown[0].items) texts.push_back(item.separator ? L"-" : item.text);
    EXPECT_THAT(texts, testing::ElementsAre(L"Rename", L"-", L"Delete", L"-", L"Insert", L"   A", L"   B", L"   C"));
    // The header is an entry that cannot be chosen, but it still takes number 3. That is why A is
    // number 4.
    EXPECT_FALSE(shown[0].items[4].enabled);
    EXPECT_FALSE(shown[0].items[7].enabled);  // the item's own entry
    EXPECT_TRUE(shown[0].items[5].enabled);
    // A is taken from the front and put directly before C, so 1, 2, 3 becomes 2, 1, 3. C keeps
    // index 2, and the next two clicks reach the same item.
    EXPECT_THAT(Order(*switcher), testing::ElementsAre(2, 1, 3));
    EXPECT_EQ(orderChanges, 1);

    // Its own action and a contextual one carry the item's value.
    RightClickItem(2, 1);
    RightClickItem(2, 2);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].first, "rename");
    // "item" tells the handler which item the menu was opened for, here value 3, while "value"
    // carries what the action itself was defined with, here 5.
    EXPECT_EQ(brantel::get_value(sent[0].second.cast<dictionary_t>(), static_name_t("item")), any_regular_t(3.0));
    EXPECT_EQ(brantel::get_value(sent[0].second.cast<dictionary_t>(), static_name_t("value")), any_regular_t(5.0));
    EXPECT_EQ(sent[1].first, "delete");
    EXPECT_EQ(brantel::get_value(sent[1].second.cast<dictionary_t>(), static_name_t("item")), any_regular_t(3.0));
    standin::testing::Menus::Take();

    // A single item without actions: an empty menu.
    switcher->SetContextualActions({});
    switcher->SetItems({Item(L'A', 50, 1)});
    // The insert header is still set, but with no other item to insert there is no list to offer.
    // The menu is opened all the same, with no entries.
    RightClickItem(0, 0);
    shown = standin::testing::Menus::Take();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(shown[0].items.empty());
}

TEST_F(ModeSwitcher, AnActionChosenWithoutAHandlerIsIgnored) {
    Make(false, 400, {Item(L'A', 50, 1, {Action("Rename", "rename")}), Item(L'B', 50, 2)});
    switcher->SetActions({Action("Reset", "reset")});
    switcher->SetContextualActions({Action("Delete", "delete")});
    // Entry 3 is Reset, after the two items. In the first item's menu, entry 1 is its own Rename
    // and entry 2 the contextual Delete, so each source of actions is tried once.
    EXPECT_NO_THROW(OpenOverflowMenu(3));
    EXPECT_NO_THROW(RightClickItem(0, 1));
    EXPECT_NO_THROW(RightClickItem(0, 2));
    // An empty function has to count as no handler. Calling an empty std::function would throw
    // std::bad_function_call.
    switcher->SetActionHandler({});
    EXPECT_NO_THROW(OpenOverflowMenu(3));
    // The four menus prove that each choice was really offered, so the silence is not due to a
    // menu that failed to open.
    EXPECT_EQ(standin::testing::Menus::Take().size(), 4u);
    EXPECT_EQ(standin::testing::PendingTopLevelFailures(), 0u);
}

TEST_F(ModeSwitcher, ItemsOfTheWrongShapeAreReportedAndNoMenuIsShown) {
    Make(false, 400, {Item(L'A', 50, 1), Item(L'B', 50, 2)});
    dictionary_t bad;
    bad[static_name_t("name")] = any_regular_t(brantel::string_t("Broken"));  // no "action"
    // A menu entry needs only the "name" to be built. The missing "action" is noticed when the
    // choice is sent, so one menu is recorded.
    switcher->SetActions({any_regular_t(bad)});
    // The menu shows, but the choice cannot be sent: reported, nothing leaves the event.
    standin::testing::Answers::ContextMenu(3);
    const auto r = switcher->GetOverflowButtonRect();
    // The menu is opened and its answer handled inside the press, so this is the call that an
    // exception would leave.
    EXPECT_NO_THROW(Pointer::Press(*window, Pointer::At(*switcher, {r.left + 5, r.top + 5})));
    Pointer::Release(*window, Pointer::At(*switcher, {r.left + 5, r.top + 5}));
    EXPECT_EQ(standin::testing::Menus::Take().size(), 1u);
    // A set whose action has no name builds no menu at all.
    dictionary_t nameless;
    nameless[static_name_t("action")] = any_regular_t(brantel::name_t("x"));
    // Here the text of the entry is missing, so building the menu fails before anything is shown.
    // No answer is queued, as there is no menu to take one.
    switcher->SetActions({any_regular_t(nameless)});
    EXPECT_NO_THROW(Pointer::Press(*window, Pointer::At(*switcher, {r.left + 5, r.top + 5})));
    Pointer::Release(*window, Pointer::At(*switcher, {r.left + 5, r.top + 5}));
    EXPECT_TRUE(standin::testing::Menus::Take().empty());
}

// ---------------------------------------------------------------------------------------
// Drawing.

TEST_F(ModeSwitcher, AHiddenSelectionMarksTheOverflowButtonAndADragShowsTheDropBar) {
    // The two images differ in size as well as in name, and the position check below uses the 12
    // units of the second.
    standin::testing::Resources::Add(L"P_ExtendedWorkspaceOptions_Lg_E", L"png", standin::testing::PngOfSize(16, 16));
    standin::testing::Resources::Add(L"KV_ExtendedWorkspaceOptions_Lg_N", L"png", standin::testing::PngOfSize(12, 12));
    Make(false, 150, {Item(L'A', 50, 1), Item(L'B', 50, 2), Item(L'C', 50, 3)});
    // A new surface for each call keeps the operations of one drawing apart from those of the
    // last.
    auto draw = [&] {
        qelui::glyphon::Glyphon surface(supplier.get());
        switcher->UI_Draw(&surface);
        return surface.TakeDisplayList();
    };
    auto images = [](const std::vector<qelui::glyphon::DrawOp>& ops) {
        std::vector<std::string> names;
        for (const auto& op : ops)
            if (op.kind == qelui::glyphon::DrawOp::kImage) names.push_back(op.imageName);
        return names;
    };
    auto texts = [](const std::vector<qelui::glyphon::DrawOp>& ops) {
        std::vector<std::wstring> shown;
        for (const auto& op : ops)
            if (op.kind == qelui::glyphon::DrawOp::kText) shown.push_back(op.text);
        return shown;
    };
    switcher->SetValue(any_regular_t(3.0));
    auto ops = draw();
    // The hidden item is selected, so the button takes the image that marks a selection. Only A
    // and B appear as texts, as C has no place in the row.
    EXPECT_THAT(images(ops), testing::ElementsAre("P_ExtendedWorkspaceOptions_Lg_E"));
    EXPECT_THAT(texts(ops), testing::ElementsAre(L"A", L"B"));
    switcher->SetValue(any_regular_t(1.0));
    ops = draw();
    EXPECT_THAT(images(ops), testing::ElementsAre("KV_ExtendedWorkspaceOptions_Lg_N"));
    // The overflow image is centred and one unit low: the button is 25 by 24 at x 125.
    for (const auto& op : ops)
        if (op.kind == qelui::glyphon::DrawOp::kImage) {
            // With these sizes the left edge is 125 + 6.5 = 131.5 and the top is 6 + 1 = 7.
            EXPECT_EQ(op.rect.left, 125 + (25 - 12) / 2.0f);
            EXPECT_EQ(op.rect.top, (24 - 12) / 2.0f + 1);
        }

    // While an item is dragged, a 3-unit bar marks where it would land.
    Pointer::Press(*window, CentreOf(0));
    // The 5 units down are enough to start the drag, and the 60 across carry the pointer over the
    // second item.
    Pointer::Move(*window, Offset(CentreOf(0), 60, 5));
    ops = draw();
    int bars = 0;
    for (const auto& op : ops)
        if (op.kind == qelui::glyphon::DrawOp::kFillRect && op.rect.width == 3 &&
            op.color == qelui::ui::DefaultThemeColor(365))
            ++bars;
    // Exactly one, so the bar marks a single gap and is not repeated for each item.
    EXPECT_EQ(bars, 1);
    qelui::ui::UI_NodeManager::Get()->EndInputCapture(true);
    EXPECT_THAT(Order(*switcher), testing::ElementsAre(1, 2, 3));  // cancelled: no reorder
    standin::testing::TakeCursors();
}

// The gripper's lines and the drop bar take the module's skin when the control's skin set
// has it, else the theme's colours; a disabled control's gripper is drawn in its disabled
// colour either way.
TEST_F(ModeSwitcher, TheGripperAndTheDropBarTakeTheSkinsColoursOrTheThemes) {
    using qelui::glyphon::ColorRGBA;
    using qelui::glyphon::DrawOp;
    using qelui::ui::DefaultThemeColor;
    // The bar's colour does not depend on `enabled`; the disabled rows list it only to complete
    // the table, as no drag is made for them.
    struct colour_case_t {
        bool skinned;
        bool enabled;
        ColorRGBA lines, highlight, bar;
    };
    const colour_case_t cases[] = {
        {false, true, DefaultThemeColor(19), DefaultThemeColor(14), DefaultThemeColor(365)},
        {false, false, DefaultThemeColor(309), DefaultThemeColor(14), DefaultThemeColor(365)},
        {true, true, DefaultThemeColor(4000005), ColorRGBA{0, 0, 0, 0}, DefaultThemeColor(4000007)},
        {true, false, DefaultThemeColor(4000022), ColorRGBA{0, 0, 0, 0}, DefaultThemeColor(4000007)},
    };
    // The module is initialised before its skin set is asked for by name in the loop.
    qelmorrinvesp::ModuleInfo::Get()->Initialize();
    Make(true, 300, {Item(L'A', 50, 1), Item(L'B', 50, 2), Item(L'C', 50, 3)});
    for (const colour_case_t& c : cases) {
        SCOPED_TRACE(testing::Message() << "skinned " << c.skinned << ", enabled " << c.enabled);
        // One switcher serves the four cases, so both the skin set and the enabled state are
        // written each time. The set named "no skins" makes the drawing fall back to the theme.
        switcher->UI_SetSkinSet(qelui::skins::core::SkinManager::RetrieveSet(c.skinned ? "V4" : "no skins"));
        switcher->UI_SetEnabled(c.enabled);
        // The gripper: four 1-unit lines at x 1.5, 2.5, 3.5 and 4.5 of the content.
        qelui::glyphon::Glyphon surface(supplier.get());
        switcher->UI_Draw(&surface);
        // The row is narrower than the switcher's 300 units: three items with their gaps, the
        // button and the gripper need 200. Line positions are therefore taken relative to the
        // content and not to the switcher.
        const float content = switcher->GetContentRect().left;
        std::vector<std::pair<float, ColorRGBA>> lines;
        for (const DrawOp& op : surface.TakeDisplayList())
            if (op.kind == DrawOp::kLine) lines.emplace_back(op.rect.left - content, op.color);
        // The lines alternate, 1.5 and 3.5 in the line colour, 2.5 and 4.5 in the highlight. With
        // a skin the highlight lines are still drawn, but fully transparent.
        EXPECT_THAT(lines, testing::UnorderedElementsAre(testing::Pair(1.5f, c.lines), testing::Pair(3.5f, c.lines),
                                                         testing::Pair(2.5f, c.highlight),
                                                         testing::Pair(4.5f, c.highlight)));
        if (!c.enabled) continue;
        // The drop bar while an item is dragged.
        Pointer::Press(*window, CentreOf(0));
        Pointer::Move(*window, Offset(CentreOf(0), 60, 5));
        // The surface can be used again because taking the display list above emptied it.
        switcher->UI_Draw(&surface);
        std::vector<ColorRGBA> bars;
        for (const DrawOp& op : surface.TakeDisplayList())
            if (op.kind == DrawOp::kFillRect && op.rect.width == 3) bars.push_back(op.color);
        EXPECT_THAT(bars, testing::ElementsAre(c.bar));
        // The drag is cancelled and not dropped, so the next case starts with the same order and
        // no captured pointer.
        qelui::ui::UI_NodeManager::Get()->EndInputCapture(true);
        standin::testing::TakeCursors();
    }
}

// An item's and the overflow button's frame is the toolkit's button frame: one frame with the
// pointer state, a container when selected or pressed or rolled over while enabled, the
// selected appearance when selected, in the rectangle given, coloured by the control's theme.
TEST_F(ModeSwitcher, AnItemsFrameIsTheToolkitsButtonFrameWithTheStatesFlags) {
    using qelui::controls::DrawButtonParameters;
    using qelui::controls::UI_Button;
    using qelui::glyphon::DrawOp;
    constexpr unsigned down = qelui::controls::UI_ControlView::kStateDown;
    constexpr unsigned rollover = qelui::controls::UI_ControlView::kStateRollover;
    constexpr unsigned disabled = qelui::controls::UI_ControlView::kStateDisabled;
    // `container` is the expected outcome: true when the item is selected, or when it is pressed
    // or rolled over and not disabled. Pressed and disabled together give false, while selected
    // and disabled give true.
    struct frame_case_t {
        bool selected;
        unsigned state;
        bool container;
    };
    const frame_case_t cases[] = {
        {false, 0, false},        {false, down, true},        {false, rollover, true},
        {false, down | rollover, true},                       {false, disabled, false},
        {false, disabled | down, false},                      {false, disabled | rollover, false},
        {true, 0, true},          {true, down, true},         {true, rollover, true},
        {true, disabled, true},   {true, disabled | rollover, true},
    };
    auto* theme = new qelui::ui::Theme;
    // A colour found in no default theme, so a match shows that the frame reads the installed
    // theme.
    theme->SetColor(UI_Button::kFrameSelectedColorID, qelui::glyphon::ColorRGBA{1, 2, 3, 255});
    qelui::ui::Theme::Initialize(theme);
    Make(false, 150, {Item(L'A', 50, 1), Item(L'B', 50, 2), Item(L'C', 50, 3)});
    // This selects index 1, so the loop draws index 1 for the selected cases and index 0 for the
    // others.
    switcher->SetValue(any_regular_t(2.0));
    // No item is laid out here, which shows that the frame follows the rectangle passed in and not
    // the item's own place.
    const UI_ModeSwitcher::RectF rect{7, 3, 50, 24};
    for (const frame_case_t& c : cases) {
        SCOPED_TRACE(testing::Message() << "selected " << c.selected << ", state " << c.state);
        qelui::glyphon::Glyphon surface(supplier.get());
        // Called directly with a state, so combinations that are hard to reach with a pointer,
        // such as disabled and pressed, can be drawn too.
        switcher->DrawItem(c.selected ? 1 : 0, rect, c.state, &surface);
        std::vector<DrawOp> frames;
        for (const DrawOp& op : surface.TakeDisplayList())
            if (op.kind == DrawOp::kButtonFrame) frames.push_back(op);
        ASSERT_EQ(frames.size(), 1u);
        EXPECT_EQ(frames[0].rect, rect);
        EXPECT_EQ(frames[0].state, c.state);
        // The masked value is compared with 1, so this relies on the container flag being the
        // lowest bit.
        EXPECT_EQ(frames[0].buttonFlags & DrawButtonParameters::kContainer, c.container ? 1u : 0u);
        EXPECT_EQ((frames[0].buttonFlags & DrawButtonParameters::kSelectedAppearance) != 0, c.selected);
        EXPECT_EQ(frames[0].buttonFlags & DrawButtonParameters::kSemiRounded, 0u);
        const auto colour = c.selected ? qelui::glyphon::ColorRGBA{1, 2, 3, 255}
                                       : qelui::ui::DefaultThemeColor(UI_Button::kFrameContainerColorID);
        EXPECT_EQ(frames[0].color, colour);
    }
    // The overflow button's frame is selected while the selection is among the hidden items.
    for (const double value : {1.0, 3.0}) {
        switcher->SetValue(any_regular_t(value));
        qelui::glyphon::Glyphon surface(supplier.get());
        switcher->UI_Draw(&surface);
        // The left edge tells the button's frame at 125 from the item frames at 0 and 55.
        const float overflow = switcher->GetOverflowButtonRect().left;
        int selectedOverflowFrames = 0;
        for (const DrawOp& op : surface.TakeDisplayList())
            if (op.kind == DrawOp::kButtonFrame && op.rect.left == overflow &&
                (op.buttonFlags & DrawButtonParameters::kSelectedAppearance))
                ++selectedOverflowFrames;
        EXPECT_EQ(selectedOverflowFrames, value == 3.0 ? 1 : 0) << "value " << value;
    }
    // Ends the theme installed above, so its selected colour does not reach later tests.
    qelui::ui::Theme::Terminate();
}

// ---------------------------------------------------------------------------------------
// Item sets of the wrong shape, and any sequence of changes.

TEST_F(ModeSwitcher, AnItemSetThatCannotBeMeasuredChangesNothing) {
    Make(false, 300, {Item(L'A', 50, 1), Item(L'B', 60, 2)});
    // A copy, to compare with after the failed calls.
    const std::vector<float> widths = switcher->GetItemWidths();
    dictionary_t nameless;
    nameless[static_name_t("value")] = any_regular_t(9.0);
    // The valid item comes first on purpose: a set that fails halfway must not leave its first
    // part behind. The missing "name" raises std::out_of_range, and an item that is no dictionary
    // raises bad_cast.
    EXPECT_THROW(switcher->SetItems({Item(L'C', 40, 3), any_regular_t(nameless)}), std::out_of_range);
    EXPECT_THROW(switcher->SetItems({any_regular_t(4.0)}), brantel::bad_cast);
    EXPECT_THAT(Order(*switcher), testing::ElementsAre(1, 2));
    EXPECT_EQ(switcher->GetItemWidths(), widths);
    // Items, widths and names are separate lists that are read by the same index. If a failed call
    // changed only some of them, the next layout would read past the shorter one.
    EXPECT_EQ(switcher->GetDisplayNames().size(), 2u);
    EXPECT_EQ(switcher->GetLastVisibleIndex(), 1);
    // It still lays out and draws.
    switcher->UI_SetLocalRectF({0, 0, 320, 24});
    qelui::glyphon::Glyphon surface(supplier.get());
    EXPECT_NO_THROW(switcher->UI_Draw(&surface));
}

TEST_F(ModeSwitcher, AnySequenceOfChangesKeepsTheRowConsistent) {
    // The fixed seed makes each run take the same steps, so the step number in a failure message
    // is enough to find it again.
    std::mt19937 random(41);
    auto between = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    for (const bool resizable : {true, false}) {
        Make(resizable, 300, {});
        // The steps build on each other in one switcher, so the checks also cover states that
        // arise only from a history, such as a short item set after a long one while collapsed.
        for (int step = 0; step < 400; ++step) {
            switch (between(0, 5)) {
            case 0: {
                // Widths start at 18, which gives a letter no advance at all, and an empty set is
                // among the outcomes.
                array_t items;
                const int count = between(0, 6);
                for (int i = 0; i < count; ++i)
                    items.push_back(Item(static_cast<wchar_t>(L'A' + i), static_cast<float>(between(18, 120)), i));
                switcher->SetItems(items);
                break;
            }
            case 1: switcher->SetUserPreferredWidth(static_cast<float>(between(0, 500))); break;
            // Widths down to 10 are below the collapsed width of either kind of row.
            case 2: switcher->UI_SetLocalRectF({0, 0, static_cast<float>(between(10, 500)), 24}); break;
            case 3: switcher->SetCollapsed(between(0, 1) == 1); break;
            case 4: {
                const auto count = static_cast<int>(switcher->GetItemSet().size());
                // The target is a gap and not an item, so `count` itself is allowed and means the
                // end. An empty row has no item to move and is left out.
                if (count) switcher->MoveItem(between(0, count - 1), between(0, count));
                break;
            }
            default: switcher->ChangeCollapsed(between(0, 1) == 1, true, between(0, 1) == 1); break;
            }
            SCOPED_TRACE("step " + std::to_string(step));
            const auto count = static_cast<std::int32_t>(switcher->GetItemSet().size());
            // These are assertions that stop the test, because the loop below uses the widths and
            // the last visible index without checking them again.
            ASSERT_EQ(switcher->GetItemWidths().size(), static_cast<std::size_t>(count));
            ASSERT_LE(switcher->GetLastVisibleIndex(), count - 1);
            const float local = switcher->UI_GetLocalRectF().width;
            // The row may exceed its rectangle only as far as its smallest form demands. A
            // rectangle 10 wide still gets 35 with a gripper; a collapsed row with a first item of
            // 80 may take 120.
            EXPECT_LE(switcher->GetDisplayedWidth(),
                      std::max({local, switcher->GetCollapsedWidth(),
                                switcher->IsCollapsed() ? switcher->GetMinimumExpandedWidth() : 0.0f}));
            const float limit = switcher->GetOverflowButtonRect().left - UI_ModeSwitcher::kGap;
            for (std::int32_t i = 0; i < count; ++i) {
                auto* view = switcher->GetItemView(static_cast<std::size_t>(i));
                // Visible items form an unbroken run from the front, so the index alone decides
                // which views must be shown and which must not.
                if (i <= switcher->GetLastVisibleIndex()) {
                    ASSERT_NE(view, nullptr);
                    ASSERT_TRUE(view->UI_IsShown());
                    const auto r = view->UI_GetLocalRectF();
                    // One unit of tolerance is allowed on both checks. The last item shown may be
                    // narrower than its measured width, but none may be stretched beyond it.
                    EXPECT_LE(r.left + r.width, limit + 1);
                    EXPECT_LE(r.width, switcher->GetItemWidths()[static_cast<std::size_t>(i)] + 1);
                } else if (view) {
                    ASSERT_TRUE(view->UI_IsHidden());
                }
            }
        }
        // Taken out before the next kind of row is made, so that two switchers do not share the
        // window.
        window->ChildRemove(switcher);
    }
}

}  // namespace
