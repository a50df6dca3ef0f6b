/*
 * Holds what one view needs while it lives: its sheets, controls, node adapters, layout engine,
 * focus choice and root. During the parse PlaceElements numbers the elements and has the engine
 * mark their nodes with the number, from which RaiseAtElement later finds the place in the layout
 * text. Layouts asked for at a bad moment are put off, either to the visibility queue, which the
 * root behaviour runs, or to the end of a sheet's update. The destructor cuts the outside
 * connections first and then takes the parts down in a set order.
 */
#include <qelmorrinvesp/UI_VespViewHolder.h>

#include <qelmorrinvesp/DebugAssert.h>
#include <qelmorrinvesp/UI_ControlFactory.h>
#include <qelmorrinvesp/UI_VespWrappers.h>
#include <qelmorrinvesp/UI_ControlFactoryBinding.h>
#include <qelmorrinvesp/UI_QELVespRoot.h>
#include <qelmorrinvesp/UI_VespNodeAdapterBase.h>

#include <brantel/sheet.hpp>
#include <brantel/stream_error.hpp>

#include <qelui/ui/Theme.h>
#include <qelui/utility/ResourceManager.h>
#include <qelui/vespcontracts/VespContracts.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace brantel {

// The three parts go in as hide, relayout, show, so that the layout stands between the controls
// that vanish and those that appear.
visible_change_queue_t::visible_change_queue_t(const behavior_t::verb_t& relayout) : root_m(false) {
    hide_m = root_m.insert_behavior(true);
    relayout_m = root_m.insert(relayout);
    show_m = root_m.insert_behavior(true);
}

// An idle queue runs no layout; force_m obtains one when no visibility change is waiting.
void visible_change_queue_t::update() {
    // A request made while the queue runs stays for the next run.
    if (std::exchange(force_m, false) || !hide_m->empty() || !show_m->empty()) root_m();
}

// Only the latest request for a node counts. If a hide gets ticket 1 and a show ticket 2, the hide
// verb finds 2 under the node and returns, while the show verb matches and acts. The node's
// address serves as a key and is not followed.
void visible_change_queue_t::request(const void* node, bool show, const behavior_t::verb_t& action) {
    const std::uint64_t ticket = ++requests_m;
    latest_m[node] = ticket;
    (show ? *show_m : *hide_m).insert([this, node, ticket, action] {
        const auto found = latest_m.find(node);
        if (found == latest_m.end() || found->second != ticket) return;
        // Erased before the action, so a new request the action makes for the same node keeps its
        // entry.
        latest_m.erase(found);
        action();
    });
}

} // namespace brantel

