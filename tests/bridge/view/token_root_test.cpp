// The factory token's sheet search and focus, view roots, and the host-supplied adapters.

#include "view_fixture.hpp"
#include "messages.hpp"

#include <qelmorrinvesp/UI_ControlFactory.h>
#include <qelmorrinvesp/UI_VespViewHolder.h>

#include <gmock/gmock.h>

#include <map>
#include <sstream>

namespace bridge_test {
namespace {

using namespace qelmorrinvesp;
using brantel::name_t;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

using TokenAndRoot = ViewFixture;

// Checks what a build hands to host adapters and how a view gets its root. A small view is built
// through the fixture, then the token, the root or an adapter is driven directly, or the recorder
// is read for what the build asked of the host. The recorder's counters run on from the build, so
// a test about a later step resets them first. The host is asked for a root while the view is
// being built, so a switch such as offerRoots has to be set before Build.
TEST_F(TokenAndRoot, FindSheetTriesTheLayoutSheetThenTheFurtherSheetsAndElseGivesTheLastTried) {
    Build("sheet s { interface: m: 1; }", "layout l { view surface() {} }");
    FactoryToken token = Token();
    const auto layout = token.mLayoutSheet;
    const auto first = ReadingSheet("sheet a { interface: x: 1; }", "sheet");
    const auto second = ReadingSheet("sheet b { interface: x: 2; y: 3; }", "sheet");
    // No further sheet is attached yet, so the layout sheet is also the last one tried and comes
    // back although it holds no m.
    EXPECT_EQ(token.FindSheet(name_t("m")), layout);  // the model sheet is never a candidate
    token.mOtherSheets.push_back(first);
    token.mOtherSheets.push_back(second);
    // Both further sheets declare x, so the order of the two push_back calls decides for first.
    // Only second declares y. Neither declares 'none' or 'os', so the search ends at second.
    const struct {
        const char* cell;
        std::shared_ptr<brantel::sheet_t> sheet;
    } cases[] = {{"x", first}, {"y", second}, {"none", second}, {"os", second}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cell);
        EXPECT_EQ(token.FindSheet(name_t(c.cell)), c.sheet);
    }
}

TEST_F(TokenAndRoot, TheFirstFocusNodeSetThroughATokenGetsTheInitialFocus) {
    Build("sheet s {}", "layout l { view surface() {} }");
    boost::intrusive_ptr<qelui::ui::UI_Node> a(new qelui::ui::UI_Node()), b(new qelui::ui::UI_Node());
    Token().SetFocusedNode(a);
    // The later request must not displace a. The choice is read back from the view, not from a
    // token.
    Token().SetFocusedNode(b);
    EXPECT_EQ(Manager().GetView(L"view")->GetNodeWithInitialFocus(), a);
}

TEST_F(TokenAndRoot, RootsRaiseTheSizeToTheirMinimumAndNameTheirDefaultTheme) {
    UI_QELVespRoot* root = Build("sheet s {}", "layout l { view surface() {} }");
    root->SetMinWidth(300);
    // The width 100 lies under the minimum of 300 and is raised to it; the height has no minimum
    // set here and stays 50. In the next call 400 is already above the minimum and is kept.
    EXPECT_EQ(root->VESPAdjust(brantel::vesp_t::evaluate_nested, 100, 50, true), (std::pair<int, int>{300, 50}));
    EXPECT_EQ(root->VESPAdjust(brantel::vesp_t::evaluate_nested, 400, 50, false), (std::pair<int, int>{400, 50}));
    const FactoryToken token = Token();
    const struct {
        const char* name;
        const char* theme;
    } cases[] = {{"dialog", "dialog"}, {"panel", "panel"}, {"subview", "panel"}, {"popup", ""}};
    for (const auto& c : cases) EXPECT_EQ(RecordingRoot(c.name, token, nullptr).GetDefaultLayoutTheme(), name_t(c.theme));
    EXPECT_EQ(root->GetParentDialog(), nullptr);
}

TEST_F(TokenAndRoot, AViewUnderNeitherNodeNorWindowTakesNoInitialFocus) {
    const char* const layout = "layout l { view surface() { leaf(identifier: 'f'); } }";
    Build("sheet s {}", layout);
    auto* control = static_cast<qelui::controls::UI_ControlView*>(Control(L"f").get());
    // The control asks for focus and is the node set through the token, so neither can be the
    // reason that it ends up without focus.
    control->SetWantsKeyboardFocus(true);
    Token().SetFocusedNode(control);
    Manager().GetView(L"view")->SetInitialFocus();
    EXPECT_FALSE(control->UI_HasKeyboardFocus());
}

TEST_F(TokenAndRoot, TheFirstHostAdapterOfAViewThatOffersARootMakesItTheRoot) {
    UI_QELVespRoot* root = Build("sheet s {}", "layout l { view surface() { leaf(); leaf(); } }");
    ASSERT_NE(root, nullptr);
    // Three host adapters are built, but the surface supplies the root, so the two leaves are not
    // asked for one.
    EXPECT_EQ(recorder.rootRequests, 1);
    EXPECT_EQ(root, recorder.roots.front().get());
}

TEST_F(TokenAndRoot, AHostAdapterThatOffersNoRootIsReportedAndTheNextOneIsAskedAgain) {
    recorder.offerRoots = false;
    UI_QELVespRoot* root = Build("sheet s {}", "layout l { view surface() { leaf(); } }");
    EXPECT_EQ(root, nullptr);
    // One request for the surface and one for the leaf: with no root gained from the first, the
    // second is asked too. Each refusal adds one report, and the build still returns, with a null
    // root.
    EXPECT_EQ(recorder.rootRequests, 2);
    const std::vector<standin::testing::AssertionEntry> reports = standin::testing::TakeAssertions();
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].expression, "qelvespRoot != 0");
    EXPECT_EQ(reports[0].function, "qelmorrinvesp::QEL_ClientWidgetAdapterFactory");
}

