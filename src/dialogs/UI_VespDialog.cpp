#include <qelmorrinvesp/UI_VespDialog.h>

#include <qelmorrinvesp/DebugAssert.h>
#include <qelmorrinvesp/Keyboard.h>
#include <qelmorrinvesp/UI_VespManager.h>
#include <qelmorrinvesp/UI_VespParameterParsers.h>
#include <qelmorrinvesp/UI_VespViewHolder.h>
#include <qelmorrinvesp/UI_VespWrappers.h>

#include "ResourceTexts.hpp"

#include <brantel/sheet.hpp>

#include <qelcore/config/Error.h>
#include <qelcore/utility/Guid.h>
#include <qelui/glyphon/Glyphon.h>
#include <qelui/skins/Skins.h>
#include <qelui/ui/Events.h>
#include <qelui/ui/Theme.h>
#include <qelui/ui/UI_NodeManager.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <utility>
#include <vector>

namespace qelmorrinvesp {

namespace {

using qelcore::geom::PointT;
using qelcore::geom::RectT;
using NodeP = boost::intrusive_ptr<qelui::ui::UI_Node>;

constexpr const char* kInvalidTypeConversion = "$$$/qelcore/utility/Error/InvalidTypeConversion=Invalid type conversion.";

// A counted reference that keeps the node alive across a call that may drop the last
// other one; none for a node nobody counts yet (one still being built on the stack).
NodeP keep_alive(qelui::ui::UI_Node* node) { return NodeP(node && node->GetUseCount() > 0 ? node : nullptr); }

// The text of a resource up to its first NUL; a resource the manager lacks is refused by name.
std::string resource_text(const qelui::utility::ResourceManager& resources, const std::wstring& name,
                          const std::wstring& type) {
    const std::string text = dialog_detail::ReadTextResource(resources, name, type);
    return text.substr(0, text.find('\0'));
}

// The whole units a rectangle covers: from the floor of its near edges to the ceiling of
// its far ones.
// Counted in double and saturated, so that an edge far out (-2^31) overflows nothing.
std::pair<int, int> whole_size(const RectT<float>& rect) {
    const double left = std::floor(static_cast<double>(rect.left));
    const double top = std::floor(static_cast<double>(rect.top));
    return {TruncateToInt(std::ceil(static_cast<double>(rect.left) + rect.width) - left),
            TruncateToInt(std::ceil(static_cast<double>(rect.top) + rect.height) - top)};
}

} // namespace

// ---- the dialog ------------------------------------------------------------------------

UI_VespDialog::UI_VespDialog(const qelui::glyphon::SupplierInterface* supplier, const std::wstring& title,
                             PointT<float> position, const PointT<float>& size, bool grow, HWND parent, bool option1,
                             bool option2, bool option3, bool option4, ViewContainerMaker makeViewContainer)
    : UI_VespDialogBase(supplier, title, position, size, grow, parent, option1, option2, option3, option4, 0u,
                        qelcore::utility::Flags<unsigned>(1u), std::move(makeViewContainer)) {
    Init();
}

UI_VespDialog::UI_VespDialog(const qelui::glyphon::SupplierInterface* supplier, const std::wstring& title,
                             PointT<float> position, const PointT<float>& size, bool grow, qelui::ui::UI_Node* parent,
                             bool option1, bool option2, bool option3, bool option4,
                             ViewContainerMaker makeViewContainer)
    : UI_VespDialogBase(supplier, title, position, size, grow, parent, option1, option2, option3, option4, 0u,
                        qelcore::utility::Flags<unsigned>(1u), std::move(makeViewContainer)) {
    Init();
}

UI_VespDialog::~UI_VespDialog() {
    mOnHandlePostClosedFxn.reset();
    mReturnKeyNotify.reset();
    mSizeChangedNotify.reset();
}

void UI_VespDialog::Init() {
    mResizeChildren = false;
    m_vespRootP0 = nullptr;
    if (qelui::ui::UI_DialogViewContainer* container = GetViewContainer()) {
        auto callback = std::make_shared<std::function<bool(Response)>>(
            [this](Response response) { return HandlePostCloseCallback(response); });
        container->SetPostCloseCallback(callback);
    }
}

void UI_VespDialog::SetQELVespRoot(UI_QELVespRoot* root) {
    if (m_vespRootP0)
        detail::ReportAssertion("qelmorrinvesp::UI_VespDialog::SetQELVespRoot", __FILE__, __LINE__,
                                "m_vespRootP0 == 0", "Root should not be set more than once.");
    m_vespRootP0 = root;
}

bool UI_VespDialog::HandlePostCloseCallback(Response response) {
    if (!mOnHandlePostClosedFxn) return false;
    Response copy = response;
    return (*mOnHandlePostClosedFxn)(copy);
}

bool UI_VespDialog::UI_DoKeyboardEvent(qelui::ui::UI_Node* target, const qelui::ui::KeyboardEvent& event) {
    if (!event.IsActionKeyDown() && !event.IsActionKeyUp()) return UI_Dialog::UI_DoKeyboardEvent(target, event);
    const NodeP keep = keep_alive(this);
    const brantel::any_regular_t self(static_cast<UI_VespDialog*>(this));
    const brantel::modifiers_t modifiers = ModKeyFlagsToModifiers(static_cast<std::uint8_t>(event.GetModKey())); // the event's modifier bits
    // A key a widget's handler consumed (a default button that fired on Return) is done
    // with: the toolkit's Return and Escape handling would act on it a second time.
    if (brantel::keyboard_t::get().dispatch(event.GetOSCode(), event.IsActionKeyDown(), modifiers, self)) return true;
    return UI_Dialog::UI_DoKeyboardEvent(target, event);
}

void UI_VespDialog::OnReturnKey() {
    if (mReturnKeyNotify) {
        (*mReturnKeyNotify)();
        return;
    }
    UI_Dialog::OnReturnKey();
}

void UI_VespDialog::OnEscapeKey() {
    if (mAllowCancel) UI_Dialog::OnEscapeKey();
}

void UI_VespDialog::UI_SizeChanged(const RectT<float>& rect) {
    qelui::ui::UI_DialogViewContainer* container = GetViewContainer();
    if (mSizeChangedNotify && container) {
        // The rectangle is the window's, where it stands on its screen; the content fills
        // the window from its own origin, so only the size carries over, and the far edges
        // moved by as much as the content's far edges did.
        const RectT<float> old = container->UI_GetLocalRectF(false);
        const RectT<float> content(0, 0, rect.width, rect.height);
        container->UI_SetLocalRectF(content);
        PointT<float> moved(content.width - (old.left + old.width), content.height - (old.top + old.height));
        (*mSizeChangedNotify)(&moved);
    }
    if (m_vespRootP0 && mSizingFromLayout == 0) {
        const qelcore::geom::ScaleMatrixT<float> inverse =
            container ? container->UI_GetInverseScaleMatrix() : qelcore::geom::ScaleMatrixT<float>();
        RectT<float> mapped = RectFromPoints(inverse.Apply({rect.left, rect.top}),
                                             inverse.Apply({rect.left + rect.width, rect.top + rect.height}));
        mapped.width = std::ceil(mapped.width);
        mapped.height = std::ceil(mapped.height);
        const auto [width, height] = whole_size(mapped);
        m_vespRootP0->VESPAdjust(brantel::vesp_t::evaluate_nested, width, height, false);
    }
}

void UI_VespDialog::SetContentSizeFromLayout(const PointT<float>& size) {
    struct sizing_t {
        int& depth;
        explicit sizing_t(int& d) : depth(d) { ++depth; }
        ~sizing_t() { --depth; }
    } sizing(mSizingFromLayout);
    SetContentSize(size);
}

void UI_VespDialog::UI_PostClose() {
    if (qelui::ui::UI_DialogViewContainer* container = GetViewContainer())
        container->HandleUIPostCloseCallback(GetResponse());
}

RectT<float> RectFromPoints(const PointT<float>& a, const PointT<float>& b) {
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(a.x - b.x), std::abs(a.y - b.y)};
}

