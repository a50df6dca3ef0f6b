// One built view's holder: controls, focus, embedded-layout prefixes, roots, the visible
// change queue and theme changes.

#include "view_fixture.hpp"

#include <qelmorrinvesp/UI_VespViewHolder.h>

#include <qelui/ui/Theme.h>

#include <gmock/gmock.h>

#include <string>

namespace bridge_test {
namespace {

using namespace qelmorrinvesp;
using ::testing::ElementsAre;
using NodeP = boost::intrusive_ptr<qelui::ui::UI_Node>;

// A holder of its own, under a root behaviour of its own.
class ViewHolder : public standin::testing::PlatformTest {
protected:
    // Each call builds a new holder and destroys the one before it, so a reference from an earlier
    // call is dead afterwards. All holders of a test share the behaviour root.
    UI_VespViewHolder& Holder(qelui::ui::UI_Node* parent = nullptr) {
        holder_ = std::make_unique<UI_VespViewHolder>(L"v", ReadingSheet(), ReadingSheet(), nullptr, L"", root, parent,
                                                      nullptr, qelcore::utility::ImmutableString());
        return *holder_;
    }
    // The holder goes first, while the platform that the base fixture provides is still up; the
    // base TearDown must come last.
    void TearDown() override {
        holder_.reset();
        PlatformTest::TearDown();
    }
    // Tests call root() to run what the holder has hooked into it. It is declared before holder_,
    // so it is destroyed after it.
    brantel::behavior_t root{false};

private:
    std::unique_ptr<UI_VespViewHolder> holder_;
};

// Counts the measures of the view's engine.
struct counting_placeable {
    // Serves as a count of layout passes: measure leaves the extents alone and only adds one, and
    // place does nothing.
    int measures = 0;
    void measure(brantel::extents_t&) { ++measures; }
    void place(const brantel::place_data_t&) {}
};

TEST_F(ViewHolder, ControlsKeepTheirFirstNodeAndTheTopLevelParentStandsForTheView) {
    NodeP parent(new qelui::ui::UI_Container()), a(new qelui::ui::UI_Node()), b(new qelui::ui::UI_Node());
    UI_VespViewHolder& holder = Holder(parent.get());
    // L"v" is the identifier the holder was made with, not one inserted as a control, and it finds
    // the parent node given to the constructor.
    EXPECT_EQ(holder.GetControl(L"v"), parent);
    holder.InsertControl(L"x", a);
    holder.InsertControl(L"x", b);
    // A repeated identifier does not replace the entry: a stays and b is dropped.
    EXPECT_EQ(holder.GetControl(L"x"), a);
    EXPECT_EQ(holder.GetControl(L"y"), nullptr);
    // The whole sequence, with its repeated insertion and its look-up of an unknown identifier,
    // leaves a single report.
    ASSERT_EQ(standin::testing::TakeAssertions().size(), 1u);
}

TEST_F(ViewHolder, TheFirstFixedFocusWinsAndAFallbackGivesWayOnce) {
    NodeP a(new qelui::ui::UI_Node()), b(new qelui::ui::UI_Node()), c(new qelui::ui::UI_Node());
    UI_VespViewHolder& defaults = Holder();
    // The flag true marks a as a fallback. The first call with false replaces it by b, and c then
    // finds a fixed choice and changes nothing.
    defaults.SetFocusedNodeDefault(a, true);
    defaults.SetFocusedNodeDefault(b, false);
    defaults.SetFocusedNodeDefault(c, false);
    EXPECT_EQ(defaults.GetFocusedNode(), b);
    // This destroys the holder behind defaults, which must not be used any more below.
    UI_VespViewHolder& fixed = Holder();
    fixed.SetFocusedNode(a);
    fixed.SetFocusedNode(b);
    // SetFocusedNode has no fallback form: the first node set stays.
    EXPECT_EQ(fixed.GetFocusedNode(), a);
}

TEST_F(ViewHolder, EmbeddedLayoutPrefixesStackAndTheFirstEntryStays) {
    UI_VespViewHolder& holder = Holder();
    std::vector<std::wstring> seen;
    holder.AppendToChildrenLayoutIdentifier(L"P");
    seen.push_back(holder.GetChildrenLayoutIdentifier());
    holder.AppendToChildrenLayoutIdentifier(L"Q");
    seen.push_back(holder.GetChildrenLayoutIdentifier());
    // Three restores meet two appended prefixes. The first goes back from P_Q to P, the second to
    // the empty string, and the third has nothing left to undo and must do no harm.
    for (int i = 0; i < 3; ++i) holder.RestorePreviousChildrenLayoutIdentifier();
    seen.push_back(holder.GetChildrenLayoutIdentifier());
    EXPECT_THAT(seen, ElementsAre(L"P", L"P_Q", L""));
}

TEST_F(ViewHolder, TheQueueLaysTheViewOutOnlyWithPendingChangesInHideRelayoutShowOrder) {
    UI_VespViewHolder& holder = Holder();
    counting_placeable counter;
    brantel::poly<brantel::placeable> placeable(&counter);
    holder.GetVespEngine().add_placeable({}, brantel::layout_attributes_t(), false, placeable);
    // With both queues empty and nothing forced, running the root does not measure the view.
    root();
    EXPECT_EQ(counter.measures, 0);

    std::vector<std::string> order;
    brantel::visible_change_queue_t& queue = holder.GetVisibleChangeQueue();
    // Each callback notes how many measures had happened when it ran, which shows the order: hide
    // sees 0, so it came before the layout, and show sees 1, so it came after.
    queue.hide_queue().insert([&] { order.push_back("hide " + std::to_string(counter.measures)); });
    queue.show_queue().insert([&] { order.push_back("show " + std::to_string(counter.measures)); });
    root();
    EXPECT_THAT(order, ElementsAre("hide 0", "show 1"));
    root();  // the one-shot queues emptied themselves
    EXPECT_EQ(counter.measures, 1);
    // force_m asks for a layout without any queued callback. The run takes the count from 1 to 2
    // and clears the flag, so the request holds for one run.
    queue.force_m = true;
    root();
    EXPECT_EQ(counter.measures, 2);
    EXPECT_FALSE(queue.force_m);
}

TEST_F(ViewHolder, RootsAreSetOnceAndGiveTheViewItsDefaultTheme) {
    UI_VespViewHolder& holder = Holder();
    EXPECT_EQ(holder.GetRootContainer(), nullptr);
    FactoryToken token(holder.GetMorrinSheet(), holder.GetLayoutSheet(), holder, L"");
    RecordingRoot first("dialog", token, nullptr), second("panel", token, nullptr);
    // The first root stays and names the theme, "dialog"; the second is refused with a report
    // instead of an exception.
    holder.SetQELVespRoot(&first);
    holder.SetQELVespRoot(&second);
    EXPECT_EQ(holder.GetQELVespRoot(), &first);
    EXPECT_EQ(holder.GetLayoutTheme(), brantel::name_t("dialog"));
    const std::vector<standin::testing::AssertionEntry> reports = standin::testing::TakeAssertions();
    ASSERT_EQ(reports.size(), 2u);
    // Index 1 is the refusal of the second root. The report before it is counted but not examined.
    EXPECT_EQ(reports[1].expression, "mQELVespRoot == 0");
    EXPECT_EQ(reports[1].message, "Root should not be set more than once.");
}

TEST_F(ViewHolder, AThemeChangeLaysTheViewOutOnlyWhenTheUIFontChanged) {
    UI_VespViewHolder& holder = Holder();
    FactoryToken token(holder.GetMorrinSheet(), holder.GetLayoutSheet(), holder, L"");
    NodeP container(new qelui::ui::UI_Container());
    container->UI_SetLocalRectF({0, 0, 100, 40.7f});
    // This local root hides the fixture's behaviour of the same name; the holder was already built
    // with the behaviour.
    RecordingRoot root("panel", token, container);
    holder.SetQELVespRoot(&root);
    counting_placeable counter;
    brantel::poly<brantel::placeable> placeable(&counter);
    holder.GetVespEngine().add_placeable({}, brantel::layout_attributes_t(), false, placeable);
    // Nothing about the font has changed yet, so the notification alone must not cause a measure.
    qelui::ui::Theme::NotifyThemeChanged();
    EXPECT_EQ(counter.measures, 0);
    qelui::ui::Theme::Get().SetFontSize(14);
    qelui::ui::Theme::NotifyThemeChanged();
    EXPECT_EQ(counter.measures, 1);
    // A container whose height followed a huge "height" past int: asked at the end of int,
    // which the engine refuses as it refuses such a layout (the toolkit reports the failure).
    container->UI_SetLocalRectF({0, 0, 100, 1e30f});
    // The font size has to change again, from 14 to 16, or the notification would not lead to a
    // layout and the huge height would never be tried.
    qelui::ui::Theme::Get().SetFontSize(16);
    qelui::ui::Theme::NotifyThemeChanged();
    // The error does not come out of NotifyThemeChanged as an exception; it is collected as a
    // top-level failure and read here.
    EXPECT_THAT(standin::testing::TakeTopLevelFailures(),
                ::testing::ElementsAre(::testing::HasSubstr("lengths too large to lay out")));
    // The theme is reached through a global accessor, so a size set here would otherwise carry
    // over into later tests.
    qelui::ui::Theme::Get().SetFontSize(12);
}

TEST_F(ViewHolder, AddToParentPutsTheNodeIntoTheNearestAncestorThatCreatesAControl) {
    UI_VespViewHolder& holder = Holder();
    NodeP outer(new qelui::ui::UI_Container()), elsewhere(new qelui::ui::UI_Container()), node(new qelui::ui::UI_Node());
    holder.InsertControl(L"outer", outer);
    // The node starts inside another container, so the call has to move it: it must leave
    // elsewhere as well as arrive in outer.
    static_cast<qelui::ui::UI_Container*>(elsewhere.get())->ChildPushBack(node);
    WidgetNode creating;
    creating.mCreatesView = true;
    creating.mIdentifier = L"outer";
    WidgetNode passing;  // a row: creates nothing
    passing.mParent = &creating;
    // The walk starts at passing, which creates nothing, goes up through mParent to creating, and
    // looks up that node's identifier, outer, among the inserted controls.
    holder.AddToParent(passing, node);
    EXPECT_EQ(node->UI_GetParentNode(), outer.get());
    EXPECT_EQ(static_cast<qelui::ui::UI_Container*>(elsewhere.get())->ChildSize(), 0u);
    // No creating ancestor, or an unregistered one: nothing moves.
    NodeP other(new qelui::ui::UI_Node());
    holder.AddToParent(WidgetNode(), other);
    // passing points to creating, so renaming the ancestor is enough to make the same walk end at
    // an identifier that was never inserted.
    creating.mIdentifier = L"unknown";
    holder.AddToParent(passing, other);
    EXPECT_EQ(other->UI_GetParentNode(), nullptr);
}

} // namespace
} // namespace bridge_test
