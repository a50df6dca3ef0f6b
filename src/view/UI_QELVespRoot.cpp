/*
 * Acts as the root element of a built view. It answers questions about theme, focus and the
 * enclosing dialog, and passes size requests on to the layout engine. The engine and the focused
 * node belong to the view holder, which the root reaches through a plain pointer taken from the
 * factory token.
 */
#include <qelmorrinvesp/UI_QELVespRoot.h>

#include <qelmorrinvesp/FactoryToken.h>
#include <qelmorrinvesp/UI_VespViewHolder.h>

#include <qelui/ui/UI_Dialog.h>

#include <algorithm>

namespace qelmorrinvesp {

// The pointer does not own the holder, so methods that use it may be called only while the holder
// lives.
UI_QELVespRoot::UI_QELVespRoot(const std::string& name, const FactoryToken& token)
    : mName(name), mViewHolder(&token.mViewHolder) {}

UI_QELVespRoot::~UI_QELVespRoot() = default;

void UI_QELVespRoot::SetInitialFocus() {
    boost::intrusive_ptr<qelui::ui::UI_Node> node = mViewHolder->GetFocusedNode();
    // Focus is given only when a node was chosen and the view has a parent or a platform window to
    // live in.
    if (node && (mViewHolder->GetTopLevelParent() || mViewHolder->GetPlatformWindow())) node->UI_GainKeyboardFocus(qelui::ui::kFocusInitial);
}

brantel::name_t UI_QELVespRoot::GetDefaultLayoutTheme() const {
    if (mName == "dialog") return brantel::name_t("dialog");
    if (mName == "panel" || mName == "subview") return brantel::name_t("panel");
    return brantel::name_t();
}

boost::intrusive_ptr<qelui::ui::UI_Node> UI_QELVespRoot::GetNodeWithInitialFocus() {
    return mViewHolder->GetFocusedNode();
}

std::pair<int, int> UI_QELVespRoot::VESPAdjust(brantel::vesp_t::evaluate_options_t options, int width, int height,
                                               bool remeasure) {
    // A minimum of 0 means that no limit is set. With a minimum width of 300, a request for 200
    // becomes 300 before the engine sees it.
    if (mMinWidth != 0) width = std::max(width, mMinWidth);
    if (mMinHeight != 0) height = std::max(height, mMinHeight);
    brantel::vesp_t& engine = mViewHolder->GetVespEngine();
    if (remeasure) engine.adjust(options, width, height);
    else engine.evaluate(options, width, height);
    return {width, height};
}

boost::intrusive_ptr<qelui::ui::UI_Dialog> UI_QELVespRoot::GetParentDialog() {
    boost::intrusive_ptr<qelui::ui::UI_Node> node = GetContainerNode();
    // The cast gives null when the container is missing or is not a dialog, so callers must check.
    // The new pointer takes its own reference before the local one is dropped.
    return boost::intrusive_ptr<qelui::ui::UI_Dialog>(dynamic_cast<qelui::ui::UI_Dialog*>(node.get()));
}

} // namespace qelmorrinvesp
