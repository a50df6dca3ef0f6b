// The keyboard-shortcuts dialog: its layout from the module's resources, the controls it
// hands to the toolkit's editor, one scripted session that assigns a shortcut and saves it
// as a keyboard-layout preset, and the preset read back by the dialog built again.

#include <qelmorrinvesp/UI_ModalDialogInterface.h>
#include <qelmorrinvesp/UI_VespDialog.h>
#include <qelmorrinvesp/UI_VespManager.h>
#include <qelmorrinvesp/VisualShortcutsDialog.h>

#include <qelcore/config/Error.h>
#include <qelcore/string/Conversions.h>
#include <qelui/controls/UI_Buttons.h>
#include <qelui/controls/UI_ControlView.h>
#include <qelui/controls/UI_MultiColumnTree.h>
#include <qelui/controls/UI_Popup.h>
#include <qelui/glyphon/Glyphon.h>
#include <qelui/ui/UI_Dialog.h>

#include <standin/testing/PlatformTest.h>
#include <standin/testing/Testing.h>
#include <standin/testing/Toolkit.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
namespace testing_ = standin::testing;
using qelmorrinvesp::NodeCast;
using qelmorrinvesp::VisualShortcutsDialog;
using qelui::ksv::Command;
using ::testing::HasSubstr;

// Supplies the editor with a fixed list of three commands: two with shortcuts and "Print" with
// none. The list is rebuilt on every call and holds no state, so an assignment made in one dialog
// cannot reach another dialog through this object. That is what lets the preset test credit the
// changed shortcuts to the saved file.
class Commands : public qelui::ksv::IDelegateInterface {
public:
    std::vector<Command> GetCommands() const override {
        return {{L"Copy", L"Ctrl+C"}, {L"Paste", L"Ctrl+V"}, {L"Print", L""}};
    }
};

// The dialog with the editor's roles readable.
class Exposed : public VisualShortcutsDialog {
public:
    using VisualShortcutsDialog::VisualShortcutsDialog;
    // The control of each role, by role, as the editor holds it.
    std::vector<std::pair<const char*, const qelui::ui::UI_Node*>> Roles() const {
        // The order is part of the contract: the picture-button test reads entries 4, 5 and 6 as
        // "saveAs", "delete" and "clipboard". Insert new roles after those, or change the indices
        // there too. The pointers are plain and own nothing, so use them while the dialog is open.
        return {{"okButton", mOkButton},           {"cancelButton", mCancelButton},
                {"undoButton", mUndoButton},       {"clearButton", mClearButton},
                {"saveAs", mSaveAsButton},         {"delete", mDeleteButton},
                {"clipboard", mClipboardButton},   {"setPopup", mSetPopup},
                {"setPopup_label", mSetPopupLabel}, {"panelPopup", mPanelPopup},
                {"panelPopup_label", mPanelPopupLabel}, {"shortcutsTree", mShortcutsTree},
                {"modifiersTree", mModifiersTree}, {"alertText", mAlertText},
                {"alertImage", mAlertImage},       {"visualKeyboard", mVisualKeyboard},
                {"searchBox", mSearchBox},         {"selectedKey", mSelectedKey},
                {"layoutPopup", mLayoutPopup},     {"layoutPopup_label", mLayoutPopupLabel}};
    }
    // Gives the window that the editor itself holds, to be compared with the one found by its
    // identifier.
    const qelui::ui::UI_Dialog* Dialog() const { return mDialog; }
};

