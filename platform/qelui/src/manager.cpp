// The node manager, custom settings, keyboard routing and the modifier state.
#include <qelui/ui/Events.h>
#include <qelui/ui/InputCapture.h>
#include <qelui/ui/UI_NodeManager.h>

#include <algorithm>

#include "qelcore_standin.h"
#include "qelui_standin.h"

namespace qelui {
namespace {
ui::UI_NodeManager*& installed() {
    static ui::UI_NodeManager* manager = nullptr;
    return manager;
}
unsigned& currentModKeys() {
    static unsigned keys = 0;
    return keys;
}
}  // namespace

namespace ui {

std::any CustomSettingsManager::Get(const std::string& key) const {
    auto it = values_.find(key);
    return it == values_.end() ? std::any() : it->second;
}

bool CustomSettingsManager::GetBool(const std::string& key, bool defaultValue) const {
    auto it = values_.find(key);
    return it == values_.end() ? defaultValue : std::any_cast<bool>(it->second);
}

UI_NodeManager* UI_NodeManager::Get(bool) { return installed(); }

UI_NodeManager::UI_NodeManager()
    : resources_(std::make_unique<utility::ResourceManager>()),
      settings_(std::make_unique<CustomSettingsManager>()),
      images_(std::make_unique<utility::GlyphonImageResourceCache>()) {}

UI_NodeManager::~UI_NodeManager() = default;

void UI_NodeManager::PushModalWindow(UI_Node* window) {
    if (!window) return;
    if (!modal_.empty() && modal_.back().get() == window) return;
    modal_.emplace_back(window);
}

void UI_NodeManager::PopModalWindow(UI_Node* window) {
    std::erase_if(modal_, [window](const UI_NodeWeakP& w) { return w.get() == window || w.expired(); });
}

UI_Node* UI_NodeManager::GetFrontModalWindow() const {
    for (auto it = modal_.rbegin(); it != modal_.rend(); ++it)
        if (UI_Node* node = it->get()) return node;
    return nullptr;
}

glyphon::ImageP UI_NodeManager::GetImage(const glyphon::SupplierInterface* supplier, const std::string& name, int type,
                                         const svg::ICSSDataP& css) const {
    return images_->GetImage(resources_.get(), supplier, name, type, css, true);
}

// An active capture that does not ignore keys is offered each key first, and an Escape it
// leaves alone cancels it. Otherwise finds the window that gets the keys (an open popup
// window in front of the dialogs, else the front modal window, else the one given), then the
// focused node of its tree (or the window, while that node is hidden or disabled), and offers
// the event to it and each parent up to the window.
bool UI_NodeManager::DispatchKeyboardEvent(const KeyboardEvent& event, UI_Node* window) {
    if (const std::shared_ptr<InputCapture> capture = capture_; capture && !capture->ShouldIgnoreKeyboardEvents()) {
        if (capture->DoKeyboardEvent(event)) return true;
        if (event.IsActionKeyDown() && event.GetOSCode() == kKeyEscape) {
            EndInputCapture(true);
            return true;
        }
    }
    if (UI_Node* popup = standin::PopupWindowWithTheKeys()) window = popup;
    else if (UI_Node* front = GetFrontModalWindow()) window = front;
    UI_Node* focused = window ? window->UI_GetFocusedNodeInTree() : nullptr;
    // A hidden or disabled node takes no key, whatever still names it focused: the window does.
    if (focused && !(focused->UI_IsVisible() && focused->UI_IsEnabled())) focused = nullptr;
    UI_Node* target = focused ? focused : window;
    const UI_NodeP keepTarget(target && target->GetUseCount() > 0 ? target : nullptr);
    const UI_NodeP keepWindow(window && window->GetUseCount() > 0 ? window : nullptr);
    if (OfferToFilters(true, [&](UI_Node& node) { return node.UI_DoPreKeyboardEvent(target, event); })) return true;
    if (!window) return false;
    for (UI_Node* node = target; node; node = node->UI_GetParentNode()) {
        if (node->UI_DoKeyboardEvent(target, event)) return true;
        if (node == window) break;
    }
    return false;
}

OS_NodeManager::OS_NodeManager(bool) {
    if (installed()) standin::Diagnose("a node manager was already installed; the new one replaces it");
    installed() = this;
    standin::RunInitializers();
}

OS_NodeManager::~OS_NodeManager() {
    if (installed() == this) {
        standin::TerminateInitializers();
        installed() = nullptr;
    }
}

}  // namespace ui

namespace utility {
unsigned GetCurrentModKeys() { return currentModKeys(); }
}  // namespace utility

namespace standin {
void SetCurrentModKeys(unsigned modifiers) { currentModKeys() = modifiers; }
}  // namespace standin
}  // namespace qelui
