#pragma once
// Nodes and containers of the toolkit. Nodes are counted (qelcore) and hold weak
// references; a container owns its children through counted references, in order.
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include <boost/intrusive_ptr.hpp>

#include <qelcore/geom/Geometry.h>
#include <qelcore/utility/RefCounted.h>
#include <qelcore/utility/SharedFunctions.h>
#include <qelui/glyphon/Color.h>
#include <qelui/ui/Layout.h>

namespace qelui::glyphon {
class Glyphon;
class SupplierInterface;
}  // namespace qelui::glyphon

namespace qelui::skins::core {
class SkinSet;
}

namespace qelui::ui {

using qelcore::geom::PointT;
using qelcore::geom::RectT;
using qelcore::geom::ScaleMatrixT;

class UI_Container;
class KeyboardEvent;
class Theme;
class MouseEvent;

// Why a node is given the keyboard focus (the focus log records it as passed).
enum FocusReason : int { kFocusInitial = 0, kFocusTab = 1, kFocusPointer = 2, kFocusReturn = 3 };

class UI_Node : public qelcore::utility::RefCountedObjectWithWeakPtr {
public:
    enum NodeChange { kNodeAttached = 0, kNodeDetached = 1 };
    using DisabledStateChangedFunction = std::shared_ptr<std::function<void()>>;

    UI_Node();
    ~UI_Node() override;

    // Geometry. The rectangle is in the parent's coordinates; the bool of the getter has no effect.
    RectT<float> UI_GetLocalRectF(bool = false) const { return rect_; }
    // Stores the rectangle; a change of size calls UI_SizeChanged once.
    virtual void UI_SetLocalRectF(const RectT<float>& rect);
    virtual void UI_SizeChanged(const RectT<float>& rect);
    void UI_SetGlobalStructureRect(const RectT<float>& rect);
    // Scale, then offset, from this node to its parent.
    void UI_SetMatrix(const ScaleMatrixT<float>& matrix) { matrix_ = matrix; }
    const ScaleMatrixT<float>& UI_GetMatrix() const { return matrix_; }
    // Self to the given ancestor (null: to the root's coordinates).
    ScaleMatrixT<float> UI_GetSelfToSpecificParentMatrix(const UI_Node* parent) const;
    PointT<float> UI_LocalToGlobalF(const PointT<float>& point) const;
    PointT<float> UI_GlobalToLocalF(const PointT<float>& point) const;
    RectT<float> UI_GetGlobalRectF() const;
    void UI_SetOpacity(float opacity) { opacity_ = opacity; }
    float UI_GetOpacity() const { return opacity_; }

    // Visibility. Hidden nodes are neither hit nor drawn.
    virtual void UI_Show(bool show = true);
    virtual void UI_Hide(bool hide = true) { UI_Show(!hide); }
    bool UI_IsShown() const { return shown_; }
    bool UI_IsHidden() const { return !shown_; }
    bool UI_IsVisible() const;  // shown, and every ancestor shown

    void UI_SetNodeID(const std::string& identifier) { identifier_ = identifier; }
    const std::string& UI_GetNodeID() const { return identifier_; }
    virtual void UI_SetToolTip(const std::wstring& text, int width = -1);
    const std::wstring& UI_GetToolTip() const { return toolTip_; }
    int UI_GetToolTipWidth() const { return toolTipWidth_; }

    // Enabled state: a node is enabled when its own flag and every ancestor's flag are set.
    // Each node whose answer changes gets its notifications, once per change, in tree order.
    bool UI_IsEnabled() const;
    bool UI_IsSelfEnabled() const { return enabled_; }
    virtual void UI_SetEnabled(bool enabled);
    void UI_InstallDisabledStateChangedNotifyFunction(const DisabledStateChangedFunction& function);
    void UI_UninstallDisabledStateChangedNotifyFunction(const DisabledStateChangedFunction& function);

