// The tool stack: sub-tools from the item list, the place holder, the button image, the
// press-and-hold and secondary-button flyout on the manual clock, shortcut letters, the
// double click's action and the host's current tool.
#include <gtest/gtest.h>

#include <qelmorrinvesp/controls/UI_ToolStack.h>

#include <brantel/any_regular.hpp>
#include <brantel/array.hpp>
#include <brantel/dictionary.hpp>
#include <brantel/string.hpp>
#include <qelcore/config/Error.h>
#include <qelcore/string/Conversions.h>
#include <qelui/glyphon/Glyphon.h>
#include <qelui/skins/Skins.h>
#include <qelui/ui/Events.h>
#include <qelui/utility/ResourceManager.h>
#include <standin/testing/Flyouts.h>
#include <standin/testing/PlatformTest.h>
#include <standin/testing/Pointer.h>
#include <standin/testing/Testing.h>
#include <standin/testing/Toolkit.h>

#include "bridge/error_recorder.hpp"

#include <chrono>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {
using namespace std::chrono_literals;
using brantel::any_regular_t;
using brantel::array_t;
using brantel::dictionary_t;
using brantel::static_name_t;
using qelmorrinvesp::controls::ToolStackDelayCapture;
using qelmorrinvesp::controls::UI_ToolStack;
using standin::testing::Answers;
using standin::testing::Clock;
using standin::testing::Events;
using standin::testing::Flyouts;
using standin::testing::Pointer;

// One item of the list; an empty normal image leaves "image" out.
struct Item {
    Item(std::string name, std::string normal, std::string shortcut = "", std::optional<any_regular_t> action = {},
         std::optional<any_regular_t> value = {}, std::string rollover = "")
        : name(std::move(name)), normal(std::move(normal)), shortcut(std::move(shortcut)), action(std::move(action)),
          value(std::move(value)), rollover(std::move(rollover)) {}
    std::string name;
    std::string normal;
    std::string shortcut;
    std::optional<any_regular_t> action;
    std::optional<any_regular_t> value;
    std::string rollover;
};

any_regular_t ItemValue(const Item& item) {
    dictionary_t d;
    d[static_name_t("name")] = any_regular_t(brantel::string_t(item.name));
    d[static_name_t("alt")] = any_regular_t(brantel::string_t("Tip " + item.name));
    if (!item.normal.empty()) {
        dictionary_t images;
        images[static_name_t("normal")] = any_regular_t(brantel::string_t(item.normal));
        if (!item.rollover.empty()) images[static_name_t("rollover")] = any_regular_t(brantel::string_t(item.rollover));
        d[static_name_t("image")] = any_regular_t(images);
    }
    if (!item.shortcut.empty()) d[static_name_t("shortcut_key")] = any_regular_t(brantel::string_t(item.shortcut));
    if (item.action) d[static_name_t("action")] = *item.action;
    if (item.value) d[static_name_t("value")] = *item.value;
    return any_regular_t(d);
}

array_t Items(const std::vector<Item>& items) {
    array_t list;
    for (const Item& item : items) list.push_back(ItemValue(item));
    return list;
}

any_regular_t Name(const char* name) { return any_regular_t(brantel::name_t(name)); }

std::vector<std::string> AssertionTexts() {
    std::vector<std::string> texts;
    for (const auto& entry : standin::testing::TakeAssertions())
        texts.push_back(entry.expression + (entry.message.empty() ? "" : " / " + entry.message));
    return texts;
}

