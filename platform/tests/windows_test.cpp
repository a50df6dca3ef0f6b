// The emulated windows: procedures and subclassing, properties, parents, sizes, destruction,
// and the toolkit windows that live on them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <qelui/glyphon/ColorManagement.h>
#include <qelui/ui/Theme.h>
#include <qelui/ui/UI_Dialog.h>
#include <qelui/utility/WindowCoordinates.h>
#include <standin/testing/PlatformTest.h>
#include <win32/api.h>

namespace {
using standin::testing::Windows;

// One call of a window procedure. The last field names the procedure, since a subclassed window
// may log the same message twice.
struct Received {
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    std::string by;
};
// A window procedure has no argument for the test's own data, so the log is static and SetUp
// empties it.
std::vector<Received>& received() {
    static std::vector<Received> log;
    return log;
}
LRESULT CALLBACK first(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    received().push_back({w, m, wp, lp, "first"});
    // A fixed result, so that the sender can tell whether it came back through the chain.
    return 11;
}
// The second procedure forwards through this pointer, so it must be set before a message reaches
// that procedure.
WNDPROC previousOfSecond = nullptr;
LRESULT CALLBACK second(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    received().push_back({w, m, wp, lp, "second"});
    // The 1 added on the way back shows that both ran: 11 becomes 12.
    return CallWindowProcW(previousOfSecond, w, m, wp, lp) + 1;
}

class WindowsTest : public standin::testing::PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        received().clear();
    }
};

TEST_F(WindowsTest, SubclassingReturnsTheOldProcedureAndTheChainRunsInOrder) {
    const HWND window = Windows::Create(first, nullptr, 0, 0, 10, 10);
    // The old procedure comes back as an integer and has to be kept, as it is the one way for the
    // new procedure to pass messages on.
    previousOfSecond = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(second)));
    EXPECT_EQ(previousOfSecond, first);
    EXPECT_EQ(SendMessageW(window, 0x400, 7, 9), 12);
    // Just the two calls for the sent message: neither creating nor subclassing the window logged
    // anything. The outer procedure is first because it logs before it forwards.
    ASSERT_EQ(received().size(), 2u);
    EXPECT_EQ(received()[0].by, "second");
    EXPECT_EQ(received()[1].by, "first");
    EXPECT_EQ(received()[1].wParam, 7u);
    EXPECT_EQ(received()[1].lParam, 9);
    EXPECT_EQ(SetWindowLongPtrW(window, -21, 5), 0);  // only the procedure is kept
    DestroyWindow(window);
}

TEST_F(WindowsTest, PropertiesAreAMapFromNameToData) {
    const HWND window = Windows::Create(DefWindowProcW, nullptr, 0, 0, 0, 0);
    int a = 0, b = 0;
    EXPECT_TRUE(SetPropA(window, "one", &a));
    EXPECT_TRUE(SetPropA(window, "two", &b));
    EXPECT_EQ(GetPropA(window, "one"), &a);
    // Removing hands back the stored pointer. The window does not own the data, which here are two
    // locals of the test.
    EXPECT_EQ(RemovePropA(window, "one"), &a);
    EXPECT_EQ(GetPropA(window, "one"), nullptr);
    EXPECT_EQ(GetPropA(window, "two"), &b);
    DestroyWindow(window);
    // The properties go with the window, and none can be set on a destroyed one.
    EXPECT_EQ(GetPropA(window, "two"), nullptr);
    EXPECT_FALSE(SetPropA(window, "two", &b));
}

TEST_F(WindowsTest, DestructionDeliversTheLastMessageToTheChildrenFirst) {
    const HWND parent = Windows::Create(first, nullptr, 0, 0, 100, 100);
    const HWND child = Windows::Create(first, parent, 5, 5, 10, 10);
    const HWND grandchild = Windows::Create(first, child, 1, 1, 2, 2);
    EXPECT_EQ(GetParent(grandchild), child);
    EXPECT_EQ(GetParent(child), parent);
    EXPECT_TRUE(DestroyWindow(parent));
    std::vector<HWND> order;
    for (const auto& r : received()) {
        // The whole log is checked, so destruction must deliver no other message to these
        // procedures.
        EXPECT_EQ(r.message, WM_NCDESTROY);
        order.push_back(r.window);
    }
    EXPECT_EQ(order, (std::vector<HWND>{grandchild, child, parent}));
    EXPECT_FALSE(IsWindow(child));
    EXPECT_FALSE(DestroyWindow(parent));
    EXPECT_EQ(Windows::Live(), 0u);
}

