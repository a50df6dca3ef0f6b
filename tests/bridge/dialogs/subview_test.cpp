// Sub-view layouts, the sub-view and its drawing, and the containers that build
// resource-defined sub-views by name.

#include "dialog_fixture.hpp"
#include "messages.hpp"

#include <qelmorrinvesp/UI_VespDialog.h>
#include <qelmorrinvesp/UI_VespDialogAdapters.h>
#include <qelmorrinvesp/UI_VespManager.h>
#include <qelmorrinvesp/UI_VespViewHolder.h>

#include <brantel/string.hpp>

#include <qelcore/config/Error.h>
#include <qelui/controls/UI_Checkbox.h>
#include <qelui/glyphon/Glyphon.h>
#include <qelui/skins/Skins.h>
#include <qelui/ui/Theme.h>
#include <qelui/ui/UI_NodeManager.h>

#include <gmock/gmock.h>

#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <sstream>
#include <string>

namespace dialog_test {
namespace {

using namespace qelmorrinvesp;
using qelcore::geom::RectT;

using SubViews = DialogFixture;

// Gives null both for a null root and for a root whose container node is some other kind of node,
// so callers can test the result alone. The pointer owns nothing; it is good only while the root's
// view lives.
UI_VespSubView* sub_view_of(UI_QELVespRoot* root) {
    return root ? dynamic_cast<UI_VespSubView*>(root->GetContainerNode().get()) : nullptr;
}

// Keys are assigned through the index operator, so a key given twice keeps its last value.
brantel::dictionary_t parameters_of(std::initializer_list<std::pair<const char*, brantel::any_regular_t>> entries) {
    brantel::dictionary_t parameters;
    for (const auto& [key, value] : entries) parameters[brantel::name_t(key)] = value;
    return parameters;
}

// One row of the adapter test: what the adapter is built from and what it must yield. The frame is
// written as left, top, width, height, and holds the size as given, while the measured numbers are
// what the adapter asks of the layout.
struct sub_view_case_t {
    const char* name;
    const char* keyword;
    brantel::dictionary_t parameters;
    std::vector<float> frame; // before any layout
    int measuredWidth, measuredHeight;
    bool outline;
};

// Constructs the adapter directly instead of through a layout text, so that its frame, its measure
// and its placement can be read apart from the layout engine.
TEST_F(SubViews, TheAdapterFramesMeasuresAndOutlinesItsSubViewFromItsParameters) {
    BuildWith("sheet s {}", "layout l { view subview(identifier: 'top') {} }");
    const FactoryToken token = Token();
    using brantel::any_regular_t;
    // Without a size the frame falls back to 10 by 10, yet the measure stays 0 by 0, so the
    // fallback does not claim space in a layout. An explicit 0 is kept as 0 and not replaced by
    // 10. A height of -4 reaches the frame unchanged but measures as 0.
    const sub_view_case_t cases[] = {
        {"nothing given", "subview", {}, {0, 0, 10, 10}, 0, 0, true},
        {"the root keyword", "subview_root", {}, {0, 0, 10, 10}, 0, 0, true},
        {"a width only", "subview", parameters_of({{"width", any_regular_t(200.0)}, {"height", any_regular_t(0.0)}}),
         {0, 0, 200, 0}, 200, 0, true},
        {"a negative height frames but does not measure", "subview_root",
         parameters_of({{"width", any_regular_t(30.0)}, {"height", any_regular_t(-4.0)}}), {0, 0, 30, -4}, 30, 0, true},
        {"no border", "subview", parameters_of({{"show_border", any_regular_t(false)}}), {0, 0, 10, 10}, 0, 0, false},
    };
    int made = 0;
    for (const sub_view_case_t& c : cases) {
        SCOPED_TRACE(c.name);
        // The table is const and the identifier differs per case, so the parameters are copied
        // before one is added.
        brantel::dictionary_t parameters = c.parameters;
        // The counter gives the cases the identifiers made1 to made5, so that no two adapters
        // built on the same token share a name.
        parameters[brantel::name_t("identifier")] = any_regular_t(brantel::string_t("made" + std::to_string(++made)));
        UI_VespSubViewAdapter adapter(brantel::name_t(c.keyword), parameters, WidgetNode(), token);
        const UI_VespSubView& subView = *adapter.GetSubView();
        EXPECT_EQ(RectOf(subView), c.frame);
        EXPECT_EQ(subView.GetDrawOutline(), c.outline);
        EXPECT_TRUE(subView.UI_IsShown());
        EXPECT_EQ(adapter.GetControlAsNode().get(), &subView);
        brantel::extents_t extents;
        adapter.measure(extents);
        EXPECT_EQ(extents.horizontal().length_m, c.measuredWidth);
        EXPECT_EQ(extents.vertical().length_m, c.measuredHeight);
        // Placement takes over position and size entirely: whatever the case asked for, even the
        // height of -4, the sub-view ends at 3, 4 with 50 by 60.
        brantel::place_data_t place;
        place.horizontal().position_m = 3;
        place.vertical().position_m = 4;
        place.horizontal().length_m = 50;
        place.vertical().length_m = 60;
        adapter.place(place);
        EXPECT_EQ(RectOf(subView), (std::vector<float>{3, 4, 50, 60}));
    }
}

TEST_F(SubViews, TheFirstSubViewMakesTheRootWithItsPositiveSizeAsMinimum) {
    // The minimum comes from the outermost sub-view alone: with 120 by 80 outside and 500 by 500
    // inside it stays 120 by 80. The nested layout must remain the last row, because the check
    // after the loop looks for its inner control in the view built last.
    const struct {
        const char* layout;
        int minWidth, minHeight;
    } cases[] = {
        {"layout l { view subview(identifier: 'sv') {} }", 0, 0},
        {"layout l { view subview_root(identifier: 'sv', width: 200, height: 0) {} }", 200, 0},
        {"layout l { view subview(identifier: 'sv', width: 120, height: 80) { subview(identifier: 'inner',"
         " width: 500, height: 500) {} } }",
         120, 80},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.layout);
        UI_QELVespRoot* root = BuildWith("sheet s {}", c.layout);
        // Stops the test here when the build made another kind of root or none at all, since the
        // lines below use the pointer.
        ASSERT_NE(dynamic_cast<SubViewQELVespRoot*>(root), nullptr);
        EXPECT_EQ(root->GetName(), "subview");
        EXPECT_EQ(root->GetMinWidth(), c.minWidth);
        EXPECT_EQ(root->GetMinHeight(), c.minHeight);
        EXPECT_EQ(root->GetContainerNode(), Control(L"sv"));
        EXPECT_EQ(root->GetParentDialog(), nullptr);
        root->Show(); // shows nothing
    }
    // The nested one is an ordinary container inside the root's sub-view.
    EXPECT_EQ(Control(L"inner")->UI_GetParentNode(), Control(L"sv").get());
}

// The same keyword that makes a root at the top of a layout makes a plain container here, because
// the dialog around it has already made the root.
TEST_F(SubViews, ASubViewInsideADialogIsAContainerOfTheDialogAndMakesNoRoot) {
    UI_QELVespRoot* root = BuildWith("sheet s {}", "layout l { view dialog(identifier: 'dlg') {"
                                                   " subview(identifier: 'sv', label: 'Options') {} } }");
    EXPECT_NE(dynamic_cast<DialogQELVespRoot*>(root), nullptr);
    EXPECT_EQ(Control(L"sv")->UI_GetParentNode(), Dialog()->GetViewContainer());
    // Its label sits beside it in the dialog.
    const auto label = Control(L"sv_label");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->UI_GetParentNode(), Dialog()->GetViewContainer());
}

