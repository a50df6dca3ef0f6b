// Menu items with images, the icon flyout and its scripted answers, keyboard-event filters
// and the press handling of image radio buttons.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <qelui/controls/IconMenuItem.h>
#include <qelui/controls/UI_IconFlyoutMenu.h>
#include <qelui/controls/UI_ImageRadioButton.h>
#include <qelui/ui/Events.h>
#include <qelui/ui/InputCapture.h>
#include <qelui/ui/Theme.h>
#include <qelui/ui/UI_NodeManager.h>
#include <standin/testing/Flyouts.h>
#include <standin/testing/PlatformTest.h>
#include <standin/testing/Pointer.h>
#include <standin/testing/Testing.h>

namespace {
using namespace qelui;
using controls::IconFlyoutMenuChangedMessage;
using controls::IconFlyoutMenuItem;
using controls::IconMenuItem;
using controls::IconMenuItemP;
using controls::UI_IconFlyoutMenu;
using standin::testing::Answers;
using standin::testing::Events;
using standin::testing::Flyouts;
using standin::testing::Pointer;

// These tests drive menu items, an icon flyout, the node manager's keyboard filters and an image
// radio button with scripted input, then read back what was recorded. A flyout answer is queued
// before DoFlyout, the handler runs inside that call, and Flyouts::Take hands over the record
// afterwards. Keys sent through Events pass the registered filters before they reach a node.
// Presses enter at the window and are followed through the button's state, its messages and the
// manager's input capture.
class IconFlyout : public standin::testing::PlatformTest {};

TEST_F(IconFlyout, AnItemNamesTheImageOfItsStateAndThemeFallingBackToTheNormalOne) {
    IconMenuItemP all(new IconMenuItem(3, L"brush", L"n", L"tip"));
    all->SetImageRollover(L"r");
    all->SetImageDarkNormal(L"dn");
    all->SetImageDarkRoolover(L"dr");
    IconMenuItemP plain(new IconMenuItem(4, L"pen", L"n", L""));
    IconMenuItemP darkOnly(new IconMenuItem(5, L"pen", L"n", L""));
    darkOnly->SetImageDarkNormal(L"dn");
    // Icon type 2 picks the dark images and bit 2 of the state picks the rollover; bit 1 alone
    // changes nothing, so state 3 gives "dr" just as state 2 does. The theme outranks the rollover
    // in the fallback: darkOnly under type 2 and state 2 gives "dn", while plain, with neither
    // image, ends at "n".
    struct Case {
        int iconType;
        unsigned state;
        const IconMenuItem* item;
        const wchar_t* expected;
    } cases[] = {
        {1, 0, all.get(), L"n"},       {1, 2, all.get(), L"r"},       {2, 0, all.get(), L"dn"},
        {2, 2, all.get(), L"dr"},      {2, 3, all.get(), L"dr"},      {1, 1, all.get(), L"n"},
        {2, 2, plain.get(), L"n"},     {1, 2, plain.get(), L"n"},     {2, 2, darkOnly.get(), L"dn"},
        {1, 2, darkOnly.get(), L"n"},
    };
    for (const Case& c : cases) {
        // The images were set before the icon type changes here, so the name has to be worked out
        // at each GetImageName call, not stored when an image is set.
        ui::Theme::Get().SetIconType(c.iconType);
        EXPECT_EQ(c.item->GetImageName(c.state), c.expected) << c.iconType << " " << c.state;
    }
    // The icon type sits in the shared Theme object, so it is put at 1 again whichever case ran
    // last.
    ui::Theme::Get().SetIconType(1);
    EXPECT_EQ(all->GetIdentifier(), 3);
    EXPECT_EQ(all->GetToolTipString(), L"tip");
    EXPECT_EQ(all->GetShortcutString(), L"");
    all->SetShortcutString(L"B");
    EXPECT_EQ(all->GetShortcutString(), L"B");
}

TEST_F(IconFlyout, AnOpeningTakesTheNextAnswerAndReportsItBeforeItReturns) {
    boost::intrusive_ptr<ui::UI_Container> owner(new ui::UI_Container);
    owner->UI_SetNodeID("owner");
    std::vector<int> reported;
    std::vector<bool> openWhenReported;
    boost::intrusive_ptr<UI_IconFlyoutMenu> menu;
    // The handler captures menu by reference while it is still null. That works because it first
    // runs inside DoFlyout, after menu has been assigned, so menu must be declared before the
    // handler.
    auto handler = std::make_shared<std::function<void(ui::Message*)>>([&](ui::Message* m) {
        auto* changed = dynamic_cast<IconFlyoutMenuChangedMessage*>(m);
        ASSERT_NE(changed, nullptr);
        EXPECT_EQ(changed->GetSender(), owner.get());
        EXPECT_EQ(changed->GetMenu(), menu.get());
        reported.push_back(changed->GetItemIndex());
        openWhenReported.push_back(menu->IsOpen());
    });
    menu.reset(new UI_IconFlyoutMenu(handler, nullptr, owner.get(), true, false));
    EXPECT_TRUE(menu->GetFirstFlag());
    EXPECT_FALSE(menu->GetSecondFlag());
    // The identifiers 0 and 2 differ from the positions 0 and 1 on purpose, so that a mix-up of
    // the two shows in the results.
    auto entry = [](int identifier, const wchar_t* name, const wchar_t* image, bool selected) {
        return controls::IconFlyoutMenuItemP(new IconFlyoutMenuItem(
            IconMenuItemP(new IconMenuItem(identifier, name, image, L"")), selected, nullptr, nullptr));
    };
    menu->AddButtons({entry(0, L"a", L"ia", true), entry(2, L"b", L"ib", false)});
    // The argument is a position: 1 selects the entry with identifier 2 and clears the selected
    // mark that the first entry was built with.
    menu->ReSetMenuItems(1);

    // Answers are used up in the order queued, one for each opening. They are positions too, which
    // is why 2 is refused although an entry has the identifier 2.
    Answers::IconFlyout(0);
    Answers::IconFlyout(-1);
    Answers::IconFlyout(2);  // no such entry
    for (int i = 0; i < 4; ++i) menu->DoFlyout({10, 20, 30, 40}, true);  // the last with no answer queued
    EXPECT_EQ(reported, (std::vector<int>{0, -1, -1, -1}));
    // The menu still counts as open while its handler runs and is closed by the time DoFlyout has
    // returned.
    EXPECT_EQ(openWhenReported, (std::vector<bool>{true, true, true, true}));
    EXPECT_FALSE(menu->IsOpen());
    // The queued -1 is an ordinary dismissal and adds no diagnostic; the other two openings that
    // report -1 add one each.
    EXPECT_EQ(standin::testing::TakeDiagnostics().size(), 2u);  // the bad entry, the missing answer

    const auto shown = Flyouts::Take();
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown[0].owner, "owner");
    EXPECT_EQ(shown[0].beside.left, 10);
    EXPECT_EQ(shown[0].beside.height, 40);
    EXPECT_EQ(shown[0].chosen, 0);
    ASSERT_EQ(shown[0].entries.size(), 2u);
    EXPECT_EQ(shown[0].entries[1].identifier, 2);
    EXPECT_EQ(shown[0].entries[1].name, L"b");
    EXPECT_EQ(shown[0].entries[1].image, L"ib");
    EXPECT_FALSE(shown[0].entries[0].selected);
    EXPECT_TRUE(shown[0].entries[1].selected);

