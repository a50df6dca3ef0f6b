// The manager's look-ups, releases and nested builds, and what the facade does with the root.

#include "view_fixture.hpp"

#include <qelmorrinvesp/UI_VespViewHolder.h>

#include <qelcore/config/Error.h>
#include <qelui/ui/UI_Dialog.h>

#include <gmock/gmock.h>

#include <sstream>

namespace bridge_test {
namespace {

using namespace qelmorrinvesp;
using ::testing::ElementsAre;

using ViewManager = ViewFixture;

// Two controls, top and x, are enough here: the tests look up x as present and y as missing.
const char* const kLayout = "layout l { view surface(identifier: 'top') { leaf(identifier: 'x'); } }";

TEST_F(ViewManager, ControlLookupsReportUnknownViewsAlwaysAndMissingControlsWhenAsked) {
    EXPECT_EQ(Manager().GetControl(L"view", L"x", true), nullptr);  // no view at all: no report
    EXPECT_EQ(standin::testing::PendingAssertions(), 0u);
    Build("sheet s {}", kLayout);
    EXPECT_NE(Facade().GetUINodePtr(qelcore::utility::ImmutableString::Create("x"), true), nullptr);
    // The last argument is false, yet this look-up is reported, because it is the view that is
    // unknown and not a control within it.
    EXPECT_EQ(Manager().GetControl(L"View", L"x", false), nullptr);  // identifiers are case-sensitive
    EXPECT_EQ(Facade().GetUINodePtr("y", false), nullptr);
    EXPECT_EQ(Facade().GetUINodePtr("y", true), nullptr);
    const std::vector<standin::testing::AssertionEntry> reports = standin::testing::TakeAssertions();
    // Of the look-ups since the build, only two report: the misspelt view and the missing y with
    // true. The missing y with false returns null silently.
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_THAT(reports[0].message, ::testing::HasSubstr("Unable to locate top level view parent"));
    EXPECT_EQ(reports[1].expression, "!inAssertIfNotPresentB");
    // Releasing an identifier that has no view is accepted and leaves the existing view in place.
    Manager().ReleaseVespResources(L"nothing");
    EXPECT_NE(Manager().GetViewHolder(L"view"), nullptr);
}

TEST_F(ViewManager, AViewBuiltDuringTheParseOutlivesALaterErrorOfTheEnclosingText) {
    // Declared in the test body and captured by reference, so the nested facade lives past the
    // outer build that triggers it.
    UI_Vesp nested;
    nested.SetIdentifier(L"nested");
    nested.SetClientWidgetAdpaterFactory(recorder.Factory());
    qelui::vespcontracts::UI_VespSignalCallbackSuite* duringNested = nullptr;
    qelui::vespcontracts::UI_VespSignalCallbackSuite* afterNested = nullptr;
    const ClientWidgetAdapterFactory host = recorder.Factory();
    // This factory runs while the outer text is still being parsed. On the keyword nest it carries
    // out a complete second build before it goes on.
    Facade(L"outer").SetClientWidgetAdpaterFactory(
        [&](const brantel::name_t& keyword, const brantel::dictionary_t& parameters, const WidgetNode& parent,
            const FactoryToken& token) -> UI_QELClientWidgetVespAdapter* {
            if (keyword == brantel::name_t("nest")) {
                // Runs in the middle of the nested build, when the width w is looked up, and is
                // therefore the place to sample the suite that this build uses.
                nested.SetCustomVariablesCallback([&](brantel::name_t, const brantel::sheet_t*) {
                    duringNested = Manager().GetSignalCallbackSuite();
                    return brantel::any_regular_t(1.0);
                });
                // w is not declared in this layout, so its value has to come from the callback;
                // without that reference duringNested would stay null.
                std::istringstream reading("layout n { view surface(identifier: 'inner', width: w) {} }");
                nested.ParseVespScript(reading, nullptr, nullptr);
                afterNested = Manager().GetSignalCallbackSuite();
            }
            // nest also gets an ordinary adapter from the recording factory, so the outer parse
            // can continue to the error behind it.
            return host(keyword, parameters, parent, token);
        });
    const std::string message =
        BuildError("sheet s {}", "layout l { view surface(identifier: 'top') { nest(); leaf( } }", L"outer");
    EXPECT_THAT(message, ::testing::HasSubstr("File: layout description"));
    EXPECT_EQ(Manager().GetViewHolder(L"outer"), nullptr);
    EXPECT_NE(Control(L"inner", L"nested"), nullptr);
    // The nested build ran with its own suite and gave the enclosing build's back.
    EXPECT_NE(duringNested, nullptr);
    EXPECT_NE(duringNested, afterNested);
    EXPECT_NE(afterNested, nullptr);
    // Once the outer build has failed as well, no suite is left installed.
    EXPECT_EQ(Manager().GetSignalCallbackSuite(), nullptr);
}

// A root whose container is a toolkit dialog.
class DialogRoot : public UI_QELVespRoot {
public:
    DialogRoot(const FactoryToken& token, boost::intrusive_ptr<qelui::ui::UI_Dialog> dialog)
        : UI_QELVespRoot("dialog", token), dialog_(std::move(dialog)) {}
    void Show() override {}
    // Handing out the dialog as the container is what lets the root be recognised as a dialog root
    // below.
    boost::intrusive_ptr<qelui::ui::UI_Node> GetContainerNode() override { return dialog_; }

private:
    boost::intrusive_ptr<qelui::ui::UI_Dialog> dialog_;
};

class DialogAdapter : public UI_QELClientWidgetVespAdapter {
public:
    // root refers to a pointer that the test owns, so the root can outlive this adapter. The token
    // is kept by reference and must still exist when GetQELVespRoot uses it.
    DialogAdapter(const brantel::dictionary_t& parameters, const WidgetNode& parent, const FactoryToken& token,
                  std::unique_ptr<UI_QELVespRoot>& root)
        : UI_QELClientWidgetVespAdapter(parameters, parent, token),
          dialog_(new qelui::ui::UI_Dialog(nullptr, L"D", {0, 0}, {400, 300}, false, HWND(nullptr), false, false,
                                           false, false, 0, qelcore::utility::Flags<unsigned>(1u), {})),
          root_(root), token_(token) {}
    // Ignores the computed placement and always sets 120 x 80, which differs from the 400 x 300 of
    // the constructor, so the test can tell which size was taken.
    void place(const brantel::place_data_t&) override { dialog_->UI_SetLocalRectF({0, 0, 120, 80}); }
    NodeP GetContainer() override { return dialog_; }
    // Every call makes a new root and destroys the one before it, so a pointer from an earlier
    // call does not survive a second call. The caller gets no ownership.
    UI_QELVespRoot* GetQELVespRoot() override {
        root_ = std::make_unique<DialogRoot>(token_, dialog_);
        return root_.get();
    }

private:
    boost::intrusive_ptr<qelui::ui::UI_Dialog> dialog_;
    std::unique_ptr<UI_QELVespRoot>& root_;
    const FactoryToken& token_;
};

TEST_F(ViewManager, ADialogRootGetsItsLaidOutSizeAsMinimumAndOtherRootsAreNoDialogView) {
    std::unique_ptr<UI_QELVespRoot> root;
    UI_Vesp& facade = Facade(L"dialog");
    // The factory ignores the keyword and makes a DialogAdapter for whatever it is asked, so the
    // layout must contain just the one window.
    facade.SetClientWidgetAdpaterFactory([&root](const brantel::name_t&, const brantel::dictionary_t& parameters,
                                                 const WidgetNode& parent, const FactoryToken& token) {
        return new DialogAdapter(parameters, parent, token, root);
    });
    std::istringstream text("layout l { view window() {} }");
    UI_QELVespRoot* built = facade.ParseVespScript(text, nullptr, nullptr);
    ASSERT_EQ(built, root.get());
    boost::intrusive_ptr<qelui::ui::UI_Dialog> dialog = root->GetParentDialog();
    ASSERT_NE(dialog, nullptr);
    // 120 and 80 come from the place step, so the minimum is set after the layout and not from the
    // size the dialog was made with.
    EXPECT_EQ(dialog->GetMinimumSize().x, 120);
    EXPECT_EQ(dialog->GetMinimumSize().y, 80);
    // The stand-in's dialog is not a script dialog; a surface is no dialog at all.
    EXPECT_THROW(facade.GetView(), qelcore::config::qel_exception);
    Build("sheet s {}", kLayout);
    EXPECT_THROW(Facade().GetView(), qelcore::config::qel_exception);
    // A facade whose identifier has no view answers with null, unlike the two built views above,
    // which throw.
    EXPECT_EQ(Facade(L"unbuilt").GetView(), nullptr);
    // This ends the view, while the root object itself remains with the unique_ptr and is
    // destroyed at the end of the test.
    UI_Vesp::Release(root.get());
    EXPECT_EQ(Manager().GetViewHolder(L"dialog"), nullptr);
}

} // namespace
} // namespace bridge_test
