// Dialogs, the scripted modal loop and keyboard routing.
#include <cmath>
#include <functional>
#include <map>
#include <random>

#include <gtest/gtest.h>

#include <qelui/controls/UI_Controls.h>
#include <qelui/standin_metrics.h>
#include <qelui/ui/Events.h>
#include <qelui/ui/UI_Dialog.h>
#include <qelui/ui/UI_NodeManager.h>
#include <standin/testing/Gestures.h>
#include <standin/testing/PlatformTest.h>

namespace {
using namespace qelui::ui;
using qelui::controls::UI_Button;
namespace testing_ = standin::testing;
using Response = UI_DialogViewContainer::Response;
namespace metrics = qelui::standin_metrics;

class Dialogs : public testing_::PlatformTest {
protected:
    // Returning the raw pointer as an intrusive_ptr takes the first reference. The title matters
    // to several tests, since diagnostics and script errors name the dialog by it.
    boost::intrusive_ptr<UI_Dialog> MakeDialog(const std::wstring& title = L"Test") {
        return new UI_Dialog(nullptr, title, {0, 0}, {400, 300}, false, HWND(nullptr), false, false, false, false, 0,
                             qelcore::utility::Flags<unsigned>(1u), {});
    }
    // A button in the dialog's view container that counts its clicks.
    boost::intrusive_ptr<UI_Button> AddButton(UI_Dialog& dialog, const std::string& identifier, int& clicks) {
        boost::intrusive_ptr<UI_Button> button(new UI_Button);
        button->UI_SetNodeID(identifier);
        // The counter is captured by reference, so the caller's variable has to outlive the
        // button.
        button->NotifyWhenChanged(std::make_shared<std::function<void(Message*)>>([&clicks](Message*) { ++clicks; }));
        dialog.GetViewContainer()->ChildPushBack(button);
        return button;
    }
};

TEST_F(Dialogs, ModalRunPerformsTheScriptAndReturnsTheClosingResponse) {
    auto dialog = MakeDialog();
    int clicks = 0;
    auto ok = AddButton(*dialog, "okButton", clicks);
    // This is a second handler on the same button: the counting one stays, and one click runs
    // both. It closes the dialog from inside the click, which is what ends the modal run.
    ok->NotifyWhenChanged(std::make_shared<std::function<void(Message*)>>([&](Message* m) {
        EXPECT_EQ(m->GetSender(), ok.get());
        dialog->DefaultCloseOk();
    }));
    std::vector<Response> postClose;
    dialog->GetViewContainer()->SetPostCloseCallback(
        std::make_shared<std::function<bool(Response)>>([&](Response r) {
            postClose.push_back(r);
            return true;
        }));

    // The script is queued before the run and performed by the run itself. Advance moves the test
    // clock and Click finds its button by node ID.
    testing_::Modal::Expect({testing_::Advance(std::chrono::milliseconds(10)), testing_::Click("okButton")});
    EXPECT_EQ(dialog->RunModal(), UI_DialogViewContainer::kResponseOk);
    EXPECT_EQ(clicks, 1);
    // The callback ran exactly once and with the same response that RunModal returned.
    EXPECT_EQ(postClose, std::vector<Response>{UI_DialogViewContainer::kResponseOk});
    // The clock stands at just the 10 ms of the script, so the run and the click took no test
    // time.
    EXPECT_EQ(testing_::Clock::Now(), std::chrono::milliseconds(10));
    // The run has taken the dialog off the modal stack again.
    EXPECT_EQ(UI_NodeManager::Get()->GetModalDepth(), 0u);
}

TEST_F(Dialogs, ModalRunWithoutAScriptClosesAsCancelledAndSaysSo) {
    auto dialog = MakeDialog(L"Lonely");
    // With nothing to perform, the run ends at once as cancelled and does not wait for input.
    EXPECT_EQ(dialog->RunModal(), UI_DialogViewContainer::kResponseCancel);
    const auto diagnostics = testing_::TakeDiagnostics();
    ASSERT_EQ(diagnostics.size(), 1u);
    EXPECT_NE(diagnostics[0].find("\"Lonely\" without a modal script"), std::string::npos);

    // This key does not close the dialog, so the script ends with the dialog still open. That is
    // treated like a missing script: cancelled, with one diagnostic.
    testing_::Modal::Expect({testing_::Key(65)});  // a script that runs dry
    EXPECT_EQ(dialog->RunModal(), UI_DialogViewContainer::kResponseCancel);
    EXPECT_EQ(testing_::TakeDiagnostics().size(), 1u);
}

TEST_F(Dialogs, StepsLeftAfterTheCloseFailTheRunOnceItHasClosed) {
    auto dialog = MakeDialog(L"Early");
    // The first step already closes the dialog, so the second can never be performed.
    testing_::Modal::Expect({testing_::CloseOk(), testing_::CloseCancel()});
    try {
        dialog->RunModal();
        // ADD_FAILURE lets the test go on to the checks after the block, where FAIL would leave
        // it.
        ADD_FAILURE() << "the run passed";
    } catch (const testing_::ScriptError& error) {
        // Steps are numbered from 1. The message gives the step that closed the dialog, how many
        // are left and the first of those.
        EXPECT_STREQ(error.what(), "modal script of \"Early\", step 1 of 2 (close ok) closed the dialog with 1 "
                                   "step(s) left, the first: close cancel");
    }
    EXPECT_EQ(dialog->GetResponse(), UI_DialogViewContainer::kResponseOk);  // the close stands
    EXPECT_FALSE(dialog->IsRunningModal());
    EXPECT_EQ(UI_NodeManager::Get()->GetModalDepth(), 0u);
}

TEST_F(Dialogs, NestedRunsTakeTheFollowingScripts) {
    auto outer = MakeDialog(L"outer");
    auto inner = MakeDialog(L"inner");
    Response innerResponse = UI_DialogViewContainer::kResponseNone;
    // Scripts are taken in the order they were queued, each by the next run that starts. The outer
    // dialog takes this one, and the inner run, started from its first step, takes the one queued
    // below.
    testing_::Modal::Expect({testing_::Call([&](UI_Dialog&) {
                                 EXPECT_EQ(UI_NodeManager::Get()->GetFrontModalWindow(), outer.get());
                                 innerResponse = inner->RunModal();
                             }),
                             testing_::CloseBox()});
    testing_::Modal::Expect({testing_::CloseOk()});
    // The close box answers cancel, while the inner dialog keeps its own response of OK.
    EXPECT_EQ(outer->RunModal(), UI_DialogViewContainer::kResponseCancel);
    EXPECT_EQ(innerResponse, UI_DialogViewContainer::kResponseOk);
}

// A step that opens a dialog whose script fails fails with it, naming its own step, then the
// nested one: whether the failure passed straight through the code between or that code
// swallowed it, as a control's command that reports its errors itself does. Nothing is
// reported twice.
TEST_F(Dialogs, AFailedStepOfANestedDialogFailsTheStepThatOpenedIt) {
    auto outer = MakeDialog(L"Outer"), inner = MakeDialog(L"Inner"), innermost = MakeDialog(L"Innermost");
    // Makes a step that runs the given dialog and catches whatever comes out, so the modal loop
    // around it sees the step return normally.
    const auto swallowing = [](UI_Dialog& dialog) {
        return testing_::Call([&dialog](UI_Dialog&) {
            try {
                dialog.RunModal();
            } catch (const std::exception&) {
            }
        });
    };
    boost::intrusive_ptr<qelui::controls::UI_Popup> opener(new qelui::controls::UI_Popup);
    opener->UI_SetNodeID("opener");
    opener->AddItem(L"Open");
    // Choosing an entry of this popup runs the inner dialog from within a message handler and
    // hides its failure, as in the gesture case of the table.
    opener->NotifyWhenChanged(std::make_shared<std::function<void(Message*)>>([&](Message*) {
        try {
            inner->RunModal();
        } catch (const std::exception&) {
        }
    }));
    outer->GetViewContainer()->ChildPushBack(opener);
    // No node has this ID, so the step fails wherever it is performed.
    const testing_::Action fails = testing_::Click("nowhere");
    // The failure text of the inner dialog. The cases put the text of each enclosing step in front
    // of it, outermost first.
    const std::string failed = "modal script of \"Inner\", step 1 of 1: click nowhere: no control \"nowhere\"";
    const struct {
        const char* title;
        std::vector<std::vector<testing_::Action>> scripts;  // the outer dialog's first
        std::string says;
    } cases[] = {
        {"passed straight through",
         {{testing_::Call([&](UI_Dialog&) { inner->RunModal(); }), testing_::CloseOk()}, {fails}},
         "modal script of \"Outer\", step 1 of 2: " + failed},
        {"swallowed", {{swallowing(*inner), testing_::CloseOk()}, {fails}}, "modal script of \"Outer\", step 1 of 2: " + failed},
        {"swallowed in a later step",
         {{testing_::Advance(std::chrono::milliseconds(1)), swallowing(*inner), testing_::CloseOk()}, {fails}},
         "modal script of \"Outer\", step 2 of 3: " + failed},
        {"swallowed at two depths",
         {{swallowing(*inner), testing_::CloseOk()}, {swallowing(*innermost), testing_::CloseOk()}, {fails}},
         "modal script of \"Outer\", step 1 of 2: modal script of \"Inner\", step 1 of 2: modal script of "
         "\"Innermost\", step 1 of 1: click nowhere: no control \"nowhere\""},
        {"swallowed under a gesture", {{testing_::Choose("opener", L"Open"), testing_::CloseOk()}, {fails}},
         "modal script of \"Outer\", step 1 of 2: " + failed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        // Choosing the entry that is already chosen sends no message, so the choice is taken back
        // before each case.
        opener->SetValue(-1);
        // Queued in the order in which the runs will start: the outer dialog first, then each
        // dialog opened from the one before.
        for (const auto& script : c.scripts) testing_::Modal::Expect(script);
        try {
            outer->RunModal();
            ADD_FAILURE() << "the run passed";
        } catch (const testing_::ScriptError& error) {
            // The whole text is compared, so a doubled or missing part of the chain would show.
            EXPECT_EQ(error.what(), c.says);
        }
        // The failed step closes the outer dialog as cancelled, and its remaining CloseOk is not
        // performed.
        EXPECT_EQ(outer->GetResponse(), UI_DialogViewContainer::kResponseCancel);
        EXPECT_EQ(UI_NodeManager::Get()->GetModalDepth(), 0u);
        // Nothing is left over, since each swallowed failure was raised again by the step it
        // happened in.
        EXPECT_EQ(testing_::Modal::TakeUnreportedFailures(), std::vector<std::string>{});
    }

    // A gesture called outside a modal run fails in the same way.
    opener->SetValue(-1);
    testing_::Modal::Expect({fails});
    try {
        testing_::Gestures::Choose(*outer, "opener", L"Open");
        ADD_FAILURE() << "the gesture passed";
    } catch (const testing_::ScriptError& error) {
        // No outer script is running here, so there is no step to name in front and the inner text
        // stands alone.
        EXPECT_EQ(error.what(), failed);
    }
    EXPECT_EQ(testing_::Modal::TakeUnreportedFailures(), std::vector<std::string>{});
}

TEST_F(Dialogs, ReturnClicksTheOkButtonOnlyWhenEnabledAndShown) {
    auto dialog = MakeDialog();
    int okClicks = 0, cancelClicks = 0;
    auto ok = AddButton(*dialog, "okButton", okClicks);
    auto cancel = AddButton(*dialog, "cancelButton", cancelClicks);
    // The dialog is put on the modal stack directly, without a modal run, so keys reach it one at
    // a time and no script is needed.
    UI_NodeManager::Get()->PushModalWindow(dialog.get());

    EXPECT_TRUE(testing_::Events::Key(kKeyReturn));  // no OK role yet: nothing, but consumed
    EXPECT_EQ(okClicks, 0);
    dialog->SetOkButton(ok.get());
    dialog->SetCancelButton(cancel.get());
    testing_::Events::Key(kKeyReturn);
    testing_::Events::Key(kKeyEnter);  // keypad Enter too
    EXPECT_EQ(okClicks, 2);
    // Disabled but shown here, then enabled but hidden, so each condition is seen to stop the
    // click by itself.
    ok->SetDisabled(true);
    testing_::Events::Key(kKeyReturn);
    ok->SetDisabled(false);
    ok->UI_Hide(true);
    testing_::Events::Key(kKeyReturn);
    // Still the two clicks from before: neither of the last two presses got through.
    EXPECT_EQ(okClicks, 2);

    testing_::Events::Key(kKeyEscape);
    EXPECT_EQ(cancelClicks, 1);
    // Escape only clicks the cancel button. Its handler just counts, so the dialog stays open.
    EXPECT_FALSE(dialog->IsClosed());
    // While a cancel button is set, Escape does not fall back to the default close, even if the
    // button cannot be clicked.
    cancel->SetDisabled(true);  // the dialog cancels through its cancel button alone
    testing_::Events::Key(kKeyEscape);
    cancel->SetDisabled(false);
    cancel->UI_Hide(true);
    testing_::Events::Key(kKeyEscape);
    EXPECT_EQ(cancelClicks, 1);
    EXPECT_FALSE(dialog->IsClosed());
    dialog->SetCancelButton(nullptr);
    testing_::Events::Key(kKeyEscape);  // no cancel button: the default close
    EXPECT_TRUE(dialog->IsClosed());
    EXPECT_EQ(dialog->GetResponse(), UI_DialogViewContainer::kResponseCancel);
}

TEST_F(Dialogs, OnlyShownEnabledControlsCanBeClicked) {
    auto dialog = MakeDialog();
    boost::intrusive_ptr<qelui::controls::UI_StaticText> label(new qelui::controls::UI_StaticText(L"Name:"));
    int clicks = 0;
    label->NotifyWhenChanged(std::make_shared<std::function<void(Message*)>>([&](Message*) { ++clicks; }));
    dialog->GetViewContainer()->ChildPushBack(label);
    int buttonClicks = 0;
    auto button = AddButton(*dialog, "button", buttonClicks);

    // The casts give both entries the common type the braced list needs.
    for (UI_Node* control : {static_cast<UI_Node*>(label.get()), static_cast<UI_Node*>(button.get())})
        EXPECT_TRUE(testing_::Events::Click(*control));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(buttonClicks, 1);
    label->SetDisabled(true);
    testing_::Events::Click(*label);
    // Enabled again before the container is hidden, so only the hidden container can stop the next
    // click.
    label->SetDisabled(false);
    dialog->GetViewContainer()->UI_Hide(true);  // hidden with its container
    testing_::Events::Click(*label);
    testing_::Events::Click(*button);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(buttonClicks, 1);
}

TEST_F(Dialogs, PushingTheTopWindowAgainDoesNothing) {
    auto first = MakeDialog(), second = MakeDialog();
    auto* manager = UI_NodeManager::Get();
    manager->PushModalWindow(first.get());
    // Without this rule one window would be on the stack twice and a single pop would leave it
    // there.
    manager->PushModalWindow(first.get());
    EXPECT_EQ(manager->GetModalDepth(), 1u);
    manager->PushModalWindow(second.get());
    EXPECT_EQ(manager->GetFrontModalWindow(), second.get());
    // This pointer held the only reference. That the window dies here shows that the stack owns no
    // reference to it.
    second.reset();  // a dying window leaves the stack
    EXPECT_EQ(manager->GetFrontModalWindow(), first.get());
}

TEST_F(Dialogs, KeysGoToTheFocusedNodeThenUpToTheWindow) {
    // Logs each key as "own ID<target ID" with its direction, so an entry shows both where the
    // event was handled and whom it was meant for. The "consume" flag decides whether it goes
    // further up.
    struct Recorder : UI_Container {
        std::vector<std::string>* log;
        bool consume = false;
        bool UI_WantsKeyboardFocus() const override { return true; }
        bool UI_DoKeyboardEvent(UI_Node* target, const KeyboardEvent& event) override {
            log->push_back(UI_GetNodeID() + "<" + target->UI_GetNodeID() + (event.IsActionKeyDown() ? " down" : " up"));
            return consume;
        }
    };
    std::vector<std::string> log;
    auto dialog = MakeDialog();
    boost::intrusive_ptr<Recorder> group(new Recorder), field(new Recorder);
    // The log pointer has no initial value and has to be set before the first key arrives.
    group->log = field->log = &log;
    group->UI_SetNodeID("group");
    field->UI_SetNodeID("field");
    dialog->GetViewContainer()->ChildPushBack(group);
    group->ChildPushBack(field);
    UI_NodeManager::Get()->PushModalWindow(dialog.get());

    ASSERT_TRUE(field->UI_GainKeyboardFocus(2));
    EXPECT_TRUE(field->UI_HasKeyboardFocus());
    // Nobody consumes the key, so it goes from the field to its group and is reported as
    // unhandled. The target stays the field all the way: the group logs "group<field down".
    EXPECT_FALSE(testing_::Events::KeyDown(65));
    EXPECT_EQ(log, (std::vector<std::string>{"field<field down", "group<field down"}));
    log.clear();
    field->consume = true;
    // Once the field consumes the key it goes no further, so the group logs nothing.
    EXPECT_TRUE(testing_::Events::KeyUp(65));
    EXPECT_EQ(log, std::vector<std::string>{"field<field up"});

    field->UI_SetEnabled(false);  // a disabled node cannot take the focus
    EXPECT_FALSE(field->UI_GainKeyboardFocus(0));
}


// Tab goes through the dialog's controls that take the focus in tree order, into and out of
// containers, past disabled and hidden ones, and round at either end; a control that takes
// the focus comes before the controls inside it that take it. A container that is no control
// is no stop, though it takes the focus when given it.
TEST_F(Dialogs, TabAndShiftTabMoveTheFocusInTreeOrderAndRound) {
    struct Focusable : qelui::controls::UI_ControlView {
        // Can be switched off for a single node, which gives a control that is no stop but may
        // contain some.
        bool wants = true;
        bool UI_WantsKeyboardFocus() const override { return wants; }
    };
    // Wants the focus like the others but is not derived from UI_ControlView, which is what keeps
    // it out of the Tab order.
    struct Panel : UI_Container {
        bool UI_WantsKeyboardFocus() const override { return true; }
    };
    auto dialog = MakeDialog();
    std::map<std::string, boost::intrusive_ptr<Focusable>> nodes;
    // Adds a node under the parent, keeps it in the map by its ID and returns a reference to it,
    // so calls can be nested to build a branch.
    const auto add = [&nodes](UI_Container& parent, const std::string& identifier) -> Focusable& {
        boost::intrusive_ptr<Focusable> node(new Focusable);
        node->UI_SetNodeID(identifier);
        parent.ChildPushBack(node);
        return *(nodes[identifier] = node);
    };
    add(*dialog->GetViewContainer(), "a");
    Focusable& group = add(*dialog->GetViewContainer(), "group");
    group.wants = false;
    add(group, "b");
    add(group, "disabled").UI_SetEnabled(false);
    add(group, "hidden").UI_Show(false);
    // The inner call runs first, so "c" is in the tree before its part is added to it.
    add(add(*dialog->GetViewContainer(), "c"), "inside c");  // c takes the focus itself, and so does its part
    boost::intrusive_ptr<Panel> panel(new Panel);
    panel->UI_SetNodeID("panel");
    dialog->GetViewContainer()->ChildPushBack(panel);
    add(*panel, "in panel");
    UI_NodeManager::Get()->PushModalWindow(dialog.get());
    // Presses Tab once, requires it to be handled and gives the ID of the node that then has the
    // focus.
    const auto tab = [](unsigned modifiers) {
        EXPECT_TRUE(testing_::Events::KeyDown(kKeyTab, modifiers));
        UI_Node* focused = UI_NodeManager::Get()->GetFrontModalWindow()->UI_GetFocusedNodeInTree();
        return focused ? focused->UI_GetNodeID() : std::string("none");
    };
    std::vector<std::string> order;
    constexpr unsigned kBack = kModShift;
    // Nothing has the focus at first, so the first Tab goes to "a" and four more reach "in panel".
    // Four steps back return to "a" and the fifth goes round to the end. That last one also
    // carries kModExtra, which makes no difference.
    for (unsigned modifiers : {0u, 0u, 0u, 0u, 0u, kBack, kBack, kBack, kBack, kBack | kModExtra})
        order.push_back(tab(modifiers));
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "c", "inside c", "in panel", "inside c", "c", "b", "a",
                                               "in panel"}));
    // Control+Tab is not the dialog's: the focus stays, and the key goes unhandled.
    EXPECT_FALSE(testing_::Events::KeyDown(kKeyTab, kModControl));
    EXPECT_TRUE(nodes["in panel"]->UI_HasKeyboardFocus());
    // Given the focus, the panel hands it on to its control at the next Tab.
    ASSERT_TRUE(panel->UI_GainKeyboardFocus(3));
    EXPECT_EQ(tab(0), "in panel");
    testing_::Focus::Take();
}