namespace qelmorrinvesp {

namespace {
constexpr const char* kFunction = "qelmorrinvesp::UI_VespViewHolder";

// The source of the nodes the engine is given while an element is built; the former one
// is back however the build ends.
class source_scope_t {
public:
    source_scope_t(brantel::vesp_t& engine, std::uint32_t source) : engine_(engine), former_(engine.source()) {
        engine_.set_source(source);
    }
    ~source_scope_t() { engine_.set_source(former_); }
    source_scope_t(const source_scope_t&) = delete;
    source_scope_t& operator=(const source_scope_t&) = delete;

private:
    brantel::vesp_t& engine_;
    std::uint32_t former_;
};
} // namespace

// Besides filling the members, this hooks the view into the root behaviour, the theme notification
// and the sheets' update signals. The functions handed out use this object or its queue, so they
// must not be called once it is gone.
UI_VespViewHolder::UI_VespViewHolder(const std::wstring& identifier, std::shared_ptr<brantel::sheet_t> modelSheet,
                                     std::shared_ptr<brantel::sheet_t> layoutSheet,
                                     const qelui::glyphon::SupplierInterface* supplier,
                                     const std::wstring& resourceDirectory, brantel::behavior_t& rootBehavior,
                                     qelui::ui::UI_Node* topLevelParent, HWND window,
                                     const qelcore::utility::ImmutableString& rootThemeName)
    : mLayoutSheet(std::move(layoutSheet)), mMorrinSheet(std::move(modelSheet)),
      mImageCache(std::make_unique<qelui::utility::GlyphonImageResourceCache>()),
      mResourceFolder(std::make_unique<qelcore::filesupport::Dir>(resourceDirectory)), mIdentifier(identifier),
      mDrawSupplier(supplier),
      mVisibleChangeQueue(std::make_unique<brantel::visible_change_queue_t>(
          [this] { mVespEngine.adjust(brantel::vesp_t::evaluate_nested, 0, 0); })),
      mTopLevelParent(topLevelParent), mPlatformWindow(window), mRootThemeName(rootThemeName),
      mAssemblage(std::make_unique<brantel::assemblage_t>()), mRootBehavior(rootBehavior) {
    // The empty bottom entry is the prefix of the view's own level, and it lets back() be called
    // at any time.
    mChildrenLayoutIdentifiers.push_back(std::wstring());
    QMV_ASSERT(kFunction, mMorrinSheet.get());
    QMV_ASSERT(kFunction, mLayoutSheet.get());
    brantel::visible_change_queue_t* queue = mVisibleChangeQueue.get();
    mRootBehaviorVerb = mRootBehavior.insert([queue] { queue->update(); });
    if (topLevelParent) InsertControl(identifier, NodeP(topLevelParent));
    auto callback = std::make_shared<std::function<void()>>([this] { HandleThemeChange(); });
    mThemeChangeCallbacks.push_back(callback);
    // Kept for HandleThemeChange, which compares them to tell a change of font from other theme
    // changes.
    mFontName = qelui::ui::GetFontName(0);
    mFontSize = qelui::ui::GetFontSize(0);
    qelui::ui::InstallThemeChangedFunction(callback);
    // Each sheet once: one sheet may serve as both.
    if (mMorrinSheet) mUpdateEnds.emplace_back(mMorrinSheet->monitor_updated([this] { LayOutWhenAsked(); }));
    if (mLayoutSheet && mLayoutSheet != mMorrinSheet)
        mUpdateEnds.emplace_back(mLayoutSheet->monitor_updated([this] { LayOutWhenAsked(); }));
}

// The order matters. The sheet monitors and the root verb go first, so that no update reaches a
// view in pieces and the verb is gone before the queue it points to. The adapters and the
// assemblage follow while the engine, controls and sheets still stand. An owned root goes last,
// after the node pointers held here.
UI_VespViewHolder::~UI_VespViewHolder() {
    mUpdateEnds.clear();
    mRootBehavior.disconnect(mRootBehaviorVerb);
    ReleaseNodeAdapters();
    mFontName.clear();
    mThemeChangeCallbacks.clear();
    // An empty entry is never kept by the list, so no clean-up can fail here for want of a function.
    mAssemblage.reset();
    mFocusedNode.reset();
    mRootThemeName = qelcore::utility::ImmutableString();
    mRootNode.reset();
    mVisibleChangeQueue.reset();
    mVespEngine = brantel::vesp_t();
    mChildrenLayoutIdentifiers.clear();
    mIdentifier.clear();
    mControlMap.clear();
    mResourceFolder.reset();
    mImageCache.reset();
    mMorrinSheet.reset();
    mLayoutSheet.reset();
    mOwnedRoot.reset();
}

// Numbers start at 1, because source 0 stands for no element; element n is found at index n - 1.
brantel::vesp_callback_suite_t::add_view_proc_t
UI_VespViewHolder::PlaceElements(brantel::vesp_callback_suite_t::add_view_proc_t add) {
    return [this, add = std::move(add)](const std::any& parent, const brantel::line_position_t& position,
                                        brantel::name_t name, const brantel::array_t& parameters,
                                        const std::string& brief, const std::string& detailed) {
        // The engine's source at this point is the element whose own build is still running, or 0.
        // If element 3 parses an embedded layout while it is being added, the first element in
        // there becomes 4 with 3 as its enclosing one. Ordinary children are parsed after their
        // parent's scope has ended and do not name it.
        mElementPlaces.push_back({position, mVespEngine.source()});
        // The element's nodes carry its place; its children, parsed after it, their own.
        const std::size_t place = mElementPlaces.size();
        const source_scope_t element(mVespEngine, static_cast<std::uint32_t>(place));  // a count: far inside 32 bits
        return add(parent, position, name, parameters, brief, detailed);
    };
}

// For element 4 enclosed by 3, itself enclosed by 0, the error gets the position of 4, then that
// of 3, and the loop stops. An enclosing element was numbered earlier, so the numbers fall and the
// loop must end. A refusal without a known element is thrown on as it came.
void UI_VespViewHolder::RaiseAtElement(const brantel::layout_range_error& refusal) const {
    std::uint32_t element = refusal.source();
    if (element == 0 || element > mElementPlaces.size()) throw refusal;
    brantel::stream_error_t error(refusal, mElementPlaces[element - 1].position);
    while ((element = mElementPlaces[element - 1].enclosing) != 0)
        error = brantel::stream_error_t(error, mElementPlaces[element - 1].position);
    throw error;
}

// The first control under an identifier stays; a duplicate is reported and dropped.
void UI_VespViewHolder::InsertControl(const std::wstring& identifier, NodeP node) {
    const bool fresh = mControlMap.find(identifier) == mControlMap.end();
    if (!fresh) {
        detail::ReportAssertion(kFunction, __FILE__, __LINE__, "mControlMap.find(inIdentifier) == mControlMap.end()");
        return;
    }
    mControlMap.emplace(identifier, std::move(node));
}

UI_VespViewHolder::NodeP UI_VespViewHolder::GetControl(const std::wstring& identifier) const {
    auto found = mControlMap.find(identifier);
    return found == mControlMap.end() ? NodeP() : found->second;
}

// Puts the node into the control of the nearest node, from the parent upwards, that created a
// view. If there is none, or its control is no container, nothing happens and nothing is reported.
void UI_VespViewHolder::AddToParent(const WidgetNode& parent, NodeP node) {
    const WidgetNode* creating = &parent;
    while (creating && !creating->mCreatesView) creating = creating->mParent;
    if (!creating || !node) return;
    NodeP control = GetControl(creating->mIdentifier);
    auto* container = dynamic_cast<qelui::ui::UI_Container*>(control.get());
    if (!container) return;
    // Taken out of its former container first, so that it is not listed in two. The pointer held
    // here keeps it alive in between.
    if (qelui::ui::UI_Container* old = node->UI_GetParentContainer()) old->ChildRemove(node.get());
    container->ChildPushBack(node);
}

// The set turns away an adapter already listed, which would otherwise be deleted twice; the vector
// keeps the order for the release.
void UI_VespViewHolder::InsertAdapter(UI_VespNodeAdapterBase* adapter) {
    if (!mAdapterSet.insert(adapter).second) return;
    mAdapters.push_back(adapter);
}

// The list is swapped out first, so an adapter's destructor that reaches back into the holder
// finds it empty.
void UI_VespViewHolder::ReleaseNodeAdapters() {
    std::vector<UI_VespNodeAdapterBase*> adapters;
    adapters.swap(mAdapters);
    mAdapterSet.clear();
    for (UI_VespNodeAdapterBase* adapter : adapters) delete adapter;
}

// The first root stays. It supplies the layout theme only if none has been set before.
void UI_VespViewHolder::SetQELVespRoot(UI_QELVespRoot* root) {
    if (mQELVespRoot) {
        detail::ReportAssertion(kFunction, __FILE__, __LINE__, "mQELVespRoot == 0", "Root should not be set more than once.");
    } else {
        mQELVespRoot = root;
    }
    if (mLayoutTheme.empty() && root) mLayoutTheme = root->GetDefaultLayoutTheme();
}

// Ownership is taken only when the root was accepted; a refused one is destroyed on return.
void UI_VespViewHolder::SetOwnedQELVespRoot(std::unique_ptr<UI_QELVespRoot> root) {
    UI_QELVespRoot* raw = root.get();
    SetQELVespRoot(raw);
    if (mQELVespRoot == raw) mOwnedRoot = std::move(root);
}

UI_VespViewHolder::NodeP UI_VespViewHolder::GetRootContainer() const {
    if (!mQELVespRoot) {
        detail::ReportAssertion(kFunction, __FILE__, __LINE__, "mQELVespRoot && \"FATAL : mQELVespRoot not set.\"");
        return NodeP();
    }
    return mQELVespRoot->GetContainerNode();
}

void UI_VespViewHolder::SetRootNode(boost::intrusive_ptr<qelui::vespcontracts::UI_VespDialogBase> node) {
    mRootNode = std::move(node);
}

void UI_VespViewHolder::SetFocusedNode(NodeP node) {
    if (mFocusFixed) return;
    mFocusFixed = true;
    mFocusedNode = std::move(node);
}

// A fallback keeps the place only until an ordinary default comes. Fallback A, then ordinary B,
// then ordinary C leaves B.
void UI_VespViewHolder::SetFocusedNodeDefault(NodeP node, bool fallback) {
    if (!mFocusedNode) {
        mFocusedNode = std::move(node);
        mFocusIsFallback = fallback;
    } else if (mFocusIsFallback && !fallback) {
        mFocusedNode = std::move(node);
        mFocusIsFallback = false;
    }
}

// Each entry holds the whole prefix, so going back is a single pop. From the empty entry, "list"
// gives "list" without a separator, and then "item" gives "list_item".
void UI_VespViewHolder::AppendToChildrenLayoutIdentifier(const std::wstring& suffix) {
    const std::wstring separator = mChildrenLayoutIdentifiers.size() >= 2 ? L"_" : L"";
    mChildrenLayoutIdentifiers.push_back(mChildrenLayoutIdentifiers.back() + separator + suffix);
}

void UI_VespViewHolder::RestorePreviousChildrenLayoutIdentifier() {
    // The initial empty entry stays: the stack is never empty.
    if (mChildrenLayoutIdentifiers.size() > 1) mChildrenLayoutIdentifiers.pop_back();
}

// Lays out at once unless an edit is running or a sheet is sending its notifications. The first
// case waits for the queue, the second for the sheet's end-of-update signal, and several requests
// in between end in one layout.
void UI_VespViewHolder::RequestLayout() {
    const auto notifying = [](const std::shared_ptr<brantel::sheet_t>& sheet) { return sheet && sheet->notifying(); };
    if (EditIsRunning()) mVisibleChangeQueue->force_m = true;
    else if (notifying(mMorrinSheet) || notifying(mLayoutSheet)) mLayoutAsked = true;
    else mVespEngine.adjust(brantel::vesp_t::evaluate_nested, 0, 0);
}

// The flag is cleared before the layout, so when both sheets finish an update only the first
// signal acts on one request.
void UI_VespViewHolder::LayOutWhenAsked() {
    if (std::exchange(mLayoutAsked, false)) mVespEngine.adjust(brantel::vesp_t::evaluate_nested, 0, 0);
}

void UI_VespViewHolder::HandleThemeChange() {
    if (!mQELVespRoot) return;
    const std::wstring fontName = qelui::ui::GetFontName(0);
    const float fontSize = qelui::ui::GetFontSize(0);
    if (fontName == mFontName && fontSize == mFontSize) return;
    // Stored before the layout runs, so a further notification with the same font returns at the
    // comparison above.
    mFontName = fontName;
    mFontSize = fontSize;
    NodeP container = mQELVespRoot->GetContainerNode();
    // The container's height can follow a huge "height" past the engine's bound.
    const int height = container ? TruncateToInt(std::floor(container->UI_GetLocalRectF(false).height)) : 0;
    mVespEngine.adjust(brantel::vesp_t::evaluate_nested, 0, height);
}

} // namespace qelmorrinvesp