// A tool stack in a window, with an image cache and a host that logs each button-changed
// message as "<modifier keys>:<selected index>".
class ToolStack : public standin::testing::PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        qelcore::config::ErrorManager::Set(&errors);
        for (const char* image : {"brush", "pen", "eraser", "brush_over"})
            standin::testing::Resources::Add(qelcore::string::UTF8to16(image), L"png",
                                             standin::testing::PngOfSize(16, 16));
        supplier = qelui::glyphon::NewOSSupplier();
        window.reset(new qelui::ui::UI_Container);
        window->UI_SetDrawSupplier(supplier.get());
        window->UI_SetLocalRectF({0, 0, 300, 200});
        stack.reset(new UI_ToolStack);
        stack->UI_SetLocalRectF({20, 30, 24, 24});
        window->ChildPushBack(stack);
        stack->SetImageResourceCache(&cache);
        using Handler = std::function<void(qelui::ui::Message*)>;
        stack->NotifyWhenChanged(std::make_shared<Handler>([this](qelui::ui::Message* m) {
            auto* changed = dynamic_cast<qelui::controls::UI_ButtonChangedMessage*>(m);
            ASSERT_NE(changed, nullptr);
            sent.push_back(std::to_string(changed->GetModKeys().Value()) + ":" +
                           std::to_string(stack->GetSelectedToolIndex()));
            suspendedWhenSent.push_back(standin::testing::Services::ToolTipSuspensions());
            if (onMessage) onMessage();
        }));
    }
    void TearDown() override {
        stack.reset();
        window.reset();
        qelcore::config::ErrorManager::Set(nullptr);
        PlatformTest::TearDown();
    }
    // Three tools; the pen and the eraser share the letter E.
    void ThreeTools() {
        ASSERT_TRUE(stack->SetMenuItems(Items({{"Brush", "brush", "b", Name("paint"), any_regular_t(1.0)},
                                               {"Pen", "pen", "e"},
                                               {"Eraser", "eraser", "E", Name("erase"), any_regular_t(3.0)}})));
    }
    qelcore::geom::PointT<float> Inside() const { return Pointer::At(*stack, {5, 5}); }
    void Press(unsigned modifiers = 0, int button = 1, int clicks = 1) {
        Pointer::Press(*window, Inside(), modifiers, button, clicks);
    }
    void Release() { Pointer::Release(*window, Inside()); }
    bool Type(wchar_t c, unsigned modifiers = 0) {
        Events::SetModKeys(modifiers);
        const bool consumed = Events::Character(c, modifiers, window.get());
        Events::SetModKeys(0);
        return consumed;
    }

    bridge_test::RecordingErrorManager errors;
    std::unique_ptr<qelui::glyphon::SupplierInterface> supplier;
    qelui::utility::GlyphonImageResourceCache cache;
    boost::intrusive_ptr<qelui::ui::UI_Container> window;
    boost::intrusive_ptr<UI_ToolStack> stack;
    std::vector<std::string> sent;
    std::vector<int> suspendedWhenSent;
    std::function<void()> onMessage;
};

TEST_F(ToolStack, ANewControlIsShownAsAButtonThatNotifiesOnPressAndIgnoresEverything) {
    EXPECT_EQ(stack->UI_GetNodeID(), "UI_ToolStack");
    EXPECT_TRUE(stack->UI_IsShown());
    EXPECT_TRUE(stack->GetNotificationOnMouseDown());
    EXPECT_TRUE(stack->GetDrawsLikeAButton());
    EXPECT_EQ(stack->GetSubToolSize(), 0);
    EXPECT_FALSE(stack->UI_DoMouseEvent(qelui::ui::MouseEvent(qelui::ui::MouseEvent::kPress, {5, 5})));
    Press();
    Release();
    EXPECT_TRUE(sent.empty());
    stack->Update("Brush");
    stack->UpdateToolTip();
    EXPECT_EQ(stack->UI_GetInvalidationCount(), 0);
    EXPECT_EQ(stack->UI_GetToolTip(), L"");
    EXPECT_EQ(stack->GetTool(0), nullptr);
    EXPECT_EQ(AssertionTexts(), (std::vector<std::string>{"false / Index out of bounds"}));
    EXPECT_FALSE(Type(L'b'));
}

