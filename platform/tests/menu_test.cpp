// Operating-system menus and the modal context menu: items as appended, states, and the
// choice the test queued (only an enabled item can be chosen).
#include <gtest/gtest.h>

#include <qelui/ui/UI_ContextMenu.h>
#include <qelui/ui/UI_Node.h>
#include <qelui/utility/OS_Menu.h>
#include <standin/testing/Menus.h>
#include <standin/testing/PlatformTest.h>
#include <standin/testing/Testing.h>
#include <standin/testing/Toolkit.h>

namespace {
using namespace qelui;
using standin::testing::Answers;
using standin::testing::Menus;

// Each test starts from a menu of an item, a separator and an item, with the IDs 1 to 3, and an
// owner node that places it. A choice is queued with Answers::ContextMenu, UI_DoContextMenu uses
// it up and returns an ID or 0, and Menus::Take then yields a record of each showing.
class ContextMenu : public standin::testing::PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        menu = utility::CreateOSMenu();
        menu->AppendItem(L"Alpha", 1);
        menu->AppendSeparator(2);
        menu->AppendItem(L"Beta", 3);
        owner = new ui::UI_Node;
        owner->UI_SetNodeID("owner");
        owner->UI_SetLocalRectF({10, 20, 17, 11});
    }
    void TearDown() override {
        owner.reset();
        PlatformTest::TearDown();
    }
    utility::OS_MenuP menu;
    ui::UI_NodeP owner;
};

TEST_F(ContextMenu, ItemsKeepTheirOrderAndStates) {
    menu->EnableItem(3, false);
    menu->CheckItem(1, true);
    menu->CheckItem(9, true);  // no such item: nothing changes
    EXPECT_EQ(standin::testing::TakeDiagnostics().size(), 1u);
    const auto& items = menu->GetItems();
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].text, L"Alpha");
    EXPECT_TRUE(items[0].checked);
    EXPECT_TRUE(items[1].separator);
    // A separator takes a place in the list and keeps its own ID.
    EXPECT_EQ(items[1].id, 2);
    EXPECT_FALSE(items[2].enabled);
    EXPECT_FALSE(items[2].checked);
}

TEST_F(ContextMenu, ReturnsTheQueuedChoiceOfAnEnabledItemOnly) {
    menu->EnableItem(1, false);
    struct Case {
        int answer;
        int returned;
        bool diagnosed;
    };
    // 3 is enabled and returned, and 0 is a plain dismissal. A disabled item (1), a separator (2)
    // and an unknown ID (7) each return 0 with a diagnostic.
    const Case cases[] = {{3, 3, false}, {0, 0, false}, {1, 0, true}, {2, 0, true}, {7, 0, true}};
    for (const Case& c : cases) {
        Answers::ContextMenu(c.answer);
        EXPECT_EQ(ui::UI_DoContextMenu(menu, owner.get(), {17, 0}), c.returned) << c.answer;
        // Taking the diagnostics in each round keeps one case's out of the next.
        EXPECT_EQ(!standin::testing::TakeDiagnostics().empty(), c.diagnosed) << c.answer;
    }
    // Nothing queued: dismissed, with a diagnostic.
    EXPECT_EQ(ui::UI_DoContextMenu(menu, owner.get(), {17, 0}), 0);
    EXPECT_EQ(standin::testing::TakeDiagnostics().size(), 1u);

    const auto shown = Menus::Take();
    // Five cases and the showing without an answer; refused choices are recorded too.
    ASSERT_EQ(shown.size(), 6u);
    EXPECT_EQ(shown[0].owner, "owner");
    // The owner's left edge 10 plus 17 is 27, and its top 20 plus 0 is 20.
    EXPECT_EQ(shown[0].at.x, 27);  // the owner's point in global coordinates
    EXPECT_EQ(shown[0].at.y, 20);
    EXPECT_EQ(shown[0].chosen, 3);
    EXPECT_FALSE(shown[0].items[0].enabled);  // the menu as it was shown
    EXPECT_TRUE(Menus::Take().empty());
}

TEST_F(ContextMenu, ARecordKeepsTheMenuAsShownNotAsChangedLater) {
    Answers::ContextMenu(0);
    ui::UI_DoContextMenu(menu, owner.get(), {0, 0});
    // Changed after the showing but before the record is taken, so a record that merely pointed at
    // the live menu would show the check mark.
    menu->CheckItem(3, true);
    const auto shown = Menus::Take();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_FALSE(shown[0].items[2].checked);
}

}  // namespace
