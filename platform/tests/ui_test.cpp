// The toolkit's node tree, enabled-state notifications, themes and skins.
#include <gtest/gtest.h>

#include <qelui/controls/UI_ControlView.h>
#include <qelui/controls/UI_OutlineBox.h>
#include <qelui/glyphon/Glyphon.h>
#include <qelui/skins/Skins.h>
#include <qelui/ui/Theme.h>
#include <qelui/ui/UI_Node.h>
#include <standin/testing/PlatformTest.h>

namespace {
using namespace qelui::ui;
using qelui::skins::core::SkinManager;

// Adds nothing to the base fixture but a suite name for these tests.
class Ui : public standin::testing::PlatformTest {};

// Gives the node an identifier, by which the tests recognise it in a child list, a hit or a
// lookup.
UI_NodeP named(const std::string& identifier) {
    UI_NodeP node(new UI_Node);
    node->UI_SetNodeID(identifier);
    return node;
}

// Joins the identifiers in child order. With one letter per child the order reads as a string,
// such as "abc".
std::string childIds(const UI_Container& container) {
    std::string ids;
    for (auto it = container.ChildBegin(); it != container.ChildEnd(); ++it) ids += (*it)->UI_GetNodeID();
    return ids;
}

TEST_F(Ui, ContainerKeepsChildOrderThroughPushRemoveAndReparent) {
    boost::intrusive_ptr<UI_Container> left(new UI_Container), right(new UI_Container);
    UI_NodeP a = named("a"), b = named("b"), c = named("c");
    left->ChildPushBack(a);
    left->ChildPushBack(b);
    left->ChildPushBack(c);
    EXPECT_EQ(childIds(*left), "abc");
    EXPECT_EQ(b->UI_GetParentContainer(), left.get());

    EXPECT_TRUE(left->ChildRemove(b));
    EXPECT_EQ(childIds(*left), "ac");
    // Removal clears the link to the parent. The node itself lives on, because the test still
    // holds a reference.
    EXPECT_EQ(b->UI_GetParentNode(), nullptr);
    // Removing a node that is no longer a child reports false and changes nothing.
    EXPECT_FALSE(left->ChildRemove(b));

    right->ChildPushBack(b);
    right->ChildPushBack(a);  // moves a out of left
    EXPECT_EQ(childIds(*left), "c");
    EXPECT_EQ(childIds(*right), "ba");
    EXPECT_EQ(a->UI_GetParentContainer(), right.get());

    right->ChildPushBack(b);  // pushing a child again moves it to the end
    EXPECT_EQ(childIds(*right), "ab");
    EXPECT_EQ(right->ChildGet(1), b);
    // An index past the end gives null. With two children, 1 is the last index that gives a node.
    EXPECT_EQ(right->ChildGet(2), nullptr);
}

TEST_F(Ui, NodeDiesWithItsLastCountedReferenceAndWeakReferencesExpire) {
    boost::intrusive_ptr<UI_Container> parent(new UI_Container);
    UI_NodeWeakP weak;
    {
        // The inner scope ends the local reference, which leaves the container's as the last one.
        UI_NodeP child = named("child");
        weak = child;
        parent->ChildPushBack(child);
        // One count is the local pointer's and the other the container's.
        EXPECT_EQ(child->GetUseCount(), 2);
    }
    ASSERT_FALSE(weak.expired());  // the container holds it
    EXPECT_EQ(weak.lock()->UI_GetNodeID(), "child");
    // The container holds the last reference, so the node dies within this call and the weak
    // reference expires at once.
    parent->ChildRemove(weak);
    EXPECT_TRUE(weak.expired());
    EXPECT_EQ(weak.lock(), nullptr);

    UI_NodeWeakP grandChild;
    {
        UI_NodeP node = named("grand");
        grandChild = node;
        parent->ChildPushBack(node);
    }
    parent.reset();  // a dying container releases its children
    EXPECT_TRUE(grandChild.expired());
    // A dead node is gone from the lookup by identifier as well.
    EXPECT_EQ(standin::testing::FindNode("grand"), nullptr);
}

TEST_F(Ui, ReparentingTheLastReferenceKeepsTheChildAlive) {
    boost::intrusive_ptr<UI_Container> left(new UI_Container), right(new UI_Container);
    // The temporary pointer ends with this statement, so the container is then the sole owner.
    left->ChildPushBack(UI_NodeP(new UI_Node));
    // A raw pointer leaves the count at one; a counted one would keep the child alive and defeat
    // the test.
    UI_Node* child = left->ChildGet(0).get();
    // The push has to hold the child before the old parent lets go of it. In the other order the
    // count would reach zero and the child would be deleted in the middle of the move.
    right->ChildPushBack(child);
    EXPECT_EQ(right->ChildGet(0).get(), child);
    EXPECT_EQ(child->GetUseCount(), 1);
}

// What matters is the answer of UI_IsEnabled, which depends on the node's own flag and on its
// parent's. A call is due when that answer flips, not whenever one of the flags is written.
TEST_F(Ui, DisabledStateNotificationFiresOncePerChange) {
    boost::intrusive_ptr<UI_Container> parent(new UI_Container);
    UI_NodeP child = named("child");
    parent->ChildPushBack(child);
    int calls = 0;
    // Kept in a variable because uninstalling needs the same function again.
    auto notify = std::make_shared<std::function<void()>>([&] { ++calls; });
    child->UI_InstallDisabledStateChangedNotifyFunction(notify);

    child->UI_SetEnabled(false);
    EXPECT_EQ(calls, 1);
    child->UI_SetEnabled(false);  // no change
    EXPECT_EQ(calls, 1);
    parent->UI_SetEnabled(false);  // already disabled: the child's answer does not change
    EXPECT_EQ(calls, 1);
    child->UI_SetEnabled(true);  // still disabled through its parent
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(child->UI_IsEnabled());
    // The child's own flag was set back to enabled above, so the parent was the last thing holding
    // it disabled. The answer flips here and the second call comes.
    parent->UI_SetEnabled(true);
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(child->UI_IsEnabled());

    child->UI_UninstallDisabledStateChangedNotifyFunction(notify);
    // This is a real change from enabled to disabled, so the unchanged count shows that the
    // function is no longer installed.
    child->UI_SetEnabled(false);
    EXPECT_EQ(calls, 2);
}

TEST_F(Ui, MovingUnderADisabledContainerNotifies) {
    boost::intrusive_ptr<UI_Container> disabled(new UI_Container);
    disabled->UI_SetEnabled(false);
    UI_NodeP node = named("n");
    int calls = 0;
    // The caller keeps no owner, so the node has to hold the function itself, unlike the
    // theme-changed functions further down.
    node->UI_InstallDisabledStateChangedNotifyFunction(std::make_shared<std::function<void()>>([&] { ++calls; }));
    disabled->ChildPushBack(node);
    // The node's own flag stays enabled all through this test. Entering the disabled container
    // flips its answer, and leaving flips it back.
    EXPECT_EQ(calls, 1);
    disabled->ChildRemove(node);
    EXPECT_EQ(calls, 2);

    boost::intrusive_ptr<UI_Container> alsoDisabled(new UI_Container);
    alsoDisabled->UI_SetEnabled(false);
    // Puts the node under a disabled parent again, so that the next move goes straight from one
    // disabled container to another.
    disabled->ChildPushBack(node);
    EXPECT_EQ(calls, 3);
    alsoDisabled->ChildPushBack(node);  // disabled before and after the move: no change, no call
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(node->UI_GetParentContainer(), alsoDisabled.get());
}

TEST_F(Ui, ANodeDestroyedDuringAMoveIsNotNotified) {
    struct Dropping : UI_Container {
        // Runs while the container is being attached and deletes the children, although the move
        // still has notifications to send for the subtree.
        void UI_NodeChanged(NodeChange change) override {
            if (change == kNodeAttached) DeleteChildren();
        }
    };
    boost::intrusive_ptr<UI_Container> disabled(new UI_Container);
    disabled->UI_SetEnabled(false);
    boost::intrusive_ptr<Dropping> node(new Dropping);
    UI_NodeWeakP child;
    int calls = 0;
    {
        // After this scope the container holds the last reference to the child, so deleting the
        // children really destroys it.
        UI_NodeP c = named("c");
        child = c;
        c->UI_InstallDisabledStateChangedNotifyFunction(std::make_shared<std::function<void()>>([&] { ++calls; }));
        node->ChildPushBack(c);
    }
    disabled->ChildPushBack(node);  // attaching drops the child before the notifications go out
    EXPECT_TRUE(child.expired());
    // The move disables the whole subtree, so a surviving child would have been called once. A
    // move that gathers the nodes to notify beforehand must cope with some of them dying.
    EXPECT_EQ(calls, 0);
}

TEST_F(Ui, AContainerCannotBecomeItsOwnDescendant) {
    boost::intrusive_ptr<UI_Container> outer(new UI_Container), inner(new UI_Container);
    outer->ChildPushBack(inner);
    // The outer container is already the parent of the inner one, so this push would close a loop.
    // It is refused and the tree stays as it was.
    inner->ChildPushBack(outer);
    // Pushing a container into itself is the shortest such loop and is refused in the same way.
    outer->ChildPushBack(outer);
    EXPECT_EQ(outer->UI_GetParentNode(), nullptr);
    EXPECT_EQ(inner->ChildSize(), 0u);
    EXPECT_EQ(outer->ChildSize(), 1u);
    // One diagnostic for each of the two refused pushes.
    EXPECT_EQ(standin::testing::TakeDiagnostics().size(), 2u);
}

TEST_F(Ui, ControlViewsHoldTheirPartsAsChildren) {
    // A control made of a caption and an outline, appended in that order.
    struct Boxed : qelui::controls::UI_ControlView {
        // No counted reference to the control exists yet while its constructor runs. Code called
        // from here must not take one and drop it again, as the count would fall to zero and
        // delete the half-built control.
        Boxed() {
            ChildPushBack(UI_NodeP(new qelui::controls::UI_StaticText(L"caption")));
            ChildPushBack(UI_NodeP(new qelui::controls::UI_OutlineBox));
        }
    };
    boost::intrusive_ptr<Boxed> control(new Boxed);
    ASSERT_EQ(control->ChildSize(), 2u);
    // The cast gives null for any other type, so the two checks together prove the order of the
    // parts.
    EXPECT_NE(dynamic_cast<qelui::controls::UI_StaticText*>(control->ChildGet(0).get()), nullptr);
    EXPECT_NE(dynamic_cast<qelui::controls::UI_OutlineBox*>(control->ChildGet(1).get()), nullptr);
    EXPECT_EQ(control->ChildGet(1)->UI_GetParentContainer(), control.get());
    control->SetDisabled(true);  // the parts follow the control
    EXPECT_FALSE(control->ChildGet(0)->UI_IsEnabled());
}

TEST_F(Ui, AnOverriddenDrawSupplierReachesTheSubtree) {
    // Answers from its own field instead of the inherited lookup, so nodes below it have to reach
    // this override through the virtual call.
    struct Supplying : UI_SubView {
        const qelui::glyphon::SupplierInterface* own = nullptr;
        const qelui::glyphon::SupplierInterface* UI_GetDrawSupplier() const override { return own; }
    };
    // The tree gets raw pointers to the suppliers. Declared before the nodes, they are destroyed
    // after them.
    auto supplier = qelui::glyphon::NewOSSupplier(), nearer = qelui::glyphon::NewOSSupplier();
    boost::intrusive_ptr<Supplying> view(new Supplying);
    view->own = supplier.get();
    boost::intrusive_ptr<UI_Container> panel(new UI_Container);
    UI_NodeP leaf = named("leaf");
    view->ChildPushBack(panel);
    panel->ChildPushBack(leaf);
    // The panel has no supplier of its own yet, so the lookup goes on from the leaf past it to the
    // view.
    EXPECT_EQ(leaf->UI_GetDrawSupplier(), supplier.get());
    panel->UI_SetDrawSupplier(nearer.get());  // the nearest one set up the tree
    EXPECT_EQ(leaf->UI_GetDrawSupplier(), nearer.get());
}

TEST_F(Ui, ThemeChangedFunctionsAreHeldWeakly) {
    int calls = 0;
    auto owner = std::make_shared<std::function<void()>>([&] { ++calls; });
    // Installing does not extend the function's life: whoever wants the calls has to keep the
    // owner.
    InstallThemeChangedFunction(owner);
    Theme::NotifyThemeChanged();
    EXPECT_EQ(calls, 1);
    owner.reset();  // its owner is gone
    Theme::NotifyThemeChanged();
    EXPECT_EQ(calls, 1);
}

// Owners that come and go without a theme change leave no entries behind: the toolkit drops
// the functions whose owners are gone when it is given another, and keeps the live ones in order.
TEST_F(Ui, AnInstalledThemeChangedFunctionTakesThePlaceOfThoseWhoseOwnersAreGone) {
    std::string calls;
    // Each function appends its letter, so the final string shows which ones ran and in what
    // order.
    const auto function = [&calls](char name) { return std::make_shared<std::function<void()>>([&calls, name] { calls += name; }); };
    auto first = function('a');
    InstallThemeChangedFunction(first);
    for (int owner = 0; owner != 100; ++owner) InstallThemeChangedFunction(function('x'));  // each gone at once
    auto kept = function('b');
    InstallThemeChangedFunction(kept);
    // The two are a and b. Without the clean-up on installing, the hundred expired entries would
    // be counted too.
    EXPECT_EQ(standin::testing::Themes::ChangedFunctions(), 2u);
    // Once a is gone, installing c drops its entry. The count stays at two, now b and c, with no
    // theme change in between.
    first.reset();
    auto last = function('c');
    InstallThemeChangedFunction(last);
    EXPECT_EQ(standin::testing::Themes::ChangedFunctions(), 2u);
    Theme::NotifyThemeChanged();
    EXPECT_EQ(calls, "bc");
}

// A theme-changed function that throws is reported as a top-level failure; the functions
// after it are still called.
TEST_F(Ui, AThemeChangedFunctionThatThrowsIsReportedAndTheOthersStillRun) {
    std::vector<std::string> calls;
    const auto function = [&calls](const std::string& name, bool throws) {
        return std::make_shared<std::function<void()>>([&calls, name, throws] {
            // Recorded before the throw, so that the broken function shows up in the list of calls
            // as well.
            calls.push_back(name);
            if (throws) throw std::runtime_error(name + " failed");
        });
    };
    const auto first = function("first", false), broken = function("broken", true), last = function("last", false);
    // The list copies the shared pointers, and the copies end with the loop. The constants above
    // keep the functions alive until the notification.
    for (const auto& f : {first, broken, last}) InstallThemeChangedFunction(f);
    EXPECT_NO_THROW(Theme::NotifyThemeChanged());
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "broken", "last"}));
    // The failure is reported with the text of the exception.
    EXPECT_EQ(standin::testing::TakeTopLevelFailures(), std::vector<std::string>{"broken failed"});
}