class ShortcutsDialog : public testing_::PlatformTest {
protected:
    // Both pictures are 20 by 20, the size the picture-button test later expects of
    // `saveAsPictureButton`.
    void SetUp() override {
        PlatformTest::SetUp(); // the preference folder is the test's own
        testing_::Resources::Add(L"Save_Md", L"png", testing_::PngOfSize(20, 20));
        testing_::Resources::Add(L"Delete_Md", L"png", testing_::PngOfSize(20, 20));
    }
    // Undoes the set-up from the inside out: the manager ends while the supplier still exists,
    // then the supplier is released, then the platform goes. Left to the fixture's destructor, the
    // supplier would outlive `PlatformTest::TearDown`.
    void TearDown() override {
        qelmorrinvesp::UI_VespManager::TerminateInstance();
        supplier.reset();
        PlatformTest::TearDown();
    }
    static std::string LayoutText() {
        std::stringstream text;
        // `EXPECT_TRUE` and not `ASSERT_TRUE`, because a fatal assertion can't be used in a
        // function that returns a value. After a failed load the caller gets whatever text was
        // written.
        EXPECT_TRUE(VisualShortcutsDialog::GetVespScriptLoader().LoadScript(text));
        return text.str();
    }
    // Builds the dialog and runs it modally: `during` while it is shown, then `close`.
    void Run(VisualShortcutsDialog& dialog, const std::function<void()>& during, testing_::Action close) {
        // Without this flag a dialog that never opened would pass, since the checks in `during`
        // would not have run at all.
        bool ran = false;
        // The callback captures locals by reference, which holds because the script is played
        // inside `ParseStreamAndShow`, before this function returns.
        testing_::Modal::Expect({testing_::Call([&](qelui::ui::UI_Dialog& shown) {
                                     EXPECT_EQ(shown.UI_GetNodeID(), "VisualShortcutsDialog");
                                     // A failed `ASSERT_` inside `during` leaves just that lambda.
                                     // The script then goes on to `close`, so the modal run still
                                     // ends.
                                     during();
                                     ran = true;
                                 }),
                                 std::move(close)});
        // A fresh stream for every run, because parsing reads it and a test may show a dialog
        // twice.
        std::stringstream text(LayoutText());
        dialog.ParseStreamAndShow(text);
        EXPECT_TRUE(ran);
        // Nothing may remain queued, or a leftover script would be played by the next dialog.
        EXPECT_EQ(testing_::Modal::PendingScripts(), 0u);
    }

    std::unique_ptr<qelui::glyphon::SupplierInterface> supplier = qelui::glyphon::NewOSSupplier();
    // Shared by the dialogs of one test, so a dialog built a second time starts from the same
    // three commands.
    std::shared_ptr<Commands> commands = std::make_shared<Commands>();
};

// The node's rectangle in the window, as (left, top, width, height).
std::vector<float> Where(const char* identifier) {
    // An unknown identifier gives an empty vector and not a null access. Callers therefore assert
    // a size of 4 before they index the result.
    const qelui::ui::UI_Node* node = testing_::FindNode(identifier);
    if (!node) return {};
    const auto r = node->UI_GetGlobalRectF();
    return {r.left, r.top, r.width, r.height};
}

TEST_F(ShortcutsDialog, TheLayoutComesFromTheModulesResourcesWhateverTheCaseOfItsNameAndType) {
    qelui::utility::ResourceManager* resources = qelmorrinvesp::utility::GetModuleResourceManager();
    ASSERT_NE(resources, nullptr);
    EXPECT_EQ(qelmorrinvesp::utility::GetModuleResourceManager(), resources); // one per process
    // Name and type are both written in another case than the file's own name and must still
    // match.
    EXPECT_TRUE(resources->HasBinary(L"visualshortcutsdialog.MORRIN", L"Vesp"));
    // The right name under another type is not found, so the type takes part in the lookup.
    EXPECT_FALSE(resources->HasBinary(L"VisualShortcutsDialog.morrin", L"mrn"));

    // The source tree is taken from the environment, with the current directory as the fallback
    // when the variable is not set.
    const char* root = std::getenv("QMV_SOURCE_DIR");
    // Opened in binary mode so that line ends are not translated, since the comparison is byte for
    // byte.
    std::ifstream file(std::string(root ? root : ".") + "/resources/VisualShortcutsDialog.morrin", std::ios::binary);
    std::ostringstream source;
    source << file.rdbuf();
    // Two loaders, one reading of the resource: both write the file's bytes unchanged.
    EXPECT_EQ(LayoutText(), source.str());
    // The repeat is deliberate: `LayoutText` asks for a loader on each call, and the second must
    // deliver the whole text again, not the rest of a stream already read.
    EXPECT_EQ(LayoutText(), source.str());
}