    owner.reset();  // held weakly: the flyout survives its owner and reports without a sender
    // The handler's own sender check still holds from here on: owner.get() is now null, and the
    // message's sender has to be null as well.
    reported.clear();
    Answers::IconFlyout(1);
    menu->DoFlyout({}, true);
    EXPECT_EQ(reported, (std::vector<int>{1}));
    // The earlier Take emptied the records, so index 0 is the opening just made.
    EXPECT_EQ(Flyouts::Take().at(0).owner, "");
}

// Records the keys it is offered first and consumes as told.
class KeyWatcher : public ui::UI_Container {
public:
    // The entry is the target's ID, or "-" without a target, then the character, as in "field:b".
    // The narrowing to char suits the plain letters that these tests send.
    bool UI_DoPreKeyboardEvent(ui::UI_Node* target, const ui::KeyboardEvent& event) override {
        seen.push_back((target ? target->UI_GetNodeID() : std::string("-")) + ":" +
                       std::string(1, static_cast<char>(event.GetCharacter())));
        // The callback runs after the key is recorded and before consume is read, so it can change
        // the registrations, or consume itself, for the key in hand.
        if (onKey) onKey();
        return consume;
    }
    // Counts the keys that arrive by way of the nodes, apart from those offered to the watcher as
    // a filter.
    bool UI_DoKeyboardEvent(ui::UI_Node*, const ui::KeyboardEvent&) override {
        ++routed;
        return true;
    }
    bool UI_WantsKeyboardFocus() const override { return true; }
    std::vector<std::string> seen;
    std::function<void()> onKey;
    bool consume = false;
    int routed = 0;
};

