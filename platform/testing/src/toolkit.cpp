#include <standin/testing/Testing.h>
#include <standin/testing/Toolkit.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include <qelcore/string/Conversions.h>
#include <qelui/controls/UI_ControlView.h>
#include <qelui/ui/Events.h>
#include <qelui/ui/OS_PopupWindow.h>
#include <qelui/ui/UI_Dialog.h>

#include "nodes.h"
#include "qelcore_standin.h"
#include "qelui_standin.h"
#include "win32_standin.h"

namespace standin::testing {

ScriptError::~ScriptError() = default;

namespace detail {
// Depth first, with a node tested before its children, so an outer match wins over one nested in
// it and siblings are tried in child order. The result is a plain pointer into the tree and owns
// nothing.
qelui::ui::UI_Node* FirstPartOf(qelui::ui::UI_Node& node, const std::function<bool(qelui::ui::UI_Node&)>& is) {
    if (is(node)) return &node;
    if (auto* container = dynamic_cast<qelui::ui::UI_Container*>(&node))
        for (std::size_t i = 0; i != container->ChildSize(); ++i)
            if (qelui::ui::UI_Node* part = FirstPartOf(*container->ChildGet(i), is)) return part;
    return nullptr;
}

// The given window is searched completely before any popup, so an identifier used in both places
// resolves to the window's own node. Null means that no live popup has it either.
qelui::ui::UI_Node* FindIn(qelui::ui::UI_Node& root, const std::string& identifier) {
    const auto named = [&identifier](qelui::ui::UI_Node& node) { return node.UI_GetNodeID() == identifier; };
    if (qelui::ui::UI_Node* node = FirstPartOf(root, named)) return node;
    // A popup window over the window is a window of its own: the open ones first.
    for (const bool shown : {true, false})
        for (qelui::ui::UI_Node* live : qelui::standin::LiveNodes()) {
            // The live list holds nodes of every kind, so anything but a popup is dropped here.
            // The root was searched above, and the comparison with shown leaves the hidden popups
            // to the second pass.
            auto* popup = dynamic_cast<qelui::ui::OS_PopupWindow*>(live);
            if (!popup || popup == &root || popup->UI_IsShown() != shown) continue;
            if (qelui::ui::UI_Node* node = FirstPartOf(*popup, named)) return node;
        }
    return nullptr;
}

namespace {
// Bookkeeping shared by all scopes, which is how an outer step learns of a failure in a dialog
// that it opened. Nothing locks it, so scripts have to run on one thread.
struct ScriptFailures {
    std::uint64_t next = 0;  // the serial of the next failure recorded
    int scopes = 0;          // steps and gestures running
    // Serial and text. Entries are only appended, with a rising serial, so the first match in a
    // search from the front is also the oldest.
    std::vector<std::pair<std::uint64_t, std::string>> unreported;
};
ScriptFailures& failures() {
    static ScriptFailures state;
    return state;
}

// The oldest unreported failure recorded with the serial or a later one, taken.
std::optional<std::string> takeUnreported(std::uint64_t from) {
    auto& unreported = failures().unreported;
    // With serials 3 and 5 recorded, a search from 4 takes 5 and leaves 3 for an outer scope that
    // began earlier.
    const auto it = std::find_if(unreported.begin(), unreported.end(), [from](const auto& f) { return f.first >= from; });
    if (it == unreported.end()) return std::nullopt;
    // The text has to be moved out before the erase, which destroys the element it lives in.
    std::string text = std::move(it->second);
    unreported.erase(it);
    return text;
}
}  // namespace

// first_ marks where this scope's failures begin, so older ones are not blamed on it. enclosed_ is
// read before the count goes up and therefore speaks of outer scopes only. The destructor lowers
// the count again, also when an exception unwinds the step.
ScriptScope::ScriptScope() : first_(failures().next), enclosed_(failures().scopes > 0) { ++failures().scopes; }
ScriptScope::~ScriptScope() { --failures().scopes; }

// Gives the failure text, or nothing when the body succeeded. Only ScriptError is turned into
// text; an exception of another type passes through to the caller.
std::optional<std::string> ScriptScope::Run(const std::function<void()>& body) const {
    try {
        body();
    } catch (const ScriptError& error) {
        // It passes on: a record of it, made as it left a nested run, is reported by it.
        std::string text = error.what();
        // FailRun records and throws the same text, so comparing texts finds the record. Left in
        // place, it would be reported a second time.
        std::erase_if(failures().unreported, [&text](const auto& f) { return f.second == text; });
        return text;
    }
    // The body returned normally, but a nested run may have failed and had its exception swallowed
    // on the way. Its record, made since this scope began, still counts as a failure.
    return takeUnreported(first_);
}

// The outermost run has no scope above it to collect a record, so there the exception alone
// carries the failure. A nested run leaves both, in case the exception is caught before it reaches
// the outer step.
void ScriptScope::FailRun(const std::string& text) const {
    if (enclosed_) failures().unreported.emplace_back(failures().next++, text);
    throw ScriptError(text);
}

std::optional<std::string> TakeUnreported() { return takeUnreported(0); }

// Gives UTF-8 in which each backspace shows as the two characters \b, so that a step's text can be
// printed. L"a\bc" is converted as "a", then the escape, then "c".
std::string Readable(const std::wstring& text) {
    std::string readable;
    for (std::size_t from = 0;;) {
        const std::size_t backspace = text.find(L'\b', from);
        // Without a further backspace the count is huge and substr stops at the end of the text.
        // After a trailing backspace, from equals the length, which substr accepts and answers
        // with an empty string.
        readable += qelcore::string::UTF16to8(text.substr(from, backspace - from));
        if (backspace == std::wstring::npos) return readable;
        readable += "\\b";
        from = backspace + 1;
    }
}
}  // namespace detail

namespace {
using qelui::ui::KeyboardEvent;
using qelui::ui::UI_Node;

// Every injected key passes through here. Without a node manager there is nobody to deliver it to,
// so it is diagnosed and answered like a key that nobody handled.
bool route(const KeyboardEvent& event, UI_Node* window) {
    auto* manager = qelui::ui::UI_NodeManager::Get();
    if (!manager) {
        qelcore::standin::Diagnose("a key was injected without a node manager");
        return false;
    }
    return manager->DispatchKeyboardEvent(event, window);
}

// A node of another type is diagnosed under the step's name and gives null, on which the callers
// skip their work.
qelui::ui::UI_Dialog* asDialog(UI_Node& node, const char* step) {
    auto* dialog = dynamic_cast<qelui::ui::UI_Dialog*>(&node);
    if (!dialog) qelcore::standin::Diagnose(std::string(step) + ": the modal window is not a dialog");
    return dialog;
}
}  // namespace

// The identifier is captured by value because the step runs long after this call has returned. The
// control is looked up when the step runs, so one that an earlier step created is found as well.
// Hidden and disabled controls are refused here, because Events::Click does not check for either.
Action Click(const std::string& identifier, unsigned modifiers) {
    return {"click " + identifier, [identifier, modifiers](UI_Node& dialog) {
                const std::string step = "click " + identifier + ": ";
                UI_Node* node = detail::FindIn(dialog, identifier);
                if (!node) throw ScriptError(step + "no control \"" + identifier + "\"");
                if (!node->UI_IsVisible()) throw ScriptError(step + "\"" + identifier + "\" is hidden");
                if (!node->UI_IsEnabled()) throw ScriptError(step + "\"" + identifier + "\" is disabled");
                if (!Events::Click(*node, modifiers)) throw ScriptError(step + "\"" + identifier + "\" is no control");
            }};
}

Action Key(short code, unsigned modifiers) {
    return {"key " + std::to_string(code), [code, modifiers](UI_Node& dialog) {
                // The key-down may close the dialog and drop its last owner, while the key-up
                // still needs the pointer. A node with a count of zero is not held by counted
                // pointers; taking a reference to it here would make the release at the end of the
                // step the last one.
                const qelui::ui::UI_NodeP keep(dialog.GetUseCount() > 0 ? &dialog : nullptr);
                // Both results are ignored: a key that nobody handles does not fail the step, in
                // contrast to a character in Type.
                Events::KeyDown(code, modifiers, &dialog);
                Events::KeyUp(code, modifiers, &dialog);
            }};
}

// Sends character events only, with no key-down or key-up around them. The first character that
// nobody handles ends the step, and those before it stay entered.
Action Type(const std::wstring& text) {
    const std::string step = "type \"" + detail::Readable(text) + "\"";
    return {step, [step, text](UI_Node& dialog) {
                for (wchar_t c : text)
                    if (!Events::Character(c, 0, &dialog))
                        throw ScriptError(step + ": the character '" + detail::Readable(std::wstring(1, c)) +
                                          "' reached no control");
            }};
}

Action Advance(std::chrono::milliseconds step) {
    return {"advance " + std::to_string(step.count()) + " ms", [step](UI_Node&) { Clock::Advance(step); }};
}

// The function is kept until the script runs, so whatever it captures by reference must live that
// long.
Action Call(std::function<void(qelui::ui::UI_Dialog& dialog)> function) {
    return {"call", [function](UI_Node& node) {
                if (auto* dialog = asDialog(node, "call")) function(*dialog);
            }};
}

Action CloseBox() {
    return {"close box", [](UI_Node& node) {
                if (auto* dialog = asDialog(node, "close box")) dialog->UI_CloseBox();
            }};
}

Action CloseOk() {
    return {"close ok", [](UI_Node& node) {
                if (auto* dialog = asDialog(node, "close ok")) dialog->DefaultCloseOk();
            }};
}

Action CloseCancel() {
    return {"close cancel", [](UI_Node& node) {
                if (auto* dialog = asDialog(node, "close cancel")) dialog->DefaultCloseCancel();
            }};
}

// Every step runs inside a guard that names the dialog and the step's place in what it
// throws, and that fails the run when the step closed the dialog with steps left. A step
// that opened a dialog whose script failed fails in turn, also when the code between
// swallowed the failure.
void Modal::Expect(std::vector<Action> script) {
    // Copied up front because a guard names the step after its own. Each guard then owns a copy of
    // the list, as the script is gone once Expect has returned.
    std::vector<std::string> descriptions;
    for (const auto& action : script) descriptions.push_back(action.description);
    std::vector<qelui::standin::ModalStep> steps;
    for (std::size_t i = 0; i != script.size(); ++i) {
        auto guarded = [i, descriptions, run = std::move(script[i].run)](UI_Node& dialog) {
            // Null for a node that is no OS window. The message then names the node identifier in
            // place of a title, and the check for an early close is skipped.
            auto* window = dynamic_cast<qelui::ui::OS_Window*>(&dialog);
            const std::string where = "modal script of \"" +
                                      (window ? qelcore::string::UTF16to8(window->UI_GetTitle()) : dialog.UI_GetNodeID()) +
                                      "\", step " + std::to_string(i + 1) + " of " + std::to_string(descriptions.size());
            // Alive while the step runs, so a script step run by a dialog opened from it sees
            // itself as enclosed and records its failure for this one.
            const detail::ScriptScope scope;
            std::string failure;
            if (const auto failed = scope.Run([&run, &dialog] { run(dialog); })) failure = where + ": " + *failed;
            // In a script of three, the first step has 3 - 0 - 1 = 2 left. The last has 0, which
            // also keeps descriptions[i + 1] below from reading past the end.
            const std::size_t left = descriptions.size() - i - 1;
            if (failure.empty() && left != 0 && window && window->IsClosed())
                failure = where + " (" + descriptions[i] + ") closed the dialog with " + std::to_string(left) +
                          " step(s) left, the first: " + descriptions[i + 1];
            // Thrown outside scope.Run, so this scope does not catch its own failure.
            if (!failure.empty()) scope.FailRun(failure);
        };
        // Only run was moved out of the script above, so the description is still intact here.
        steps.push_back({script[i].description, std::move(guarded)});
    }
    qelui::standin::QueueModalScript(std::move(steps));
}

std::size_t Modal::PendingScripts() { return qelui::standin::PendingModalScripts(); }

// Empties the record, oldest first, so a later ExpectAllUsed no longer throws for these failures.
std::vector<std::string> Modal::TakeUnreportedFailures() {
    std::vector<std::string> texts;
    while (auto text = detail::TakeUnreported()) texts.push_back(std::move(*text));
    return texts;
}

void Modal::ExpectAllUsed() {
    // A swallowed failure goes ahead of the counts of leftovers. Only the oldest is taken, and any
    // others stay recorded for the next call.
    if (auto unreported = detail::TakeUnreported()) throw ScriptError(*unreported);
    const std::size_t scripts = PendingScripts(), answers = Answers::Pending();
    if (scripts == 0 && answers == 0) return;
    throw ScriptError("left unused: " + std::to_string(scripts) + " modal script(s) and " + std::to_string(answers) +
                      " answer(s)");
}

// Each of these queues one value under its kind. An answer that is still pending at the end makes
// Modal::ExpectAllUsed throw.
void Answers::ContextMenu(int commandId) { qelui::standin::PushAnswer(qelui::standin::AnswerKind::kContextMenu, commandId); }
void Answers::OSMenu(int commandId) { qelui::standin::PushAnswer(qelui::standin::AnswerKind::kOSMenu, commandId); }
void Answers::IconFlyout(int entry) { qelui::standin::PushAnswer(qelui::standin::AnswerKind::kIconFlyout, entry); }
void Answers::FileDialog(const std::filesystem::path& file) {
    qelui::standin::PushAnswer(qelui::standin::AnswerKind::kFileDialog, file);
}
void Answers::FilePicker(const std::filesystem::path& file) {
    qelui::standin::PushAnswer(qelui::standin::AnswerKind::kFilePicker, file);
}
void Answers::PopupItem(int index) { qelui::standin::PushAnswer(qelui::standin::AnswerKind::kPopupMenu, index); }
void Answers::Confirmation(bool confirmed) {
    qelui::standin::PushAnswer(qelui::standin::AnswerKind::kConfirmation, confirmed);
}
std::size_t Answers::Pending() { return qelui::standin::PendingAnswers(); }

std::vector<StandardDialogs::Entry> StandardDialogs::Take() {
    std::vector<Entry> entries;
    // The braces fill Entry by position, so the order here has to match the order of its members.
    for (auto& r : qelui::standin::TakeStandardDialogs())
        entries.push_back({r.kind, r.parent, r.filters, r.filterIndex, r.defaultName, r.options, r.defaultFolder, r.title,
                           r.message, r.buttons});
    return entries;
}

bool Events::Key(short code, unsigned modifiers, UI_Node* window) {
    // Two separate statements, because joining the calls with || would skip the key-up whenever
    // the key-down was handled.
    const bool down = KeyDown(code, modifiers, window);
    const bool up = KeyUp(code, modifiers, window);
    return down || up;
}

bool Events::KeyDown(short code, unsigned modifiers, UI_Node* window) {
    return route(KeyboardEvent(KeyboardEvent::kKeyDown, code, 0, modifiers), window);
}

bool Events::KeyUp(short code, unsigned modifiers, UI_Node* window) {
    return route(KeyboardEvent(KeyboardEvent::kKeyUp, code, 0, modifiers), window);
}

// The reverse of KeyDown and KeyUp: the key code is 0 and the character is set.
bool Events::Character(wchar_t character, unsigned modifiers, UI_Node* window) {
    return route(KeyboardEvent(KeyboardEvent::kKeyChar, 0, character, modifiers), window);
}

// False means that the node is no control. It says nothing about whether a control reacted to the
// click.
bool Events::Click(UI_Node& node, unsigned modifiers) {
    auto* control = dynamic_cast<qelui::controls::UI_ControlView*>(&node);
    if (!control) return false;
    control->SimulateClick(modifiers);
    return true;
}

void Events::SetModKeys(unsigned modifiers) { qelui::standin::SetCurrentModKeys(modifiers); }

void Fonts::SetAdvance(wchar_t unit, double advanceAtSize12) { qelui::standin::SetCharacterAdvance(unit, advanceAtSize12); }
void Fonts::SetStyleFactor(const std::string& style, double factor) { qelui::standin::SetStyleWidthFactor(style, factor); }

void Settings::Set(const std::string& key, std::any value) {
    auto* manager = qelui::ui::UI_NodeManager::Get();
    if (!manager) return qelcore::standin::Diagnose("Settings::Set without a node manager");
    // The settings manager is made on first use and kept afterwards, so further keys join the
    // earlier ones until RemoveAll drops it.
    if (!manager->GetCustomSettingsManager())
        manager->SetCustomSettingsManager(std::make_unique<qelui::ui::CustomSettingsManager>());
    manager->GetCustomSettingsManager()->Set(key, std::move(value));
}

void Settings::RemoveAll() {
    if (auto* manager = qelui::ui::UI_NodeManager::Get()) manager->SetCustomSettingsManager(nullptr);
}

void Resources::Add(const std::wstring& name, const std::wstring& type, std::vector<unsigned char> bytes) {
    auto* manager = qelui::ui::UI_NodeManager::Get();
    if (!manager) return qelcore::standin::Diagnose("Resources::Add without a node manager");
    manager->GetResourceManager()->AddBinary(name, type, std::move(bytes));
}

void Resources::Add(const std::wstring& name, const std::wstring& type, const std::string& text) {
    // Copies the characters without a terminating zero, so an empty text becomes an empty
    // resource.
    Add(name, type, std::vector<unsigned char>(text.begin(), text.end()));
}

std::vector<Focus::Entry> Focus::Take() {
    std::vector<Entry> out;
    for (auto& record : qelui::standin::TakeFocusLog()) out.push_back({record.node, record.identifier, record.reason});
    return out;
}

qelui::ui::Theme& Themes::Add(const std::string& name) { return qelui::standin::AddNamedTheme(name); }
std::size_t Themes::ChangedFunctions() { return qelui::standin::ThemeChangedFunctions(); }

HWND Windows::Create(WNDPROC procedure, HWND parent, int left, int top, int width, int height) {
    return win32::standin::CreateEmulatedWindow(procedure, parent, left, top, width, height);
}
std::size_t Windows::Live() { return win32::standin::LiveWindows(); }
void Windows::SetDispatchAnswer(bool answer) { qelui::standin::SetWindowDispatchAnswer(answer); }

int Services::ToolTipSuspensions() { return qelui::standin::ToolTipSuspensions(); }
int Services::ActionRecorderShutdowns() { return qelui::standin::ActionRecorderShutdowns(); }
int Services::ParserFactoryResets() { return qelcore::standin::ParserFactoryResets(); }
bool Services::AssertsWriteToStdOut() { return qelcore::standin::AssertsWriteToStdOut(); }
Services::ClientIdentity Services::GetClientIdentity() {
    const auto identity = qelcore::standin::GetClientIdentity();
    return {identity.company, identity.client, identity.version, identity.build};
}

// The first 24 bytes of a PNG: the signature, the length and type of the header chunk, then width
// and height with the most significant byte first. A width of 300 becomes 0, 0, 1, 44. Nothing
// follows, so this serves a reader that needs only the size and not one that decodes pixels.
std::vector<unsigned char> PngOfSize(int width, int height) {
    std::vector<unsigned char> bytes = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    for (int value : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<unsigned char>(value >> shift));
    return bytes;
}

}  // namespace standin::testing
