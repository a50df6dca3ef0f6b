// Views built the way a host builds them: sheet text, layout text, host adapters.

#include "view_fixture.hpp"

#include <qelmorrinvesp/Keyboard.h>
#include <qelmorrinvesp/UI_VespViewHolder.h>

#include <gmock/gmock.h>

#include <sstream>
#include <brantel/sheet.hpp>

namespace bridge_test {
namespace {

using namespace qelmorrinvesp;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

using ViewBuild = ViewFixture;

const char* const kSheet = "sheet model { interface: title: 'Hello'; }";

// A surface (margins 1, spacing 10) over a row of a leaf and a column; a skipped box
// whose child takes its place; leaves skipped by condition and by a switched-off feature.
const char* const kNested = R"(
layout nested
{
view surface(identifier: "top")
    {
    row(spacing: 5)
        {
        leaf(identifier: "a", width: 20, height: 10, leaf: true);
        column()
            {
            leaf(identifier: "b", width: 30, height: 12, leaf: true);
            leaf(identifier: "c", width: 30, height: 12, condition: false);
            }
        }
    box(identifier: "d", condition: false)
        {
        leaf(identifier: "e", width: 10, height: 5, leaf: true);
        }
    leaf(identifier: "f", width: 10, height: 5, betafeature: "shiny");
    }
}
)";

TEST_F(ViewBuild, NestedRowsAndColumnsAreBuiltInDocumentOrderAndGetTheSolversRectangles) {
    UI_QELVespRoot* root = Build(kSheet, kNested);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->GetName(), "surface");
    // Skipped elements never reach the host's factory; row and column do, and are built in.
    EXPECT_THAT(recorder.keywords, ElementsAre("surface", "row", "leaf", "column", "leaf", "leaf"));
    EXPECT_EQ(Rect(L"top"), (std::vector<float>{0, 0, 57, 29}));
    EXPECT_EQ(Rect(L"a"), (std::vector<float>{1, 1, 20, 10}));
    EXPECT_EQ(Rect(L"b"), (std::vector<float>{26, 1, 30, 12}));
    EXPECT_EQ(Rect(L"e"), (std::vector<float>{1, 23, 10, 5}));
    EXPECT_EQ(Control(L"c"), nullptr);
    EXPECT_EQ(Control(L"d"), nullptr);
    EXPECT_EQ(Control(L"f"), nullptr);
    // Row and column create no control: the leaves' controls are the surface's children.
    auto* top = dynamic_cast<qelui::ui::UI_Container*>(Control(L"top").get());
    ASSERT_NE(top, nullptr);
    ASSERT_EQ(top->ChildSize(), 3u);
    EXPECT_EQ(top->ChildGet(0), Control(L"a"));
    EXPECT_EQ(top->ChildGet(1), Control(L"b"));
    EXPECT_EQ(top->ChildGet(2), Control(L"e"));
}

TEST_F(ViewBuild, ASwitchedOnFeatureBuildsTheElementAndBetafeatureOffIsThenNotRead) {
    standin::testing::Features::Enable("shiny");
    Build(kSheet, R"(layout l { view surface(identifier: "top") {
        leaf(identifier: "on", betafeature: "shiny", betafeature_off: "shiny");
        leaf(identifier: "off", betafeature_off: "shiny");
        leaf(identifier: "named", betafeature: @shiny);
        leaf(identifier: "odd", condition: 0); } })");
    EXPECT_NE(Control(L"on"), nullptr);
    EXPECT_EQ(Control(L"off"), nullptr);
    // A feature given as a name, or a condition that is not a bool, is no condition at all.
    EXPECT_NE(Control(L"named"), nullptr);
    EXPECT_NE(Control(L"odd"), nullptr);
}

TEST_F(ViewBuild, ReleaseRemovesTheHolderItsAdaptersKeyHandlersAndConnections) {
    UI_QELVespRoot* root =
        Build(kSheet, R"(layout l { view surface(identifier: "top") { leaf(identifier: "t", name: @title); } })");
    ASSERT_EQ(recorder.live.count(L"t"), 1u);
    EXPECT_EQ(recorder.live[L"t"]->mDynamicName, L"Hello");
    model->set(brantel::static_name_t("title"), brantel::any_regular_t(brantel::string_t("Bye")));
    model->update();
    EXPECT_THAT(recorder.names, ElementsAre(L"Bye"));
    const brantel::any_regular_t target(static_cast<qelui::ui::UI_Node*>(Control(L"t").get()));
    boost::intrusive_ptr<qelui::ui::UI_Node> kept = Control(L"t");

    Release(root);
    EXPECT_EQ(Manager().GetViewHolder(L"view"), nullptr);
    EXPECT_THAT(recorder.live, IsEmpty());
    EXPECT_THAT(recorder.destroyed, ElementsAre(L"top", L"t"));
    // The cell no longer reaches the deleted adapter, nor the key registry its handler.
    model->set(brantel::static_name_t("title"), brantel::any_regular_t(brantel::string_t("Other")));
    model->update();
    EXPECT_THAT(recorder.names, ElementsAre(L"Bye"));
    EXPECT_FALSE(brantel::keyboard_t::get().dispatch(13, true, brantel::modifiers_t{}, target));
    // Release leaves the root to its owner; a null root is nothing to release.
    EXPECT_EQ(root->GetName(), "surface");
    Release(nullptr);
}

