// The popup-window button: its preferred sizes, where its window opens on the monitor, and
// every way the window closes (what it reports, and where the focus goes).

#include <qelmorrinvesp/controls/UI_PopupWindow.h>

#include <qelui/controls/UI_Checkbox.h>
#include <qelui/glyphon/Glyphon.h>
#include <qelui/ui/Events.h>
#include <qelui/ui/UI_Dialog.h>
#include <qelui/ui/UI_NodeManager.h>

#include <standin/testing/PlatformTest.h>
#include <standin/testing/Pointer.h>
#include <standin/testing/Testing.h>
#include <standin/testing/Toolkit.h>
#include <standin/testing/Windows.h>

#include <win32/api.h>

#include "counting_view.hpp"

#include <gmock/gmock.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using qelmorrinvesp::controls::UI_PopupWindow;
using qelui::ui::MouseEvent;
using standin::testing::OSFocus;
using standin::testing::Pointer;

using bridge_test::Counting;

// Puts the button in a host window on a fake monitor and gives it a container with a checkbox as
// popup content. One test measures the button alone; the others hand the content over with
// InitPopupWindow, then open and close the popup repeatedly. Closing is judged by what it leaves
// behind: the report log, the tooltip, the pressed state, the OS focus and the event count of a
// neighbouring view.
class PopupWindowButton : public standin::testing::PlatformTest {
public:
    void SetUp() override {
        PlatformTest::SetUp();
        standin::testing::Screen::SetMonitor({0, 0, 1280, 1024});
        window = new qelui::ui::OS_Window;
        window->UI_SetLocalRectF({0, 0, 800, 600});
        other = new Counting;
        other->UI_SetLocalRectF({500, 500, 40, 40});
        window->ChildPushBack(other);
        button = new UI_PopupWindow(0, 4);
        // The right edge at 236 and the bottom at 322 are the numbers the popup's placement is
        // worked out from.
        button->UI_SetLocalRectF({200, 300, 36, 22});
        button->UI_SetToolTip(L"Options", 250);
        window->ChildPushBack(button);
        content = new qelui::ui::UI_Container;
        // The popup takes its size from this rectangle, 300 by 200, unless the monitor forces a
        // cut.
        content->UI_SetLocalRectF({0, 0, 300, 200});
        inner = new qelui::controls::UI_Checkbox;
        inner->UI_SetLocalRectF({10, 10, 20, 20});
        content->ChildPushBack(inner);
    }
    void TearDown() override {
        // The fixture lets go of its views, innermost first, before the base class takes the
        // platform down.
        inner.reset();
        content.reset();
        button.reset();
        other.reset();
        window.reset();
        PlatformTest::TearDown();
    }
    // Dereferences the button's window, so the tests that use it call InitPopupWindow first.
    qelui::ui::OS_PopupWindow& Popup() { return *button->GetWindow(); }
    // Returned as a vector so that one comparison covers left, top, width and height, and a
    // failure prints all four.
    std::vector<int> Rect() {
        const auto r = Popup().UI_GetGlobalStructureRect();
        return {r.left, r.top, r.width, r.height};
    }

    boost::intrusive_ptr<qelui::ui::OS_Window> window;
    boost::intrusive_ptr<Counting> other;
    boost::intrusive_ptr<UI_PopupWindow> button;
    boost::intrusive_ptr<qelui::ui::UI_Container> content;
    boost::intrusive_ptr<qelui::controls::UI_Checkbox> inner;
};

TEST_F(PopupWindowButton, PrefersThePictureWithRoomForTheArrowOrTheDivider) {
    boost::intrusive_ptr<qelui::glyphon::ImageInterface> image(new qelui::glyphon::ImageInterface("i", 0, 16, 16));
    struct Case {
        bool picture, arrow, divider;
        float width, height;
    };
    // A 16 pixel picture gives 16 + 20 = 36 by 16 + 6 = 22. The divider widens that by 10 to 46,
    // whether or not the arrow is drawn as well. Without a picture the size is a fixed 30 by 21.
    for (const Case c : {Case{true, true, false, 36, 22}, Case{false, false, false, 30, 21}, Case{true, true, true, 46, 22},
                         Case{true, false, true, 46, 22}}) {
        // Each pass installs a new supply function before measuring, so the lambda reads the
        // current case.
        button->SetImageSupplyFunction(std::make_shared<std::function<void(qelui::ui::Message*)>>(
            [&](qelui::ui::Message* message) {
                // With no picture the message is left untouched, which is how the button learns
                // that it has none.
                if (c.picture) static_cast<qelui::controls::UI_PictureSupplyMessage*>(message)->SetImage(image.get());
            }));
        button->SetDrawPopupArrow(c.arrow);
        button->SetDrawDivider(c.divider);
        EXPECT_EQ(button->GetPreferredSize().width, c.width) << c.picture << c.arrow << c.divider;
        EXPECT_EQ(button->GetPreferredSize().height, c.height) << c.picture << c.arrow << c.divider;
    }
}