    // Keyboard focus: one node per root; only a visible, enabled node that wants it. A node
    // hidden or disabled while it, or a node inside it, has the focus gives the focus up to the
    // first node of the tree that takes it, in tab order, else to none (keys then go to the
    // root); a root hidden or disabled as a whole keeps its focused node.
    virtual bool UI_GainKeyboardFocus(int reason = 0);
    virtual bool UI_WantsKeyboardFocus() const { return false; }
    bool UI_HasKeyboardFocus() const;
    void UI_LoseKeyboardFocus();
    // Moves the focus on from this container's child at the index to the next (or, backward,
    // the previous) node of the tab order of the whole tree that takes it (reason 1), round
    // past either end. The tab order is every shown node under the root, depth first, each
    // before the nodes inside it: a node that takes the focus and the parts inside it that take
    // it are stops one after the other. An index past the last child starts before the first
    // node (backward: after the last). False when no node takes it.
    bool UI_AdvanceFocus(std::size_t index, bool forward);
    // Told when the node gains the keyboard focus of its tree or loses it to another node
    // (or to none).
    virtual void UI_KeyboardFocusChanged(bool /*gained*/) {}
    // The focused node of this node's tree, or null.
    UI_Node* UI_GetFocusedNodeInTree() const;

    // Invalidation records: counted.
    void UI_Invalidate();
    void UI_Invalidate(const RectT<float>& rect, unsigned flags = 0);
    int UI_GetInvalidationCount() const { return invalidations_; }
    // Draws at once: counted with the invalidations, then, when the node is visible, drawn
    // synchronously (UI_Draw) onto a surface of its draw supplier, which is discarded.
    void UI_UpdateNow(unsigned = 0);
    // A one-shot timer on the manual clock: when it fires while the node lives and the active
    // input capture belongs to the node, the capture's DoTimerNotify is called with the id.
    void UI_InstallTimer(float seconds, int id);

    // The tree.
    UI_Node* UI_GetParentNode() const { return parent_; }
    UI_Container* UI_GetParentContainer() const;
    UI_Node* UI_GetRootNode();
    const UI_Node* UI_GetRootNode() const;
    // Attaching to a parent calls UI_NodeChanged(kNodeAttached), detaching kNodeDetached.
    virtual void UI_NodeChanged(NodeChange change);

    // Drawing: a node draws its shown children in order (a plain node has none); derived
    // nodes draw themselves and then call this to draw their children.
    virtual void UI_Draw(glyphon::Glyphon* surface) const;
    void UI_SetDrawSupplier(const glyphon::SupplierInterface* supplier) { supplier_ = supplier; }
    // Fills the root's rectangle with the colour (when fill is set), then draws the root's
    // children. Nodes call it from their own UI_Draw: the root's override (perhaps the caller)
    // is not called again, and a call made while a tree is being drawn only fills the caller's
    // own rectangle, the background under it.
    void UI_DispatchDrawFromRoot(const glyphon::ColorRGBA& background, glyphon::Glyphon* surface, bool fill) const;
    // The supplier set on this node, else the parent's answer: an override reaches the subtree.
    virtual const glyphon::SupplierInterface* UI_GetDrawSupplier() const;

    // The theme and skin set a node draws with: the nearest ones set up the tree, else the
    // current theme and the default skin set.
    void SetThemeName(const std::string& name, bool notify = false);
    const std::string& GetThemeName() const { return themeName_; }
    Theme& UI_GetCurrentTheme() const;
    void UI_SetSkinSet(const boost::intrusive_ptr<skins::core::SkinSet>& set);
    boost::intrusive_ptr<skins::core::SkinSet> UI_GetCurrentSkinSet() const;
    // The options that select a skin's variant (SkinSet::GetSkinInstance); the headless toolkit has none.
    unsigned UI_GetSkinOptions() const { return 0; }

    // Layout: by default a node measures its current size and is framed from the place data.
    virtual void DoMeasure(LayoutExtents& extents);
    virtual void DoMeasureVertical(LayoutExtents& extents, const LayoutPlaceData& horizontalPlace);
    virtual void DoPlace(const LayoutPlaceData& place);