TEST_F(ShortcutsDialog, NodeCastHandsOnOnlyANodeOfTheClass) {
    // Null passes through as null. Only a node of the wrong class counts as an error, as the loop
    // below shows.
    EXPECT_EQ(NodeCast<qelui::controls::UI_Button>(nullptr), nullptr);
    const boost::intrusive_ptr<qelui::controls::UI_TextButton> button(new qelui::controls::UI_TextButton);
    // The cast accepts a derived class and returns the same object, not a copy.
    EXPECT_EQ(NodeCast<qelui::controls::UI_Button>(button), button.get()); // a kind of button
    const boost::intrusive_ptr<qelui::controls::UI_StaticText> text(new qelui::controls::UI_StaticText);
    EXPECT_EQ(NodeCast<qelui::controls::UI_StaticText>(text), text.get());
    // Any other class: the core library's error, never a pointer of the wrong type.
    for (const auto& wrong : {std::function<void()>([&] { NodeCast<qelui::controls::UI_Button>(text); }),
                              std::function<void()>([&] { NodeCast<qelui::controls::UI_Popup>(button); }),
                              std::function<void()>([&] { NodeCast<qelui::ui::UI_SubView>(button); }),
                              std::function<void()>([&] { NodeCast<qelui::controls::UI_MultiColumnTree>(text); })}) {
        try {
            // Wrapping each lambda in `std::function` lets casts to four different target classes
            // share one list. Every one of them must throw; a quiet return reaches the failure on
            // the next line.
            wrong();
            ADD_FAILURE() << "no error";
        } catch (const std::exception& e) {
            EXPECT_THAT(e.what(), HasSubstr("Invalid type conversion."));
        }
    }
}

