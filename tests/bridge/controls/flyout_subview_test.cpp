// The flyout sub-view button: where its popup opens, every way the popup closes (and what
// comes back to the button and the focus), and a button destroyed while its popup is open.

#include <qelmorrinvesp/controls/UI_FlyoutSubView.h>

#include <qelui/controls/UI_ControlView.h>
#include <qelui/ui/Events.h>
#include <qelui/ui/Theme.h>
#include <qelui/ui/UI_NodeManager.h>

#include <standin/testing/PlatformTest.h>
#include <standin/testing/Pointer.h>
#include <standin/testing/Testing.h>
#include <standin/testing/Toolkit.h>
#include <standin/testing/Windows.h>

#include "counting_view.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace qelmorrinvesp::controls;
using qelui::ui::MouseEvent;
using standin::testing::OSFocus;
using standin::testing::Pointer;

using bridge_test::Counting;

class FlyoutSubViewTest : public standin::testing::PlatformTest {
public:
    void SetUp() override {
        PlatformTest::SetUp();
        standin::testing::Screen::SetMonitor({0, 0, 1280, 1024});
        window = new qelui::ui::OS_Window;
        window->UI_SetLocalRectF({0, 0, 800, 600});
        other = new Counting;
        other->UI_SetLocalRectF({500, 500, 40, 40});
        window->ChildPushBack(other);
        button = new UI_FlyoutSubView;
        button->UI_SetLocalRectF({200.4f, 300.6f, 19, 20});
        button->UI_SetToolTip(L"Options", 250);
        window->ChildPushBack(button);
        content = new qelui::ui::UI_Container;
        content->UI_SetLocalRectF({0, 0, 100, 50});
        inner = new Counting;
        inner->UI_SetLocalRectF({10, 10, 20, 20});
        content->ChildPushBack(inner);
    }
    void TearDown() override {
        inner.reset();
        content.reset();
        button.reset();
        other.reset();
        window.reset();
        PlatformTest::TearDown();
    }
    void Open() {
        Pointer::Press(*window, Pointer::At(*button, {5, 5}));
        Pointer::Release(*window, Pointer::At(*button, {5, 5}));
    }
    UI_FlyoutSubViewWindow& Popup() { return *button->GetWindow(); }
    // The button after a close: up, its tooltip back, the popup hidden.
    void ExpectClosed(const char* how) {
        EXPECT_FALSE(button->IsOpen()) << how;
        EXPECT_TRUE(Popup().UI_IsHidden()) << how;
        EXPECT_EQ(button->UI_GetToolTip(), L"Options") << how;
        EXPECT_EQ(button->UI_GetToolTipWidth(), 400) << how;
        EXPECT_EQ(button->GetControlState() & UI_FlyoutSubView::kStateDown, 0u) << how;
    }

    boost::intrusive_ptr<qelui::ui::OS_Window> window;
    boost::intrusive_ptr<Counting> other, inner;
    boost::intrusive_ptr<UI_FlyoutSubView> button;
    boost::intrusive_ptr<qelui::ui::UI_Container> content;
};

TEST_F(FlyoutSubViewTest, OpensCentredUnderTheButtonInWholePixels) {
    button->SetContentView(content);
    Open();
    ASSERT_TRUE(button->IsOpen());
    const auto rect = Popup().UI_GetGlobalStructureRect();
    EXPECT_EQ(rect.left, 160);  // 200 + trunc(-40.5)
    EXPECT_EQ(rect.top, 321);   // 301 + 20
    EXPECT_EQ(rect.width, 100);
    EXPECT_EQ(rect.height, 50);
    EXPECT_TRUE(Popup().UI_IsShown());
    EXPECT_EQ(Popup().GetShowCount(), 1);  // the release after the opening press shows it no further
    EXPECT_TRUE(Popup().UI_IsActive());
    EXPECT_EQ(button->UI_GetToolTip(), L"");  // no tooltip over the popup
    EXPECT_NE(button->GetControlState() & UI_FlyoutSubView::kStateDown, 0u);
    EXPECT_EQ(Popup().UI_GetNodeID(), "UI_FlyoutSubViewWindow");

    // Inside the popup the content gets the events and the popup stays.
    Pointer::Press(Popup(), Pointer::At(*inner, {2, 2}));
    EXPECT_EQ(inner->events, 1);
    EXPECT_TRUE(button->IsOpen());
}