// A node hidden or disabled while it, or a node it is in, has the focus gives the focus up:
// to the dialog's first node that takes it, else to none. A window hidden as a whole keeps
// its focused node, and a change elsewhere moves nothing.
TEST_F(Dialogs, AFocusedNodeHiddenOrDisabledGivesTheFocusUp) {
    struct Focusable : qelui::controls::UI_ControlView {
        Focusable() { SetWantsKeyboardFocus(true); }
    };
    struct Nodes {
        boost::intrusive_ptr<UI_Dialog> dialog;
        boost::intrusive_ptr<Focusable> first, field;
        boost::intrusive_ptr<UI_Container> group;
    };
    // One change to the tree and the ID of the node expected to have the focus afterwards, or
    // "none".
    struct Case {
        const char* title;
        std::function<void(Nodes&)> change;
        const char* focused;
    };
    // In each case the tree is "first" followed by a group containing "field", and "field" has the
    // focus. Where the focus is given up it goes to "first", unless that is disabled too.
    const std::vector<Case> cases{
        {"the field hidden", [](Nodes& n) { n.field->UI_Show(false); }, "first"},
        {"its group hidden", [](Nodes& n) { n.group->UI_Show(false); }, "first"},
        {"the field disabled", [](Nodes& n) { n.field->UI_SetEnabled(false); }, "first"},
        {"its group disabled", [](Nodes& n) { n.group->UI_SetEnabled(false); }, "first"},
        {"no other node takes it", [](Nodes& n) { n.first->UI_SetEnabled(false), n.group->UI_Show(false); }, "none"},
        {"the window hidden", [](Nodes& n) { n.dialog->UI_Show(false); }, "field"},
        {"the window disabled", [](Nodes& n) { n.dialog->UI_SetEnabled(false); }, "field"},
        {"another node hidden", [](Nodes& n) { n.first->UI_Show(false); }, "field"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        // Built anew for each case, so that nothing hidden or disabled carries over to the next
        // one.
        Nodes n{MakeDialog(), new Focusable, new Focusable, new UI_Container};
        n.first->UI_SetNodeID("first");
        n.field->UI_SetNodeID("field");
        n.dialog->GetViewContainer()->ChildPushBack(n.first);
        n.dialog->GetViewContainer()->ChildPushBack(n.group);
        n.group->ChildPushBack(n.field);
        ASSERT_TRUE(n.field->UI_GainKeyboardFocus(2));
        c.change(n);
        // The dialog is asked directly and not through the modal stack, on which it was never put.
        UI_Node* focused = n.dialog->UI_GetFocusedNodeInTree();
        EXPECT_EQ(focused ? focused->UI_GetNodeID() : std::string("none"), c.focused);
    }
    testing_::Focus::Take();
}

// A key never reaches a hidden or disabled node, even one still named focused (moved into
// a hidden group): the window takes it.
TEST_F(Dialogs, AKeyNeverReachesAHiddenOrDisabledNode) {
    struct Recorder : UI_Container {
        std::vector<std::string> keys;
        bool UI_WantsKeyboardFocus() const override { return true; }
        bool UI_DoKeyboardEvent(UI_Node* target, const KeyboardEvent&) override {
            keys.push_back(UI_GetNodeID() + "<" + target->UI_GetNodeID());
            return false;
        }
    };
    auto dialog = MakeDialog();
    dialog->UI_SetNodeID("dialog");
    boost::intrusive_ptr<Recorder> field(new Recorder);
    boost::intrusive_ptr<UI_Container> hidden(new UI_Container);
    field->UI_SetNodeID("field");
    dialog->GetViewContainer()->ChildPushBack(field);
    dialog->GetViewContainer()->ChildPushBack(hidden);
    hidden->UI_Show(false);
    UI_NodeManager::Get()->PushModalWindow(dialog.get());
    // The field is still visible here and so can take the focus; the move into the hidden group
    // comes afterwards.
    ASSERT_TRUE(field->UI_GainKeyboardFocus(2));
    // Neither the field nor the group is itself changed by being hidden or disabled at this point,
    // so nothing makes the field give up the focus.
    hidden->ChildPushBack(field);
    // Confirms that the field is still named as focused. Without that, the empty log below would
    // prove nothing.
    EXPECT_EQ(dialog->UI_GetFocusedNodeInTree(), field.get());
    testing_::Events::KeyDown(65);
    EXPECT_EQ(field->keys, std::vector<std::string>{});
    testing_::Focus::Take();
}

// Space on a focused button clicks it once, at the key-down; other keys pass it by.
TEST_F(Dialogs, SpaceClicksTheFocusedButton) {
    auto dialog = MakeDialog();
    int clicks = 0;
    auto button = AddButton(*dialog, "button", clicks);
    // Set on the button before it is given the focus, since a node has to want the focus to take
    // it.
    button->SetWantsKeyboardFocus(true);
    UI_NodeManager::Get()->PushModalWindow(dialog.get());
    ASSERT_TRUE(button->UI_GainKeyboardFocus(2));
    EXPECT_TRUE(testing_::Events::Key(kKeySpace));
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(testing_::Events::KeyDown(65));
    // The character that belongs to a space key is not a click of its own; otherwise typing one
    // space could click twice.
    EXPECT_FALSE(testing_::Events::Character(L' '));
    EXPECT_EQ(clicks, 1);
    testing_::Focus::Take();
}

// What the scripted loop leaves behind: the response, whether the window is still up, running or closed.
struct RunState {
    Response response;
    std::size_t modalDepth;
    bool running, closed;
    std::vector<Response> postClose;
    // Compares each member, the list of post-close calls included, so one check covers the whole
    // state.
    friend bool operator==(const RunState&, const RunState&) = default;
};

// Gives each test dialogs that log their post-close calls, a snapshot of what a run left behind,
// and a step that throws.
class ModalFailures : public Dialogs {
protected:
    struct Run {
        boost::intrusive_ptr<UI_Dialog> dialog;
        std::vector<Response> postClose;
    };
    // The run is on the heap because the callback keeps the address of its list; returning the
    // unique_ptr moves the owner but not the list.
    std::unique_ptr<Run> MakeRun() {
        auto run = std::make_unique<Run>();
        run->dialog = MakeDialog();
        auto* log = &run->postClose;
        run->dialog->GetViewContainer()->SetPostCloseCallback(
            std::make_shared<std::function<bool(Response)>>([log](Response r) {
                log->push_back(r);
                return true;
            }));
        return run;
    }
    static RunState StateOf(const Run& run) {
        return {run.dialog->GetResponse(), UI_NodeManager::Get()->GetModalDepth(), run.dialog->IsRunningModal(),
                run.dialog->IsClosed(), run.postClose};
    }
    // A plain runtime_error and not a ScriptError, so the tests can tell a passed-on exception
    // from a failure reported by the script itself.
    static testing_::Action Throw() {
        return testing_::Call([](UI_Dialog&) { throw std::runtime_error("step failed"); });
    }
};

TEST_F(ModalFailures, AThrowingStepClosesAsCancelledAndPassesTheExceptionOn) {
    auto run = MakeRun();
    int clicks = 0;
    AddButton(*run->dialog, "okButton", clicks);
    // The second click and the CloseOk follow the throw and must not be performed.
    testing_::Modal::Expect({testing_::Click("okButton"), Throw(), testing_::Click("okButton"), testing_::CloseOk()});
    testing_::Modal::Expect({testing_::CloseOk()});  // for the next run
    EXPECT_THROW(run->dialog->RunModal(), std::runtime_error);
    EXPECT_EQ(clicks, 1);  // the steps after the throw are dropped
    // Closed as cancelled, off the stack, no longer running, and the post-close callback called
    // once.
    EXPECT_EQ(StateOf(*run), (RunState{UI_DialogViewContainer::kResponseCancel, 0, false, true,
                                       {UI_DialogViewContainer::kResponseCancel}}));
    // Only the rest of the failed script is dropped; scripts queued for later runs are not
    // touched.
    EXPECT_EQ(testing_::Modal::PendingScripts(), 1u);  // the next run's script is still there

    EXPECT_EQ(run->dialog->RunModal(), UI_DialogViewContainer::kResponseOk);  // and the dialog runs again
    // Only the last entry is looked at, because the list still has the cancel of the failed run in
    // front.
    EXPECT_EQ(run->postClose.back(), UI_DialogViewContainer::kResponseOk);
}

TEST_F(ModalFailures, AThrowInANestedRunUnwindsBothDialogs) {
    auto outer = MakeRun(), inner = MakeRun();
    // The inner run happens inside a step of the outer one, so its exception passes through both
    // modal loops. The outer CloseOk is never reached.
    testing_::Modal::Expect({testing_::Call([&](UI_Dialog&) { inner->dialog->RunModal(); }), testing_::CloseOk()});
    testing_::Modal::Expect({Throw()});
    EXPECT_THROW(outer->dialog->RunModal(), std::runtime_error);
    // Both dialogs end in the same state, each with its own callback called exactly once.
    for (const auto* run : {outer.get(), inner.get()})
        EXPECT_EQ(StateOf(*run), (RunState{UI_DialogViewContainer::kResponseCancel, 0, false, true,
                                           {UI_DialogViewContainer::kResponseCancel}}));
}

TEST_F(ModalFailures, AThrowWhileClosingLeavesTheStackClean) {
    auto run = MakeRun();
    // Replaces the logging callback from MakeRun by one that throws after the response has been
    // set.
    run->dialog->GetViewContainer()->SetPostCloseCallback(
        std::make_shared<std::function<bool(Response)>>([](Response) -> bool { throw std::runtime_error("close"); }));
    testing_::Modal::Expect({testing_::CloseOk()});
    EXPECT_THROW(run->dialog->RunModal(), std::runtime_error);
    EXPECT_EQ(UI_NodeManager::Get()->GetModalDepth(), 0u);
    EXPECT_FALSE(run->dialog->IsRunningModal());
    // The response is recorded before the callback runs, so the throw does not turn OK into
    // cancel.
    EXPECT_EQ(run->dialog->GetResponse(), UI_DialogViewContainer::kResponseOk);  // the close had been made
}

// Runs that throw at random steps, each compared with a fresh dialog given the same script
// without the failing step and the rest: a failure leaves nothing that changes a later run.
TEST_F(ModalFailures, RandomFailuresLeaveLaterRunsAsAFreshDialogWouldHaveThem) {
    // The fixed seed makes the rounds the same each time, so a round number in a failure message
    // can be reproduced. Plain remainders are used because the standard distributions may differ
    // between libraries.
    std::mt19937 random(20261227);
    // The one dialog goes through all 60 rounds, so anything a failure left in it would reach the
    // later ones.
    auto survivor = MakeRun();
    for (int round = 0; round < 60; ++round) {
        // The fresh dialog gets the steps that ran; a throw counts as the cancel it amounts to.
        std::vector<testing_::Action> script, accepted;
        // "throws" and "closed" tell how the script ends, and at most one of them becomes true.
        // "leftAfterClose" means that steps follow a close, which the run reports as a
        // ScriptError.
        bool throws = false, closed = false, leftAfterClose = false;
        const int steps = static_cast<int>(random() % 5);
        for (int i = 0; i < steps; ++i) {
            // 0 throws, 1 presses Escape, 2 moves the clock and 3 closes with OK.
            const auto kind = random() % 4;
            script.push_back(kind == 0   ? Throw()
                             : kind == 1 ? testing_::Key(kKeyEscape)
                             : kind == 2 ? testing_::Advance(std::chrono::milliseconds(5))
                                         : testing_::CloseOk());
            // Tested before "closed" is updated for this step, so the closing step does not count
            // as left over. For Escape followed by Advance, the first sets "closed" and the second
            // sets this flag.
            leftAfterClose = leftAfterClose || (closed && !throws);
            if (closed || throws) continue;  // never runs
            if (kind == 0) {
                throws = true;
                accepted.push_back(testing_::CloseCancel());
            } else {
                // Only steps that are really performed get here, so the fresh dialog has nothing
                // left after its close.
                accepted.push_back(script.back());
                // Escape closes because these dialogs have no cancel button set.
                closed = kind == 1 || kind == 3;
            }
        }
        // The list would otherwise hold the calls of earlier rounds, while the fresh dialog has
        // only those of this one.
        survivor->postClose.clear();
        testing_::Modal::Expect(script);
        // A throw is asked about first: the steps after it are dropped with it and cause no
        // ScriptError.
        if (throws)
            EXPECT_THROW(survivor->dialog->RunModal(), std::runtime_error) << "round " << round;
        else if (leftAfterClose)
            EXPECT_THROW(survivor->dialog->RunModal(), testing_::ScriptError) << "round " << round;
        else
            survivor->dialog->RunModal();

        auto fresh = MakeRun();
        testing_::Modal::Expect(accepted);
        fresh->dialog->RunModal();
        // A script without a close ends as cancelled for both dialogs, so rounds with few or no
        // steps can be compared too.
        EXPECT_EQ(StateOf(*survivor), StateOf(*fresh)) << "round " << round;
    }
    testing_::TakeDiagnostics();  // dry scripts are reported
}

TEST_F(Dialogs, ContentSizeResizesWindowAndContainerAndPositionCentres) {
    // Notes each reported size change and hands it on to the base class, so that the dialog's own
    // handling still takes place.
    struct Watched : UI_Dialog {
        using UI_Dialog::UI_Dialog;
        std::vector<RectT<float>> changes;
        void UI_SizeChanged(const RectT<float>& rect) override {
            changes.push_back(rect);
            UI_Dialog::UI_SizeChanged(rect);
        }
    };
    boost::intrusive_ptr<Watched> dialog(new Watched(nullptr, L"Sized", {10, 20}, {400, 300}, false, HWND(nullptr),
                                                     false, false, false, false, 0, 1u, {}));
    dialog->SetContentSize({430, 311});
    // Only the size changes; the window keeps its position of 10, 20.
    EXPECT_EQ(dialog->UI_GetLocalRectF(), (RectT<float>{10, 20, 430, 311}));
    // The container's rectangle is relative to the window, so it starts at 0, 0.
    EXPECT_EQ(dialog->GetViewContainer()->UI_GetLocalRectF(), (RectT<float>{0, 0, 430, 311}));
    dialog->SetContentSize({430, 311});  // the same size: no change reported
    EXPECT_EQ(dialog->changes.size(), 1u);

    EXPECT_EQ(dialog->GetPositionCount(), 0);
    dialog->Position();
    // Rounded down because the spare room may be odd: with a height of 311 on a screen of even
    // height, half of it would end in .5.
    EXPECT_EQ(dialog->UI_GetLocalRectF(),
              (RectT<float>{std::floor((metrics::kScreenWidth - 430) / 2), std::floor((metrics::kScreenHeight - 311) / 2),
                            430, 311}));
    EXPECT_EQ(dialog->GetPositionCount(), 1);
    EXPECT_EQ(dialog->changes.size(), 1u);  // moving is not a size change
}

TEST_F(Dialogs, TheContainersCancelRoleTakesEscapeWhenAsked) {
    // The first two fields are the setup; the others are the clicks on the button and whether the
    // dialog closed by itself.
    struct Case {
        bool handlesEscape, enabled;
        int clicks;
        bool dialogClosed;
    };
    // When asked and able, the button takes the key and the dialog stays open. If the container
    // does not handle Escape, or its button is disabled, the key goes on and the dialog closes.
    // This differs from the dialog's own cancel button, which keeps the dialog open even when
    // disabled.
    for (const Case c : {Case{true, true, 1, false}, Case{false, true, 0, true}, Case{true, false, 0, true}}) {
        auto dialog = MakeDialog();
        int clicks = 0, fieldClicks = 0;
        auto cancel = AddButton(*dialog, "cancel", clicks);
        auto field = AddButton(*dialog, "field", fieldClicks);
        field->SetWantsKeyboardFocus(true);
        // The focus is inside the container, so the key passes through the container on its way up
        // to the dialog.
        ASSERT_TRUE(field->UI_GainKeyboardFocus(2));
        cancel->SetDisabled(!c.enabled);
        dialog->GetViewContainer()->SetCancelButton(cancel.get(), c.handlesEscape);
        EXPECT_EQ(dialog->GetViewContainer()->GetCancelButton(), cancel.get());
        UI_NodeManager::Get()->PushModalWindow(dialog.get());
        // The key counts as handled in each case, whether the button or the dialog took it.
        EXPECT_TRUE(testing_::Events::Key(kKeyEscape));
        EXPECT_EQ(clicks, c.clicks) << c.handlesEscape << c.enabled;
        EXPECT_EQ(dialog->IsClosed(), c.dialogClosed) << c.handlesEscape << c.enabled;
        // Taken off here so that the next case begins without this dialog on the stack.
        UI_NodeManager::Get()->PopModalWindow(dialog.get());
    }
}

TEST_F(Dialogs, OneEscapeClicksACancelButtonOfDialogAndContainerOnce) {
    auto dialog = MakeDialog();
    int clicks = 0;
    auto cancel = AddButton(*dialog, "cancel", clicks);
    dialog->SetCancelButton(cancel.get());
    dialog->GetViewContainer()->SetCancelButton(cancel.get(), true);
    // The cancel button only counts, so the script needs its own close.
    testing_::Modal::Expect({testing_::Key(kKeyEscape), testing_::CloseOk()});
    // OK also shows that Escape did not close the dialog as cancelled before the second step.
    EXPECT_EQ(dialog->RunModal(), UI_DialogViewContainer::kResponseOk);
    // The button has the cancel role twice, but the key is used up by its first click.
    EXPECT_EQ(clicks, 1);
}

}  // namespace
