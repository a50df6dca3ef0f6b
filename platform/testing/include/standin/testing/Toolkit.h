#pragma once
// Toolkit controls for tests: the headless node manager, modal scripts, injected keys and
// clicks, the font model, custom settings and application resources.
#include <any>
#include <chrono>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <win32/api.h>

#include <qelui/ui/UI_NodeManager.h>

namespace qelui::ui {
class Theme;
class UI_Dialog;
}

namespace standin::testing {

// A node manager with a public constructor; installing it runs the module initializers.
class HeadlessNodeManager : public qelui::ui::OS_NodeManager {
public:
    HeadlessNodeManager() : OS_NodeManager(false) {}
};

// A step of a script, or a gesture, that cannot do what it says: its control is missing or
// cannot take it, a typed character reached no control, steps were left when the dialog
// closed, scripts or answers were left unused. The text names the step and the control's
// identifier; out of a modal run it also names the dialog and the step's place in the script.
class ScriptError : public std::logic_error {
public:
    using std::logic_error::logic_error;
    ~ScriptError() override;
};

// One step of a modal script.
struct Action {
    std::string description;
    std::function<void(qelui::ui::UI_Node& dialog)> run;
};
// Clicks the control with that node identifier inside the dialog, or inside a popup window
// over it (a press and a release); a ScriptError when there is none, or it is no control, or
// it is disabled or hidden.
Action Click(const std::string& identifier, unsigned modifiers = 0);
// A key-down and a key-up of the virtual-key code, routed to the dialog's focused node.
Action Key(short code, unsigned modifiers = 0);
// A character event per UTF-16 unit, routed like keys; a ScriptError for a character that
// no control took (nothing has the focus, or the focused control takes no typing).
Action Type(const std::wstring& text);
Action Advance(std::chrono::milliseconds step);
Action Call(std::function<void(qelui::ui::UI_Dialog& dialog)> function);
Action CloseBox();
Action CloseOk();      // DefaultCloseOk
Action CloseCancel();  // DefaultCloseCancel

// The modal loop: OS_Dialog::RunModal takes the next script and runs its steps while the
// dialog is open. A step that throws closes the dialog as cancelled and the exception leaves
// the modal run (a ScriptError for a step that cannot run, prefixed with the dialog's title
// and the step's place); so does a close that leaves steps unrun. A script that runs out
// with the dialog open, or no script, closes it as cancelled (and records a diagnostic).
// A ScriptError out of a dialog opened by a step or a gesture fails that step or gesture in
// turn, its text after the step's, also when the code between swallowed it (a control's
// command that reports its errors itself).
struct Modal {
    // Queues a script for the next modal run (first queued, first run; nested runs take the following ones).
    static void Expect(std::vector<Action> script);
    static std::size_t PendingScripts();
    // A ScriptError for a failure of a nested dialog's script that was swallowed and that
    // nothing reported (its text), else when a queued script or answer was left unused (how
    // many of each); a host's test calls it after the code under test has run.
    static void ExpectAllUsed();
    // The failures of nested dialogs' scripts that were swallowed and that nothing reported,
    // oldest first; none are left.
    static std::vector<std::string> TakeUnreportedFailures();
};

// What the user would choose when the system asks, queued beforehand, first in first out.
struct Answers {
    static void ContextMenu(int commandId);  // 0: dismissed
    static void OSMenu(int commandId);
    static void IconFlyout(int entry);  // -1: none
    static void FileDialog(const std::filesystem::path& file);  // an empty path: cancelled
    static void FilePicker(const std::filesystem::path& file);
    static void Confirmation(bool confirmed);
    static void PopupItem(int index);  // the entry chosen in the next popup menu; -1: dismissed
    static std::size_t Pending();
};

// The standard dialogs shown (file open and save-as dialogs, error and confirmation boxes),
// oldest first.
struct StandardDialogs {
    struct Entry {
        std::string kind;  // "open", "save", "error", "confirmation"
        const qelui::ui::UI_Node* parent = nullptr;
        std::vector<std::string> filters;  // "description|extension|extension", UTF-8
        int filterIndex = 0;
        std::wstring defaultName;
        unsigned options = 0;
        std::filesystem::path defaultFolder;
        std::wstring title, message;
        std::vector<std::wstring> buttons;
    };
    static std::vector<Entry> Take();
};

struct Events {
    // Routes a key-down and a key-up through the node manager (front window, focused node, parents).
    static bool Key(short code, unsigned modifiers = 0, qelui::ui::UI_Node* window = nullptr);
    static bool KeyDown(short code, unsigned modifiers = 0, qelui::ui::UI_Node* window = nullptr);
    static bool KeyUp(short code, unsigned modifiers = 0, qelui::ui::UI_Node* window = nullptr);
    static bool Character(wchar_t character, unsigned modifiers = 0, qelui::ui::UI_Node* window = nullptr);
    // Clicks a control; false when the node is not one.
    static bool Click(qelui::ui::UI_Node& node, unsigned modifiers = 0);
    static void SetModKeys(unsigned modifiers);
};

struct Fonts {
    // The advance of one UTF-16 unit at size 12 (other sizes scale it).
    static void SetAdvance(wchar_t unit, double advanceAtSize12);
    // Widths of fonts of that style are multiplied by the factor.
    static void SetStyleFactor(const std::string& style, double factor);
};

struct Settings {
    // Sets a custom setting of the installed node manager (which must exist).
    static void Set(const std::string& key, std::any value);
    // Removes the custom settings manager: the manager answers none.
    static void RemoveAll();
};

struct Resources {
    // Adds a resource to the installed node manager's application resource manager.
    static void Add(const std::wstring& name, const std::wstring& type, std::vector<unsigned char> bytes);
    static void Add(const std::wstring& name, const std::wstring& type, const std::string& text);
};

// The keyboard focus changes since the last Take (the latest 32 of them), oldest first:
// the node (weakly), its identifier at the time and the focus reason it was given.
struct Focus {
    struct Entry {
        qelui::ui::UI_NodeWeakP node;
        std::string identifier;
        int reason = 0;
    };
    static std::vector<Entry> Take();
};

struct Themes {
    // A theme the toolkit knows under the name (Theme::GetTheme(name, true)) until Reset;
    // the same theme each time for one name.
    static qelui::ui::Theme& Add(const std::string& name);
    // The theme-changed functions the toolkit holds, those whose owners are gone included.
    static std::size_t ChangedFunctions();
};

// Emulated native windows, as a host makes them.
struct Windows {
    // A window with the procedure under the parent (null: on the screen), at the position and size.
    static HWND Create(WNDPROC procedure, HWND parent, int left, int top, int width, int height);
    static std::size_t Live();
    // What a toolkit window's UI_DispatchEvent answers from now until Reset (true before).
    static void SetDispatchAnswer(bool answer);
};

// What the toolkit's process-wide services were told.
struct Services {
    static int ToolTipSuspensions();       // suspenders alive
    static int ActionRecorderShutdowns();  // calls of ActionRecorder::ShutDown
    static int ParserFactoryResets();      // calls of xml::ResetParserFactory
    static bool AssertsWriteToStdOut();    // what debug::SetAssertWriteToStdOut last set
    struct ClientIdentity {
        std::string company, client, version, build;
    };
    static ClientIdentity GetClientIdentity();
};

// The bytes of a PNG of the given size (only its header: enough for the toolkit to size it).
std::vector<unsigned char> PngOfSize(int width, int height);

}  // namespace standin::testing