TEST_F(ToolStack, AnEmptyListGivesThePlaceHolderWhichOpensNoFlyout) {
    EXPECT_FALSE(stack->SetMenuItems(array_t()));
    ASSERT_EQ(stack->GetSubToolSize(), 1);
    const auto holder = stack->GetTool(0);
    EXPECT_EQ(holder->GetIdentifier(), 0);
    EXPECT_EQ(holder->GetName(), L"place holder");
    EXPECT_EQ(holder->GetToolTipString(), L"tool stack place holder");
    EXPECT_EQ(holder->GetImageNormal(), L"");
    EXPECT_EQ(holder->GetShortcutString(), L"");
    EXPECT_FALSE(stack->HasSubTools());
    EXPECT_EQ(stack->GetImage(), nullptr);  // no image name: no image

    Press();  // one sub-tool: the message, but no press-and-hold (the button follows its own press)
    ASSERT_NE(qelui::ui::UI_NodeManager::Get()->GetInputCapture(), nullptr);
    EXPECT_EQ(dynamic_cast<ToolStackDelayCapture*>(qelui::ui::UI_NodeManager::Get()->GetInputCapture()), nullptr);
    Clock::Advance(1s);
    Release();
    Press(0, 4);  // the secondary button: the message, no flyout
    stack->DoFlyoutMenu();
    EXPECT_EQ(sent, (std::vector<std::string>{"0:0", "0:0"}));
    EXPECT_TRUE(Flyouts::Take().empty());
    EXPECT_EQ(stack->GetFlyoutMenu(), nullptr);
}

TEST_F(ToolStack, SubToolsAreIdentifiedByThePositionsOfTheirItemsAndAnotherListReplacesThem) {
    // The second item has no image: it makes no sub-tool, but counts.
    ASSERT_TRUE(stack->SetMenuItems(
        Items({{"Brush", "brush", "b"}, {"Pen", "", "p"}, {"Eraser", "eraser", "", {}, {}, "over"}})));
    ASSERT_EQ(stack->GetSubToolSize(), 2);
    EXPECT_TRUE(stack->HasSubTools());
    EXPECT_EQ(stack->GetTool(0)->GetIdentifier(), 0);
    EXPECT_EQ(stack->GetTool(1)->GetIdentifier(), 2);
    EXPECT_EQ(stack->GetTool(0)->GetShortcutString(), L"B");
    EXPECT_EQ(stack->GetTool(1)->GetImageRollover(), L"over");
    EXPECT_EQ(stack->GetTool(1)->GetToolTipString(), L"Tip Eraser");
    EXPECT_TRUE(Type(L'b'));
    EXPECT_FALSE(Type(L'p'));  // the pen made no sub-tool: its letter is nobody's

    // Selection on the eraser, then a new list of one: the old sub-tools and letters are gone
    // and the selection falls back to the first sub-tool.
    Press(0x10);
    Release();
    EXPECT_EQ(stack->GetSelectedToolIndex(), 1);
    sent.clear();
    ASSERT_TRUE(stack->SetMenuItems(Items({{"Pen", "pen", "p"}})));
    ASSERT_EQ(stack->GetSubToolSize(), 1);
    EXPECT_EQ(stack->GetSelectedToolIndex(), 0);
    EXPECT_FALSE(Type(L'b'));
    EXPECT_TRUE(Type(L'p'));
    // A list that reaches as far keeps the selection.
    ThreeTools();
    Type(L'e');
    EXPECT_EQ(stack->GetSelectedToolIndex(), 1);
    ThreeTools();
    EXPECT_EQ(stack->GetSubToolSize(), 3);
    EXPECT_EQ(stack->GetSelectedToolIndex(), 1);
}

