#ifndef QELMORRINVESP_UI_VESPVIEWHOLDER_H
#define QELMORRINVESP_UI_VESPVIEWHOLDER_H

#include <qelmorrinvesp/Behavior.h>
#include <qelmorrinvesp/Export.h>

#include <brantel/assemblage.hpp>
#include <brantel/line_position.hpp>
#include <brantel/name.hpp>
#include <brantel/vesp.hpp>
#include <brantel/vesp_parser.hpp>

#include <qelcore/filesupport/Files.h>
#include <qelcore/utility/ImmutableString.h>
#include <qelui/ui/UI_Node.h>
#include <win32/api.h>

#include <boost/intrusive_ptr.hpp>
#include <boost/signals2/connection.hpp>

#include <cstdint>

#include <functional>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace brantel {
class sheet_t;

/// The pending visibility changes of one view: a one-shot queue of hide verbs, a verb that
/// lays the view out again and a one-shot queue of show verbs, run in that order.
struct QELMORRINVESP_API visible_change_queue_t {
    explicit visible_change_queue_t(const behavior_t::verb_t& relayout);
    visible_change_queue_t(const visible_change_queue_t&) = delete;
    visible_change_queue_t& operator=(const visible_change_queue_t&) = delete;

    /// Runs the queues and the re-layout when a queue holds a verb or `force_m` is set;
    /// clears `force_m` either way.
    void update();

    behavior_t& hide_queue() { return *hide_m; }
    behavior_t& show_queue() { return *show_m; }

    /// Queues the action that shows (`show`) or hides the node that `node` names: of the
    /// requests made for one node before the queue runs, only the last one's action runs,
    /// in the hide queue before the re-layout or the show queue after it.
    void request(const void* node, bool show, const behavior_t::verb_t& action);

    behavior_t root_m;
    behavior_t::behavior_token_t hide_m;
    behavior_t::verb_token_t relayout_m;
    behavior_t::behavior_token_t show_m;
    bool force_m = false;
    // The last request of each node whose action has not run yet.
    std::unordered_map<const void*, std::uint64_t> latest_m;
    std::uint64_t requests_m = 0;
};

} // namespace brantel

namespace qelui::glyphon {
class SupplierInterface;
}
namespace qelui::utility {
class GlyphonImageResourceCache;
}
namespace qelui::vespcontracts {
class UI_VespDialogBase;
}

namespace qelmorrinvesp {

class UI_QELVespRoot;
class UI_VespNodeAdapterBase;
struct WidgetNode;

/// One built view: everything that exists because a layout text was built and goes when
/// the view is released. It shares the view's sheets and owns its adapters, its controls
/// by identifier, its layout engine, its visible-change queue and the clean-up list that
/// ends every connection of the view. Destruction deletes the adapters first, then runs
/// the clean-up list; the root object is left to whoever received it.
class QELMORRINVESP_API UI_VespViewHolder {
public:
    using NodeP = boost::intrusive_ptr<qelui::ui::UI_Node>;

    UI_VespViewHolder(const std::wstring& identifier, std::shared_ptr<brantel::sheet_t> modelSheet,
                      std::shared_ptr<brantel::sheet_t> layoutSheet, const qelui::glyphon::SupplierInterface* supplier,
                      const std::wstring& resourceDirectory, brantel::behavior_t& rootBehavior,
                      qelui::ui::UI_Node* topLevelParent, HWND window,
                      const qelcore::utility::ImmutableString& rootThemeName);
    ~UI_VespViewHolder();
    UI_VespViewHolder(const UI_VespViewHolder&) = delete;
    UI_VespViewHolder& operator=(const UI_VespViewHolder&) = delete;

    /// Registers a control; an identifier already in use keeps its first control.
    void InsertControl(const std::wstring& identifier, NodeP node);
    NodeP GetControl(const std::wstring& identifier) const;
    /// Puts the node into the control of the nearest node of the parent chain that creates
    /// a view; nothing when none does or its control is not registered.
    void AddToParent(const WidgetNode& parent, NodeP node);

    /// Takes ownership of the adapter; one already held is ignored.
    void InsertAdapter(UI_VespNodeAdapterBase* adapter);
    /// The adapters held, in the order they were inserted.
    const std::vector<UI_VespNodeAdapterBase*>& GetAdapters() const { return mAdapters; }

    /// The first root set stays.
    void SetQELVespRoot(UI_QELVespRoot* root);
    /// Sets a root that a built-in element made: the view holds it until the build hands it
    /// to its caller, so that a build that fails deletes it with the view.
    void SetOwnedQELVespRoot(std::unique_ptr<UI_QELVespRoot> root);
    /// The build succeeded: a root the view held is its caller's from now on.
    void HandOverQELVespRoot() { (void)mOwnedRoot.release(); }
    UI_QELVespRoot* GetQELVespRoot() const { return mQELVespRoot; }
    NodeP GetRootContainer() const;
    void SetRootNode(boost::intrusive_ptr<qelui::vespcontracts::UI_VespDialogBase> node);

    /// The first call wins.
    void SetFocusedNode(NodeP node);
    /// A focus node set as fallback gives way to the first one that is not.
    void SetFocusedNodeDefault(NodeP node, bool fallback);
    NodeP GetFocusedNode() const { return mFocusedNode; }

    void SetLayoutTheme(const brantel::name_t& theme) { mLayoutTheme = theme; }
    const brantel::name_t& GetLayoutTheme() const { return mLayoutTheme; }
    qelcore::utility::ImmutableString GetRootThemeName() const { return mRootThemeName; }