TEST_F(PopupWindowButton, OpensBelowTheButtonAndStaysOnTheMonitor) {
    button->InitPopupWindow(content);
    EXPECT_EQ(Popup().UI_GetNodeID(), "UI_PopupWindowWindow");
    struct Case {
        qelcore::geom::RectT<int> monitor;
        std::vector<int> rect;
    };
    // The default spot is left 200, top 322. On the monitor from -100 to 300 the right edge, 500,
    // does not fit, so the left becomes 236 - 300 = -64. On the one from 0 to 400 that would be
    // off the left side, so the left stays 200 and the width is cut to 400 - 200. With a height of
    // 480, 322 + 200 is too low and the top becomes 300 - 200 = 100.
    for (const Case& c : {Case{{0, 0, 1280, 1024}, {200, 322, 300, 200}},
                          Case{{-100, 0, 400, 1024}, {-64, 322, 300, 200}}, // right-aligned with the button
                          Case{{0, 0, 400, 1024}, {200, 322, 200, 200}},    // that would leave the monitor: cut
                          Case{{0, 0, 1280, 480}, {200, 100, 300, 200}}}) { // above the button
        // The monitor is set before opening, because the popup is placed when DoPopupMenu runs.
        standin::testing::Screen::SetMonitor(c.monitor);
        button->DoPopupMenu();
        ASSERT_TRUE(button->IsOpen());
        EXPECT_EQ(Rect(), c.rect) << c.monitor.left << " " << c.monitor.width << " " << c.monitor.height;
        button->ClosePopup(true);
        // Hides the window explicitly, so the next case starts from a hidden popup.
        Popup().UI_Show(false);
    }
}

TEST_F(PopupWindowButton, EveryCloseReportsAndGivesBackTheButtonAndTheSavedFocus) {
    struct Case {
        const char* how;
        std::function<void(PopupWindowButton&)> close;
        std::vector<int> reported;
    };
    // All the ways but escape end as a commit with the same two reports, including a press on the
    // button itself, which closes the popup and does not open it again.
    const std::vector<Case> cases = {
        {"return", [](PopupWindowButton& t) { standin::testing::Events::Key(qelui::ui::kKeyReturn, 0, &t.Popup()); }, {3, 2}},
        {"enter", [](PopupWindowButton& t) { standin::testing::Events::Key(qelui::ui::kKeyEnter, 0, &t.Popup()); }, {3, 2}},
        {"escape", [](PopupWindowButton& t) { standin::testing::Events::Key(qelui::ui::kKeyEscape, 0, &t.Popup()); }, {4}},
        {"press outside", [](PopupWindowButton& t) { Pointer::Press(*t.window, {510, 510}); }, {3, 2}},
        {"press on the button", [](PopupWindowButton& t) { Pointer::Press(*t.window, Pointer::At(*t.button, {5, 5})); }, {3, 2}},
        {"deactivation", [](PopupWindowButton& t) { t.window->UI_Activate(); }, {3, 2}},
        {"a change inside", [](PopupWindowButton& t) { standin::testing::Events::Click(*t.inner); }, {3, 2}},
    };
    qelui::ui::OS_Window host; // has the OS focus before the popup shows
    button->SetWantsKeyboardFocus(false);
    // Called once: the same popup and content are opened again for every case.
    button->InitPopupWindow(content);
    for (const Case& c : cases) {
        // The host must hold the focus before the popup opens, as that is the focus expected back
        // at the end.
        OSFocus::Set(host.GetPlatformWindow());
        button->DoPopupMenu();
        ASSERT_TRUE(button->IsOpen()) << c.how;
        // While the popup is open the button shows no tooltip and is drawn as pressed; both are
        // undone by the close, as checked below.
        EXPECT_EQ(button->UI_GetToolTip(), L"") << c.how;
        EXPECT_NE(button->GetControlState() & UI_PopupWindow::kStateDown, 0u) << c.how;
        button->TakeInteractiveLog();
        // Moves the focus off the host. Otherwise the last check could pass without the close
        // restoring anything.
        OSFocus::Set(Popup().GetPlatformWindow());
        const int before = other->events;
        c.close(*this);
        EXPECT_FALSE(button->IsOpen()) << c.how;
        EXPECT_TRUE(Popup().UI_IsHidden()) << c.how;
        EXPECT_EQ(button->TakeInteractiveLog(), c.reported) << c.how;
        // Unlike in the picture list, a press outside is swallowed here: it lands on the counting
        // view at (510, 510), yet the count stays the same.
        EXPECT_EQ(other->events, before) << c.how << ": the press is the popup's";
        EXPECT_EQ(button->UI_GetToolTip(), L"Options") << c.how;
        EXPECT_EQ(button->GetControlState() & UI_PopupWindow::kStateDown, 0u) << c.how;
        EXPECT_EQ(GetFocus(), host.GetPlatformWindow()) << c.how << ": the saved focus is back";
    }
}

} // namespace