TEST_F(WindowsTest, PointsFollowTheParentsOnTheScreen) {
    const HWND parent = Windows::Create(DefWindowProcW, nullptr, 100, 50, 400, 300);
    const HWND child = Windows::Create(DefWindowProcW, parent, 10, 20, 40, 30);
    qelcore::geom::PointT<int> point{3, 4};
    qelui::utility::LocalToGlobal(child, point);
    // Each parent's offset is added: 3 + 10 + 100 is 113 and 4 + 20 + 50 is 74. Going back to the
    // parent takes off its own 100 and 50, which leaves 13 and 24.
    EXPECT_EQ(point, (qelcore::geom::PointT<int>{113, 74}));
    qelui::utility::GlobalToLocal(parent, point);
    EXPECT_EQ(point, (qelcore::geom::PointT<int>{13, 24}));
    RECT rect{};
    ASSERT_TRUE(GetWindowRect(child, &rect));
    EXPECT_EQ(rect.left, 110);
    // The bottom edge is the screen top 50 + 20 plus the height 30.
    EXPECT_EQ(rect.bottom, 100);
    // Returns the former parent. From here on the child is a top-level window that the parent's
    // destruction does not take along, so the test destroys it separately.
    EXPECT_EQ(SetParent(child, nullptr), parent);
    EXPECT_EQ(GetParent(child), nullptr);
    DestroyWindow(parent);
    DestroyWindow(child);
}

// Counts the size changes and then passes them to the base class, so the window's own handling
// still runs.
class SizeCounter : public qelui::ui::OS_Window {
public:
    void UI_SizeChanged(const qelcore::geom::RectT<float>& rect) override {
        ++changes;
        last = rect;
        OS_Window::UI_SizeChanged(rect);
    }
    int changes = 0;
    qelcore::geom::RectT<float> last;
};

TEST_F(WindowsTest, SetWindowPosReachesTheToolkitWindowsSizeChangeOncePerNewSize) {
    const boost::intrusive_ptr<SizeCounter> window(new SizeCounter);
    const HWND handle = window->GetPlatformWindow();
    ASSERT_TRUE(IsWindow(handle));
    EXPECT_EQ(qelui::ui::OS_Window::FromPlatformWindow(handle), window.get());
    // Keeps position, order and activation as they are, so that the size is the one thing the
    // calls below could change.
    constexpr UINT kKeepPlace = SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE;
    EXPECT_TRUE(SetWindowPos(handle, nullptr, 0, 0, 300, 200, kKeepPlace));
    EXPECT_EQ(window->changes, 1);
    EXPECT_EQ(window->last.width, 300);
    EXPECT_EQ(window->last.height, 200);
    SetWindowPos(handle, nullptr, 0, 0, 300, 200, kKeepPlace);
    // With SWP_NOSIZE the 310 is ignored. The call before it repeats the present size, so neither
    // of the two is reported.
    SetWindowPos(handle, nullptr, 0, 0, 310, 200, kKeepPlace | SWP_NOSIZE);
    EXPECT_EQ(window->changes, 1);
    EXPECT_EQ(SendMessageW(handle, WM_NCHITTEST, 0, 0), HTCLIENT);
}