TEST_F(ShortcutsDialog, AShortcutAssignedAndSavedAsAPresetReadsBackWhenTheDialogIsBuiltAgain) {
    {
        Exposed dialog(L"", supplier.get(), nullptr, commands, {});
        Run(dialog, [&] {
                         // Every role holds the control of its name (without the picture
                         // option the text buttons serve), and the editor holds the dialog.
                         for (const auto& [role, node] : dialog.Roles()) {
                             // For three roles the editor's name differs from the control's
                             // identifier, for example "delete" against "deleteButton". The others
                             // are looked up under the role name itself.
                             const std::string name = std::string(role) == "saveAs"      ? "saveAsButton"
                                                      : std::string(role) == "delete"    ? "deleteButton"
                                                      : std::string(role) == "clipboard" ? "clipboardButton"
                                                                                         : role;
                             EXPECT_EQ(node, testing_::FindNode(name)) << role;
                         }
                         EXPECT_EQ(dialog.Dialog(), testing_::FindNode("VisualShortcutsDialog"));
                         // Each tree initialised by its adapter, then again by the hand-over.
                         for (const char* tree : {"shortcutsTree", "modifiersTree"}) {
                             using qelui::controls::UI_MultiColumnTree;
                             // The cast is to a reference, so a node of another class throws here
                             // and is not read as a tree.
                             const auto& node = dynamic_cast<const UI_MultiColumnTree&>(*testing_::FindNode(tree));
                             EXPECT_EQ(node.GetInitCount(), 2);
                         }
                         // Row 1: the two popups one above the other, 260 by 20, labelled.
                         const auto set = Where("setPopup"), panel = Where("panelPopup");
                         // Guards the indexing that follows. In these vectors [0] is left, [1]
                         // top, [2] width and [3] height.
                         ASSERT_EQ(set.size(), 4u);
                         ASSERT_EQ(panel.size(), 4u);
                         EXPECT_EQ(set[2], 260);
                         EXPECT_EQ(set[3], 20);
                         EXPECT_EQ(panel[2], 260);
                         // Tops grow downwards, so the larger value means that `panelPopup` lies
                         // below `setPopup`.
                         EXPECT_GT(panel[1], set[1]);
                         EXPECT_TRUE(testing_::FindNode("setPopup_label"));
                         // Row 2: the keyboard, 1188 by 385 at least, below row 1.
                         const auto keyboard = Where("visualKeyboard");
                         ASSERT_EQ(keyboard.size(), 4u);
                         // The width is a lower bound, as the keyboard may be wider than its
                         // minimum, while the height is checked exactly.
                         EXPECT_GE(keyboard[2], 1188);
                         EXPECT_EQ(keyboard[3], 385);
                         // Top plus height is the lower edge of the row above. The same sum is
                         // used for each further row, so the rows may touch but not overlap.
                         EXPECT_GE(keyboard[1], panel[1] + panel[3]);
                         // Row 3: the search box, 220 wide, below the keyboard.
                         const auto search = Where("searchBox");
                         ASSERT_EQ(search.size(), 4u);
                         EXPECT_EQ(search[2], 220);
                         EXPECT_GE(search[1], keyboard[1] + keyboard[3]);
                         // Row 4: the two trees side by side, below the search box.
                         const auto shortcuts = Where("shortcutsTree"), modifiers = Where("modifiersTree");
                         ASSERT_EQ(shortcuts.size(), 4u);
                         ASSERT_EQ(modifiers.size(), 4u);
                         EXPECT_GE(shortcuts[2], 500);
                         EXPECT_GE(shortcuts[3], 200);
                         // Equal tops put the trees in one row, and the next check puts the left
                         // edge of the second at or beyond the right edge of the first.
                         EXPECT_EQ(modifiers[1], shortcuts[1]);
                         EXPECT_GE(modifiers[0], shortcuts[0] + shortcuts[2]);
                         EXPECT_GE(shortcuts[1], search[1] + search[3]);
                         // Row 5: the confirmation buttons at the bottom.
                         const auto ok = Where("okButton");
                         ASSERT_EQ(ok.size(), 4u);
                         EXPECT_GE(ok[1], shortcuts[1] + shortcuts[3]);
                         // Without the picture option the text buttons serve.
                         EXPECT_TRUE(testing_::FindNode("presetTextButtonGroup")->UI_IsVisible());
                         EXPECT_FALSE(testing_::FindNode("presetPictureButtonGroup")->UI_IsVisible());

                         // A size change of the dialog reaches the editor.
                         auto& vesp = dynamic_cast<qelmorrinvesp::UI_VespDialog&>(
                             *testing_::FindNode("VisualShortcutsDialog"));
                         const auto frame = vesp.GetViewContainer()->UI_GetLocalRectF(false);
                         // The count is taken just before the change, because laying out the
                         // dialog may already have reported sizes.
                         const int resizes = dialog.GetResizeCount();
                         // Grows the frame by 40 in width and 20 in height and leaves its origin
                         // alone, so what changes is the size and not the position.
                         vesp.UI_SizeChanged({frame.left, frame.top, frame.width + 40, frame.height + 20});
                         EXPECT_GT(dialog.GetResizeCount(), resizes); // (the re-layout may report again)

                         EXPECT_EQ(dialog.GetCommands().size(), 3u);
                         // A shortcut belongs to one command at a time: giving Ctrl+C to "Print"
                         // leaves "Copy" with an empty one. The preset saved below holds this
                         // state.
                         EXPECT_TRUE(dialog.AssignShortcut(L"Print", L"Ctrl+C")); // taken from Copy
                         // A command that the delegate did not list is refused, and nothing is
                         // added for it.
                         EXPECT_FALSE(dialog.AssignShortcut(L"Missing", L"Ctrl+M"));
                         EXPECT_TRUE(dialog.SavePreset(L"Mine"));
                     },
                     testing_::CloseOk());
        // The editor is initialised once, although each of the two trees counts two
        // initialisations.
        EXPECT_EQ(dialog.GetInitializeCount(), 1);
    }
    EXPECT_EQ(testing_::FindNode("VisualShortcutsDialog"), nullptr); // released with the dialog

    // Built from the same unchanged command list, so "Copy" without a shortcut can't come from the
    // delegate. It has to come from the preset in the test's own folder.
    VisualShortcutsDialog again(L"", supplier.get(), nullptr, commands, {});
    Run(again, [&] {
                    const auto* popup = dynamic_cast<qelui::controls::UI_Popup*>(testing_::FindNode("setPopup"));
                    ASSERT_NE(popup, nullptr);
                    // The popup must list the saved preset by itself, before anything is loaded.
                    // The assertion also protects the access to item 0.
                    ASSERT_EQ(popup->GetItemCount(), 1u);
                    EXPECT_EQ(popup->GetItems()[0].text, L"Mine");
                    EXPECT_TRUE(again.LoadPreset(L"Mine"));
                    // Compared as a whole and in order: "Copy" emptied, "Paste" untouched at
                    // Ctrl+V, "Print" holding Ctrl+C.
                    EXPECT_EQ(again.GetCommands(),
                              (std::vector<Command>{{L"Copy", L""}, {L"Paste", L"Ctrl+V"}, {L"Print", L"Ctrl+C"}}));
                },
                testing_::CloseCancel());
}

