// The optional dialog: built from the resource manager's texts, closed by "ok" and "cancel",
// vetoed by its subclass, its input cells read and changed while it is open, its resources,
// and copies that share one view.

#include "dialog_fixture.hpp"

#include <qelmorrinvesp/UI_OptionalMorrinDialog.h>
#include <qelmorrinvesp/UI_VespManager.h>
#include <qelmorrinvesp/UI_VespViewHolder.h>

#include <brantel/string.hpp>

#include <qelui/ui/UI_NodeManager.h>

#include <gmock/gmock.h>

#include <memory>

namespace dialog_test {
namespace {

using namespace qelmorrinvesp;
using brantel::any_regular_t;
using brantel::dictionary_t;
using brantel::name_t;
using standin::testing::Modal;

// The three parts carry different proofs: the dialog's name reads the `title` cell and so becomes
// the window title, the leaf's name reads `caption` and shows whether a sheet change reaches a
// live widget, and `ok_cancel_row()` brings the `okButton` and `cancelButton` that the scripts
// click.
const char* const kLayout = "layout o { view dialog(identifier: 'dlg', name: title) {"
                            " leaf(identifier: 'caption', name: @caption, leaf: true); ok_cancel_row(); } }";
// `title` and `level` are inputs and can be set from outside; `caption` is derived. The comparison
// is strict: level 1 and level 2 both give 'low', level 5 gives 'high'.
const char* const kSheet = "sheet o { input: title: 'Options'; level: 1; output: caption <== level > 2 ? 'high' : 'low'; }";

// Opens the protected parts and lets a test veto "ok" and watch the other actions.
class TestDialog : public UI_OptionalMorrinDialog {
public:
    using UI_OptionalMorrinDialog::UI_OptionalMorrinDialog;
    using UI_OptionalMorrinDialog::GetSheet;
    using UI_OptionalMorrinDialog::ProvideResource;