TEST_F(ToolStack, TextsAreReadAsUtf8) {
    ASSERT_TRUE(stack->SetMenuItems(Items({{"Pinsel \xC3\xBC", "brush", "\xC3\xA9"}})));
    EXPECT_EQ(stack->GetTool(0)->GetName(), L"Pinsel \u00FC");
    EXPECT_EQ(stack->GetTool(0)->GetToolTipString(), L"Tip Pinsel \u00FC");
    // One character, though two bytes: only the letter rule complains, and the letter works.
    EXPECT_EQ(AssertionTexts(),
              (std::vector<std::string>{"(shortcut>=65&&shortcut<=90)||(shortcut>=97&&shortcut<=122)"}));
    EXPECT_EQ(stack->GetTool(0)->GetShortcutString(), L"\u00E9");
    EXPECT_TRUE(Type(L'\u00E9'));
    stack->Update("Pinsel \xC3\xBC");  // the host's UTF-8 name is the sub-tool's
    EXPECT_EQ(stack->GetValue(), qelui::controls::kRadioSelected);
}

TEST_F(ToolStack, BadItemsRaiseBadCastAndKeepTheSubToolsBeforeThem) {
    array_t list = Items({{"Brush", "brush"}});
    list.push_back(any_regular_t(2.0));
    EXPECT_THROW(stack->SetMenuItems(list), brantel::bad_cast);
    EXPECT_EQ(stack->GetSubToolSize(), 1);

    for (const any_regular_t& normal : {any_regular_t(), any_regular_t(4.0)}) {
        dictionary_t images;
        if (normal != any_regular_t()) images[static_name_t("normal")] = normal;
        dictionary_t item;
        item[static_name_t("image")] = any_regular_t(images);
        array_t bad = Items({{"Pen", "pen"}, {"Eraser", "eraser"}});
        bad.push_back(any_regular_t(item));
        EXPECT_THROW(stack->SetMenuItems(bad), brantel::bad_cast);
        EXPECT_EQ(stack->GetSubToolSize(), 2);
    }
    // A key of more than one character goes on with its first one.
    ASSERT_TRUE(stack->SetMenuItems(Items({{"Brush", "brush", "br"}})));
    EXPECT_EQ(AssertionTexts(), (std::vector<std::string>{"subTool && (inString.length() == 1)"}));
    EXPECT_TRUE(Type(L'B'));
    EXPECT_EQ(stack->GetTool(0)->GetShortcutString(), L"Br");
}

TEST_F(ToolStack, TheButtonShowsTheSelectedSubToolsImageForItsState) {
    ASSERT_TRUE(stack->SetMenuItems(Items({{"Brush", "brush", "", {}, {}, "brush_over"}, {"Pen", "pen"}})));
    auto image = stack->GetImage();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetName(), "brush");
    stack->Update("Brush");  // checked: asked for the down state, which has no image of its own
    EXPECT_EQ(stack->GetImage()->GetName(), "brush");
    Press(0x10);  // modifier keys 16 select the next sub-tool on a press
    Release();
    EXPECT_EQ(stack->GetSelectedToolIndex(), 1);
    EXPECT_EQ(stack->GetImage()->GetName(), "pen");

    stack->SetImageResourceCache(nullptr);
    EXPECT_EQ(stack->GetImage(), nullptr);
    const std::string noCache = "mImageCache!=0 / NULL mImageCache: use SetImageResourceCache(...)";
    EXPECT_EQ(AssertionTexts(), (std::vector<std::string>{"inIRC", noCache}));
    stack->DoFlyoutMenu();  // nor a flyout
    EXPECT_EQ(AssertionTexts(), (std::vector<std::string>{noCache}));
    EXPECT_TRUE(Flyouts::Take().empty());
}