TEST_F(ViewBuild, ARebuildUnderOneIdentifierReleasesTheFirstViewBeforeTheSecondIsBuilt) {
    Build(kSheet, R"(layout l { view surface(identifier: "first") { leaf(identifier: "x"); } })");
    recorder.keywords.clear();
    UI_QELVespRoot* second =
        Build(kSheet, R"(layout l { view surface(identifier: "second") { leaf(identifier: "y"); } })");
    EXPECT_THAT(recorder.destroyed, ElementsAre(L"first", L"x"));
    EXPECT_EQ(Control(L"x"), nullptr);
    EXPECT_NE(Control(L"y"), nullptr);
    EXPECT_EQ(Manager().GetView(L"view"), second);
    // A facade of another identifier builds a view of its own beside it.
    Build(kSheet, R"(layout l { view surface(identifier: "other") {} })", L"view2");
    EXPECT_NE(Manager().GetViewHolder(L"view"), nullptr);
    EXPECT_NE(Control(L"other", L"view2"), nullptr);
    EXPECT_EQ(Facade().GetUINodePtr("y", false), Control(L"y"));
}

TEST_F(ViewBuild, TerminateInstanceDestroysTheViewsStillRegisteredAndNoNodeStaysAlive) {
    const std::size_t before = standin::testing::LiveNodes().size();
    Build(kSheet, kNested);
    Build(kSheet, kNested, L"view2");
    UI_VespManager::TerminateInstance();
    EXPECT_THAT(recorder.live, IsEmpty());
    recorder.roots.clear();
    EXPECT_EQ(standin::testing::LiveNodes().size(), before);
    // A new manager starts empty and runs its root behaviour without the old views' verbs.
    EXPECT_EQ(Manager().GetViewHolder(L"view"), nullptr);
    Manager().RunRootBehavior();
}


TEST_F(ViewBuild, ControlsOfAnEmbeddedLayoutAreFoundByTheirPrefixedIdentifiers) {
    // A host element that opens an embedded layout, as a layout script does, for what follows it.
    const ClientWidgetAdapterFactory host = recorder.Factory();
    Facade().SetClientWidgetAdpaterFactory([host](const brantel::name_t& keyword,
                                                  const brantel::dictionary_t& parameters, const WidgetNode& parent,
                                                  const FactoryToken& token) {
        UI_QELClientWidgetVespAdapter* adapter = host(keyword, parameters, parent, token);
        if (keyword == brantel::name_t("embed")) token.mViewHolder.AppendToChildrenLayoutIdentifier(L"list");
        return adapter;
    });
    Build(kSheet, R"(layout l { view surface(identifier: "top") {
        embed(identifier: "e") { leaf(identifier: "ok", width: 4, height: 4, leaf: true); } } })");
    EXPECT_NE(Control(L"e"), nullptr);
    EXPECT_EQ(Control(L"ok"), nullptr);
    ASSERT_NE(Control(L"list_ok"), nullptr);
    EXPECT_EQ(Control(L"list_ok")->UI_GetParentNode(), Control(L"e").get());
    EXPECT_EQ(Rect(L"list_ok"), (std::vector<float>{1, 1, 4, 4}));
}

TEST_F(ViewBuild, KeysOfAStatementsParametersDictionaryWinOverItsOtherArguments) {
    Build(kSheet, R"(layout l { view surface() {
        leaf(identifier: "p", parameters: {width: 9}, width: 3, height: 2); } })");
    EXPECT_EQ(recorder.live.at(L"p")->mWidth, 9);
    EXPECT_EQ(recorder.live.at(L"p")->mHeight, 2);
    // Facades are told apart by fresh identifiers unless the host names them.
    EXPECT_NE(UI_Vesp().GetIdentifier(), UI_Vesp().GetIdentifier());
}

// A facade whose virtual operations record their calls.
class RecordingFacade : public UI_Vesp {
public:
    using UI_Vesp::UI_Vesp;
    void Initialize() override { calls.push_back("initialize"); }
    void SetupPostCloseCallback() override { calls.push_back("post build"); }
    std::vector<std::string> calls;
};

