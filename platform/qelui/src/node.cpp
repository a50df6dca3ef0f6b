// Nodes and containers.
#include <utility>
#include <qelui/ui/UI_Node.h>

#include <qelui/controls/UI_ControlView.h>
#include <qelui/glyphon/Glyphon.h>
#include <qelui/skins/Skins.h>
#include <qelui/ui/Theme.h>

#include <algorithm>
#include <deque>
#include <iterator>
#include <list>

#include "qelcore_standin.h"
#include "qelui_flyouts.h"
#include "qelui_standin.h"

namespace qelui {
namespace {
// Whether the node takes the keyboard focus now.
bool takesFocus(const ui::UI_Node& node) {
    return node.UI_WantsKeyboardFocus() && node.UI_IsVisible() && node.UI_IsEnabled();
}

// Whether Tab stops at the node: a control that takes the focus. A container that is no
// control (a sub-view holding controls) takes the focus only when given it.
bool isTabStop(const ui::UI_Node& node) {
    return takesFocus(node) && dynamic_cast<const controls::UI_ControlView*>(&node) != nullptr;
}

// The tab order of the tree under the node, the node itself left out: every shown node,
// depth first, each before the nodes inside it (a control that takes the focus is one stop,
// and the parts inside it that take it are the stops after it).
void tabOrder(const ui::UI_Node& node, std::vector<ui::UI_NodeP>& order) {
    const auto* container = dynamic_cast<const ui::UI_Container*>(&node);
    if (!container) return;
    for (auto it = container->ChildBegin(); it != container->ChildEnd(); ++it) {
        if (!(*it)->UI_IsShown()) continue;
        order.push_back(*it);
        tabOrder(**it, order);
    }
}

// Gives the focus (reason 1) to the first tab stop after `from` in the tab order of the tree
// under the root (before `from`, backward), round past the end and back to `from` itself; a
// `from` that is not in the order (or none) starts before the first node (after the last).
// False when no node takes it.
bool focusAfter(const ui::UI_Node& root, const ui::UI_Node* from, bool forward) {
    std::vector<ui::UI_NodeP> order;  // counted: a node that loses the focus may change the tree
    tabOrder(root, order);
    const std::size_t count = order.size();
    const std::size_t at = static_cast<std::size_t>(
        std::find_if(order.begin(), order.end(), [from](const ui::UI_NodeP& node) { return node.get() == from; }) -
        order.begin());
    for (std::size_t step = 1; step <= count; ++step) {
        const std::size_t i = at == count ? (forward ? step - 1 : count - step)
                                          : (forward ? (at + step) % count : (at + count - step) % count);
        if (isTabStop(*order[i]) && order[i]->UI_GainKeyboardFocus(ui::kFocusTab)) return true;
    }
    return false;
}

// A focused node that may no longer hold the focus, because it or a node it is in was hidden
// or disabled, gives it up: to the first tab stop of its tree, else to none (keys
// then go to the window). A window hidden or disabled as a whole keeps its focused node for
// when it comes back.
void focusOffUnavailable(ui::UI_Node& changed) {
    ui::UI_Node* root = changed.UI_GetRootNode();
    if (!root->UI_IsShown() || !root->UI_IsSelfEnabled()) return;
    ui::UI_Node* focused = root->UI_GetFocusedNodeInTree();
    if (!focused || takesFocus(*focused)) return;
    const ui::UI_NodeP keepRoot(root->GetUseCount() > 0 ? root : nullptr);
    const ui::UI_NodeP keep(focused->GetUseCount() > 0 ? focused : nullptr);
    if (!focusAfter(*root, nullptr, true)) focused->UI_LoseKeyboardFocus();
}
}  // namespace

namespace standin {
bool FocusFirstIn(ui::UI_Node& node) {
    if (isTabStop(node) && node.UI_GainKeyboardFocus(ui::kFocusTab)) return true;
    std::vector<ui::UI_NodeP> order;
    tabOrder(node, order);
    for (const ui::UI_NodeP& inside : order)
        if (isTabStop(*inside) && inside->UI_GainKeyboardFocus(ui::kFocusTab)) return true;
    return false;
}
}  // namespace standin

namespace {
struct NodeState {
    std::list<ui::UI_Node*> live;
    // The latest focus changes, for a test to take; bounded, so that a host that never takes
    // them keeps no more than these.
    std::deque<standin::FocusRecord> focusLog;
};
constexpr std::size_t kFocusLogKept = 32;
NodeState& state() {
    // Outlives its users, whatever the unload order: a module that unloads before the
    // toolkit may still use it then.
    static auto* instance = new NodeState;
    return *instance;
}

// Counts the trees being drawn, so that a node drawing itself can ask for its background.
int treesDrawing = 0;
struct DrawingTree {
    DrawingTree() { ++treesDrawing; }
    ~DrawingTree() { --treesDrawing; }
    DrawingTree(const DrawingTree&) = delete;
    DrawingTree& operator=(const DrawingTree&) = delete;
};
}  // namespace

namespace ui {

UI_Node::UI_Node() : liveEntry_(state().live.insert(state().live.end(), this)) {}

UI_Node::~UI_Node() { state().live.erase(liveEntry_); }

void UI_Node::UI_SetLocalRectF(const RectT<float>& rect) {
    const bool resized = rect.width != rect_.width || rect.height != rect_.height;
    rect_ = rect;
    if (resized) UI_SizeChanged(rect);
}

void UI_Node::UI_SizeChanged(const RectT<float>&) {}

void UI_Node::UI_SetGlobalStructureRect(const RectT<float>& rect) {
    const auto origin = parent_ ? parent_->UI_GlobalToLocalF({rect.left, rect.top}) : PointT<float>{rect.left, rect.top};
    UI_SetLocalRectF({origin.x, origin.y, rect.width, rect.height});
}

// A point of this node maps to its parent as: scale, then offset, then the node's origin.
ScaleMatrixT<float> UI_Node::UI_GetSelfToSpecificParentMatrix(const UI_Node* ancestor) const {
    ScaleMatrixT<float> result;
    for (const UI_Node* node = this; node && node != ancestor; node = node->parent_) {
        const auto& m = node->matrix_;
        const float offsetX = m.m0 + node->rect_.left, offsetY = m.m1 + node->rect_.top;
        // result' = node ∘ result
        result = ScaleMatrixT<float>(result.m0 * m.m2 + offsetX, result.m1 * m.m3 + offsetY, result.m2 * m.m2,
                                     result.m3 * m.m3);
    }
    return result;
}

PointT<float> UI_Node::UI_LocalToGlobalF(const PointT<float>& point) const {
    return UI_GetSelfToSpecificParentMatrix(nullptr).Apply(point);
}

PointT<float> UI_Node::UI_GlobalToLocalF(const PointT<float>& point) const {
    const auto m = UI_GetSelfToSpecificParentMatrix(nullptr);
    return {m.m2 != 0 ? (point.x - m.m0) / m.m2 : 0.0f, m.m3 != 0 ? (point.y - m.m1) / m.m3 : 0.0f};
}

RectT<float> UI_Node::UI_GetGlobalRectF() const {
    const auto m = UI_GetSelfToSpecificParentMatrix(nullptr);
    return {m.m0, m.m1, rect_.width * m.m2, rect_.height * m.m3};
}

void UI_Node::UI_Show(bool show) {
    if (shown_ == show) return;
    shown_ = show;
    UI_Invalidate();
    if (!show) focusOffUnavailable(*this);
}

bool UI_Node::UI_IsVisible() const {
    for (const UI_Node* node = this; node; node = node->parent_)
        if (!node->shown_) return false;
    return true;
}

void UI_Node::UI_SetToolTip(const std::wstring& text, int width) {
    toolTip_ = text;
    toolTipWidth_ = width;
}

bool UI_Node::UI_IsEnabled() const {
    for (const UI_Node* node = this; node; node = node->parent_)
        if (!node->enabled_) return false;
    return true;
}

void UI_Node::CollectEnabled(EnabledStates& out) {
    out.emplace_back(this, UI_IsEnabled());
    if (auto* container = dynamic_cast<UI_Container*>(this))
        for (auto it = container->ChildBegin(); it != container->ChildEnd(); ++it) (*it)->CollectEnabled(out);
}

void UI_Node::NotifyEnabledChanges(const EnabledStates& before) {
    for (const auto& [weak, was] : before) {
        UI_Node* node = weak.get();
        if (!node || node->UI_IsEnabled() == was) continue;
        auto functions = node->disabledNotifications_;
        for (const auto& function : functions)
            if (function && *function) (*function)();
    }
}

void UI_Node::UI_SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    EnabledStates before;
    CollectEnabled(before);
    enabled_ = enabled;
    UI_Invalidate();
    NotifyEnabledChanges(before);
    if (!enabled) focusOffUnavailable(*this);
}

void UI_Node::UI_InstallDisabledStateChangedNotifyFunction(const DisabledStateChangedFunction& function) {
    if (function) disabledNotifications_.push_back(function);
}

void UI_Node::UI_UninstallDisabledStateChangedNotifyFunction(const DisabledStateChangedFunction& function) {
    auto& list = disabledNotifications_;
    if (auto it = std::find(list.begin(), list.end(), function); it != list.end()) list.erase(it);
}

bool UI_Node::UI_GainKeyboardFocus(int reason) {
    if (!UI_IsVisible() || !UI_IsEnabled() || !UI_WantsKeyboardFocus()) return false;
    UI_Node* root = UI_GetRootNode();
    UI_Node* const previous = UI_GetFocusedNodeInTree();
    root->focus_ = std::make_unique<UI_NodeWeakP>(this);
    auto& log = state().focusLog;
    log.push_back({UI_NodeWeakP(this), identifier_, reason});
    if (log.size() > kFocusLogKept) log.pop_front();
    if (previous != this) {
        if (previous) previous->UI_KeyboardFocusChanged(false);
        UI_KeyboardFocusChanged(true);
    }
    return true;
}

bool UI_Node::UI_HasKeyboardFocus() const { return UI_GetFocusedNodeInTree() == this; }

UI_Node* UI_Node::UI_GetFocusedNodeInTree() const {
    const UI_Node* root = UI_GetRootNode();
    UI_Node* focused = root->focus_ ? root->focus_->get() : nullptr;
    return focused && focused->UI_GetRootNode() == root ? focused : nullptr;  // it may have moved away
}

bool UI_Node::UI_AdvanceFocus(std::size_t index, bool forward) {
    auto* container = dynamic_cast<UI_Container*>(this);
    if (!container) return false;
    const UI_NodeP from = container->ChildGet(index);  // none past the last child
    return focusAfter(*UI_GetRootNode(), from.get(), forward);
}

void UI_Node::UI_LoseKeyboardFocus() {
    if (!UI_HasKeyboardFocus()) return;
    UI_GetRootNode()->focus_.reset();
    UI_KeyboardFocusChanged(false);
}

void UI_Node::UI_Invalidate() { ++invalidations_; }
void UI_Node::UI_Invalidate(const RectT<float>&, unsigned) { ++invalidations_; }
void UI_Node::UI_UpdateNow(unsigned) {
    ++invalidations_;
    if (!UI_IsVisible()) return;
    glyphon::Glyphon surface(UI_GetDrawSupplier());
    UI_Draw(&surface);
}

UI_Container* UI_Node::UI_GetParentContainer() const { return dynamic_cast<UI_Container*>(parent_); }

const UI_Node* UI_Node::UI_GetRootNode() const {
    const UI_Node* node = this;
    while (node->parent_) node = node->parent_;
    return node;
}

UI_Node* UI_Node::UI_GetRootNode() { return const_cast<UI_Node*>(std::as_const(*this).UI_GetRootNode()); }

void UI_Node::UI_NodeChanged(NodeChange) {}

void UI_Node::UI_Draw(glyphon::Glyphon* surface) const {
    const auto* container = dynamic_cast<const UI_Container*>(this);
    if (!surface || !container) return;
    const DrawingTree drawing;
    for (auto it = container->ChildBegin(); it != container->ChildEnd(); ++it) {
        const UI_Node& child = **it;
        if (!child.UI_IsShown()) continue;
        const auto r = child.UI_GetLocalRectF();
        const auto& m = child.UI_GetMatrix();
        surface->Save();
        surface->Translate(r.left + m.m0, r.top + m.m1);
        surface->Scale(m.m2, m.m3);
        child.UI_Draw(surface);
        surface->Restore();
    }
}

const glyphon::SupplierInterface* UI_Node::UI_GetDrawSupplier() const {
    if (supplier_) return supplier_;
    return parent_ ? parent_->UI_GetDrawSupplier() : nullptr;
}

void UI_Node::SetThemeName(const std::string& name, bool notify) {
    themeName_ = name;
    if (notify) UI_Invalidate();
}

Theme& UI_Node::UI_GetCurrentTheme() const {
    for (const UI_Node* node = this; node; node = node->parent_)
        if (!node->themeName_.empty())
            if (Theme* theme = Theme::GetTheme(node->themeName_, true)) return *theme;
    return Theme::Get();
}

void UI_Node::UI_SetSkinSet(const boost::intrusive_ptr<skins::core::SkinSet>& set) { skinSet_ = set; }

boost::intrusive_ptr<skins::core::SkinSet> UI_Node::UI_GetCurrentSkinSet() const {
    for (const UI_Node* node = this; node; node = node->parent_)
        if (node->skinSet_) return node->skinSet_;
    return skins::core::SkinManager::GetDefaultSet();
}

void UI_Node::DoMeasure(LayoutExtents& extents) {
    extents.horizontal.length = static_cast<int>(rect_.width);
    extents.vertical.length = static_cast<int>(rect_.height);
}

void UI_Node::DoMeasureVertical(LayoutExtents& extents, const LayoutPlaceData&) {
    extents.vertical.length = static_cast<int>(rect_.height);
}

void UI_Node::DoPlace(const LayoutPlaceData& place) {
    UI_SetLocalRectF({static_cast<float>(place.horizontal.position), static_cast<float>(place.vertical.position),
                      static_cast<float>(place.horizontal.length), static_cast<float>(place.vertical.length)});
}

bool UI_Node::UI_HitTest(const PointT<float>& local) const {
    return local.x >= 0 && local.y >= 0 && local.x < rect_.width && local.y < rect_.height;
}

bool UI_Node::UI_DoKeyboardEvent(UI_Node*, const KeyboardEvent&) { return false; }
bool UI_Node::UI_DoMouseEvent(const MouseEvent&) { return false; }
bool UI_Node::UI_DoPreMouseEvent(UI_Node*, const MouseEvent&) { return false; }
bool UI_Node::UI_DoPreKeyboardEvent(UI_Node*, const KeyboardEvent&) { return false; }

UI_Container::UI_Container() = default;

UI_Container::~UI_Container() { DeleteChildren(); }

void UI_Container::ChildPushBack(const UI_NodeP& child) { ChildInsert(children_.size(), child); }

void UI_Container::ChildInsert(std::size_t index, const UI_NodeP& child) {
    if (!child) return;
    for (const UI_Node* node = this; node; node = node->parent_)
        if (node == child.get()) {
            standin::Diagnose("a container cannot become a child of itself or of its descendants");
            return;
        }
    const UI_NodeP keep = child;  // the old parent's count may be the last one
    EnabledStates before;  // one notification for the whole move
    child->CollectEnabled(before);
    if (UI_Container* old = child->UI_GetParentContainer()) {
        if (old == this && index > ChildIndex(child.get())) --index;
        old->Detach(old->ChildIndex(child.get()));
    }
    child->parent_ = this;
    children_.insert(children_.begin() + static_cast<long>(std::min(index, children_.size())), child);
    child->UI_NodeChanged(kNodeAttached);
    NotifyEnabledChanges(before);
}

std::size_t UI_Container::ChildIndex(const UI_Node* child) const {
    for (std::size_t i = 0; i < children_.size(); ++i)
        if (children_[i].get() == child) return i;
    return children_.size();
}

bool UI_Container::ChildRemove(UI_Node* child) {
    const std::size_t index = ChildIndex(child);
    if (!child || index == children_.size()) return false;
    EnabledStates before;
    child->CollectEnabled(before);
    const UI_NodeP keep = Detach(index);
    NotifyEnabledChanges(before);
    return true;
}

UI_NodeP UI_Container::Detach(std::size_t index) {
    UI_NodeP child = children_[index];
    children_.erase(children_.begin() + static_cast<long>(index));
    child->parent_ = nullptr;
    child->UI_NodeChanged(kNodeDetached);
    return child;
}

void UI_Container::DeleteChildren() {
    auto children = std::move(children_);
    children_.clear();
    for (auto& child : children) child->parent_ = nullptr;
    children.clear();  // releases them, last counts first
}

UI_Container::Hit UI_Container::GetChildHit(bool recursive, bool includeHidden, const PointT<float>& point) const {
    for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
        const UI_NodeP& child = *it;
        if (!includeHidden && child->UI_IsHidden()) continue;
        const auto r = child->UI_GetLocalRectF();
        const auto& m = child->UI_GetMatrix();
        const PointT<float> local{m.m2 != 0 ? (point.x - r.left - m.m0) / m.m2 : 0.0f,
                                  m.m3 != 0 ? (point.y - r.top - m.m1) / m.m3 : 0.0f};
        if (!child->UI_HitTest(local)) continue;
        if (recursive)
            if (auto* container = dynamic_cast<const UI_Container*>(child.get())) {
                Hit inner = container->GetChildHit(true, includeHidden, local);
                if (inner.found) return inner;
            }
        return {true, child};
    }
    return {};
}