TEST_F(Ui, ThemeColoursShowTheirIdentifier) {
    // Until a colour is set, the bytes of the identifier serve as red, green and blue: 4000005 is
    // 0x3D0905, which gives 3D, 09 and 05 with full alpha.
    EXPECT_EQ(GetColor(4000005), (qelui::glyphon::ColorRGBA{0x3D, 0x09, 0x05, 255}));
    Theme::Get().SetColor(4000005, {1, 2, 3, 4});
    EXPECT_EQ(GetColor(4000005), (qelui::glyphon::ColorRGBA{1, 2, 3, 4}));
    EXPECT_EQ(GetFontName(0), L"Headless Sans");
    EXPECT_EQ(GetFontSize(0), 12.0f);
    // Identifier 2 is 2 below identifier 0, the same distance as 16 and 14 in the named-theme
    // test.
    EXPECT_EQ(GetFontSize(2), 10.0f);
    EXPECT_EQ(GetIconType(), 1);
}

// Empty types are enough here, because the set uses a control type just for its name.
struct Knob {};
struct Dial {};

TEST_F(Ui, SkinSetsMapControlTypesToSkinNames) {
    auto set = SkinManager::RetrieveSet("V4");
    EXPECT_EQ(SkinManager::RetrieveSet("V4"), set);  // made once
    EXPECT_FALSE(set->GetSkin<Knob>());
    set->AddSkinsToSet({{qelui::skins::core::ControlTypeName<Knob>(), "KnobSkin"},
                        {qelui::skins::core::ControlTypeName<Dial>(), "DialSkin"}});
    set->AddSkinsToSet({{qelui::skins::core::ControlTypeName<Knob>(), "OtherKnobSkin"}});  // replaces
    // Read through a fresh RetrieveSet, which shows that the change was made in the shared set and
    // not in a copy.
    EXPECT_EQ(SkinManager::RetrieveSet("V4")->GetSkin<Knob>(), "OtherKnobSkin");
    EXPECT_EQ(set->GetSkin<Dial>(), "DialSkin");
    // Three entries were added for two types. The second one for Knob replaced the first, so two
    // remain.
    EXPECT_EQ(set->Size(), 2u);
    // Another name is another set, untouched by the additions above.
    EXPECT_EQ(SkinManager::RetrieveSet("V4_TABCONTAINER")->Size(), 0u);
    EXPECT_FALSE(SkinManager::IsRunningV7OrBeyond());
}