TEST_F(IconFlyout, KeyboardFiltersSeeEveryKeyFirstUntilTheirRegistrationEnds) {
    using Filter = ui::UI_NodeManager::AddAndRemoveKeyboardEventFilterNode;
    auto* manager = ui::UI_NodeManager::Get();
    boost::intrusive_ptr<KeyWatcher> window(new KeyWatcher), field(new KeyWatcher), first(new KeyWatcher),
        second(new KeyWatcher);
    window->UI_SetNodeID("window");
    field->UI_SetNodeID("field");
    window->ChildPushBack(field);
    // The first registration is held by pointer so that the test can end it midway by destroying
    // it; the second is ended through Reset. The order of construction is the order in which the
    // filters are asked.
    auto firstFilter = std::make_unique<Filter>(manager, first.get(), false);
    Filter secondFilter(manager, second.get(), true);
    EXPECT_TRUE(secondFilter.GetFlag());
    EXPECT_EQ(manager->GetKeyboardEventFilterCount(), 2u);

    Events::Character(L'a', 0, window.get());  // aimed at the window: nothing has the focus
    field->UI_GainKeyboardFocus(0);
    // The key is sent to the window, yet the filters are told "field": the focus has already
    // settled the target when they are asked.
    Events::Character(L'b', 0, window.get());
    Events::Character(L'c', 0, nullptr);  // no window at all: only the filters see it
    EXPECT_EQ(first->seen, (std::vector<std::string>{"window:a", "field:b", "-:c"}));
    EXPECT_EQ(second->seen, first->seen);
    EXPECT_EQ(field->routed, 1);
    EXPECT_EQ(window->routed, 1);

    first->consume = true;  // consumed: neither the later filter nor the nodes see it
    EXPECT_TRUE(Events::Character(L'd', 0, window.get()));
    EXPECT_EQ(second->seen.size(), 3u);
    EXPECT_EQ(field->routed, 1);

    first->consume = false;  // a filter that ends a later registration during the dispatch
    // The second filter was registered when this dispatch began, but once reset it must not be
    // offered the same key. The manager's walk over its filters therefore has to cope with a
    // removal from within a callback.
    first->onKey = [&] { secondFilter.Reset(); };
    Events::Character(L'e', 0, window.get());
    EXPECT_EQ(second->seen.size(), 3u);
    EXPECT_EQ(field->routed, 2);
    firstFilter.reset();
    EXPECT_EQ(manager->GetKeyboardEventFilterCount(), 0u);
    Events::Character(L'f', 0, window.get());
    // The five are a to e; f came after the registration had ended.
    EXPECT_EQ(first->seen.size(), 5u);
    EXPECT_EQ(manager->GetMouseEventFilterCount(), 0u);  // the lists are apart
}

