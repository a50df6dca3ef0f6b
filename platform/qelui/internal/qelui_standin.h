#pragma once
// Internals of the toolkit stand-in for the testing interface.
#include <any>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <qelui/ui/Theme.h>
#include <qelui/ui/UI_Node.h>
#include <qelui/utility/OS_Menu.h>

#include "qelcore_standin.h"

namespace qelui::standin {

using qelcore::standin::Diagnose;
using qelcore::standin::RunInitializers;
using qelcore::standin::TerminateInitializers;

struct FocusRecord {
    ui::UI_NodeWeakP node;
    std::string identifier;
    int reason;
};
std::vector<FocusRecord> TakeFocusLog();
// Gives the focus (reason 1) to the first tab stop (a control that takes the focus), in tab
// order, of the node and the nodes inside it; false when none takes it.
bool FocusFirstIn(ui::UI_Node& node);

// Every live node, in order of construction.
std::vector<ui::UI_Node*> LiveNodes();

// Modal scripts, taken by OS_Dialog::RunModal one per run, first queued first.
struct ModalStep {
    std::string description;
    std::function<void(ui::UI_Node& dialog)> run;
};
void QueueModalScript(std::vector<ModalStep> script);
std::size_t PendingModalScripts();

// The font model's test settings: advances per UTF-16 unit at size 12, width factors per style.
void SetCharacterAdvance(wchar_t unit, double advanceAtSize12);
void SetStyleWidthFactor(const std::string& style, double factor);

// Answers a test sets beforehand for what a user would choose, one first-in first-out queue
// per kind. An empty queue answers none ("dismissed") and records a diagnostic.
enum class AnswerKind { kContextMenu, kOSMenu, kIconFlyout, kFileDialog, kFilePicker, kConfirmation, kPopupMenu };
void PushAnswer(AnswerKind kind, std::any answer);
// An answer for the next asker of the kind, ahead of those queued: a gesture answers the menu it opens itself.
void PushAnswerFirst(AnswerKind kind, std::any answer);
// The answer to a question the system asks the user (something opened for the user: see
// Openings); none, with a diagnostic, when none is queued.
std::optional<std::any> PopAnswer(AnswerKind kind, const std::string& asker);
// Drops the first queued answer of the kind, which nobody asked for (a gesture's own).
void DiscardAnswer(AnswerKind kind);
std::size_t PendingAnswers();

// How often something opened for the user so far: a popup window shown, a modal run, a menu,
// an icon flyout, a file dialog or a box that asked for an answer.
std::size_t Openings();
void NoteOpening();

// The open popup window that has the keys: the active window, when it is a shown popup window
// that came up in front of the front modal window (of none, when none is up) and takes the
// keyboard focus or holds it; null when there is none.
ui::UI_Node* PopupWindowWithTheKeys();

// The standard dialogs and message boxes shown, oldest first.
struct StandardDialogRecord {
    std::string kind;  // "open", "save", "error", "confirmation"
    const ui::UI_Node* parent = nullptr;
    std::vector<std::string> filters;  // "description|extension|extension", UTF-8
    int filterIndex = 0;
    std::wstring defaultName;
    unsigned options = 0;
    std::filesystem::path defaultFolder;
    std::wstring title, message;
    std::vector<std::wstring> buttons;
};
std::vector<StandardDialogRecord> TakeStandardDialogs();

// Every context menu shown, as it was shown: its items, the owner's identifier, the point in
// global coordinates and what the popup answered.
struct ShownMenu {
    std::vector<utility::OS_Menu::Item> items;
    std::string owner;
    qelcore::geom::PointT<float> at;
    int chosen = 0;
};
std::vector<ShownMenu> TakeShownMenus();
void ResetMenus();

// The one monitor's rectangle (UI_GetMonitorRect); the reset restores the screen's.
void SetMonitorRect(const qelcore::geom::RectT<int>& rect);
void ResetMonitor();

void SetCurrentModKeys(unsigned modifiers);
// The cursors asked for (code, mode), in order.
std::vector<std::pair<int, int>> TakeCursorLog();
void ResetFontModel();
void ResetModal();  // drops queued scripts and answers
void ResetControls();
void ResetColorManagement();  // no callback, count 0

// A theme known under the name from now until the reset (made on first use).
ui::Theme& AddNamedTheme(const std::string& name);
void SetSkinVersion(int version);
void ResetTheme();  // plain theme, no functions, no skin set
std::size_t ThemeChangedFunctions();  // the entries held, live or not

// What OS_Window::UI_DispatchEvent answers (true until a test sets it).
void SetWindowDispatchAnswer(bool answer);
void ResetToolTips();         // no suspension, no recorder shutdown, no playground section
// How many tooltip suspenders are alive; how often the action recorder was shut down.
int ToolTipSuspensions();
int ActionRecorderShutdowns();

void Reset();

}  // namespace qelui::standin
