// Popup windows, mouse-event filters, activation, the OS focus and the monitor.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <qelui/controls/UI_ControlView.h>
#include <qelui/ui/Events.h>
#include <qelui/ui/Monitor.h>
#include <qelui/ui/OS_PopupWindow.h>
#include <qelui/ui/UI_NodeManager.h>
#include <standin/testing/PlatformTest.h>
#include <standin/testing/Pointer.h>
#include <standin/testing/Testing.h>
#include <standin/testing/Toolkit.h>
#include <standin/testing/Windows.h>

namespace {
using namespace qelui;
using standin::testing::Pointer;
using Filter = ui::UI_NodeManager::AddAndRemoveMouseEventFilterNode;

// A node that records what it is offered first and consumes as told.
class Watcher : public ui::UI_Container {
public:
    bool UI_DoPreMouseEvent(ui::UI_Node* target, const ui::MouseEvent& event) override {
        // The event is recorded before onEvent runs, so the entry is there even if the callback
        // ends this node's registration. The consume flag is read afterwards. A null target is
        // stored as an empty string.
        seen.push_back({target ? target->UI_GetNodeID() : "", event.GetAction()});
        if (onEvent) onEvent();
        return consume;
    }
    bool UI_DoMouseEvent(const ui::MouseEvent&) override {
        // Counts events that reach the node by normal routing, after the filters have let them
        // pass. Returning true marks the event as handled here.
        ++routed;
        return true;
    }
    struct Seen {
        // Held as a string and not as a node pointer, so an entry stays readable after the target
        // is gone.
        std::string target;
        int action;
    };
    std::vector<Seen> seen;
    std::function<void()> onEvent;
    bool consume = false;
    int routed = 0;
};

// Sets up a 200 by 100 window with one child covering 10 to 30 on both axes, so a press at (15,
// 15) is aimed at "inner". The filter node is in no tree: it sees events through a registration
// alone.
class PopupTest : public standin::testing::PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        window = new Watcher;
        window->UI_SetLocalRectF({0, 0, 200, 100});
        inner = new Watcher;
        inner->UI_SetNodeID("inner");
        inner->UI_SetLocalRectF({10, 10, 20, 20});
        window->ChildPushBack(inner);
        filterNode = new Watcher;
    }
    void TearDown() override {
        // The nodes are released before the base class tears the platform down.
        window.reset();
        inner.reset();
        filterNode.reset();
        PlatformTest::TearDown();
    }
    boost::intrusive_ptr<Watcher> window, inner, filterNode;
};

TEST_F(PopupTest, AFilterSeesEventsAimedAtOtherNodesFirstAndMayConsumeThem) {
    // The registration belongs to this object: it starts at construction and ends with Reset or
    // destruction.
    Filter filter(ui::UI_NodeManager::Get(), filterNode.get());
    EXPECT_TRUE(filter.IsRegistered());
    Pointer::Press(*window, {15, 15});
    ASSERT_EQ(filterNode->seen.size(), 1u);
    EXPECT_EQ(filterNode->seen[0].target, "inner");
    EXPECT_EQ(inner->routed, 1);  // not consumed: routed as before

    filterNode->consume = true;
    // The filter swallows the release, so inner's count stays at the 1 it got from the press.
    Pointer::Release(*window, {15, 15});
    EXPECT_EQ(inner->routed, 1);  // consumed: nobody else sees it
    // The filter is asked even when the event hits no node, and then gets a null target.
    Pointer::Press(*window, {500, 500});  // outside the window: no target
    EXPECT_EQ(filterNode->seen.back().target, "");

    filter.Reset();
    EXPECT_FALSE(filter.IsRegistered());
    Pointer::Press(*window, {15, 15});
    // Three entries are the press, the release and the press outside; the press after Reset adds
    // none and reaches inner as its second event.
    EXPECT_EQ(filterNode->seen.size(), 3u);
    EXPECT_EQ(inner->routed, 2);
}

