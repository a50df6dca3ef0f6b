// Dialogs, the scripted modal loop and keyboard routing.
#include <gtest/gtest.h>

#include <qelui/controls/UI_Controls.h>
#include <qelui/ui/Events.h>
#include <qelui/ui/UI_Dialog.h>
#include <qelui/ui/UI_NodeManager.h>
#include <standin/testing/PlatformTest.h>

namespace {
using namespace qelui::ui;
using qelui::controls::UI_Button;
namespace testing_ = standin::testing;
using Response = UI_DialogViewContainer::Response;

class Dialogs : public testing_::PlatformTest {
protected:
    boost::intrusive_ptr<UI_Dialog> MakeDialog(const std::wstring& title = L"Test") {
        return new UI_Dialog(nullptr, title, {0, 0}, {400, 300}, false, HWND(nullptr), false, false, false, false, 0,
                             qelcore::utility::Flags<unsigned>(1u), {});
    }
    // A button in the dialog's view container that counts its clicks.
    boost::intrusive_ptr<UI_Button> AddButton(UI_Dialog& dialog, const std::string& identifier, int& clicks) {
        boost::intrusive_ptr<UI_Button> button(new UI_Button);
        button->UI_SetNodeID(identifier);
        button->NotifyWhenChanged(std::make_shared<std::function<void(Message*)>>([&clicks](Message*) { ++clicks; }));
        dialog.GetViewContainer()->ChildPushBack(button);
        return button;
    }
};

TEST_F(Dialogs, ModalRunPerformsTheScriptAndReturnsTheClosingResponse) {
    auto dialog = MakeDialog();
    int clicks = 0;
    auto ok = AddButton(*dialog, "okButton", clicks);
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

    testing_::Modal::Expect({testing_::Advance(std::chrono::milliseconds(10)), testing_::Click("okButton")});
    EXPECT_EQ(dialog->RunModal(), UI_DialogViewContainer::kResponseOk);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(postClose, std::vector<Response>{UI_DialogViewContainer::kResponseOk});
    EXPECT_EQ(testing_::Clock::Now(), std::chrono::milliseconds(10));
    EXPECT_EQ(UI_NodeManager::Get()->GetModalDepth(), 0u);
}

TEST_F(Dialogs, ModalRunWithoutAScriptClosesAsCancelledAndSaysSo) {
    auto dialog = MakeDialog(L"Lonely");
    EXPECT_EQ(dialog->RunModal(), UI_DialogViewContainer::kResponseCancel);
    const auto diagnostics = testing_::TakeDiagnostics();
    ASSERT_EQ(diagnostics.size(), 1u);
    EXPECT_NE(diagnostics[0].find("\"Lonely\" without a modal script"), std::string::npos);

    testing_::Modal::Expect({testing_::Key(65)});  // a script that runs dry
    EXPECT_EQ(dialog->RunModal(), UI_DialogViewContainer::kResponseCancel);
    EXPECT_EQ(testing_::TakeDiagnostics().size(), 1u);
}

TEST_F(Dialogs, StepsAfterTheCloseAreReported) {
    auto dialog = MakeDialog();
    testing_::Modal::Expect({testing_::CloseOk(), testing_::CloseCancel()});
    EXPECT_EQ(dialog->RunModal(), UI_DialogViewContainer::kResponseOk);
    EXPECT_EQ(testing_::TakeDiagnostics().size(), 1u);
}

TEST_F(Dialogs, NestedRunsTakeTheFollowingScripts) {
    auto outer = MakeDialog(L"outer");
    auto inner = MakeDialog(L"inner");
    Response innerResponse = UI_DialogViewContainer::kResponseNone;
    testing_::Modal::Expect({testing_::Call([&](UI_Dialog&) {
                                 EXPECT_EQ(UI_NodeManager::Get()->GetFrontModalWindow(), outer.get());
                                 innerResponse = inner->RunModal();
                             }),
                             testing_::CloseBox()});
    testing_::Modal::Expect({testing_::CloseOk()});
    EXPECT_EQ(outer->RunModal(), UI_DialogViewContainer::kResponseCancel);
    EXPECT_EQ(innerResponse, UI_DialogViewContainer::kResponseOk);
}

TEST_F(Dialogs, ReturnClicksTheOkButtonOnlyWhenEnabledAndShown) {
    auto dialog = MakeDialog();
    int okClicks = 0, cancelClicks = 0;
    auto ok = AddButton(*dialog, "okButton", okClicks);
    auto cancel = AddButton(*dialog, "cancelButton", cancelClicks);
    UI_NodeManager::Get()->PushModalWindow(dialog.get());

    EXPECT_TRUE(testing_::Events::Key(kKeyReturn));  // no OK role yet: nothing, but consumed
    EXPECT_EQ(okClicks, 0);
    dialog->SetOkButton(ok.get());
    dialog->SetCancelButton(cancel.get());
    testing_::Events::Key(kKeyReturn);
    testing_::Events::Key(kKeyEnter);  // keypad Enter too
    EXPECT_EQ(okClicks, 2);
    ok->SetDisabled(true);
    testing_::Events::Key(kKeyReturn);
    ok->SetDisabled(false);
    ok->UI_Hide(true);
    testing_::Events::Key(kKeyReturn);
    EXPECT_EQ(okClicks, 2);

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

    for (UI_Node* control : {static_cast<UI_Node*>(label.get()), static_cast<UI_Node*>(button.get())})
        EXPECT_TRUE(testing_::Events::Click(*control));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(buttonClicks, 1);
    label->SetDisabled(true);
    testing_::Events::Click(*label);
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
    manager->PushModalWindow(first.get());
    EXPECT_EQ(manager->GetModalDepth(), 1u);
    manager->PushModalWindow(second.get());
    EXPECT_EQ(manager->GetFrontModalWindow(), second.get());
    second.reset();  // a dying window leaves the stack
    EXPECT_EQ(manager->GetFrontModalWindow(), first.get());
}

TEST_F(Dialogs, KeysGoToTheFocusedNodeThenUpToTheWindow) {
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
    group->log = field->log = &log;
    group->UI_SetNodeID("group");
    field->UI_SetNodeID("field");
    dialog->GetViewContainer()->ChildPushBack(group);
    group->ChildPushBack(field);
    UI_NodeManager::Get()->PushModalWindow(dialog.get());

    ASSERT_TRUE(field->UI_GainKeyboardFocus(2));
    EXPECT_TRUE(field->UI_HasKeyboardFocus());
    EXPECT_FALSE(testing_::Events::KeyDown(65));
    EXPECT_EQ(log, (std::vector<std::string>{"field<field down", "group<field down"}));
    log.clear();
    field->consume = true;
    EXPECT_TRUE(testing_::Events::KeyUp(65));
    EXPECT_EQ(log, std::vector<std::string>{"field<field up"});

    field->UI_SetEnabled(false);  // a disabled node cannot take the focus
    EXPECT_FALSE(field->UI_GainKeyboardFocus(0));
}

}  // namespace