    /// The prefixes of the identifiers of embedded layouts, as a stack that starts with one
    /// empty entry.
    void AppendToChildrenLayoutIdentifier(const std::wstring& suffix);
    std::wstring GetChildrenLayoutIdentifier() const { return mChildrenLayoutIdentifiers.back(); }
    void RestorePreviousChildrenLayoutIdentifier();

    std::wstring GetIdentifier() const { return mIdentifier; }
    brantel::assemblage_t& GetAssemblage() { return *mAssemblage; }
    brantel::vesp_t& GetVespEngine() { return mVespEngine; }
    brantel::visible_change_queue_t& GetVisibleChangeQueue() { return *mVisibleChangeQueue; }
    /// Lays the view out again (nested evaluation, width and height 0). While an edit runs
    /// (`EditIsRunning`) the view is laid out once instead, when the root behaviour that
    /// follows the edit runs the view's queue, after every monitor of the edit's updates.
    /// Asked from a monitor of an update of the view's model or layout sheet outside an
    /// edit (a host's own update), the view is laid out once, after every monitor of that
    /// update and before the update returns.
    void RequestLayout();
    brantel::behavior_t& GetRootBehavior() { return mRootBehavior; }
    qelui::ui::UI_Node* GetTopLevelParent() const { return mTopLevelParent; }
    HWND GetPlatformWindow() const { return mPlatformWindow; }
    const qelui::glyphon::SupplierInterface* GetDrawSupplier() const { return mDrawSupplier; }
    void SetDrawSupplier(const qelui::glyphon::SupplierInterface* supplier) { mDrawSupplier = supplier; }
    qelui::utility::GlyphonImageResourceCache* GetImageCache() const { return mImageCache.get(); }
    const qelcore::filesupport::Dir* GetResourceFolder() const { return mResourceFolder.get(); }
    std::shared_ptr<brantel::sheet_t> GetLayoutSheet() const { return mLayoutSheet; }
    std::shared_ptr<brantel::sheet_t> GetMorrinSheet() const { return mMorrinSheet; }

    /// The add-view procedure of a layout text parsed into this view, made to remember where
    /// each element stands: the layout nodes an element adds carry its place in the text
    /// (and, for a text an element parses, such as a button row's, that element's place).
    brantel::vesp_callback_suite_t::add_view_proc_t PlaceElements(brantel::vesp_callback_suite_t::add_view_proc_t add);
    /// A refusal of this view's lengths as the error of the element it names: a
    /// brantel::stream_error_t with the refusal's text at the element's places, innermost
    /// first. A refusal that names no element of the view is raised again as it is. For the
    /// build that parsed the texts: the places of the view's own text read their lines back
    /// from its stream.
    [[noreturn]] void RaiseAtElement(const brantel::layout_range_error& refusal) const;

private:
    void ReleaseNodeAdapters();
    void HandleThemeChange();
    // Lays the view out when a monitor of the update that has just notified asked for it.
    void LayOutWhenAsked();

    std::shared_ptr<brantel::sheet_t> mLayoutSheet;
    std::shared_ptr<brantel::sheet_t> mMorrinSheet;
    std::unique_ptr<qelui::utility::GlyphonImageResourceCache> mImageCache;
    std::unique_ptr<qelcore::filesupport::Dir> mResourceFolder;
    std::map<std::wstring, NodeP> mControlMap;
    std::vector<UI_VespNodeAdapterBase*> mAdapters;
    // The same adapters, for InsertAdapter's test of whether one is registered already:
    // a build stays linear in its number of controls.
    std::unordered_set<const UI_VespNodeAdapterBase*> mAdapterSet;
    std::wstring mIdentifier;
    std::vector<std::wstring> mChildrenLayoutIdentifiers;
    const qelui::glyphon::SupplierInterface* mDrawSupplier;
    brantel::vesp_t mVespEngine;
    std::unique_ptr<brantel::visible_change_queue_t> mVisibleChangeQueue;
    boost::intrusive_ptr<qelui::vespcontracts::UI_VespDialogBase> mRootNode;
    qelui::ui::UI_Node* mTopLevelParent;
    HWND mPlatformWindow;
    qelcore::utility::ImmutableString mRootThemeName;
    bool mFocusIsFallback = false;
    bool mFocusFixed = false;
    NodeP mFocusedNode;
    UI_QELVespRoot* mQELVespRoot = nullptr;
    std::unique_ptr<UI_QELVespRoot> mOwnedRoot;
    std::unique_ptr<brantel::assemblage_t> mAssemblage;
    std::list<std::shared_ptr<std::function<void()>>> mThemeChangeCallbacks;
    brantel::behavior_t& mRootBehavior;
    brantel::behavior_t::verb_token_t mRootBehaviorVerb;
    std::wstring mFontName;
    float mFontSize = 0;
    brantel::name_t mLayoutTheme;
    // A monitor of the running update of a sheet of the view asked for a layout.
    bool mLayoutAsked = false;
    // The end of every update of the model and layout sheets, where what was asked is done.
    std::vector<boost::signals2::scoped_connection> mUpdateEnds;
    // Where the elements of the view's texts stand, in the order parsed: the layout engine's
    // source of an element's nodes is its index + 1; `enclosing` is the source of the
    // element whose build parsed its text (0 for the view's own text).
    struct element_place_t {
        brantel::line_position_t position;
        std::uint32_t enclosing;
    };
    std::vector<element_place_t> mElementPlaces;
};

} // namespace qelmorrinvesp

#endif