TEST_F(ToolStack, PressAndHoldOpensTheFlyoutAtAQuarterOfASecondAndAnEarlierReleaseDoesNot) {
    ThreeTools();
    // Released after 0.2 s: no flyout, not even when the timer's time comes.
    Press();
    EXPECT_EQ(sent, (std::vector<std::string>{"0:0"}));  // the message goes out at the press
    Clock::Advance(200ms);
    Release();
    Clock::Advance(100ms);
    EXPECT_TRUE(Flyouts::Take().empty());

    // A press's capture ignores the timer of an earlier press (here at 0.55 s): only its own counts.
    Press();
    Clock::Advance(49ms);
    Release();
    Press();  // at 0.349 s
    Clock::Advance(249ms);
    EXPECT_TRUE(Flyouts::Take().empty());
    ASSERT_NE(dynamic_cast<ToolStackDelayCapture*>(qelui::ui::UI_NodeManager::Get()->GetInputCapture()), nullptr);
    Answers::IconFlyout(2);
    Clock::Advance(1ms);
    const auto shown = Flyouts::Take();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].owner, "UI_ToolStack");
    EXPECT_EQ(shown[0].beside.left, 20);
    EXPECT_EQ(shown[0].beside.top, 30);
    EXPECT_EQ(shown[0].beside.width, 24);
    ASSERT_EQ(shown[0].entries.size(), 3u);
    EXPECT_TRUE(shown[0].entries[0].selected);
    EXPECT_EQ(shown[0].entries[2].name, L"Eraser");
    EXPECT_EQ(qelui::ui::UI_NodeManager::Get()->GetInputCapture(), nullptr);  // the capture ended
    // The choice selected the eraser and told the host while the tooltips were suspended.
    EXPECT_EQ(stack->GetSelectedToolIndex(), 2);
    EXPECT_EQ(sent, (std::vector<std::string>{"0:0", "0:0", "0:0", "0:2"}));
    EXPECT_EQ(suspendedWhenSent.back(), 1);
    EXPECT_EQ(standin::testing::Services::ToolTipSuspensions(), 0);
    Release();  // the release after the flyout changes nothing
    EXPECT_EQ(sent.size(), 4u);
    EXPECT_EQ(stack->GetControlState() & 1u, 0u);
    Clock::Advance(1s);  // the control's own 0.1 s timer reaches nobody
}

TEST_F(ToolStack, TheSecondaryButtonOpensTheFlyoutAtOnceAndChoosingTheSelectedEntrySendsNothing) {
    ThreeTools();
    Answers::IconFlyout(0);  // the selected entry
    Press(0, 4);
    EXPECT_EQ(sent, (std::vector<std::string>{"0:0"}));  // the press's own message only
    EXPECT_EQ(Flyouts::Take().size(), 1u);
    EXPECT_EQ(standin::testing::Services::ToolTipSuspensions(), 0);
    EXPECT_EQ(qelui::ui::UI_NodeManager::Get()->GetInputCapture(), nullptr);  // no press-and-hold

    // With modifier keys 16 the selection first moves on, from the last to the first.
    Type(L'e');
    Type(L'e', 2);
    ASSERT_EQ(stack->GetSelectedToolIndex(), 2);
    sent.clear();
    Answers::IconFlyout(-1);  // dismissed
    Press(0x10, 4);
    EXPECT_EQ(sent, (std::vector<std::string>{"16:0"}));
    const auto shown = Flyouts::Take();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(shown[0].entries[0].selected);
    EXPECT_FALSE(shown[0].entries[2].selected);
    EXPECT_EQ(standin::testing::Services::ToolTipSuspensions(), 0);

    // The flyout is built once and reused; its entries are marked anew at each opening.
    const auto menu = stack->GetFlyoutMenu();
    Answers::IconFlyout(1);
    stack->DoFlyoutMenu();
    EXPECT_EQ(stack->GetFlyoutMenu(), menu);
    EXPECT_EQ(stack->GetSelectedToolIndex(), 1);
}

struct shortcut_case {
    const char* title;
    std::vector<Item> tools;
    std::vector<std::pair<wchar_t, unsigned>> keys;  // typed in order, with modifier keys
    std::vector<bool> consumed;
    std::vector<std::string> sent;  // "<modifiers>:<selected>"
};