// A click (as a test's click gives it: the press and the release inside), and Space, Return
// or keypad Enter on the focused button, open the popup as a press does, once: the same
// gesture again while it is open shows it no further (the keys go to the open popup, which
// Escape then closes alone). A button without content opens nothing, and Return goes on.
TEST_F(FlyoutSubViewTest, AClickSpaceOrReturnOpensThePopupOnceAsAPressDoes) {
    using standin::testing::Events;
    struct Case {
        const char* how;
        std::function<bool(FlyoutSubViewTest&)> gesture;  // whether the window took it
        bool takenWithoutContent;                          // Return then goes on, unused
    };
    const auto key = [](short code) {
        return [code](FlyoutSubViewTest& t) {
            t.button->UI_GainKeyboardFocus(2);
            return Events::Key(code, 0, t.window.get());
        };
    };
    const std::vector<Case> cases = {
        {"click", [](FlyoutSubViewTest& t) { return Events::Click(*t.button); }, true},
        {"space", key(qelui::ui::kKeySpace), true},
        {"return", key(qelui::ui::kKeyReturn), false},
        {"keypad enter", key(qelui::ui::kKeyEnter), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.gesture(*this), c.takenWithoutContent) << c.how;
        EXPECT_FALSE(button->IsOpen()) << c.how;
    }
    EXPECT_EQ(button->GetWindow(), nullptr);

    button->SetContentView(content);
    for (const Case& c : cases) {
        c.gesture(*this);
        ASSERT_TRUE(button->IsOpen()) << c.how;
        EXPECT_TRUE(Popup().UI_IsActive()) << c.how;
        EXPECT_EQ(button->UI_GetToolTip(), L"") << c.how;
        c.gesture(*this);
        EXPECT_TRUE(button->IsOpen()) << c.how;
        EXPECT_EQ(Popup().GetShowCount(), static_cast<int>(&c - cases.data()) + 1) << c.how;
        EXPECT_TRUE(Events::Key(qelui::ui::kKeyEscape, 0, window.get())) << c.how;
        ExpectClosed(c.how);
        EXPECT_TRUE(button->UI_HasKeyboardFocus()) << c.how;
    }
    standin::testing::Focus::Take();
}

TEST_F(FlyoutSubViewTest, EveryWayOfClosingGivesBackTheButtonAndTheSavedFocus) {
    struct Case {
        const char* how;
        std::function<void(FlyoutSubViewTest&)> close;
        bool consumed;  // the outside node never saw the event
    };
    const std::vector<Case> cases = {
        {"press outside", [](FlyoutSubViewTest& t) { Pointer::Press(*t.window, {510, 510}); }, true},
        {"release outside", [](FlyoutSubViewTest& t) { Pointer::Release(*t.window, {510, 510}); }, true},
        {"wheel outside",
         [](FlyoutSubViewTest& t) {
             qelui::ui::UI_NodeManager::Get()->DispatchMouseEvent(MouseEvent(MouseEvent::kWheel, {510, 510}), t.window.get());
         },
         true},
        {"press on the button", [](FlyoutSubViewTest& t) { Pointer::Press(*t.window, Pointer::At(*t.button, {5, 5})); }, true},
        {"escape", [](FlyoutSubViewTest& t) { standin::testing::Events::Key(qelui::ui::kKeyEscape, 0, &t.Popup()); }, true},
        {"deactivation", [](FlyoutSubViewTest& t) { t.window->UI_Activate(); }, true},
        {"hidden directly", [](FlyoutSubViewTest& t) { t.Popup().UI_Hide(true); }, true},
    };
    qelui::ui::OS_Window host;  // the OS window that has the focus before the popup shows
    button->SetWantsKeyboardFocus(false);  // a popup that takes no focus saves the OS focus
    button->SetContentView(content);
    for (const Case& c : cases) {
        OSFocus::Set(host.GetPlatformWindow());
        Open();
        ASSERT_TRUE(button->IsOpen()) << c.how;
        OSFocus::Set(Popup().GetPlatformWindow());
        OSFocus::TakeSetFocusCalls();
        const int before = other->events;
        c.close(*this);
        ExpectClosed(c.how);
        EXPECT_EQ(other->events == before, c.consumed) << c.how;
        EXPECT_EQ(GetFocus(), host.GetPlatformWindow()) << c.how;
        EXPECT_EQ(OSFocus::TakeSetFocusCalls(), std::vector<HWND>{host.GetPlatformWindow()}) << c.how;
        const auto posted = OSFocus::TakePostedMessages();
        ASSERT_EQ(posted.size(), 1u) << c.how;
        EXPECT_EQ(posted[0].window, host.GetPlatformWindow());
        EXPECT_EQ(posted[0].message, WM_SETFOCUS);
    }
    // A pressed button never reopens the popup it just closed.
    Open();
    Pointer::Press(*window, Pointer::At(*button, {5, 5}));
    EXPECT_FALSE(button->IsOpen());
    Pointer::Release(*window, Pointer::At(*button, {5, 5}));
    EXPECT_FALSE(button->IsOpen());
}