TEST_F(ShortcutsDialog, APresetIsNeverLostToAFailedSaveOrAnUnsafeName) {
    VisualShortcutsDialog dialog(L"", supplier.get(), nullptr, commands, {});
    Run(dialog, [&] {
                     // Fatal on failure, because the rest of the test compares against this file.
                     ASSERT_TRUE(dialog.SavePreset(L"Mine"));
                     // A preset is stored as its name plus ".kys" in the preset folder. This is
                     // why a name with a separator, such as "../Mine", would point outside it.
                     const fs::path saved = VisualShortcutsDialog::GetPresetFolder() / "Mine.kys";
                     std::ifstream in(saved);
                     std::stringstream before;
                     // Keeps the content as saved, as the yardstick for the refused save further
                     // down.
                     before << in.rdbuf();
                     // Names that would leave the preset folder or name no file are refused.
                     for (const wchar_t* name : {L"", L".", L"..", L"../Mine", L"a/b", L"a\\b", L"c:x"})
                         EXPECT_FALSE(dialog.SavePreset(name)) << qelcore::string::UTF16to8(name);
                     // A shortcut that the file could not hold back is refused, the saved preset kept.
                     EXPECT_TRUE(dialog.AssignShortcut(L"Paste", L"Ctrl+\nV"));
                     // The line break is accepted when the shortcut is assigned and refused when
                     // it is saved. The refusal must come before the existing file is touched, as
                     // the comparison below shows.
                     EXPECT_FALSE(dialog.SavePreset(L"Mine"));
                     // A new stream is opened, since the earlier one has already been read to its
                     // end.
                     std::ifstream after(saved);
                     std::stringstream now;
                     now << after.rdbuf();
                     EXPECT_EQ(now.str(), before.str());
                     // With "Mine" as the sole entry, none of the refused names has left a preset
                     // behind.
                     EXPECT_EQ(VisualShortcutsDialog::GetPresetNames(), std::vector<std::wstring>{L"Mine"});
                 },
                 testing_::CloseCancel());
}

