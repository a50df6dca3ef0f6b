// Input captures and the routing of pointer events.
#include <qelui/ui/InputCapture.h>
#include <qelui/ui/UI_NodeManager.h>

#include <utility>

#include "qelui_standin.h"

namespace qelui::ui {

InputCapture::InputCapture(UI_Node* node, const MouseEvent& event)
    : node_(node && node->GetUseCount() > 0 ? node : nullptr), initial_(event), previous_(event) {
    if (node && !node_) standin::Diagnose("an input capture was made for a node nobody holds; it keeps no count");
}

InputCapture::~InputCapture() = default;

void InputCapture::Cancel() {
    cancelled_ = true;
    auto* manager = UI_NodeManager::Get();
    if (manager && manager->GetInputCapture() == this) manager->EndInputCapture(true);
}

void UI_NodeManager::BeginInputCapture(const std::shared_ptr<InputCapture>& capture) {
    if (!capture) return;
    if (capture->ended_) {
        standin::Diagnose("an input capture that has ended cannot begin again");
        return;
    }
    if (capture_) EndInputCapture(false);
    capture_ = capture;
    capture->CaptureStarted();
}

void UI_NodeManager::EndInputCapture(bool cancel) {
    const std::shared_ptr<InputCapture> ending = std::move(capture_);  // kept alive through its hook
    capture_.reset();
    if (!ending || ending->ended_) return;
    ending->ended_ = true;
    if (cancel) ending->cancelled_ = true;
    ending->CaptureEnded();
}

namespace {
// The deepest shown node under the window point, else the window itself; null outside it.
UI_NodeP nodeAt(UI_Node& window, const PointT<float>& global) {
    const auto local = window.UI_GlobalToLocalF(global);
    if (!window.UI_IsShown() || !window.UI_HitTest(local)) return nullptr;
    if (auto* container = dynamic_cast<UI_Container*>(&window)) {
        auto hit = container->GetChildHit(true, false, local);
        if (hit.found) return hit.node;
    }
    return UI_NodeP(window.GetUseCount() > 0 ? &window : nullptr);
}
}  // namespace

// A capture takes every event in its node's coordinates, and a release ends a capture that
// is still active afterwards. Without one, the event goes to the deepest node under the
// pointer and up its parents until one consumes it; the node the pointer left is told so
// (action 5), and after a move the cursor is asked of the capture or of the node chain.
bool UI_NodeManager::DispatchMouseEvent(const MouseEvent& event, UI_Node* window) {
    if (!filters_.empty()) {
        const UI_NodeP keepWindow(window && window->GetUseCount() > 0 ? window : nullptr);
        UI_NodeP target;
        if (capture_) target = UI_NodeP(capture_->GetNode());
        else if (window) target = nodeAt(*window, event.GetPosition());
        const MouseEvent local = target ? event.MovedTo(target->UI_GlobalToLocalF(event.GetPosition())) : event;
        if (OfferToFilters(false, [&](UI_Node& node) { return node.UI_DoPreMouseEvent(target.get(), local); }))
            return true;
    }
    if (const std::shared_ptr<InputCapture> capture = capture_) {
        UI_Node* node = capture->GetNode();
        const MouseEvent local = node ? event.MovedTo(node->UI_GlobalToLocalF(event.GetPosition())) : event;
        const bool handled = capture->DoMouseEvent(local);
        capture->previous_ = local;
        if (local.IsAction(MouseEvent::kMove)) capture->DoCursor(local);
        if (local.IsAction(MouseEvent::kRelease) && capture_ == capture) EndInputCapture(false);
        return handled;
    }
    if (!window) return false;
    const UI_NodeP keepWindow(window->GetUseCount() > 0 ? window : nullptr);
    const UI_NodeP target = nodeAt(*window, event.GetPosition());
    if (UI_NodeP left = underPointer_.lock(); left && left != target) {
        underPointer_ = UI_NodeWeakP();
        left->UI_DoMouseEvent(MouseEvent(MouseEvent::kLeave, left->UI_GlobalToLocalF(event.GetPosition()), 0, 0,
                                         event.GetModKey()));
    }
    underPointer_ = target;
    if (!target) return false;
    bool handled = false;
    for (UI_Node* node = target.get(); node && !handled; node = node->UI_GetParentNode())
        handled = node->UI_DoMouseEvent(event.MovedTo(node->UI_GlobalToLocalF(event.GetPosition())));
    if (event.IsAction(MouseEvent::kMove))
        for (UI_Node* node = target.get(); node; node = node->UI_GetParentNode())
            if (node->UI_DoCursor(event.MovedTo(node->UI_GlobalToLocalF(event.GetPosition())))) break;
    return handled;
}

// A filter may end registrations (its own or others') or destroy nodes: each one is asked
// only while it is still registered and alive.
bool UI_NodeManager::OfferToFilters(bool keyboard, const std::function<bool(UI_Node& filter)>& ask) {
    std::vector<unsigned> ids;
    for (const Filter& filter : FilterList(keyboard)) ids.push_back(filter.id);
    for (unsigned id : ids) {
        UI_NodeP node;
        for (const Filter& filter : FilterList(keyboard))
            if (filter.id == id)
                if (UI_Node* alive = filter.node.get(); alive && alive->GetUseCount() > 0) node = alive;
        if (node && ask(*node)) return true;
    }
    return false;
}

UI_NodeManager::FilterRegistration::FilterRegistration(UI_NodeManager* manager, UI_Node* node, bool keyboard)
    : manager_(manager), keyboard_(keyboard) {
    if (!manager_ || !node) {
        manager_ = nullptr;
        return;
    }
    id_ = ++manager_->lastFilterId_;
    manager_->FilterList(keyboard_).push_back({id_, UI_NodeWeakP(node)});
}

UI_NodeManager::FilterRegistration::FilterRegistration(FilterRegistration&& other) noexcept
    : manager_(std::exchange(other.manager_, nullptr)), id_(std::exchange(other.id_, 0)), keyboard_(other.keyboard_) {}

UI_NodeManager::FilterRegistration& UI_NodeManager::FilterRegistration::operator=(
    FilterRegistration&& other) noexcept {
    if (this != &other) {
        Reset();
        manager_ = std::exchange(other.manager_, nullptr);
        id_ = std::exchange(other.id_, 0);
        keyboard_ = other.keyboard_;
    }
    return *this;
}

void UI_NodeManager::FilterRegistration::Reset() {
    // A manager that has gone (uninstalled) took its registrations with it.
    if (manager_ && UI_NodeManager::Get() == manager_) {
        auto& filters = manager_->FilterList(keyboard_);
        for (auto it = filters.begin(); it != filters.end(); ++it)
            if (it->id == id_) {
                filters.erase(it);
                break;
            }
    }
    manager_ = nullptr;
    id_ = 0;
}

bool UI_NodeManager::FilterRegistration::IsRegistered() const {
    if (!manager_ || UI_NodeManager::Get() != manager_) return false;
    for (const Filter& filter : manager_->FilterList(keyboard_))
        if (filter.id == id_) return true;
    return false;
}

}  // namespace qelui::ui