void UI_Node::UI_DispatchDrawFromRoot(const glyphon::ColorRGBA& background, glyphon::Glyphon* surface,
                                      bool fill) const {
    if (!surface) return;
    if (treesDrawing > 0) {
        if (fill) surface->FillRect({0, 0, rect_.width, rect_.height}, background);
        return;
    }
    const UI_Node* root = UI_GetRootNode();
    if (fill) surface->FillRect(root->UI_GetLocalRectF(), background);
    if (root->UI_IsShown()) root->UI_Node::UI_Draw(surface);
}

}  // namespace ui

namespace standin {
std::vector<FocusRecord> TakeFocusLog() {
    auto taken = std::exchange(state().focusLog, {});
    return {std::make_move_iterator(taken.begin()), std::make_move_iterator(taken.end())};
}
std::vector<ui::UI_Node*> LiveNodes() { return {state().live.begin(), state().live.end()}; }
}  // namespace standin
}  // namespace qelui

namespace qelui::standin {
void Reset() {
    ResetTheme();
    ResetFontModel();
    ResetModal();
    ResetControls();
    TakeStandardDialogs();
    ResetMenus();
    ResetFlyouts();
    ResetMonitor();
    SetCurrentModKeys(0);
    SetWindowDispatchAnswer(true);
    ResetColorManagement();
    ResetToolTips();
    TakeCursorLog();
    state().focusLog.clear();
}
}  // namespace qelui::standin
