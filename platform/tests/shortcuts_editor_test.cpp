// The keyboard-shortcuts editor base: its delegate's commands, a shortcut assigned, and
// keyboard-layout presets in the preference folder.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <qelui/ksv/VisualShortcutsDialog.h>
#include <standin/testing/PlatformTest.h>
#include <standin/testing/Testing.h>

namespace {
using namespace qelui;
using ksv::Command;
namespace testing_ = standin::testing;

// A stub delegate supplies two commands to an editor that is never shown, and the test follows
// them through assignment, saving and loading. The editor takes its list from the delegate at
// `Initialize`, changes its own copy and writes it as a named preset. A second editor with an
// equal delegate then loads that preset, so the result can only have come from the preference
// folder.
class Delegate : public ksv::IDelegateInterface {
public:
    std::vector<Command> GetCommands() const override { return {{L"Copy", L"Ctrl+C"}, {L"Cut", L""}}; }
};

// The editor with a derived class that builds nothing.
class Editor : public ksv::VisualShortcutsDialog {
public:
    explicit Editor(std::shared_ptr<ksv::IDelegateInterface> delegate)
        : VisualShortcutsDialog(nullptr, nullptr, std::move(delegate), Options()) {}
    void ParseStreamAndShow(std::basic_stringstream<char>&) override {}
};

class ShortcutsEditor : public testing_::PlatformTest {};

TEST_F(ShortcutsEditor, ListsAssignsSavesAndReadsBack) {
    Editor editor(std::make_shared<Delegate>());
    EXPECT_TRUE(editor.GetCommands().empty());  // until it is initialised
    editor.Initialize();
    ASSERT_EQ(editor.GetCommands().size(), 2u);
    // A shortcut belongs to one command at a time, so assigning it to Cut leaves Copy with an
    // empty shortcut instead of failing.
    EXPECT_TRUE(editor.AssignShortcut(L"Cut", L"Ctrl+C"));  // taken from Copy
    EXPECT_EQ(editor.GetCommands(), (std::vector<Command>{{L"Copy", L""}, {L"Cut", L"Ctrl+C"}}));
    // Paste is not in the delegate's list, and assigning to an unknown command is refused instead
    // of adding it.
    EXPECT_FALSE(editor.AssignShortcut(L"Paste", L"Ctrl+V"));
    EXPECT_TRUE(editor.SavePreset(L"Mine"));
    EXPECT_EQ(ksv::VisualShortcutsDialog::GetPresetFolder(), TempDir() / "prefs" / "Keyboard Shortcuts");
    EXPECT_EQ(ksv::VisualShortcutsDialog::GetPresetNames(), std::vector<std::wstring>{L"Mine"});

    Editor fresh(std::make_shared<Delegate>());
    fresh.Initialize();
    EXPECT_FALSE(fresh.LoadPreset(L"Other"));
    EXPECT_TRUE(fresh.LoadPreset(L"Mine"));
    // Before loading, `fresh` has Copy on Ctrl+C. Equality with the first editor therefore shows
    // that the preset also restores the emptied shortcut.
    EXPECT_EQ(fresh.GetCommands(), editor.GetCommands());
}

}  // namespace