TEST_F(PopupTest, FiltersEndedOrDestroyedDuringADispatchAreNotAskedAgain) {
    // Held by pointer so that the callback can destroy the registration while the manager is still
    // dispatching to it.
    auto first = std::make_unique<Filter>(ui::UI_NodeManager::Get(), filterNode.get());
    boost::intrusive_ptr<Watcher> second = new Watcher;
    Filter secondFilter(ui::UI_NodeManager::Get(), second.get());
    boost::intrusive_ptr<Watcher> third = new Watcher;
    Filter thirdFilter(ui::UI_NodeManager::Get(), third.get());
    // Runs inside the first filter's turn, with two later registrations still waiting, so the
    // manager must cope with its list changing under the dispatch.
    filterNode->onEvent = [&] {
        first.reset();          // its own registration
        secondFilter.Reset();   // a later one
        third.reset();          // a later node dies
    };
    Pointer::Press(*window, {15, 15});
    // The second filter was registered when the press began, yet is not asked, because its
    // registration ended before its turn.
    EXPECT_TRUE(second->seen.empty());
    EXPECT_EQ(ui::UI_NodeManager::Get()->GetMouseEventFilterCount(), 1u);  // the dead node's registration stays
    // With one registration left and its node dead, the press goes straight to inner: two presses,
    // two routed events, and still one entry in the first filter node.
    Pointer::Press(*window, {15, 15});
    EXPECT_EQ(filterNode->seen.size(), 1u);
    EXPECT_EQ(inner->routed, 2);
}

TEST_F(PopupTest, APopupIsPlacedInWholePixelsAndActivationMovesBetweenWindows) {
    struct Recording : ui::OS_PopupWindow {
        using OS_PopupWindow::OS_PopupWindow;
        // The expected lists give the values their meaning: 1 arrives when the window is
        // activated, 2 when another window takes the activation from it.
        void UI_ActivationChanged(int state) override { states.push_back(state); }
        std::vector<int> states;
    };
    boost::intrusive_ptr<Recording> a = new Recording(nullptr, nullptr, true, true, true, nullptr, false);
    boost::intrusive_ptr<Recording> b = new Recording(nullptr, nullptr, true, true, true, nullptr, false);
    EXPECT_TRUE(a->UI_IsHidden());
    a->UI_SetGlobalStructureRect({160, 321, 100, 50}, false);
    EXPECT_EQ(a->UI_GetGlobalRectF().left, 160);
    EXPECT_EQ(a->UI_GetGlobalStructureRect().top, 321);
    a->UI_Show(true);
    // Showing a window that is already shown does not count, so the total stays 1.
    a->UI_Show(true);
    EXPECT_EQ(a->GetShowCount(), 1);

    a->UI_Activate();
    b->UI_Activate();
    EXPECT_EQ(a->states, (std::vector<int>{1, 2}));
    EXPECT_EQ(b->states, (std::vector<int>{1}));
    b->UI_Hide(true);  // the active window hidden: none active, nobody told
    EXPECT_FALSE(b->UI_IsActive());
    // No window was active, so b gets no 2 this time, while a is told 1 again.
    a->UI_Activate();
    EXPECT_EQ(b->states, (std::vector<int>{1}));
    EXPECT_EQ(a->states, (std::vector<int>{1, 2, 1}));
}