    // Read by `CanClose` at the moment it is asked, so a test can flip it from inside a running
    // modal script.
    bool allowClose = true;
    std::vector<std::string> otherActions;

protected:
    bool CanClose() override { return allowClose; }
    // Notes the action first and then passes each one on, "ok" and "cancel" included, to the base
    // class. Without the forwarding the subclass would swallow the buttons and no script could
    // close the dialog.
    void DialogActionCallback(name_t action, const any_regular_t& value) override {
        if (action != name_t("ok") && action != name_t("cancel")) otherActions.push_back(action.c_str());
        UI_OptionalMorrinDialog::DialogActionCallback(action, value);
    }
};

class OptionalDialog : public DialogFixture {
protected:
    // The base set-up goes first, because the widgets and resources are added on top of it. Layout
    // and sheet share the name "opt" and differ in kind, "vesp" against "mrn", which is why `Make`
    // can use one default for both.
    void SetUp() override {
        DialogFixture::SetUp();
        InstallHostWidgets();
        standin::testing::Resources::Add(L"opt", L"vesp", kLayout);
        standin::testing::Resources::Add(L"opt", L"mrn", kSheet);
    }
    static const qelui::utility::ResourceManager* Resources() {
        return qelui::ui::UI_NodeManager::Get(false)->GetResourceManager();
    }
    // Mind the order: the sheet name comes first here, while the constructor called below takes
    // the layout name first. Both are plain C strings, so a swap would compile. A null `sheetName`
    // asks for a dialog without a sheet.
    std::unique_ptr<TestDialog> Make(const char* sheetName = "opt", const dictionary_t& parameters = dictionary_t(),
                                     const char* layoutName = "opt") {
        return std::make_unique<TestDialog>(supplier.get(), Resources(), layoutName, sheetName, nullptr, parameters);
    }
};

TEST_F(OptionalDialog, OkAndCancelCloseTheDialogAndSetTheResponse) {
    // Each row is one way to close with the response it must leave. The close box expects -1, the
    // value the dialog also has before it runs, so closing that way leaves the response as it was.
    const struct {
        const char* name;
        standin::testing::Action step;
        int response;
    } cases[] = {
        {"ok", standin::testing::Click("okButton"), 1},
        {"cancel", standin::testing::Click("cancelButton"), 0},
        {"the close box", standin::testing::CloseBox(), -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto dialog = Make();
        // Checked before the run, so the 1 and 0 expected later are known to come from the click.
        EXPECT_EQ(dialog->GetResponse(), -1);
        ASSERT_NE(dialog->GetDialog(), nullptr);
        EXPECT_EQ(dialog->GetDialog()->UI_GetTitle(), L"Options");
        EXPECT_FALSE(dialog->GetDialog()->IsRunningModal()); // built, not shown
        // The script has to be queued before `RunModal`, which returns to the test after the
        // dialog has closed.
        Modal::Expect({c.step});
        dialog->RunModal();
        EXPECT_TRUE(dialog->GetDialog()->IsClosed());
        EXPECT_EQ(dialog->GetResponse(), c.response);
    }
}

TEST_F(OptionalDialog, AVetoKeepsTheDialogOpenAndOtherActionsChangeNothing) {
    // This layout adds a button whose action is neither "ok" nor "cancel". It has no caption leaf,
    // yet it is built with the ordinary "opt" sheet.
    standin::testing::Resources::Add(L"more", L"vesp",
                                     "layout o { view dialog(identifier: 'dlg') { button(identifier: 'help',"
                                     " action: @help); ok_cancel_row(); } }");
    const auto dialog = Make("opt", dictionary_t(), "more");
    dialog->allowClose = false;
    // The script runs in order: "help" is recorded and closes nothing, the first "ok" meets the
    // veto, the callback checks that state and lifts the veto, and the second "ok" closes the
    // dialog with response 1.
    Modal::Expect({standin::testing::Click("help"), standin::testing::Click("okButton"),
                   standin::testing::Call([&](qelui::ui::UI_Dialog& window) {
                       // This has to be checked inside the script, since by the time `RunModal`
                       // returns the second click has closed the window.
                       EXPECT_FALSE(window.IsClosed());
                       EXPECT_EQ(dialog->GetResponse(), -1);
                       dialog->allowClose = true;
                   }),
                   standin::testing::Click("okButton")});
    dialog->RunModal();
    EXPECT_EQ(dialog->GetResponse(), 1);
    // Two "ok" clicks were made as well, but the override leaves them out, so the list holds the
    // single "help".
    EXPECT_THAT(dialog->otherActions, ::testing::ElementsAre("help"));
}

TEST_F(OptionalDialog, InputCellsAreReadAndChangedWhileTheDialogIsOpen) {
    // The parameter replaces the sheet's initial level of 1. The value 2 sits on the edge of
    // `level > 2`, so the caption must still be 'low'.
    const auto dialog = Make("opt", dictionary_t{{name_t("level"), any_regular_t(2.0)}});
    EXPECT_EQ(dialog->LookupVariable(name_t("level")), any_regular_t(2.0));
    EXPECT_EQ(recorder.live.at(L"caption")->mDynamicName, L"low");
    Modal::Expect({standin::testing::Call([&](qelui::ui::UI_Dialog&) {
                       // Setting the input to 5 makes the sheet derive 'high' again and hand it to
                       // the open leaf. The checks after the run look at both ends of that path,
                       // the cell and the widget.
                       dialog->ChangeVariable(name_t("level"), any_regular_t(5.0));
                   }),
                   standin::testing::Click("okButton")});
    dialog->RunModal();
    EXPECT_EQ(dialog->LookupVariable(name_t("level")), any_regular_t(5.0));
    EXPECT_EQ(recorder.live.at(L"caption")->mDynamicName, L"high");
    // The expected value is wrapped in the library's own string type, because an `any_regular_t`
    // compares by the held type as well as the text.
    EXPECT_EQ(dialog->GetSheet()->get(name_t("caption")), any_regular_t(brantel::string_t("high")));

    EXPECT_EQ(dialog->LookupVariable(name_t("caption")), any_regular_t()); // an output is no input cell
    dialog->ChangeVariable(name_t("nope"), any_regular_t(1.0));
    // Neither of the two calls above throws; each leaves a report instead. They are collected here
    // so that their number and order can be checked.
    const auto reports = standin::testing::TakeAssertions();
    // Stops the test before the indexed reads below if a report is absent.
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].expression, "false");
    EXPECT_EQ(reports[0].message, "Variable not found: caption");
    EXPECT_EQ(reports[1].message, "Variable not found: nope");
}

TEST_F(OptionalDialog, WithoutASheetTheLayoutStillSeesTheParameters) {
    standin::testing::Resources::Add(L"plain", L"vesp",
                                     "layout o { view dialog(identifier: 'dlg', name: title) { ok_cancel_row(); } }");
    // With no sheet the parameter dictionary itself feeds the layout, so `name: title` resolves to
    // "Hello".
    const auto dialog = Make(nullptr, dictionary_t{{name_t("title"), any_regular_t(brantel::string_t("Hello"))}},
                             "plain");
    ASSERT_NE(dialog->GetDialog(), nullptr);
    EXPECT_EQ(dialog->GetDialog()->UI_GetTitle(), L"Hello");
    // `GetSheet` still returns a sheet object to ask, but the parameter has not been turned into
    // an input cell of it.
    EXPECT_FALSE(dialog->GetSheet()->has_input(name_t("title")));
}

// A layout or sheet name that the resource manager holds no resource of fails the
// construction with an error that names the resource, whether or not the layout reads a
// cell; nothing of the build stays behind.
TEST_F(OptionalDialog, AMissingLayoutOrSheetResourceIsRefusedByName) {
    // This layout reads no cell, so a sheet that cannot be found would go unnoticed here if it
    // were looked up on first use. The second row of the table relies on that.
    standin::testing::Resources::Add(L"plain", L"vesp", "layout o { view dialog(identifier: 'dlg') { ok_cancel_row(); } }");
    const std::string noSheet = "no sheet resource \"nosheet\" (kind \"mrn\")";
    const std::string noLayout = "no layout resource \"nolayout\" (kind \"vesp\")";
    // The last row asks for a sheet called "plain" while that name exists as a layout; the error
    // must speak of kind "mrn", so a match on the name alone is not enough.
    const struct {
        const char* name;
        const char* layout;
        const char* sheet;
        std::string says;
    } cases[] = {
        {"no sheet for a layout that reads cells", "opt", "nosheet", noSheet},
        {"no sheet for a layout that reads none", "plain", "nosheet", noSheet},
        {"no layout with a sheet", "nolayout", "opt", noLayout},
        {"no layout without a sheet", "nolayout", nullptr, noLayout},
        {"neither: the layout is read first", "nolayout", "nosheet", noLayout},
        {"a sheet of the layout's kind only", "plain", "plain", "no sheet resource \"plain\" (kind \"mrn\")"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            // The result is dropped because the constructor is expected to throw. Reaching the
            // next line is itself the failure.
            Make(c.sheet, dictionary_t(), c.layout);
            ADD_FAILURE() << "built";
        } catch (const std::runtime_error& error) {
            EXPECT_EQ(error.what(), c.says);
        }
        // Checked after every row, so a dialog left over from one failed build cannot hide behind
        // the next.
        EXPECT_EQ(LiveDialogs(), 0u);
    }
}

TEST_F(OptionalDialog, ResourcesAreNamedByTheirLastDotAndServedToTheView) {
    // The first two resources share the name "icon" and differ in kind, and the third has a dot
    // inside its name, so a wrong split yields other bytes or none.
    standin::testing::Resources::Add(L"icon", L"png", std::vector<unsigned char>{1, 2, 3});
    standin::testing::Resources::Add(L"icon", L"icon", std::vector<unsigned char>{4});
    standin::testing::Resources::Add(L"archive.tar", L"gz", std::vector<unsigned char>{5, 6});
    const auto dialog = Make();
    const struct {
        const char* name;
        std::vector<unsigned char> bytes;
    } cases[] = {
        {"icon.png", {1, 2, 3}}, {"icon", {4}}, {"archive.tar.gz", {5, 6}}, {"missing.png", {}}, {"", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The last dot divides name from kind: "archive.tar.gz" is looked up as "archive.tar" of
        // kind "gz". "icon" has no dot and finds the resource whose name and kind are both "icon".
        // An unknown or empty name gives empty bytes, not an error.
        const brantel::vector<unsigned char> bytes = dialog->ProvideResource(name_t(c.name));
        EXPECT_EQ(std::vector<unsigned char>(bytes.begin(), bytes.end()), c.bytes);
    }
    // The view's widgets reach the same resources through their token.
    std::vector<unsigned char> served;
    // Keeps the factory installed by the fixture, so that the replacement below can look at a leaf
    // and still leave the making of widgets to it.
    const WidgetFactory hosts = Manager().GetDefaultWidgetFactory();
    Manager().SetDefaultWidgetFactory([&](const name_t& keyword, const dictionary_t& parameters,
                                          const WidgetNode& parent, const FactoryToken& token) {
        // The provider is a callable that may be empty, hence the test before it is called.
        if (keyword == name_t("leaf") && token.mResourceProvider) {
            const brantel::vector<unsigned char> bytes = token.mResourceProvider(name_t("icon.png"));
            served.assign(bytes.begin(), bytes.end());
        }
        return hosts(keyword, parameters, parent, token);
    });
    // A second dialog is needed because the first was built before the factory was replaced, and
    // `served` is filled while a view is being built.
    const auto second = Make();
    EXPECT_EQ(served, (std::vector<unsigned char>{1, 2, 3}));
}

TEST_F(OptionalDialog, ACopySharesTheViewWhichGoesWithTheLastOfThem) {
    auto original = Make();
    // Taken now because `original` is gone by the time the view is looked up.
    const std::wstring view = original->GetIdentifier();
    auto copy = std::make_unique<TestDialog>(*original);
    EXPECT_EQ(copy->GetDialog(), original->GetDialog());
    EXPECT_EQ(copy->GetSheet(), original->GetSheet());
    original.reset();
    // The view must outlive the object that built it for as long as the copy remains.
    ASSERT_NE(Manager().GetViewHolder(view), nullptr);
    Modal::Expect({standin::testing::Click("okButton")});
    copy->RunModal();
    EXPECT_EQ(copy->GetResponse(), 1); // the copy is the one the view's actions reach now
    copy.reset();
    // With the last copy gone the manager no longer finds the view, and no dialog remains alive.
    EXPECT_EQ(Manager().GetViewHolder(view), nullptr);
    EXPECT_EQ(LiveDialogs(), 0u);
}

TEST_F(OptionalDialog, WithoutResourcesOrARootNothingIsBuiltAndNothingFails) {
    {
        // A null resource manager is reported and not thrown, so the object exists without a view.
        // The calls that follow must each cope with that state.
        TestDialog dialog(supplier.get(), nullptr, "opt", "opt", nullptr, dictionary_t());
        dialog.RunModal();
        dialog.ChangeVariable(name_t("level"), any_regular_t(1.0));
        EXPECT_EQ(dialog.GetDialog(), nullptr);
        EXPECT_TRUE(dialog.ProvideResource(name_t("icon.png")).empty());
    }
    std::vector<std::string> expressions;
    // Taken after the dialog's scope has ended, so a report from its destructor would also land in
    // the list, which is compared exactly and in order.
    for (const auto& report : standin::testing::TakeAssertions()) expressions.push_back(report.expression);
    EXPECT_THAT(expressions, ::testing::ElementsAre("resources", "mVespRoot", "false", "mResourceManager != nullptr"));

    // The layout is valid but its top view is a row and not a dialog, so resources are found and
    // there is still no root to show.
    standin::testing::Resources::Add(L"rootless", L"vesp", "layout o { view row() {} }");
    {
        const auto dialog = Make(nullptr, dictionary_t(), "rootless");
        dialog->RunModal();
        EXPECT_EQ(dialog->GetDialog(), nullptr);
    }
    expressions.clear();
    // Taking the reports also empties the store: the four from the first half do not appear again
    // in the two expected here.
    for (const auto& report : standin::testing::TakeAssertions()) expressions.push_back(report.expression);
    EXPECT_THAT(expressions, ::testing::ElementsAre("mVespRoot", "mVespRoot"));
}

} // namespace
} // namespace dialog_test
