// Dialogs run by the modal dialog runner on the system's own buttons: the OK and Cancel row,
// Enter and Escape, and the dialog roles of the button kinds.

#include <qelmorrinvesp/UI_ModalDialogInterface.h>
#include <qelmorrinvesp/UI_VespManager.h>

#include <brantel/sheet.hpp>

#include <qelui/controls/UI_Buttons.h>
#include <qelui/glyphon/Glyphon.h>
#include <qelui/ui/UI_Dialog.h>
#include <qelui/ui/UI_NodeManager.h>

#include <standin/testing/PlatformTest.h>
#include <standin/testing/Testing.h>
#include <standin/testing/Toolkit.h>

#include <gmock/gmock.h>

#include <sstream>

namespace bridge_test {
namespace {

using namespace qelmorrinvesp;
using brantel::any_regular_t;
using brantel::dictionary_t;
using brantel::name_t;
using ::testing::ElementsAre;
namespace testing_ = standin::testing;

// The result repeats both cells, so the command read after a run shows an edit of `flag`.
const char* const kSheet =
    "sheet options { interface: flag: false; count: 3; output: result <== {flag: flag, count: count}; }";
// The row supplies the buttons that the scripts click as "okButton" and "cancelButton"; their
// actions arrive as "ok" and "cancel".
const char* const kLayout = R"(layout options { view dialog(name: 'Options') {
    checkbox(identifier: 'flag', name: 'Flag', bind: @flag);
    ok_cancel_row();
} })";

// Runs whole dialogs from a script of user actions. Run queues the script, starts the dialog and
// returns when it has ended; during that time the action handler notes each action in `seen` and
// decides whether it closes the dialog. The tests then compare the noted actions, the terminating
// action and the command, so a button that acts twice shows up as a second entry.
class DialogButtons : public testing_::PlatformTest {
protected:
    // The dialogs use the one shared manager; it is ended while the platform is still set up, and
    // the next test starts without it.
    void TearDown() override {
        UI_VespManager::TerminateInstance();
        PlatformTest::TearDown();
    }
    dialog_result_t Run(std::vector<testing_::Action> script, const char* layout = kLayout) {
        // Must come before handle_dialog, which returns after the dialog has closed and so leaves
        // no later moment to supply the actions.
        testing_::Modal::Expect(std::move(script));
        std::istringstream layoutText(layout), sheetText(kSheet);
        return handle_dialog(dictionary_t(), dictionary_t(), dictionary_t(), display_always, layoutText, sheetText,
                             [this](name_t action, const any_regular_t&) {
                                 // Noted before the decision, so actions that leave the dialog
                                 // open are recorded as well.
                                 seen.push_back(action.c_str());
                                 // True ends the dialog, and the action becomes the result's
                                 // terminating action.
                                 return action == name_t("ok") || action == name_t("cancel");
                             },
                             std::wstring(), supplier.get());
    }
    // Reads the flag out of the command, the sheet's result dictionary, not out of the control.
    static any_regular_t Flag(const dialog_result_t& result) {
        return brantel::get_value(result.command_m, name_t("flag"));
    }

    // Handed to each run as a plain pointer; the fixture owns it, so it outlives the dialogs.
    std::unique_ptr<qelui::glyphon::SupplierInterface> supplier = qelui::glyphon::NewOSSupplier();
    // Grows over all runs of a test, so a test with several runs clears it in between.
    std::vector<std::string> seen;
};

TEST_F(DialogButtons, TheOkButtonOfTheRowEndsTheDialogWithTheEditedCommand) {
    // The flag starts as false, so one click makes it true, and that edit must be in the command.
    const dialog_result_t result = Run({testing_::Click("flag"), testing_::Click("okButton")});
    EXPECT_THAT(seen, ElementsAre("ok"));
    EXPECT_EQ(result.terminating_action_m, name_t("ok"));
    EXPECT_EQ(Flag(result), any_regular_t(true));
    // A script left over would mean that the dialog had not used it.
    EXPECT_EQ(testing_::Modal::PendingScripts(), 0u);
}