TEST_F(SubViews, TheRootSubViewTakesTheViewsRootThemeWhenTheToolkitKnowsIt) {
    // Registers the name, which is what separates the first case from the second below.
    standin::testing::Themes::Add("night");
    // A name that was not registered and an empty name both leave the sub-view with an empty theme
    // name. They follow the known theme, so they also show that a rebuilt sub-view does not keep
    // the theme of the one before.
    const struct {
        const char* theme;
        std::string expected;
    } cases[] = {{"night", "night"}, {"unknown", ""}, {"", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.theme);
        // The name has to be set before the build, because the root sub-view picks it up while it
        // is being made.
        Facade().SetVESPRootThemeName(qelcore::utility::ImmutableString::Create(c.theme));
        BuildWith("sheet s {}", "layout l { view subview(identifier: 'sv', scale: 2) {} }");
        EXPECT_EQ(Control(L"sv")->GetThemeName(), c.expected);
        // The scale parameter of 2 becomes a matrix that scales both directions by 2 about the
        // origin.
        EXPECT_EQ(Control(L"sv")->UI_GetMatrix(), qelcore::geom::ScaleMatrixT<float>(0, 0, 2, 2));
    }
}

// Creates the sub-view without an adapter, so its drawing flags start off. An adapter given no
// border parameter turns the outline on, as the adapter test above shows.
TEST_F(SubViews, TheSubViewDrawsItsBackgroundAndAnOutlineInsetByHalfAUnit) {
    const boost::intrusive_ptr<UI_VespSubView> subView = new UI_VespSubView(supplier.get());
    subView->UI_SetLocalRectF({0, 0, 40, 30});
    EXPECT_EQ(subView->UI_GetDrawSupplier(), supplier.get());
    EXPECT_TRUE(subView->UI_WantsKeyboardFocus());
    subView->SetWantsKeyboardFocus(false);
    EXPECT_FALSE(subView->UI_WantsKeyboardFocus());
    {
        qelui::glyphon::Glyphon surface(supplier.get());
        subView->UI_Draw(&surface);
        // With both flags still off a draw call records nothing at all, not even an empty
        // rectangle.
        EXPECT_TRUE(surface.GetDisplayList().empty());
    }
    subView->SetDrawOutline(true);
    subView->SetDrawBackground(true);
    // A second surface is used so that its display list holds the operations of this one draw.
    qelui::glyphon::Glyphon surface(supplier.get());
    subView->UI_Draw(&surface);
    const auto& ops = surface.GetDisplayList();
    // The order counts: the fill comes first, so that the background cannot cover the outline.
    ASSERT_EQ(ops.size(), 2u);
    EXPECT_EQ(ops[0].kind, qelui::glyphon::DrawOp::kFillRect);
    EXPECT_EQ(ops[0].color, qelui::skins::core::utilities::GetContentBackgroundColor(subView.get()));
    EXPECT_EQ(ops[1].kind, qelui::glyphon::DrawOp::kPath);
    // Half a unit is taken from every side of the 40 by 30 rectangle: the left and top edges move
    // to 0.5, and the size shrinks to 40 - 1 = 39 by 30 - 1 = 29. A pen of width 1 centred on that
    // path then stays inside the sub-view's bounds.
    EXPECT_EQ(ops[1].rect, RectT<float>(0.5f, 0.5f, 39, 29));
    EXPECT_EQ(ops[1].color, qelui::ui::DefaultThemeColor(UI_VespSubView::kOutlineColorID));
    EXPECT_EQ(ops[1].opacity, 1.0f); // the pen's width
}