// ---- the dialog root -------------------------------------------------------------------

DialogQELVespRoot::DialogQELVespRoot(UI_VespDialog* dialog, const std::string& rootName, const FactoryToken& token)
    : UI_QELVespRoot(rootName, token), mDialog(dialog) {}

DialogQELVespRoot::~DialogQELVespRoot() = default;

void DialogQELVespRoot::Show() {
    if (!mDialog) return;
    const NodeP keep = keep_alive(mDialog);
    if (qelui::ui::UI_NodeManager* manager = qelui::ui::UI_NodeManager::Get(false)) manager->PushModalWindow(mDialog);
    mDialog->RunModal();
}

NodeP DialogQELVespRoot::GetContainerNode() { return NodeP(mDialog); }

// The dialog is a window of its own, whatever it was built under (a host's window, a node,
// or nothing at all): its focus node takes the focus when it opens.
void DialogQELVespRoot::SetInitialFocus() {
    if (qelui::ui::UI_NodeManager* manager = qelui::ui::UI_NodeManager::Get(false)) manager->PushModalWindow(mDialog);
    if (const NodeP node = GetNodeWithInitialFocus()) node->UI_GainKeyboardFocus(qelui::ui::kFocusInitial);
}

// ---- the sub-view ----------------------------------------------------------------------

UI_VespSubView::UI_VespSubView(const qelui::glyphon::SupplierInterface* supplier) : mDrawSupplier(supplier) {}

UI_VespSubView::~UI_VespSubView() = default;