TEST_F(DialogButtons, EnterPressesTheDefaultButtonOnceAndCancelEndsWithCancel) {
    // Key 13 is Enter. No button is clicked, so the single "ok" must come from the row's default
    // button.
    const dialog_result_t entered = Run({testing_::Click("flag"), testing_::Key(13)});
    EXPECT_THAT(seen, ElementsAre("ok")) << "the button and the dialog must not both act on Enter";
    EXPECT_EQ(entered.terminating_action_m, name_t("ok"));
    EXPECT_EQ(Flag(entered), any_regular_t(true));

    seen.clear();
    const dialog_result_t cancelled = Run({testing_::Click("cancelButton")});
    EXPECT_THAT(seen, ElementsAre("cancel"));
    EXPECT_EQ(cancelled.terminating_action_m, name_t("cancel"));
}

TEST_F(DialogButtons, EscapePressesACancelButtonOnce) {
    // The buttons are written out here, so the roles come from the `cancel` and `default`
    // parameters and not from the row.
    const char* const layout = R"(layout options { view dialog(name: 'Options') {
        checkbox(identifier: 'flag', name: 'Flag', bind: @flag);
        row() { button(identifier: 'go', name: 'Go', default: true, action: @ok);
                button(identifier: 'stop', name: 'Stop', cancel: true, action: @cancel); }
    } })";
    // Key 27 is Escape, which must reach the Cancel button once and end the dialog with its
    // action.
    const dialog_result_t result = Run({testing_::Click("flag"), testing_::Key(27)}, layout);
    EXPECT_THAT(seen, ElementsAre("cancel"));
    EXPECT_EQ(result.terminating_action_m, name_t("cancel"));
    seen.clear();
    // The same layout answers Enter with the default button, so the two keys do not get mixed up.
    Run({testing_::Key(13)}, layout);
    EXPECT_THAT(seen, ElementsAre("ok"));
}

TEST_F(DialogButtons, CancelAndDefaultButtonsTakeTheirDialogRolesByKind) {
    struct Case {
        const char* button;
        bool cancel;  // the dialog's Cancel button
        bool ok;      // the dialog's OK button
    };
    // The kinds differ: a text button with `default` is not the dialog's OK button, while an image
    // button is. Both take the Cancel role, and a link button takes neither, even with both
    // parameters set.
    const Case cases[] = {
        {"button(identifier: 'x', name: 'Stop', cancel: true, action: @cancel)", true, false},
        {"button(identifier: 'x', name: 'Go', default: true, action: @ok)", false, false},
        {"button(identifier: 'x', image: 'go', default: true, action: @ok)", false, true},
        {"button(identifier: 'x', image: 'stop', cancel: true, action: @cancel)", true, false},
        {"link_button(identifier: 'x', name: 'Go', default: true, cancel: true, action: @ok)", false, false},
    };
    for (const Case& c : cases) {
        bool cancelRole = false, okRole = false, defaultLook = false;
        const std::string layout =
            std::string("layout l { view dialog(name: 'Roles') { ") + c.button + "; } }";
        // The roles can be read just while the dialog is open, so the check runs as a step of the
        // script and stores its results in the locals above. CloseCancel then ends the dialog,
        // whatever the button under test would do.
        Run({testing_::Call([&](qelui::ui::UI_Dialog& dialog) {
                 qelui::ui::UI_Node* x = testing_::FindNode("x");
                 // Without the test of x, a missing node would equal a missing Cancel button, both
                 // null, and count as having the role.
                 cancelRole = x && dialog.GetCancelButton() == x;
                 okRole = x && dialog.GetOkButton() == x;
                 // Stays false when the node is not a UI_Button, so the check below also demands
                 // that type of every button with `default`.
                 if (auto* button = dynamic_cast<qelui::controls::UI_Button*>(x)) defaultLook = button->GetDefaultAppearance();
             }),
             testing_::CloseCancel()},
            layout.c_str());
        EXPECT_EQ(cancelRole, c.cancel) << c.button;
        EXPECT_EQ(okRole, c.ok) << c.button;
        // The default look is separate from the OK role: even the text button and the link button,
        // which are not the OK button, must have it.
        if (std::string(c.button).find("default: true") != std::string::npos) {
            EXPECT_TRUE(defaultLook) << c.button;
        }
    }
}

} // namespace
} // namespace bridge_test