TEST_F(ToolStack, ShortcutLettersSelectAndCycleWithoutPressAndHold) {
    const shortcut_case cases[] = {
        {"one tool, a lower-case key",
         {{"Brush", "brush", "v"}, {"Pen", "pen"}},
         {{L'v', 0}, {L'V', 0}, {L'v', 2}, {L'v', 1}, {L'q', 0}},
         {true, true, true, true, false},
         {"0:0", "0:0", "2:0"}},
        {"two tools share M",
         {{"Move", "brush", "M"}, {"Marquee", "pen", "m"}, {"Eraser", "eraser", "e"}},
         {{L'm', 0}, {L'm', 2}, {L'M', 2}, {L'e', 0}, {L'M', 0}},
         {true, true, true, true, true},
         {"0:0", "2:1", "2:0", "0:2", "0:0"}},
        {"other modifier keys change nothing",
         {{"Move", "brush", "M"}, {"Marquee", "pen", "m"}},
         {{L'm', 0x10}, {L'm', 3}},
         {true, true},
         {}},
    };
    for (const shortcut_case& c : cases) {
        SCOPED_TRACE(c.title);
        ASSERT_TRUE(stack->SetMenuItems(Items(c.tools)));
        sent.clear();
        std::vector<bool> consumed;
        for (const auto& [key, modifiers] : c.keys) {
            consumed.push_back(Type(key, modifiers));
            EXPECT_EQ(qelui::ui::UI_NodeManager::Get()->GetInputCapture(), nullptr);
            EXPECT_EQ(stack->GetModifierKeys(), 0);
        }
        EXPECT_EQ(consumed, c.consumed);
        EXPECT_EQ(sent, c.sent);
    }
    // Only typed characters count.
    EXPECT_FALSE(Events::KeyDown('M', 0, window.get()));
}

TEST_F(ToolStack, ADoubleClickRunsTheActionOfTheSelectedSubToolsOwnItem) {
    std::vector<std::string> ran;
    stack->SetActionHandler([&](brantel::name_t action, const any_regular_t& value) {
        ran.push_back(std::string(action.c_str()) + " " + std::to_string(value.cast<double>()));
    });
    // The middle item has no image: the eraser is the second sub-tool but the third item.
    ASSERT_TRUE(stack->SetMenuItems(Items({{"Brush", "brush", "", Name("paint"), any_regular_t(1.0)},
                                           {"Pen", "", "", Name("draw"), any_regular_t(2.0)},
                                           {"Eraser", "eraser", "", Name("open"), any_regular_t(3.0)}})));
    Press(0x10);  // select the eraser
    Release();
    ASSERT_EQ(stack->GetSelectedToolIndex(), 1);
    Press(0, 1, 2);
    Release();
    EXPECT_EQ(ran, (std::vector<std::string>{"open 3.000000"}));
    EXPECT_EQ(sent.size(), 2u);  // the double click's press is also a press

    // Replaced by a list whose selected item has no action, then no value: nothing runs.
    ASSERT_TRUE(stack->SetMenuItems(Items({{"Brush", "brush"}, {"Eraser", "eraser", "", Name("open")}})));
    Press(0, 1, 2);
    Release();
    stack->SetActionHandler({});  // the eraser's item has both, but there is no handler
    ThreeTools();
    Press(0x10);
    Release();
    ASSERT_EQ(stack->GetSelectedToolIndex(), 2);
    Press(0, 1, 2);
    Release();
    EXPECT_EQ(ran.size(), 1u);
    EXPECT_TRUE(errors.reports.empty());
}

TEST_F(ToolStack, WhatTheHostsCallbacksThrowIsReportedAndThePressGoesOn) {
    stack->SetActionHandler([](brantel::name_t, const any_regular_t&) {});
    const any_regular_t text(brantel::string_t("paint"));
    ASSERT_TRUE(stack->SetMenuItems(Items({{"Brush", "brush", "", text, any_regular_t(1.0)},
                                           {"Pen", "pen", "", Name("draw"), any_regular_t(2.0)}})));
    Press(0, 1, 2);  // "action" is no name
    Release();
    ASSERT_EQ(errors.reports.size(), 1u);
    EXPECT_EQ(sent.size(), 1u);  // the press went on

    stack->SetActionHandler([](brantel::name_t, const any_regular_t&) { throw std::runtime_error("host action"); });
    Press(0x10);
    Release();
    Press(0, 1, 2);
    Release();
    ASSERT_EQ(errors.reports.size(), 2u);
    EXPECT_EQ(errors.reports[1], "host action");

    onMessage = [] { throw std::runtime_error("host listener"); };
    EXPECT_NO_THROW(Press());
    Release();
    Answers::IconFlyout(0);  // a different entry: the message, which throws, is reported too
    EXPECT_NO_THROW(stack->DoFlyoutMenu());
    EXPECT_EQ(standin::testing::Services::ToolTipSuspensions(), 0);
    EXPECT_EQ(stack->GetSelectedToolIndex(), 0);
    EXPECT_EQ(errors.reports.size(), 4u);
}

