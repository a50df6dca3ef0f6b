// Popups: entries, separators and disabled entries, the user's choice through the headless
// menu, the change message it sends, a text that is no entry.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <qelui/controls/UI_Popup.h>
#include <qelui/ui/Events.h>
#include <standin/testing/PlatformTest.h>
#include <standin/testing/Testing.h>
#include <standin/testing/Toolkit.h>

namespace {
using namespace qelui;
using controls::UI_Popup;
using standin::testing::Answers;

class Popup : public standin::testing::PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        popup = new UI_Popup;
        popup->NotifyWhenChanged(std::make_shared<std::function<void(ui::Message*)>>([this](ui::Message*) {
            changes.push_back(popup->GetValue());
        }));
        for (const wchar_t* text : {L"Custom", L"", L"A", L"B"}) popup->AddItem(text);
        popup->DisableItem(0, true);
        popup->UI_Show(true);
    }
    void TearDown() override {
        popup.reset();
        PlatformTest::TearDown();
    }
    void Pick(int index) {
        Answers::PopupItem(index);
        popup->SimulateClick();
    }
    boost::intrusive_ptr<UI_Popup> popup;
    std::vector<int> changes;
};

TEST_F(Popup, OnlyEnabledEntriesThatAreNoSeparatorsCanBeChosen) {
    EXPECT_EQ(popup->GetValue(), 0) << "the first entry added is selected";
    for (int index : {0, 1, 7, -1}) Pick(index);
    EXPECT_TRUE(changes.empty());
    Pick(3);
    Pick(3); // the entry already chosen: no message
    popup->SetAlwaysNotify(true);
    Pick(3);
    popup->DisableItem(2, false);
    Pick(2);
    EXPECT_EQ(changes, (std::vector<int>{3, 3, 2}));
    popup->SetDisabled(true);
    Answers::PopupItem(3);
    popup->SimulateClick(); // a disabled popup cannot be opened
    EXPECT_EQ(Answers::Pending(), 1u);
    popup->SetDisabled(false);
    popup->SimulateClick();
    EXPECT_EQ(changes.back(), 3);
}

TEST_F(Popup, AMenuWithoutAnAnswerIsDismissedAndAWrongIndexDiagnosed) {
    popup->SimulateClick();
    popup->DisableItem(9, true);
    const auto diagnostics = standin::testing::TakeDiagnostics();
    ASSERT_EQ(diagnostics.size(), 2u);
    EXPECT_NE(diagnostics[0].find("no answer"), std::string::npos);
    EXPECT_NE(diagnostics[1].find("no entry 9"), std::string::npos);
    EXPECT_EQ(popup->TakeDisableItemLog(), (std::vector<std::pair<int, bool>>{{0, true}, {9, true}}));
    EXPECT_TRUE(popup->TakeDisableItemLog().empty());
    EXPECT_TRUE(changes.empty());
}

TEST_F(Popup, ATextThatIsNoEntryIsShownUntilAnEntryIsSelected) {
    popup->SetValueString(L"Mixed");
    EXPECT_EQ(popup->GetValue(), -1);
    EXPECT_EQ(popup->GetValueString(), L"Mixed");
    popup->SetValue(2);
    EXPECT_EQ(popup->GetValueString(), L"A");
    popup->DeleteAllItems();
    EXPECT_EQ(popup->GetValue(), -1);
    EXPECT_EQ(popup->GetValueString(), L"");
    EXPECT_TRUE(changes.empty()) << "programmatic changes send nothing";
}

}  // namespace

namespace {
// An editable popup takes typing while it has the focus: the first keystroke replaces the text
// the focus found, Return (which it leaves to the window) or the loss of the focus ends the
// edit with one change message; the limit of characters holds; a popup that is not editable
// takes no typing.
TEST_F(Popup, AnEditableOneTakesTypingUntilReturnOrTheFocusLeaves) {
    const ui::KeyboardEvent returnKey(ui::KeyboardEvent::kKeyDown, ui::kKeyReturn);
    const auto character = [](wchar_t unit) { return ui::KeyboardEvent(ui::KeyboardEvent::kKeyChar, 0, unit); };
    boost::intrusive_ptr<ui::UI_Container> root(new ui::UI_Container);
    boost::intrusive_ptr<UI_Popup> editable(new UI_Popup(1, true));
    editable->SetWantsKeyboardFocus(true);
    editable->AddItem(L"5");
    root->ChildPushBack(editable);
    std::vector<std::wstring> changes;
    editable->NotifyWhenChanged(std::make_shared<std::function<void(ui::Message*)>>(
        [&](ui::Message*) { changes.push_back(editable->GetValueString()); }));

    ASSERT_TRUE(editable->UI_GainKeyboardFocus(1));
    for (wchar_t unit : std::wstring(L"7\b64")) EXPECT_TRUE(editable->UI_DoKeyboardEvent(editable.get(), character(unit)));
    EXPECT_EQ(editable->GetValueString(), L"64");
    EXPECT_TRUE(changes.empty());
    EXPECT_FALSE(editable->UI_DoKeyboardEvent(editable.get(), returnKey));
    EXPECT_EQ(changes, std::vector<std::wstring>{L"64"});
    EXPECT_FALSE(editable->IsEditingText());

    editable->SetMaximumCharacters(2);
    editable->SelectAllText();
    for (wchar_t unit : std::wstring(L"-123")) editable->UI_DoKeyboardEvent(editable.get(), character(unit));
    EXPECT_EQ(editable->GetValueString(), L"-1");
    editable->UI_LoseKeyboardFocus();
    EXPECT_EQ(changes, (std::vector<std::wstring>{L"64", L"-1"}));
    editable->UI_LoseKeyboardFocus();  // no edit runs: nothing more
    EXPECT_EQ(changes.size(), 2u);

    boost::intrusive_ptr<UI_Popup> plain(new UI_Popup);
    plain->AddItem(L"A");
    EXPECT_FALSE(plain->UI_DoKeyboardEvent(plain.get(), character(L'x')));
    EXPECT_EQ(plain->GetValueString(), L"A");
}
}  // namespace
