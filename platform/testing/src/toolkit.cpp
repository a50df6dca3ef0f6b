#include <standin/testing/Testing.h>
#include <standin/testing/Toolkit.h>

#include <qelcore/string/Conversions.h>
#include <qelui/controls/UI_ControlView.h>
#include <qelui/ui/Events.h>
#include <qelui/ui/UI_Dialog.h>

#include "qelcore_standin.h"
#include "qelui_standin.h"
#include "win32_standin.h"

namespace standin::testing {
namespace {
using qelui::ui::KeyboardEvent;
using qelui::ui::UI_Node;

UI_Node* findIn(UI_Node& root, const std::string& identifier) {
    if (root.UI_GetNodeID() == identifier) return &root;
    if (auto* container = dynamic_cast<qelui::ui::UI_Container*>(&root))
        for (auto it = container->ChildBegin(); it != container->ChildEnd(); ++it)
            if (UI_Node* found = findIn(**it, identifier)) return found;
    return nullptr;
}

bool route(const KeyboardEvent& event, UI_Node* window) {
    auto* manager = qelui::ui::UI_NodeManager::Get();
    if (!manager) {
        qelcore::standin::Diagnose("a key was injected without a node manager");
        return false;
    }
    return manager->DispatchKeyboardEvent(event, window);
}

qelui::ui::UI_Dialog* asDialog(UI_Node& node, const char* step) {
    auto* dialog = dynamic_cast<qelui::ui::UI_Dialog*>(&node);
    if (!dialog) qelcore::standin::Diagnose(std::string(step) + ": the modal window is not a dialog");
    return dialog;
}
}  // namespace

Action Click(const std::string& identifier, unsigned modifiers) {
    return {"click " + identifier, [identifier, modifiers](UI_Node& dialog) {
                UI_Node* node = findIn(dialog, identifier);
                if (!node || !Events::Click(*node, modifiers))
                    qelcore::standin::Diagnose("modal script: no control \"" + identifier + "\" to click");
            }};
}

Action Key(short code, unsigned modifiers) {
    return {"key " + std::to_string(code), [code, modifiers](UI_Node& dialog) {
                const qelui::ui::UI_NodeP keep(dialog.GetUseCount() > 0 ? &dialog : nullptr);
                Events::KeyDown(code, modifiers, &dialog);
                Events::KeyUp(code, modifiers, &dialog);
            }};
}

Action Type(const std::wstring& text) {
    return {"type " + qelcore::string::UTF16to8(text), [text](UI_Node& dialog) {
                for (wchar_t c : text) Events::Character(c, 0, &dialog);
            }};
}

Action Advance(std::chrono::milliseconds step) {
    return {"advance " + std::to_string(step.count()) + " ms", [step](UI_Node&) { Clock::Advance(step); }};
}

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

void Modal::Expect(std::vector<Action> script) {
    std::vector<qelui::standin::ModalStep> steps;
    for (auto& action : script) steps.push_back({std::move(action.description), std::move(action.run)});
    qelui::standin::QueueModalScript(std::move(steps));
}

std::size_t Modal::PendingScripts() { return qelui::standin::PendingModalScripts(); }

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
    for (auto& r : qelui::standin::TakeStandardDialogs())
        entries.push_back({r.kind, r.parent, r.filters, r.filterIndex, r.defaultName, r.options, r.defaultFolder, r.title,
                           r.message, r.buttons});
    return entries;
}

bool Events::Key(short code, unsigned modifiers, UI_Node* window) {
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

bool Events::Character(wchar_t character, unsigned modifiers, UI_Node* window) {
    return route(KeyboardEvent(KeyboardEvent::kKeyChar, 0, character, modifiers), window);
}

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
    Add(name, type, std::vector<unsigned char>(text.begin(), text.end()));
}

std::vector<Focus::Entry> Focus::Take() {
    std::vector<Entry> out;
    for (auto& record : qelui::standin::TakeFocusLog()) out.push_back({record.node, record.identifier, record.reason});
    return out;
}

qelui::ui::Theme& Themes::Add(const std::string& name) { return qelui::standin::AddNamedTheme(name); }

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

std::vector<unsigned char> PngOfSize(int width, int height) {
    std::vector<unsigned char> bytes = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    for (int value : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<unsigned char>(value >> shift));
    return bytes;
}

}  // namespace standin::testing