void UI_VespSubView::UI_Draw(qelui::glyphon::Glyphon* surface) const {
    if (!surface) return;
    if (mDrawBackground)
        UI_DispatchDrawFromRoot(qelui::skins::core::utilities::GetContentBackgroundColor(this), surface, true);
    if (mDrawOutline) {
        // Drawing happens in the node's own coordinates.
        const RectT<float> local = UI_GetLocalRectF(false);
        const RectT<float> bounds(0, 0, local.width, local.height);
        const auto skins = UI_GetCurrentSkinSet();
        const auto* skin =
            skins ? skins->GetSkinInstance<qelui::ui::UI_DialogViewContainer>(UI_GetSkinOptions()) : nullptr;
        if (skin) {
            skin->Draw(surface, this, bounds);
        } else {
            qelui::glyphon::PathP path = qelui::glyphon::PathP::New(surface->GetSupplier());
            if (path) {
                path->AddRect({bounds.left + 0.5f, bounds.top + 0.5f, bounds.width - 1, bounds.height - 1});
                surface->StrokePath(*path, {UI_GetCurrentTheme().GetColor(kOutlineColorID), 1.0f});
            }
        }
    }
    UI_Node::UI_Draw(surface);
}

// ---- the sub-view root -----------------------------------------------------------------

SubViewQELVespRoot::SubViewQELVespRoot(UI_VespSubView* subView, const std::string& rootName,
                                       const FactoryToken& token)
    : UI_QELVespRoot(rootName, token), mDialog(subView) {}

SubViewQELVespRoot::~SubViewQELVespRoot() = default;

NodeP SubViewQELVespRoot::GetContainerNode() { return NodeP(mDialog); }

// ---- the sub-view containers -----------------------------------------------------------

UI_VespSubViewContainer::UI_VespSubViewContainer() : UI_SubView(), UI_Vesp(nullptr, static_cast<qelui::ui::UI_Node*>(nullptr)) {
    UI_SetNodeID("vespSubView");
}

UI_VespSubViewContainer::~UI_VespSubViewContainer() {
    if (UI_QELVespRoot* root = std::exchange(m_vespRoot, nullptr)) DiscardSubView(root);
}

namespace {
// The view of a root this container built, while it is registered; its holder is gone when
// a build under its identifier or the manager's termination released it. The root is only
// compared: the container still holds it, so no other root stands at its address.
UI_VespViewHolder* registered_view_of(const UI_QELVespRoot* root) {
    return UI_VespManager::Instance()->GetViewHolderOfRoot(root);
}
} // namespace

void UI_VespSubViewContainer::DiscardSubView(UI_QELVespRoot* root) {
    // The sub-view outlives the view (this container counts it): it is taken out once the
    // view that drew into it has gone. The view goes by its root, never by a name that a
    // view of someone else may hold now.
    const NodeP node = root->GetContainerNode();
    UI_VespManager::Instance()->ReleaseViewOfRoot(root);
    if (node) ChildRemove(node.get());
    delete root;
}

UI_QELVespRoot* UI_VespSubViewContainer::CreateSubView(const qelui::utility::ResourceManager* resources,
                                                       const std::wstring& name) {
    if (!resources) {
        detail::ReportAssertion("qelmorrinvesp::UI_VespSubViewContainer::CreateSubView", __FILE__, __LINE__,
                                "resourceManagerP");
        return nullptr;
    }
    std::istringstream layout(resource_text(*resources, name, L"vesp"));
    std::shared_ptr<brantel::sheet_t> model;
    if (!name.empty() && resources->HasBinary(name, L"mrn")) {
        std::istringstream sheetText(resource_text(*resources, name, L"mrn"));
        // The sheet reads its own cells (and the layout names) as the standard lookup does,
        // so that its outputs compute from its first update on.
        model = std::make_shared<brantel::sheet_t>();
        brantel::sheet_t* sheet = model.get();
        sheet->machine_m.set_variable_lookup(
            [sheet](brantel::name_t cell) { return brantel::implementation::find_variable(cell, sheet); });
        model = ParseMorrinScript(sheetText, model, "property model description");
        model->update();
    }
    UI_QELVespRoot* root = ParseVespScript(layout, model, nullptr);
    if (!root) {
        detail::ReportAssertion("qelmorrinvesp::UI_VespSubViewContainer::CreateSubView", __FILE__, __LINE__,
                                "vespRoot");
        return nullptr;
    }
    if (const NodeP node = root->GetContainerNode()) ChildPushBack(node);
    return root;
}

void UI_VespSubViewContainer::InitializeSubView(UI_QELVespRoot* root) {
    if (!root) return;
    const NodeP node = root->GetContainerNode();
    auto* subView = dynamic_cast<UI_VespSubView*>(node.get());
    if (!subView) qelcore::config::ThrowError(0, kInvalidTypeConversion, 0, 0);
    subView->SetDrawOutline(false);
    subView->SetDrawBackground(false);
    const RectT<float> rect = subView->UI_GetLocalRectF(false);
    mMinWidth = std::max(mMinWidth, rect.width);
    mMinHeight = std::max(mMinHeight, rect.height);
}

