// The modal dialog runner: when it asks the user, what it returns, the actions that close
// or reset the dialog, and that nothing of the dialog outlives the call, however it ends.

#include "dialog_fixture.hpp"
#include "messages.hpp"

#include <qelmorrinvesp/UI_ModalDialogInterface.h>

#include <brantel/sheet.hpp>
#include <brantel/trl_cel.hpp>

#include <qelui/ui/UI_NodeManager.h>

#include <gmock/gmock.h>

#include <sstream>
#include <qelmorrinvesp/Keyboard.h>
#include <qelmorrinvesp/UI_VespDialog.h>
#include <qelmorrinvesp/UI_VespManager.h>
#include <qelui/controls/UI_Buttons.h>

namespace dialog_test {
namespace {

using namespace qelmorrinvesp;
using brantel::any_regular_t;
using brantel::dictionary_t;
using brantel::name_t;
using standin::testing::Action;
using standin::testing::Modal;

// Runs handle_dialog on small sheet and layout texts and checks what comes back: the command, the
// changed record, the latched action and the display state. The user's part is queued beforehand
// with Modal::Expect and played once the dialog's modal loop runs, so it has to be set before the
// call. A button's action goes to the callback, whose answer decides whether the dialog closes.
// Node and dialog counts taken around a call show whether anything stayed behind. The sheet here
// is valid while x is below 3, so inputs 1 and 5 pick the two sides.
const char* const kSmallSheet =
    "sheet c { interface: x: 1; output: result <== {x: x}; invariant: small <== x < 3; }";

// Builds a dictionary from plain pairs for inputs and expected results. A key given twice keeps
// its last value.
dictionary_t dict(std::initializer_list<std::pair<const char*, any_regular_t>> entries) {
    dictionary_t d;
    for (const auto& [key, value] : entries) d[name_t(key)] = value;
    return d;
}

// Keeps what the callback and the streams showed in members, so a test can still read them after
// Run has thrown.
class ModalDialog : public DialogFixture {
protected:
    void SetUp() override {
        DialogFixture::SetUp();
        // Set before the widgets are installed, so that they are installed with it on.
        hosts.systemButtons = true; // the dialogs run on the system's own buttons
        InstallHostWidgets();
    }

    // Runs the texts; the callback records every action and closes on those in `closing`.
    dialog_result_t Run(const std::string& sheet, const std::string& layout, const dictionary_t& input,
                        display_options_t option, std::vector<std::string> closing = {"ok", "cancel"},
                        const dictionary_t& record = dictionary_t()) {
        std::istringstream layoutStream(layout);
        std::istringstream sheetStream(sheet);
        // Counted before the call, so nodes that exist already are not taken for leftovers.
        const std::size_t nodesBefore = standin::testing::LiveNodes().size();
        dialog_result_t result;
        try {
            // The closing list is captured by value and the actions go to the fixture's member,
            // where they add up over several runs of one test.
            result = handle_dialog(input, record, dictionary_t(), option, layoutStream, sheetStream,
                                   [this, closing](name_t action, const any_regular_t&) {
                                       actions.push_back(action.c_str());
                                       // True lets the dialog close. An action that is not in the
                                       // list is recorded and the dialog stays open.
                                       return std::find(closing.begin(), closing.end(), action.c_str()) !=
                                              closing.end();
                                   });
        } catch (...) {
            // A stream still at position 0 was not touched. One read to its end may report -1
            // instead of a position, which counts as read too.
            layoutRead = layoutStream.tellg() != std::streampos(0);
            // The same check is made on the failing path, and the exception is passed on so that
            // the test can look at its message.
            ExpectNothingLeft(nodesBefore);
            throw;
        }
        layoutRead = layoutStream.tellg() != std::streampos(0);
        ExpectNothingLeft(nodesBefore);
        return result;
    }