// ---- the containers --------------------------------------------------------------------

class SubViewContainers : public DialogFixture {
protected:
    static qelui::utility::ResourceManager* Resources() {
        return qelui::ui::UI_NodeManager::Get(false)->GetResourceManager();
    }
    // Stores a layout text under the resource kind "vesp". A sheet for the same view is a second
    // resource with the same name and the kind "mrn", which the tests add themselves where they
    // need one.
    static void AddLayout(const std::wstring& name, const std::string& text) {
        standin::testing::Resources::Add(name, L"vesp", text);
    }
    // Creates a container without a draw supplier and sets the widget factory before any view is
    // built, so that the leaf widgets in the layouts come from the fixture's host and appear in
    // its recorder. The returned pointer owns the container; resetting it lets the container and
    // its views go.
    template <class Container>
    boost::intrusive_ptr<Container> Make() {
        boost::intrusive_ptr<Container> container = new Container();
        container->SetClientWidgetAdpaterFactory(HostFactory(hosts, recorder));
        return container;
    }
};

TEST_F(SubViewContainers, ASingleContainerShowsTheViewLaidOutToItsOwnSizeAndReplacesItOnTheNextParse) {
    AddLayout(L"first", "layout a { view subview(width: 200, height: 100) {} }");
    AddLayout(L"second", "layout b { view subview(width: 150, height: 300) { leaf(identifier: 'x', name: @title, leaf: true); } }");
    standin::testing::Resources::Add(L"second", L"mrn", "sheet b { interface: title: 'from the sheet'; }");
    const auto container = Make<UI_VespSubViewContainer>();
    EXPECT_EQ(container->UI_GetNodeID(), "vespSubView");
    // The rectangle is set before the first parse, so the new sub-view has to take it during the
    // build: 400 by 250, not the 200 by 100 that its layout asks for.
    container->UI_SetLocalRectF({0, 0, 400, 250});
    container->ParseScript(Resources(), L"first");
    // This root and the sub-view read from it belong to the first view. The second parse replaces
    // that view, so neither pointer may be used after it.
    UI_QELVespRoot* first = container->GetRoot();
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(container->ChildSize(), 1u);
    UI_VespSubView* shown = sub_view_of(first);
    EXPECT_EQ(container->ChildGet(0).get(), shown);
    // Built inside a container, the sub-view draws neither outline nor background.
    EXPECT_FALSE(shown->GetDrawOutline());
    EXPECT_EQ(RectOf(*shown), (std::vector<float>{0, 0, 400, 250}));
    EXPECT_EQ(container->GetMinWidth(), 200);
    EXPECT_EQ(container->GetMinHeight(), 100);

    // Parsing again needs no clearing by the caller: the container drops the old view and its
    // child before the checks below.
    container->ParseScript(Resources(), L"second");
    ASSERT_EQ(container->ChildSize(), 1u); // the first view's sub-view went with its view
    EXPECT_EQ(container->ChildGet(0).get(), sub_view_of(container->GetRoot()));
    // The minimum only grows across the two parses, per direction: the width is the larger of 200
    // and 150, the height the larger of 100 and 300. The narrower second view therefore does not
    // lower the width.
    EXPECT_EQ(container->GetMinWidth(), 200);
    EXPECT_EQ(container->GetMinHeight(), 300);
    EXPECT_EQ(recorder.live.at(L"x")->mDynamicName, L"from the sheet"); // the view's model is the sheet resource
    // The manager finds the view under the container's own identifier, not under the name of the
    // layout resource.
    EXPECT_EQ(Manager().GetView(container->GetIdentifier()), container->GetRoot());
}

TEST_F(SubViewContainers, TheContainersRectangleIsLaidOutOnWholeUnits) {
    AddLayout(L"panel", "layout a { view subview() {} }");
    const auto container = Make<UI_VespSubViewContainer>();
    container->ParseScript(Resources(), L"panel");
    // Here the size changes after the parse, so this also covers the relayout of an existing view.
    // The size 99.2 by 49.1 grows to 100 by 50; rounding to the nearest unit would give 99 by 49
    // and cut off part of the area. The container's own offset does not reach the sub-view, which
    // stays at 0, 0.
    container->UI_SetLocalRectF({0.4f, 0.6f, 99.2f, 49.1f});
    EXPECT_EQ(RectOf(*sub_view_of(container->GetRoot())), (std::vector<float>{0, 0, 100, 50}));
}