void UI_VespSubViewContainer::Layout(const RectT<float>& rect) {
    if (!m_vespRoot || !registered_view_of(m_vespRoot)) return;
    const auto [width, height] = whole_size(rect);
    m_vespRoot->VESPAdjust(brantel::vesp_t::evaluate_nested, width, height, false);
}

void UI_VespSubViewContainer::ParseScript(const qelui::utility::ResourceManager* resources,
                                          const std::wstring& name) {
    // The view built before goes first, its sub-view with it: the new build would release
    // that view under the same identifier and leave its sub-view behind as a child.
    if (UI_QELVespRoot* previous = std::exchange(m_vespRoot, nullptr)) DiscardSubView(previous);
    m_vespRoot = CreateSubView(resources, name);
    if (!m_vespRoot) {
        detail::ReportAssertion("qelmorrinvesp::UI_VespSubViewContainer::ParseScript", __FILE__, __LINE__,
                                "m_vespRoot");
        return;
    }
    InitializeSubView(m_vespRoot);
    Layout(UI_GetLocalRectF(false));
    m_vespRoot->Show();
}

void UI_VespSubViewContainer::UI_SizeChanged(const RectT<float>& rect) {
    UI_SubView::UI_SizeChanged(rect);
    Layout(rect);
}

void UI_VespSubViewContainer::UI_NodeChanged(qelui::ui::UI_Node::NodeChange change) {
    if (change == qelui::ui::UI_Node::kNodeAttached) SetDrawSupplier(UI_GetDrawSupplier());
    UI_SubView::UI_NodeChanged(change);
}

UI_VespMultiSubViewContainer::UI_VespMultiSubViewContainer() { UI_SetNodeID("vespMultiSubView"); }

UI_VespMultiSubViewContainer::~UI_VespMultiSubViewContainer() {
    // The shown view is one of the stored ones.
    m_vespRoot = nullptr;
    std::map<std::wstring, UI_QELVespRoot*> views;
    views.swap(mVespViews);
    for (auto& [name, root] : views) DiscardSubView(root);
}

void UI_VespMultiSubViewContainer::InsertSubView(const qelui::utility::ResourceManager* resources,
                                                 const std::wstring& layoutName) {
    // A second view under a stored name would replace the first in the manager (both are
    // registered under the name) while the map kept the first, released root.
    if (mVespViews.find(layoutName) != mVespViews.end()) {
        detail::ReportAssertion("qelmorrinvesp::UI_VespMultiSubViewContainer::InsertSubView", __FILE__, __LINE__,
                                "mVespViews.find(layoutName) == mVespViews.end()");
        return;
    }
    // Registered under its name, unless a view this container did not build holds the name:
    // the build would release that view, whose owner still lays it out and releases it.
    const bool taken = UI_VespManager::Instance()->GetViewHolder(layoutName) != nullptr;
    SetIdentifier(taken ? layoutName + L"#" + qelcore::utility::Guid::CreateUnique().AsString() : layoutName);
    UI_QELVespRoot* root = CreateSubView(resources, layoutName);
    if (!root) {
        detail::ReportAssertion("qelmorrinvesp::UI_VespMultiSubViewContainer::InsertSubView", __FILE__, __LINE__,
                                "newView");
        return;
    }
    try {
        InitializeSubView(root);
    } catch (...) {
        DiscardSubView(root);
        throw;
    }
    if (const NodeP node = root->GetContainerNode()) node->UI_Show(false);
    mVespViews.emplace(layoutName, root);
}

UI_QELVespRoot* UI_VespMultiSubViewContainer::GetSubView(const std::wstring& name) const {
    auto found = mVespViews.find(name);
    return found == mVespViews.end() ? nullptr : found->second;
}

void UI_VespMultiSubViewContainer::ActivateSubView(const std::wstring& name) {
    if (m_vespRoot)
        if (const NodeP shown = m_vespRoot->GetContainerNode()) shown->UI_Show(false);
    UI_QELVespRoot* found = GetSubView(name);
    if (!found)
        detail::ReportAssertion("qelmorrinvesp::UI_VespMultiSubViewContainer::ActivateSubView", __FILE__, __LINE__,
                                "activeView");
    m_vespRoot = found;
    // The container's controls are those of the view it shows.
    const UI_VespViewHolder* view = found ? registered_view_of(found) : nullptr;
    SetIdentifier(view ? view->GetIdentifier() : name);
    if (found)
        if (const NodeP node = found->GetContainerNode()) node->UI_Show(true);
}

} // namespace qelmorrinvesp
