#ifndef QELMORRINVESP_UI_VESPTABVIEWADAPTER_H
#define QELMORRINVESP_UI_VESPTABVIEWADAPTER_H

#include <qelmorrinvesp/Export.h>
#include <qelmorrinvesp/FactoryToken.h>
#include <qelmorrinvesp/UI_ControlFactory.h>
#include <qelmorrinvesp/UI_VespNodeAdapterBase.h>
#include <qelmorrinvesp/UI_VespViewHolder.h>

#include <brantel/any_regular.hpp>
#include <brantel/dictionary.hpp>
#include <brantel/extents.hpp>
#include <brantel/layout_attributes.hpp>
#include <brantel/name.hpp>
#include <brantel/vesp.hpp>

#include <qelui/controls/UI_TabView.h>

#include <boost/intrusive_ptr.hpp>

#include <functional>

namespace qelmorrinvesp {

/// What shows or hides a page: called with the action that does it.
using PageVisibilityProc = std::function<void(const std::function<void()>& action)>;

/// The procedure of pages that show and hide at once: runs the action.
QELMORRINVESP_API void RunPageActionAtOnce(const std::function<void()>& action);

/// The display of a page: both procedures are asserted ("mShowProc", "mHideProc" under
/// `function`); a page its container owns is left to it. Otherwise the action that shows
/// (`shown`) or hides the page goes through the show or the hide procedure (an empty one
/// raises std::bad_function_call), and a page hidden while it holds the keyboard focus
/// gives it up.
QELMORRINVESP_API void DisplayPage(const char* function, const PageVisibilityProc& showProc,
                                   const PageVisibilityProc& hideProc,
                                   const boost::intrusive_ptr<qelui::controls::UI_TabView>& page, bool owned,
                                   bool shown);

/// "panel", "tab_view_legacy" and "optional": a page that holds the element's children.
///
/// A "panel" or "optional" whose parent element is a tab container is the container's
/// page of the first tab whose value has the type and value of the page's "value"; a
/// "tab_view_legacy" adds a page titled with its "name" to the nearest enclosing tab
/// container. Those pages are shown by the container. Every other page stands by itself in
/// its parent's view: shown while the bound cell equals "value" (true by default), hidden
/// otherwise, through the show and hide procedures its factory installs. The pages never
/// take the keyboard focus.
class QELMORRINVESP_API UI_VespTabViewAdapter : public UI_VespNodeAdapterBase {
public:
    /// The pages the adapters and the tab container make: the value of their tab, and no
    /// wish for the keyboard focus.
    class QELMORRINVESP_API UI_VespTabView : public qelui::controls::UI_TabView {
    public:
        explicit UI_VespTabView(bool wantsFocus = false) : mWantsFocus(wantsFocus) {}
        bool UI_WantsKeyboardFocus() const override { return mWantsFocus; }

        brantel::any_regular_t mValue;
        bool mWantsFocus;
    };

    UI_VespTabViewAdapter(const brantel::name_t& kind, const brantel::dictionary_t& parameters,
                          const WidgetNode& parent, const FactoryToken& token);
    ~UI_VespTabViewAdapter() override;

    void display(const brantel::any_regular_t& value);
    void measure(brantel::extents_t& extents);
    void place(const brantel::place_data_t& place);

    brantel::any_regular_t mValue{true};
    boost::intrusive_ptr<qelui::controls::UI_TabView> mTabView;
    bool mInTabContainer = false;
    PageVisibilityProc mShowProc;
    PageVisibilityProc mHideProc;
};

/// Adds the tab view's placeable under the parent position of the engine (on the side the
/// reverse flag selects), with the element's layout parameters applied to the attributes;
/// the placeable is deleted with the view. Returns the new layout position.
QELMORRINVESP_API brantel::vesp_t::iterator AddTabViewPlaceable(const FactoryToken& token, brantel::vesp_t& engine,
                                                                brantel::vesp_t::iterator parent, bool reverse,
                                                                bool isContainer,
                                                                const brantel::layout_attributes_t& attributes,
                                                                const brantel::dictionary_t& parameters,
                                                                UI_VespTabViewAdapter* adapter);

/// The procedures of "optional": the action joins the hide (or show) queue of the view's
/// visible-change queue, and with `setVisible` the layout node is marked invisible (or
/// visible) at once. Of the requests made for one node before the queue runs only the last
/// one's action runs, so the page ends as its last request asked.
QELMORRINVESP_API void HideOptionalNode(brantel::visible_change_queue_t& queue, brantel::vesp_t& engine,
                                        brantel::vesp_t::iterator position, const std::function<void()>& action,
                                        bool setVisible);
QELMORRINVESP_API void ShowOptionalNode(brantel::visible_change_queue_t& queue, brantel::vesp_t& engine,
                                        brantel::vesp_t::iterator position, const std::function<void()>& action,
                                        bool setVisible);

/// The factory of "optional": a page whose hiding takes it out of the layout.
QELMORRINVESP_API WidgetNode CreateOptional(const brantel::name_t& keyword, const brantel::dictionary_t& parameters,
                                            const WidgetNode& parent, const FactoryToken& token);
/// The factory of "panel" and "tab_view_legacy": a hidden page keeps its room.
QELMORRINVESP_API WidgetNode CreatePanel(const brantel::name_t& keyword, const brantel::dictionary_t& parameters,
                                         const WidgetNode& parent, const FactoryToken& token);

} // namespace qelmorrinvesp

#endif