TEST_F(SubViewContainers, AMultiContainerKeepsItsViewsHiddenAndShowsTheActivatedOne) {
    AddLayout(L"a", "layout a { view subview(width: 200, height: 100) {} }");
    AddLayout(L"b", "layout b { view subview(width: 150, height: 300) {} }");
    const auto container = Make<UI_VespMultiSubViewContainer>();
    EXPECT_EQ(container->UI_GetNodeID(), "vespMultiSubView");
    // Inserting builds and stores a view but shows nothing; a view becomes visible through
    // ActivateSubView.
    container->InsertSubView(Resources(), L"a");
    container->InsertSubView(Resources(), L"b");
    UI_VespSubView* a = sub_view_of(container->GetSubView(L"a"));
    UI_VespSubView* b = sub_view_of(container->GetSubView(L"b"));
    ASSERT_TRUE(a && b);
    EXPECT_EQ(Manager().GetView(L"a"), container->GetSubView(L"a")); // registered under its name
    EXPECT_FALSE(a->UI_IsShown());
    EXPECT_FALSE(b->UI_IsShown());
    // The minimum has to hold any of the stored views, so it combines the widest and the tallest:
    // width 200 from "a" and height 300 from "b", although no single view asks for both.
    EXPECT_EQ(container->GetMinWidth(), 200);
    EXPECT_EQ(container->GetMinHeight(), 300);
    // A width set by hand replaces the collected one, even when it is smaller than what a stored
    // view asked for.
    container->SetMinWidth(50);
    EXPECT_EQ(container->GetMinWidth(), 50);

    container->ActivateSubView(L"b");
    EXPECT_TRUE(b->UI_IsShown());
    // Activating one view hides the other, so at most one of the two is shown at a time.
    container->ActivateSubView(L"a");
    EXPECT_TRUE(a->UI_IsShown());
    EXPECT_FALSE(b->UI_IsShown());
    EXPECT_EQ(container->GetSubView(L"c"), nullptr);
    // Looking up an unknown name returns null without a report. Checking that here ties the one
    // report taken below to the activation that follows.
    EXPECT_EQ(standin::testing::PendingAssertions(), 0u);
    // An unknown name is reported, yet the call still takes effect: the view shown until now is
    // hidden and the container takes "c" as its identifier.
    container->ActivateSubView(L"c");
    EXPECT_FALSE(a->UI_IsShown());
    EXPECT_FALSE(b->UI_IsShown());
    EXPECT_EQ(container->GetIdentifier(), L"c");
    const auto reports = standin::testing::TakeAssertions();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].expression, "activeView");
}

// The duplicate is reported through an assertion and not by an exception, so the caller goes on
// with the view stored first.
TEST_F(SubViewContainers, ASecondInsertionOfANameKeepsTheFirstViewAlive) {
    AddLayout(L"a", "layout a { view subview(width: 200, height: 100) { leaf(identifier: 'x', leaf: true); } }");
    const auto container = Make<UI_VespMultiSubViewContainer>();
    container->InsertSubView(Resources(), L"a");
    UI_QELVespRoot* first = container->GetSubView(L"a");
    container->InsertSubView(Resources(), L"a");
    const auto reports = standin::testing::TakeAssertions();
    ASSERT_EQ(reports.size(), 1u);
    // The report carries the asserted expression as text, so renaming the member or the parameter
    // in the container changes the string expected here.
    EXPECT_EQ(reports[0].expression, "mVespViews.find(layoutName) == mVespViews.end()");
    EXPECT_EQ(container->GetSubView(L"a"), first);
    EXPECT_EQ(Manager().GetView(L"a"), first); // the stored root's view is the registered one
    EXPECT_EQ(container->ChildSize(), 1u);
    // The leaf must still hang in the first view's sub-view, which would fail if the refused
    // insertion had put controls of its own under that name.
    container->ActivateSubView(L"a");
    EXPECT_EQ(Manager().GetControl(L"a", L"x", false)->UI_GetParentNode(), sub_view_of(first));
}

// Two multi containers that insert the same layout name each own the view they built:
// neither build releases the other's view, each container lays out and reaches its own,
// and each releases only its own when it goes. The first one built keeps the name in the
// manager.
TEST_F(SubViewContainers, TwoMultiContainersInsertingOneNameEachKeepTheirOwnView) {
    AddLayout(L"a", "layout a { view subview(width: 200, height: 100) { leaf(identifier: 'x', leaf: true); } }");
    AddLayout(L"b", "layout b { view subview() {} }");
    auto first = Make<UI_VespMultiSubViewContainer>();
    auto second = Make<UI_VespMultiSubViewContainer>();
    first->InsertSubView(Resources(), L"a");
    // The second container gets a view of its own first, so that the test can later see whether
    // losing the first container disturbs its neighbour's other views.
    second->InsertSubView(Resources(), L"b");
    second->InsertSubView(Resources(), L"a");
    // The same name in two containers is no duplicate; the check against double insertion looks at
    // one container's views.
    EXPECT_EQ(standin::testing::PendingAssertions(), 0u);
    UI_QELVespRoot* mine = first->GetSubView(L"a");
    UI_QELVespRoot* theirs = second->GetSubView(L"a");
    ASSERT_TRUE(mine && theirs);
    ASSERT_NE(mine, theirs);
    // The lookup goes by root pointer, because a lookup by name reaches just one of the two views
    // that share "a".
    ASSERT_NE(Manager().GetViewHolderOfRoot(mine), nullptr) << "the second build released the first one's view";
    ASSERT_NE(Manager().GetViewHolderOfRoot(theirs), nullptr);
    EXPECT_EQ(Manager().GetView(L"a"), mine);

    first->ActivateSubView(L"a");
    second->ActivateSubView(L"a");
    // The two sizes differ on purpose: a container that laid out the other's view would leave the
    // wrong numbers in it.
    first->UI_SetLocalRectF({0, 0, 300, 120});
    second->UI_SetLocalRectF({0, 0, 250, 140});
    EXPECT_EQ(RectOf(*sub_view_of(mine)), (std::vector<float>{0, 0, 300, 120}));
    EXPECT_EQ(RectOf(*sub_view_of(theirs)), (std::vector<float>{0, 0, 250, 140}));
    // Through each container, the controls of the view it shows.
    EXPECT_EQ(first->GetUINodePtr("x", true)->UI_GetParentNode(), sub_view_of(mine));
    EXPECT_EQ(second->GetUINodePtr("x", true)->UI_GetParentNode(), sub_view_of(theirs));

    // From here on the pointer to the first container's root is dangling; the checks below use the
    // second one's.
    first.reset();
    ASSERT_NE(Manager().GetViewHolderOfRoot(theirs), nullptr) << "the first container released the other's view";
    EXPECT_NE(Manager().GetView(L"b"), nullptr);
    // Still being registered is not enough: the remaining view must also follow its container's
    // size after the other one is gone.
    second->UI_SetLocalRectF({0, 0, 260, 150});
    EXPECT_EQ(RectOf(*sub_view_of(theirs)), (std::vector<float>{0, 0, 260, 150}));
    second.reset();
    EXPECT_EQ(Manager().GetViewHolder(L"a"), nullptr);
    EXPECT_EQ(Manager().GetViewHolder(L"b"), nullptr);
    EXPECT_EQ(standin::testing::PendingAssertions(), 0u);
}