// The name is the link: the set maps Knob to a skin name and then looks for a live skin that
// answers with it. If the two differed, nothing would be found.
struct KnobSkin : qelui::skins::core::SkinInterface<Knob> {
    std::string GetSkinName() const override { return "KnobSkin"; }
};

TEST_F(Ui, SkinSetFindsTheLiveSkinByItsName) {
    auto set = SkinManager::RetrieveSet("V4");
    set->AddSkinsToSet({{qelui::skins::core::ControlTypeName<Knob>(), "KnobSkin"}});
    EXPECT_EQ(set->GetSkinInstance<Knob>(), nullptr);  // registered, but no such skin lives
    {
        // Constructing the skin is enough to make it findable, and destroying it ends that. The
        // set gives out a plain pointer, so a caller must not keep it beyond the skin's life.
        KnobSkin skin;
        EXPECT_EQ(set->GetSkinInstance<Knob>(), &skin);
        EXPECT_EQ(set->GetSkinInstance<Dial>(), nullptr);
    }
    EXPECT_EQ(set->GetSkinInstance<Knob>(), nullptr);

    boost::intrusive_ptr<UI_Container> parent(new UI_Container);
    UI_NodeP child = named("c");
    parent->ChildPushBack(child);
    // No node up the tree names a set, so the default one answers.
    EXPECT_EQ(child->UI_GetCurrentSkinSet(), SkinManager::GetDefaultSet());
    parent->UI_SetSkinSet(SkinManager::RetrieveSet("V4_TABCONTAINER"));
    EXPECT_EQ(child->UI_GetCurrentSkinSet()->GetName(), "V4_TABCONTAINER");  // the nearest up the tree
}