TEST_F(FlyoutSubViewTest, APopupThatTakesTheFocusGivesItToItsContent) {
    button->SetContentView(content);
    OSFocus::Set(nullptr);
    Open();
    Pointer::Press(*window, {510, 510});
    EXPECT_TRUE(OSFocus::TakeSetFocusCalls().empty());  // nothing was saved
    EXPECT_TRUE(OSFocus::TakePostedMessages().empty());
    EXPECT_TRUE(button->UI_HasKeyboardFocus());
    standin::testing::Focus::Take();
    // WM_ACTIVATEAPP stops at the popup; other messages go on.
    qelui::ui::OS_MessageEvent activateApp(WM_ACTIVATEAPP);
    EXPECT_FALSE(Popup().UI_DispatchEvent(&activateApp));
    qelui::ui::OS_MessageEvent other(WM_TIMER);
    EXPECT_TRUE(Popup().UI_DispatchEvent(&other));
}

TEST_F(FlyoutSubViewTest, ADestroyedButtonClosesItsPopupAndNothingReachesItAfterwards) {
    button->SetWantsKeyboardFocus(false);
    button->SetContentView(content);
    qelui::ui::OS_Window host;
    OSFocus::Set(host.GetPlatformWindow());
    Open();
    const boost::intrusive_ptr<UI_FlyoutSubViewWindow> popup = button->GetWindow();  // outlives the button
    window->ChildRemove(button);
    button.reset();
    EXPECT_EQ(popup->GetOwner(), nullptr);
    EXPECT_FALSE(popup->IsFiltering());
    EXPECT_TRUE(popup->UI_IsHidden());
    EXPECT_EQ(GetFocus(), host.GetPlatformWindow());  // the saved focus came back
    OSFocus::TakeSetFocusCalls();
    OSFocus::TakePostedMessages();
    // Whatever reaches the window now reaches no button (ASan would see it).
    popup->UI_Show(true);
    Pointer::Press(*window, {510, 510});
    popup->UI_ActivationChanged(2);
    popup->ClosePopupWindow();
    popup->ShowPopupWindow();
    EXPECT_EQ(other->events, 1);
    EXPECT_EQ(qelui::ui::UI_NodeManager::Get()->GetMouseEventFilterCount(), 0u);
}

TEST_F(FlyoutSubViewTest, WithoutContentAPressOpensNothingAndFaultsAreAsserted) {
    EXPECT_TRUE(Pointer::Press(*window, Pointer::At(*button, {5, 5})));
    EXPECT_FALSE(button->IsOpen());
    EXPECT_EQ(button->GetWindow(), nullptr);

    const int invalidations = button->UI_GetInvalidationCount();
    button->SetFlag(true);  // the value it holds
    EXPECT_EQ(button->UI_GetInvalidationCount(), invalidations);
    button->SetFlag(false);
    EXPECT_FALSE(button->GetStandalone());
    EXPECT_GT(button->UI_GetInvalidationCount(), invalidations);

    button->SetContentView(nullptr);  // makes the window, reroots nothing
    const boost::intrusive_ptr<UI_FlyoutSubViewWindow> empty = new UI_FlyoutSubViewWindow(button.get());
    empty->ShowPopupWindow();
    EXPECT_TRUE(empty->UI_IsHidden());
    std::vector<std::string> expressions;
    for (const auto& entry : standin::testing::TakeAssertions()) expressions.push_back(entry.expression);
    EXPECT_EQ(expressions, (std::vector<std::string>{"root", "firstChild"}));
    EXPECT_EQ(button->GetWindow()->ChildSize(), 0u);
}