TEST_F(ToolStack, UpdateChecksTheButtonForTheSelectedSubToolsNameOnly) {
    ThreeTools();
    const int before = stack->UI_GetInvalidationCount();
    stack->Update("Brush");
    EXPECT_EQ(stack->GetValue(), qelui::controls::kRadioSelected);
    EXPECT_EQ(stack->UI_GetToolTip(), L"Tip Brush");
    EXPECT_EQ(stack->UI_GetToolTipWidth(), 400);
    EXPECT_GT(stack->UI_GetInvalidationCount(), before);
    Type(L'e');
    stack->Update("Brush");  // another tool is selected now
    EXPECT_EQ(stack->GetValue(), qelui::controls::kRadioNotSelected);
    EXPECT_EQ(stack->UI_GetToolTip(), L"Tip Brush");
    stack->Update("pen");  // byte for byte
    EXPECT_EQ(stack->GetValue(), qelui::controls::kRadioNotSelected);
    stack->Update("Pen");
    EXPECT_EQ(stack->UI_GetToolTip(), L"Tip Pen");
}

TEST_F(ToolStack, AGroupIsMarkedByATriangleInsideTheBottomRightCorner) {
    auto marks = [this] {
        qelui::glyphon::Glyphon surface(supplier.get());
        stack->UI_Draw(&surface);
        std::vector<qelui::glyphon::DrawOp> paths;
        for (const auto& op : surface.GetDisplayList())
            if (op.kind == qelui::glyphon::DrawOp::kFillPath) paths.push_back(op);
        return paths;
    };
    ASSERT_TRUE(stack->SetMenuItems(Items({{"Brush", "brush"}})));
    EXPECT_TRUE(marks().empty());
    ThreeTools();
    auto drawn = marks();
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].rect.left, 24 - 2 - 3.5f);
    EXPECT_EQ(drawn[0].rect.top, 24 - 2 - 3.5f);
    EXPECT_EQ(drawn[0].rect.width, 3.5f);
    EXPECT_EQ(drawn[0].rect.height, 3.5f);
    EXPECT_EQ(drawn[0].color, qelui::skins::core::utilities::GetDefaultTextColor(stack.get()));
    stack->SetDisabled(true);
    drawn = marks();
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].color, qelui::skins::core::utilities::GetDefaultTextDisabledColor(stack.get()));
}

TEST_F(ToolStack, TheCaptureKeepsTheControlAliveAndOnlyItsOwnTimerCounts) {
    ThreeTools();
    Press();
    auto* capture = dynamic_cast<ToolStackDelayCapture*>(qelui::ui::UI_NodeManager::Get()->GetInputCapture());
    ASSERT_NE(capture, nullptr);
    EXPECT_FALSE(capture->DoTimerNotify(capture->GetTimerID() + 100));
    EXPECT_FALSE(capture->IsFinished());
    qelui::ui::UI_NodeWeakP weak(stack.get());
    window->ChildRemove(stack);
    stack.reset();
    EXPECT_FALSE(weak.expired());  // held by the capture while it waits
    Answers::IconFlyout(-1);
    Clock::Advance(250ms);
    EXPECT_EQ(Flyouts::Take().size(), 1u);
    EXPECT_TRUE(weak.expired());  // the capture ended and let it go
}

}  // namespace