TEST_F(Ui, DefaultMeasureAndPlace) {
    UI_NodeP node(new UI_Node);
    node->UI_SetLocalRectF({0, 0, 30, 20});
    LayoutExtents extents;
    node->DoMeasure(extents);
    // By default a node asks for the size it has: the width 30 and the height 20 of its rectangle.
    EXPECT_EQ(extents.horizontal.length, 30);
    EXPECT_EQ(extents.vertical.length, 20);
    LayoutPlaceData place;
    place.horizontal.position = 5;
    place.horizontal.length = 40;
    place.vertical.position = 7;
    place.vertical.length = 21;
    node->DoPlace(place);
    // Placing overwrites the rectangle with the positions and lengths given; the measured 30 by 20
    // plays no further part.
    EXPECT_EQ(node->UI_GetLocalRectF(), (RectT<float>{5, 7, 40, 21}));
}

TEST_F(Ui, HitsFindTheDeepestVisibleChildLastChildFirst) {
    boost::intrusive_ptr<UI_Container> root(new UI_Container), panel(new UI_Container);
    root->UI_SetLocalRectF({0, 0, 200, 200});
    panel->UI_SetNodeID("panel");
    panel->UI_SetLocalRectF({10, 10, 100, 100});
    UI_NodeP under = named("under"), over = named("over"), hidden = named("hidden");
    // These rectangles are relative to the panel at 10, 10. In the root's coordinates this one
    // spans 10 to 60 and the next 30 to 80, so they overlap between 30 and 60.
    under->UI_SetLocalRectF({0, 0, 50, 50});
    over->UI_SetLocalRectF({20, 20, 50, 50});
    hidden->UI_SetLocalRectF({0, 0, 100, 100});
    hidden->UI_Hide(true);
    root->ChildPushBack(panel);
    panel->ChildPushBack(under);
    panel->ChildPushBack(over);
    // Pushed last and as large as the panel, it would win each hit inside the panel if hidden
    // nodes counted.
    panel->ChildPushBack(hidden);

    struct Case {
        PointT<float> point;
        bool recursive;
        bool includeHidden;
        const char* expected;  // null: nothing hit
    };
    // The points are in the root's coordinates. At 15 just the first visible child is hit, at 35
    // both are, and at 105 both have ended while the panel goes on to 110. At 150 nothing but the
    // root is left, and the root does not report itself.
    const Case cases[] = {
        {{15, 15}, true, false, "under"},
        {{35, 35}, true, false, "over"},   // both cover it: the later child is on top
        {{35, 35}, false, false, "panel"}, // not recursive: the direct child
        {{35, 35}, true, true, "hidden"},
        {{105, 105}, true, false, "panel"},  // inside the panel, outside its children
        {{150, 150}, true, false, nullptr},
    };
    for (const auto& c : cases) {
        const auto hit = root->GetChildHit(c.recursive, c.includeHidden, c.point);
        EXPECT_EQ(hit.found, c.expected != nullptr) << c.point.x;
        // Also asks whether something was found, so that a failed expectation above does not lead
        // to reading a missing node.
        if (c.expected && hit.found) {
            EXPECT_EQ(hit.node->UI_GetNodeID(), c.expected) << c.point.x;
        }
    }
}