// An image radio button in a window, counting its messages.
class PressTest : public standin::testing::PlatformTest {
protected:
    // The button covers 10 to 30 on both axes, so presses at 15 and 16 hit it, while (150, 50) is
    // inside the window but off the button.
    void SetUp() override {
        PlatformTest::SetUp();
        window.reset(new ui::UI_Container);
        window->UI_SetLocalRectF({0, 0, 200, 100});
        button.reset(new controls::UI_ImageRadioButton);
        button->UI_SetLocalRectF({10, 10, 20, 20});
        window->ChildPushBack(button);
        // A UI_ButtonChangedMessage is logged with its modifier value, anything else as "value".
        // The down bit is read while the message is being sent, and onMessage runs last so that it
        // can't alter what was logged.
        button->NotifyWhenChanged(std::make_shared<std::function<void(ui::Message*)>>([this](ui::Message* m) {
            auto* changed = dynamic_cast<controls::UI_ButtonChangedMessage*>(m);
            messages.push_back(changed ? "button " + std::to_string(changed->GetModKeys().Value()) : "value");
            downWhenSent.push_back((button->GetControlState() & 1u) != 0);
            if (onMessage) onMessage();
        }));
    }
    // The nodes are let go before the base class tears down, the reverse of SetUp.
    void TearDown() override {
        window.reset();
        button.reset();
        PlatformTest::TearDown();
    }
    boost::intrusive_ptr<ui::UI_Container> window;
    boost::intrusive_ptr<controls::UI_ImageRadioButton> button;
    std::vector<std::string> messages;
    std::vector<bool> downWhenSent;
    std::function<void()> onMessage;
};

TEST_F(PressTest, WithNotificationOnPressThePressSendsAndTheReleaseLiftsTheButton) {
    button->SetNotificationOnMouseDown(true);
    EXPECT_TRUE(Pointer::Press(*window, {15, 15}, ui::kModShift));
    // The message carries the modifiers of the press: kModShift arrives as 2.
    EXPECT_EQ(messages, (std::vector<std::string>{"button 2"}));
    EXPECT_EQ(downWhenSent, (std::vector<bool>{true}));
    EXPECT_TRUE(button->GetControlState() & 1u);
    Pointer::Release(*window, {15, 15});
    EXPECT_FALSE(button->GetControlState() & 1u);
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_EQ(button->GetValue(), controls::kRadioNotSelected);  // the owner decides the value
    // The release has to end the capture as well as lift the button.
    EXPECT_EQ(ui::UI_NodeManager::Get()->GetInputCapture(), nullptr);
    // Other buttons and a disabled button are not pressed.
    EXPECT_FALSE(Pointer::Press(*window, {15, 15}, 0, 4));
    button->SetDisabled(true);
    EXPECT_FALSE(Pointer::Press(*window, {15, 15}));
    EXPECT_EQ(messages.size(), 1u);
}

TEST_F(PressTest, WithoutItAReleaseOverTheButtonClicksIt) {
    Pointer::Press(*window, {15, 15});
    EXPECT_TRUE(messages.empty());
    Pointer::Release(*window, {150, 50});  // released elsewhere: no click
    EXPECT_TRUE(messages.empty());
    Pointer::Press(*window, {15, 15});
    Pointer::Release(*window, {16, 16});
    // A click changes the value itself and sends a message of another type, hence "value" and not
    // "button 0".
    EXPECT_EQ(messages, (std::vector<std::string>{"value"}));
    EXPECT_EQ(button->GetValue(), controls::kRadioSelected);
}

TEST_F(PressTest, ACaptureBegunDuringThePressReplacesTheButtonsAndLiftsIt) {
    // Adds nothing to InputCapture but a type of its own, so that the cast below can tell this
    // capture from the button's.
    struct Hold : ui::InputCapture {
        using InputCapture::InputCapture;
    };
    button->SetNotificationOnMouseDown(true);
    // Runs inside the button's press notification, so the new capture begins before Pointer::Press
    // has returned.
    onMessage = [this] {
        ui::UI_NodeManager::Get()->BeginInputCapture(
            std::make_shared<Hold>(button.get(), ui::MouseEvent(ui::MouseEvent::kPress, {1, 1})));
    };
    Pointer::Press(*window, {15, 15});
    // No release has come yet; losing the capture is what lifts the button.
    EXPECT_FALSE(button->GetControlState() & 1u);
    EXPECT_NE(dynamic_cast<Hold*>(ui::UI_NodeManager::Get()->GetInputCapture()), nullptr);
    // This release goes to Hold and ends it, and the button sends nothing more.
    Pointer::Release(*window, {15, 15});
    EXPECT_EQ(ui::UI_NodeManager::Get()->GetInputCapture(), nullptr);
    EXPECT_EQ(messages.size(), 1u);
}

}  // namespace