// Keys go to the open popup window in front of the dialog: to its focused node, Tab and
// Shift+Tab moving the focus round its own nodes; a dialog run from inside it takes them
// while it is up, and the dialog behind gets them again once the popup has gone. A popup
// that neither takes the focus nor holds it leaves the keys to the dialog.
TEST_F(PopupTest, KeysGoToTheOpenPopupInFrontOfTheDialog) {
    // A focusable node that logs its identifier for each key pressed except Tab, and returns false
    // so that the key counts as unhandled. Leaving Tab out keeps the log to keys meant for the
    // field.
    struct Field : controls::UI_ControlView {
        // Must be set before a key arrives, since the handler uses it unchecked; the field helper
        // below does so.
        std::vector<std::string>* log = nullptr;
        bool UI_WantsKeyboardFocus() const override { return true; }
        bool UI_DoKeyboardEvent(ui::UI_Node*, const ui::KeyboardEvent& event) override {
            if (event.IsActionKeyDown() && event.GetOSCode() != ui::kKeyTab) log->push_back(UI_GetNodeID());
            return false;
        }
    };
    std::vector<std::string> log;
    const auto field = [&log](ui::UI_Container& parent, const char* identifier) {
        boost::intrusive_ptr<Field> node(new Field);
        node->log = &log;
        node->UI_SetNodeID(identifier);
        parent.ChildPushBack(node);
        return node;
    };
    const auto dialog = [] {
        return boost::intrusive_ptr<ui::UI_Dialog>(new ui::UI_Dialog(nullptr, L"D", {0, 0}, {400, 300}, false,
                                                                     HWND(nullptr), false, false, false, false, 0,
                                                                     qelcore::utility::Flags<unsigned>(1u), {}));
    };
    const auto behind = dialog(), nested = dialog();
    const auto outside = field(*behind->GetViewContainer(), "outside");
    const auto inNested = field(*nested->GetViewContainer(), "nested");
    boost::intrusive_ptr<ui::OS_PopupWindow> popup = new ui::OS_PopupWindow(nullptr, nullptr, true, true, true, nullptr, false);
    const auto first = field(*popup, "first");
    const auto second = field(*popup, "second");
    auto* manager = ui::UI_NodeManager::Get();
    manager->PushModalWindow(behind.get());
    outside->UI_GainKeyboardFocus(2);
    // Sends a key through the platform's event path and returns the latest log entry. If no field
    // logs this key, that is the entry of an earlier one, or "none" while the log is empty.
    const auto key = [&log](short code, unsigned modifiers = 0) {
        standin::testing::Events::Key(code, modifiers);
        return log.empty() ? std::string("none") : log.back();
    };
    // Asks the popup's own tree, whose focus is separate from the dialog's.
    const auto focused = [&popup] {
        const ui::UI_Node* node = popup->UI_GetFocusedNodeInTree();
        return node ? node->UI_GetNodeID() : std::string("none");
    };

    // The popup is shown and activated but never pushed as a modal window; the dialog behind stays
    // the modal one.
    popup->UI_Show(true);
    popup->UI_Activate();
    EXPECT_EQ(key(65), "outside");  // nothing in the popup takes the keys yet
    first->UI_GainKeyboardFocus(2);
    EXPECT_EQ(key(65), "first");
    EXPECT_EQ(key(ui::kKeyEscape), "first");
    EXPECT_FALSE(behind->IsClosed());  // Escape went to the popup, not to the dialog
    std::vector<std::string> order;
    // From first, Tab goes to second, a second Tab wraps round to first, and Shift+Tab wraps
    // backwards to second.
    for (unsigned modifiers : {0u, 0u, unsigned{ui::kModShift}}) {
        standin::testing::Events::Key(ui::kKeyTab, modifiers);
        order.push_back(focused());
    }
    EXPECT_EQ(order, (std::vector<std::string>{"second", "first", "second"}));
    EXPECT_TRUE(outside->UI_HasKeyboardFocus());  // the dialog's own focus stays where it was

    // The nested dialog is pushed while the popup is still open, and takes the keys ahead of it.
    manager->PushModalWindow(nested.get());
    inNested->UI_GainKeyboardFocus(2);
    EXPECT_EQ(key(66), "nested");
    manager->PopModalWindow(nested.get());
    // The popup kept its focus on second, where the Tab round left it, so keys resume there
    // without a new focus call.
    EXPECT_EQ(key(67), "second");
    popup->UI_Hide(true);
    EXPECT_EQ(key(68), "outside");
    standin::testing::Focus::Take();
}

TEST_F(PopupTest, TheOSFocusMovesBySetFocusAndPostedMessagesAreRecorded) {
    ui::OS_Window one, two;
    EXPECT_EQ(GetFocus(), nullptr);
    // Sets the starting focus without counting as a SetFocus call, so the list taken below holds
    // just the call for the second window.
    standin::testing::OSFocus::Set(one.GetPlatformWindow());
    // As in the Windows API, SetFocus returns the window that had the focus before.
    EXPECT_EQ(SetFocus(two.GetPlatformWindow()), one.GetPlatformWindow());
    EXPECT_EQ(GetFocus(), two.GetPlatformWindow());
    EXPECT_EQ(standin::testing::OSFocus::TakeSetFocusCalls(), std::vector<HWND>{two.GetPlatformWindow()});
    PostMessageW(one.GetPlatformWindow(), WM_SETFOCUS, 0, 0);
    const auto posted = standin::testing::OSFocus::TakePostedMessages();
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].message, WM_SETFOCUS);
    // Reset clears the focus as well, so nothing of it carries over.
    standin::testing::Reset();
    EXPECT_EQ(GetFocus(), nullptr);
}

TEST_F(PopupTest, TheMonitorIsTheScreenUnlessConfigured) {
    EXPECT_EQ(ui::UI_GetMonitorRect({5, 5}).width, 1920);
    // A negative left edge stands for a monitor to the left of the origin; the rectangle must come
    // back with its sign intact.
    standin::testing::Screen::SetMonitor({-100, 0, 800, 600});
    const auto rect = ui::UI_GetMonitorRect({5, 5});
    EXPECT_EQ(rect.left, -100);
    EXPECT_EQ(rect.height, 600);
    // Reset drops the configured monitor and brings back the default screen of 1920 by 1080.
    standin::testing::Reset();
    EXPECT_EQ(ui::UI_GetMonitorRect({5, 5}).height, 1080);
}

}  // namespace
