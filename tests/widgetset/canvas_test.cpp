// Canvases built by the host through CreateCanvas and driven through their windows.
#include "host_fixture.hpp"

#include <qelmorrinvesp/UI_VespViewHolder.h>

#include <brantel/sheet.hpp>

#include <qelui/controls/UI_Checkbox.h>
#include <qelui/controls/UI_ControlView.h>
#include <qelui/utility/WindowCoordinates.h>
#include <standin/testing/Testing.h>
#include <standin/testing/Toolkit.h>

#include <boost/numeric/conversion/converter_policies.hpp>

#include <cstring>
#include <stdexcept>
#include <string>

namespace widgetset_test {
namespace {

using standin::testing::Windows;

// Two check boxes, the first bound to a cell of the layout sheet, with a margin around them.
std::string CanvasText(const char* root = "panel") {
    // The cell starts as false, so a test that sees true knows that something set it. The root's
    // kind is the only part that varies; the identifiers are the ones control() looks up.
    return std::string("layout canvas_sample { interface: checked: false; view ") + root +
           "(name: 'Sample canvas') { column(identifier: 'column', margin: 10) {"
           " checkbox(identifier: 'first', name: 'First', bind: @checked);"
           " checkbox(identifier: 'second', name: 'Second');"
           " static_text(identifier: 'caption', name: 'A caption');"
           " } } }";
}

// Kept in a static because a window procedure is a plain function with no access to the fixture.
// SetUp() clears it, since tests run in one process share it.
std::vector<UINT>& HostMessages() {
    static std::vector<UINT> messages;
    return messages;
}
std::vector<POINT>& HostPoints() {
    static std::vector<POINT> points;
    return points;
}
// Both lists grow together, so entry i of HostPoints() belongs to entry i of HostMessages(). Every
// message is recorded, also those that creating or moving a window sends, so a test clears the
// lists just before the message it looks at.
LRESULT CALLBACK HostWindowProc(HWND, UINT message, WPARAM, LPARAM lParam) {
    HostMessages().push_back(message);
    HostPoints().push_back({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
    return 0;
}

// What a canvas creation handed back.
struct Canvas {
    HWND window = nullptr;
    brantel::sheet_t* layoutSheet = nullptr;
    brantel::name_t kind;
    brantel::dictionary_t parameters;
    qelui::ui::UI_Node* container = nullptr;

    // Needs a creation that succeeded: the container is dereferenced without a test, so assert on
    // the window first.
    qelmorrinvesp::QELCanvas& canvas() const { return *dynamic_cast<qelmorrinvesp::QELCanvas*>(container); }
    // The lookup gets the identifier alone and not this canvas, so it can't tell two live canvases
    // of the same text apart. A missing control throws, which ends the test with the identifier in
    // the message.
    qelui::ui::UI_Node& control(const char* identifier) const {
        qelui::ui::UI_Node* node = standin::testing::FindNode(identifier);
        if (!node) throw std::logic_error(std::string("no control ") + identifier);
        return *node;
    }
};

class CanvasTest : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        HostMessages().clear();
        HostPoints().clear();
        // The toolkit has to be set up before the widget set is initialized, as a host would do
        // it.
        HostSetsTheToolkitUp();
        mSet = &NewSet();
        // The function is wrapped in the widget set's own procedure type, so that the value holds
        // that type and not whatever the bare function would deduce to.
        mSet->Initialize(Dictionary({{"layout_cleanup_proc", Value(pilk::layout_cleanup_proc(&RecordCleanup))}}));
        // Taken last, so windows that the set-up itself may have made are part of the base count
        // and only canvases show up as a difference.
        mWindowsAtStart = Windows::Live();
    }
    void TearDown() override {
        // Runs before the base class shuts the widget sets down, so no canvas outlives the set
        // that made it. Many tests destroy their windows themselves, hence the IsWindow() test.
        for (HWND window : mCanvases)
            if (IsWindow(window)) DestroyWindow(window);
        HostTest::TearDown();
    }
    // Only a real window is kept for TearDown(). When CreateCanvas() throws, the exception passes
    // through and nothing is recorded.
    Canvas Create(const std::string& text, const brantel::dictionary_t& parameters = {}) {
        Canvas out;
        out.window = mSet->CreateCanvas(text.data(), static_cast<std::uint32_t>(text.size()), nullptr, parameters,
                                        &out.layoutSheet, &out.kind, &out.parameters, &out.container);
        if (out.window) mCanvases.push_back(out.window);
        return out;
    }

    pilk::ICanvasWidgetSet* mSet = nullptr;
    std::vector<HWND> mCanvases;
    std::size_t mWindowsAtStart = 0;
};

TEST_F(CanvasTest, EachRootKindGetsItsContainerWindowSheetAndKind) {
    struct Case {
        const char* root;
        bool dialog;
    };
    for (const Case c : {Case{"dialog", true}, Case{"panel", false}, Case{"surface", false}}) {
        SCOPED_TRACE(c.root);
        const Canvas canvas = Create(CanvasText(c.root));
        ASSERT_NE(canvas.window, nullptr);
        ASSERT_NE(canvas.layoutSheet, nullptr);
        EXPECT_EQ(std::string(canvas.kind.c_str()), c.root);
        // The arguments of the root view come back to the host as parameters, here the name
        // written in the layout text.
        EXPECT_EQ(canvas.parameters.find(brantel::name_t("name"))->second, Value(brantel::string_t("Sample canvas")));
        // Only the dialog root gets the dialog container; for the other two the cast has to give
        // null.
        EXPECT_EQ(dynamic_cast<qelui::ui::UI_DialogViewContainer*>(canvas.container) != nullptr, c.dialog);
        auto* container = dynamic_cast<qelui::ui::OS_Window*>(canvas.container);
        ASSERT_NE(container, nullptr);
        EXPECT_EQ(container->GetPlatformWindow(), canvas.window);
        EXPECT_EQ(container->UI_GetTitle(), L"Sample canvas");
        EXPECT_NE(canvas.canvas().GetDrawSupplier(), nullptr);
        EXPECT_EQ(canvas.layoutSheet->get(brantel::name_t("checked")), Value(false));
        // The layout placed the root: the window has the view's size.
        RECT rect{};
        ASSERT_TRUE(GetWindowRect(canvas.window, &rect));
        // The column has a margin of 10 on either side, 20 together, so a greater width shows that
        // the controls got room as well.
        EXPECT_GT(rect.right - rect.left, 20);
        EXPECT_EQ(canvas.canvas().GetLastSize(), std::make_pair(static_cast<std::int32_t>(rect.right - rect.left), static_cast<std::int32_t>(rect.bottom - rect.top)));
        // Each round ends with its window gone, so the next root kind starts without the previous
        // canvas.
        DestroyWindow(canvas.window);
    }
}

TEST_F(CanvasTest, DestroyingTheWindowReleasesTheViewAndCallsTheCleanUpOnce) {
    const Canvas canvas = Create(CanvasText());
    // Weak pointers are taken while the view lives; they are the means to see afterwards that the
    // nodes were really deleted and not just detached.
    const qelui::ui::UI_NodeWeakP checkbox(&canvas.control("first"));
    const qelui::ui::UI_NodeWeakP container(canvas.container);
    // Checked before the window goes, because it can't be asked for its properties afterwards.
    ASSERT_NE(GetPropA(canvas.window, qelmorrinvesp::kCanvasPropertyName), nullptr);
    DestroyWindow(canvas.window);
    EXPECT_TRUE(checkbox.expired());
    EXPECT_TRUE(container.expired());
    // Comparing the whole list checks the count and the handle in one step. The handle is used as
    // a plain value here, as its window no longer exists.
    EXPECT_EQ(Log().cleanups, (std::vector<HWND>{canvas.window}));
    EXPECT_EQ(Windows::Live(), mWindowsAtStart);
}

TEST_F(CanvasTest, NullKindAndParameterOutsAreAllowedAndTwoCanvasesOfOneTextAreIndependent) {
    const std::string text = CanvasText();
    brantel::sheet_t* sheetA = nullptr;
    brantel::sheet_t* sheetB = nullptr;
    qelui::ui::UI_Node* containerA = nullptr;
    qelui::ui::UI_Node* containerB = nullptr;
    // Called directly and not through Create(), which passes an address for every out parameter.
    const HWND a = mSet->CreateCanvas(text.data(), static_cast<std::uint32_t>(text.size()), nullptr, {}, &sheetA,
                                      nullptr, nullptr, &containerA);
    const HWND b = mSet->CreateCanvas(text.data(), static_cast<std::uint32_t>(text.size()), nullptr, {}, &sheetB,
                                      nullptr, nullptr, &containerB);
    // Stored before the assertions, so that TearDown() destroys both windows even if one of them
    // ends the test early. A null handle does no harm there, as IsWindow() answers false for it.
    mCanvases = {a, b};
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_NE(sheetA, sheetB);
    // The cell is changed in one sheet and read in the other: a sheet shared between the canvases,
    // or state kept per layout text, would show true in both.
    sheetA->set(brantel::name_t("checked"), Value(true));
    sheetA->update();
    EXPECT_EQ(sheetB->get(brantel::name_t("checked")), Value(false));
    DestroyWindow(a);
    // Sheet B is read once more after the first window is gone, to show that its lifetime does not
    // hang on canvas A.
    EXPECT_EQ(sheetB->get(brantel::name_t("checked")), Value(false));
}

TEST_F(CanvasTest, TheTextIsReadUpToItsSizeAndANullTextIsEmpty) {
    // A text longer than its size: only the size is read (here: the layout without the junk).
    const std::string text = CanvasText() + "this is not part of the layout";
    Canvas canvas;
    // The size passed is that of the layout alone, so the characters after it are in memory but
    // outside what the call may read.
    canvas.window = mSet->CreateCanvas(text.data(), static_cast<std::uint32_t>(CanvasText().size()), nullptr, {},
                                       &canvas.layoutSheet, nullptr, nullptr, &canvas.container);
    mCanvases.push_back(canvas.window);
    EXPECT_NE(canvas.window, nullptr);
    // A text with a NUL inside its size is read whole, and the NUL is the parser's to judge.
    std::string withNul = CanvasText();
    // The explicit length of 1 matters: std::string("\0") would be empty and insert nothing. The
    // NUL lands just before the last closing brace.
    withNul.insert(withNul.size() - 1, std::string("\0", 1));
    EXPECT_ANY_THROW(Create(withNul));
    // A null text with a size is a caller error: an assertion, then an empty text.
    brantel::sheet_t* sheet = nullptr;
    qelui::ui::UI_Node* container = nullptr;
    // The two calls are compared with each other and not with a fixed message, so the test holds
    // whatever the parser says about an empty text.
    std::string nullOutcome, emptyOutcome;
    try {
        mSet->CreateCanvas(nullptr, 40, nullptr, {}, &sheet, nullptr, nullptr, &container);
    } catch (const std::exception& e) {
        nullOutcome = e.what();
    }
    // Taken between the two calls, so the single assertion can't come from the call with the empty
    // text.
    const auto assertions = standin::testing::TakeAssertions();
    ASSERT_EQ(assertions.size(), 1u);
    EXPECT_EQ(assertions[0].function, "qelmorrinvesp::HastelVespCanvasCreate");
    EXPECT_EQ(assertions[0].expression, "inExpression || inExpressionSize == 0");
    try {
        mSet->CreateCanvas("", 0, nullptr, {}, &sheet, nullptr, nullptr, &container);
    } catch (const std::exception& e) {
        emptyOutcome = e.what();
    }
    EXPECT_EQ(nullOutcome, emptyOutcome);
    // The one extra window is the first canvas of this test; neither the text with the NUL nor the
    // two empty ones left a window behind.
    EXPECT_EQ(Windows::Live(), mWindowsAtStart + 1);
}

TEST_F(CanvasTest, ALayoutThatBuildsNoRootGivesNoWindowAndLeavesNothing) {
    const auto nodesBefore = standin::testing::LiveNodes().size();
    brantel::sheet_t* sheet = nullptr;
    // Starts with a recognisable name, so the check below can tell an out parameter that was left
    // alone from one that was reset to an empty name.
    brantel::name_t kind("untouched");
    qelui::ui::UI_Node* container = nullptr;
    // Nothing to build: the layout engine may refuse the empty view; either way no canvas.
    const std::string text = "layout nothing { view panel(condition: false); }";
    HWND window = nullptr;
    // Both a null result and an exception are accepted. If it throws, the assignment never happens
    // and window keeps its null, so one set of checks serves both cases.
    try {
        window = mSet->CreateCanvas(text.data(), static_cast<std::uint32_t>(text.size()), nullptr, {}, &sheet, &kind,
                                    nullptr, &container);
    } catch (const std::exception&) {
    }
    EXPECT_EQ(window, nullptr);
    EXPECT_EQ(sheet, nullptr);
    EXPECT_EQ(container, nullptr);
    EXPECT_EQ(std::string(kind.c_str()), "untouched");
    EXPECT_EQ(Windows::Live(), mWindowsAtStart);
    EXPECT_EQ(standin::testing::LiveNodes().size(), nodesBefore);
    standin::testing::TakeAssertions();  // what the facade reports of a build without a root
}

TEST_F(CanvasTest, RestoredLayoutStateShowsAtOnce) {
    // The layout text starts the cell as false and the state passed in overrides it. The test
    // makes no update() call of its own, so the check box must already show the restored value
    // when CreateCanvas() returns.
    const Canvas canvas = Create(CanvasText(), Dictionary({{"layout_state", Value(Dictionary({{"checked", Value(true)}}))}}));
    ASSERT_NE(canvas.window, nullptr);
    EXPECT_EQ(canvas.layoutSheet->get(brantel::name_t("checked")), Value(true));
    EXPECT_EQ(dynamic_cast<qelui::controls::UI_Checkbox&>(canvas.control("first")).GetValue(),
              qelui::controls::kCheckboxChecked);
}

TEST_F(CanvasTest, AFailureAfterTheBuildLeavesNeitherViewNorWindowAndTheHostGetsTheError) {
    // Counted after SetUp(), so nodes that belong to the toolkit itself are not taken for
    // leftovers of the failed canvas.
    const auto nodesBefore = standin::testing::LiveNodes().size();
    // A layout-state pair naming a cell the layout sheet lacks fails after the hook is in place.
    brantel::sheet_t* sheet = nullptr;
    qelui::ui::UI_Node* container = nullptr;
    const std::string text = CanvasText();
    // A marker that is no real handle: since the call throws, nothing is assigned and the value
    // must still be there afterwards.
    HWND window = reinterpret_cast<HWND>(1);
    EXPECT_ANY_THROW(window = mSet->CreateCanvas(
                         text.data(), static_cast<std::uint32_t>(text.size()), nullptr,
                         Dictionary({{"layout_state", Value(Dictionary({{"no_such_cell", Value(1.0)}}))}}), &sheet,
                         nullptr, nullptr, &container));
    EXPECT_EQ(window, reinterpret_cast<HWND>(1));
    EXPECT_EQ(Windows::Live(), mWindowsAtStart);
    EXPECT_EQ(standin::testing::LiveNodes().size(), nodesBefore);
    EXPECT_TRUE(Log().cleanups.empty());  // the host never knew the window
    // A layout that does not parse: the same.
    EXPECT_ANY_THROW(Create("layout broken { view panel() { checkbox(name: } }"));
    EXPECT_EQ(Windows::Live(), mWindowsAtStart);
    EXPECT_EQ(standin::testing::LiveNodes().size(), nodesBefore);
}

TEST_F(CanvasTest, HitTestsAnswerTransparentClientOrTheWindowsOwnAnswer) {
    const Canvas canvas = Create(CanvasText(), Dictionary({{"supports_hittest", Value(true)}}));
    SetWindowPos(canvas.window, nullptr, 100, 200, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    // WM_NCHITTEST carries screen coordinates, so the centre of the control is first taken within
    // the window and then moved to the screen by LocalToGlobal(), which changes the point in
    // place.
    const auto screenLParam = [&](qelui::ui::UI_Node& node) {
        const auto rect = node.UI_GetGlobalRectF();
        qelcore::geom::PointT<int> point{static_cast<int>(rect.left + rect.width / 2), static_cast<int>(rect.top + rect.height / 2)};
        qelui::utility::LocalToGlobal(canvas.window, point);
        return MAKELPARAM(point.x, point.y);
    };
    qelui::ui::UI_Node& first = canvas.control("first");
    const LPARAM overFirst = screenLParam(first);
    // The window's corner is at 100, 200 and the margin is 10 wide, so 2 pixels in from both edges
    // no control is hit.
    const LPARAM emptyArea = MAKELPARAM(100 + 2, 200 + 2);  // inside the margin
    EXPECT_EQ(SendMessageW(canvas.window, WM_NCHITTEST, 0, emptyArea), HTTRANSPARENT);
    EXPECT_EQ(SendMessageW(canvas.window, WM_NCHITTEST, 0, overFirst), HTCLIENT);
    // The same point is asked again: the control has not moved, so only its enabled state can
    // change the answer from client to transparent.
    first.UI_SetEnabled(false);
    EXPECT_EQ(SendMessageW(canvas.window, WM_NCHITTEST, 0, overFirst), HTTRANSPARENT);
    canvas.canvas().SetHitTest(false);
    EXPECT_EQ(SendMessageW(canvas.window, WM_NCHITTEST, 0, emptyArea), HTCLIENT);  // the window's own answer

    // Given as a number, "supports_hittest" is no bool: hit testing stays off.
    const Canvas numbered = Create(CanvasText(), Dictionary({{"supports_hittest", Value(1.0)},
                                                             {"resource-directory", Value(2.0)}}));
    ASSERT_NE(numbered.window, nullptr);
    EXPECT_FALSE(numbered.canvas().GetHitTest());
    // With hit testing on, a point in the margin answered HTTRANSPARENT above; HTCLIENT here shows
    // in behaviour what GetHitTest() says.
    EXPECT_EQ(SendMessageW(numbered.window, WM_NCHITTEST, 0, MAKELPARAM(2, 2)), HTCLIENT);
}

TEST_F(CanvasTest, ClicksGoToTheParentInItsCoordinatesWhenTheCanvasHandledThem) {
    // The host window is not in mCanvases, so this test has to destroy it itself at the end.
    const HWND host = Windows::Create(HostWindowProc, nullptr, 50, 60, 800, 600);
    const Canvas canvas = Create(CanvasText());
    // The parent is set first, because the position that follows is meant relative to it.
    SetParent(canvas.window, host);
    SetWindowPos(canvas.window, nullptr, 30, 40, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    for (UINT message : {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_RBUTTONDBLCLK, WM_MBUTTONUP}) {
        SCOPED_TRACE(message);
        // Cleared in every round, so what the moves above or the previous click sent is not
        // counted and exactly one message is expected.
        HostMessages().clear();
        HostPoints().clear();
        SendMessageW(canvas.window, message, 0, MAKELPARAM(5, 6));
        ASSERT_EQ(HostMessages(), (std::vector<UINT>{message}));
        // The canvas lies at 30, 40 in its parent and the click at 5, 6 in the canvas, which makes
        // 35, 46. The host's own place on the screen, 50, 60, must not enter: screen coordinates
        // would give 85, 106.
        EXPECT_EQ(HostPoints()[0].x, 35);
        EXPECT_EQ(HostPoints()[0].y, 46);
    }
    // The canvas's dispatch declines: 0, and nothing reaches the parent.
    HostMessages().clear();
    Windows::SetDispatchAnswer(false);
    EXPECT_EQ(SendMessageW(canvas.window, WM_LBUTTONDOWN, 0, MAKELPARAM(5, 6)), 0);
    EXPECT_TRUE(HostMessages().empty());
    Windows::SetDispatchAnswer(true);
    // Without a parent the click goes only to the window's own procedure.
    SetParent(canvas.window, nullptr);
    EXPECT_EQ(SendMessageW(canvas.window, WM_LBUTTONDOWN, 0, MAKELPARAM(5, 6)), 0);
    EXPECT_TRUE(HostMessages().empty());
    DestroyWindow(canvas.window);
    // Being moved between parents must not make the clean-up procedure run a second time.
    EXPECT_EQ(Log().cleanups.size(), 1u);
    DestroyWindow(host);
}

TEST_F(CanvasTest, TabAndShiftTabMoveTheFocusAndOtherModifiersGoToTheToolkit) {
    const Canvas canvas = Create(CanvasText());
    qelui::ui::UI_Node& first = canvas.control("first");
    qelui::ui::UI_Node& second = canvas.control("second");
    // Each step below starts from where the previous one left the focus, so the first position has
    // to be certain: first, second, first, second, first, and then no move.
    ASSERT_TRUE(first.UI_GainKeyboardFocus(0));
    auto* window = dynamic_cast<qelui::ui::OS_Window*>(canvas.container);
    // The event goes in at the container window and not at a control, so finding the next control
    // is left to the window's own handling. Each call builds a new event, so nothing carries over
    // from the last one.
    const auto tab = [&](unsigned modifiers) {
        qelui::ui::KeyboardEvent down(qelui::ui::KeyboardEvent::kKeyDown, qelui::ui::kKeyTab, 0, modifiers);
        window->UI_DispatchEvent(&down);
    };
    tab(0);
    EXPECT_TRUE(second.UI_HasKeyboardFocus());
    tab(0x02);
    EXPECT_TRUE(first.UI_HasKeyboardFocus());
    tab(0x08);  // the further flag does not count
    EXPECT_TRUE(second.UI_HasKeyboardFocus());
    // Flag 0x02 still reverses the direction when 0x08 is set with it, so the flags are tested one
    // by one and not compared as a whole value.
    tab(0x02 | 0x08);
    EXPECT_TRUE(first.UI_HasKeyboardFocus());
    tab(0x01);  // Control+Tab is the toolkit's
    EXPECT_TRUE(first.UI_HasKeyboardFocus());
    standin::testing::Focus::Take();
}

TEST_F(CanvasTest, TheContainerTakesTheFocusOrHandsItToTheViewsFocusNode) {
    const Canvas canvas = Create(CanvasText());
    EXPECT_TRUE(canvas.container->UI_WantsKeyboardFocus());
    // With this off the container can't keep the focus for itself, which is what sends the later
    // request on to the recorded node.
    canvas.canvas().SetWantsFocus(false);
    EXPECT_FALSE(canvas.container->UI_WantsKeyboardFocus());
    // Declined by the toolkit (it does not want the focus itself): the view's recorded node.
    qelmorrinvesp::UI_VespViewHolder& holder = canvas.canvas().GetRoot()->GetVespViewHolder();
    holder.SetFocusedNode(&canvas.control("second"));
    EXPECT_TRUE(canvas.container->UI_GainKeyboardFocus(0));
    EXPECT_TRUE(canvas.control("second").UI_HasKeyboardFocus());
    // The result tells whether the focus changed hands, so a repeated request answers false
    // although the focus is where it should be.
    EXPECT_FALSE(canvas.container->UI_GainKeyboardFocus(0));  // it has the focus already
    const auto focus = standin::testing::Focus::Take();
    // Has to end the test on an empty list, because back() needs an element.
    ASSERT_FALSE(focus.empty());
    EXPECT_EQ(focus.back().reason, 3);
}

TEST_F(CanvasTest, AResizeSolvesOnceAndTheSameSizeNotAgain) {
    const Canvas canvas = Create(CanvasText());
    qelui::ui::UI_Node& first = canvas.control("first");
    // The control's place at the first size is the reference: a wider or higher window does not
    // move it, so it can be compared again after the last layout.
    const qelcore::geom::RectT<float> placed = first.UI_GetLocalRectF();
    RECT before{};
    GetWindowRect(canvas.window, &before);
    const int width = before.right - before.left + 200;
    const int height = before.bottom - before.top + 100;
    SetWindowPos(canvas.window, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_EQ(canvas.canvas().GetLastSize(), std::make_pair(width, height));
    RECT after{};
    GetWindowRect(canvas.window, &after);
    EXPECT_EQ(after.right - after.left, width);
    EXPECT_EQ(after.bottom - after.top, height);
    // The same size again does not lay the view out: a change made to a control stays.
    first.UI_SetLocalRectF({1, 1, 1, 1});
    SetWindowPos(canvas.window, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // The fraction is cut off before the sizes are compared, so a width of 300.75 counts as 300
    // and is the same size as before.
    canvas.canvas().SolveLayoutForSize({0, 0, static_cast<float>(width) + 0.75f, static_cast<float>(height)});
    EXPECT_EQ(first.UI_GetLocalRectF().width, 1);
    // A new size lays it out again, and the window follows the size the layout placed.
    canvas.canvas().SolveLayoutForSize({0, 0, static_cast<float>(width + 10), static_cast<float>(height)});
    EXPECT_EQ(first.UI_GetLocalRectF(), placed);
    EXPECT_EQ(canvas.canvas().GetLastSize(), std::make_pair(width + 10, height));
    // 2147483648 is one more than the largest 32-bit integer, so the conversion has to throw
    // instead of wrapping around to a negative width.
    EXPECT_THROW(canvas.canvas().SolveLayoutForSize({0, 0, 2147483648.0f, 10}), boost::numeric::positive_overflow);
    // This value is the lowest 32-bit integer itself and is still expected to be refused: in
    // float, one less than it rounds back to the same number, so a bound set one below can't tell
    // the two apart.
    EXPECT_THROW(canvas.canvas().SolveLayoutForSize({0, 0, 10, -2147483648.0f}), boost::numeric::negative_overflow);
}

// The data pointer has to be a NUL-terminated string. For the name logo and the data "data" the
// bytes are those of logo:data, without a NUL at the end.
brantel::vector<unsigned char> ProvideResource(brantel::name_t name, void* data) {
    const std::string text = std::string(name.c_str()) + ":" + static_cast<const char*>(data);
    return brantel::vector<unsigned char>(text.begin(), text.end());
}

TEST_F(CanvasTest, TheNotifierIsCalledWithItsData) {
    static const char kProviderData[] = "data";
    // Only the address matters: it is handed over with the notifier and must come back unchanged
    // with the action. The number is never read.
    int notifierData = 0;
    const std::string text =
        "layout actions { view panel() { button(identifier: 'go', name: 'Go', action: @go, value: 5); } }";
    // The pointers are cast to void* first, so that the values hold exactly that type; Value()
    // would otherwise store an int* or a char*. The const_cast is needed for the same reason, and
    // ProvideResource() only reads through the pointer.
    const Canvas canvas = Create(text, Dictionary({{"button_notifier", Value(pilk::button_notifier_t(&RecordAction))},
                                                   {"button_notifier_data", Value(static_cast<void*>(&notifierData))},
                                                   {"resource_provider", Value(brantel::pilk_canvas::resource_provider_t(&ProvideResource))},
                                                   {"resource_provider_data", Value(static_cast<void*>(const_cast<char*>(kProviderData)))}}));
    ASSERT_NE(canvas.window, nullptr);
    ASSERT_TRUE(standin::testing::Events::Click(canvas.control("go")));
    // Must be exactly one entry before index 0 is read. RecordAction() fills both lists in one
    // call, so index 0 of actionData belongs to the same click.
    ASSERT_EQ(Log().actions.size(), 1u);
    EXPECT_EQ(Log().actions[0].first, "go");
    // The 5 in the layout text arrives as a double, so it is compared with 5.0 and not with an
    // integer.
    EXPECT_EQ(Log().actions[0].second, Value(5.0));
    EXPECT_EQ(Log().actionData[0], &notifierData);
}

} // namespace
} // namespace widgetset_test
