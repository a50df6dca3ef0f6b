// Windows, dialogs and the scripted modal loop.
#include <qelui/ui/UI_Dialog.h>

#include <cmath>
#include <deque>
#include <map>
#include <optional>
#include <utility>

#include <qelcore/string/Conversions.h>
#include <qelui/controls/UI_ControlView.h>
#include <qelui/standin_metrics.h>
#include <qelui/ui/Events.h>
#include <qelui/ui/OS_PopupWindow.h>
#include <qelui/ui/UI_NodeManager.h>

#include "qelui_standin.h"
#include "win32_standin.h"

namespace qelui {
namespace {
// Runs windows and modal dialogs from queued scripts and answers instead of a user. RunModal takes
// the front script and performs its steps until one closes the dialog through CloseWithResponse,
// which also takes it off the manager's modal stack. Each OS_Window has an emulated platform
// window, and a map from handle to object lets WindowProc find its way back. The queues, that map,
// the active window and the count of openings are shared by the whole process, so scripts and
// answers must be queued before the code that uses them runs.
std::deque<std::vector<standin::ModalStep>>& scripts() {
    static std::deque<std::vector<standin::ModalStep>> queue;
    return queue;
}
std::map<standin::AnswerKind, std::deque<std::any>>& answers() {
    static std::map<standin::AnswerKind, std::deque<std::any>> queues;
    return queues;
}
std::map<HWND, ui::OS_Window*>& windowObjects() {
    // Outlives every window, whatever the unload order: a module that unloads before the
    // toolkit may still destroy its windows then.
    static auto* objects = new std::map<HWND, ui::OS_Window*>;
    return *objects;
}
HMODULE& initializedInstance() {
    static HMODULE instance = nullptr;
    return instance;
}
bool& dispatchAnswer() {
    static bool answer = true;
    return answer;
}

// The pointer event of a mouse message at its window point; false for another message.
bool mouseEventOf(const ui::OS_Event& event, std::optional<ui::MouseEvent>& out) {
    const UINT message = event.GetMessage();
    // The move, left, right and middle button messages are numbered without a gap between these
    // two; wheel messages lie above them.
    if (message < WM_MOUSEMOVE || message > WM_MBUTTONDBLCLK) return false;
    const ui::PointT<float> point{static_cast<float>(GET_X_LPARAM(event.GetLParam())),
                                  static_cast<float>(GET_Y_LPARAM(event.GetLParam()))};
    constexpr WPARAM kShiftHeld = 0x0004, kControlHeld = 0x0008;
    const unsigned modifiers = ((event.GetWParam() & kShiftHeld) ? ui::kModShift : 0u) |
                               ((event.GetWParam() & kControlHeld) ? ui::kModControl : 0u);
    if (message == WM_MOUSEMOVE) {
        out.emplace(ui::PointerEvent::kMove, point, ui::MouseEvent::kPrimary, 0, modifiers);
        return true;
    }
    // Each button has three messages in a row. WM_RBUTTONUP is 4 past WM_LBUTTONDOWN: 4 % 3 = 1
    // makes it a release and 4 / 3 = 1 the secondary button.
    const UINT offset = (message - WM_LBUTTONDOWN) % 3;  // down, up, double click
    const UINT group = (message - WM_LBUTTONDOWN) / 3;   // left, right, middle
    const int button = group == 0 ? ui::MouseEvent::kPrimary : group == 1 ? ui::MouseEvent::kSecondary : ui::MouseEvent::kMiddle;
    // A double click arrives as a press with a click count of 2.
    out.emplace(offset == 1 ? ui::PointerEvent::kRelease : ui::PointerEvent::kPress, point, button, offset == 2 ? 2 : 1,
                modifiers);
    return true;
}
std::string describe(const ui::OS_Window& window) {
    return "\"" + qelcore::string::UTF16to8(window.UI_GetTitle()) + "\"";
}

// Clicks the button when it is set, enabled and shown; false when there is none such.
bool clickIfAvailable(ui::UI_Node* button) {
    if (!button || !button->UI_IsEnabled() || !button->UI_IsVisible()) return false;
    if (auto* control = dynamic_cast<controls::UI_ControlView*>(button)) {
        control->SimulateClick(0);
        return true;
    }
    standin::Diagnose("a dialog's default button is not a control; nothing is clicked");
    return false;
}
}  // namespace

namespace standin {
// Sets what UI_DispatchEvent returns for each event, whether or not a node handled it.
void SetWindowDispatchAnswer(bool answer) { dispatchAnswer() = answer; }
}  // namespace standin

namespace ui {

bool UI_DialogViewContainer::HandleUIPostCloseCallback(Response response) {
    if (!postClose_ || !*postClose_) return false;
    return (*postClose_)(response);
}

void UI_DialogViewContainer::SetCancelButton(UI_Node* button, bool handlesEscape) {
    cancelButton_ = button;
    cancelOnEscape_ = handlesEscape;
}

// When the cancel button is missing, disabled or hidden, Escape is reported as unhandled.
bool UI_DialogViewContainer::UI_DoKeyboardEvent(UI_Node*, const KeyboardEvent& event) {
    if (!cancelOnEscape_ || !event.IsActionKeyDown() || event.GetOSCode() != kKeyEscape) return false;
    return clickIfAvailable(cancelButton_.get());
}

// The object enters the map only after its window exists, so messages sent during the creation go
// to DefWindowProcW.
OS_Window::OS_Window(const glyphon::SupplierInterface* supplier, const std::wstring& title)
    : window_(win32::standin::CreateEmulatedWindow(&OS_Window::WindowProc, nullptr, 0, 0, 0, 0)), title_(title) {
    windowObjects()[window_] = this;
    UI_SetDrawSupplier(supplier);
}

void OS_Window::UI_Initialize(HMODULE instance) { initializedInstance() = instance; }
HMODULE OS_Window::GetInitializedInstance() { return initializedInstance(); }

OS_Window* OS_Window::FromPlatformWindow(HWND window) {
    auto it = windowObjects().find(window);
    return it == windowObjects().end() ? nullptr : it->second;
}

// Gives the platform window one use count of its own, which WM_NCDESTROY drops again. The flag
// keeps repeated calls from adding a second one.
void OS_Window::HoldWhileWindowLives() {
    if (heldByWindow_ || !window_) return;
    heldByWindow_ = true;
    AddUseCount();
}

// The handle is the key in the map, so the entry has to go before the handle is cleared. Later
// messages for the window no longer reach this object.
void OS_Window::UI_DetachOSWindow() {
    if (window_) windowObjects().erase(window_);
    window_ = nullptr;
}

LRESULT CALLBACK OS_Window::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    OS_Window* object = FromPlatformWindow(window);
    if (!object) return DefWindowProcW(window, message, wParam, lParam);
    switch (message) {
    case WM_SIZE: {
        // Keeps the corner and takes the new size from the message: an lParam of 0x00C80140 means
        // 320 wide and 200 high.
        const RectT<float> rect = object->UI_GetLocalRectF();
        object->UI_SetLocalRectF({rect.left, rect.top, static_cast<float>(LOWORD(lParam)), static_cast<float>(HIWORD(lParam))});
        return 0;
    }
    case WM_NCDESTROY: {
        // Detaching comes first: if the release below deletes the object, its destructor finds no
        // window left to destroy.
        object->UI_DetachOSWindow();
        // The flag is cleared before the release, because the object may not exist afterwards.
        if (std::exchange(object->heldByWindow_, false)) object->ReleaseUseCount();  // may delete the object
        return 0;
    }
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

bool OS_Window::UI_DispatchEvent(OS_Event* event) {
    auto* manager = UI_NodeManager::Get();
    // Key events arrive as their own type, while mouse events have to be decoded from the raw
    // message. A null event matches neither branch.
    if (auto* key = dynamic_cast<KeyboardEvent*>(event)) {
        if (manager) manager->DispatchKeyboardEvent(*key, this);
    } else if (std::optional<MouseEvent> mouse; event && mouseEventOf(*event, mouse)) {
        if (manager) manager->DispatchMouseEvent(*mouse, this);
    }
    return dispatchAnswer();
}

void OS_Window::UI_OSKillFocus() {
    if (UI_Node* focused = UI_GetFocusedNodeInTree()) focused->UI_LoseKeyboardFocus();
}

void OS_Window::UI_OSKillFocus(HWND) { UI_OSKillFocus(); }

namespace {
// The active window, and the front modal window when it became active: a popup window comes
// up in front of that one.
struct Activation {
    UI_NodeWeakP window;
    UI_NodeWeakP over;
};
Activation& activation() {
    static Activation state;
    return state;
}
UI_Node* frontModalWindow() {
    const UI_NodeManager* manager = UI_NodeManager::Get();
    return manager ? manager->GetFrontModalWindow() : nullptr;
}
}  // namespace

void OS_Window::UI_Activate() {
    const UI_NodeP keep(GetUseCount() > 0 ? this : nullptr);
    // The state holds only weak references, so the old window is kept alive here while it is told.
    // One without a use count is not held, and gets no message.
    UI_Node* before = activation().window.get();
    const UI_NodeP previous(before && before->GetUseCount() > 0 ? before : nullptr);
    if (previous.get() == this) return;
    // Changed before either window is told, so UI_IsActive already gives the new answer inside
    // both calls.
    activation() = {UI_NodeWeakP(this), UI_NodeWeakP(frontModalWindow())};
    if (auto* window = dynamic_cast<OS_Window*>(previous.get())) window->UI_ActivationChanged(2);
    // The old window may have activated yet another one while being told; this window is then not
    // active and gets no message.
    if (activation().window.get() == this) UI_ActivationChanged(1);
}

bool OS_Window::UI_IsActive() const { return activation().window.get() == this; }

void OS_Window::UI_Show(bool show) {
    // Hiding the active window leaves none active, without calling UI_ActivationChanged.
    if (!show && UI_IsActive()) activation() = {};
    UI_Container::UI_Show(show);
}

// Leaves the modal stack first, then detaches before destroying the platform window. The
// WM_NCDESTROY that follows thus finds no object in the map and does not call into one being
// destroyed.
OS_Window::~OS_Window() {
    if (auto* manager = UI_NodeManager::Get()) manager->PopModalWindow(this);
    if (const HWND window = window_) {
        UI_DetachOSWindow();
        DestroyWindow(window);
    }
}

OS_Dialog::OS_Dialog(const glyphon::SupplierInterface* supplier, const std::wstring& title, PointT<float> position,
                     const PointT<float>& size, bool grow, HWND parent, bool f1, bool f2, bool f3, bool f4,
                     unsigned option, qelcore::utility::Flags<unsigned> flags, ViewContainerMaker makeViewContainer)
    : OS_Window(supplier, title), parentWindow_(parent), grow_(grow), options_{f1, f2, f3, f4}, option_(option),
      flags_(flags) {
    UI_SetLocalRectF({position.x, position.y, size.x, size.y});
    Construct(makeViewContainer, supplier);
}

OS_Dialog::OS_Dialog(const glyphon::SupplierInterface* supplier, const std::wstring& title, PointT<float> position,
                     const PointT<float>& size, bool grow, UI_Node* parent, bool f1, bool f2, bool f3, bool f4,
                     unsigned option, qelcore::utility::Flags<unsigned> flags, ViewContainerMaker makeViewContainer)
    : OS_Window(supplier, title), parentNode_(parent), grow_(grow), options_{f1, f2, f3, f4}, option_(option),
      flags_(flags) {
    UI_SetLocalRectF({position.x, position.y, size.x, size.y});
    Construct(makeViewContainer, supplier);
}

void OS_Dialog::SetContentSize(const PointT<float>& size) {
    const auto r = UI_GetLocalRectF();
    UI_SetLocalRectF({r.left, r.top, size.x, size.y});
}

// Rounds down to whole positions: a dialog 301 wide on a screen of 1000 would start at 349.
void OS_Dialog::Position() {
    const auto r = UI_GetLocalRectF();
    UI_SetLocalRectF({std::floor((standin_metrics::kScreenWidth - r.width) / 2),
                      std::floor((standin_metrics::kScreenHeight - r.height) / 2), r.width, r.height});
    ++positioned_;
}

void OS_Dialog::UI_SizeChanged(const RectT<float>& rect) {
    OS_Window::UI_SizeChanged(rect);
    // The container does not exist until Construct, which gives it its first size itself.
    if (container_) container_->UI_SetLocalRectF({0, 0, rect.width, rect.height});
}

void OS_Dialog::Construct(const ViewContainerMaker& makeViewContainer, const glyphon::SupplierInterface* supplier) {
    // A missing maker and one that returns null both lead to the standard container.
    UI_DialogViewContainer* container = makeViewContainer ? makeViewContainer(grow_, supplier) : nullptr;
    container_ = container ? container : new UI_DialogViewContainer(supplier);
    const auto r = UI_GetLocalRectF();
    container_->UI_SetLocalRectF({0, 0, r.width, r.height});
    ChildPushBack(container_);
}

// Takes the next script and performs its steps while the dialog is open. No script, or a
// script that ends with the dialog still open, closes it as cancelled with a diagnostic.
OS_Dialog::Response OS_Dialog::RunModal() {
    const UI_NodeP keep(GetUseCount() > 0 ? this : nullptr);
    standin::NoteOpening();
    // Lets a dialog that was closed before run again.
    MarkClosed(false);
    response_ = UI_DialogViewContainer::kResponseNone;
    running_ = true;
    if (auto* manager = UI_NodeManager::Get()) manager->PushModalWindow(this);
    if (scripts().empty()) {
        standin::Diagnose("RunModal of " + describe(*this) + " without a modal script: closed as cancelled");
    } else {
        // Taken off the queue before its steps run, so a dialog opened by one of the steps takes
        // the next script and not this one.
        auto script = std::move(scripts().front());
        scripts().pop_front();
        std::size_t step = 0;
        try {
            // Looks at the dialog before each step. If the second of four steps closes it, step
            // stands at 2 and the diagnostic below reports 2 left.
            for (; step < script.size() && !IsClosed(); ++step) script[step].run(*this);
        } catch (...) {
            running_ = false;
            if (IsClosed()) {  // it threw while closing: the close was made, make sure of the stack
                if (auto* manager = UI_NodeManager::Get()) manager->PopModalWindow(this);
            } else {
                // Closes before the exception goes on to the caller, since the dialog would
                // otherwise stay on the modal stack.
                CloseWithResponse(UI_DialogViewContainer::kResponseCancel);
            }
            throw;
        }
        if (step < script.size())
            standin::Diagnose("modal script of " + describe(*this) + ": " + std::to_string(script.size() - step) +
                              " step(s) left after the dialog closed");
        if (!IsClosed()) standin::Diagnose("modal script of " + describe(*this) + " ran dry: closed as cancelled");
    }
    if (!IsClosed()) CloseWithResponse(UI_DialogViewContainer::kResponseCancel);
    running_ = false;
    return response_;
}

// The response, the closed mark and the modal stack are all settled before the post-close callback
// runs. The callback can therefore open another dialog over the right window, and a second close
// from inside it returns at once.
void OS_Dialog::CloseWithResponse(Response response) {
    if (IsClosed()) return;
    response_ = response;
    MarkClosed(true);
    if (auto* manager = UI_NodeManager::Get()) manager->PopModalWindow(this);
    UI_PostClose();
}

// Return and Escape are claimed even when no button could be clicked. Tab is claimed only when
// MoveFocus accepts its modifiers.
bool UI_Dialog::UI_DoKeyboardEvent(UI_Node* target, const KeyboardEvent& event) {
    if (!event.IsActionKeyDown()) return false;
    switch (event.GetOSCode()) {
        case kKeyTab:
            return MoveFocus(target, event.GetModKey());
        case kKeyReturn:
        case kKeyEnter:
            OnReturnKey();
            return true;
        case kKeyEscape:
            OnEscapeKey();
            return true;
        default:
            return false;
    }
}

// Tab and Shift+Tab (the further flag does not count) move the focus on from the focused
// node, or, with none, to the window's first or last node that takes it.
bool OS_Window::MoveFocus(UI_Node* from, unsigned modifiers) {
    const unsigned flags = modifiers & ~static_cast<unsigned>(kModExtra);
    if (flags != 0 && flags != kModShift) return false;
    const bool forward = flags == 0;
    // When the window itself is the target, no node inside it counts as focused.
    UI_Container* parent = from && from != this ? from->UI_GetParentContainer() : nullptr;
    if (parent) parent->UI_AdvanceFocus(parent->ChildIndex(from), forward);
    else UI_AdvanceFocus(ChildSize(), forward);
    return true;
}

void UI_Dialog::OnReturnKey() { clickIfAvailable(okButton_.get()); }

// A dialog with a cancel button cancels through it alone: while it is disabled or hidden,
// Escape does nothing.
void UI_Dialog::OnEscapeKey() {
    if (UI_Node* cancel = cancelButton_.get()) clickIfAvailable(cancel);
    else DefaultCloseCancel();
}

void UI_Dialog::UI_PostClose() {
    if (auto* container = GetViewContainer()) container->HandleUIPostCloseCallback(GetResponse());
}

}  // namespace ui

namespace standin {
void QueueModalScript(std::vector<ModalStep> script) { scripts().push_back(std::move(script)); }
std::size_t PendingModalScripts() { return scripts().size(); }
void PushAnswer(AnswerKind kind, std::any answer) { answers()[kind].push_back(std::move(answer)); }
// Goes ahead of the answers already waiting: with A and B queued, C is handed out first, then A
// and B.
void PushAnswerFirst(AnswerKind kind, std::any answer) { answers()[kind].push_front(std::move(answer)); }

// Counts as an opening even when no answer is queued; the asker then gets nothing and should take
// it as a dismissal. The kinds have separate queues, and the caller has to cast the answer to the
// type that was pushed.
std::optional<std::any> PopAnswer(AnswerKind kind, const std::string& asker) {
    NoteOpening();
    auto& queue = answers()[kind];
    if (queue.empty()) {
        Diagnose(asker + ": no answer queued, dismissed");
        return std::nullopt;
    }
    std::any answer = std::move(queue.front());
    queue.pop_front();
    return answer;
}

void DiscardAnswer(AnswerKind kind) {
    auto& queue = answers()[kind];
    if (!queue.empty()) queue.pop_front();
}

std::size_t PendingAnswers() {
    std::size_t count = 0;
    for (const auto& [kind, queue] : answers()) count += queue.size();
    return count;
}

namespace {
std::size_t& openings() {
    static std::size_t count = 0;
    return count;
}
}  // namespace
std::size_t Openings() { return openings(); }
void NoteOpening() { ++openings(); }

// Gives the active popup window if it is shown and either wants the keyboard or holds the focused
// node. Otherwise the result is null.
ui::UI_Node* PopupWindowWithTheKeys() {
    auto* popup = dynamic_cast<ui::OS_PopupWindow*>(ui::activation().window.get());
    // When the active window is gone or is no popup, the cast gives null as well.
    if (!popup || !popup->UI_IsShown()) return nullptr;
    // A dialog run since it came up (one opened from inside it) is in front of it.
    if (ui::activation().over.get() != ui::frontModalWindow()) return nullptr;
    return popup->UI_WantsKeyboardFocus() || popup->UI_GetFocusedNodeInTree() ? popup : nullptr;
}

// Drops only the scripts and answers. The count of openings, the active window and the dispatch
// answer stay as they are.
void ResetModal() {
    scripts().clear();
    answers().clear();
}
}  // namespace standin
}  // namespace qelui