    // Compares for equality, so nodes that vanished would be noticed as well as nodes that stayed.
    // The dialog and the modal stack are checked separately, since either could keep a trace of
    // its own.
    void ExpectNothingLeft(std::size_t nodesBefore) {
        EXPECT_EQ(standin::testing::LiveNodes().size(), nodesBefore);
        EXPECT_EQ(LiveDialogs(), 0u);
        EXPECT_EQ(qelui::ui::UI_NodeManager::Get(false)->GetFrontModalWindow(), nullptr);
    }

    // Not cleared between runs, so a test that looks at it makes a single run.
    std::vector<std::string> actions;
    bool layoutRead = false;
};

// A command dialog: the flag is edited by a check box, the buttons come from the row.
const char* const kFlagSheet = "sheet c { interface: flag: false; output: result <== {flag: flag}; }";
// The page cell belongs to the layout, not to the sheet, and comes back as display state. The
// identifiers are what the scripted clicks name; okButton comes from the ok_cancel_row.
const char* const kFlagLayout =
    "layout l { interface: page: 2; view dialog(name: 'Command', identifier: 'dlg') {"
    " checkbox(name: 'Flag', identifier: 'flagBox', bind: @flag);"
    " button(identifier: 'applyButton', name: 'Apply', action: @apply);"
    " button(identifier: 'resetButton', name: 'Reset', action: @reset);"
    " ok_cancel_row(); } }";

TEST_F(ModalDialog, TheInvariantDecidesWhetherTheDialogIsShownOrTheCallFails) {
    // The invariant watches y but the result is built from x alone. A y of 5 therefore breaks the
    // invariant without touching the command.
    const char* const unrelated =
        "sheet c { interface: x: 1; y: 1; output: result <== {x: x}; invariant: small <== y < 3; }";
    const struct {
        const char* name;
        const char* sheet;
        dictionary_t input;
        display_options_t option;
        bool shown;
    } cases[] = {
        {"valid, shown when invalid", kSmallSheet, dict({{"x", any_regular_t(1.0)}}), display_when_invalid, false},
        {"invalid, shown when invalid", kSmallSheet, dict({{"x", any_regular_t(5.0)}}), display_when_invalid, true},
        {"valid, always shown", kSmallSheet, dict({{"x", any_regular_t(1.0)}}), display_always, true},
        {"valid, never shown", kSmallSheet, dict({{"x", any_regular_t(2.0)}}), display_never, false},
        {"an invariant the result ignores", unrelated, dict({{"y", any_regular_t(5.0)}}), display_never, false},
        {"an unknown option shows nothing", kSmallSheet, dict({{"x", any_regular_t(5.0)}}),
         static_cast<display_options_t>(7), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A script is queued just for the cases that open a dialog. Closing by the box keeps the
        // command free of edits.
        if (c.shown) Modal::Expect({standin::testing::CloseBox()});
        const dialog_result_t result =
            Run(c.sheet, "layout l { view dialog(identifier: 'dlg') { ok_cancel_row(); } }", c.input, c.option);
        // Nothing may be left in the queue, which shows that an expected dialog did open and play
        // its script.
        EXPECT_EQ(Modal::PendingScripts(), 0u);
        // The layout is read just when the dialog is shown, so a silent run costs no parsing.
        EXPECT_EQ(layoutRead, c.shown);
        // The command has its one entry whether or not a dialog opened, even for the unknown
        // option.
        EXPECT_EQ(result.command_m.size(), 1u);
        // No button was pressed in these cases, so no action is latched.
        EXPECT_EQ(result.terminating_action_m, name_t());
        EXPECT_TRUE(result.record_m.empty());
        EXPECT_TRUE(result.display_state_m.empty());
    }
    // The empty layout text would not build a dialog, so success shows that a valid command does
    // not need it.
    const dialog_result_t valid = Run(kSmallSheet, "", dict({{"x", any_regular_t(1.0)}}), display_when_invalid);
    EXPECT_EQ(valid.command_m, dict({{"x", any_regular_t(1.0)}}));
}

TEST_F(ModalDialog, NeverShowingAnInvalidCommandFailsBeforeAnyViewExists) {
    EXPECT_EQ(test::message_of<std::runtime_error>([&] {
                  // With x at 5 the invariant 5 < 3 is false, and asking the user is forbidden, so
                  // no way is left to obtain a valid command.
                  Run(kSmallSheet, "layout l { view dialog() {} }", dict({{"x", any_regular_t(5.0)}}), display_never);
              }),
              "handle_dialog: Invalid command parameters and UI not permitted.");
    // Run stores this before it passes the exception on, so it is known even though no result came
    // back.
    EXPECT_FALSE(layoutRead);
}

TEST_F(ModalDialog, ClickingTheCheckBoxThenOkReturnsTheEditedCommand) {
    // The flag starts as false, so a single click makes it true before OK ends the dialog.
    Modal::Expect({standin::testing::Click("flagBox"), standin::testing::Click("okButton")});
    const dialog_result_t result = Run(kFlagSheet, kFlagLayout, dictionary_t(), display_always);
    EXPECT_EQ(result.command_m, dict({{"flag", any_regular_t(true)}}));
    // The record holds what changed from the start values, here the flag.
    EXPECT_EQ(result.record_m, dict({{"flag", any_regular_t(true)}}));
    EXPECT_EQ(result.terminating_action_m, name_t("ok"));
    // The layout's page cell comes back with its value 2 although the dialog did nothing with it.
    EXPECT_EQ(result.display_state_m, dict({{"page", any_regular_t(2.0)}}));
    // A check box edits the sheet and is no action, so the callback hears of OK alone.
    EXPECT_THAT(actions, ::testing::ElementsAre("ok"));
    EXPECT_TRUE(standin::testing::TakeDiagnostics().empty());
}

TEST_F(ModalDialog, EscapeCancelsWithTheEmptyAction) {
    Modal::Expect({standin::testing::Click("flagBox"), standin::testing::Key(27)});
    const dialog_result_t result = Run(kFlagSheet, kFlagLayout, dictionary_t(), display_always);
    EXPECT_EQ(result.terminating_action_m, name_t());
    // Cancelling does not undo the edit: the command still carries the flag as true. A caller has
    // to look at the action before using the command.
    EXPECT_EQ(result.command_m, dict({{"flag", any_regular_t(true)}}));
    // Escape closes the dialog without asking the callback.
    EXPECT_TRUE(actions.empty());
}

TEST_F(ModalDialog, OkWithoutChangesRecordsNothing) {
    // The record passed in sets the flag to true before the dialog opens, and the user changes
    // nothing after that.
    Modal::Expect({standin::testing::Click("okButton")});
    const dialog_result_t result =
        Run(kFlagSheet, kFlagLayout, dictionary_t(), display_always, {"ok"}, dict({{"flag", any_regular_t(true)}}));
    // Changes are counted from the values after the record was applied. Against the sheet's own
    // false the flag would have looked changed.
    EXPECT_TRUE(result.record_m.empty());
    EXPECT_EQ(result.command_m, dict({{"flag", any_regular_t(true)}})); // the record was applied
}

TEST_F(ModalDialog, ResetRestoresTheStartValuesAndKeepsTheLatchedAction) {
    // Neither apply nor reset is in the closing list, so the dialog stays open through both and
    // the box has to end it.
    Modal::Expect({standin::testing::Click("flagBox"), standin::testing::Click("applyButton"),
                   standin::testing::Click("resetButton"), standin::testing::CloseBox()});
    const dialog_result_t result = Run(kFlagSheet, kFlagLayout, dictionary_t(), display_always);
    EXPECT_THAT(actions, ::testing::ElementsAre("apply", "reset"));
    // Reset goes to the callback like any action but does not replace the one latched before it.
    EXPECT_EQ(result.terminating_action_m, name_t("apply"));
    // The click had set the flag to true; false is the start value that reset brought back.
    EXPECT_EQ(result.command_m, dict({{"flag", any_regular_t(false)}}));
    // After the reset the values equal those at the start, so there is no change to record.
    EXPECT_TRUE(result.record_m.empty());
}

TEST_F(ModalDialog, ACallbackThatRefusesKeepsTheDialogOpenWithTheActionLatched) {
    // The middle step looks at the dialog from inside the loop, the one moment at which open and
    // closed can be told apart. The box then ends the loop, which the refused OK did not.
    Modal::Expect({standin::testing::Click("okButton"),
                   standin::testing::Call([](qelui::ui::UI_Dialog& dialog) { EXPECT_FALSE(dialog.IsClosed()); }),
                   standin::testing::CloseBox()});
    const dialog_result_t result = Run(kFlagSheet, kFlagLayout, dictionary_t(), display_always, {});
    // The action is latched before the callback's answer counts. Closing by the box afterwards
    // does not erase it.
    EXPECT_EQ(result.terminating_action_m, name_t("ok"));
}

TEST_F(ModalDialog, WithoutACallbackEveryActionIsReportedLatchedAndClosesNothing) {
    // With no callback nothing agrees to close, so the script needs the box after OK.
    Modal::Expect({standin::testing::Click("okButton"), standin::testing::CloseBox()});
    std::istringstream layout(kFlagLayout), sheet(kFlagSheet);
    // Calls the runner directly, because Run passes a callback of its own.
    const dialog_result_t result =
        handle_dialog(dictionary_t(), dictionary_t(), dictionary_t(), display_always, layout, sheet, nullptr);
    EXPECT_EQ(result.terminating_action_m, name_t("ok"));
    const auto reports = standin::testing::TakeAssertions();
    ASSERT_EQ(reports.size(), 1u);
    // The missing callback is reported once, when the action arrives, and the call still returns a
    // result.
    EXPECT_EQ(reports[0].expression, "callback_m");
}

TEST_F(ModalDialog, AnExceptionInsideTheModalLoopLeavesNothingOfTheDialogBehind) {
    const struct {
        const char* name;
        std::vector<Action> script;
    } cases[] = {
        {"a callback that throws", {standin::testing::Click("okButton")}},
        {"a step of the loop that throws",
         {standin::testing::Call([](qelui::ui::UI_Dialog&) { throw std::runtime_error("the host failed"); })}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Has to be queued again for each case, since the loop uses a script up.
        Modal::Expect(c.script);
        std::istringstream layout(kFlagLayout), sheet(kFlagSheet);
        const std::size_t nodesBefore = standin::testing::LiveNodes().size();
        // In the second case the loop itself fails before any button is clicked, so this callback
        // is not reached. Both ways out have to release the dialog.
        EXPECT_THROW(handle_dialog(dictionary_t(), dictionary_t(), dictionary_t(), display_always, layout, sheet,
                                   [](name_t, const any_regular_t&) -> bool {
                                       throw std::runtime_error("the host failed");
                                   }),
                     std::runtime_error);
        // Checked here by hand, since these calls do not go through Run.
        ExpectNothingLeft(nodesBefore);
    }
    // The next dialog runs as if nothing had happened.
    Modal::Expect({standin::testing::Click("okButton")});
    // A modal window or a handler left by the failures would disturb this ordinary run.
    EXPECT_EQ(Run(kFlagSheet, kFlagLayout, dictionary_t(), display_always).terminating_action_m, name_t("ok"));
}

TEST_F(ModalDialog, ASubViewLayoutIsBuiltAndReleasedWithoutBeingShown) {
    // A subview has no window of its own to show, so even display_always opens none and no script
    // is queued. The view is built all the same.
    const dialog_result_t result = Run(kFlagSheet, "layout l { interface: page: 1; view subview() {} }",
                                       dictionary_t(), display_always);
    EXPECT_EQ(Modal::PendingScripts(), 0u);
    EXPECT_EQ(result.terminating_action_m, name_t());
    // The layout's cells are collected although nothing was displayed.
    EXPECT_EQ(result.display_state_m, dict({{"page", any_regular_t(1.0)}}));
}

// The first case has a good sheet, so its layout is what fails. The other three give an empty
// layout, so their errors have to come from the sheet or its result cell.
TEST_F(ModalDialog, ErrorsOfTheTextsAndOfTheResultCellReachTheCaller) {
    const struct {
        const char* name;
        const char* sheet;
        const char* layout;
        const char* message;
    } cases[] = {
        {"a layout that does not parse", kFlagSheet, "layout l { view dialog( }", "layout description"},
        {"a sheet that does not parse", "sheet c { interface: x 1; }", "", "mdi_implementation_t::handle_dialog"},
        {"no result cell", "sheet c { interface: x: 1; }", "", "Attempt to monitor nonexistent cell: result"},
        {"a result that is no dictionary", "sheet c { output: result <== 3; }", "", "bad_cast"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Compares with a part of the message, as the full text also holds places and context. Run
        // has checked for leftovers by the time the message arrives.
        EXPECT_THAT(test::message_of([&] { Run(c.sheet, c.layout, dictionary_t(), display_always); }),
                    ::testing::HasSubstr(c.message));
    }
}

// A host's mistakes, each reported with the host's name for the text, the line and the
// place of the offending element or token, and for a wrong type the key and the type.
TEST_F(ModalDialog, ErrorsNameTheHostsTextTheLineThePlaceAndTheKey) {
    const char* const sheet = "sheet resize\n{\ninterface:\n    width: 640;\noutput:\n    result <== {width: width};\n}";
    const struct {
        const char* name;
        const char* sheet;
        const char* layout;
        const char* message;
    } cases[] = {
        {"a sheet that does not parse", "sheet resize\n{\ninterface:\n    width 640;\n}", "",
         "Expected \"semicolon\", Found \"number\"\nFile: resize.mrn\nLine 00004: width 640;\n"},
        {"a layout that does not parse", sheet, "layout resize\n{\nview dialog(name: 'Resize')\n    {\n    row( }\n}",
         "Expected \"close_parenthesis\", Found \"close_brace\"\nFile: resize.vesp\n"},
        {"a parameter of the wrong type", sheet,
         "layout resize\n{\nview dialog(name: 'Resize')\n    {\n    static_text(name: 42);\n    }\n}",
         "static_text: \"name\" must be a string, not a number\nFile: resize.vesp\nLine 00005: static_text(name: "
         "42);\nchar 00000: ^^^\n"},
        {"a control as the view's own element", sheet, "layout resize\n{\nview checkbox(name: 'Keep');\n}",
         "checkbox cannot stand as the view's root: the view's element is a dialog, a subview or a root element of "
         "the host.\nFile: resize.vesp\nLine 00003: view checkbox(name: 'Keep');\n"},
        {"a cell the sheet does not have", sheet,
         "layout resize\n{\nview dialog(name: 'Resize')\n    {\n    checkbox(name: 'Keep', bind: @keep);\n    }\n}",
         "Attempt to monitor nonexistent cell: keep\nFile: resize.vesp\nLine 00005: checkbox(name: 'Keep', bind: "
         "@keep);\nchar 00000: ^^^\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::istringstream layout(c.layout), sheetText(c.sheet);
        const std::string message = test::message_of([&] {
            // Each stream is paired with a name, and that name is what appears after File: in the
            // message. Sheet and layout have different names, so a mix-up would show.
            handle_dialog(dictionary_t(), dictionary_t(), dictionary_t(), display_always, {layout, "resize.vesp"},
                          {sheetText, "resize.mrn"}, [](name_t, const any_regular_t&) { return true; });
        });
        // The streams and the call are made anew for each case, so a failed stream does not carry
        // over to the next.
        EXPECT_THAT(message, ::testing::HasSubstr(c.message));
    }
}

TEST_F(ModalDialog, AStreamInAFailedStateIsReportedAndTheRunGoesOn) {
    std::istringstream layout("layout l { view dialog() {} }"), sheet(kSmallSheet);
    // The text itself is fine and just the state is bad. With x at 2 the command is valid and
    // display_never needs no layout, so the run can finish.
    layout.setstate(std::ios::failbit);
    const dialog_result_t result = handle_dialog(dict({{"x", any_regular_t(2.0)}}), dictionary_t(), dictionary_t(),
                                                 display_never, layout, sheet, nullptr);
    // The result is complete despite the report, which warns without stopping the call.
    EXPECT_EQ(result.command_m, dict({{"x", any_regular_t(2.0)}}));
    const auto reports = standin::testing::TakeAssertions();
    ASSERT_EQ(reports.size(), 1u);
    // The report names the layout stream, not the sheet, which was in order.
    EXPECT_EQ(reports[0].expression, "!layout_definition.fail()");
}

TEST_F(ModalDialog, TheCallersLookupsReachTheSheetAndTheLayout) {
    // The leaf's name is the bare word caption, which the layout does not define, so its value has
    // to come from the caller's last lookup.
    std::istringstream layout("layout l { view dialog(identifier: 'dlg') { leaf(identifier: 'x', name: caption,"
                              " leaf: true); ok_row(); } }");
    // Neither base nor twice is defined in the sheet; they are left to the variable and function
    // lookups passed below.
    std::istringstream sheet("sheet c { interface: x: 1; output: result <== {x: x, base: base, twice: twice(x)}; }");
    std::wstring caption;
    // The caption is copied while the dialog is open, since the widget that holds it goes away
    // with the dialog.
    Modal::Expect({standin::testing::Call([&](qelui::ui::UI_Dialog&) {
                       caption = recorder.live.begin()->second->mDynamicName;
                   }),
                   standin::testing::Click("okButton")});
    const dialog_result_t result = handle_dialog(
        dictionary_t(), dictionary_t(), dictionary_t(), display_always, layout, sheet,
        [](name_t, const any_regular_t&) { return true; }, L"", nullptr, nullptr, ResourceProvider(),
        DictionaryFunctionLookup(),
        [](name_t, const brantel::array_t& arguments) { return any_regular_t(arguments[0].cast<double>() * 2); },
        [](name_t name, brantel::sheet_t* own) {
            // Just base is answered here. Other names are handed on to the sheet, or x would lose
            // its own value 1.
            return name == name_t("base") ? any_regular_t(7.0) : own->get(name);
        },
        [](name_t, const brantel::sheet_t*) { return any_regular_t(brantel::string_t("from the host")); });
    // The function lookup doubles its argument, so twice(x) with x at 1 gives 2.
    EXPECT_EQ(result.command_m,
              dict({{"x", any_regular_t(1.0)}, {"base", any_regular_t(7.0)}, {"twice", any_regular_t(2.0)}}));
    EXPECT_EQ(caption, L"from the host");
}

} // namespace
} // namespace dialog_test

// A command dialog on the system's own buttons, end to end: what the run returns (a key
// pressing the default button fires it once, not once more through the dialog), and that
// neither its view, nor its key handlers, nor its nodes outlive the call; and row labels
// written as literals of the layout text, read back on the buttons themselves.

namespace dialog_test {
namespace {

using namespace qelmorrinvesp;
using brantel::any_regular_t;
using brantel::dictionary_t;
using brantel::name_t;
using standin::testing::Modal;

// Has no state of its own: the command test makes the call itself, because it needs the root while
// the dialog is open.
class DialogChecks : public DialogFixture {
protected:
    void SetUp() override {
        DialogFixture::SetUp();
        hosts.systemButtons = true;
        InstallHostWidgets();
    }
};

const char* const kSheet = "sheet c { interface: flag: false; output: result <== {flag: flag}; }";
const char* const kLayout = "layout l { interface: page: 1; view dialog(name: 'Command') {"
                            " checkbox(name: 'Flag', identifier: 'flagBox', bind: @flag); ok_cancel_row(); } }";
// The default button is a picture button, which is also the dialog window's OK button.
const char* const kPictureLayout = "layout l { interface: page: 1; view dialog(name: 'Command') {"
                                   " checkbox(name: 'Flag', identifier: 'flagBox', bind: @flag);"
                                   " button(identifier: 'okButton', image: 'go', default: true, action: @ok); } }";

// The check box is clicked first in every case, so the command holds true however the dialog ends.
// The cases differ in the last step and in whether OK is a system button or the window's own OK
// button.
TEST_F(DialogChecks, ACommandDialogEndsAsItsLastStepSaysAndLeavesNothingRegistered) {
    const struct {
        const char* name;
        const char* layout;
        standin::testing::Action last;
        const char* action;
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
        const std::size_t nodesBefore = standin::testing::LiveNodes().size();
        // Filled in while the dialog is open and used afterwards just as an address to look up,
        // since the root is gone by then.
        UI_QELVespRoot* root = nullptr;
        bool handlerWhileOpen = false;
        Modal::Expect({standin::testing::Click("flagBox"),
                       standin::testing::Call([&](qelui::ui::UI_Dialog& dialog) {
                           // A cast to a reference throws if the window is not the expected kind,
                           // so the root is not read from a wrong type.
                           root = dynamic_cast<UI_VespDialog&>(dialog).GetQELVespRoot();
                       }),
                       c.last});
        std::istringstream layout(c.layout), sheet(kSheet);
        std::vector<std::string> seen;
        const dialog_result_t result =
            handle_dialog(dictionary_t(), dictionary_t(), dictionary_t(), display_always, layout, sheet,
                          [&](name_t action, const any_regular_t&) {
                              seen.push_back(action.c_str());
                              // Looked up at the moment the action arrives. The script has stored
                              // the root by then, and the test for null covers an action that came
                              // too early.
                              handlerWhileOpen = root && Manager().GetViewHolderOfRoot(root) != nullptr;
                              return true;
                          });
        EXPECT_EQ(Modal::PendingScripts(), 0u);
        // Counts the presses too: a key that fired the button and then the dialog as well would
        // give two entries.
        EXPECT_EQ(seen, c.seen);
        EXPECT_EQ(result.terminating_action_m, name_t(c.action));
        const dictionary_t flagged{{name_t("flag"), any_regular_t(true)}};
        EXPECT_EQ(result.command_m, flagged);
        // Escape hands no action to the callback, and for that case the record is left open.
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
        // A handler that was still registered for one of the keys the dialog listens to could
        // answer true.
        for (int key : {13, -13, 27})
            EXPECT_FALSE(brantel::keyboard_t::get().dispatch(key, true, brantel::modifiers_none, any_regular_t()))
                << key;
        // The count goes back to its value before the call, which covers controls as well as the
        // window.
        EXPECT_EQ(standin::testing::LiveNodes().size(), nodesBefore);
        EXPECT_EQ(LiveDialogs(), 0u);
        EXPECT_EQ(qelui::ui::UI_NodeManager::Get(false)->GetFrontModalWindow(), nullptr);
    }
}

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
        // The element is pasted in unchanged, so its quotes and @ signs are read by the layout
        // parser. A double-quoted literal can hold an apostrophe and a single-quoted one can hold
        // double quotes.
        BuildWith("sheet s { interface: a: 1; }",
                  std::string("layout l { view dialog(identifier: 'dlg') { ") + c.element + " } }");
        // The text is read from the button itself, past whatever the layout and the row did with
        // it. The cast gives null if the control is not a text button.
        auto* ok = dynamic_cast<qelui::controls::UI_TextButton*>(Control(L"okButton").get());
        auto* cancel = dynamic_cast<qelui::controls::UI_TextButton*>(Control(L"cancelButton").get());
        // Both pointers are needed below, so a missing button ends the test before it is used.
        ASSERT_TRUE(ok && cancel);
        // An @C inside a label has to stay two ordinary characters, and the apostrophe must not
        // end the text: Save it's @C comes back whole.
        EXPECT_EQ(ok->GetText(), c.ok);
        EXPECT_EQ(cancel->GetText(), c.cancel);
        EXPECT_EQ(Control(L"injected"), nullptr);
    }
}

} // namespace
} // namespace dialog_test
