// "panel", "tab_view_legacy" and "optional": pages of a tab container, or pages that stand
// by themselves and are shown while their cell holds their value.

#include <qelmorrinvesp/UI_VespTabViewAdapter.h>

#include <qelmorrinvesp/DebugAssert.h>
#include <qelmorrinvesp/UI_VespAdapterSkeleton.h>

#include <algorithm>

#include <qelcore/string/Conversions.h>
#include <qelui/controls/UI_TabContainer.h>

namespace qelmorrinvesp {

using brantel::any_regular_t;
using brantel::dictionary_t;
using brantel::name_t;
using brantel::static_name_t;
using qelui::controls::UI_TabContainer;
using qelui::controls::UI_TabView;

// Ties panels to the pages of a tab container, or gives them a page of their own that is shown
// while the cell holds their value. The constructor looks for a container page to adopt or add and
// otherwise creates one under the parent; mInTabContainer records the outcome, and display and
// place leave a contained page to its container. For other pages, display passes a show or hide
// action to mShowProc or mHideProc. CreateTabView sets these two after the layout position exists
// and before the view is attached: plain panels run the action at once, optional ones send it
// through the visible change queue.
void RunPageActionAtOnce(const std::function<void()>& action) { action(); }

// An owned page returns before either procedure runs, so for an optional page inside a tab
// container neither the queue nor the layout engine hears of the change.
void DisplayPage(const char* function, const PageVisibilityProc& showProc, const PageVisibilityProc& hideProc,
                 const boost::intrusive_ptr<UI_TabView>& page, bool owned, bool shown) {
    if (!showProc) detail::ReportAssertion(function, __FILE__, __LINE__, "mShowProc");
    if (!hideProc) detail::ReportAssertion(function, __FILE__, __LINE__, "mHideProc");
    if (owned) return;
    // The action holds its own counted reference to the page, so the page stays alive if a queue
    // runs the action after the adapter has let go of it.
    const std::function<void()> action = [page, shown] { page->UI_Show(shown); };
    if (shown) showProc(action);
    else hideProc(action);
    // Focus is given up here and not inside the action, so it does not wait for a queued hide.
    if (!shown && page->UI_HasKeyboardFocus()) page->UI_LoseKeyboardFocus();
}

// There are three outcomes: adopt a tab whose value matches, append a new tab, or stand alone. In
// a container with tabs of values 1 and 2, a panel of value 2 adopts the second tab, while a panel
// of value 3 finds none and gets its own page.
UI_VespTabViewAdapter::UI_VespTabViewAdapter(const name_t& kind, const dictionary_t& parameters,
                                             const WidgetNode& parent, const FactoryToken& token)
    : UI_VespNodeAdapterBase(parameters, token, true) {
    mWantsFocus = false;
    // Must be read before the search below, which compares it with the values of the pages.
    brantel::get_value(parameters, static_name_t("value"), mValue);
    UI_VespViewHolder& holder = token.mViewHolder;
    const std::string node = qelcore::string::UTF16to8(mIdentifier);

    if (kind != static_name_t("tab_view_legacy")) {
        // Only the direct parent's tabs are candidates.
        if (auto* container = dynamic_cast<UI_TabContainer*>(holder.GetControl(parent.mIdentifier).get())) {
            for (std::size_t i = 0; i < container->GetTabCount(); ++i) {
                // Pages of another class carry no mValue and are passed over by the null test.
                auto* page = dynamic_cast<UI_VespTabView*>(container->GetTabView(i));
                if (page && page->mValue == mValue) {
                    mTabView = page;
                    break;
                }
            }
            // Set even when no tab matched; the fallback below sets it back to false when it
            // creates a page.
            mInTabContainer = true;
        }
    } else if (UI_TabContainer* container = skeleton::FindEnclosingControl<UI_TabContainer>(holder, parent)) {
        // This is a plain UI_TabView, so the value search of a later panel does not match it.
        mTabView = new UI_TabView();
        std::wstring title = mDynamicName;
        LocalizeString(title);
        mTabView->SetName(title);
        mTabView->UI_SetNodeID(node);
        container->AddTab(mTabView);
        mInTabContainer = true;
        mTabView->UI_SetLayoutsChildren(mLayoutChildren);
    }

    if (!mTabView) {
        mTabView = new UI_VespTabView(mWantsFocus);
        mTabView->UI_SetNodeID(node);
        // Only a page created here needs a parent; adopted and appended pages got theirs from
        // AddTab.
        AddToParent(parent, mTabView, token);
        mInTabContainer = false;
    }
    // A page of its own starts visible and stays so until a display finds a different value.
    // Showing a contained page here would interfere with the container's choice of front tab.
    if (!mInTabContainer) mTabView->UI_Show(true);
    skeleton::RegisterControl(*this, token, mTabView);
    skeleton::ApplyScale(*this, *mTabView);
}

UI_VespTabViewAdapter::~UI_VespTabViewAdapter() {
    mTabView.reset();
    mHideProc = nullptr;
    mShowProc = nullptr;
}

// There is no early return for a repeated value, so each display issues its show or hide action
// again.
void UI_VespTabViewAdapter::display(const any_regular_t& value) {
    DisplayPage("qelmorrinvesp::UI_VespTabViewAdapter::display", mShowProc, mHideProc, mTabView, mInTabContainer,
                value == mValue);
}

void UI_VespTabViewAdapter::measure(brantel::extents_t& extents) {
    // A width or height that is not positive leaves the length that extents already holds.
    if (mPositiveWidth > 0) extents.horizontal().length_m = mPositiveWidth;
    if (mPositiveHeight > 0) extents.vertical().length_m = mPositiveHeight;
}

void UI_VespTabViewAdapter::place(const brantel::place_data_t& place) {
    if (mInTabContainer) return;
    // A page that stands by itself inside a tab container (a panel of a value no tab has)
    // stands where the container frames its tabs' pages, below the tabs: where the layout
    // places it, over the tabs, it would hide them from the user's clicks.
    if (const auto* tabs = dynamic_cast<const UI_TabContainer*>(mTabView->UI_GetParentNode())) {
        const qelcore::geom::RectT<float> frame = tabs->UI_GetLocalRectF(false);
        const qelcore::geom::RectT<float> well = tabs->GetTabWell()->UI_GetLocalRectF(false);
        const float below = well.top + well.height;
        // The coordinates are relative to the container. With a frame of 400 by 300 and a tab well
        // at top 0 with height 24, the page gets y 24 and height 276. The max keeps the height at
        // 0 when the well is taller than the frame.
        return mTabView->UI_SetLocalRectF({0, below, frame.width, std::max(frame.height - below, 0.0f)});
    }
    mTabView->UI_SetLocalRectF(GetTransformedRect(mTabView, place, false));
}

brantel::vesp_t::iterator AddTabViewPlaceable(const FactoryToken& token, brantel::vesp_t& engine,
                                              brantel::vesp_t::iterator parent, bool reverse, bool isContainer,
                                              const brantel::layout_attributes_t& attributes,
                                              const dictionary_t& parameters, UI_VespTabViewAdapter* adapter) {
    auto* placeable = NewHolder<brantel::poly<brantel::placeable>>(token.mViewHolder.GetAssemblage(), adapter);
    // The parameters are applied to a copy, so the caller's attributes stay as they were;
    // CreateTabView still reads create_m from them afterwards.
    brantel::layout_attributes_t applied = attributes;
    brantel::apply_layout_parameters(applied, parameters);
    return engine.add_placeable(parent, applied, isContainer, AsPlaceable(*placeable), reverse);
}

namespace {

void RequestOptionalNode(brantel::visible_change_queue_t& queue, brantel::vesp_t& engine,
                         brantel::vesp_t::iterator position, const std::function<void()>& action, bool setVisible,
                         bool show) {
    // The request is keyed by the address of the engine's element, so showing and hiding the same
    // node use the same key. With setVisible false only the action is queued and the layout
    // visibility stays untouched.
    queue.request(&*position, show, action);
    if (setVisible) engine.set_visible(position, show);
}

// Steps the three keywords share; `optional` picks the procedures.
WidgetNode CreateTabView(const name_t& keyword, const dictionary_t& parameters, const WidgetNode& parent,
                         const FactoryToken& token, bool optional) {
    UI_VespViewHolder& holder = token.mViewHolder;
    auto* adapter = new UI_VespTabViewAdapter(keyword, parameters, parent, token);
    holder.InsertAdapter(adapter);
    const brantel::layout_attributes_t attributes = MakePanelLayoutAttributes(*adapter);
    brantel::vesp_t& engine = holder.GetVespEngine();
    // The position comes from this call, and the optional procedures below capture it, so the
    // placeable has to be added first.
    const brantel::vesp_t::iterator position = AddTabViewPlaceable(
        token, engine, parent.mLayoutPosition, parent.mReverse, true, attributes, parameters, adapter);
    if (optional) {
        brantel::visible_change_queue_t& queue = holder.GetVisibleChangeQueue();
        // The queue and the engine are captured by reference and must outlive the adapter's use of
        // these procedures; the position is copied.
        adapter->mShowProc = [&queue, &engine, position](const std::function<void()>& action) {
            ShowOptionalNode(queue, engine, position, action, true);
        };
        adapter->mHideProc = [&queue, &engine, position](const std::function<void()>& action) {
            HideOptionalNode(queue, engine, position, action, true);
        };
    } else {
        adapter->mShowProc = adapter->mHideProc = RunPageActionAtOnce;
    }
    // Attached only after both procedures are set, because a display that arrives during the
    // attachment needs them.
    attach_view_from_parameter(*adapter, parameters, token, static_name_t("bind"));
    return MakeWidgetNode(holder.GetAssemblage(), position, adapter->GetIdentifier(), parent, ReadReverse(parameters),
                          attributes.create_m, brantel::keyboard_t::iterator());
}

} // namespace

void HideOptionalNode(brantel::visible_change_queue_t& queue, brantel::vesp_t& engine,
                      brantel::vesp_t::iterator position, const std::function<void()>& action, bool setVisible) {
    RequestOptionalNode(queue, engine, position, action, setVisible, false);
}

void ShowOptionalNode(brantel::visible_change_queue_t& queue, brantel::vesp_t& engine,
                      brantel::vesp_t::iterator position, const std::function<void()>& action, bool setVisible) {
    RequestOptionalNode(queue, engine, position, action, setVisible, true);
}

WidgetNode CreateOptional(const name_t& keyword, const dictionary_t& parameters, const WidgetNode& parent,
                          const FactoryToken& token) {
    return CreateTabView(keyword, parameters, parent, token, true);
}

WidgetNode CreatePanel(const name_t& keyword, const dictionary_t& parameters, const WidgetNode& parent,
                       const FactoryToken& token) {
    return CreateTabView(keyword, parameters, parent, token, false);
}

} // namespace qelmorrinvesp