// A view released behind its container's back (a host's build under the same identifier,
// the manager terminated) is no longer laid out at the container's size changes.
TEST_F(SubViewContainers, AViewReleasedBehindTheContainersBackIsNoLongerLaidOut) {
    AddLayout(L"a", "layout a { view subview() { leaf(identifier: 'x', leaf: true); } }");
    // Both ways of losing a view are tried with fresh containers: first a host builds over the
    // same identifiers, then the whole manager is terminated.
    for (const bool terminate : {false, true}) {
        SCOPED_TRACE(terminate ? "terminated" : "built over");
        auto multi = Make<UI_VespMultiSubViewContainer>();
        multi->InsertSubView(Resources(), L"a");
        multi->ActivateSubView(L"a");
        auto single = Make<UI_VespSubViewContainer>();
        // Gives the single container a name other than "a", so that the two containers' views can
        // be built over separately by the loop below.
        single->SetIdentifier(L"single");
        single->ParseScript(Resources(), L"a");
        std::vector<std::unique_ptr<UI_QELVespRoot>> hostRoots; // deleted after their views
        if (terminate) {
            UI_VespManager::TerminateInstance();
        } else {
            // The multi container's view is registered as "a" and the single container's as
            // "single". Building under both names releases both views while the containers still
            // hold on to them.
            for (const wchar_t* identifier : {L"a", L"single"}) {
                UI_Vesp host;
                host.SetIdentifier(identifier);
                std::istringstream text("layout h { view subview() {} }");
                hostRoots.emplace_back(host.ParseVespScript(text, nullptr, nullptr));
            }
        }
        // No expectation follows these two size changes. What is tested is that the containers no
        // longer reach for the released views, which would show as a crash or as a memory
        // checker's report.
        multi->UI_SetLocalRectF({0, 0, 80, 60});
        single->UI_SetLocalRectF({0, 0, 80, 60});
        multi.reset();
        single.reset();
        if (!terminate) {
            // The host's views stay: the containers release only what they built.
            EXPECT_NE(Manager().GetViewHolder(L"a"), nullptr);
            EXPECT_NE(Manager().GetViewHolder(L"single"), nullptr);
            // The host's views are released by hand before this pass ends, because their roots are
            // deleted when the vector goes out of scope and the views must be gone by then.
            Manager().ReleaseVespResources(L"a");
            Manager().ReleaseVespResources(L"single");
        }
    }
}

TEST_F(SubViewContainers, FailuresOfTheBuildAreReportedAndLeaveNothingBehind) {
    AddLayout(L"dialog", "layout a { view dialog() {} }");
    AddLayout(L"broken", "layout a { view subview() { ");
    const auto single = Make<UI_VespSubViewContainer>();
    // A null resource manager is reported twice and not thrown: once for the argument itself and
    // once because no root came out of the build.
    single->ParseScript(nullptr, L"any");
    auto reports = standin::testing::TakeAssertions();
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].expression, "resourceManagerP");
    EXPECT_EQ(reports[1].expression, "m_vespRoot");
    // A layout whose root is no sub-view cannot be shown in a container.
    EXPECT_THROW(single->ParseScript(Resources(), L"dialog"), qelcore::config::qel_exception);
    // The text breaks off inside the braces, so this is a parse failure and has another exception
    // type than the wrong kind of root above.
    EXPECT_THROW(single->ParseScript(Resources(), L"broken"), std::runtime_error);

    const auto multi = Make<UI_VespMultiSubViewContainer>();
    multi->InsertSubView(nullptr, L"a");
    reports = standin::testing::TakeAssertions();
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[1].expression, "newView");
    EXPECT_THROW(multi->InsertSubView(Resources(), L"dialog"), qelcore::config::qel_exception);
    // A refused view must leave no trace in three places: the container's table of names, the
    // manager, and the container's children.
    EXPECT_EQ(multi->GetSubView(L"dialog"), nullptr);
    EXPECT_EQ(Manager().GetViewHolder(L"dialog"), nullptr);
    EXPECT_EQ(multi->ChildSize(), 0u);
}