TEST_F(ShortcutsDialog, WithThePictureOptionThePictureButtonsServeAndTheTextGroupIsHidden) {
    // The option is turned into the `Options` type explicitly; the rest of the construction
    // matches the tests without it.
    Exposed dialog(L"", supplier.get(), nullptr, commands,
                   VisualShortcutsDialog::Options(VisualShortcutsDialog::kOptions_ShowPresetPictureButtons));
    Run(dialog, [&] {
                     // Entries 4, 5 and 6 follow the order of the list in `Roles`: save, delete
                     // and clipboard. These are the roles that move to the picture buttons.
                     const auto roles = dialog.Roles();
                     EXPECT_EQ(roles[4].second, testing_::FindNode("saveAsPictureButton"));
                     EXPECT_EQ(roles[5].second, testing_::FindNode("deletePictureButton"));
                     // This identifier does not follow the pattern of the other two, so it cannot
                     // be derived from the role name.
                     EXPECT_EQ(roles[6].second, testing_::FindNode("clipboardButtonAlt"));
                     EXPECT_FALSE(testing_::FindNode("presetTextButtonGroup")->UI_IsVisible());
                     EXPECT_TRUE(testing_::FindNode("presetPictureButtonGroup")->UI_IsVisible());
                     const auto picture = Where("saveAsPictureButton");
                     ASSERT_EQ(picture.size(), 4u);
                     // 20 by 20 is the size of the picture registered in `SetUp`, so the button
                     // takes its size from the image.
                     EXPECT_EQ(picture[2], 20);
                     EXPECT_EQ(picture[3], 20);
                 },
                 testing_::CloseOk());
}

TEST_F(ShortcutsDialog, ASecondShowingIsReportedAndReplacesTheFirst) {
    VisualShortcutsDialog dialog(L"", supplier.get(), nullptr, commands, {});
    Run(dialog, [] {}, testing_::CloseOk());
    // The first showing must be silent. This also empties the store, so the single report expected
    // later belongs to the second showing.
    EXPECT_TRUE(testing_::TakeAssertions().empty());
    // The same object is shown again. It is reported but not refused: the callback must still run
    // and find the tree of the new view.
    Run(dialog, [] { EXPECT_TRUE(testing_::FindNode("shortcutsTree")); }, testing_::CloseCancel());
    const std::vector<testing_::AssertionEntry> reported = testing_::TakeAssertions();
    ASSERT_EQ(reported.size(), 1u);
    // The condition fails because the root of the first showing is still held when the second
    // begins.
    EXPECT_EQ(reported[0].expression, "!mVespRoot");
    EXPECT_EQ(reported[0].message, "This dialog is meant to be instantiated and used once.");
}

TEST_F(ShortcutsDialog, TheLayoutOpensThroughTheModalRunnerToo) {
    // The same resource text run as a command dialog over an empty sheet: it opens, its
    // controls are there, OK closes it.
    std::istringstream layout(LayoutText());
    // The sheet has no inputs and one output with an empty dictionary, which is enough to open the
    // layout as a command dialog.
    std::istringstream sheet("sheet shortcuts { output: result <== {}; }");
    bool saw = false;
    std::vector<std::string> actions;
    // Answers true to every action and writes down its name, so the test can tell afterwards which
    // actions arrived and in what order.
    const qelmorrinvesp::DialogCallback callback = [&](brantel::name_t action, const brantel::any_regular_t&) {
        actions.emplace_back(action.c_str());
        return true;
    };
    // The result is kept in `saw` and checked after the run, which also catches a dialog that was
    // never shown, as the flag then stays false.
    testing_::Modal::Expect({testing_::Call([&](qelui::ui::UI_Dialog& shown) {
                                 saw = shown.UI_GetNodeID() == "VisualShortcutsDialog" &&
                                       testing_::FindNode("shortcutsTree") && testing_::FindNode("okButton");
                             }),
                             testing_::Click("okButton")});
    // Blocks until the script's click on `okButton` has closed the dialog, so the streams, the
    // callback and `actions` are all still alive while it runs.
    const qelmorrinvesp::dialog_result_t result =
        qelmorrinvesp::handle_dialog({}, {}, {}, qelmorrinvesp::display_always,
                                     {layout, "VisualShortcutsDialog.morrin"}, sheet, callback, std::wstring(),
                                     supplier.get());
    EXPECT_TRUE(saw);
    // Exactly one action, so opening the dialog must not send one by itself. The result then names
    // the same "ok" as the action that ended it.
    EXPECT_EQ(actions, std::vector<std::string>{"ok"});
    EXPECT_EQ(std::string(result.terminating_action_m.c_str()), "ok");
}

} // namespace