TEST_F(Ui, CoordinatesThroughScaleAndOffset) {
    boost::intrusive_ptr<UI_Container> root(new UI_Container), scaled(new UI_Container);
    UI_NodeP leaf = named("leaf");
    scaled->UI_SetLocalRectF({100, 50, 200, 200});
    scaled->UI_SetMatrix(ScaleMatrixT<float>(0, 0, 2, 2));
    leaf->UI_SetLocalRectF({10, 5, 20, 10});
    root->ChildPushBack(scaled);
    scaled->ChildPushBack(leaf);
    // From the inside out: 1, 1 in the leaf is 11, 6 in its parent, doubled to 22, 12 and then
    // moved by 100, 50 to 122, 62. Scaling after the move would give another point.
    EXPECT_EQ(leaf->UI_LocalToGlobalF({1, 1}), (PointT<float>{100 + (10 + 1) * 2, 50 + (5 + 1) * 2}));
    EXPECT_EQ(leaf->UI_GlobalToLocalF({122, 62}), (PointT<float>{1, 1}));
    // The corner 10, 5 doubles to 20, 10 and moves to 120, 60, and the size of 20 by 10 doubles to
    // 40 by 20.
    EXPECT_EQ(leaf->UI_GetGlobalRectF(), (RectT<float>{120, 60, 40, 20}));
    // The matrix stops at the named parent and leaves out that parent's own scale, so just the
    // leaf's offset remains.
    EXPECT_EQ(leaf->UI_GetSelfToSpecificParentMatrix(scaled.get()), ScaleMatrixT<float>(10, 5, 1, 1));
}