TEST_F(FlyoutSubViewTest, RoundsHalvesUpwardAndColoursTheArrowByState) {
    struct Rounding {
        float value;
        int whole;
    };
    for (const Rounding& r : {Rounding{2.5f, 3}, {-2.5f, -2}, {-2.6f, -3}, {0.49f, 0}, {200.4f, 200}})
        EXPECT_EQ(RoundToInt(r.value), r.whole) << r.value;

    // The shadow is filled, then the arrow shaded from its tip to its top edge.
    struct Colours {
        unsigned state;
        int tip, top, shadow;
    };
    for (const Colours& c : {Colours{0, 65, 69, 73}, {2, 66, 70, 74}, {1, 67, 71, 75}, {1 | 2, 67, 71, 75},
                             {4 | 1, 68, 72, 76}}) {
        SCOPED_TRACE(c.state);
        qelui::glyphon::Glyphon surface;
        FlyoutSubViewFace().Draw(c.state, {0, 0, 19, 20}, surface);
        std::vector<qelui::glyphon::DrawOp> fills;
        for (const auto& op : surface.GetDisplayList())
            if (op.kind == qelui::glyphon::DrawOp::kFillPath || op.kind == qelui::glyphon::DrawOp::kShadePath)
                fills.push_back(op);
        ASSERT_EQ(fills.size(), 2u);
        EXPECT_EQ(fills[0].kind, qelui::glyphon::DrawOp::kFillPath);
        EXPECT_EQ(fills[0].color, qelui::ui::GetColor(c.shadow));
        EXPECT_EQ(fills[1].kind, qelui::glyphon::DrawOp::kShadePath);
        EXPECT_EQ(fills[1].color, qelui::ui::GetColor(c.tip));
        EXPECT_EQ(fills[1].rect.left, 6);  // RoundToInt((19 - 7) / 2)
        EXPECT_EQ(fills[1].rect.top, 8);   // RoundToInt((20 - 5) / 2) = RoundToInt(7.5)
        EXPECT_EQ(fills[1].rect.width, 7);
        EXPECT_EQ(fills[1].rect.height, 5);
        const qelui::glyphon::LinearShader gradient = FlyoutSubViewFace().ArrowGradient(c.state, {0, 0, 19, 20});
        EXPECT_EQ(gradient.from, (qelcore::geom::PointT<float>{9.5f, 13}));  // the tip
        EXPECT_EQ(gradient.to, (qelcore::geom::PointT<float>{9.5f, 8}));     // the top edge's middle
        EXPECT_EQ(gradient.fromColor, qelui::ui::GetColor(c.tip));
        EXPECT_EQ(gradient.toColor, qelui::ui::GetColor(c.top));
    }
}

// The button is drawn as the toolkit's button frame in its own rectangle with its state,
// semi-rounded unless standalone, and the arrow painted inside it.
TEST_F(FlyoutSubViewTest, TheButtonIsAButtonFrameWithTheArrowInsideSemiRoundedUnlessStandalone) {
    using qelui::glyphon::DrawOp;
    for (const bool standalone : {true, false}) {
        SCOPED_TRACE(standalone);
        button->SetFlag(standalone);
        button->SetControlStateFlags(qelui::controls::UI_ControlView::kStateRollover);
        qelui::glyphon::Glyphon surface;
        button->UI_Draw(&surface);
        const auto& ops = surface.GetDisplayList();
        ASSERT_FALSE(ops.empty());
        EXPECT_EQ(ops[0].kind, DrawOp::kButtonFrame);
        EXPECT_EQ(ops[0].rect, (qelcore::geom::RectT<float>{0, 0, 19, 20}));
        EXPECT_EQ(ops[0].state, unsigned{qelui::controls::UI_ControlView::kStateRollover});
        EXPECT_EQ((ops[0].buttonFlags & qelui::controls::DrawButtonParameters::kSemiRounded) != 0, !standalone);
        // The arrow as the face draws it alone, after the frame.
        qelui::glyphon::Glyphon alone;
        FlyoutSubViewFace(button.get()).Draw(qelui::controls::UI_ControlView::kStateRollover, {0, 0, 19, 20}, alone);
        const auto& arrow = alone.GetDisplayList();
        ASSERT_GE(ops.size(), arrow.size());
        for (std::size_t i = 0; i < arrow.size(); ++i) {
            const DrawOp& drawn = ops[ops.size() - arrow.size() + i];
            EXPECT_EQ(drawn.kind, arrow[i].kind);
            EXPECT_EQ(drawn.rect, arrow[i].rect);
            EXPECT_EQ(drawn.color, arrow[i].color);
        }
    }
}

} // namespace