TEST_F(WindowsTest, AToolkitWindowThatGoesDestroysItsNativeWindowAndADetachedOneStays) {
    HWND handle = nullptr;
    {
        // The toolkit object owns its native window: when the last reference ends with this scope,
        // the window is destroyed.
        const boost::intrusive_ptr<qelui::ui::OS_Window> window(new qelui::ui::OS_Window);
        handle = window->GetPlatformWindow();
    }
    EXPECT_FALSE(IsWindow(handle));
    const boost::intrusive_ptr<qelui::ui::OS_Window> detached(new qelui::ui::OS_Window);
    handle = detached->GetPlatformWindow();
    // Detaching cuts the link in both directions, so neither side finds the other. The native
    // window is then the test's to destroy.
    detached->UI_DetachOSWindow();
    EXPECT_EQ(detached->GetPlatformWindow(), nullptr);
    EXPECT_EQ(qelui::ui::OS_Window::FromPlatformWindow(handle), nullptr);
    EXPECT_TRUE(IsWindow(handle));
    DestroyWindow(handle);
}

TEST_F(WindowsTest, AContainerWithItsOwnWindowLivesUntilTheWindowIsDestroyed) {
    qelui::ui::UI_NodeWeakP weak;
    HWND handle = nullptr;
    {
        const boost::intrusive_ptr<qelui::ui::OS_ViewContainer> container(new qelui::ui::OS_ViewContainer(true));
        // A weak reference adds no count, so what keeps the container alive past this scope is its
        // native window.
        weak = container.get();
        handle = container->GetPlatformWindow();
    }
    ASSERT_FALSE(weak.expired());
    // Destroying the window releases the container, which nothing else holds.
    DestroyWindow(handle);
    EXPECT_TRUE(weak.expired());
}

TEST(KeyframeTheme, ColoursFollowTheBrightnessBetweenTheirKeysUnlessIndependent) {
    qelui::ui::KeyframeThemeEditor editor(385, 3);
    editor.SetColorKeyValue(7, 0.0f, {0, 0, 0.2f, 1, false});
    editor.SetColorKeyValue(7, 1.0f, {0, 0, 1.0f, 1, false});
    editor.SetBrightness(0.5f);
    // Halfway between the keys 0.2 and 1.0 lies 0.6, and 0.6 of 255 is 153.
    EXPECT_EQ(editor.GetColor(7), (qelui::glyphon::ColorRGBA{153, 153, 153, 255}));
    editor.SetBrightness(2.0f);
    // A brightness past the last key gives that key's colour; nothing is extrapolated.
    EXPECT_EQ(editor.GetColor(7).r, 255);
    // The way back, from a colour to its brightness. It is compared with a tolerance because the
    // channels are whole numbers.
    EXPECT_NEAR(editor.GetSourceBrightness(7, {153, 153, 153, 255}), 0.5f, 0.01f);
    editor.SetIndependent(7, true);
    editor.SetColor(7, {1, 2, 3, 4});
    EXPECT_EQ(editor.GetColor(7), (qelui::glyphon::ColorRGBA{1, 2, 3, 4}));
    editor.ClearColorKeyValue(7);
    editor.SetIndependent(7, false);
    // With its keys cleared the colour has nothing to follow, so the value set directly stays
    // although it is no longer independent.
    EXPECT_EQ(editor.GetColor(7), (qelui::glyphon::ColorRGBA{1, 2, 3, 4}));
}

TEST(KeyframeTheme, HsbGivesThePrimaryColours) {
    using qelui::glyphon::HSBtoRGB;
    EXPECT_EQ(HSBtoRGB(0, 1, 1, 1), (qelui::glyphon::ColorRGBA{255, 0, 0, 255}));
    EXPECT_EQ(HSBtoRGB(120, 1, 1, 1), (qelui::glyphon::ColorRGBA{0, 255, 0, 255}));
    // Half of 255 is 127.5, which is rounded up to 128. The alpha is passed on by itself and does
    // not darken the colour.
    EXPECT_EQ(HSBtoRGB(240, 1, 0.5f, 0), (qelui::glyphon::ColorRGBA{0, 0, 128, 0}));
    // Without saturation the hue has no effect, and a full turn of 360 is accepted as input.
    EXPECT_EQ(HSBtoRGB(360, 0, 0.5f, 1), (qelui::glyphon::ColorRGBA{128, 128, 128, 255}));
}

}  // namespace