TEST_F(ViewBuild, TheBuildCallsThePostBuildThenTheInitializeCallbackAndRestoresTheSuite) {
    RecordingFacade facade;
    facade.SetClientWidgetAdpaterFactory(recorder.Factory());
    std::istringstream text("layout l { view surface() {} }");
    facade.ParseVespScript(text, nullptr, nullptr);
    EXPECT_THAT(facade.calls, ElementsAre("post build", "initialize"));
    EXPECT_EQ(Manager().GetSignalCallbackSuite(), nullptr);
    EXPECT_EQ(facade.GetSignalCallbackSuite().LayoutStreamCallback(L"any"), nullptr);
    // Built directly, outside any facade's build, a view finds no suite to call.
    std::istringstream direct("layout l { view row() {} }");
    Manager().CreateView(L"direct", direct, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, L"", nullptr,
                         nullptr, nullptr, nullptr, qelcore::utility::ImmutableString());
    EXPECT_THAT(facade.calls, ElementsAre("post build", "initialize"));
}

TEST_F(ViewBuild, EachBuildInstallsItsFacadesVariablesCallbackAnEmptyOneIncluded) {
    Facade(L"host").SetCustomVariablesCallback([](brantel::name_t name, const brantel::sheet_t* sheet) {
        EXPECT_NE(sheet, nullptr);
        return brantel::any_regular_t(name == brantel::name_t("x") ? 7.0 : 1.0);
    });
    const char* const layout = "layout l { view surface(identifier: 'top', width: x) {} }";
    Build(kSheet, layout, L"host");
    EXPECT_EQ(recorder.live.at(L"top")->mWidth, 7);
    EXPECT_THAT(BuildError(kSheet, layout, L"plain"), ::testing::StartsWith("variable x not found."));
}

} // namespace
} // namespace bridge_test

// The cells of a layout sheet read names through the lookup the build installs on the
// layout sheet's own machine: constants, logic and relate cells alike, and the view
// parameters that read them.

namespace bridge_test {
namespace {

using ::testing::StartsWith;

using LayoutSheetLookup = ViewFixture;

double Number(brantel::sheet_t& sheet, const char* cell) {
    return sheet.get(brantel::name_t(cell)).cast<double>();
}

TEST_F(LayoutSheetLookup, LogicAndRelateCellsOfTheLayoutReadTheirNames) {
    Build("sheet s {}", R"(layout l {
        constant: c: 5; c2: c * 2;
        interface: base: 30; lo: 1; hi: 2;
        logic: doubled <== base * 2 + c2;
               relate { lo <== hi - 1; hi <== lo + 1; }
        view surface(identifier: 'top', width: doubled, height: c2) {} })");
    const std::shared_ptr<brantel::sheet_t> layout = Token().mLayoutSheet;
    ASSERT_TRUE(layout);
    EXPECT_EQ(recorder.live.at(L"top")->mWidth, 70);
    EXPECT_EQ(recorder.live.at(L"top")->mHeight, 10);

    layout->set(brantel::name_t("base"), brantel::any_regular_t(1.0));
    layout->set(brantel::name_t("hi"), brantel::any_regular_t(8.0));
    layout->update();
    EXPECT_EQ(Number(*layout, "doubled"), 12);
    EXPECT_EQ(Number(*layout, "lo"), 7);
    EXPECT_EQ(Number(*layout, "hi"), 8);
}

TEST_F(LayoutSheetLookup, ANameTheLayoutDoesNotHoldIsReportedByNameInEveryKindOfCell) {
    const struct {
        const char* title;
        const char* layout;
        const char* message; // a declaration sees only what was declared before it
    } cases[] = {
        {"a constant, no other section", "layout l { constant: w: nowhere * 2; view surface() {} }",
         "Variable nowhere not found."},
        {"a view parameter, no section at all", "layout l { view surface(width: nowhere) {} }",
         "variable nowhere not found."},
        {"a logic cell read by a view", "layout l { logic: d <== nowhere + 1; view surface(width: d) {} }",
         "variable nowhere not found."},
        {"a logic cell read by no view", "layout l { logic: d <== nowhere + 1; view surface() {} }",
         "variable nowhere not found."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        std::string message = BuildError("sheet s {}", c.layout);
        if (message.empty()) {
            // A cell read only on update: the layout sheet reports it then.
            const std::shared_ptr<brantel::sheet_t> layout = Token().mLayoutSheet;
            ASSERT_TRUE(layout);
            try {
                (void)layout->get(brantel::name_t("d"));
            } catch (const std::exception& error) {
                message = error.what();
            }
            Manager().ReleaseVespResources(L"view");
        }
        EXPECT_THAT(message, StartsWith(c.message));
    }
}

} // namespace
} // namespace bridge_test
