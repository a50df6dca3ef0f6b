// A command dialog on the system's own buttons, end to end: what the run returns (a key
// pressing the default button fires it once, not once more through the dialog), and that
// neither its view, nor its key handlers, nor its nodes outlive the call; and row labels
// written as literals of the layout text, read back on the buttons themselves.

#include "dialog_fixture.hpp"

#include <qelmorrinvesp/Keyboard.h>
#include <qelmorrinvesp/UI_ModalDialogInterface.h>
#include <qelmorrinvesp/UI_VespDialog.h>
#include <qelmorrinvesp/UI_VespManager.h>

#include <qelui/controls/UI_Buttons.h>
#include <qelui/ui/UI_NodeManager.h>

#include <gmock/gmock.h>

#include <sstream>

namespace dialog_test {
namespace {

using namespace qelmorrinvesp;
using brantel::any_regular_t;
using brantel::dictionary_t;
using brantel::name_t;
using standin::testing::Modal;

// Both tests run with the toolkit's own buttons. The flag may be set before or after the factory
// is installed, because HostFactory keeps a reference to hosts and reads the flag each time a
// "button" is built.
class DialogChecks : public DialogFixture {
protected:
    void SetUp() override {
        DialogFixture::SetUp();
        hosts.systemButtons = true;
        InstallHostWidgets();
    }
};

// The cell starts false, so a single click on flagBox turns the result from {flag: false} into
// {flag: true}, the value the test compares with.
const char* const kSheet = "sheet c { interface: flag: false; output: result <== {flag: flag}; }";
const char* const kLayout = "layout l { interface: page: 1; view dialog(name: 'Command') {"
                            " checkbox(name: 'Flag', identifier: 'flagBox', bind: @flag); ok_cancel_row(); } }";
// The default button is a picture button, which is also the dialog window's OK button.
const char* const kPictureLayout = "layout l { interface: page: 1; view dialog(name: 'Command') {"
                                   " checkbox(name: 'Flag', identifier: 'flagBox', bind: @flag);"
                                   " button(identifier: 'okButton', image: 'go', default: true, action: @ok); } }";

// Each case scripts one modal run: tick the box, note the root, then perform the case's last step.
// The script has to be queued before handle_dialog, which returns only once the dialog has ended.
TEST_F(DialogChecks, ACommandDialogEndsAsItsLastStepSaysAndLeavesNothingRegistered) {
    const struct {
        const char* name;
        const char* layout;
        standin::testing::Action last;
        const char* action;
        // The whole list is compared, so a key that fired the default button twice would give
        // {"ok", "ok"} and fail. Escape expects an empty list: the handler is not called at all
        // and the terminating action is the empty name.
        std::vector<std::string> seen;
    } cases[] = {
        {"OK", kLayout, standin::testing::Click("okButton"), "ok", {"ok"}},
        {"Enter", kLayout, standin::testing::Key(13), "ok", {"ok"}},
        {"keypad Enter", kLayout, standin::testing::Key(-13), "ok", {"ok"}},
        {"Escape", kLayout, standin::testing::Key(27), "", {}},
        {"OK, the window's OK button", kPictureLayout, standin::testing::Click("okButton"), "ok", {"ok"}},
        {"Enter, the window's OK button", kPictureLayout, standin::testing::Key(13), "ok", {"ok"}},
        {"keypad Enter, the window's OK button", kPictureLayout, standin::testing::Key(-13), "ok", {"ok"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Counted anew for each case, so nodes left by one case are not charged to the next.
        const std::size_t nodesBefore = standin::testing::LiveNodes().size();
        // Filled in while the dialog is open. After the run the test uses it only as a key for
        // looking up the view and does not dereference it.
        UI_QELVespRoot* root = nullptr;
        bool handlerWhileOpen = false;
        Modal::Expect({standin::testing::Click("flagBox"),
                       standin::testing::Call([&](qelui::ui::UI_Dialog& dialog) {
                           // The cast is to a reference, so a dialog of another type throws here
                           // instead of leaving root null.
                           root = dynamic_cast<UI_VespDialog&>(dialog).GetQELVespRoot();
                       }),
                       c.last});
        std::istringstream layout(c.layout), sheet(kSheet);
        std::vector<std::string> seen;
        const dialog_result_t result =
            handle_dialog(dictionary_t(), dictionary_t(), dictionary_t(), display_always, layout, sheet,
                          [&](name_t action, const any_regular_t&) {
                              seen.push_back(action.c_str());
                              // Sampled inside the handler because the registration is expected to
                              // be gone once handle_dialog returns.
                              handlerWhileOpen = root && Manager().GetViewHolderOfRoot(root) != nullptr;
                              return true;
                          });
        EXPECT_EQ(Modal::PendingScripts(), 0u);
        EXPECT_EQ(seen, c.seen);
        EXPECT_EQ(result.terminating_action_m, name_t(c.action));
        // The tick precedes the last step in every case, so command_m must hold flag: true even
        // after Escape. record_m is checked only where an action was seen.
        const dictionary_t flagged{{name_t("flag"), any_regular_t(true)}};
        EXPECT_EQ(result.command_m, flagged);
        if (!c.seen.empty()) {
            EXPECT_EQ(result.record_m, flagged);
        }
        EXPECT_EQ(result.display_state_m, (dictionary_t{{name_t("page"), any_regular_t(1.0)}}));
        if (!c.seen.empty()) { // the view was still registered when its action arrived
            EXPECT_TRUE(handlerWhileOpen);
        }
        // Nothing of the dialog is left: its view, its key handlers, its nodes, the modal stack.
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(Manager().GetViewHolderOfRoot(root), nullptr);
        // A true return would mean that some handler still consumes the key, so each key that can
        // end the dialog is sent once more as a press.
        for (int key : {13, -13, 27})
            EXPECT_FALSE(brantel::keyboard_t::get().dispatch(key, true, brantel::modifiers_none, any_regular_t()))
                << key;
        EXPECT_EQ(standin::testing::LiveNodes().size(), nodesBefore);
        EXPECT_EQ(LiveDialogs(), 0u);
        EXPECT_EQ(qelui::ui::UI_NodeManager::Get(false)->GetFrontModalWindow(), nullptr);
    }
}

// The labels mix quotes of the other kind with @ signs, which mean names elsewhere in the layout.
// In the first case "Save it's @C" must arrive with its apostrophe and @C unchanged.
TEST_F(DialogChecks, RowLabelsWrittenAsLiteralsOfTheLayoutReachTheButtonsAsTheyStand) {
    const struct {
        const char* element;
        const wchar_t* ok;
        const wchar_t* cancel;
    } cases[] = {
        {R"(ok_cancel_row(ok_name: "Save it's @C", cancel_name: "Don't");)", L"Save it's @C", L"Don't"},
        {R"(ok_cancel_column(ok_name: "@C @O '", cancel_name: 'plain "quoted"');)", L"@C @O '", L"plain \"quoted\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.element);
        BuildWith("sheet s { interface: a: 1; }",
                  std::string("layout l { view dialog(identifier: 'dlg') { ") + c.element + " } }");
        auto* ok = dynamic_cast<qelui::controls::UI_TextButton*>(Control(L"okButton").get());
        auto* cancel = dynamic_cast<qelui::controls::UI_TextButton*>(Control(L"cancelButton").get());
        // A missing control and one of another type both come out of the cast as null, so this
        // check has to precede the GetText calls.
        ASSERT_TRUE(ok && cancel);
        EXPECT_EQ(ok->GetText(), c.ok);
        EXPECT_EQ(cancel->GetText(), c.cancel);
        EXPECT_EQ(Control(L"injected"), nullptr);
    }
}

} // namespace
} // namespace dialog_test