// The sheet resource of a view computes as a dialog's sheet does: its outputs read its cells,
// so that the controls bound to them are enabled and a click flows into the output.
TEST_F(SubViewContainers, AResourceSheetComputesAndItsControlsWriteThroughIt) {
    AddLayout(L"computed", "layout computed { view subview() { checkbox(identifier: 'k', name: 'G', bind: @g); } }");
    standin::testing::Resources::Add(L"computed", L"mrn",
                                     "sheet computed { interface: g: true; output: result <== { g: g }; }");
    const auto single = Make<UI_VespSubViewContainer>();
    const auto multi = Make<UI_VespMultiSubViewContainer>();
    // Both kinds of container build the same resource and then go through the same checks; the
    // facade pointer gives one way to reach the controls of either.
    const struct {
        const char* name;
        UI_Vesp* facade;
        std::function<UI_QELVespRoot*()> build;
    } cases[] = {
        {"a single container", single.get(),
         [&] {
             single->ParseScript(Resources(), L"computed");
             return single->GetRoot();
         }},
        {"a multi container", multi.get(),
         [&] {
             multi->InsertSubView(Resources(), L"computed");
             multi->ActivateSubView(L"computed");
             return multi->GetSubView(L"computed");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UI_QELVespRoot* root = c.build();
        ASSERT_NE(root, nullptr);
        // The holder is found by root, which works alike for both containers although they
        // register their views under different identifiers.
        brantel::sheet_t& sheet = *Manager().GetViewHolderOfRoot(root)->GetMorrinSheet();
        // Reads a cell through a monitor: the callback receives the current value as soon as it is
        // attached. The connection is cut before returning, because the callback refers to a local
        // variable that would no longer exist at a later change.
        const auto value = [&sheet](const char* cell) {
            brantel::any_regular_t read;
            sheet.monitor_value(brantel::name_t(cell), [&read](const brantel::any_regular_t& v) { read = v; })
                .disconnect();
            return read;
        };
        // The output's "g", as a text ("(none)" without one).
        const auto output = [&value] {
            const brantel::dictionary_t result = value("result").cast<brantel::dictionary_t>();
            const auto found = result.find(brantel::name_t("g"));
            return found == result.end() ? std::string("(none)") : std::string(found->second.cast<bool>() ? "true" : "false");
        };
        EXPECT_EQ(output(), "true");
        auto* box = dynamic_cast<qelui::controls::UI_Checkbox*>(c.facade->GetUINodePtr("k", true).get());
        ASSERT_NE(box, nullptr);
        ASSERT_TRUE(box->UI_IsEnabled()) << "the cell flows into the output";
        // The box starts checked because the cell starts as true. One click writes false into the
        // cell, and the output must follow, since it is computed from that cell.
        box->SimulateClick();
        EXPECT_EQ(value("g").cast<bool>(), false);
        EXPECT_EQ(output(), "false");
    }
}

// A name that no layout resource has fails the build with an error that names it; nothing
// of the build stays behind.
TEST_F(SubViewContainers, AViewNameWithoutALayoutResourceIsRefusedByName) {
    const std::string says = "no layout resource \"no_such_view\" (kind \"vesp\")";
    standin::testing::Resources::Add(L"no_such_view", L"mrn", "sheet s { interface: a: 1; }"); // a sheet alone
    const auto single = Make<UI_VespSubViewContainer>();
    const auto multi = Make<UI_VespMultiSubViewContainer>();
    // The build and the container are kept apart, so that one loop can run either call and then
    // check that no child was left behind.
    const struct {
        const char* name;
        std::function<void()> build;
        qelui::ui::UI_Container& container;
    } cases[] = {
        {"parsed into a single container", [&] { single->ParseScript(Resources(), L"no_such_view"); }, *single},
        {"inserted into a multi container", [&] { multi->InsertSubView(Resources(), L"no_such_view"); }, *multi},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            c.build();
            ADD_FAILURE() << "built";
        } catch (const std::runtime_error& error) {
            // The whole message is compared, not a part of it, so the wording, the quoted name and
            // the kind must all match.
            EXPECT_EQ(error.what(), says);
        }
        EXPECT_EQ(c.container.ChildSize(), 0u);
    }
    EXPECT_EQ(single->GetRoot(), nullptr);
    EXPECT_EQ(multi->GetSubView(L"no_such_view"), nullptr);
    EXPECT_EQ(Manager().GetViewHolder(L"no_such_view"), nullptr);
}

// What a multi container shows of itself: per name whether it is stored and shown, the
// children, the minimum size.
struct multi_state_t {
    // One pair per name asked for, first whether it is stored and then whether it is shown, in the
    // order of the names. Two states can therefore be compared only when they were taken with the
    // same list.
    std::vector<std::pair<bool, bool>> views;
    std::size_t children;
    float minWidth, minHeight;
    friend bool operator==(const multi_state_t&, const multi_state_t&) = default;
};

multi_state_t state_of(const UI_VespMultiSubViewContainer& container, const std::vector<std::wstring>& names) {
    multi_state_t state{{}, container.ChildSize(), container.GetMinWidth(), container.GetMinHeight()};
    for (const std::wstring& name : names) {
        UI_VespSubView* view = sub_view_of(container.GetSubView(name));
        // A name that is not stored counts as not shown; testing the pointer first keeps a null
        // one from being used.
        state.views.emplace_back(view != nullptr, view && view->UI_IsShown());
    }
    return state;
}

// Drives a container through random insertions and activations, notes the steps that took effect,
// and replays just those on a new container. If a refused insertion had left anything behind, such
// as a child, a larger minimum or a hidden view, the two states would differ.
TEST_F(SubViewContainers, AfterRefusedInsertionsAMultiContainerIsAFreshOneGivenTheAcceptedSteps) {
    AddLayout(L"a", "layout a { view subview(width: 200, height: 100) {} }");
    AddLayout(L"b", "layout b { view subview(width: 150, height: 300) {} }");
    AddLayout(L"c", "layout c { view subview(width: 50, height: 50) { leaf(leaf: true); } }");
    AddLayout(L"broken", "layout x { view subview( }");
    AddLayout(L"window", "layout x { view dialog() {} }");
    // Three names can be built, two have layouts that are refused, and "none" has no layout at
    // all, so about half of the insertions meet a name that fails.
    const std::vector<std::wstring> names = {L"a", L"b", L"c", L"broken", L"window", L"none"};
    // The fixed seed makes a failure repeatable. The generator lives outside the loop, so the four
    // runs continue one sequence and take different steps.
    std::mt19937 random(20261227);
    for (int run = 0; run < 4; ++run) {
        SCOPED_TRACE(run);
        auto container = Make<UI_VespMultiSubViewContainer>();
        std::vector<std::pair<bool, std::wstring>> accepted; // (insert, name)
        for (int step = 0; step < 30; ++step) {
            const std::wstring& name = names[random() % names.size()];
            const bool insert = random() % 2 == 0;
            if (insert) {
                // Has to be asked before the insertion. A second insertion of a stored name does
                // not throw, so afterwards it would look the same as one that was accepted.
                const bool stored = container->GetSubView(name) != nullptr;
                bool failed = false;
                try {
                    container->InsertSubView(Resources(), name);
                } catch (const std::exception&) {
                    failed = true;
                }
                if (!failed && !stored && name != L"none") accepted.emplace_back(true, name);
            } else {
                container->ActivateSubView(name);
                // An activation is noted even for a name that is not stored, because it still
                // hides the view shown until then; leaving it out would make the replay end with
                // another view visible.
                accepted.emplace_back(false, name);
            }
            // Duplicate insertions and unknown activations are expected here, so their reports are
            // dropped after each step instead of being left pending.
            standin::testing::TakeAssertions();
        }
        const auto fresh = Make<UI_VespMultiSubViewContainer>();
        // The state is captured as plain values, since the container it describes is destroyed
        // before the comparison.
        const multi_state_t before = state_of(*container, names);
        container.reset(); // its views go: the fresh one builds them again under the same names
        for (const auto& [insert, name] : accepted) {
            if (insert) fresh->InsertSubView(Resources(), name);
            else fresh->ActivateSubView(name);
        }
        standin::testing::TakeAssertions();
        EXPECT_EQ(state_of(*fresh, names), before);
    }
}

TEST_F(SubViewContainers, AttachedToAWindowTheContainerBuildsWithTheWindowsSupplier) {
    const auto container = Make<UI_VespSubViewContainer>();
    const boost::intrusive_ptr<qelui::ui::UI_Container> window = new qelui::ui::UI_Container();
    window->UI_SetDrawSupplier(supplier.get());
    EXPECT_EQ(container->GetDrawSupplier(), nullptr);
    // Attaching has to come before the parse: the container has no draw supplier of its own and
    // takes the window's, and the sub-view receives it while it is built.
    window->ChildPushBack(container);
    EXPECT_EQ(container->GetDrawSupplier(), supplier.get());
    AddLayout(L"panel", "layout a { view subview() {} }");
    container->ParseScript(Resources(), L"panel");
    EXPECT_EQ(sub_view_of(container->GetRoot())->UI_GetDrawSupplier(), supplier.get());
    window->DeleteChildren();
}

TEST_F(SubViewContainers, ViewsOutliveNoContainerEvenWhenTheManagerWentFirst) {
    AddLayout(L"a", "layout a { view subview() {} }");
    auto multi = Make<UI_VespMultiSubViewContainer>();
    multi->InsertSubView(Resources(), L"a");
    multi->ActivateSubView(L"a");
    auto single = Make<UI_VespSubViewContainer>();
    single->ParseScript(Resources(), L"a");
    // Turns the usual order round: the manager and its views go first, and the containers are then
    // destroyed with nothing left to release.
    UI_VespManager::TerminateInstance();
    multi.reset();
    single.reset();
    EXPECT_EQ(Manager().GetViewHolder(L"a"), nullptr);
}

// A host whose layout scripts include one another: "loop" includes itself, "a" includes
// "b" which includes "a", "deep<n>" includes "deep<n+1>" without end.
class IncludingHost : public UI_Vesp {
public:
    using UI_Vesp::UI_Vesp;
    // Builds the text for the requested name on the fly, so the endless "deep" chain needs no
    // stored scripts. The names are plain ASCII, so copying the wide characters one by one into a
    // narrow string loses nothing.
    std::shared_ptr<char[]> GetLayoutStream(const std::wstring& identifier) override {
        const std::string name(identifier.begin(), identifier.end());
        std::string inner = name == "loop" ? "loop" : name == "a" ? "b" : name == "b" ? "a" : "";
        // Takes the digits after the four letters and adds one: "deep0" gives 0 and includes
        // "deep1", which includes "deep2", and so on.
        if (name.rfind("deep", 0) == 0) inner = "deep" + std::to_string(std::stoi(name.substr(4)) + 1);
        const std::string text = "layout p { view row() { layout_script(identifier: '" + inner + "'); } }";
        // One extra character leaves room for the terminating zero that strcpy writes.
        std::shared_ptr<char[]> copy(new char[text.size() + 1]);
        std::strcpy(copy.get(), text.c_str());
        return copy;
    }
};

TEST_F(DialogFixture, ALayoutScriptThatIncludesItselfIsRefusedNamingTheElement) {
    // In the second case "a" includes "b" and "b" includes "a" again, so the error names the
    // script met for the second time. In the third no name repeats and the depth limit has to stop
    // it: "deep0" to "deep15" are the 16 allowed levels, and "deep16" would be the 17th.
    const struct {
        const char* first;
        const char* message;
    } cases[] = {
        {"loop", "layout_script \"loop\" includes itself"},
        {"a", "layout_script \"a\" includes itself"},
        {"deep0", "layout_script \"deep16\" is nested deeper than 16 layout scripts"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        IncludingHost host(supplier.get());
        host.SetIdentifier(L"including");
        std::istringstream stream(std::string("layout l { view dialog(identifier: 'dlg') { layout_script(identifier: '") +
                                  c.first + "'); } }");
        // The parse is expected to throw; the delete takes care of the root in case it returns one
        // after all.
        EXPECT_THAT(test::message_of([&] { delete host.ParseVespScript(stream, nullptr, nullptr); }),
                    ::testing::HasSubstr(c.message));
        EXPECT_EQ(Manager().GetViewHolder(L"including"), nullptr);
    }
}

} // namespace
} // namespace dialog_test