TEST_F(Ui, SizeChangeIsReportedOnce) {
    struct Sized : UI_Node {
        int changes = 0;
        void UI_SizeChanged(const RectT<float>&) override { ++changes; }
    };
    boost::intrusive_ptr<Sized> node(new Sized);
    node->UI_SetLocalRectF({0, 0, 400, 300});
    node->UI_SetLocalRectF({5, 5, 400, 300});  // moved only
    EXPECT_EQ(node->changes, 1);
    // The move took effect although it was not reported as a change of size.
    EXPECT_EQ(node->UI_GetLocalRectF(false), (RectT<float>{5, 5, 400, 300}));
}

}  // namespace

namespace {
TEST_F(Ui, NamedThemesAreFoundByNameAndDrawTheNodesThatNameThem) {
    using qelui::ui::Theme;
    // The second argument decides what an unknown name gives: null when it is true, the current
    // theme when it is false.
    EXPECT_EQ(Theme::GetTheme("Dark", true), nullptr);
    EXPECT_EQ(Theme::GetTheme("Dark", false), &Theme::Get());  // an unknown name: the current theme
    Theme& dark = standin::testing::Themes::Add("Dark");
    EXPECT_EQ(&standin::testing::Themes::Add("Dark"), &dark);  // one theme per name
    EXPECT_EQ(Theme::GetTheme("Dark", true), &dark);
    dark.SetColor(1001, {1, 2, 3, 255});

    boost::intrusive_ptr<qelui::ui::UI_Container> view(new qelui::ui::UI_Container);
    boost::intrusive_ptr<qelui::ui::UI_Container> panel(new qelui::ui::UI_Container);
    view->ChildPushBack(panel);
    EXPECT_EQ(&panel->UI_GetCurrentTheme(), &Theme::Get());
    view->SetThemeName("Dark", false);
    EXPECT_EQ(&panel->UI_GetCurrentTheme(), &dark);  // the nearest name up the tree
    EXPECT_EQ(panel->UI_GetCurrentTheme().GetColor(1001), (qelui::glyphon::ColorRGBA{1, 2, 3, 255}));
    panel->SetThemeName("Unknown", false);  // a name the toolkit does not know is passed over
    EXPECT_EQ(&panel->UI_GetCurrentTheme(), &dark);
    // One setting moves the other sizes along: the default becomes 16 and identifier 2 becomes 14.
    dark.SetFontSize(16);  // text sizes follow the node's theme
    const int defaultId = qelui::controls::UI_ControlView::DefaultTextSizeId();
    EXPECT_EQ(panel->UI_GetCurrentTheme().GetFontSize(defaultId), 16);
    EXPECT_EQ(panel->UI_GetCurrentTheme().GetFontSize(2), 14);
    EXPECT_EQ(qelui::ui::GetFontSize(defaultId), 12);  // the UI font stays the current theme's

    standin::testing::Reset();  // forgets the names
    EXPECT_EQ(Theme::GetTheme("Dark", true), nullptr);
    // The view still carries the name "Dark", but no theme answers to it after the reset, so it is
    // passed over like any unknown name.
    EXPECT_EQ(&panel->UI_GetCurrentTheme(), &Theme::Get());
}
}  // namespace