TEST_F(TokenAndRoot, HostAdaptersTakeTableKeywordsAndTwoOfOneIdentifierKeepTheFirstControl) {
    Build("sheet s {}", "layout l { view surface() { button(identifier: 'same', width: 5, height: 5, leaf: true);"
                        " leaf(identifier: 'same', width: 5, height: 5, leaf: true); } }");
    EXPECT_THAT(recorder.keywords, ElementsAre("surface", "button", "leaf"));
    ASSERT_EQ(recorder.live.count(L"same"), 1u);  // the recorder keeps the last one of the name
    // The recorder's entry is the leaf, built last, so a different pointer here shows that the
    // view's lookup kept the button's control.
    EXPECT_NE(Control(L"same"), &recorder.live.at(L"same")->control());
    // Losing the identifier does not take the leaf out of the layout: it is still placed once.
    EXPECT_EQ(recorder.live.at(L"same")->places, 1);
}

TEST_F(TokenAndRoot, AHostAdaptersKeyHandlerGoesUnderTheNearestHostAdapterAboveIt) {
    Build("sheet s {}", R"(layout l { view surface(identifier: 'top') {
        outer(identifier: 'direct') { leaf(identifier: 'inner'); }
        outer(identifier: 'apart') { row() { leaf(identifier: 'loose'); } } } })");
    // Offering a key to every handler finds only the top-level ones by their node.
    std::map<std::wstring, int> asked;
    // The build may itself have asked the adapters whether they are containers; zeroing the counts
    // leaves just the requests made by the dispatch below.
    for (auto& entry : recorder.live) entry.second->containerRequests = 0;
    brantel::keyboard_t::get().dispatch(13, true, brantel::modifiers_t{},
                                        brantel::any_regular_t(static_cast<qelui::ui::UI_Node*>(nullptr)));
    for (auto& entry : recorder.live) asked[entry.first] = entry.second->containerRequests;
    EXPECT_GT(asked[L"top"], 0);
    // These three hang under another host adapter's handler: 'direct' and 'apart' under 'top',
    // 'inner' under 'direct'.
    EXPECT_EQ(asked[L"direct"], 0);
    EXPECT_EQ(asked[L"inner"], 0);
    EXPECT_EQ(asked[L"apart"], 0);
    // A row gives its node no key position: the leaf inside it is a top-level handler.
    EXPECT_GT(asked[L"loose"], 0);
}

TEST_F(TokenAndRoot, TheBaseHostAdapterNamesNoNodeIsAContainerAndOffersNoRoot) {
    Build("sheet s {}", "layout l { view surface() {} }");
    UI_QELClientWidgetVespAdapter adapter({}, WidgetNode(), Token());
    EXPECT_TRUE(adapter.GetIsContainer());
    EXPECT_EQ(adapter.GetQELVespRoot(), nullptr);
    // The handler still holds a value of type UI_Node*, just a null one, so the cast has to name
    // exactly that type.
    EXPECT_EQ(adapter.underlying_handler().cast<qelui::ui::UI_Node*>(), nullptr);
    EXPECT_FALSE(adapter.handle_key(13, true, brantel::modifiers_t{}));
}

TEST_F(TokenAndRoot, ASubViewSharesTheModelAndKeepsItsRootElementFromTheHost) {
    Build("sheet s { interface: m: 1; }", "layout l { view surface() {} }");
    // Building the enclosing view recorded its surface; clearing that makes the final check speak
    // for the sub-view alone.
    recorder.keywords.clear();
    const FactoryToken enclosing = Token();
    UI_Vesp& sub = Facade(L"sub");
    // The outermost element is a row, which brings no root, so the sub-view still has none when
    // the leaf is reached.
    std::istringstream text("layout s { view row() { leaf(); } }");
    // The host is not asked while the sub-view has no root, so "leaf" meets the table.
    EXPECT_THAT(test::message_of<std::runtime_error>([&] { sub.ParseSubviewVespScript(text, enclosing); }),
                HasSubstr("leaf is not a control name"));
    EXPECT_THAT(recorder.keywords, ::testing::IsEmpty());
}

} // namespace
} // namespace bridge_test