    // Events, offered by the router; true consumes.
    virtual bool UI_HitTest(const PointT<float>& local) const;
    virtual bool UI_DoKeyboardEvent(UI_Node* target, const KeyboardEvent& event);
    virtual bool UI_DoMouseEvent(const MouseEvent& event);
    // Offered first, while the node is registered as a mouse-event filter
    // (UI_NodeManager::AddAndRemoveMouseEventFilterNode), every pointer event of the
    // application, whatever node it is aimed at: the target (null outside every node) and
    // the event in the target's coordinates. True consumes the event: nobody else sees it.
    virtual bool UI_DoPreMouseEvent(UI_Node* target, const MouseEvent& event);
    // Offered first, while the node is registered as a keyboard-event filter
    // (UI_NodeManager::AddAndRemoveKeyboardEventFilterNode), every key event: the node the key
    // is aimed at (the focused node, else the window; null without one). True consumes it.
    virtual bool UI_DoPreKeyboardEvent(UI_Node* target, const KeyboardEvent& event);
    // Offered after each move that no capture takes; true: the node set the cursor.
    virtual bool UI_DoCursor(const MouseEvent&) { return false; }

protected:
    friend class UI_Container;
    // The enabled answers of a subtree, held weakly: a notification may remove or destroy nodes met later.
    using EnabledStates = std::vector<std::pair<qelcore::utility::WeakPtr<UI_Node>, bool>>;
    // Tells each node still alive whose enabled answer differs from before.
    static void NotifyEnabledChanges(const EnabledStates& before);
    void CollectEnabled(EnabledStates& out);

private:
    std::list<UI_Node*>::iterator liveEntry_;  // this node in the list of live nodes
    UI_Node* parent_ = nullptr;
    std::unique_ptr<qelcore::utility::WeakPtr<UI_Node>> focus_;  // at a root: the focused node of its tree
    RectT<float> rect_;
    ScaleMatrixT<float> matrix_;
    float opacity_ = 1.0f;
    bool shown_ = true;
    bool enabled_ = true;
    std::string identifier_;
    std::wstring toolTip_;
    int toolTipWidth_ = -1;
    int invalidations_ = 0;
    const glyphon::SupplierInterface* supplier_ = nullptr;
    std::string themeName_;
    boost::intrusive_ptr<skins::core::SkinSet> skinSet_;
    std::vector<DisabledStateChangedFunction> disabledNotifications_;
};

using UI_NodeP = boost::intrusive_ptr<UI_Node>;
using UI_NodeWeakP = qelcore::utility::WeakPtr<UI_Node>;

// A node with ordered, counted children.
class UI_Container : public UI_Node {
public:
    using ChildList = std::vector<UI_NodeP>;
    UI_Container();
    ~UI_Container() override;

    // Appends the child; a child of another container is moved here (re-parented), and its
    // enabled-state notifications fire once if the move changes its answer. This container
    // and its ancestors cannot become its children (a diagnostic, nothing moves).
    void ChildPushBack(const UI_NodeP& child);
    void ChildInsert(std::size_t index, const UI_NodeP& child);
    // Stored: whether the container lays its children out itself, and the edges (a bit
    // each) its frame is bound to in its parent.
    void UI_SetLayoutsChildren(bool layouts) { layoutsChildren_ = layouts; }
    bool UI_GetLayoutsChildren() const { return layoutsChildren_; }
    void UI_SetLayoutBinding(unsigned flags) { layoutBinding_ = flags; }
    unsigned UI_GetLayoutBinding() const { return layoutBinding_; }
    // Removes the child; false when it is gone or not a child of this container.
    bool ChildRemove(UI_Node* child);
    bool ChildRemove(const UI_NodeP& child) { return ChildRemove(child.get()); }
    bool ChildRemove(const UI_NodeWeakP& child) { return ChildRemove(child.get()); }
    ChildList::const_iterator ChildBegin() const { return children_.begin(); }
    ChildList::const_iterator ChildEnd() const { return children_.end(); }
    UI_NodeP ChildGet(std::size_t index) const { return index < children_.size() ? children_[index] : nullptr; }
    std::size_t ChildSize() const { return children_.size(); }
    std::size_t ChildIndex(const UI_Node* child) const;
    void DeleteChildren();

    struct Hit {
        bool found = false;
        UI_NodeP node;
    };
    // The deepest visible child under the point (in this node's coordinates), last child first.
    virtual Hit GetChildHit(bool recursive, bool includeHidden, const PointT<float>& point) const;

private:
    // Takes the child at the index out of the list and tells it; enabled-state notifications are the caller's.
    UI_NodeP Detach(std::size_t index);

    ChildList children_;
    bool layoutsChildren_ = false;
    unsigned layoutBinding_ = 0;
};

class UI_SubView : public UI_Container {
public:
    UI_SubView() = default;
    explicit UI_SubView(const glyphon::SupplierInterface* supplier) { UI_SetDrawSupplier(supplier); }
};

}  // namespace qelui::ui