// The number a layout script's identifiers are prefixed with: a whole number, saturated at
// the ends of the integer range, 0 for a value that is no number at all.

namespace dialog_test {
namespace {

using namespace qelmorrinvesp;

// A facade whose host serves one small layout text under the name "panel".
class PanelHost : public UI_Vesp {
public:
    using UI_Vesp::UI_Vesp;
    std::shared_ptr<char[]> GetLayoutStream(const std::wstring& identifier) override {
        // Any name but "panel" gets a null stream, so a layout script in these tests can include
        // this one text and no other.
        if (identifier != L"panel") return nullptr;
        const char* const text = "layout p { view row() { leaf(identifier: 'x', width: 10, height: 10, leaf: true); } }";
        std::shared_ptr<char[]> copy(new char[std::strlen(text) + 1]);
        std::strcpy(copy.get(), text);
        return copy;
    }
};

class LayoutScriptChecks : public DialogFixture {
protected:
    // The order matters: the manager goes first and takes the views with it, then the root they
    // used, then the facade that built it, and the base fixture last.
    void TearDown() override {
        UI_VespManager::TerminateInstance();
        root_.reset();
        host_.reset();
        DialogFixture::TearDown();
    }
    // Builds a dialog that includes the panel with the given layoutId. The value is pasted into
    // the layout as source text, so it can be an expression such as "0 / 0" that is evaluated
    // during the build.
    void Build(const std::string& layoutId) {
        if (root_) {
            // The view of the previous call is released before its root is deleted, since the view
            // still refers to the root. The host is kept and used again for the next build.
            Manager().ReleaseVespResources(L"scripted");
            root_.reset();
        }
        if (!host_) {
            host_ = std::make_unique<PanelHost>(supplier.get());
            host_->SetIdentifier(L"scripted");
            host_->SetClientWidgetAdpaterFactory(HostFactory(hosts, recorder));
        }
        std::istringstream stream("layout l { view dialog(identifier: 'dlg') { layout_script(identifier: 'panel',"
                                  " layoutId: " + layoutId + "); } }");
        root_.reset(host_->ParseVespScript(stream, nullptr, nullptr));
    }
    bool Has(const std::wstring& control) { return Manager().GetControl(L"scripted", control, false) != nullptr; }

private:
    std::unique_ptr<PanelHost> host_;
    std::unique_ptr<UI_QELVespRoot> root_;
};

TEST_F(LayoutScriptChecks, TheIdentifierNumberIsAWholeNumberWithinTheIntegerRange) {
    // A control's name is joined from the script's name, the number, an underscore and the
    // control's own identifier: "panel", 3, "_" and "x" give "panel3_x". Fractions are cut towards
    // zero, so -3.9 gives -3 and not -4. Values beyond the 32-bit range stop at 2147483647 or
    // -2147483648, and 0 / 0 counts as 0.
    const struct {
        const char* layoutId;
        const wchar_t* control;
    } cases[] = {
        {"3.9", L"panel3_x"},
        {"-3.9", L"panel-3_x"},
        {"99999999999", L"panel2147483647_x"},
        {"-99999999999", L"panel-2147483648_x"},
        {"0 / 0", L"panel0_x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.layoutId);
        Build(c.layoutId);
        EXPECT_TRUE(Has(c.control));
    }
}

} // namespace
} // namespace dialog_test
